/*
 * Edits the extension fields of spaces and space groups, either their definitions or their values,
 * as the application's mode decides. Both list controls work on one field list from the
 * application's cache, and useList is the one place that exchanges it. OnInitDialog picks the
 * controls for the mode, OnSetActive fetches and fills what depends on the selection, and OnApply
 * writes back. Definitions go to a CSV file in the chosen folder, values into the selected
 * objects. The list's modified flag links these steps: edits raise it, and writing clears it.
 */
#include "ProPageFmExtension.h"

#include "AcDbObjectPointer.h"
#include "CFmExtensionElement.h"
#include "CFmExtensionList.h"
#include "CHierarchiebez_Common.h"
#include "OptionsSheet.h"
#include "PDB_Error.h"
#include "QuorvelSpaceBase.h"
#include "QuorvelSpacePrefs.h"
#include "ZubFolderChoosers.h"
#include "ZubSpacesApp.h"
#include "ddx.h"
#include "afxmsgbox.h"
#include "winuser.h"

namespace {

constexpr UINT kIdValues = 1155, kIdDefinitions = 1156, kIdShow = 1081, kIdRemove = 1082, kIdAdd = 1084,
               kIdSelect = 1093, kIdTask = 1036, kIdDesignations = 1180, kIdFor = 1181, kIdDisplayAll = 1182;
constexpr int kStampAttributes = 4;

CString text(UINT number) { return CString(KavrinGetMessage(number)); }

// Modes 1 and 2 edit definitions, 13 to 15 edit values. No mode does both, so just one of the two
// lists is in use at a time.
bool definesFields(int mode) { return mode == 1 || mode == 2; }
bool editsValues(int mode) { return mode >= 13 && mode <= 15; }

}  // namespace

BEGIN_MESSAGE_MAP(CPropPageFmExtension, COptionsPage)
ON_CBN_SELCHANGE(kIdDesignations, &CPropPageFmExtension::OnDesignationChange)
ON_BN_CLICKED(kIdRemove, &CPropPageFmExtension::OnRemove)
ON_BN_CLICKED(kIdAdd, &CPropPageFmExtension::OnAdd)
ON_BN_CLICKED(kIdShow, &CPropPageFmExtension::OnShow)
ON_BN_CLICKED(kIdSelect, &CPropPageFmExtension::OnSelect)
ON_BN_CLICKED(kIdDisplayAll, &CPropPageFmExtension::OnDisplayAll)
END_MESSAGE_MAP()

CPropPageFmExtension::CPropPageFmExtension() : COptionsPage(IDD) {}

CPropPageFmExtension::~CPropPageFmExtension() {
    // The next user of the cached list starts from single-object values.
    if (m_pFmList != nullptr) m_pFmList->setbUnicValue(1);
}

void CPropPageFmExtension::DoDataExchange(CDataExchange* pDX) {
    // The list controls are attached to their windows here. The base OnInitDialog runs this
    // exchange, so columns can be set up only after it.
    COptionsPage::DoDataExchange(pDX);
    DDX_Check(pDX, kIdDisplayAll, m_bDisplayAll);
    DDX_Control(pDX, kIdDesignations, m_designations);
    DDX_Control(pDX, kIdValues, m_valueList);
    DDX_Control(pDX, kIdDefinitions, m_defineList);
    DDX_Text(pDX, kIdTask, m_cStrWasTun);
}

int CPropPageFmExtension::mode() const {
    const COptionsUiState* state = COptionsSheet::getUiState();
    return state != nullptr ? state->getMode() : 0;
}

// Spaces come first, then groups, both in selection order. Without a state the result is empty.
AcDbObjectIdArray CPropPageFmExtension::objects() const {
    AcDbObjectIdArray ids;
    if (const COptionsUiState* state = COptionsSheet::getUiState()) {
        ids.append(state->getSelectedSpaces());
        ids.append(state->getSelectedGroups());
    }
    return ids;
}

void CPropPageFmExtension::useList(CFmDefManager::ListPtr list) {
    // The list being left is reset while m_held still holds it, because the assignment below may
    // release it. Taking the same list again skips the reset.
    if (m_pFmList != nullptr && m_pFmList != list.get()) m_pFmList->setbUnicValue(1);
    m_held = std::move(list);
    // The plain pointers here and in both list controls must follow m_held, or they would point to
    // a list no longer held. A null list sets all three to null.
    m_pFmList = m_held.get();
    m_defineList.m_pFmList = m_pFmList;
    m_valueList.m_pFmList = m_pFmList;
}

BOOL CPropPageFmExtension::OnInitDialog() {
    COptionsPage::OnInitDialog();
    CFmDefManager& cache = GetAppFromDbx().fmDefManager;
    const int m = mode();
    const auto show = [this](UINT id, bool on) {
        if (CWnd* control = GetDlgItem(id)) control->ShowWindow(on ? SW_SHOW : SW_HIDE);
    };
    // This button is hidden in every mode; the visibility of the others follows from the mode.
    show(kIdShow, false);
    show(kIdDisplayAll, editsValues(m));
    for (UINT id : {kIdSelect, kIdRemove, kIdAdd, kIdDefinitions}) show(id, definesFields(m));
    show(kIdValues, editsValues(m));
    show(kIdFor, m == 2);
    show(kIdDesignations, m == 2);
    show(kIdTask, m != 2);
    // These modes share the list stored under the null id. In modes 2 and 15 the list depends on a
    // designation or a group and is fetched in OnSetActive.
    if (m == 1 || m == 13 || m == 14) useList(cache.getSharedList(AcDbObjectId::kNull));
    if (definesFields(m)) m_defineList.InitColumns();
    if (editsValues(m)) m_valueList.InitColumns();
    return TRUE;
}

void CPropPageFmExtension::loadDesignation(const AcDbObjectId& designation) {
    // A null id stands for the standard designation.
    AcDbObjectId id = designation.isNull() ? ArchCHierarchiebezeichnung::getIdSTANDARD(nullptr) : designation;
    m_designations.ResetContent();
    ArchCHierarchiebezeichnung::fillListBox(&m_designations, 1, nullptr);
    // Used when the entry cannot be opened. The inner block closes the entry again before the list
    // is fetched.
    CString name = L"STANDARD";
    {
        AcDbObjectPointer<ArchCHierarchiebezeichnung> entry(id, AcDb::kForRead);
        if (entry.openStatus() == Acad::eOk) name = entry->getcStrUnicName();
    }
    for (int i = 0; i < m_designations.GetCount(); ++i) {
        CString entryText;
        m_designations.GetLBText(i, entryText);
        // Only the beginning of the entry is compared, without regard to case, so text behind the
        // name does not matter: "STANDARD" finds an entry "Standard (x)". The first match is
        // selected.
        if (entryText.Left(name.GetLength()).CompareNoCase(name) == 0) {
            m_designations.SetCurSel(i);
            break;
        }
    }
    useList(GetAppFromDbx().fmDefManager.getSharedList(id));
    m_defineList.FillList(this);
}

void CPropPageFmExtension::fillValues() {
    // Brings the state of the check box into m_bDisplayAll before the list is filled by it.
    UpdateData(TRUE);
    m_valueList.FillList(this, objects(), m_bDisplayAll != 0);
}

BOOL CPropPageFmExtension::OnSetActive() {
    const int m = mode();
    if (m == 1 && m_pFmList != nullptr) {
        m_defineList.FillList(this);
    } else if (m == 2) {
        // Returning to the page in mode 2 starts again from the standard designation, whatever was
        // chosen before.
        loadDesignation(AcDbObjectId::kNull);
    } else if (m == 15) {
        const COptionsUiState* state = COptionsSheet::getUiState();
        // Mode 15 needs a group to name the list. Without one the page lets go of its list, and
        // the later steps that test for null do nothing.
        if (state == nullptr || state->getSelectedGroups().isEmpty()) {
            useList(nullptr);
            ZubInternalError(0, L"ProPageFmExtension", __LINE__);
        } else {
            // Only the first selected group decides which fields are shown.
            useList(GetAppFromDbx().fmDefManager.getSharedList(state->getSelectedGroups()[0]));
        }
    }
    // Values typed and not yet written stay when the user comes back from another page.
    if (editsValues(m) && m_pFmList != nullptr && !m_pFmList->getbIsModified()) fillValues();
    // Must come after fillValues, whose UpdateData(TRUE) reads the old text back from the control
    // into this member. The UpdateData(FALSE) that follows shows the new one.
    if (m_pSheet != nullptr) m_cStrWasTun = m_pSheet->getModeText();
    UpdateData(FALSE);
    return COptionsPage::OnSetActive();
}

// Called after definitions have changed, so it asks for all objects of both kinds, not just the
// selected ones. They are only queued here.
void CPropPageFmExtension::queueAllForStamps() {
    AcDbObjectIdArray all;
    GetAppFromDbx().getArrayOfAllObjects(L"ZUB_RAUM", all, nullptr);
    GetAppFromDbx().getArrayOfAllObjects(L"ZUB_HIER", all, nullptr);
    QuorvelSpacePrefs::appendIdRoomToUpdate(all, kStampAttributes, nullptr);
}

void CPropPageFmExtension::OnSelect() {
    CString folder;
    if (!CFmExtensionList::getPath(folder)) folder = L"C:\\";
    const CString chosen = AVSelectDirectory(folder, this);
    // An empty result means no folder was chosen, and the list, cache and path all stay as they
    // are.
    if (chosen.IsEmpty()) return;
    // The page lets go of its list before the cache is told to reload. The new path is set before
    // a list is requested again below.
    useList(nullptr);
    GetAppFromDbx().setToReloadFmExtensionLists();
    CFmExtensionList::setPath(chosen);
    if (mode() == 1) {
        useList(GetAppFromDbx().fmDefManager.getSharedList(AcDbObjectId::kNull));
        m_defineList.FillList(this);
    } else if (mode() == 2) {
        loadDesignation(AcDbObjectId::kNull);
    }
    queueAllForStamps();
}

void CPropPageFmExtension::OnDesignationChange() {
    const int selected = m_designations.GetCurSel();
    // GetCurSel gives -1 when nothing is selected, which would not be a valid index for
    // GetItemData.
    if (selected < 0) return;
    AcDbObjectId id;
    // Each entry carries the designation's id as an integer in its item data, from which the id is
    // rebuilt.
    id.setFromOldId(static_cast<Adesk::IntPtr>(m_designations.GetItemData(selected)));
    useList(GetAppFromDbx().fmDefManager.getSharedList(id));
    m_defineList.FillList(this);
}

void CPropPageFmExtension::OnAdd() {
    if (m_pFmList == nullptr) return;
    // The list keeps the pointer to the new element; OnRemove deletes it when the field is taken
    // out.
    m_pFmList->AddTail(new CFmExtensionElement(m_pFmList));
    m_defineList.FillList(this);
    // The row exists only after FillList, and the new field, added at the tail, is the last one.
    m_defineList.editLableAtIndex(m_defineList.GetItemCount() - 1);
    // The list's own flag is what OnApply tests; SetModified only enables the sheet's Apply
    // button.
    m_pFmList->setModified(1);
    SetModified(TRUE);
}

void CPropPageFmExtension::OnRemove() {
    if (m_pFmList == nullptr) return;
    const int row = m_defineList.GetNextItem(-1, LVNI_SELECTED);
    // GetNextItem gives -1 when no row is selected.
    if (row < 0 || row >= m_pFmList->GetCount()) return;
    auto* field = reinterpret_cast<CFmExtensionElement*>(m_defineList.GetItemData(row));
    if (field == nullptr) return;
    CString question;
    question.Format(L"'%s' %s", field->m_name.GetString(), text(5309).GetString());
    if (AfxMessageBox(question, MB_YESNO) != IDYES) return;
    // The name is read from the element and the list must not keep a pointer to it, so it is taken
    // out first and deleted afterwards. FillList then replaces the rows, one of which still
    // carries the deleted pointer.
    m_pFmList->removeByName(field->m_name);
    delete field;
    m_defineList.FillList(this);
    GetAppFromDbx().setbKeepOldData(0);
    m_pFmList->setModified(1);
    SetModified(TRUE);
}

void CPropPageFmExtension::writeValues() {
    // Objects are opened for writing only if a value was changed. Null ids and objects that cannot
    // be opened are passed over, and each object is closed at the end of its turn.
    if (m_pFmList != nullptr && m_pFmList->getbIsModified()) {
        const AcDbObjectIdArray ids = objects();
        for (int i = 0; i < ids.length(); ++i) {
            if (ids[i].isNull()) continue;
            AcDbObjectPointer<QuorvelSpaceBase> object(ids[i], AcDb::kForWrite);
            if (object.openStatus() == Acad::eOk) object->setFromFmExtList(m_pFmList);
        }
        // With the flag cleared, OnSetActive fills the list from the objects again the next time
        // the page is shown.
        m_pFmList->setModified(0);
    }
    GetAppFromDbx().updateRooms(nullptr);
}

void CPropPageFmExtension::OnDisplayAll() {
    if (m_pFmList == nullptr || !editsValues(mode())) return;
    // Typed values are written first, because filling the list again would replace them with what
    // the objects hold.
    writeValues();
    fillValues();
}

BOOL CPropPageFmExtension::OnApply() {
    // Brings the controls' contents into the members before anything is written.
    UpdateData(TRUE);
    const int m = mode();
    if (definesFields(m) && m_pFmList != nullptr && m_pFmList->getbIsModified()) {
        CString folder;
        if (CFmExtensionList::getPath(folder)) {
            CString file;
            // Mode 1 has one fixed file; in mode 2 the file is named after the text in the
            // designation box, so "Office" goes to Office.csv in the chosen folder.
            if (m == 1) {
                file = folder + L"\\Standard.csv";
            } else {
                m_designations.GetWindowText(file);
                file = folder + L"\\" + file + L".csv";
            }
            if (m_pFmList->writeToFile(file, 1)) {
                queueAllForStamps();
                // Read back, every field gets its typed value; the rows show the new fields.
                m_pFmList->readFromFile(file, 1);
                m_defineList.FillList(this);
            }
        }
        m_pFmList->setModified(0);
    } else if (editsValues(m)) {
        writeValues();
    }
    GetAppFromDbx().updateRooms(nullptr);
    return COptionsPage::OnApply();
}

// Returns 0 when an open in-cell editor used the key, which makes the sheet stay open. The 1 for
// other modes lets Enter or Escape end the sheet as usual.
int CPropPageFmExtension::handleSheetKey(int key) {
    const int m = mode();
    if (definesFields(m)) return m_defineList.passSheetKey(key);
    if (editsValues(m)) return m_valueList.passSheetKey(key);
    return 1;
}
