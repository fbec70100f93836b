// The Database page: the room-book database's folder and file, choosing or naming it, the
// automatic update on save, and the buttons of the database actions that end the sheet.
#include "AcDbObjectPointer.h"
#include "CFileDialog.h"
#include "OptionsSheet.h"
#include "PDB_Error.h"
#include "QuorvelSpaceBase.h"
#include "QuorvelSpacePrefs.h"
#include "ZubSpacesApp.h"
#include "ddx.h"
#include "fileapi.h"
#include "msgmap.h"
#include "optionspages.h"
#include "optionspages_ui.h"
#include "propertypage1_ui.h"

namespace {

using Prefs = QuorvelSpacePrefs;

constexpr int kIdPath = 1103, kIdName = 1104, kIdNew = 1106, kIdSelect = 1105, kIdAutoSave = 1183;
constexpr int kIdUpdateDatabase = 1095, kIdUpdateDrawing = 1101, kIdNewParent = 1096, kIdRemoveParent = 1107;
constexpr int kIdOpenDatabase = 1099, kIdItemData = 1098;
constexpr int kHelpContext = 131214;
constexpr int kMaxChars = 255;
constexpr const wchar_t* kFilter = L"MS-Access(*.mdb)|*.mdb|All Files (*.*)|*.*||";

// True only for an existing entry that is no folder; a path whose attributes cannot be read counts
// as missing.
bool fileExists(const CString& path) {
    const DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The first selected space, else the first selected space group, in the modes that edit them.
AcDbObjectId firstEdited(int mode) {
    // The mode alone picks the list: 15 reads the groups, any other mode the spaces. One list
    // never stands in for the other, so an empty one gives the null id.
    const AcDbObjectIdArray& ids = mode == 15 ? zubpage::selectedGroups() : zubpage::selectedSpaces();
    return ids.length() > 0 ? ids[0] : AcDbObjectId::kNull;
}

}  // namespace

BEGIN_MESSAGE_MAP(CMyPropertyPage7, COptionsPage)
ON_BN_CLICKED(kIdUpdateDatabase, &CMyPropertyPage7::OnUpdateDatabase)
ON_BN_CLICKED(kIdItemData, &CMyPropertyPage7::OnItemData)
ON_BN_CLICKED(kIdNewParent, &CMyPropertyPage7::OnNewParent)
ON_BN_CLICKED(kIdOpenDatabase, &CMyPropertyPage7::OnOpenDatabase)
ON_BN_CLICKED(kIdUpdateDrawing, &CMyPropertyPage7::OnUpdateDrawing)
ON_BN_CLICKED(kIdSelect, &CMyPropertyPage7::OnSelect)
ON_BN_CLICKED(kIdNew, &CMyPropertyPage7::OnNew)
ON_BN_CLICKED(kIdRemoveParent, &CMyPropertyPage7::OnRemoveParent)
END_MESSAGE_MAP()

CMyPropertyPage7::CMyPropertyPage7() : COptionsPage(IDD), m_bCheckAutoSave(zubpage::autoSaveToMdb()) {}

void CMyPropertyPage7::DoDataExchange(CDataExchange* pDX) {
    COptionsPage::DoDataExchange(pDX);
    DDX_Control(pDX, kIdRemoveParent, m_btnRemoveParent);
    DDX_Control(pDX, kIdUpdateDrawing, m_btnUpdateDrawing);
    DDX_Control(pDX, kIdOpenDatabase, m_btnOpenDatabase);
    DDX_Control(pDX, kIdNewParent, m_btnNewParent);
    DDX_Control(pDX, kIdItemData, m_btnItemData);
    DDX_Control(pDX, kIdUpdateDatabase, m_btnUpdateDatabase);
    // Each DDV_MaxChars has to follow the DDX_Text of its own control directly, because a failed
    // check puts the focus back on the control handled last.
    DDX_Text(pDX, kIdPath, m_cStrPath);
    DDV_MaxChars(pDX, m_cStrPath, kMaxChars);
    DDX_Text(pDX, kIdName, m_cStrName);
    DDV_MaxChars(pDX, m_cStrName, kMaxChars);
    DDX_Check(pDX, kIdAutoSave, m_bCheckAutoSave);
}

BOOL CMyPropertyPage7::OnInitDialog() {
    COptionsPage::OnInitDialog();
    if (m_bToolTips && m_ToolTip.Create(this)) m_ToolTip.Activate(TRUE);
    return 1;
}

BOOL CMyPropertyPage7::OnSetActive() {
    if (m_pSheet) m_pSheet->setHelpContext(kHelpContext);
    const int mode = zubpage::toolMode();
    // Opening the database has no flag of its own; it follows `drawing` together with the drawing
    // update.
    auto enableAll = [&](bool drawing, bool newParent, bool itemData, bool database, bool removeParent) {
        m_btnUpdateDrawing.EnableWindow(drawing);
        m_btnOpenDatabase.EnableWindow(drawing);
        m_btnNewParent.EnableWindow(newParent);
        m_btnItemData.EnableWindow(itemData);
        m_btnUpdateDatabase.EnableWindow(database);
        m_btnRemoveParent.EnableWindow(removeParent);
    };
    // The six buttons are attached together in DoDataExchange, so the handle of one answers for
    // all of them.
    if (m_btnUpdateDrawing.GetSafeHwnd() != nullptr) {
        switch (mode) {
        case 1: case 2: enableAll(true, false, false, true, false); break;
        case 13:
        case 15: {
            const AcDbObjectId first = firstEdited(mode);
            // The first entry decides for the whole selection. With a parent, only removing is
            // offered; without one, only assigning. A null first id disables both, while the item
            // data button stays enabled.
            const bool parent = !first.isNull() && CZubAecSpacesApp::hasParent(first) != 0;
            enableAll(false, !first.isNull() && !parent, true, false, parent);
            break;
        }
        case 9: case 10: case 11: case 14: case 16: enableAll(false, false, false, false, false); break;
        // Modes not listed leave the buttons as they were.
        default: break;
        }
    }
    CString stored;
    // The stored connection becomes the default before path and name are asked for; a missing or
    // empty one leaves the present default alone.
    if (Prefs::GetMdbConnection(stored, nullptr) && !stored.IsEmpty()) zubpage::setDefaultConnection(stored);
    if (!zubpage::getPathAndFileNameOfDB(m_cStrPath, m_cStrName)) {
        // Both fields are cleared on failure, so that values from an earlier activation are not
        // shown as current.
        m_cStrPath = L"";
        m_cStrName = L"";
    }
    UpdateData(FALSE);
    return COptionsPage::OnSetActive();
}

BOOL CMyPropertyPage7::OnApply() {
    // Without a window there are no controls to read, and the member keeps the value it already
    // has, at first the one set by the constructor.
    if (GetSafeHwnd() != nullptr) UpdateData(TRUE);
    zubpage::setAutoSaveToMdb(m_bCheckAutoSave);
    return COptionsPage::OnApply();
}

CString CMyPropertyPage7::connectionText(const CString& path, const CString& folder) {
    CString text;
    // The first %s takes the complete file path, the second only its folder: C:\db\rooms.mdb gives
    // DBQ=C:\db\rooms.mdb and DefaultDir=C:\db\.
    text.Format(L"ODBC;DSN=Microsoft Access-Datenbank;DBQ=%s;DefaultDir=%s;DriverId=25;FIL=MS Access;"
                L"MaxBufferSize=2048;PageTimeout=5;",
                path.GetString(), folder.GetString());
    return text;
}

// Splits at the last backslash, which stays with the folder: for C:\db\rooms.mdb the index is 5,
// the name rooms.mdb and the path C:\db\. Only members and the stored connection change; showing
// the result is left to the caller.
bool CMyPropertyPage7::storePath(const CString& path) {
    const int slash = path.ReverseFind(L'\\');
    // A path without a backslash, or with its only one at the start, is refused before anything is
    // changed.
    if (slash <= 0) return false;
    m_cStrName = path.Mid(slash + 1);
    m_cStrPath = path.Left(slash + 1);
    Prefs::setCStringMember(Prefs::kDbConnection, connectionText(path, m_cStrPath), nullptr);
    return true;
}

void CMyPropertyPage7::OnSelect() {
    CFileDialog dialog(TRUE, nullptr, m_cStrName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kFilter, this);
    if (dialog.DoModal() != IDOK) return;
    const CString path = dialog.GetPathName();
    zubpage::setNewPathForDB(path);
    zubpage::setDefaultConnection(L"");
    if (storePath(path)) UpdateData(FALSE);
}

void CMyPropertyPage7::OnNew() {
    const CString folder = zubpage::mainDirectory();
    if (folder.IsEmpty()) return;
    CString source = folder;
    // The separator is added only when it is absent, so a main directory given with or without it
    // leads to the same template path.
    if (source.Right(1) != L"\\") source += L"\\";
    source += kTemplateName;
    // Checked before the dialog, so that nobody is asked for a file name when there is no template
    // to copy.
    if (!fileExists(source)) {
        PDB_Error(0, L"Vorlagedatenbank %s nicht gefunden!", source.GetString());
        return;
    }
    CFileDialog dialog(FALSE, nullptr, m_cStrName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kFilter, this);
    if (dialog.DoModal() != IDOK) return;
    const CString path = dialog.GetPathName();
    // The new database starts as a copy of the template; a file already there is kept as it is.
    if (!fileExists(path) && !CopyFileW(source, path, TRUE)) {
        PDB_Error(0, L"%s", path.GetString());
        return;
    }
    // Reached both after a copy and when an existing file was chosen, so either becomes the stored
    // connection.
    storePath(path);
}

void CMyPropertyPage7::OnRemoveParent() {
    if (m_pSheet == nullptr) return;
    AcDbObjectIdArray ids = zubpage::selectedSpaces();
    // `ids` is a copy, so appending the groups leaves the page's selection of spaces unchanged.
    ids.append(zubpage::selectedGroups());
    if (ids.isEmpty()) return;
    for (int i = 0; i < ids.length(); ++i) {
        // Opened for one pass only: the pointer closes the object at the end of the loop body,
        // before the sheet ends. An object that cannot be opened for writing is passed over.
        AcDbObjectPointer<QuorvelSpaceBase> object(ids[i], AcDb::kForWrite);
        if (object.openStatus() == Acad::eOk) object->setzeParentInDB(0, L"");
    }
    m_pSheet->EndDialog(kIdRemoveParent);
}

void CMyPropertyPage7::OnUpdateDatabase() {
    // Brings the typed values into the members while the controls still exist.
    UpdateData(TRUE);
    endSheet(kIdUpdateDatabase);
}
