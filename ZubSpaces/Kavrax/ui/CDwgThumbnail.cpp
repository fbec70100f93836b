#include "CDwgThumbnail.h"

#include "ole_control.h"

const CLSID& CDwgThumbnail::GetClsid() {
    static const CLSID clsid = {0x4D318A33, 0x5A8E, 0x11D0, {0x87, 0x3F, 0x00, 0x00, 0xC0, 0x6B, 0x6F, 0x77}};
    return clsid;
}

BOOL CDwgThumbnail::Create(LPCWSTR, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                           UINT nID, void*) {
    return CreateControl(GetClsid(), lpszWindowName, dwStyle, rect, pParentWnd, nID);
}

LONG CDwgThumbnail::GetBackColor() {
    LONG result = 0;
    GetProperty(DISPID_BACKCOLOR, VT_I4, &result);
    return result;
}

void CDwgThumbnail::SetBackColor(LONG value) { SetProperty(DISPID_BACKCOLOR, VT_I4, value); }

short CDwgThumbnail::GetBorderStyle() {
    short result = 0;
    GetProperty(DISPID_BORDERSTYLE, VT_I2, &result);
    return result;
}

void CDwgThumbnail::SetBorderStyle(short value) { SetProperty(DISPID_BORDERSTYLE, VT_I2, value); }

short CDwgThumbnail::GetAppearance() {
    short result = 0;
    GetProperty(DISPID_APPEARANCE, VT_I2, &result);
    return result;
}

void CDwgThumbnail::SetAppearance(short value) { SetProperty(DISPID_APPEARANCE, VT_I2, value); }

CString CDwgThumbnail::GetValue() {
    CString result;
    GetProperty(DISPID_VALUE, VT_BSTR, &result);
    return result;
}

void CDwgThumbnail::SetValue(LPCWSTR value) { SetProperty(DISPID_VALUE, VT_BSTR, value); }

LONG CDwgThumbnail::GetProperty1() {
    LONG result = 0;
    GetProperty(1, VT_I4, &result);
    return result;
}

void CDwgThumbnail::SetProperty1(LONG value) { SetProperty(1, VT_I4, value); }

LONG CDwgThumbnail::GetProperty2() {
    LONG result = 0;
    GetProperty(2, VT_I4, &result);
    return result;
}

void CDwgThumbnail::SetProperty2(LONG value) { SetProperty(2, VT_I4, value); }

BOOL CDwgThumbnail::GetProperty3() {
    BOOL result = FALSE;
    GetProperty(3, VT_BOOL, &result);
    return result;
}

void CDwgThumbnail::SetProperty3(BOOL value) { SetProperty(3, VT_BOOL, value); }

BOOL CDwgThumbnail::GetProperty4() {
    BOOL result = FALSE;
    GetProperty(4, VT_BOOL, &result);
    return result;
}

void CDwgThumbnail::SetProperty4(BOOL value) { SetProperty(4, VT_BOOL, value); }

void CDwgThumbnail::Refresh() { InvokeHelper(DISPID_REFRESH, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr); }

LPDISPATCH CDwgThumbnail::GetProperty5() {
    LPDISPATCH result = nullptr;
    GetProperty(5, VT_DISPATCH, &result);
    return result;
}

void CDwgThumbnail::AboutBox() { InvokeHelper(DISPID_ABOUTBOX, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr); }
