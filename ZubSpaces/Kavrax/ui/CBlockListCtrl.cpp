/*
 * Shows the page's block settings as three rows and writes edits straight back into the page's
 * arrays. FillList draws the rows from the settings; DoTheClick either switches the block state
 * itself or starts an in-place editor, whose result is stored by ChangeStringByRowCol or
 * ComboBoxSelChange. A non-null m_pPage is the shared sign that both page and settings are
 * present, so the editing methods test it before touching the arrays. The page learns of changes
 * through its modified mark and the previewChanged callback.
 */
#include "CBlockListCtrl.h"

#include <cmath>

#include "CImageList.h"
#include "CPropertyPage.h"
#include "CWinApp.h"
#include "afxres_chain.h"
#include "PDB_Error.h"
#include "ZubAtof.h"
#include "ZubFileUtils.h"
#include "ZubSpacesApp.h"
#include "commctrl.h"
#include "fileapi.h"
#include "propertypage1_state.h"
#include "detail/ZubTolerance.h"

namespace {

constexpr const wchar_t* kSource = L"CBlockListCtrl";
constexpr int kColShown = 0, kColScale = 1, kColName = 2, kColHeight = 3, kColWidth = 4, kColumns = 5;
constexpr UINT kIconHidden = 134, kIconShown = 135, kIconVaries = 136;
// Bits of g_aiVariesMaskReason, one mask per row: they decide whether "varies" is offered for the
// block state and for the block name.
constexpr int kVariesShown = 1, kVariesBlockName = 4;
constexpr const wchar_t* kScales[CBlockListCtrl::kRows] = {L"Plan 1-50", L"Plan 1-100", L"Plan 1-200"};

// The word for "varies" can come back from a cell as ordinary text, so it has to be recognised
// before the text is taken as a number or a drawing name.
bool isVaries(const CString& text) { return text.CompareNoCase(KavrinGetMessage(5004)) == 0; }

CString numberText(double value) {
    // A value of practically zero stands for "varies": 0.0 gives text 5004, while 2.5 gives
    // "2.50".
    if (std::fabs(value) < zub::detail::kTolerance) return CString(KavrinGetMessage(5004));
    CString text;
    text.Format(L"%.2lf", value);
    return text;
}

// The results are positions in the image list, so they must match the order in which LoadImageList
// adds the icons. Any state other than 0 or 1 gets the "varies" icon.
int iconOf(int shown) { return shown == 0 ? 0 : shown == 1 ? 1 : 2; }

// The files "*.dwg" of the folder: read-write ones by the combo box's own listing, else file by
// file; the number added.
int addDrawingsOf(CComboBox& combo, const CString& folder) {
    const CString pattern = folder + L"\\*.dwg";
    // Dir answers an index and not a number of files, so the number added is taken from the
    // counts: 2 entries before and 5 after make 3.
    const int before = combo.GetCount();
    if (combo.Dir(DDL_READWRITE, pattern) != CB_ERR) return combo.GetCount() - before;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(pattern, &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    do {
        // The pattern also matches a folder whose name ends in ".dwg"; such folders are left out.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) combo.AddString(found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return combo.GetCount() - before;
}

}  // namespace

BEGIN_MESSAGE_MAP(CBlockListCtrl, ZUB_CEditableListCtrl)
END_MESSAGE_MAP()

void CBlockListCtrl::InitColumns() {
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    LoadImageList();
    CRect window;
    GetWindowRect(&window);
    // Splits the width left beside the 20 pixel icon column into six parts, two each for scale and
    // name, one each for height and width. A window 326 wide gives u = 306 / 6 - 1 = 50, so the
    // columns take 320; the - 1 keeps at least 6 pixels free.
    const int u = (window.Width() - 20) / 6 - 1;
    InsertColumn(kColShown, KavrinGetMessage(5106), LVCFMT_CENTER, 20, kColShown);
    InsertColumn(kColScale, KavrinGetMessage(5107), LVCFMT_LEFT, 2 * u, kColScale);
    InsertColumn(kColName, KavrinGetMessage(5108), LVCFMT_LEFT, 2 * u, kColName);
    InsertColumn(kColHeight, KavrinGetMessage(5109), LVCFMT_RIGHT, u, kColHeight);
    InsertColumn(kColWidth, KavrinGetMessage(5111), LVCFMT_RIGHT, u, kColWidth);
}

int CBlockListCtrl::LoadImageList() {
    // Deleting the old list first allows repeated calls. After a failed Create the pointer is null
    // again, so no half-made list is kept.
    delete m_pImageList;
    m_pImageList = new CImageList();
    if (!m_pImageList->Create(16, 16, ILC_COLOR, 3, 4)) {
        ZubInternalError(0, kSource, __LINE__);
        delete m_pImageList;
        m_pImageList = nullptr;
        return 0;
    }
    // The icons of the spaces application's resources, which the options sheet has chosen.
    for (const UINT icon : {kIconHidden, kIconShown, kIconVaries})
        m_pImageList->Add(LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(icon)));
    SetImageList(m_pImageList, LVSIL_SMALL);
    return 1;
}

void CBlockListCtrl::FillList(CPropertyPage* page) {
    // Without settings the page is not kept either, which turns the other methods off. Only
    // takeBlock is tested, so the other three arrays must be set together with it.
    m_pPage = m_settings.takeBlock != nullptr ? page : nullptr;
    DeleteAllItems();
    if (m_pPage == nullptr) return;
    m_iAnzZeilen = kRows;
    m_iAnzSpalten = kColumns;
    for (int r = 0; r < kRows; ++r) {
        const int shown = m_settings.takeBlock[r];
        InsertItem(r, KavrinGetMessage(5112), iconOf(shown));
        // A row without a block shows its icon cell only; the remaining cells stay empty.
        if (shown == 0) continue;
        SetItemText(r, kColScale, kScales[r]);
        SetItemText(r, kColName, m_settings.blockName[r]);
        SetItemText(r, kColHeight, numberText(m_settings.textHeight[r]));
        SetItemText(r, kColWidth, numberText(m_settings.widthFactor[r]));
    }
    // Rebuilding the rows loses the scroll position, so the remembered one is applied again.
    Scroll(CSize(m_iScrollPosX, m_iScrollPosY));
}

void CBlockListCtrl::pageChanged() {
    if (m_pPage != nullptr) m_pPage->SetModified(TRUE);
}

void CBlockListCtrl::previewChanged() {
    if (m_settings.previewChanged) m_settings.previewChanged();
}

int CBlockListCtrl::DoTheClick(const int& bKlick) {
    // A running in-place edit is left alone: another click must not start a second one or rebuild
    // the rows under it.
    if (m_EditInList.m_bAktiv || m_pPage == nullptr) return 1;
    const int row = m_iAktZeile;
    if (row < 0 || row >= kRows) return 1;
    // A reference into the page's array, so the assignment below changes the page's setting
    // directly.
    int& shown = m_settings.takeBlock[row];
    // The other cells of a variant without block are not editable.
    if (m_iAktSpalte >= kColScale && m_iAktSpalte <= kColWidth && shown == 0) return 1;
    switch (m_iAktSpalte) {
    case kColShown: {
        if (bKlick != 1) return 0;
        const bool varied = (g_aiVariesMaskReason[row] & kVariesShown) != 0;
        // The state runs 0, 1, 0 in a row whose block state never varied, and 0, 1, 2, 0 where the
        // kVariesShown bit is set. The whole list is then refilled, because the other cells of the
        // row appear or vanish with the block.
        shown = shown == 0 ? 1 : shown == 1 && varied ? 2 : 0;
        FillList(m_pPage);
        AktuelleZeileHatGewechselt();
        pageChanged();
        return 0;
    }
    case kColName: {
        CString text = GetItemText(row, kColName);
        SelectFromComboBox(text);
        return 1;
    }
    case kColHeight:
    case kColWidth: {
        CString text = GetItemText(row, m_iAktSpalte);
        EditString(text);
        return 1;
    }
    default: return 0;  // the scale
    }
}

int CBlockListCtrl::ChangeStringByRowCol(int row, int col, CString text) {
    // Answers 0 only for a missing page or a row out of range. A text that is refused below still
    // answers 1 and leaves both setting and cell untouched.
    if (m_pPage == nullptr || row < 0 || row >= kRows) return 0;
    switch (col) {
    case kColName:
        m_settings.blockName[row] = text;
        SetItemText(row, col, text);
        pageChanged();
        break;
    case kColHeight: {
        if (isVaries(text)) break;
        const double v = ZUB_atof(text);
        // Written as a negated comparison so that a NaN is refused as well. The height must be
        // above zero, whereas the width factor below may be zero.
        if (!(v > 0.0)) break;  // the cell keeps its text
        // The setting keeps the full number and only the cell is rounded: 2.48 is stored as 2.48
        // and shown as "2.5".
        m_settings.textHeight[row] = v;
        CString shown;
        shown.Format(L"%.1lf", v);
        SetItemText(row, col, shown);
        pageChanged();
        break;
    }
    case kColWidth: {
        if (isVaries(text)) break;
        const double v = ZUB_atof(text);
        if (!(v >= 0.0)) break;
        m_settings.widthFactor[row] = v;
        previewChanged();
        CString shown;
        shown.Format(L"%.2lf", v);
        SetItemText(row, col, shown);
        pageChanged();
        break;
    }
    default: break;
    }
    return 1;
}

int CBlockListCtrl::FillComboBox(CComboBox& combo) {
    if (m_iAktSpalte != kColName) return -1;
    const CZubAecSpacesApp& app = GetAppFromDbx();
    const CString folder = app.strBlockDir;
    CString listed = folder;
    bool subFolder = false;
    // The language subfolder is preferred when it exists. If it yields no drawing, the list is
    // filled from the main block folder instead.
    if (!app.strBlockLangDir.IsEmpty() && ZUB_ExistDirectory(folder + L"\\" + app.strBlockLangDir)) {
        listed = folder + L"\\" + app.strBlockLangDir;
        subFolder = true;
    }
    combo.ResetContent();
    addDrawingsOf(combo, listed);
    if (subFolder && combo.GetCount() == 0) addDrawingsOf(combo, folder);
    // "Varies" is offered only where the block name did vary: a mask of 5 contains bit 4 and adds
    // the text, a mask of 1 does not.
    if (m_iAktZeile >= 0 && m_iAktZeile < kRows && (g_aiVariesMaskReason[m_iAktZeile] & kVariesBlockName) != 0)
        combo.AddString(KavrinGetMessage(5004));
    return combo.GetCount();
}

void CBlockListCtrl::SelectStringInComboBox(const CString& text) {
    if (m_pComboInList == nullptr) return;
    // A block name that the folder listing lacks is added, so that the current setting can still
    // be shown as selected.
    if (m_pComboInList->FindString(-1, text) < 0) m_pComboInList->AddString(text);
    m_pComboInList->SelectString(-1, text);
}

void CBlockListCtrl::ComboBoxSelChange(const int&, const CString& text) {
    // Choosing "varies" stores nothing, so the name in the settings stays as it was. Any other
    // choice is stored at once and the preview follows it.
    if (m_iAktZeile < 0 || m_iAktZeile >= kRows || m_pPage == nullptr || isVaries(text) || m_iAktSpalte != kColName)
        return;
    m_settings.blockName[m_iAktZeile] = text;
    previewChanged();
}

void CBlockListCtrl::AktuelleZeileHatGewechselt() {
    if (m_iAktZeile >= 0 && m_pPage != nullptr) previewChanged();
}

// The result 1 forbids the list control's own label editing; cells are edited through DoTheClick
// instead.
void CBlockListCtrl::BeginLabelEdit(NMHDR*, LRESULT* pResult) { *pResult = 1; }
void CBlockListCtrl::Endlabeledit(NMHDR*, LRESULT* pResult) { *pResult = 0; }
void CBlockListCtrl::Columnclick(NMHDR*, LRESULT* pResult) { *pResult = 0; }

void CBlockListCtrl::Itemchanged(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    AktuelleZeileHatGewechselt();
}

// The combo box object can exist without a window, so the pointer alone does not tell.
int CBlockListCtrl::isComboOpen() const { return m_pComboInList != nullptr && m_pComboInList->GetSafeHwnd() != nullptr; }
