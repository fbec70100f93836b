/*
 * Carries an automation call from the raw Invoke parameters to a derived object's call and brings
 * the outcome back. Args reads the arguments and raises an AutomationError when one is absent or
 * of the wrong type. Invoke catches that error and turns it into an HRESULT. The set functions at
 * the end fill the result variant that Invoke has initialised beforehand.
 */
#include "Dispatch.h"

namespace xl::automation {

const VARIANT& Args::at(UINT i) const {
    if (i >= count()) fail(L"argument missing", DISP_E_BADPARAMCOUNT);
    // Arguments arrive last first, with named ones at the front of the array: with three
    // positional arguments, argument 0 is rgvarg[2].
    return p_->rgvarg[p_->cArgs - 1 - i];
}

bool Args::missing(UINT i) const {
    if (i >= count()) return true;
    const VARIANT& v = at(i);
    // A caller that skips an optional argument passes VT_ERROR with DISP_E_PARAMNOTFOUND, so a
    // skipped argument can still be counted.
    return v.vt == VT_EMPTY || (v.vt == VT_ERROR && v.scode == DISP_E_PARAMNOTFOUND);
}

std::wstring Args::text(UINT i) const { return std::wstring(view(i)); }

std::wstring_view Args::view(UINT i) const {
    const VARIANT& v = at(i);
    if (v.vt != VT_BSTR) fail(L"a text was expected", DISP_E_TYPEMISMATCH);
    // A null BSTR is a valid empty string. SysStringLen keeps embedded nulls in the view.
    return v.bstrVal ? std::wstring_view(v.bstrVal, SysStringLen(v.bstrVal)) : std::wstring_view();
}

long integerOf(const VARIANT& v) {
    switch (v.vt) {
    case VT_I2: return v.iVal;
    case VT_I4: return v.lVal;
    case VT_INT: return v.intVal;
    // True becomes -1, the value of VARIANT_TRUE, not 1.
    case VT_BOOL: return v.boolVal ? -1 : 0;
    case VT_R4: return long(v.fltVal);
    case VT_R8: return long(v.dblVal);
    default: fail(L"a number was expected", DISP_E_TYPEMISMATCH);
    }
}

double numberOf(const VARIANT& v) {
    if (v.vt == VT_R4) return v.fltVal;
    if (v.vt == VT_R8) return v.dblVal;
    return double(integerOf(v));
}

long Args::integer(UINT i) const { return integerOf(at(i)); }
double Args::number(UINT i) const { return numberOf(at(i)); }

const VARIANT& Args::putValue() const {
    // The value of a put is a named argument, which count() leaves out, so cArgs is tested
    // directly.
    if (!p_ || p_->cArgs < 1) fail(L"no value to set", DISP_E_BADPARAMCOUNT);
    return p_->rgvarg[0];
}

HRESULT Object::QueryInterface(REFIID riid, void** object) {
    if (!object) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch || (!(ownIid() == IID_NULL) && riid == ownIid())) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG Object::Release() {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT Object::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT Object::Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                       EXCEPINFO* excepInfo, UINT*) {
    VARIANT ignored;
    VariantInit(&ignored);
    VARIANT* out = result ? result : &ignored;
    // The caller's result counts as uninitialised, so it is initialised, not cleared.
    VariantInit(out);
    try {
        call(member, flags, Args(params), out);
    } catch (const AutomationError& e) {
        VariantClear(out);
        // Other codes go back as they are; only DISP_E_EXCEPTION carries a text.
        if (e.hr != DISP_E_EXCEPTION) return e.hr;
        if (excepInfo) {
            *excepInfo = EXCEPINFO{};
            excepInfo->bstrSource = SysAllocString(L"Spreadsheet");
            excepInfo->bstrDescription = SysAllocString(e.text.c_str());
            excepInfo->scode = E_FAIL;
        }
        return DISP_E_EXCEPTION;
    }
    VariantClear(&ignored);
    return S_OK;
}

void setObject(VARIANT* result, Object* object) {
    // No AddRef here: the reference passes to the caller.
    result->vt = VT_DISPATCH;
    result->pdispVal = object;
}
void setNumber(VARIANT* result, double value) {
    result->vt = VT_R8;
    result->dblVal = value;
}
void setInteger(VARIANT* result, long value) {
    result->vt = VT_I4;
    result->lVal = value;
}
void setText(VARIANT* result, const std::wstring& value) {
    result->vt = VT_BSTR;
    result->bstrVal = SysAllocStringLen(value.data(), UINT(value.size()));
}
void setBool(VARIANT* result, bool value) {
    result->vt = VT_BOOL;
    result->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

}  // namespace xl::automation
