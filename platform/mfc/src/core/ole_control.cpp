// ActiveX controls: the site of a control window keeps its dispatch properties by id.
#include <cstdarg>
#include <map>

#include "ole_control.h"
#include "win/text.h"
#include "win/ui_driver.h"
#include "window_tree.h"

namespace afx::core {

// State of one control, owned through the controlSite pointer of its window. It owns the strings
// and interface references in its variants, so copying is deleted: two copies would free the same
// values twice.
struct ControlSiteState {
    CLSID clsid{};
    std::map<DISPID, VARIANT> properties;
    std::map<DISPID, int> methodCalls;
    ControlSiteState() = default;
    ControlSiteState(const ControlSiteState&) = delete;
    ControlSiteState& operator=(const ControlSiteState&) = delete;
    ~ControlSiteState() {
        // VariantClear frees a string and releases an interface; the map alone would do neither.
        for (auto& [id, value] : properties) VariantClear(&value);
    }
};

}  // namespace afx::core

namespace {

using afx::core::ControlSiteState;

// Gives null both for a missing window and for a window without a control. invoke tells the two
// apart by the handle.
ControlSiteState* siteOf(HWND control) {
    afx::core::Window* w = afx::core::find(control);
    return w != nullptr ? w->controlSite.get() : nullptr;
}

void noControl(const char* call) {
    win::ui::record({0, "error", L"CWnd::" + win::fromUtf8(call) + L" called on a window without a control", {}});
}

// The next argument as a variant of the VTS_ code.
VARIANT takeArgument(BYTE code, va_list& args) {
    VARIANT v;
    VariantInit(&v);
    switch (code) {
    case VT_I2:
        v.vt = VT_I2;
        // A short is promoted to int when passed through "...", so it must be read as int and
        // narrowed afterwards.
        v.iVal = static_cast<SHORT>(va_arg(args, int));
        break;
    case VT_I4:
        v.vt = VT_I4;
        v.lVal = va_arg(args, LONG);
        break;
    case VT_R8:
        v.vt = VT_R8;
        v.dblVal = va_arg(args, double);
        break;
    case VT_BOOL:
        v.vt = VT_BOOL;
        // A BOOL of 1 must become VARIANT_TRUE, which is -1, not 1.
        v.boolVal = va_arg(args, BOOL) ? VARIANT_TRUE : VARIANT_FALSE;
        break;
    case VT_BSTR:
        v.vt = VT_BSTR;
        // The variant gets its own copy, so the caller's string need not outlive the call.
        v.bstrVal = SysAllocString(va_arg(args, const wchar_t*));
        break;
    case VT_DISPATCH:
        v.vt = VT_DISPATCH;
        v.pdispVal = va_arg(args, IDispatch*);
        // This reference belongs to the variant and is given back when VariantClear runs on it.
        if (v.pdispVal != nullptr) v.pdispVal->AddRef();
        break;
    // An unlisted code takes nothing from the argument list and yields an empty variant.
    default: break;
    }
    return v;
}

// Common number form for the conversions in giveResult. A true VT_BOOL counts as -1, and a type
// that is not listed, such as a string, counts as 0.
double numberOf(const VARIANT& v) {
    switch (v.vt) {
    case VT_I2: return v.iVal;
    case VT_I4: return v.lVal;
    case VT_R8: return v.dblVal;
    case VT_BOOL: return v.boolVal != VARIANT_FALSE ? -1 : 0;
    default: return 0;
    }
}

// Writes the property into the result of the type asked for.
void giveResult(const VARIANT& value, VARTYPE type, void* result) {
    if (result == nullptr) return;
    switch (type) {
    case VT_I2: *static_cast<short*>(result) = static_cast<short>(numberOf(value)); break;
    // The cast drops the fraction: a stored 2.9 read as VT_I4 gives 2.
    case VT_I4: *static_cast<LONG*>(result) = static_cast<LONG>(numberOf(value)); break;
    case VT_R8: *static_cast<double*>(result) = numberOf(value); break;
    case VT_BOOL: *static_cast<BOOL*>(result) = numberOf(value) != 0 ? TRUE : FALSE; break;
    // For VT_BSTR the result must point to a CString, not to a raw BSTR. A value of another type
    // gives an empty string.
    case VT_BSTR:
        *static_cast<CString*>(result) = value.vt == VT_BSTR && value.bstrVal != nullptr ? value.bstrVal : L"";
        break;
    case VT_DISPATCH: {
        IDispatch* dispatch = value.vt == VT_DISPATCH ? value.pdispVal : nullptr;
        // The caller receives a reference of its own and has to release it.
        if (dispatch != nullptr) dispatch->AddRef();
        *static_cast<IDispatch**>(result) = dispatch;
        break;
    }
    default: break;
    }
}

// Shared path of InvokeHelper, GetProperty and SetProperty. The flags choose between storing a
// property, reading one and counting a method call; put is tested before get.
void invoke(HWND control, DISPID id, WORD flags, VARTYPE resultType, void* result, const BYTE* paramInfo,
            va_list& args) {
    ControlSiteState* site = siteOf(control);
    if (site == nullptr) {
        if (control == nullptr) afx::core::noWindow("InvokeHelper");
        else noControl("InvokeHelper");
        return;
    }
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        if (paramInfo == nullptr || paramInfo[0] == 0) return;
        VARIANT& slot = site->properties[id];
        // Releases the old value first, because the plain assignment below would overwrite its
        // pointer. A new map entry is zeroed, which is VT_EMPTY, so clearing it is harmless.
        VariantClear(&slot);
        // Ownership passes to the slot with the struct copy, so the returned variant must not be
        // cleared as well. Only the first parameter code is used.
        slot = takeArgument(paramInfo[0], args);
        return;
    }
    if (flags & DISPATCH_PROPERTYGET) {
        VARIANT empty;
        VariantInit(&empty);
        // A property that was never set reads as an empty variant: 0, FALSE, an empty string or a
        // null interface, depending on the type asked for.
        const auto it = site->properties.find(id);
        giveResult(it != site->properties.end() ? it->second : empty, resultType, result);
        return;
    }
    // A method call is only counted. Its arguments are not read, and the result is the default
    // value of the requested type.
    ++site->methodCalls[id];
    VARIANT empty;
    VariantInit(&empty);
    giveResult(empty, resultType, result);
}

}  // namespace

BOOL CWnd::CreateControl(REFCLSID clsid, LPCWSTR pszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                         UINT nID) {
    // The class id in text form serves as the window class name. It takes 38 characters with
    // braces plus the terminator, so 40 is enough.
    wchar_t name[40] = {};
    StringFromGUID2(clsid, name, 40);
    if (!CreateEx(0, name, pszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID)) return FALSE;
    auto site = std::make_shared<ControlSiteState>();
    site->clsid = clsid;
    // The site is attached only after the window exists; until then siteOf returns null for it.
    afx::core::find(m_hWnd)->controlSite = std::move(site);
    return TRUE;
}

void CWnd::InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo, ...) {
    va_list args;
    va_start(args, pbParamInfo);
    invoke(m_hWnd, dwDispID, wFlags, vtRet, pvRet, pbParamInfo, args);
    va_end(args);
}

void CWnd::GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const {
    // Never read, because the property-get branch of invoke returns without touching the
    // arguments.
    va_list none{};
    invoke(m_hWnd, dwDispID, DISPATCH_PROPERTYGET, vtProp, pvProp, nullptr, none);
}

void CWnd::SetProperty(DISPID dwDispID, VARTYPE vtProp, ...) {
    // A parameter list of one code, closed by the zero that ends such lists.
    const BYTE paramInfo[2] = {static_cast<BYTE>(vtProp), 0};
    va_list args;
    va_start(args, vtProp);
    invoke(m_hWnd, dwDispID, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, paramInfo, args);
    va_end(args);
}

namespace afx::ole {

// Returns whether the window has a control. clsid may be null for a mere test, and it is left
// unchanged when there is no control.
bool controlClassId(HWND control, CLSID* clsid) {
    const ControlSiteState* site = siteOf(control);
    if (site != nullptr && clsid != nullptr) *clsid = site->clsid;
    return site != nullptr;
}

// Returns a copy made by VariantCopy, with its own string or reference, so the caller has to clear
// it. An unknown property gives VT_EMPTY.
VARIANT controlProperty(HWND control, DISPID id) {
    VARIANT copy;
    VariantInit(&copy);
    if (const ControlSiteState* site = siteOf(control)) {
        const auto it = site->properties.find(id);
        if (it != site->properties.end()) VariantCopy(&copy, &it->second);
    }
    return copy;
}

int controlMethodCalls(HWND control, DISPID id) {
    const ControlSiteState* site = siteOf(control);
    if (site == nullptr) return 0;
    // Uses find rather than the index operator, so asking about a method does not add an entry.
    const auto it = site->methodCalls.find(id);
    return it != site->methodCalls.end() ? it->second : 0;
}

}  // namespace afx::ole
