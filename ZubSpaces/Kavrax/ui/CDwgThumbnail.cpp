/*
 * Wraps an embedded ActiveX control in an ordinary window class: creation asks for the control by
 * class id, and later operations become property accesses or method calls by dispatch id through
 * the CWnd helpers. No state is kept here, so a getter asks the control afresh each time. The
 * window has to be created before the other methods can reach a control.
 */
#include "CDwgThumbnail.h"

#include "ole_control.h"

namespace {

// A property of the control in the type asked for.
template <class T>
T property(const CWnd& control, DISPID id, VARTYPE type) {
    // Value-initialised, so a getter gives 0, an empty string or a null pointer if GetProperty
    // writes nothing. T must be the C++ type that GetProperty writes for `type`.
    T result{};
    control.GetProperty(id, type, &result);
    return result;
}

}  // namespace

const CLSID& CDwgThumbnail::GetClsid() {
    static const CLSID clsid = {0x4D318A33, 0x5A8E, 0x11D0, {0x87, 0x3F, 0x00, 0x00, 0xC0, 0x6B, 0x6F, 0x77}};
    return clsid;
}

// The class name and the context pointer are ignored: the class id from GetClsid decides what is
// created.
BOOL CDwgThumbnail::Create(LPCWSTR, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                           UINT nID, void*) {
    return CreateControl(GetClsid(), lpszWindowName, dwStyle, rect, pParentWnd, nID);
}

LONG CDwgThumbnail::GetBackColor() { return property<LONG>(*this, DISPID_BACKCOLOR, VT_I4); }

void CDwgThumbnail::SetBackColor(LONG value) { SetProperty(DISPID_BACKCOLOR, VT_I4, value); }

short CDwgThumbnail::GetBorderStyle() { return property<short>(*this, DISPID_BORDERSTYLE, VT_I2); }

void CDwgThumbnail::SetBorderStyle(short value) { SetProperty(DISPID_BORDERSTYLE, VT_I2, value); }

short CDwgThumbnail::GetAppearance() { return property<short>(*this, DISPID_APPEARANCE, VT_I2); }

void CDwgThumbnail::SetAppearance(short value) { SetProperty(DISPID_APPEARANCE, VT_I2, value); }

CString CDwgThumbnail::GetValue() { return property<CString>(*this, DISPID_VALUE, VT_BSTR); }

void CDwgThumbnail::SetValue(LPCWSTR value) { SetProperty(DISPID_VALUE, VT_BSTR, value); }

LONG CDwgThumbnail::GetProperty1() { return property<LONG>(*this, 1, VT_I4); }

void CDwgThumbnail::SetProperty1(LONG value) { SetProperty(1, VT_I4, value); }

LONG CDwgThumbnail::GetProperty2() { return property<LONG>(*this, 2, VT_I4); }

void CDwgThumbnail::SetProperty2(LONG value) { SetProperty(2, VT_I4, value); }

BOOL CDwgThumbnail::GetProperty3() { return property<BOOL>(*this, 3, VT_BOOL); }

void CDwgThumbnail::SetProperty3(BOOL value) { SetProperty(3, VT_BOOL, value); }

BOOL CDwgThumbnail::GetProperty4() { return property<BOOL>(*this, 4, VT_BOOL); }

void CDwgThumbnail::SetProperty4(BOOL value) { SetProperty(4, VT_BOOL, value); }

void CDwgThumbnail::Refresh() { InvokeHelper(DISPID_REFRESH, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr); }

LPDISPATCH CDwgThumbnail::GetProperty5() { return property<LPDISPATCH>(*this, 5, VT_DISPATCH); }

void CDwgThumbnail::AboutBox() { InvokeHelper(DISPID_ABOUTBOX, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr); }
