#include "ZubExcelDispatch.h"

#include <pthread.h>

#include <cwchar>
#include <vector>

namespace {

// Texts of short arguments kept for reuse, one of each length: a walk passes a cell name and a
// value per element, and reusing a text of the right length spares an allocation each.
class SpareTexts {
public:
    static constexpr UINT kLengths = 64;
    ~SpareTexts() {
        for (BSTR text : m_spare) SysFreeString(text);
    }
    BSTR Take(const wchar_t* text, UINT length) {
        if (length >= kLengths || m_spare[length] == nullptr) return SysAllocStringLen(text, length);
        BSTR reused = m_spare[length];
        m_spare[length] = nullptr;
        std::wmemcpy(reused, text, length);
        return reused;
    }
    void GiveBack(BSTR text) {
        const UINT length = SysStringLen(text);
        if (length < kLengths && m_spare[length] == nullptr) m_spare[length] = text;
        else SysFreeString(text);
    }

private:
    BSTR m_spare[kLengths] = {};
};

// The texts are kept for the thread that first passed one (the host's main thread, where runs
// happen); other threads allocate each text.
SpareTexts* spareTexts() {
    static SpareTexts spares;
    static const pthread_t owner = pthread_self();
    return pthread_equal(owner, pthread_self()) ? &spares : nullptr;
}

}  // namespace

ZubCArg::ZubCArg(const wchar_t* text) {
    VariantInit(&m_v);
    m_v.vt = VT_BSTR;
    if (!text) text = L"";
    const UINT length = UINT(std::wcslen(text));
    SpareTexts* spares = spareTexts();
    m_v.bstrVal = spares ? spares->Take(text, length) : SysAllocStringLen(text, length);
}
ZubCArg::ZubCArg(long value) {
    VariantInit(&m_v);
    m_v.vt = VT_I4;
    m_v.lVal = value;
}
ZubCArg::ZubCArg(short value) {
    VariantInit(&m_v);
    m_v.vt = VT_I2;
    m_v.iVal = value;
}
ZubCArg::ZubCArg(float value) {
    VariantInit(&m_v);
    m_v.vt = VT_R4;
    m_v.fltVal = value;
}
ZubCArg::ZubCArg(bool value) {
    VariantInit(&m_v);
    m_v.vt = VT_BOOL;
    m_v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}
ZubCArg ZubCArg::Missing() {
    ZubCArg a;
    a.m_v.vt = VT_ERROR;
    a.m_v.scode = DISP_E_PARAMNOTFOUND;
    return a;
}
ZubCArg::~ZubCArg() {
    SpareTexts* spares = m_v.vt == VT_BSTR && m_v.bstrVal ? spareTexts() : nullptr;
    if (spares) spares->GiveBack(m_v.bstrVal);
    else VariantClear(&m_v);
}
ZubCArg::ZubCArg(const ZubCArg& other) {
    VariantInit(&m_v);
    VariantCopy(&m_v, &other.m_v);
}

VARIANT ZubCDispatch::Invoke(DISPID id, WORD flags, const ZubCArg* args, size_t count) const {
    if (!m_p) throw _com_error(E_POINTER, L"no object");
    // The arguments in reverse order, as the callee reads them: in place for the calls the runs
    // make (at most 13 arguments).
    constexpr size_t kInPlace = 16;
    VARIANT inPlace[kInPlace];
    std::vector<VARIANT> more;
    VARIANT* reversed = inPlace;
    if (count > kInPlace) {
        more.resize(count);
        reversed = more.data();
    }
    for (size_t i = 0; i < count; ++i) reversed[i] = args[count - 1 - i].Get();
    DISPID named = DISPID_PROPERTYPUT;
    bool put = flags == DISPATCH_PROPERTYPUT;
    DISPPARAMS params{reversed, put ? &named : nullptr, UINT(count), put ? 1u : 0u};
    VARIANT result;
    VariantInit(&result);
    EXCEPINFO info{};
    HRESULT hr = m_p->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, &result, &info, nullptr);
    if (FAILED(hr)) {
        std::wstring description = info.bstrDescription ? info.bstrDescription : L"";
        SysFreeString(info.bstrDescription);
        SysFreeString(info.bstrSource);
        SysFreeString(info.bstrHelpFile);
        throw _com_error(hr, description);
    }
    return result;
}

ZubCDispatch ZubCDispatch::GetDispatch(DISPID id, std::initializer_list<ZubCArg> args) const {
    VARIANT v = Invoke(id, DISPATCH_PROPERTYGET | DISPATCH_METHOD, args);
    if (v.vt == VT_DISPATCH) return ZubCDispatch(v.pdispVal);
    VariantClear(&v);
    return ZubCDispatch();
}

double ZubCDispatch::GetDouble(DISPID id) const {
    VARIANT v = Invoke(id, DISPATCH_PROPERTYGET, {});
    double d = v.vt == VT_R8 ? v.dblVal : v.vt == VT_R4 ? v.fltVal : v.vt == VT_I4 ? v.lVal : v.vt == VT_I2 ? v.iVal : 0;
    VariantClear(&v);
    return d;
}

long ZubCDispatch::GetLong(DISPID id) const { return long(GetDouble(id)); }

void ZubCDispatch::Put(DISPID id, const ZubCArg& value) const {
    VARIANT v = Invoke(id, DISPATCH_PROPERTYPUT, &value, 1);
    VariantClear(&v);
}

void ZubCDispatch::Call(DISPID id, std::initializer_list<ZubCArg> args) const {
    VARIANT v = Invoke(id, DISPATCH_METHOD, args);
    VariantClear(&v);
}
