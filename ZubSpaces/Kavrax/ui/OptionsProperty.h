// COptionsProperty: the modal options sheet of the spaces application. The application builds
// one sheet per run of its options command and shows it again and again: a page ends the sheet
// with the command id of one of its buttons, the application carries the command out and opens
// the sheet once more on the page where the user left it.
//
// The application's mode decides at construction which pages the sheet holds and whether it
// works on space groups. Besides hosting the pages the sheet keeps what they share
// (COptionsSheet), the tooltips of OK and Cancel and the about box of its system menu; a click
// in the spaces overview makes that space the current one of the pages.
#pragma once

#include "AcDbArrays.h"
#include "AcDbObjectId.h"
#include "AecRmDialogs.h"
#include "CString.h"
#include "CToolTipCtrl.h"
#include "OptionsSheet.h"
#include "ProPageFmExtension.h"
#include "ProPagePartialSpace.h"
#include "collArray.h"
#include "optionspages.h"
#include "propertypage1.h"
#include "propertypage5.h"

class KAVRAX_EXPORT COptionsProperty : public COptionsSheet {
    DECLARE_MESSAGE_MAP()

public:
    // The system-menu item of the about box.
    enum { kAboutItem = 16 };

    explicit COptionsProperty(CWnd* pParentWnd);
    ~COptionsProperty() override;

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The space whose partial geometry is `id` becomes the current one (a click in the overview).
    void selectSpace(const AcDbObjectId& id);

    CMyPropertyPage1 m_page1;
    CMyPropertyPage2 m_page2;
    CProPagePartialSpace m_pagePartialSpace;
    CMyPropertyPage4 m_page4;
    CMyPropertyPage5 m_page5;
    CMyPropertyPage7 m_page7;
    CPropPageFmExtension m_pageFmExtension;
    CToolTipCtrl m_ToolTip;
    int m_bToolTips = 1;
    HICON m_hIcon = nullptr;

protected:
    void OnClose();
    void OnDestroy();
    void OnSysCommand(UINT nID, LPARAM lParam);
    BOOL OnHelpInfo(HELPINFO* pHelpInfo);
    void OnHelp();

private:
    void callHelp();
};
