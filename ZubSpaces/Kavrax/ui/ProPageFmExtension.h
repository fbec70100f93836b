// CPropPageFmExtension: the "FM-Data" page of the options sheet (152). In the modes that set the
// defaults (1 spaces, 2 space groups) the user defines the FM fields of a definition list, chooses
// the FM folder and, for space groups, the hierarchy designation whose list is edited; Apply
// writes the definition file. In the modes that edit objects (13, 14, 15) the user enters the FM
// values of the selected objects; Apply writes them into the objects. Every Apply runs the room
// update.
#pragma once

#include "CButton.h"
#include "CComboBox.h"
#include "CEditableListCtrl.h"
#include "CFmDefManager.h"
#include "FmExtDefineListCtrl.h"
#include "FmExtValueListCtrl.h"
#include "OptionsPage.h"

class CFmExtensionList;

class KAVRAX_EXPORT CPropPageFmExtension : public COptionsPage, public ZUB_CSheetKeyHandler {
    DECLARE_MESSAGE_MAP()

public:
    enum { IDD = 152 };
    CPropPageFmExtension();
    ~CPropPageFmExtension() override;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnApply() override;
    void OnOK() override { COptionsPage::OnOK(); }
    // Enter and Escape close an open drop-down of the list shown (0), else the sheet handles them.
    int handleSheetKey(int key) override;

    void OnSelect();
    void OnAdd();
    void OnRemove();
    void OnShow() {}
    void OnDisplayAll();
    void OnDesignationChange();

    CFmExtDefineListCtrl m_defineList;
    CFmExtValueListCtrl m_valueList;
    CComboBox m_designations;
    CString m_cStrWasTun;
    int m_bDisplayAll = 0;
    int m_bToolTips = 1;
    CFmExtensionList* m_pFmList = nullptr;  // the list in use; held through m_held

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    int mode() const;
    AcDbObjectIdArray objects() const;
    void useList(CFmDefManager::ListPtr list);
    // Mode 2: the designation's list (null: STANDARD), the combo box filled and selected.
    void loadDesignation(const AcDbObjectId& designation);
    void fillValues();
    // The values into every selected object; the modified flag cleared.
    void writeValues();
    void queueAllForStamps();

    CFmDefManager::ListPtr m_held;
};
