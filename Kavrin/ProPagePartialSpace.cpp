// The Partial Areas and Area Groups page: both faces, activation, Apply and the handlers.
#include "ProPagePartialSpace.h"

#include <algorithm>

#include "AcDbDictionary.h"
#include "AcDbObjectPointer.h"
#include "AecDbZone.h"
#include "AecPropertySets.h"
#include "OptionsSheet.h"
#include "PDB_Error.h"
#include "ProPagePartialSpace_ui.h"
#include "QuorvelSpace.h"
#include "QuorvelSpacePrefs.h"
#include "WessicMvBlockTag.h"
#include "ZUB_CAecAreaGroup.h"
#include "ZUB_CAecAreaStyle.h"
#include "ZUB_CAecGeometry.h"
#include "ZUB_CAecGrossArea.h"
#include "ZubAtof.h"
#include "ZubDbHelpers.h"
#include "ZubSpacesApp.h"
#include "afxmsgbox.h"
#include "archPartialSpace.h"
#include "archPartialSpaceImp.h"
#include "commctrl.h"
#include "ddx.h"
#include "msgmap.h"
#include "propertypage1_state.h"
#include "propertypage1_ui.h"

namespace {

// Passed with the line number to ZubInternalError to tell where an error came from.
constexpr const wchar_t* kSource = L"ProPagePartialSpace";
using Prefs = QuorvelSpacePrefs;

// The numbers must agree with the dialog template, the message map and DoDataExchange. A mismatch
// is easy to miss, because showItem and enableItem quietly pass over an id without a control.
enum : int {
    kIdRootGroup = 1164, kIdTree = 1165, kIdStyleLabel = 1166, kIdAreaStyle = 1167, kIdView = 1168,
    kIdSplitArea = 1169, kIdAssignToGroup = 1171, kIdZoomIn = 1172, kIdZoomOut = 1173, kIdNameNetArea = 1174,
    kIdNameLabel = 1175, kIdFrame = 1176, kIdAutoUpdate = 1177, kIdUpdate = 1178, kIdAssignGrossArea = 1179,
    kIdGfaAssigned = 1186, kIdSingle = 1111, kIdSpin = 1112, kIdTask = 1036, kIdTotalArea = 5432,
    kIdPartialAreas = 5433, kIdAnnoFrame = 5434, kIdPsetLabel = 5435, kIdBlockLabel = 5436, kIdPropertySet = 5437,
    kIdMvBlock = 5438, kIdScaleLabel = 5439, kIdScale = 5440
};
constexpr UINT kTextNoRootGroup = 5015;
// One zoom step multiplies or divides by 0.8. The limits are tested before a step is made, so the
// last step may end just beyond them.
constexpr double kZoomStep = 0.8, kZoomMin = 0.0001, kZoomMax = 1000.0;
// The class name a property set definition must list to be offered for the annotation.
constexpr const wchar_t* kSpaceClass = L"AecDbSpace";

// In these two modes the page shows its settings face; in the others it shows the room view with
// the zoom, split and assign buttons.
bool isSettingsMode(int mode) { return mode == 1 || mode == 2; }

// List entries and tree items carry an object id as a plain integer in their item data. This turns
// it back into an id.
AcDbObjectId idFromData(DWORD_PTR data) {
    AcDbObjectId id;
    id.setFromOldId(static_cast<Adesk::IntPtr>(data));
    return id;
}

void showItem(CWnd* page, int id, bool show) {
    if (CWnd* item = page->GetDlgItem(id)) item->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void enableItem(CWnd* page, int id, bool enable) {
    if (CWnd* item = page->GetDlgItem(id)) item->EnableWindow(enable ? TRUE : FALSE);
}

// Gives an empty text when nothing is selected, which selectEntryOr0 then treats as "take the
// first entry".
CString selectedText(const CComboBox& list) {
    CString text;
    const int selected = list.GetCurSel();
    if (selected >= 0) list.GetLBText(selected, text);
    return text;
}

// The entry whose text equals `text` ignoring case, else entry 0.
void selectEntryOr0(CComboBox& list, const CString& text) {
    const int found = text.IsEmpty() ? -1 : list.FindStringExact(-1, text);
    list.SetCurSel(found >= 0 ? found : 0);
}

// The partial space a room follows (its first geometry object); null when the id is no room
// or the room follows nothing. `notRoom` tells of an id that opens as something else.
AcDbObjectId partialSpaceOfRoom(const AcDbObjectId& room, bool& notRoom) {
    // Set on each call, so callers may pass the same variable again without clearing it.
    notRoom = false;
    if (room.isNull()) return AcDbObjectId::kNull;
    AcDbObjectPointer<AcDbObject> object(room, AcDb::kForRead);
    // An id that does not open, for instance that of an erased room, counts as following nothing.
    // Only an object that opens and is of another class sets notRoom, which the callers report as
    // an internal error.
    if (object.openStatus() != Acad::eOk) return AcDbObjectId::kNull;
    QuorvelSpace* space = QuorvelSpace::cast(object.object());
    if (space == nullptr) {
        notRoom = true;
        return AcDbObjectId::kNull;
    }
    const AcDbObjectIdArray geometry = space->getObjectIdArrayMember(QuorvelSpaceBase::kIdsSpaces);
    return geometry.isEmpty() ? AcDbObjectId::kNull : geometry[0];
}

// The drawing's named objects dictionary open for read; nothing held when it cannot be read.
AcDbObjectPointer<AcDbDictionary> namedObjectsOf(AcDbDatabase* db) {
    // The database hands out an open dictionary. acquire passes it to the smart pointer, which
    // closes it when the last holder goes out of scope.
    AcDbObjectPointer<AcDbDictionary> root;
    AcDbDictionary* opened = nullptr;
    if (db != nullptr && db->getNamedObjectsDictionary(opened, AcDb::kForRead) == Acad::eOk) root.acquire(opened);
    return root;
}

bool hasAreaStyles(AcDbDatabase* db) {
    const AcDbObjectPointer<AcDbDictionary> root = namedObjectsOf(db);
    return root.object() != nullptr && root->has(kAecAreaStyles);
}

// The names of the drawing's property set definitions for spaces: listing "AecDbSpace" and
// without the applies-to flag.
void spacePropertySets(AcDbDatabase* db, CStringArray& names) {
    AcDbObjectId definitionsId;
    {
        // The block closes the named objects dictionary before the definitions are opened; only
        // the id is carried out of it.
        const AcDbObjectPointer<AcDbDictionary> root = namedObjectsOf(db);
        if (root.object() == nullptr || root->getAt(kAecPropertySetDefs, definitionsId) != Acad::eOk) return;
    }
    AcDbObjectPointer<AcDbDictionary> definitions(definitionsId, AcDb::kForRead);
    if (definitions.openStatus() != Acad::eOk) return;
    AcDbDictionaryIterator* it = definitions->newIterator();
    for (; it != nullptr && !it->done(); it->next()) {
        AcDbObjectPointer<AecDbPropertySetDef> definition(it->objectId(), AcDb::kForRead);
        // A definition that cannot be opened is passed over, so one bad entry does not cost the
        // others. The names already found stay in the list.
        if (definition.openStatus() != Acad::eOk || definition->appliesToFlag()) continue;
        const auto& classes = definition->appliesTo();
        // Compares the full class name with regard to case; a base or derived class listed instead
        // does not count.
        if (std::find(classes.begin(), classes.end(), std::wstring(kSpaceClass)) != classes.end())
            names.Add(CString(it->name()));
    }
    // The iterator belongs to the caller. Nothing in the loop returns early, so this line is
    // always reached, and deleting a null pointer does no harm.
    delete it;
}

}  // namespace

// The total and partial area boxes, the block list and the scale have no handler here: their state
// is read from the controls in OnApply.
BEGIN_MESSAGE_MAP(CProPagePartialSpace, COptionsPage)
ON_BN_CLICKED(kIdSingle, &CProPagePartialSpace::OnSingle)
ON_NOTIFY(UDN_DELTAPOS, kIdSpin, &CProPagePartialSpace::OnDeltaposSpin)
ON_BN_CLICKED(kIdAssignToGroup, &CProPagePartialSpace::OnAssignToGroup)
ON_BN_CLICKED(kIdSplitArea, &CProPagePartialSpace::OnSplitArea)
ON_CBN_SELCHANGE(kIdRootGroup, &CProPagePartialSpace::OnSelchangeRootGroup)
ON_BN_CLICKED(kIdZoomIn, &CProPagePartialSpace::OnZoomIn)
ON_BN_CLICKED(kIdZoomOut, &CProPagePartialSpace::OnZoomOut)
ON_CBN_SELCHANGE(kIdAreaStyle, &CProPagePartialSpace::OnSelchangeAreaStyle)
ON_BN_CLICKED(kIdUpdate, &CProPagePartialSpace::OnUpdateAreas)
ON_BN_CLICKED(kIdAutoUpdate, &CProPagePartialSpace::OnAutoUpdate)
ON_BN_CLICKED(kIdAssignGrossArea, &CProPagePartialSpace::OnAssignGrossArea)
ON_CBN_SELCHANGE(kIdPropertySet, &CProPagePartialSpace::OnSelchangePropertySet)
END_MESSAGE_MAP()

CProPagePartialSpace::CProPagePartialSpace() : COptionsPage(IDD) {}

CProPagePartialSpace::~CProPagePartialSpace() = default;

// UpdateData(TRUE) reads the controls into the value members and UpdateData(FALSE) overwrites the
// controls from them. Some ids appear twice, once for the control object and once for its value.
// The annotation controls have no value member, so UpdateData leaves their contents alone.
void CProPagePartialSpace::DoDataExchange(CDataExchange* pDX) {
    COptionsPage::DoDataExchange(pDX);
    DDX_Control(pDX, kIdAssignGrossArea, m_btnAssignGrossArea);
    DDX_Control(pDX, kIdAutoUpdate, m_chkAutoUpdate);
    DDX_Control(pDX, kIdUpdate, m_btnUpdate);
    DDX_Control(pDX, kIdAreaStyle, m_listAreaStyle);
    DDX_Control(pDX, kIdSplitArea, m_btnSplitArea);
    DDX_Control(pDX, kIdAssignToGroup, m_btnAssignToGroup);
    DDX_Control(pDX, kIdNameNetArea, m_editNameNetArea);
    DDX_Control(pDX, kIdZoomOut, m_btnZoomOut);
    DDX_Control(pDX, kIdZoomIn, m_btnZoomIn);
    DDX_Control(pDX, kIdRootGroup, m_listRootGroup);
    DDX_Control(pDX, kIdView, m_view);
    DDX_Control(pDX, kIdTree, m_treeGroups);
    DDX_Check(pDX, kIdSingle, m_bSingle);
    DDX_Text(pDX, kIdTask, m_cStrWasTun);
    DDX_Control(pDX, kIdSpin, m_spin);
    DDX_Control(pDX, kIdSingle, m_chkSingle);
    DDX_Text(pDX, kIdNameNetArea, m_cStrNameNetArea);
    DDX_Check(pDX, kIdAutoUpdate, m_bAutoUpdate);
    DDX_Check(pDX, kIdGfaAssigned, m_bGfaAssigned);
    DDX_Control(pDX, kIdGfaAssigned, m_chkGfaAssigned);
    DDX_Control(pDX, kIdTotalArea, m_chkTotalArea);
    DDX_Control(pDX, kIdPartialAreas, m_chkPartialAreas);
    DDX_Control(pDX, kIdPropertySet, m_listPropertySet);
    DDX_Control(pDX, kIdMvBlock, m_listMvBlock);
    DDX_Control(pDX, kIdScale, m_editScale);
}

// ---- showing ------------------------------------------------------------------------------

BOOL CProPagePartialSpace::OnInitDialog() {
    // The base class runs DoDataExchange, which attaches the control members. The lists cannot be
    // filled before that.
    COptionsPage::OnInitDialog();
    // Until OnSetActive sets this, refreshGroupTree does nothing.
    m_bActivated = 0;
    // A click in the view ends in selectLeaf. The callback holds a plain pointer to this page,
    // which is good as long as the view is a member and goes with it.
    m_view.setLeafPickedCallback([this](archPartialSpaceImp* leaf) { selectLeaf(leaf); });

    AcDbDatabase* db = ZUB_getPointerToCurrentDatabase();
    int roots = 1;
    ZUB_CAecAreaGroup::fillListBox(&m_listRootGroup, 1, db, roots);
    if (m_listRootGroup.GetCount() > 0) {
        const AcDbObjectId root = Prefs::getObjectIdMember(Prefs::kIdGrossAreaGroup, db);
        // With no group stored the first root is shown. It is only a selection so far; OnApply
        // stores it.
        if (root.isNull()) {
            m_listRootGroup.SetCurSel(0);
        } else {
            // The entry of the group itself; by its name only when it is not among the roots.
            int found = -1;
            for (int i = 0; i < m_listRootGroup.GetCount() && found < 0; ++i)
                if (idFromData(m_listRootGroup.GetItemData(i)) == root) found = i;
            // The group is opened even if its entry was found by id, because an entry is selected
            // only for a group that can be read. Otherwise nothing is selected and fillGroupTree
            // leaves the tree alone.
            ZUB_CAecAreaGroup group(root, 0);
            // FindString takes the first entry that begins with the name, so this is a weaker
            // match than the one by id.
            if (found < 0 && group.getbInitIsOk()) found = m_listRootGroup.FindString(-1, group.getName());
            if (found >= 0 && group.getbInitIsOk()) m_listRootGroup.SetCurSel(found);
        }
    }
    // Must follow the selection above, since the tree is filled from the selected root.
    fillGroupTree();

    // The state of the automatic update is the drawing's in both faces.
    m_bAutoUpdate = Prefs::getIntMember(Prefs::kAutoGrossArea, db) != 0 ? 1 : 0;
    // Reads m_bAutoUpdate, so it comes after that member is set.
    enableSettingsButtons();
    if (isSettingsMode(zubpage::toolMode())) initSettingsFace();
    // Comes last so that the members set by initSettingsFace, such as the net area name and the
    // assigned box, reach the controls too.
    UpdateData(FALSE);

    // endSheetFor set the flag before the sheet was closed for an action in the drawing. What was
    // done there cannot be cancelled any more, so the reopened sheet offers Apply and Close.
    if (m_bReopen) {
        SetModified(TRUE);
        CancelToClose();
    }
    return TRUE;
}

// Swaps the room view and its buttons for the naming, annotation and style controls, then loads
// them from the drawing's settings. It only sets members for the name and the assigned box; the
// caller's UpdateData(FALSE) shows them.
void CProPagePartialSpace::initSettingsFace() {
    for (int id : {kIdNameNetArea, kIdNameLabel, kIdTotalArea, kIdPartialAreas, kIdPropertySet, kIdMvBlock,
                   kIdAnnoFrame, kIdPsetLabel, kIdBlockLabel, kIdScaleLabel, kIdScale})
        showItem(this, id, true);
    for (int id : {kIdFrame, kIdView, kIdAssignToGroup, kIdSplitArea, kIdZoomOut, kIdZoomIn}) showItem(this, id, false);
    AcDbDatabase* db = ZUB_getPointerToCurrentDatabase();
    m_cStrNameNetArea = Prefs::getCStringMember(Prefs::kNetAreaName, db);
    initAreaStyle();

    m_bGfaAssigned = 0;
    const AcDbObjectId root = Prefs::getObjectIdMember(Prefs::kIdGrossAreaGroup, db);
    if (!root.isNull()) {
        int flag = 0;
        const AcDbObjectId geometry = ZUB_CAecGrossArea::getIdBgfGeometry(root, flag);
        // The box is ticked only if there is a geometry and the call also set its flag; either one
        // alone is not enough.
        m_bGfaAssigned = !geometry.isNull() && flag != 0 ? 1 : 0;
    }
    initAnnotation();
}

// Shows the stored area style, or the standard one in its place. The standard style is also
// written to the settings if none was stored or if the stored id opens but is no area style. It is
// not written if the stored id does not open at all.
void CProPagePartialSpace::initAreaStyle() {
    AcDbDatabase* db = ZUB_getPointerToCurrentDatabase();
    // A drawing without area styles offers none; that is no failure.
    if (!hasAreaStyles(db)) return;
    ZUB_CAecAreaStyle::fillListBox(&m_listAreaStyle, 1, db);
    if (m_listAreaStyle.GetCount() <= 0) return;
    AcDbObjectId style = Prefs::getObjectIdMember(Prefs::kIdAreaStyle, db);
    bool store = false;
    if (style.isNull()) {
        style = ZUB_CAecAreaStyle::getIdStandard(db);
        store = true;
    } else {
        // The temporary pointer closes the object at the end of this statement, before
        // ZUB_CAecAreaStyle is given the same id.
        const bool opens = AcDbObjectPointer<AcDbObject>(style, AcDb::kForRead).openStatus() == Acad::eOk;
        if (!opens || !ZUB_CAecAreaStyle(style).getbInitIsOk()) {
            // A style that is gone is shown as the standard one and the setting left alone.
            store = opens;
            style = ZUB_CAecAreaStyle::getIdStandard(db);
        }
    }
    const ZUB_CAecAreaStyle read(style);
    // Stores only after the style has proved readable, so a null or broken standard style never
    // gets into the settings.
    if (read.getbInitIsOk()) {
        if (store) Prefs::setObjectIdMember(Prefs::kIdAreaStyle, style, db);
        const int found = m_listAreaStyle.FindString(-1, read.getcStrName());
        // Without a standard style the first entry is shown but not stored.
        if (found >= 0) m_listAreaStyle.SetCurSel(found);
    } else if (style.isNull()) {
        m_listAreaStyle.SetCurSel(0);
    }
}

// Starts with all five controls disabled and both boxes clear, then enables them in the order in
// which they depend on each other: property sets first, then the blocks that go with the chosen
// set, and only then the boxes and the scale. Each early return leaves the rest disabled.
void CProPagePartialSpace::initAnnotation() {
    bool total = false, partial = false;
    CString propertySet, block;
    double scale = 1.0;
    // After a failed read the variables are set back to their defaults, so nothing half read is
    // shown.
    if (!Prefs::getAnnoSettings(total, partial, propertySet, block, scale)) {
        total = partial = false;
        propertySet.Empty();
        block.Empty();
        scale = 1.0;
    }
    for (int id : {kIdTotalArea, kIdPartialAreas, kIdPropertySet, kIdMvBlock, kIdScale}) enableItem(this, id, false);
    m_chkTotalArea.SetCheck(BST_UNCHECKED);
    m_chkPartialAreas.SetCheck(BST_UNCHECKED);
    CString scaleText;
    // Three decimals, so the default of 1.0 appears as "1.000".
    scaleText.Format(L"%.3lf", scale);
    m_editScale.SetWindowText(scaleText);

    CStringArray sets;
    spacePropertySets(ZUB_getPointerToCurrentDatabase(), sets);
    m_listPropertySet.ResetContent();
    for (INT_PTR i = 0; i < sets.GetSize(); ++i) m_listPropertySet.AddString(sets[i]);
    if (m_listPropertySet.GetCount() <= 0) return;
    enableItem(this, kIdPropertySet, true);
    // A stored set that the drawing no longer has gives way to the first one. The blocks below are
    // looked up for what is really selected, not for the stored name.
    selectEntryOr0(m_listPropertySet, propertySet);
    if (!fillMvBlocks(selectedText(m_listPropertySet), block)) return;
    enableItem(this, kIdTotalArea, true);
    enableItem(this, kIdPartialAreas, true);
    m_chkTotalArea.SetCheck(total ? BST_CHECKED : BST_UNCHECKED);
    m_chkPartialAreas.SetCheck(partial ? BST_CHECKED : BST_UNCHECKED);
    m_editScale.SetWindowText(scaleText);
    enableItem(this, kIdScale, true);
}

// Returns false and touches no control when the set has no blocks; both callers have disabled the
// block list by then. Otherwise the list is rebuilt and the given block is selected again if it is
// still offered, else the first.
bool CProPagePartialSpace::fillMvBlocks(const CString& propertySet, const CString& block) {
    CStringArray blocks;
    if (getMvBlockListForPset(propertySet, blocks) <= 0) return false;
    m_listMvBlock.ResetContent();
    for (INT_PTR i = 0; i < blocks.GetSize(); ++i) m_listMvBlock.AddString(blocks[i]);
    enableItem(this, kIdMvBlock, true);
    selectEntryOr0(m_listMvBlock, block);
    return true;
}

// Updating and assigning by hand are offered only while the automatic update is off.
void CProPagePartialSpace::enableSettingsButtons() {
    enableItem(this, kIdUpdate, m_bAutoUpdate == 0);
    enableItem(this, kIdAssignGrossArea, m_bAutoUpdate == 0);
}

BOOL CProPagePartialSpace::OnSetActive() {
    // Has to come before setCurrentRoomByIndex, which reaches refreshGroupTree and would have no
    // effect there without it.
    m_bActivated = 1;
    if (archPartialSpaceImp* split = zubpartial::splitLeaf()) {
        // Shown again after "Split area": the first of the new partial areas is the current one.
        m_pPsiCurrent = split;
        // The leaf has been divided if it is no longer terminal. If it still is, it simply becomes
        // the current one again.
        if (!split->isTerminal()) {
            archPartialSpaceImp* first = nullptr;
            archPartialSpaceImp* second = nullptr;
            split->subspacePtrs(first, second);
            m_pPsiCurrent = first;
            m_view.m_pPsiSelected = first;
        }
    }
    // Takes the target back once it is used; otherwise the next activation would pick up the same
    // leaf pointer again.
    zubpartial::setSplitTarget(AcDbObjectId::kNull, nullptr);
    if (m_pSheet == nullptr) return FALSE;
    m_pSheet->setHelpContext(kHelpContext);
    // Hidden here for all modes; the branch for several rooms below shows them again where they
    // are needed.
    if (!m_pSheet->m_bOverview) {
        showItem(this, kIdSingle, false);
        showItem(this, kIdSpin, false);
    }
    m_bSingle = m_pSheet->m_bOverview;
    const int mode = zubpage::toolMode();
    const AcDbObjectIdArray& rooms = zubpage::selectedSpaces();
    // A partial area kept from an earlier showing counts only while the room still shows it.
    auto keepShownLeaf = [this] {
        // Asks the view, so it must run after setRoom. It must also run before
        // setCurrentRoomByIndex, because refreshGroupTree may read the current partial area.
        if (m_view.partialSpaceOf(m_pPsiCurrent).isNull()) m_pPsiCurrent = nullptr;
    };
    // With one room the first selected space is both drawn and current.
    if (mode == QuorvelSpaceBase::kEinRaum && rooms.length() > 0) {
        m_view.setRoom(rooms[0], nullptr, 1.0);
        keepShownLeaf();
        m_idRoom = rooms[0];
        setCurrentRoomByIndex(0);
    } else if (mode == QuorvelSpaceBase::kMehrereRaeume) {
        showItem(this, kIdSingle, true);
        if (m_pSheet->m_bOverview) showItem(this, kIdSpin, true);
        m_view.setRoom(rooms.length() > 0 ? rooms[0] : AcDbObjectId::kNull, nullptr, 1.0);
        keepShownLeaf();
        // With several rooms none is current at first: index -1 makes m_idRoom null and clears the
        // highlight in the tree, although the view draws the first room.
        setCurrentRoomByIndex(-1);
    }
    m_cStrWasTun = m_pSheet->getModeText();
    UpdateData(FALSE);
    return COptionsPage::OnSetActive();
}

BOOL CProPagePartialSpace::OnApply() {
    // Reads the controls first, so that the settings below are stored with what was typed last.
    UpdateData(TRUE);
    const BOOL result = COptionsPage::OnApply();
    AcDbDatabase* db = ZUB_getPointerToCurrentDatabase();
    // The settings are written whatever the base class answered; its result only decides whether
    // the rooms are updated.
    Prefs::setObjectIdMember(Prefs::kIdGrossAreaGroup, getSelectedRootGroup(), db);
    if (isSettingsMode(zubpage::toolMode())) {
        Prefs::setCStringMember(Prefs::kNetAreaName, m_cStrNameNetArea, db);
        // The scale has no value member, so its text is fetched from the control and converted on
        // the way into the settings.
        CString scale;
        m_editScale.GetWindowText(scale);
        Prefs::setAnnoSettings(m_chkTotalArea.GetCheck() == BST_CHECKED, m_chkPartialAreas.GetCheck() == BST_CHECKED,
                               selectedText(m_listPropertySet), selectedText(m_listMvBlock), ZUB_atof(scale));
    }
    // Runs last, after the new settings are in the drawing.
    if (result) GetAppFromDbx().updateRooms(nullptr);
    return result;
}

// ---- the current room and partial area ----------------------------------------------------

void CProPagePartialSpace::setCurrentRoomByIndex(const int& index) {
    const AcDbObjectIdArray& rooms = zubpage::selectedSpaces();
    // An index outside the selection gives a null id. With three rooms 0 to 2 are valid, and -1 is
    // used on purpose for "no current room".
    m_idRoom = index >= 0 && index < rooms.length() ? rooms[index] : AcDbObjectId::kNull;
    refreshGroupTree();
}

void CProPagePartialSpace::showCurrentRoom() {
    // The partial area belongs to the room shown so far, so it is dropped even if the page is not
    // active.
    m_pPsiCurrent = nullptr;
    // A page in the background does no drawing; OnSetActive sets up the view when it is shown
    // again.
    if (m_pSheet == nullptr || m_hWnd == nullptr || m_pSheet->GetActivePage() != this) return;
    const AcDbObjectIdArray& rooms = zubpage::selectedSpaces();
    const int index = m_pSheet->m_iCurrentSpace;
    m_view.setRoom(index >= 0 && index < rooms.length() ? rooms[index] : AcDbObjectId::kNull, nullptr, 1.0);
    setCurrentRoomByIndex(index);
    UpdateData(FALSE);
}

// Makes a picked partial area the current one and highlights its group in the tree. A null leaf,
// an area without a group or a missing current room clears the highlight.
void CProPagePartialSpace::selectLeaf(archPartialSpaceImp* leaf) {
    m_pPsiCurrent = leaf;
    // Zooming starts anew for each picked area. From 0.8 the first zoom in gives 1.0 and the first
    // zoom out 0.64.
    m_dZoom = kZoomStep;
    AcDbObjectId parent;
    if (leaf != nullptr) {
        AcDbObjectId area;
        leaf->areaPointer(area);
        if (!area.isNull()) parent = parentGroupOf(area);
    }
    showTreeGroup(m_idRoom.isNull() ? AcDbObjectId::kNull : parent);
    if (m_hWnd != nullptr) UpdateData(FALSE);
}

// Looks only among the groups below the selected root, so an area that belongs to another root
// comes back as null. The answer therefore changes with the root group list.
AcDbObjectId CProPagePartialSpace::parentGroupOf(const AcDbObjectId& id) const {
    const AcDbObjectId rootId = getSelectedRootGroup();
    ZUB_CAecAreaGroup root(rootId, 0);
    if (!root.getbInitIsOk()) return AcDbObjectId::kNull;
    AcDbObjectIdArray groups;
    root.getAllChilds(groups, 1, 1);
    // The root is added by hand so that areas hanging directly below it are found as well.
    groups.append(rootId);
    AcDbObjectId parent;
    ZUB_CAecAreaGroup::getParentOf(id, groups, parent);
    return parent;
}

// Selects the group's item, or takes the highlight from the selected item when the group is null
// or not in the tree.
void CProPagePartialSpace::showTreeGroup(const AcDbObjectId& group) {
    if (m_treeGroups.m_hWnd == nullptr) return;
    if (!group.isNull() && selectTreeItemOfGroup(m_treeGroups.GetRootItem(), group)) return;
    if (HTREEITEM selected = m_treeGroups.GetSelectedItem()) m_treeGroups.SetItemState(selected, 0, TVIS_SELECTED);
}

// Highlights the group that holds the current room's area. Only if that has none is the area of
// the current partial area tried, so the group of the whole room takes precedence.
void CProPagePartialSpace::refreshGroupTree() {
    if (!m_bActivated) return;
    AcDbObjectId parent;
    bool notRoom = false;
    const AcDbObjectId partialId = partialSpaceOfRoom(m_idRoom, notRoom);
    // Reports the wrong kind of object and goes on: the id is null then, and the highlight is
    // cleared below.
    if (notRoom) ZubInternalError(0, kSource, __LINE__);
    if (!partialId.isNull()) {
        const AcDbObjectId area = ZUB_CAecGeometry(partialId).getIdAecDbArea();
        if (!area.isNull()) parent = parentGroupOf(area);
        if (parent.isNull() && m_pPsiCurrent != nullptr) {
            AcDbObjectId leafArea;
            m_pPsiCurrent->areaPointer(leafArea);
            if (!leafArea.isNull()) parent = parentGroupOf(leafArea);
        }
    }
    showTreeGroup(m_idRoom.isNull() ? AcDbObjectId::kNull : parent);
    if (m_hWnd != nullptr) UpdateData(FALSE);
}

// Searches the item, its following siblings and all their children, depth first, and stops at the
// first match. Items passed on the way lose their highlight, so no older one is left beside the
// new one. A null item gives 0, which also ends the recursion.
int CProPagePartialSpace::selectTreeItemOfGroup(HTREEITEM item, const AcDbObjectId& group) {
    for (; item != nullptr; item = m_treeGroups.GetNextSiblingItem(item)) {
        if (idFromData(m_treeGroups.GetItemData(item)) == group) {
            m_treeGroups.SetItemState(item, TVIS_SELECTED, TVIS_SELECTED);
            m_treeGroups.SelectItem(item);
            m_treeGroups.EnsureVisible(item);
            return 1;
        }
        m_treeGroups.SetItemState(item, 0, TVIS_SELECTED);
        if (m_treeGroups.ItemHasChildren(item) && selectTreeItemOfGroup(m_treeGroups.GetChildItem(item), group))
            return 1;
    }
    return 0;
}

AcDbObjectId CProPagePartialSpace::getSelectedRootGroup() const {
    // The page's methods can be called before the control is attached; then there is no selection.
    if (m_listRootGroup.m_hWnd == nullptr) return AcDbObjectId::kNull;
    const int selected = m_listRootGroup.GetCurSel();
    return selected >= 0 ? idFromData(m_listRootGroup.GetItemData(selected)) : AcDbObjectId::kNull;
}

AcDbObjectId CProPagePartialSpace::getSelectedTreeGroup() const {
    if (m_treeGroups.m_hWnd == nullptr) return AcDbObjectId::kNull;
    HTREEITEM selected = m_treeGroups.GetSelectedItem();
    return selected != nullptr ? idFromData(m_treeGroups.GetItemData(selected)) : AcDbObjectId::kNull;
}

// With no root selected the tree keeps what it shows.
void CProPagePartialSpace::fillGroupTree() {
    const AcDbObjectId root = getSelectedRootGroup();
    if (!root.isNull()) ZUB_CAecAreaGroup::fillTreeCtrl(&m_treeGroups, root);
}

void CProPagePartialSpace::zoomView(archPartialSpaceImp* leaf) {
    if (m_pSheet == nullptr) return;
    const AcDbObjectIdArray& rooms = zubpage::selectedSpaces();
    // In the overview the sheet's current space is drawn, otherwise the first selected one. An
    // index out of range draws no room.
    const int index = m_pSheet->m_bOverview ? m_pSheet->m_iCurrentSpace : 0;
    m_view.setRoom(index >= 0 && index < rooms.length() ? rooms[index] : AcDbObjectId::kNull, leaf, m_dZoom);
}

// ---- handlers -----------------------------------------------------------------------------

void CProPagePartialSpace::OnSingle() {
    UpdateData(TRUE);
    if (m_pSheet == nullptr) return;
    // The sheet is switched first, because the current index and the mode text are read from it
    // afterwards.
    m_pSheet->showOverview(m_bSingle);
    if (m_bSingle) {
        showItem(this, kIdSpin, true);
        setCurrentRoomByIndex(m_pSheet->m_iCurrentSpace);
        const AcDbObjectIdArray& rooms = zubpage::selectedSpaces();
        const int index = m_pSheet->m_iCurrentSpace;
        m_view.setRoom(index >= 0 && index < rooms.length() ? rooms[index] : AcDbObjectId::kNull, nullptr, 1.0);
    } else {
        showItem(this, kIdSpin, false);
        // Back to all rooms: there is no current room or partial area any more, while the drawing
        // in the view is left as it is.
        m_pPsiCurrent = nullptr;
        setCurrentRoomByIndex(-1);
    }
    m_cStrWasTun = m_pSheet->getModeText();
    UpdateData(FALSE);
}

void CProPagePartialSpace::OnDeltaposSpin(NMHDR* pNMHDR, LRESULT* pResult) {
    // showCurrentRoom ends with UpdateData(FALSE), so typed text has to be read in first or it
    // would be lost.
    UpdateData(TRUE);
    m_pPsiCurrent = nullptr;
    m_spin.SetFocus();
    if (m_pSheet != nullptr) {
        const auto* change = reinterpret_cast<NMUPDOWN*>(pNMHDR);
        // A change of -1 moves to the next room and any other to the previous one.
        if (change->iDelta == -1) m_pSheet->nextSpace();
        else m_pSheet->previousSpace();
    }
    showCurrentRoom();
    *pResult = 0;
}

void CProPagePartialSpace::OnSelchangeRootGroup() {
    // What was typed stays when the controls are updated from the members.
    UpdateData(TRUE);
    // The tree must be filled with the new root's groups before the room's group can be looked for
    // in it.
    fillGroupTree();
    refreshGroupTree();
    UpdateData(FALSE);
}

void CProPagePartialSpace::OnZoomIn() {
    if (m_pPsiCurrent != nullptr) {
        // Each press divides by 0.8: 0.8, 1.0, 1.25 and so on.
        if (m_dZoom < kZoomMax) m_dZoom /= kZoomStep;
        zoomView(m_pPsiCurrent);
    } else {
        // Without a current partial area there is nothing to zoom to, so the whole room is shown
        // at factor 1.
        m_dZoom = 1.0;
        zoomView(nullptr);
    }
}

void CProPagePartialSpace::OnZoomOut() {
    if (m_pPsiCurrent != nullptr) {
        if (m_dZoom > kZoomMin) m_dZoom *= kZoomStep;
        zoomView(m_pPsiCurrent);
    } else {
        m_dZoom = 1.0;
        zoomView(nullptr);
    }
}

// The style is stored at once and not at Apply, so cancelling the sheet does not take it back. An
// entry without an id changes nothing.
void CProPagePartialSpace::OnSelchangeAreaStyle() {
    const int selected = m_listAreaStyle.GetCurSel();
    if (selected < 0) return;
    const AcDbObjectId style = idFromData(m_listAreaStyle.GetItemData(selected));
    if (!style.isNull()) Prefs::setObjectIdMember(Prefs::kIdAreaStyle, style, ZUB_getPointerToCurrentDatabase());
}

void CProPagePartialSpace::OnUpdateAreas() { updateGrossAndConstructionArea(); }

// Also stored at once. The box has to be read first, since both the setting and the buttons follow
// the member.
void CProPagePartialSpace::OnAutoUpdate() {
    UpdateData(TRUE);
    Prefs::setIntMember(Prefs::kAutoGrossArea, m_bAutoUpdate, ZUB_getPointerToCurrentDatabase());
    enableSettingsButtons();
    UpdateData(FALSE);
}

// Closes the sheet so that the user can work in the drawing; the code is the id of the button
// pressed. The flag is set first because OnInitDialog looks at it when the sheet comes back.
void CProPagePartialSpace::endSheetFor(int code) {
    m_bReopen = 1;
    endSheet(code);
}

void CProPagePartialSpace::OnAssignGrossArea() {
    // Tests the stored group and not the one selected in the list, so a root chosen here counts
    // only after Apply.
    if (Prefs::getObjectIdMember(Prefs::kIdGrossAreaGroup, ZUB_getPointerToCurrentDatabase()).isNull()) {
        AfxMessageBox(KavrinGetMessage(kTextNoRootGroup), MB_OK);
        return;
    }
    if (m_pSheet != nullptr) endSheetFor(kIdAssignGrossArea);
}

// Needs a current partial area and a room that follows a partial space. Otherwise the button has
// no effect.
void CProPagePartialSpace::OnSplitArea() {
    if (m_pPsiCurrent == nullptr || m_pSheet == nullptr) return;
    bool notRoom = false;
    const AcDbObjectId partialId = partialSpaceOfRoom(m_idRoom, notRoom);
    if (notRoom) ZubInternalError(0, kSource, __LINE__);
    if (partialId.isNull()) return;
    // The target is kept outside the page so that it outlasts the closed sheet. OnSetActive
    // fetches it through splitLeaf and then clears it.
    zubpartial::setSplitTarget(partialId, m_pPsiCurrent);
    endSheetFor(kIdSplitArea);
}

// Adds an area to the group selected in the tree: that of the current partial area if there is
// one, else that of the whole room's geometry. Without a current room or a selected group nothing
// happens.
void CProPagePartialSpace::OnAssignToGroup() {
    const AcDbObjectId groupId = getSelectedTreeGroup();
    if (m_idRoom.isNull() || groupId.isNull()) return;
    // The Space description page gives new rooms this group when it is applied.
    if (m_pSheet != nullptr) g_idAreaGroup = groupId;
    ZUB_CAecAreaGroup group(groupId, 0);
    if (m_pPsiCurrent != nullptr) {
        const AcDbObjectId partialId = m_view.partialSpaceOf(m_pPsiCurrent);
        if (group.getbInitIsOk() && !partialId.isNull()) {
            AcDbObjectId area;
            m_pPsiCurrent->areaPointer(area);
            group.addChild(area);
            {
                // The leaf is part of the partial space, so its group is changed only while that
                // object is open for write. The block closes it again before the room is opened.
                AcDbObjectPointer<archPartialSpace> partial(partialId, AcDb::kForWrite);
                if (partial.openStatus() == Acad::eOk) m_pPsiCurrent->setAreaGroupPtr(groupId);
            }
            AcDbObjectPointer<QuorvelSpace> room(m_idRoom, AcDb::kForRead);
            ZUB_CAecGrossArea* gross = Prefs::getGrossAreaPointer(ZUB_getPointerToCurrentDatabase());
            int force = 0;
            // Only notes the room for the gross area's update, and only if the drawing has a gross
            // area and the room opens.
            if (room.openStatus() == Acad::eOk && gross != nullptr) gross->collectForUpdate(room.object(), force);
        }
    } else {
        bool notRoom = false;
        const AcDbObjectId partialId = partialSpaceOfRoom(m_idRoom, notRoom);
        if (notRoom) ZubInternalError(0, kSource, __LINE__);
        const AcDbObjectId area = partialId.isNull() ? AcDbObjectId::kNull : ZUB_CAecGeometry(partialId).getIdAecDbArea();
        if (group.getbInitIsOk() && !area.isNull()) group.addChild(area);
    }
    // The group has already been changed in the drawing, so Cancel could not undo it and becomes
    // Close.
    SetModified(TRUE);
    CancelToClose();
}

// The choice of blocks depends on the property set, so everything below the set is disabled and
// cleared first and comes back only if the new set has blocks.
void CProPagePartialSpace::OnSelchangePropertySet() {
    for (int id : {kIdTotalArea, kIdPartialAreas, kIdMvBlock, kIdScale}) enableItem(this, id, false);
    // The ticks are remembered before the boxes are cleared, so that changing the set does not
    // lose them.
    const int total = m_chkTotalArea.GetCheck(), partial = m_chkPartialAreas.GetCheck();
    m_chkTotalArea.SetCheck(BST_UNCHECKED);
    m_chkPartialAreas.SetCheck(BST_UNCHECKED);
    if (m_listPropertySet.GetCurSel() < 0) return;
    // The block selected so far is passed as a copy of its text, which outlasts the emptying of
    // the list. It stays selected if the new set offers it too.
    if (!fillMvBlocks(selectedText(m_listPropertySet), selectedText(m_listMvBlock))) return;
    enableItem(this, kIdTotalArea, true);
    enableItem(this, kIdPartialAreas, true);
    m_chkTotalArea.SetCheck(total);
    m_chkPartialAreas.SetCheck(partial);
    enableItem(this, kIdScale, true);
}
