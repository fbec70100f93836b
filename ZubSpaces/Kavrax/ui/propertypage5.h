// CMyPropertyPage5: the "Assignments" page (140) of the options sheet for existing space groups.
// It lists the selected space groups with their children, ends the sheet so that the
// application adds objects to or removes them from the chosen entry (the sheet reopens on this
// page), and gives duplicate room numbers among the children the next free numbers.
#pragma once

#include "AcDbObjectId.h"
#include "CKinderListCtrl.h"
#include "CString.h"
#include "CToolTipCtrl.h"
#include "MyColorButton.h"
#include "OptionsPage.h"

class KAVRAX_EXPORT CMyPropertyPage5 : public COptionsPage, public ZUB_CSheetKeyHandler {
    DECLARE_MESSAGE_MAP()

public:
    enum { IDD = 140 };
    enum { kIdList = 1077, kIdColor = 1060, kIdFixCollisions = 1083, kIdRemove = 1085, kIdAdd = 1086 };
    static constexpr int kHelpContext = 131212;

    CMyPropertyPage5();

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnApply() override;
    void OnOK() override { COptionsPage::OnOK(); }
    // Enter and Escape go to the children list while its drop-down list is open (answer 0).
    int handleSheetKey(int key) override;
    // The children list's selection changed; the area-group statics stay as they are.
    void onChildSelected(const AcDbObjectId& roomType, int isRoom);

    void OnAdd();
    void OnRemove();
    void OnFixCollisions();

    int m_bToolTips = 1;
    CToolTipCtrl m_ToolTip;
    CMyColorButton m_btnColor;
    CKinderListCtrl m_listKinder;
    CString m_cStrFaktor, m_cStrFarbe, m_cStrOnOff, m_cStrPattern, m_cStrSpaceType;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // Ends the sheet with `code` for the application to add to or remove from the current entry.
    void endForChildren(int code);
    // The list refilled and sorted as last sorted; "Fix collisions" follows its collision flag.
    void refreshList();
};
