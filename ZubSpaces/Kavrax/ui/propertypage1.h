// The pages of the options sheet built here: Space description (112) and Assignments (140);
// Options, Evaluation and Database come with optionspages.h.
//
// The Assignments page holds its dialog id and answers what the sheet asks of it without doing
// anything: its own work comes later.
#pragma once

#include "AcDbObjectId.h"
#include "ArchStreamBlockToWindow.h"
#include "CBelagListCtrl.h"
#include "CBlockListCtrl.h"
#include "CDwgThumbnail.h"
#include "CEditableListCtrl.h"
#include "CHierbezListCtrl.h"
#include "CRaumbezListCtrl.h"
#include "CString.h"
#include "CToolTipCtrl.h"
#include "MyColorButton.h"
#include "OptionsPage.h"
#include "propertypage1_state.h"

class QuorvelSpaceBase;
struct NMHDR;

// CMyPropertyPage1: the "Space description" page (112). It shows what the sheet was opened for
// and the number, room designation, floor covering and area group of the selected spaces (or the
// hierarchy designation of space groups) with the label block settings of each stamp variant;
// values that differ among several objects show as " varies". Apply writes the page into the
// selected objects, or into the drawing's room preferences for the defaults, and makes the
// spaces or the space group the tool mode asks for.
//
// The current designations and the varies bits are globals of the module (propertypage1_state.h),
// shared with the designation lists and with the writing of designations into spaces.
class KAVRAX_EXPORT CMyPropertyPage1 : public COptionsPage, public ZUB_CSheetKeyHandler {
    DECLARE_MESSAGE_MAP()

public:
    enum { IDD = 112 };
    static constexpr int kVariants = 3;

    CMyPropertyPage1();
    ~CMyPropertyPage1() override;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnApply() override;
    void OnOK() override { COptionsPage::OnOK(); }
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnHelpPage() override;

    // Reads the selected space (group) at `index`: taken (replacing the page's values) when the
    // sheet's overview is on or index is 0, else merged (differences become " varies").
    void loadSpace(int index);
    void loadGroup(int index);
    // Writes the page into the selected space (group) at `index`.
    void applyToSpace(int index);
    void applyToGroup(int index);
    // The shown space changed: controls and preview follow when the page is active.
    void refreshIfActive();
    // The sheet's OK (13) and Cancel (27): 0 while the block list's in-cell combo box is open
    // (the key went to the list), else 1.
    int handleSheetKey(int key) override;
    // The stamp block settings of the room preferences for the tool mode.
    void loadPageBlockSettings();

    // ---- the designation lists, the area group and the designation buttons ----
    // The area groups of the drawing into combo 1038 (with " varies" while they differ); 0 in
    // the group modes.
    int fillAreaGroupCombo();
    void selectAreaGroupInCombo();
    // Style name, colour index and colour button of the current area group.
    void showAreaGroupInfo();
    void updateAcceptButton();
    // The hierarchy list instead of the room designation, covering and area group controls.
    void showGroupControls();
    void OnCopyRaumbezeichnung();
    void OnDeleteRaumbezeichnung();
    void OnAcceptDefaults();
    void OnImportRaumbezeichnungen();
    void OnCopyBelagOrHierarchie();
    void OnDeleteBelagOrHierarchie();
    void OnImportBelaegeOrHierarchien();
    void OnSelchangeAreaGroup();
    // ---- seams of the stamp values and the lists ----
    void setNewObjectValues();
    void updateAttributePreview(int redraw);
    void initPreviewType();
    void savePreviewType();
    void updateBlockPreview();
    void fillDesignationLists();
    void selectCurrentDesignations();
    void fillHierarchyList();
    void fillBlockList();
    // 1 while the block list's in-cell combo box is open.
    int isBlockListComboOpen() const;
    void sendKeyToBlockList(int key);

    CString m_cStrWasTun;
    CString m_cStrFaktor, m_cStrFarbe, m_cStrFuellung, m_cStrStil;
    CString m_cStrRaumnummer;
    int m_bEinzeln = 0;
    int m_iRadioPrompt = -1, m_iRadioTag = -1, m_iRadioValue = -1;
    int m_bToolTips = 1;
    int m_bBlockPreview = 1;
    int m_bImUpdate = 0;
    int m_bLadeObjekt = 0;  // set while the sheet switches the current space
    int m_bInitialisiert = 0;
    CString m_cStrAktBlock;
    int m_iAktTakeBlock = 0;
    int m_aiTakeBlock[kVariants] = {0, 0, 0};
    double m_adTexthoehe[kVariants] = {0, 0, 0};
    double m_adBreitenfaktor[kVariants] = {0, 0, 0};
    CString m_acStrBlockName[kVariants];
    CMyColorButton m_btnColor;
    CToolTipCtrl m_ToolTip;
    CRaumbezListCtrl m_listRaumbez;
    CBelagListCtrl m_listBelag;
    CHierbezListCtrl m_listHierbez;
    CBlockListCtrl m_listBlocks;
    ArchStreamBlockToWindow m_blockPreview;
    // The drawing thumbnail, made in the place of control 1047 when the page opens.
    CDwgThumbnail m_thumbnail;

    // "single" clicked; the spin moved (a change of -1 shows the next space, any other the
    // previous one). Public so that the sheet's tests reach them as a click would.
    void OnSingle();
    void OnDeltaposSpin(NMHDR* pNMHDR, LRESULT* pResult);
    // The number typed into 1012: stamp values 1 and 2, and 7 and 8 formatted after the path.
    void OnChangeNumber();
    void OnAttributePrompt();
    void OnAttributeTag();
    void OnAttributeValue();

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    bool isGroupPage() const;
    // The import dialog for the list `dictName`, with the sheet hidden meanwhile.
    void runImport(const CString& dictName);
    // Number, room-book name, stamp block settings and values of a space or group.
    void loadBaseValues(QuorvelSpaceBase* object, int index, bool taken);
    // Creation in modes 9, 10, 23 and 24; 0 when the spaces could not be made.
    int createSpacesOnApply();
    int createGroupOnApply();
    void storeBlockSettingsAsDefaults(bool spaces);
    void createThumbnail();
};

// What the page's designation lists call after they changed its current entry (the page set
// them so; the window given is the one the list was filled for); nothing happens for another
// window.
KAVRAX_EXPORT void onRoomDesignationSelected(CWnd* page);
KAVRAX_EXPORT void onFloorCoveringSelected(CWnd* page);
KAVRAX_EXPORT void onHierarchyDesignationSelected(CWnd* page);

// ---- writing designations and label block settings into spaces and space groups ----
// Per stamp variant: 0 no block, 1 shown, 2 varies (not written); heights and width factors
// below 1e-5 and the block names "" and " varies" are not written either.
extern KAVRAX_EXPORT int g_aiTakeBlock[3];
extern KAVRAX_EXPORT double g_adTexthoehe[3];
extern KAVRAX_EXPORT double g_adBreitenfaktor[3];
extern KAVRAX_EXPORT CString g_acStrBlockName[3];
// The varies bits of one assignment; each value written clears its bit.
extern KAVRAX_EXPORT int g_iVariesMaskOffen;

// The stamp block settings of spaces (true) or space groups (false) from the room preferences.
KAVRAX_EXPORT void loadBlockSettings(bool spaces);
// Number, designations and block settings into the room; its stamp is rebuilt at `point`
// (null: at its centroid). Null ids and varies markers leave members alone.
KAVRAX_EXPORT void assignRoomDesignations(const AcDbObjectId& room, const CString& number,
                                          const AcDbObjectId& designation, const AcDbObjectId& covering,
                                          const AcDbObjectId& areaGroup, const double* point = nullptr);
// The same for the selected space at `index` (of the room list of the application's state).
KAVRAX_EXPORT void assignSpaceDesignations(int index, const CString& number, const AcDbObjectId& designation,
                                           const AcDbObjectId& covering, const AcDbObjectId& areaGroup,
                                           const double* point = nullptr);
KAVRAX_EXPORT void assignGroupDesignations(int index, const CString& number, const AcDbObjectId& designation);
KAVRAX_EXPORT void writeNumberAndBlockSettings(QuorvelSpaceBase* object, const CString& number);
