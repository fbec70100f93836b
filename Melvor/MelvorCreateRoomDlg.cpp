// The create-room dialog of the retail edition, its name-entry dialog and the tag-block chooser.
#include "MelvorCreateRoomDlg.h"

#include <memory>

#include "AcApDocManager.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbObjectPointer.h"
#include "AecDbSpace.h"
#include "AecDbZone.h"
#include "AecPropertySets.h"
#include "ArchFmDataQuery.h"
#include "CRaumbez_Common.h"
#include "MelvorDisplay.h"
#include "MelvorSpaceItems.h"
#include "MelvorTagBlock.h"
#include "QuorvelSpacePrefs.h"
#include "ZUB_CAecAreaGroup.h"
#include "ZubCRegValues.h"
#include "ZubDocGuards.h"
#include "ZubReg.h"
#include "afxmsgbox.h"
#include "ddx.h"
#include "messages.h"
#include "msgmap.h"
#include "rxmfcapi.h"

namespace {

using Prefs = QuorvelSpacePrefs;

// These must match the dialog resource: the message map, the data exchange and the GetDlgItem
// calls find their controls by them.
constexpr int kIdName = 1130, kIdZone = 1038, kIdPrefix = 1062, kIdNumber = 1133, kIdTagName = 1064;
constexpr int kIdUsePosition = 3043, kIdRotate = 3044;
constexpr int kIdMakeDefault = 1059, kIdNewName = 1058, kIdDeleteName = 1061, kIdChooseTag = 1065;
// Shown in the disabled prefix box. It is added without being selected, so selectedText gives an
// empty prefix and not this message.
constexpr const wchar_t* kZoneNotListed = L"Zone not found in file \"ROOM_NR.txt\"";

// Raised by the constructor and lowered by the destructor of CDlgCreateRoom, so it counts objects,
// whether or not they have a window.
int g_alive = 0;

AcDbDatabase* workingDb() { return acdbHostApplicationServices()->workingDatabase(); }

// The item data holds the entry's object id in its old integer form. Without a window, or with
// index -1 (nothing selected), the result is a null id, which callers test for.
AcDbObjectId itemId(const CComboBox& combo, int index) {
    AcDbObjectId id;
    if (combo.GetSafeHwnd() != nullptr && index >= 0)
        id.setFromOldId(static_cast<Adesk::IntPtr>(combo.GetItemData(index)));
    return id;
}

// Selects the first entry whose item data is `id`; false (selection unchanged) when none is.
bool selectById(CComboBox& combo, AcDbObjectId id) {
    // A null id is refused first, because an entry with item data 0 would read back as null and
    // match it.
    if (combo.GetSafeHwnd() == nullptr || id.isNull()) return false;
    for (int i = 0; i < combo.GetCount(); ++i)
        if (itemId(combo, i) == id) {
            combo.SetCurSel(i);
            return true;
        }
    return false;
}

CString selectedText(const CComboBox& combo) {
    CString text;
    if (combo.GetSafeHwnd() != nullptr && combo.GetCurSel() >= 0) combo.GetLBText(combo.GetCurSel(), text);
    return text;
}

// Types `text` into the command line of the current document.
void sendToCommandLine(const CString& text) {
    // The text is only queued: the host processes it after the running handler has returned, so
    // what follows the call happens first.
    if (AcApDocument* doc = acDocManager->curDocument())
        acDocManager->sendStringToExecute(doc, text.GetString(), true, false, true);
}

// The registry section of the space creation settings.
bool openSpacesSection(ZubCRegValues& registry) {
    // The same product and section in which the space conversion keeps bMakeAssociative. On false,
    // callers must not read or write values.
    SetPlavexOtherProduct(L"Holdrak AEC Modules");
    return registry.SetSection(L"SpacesACA", L"") != 0;
}

// The result is empty both for an empty property and for one that is missing or unreadable;
// `found` tells the two apart.
CString propertyText(const AecDbPropertySet* set, const wchar_t* name, bool& found) {
    Adesk::Int32 id = 0;
    std::wstring text;
    found = set->propertyNameToId(name, id) == Acad::eOk && set->getValueAsText(id, text) == Acad::eOk;
    return found ? CString(text.c_str()) : CString();
}

// A new room-name entry copied from `sourceId`, named `name`, with `zoneId` as default zone.
AcDbObjectId copyRoomName(AcDbObjectId sourceId, const CString& name, AcDbObjectId zoneId, AcDbDatabase* db) {
    AcDbObjectPointer<ArchCRaumbezeichnung> source(sourceId, AcDb::kForRead);
    if (source.openStatus() != Acad::eOk) return AcDbObjectId();
    // Until init succeeds the unique_ptr frees the entry on failure. Afterwards it must be closed
    // and not deleted, and left open for write it would block later opens.
    auto entry = std::make_unique<ArchCRaumbezeichnung>();
    if (entry->init(source.object(), db) == 0) return AcDbObjectId();
    ArchCRaumbezeichnung* added = entry.release();  // the drawing owns it now
    added->setcStrUnicName(name);
    added->setIdVorgabeRaumart(zoneId);
    // Read before close, after which the pointer must no longer be used.
    const AcDbObjectId id = added->objectId();
    added->close();
    return id;
}

// CDlgNewRoom: asks the name of a new room-name entry.
class CDlgNewRoom : public AecRmCDialog {
public:
    CDlgNewRoom(const CString& initial, CWnd* parent) : AecRmCDialog(L"Melvor", 141, parent), m_initial(initial) {}
    // The answer, to be read after DoModal has returned IDOK. It is not trimmed.
    CString m_name;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        DDX_Text(pDX, 1060, m_name);
    }
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        // The base class has already run an exchange with the empty m_name, so the proposal needs
        // its own UpdateData to reach the field.
        m_name = m_initial;
        UpdateData(FALSE);
        if (CWnd* edit = GetDlgItem(1060)) {
            // Selects the whole proposal, so that typing replaces it.
            edit->SendMessage(EM_SETSEL, 0, -1);
            edit->SetFocus();
        }
        // FALSE keeps the focus set above; on TRUE the dialog manager would move it to the first
        // control.
        return FALSE;
    }
    void OnOK() override {
        UpdateData(TRUE);
        // A name goes to the command line as an answer: a line end or quote in it would become
        // further input there.
        if (!isSendableRoomName(m_name)) {
            AfxMessageBox(L"A space name must not contain control characters or double quotes!");
            return;
        }
        // An unchanged name counts as cancel, otherwise the caller would report it as a duplicate.
        // The comparison is case-sensitive: "office" for "Office" is a new name.
        if (m_name == m_initial) {
            EndDialog(IDCANCEL);
            return;
        }
        CDialog::OnOK();
    }

private:
    CString m_initial;
};

}  // namespace

BEGIN_MESSAGE_MAP(CDlgCreateRoom, AecRmCDialog)
ON_CBN_SELCHANGE(kIdName, &CDlgCreateRoom::OnSelchangeName)
ON_CBN_SELCHANGE(kIdZone, &CDlgCreateRoom::OnSelchangeZone)
ON_BN_CLICKED(kIdMakeDefault, &CDlgCreateRoom::OnMakeDefaultZone)
ON_BN_CLICKED(kIdDeleteName, &CDlgCreateRoom::OnDeleteName)
ON_BN_CLICKED(kIdNewName, &CDlgCreateRoom::OnNewName)
ON_BN_CLICKED(kIdChooseTag, &CDlgCreateRoom::OnChooseTag)
ON_EN_SETFOCUS(kIdNumber, &CDlgCreateRoom::OnSetfocusNumber)
ON_EN_KILLFOCUS(kIdNumber, &CDlgCreateRoom::OnKillfocusNumber)
ON_MESSAGE(WM_ACAD_KEEPFOCUS, &CDlgCreateRoom::OnAcadKeepFocus)
END_MESSAGE_MAP()

bool isSendableRoomName(const CString& name) {
    // Spaces and the empty string pass: "Room 12" is accepted, while "Room", a line feed (0x0a)
    // and "12" is refused at the line feed.
    for (int i = 0; i < name.GetLength(); ++i) {
        const wchar_t c = name[i];
        if (c < 0x20 || c == 0x7f || c == L'"') return false;
    }
    return true;
}

CDlgCreateRoom::CDlgCreateRoom(CWnd* parent) : AecRmCDialog(L"Melvor", IDD, parent) { ++g_alive; }

CDlgCreateRoom::~CDlgCreateRoom() { --g_alive; }

// The caller owns the object. It has no window yet and is not registered as the opened dialog.
CDlgCreateRoom* newCreateRoomDlg() { return new CDlgCreateRoom(nullptr); }

int createRoomDlgsAlive() { return g_alive; }

namespace {

CDlgCreateRoom* g_opened = nullptr;

}  // namespace

CDlgCreateRoom* openedCreateRoomDlg() { return g_opened; }

// Only stores the pointer. A dialog registered before is neither closed nor deleted, so
// destroyOpenedCreateRoomDlg has to come first when there is one.
void setOpenedCreateRoomDlg(CDlgCreateRoom* dialog) { g_opened = dialog; }

void destroyOpenedCreateRoomDlg() {
    if (g_opened == nullptr) return;
    // The window goes while the object is still whole, so its handlers can still run. After a
    // failed Create there is no window and the call merely returns FALSE.
    g_opened->DestroyWindow();
    delete g_opened;
    g_opened = nullptr;
}

CDlgCreateRoom* openCreateRoomDlg(CWnd* parent) {
    auto* dialog = new CDlgCreateRoom(parent);
    // Registered before Create, which runs OnInitDialog: code reached from there already finds the
    // dialog, and a failure is undone by one call.
    setOpenedCreateRoomDlg(dialog);
    dialog->setModifyMode(false);
    if (!dialog->Create(CDlgCreateRoom::IDD, parent)) {
        destroyOpenedCreateRoomDlg();
        return nullptr;
    }
    dialog->ShowWindow(SW_SHOW);
    dialog->UpdateWindow();
    return dialog;
}

// Has to be called before the window is created, because OnInitDialog decides by these two whether
// it loads a space.
void CDlgCreateRoom::setModifyMode(bool modify, AcDbObjectId spaceId) {
    m_modify = modify;
    m_spaceId = spaceId;
}

// The combo boxes get their windows in the first exchange, from CDialog::OnInitDialog; until then
// the helpers above see a null handle.
void CDlgCreateRoom::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kIdName, m_cmbName);
    DDX_Control(pDX, kIdZone, m_cmbZone);
    DDX_Control(pDX, kIdPrefix, m_cmbPrefix);
    DDX_Text(pDX, kIdNumber, m_number);
    DDX_Text(pDX, kIdTagName, m_tagName);
}

AcDbObjectId CDlgCreateRoom::selectedZone() const { return itemId(m_cmbZone, m_cmbZone.GetCurSel()); }

AcDbObjectId CDlgCreateRoom::selectedName() const { return itemId(m_cmbName, m_cmbName.GetCurSel()); }

void CDlgCreateRoom::selectZone(AcDbObjectId zoneId) { selectById(m_cmbZone, zoneId); }

BOOL CDlgCreateRoom::OnInitDialog() {
    CDialog::OnInitDialog();
    m_db = workingDb();
    // Falls back from the stored area group to the gross one, then to the first root. In a drawing
    // without roots the id stays null and selectZone changes nothing.
    m_zoneId = Prefs::getObjectIdMember(Prefs::kIdAreaGroup, m_db);
    if (m_zoneId.isNull()) m_zoneId = Prefs::getObjectIdMember(Prefs::kIdGrossAreaGroup, m_db);
    if (m_zoneId.isNull()) {
        AcDbObjectIdArray roots;
        ZUB_CAecAreaGroup::getAllRoots(roots, m_db);
        if (!roots.isEmpty()) m_zoneId = roots[0];
    }
    m_nameId = Prefs::getObjectIdMember(Prefs::kIdRaumbezeichnung, m_db);
    if (m_nameId.isNull()) m_nameId = ArchCRaumbezeichnung::getIdSTANDARD(m_db);
    ArchCRaumbezeichnung::fillListBox(&m_cmbName, 1, m_db);
    int flag = 0;
    ZUB_CAecAreaGroup::fillListBox(&m_cmbZone, 1, m_db, flag);
    // Needs the default name and zone found above, as a missing name entry is copied from them,
    // and replaces both before the lists are set.
    if (m_modify && !loadModifiedSpace()) {
        AfxMessageBox(L"Space could not be opened");
        EndDialog(IDCANCEL);
        return TRUE;
    }
    selectById(m_cmbName, m_nameId);
    selectZone(m_zoneId);
    // OnOK passes this on as the previous zone; it is null for a space that had none.
    m_zoneBefore = m_zoneId;
    m_tagName = Prefs::getCStringMember(kTagBlockMember, m_db);
    // Must come before refreshPrefixes, whose UpdateData(TRUE) reads the fields back and would
    // overwrite m_tagName with the still empty field.
    UpdateData(FALSE);
    readCheckBoxes();
    // refreshPrefixes touches this button only when a zone is selected, so without one it would
    // stay enabled.
    if (CWnd* button = GetDlgItem(kIdMakeDefault)) button->EnableWindow(FALSE);
    refreshPrefixes();
    if (m_modify) {
        SetWindowText(L"Modify an existing space");
        // OnOK drops both choices in modify mode and does not store them, so their boxes are
        // hidden.
        for (int id : {kIdUsePosition, kIdRotate})
            if (CWnd* box = GetDlgItem(id)) box->ShowWindow(SW_HIDE);
        // OnOK appends one item and then applies the pending ones; leftovers from an earlier
        // dialog would be applied with it.
        clearPendingSpaceItems();
        if (CWnd* ok = GetDlgItem(IDOK)) ok->SetWindowText(L"Ok");
        // Comes after refreshPrefixes, because the stored prefix can be selected only once the
        // list is filled.
        showSpaceNumbers();
        // A changed tag block calls OnOK, which in this mode would apply the edits to the space.
        if (CWnd* button = GetDlgItem(kIdChooseTag)) button->EnableWindow(FALSE);
    } else if (CWnd* cancel = GetDlgItem(IDCANCEL)) {
        cancel->ShowWindow(SW_HIDE);
    }
    m_initialName = selectedText(m_cmbName);
    return TRUE;
}

// Fails only when the space does not open or has no name. If no entry for its name exists or can
// be made, the default name stays.
bool CDlgCreateRoom::loadModifiedSpace() {
    CString spaceName;
    {
        AcDbObjectPointer<AecDbSpace> space(m_spaceId, AcDb::kForRead);
        if (space.openStatus() != Acad::eOk || space->name() == nullptr) return false;
        spaceName = space->name();
    }
    AcDbObjectId entry;
    ArchCRaumbezeichnung::getIdFromUnicName(entry, spaceName, m_db);
    if (entry.isNull()) {
        // Gives the list an entry with the space's name to select. The new entry's default zone is
        // still the stored one, since the space's own zone is looked up only below.
        entry = copyRoomName(m_nameId, spaceName, m_zoneId, m_db);
        if (!entry.isNull()) ArchCRaumbezeichnung::fillListBox(&m_cmbName, 1, m_db);
    }
    if (!entry.isNull()) m_nameId = entry;
    AcDbObjectId zone;
    m_zoneId = findZoneOfSpace(m_spaceId, zone) ? zone : AcDbObjectId();
    return true;
}

// The space's number and prefix from its property set "Spaces".
void CDlgCreateRoom::showSpaceNumbers() {
    AcDbObjectId setId;
    {
        AcDbObjectPointer<AecDbSpace> space(m_spaceId, AcDb::kForRead);
        if (space.openStatus() != Acad::eOk || !findPropertySet(space.object(), L"Spaces", setId)) return;
    }
    AcDbObjectPointer<AecDbPropertySet> set(setId, AcDb::kForRead);
    if (set.openStatus() != Acad::eOk) return;
    bool found = false;
    const CString number = propertyText(set.object(), L"NUMMER", found);
    if (found) {
        // Member and field are set together, so that the next exchange in either direction keeps
        // the number.
        m_number = number;
        SetDlgItemText(kIdNumber, m_number);
    }
    const CString fixOrList = propertyText(set.object(), L"FIX_OR_LIST", found);
    // With "Fix" the first value, selected by refreshPrefixes, stays. Otherwise the whole prefix
    // must match an entry, ignoring case; an unlisted one leaves the selection as it is.
    if (found && fixOrList != L"Fix") {
        const CString prefix = propertyText(set.object(), L"NR_PREFIX", found);
        if (found) {
            const int index = m_cmbPrefix.FindStringExact(-1, prefix);
            if (index >= 0) m_cmbPrefix.SetCurSel(index);
        }
    }
}

void CDlgCreateRoom::readCheckBoxes() {
    ZubCRegValues registry(1);
    const bool section = openSpacesSection(registry);
    // A missing value is created as 0. Only 1 ticks a box, and when the section does not open both
    // stay unticked and nothing is written.
    for (const auto& [name, id] : {std::pair{L"bDoUsePos", kIdUsePosition}, std::pair{L"bDoRotate", kIdRotate}}) {
        int value = 0;
        if (!section || registry.GetPlvxRegVarInt(name, value) == 0) {
            if (section) registry.SetPlvxRegVarInt(name, 0);
            value = 0;
        }
        CheckDlgButton(id, value == 1 ? BST_CHECKED : BST_UNCHECKED);
    }
}

void CDlgCreateRoom::writeCheckBoxes() {
    ZubCRegValues registry(1);
    if (!openSpacesSection(registry)) return;
    for (const auto& [name, id] : {std::pair{L"bDoUsePos", kIdUsePosition}, std::pair{L"bDoRotate", kIdRotate}}) {
        const int ticked = IsDlgButtonChecked(id) == BST_CHECKED ? 1 : 0;
        int stored = 0;
        // Writes only what is missing or differs: a stored 1 under a ticked box is left alone, a
        // stored 0 becomes 1.
        if (registry.GetPlvxRegVarInt(name, stored) == 0 || stored != ticked) registry.SetPlvxRegVarInt(name, ticked);
    }
}

void CDlgCreateRoom::refreshPrefixes() {
    UpdateData(TRUE);
    const AcDbObjectId zone = selectedZone();
    // m_zoneId is the default zone of the chosen name, and a new choice of zone does not change
    // it. The button is therefore enabled only when there is a different zone to make the default.
    if (!zone.isNull())
        if (CWnd* button = GetDlgItem(kIdMakeDefault)) button->EnableWindow(zone == m_zoneId ? FALSE : TRUE);
    CString zoneName = selectedText(m_cmbZone);
    zoneName.Trim();
    bool fixed = true;
    CStringArray values;
    CString listName;
    m_cmbPrefix.ResetContent();
    if (FM_DataDef::getNrList(zoneName, fixed, values, listName)) {
        for (INT_PTR i = 0; i < values.GetSize(); ++i) m_cmbPrefix.AddString(values[i]);
        if (m_cmbPrefix.GetCount() > 0) m_cmbPrefix.SetCurSel(0);
        // With values A and B that are not fixed, the box is enabled with A selected; fixed values
        // show A in a disabled box.
        m_cmbPrefix.EnableWindow(fixed ? FALSE : TRUE);
        m_fixedNumber = fixed;
        m_listName = listName;
    } else {
        m_cmbPrefix.AddString(kZoneNotListed);
        m_cmbPrefix.EnableWindow(FALSE);
        m_fixedNumber = true;
        m_listName.Empty();
    }
}

void CDlgCreateRoom::getSpaceSettings(CString& name, AcDbObjectId& zoneId, CString& number, CString& prefix,
                                      bool& usePosition, bool& rotate, bool& fixedNumber, CString& listName) {
    name = selectedText(m_cmbName);
    name.Trim();
    const AcDbObjectId zone = selectedZone();
    // Without a selection the caller's zone is left as it was.
    if (!zone.isNull()) zoneId = zone;
    usePosition = IsDlgButtonChecked(kIdUsePosition) == BST_CHECKED;
    rotate = IsDlgButtonChecked(kIdRotate) == BST_CHECKED;
    prefix = selectedText(m_cmbPrefix);
    number.Empty();
    // Read from the control and not from m_number, which may lag behind while the field has the
    // focus. The window must therefore still exist.
    if (CWnd* field = GetDlgItem(kIdNumber)) field->GetWindowText(number);
    fixedNumber = m_fixedNumber;
    listName = m_listName;
}

void CDlgCreateRoom::OnSelchangeName() {
    UpdateData(TRUE);
    const AcDbObjectId id = selectedName();
    bool zoneShown = false;
    if (!id.isNull()) {
        m_nameId = id;
        AcDbObjectPointer<ArchCRaumbezeichnung> entry(id, AcDb::kForRead);
        if (entry.openStatus() == Acad::eOk) {
            // The dialog can be modeless, so this handler may run outside any command, and writing
            // to the drawing then needs its own lock.
            ZubLockDocument lock(entry->database());
            m_zoneId = entry->getIdVorgabeRaumart();
            // False when the name has no default zone or the list lacks it. The old zone then
            // stays selected and no answer is sent below.
            zoneShown = selectById(m_cmbZone, m_zoneId);
            // SetCurSel sends no CBN_SELCHANGE, so the prefixes have to be refreshed by hand.
            refreshPrefixes();
            Prefs::setObjectIdMember(Prefs::kIdAreaGroup, m_zoneId, m_db);
            Prefs::setObjectIdMember(Prefs::kIdRaumbezeichnung, m_nameId, m_db);
        }
    }
    if (zoneShown) {
        UpdateData(FALSE);
        const CString name = selectedText(m_cmbName);
        // Names already in the drawing have not passed through CDlgNewRoom and are checked here as
        // well. For "Office" the answer is "_NA Office", ended by the line feed.
        if (isSendableRoomName(name)) {
            CString answer;
            answer.Format(L"_NA %s\n", name.GetString());
            sendToCommandLine(answer);
        }
    }
    // refreshPrefixes may have enabled the button when the default zone could not be shown; only a
    // later choice of zone should do so.
    if (CWnd* button = GetDlgItem(kIdMakeDefault)) button->EnableWindow(FALSE);
}

void CDlgCreateRoom::OnSelchangeZone() { refreshPrefixes(); }

void CDlgCreateRoom::OnMakeDefaultZone() {
    ZubLockDocument lock(m_db);
    const AcDbObjectId zone = selectedZone();
    if (m_nameId.isNull() || m_zoneId.isNull() || zone.isNull()) return;
    // Follows the choice, so that refreshPrefixes finds no difference for this zone afterwards.
    m_zoneId = zone;
    AcDbObjectPointer<ArchCRaumbezeichnung> entry(m_nameId, AcDb::kForWrite);
    if (entry.openStatus() == Acad::eOk) entry->setIdVorgabeRaumart(zone);
    if (CWnd* button = GetDlgItem(kIdMakeDefault)) button->EnableWindow(FALSE);
}

void CDlgCreateRoom::OnDeleteName() {
    // The STANDARD entry must remain: it is the fallback here and in OnInitDialog.
    if (m_nameId.isNull() || m_nameId == ArchCRaumbezeichnung::getIdSTANDARD(m_db)) return;
    CString question;
    {
        // Closed again before the question, since an entry open for read could not be opened for
        // write below.
        AcDbObjectPointer<ArchCRaumbezeichnung> entry(m_nameId, AcDb::kForRead);
        if (entry.openStatus() != Acad::eOk) return;
        question.Format(L"Do you really want to delete the space named: \"%s\" ?",
                        entry->getcStrUnicName().GetString());
    }
    if (AfxMessageBox(question, MB_YESNO) != IDYES) return;
    bool erased = false;
    {
        // Declared before the entry, so the entry is closed before the lock is released.
        ZubLockDocument lock(m_db);
        AcDbObjectPointer<ArchCRaumbezeichnung> entry(m_nameId, AcDb::kForWrite);
        erased = entry.openStatus() == Acad::eOk && entry->erase() == Acad::eOk;
    }
    if (!erased) return;
    m_nameId = ArchCRaumbezeichnung::getIdSTANDARD(m_db);
    ArchCRaumbezeichnung::fillListBox(&m_cmbName, 1, m_db);
    // The first listed entry takes over; with an empty list the STANDARD entry set above stands.
    if (m_cmbName.GetCount() > 0) {
        m_cmbName.SetCurSel(0);
        m_nameId = selectedName();
    }
    AcDbObjectPointer<ArchCRaumbezeichnung> entry(m_nameId, AcDb::kForRead);
    if (entry.openStatus() == Acad::eOk) {
        m_zoneId = entry->getIdVorgabeRaumart();
        selectZone(m_zoneId);
    }
}

void CDlgCreateRoom::OnNewName() {
    ZubLockDocument lock(m_db);
    CString initial = selectedText(m_cmbName);
    initial.Trim();
    CDlgNewRoom dialog(initial, this);
    if (dialog.DoModal() != IDOK) return;
    // Compared case-sensitively with the shown entries, so "office" is allowed beside "Office".
    for (int i = 0; i < m_cmbName.GetCount(); ++i) {
        CString text;
        m_cmbName.GetLBText(i, text);
        if (text == dialog.m_name) {
            AfxMessageBox(L"This name is already contained in the list!");
            return;
        }
    }
    if (m_nameId.isNull()) return;
    // The current entry serves as the template, and the zone in m_zoneId becomes the default of
    // the copy.
    const AcDbObjectId id = copyRoomName(m_nameId, dialog.m_name, m_zoneId, m_db);
    if (id.isNull()) return;
    m_nameId = id;
    ArchCRaumbezeichnung::fillListBox(&m_cmbName, 1, m_db);
    selectById(m_cmbName, m_nameId);
}

void CDlgCreateRoom::OnChooseTag() {
    const CString before = m_tagName;
    selectTagBlock(m_db, m_tagName, this);
    SetDlgItemText(kIdTagName, m_tagName);
    // A different block ends the dialog as OK does, which in create mode also cancels the running
    // command. A change of case alone does not count.
    if (m_tagName.CompareNoCase(before) != 0) OnOK();
}

void CDlgCreateRoom::OnSetfocusNumber() { m_keepFocus = 1; }

void CDlgCreateRoom::OnKillfocusNumber() {
    // Takes over the typed number before the focus flag is dropped.
    UpdateData(TRUE);
    m_keepFocus = 0;
}

// The host asks this before it takes the focus back from a modeless dialog. Only while the number
// field is active does the dialog keep it, so typing is not interrupted.
LRESULT CDlgCreateRoom::OnAcadKeepFocus(WPARAM, LPARAM) { return m_keepFocus == 1 ? TRUE : FALSE; }

void CDlgCreateRoom::OnOK() {
    if (!m_modify) {
        // Taken before the window closes: the check boxes and the room name chosen.
        writeCheckBoxes();
        CDialog::OnOK();
        ::PostMessageW(adsw_acadMainWnd(), WM_SETFOCUS, 0, 0);
        // Escape cancels the command in progress. Being queued, it takes effect after this handler
        // has ended and released the lock below.
        sendToCommandLine(CString(L"\x1b"));
        ZubLockDocument lock(m_db);
        // OnNewName and OnDeleteName change m_nameId without storing it, so the final choice is
        // stored here.
        Prefs::setObjectIdMember(Prefs::kIdRaumbezeichnung, m_nameId, m_db);
        return;
    }
    auto item = std::make_unique<CSpaceItem>();
    bool usePosition = false, rotate = false;
    // Reads the controls, so it has to run before CDialog::OnOK closes the window.
    getSpaceSettings(item->m_roomName, m_chosenZone, m_outNumber, m_outPrefix, usePosition, rotate,
                     item->m_fixedNumber, item->m_listName);
    CDialog::OnOK();
    item->m_modify = true;
    // With a fixed number the prefix is not the user's choice, and the item keeps its initial one.
    if (!item->m_fixedNumber) item->m_prefix = m_outPrefix;
    item->m_previousZoneId = m_zoneBefore;
    item->m_zoneId = m_chosenZone;
    item->m_number = m_outNumber;
    item->m_spaceId = m_spaceId;
    // The list takes ownership; `item` is empty from here on. Applying comes last, when the item
    // is complete and the dialog has been ended.
    appendPendingSpaceItem(std::move(item));
    applyPendingSpaceItems();
}
