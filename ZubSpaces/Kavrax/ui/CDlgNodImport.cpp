/*
 * Compares one designation list of the current drawing with the same list of another drawing and
 * copies or deletes the selected entries. m_iSeite names the active side; the two side constants
 * are each other's negatives, so -m_iSeite is the opposite side throughout. Selections are turned
 * into names and the names into object ids in the drawing concerned. After each change the
 * affected list is refilled and the filter applied again. The other drawing is held open as a side
 * database, and m_bExternSpeichern records whether it must be saved when it is closed.
 */
#include "CDlgNodImport.h"

#include <algorithm>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbObjectPointer.h"
#include "ArchCBasisNOD.h"
#include "BezeichnungenLoeschen.h"
#include "CBodenbelag_Common.h"
#include "CHierarchiebez_Common.h"
#include "CRaumbez_Common.h"
#include "DorvanUI.h"
#include "ZubDbHelpers.h"
#include "ZubDocGuards.h"
#include "ZubSpacesApp.h"
#include "ZubSpacesUtil.h"
#include "afxmsgbox.h"
#include "ddx.h"
#include "msgmap.h"

// Parallel arrays: the same index gives a list's dictionary name here and its displayed name in
// s_arrListNames.
CStringArray CDlgNodImport::s_arrDictNames;
CStringArray CDlgNodImport::s_arrListNames;

namespace {

constexpr int kIdExternName = 1151, kIdCurrentName = 1152, kIdListExtern = 1140, kIdListCurrent = 1141;
constexpr int kIdSelect = 1153, kIdCopyToCurrent = 1142, kIdCopyToExtern = 1143, kIdDelete = 1144;
constexpr int kIdCombo = 1154, kIdAll = 1150, kIdMissing = 1146, kIdNewer = 1148, kIdDifferent = 1149;
constexpr const wchar_t* kStandard = L"STANDARD";

CString fileNameOf(AcDbDatabase* db) {
    // The name is copied into a CString, so the result does not depend on the database staying
    // open.
    const ACHAR* name = nullptr;
    if (db == nullptr || db->getFilename(name) != Acad::eOk || name == nullptr) return CString();
    return CString(name);
}

// The entry of unique name `name` (exact) in the list of `db`; null when there is none.
AcDbObjectId entryNamed(const CString& dictName, const CString& name, AcDbDatabase* db) {
    AcDbObjectId id;
    if (db == nullptr || !ArchCBasisNOD::getIdFromUnicName(id, dictName, name, db)) return AcDbObjectId::kNull;
    return id;
}

// The time stamp of an entry; -1 when it cannot be read.
double lastModified(const AcDbObjectId& id) {
    // With -1 an entry that cannot be read never counts as newer, and a readable one with a stamp
    // of zero or more counts as newer than it.
    AcDbObjectPointer<ArchCBasisNOD> entry(id, AcDb::kForRead);
    return entry.openStatus() == Acad::eOk ? entry->getLastModified() : -1.0;
}

// Names that are never deleted from here: the subtraction entries and STANDARD.
bool isProtectedName(const CString& name) {
    // The names are compared without regard to case. BezeichnungLoeschen refuses STANDARD once
    // more by its object id, but it does not test the two message texts.
    return name.CompareNoCase(KavrinGetMessage(5001)) == 0 || name.CompareNoCase(KavrinGetMessage(5002)) == 0 ||
           name.CompareNoCase(kStandard) == 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgNodImport, CDialog)
ON_BN_CLICKED(kIdDelete, &CDlgNodImport::OnDelete)
ON_BN_CLICKED(kIdCopyToCurrent, &CDlgNodImport::OnCopyToCurrent)
ON_BN_CLICKED(kIdCopyToExtern, &CDlgNodImport::OnCopyToExtern)
ON_BN_CLICKED(kIdAll, &CDlgNodImport::OnAlle)
ON_BN_CLICKED(kIdDifferent, &CDlgNodImport::OnVerschieden)
ON_BN_CLICKED(kIdMissing, &CDlgNodImport::OnFehlend)
ON_BN_CLICKED(kIdNewer, &CDlgNodImport::OnNeuer)
ON_BN_CLICKED(kIdSelect, &CDlgNodImport::OnSelect)
ON_LBN_SELCHANGE(kIdListExtern, &CDlgNodImport::OnSelchangeExtern)
ON_LBN_SETFOCUS(kIdListExtern, &CDlgNodImport::OnSetfocusExtern)
ON_LBN_SELCHANGE(kIdListCurrent, &CDlgNodImport::OnSelchangeAktuell)
ON_LBN_SETFOCUS(kIdListCurrent, &CDlgNodImport::OnSetfocusAktuell)
ON_CBN_SELCHANGE(kIdCombo, &CDlgNodImport::OnSelchangeListe)
ON_WM_CLOSE()
END_MESSAGE_MAP()

CDlgNodImport::CDlgNodImport(const CString& dictName, CWnd* parent) : CDialog(IDD, parent), m_cStrDictName(dictName) {
    // The arrays are static and outlive the dialog, so they are emptied first; otherwise a second
    // dialog would append the names again. Both must be filled in the same order.
    s_arrDictNames.RemoveAll();
    s_arrDictNames.Add(ArchCBodenbelag::getDictionaryName());
    s_arrDictNames.Add(ArchCRaumbezeichnung::getDictionaryName());
    s_arrDictNames.Add(ArchCHierarchiebezeichnung::getDictionaryName());
    s_arrListNames.RemoveAll();
    s_arrListNames.Add(KavrinGetMessage(5280));
    s_arrListNames.Add(KavrinGetMessage(5279));
    s_arrListNames.Add(KavrinGetMessage(5282));
}

// Covers the ways out that pass neither OnOK nor OnClose. After one of those it does nothing,
// since the pointer is null by then.
CDlgNodImport::~CDlgNodImport() { closeOtherDrawing(); }

void CDlgNodImport::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kIdCombo, m_comboListe);
    DDX_Control(pDX, kIdDelete, m_btnDelete);
    DDX_Control(pDX, kIdCopyToCurrent, m_btnCopyToCurrent);
    DDX_Control(pDX, kIdCopyToExtern, m_btnCopyToExtern);
    DDX_Control(pDX, kIdListExtern, m_listExtern);
    DDX_Control(pDX, kIdListCurrent, m_listAktuell);
    DDX_Text(pDX, kIdExternName, m_cStrExtern);
    DDX_Text(pDX, kIdCurrentName, m_cStrAktuell);
    // The four check boxes are bound twice: to a value, which handlers refresh with
    // UpdateData(TRUE) before they filter, and to a control, which OnAlle needs for enabling and
    // disabling.
    DDX_Check(pDX, kIdNewer, m_bNeuer);
    DDX_Check(pDX, kIdMissing, m_bFehlend);
    DDX_Check(pDX, kIdDifferent, m_bVerschieden);
    DDX_Check(pDX, kIdAll, m_bAlle);
    DDX_Control(pDX, kIdNewer, m_checkNeuer);
    DDX_Control(pDX, kIdMissing, m_checkFehlend);
    DDX_Control(pDX, kIdDifferent, m_checkVerschieden);
    DDX_Control(pDX, kIdAll, m_checkAlle);
}

BOOL CDlgNodImport::OnInitDialog() {
    // Taken before another drawing is opened, so that the current side stays the drawing in which
    // the dialog was started.
    AcDbDatabase* db = ZUB_getPointerToCurrentDatabase();
    // The base class attaches the controls through DoDataExchange. It has to run first, because
    // fillSide does nothing for a list box without a window.
    CDialog::OnInitDialog();
    const ZubNoSwitchingDocs noSwitching;
    // The lock ends with this method; copySelected and OnDelete take their own.
    const ZubLockDocument lock(db);
    // The other drawing is chosen before the dialog shows; cancelling leaves its side empty.
    selectOtherDrawing();
    setCurrentDatabase(db);
    for (int i = 0; i < s_arrListNames.GetSize(); ++i) m_comboListe.AddString(s_arrListNames[i]);
    int index = 0;
    // The index found among the dictionary names is used as the combo row, which relies on the
    // combo box keeping the rows in the order they were added.
    if (ZUB_strArrayHas(m_cStrDictName, s_arrDictNames, index, 1)) m_comboListe.SetCurSel(index);
    updateButtons();
    return TRUE;
}

int CDlgNodImport::selectOtherDrawing() {
    CString path;
    // The earlier drawing is closed only after a new path was chosen, so cancelling the file
    // selection keeps it.
    if (!ZUB_openDrawingSelection(path, L"Import")) return 0;
    closeOtherDrawing();
    AcDbDatabase* db = nullptr;
    if (!ZUB_openDrawing(db, path, 0)) return 0;
    setOtherDatabase(db);
    return 1;
}

void CDlgNodImport::closeOtherDrawing() {
    if (m_pDbExtern == nullptr) return;
    // A failed save keeps the side database: it is reported there and let go here.
    if (!ZUB_closeOtherDrawing(m_pDbExtern, m_bExternSpeichern, CString()) && m_pDbExtern != nullptr) {
        // The second attempt passes 0 as the save flag, so the database is released without trying
        // to save again.
        const int noSave = 0;
        ZUB_closeOtherDrawing(m_pDbExtern, noSave, CString());
    }
    m_pDbExtern = nullptr;
    // The mark belongs to the drawing just closed; the next one starts without changes to save.
    m_bExternSpeichern = 0;
}

void CDlgNodImport::setOtherDatabase(AcDbDatabase* db) {
    m_pDbExtern = db;
    m_cStrExtern = fileNameOf(db);
    fillSide(kSideOther);
    // Brings the file name into its field. Without a dialog window there is nothing to transfer,
    // hence the test.
    if (GetSafeHwnd() != nullptr) UpdateData(FALSE);
}

void CDlgNodImport::setCurrentDatabase(AcDbDatabase* db) {
    m_pDbAktuell = db;
    m_cStrAktuell = fileNameOf(db);
    fillSide(kSideCurrent);
    if (GetSafeHwnd() != nullptr) UpdateData(FALSE);
}

// Every value other than kSideOther means the current drawing, here and in sideList, so m_iSeite
// must always hold one of the two constants for the negation to reach the opposite side.
AcDbDatabase* CDlgNodImport::sideDatabase(int side) const { return side == kSideOther ? m_pDbExtern : m_pDbAktuell; }

CListBox& CDlgNodImport::sideList(int side) { return side == kSideOther ? m_listExtern : m_listAktuell; }

int CDlgNodImport::fillSide(int side) {
    if (m_cStrDictName.IsEmpty()) return 0;
    CListBox& list = sideList(side);
    if (list.GetSafeHwnd() == nullptr) return 0;
    // Emptied before the database is tested, so a side without a drawing shows an empty list and
    // not the entries of an earlier one.
    list.ResetContent();
    AcDbDatabase* db = sideDatabase(side);
    if (db == nullptr) return 0;
    return ArchCBasisNOD::fillListBox(m_cStrDictName, &list, 0, db) ? 1 : 0;
}

void CDlgNodImport::OnSelchangeListe() {
    UpdateData(TRUE);
    CString text;
    const int selected = m_comboListe.GetCurSel();
    if (selected >= 0) {
        // One character more than the text length for the closing null. A failed length query
        // gives -1, which max raises to 0, leaving a buffer for an empty text.
        std::vector<wchar_t> buffer(static_cast<std::size_t>(std::max(m_comboListe.GetLBTextLen(selected), 0)) + 1, L'\0');
        m_comboListe.GetLBText(selected, buffer.data());
        text = buffer.data();
    }
    int index = 0;
    // The chosen text is looked up, not the combo row, and the index found leads to the dictionary
    // name. An unknown text leaves the previous list in use.
    if (ZUB_strArrayHas(text, s_arrListNames, index, 1)) m_cStrDictName = s_arrDictNames[index];
    fillSide(kSideOther);
    fillSide(kSideCurrent);
    applyFilter();
}

void CDlgNodImport::deselectSide(int side) {
    CListBox& list = sideList(side);
    // The index -1 addresses all rows of a multiple-selection list box at once.
    if (list.GetSafeHwnd() != nullptr) list.SetSel(-1, FALSE);
}

// Does not apply the filter, since that would replace the selection the user has just made.
// Clearing the opposite side sends no selection message, so the two handlers do not call each
// other.
void CDlgNodImport::OnSelchangeExtern() {
    UpdateData(TRUE);
    m_iSeite = kSideOther;
    deselectSide(kSideCurrent);
    updateButtons();
}

void CDlgNodImport::OnSetfocusExtern() {
    UpdateData(TRUE);
    m_iSeite = kSideOther;
    // Entering a list makes it the active side, and the filter then selects its rows anew by the
    // check boxes.
    applyFilter();
}

void CDlgNodImport::OnSelchangeAktuell() {
    UpdateData(TRUE);
    m_iSeite = kSideCurrent;
    deselectSide(kSideOther);
    updateButtons();
}

void CDlgNodImport::OnSetfocusAktuell() {
    UpdateData(TRUE);
    m_iSeite = kSideCurrent;
    applyFilter();
}

void CDlgNodImport::updateButtons() {
    CListBox& list = sideList(m_iSeite);
    // A list box without a window counts as nothing selected. Copying is offered only from the
    // active side to the other; whether both drawings are present is tested in copySelected.
    const int n = list.GetSafeHwnd() != nullptr ? list.GetSelCount() : 0;
    if (m_btnCopyToCurrent.GetSafeHwnd()) m_btnCopyToCurrent.EnableWindow(m_iSeite == kSideOther && n >= 1);
    if (m_btnCopyToExtern.GetSafeHwnd()) m_btnCopyToExtern.EnableWindow(m_iSeite == kSideCurrent && n >= 1);
    if (m_btnDelete.GetSafeHwnd()) m_btnDelete.EnableWindow(n >= 1);
}

void CDlgNodImport::applyFilter() {
    if (m_cStrDictName.IsEmpty() || m_listExtern.GetSafeHwnd() == nullptr || m_listAktuell.GetSafeHwnd() == nullptr)
        return;
    // Starts from no selection on either side, so rows selected by hand are lost here. Rows are
    // then selected on the active side only.
    deselectSide(kSideOther);
    deselectSide(kSideCurrent);
    CListBox& active = sideList(m_iSeite);
    CListBox& other = sideList(-m_iSeite);
    AcDbDatabase* activeDb = sideDatabase(m_iSeite);
    AcDbDatabase* otherDb = sideDatabase(-m_iSeite);
    for (int i = 0; i < active.GetCount(); ++i) {
        CString name;
        active.GetText(i, name);
        // j is the first row of the other list with the same name regardless of case, or -1 if the
        // name is missing there.
        int j = -1;
        for (int k = 0; k < other.GetCount() && j < 0; ++k) {
            CString candidate;
            other.GetText(k, candidate);
            if (candidate.CompareNoCase(name) == 0) j = k;
        }
        // With A, B, C on the active side and b, C on the other, "missing" selects A. "Newer"
        // selects A too, and below also B or C if its time stamp is later than its counterpart's.
        // "All" selects every row without comparing.
        if (m_bAlle || m_bFehlend || m_bNeuer) {
            if (m_bAlle || j == -1) active.SetSel(i, TRUE);
        }
        if (!m_bAlle && m_bNeuer && j >= 0) {
            // The spelling of the other list is fetched because entryNamed looks for the exact
            // name, while the rows were matched without regard to case: "B" here may be "b" there.
            CString otherName;
            other.GetText(j, otherName);
            const double mine = lastModified(entryNamed(m_cStrDictName, name, activeDb));
            const double theirs = lastModified(entryNamed(m_cStrDictName, otherName, otherDb));
            if (mine > theirs) active.SetSel(i, TRUE);
        }
    }
    // Selecting rows from code sends no selection message, so the buttons have to be updated
    // explicitly.
    updateButtons();
}

void CDlgNodImport::OnAlle() {
    UpdateData(TRUE);
    // The narrower filters have no effect while all rows are selected, so their boxes are
    // disabled.
    m_checkNeuer.EnableWindow(!m_bAlle);
    m_checkFehlend.EnableWindow(!m_bAlle);
    m_checkVerschieden.EnableWindow(!m_bAlle);
    applyFilter();
}

void CDlgNodImport::OnVerschieden() {
    UpdateData(TRUE);
    applyFilter();
}

void CDlgNodImport::OnFehlend() {
    UpdateData(TRUE);
    applyFilter();
}

void CDlgNodImport::OnNeuer() {
    UpdateData(TRUE);
    applyFilter();
}

void CDlgNodImport::OnSelect() { selectOtherDrawing(); }

int CDlgNodImport::getSelectedNames(CStringArray& names) {
    CListBox& list = sideList(m_iSeite);
    if (list.GetSafeHwnd() == nullptr) return 0;
    const int count = list.GetSelCount();
    if (count <= 0) return 0;
    // GetSelItems fills in row numbers, for which the buffer must hold as many as GetSelCount
    // reported. The names are appended to `names`, which is not emptied first.
    std::vector<int> rows(static_cast<std::size_t>(count), 0);
    const int got = list.GetSelItems(count, rows.data());
    for (int i = 0; i < got; ++i) {
        CString name;
        list.GetText(rows[static_cast<std::size_t>(i)], name);
        names.Add(name);
    }
    return got;
}

void CDlgNodImport::copySelected(int from) {
    AcDbDatabase* source = sideDatabase(from);
    AcDbDatabase* target = sideDatabase(-from);
    // Nothing is copied while either drawing is missing.
    if (source == nullptr || target == nullptr) return;
    CStringArray names;
    getSelectedNames(names);
    // Both drawings stay locked until the method ends, as entries are read in one and written in
    // the other.
    const ZubLockDocument lockSource(source);
    const ZubLockDocument lockTarget(target);
    for (int i = 0; i < names.GetSize(); ++i) {
        const AcDbObjectId src = entryNamed(m_cStrDictName, names[i], source);
        // An entry that is not found or cannot be opened is skipped, and the remaining names are
        // still copied.
        if (src.isNull()) continue;
        AcDbObjectPointer<ArchCBasisNOD> entry(src, AcDb::kForRead);
        if (entry.openStatus() != Acad::eOk) continue;
        const AcDbObjectId dst = entryNamed(m_cStrDictName, names[i], target);
        int written = 0;
        if (dst.isNull()) {
            // Only the copy towards the other drawing is told its target database.
            written = from == kSideOther ? entry->copyFromOtherDrawing() : entry->copyToOtherDrawing(target);
        } else {
            // An entry that already exists is overwritten in place, not replaced. It keeps its
            // object id, so rooms and groups that refer to it stay attached.
            AcDbObjectPointer<ArchCBasisNOD> existing(dst, AcDb::kForWrite);
            if (existing.openStatus() == Acad::eOk) written = existing->setFrom(entry.object());
        }
        // Only the other drawing needs the mark, since this dialog saves that one when closing it.
        if (written && target == m_pDbExtern) m_bExternSpeichern = 1;
    }
    // Only the target has changed, so only its list is refilled. The filter then runs against the
    // new contents.
    fillSide(-from);
    applyFilter();
}

void CDlgNodImport::OnCopyToCurrent() { copySelected(kSideOther); }

void CDlgNodImport::OnCopyToExtern() { copySelected(kSideCurrent); }

void CDlgNodImport::OnDelete() {
    CStringArray names;
    // The names are collected before the loop, so the deletions do not depend on list rows, which
    // are refilled only at the end.
    getSelectedNames(names);
    AcDbDatabase* db = sideDatabase(m_iSeite);
    if (db != nullptr) {
        const ZubLockDocument lock(db);
        for (int i = 0; i < names.GetSize(); ++i) {
            if (isProtectedName(names[i])) continue;
            const CString question = CString(KavrinGetMessage(4204)) + L" '" + names[i] + L"' ?";
            const int answer = AfxMessageBox(question, MB_YESNOCANCEL);
            // Cancel ends the whole run, but entries deleted up to then stay deleted. No skips
            // just this entry.
            if (answer == IDCANCEL) break;
            if (answer != IDYES) continue;
            // The users of the entry move to STANDARD before it goes, in the drawing it belongs to.
            AcDbObjectPointer<ArchCBasisNOD> entry(entryNamed(m_cStrDictName, names[i], db), AcDb::kForWrite);
            if (entry.openStatus() != Acad::eOk) continue;
            // The entry is passed open for write, as BezeichnungLoeschen requires, and `entry`
            // closes it at the end of each pass.
            if (BezeichnungLoeschen(entry.object(), db) && m_iSeite == kSideOther) m_bExternSpeichern = 1;
        }
    }
    fillSide(m_iSeite);
    applyFilter();
}

void CDlgNodImport::OnOK() {
    // The other drawing is closed, and saved if it was marked, before the dialog ends; OnClose
    // keeps the same order.
    closeOtherDrawing();
    CDialog::OnOK();
}

void CDlgNodImport::OnClose() {
    closeOtherDrawing();
    CDialog::OnClose();
}
