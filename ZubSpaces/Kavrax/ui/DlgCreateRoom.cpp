/*
 * Keeps three things in step while rooms are made: the combo selections, the members m_idName,
 * m_idCovering and m_idAreaGroup, and the room preferences that supply the defaults. A combo
 * choice or Match puts the new ids into the members and then into the preferences; loadDefaults
 * goes the other way after a room was added or the options were open. Data exchange carries only
 * the height and the number, so the combos are set through selectById. Undo takes
 * m_arrCreatedSpaces from its end and frees the boundaries of the room it erases.
 */
#include "DlgCreateRoom.h"

#include "AcApDocManager.h"
#include "AcDbObjectPointer.h"
#include "CBodenbelag_Common.h"
#include "CRaumbez_Common.h"
#include "FindRooms.h"
#include "PDB_Error.h"
#include "QuorvelSpace.h"
#include "QuorvelSpacePrefs.h"
#include "ZubDocGuards.h"
#include "CImageList.h"
#include "acedinput.h"
#include "acedprint.h"
#include "afxres_chain.h"
#include "ZubSpacesApp.h"
#include "ZubSpacesUI.h"
#include "ZubSpacesUIDetail.h"
#include "ddx.h"
#include "msgmap.h"
#include "propertypage1_objects.h"
#include "rxmfcapi.h"
#include "winhelp.h"
#include "detail/ZubCheck.h"

namespace {

constexpr const wchar_t* kSource = L"DlgCreateRoom";
using Prefs = QuorvelSpacePrefs;

constexpr int kIdName = 1130, kIdCovering = 1131, kIdAreaGroup = 1132, kIdNumber = 1133, kIdHeight = 1134;
constexpr int kIdMatch = 22742, kIdPps = 22750, kIdUndo = 22784, kIdViewer = 22824;
constexpr int kIdHelp = 0xE146;  // the dialog's Help button
constexpr int kIconMatch = 42, kIconPps = 43;
constexpr DWORD kHelpContext = 105537;
// The room lookup of Match: every kind of reference to the picked object.
constexpr int kLookupAnyReference = 22;
// The tool mode of the defaults for new spaces.
constexpr int kModeSpaceDefaults = 1;

// What Match takes of the source room.
struct MatchChoice {
    bool name = false, covering = false, style = false;
};

// The answer to "[Name/Covering/Space-Style] <>: ": empty or a prefix of none takes all three; a
// prefix of several takes the last of them in that order.
MatchChoice chooseFromAnswer(const CString& answer) {
    // The comparison ignores case. With the words Name, Covering and Space-Style, "co" matches
    // index 1 alone and takes only the covering, while "x" matches nothing and takes all three.
    MatchChoice all{true, true, true};
    if (answer.IsEmpty()) return all;
    const CString words[] = {zubspaces::kavraxText(5274), zubspaces::kavraxText(5236), zubspaces::kavraxText(5272)};
    int last = -1;
    for (int i = 0; i < 3; ++i)
        if (answer.GetLength() <= words[i].GetLength() && words[i].Left(answer.GetLength()).CompareNoCase(answer) == 0)
            last = i;
    if (last < 0) return all;
    // The flags start false and the conditional yields the member itself, so exactly one of them
    // becomes true.
    MatchChoice one;
    (last == 0 ? one.name : last == 1 ? one.covering : one.style) = true;
    return one;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgCreateRoom, CDialog)
ON_CBN_SELCHANGE(kIdName, &CDlgCreateRoom::OnSelchangeName)
ON_CBN_SELCHANGE(kIdAreaGroup, &CDlgCreateRoom::OnSelchangeAreaGroup)
ON_CBN_SELCHANGE(kIdCovering, &CDlgCreateRoom::OnSelchangeCovering)
ON_MESSAGE(WM_ACAD_KEEPFOCUS, &CDlgCreateRoom::OnAcadKeepFocus)
ON_EN_SETFOCUS(kIdHeight, &CDlgCreateRoom::OnSetfocusEdit)
ON_EN_SETFOCUS(kIdNumber, &CDlgCreateRoom::OnSetfocusEdit)
ON_EN_KILLFOCUS(kIdHeight, &CDlgCreateRoom::OnKillfocusEdit)
ON_EN_KILLFOCUS(kIdNumber, &CDlgCreateRoom::OnKillfocusEdit)
ON_BN_CLICKED(kIdPps, &CDlgCreateRoom::OnPps)
ON_BN_CLICKED(kIdMatch, &CDlgCreateRoom::OnMatch)
ON_BN_CLICKED(kIdUndo, &CDlgCreateRoom::OnUndo)
ON_BN_CLICKED(kIdViewer, &CDlgCreateRoom::OnViewer)
ON_COMMAND(kIdHelp, &CDlgCreateRoom::OnHelp)
END_MESSAGE_MAP()

CDlgCreateRoom::CDlgCreateRoom(CWnd* parent) : CDialog(IDD, parent) {}

void CDlgCreateRoom::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // The first exchange attaches these members to their controls. Before that they have no
    // window, which is why selectById, selectedId and updateUndoButton test GetSafeHwnd.
    DDX_Control(pDX, kIdViewer, m_btnViewer);
    DDX_Control(pDX, kIdUndo, m_btnUndo);
    DDX_Control(pDX, kIdMatch, m_btnMatch);
    DDX_Control(pDX, kIdPps, m_btnPps);
    DDX_Control(pDX, kIdName, m_cmbName);
    DDX_Control(pDX, kIdAreaGroup, m_cmbAreaGroup);
    DDX_Control(pDX, kIdCovering, m_cmbCovering);
    DDX_Text(pDX, kIdHeight, m_dHeight);
    DDX_Text(pDX, kIdNumber, m_cStrNumber);
}

bool CDlgCreateRoom::selectById(CComboBox& combo, const AcDbObjectId& id) {
    return combo.GetSafeHwnd() != nullptr && zubpage::selectItemData(&combo, id) >= 0;
}

AcDbObjectId CDlgCreateRoom::selectedId(const CComboBox& combo) {
    AcDbObjectId id;
    if (combo.GetSafeHwnd() == nullptr) return id;
    const int selected = combo.GetCurSel();
    // GetCurSel gives -1 without a selection, which leaves the id null. The item data is the
    // object id in its integer form.
    if (selected >= 0) id.setFromOldId(static_cast<Adesk::IntPtr>(combo.GetItemData(selected)));
    return id;
}

void CDlgCreateRoom::loadDefaults() {
    zubpage::defaultDesignations(m_idName, m_idCovering, m_idAreaGroup);
    if (GetSafeHwnd() != nullptr) {
        ArchCBodenbelag::fillListBox(&m_cmbCovering, 1, nullptr);
        ArchCRaumbezeichnung::fillListBox(&m_cmbName, 1, nullptr);
        zubpage::fillAreaGroupComboBox(&m_cmbAreaGroup, nullptr);
        selectById(m_cmbCovering, m_idCovering);
        selectById(m_cmbName, m_idName);
        selectById(m_cmbAreaGroup, m_idAreaGroup);
    }
    // Height and number only reach the members here; the caller must follow with UpdateData(FALSE)
    // to show them.
    m_dHeight = Prefs::getDoubleMember(Prefs::kRoomHeight, nullptr);
    m_cStrNumber.Format(L"%d", Prefs::RoomNumber(0, nullptr));
}

void CDlgCreateRoom::updateUndoButton() {
    if (m_btnUndo.GetSafeHwnd() != nullptr) m_btnUndo.EnableWindow(m_arrCreatedSpaces.isEmpty() ? FALSE : TRUE);
}

BOOL CDlgCreateRoom::OnInitDialog() {
    // The base call has to come first: its data exchange attaches the combo boxes that
    // loadDefaults then fills.
    CDialog::OnInitDialog();
    loadDefaults();
    if (HICON icon = LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kIconMatch))) m_btnMatch.SetIcon(icon);
    if (HICON icon = LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kIconPps))) m_btnPps.SetIcon(icon);
    m_btnViewer.ShowWindow(SW_HIDE);
    // Only hides the button; updateUndoButton changes whether it is enabled, not whether it is
    // visible.
    m_btnUndo.ShowWindow(SW_HIDE);
    updateUndoButton();
    UpdateData(FALSE);
    return TRUE;
}

void CDlgCreateRoom::addCreatedSpace(const AcDbObjectId& id) {
    m_arrCreatedSpaces.append(id);
    updateUndoButton();
    loadDefaults();
    if (GetSafeHwnd() != nullptr) UpdateData(FALSE);
}

void CDlgCreateRoom::OnSelchangeName() {
    // Fetches the typed height and number first, so that the UpdateData(FALSE) at the end writes
    // them back instead of older member values.
    UpdateData(TRUE);
    const AcDbObjectId id = selectedId(m_cmbName);
    if (id.isNull()) return;
    m_idName = id;
    bool shown = false;
    {
        AcDbObjectPointer<ArchCRaumbezeichnung> designation(id, AcDb::kForRead);
        if (!ZUB_CHECK_AS(kSource, designation.openStatus() == Acad::eOk)) return;
        ZubLockDocument lock(designation->database());
        // A room name brings its own default covering and area group, which replace the current
        // choices. Both ids go into the preferences even when no combo entry matches them.
        m_idCovering = designation->getIdVorgabeBelag();
        m_idAreaGroup = designation->getIdVorgabeRaumart();
        selectById(m_cmbCovering, m_idCovering);
        shown = selectById(m_cmbAreaGroup, m_idAreaGroup);
        Prefs::setObjectIdMember(Prefs::kIdAreaGroup, m_idAreaGroup, nullptr);
        Prefs::setObjectIdMember(Prefs::kIdBodenbelag, m_idCovering, nullptr);
        Prefs::setObjectIdMember(Prefs::kIdRaumbezeichnung, m_idName, nullptr);
    }
    // Reached after the block has released the lock and closed the designation; it depends on the
    // area group's entry alone having been found.
    if (shown) UpdateData(FALSE);
}

void CDlgCreateRoom::storeChoice(const CComboBox& combo, int member, AcDbObjectId& chosen) {
    UpdateData(TRUE);
    const AcDbObjectId id = selectedId(combo);
    // Without a selection the member and the preference both keep their former value. The member
    // number must be one of eObjectIdMember, since the cast below checks nothing.
    if (id.isNull()) return;
    chosen = id;
    {
        ZubLockDocument lock(nullptr);
        Prefs::setObjectIdMember(static_cast<Prefs::eObjectIdMember>(member), id, nullptr);
    }
    UpdateData(FALSE);
}

void CDlgCreateRoom::OnSelchangeAreaGroup() { storeChoice(m_cmbAreaGroup, Prefs::kIdAreaGroup, m_idAreaGroup); }

void CDlgCreateRoom::OnSelchangeCovering() { storeChoice(m_cmbCovering, Prefs::kIdBodenbelag, m_idCovering); }

// AutoCAD asks a modeless dialog with this message whether it wants to keep the keyboard focus.
// The answer is 1 only while the height or number field is being edited; otherwise the drawing
// window may take the focus back.
LRESULT CDlgCreateRoom::OnAcadKeepFocus(WPARAM, LPARAM) { return m_bKeepFocus; }

void CDlgCreateRoom::OnSetfocusEdit() { m_bKeepFocus = 1; }

void CDlgCreateRoom::OnKillfocusEdit() {
    UpdateData(TRUE);
    m_bKeepFocus = 0;
}

void CDlgCreateRoom::OnPps() {
    {
        ZubLockDocument lock(nullptr);
        // The mode is set before the options open, and the lock is held until they return. The
        // defaults are reloaded after the block, because the options may have changed the
        // preferences.
        theSpacesAppUI.m_eWasTun = static_cast<QuorvelSpaceBase::WasIstZuTun>(kModeSpaceDefaults);
        if (m_openOptions) m_openOptions(CWnd::FromHandle(adsw_acadMainWnd()));
    }
    loadDefaults();
    UpdateData(FALSE);
}

void CDlgCreateRoom::OnMatch() {
    AcDbObjectIdArray picked;
    AcDbObjectId source;
    // Only the first picked object counts. A cancelled or empty pick leaves the source null and
    // skips the whole copy.
    if (theSpacesAppUI.selectSpaces(picked) && !picked.isEmpty())
        QuorvelSpace::FindById(picked[0], source, kLookupAnyReference, nullptr);
    if (!source.isNull()) {
        const CString prompt = L"[" + zubspaces::kavraxText(5274) + L"/" + zubspaces::kavraxText(5236) + L"/" +
                               zubspaces::kavraxText(5272) + L"] <>: ";
        wchar_t answer[256] = {0};
        // Enter alone also returns RTNORM, with an empty answer that takes all three choices; a
        // cancel returns another code, so nothing is copied.
        const bool answered = acedGetString(0, prompt, answer, 256) == RTNORM;
        QuorvelSpace* room = nullptr;
        if (answered && acdbOpenObject(room, source, AcDb::kForRead) == Acad::eOk && room != nullptr) {
            const MatchChoice take = chooseFromAnswer(CString(answer));
            // The room was opened by hand and stays open for read until the close() below, so no
            // path may leave this block before it.
            ZubLockDocument lock(room->database());
            if (take.name) {
                m_idName = room->getObjectIdMember(QuorvelSpaceBase::kIdBezeichnung);
                selectById(m_cmbName, m_idName);
                Prefs::setObjectIdMember(Prefs::kIdRaumbezeichnung, m_idName, nullptr);
            }
            if (take.covering) {
                m_idCovering = room->getObjectIdMember(QuorvelSpaceBase::kIdBodenbelag);
                selectById(m_cmbCovering, m_idCovering);
                Prefs::setObjectIdMember(Prefs::kIdBodenbelag, m_idCovering, nullptr);
            }
            // A room can have several styles; the first becomes the area group. With no style the
            // area group stays as it is, whereas name and covering are taken over as the room has
            // them.
            const AcDbObjectIdArray styles = room->getIdArrayPartialGeometryStyles();
            if (take.style && !styles.isEmpty()) {
                m_idAreaGroup = styles[0];
                selectById(m_cmbAreaGroup, m_idAreaGroup);
                Prefs::setObjectIdMember(Prefs::kIdAreaGroup, m_idAreaGroup, nullptr);
            }
            room->close();
        }
    }
    acutPrintf(L"\n%s ", zubspaces::kavraxText(5008).GetString());
}

void CDlgCreateRoom::OnUndo() {
    if (m_arrCreatedSpaces.isEmpty()) return;
    const AcDbObjectId last = m_arrCreatedSpaces.last();
    if (!last.isNull()) {
        AcDbObjectIdArray spaces;
        {
            ZubLockDocument lock(nullptr);
            AcDbObjectPointer<QuorvelSpace> room(last, AcDb::kForWrite);
            if (ZUB_CHECK_AS(kSource, room.openStatus() == Acad::eOk)) {
                room->erase();
                // The ids are copied out while the room is still open, because the pointer closes
                // it at the end of this block. If the open failed, the array stays empty and no
                // boundary is released.
                spaces = room->getObjectIdArrayMember(QuorvelSpaceBase::kIdsSpaces);
            }
        }
        // Boundaries whose space belonged to the erased room can be picked again.
        if (CRoomObArray* found = GetAppFromDbx().pRoomObArray) {
            for (int i = 0; i < found->GetSize(); ++i) {
                RoomBoundary* boundary = found->boundaryAt(i);
                if (boundary == nullptr || !spaces.contains(boundary->m_idSpace)) continue;
                boundary->m_bSpaceCreated = false;
                boundary->m_bSpaceUsed = false;
            }
        }
    }
    // The entry goes even when its id was null or the room could not be opened, so the next Undo
    // moves on to the room before it.
    m_arrCreatedSpaces.removeLast();
    updateUndoButton();
}

void CDlgCreateRoom::OnHelp() { WinHelpW(GetSafeHwnd(), L"", HELP_CONTEXT, kHelpContext); }

void CDlgCreateRoom::OnOK() {
    // For a modeless dialog the base call only hides the window; the object and its members remain
    // for the owner.
    CDialog::OnOK();
    ::PostMessageW(adsw_acadMainWnd(), WM_SETFOCUS, 0, 0);
    // The newline acts as Enter at the command line, which ends the prompt that is waiting for a
    // point.
    if (AcApDocument* doc = curDoc()) acDocManager->sendStringToExecute(doc, L"\n", true, false, true);
    theSpacesAppUI.m_pDlgCreateRoom = nullptr;
}
