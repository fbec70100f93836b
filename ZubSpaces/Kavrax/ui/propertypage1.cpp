// The Space description page: construction, showing, activation, reading the selection, Apply by
// tool mode, single mode and stepping, and the sheet's keys.
#include "propertypage1.h"

#include <cmath>
#include <cwchar>

#include "AcDbObjectPointer.h"
#include "CBodenbelag_Common.h"
#include "CHierarchiebez_Common.h"
#include "CRaumbez_Common.h"
#include "CSpinButtonCtrl.h"
#include "FindRooms.h"
#include "OptionsSheet.h"
#include "PDB_Error.h"
#include "QuorvelSpace.h"
#include "QuorvelSpaceGroup.h"
#include "QuorvelSpacePrefs.h"
#include "ZUB_CAecGeometry.h"
#include "ZUB_MVBlock.h"
#include "ZubSpacesApp.h"
#include "ZubSpacesUtil.h"
#include "ZubUpdateMark.h"
#include "commctrl.h"
#include "ddx.h"
#include "msgmap.h"
#include "propertypage1_objects.h"
#include "propertypage1_ui.h"
#include "winhelp.h"
#include "detail/ZubCheck.h"
#include "detail/ZubTolerance.h"

namespace {

constexpr const wchar_t* kSource = L"propertypage1";
using Prefs = QuorvelSpacePrefs;

constexpr int kIdIcon = 1129, kIdRadioValue = 1122, kIdRadioTag = 1120, kIdRadioPrompt = 1121;
constexpr int kIdSpin = 1112, kIdSingle = 1111, kIdTask = 1036, kIdNumber = 1012, kIdColor = 1061;
constexpr int kHelpContextPage = 112;
// Upper limit for the tags handed to the preview; tags stored beyond the seventeenth are left out.
constexpr int kNumAttributeTags = 17;
// Bits of the varies masks.
constexpr int kVariesNumber = 1, kVariesDesignation = 2, kVariesCovering = 4, kVariesAreaGroup = 8;
// These bits go into g_aiVariesMaskReason, which has one mask per block variant, while the four
// above go into the single g_iVariesMask, so the equal numbers do not clash. A variant whose width
// and height both differ gets 16 + 32 = 48.
constexpr int kVariesShown = 1, kVariesBlockName = 4, kVariesWidth = 16, kVariesHeight = 32;
using zub::detail::kTolerance;


// Modes in which the page works on space groups. A mode found neither here nor in isSpaceMode,
// such as -1, makes loadPageBlockSettings leave the settings alone.
bool isGroupMode(int mode) { return mode == 2 || mode == 11 || mode == 15 || mode == 16; }
bool isSpaceMode(int mode) {
    return mode == 1 || mode == 9 || mode == 10 || mode == 13 || mode == 14 || mode == 23 || mode == 24;
}

// Merges `id` into the current entry: taken replaces it; merged, a different id empties it and
// sets `bit` of the varies mask.
void mergeId(AcDbObjectId& current, const AcDbObjectId& id, bool taken, int bit) {
    if (taken) {
        current = id;
    } else if (current != id) {
        // An emptied entry stays empty for the rest of the loop. With the ids A, B, B the second
        // object clears the entry, and the third differs from the null id and clears it again.
        // OnApply skips null ids, so a mixed selection does not overwrite the stored default.
        current = AcDbObjectId::kNull;
        g_iVariesMask |= bit;
    }
}

// The integer that the leading digits of the text give; 0 when it starts with no number.
int leadingNumber(const CString& text) {
    const wchar_t* s = text.GetString();
    // Only a digit in first place counts: "12a" gives 12, while "A12", "-5" and an empty text give
    // 0. Without this test wcstol would accept leading blanks and a sign.
    if (s == nullptr || std::iswdigit(static_cast<wint_t>(s[0])) == 0) return 0;
    return static_cast<int>(std::wcstol(s, nullptr, 10));
}

}  // namespace

// Buttons 1004, 1005 and 1009 serve two lists, the floor coverings or the hierarchy designations,
// depending on the tool mode. EN_CHANGE also arrives when the program itself sets the number
// field, which is why m_bImUpdate is raised around such changes.
BEGIN_MESSAGE_MAP(CMyPropertyPage1, COptionsPage)
ON_BN_CLICKED(1001, &CMyPropertyPage1::OnCopyRaumbezeichnung)
ON_BN_CLICKED(1002, &CMyPropertyPage1::OnAcceptDefaults)
ON_BN_CLICKED(1003, &CMyPropertyPage1::OnDeleteRaumbezeichnung)
ON_BN_CLICKED(1004, &CMyPropertyPage1::OnCopyBelagOrHierarchie)
ON_BN_CLICKED(1005, &CMyPropertyPage1::OnDeleteBelagOrHierarchie)
ON_BN_CLICKED(1007, &CMyPropertyPage1::OnImportRaumbezeichnungen)
ON_BN_CLICKED(1009, &CMyPropertyPage1::OnImportBelaegeOrHierarchien)
ON_CBN_SELCHANGE(1038, &CMyPropertyPage1::OnSelchangeAreaGroup)
ON_BN_CLICKED(kIdSingle, &CMyPropertyPage1::OnSingle)
ON_EN_CHANGE(kIdNumber, &CMyPropertyPage1::OnChangeNumber)
ON_BN_CLICKED(kIdRadioPrompt, &CMyPropertyPage1::OnAttributePrompt)
ON_BN_CLICKED(kIdRadioTag, &CMyPropertyPage1::OnAttributeTag)
ON_BN_CLICKED(kIdRadioValue, &CMyPropertyPage1::OnAttributeValue)
ON_NOTIFY(UDN_DELTAPOS, kIdSpin, &CMyPropertyPage1::OnDeltaposSpin)
END_MESSAGE_MAP()

CMyPropertyPage1::CMyPropertyPage1() : COptionsPage(IDD) {
    // A starting value for the number field; OnSetActive fetches it again in mode 1, and loading a
    // selection replaces it.
    m_cStrRaumnummer.Format(L"%d", Prefs::RoomNumber(0, nullptr));
    m_listRaumbez.setSelectedCallback(&onRoomDesignationSelected);
    m_listBelag.setSelectedCallback(&onFloorCoveringSelected);
    m_listHierbez.setSelectedCallback(&onHierarchyDesignationSelected);
    // The block list works on the page's per-variant settings and calls back to redraw the
    // preview. The callback captures this page, so the list must not outlive it.
    m_listBlocks.setSettings({m_aiTakeBlock, m_acStrBlockName, m_adTexthoehe, m_adBreitenfaktor,
                              [this] { updateBlockPreview(); }});
}

CMyPropertyPage1::~CMyPropertyPage1() = default;

void CMyPropertyPage1::DoDataExchange(CDataExchange* pDX) {
    COptionsPage::DoDataExchange(pDX);
    DDX_Control(pDX, kIdColor, m_btnColor);
    DDX_Control(pDX, 1066, m_listHierbez);
    DDX_Control(pDX, 1065, m_listRaumbez);
    DDX_Control(pDX, 1064, m_listBelag);
    DDX_Control(pDX, 1063, m_listBlocks);
    DDX_Control(pDX, 1123, m_blockPreview);
    // From here on values move between controls and members: UpdateData(TRUE) reads the controls,
    // UpdateData(FALSE) writes them. A handler therefore has to read before it uses these members,
    // or it works with old values.
    DDX_Text(pDX, kIdTask, m_cStrWasTun);
    DDX_Text(pDX, 1057, m_cStrFaktor);
    DDX_Text(pDX, 1055, m_cStrFarbe);
    DDX_Text(pDX, 1059, m_cStrFuellung);
    DDX_Text(pDX, 1058, m_cStrStil);
    DDX_Text(pDX, kIdNumber, m_cStrRaumnummer);
    DDX_Check(pDX, kIdSingle, m_bEinzeln);
    // DDX_Radio yields the index of the pressed button within its group, so a button that is alone
    // in its group reads 0 when pressed and -1 when not.
    DDX_Radio(pDX, kIdRadioPrompt, m_iRadioPrompt);
    DDX_Radio(pDX, kIdRadioTag, m_iRadioTag);
    DDX_Radio(pDX, kIdRadioValue, m_iRadioValue);
}

BOOL CMyPropertyPage1::OnInitDialog() {
    // The controls are filled first: their change notifications are no edits of the user, and
    // the page's designations may still be those of a drawing closed since.
    m_bImUpdate = 1;
    COptionsPage::OnInitDialog();
    // Set early so that OnSetActive does not run this initialisation a second time.
    m_bInitialisiert = 1;
    m_bBlockPreview = 1;
    if (CWnd* tag = GetDlgItem(kIdRadioTag)) tag->ShowWindow(SW_HIDE);
    createThumbnail();
    OnAttributeValue();

    // The preview gets the tags there are.
    CStringArray tags;
    if (Prefs::getCStringArrayMember(Prefs::kAttributeTags, tags, nullptr)) {
        // The tags are added with empty values. If the preferences return no tag list, the preview
        // is not initialised with attributes at all.
        m_blockPreview.InitAttributes(kNumAttributeTags);
        for (int i = 0; i < tags.GetSize() && i < kNumAttributeTags; ++i) m_blockPreview.AddAttribute(tags[i], L"");
    }
    initPreviewType();

    m_bImUpdate = 1;
    // The loaders below only add bits, so both kinds of mask must be empty before the first object
    // is read.
    g_iVariesMask = 0;
    for (int& bits : g_aiVariesMaskReason) bits = 0;

    CZubAecSpacesApp& app = GetAppFromDbx();
    if (app.bCheckStandardOnOptions) {
        // If the standard entries cannot be made, initialisation ends here, before any columns or
        // rows are set up.
        if (!ZUB_CHECK_AS(kSource, CZubAecSpacesApp::initStandardDictEntries(nullptr))) return 0;
        zubpage::defaultDesignations(g_idRaumbezeichnung, g_idBodenbelag, g_idAreaGroup);
        g_idHierarchiebezeichnung = Prefs::getObjectIdMember(Prefs::kIdHierarchiebezeichnung, nullptr);
        // The stored hierarchy designation wins; the standard entry steps in only when none is
        // stored.
        if (g_idHierarchiebezeichnung.isNull())
            g_idHierarchiebezeichnung = ArchCHierarchiebezeichnung::getIdSTANDARD(nullptr);
        loadPageBlockSettings();
    }

    m_listBlocks.InitColumns();
    const int mode = zubpage::toolMode();
    // The columns are set up before the rows go in, and a selection is read before the
    // designations are selected, because the selecting works from the global ids that the loading
    // sets.
    switch (mode) {
    case 1:
        m_listBelag.InitColumns();
        m_listRaumbez.InitColumns();
        fillDesignationLists();
        fillAreaGroupCombo();
        selectCurrentDesignations();
        break;
    case 2:
    case 11:
        if (m_pSheet) m_pSheet->setbGroupMode(1);
        showGroupControls();
        // Only the columns are made here; the rows of modes 2 and 11 come from fillHierarchyList
        // in OnSetActive.
        m_listHierbez.InitColumns();
        break;
    case 9: case 10: case 23: case 24:
        selectCurrentDesignations();
        m_listBelag.InitColumns();
        m_listRaumbez.InitColumns();
        fillDesignationLists();
        selectCurrentDesignations();
        fillAreaGroupCombo();
        selectAreaGroupInCombo();
        break;
    case 13:
    case 14: {
        m_listBelag.InitColumns();
        m_listRaumbez.InitColumns();
        showAreaGroupInfo();
        // With the overview on only the sheet's current space is read: the page then shows
        // what Apply writes back into that space.
        const AcDbObjectIdArray& spaces = zubpage::selectedSpaces();
        if (m_pSheet && m_pSheet->m_bOverview) {
            // With an empty selection or an index out of range nothing is loaded, and the page
            // keeps the values it has.
            if (m_pSheet->m_iCurrentSpace >= 0 && m_pSheet->m_iCurrentSpace < spaces.length())
                loadSpace(m_pSheet->m_iCurrentSpace);
        } else {
            // The order matters: index 0 replaces what the page holds, and the later spaces are
            // merged against it.
            for (int i = 0; i < spaces.length(); ++i) loadSpace(i);
        }
        fillDesignationLists();
        selectCurrentDesignations();
        fillAreaGroupCombo();
        selectAreaGroupInCombo();
        break;
    }
    case 15:
    case 16: {
        if (m_pSheet) m_pSheet->setbGroupMode(1);
        showGroupControls();
        m_listHierbez.InitColumns();
        const AcDbObjectIdArray& groups = zubpage::selectedGroups();
        // As with the spaces, group 0 sets the values and the others are compared with them, so
        // the hierarchy list is filled after this loop.
        for (int i = 0; i < groups.length(); ++i) loadGroup(i);
        fillHierarchyList();
        break;
    }
    default: break;
    }

    if (m_bToolTips && m_ToolTip.Create(this)) {
        m_ToolTip.Activate(TRUE);
        const bool group = isGroupMode(mode);
        const struct {
            // The two text columns differ for 1009, 1004 and 1005, the buttons shared by both
            // kinds of list; the other buttons carry the same text id twice.
            int control;
            UINT text, groupText;
        } tools[] = {{1009, 4101, 4109}, {1004, 4107, 4110}, {1005, 4108, 4111}, {1007, 4102, 4102},
                     {kIdColor, 4103, 4103}, {1001, 4104, 4104}, {1003, 4105, 4105}, {1002, 4106, 4106}};
        // A control that the dialog does not have is skipped and gets no tool tip.
        for (const auto& tool : tools)
            if (CWnd* control = GetDlgItem(tool.control)) m_ToolTip.AddTool(control, group ? tool.groupText : tool.text);
    }
    return 1;
}

BOOL CMyPropertyPage1::OnSetActive() {
    // Covers an activation that comes before the dialog was initialised; the lists would otherwise
    // have no columns yet.
    if (!m_bInitialisiert) OnInitDialog();
    m_bImUpdate = 0;
    // Returning zero refuses the activation, since the code below needs the sheet.
    if (m_pSheet == nullptr) return 0;
    m_pSheet->setHelpContext(COptionsSheet::kHelpContextSpaceDescription);
    if (CWnd* icon = GetDlgItem(kIdIcon)) icon->ShowWindow(SW_HIDE);
    // Outside single mode both controls start hidden. Mode 14 shows the check box again further
    // down, and the spin button only while single mode is on.
    if (!m_pSheet->m_bOverview) {
        if (CWnd* single = GetDlgItem(kIdSingle)) single->ShowWindow(SW_HIDE);
        if (CWnd* spin = GetDlgItem(kIdSpin)) spin->ShowWindow(SW_HIDE);
    }
    m_bEinzeln = m_pSheet->m_bOverview;

    // Modes 1, 2, 9, 11, 13 and 15 clear the varies mask. Mode 14 must keep it, because it holds
    // the differences that OnInitDialog found while merging the selected spaces.
    switch (zubpage::toolMode()) {
    // Leaves before the block list, the mode text and the preview are brought up to date.
    case -1: return 1;
    case 1:
        g_iVariesMask = 0;
        fillAreaGroupCombo();
        selectAreaGroupInCombo();
        showAreaGroupInfo();
        m_cStrRaumnummer.Format(L"%d", Prefs::RoomNumber(0, nullptr));
        break;
    case 2:
    case 11:
        g_iVariesMask = 0;
        fillHierarchyList();
        break;
    case 9:
    case 10: {
        if (zubpage::toolMode() == 9) g_iVariesMask = 0;
        fillAreaGroupCombo();
        selectAreaGroupInCombo();
        showAreaGroupInfo();
        const CRoomObArray* found = GetAppFromDbx().pRoomObArray;
        const int n = found != nullptr ? static_cast<int>(found->GetSize()) : 0;
        // Without rooms there is nothing to create, so the page falls back to mode 1 and activates
        // again. The second pass takes the branch of mode 1, which ends the recursion.
        if (n == 0) {
            zubpage::setToolMode(1);
            return OnSetActive();
        }
        // One number cannot stand for several rooms, so from two rooms on the field shows the
        // varies text.
        if (n >= 2) m_cStrRaumnummer = zubpage::variesText();
        // Apply is enabled without any edit by the user, because in these modes Apply itself
        // creates the spaces.
        SetModified(TRUE);
        break;
    }
    case 13:
        g_iVariesMask = 0;
        fillAreaGroupCombo();
        selectAreaGroupInCombo();
        showAreaGroupInfo();
        break;
    case 14:
        if (CWnd* single = GetDlgItem(kIdSingle)) single->ShowWindow(SW_SHOW);
        if (m_bEinzeln)
            if (CWnd* spin = GetDlgItem(kIdSpin)) spin->ShowWindow(SW_SHOW);
        fillAreaGroupCombo();
        selectAreaGroupInCombo();
        showAreaGroupInfo();
        break;
    case 15: g_iVariesMask = 0; break;
    case 23:
    case 24: {
        const int mode = zubpage::toolMode();
        fillAreaGroupCombo();
        selectAreaGroupInCombo();
        showAreaGroupInfo();
        SetModified(TRUE);
        // Mode 23 counts the objects to convert, mode 24 the geometries. Zero falls back to mode 1
        // as above, and two or more show the varies text.
        const int n = mode == 23 ? zubpage::numAecSpacesToConvert() : zubpage::numGeometries();
        if (n == 0) {
            zubpage::setToolMode(1);
            return OnSetActive();
        }
        if (n >= 2) m_cStrRaumnummer = zubpage::variesText();
        break;
    }
    default: break;
    }

    // The variant that the current display configuration shows becomes the current row.
    const int scale = ZUB_CMvBLockDef::getIndexCurScaleKavrin();
    // An index of -1 means that no variant matches, and the current row then stays. The row is set
    // before the list is filled and the preview drawn.
    if (scale != -1) m_listBlocks.setiAktZeile(scale);
    fillBlockList();
    updateBlockPreview();
    m_cStrWasTun = m_pSheet->getModeText();
    setNewObjectValues();
    // Comes after the mode text and the new-object values are set, so that the controls show them.
    UpdateData(FALSE);
    updateAttributePreview(1);
    return COptionsPage::OnSetActive();
}

BOOL CMyPropertyPage1::OnApply() {
    UpdateData(TRUE);
    // A null id means that nothing is chosen or that the selected objects differ. Skipping it
    // keeps the default stored earlier.
    if (!g_idRaumbezeichnung.isNull()) Prefs::setObjectIdMember(Prefs::kIdRaumbezeichnung, g_idRaumbezeichnung, nullptr);
    if (!g_idBodenbelag.isNull()) Prefs::setObjectIdMember(Prefs::kIdBodenbelag, g_idBodenbelag, nullptr);
    if (!g_idAreaGroup.isNull()) Prefs::setObjectIdMember(Prefs::kIdAreaGroup, g_idAreaGroup, nullptr);
    if (!g_idHierarchiebezeichnung.isNull())
        Prefs::setObjectIdMember(Prefs::kIdHierarchiebezeichnung, g_idHierarchiebezeichnung, nullptr);

    switch (zubpage::toolMode()) {
    case 1:
        storeBlockSettingsAsDefaults(true);
        // With "12a" in the field 12 is stored; a text that does not begin with a digit stores 0.
        Prefs::setNextRoomNumber(leadingNumber(m_cStrRaumnummer), nullptr);
        break;
    case 2: storeBlockSettingsAsDefaults(false); break;
    case 9:
    case 10:
        // Returning 0 tells the sheet that Apply failed; the preview type is then not saved and
        // the base class is not called.
        if (!createSpacesOnApply()) return 0;
        break;
    case 11: createGroupOnApply(); break;
    case 13:
    case 14:
        // In single mode writing the current space is enough, since OnDeltaposSpin writes a space
        // before it steps to the next. Otherwise the page's values go to all selected spaces.
        if (m_pSheet && m_pSheet->m_bOverview) {
            applyToSpace(m_pSheet->m_iCurrentSpace);
        } else {
            for (int i = 0; i < zubpage::selectedSpaces().length(); ++i) applyToSpace(i);
        }
        break;
    case 15:
    case 16:
        for (int i = 0; i < zubpage::selectedGroups().length(); ++i) applyToGroup(i);
        break;
    case 23:
    case 24:
        if (!createSpacesOnApply()) return 0;
        break;
    default: break;
    }
    savePreviewType();
    const BOOL result = COptionsPage::OnApply();
    // The rooms are updated last, when the new values are already in the objects, and only if the
    // base class accepted the Apply.
    if (result) GetAppFromDbx().updateRooms(nullptr);
    return result;
}

int CMyPropertyPage1::createSpacesOnApply() {
    if (m_pSheet) {
        m_pSheet->AddPage(m_pSheet->m_pPartialSpacePage);
        m_pSheet->AddPage(m_pSheet->m_pFmExtensionPage);
    }
    // The mark stays while the new spaces get the page's values.
    const zubspaces::UpdateMark mark;
    // The qualified name calls the application's function, not this method again. Zero or a
    // negative result ends the method with 0, which makes OnApply fail; the mark is released on
    // that way out too.
    if (zubpage::createSpacesOnApply() <= 0) return 0;
    for (int i = 0; i < zubpage::selectedSpaces().length(); ++i) applyToSpace(i);
    // Turns the sheet's buttons to their closing state, because the spaces now exist and Cancel
    // could not take them back.
    CancelToClose();
    return 1;
}

int CMyPropertyPage1::createGroupOnApply() {
    if (m_pSheet) m_pSheet->AddPage(m_pSheet->m_pFmExtensionPage);
    const zubspaces::UpdateMark mark;
    auto* group = new QuorvelSpaceGroup();
    // Reported where it failed; a failed append has deleted the group.
    if (group->Initialisierung(L"ZUB_HIER") == 0) return 0;
    // Both are references to the live selection, so the changes below alter the selection itself.
    // With 3 spaces and 2 groups selected, the spaces array ends with 5 ids and the groups array
    // with one, the new group. The groups must be appended before their array is emptied, or they
    // would be lost.
    AcDbObjectIdArray& spaces = zubpage::selectedSpaces();
    AcDbObjectIdArray& groups = zubpage::selectedGroups();
    spaces.append(groups);
    groups.setLogicalLength(0);
    groups.append(group->objectId());
    // Closed first, so that the group can be opened again through its id; applyToGroup(0) finds it
    // as the only entry.
    group->close();
    applyToGroup(0);
    // From now on Apply takes the branch that writes to the selected groups, so a second Apply
    // changes this group and does not create another.
    zubpage::setToolMode(15);
    return 1;
}

void CMyPropertyPage1::storeBlockSettingsAsDefaults(bool spaces) {
    CStringArray names;
    AcDbIntArray shown;
    AcGeDoubleArray heights, widths;
    // The four arrays grow together, so an index means the same variant in each of them. Block
    // names are held with a ".dwg" ending on the page and are stored without it.
    for (int v = 0; v < kVariants; ++v) {
        names.Add(zubpage::nameBeforeDot(m_acStrBlockName[v]));
        shown.append(m_aiTakeBlock[v]);
        heights.append(m_adTexthoehe[v]);
        widths.append(m_adBreitenfaktor[v]);
    }
    // The flag picks the room or the hierarchy set of preferences; OnApply passes true in mode 1
    // and false in mode 2.
    Prefs::setCStringArrayMember(spaces ? Prefs::kRoomStampBlocks : Prefs::kHierStampBlocks, names, nullptr);
    Prefs::setIntArrayMember(spaces ? Prefs::kRoomStampShown : Prefs::kHierStampShown, shown, nullptr);
    Prefs::setDoubleArrayMember(spaces ? Prefs::kRoomStampHeight : Prefs::kHierStampHeight, heights, nullptr);
    Prefs::setDoubleArrayMember(spaces ? Prefs::kRoomStampWidth : Prefs::kHierStampWidth, widths, nullptr);
}

void CMyPropertyPage1::loadPageBlockSettings() {
    const int mode = zubpage::toolMode();
    // After this test a mode that is no space mode must be a group mode, so one flag is enough for
    // the call below.
    if (!isSpaceMode(mode) && !isGroupMode(mode)) return;
    zubpage::readBlockSettings(isSpaceMode(mode), m_aiTakeBlock, m_adTexthoehe, m_adBreitenfaktor, m_acStrBlockName);
}

// ---- reading the selection ---------------------------------------------------------------------

void CMyPropertyPage1::loadBaseValues(QuorvelSpaceBase* object, int, bool taken) {
    if (m_pSheet == nullptr) return;
    const CString number = object->getCStringMember(QuorvelSpaceBase::kNummer);
    // Number and parent name reach the sheet from the taken object alone, whereas the book name
    // below is overwritten by each object read.
    if (taken) {
        m_cStrRaumnummer = number;
        m_pSheet->setAttributeValue(1, number);
        m_pSheet->setAttributeValue(2, number);
        m_pSheet->setAttributeValue(0, object->getcStrNameParent());
    } else if (number.CompareNoCase(m_cStrRaumnummer) != 0) {
        g_iVariesMask |= kVariesNumber;
        m_cStrRaumnummer = zubpage::variesText();
    }
    CString bookName;
    object->getNameRaumbuch(bookName, 0);
    m_pSheet->setAttributeValue(7, bookName);
    m_pSheet->setAttributeValue(8, bookName);

    for (int v = 0; v < kVariants; ++v) {
        const int shown = zubpage::getbTakeBlock(object, v);
        const CString name = zubpage::getcStrBlockName(object, v) + L".dwg";
        const double h = zubpage::getdTexthoehe(object, v);
        const double w = zubpage::getdBreitenfaktor(object, v);
        // A taken object replaces the variant's settings, but a variant it does not show keeps the
        // name, height and width the page had before.
        if (taken) {
            m_aiTakeBlock[v] = shown;
            if (shown != 0) {
                m_adTexthoehe[v] = h;
                m_adBreitenfaktor[v] = w;
                m_acStrBlockName[v] = name;
            }
            continue;
        }
        // The value 2 is the undetermined state of the check mark: some of the objects show the
        // variant and some do not.
        if (m_aiTakeBlock[v] != shown) {
            m_aiTakeBlock[v] = 2;
            g_aiVariesMaskReason[v] |= kVariesShown;
        }
        // A hidden variant takes no part in the comparison, so its name and sizes cannot mark the
        // fields as differing.
        if (shown == 0) continue;
        if (name.CompareNoCase(m_acStrBlockName[v]) != 0) {
            m_acStrBlockName[v] = zubpage::variesText();
            g_aiVariesMaskReason[v] |= kVariesBlockName;
        }
        // For heights of 2.5, 3.0 and 2.5 the second object sets the field to 0.0 and the bit 32;
        // the third is then compared with 0.0 and leaves it so. Zero thus stands for a height that
        // differs.
        if (std::fabs(h - m_adTexthoehe[v]) >= kTolerance) {
            m_adTexthoehe[v] = 0.0;
            g_aiVariesMaskReason[v] |= kVariesHeight;
        }
        if (std::fabs(w - m_adBreitenfaktor[v]) >= kTolerance) {
            m_adBreitenfaktor[v] = 0.0;
            g_aiVariesMaskReason[v] |= kVariesWidth;
        }
    }
    // Areas, perimeter and volume with two decimals in the display units; the suffixes are the
    // sheet's affixes. Each object read overwrites them.
    AcDbDatabase* working = nullptr;
    const auto twoDecimals = [](double value) {
        CString text;
        text.Format(L"%.2lf", value);
        return text;
    };
    const double perimeter = object->getDoubleMember(QuorvelSpaceBase::kUmfang);
    m_pSheet->setAttributeValue(5, twoDecimals(ZUB_ToCurAreaDisplay(object->getdFlaecheNetto(), working)));
    m_pSheet->setAttributeValue(14, twoDecimals(ZUB_ToCurAreaDisplay(object->getdFlaecheBrutto(), working)));
    // The perimeter is a length, but the conversion works on areas, so it is squared, converted
    // and the root taken. With an area factor of 0.000001 a perimeter of 12000 becomes 144000000,
    // then 144, and the root gives 12.00.
    m_pSheet->setAttributeValue(6, twoDecimals(std::sqrt(ZUB_ToCurAreaDisplay(perimeter * perimeter, working))));
    m_pSheet->setAttributeValue(
        10, twoDecimals(ZUB_ToCurVolumeDisplay(object->getDoubleMember(QuorvelSpaceBase::kVolumen), working)));
}

void CMyPropertyPage1::loadSpace(int index) {
    const AcDbObjectIdArray& spaces = zubpage::selectedSpaces();
    if (!ZUB_CHECK_AS(kSource, index >= 0 && index < spaces.length())) return;
    // The values replace the page's in single mode or for the first space; otherwise they are
    // merged. A loop over the selection must therefore start at index 0.
    const bool taken = (m_pSheet != nullptr && m_pSheet->m_bOverview) || index == 0;
    AcDbObjectPointer<QuorvelSpace> space(spaces[index], AcDb::kForRead);
    if (!ZUB_CHECK_AS(kSource, space.openStatus() == Acad::eOk)) return;
    loadBaseValues(space, index, taken);
    mergeId(g_idRaumbezeichnung, space->getObjectIdMember(QuorvelSpaceBase::kIdBezeichnung), taken, kVariesDesignation);
    mergeId(g_idBodenbelag, space->getObjectIdMember(QuorvelSpaceBase::kIdBodenbelag), taken, kVariesCovering);
    AcDbObjectId areaGroup;
    // The area group comes from the space's first geometry alone. Without geometry, or if it
    // cannot be initialised, the id stays null, and merging it with a space that has a group
    // counts as a difference.
    const AcDbObjectIdArray geometry = space->getObjectIdArrayMember(QuorvelSpaceBase::kIdsSpaces);
    if (!geometry.isEmpty()) {
        ZUB_CAecGeometry partial(geometry[0]);
        if (partial.getbInitIsOk()) areaGroup = zubpage::getParentAreaGroupOf(partial.getIdAecDbArea());
    }
    mergeId(g_idAreaGroup, areaGroup, taken, kVariesAreaGroup);
    if (m_pSheet) {
        // Floor levels and height are not merged: after a loop the sheet holds those of the last
        // space read.
        m_pSheet->setAttributeValue(11, space->getCStringMember(QuorvelSpace::kOkFb));
        m_pSheet->setAttributeValue(12, space->getCStringMember(QuorvelSpace::kOkRb));
        m_pSheet->setAttributeValue(9, space->getcStrRaumhoehe());
    }
}

void CMyPropertyPage1::loadGroup(int index) {
    const AcDbObjectIdArray& groups = zubpage::selectedGroups();
    if (!ZUB_CHECK_AS(kSource, index >= 0 && index < groups.length())) return;
    const bool taken = (m_pSheet != nullptr && m_pSheet->m_bOverview) || index == 0;
    // Opened through the base class, whose members are all that is read here. The pointer closes
    // the object when the method ends.
    AcDbObjectPointer<QuorvelSpaceBase> group(groups[index], AcDb::kForRead);
    if (!ZUB_CHECK_AS(kSource, group.openStatus() == Acad::eOk)) return;
    loadBaseValues(group, index, taken);
    mergeId(g_idHierarchiebezeichnung, group->getObjectIdMember(QuorvelSpaceBase::kIdBezeichnung), taken,
            kVariesDesignation);
}

// ---- single mode, stepping, refresh, keys and help ----------------------------------------------

void CMyPropertyPage1::OnSingle() {
    // Reads the check box first, so m_bEinzeln already holds the state the user has just chosen.
    UpdateData(TRUE);
    m_bLadeObjekt = 1;
    if (CWnd* single = GetDlgItem(kIdSingle)) single->SetFocus();
    m_bImUpdate = 1;
    if (m_pSheet) m_pSheet->showOverview(m_bEinzeln);
    CWnd* spin = GetDlgItem(kIdSpin);
    const int current = m_pSheet ? m_pSheet->m_iCurrentSpace : 0;
    if (m_bEinzeln) {
        if (spin) spin->ShowWindow(SW_SHOW);
        // Entering single mode shows one space alone, so differences found among several no longer
        // apply.
        g_iVariesMask = 0;
        loadSpace(current);
    } else {
        // The edits made to the single space are written before the loop below reloads the page,
        // which would otherwise discard them.
        applyToSpace(current);
        if (spin) spin->ShowWindow(SW_HIDE);
        g_iVariesMask = 0;
        // Starts again with an empty mask and merges the whole selection, so the fields that
        // differ are marked anew.
        for (int i = 0; i < zubpage::selectedSpaces().length(); ++i) loadSpace(i);
    }
    if (m_pSheet) m_cStrWasTun = m_pSheet->getModeText();
    fillBlockList();
    updateBlockPreview();
    fillDesignationLists();
    fillAreaGroupCombo();
    selectAreaGroupInCombo();
    showAreaGroupInfo();
    selectCurrentDesignations();
    UpdateData(FALSE);
    // Lowered only after UpdateData(FALSE), whose writing to the controls sends change
    // notifications that are not edits by the user.
    m_bImUpdate = 0;
    updateAttributePreview(0);
    m_bLadeObjekt = 0;
}

void CMyPropertyPage1::OnDeltaposSpin(NMHDR* pNMHDR, LRESULT* pResult) {
    UpdateData(TRUE);
    m_bLadeObjekt = 1;
    if (CWnd* spin = GetDlgItem(kIdSpin)) spin->SetFocus();
    m_bImUpdate = 1;
    if (m_pSheet) {
        // The space on show is stored before the step, because loadSpace then replaces the page's
        // values with those of the next one.
        applyToSpace(m_pSheet->m_iCurrentSpace);
        const auto* change = reinterpret_cast<NMUPDOWN*>(pNMHDR);
        // A change of -1 steps forward and any other value steps back.
        if (change->iDelta == -1) m_pSheet->nextSpace();
        else m_pSheet->previousSpace();
        loadSpace(m_pSheet->m_iCurrentSpace);
    }
    refreshIfActive();
    *pResult = 0;
    m_bImUpdate = 0;
    m_bLadeObjekt = 0;
}

void CMyPropertyPage1::refreshIfActive() {
    if (m_pSheet == nullptr) return;
    // The controls are touched only while the page is active and has a window. Otherwise the
    // members keep the new values, and OnSetActive shows them at the next activation.
    if (m_pSheet->GetActivePage() == this && GetSafeHwnd() != nullptr) {
        fillBlockList();
        updateBlockPreview();
        selectCurrentDesignations();
        selectAreaGroupInCombo();
        showAreaGroupInfo();
        UpdateData(FALSE);
    }
    updateAttributePreview(1);
}

int CMyPropertyPage1::handleSheetKey(int key) {
    // While a combo box of the block list is open the key belongs to it, and 0 reports it as used
    // up. With 1 the key is left to the caller.
    if (isBlockListComboOpen()) {
        sendKeyToBlockList(key);
        return 0;
    }
    return 1;
}

BOOL CMyPropertyPage1::PreTranslateMessage(MSG* pMsg) {
    // The tool tip control sees mouse messages only if they are relayed to it. The window test
    // covers the time before it is created and a failed creation.
    if (m_bToolTips && m_ToolTip.GetSafeHwnd() != nullptr) m_ToolTip.RelayEvent(pMsg);
    return COptionsPage::PreTranslateMessage(pMsg);
}

void CMyPropertyPage1::OnHelpPage() { WinHelpW(GetSafeHwnd(), L"", HELP_CONTEXT, kHelpContextPage); }
