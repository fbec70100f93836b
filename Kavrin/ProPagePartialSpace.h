// CProPagePartialSpace: the page "Partial Areas and Area Groups" (154) of the options sheet. It
// has two faces, chosen by the tool mode the sheet was opened for:
// - the settings face (modes 1 and 2): the drawing's root area group, the name of the net floor
//   area, the area style of new partial areas, the automatic or manual update of gross and
//   construction areas, whether the root group has a gross-floor-area geometry, and the automatic
//   area annotation (property set, multi-view block, scale);
// - the room face (modes 13 and 14): the current room's partial areas in the view 1168, the tree
//   of the area groups below the root group, and the actions "assign to group", "Split area",
//   "Zoom +" and "Zoom -", stepping through several selected rooms.
//
// "Split area" and "Assign gross floor area" end the sheet with their ids: the options loop runs
// the command and shows the sheet again on this page, which then starts modified (Cancel reads
// Close) for the rest of the loop. The partial area to split travels through the user-interface
// object (ProPagePartialSpace_ui.h).
#pragma once

#include "AcDbObjectId.h"
#include "CButton.h"
#include "CComboBox.h"
#include "CEdit.h"
#include "CEditableListCtrl.h"
#include "CSpinButtonCtrl.h"
#include "CString.h"
#include "CTreeCtrl.h"
#include "OptionsPage.h"
#include "ZUB_CPartSpaceView.h"

class archPartialSpaceImp;
struct NMHDR;

class KAVRAX_EXPORT CProPagePartialSpace : public COptionsPage, public ZUB_CSheetKeyHandler {
    DECLARE_MESSAGE_MAP()

public:
    enum { IDD = 154 };
    static constexpr int kHelpContext = 131183;

    CProPagePartialSpace();
    ~CProPagePartialSpace() override;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnApply() override;
    // The page always lets the sheet close.
    int handleSheetKey(int) override { return 1; }

    // The view picked a leaf (null: none): it becomes the current partial area and its area
    // group is selected in the tree.
    void selectLeaf(archPartialSpaceImp* leaf);
    // The selected room at `index` becomes the current room (a negative index: none).
    void setCurrentRoomByIndex(const int& index);
    // The sheet's current space shown whole, without a current partial area.
    void showCurrentRoom();

    AcDbObjectId getSelectedRootGroup() const;
    AcDbObjectId getSelectedTreeGroup() const;
    void fillGroupTree();
    // The current room's area group (else the current partial area's) selected in the tree.
    void refreshGroupTree();
    // Depth first from `item`: the item of the group selected and shown; 1 when found.
    int selectTreeItemOfGroup(HTREEITEM item, const AcDbObjectId& group);
    // The room on show fitted whole (null) or around the leaf's partial area with m_dZoom.
    void zoomView(archPartialSpaceImp* leaf);

    // Handlers, public so that tests reach them as a click would.
    void OnSingle();
    void OnDeltaposSpin(NMHDR* pNMHDR, LRESULT* pResult);
    void OnAssignToGroup();
    void OnSplitArea();
    void OnSelchangeRootGroup();
    void OnZoomIn();
    void OnZoomOut();
    void OnSelchangeAreaStyle();
    void OnUpdateAreas();
    void OnAutoUpdate();
    void OnAssignGrossArea();
    void OnSelchangePropertySet();

    CButton m_btnAssignGrossArea;  // 1179
    CButton m_chkAutoUpdate;       // 1177
    CButton m_btnUpdate;           // 1178
    CComboBox m_listAreaStyle;     // 1167
    CButton m_btnSplitArea;        // 1169
    CButton m_btnAssignToGroup;    // 1171
    CEdit m_editNameNetArea;       // 1174
    CButton m_btnZoomOut;          // 1173
    CButton m_btnZoomIn;           // 1172
    CComboBox m_listRootGroup;     // 1164
    ZUB_CPartSpaceView m_view;     // 1168
    CTreeCtrl m_treeGroups;        // 1165
    int m_bSingle = 0;
    CString m_cStrWasTun;
    CSpinButtonCtrl m_spin;  // 1112
    CButton m_chkSingle;     // 1111
    CString m_cStrNameNetArea;
    int m_bAutoUpdate = 1;
    int m_bGfaAssigned = 0;
    CButton m_chkGfaAssigned;   // 1186
    CButton m_chkTotalArea;     // 5432
    CButton m_chkPartialAreas;  // 5433
    CComboBox m_listPropertySet;  // 5437
    CComboBox m_listMvBlock;      // 5438
    CEdit m_editScale;            // 5440
    archPartialSpaceImp* m_pPsiCurrent = nullptr;  // not owned
    int m_bActivated = 0;
    int m_bReopen = 0;
    double m_dZoom = 1.0;
    AcDbObjectId m_idRoom;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void initSettingsFace();
    void initAreaStyle();
    void initAnnotation();
    // The multi-view blocks of the property set into 5438, the entry `block` (else 0) selected;
    // false (the list left as it is) when there are none.
    bool fillMvBlocks(const CString& propertySet, const CString& block);
    void enableSettingsButtons();
    // The parent group of `id` among the root group and the groups below it; null when none.
    AcDbObjectId parentGroupOf(const AcDbObjectId& id) const;
    void showTreeGroup(const AcDbObjectId& group);
    // The sheet ends with `code` and opens again on this page.
    void endSheetFor(int code);
};
