// The automation variant as the system's code uses it: empty, a 32-bit integer (VT_I4), a
// double (VT_R8), a wide text (VT_BSTR) or an array of variants (VT_ARRAY | VT_VARIANT). The
// text is owned by the variant (not a SysAllocString text: never hand bstrVal to
// SysFreeString); bstrVal points at it while the variant holds text.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ole2.h"

class _variant_t {
public:
    VARTYPE vt = VT_EMPTY;
    std::int32_t lVal = 0;
    double dblVal = 0.0;
    BSTR bstrVal = nullptr;

    _variant_t() = default;
    _variant_t(std::int32_t value) : vt(VT_I4), lVal(value) {}
    _variant_t(double value) : vt(VT_R8), dblVal(value) {}
    _variant_t(const wchar_t* text) : vt(VT_BSTR), m_text(text != nullptr ? text : L"") { point(); }
    _variant_t(const std::wstring& text) : vt(VT_BSTR), m_text(text) { point(); }
    // An array of variants.
    explicit _variant_t(std::vector<_variant_t> elements)
        : vt(VT_ARRAY | VT_VARIANT), m_elements(std::move(elements)) {}

    _variant_t(const _variant_t& other)
        : vt(other.vt), lVal(other.lVal), dblVal(other.dblVal), m_text(other.m_text), m_elements(other.m_elements) {
        point();
    }
    _variant_t& operator=(const _variant_t& other) {
        if (this == &other) return *this;
        vt = other.vt, lVal = other.lVal, dblVal = other.dblVal;
        m_text = other.m_text;
        m_elements = other.m_elements;
        point();
        return *this;
    }
    _variant_t(_variant_t&& other) noexcept : _variant_t(static_cast<const _variant_t&>(other)) {}
    _variant_t& operator=(_variant_t&& other) noexcept { return *this = static_cast<const _variant_t&>(other); }

    void Clear() { *this = _variant_t(); }
    bool isArray() const { return (vt & VT_ARRAY) != 0; }
    // The number of elements of an array (0 for other variants).
    long elementCount() const { return static_cast<long>(m_elements.size()); }
    // Element `index` of an array; false when there is no such element.
    bool getElement(long index, _variant_t& element) const {
        if (!isArray() || index < 0 || index >= elementCount()) return false;
        element = m_elements[static_cast<std::size_t>(index)];
        return true;
    }

private:
    void point() { bstrVal = vt == VT_BSTR ? m_text.data() : nullptr; }
    std::wstring m_text;
    std::vector<_variant_t> m_elements;
};
