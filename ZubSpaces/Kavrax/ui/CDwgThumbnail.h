// CDwgThumbnail: the window of the host's drawing-thumbnail control. The Space description page
// makes it in the place of its control 1047 and gives its value the full path of the stamp block
// drawing to show; the other operations are those the control offers, each a dispatch call
// through the window's control site.
#pragma once

#include "CString.h"
#include "CWnd.h"
#include "ole2.h"

#ifndef KAVRAX_EXPORT
#define KAVRAX_EXPORT
#endif

class KAVRAX_EXPORT CDwgThumbnail : public CWnd {
public:
    static const CLSID& GetClsid();

    // The control of the class id in place of the window class named.
    BOOL Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, void* pContext = nullptr) override;

    LONG GetBackColor();
    void SetBackColor(LONG value);
    short GetBorderStyle();
    void SetBorderStyle(short value);
    short GetAppearance();
    void SetAppearance(short value);
    // The drawing shown: the full path of a drawing file.
    CString GetValue();
    void SetValue(LPCWSTR value);
    LONG GetProperty1();
    void SetProperty1(LONG value);
    LONG GetProperty2();
    void SetProperty2(LONG value);
    BOOL GetProperty3();
    void SetProperty3(BOOL value);
    BOOL GetProperty4();
    void SetProperty4(BOOL value);
    void Refresh();
    LPDISPATCH GetProperty5();
    void AboutBox();
};
