/*
 * Turns C++ values into automation arguments and carries out calls by dispatch id. GetDispatch,
 * GetDouble, Put and Call all pass through Invoke, which raises _com_error on failure and
 * otherwise hands its caller a result to clear or take over.
 */
#include "ZubExcelDispatch.h"

#include <cwchar>
#include <vector>

ZubCArg::ZubCArg(const wchar_t* text) {
    VariantInit(&m_v);
    m_v.vt = VT_BSTR;
    // Null becomes an empty text, which the server sees as a given argument, not as a missing one.
    if (!text) text = L"";
    const UINT length = UINT(std::wcslen(text));
    m_v.bstrVal = SysAllocStringLen(text, length);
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
    // Automation's true is -1, so the C++ value cannot be stored directly.
    m_v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}
ZubCArg ZubCArg::Missing() {
    ZubCArg a;
    a.m_v.vt = VT_ERROR;
    a.m_v.scode = DISP_E_PARAMNOTFOUND;
    return a;
}
ZubCArg::~ZubCArg() {
    VariantClear(&m_v);
}
ZubCArg::ZubCArg(const ZubCArg& other) {
    VariantInit(&m_v);
    // Copies the text too, so that each copy can clear its own; initializer lists rely on this.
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
    // These are plain bit copies. The texts still belong to args, so the array must not be
    // cleared.
    for (size_t i = 0; i < count; ++i) reversed[i] = args[count - 1 - i].Get();
    // A property put has to pass its new value as an argument named DISPID_PROPERTYPUT.
    DISPID named = DISPID_PROPERTYPUT;
    bool put = flags == DISPATCH_PROPERTYPUT;
    DISPPARAMS params{reversed, put ? &named : nullptr, UINT(count), put ? 1u : 0u};
    VARIANT result;
    VariantInit(&result);
    EXCEPINFO info{};
    HRESULT hr = m_p->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, &result, &info, nullptr);
    if (FAILED(hr)) {
        // The text is copied first, because the three strings belong to the caller and are freed
        // next.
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
    // The result's reference moves into the holder, so there is neither an AddRef nor a clear.
    if (v.vt == VT_DISPATCH) return ZubCDispatch(v.pdispVal);
    VariantClear(&v);
    return ZubCDispatch();
}

double ZubCDispatch::GetDouble(DISPID id) const {
    VARIANT v = Invoke(id, DISPATCH_PROPERTYGET, {});
    // A result of another type, an empty one included, counts as 0.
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
