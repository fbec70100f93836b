/*
 * Fills a five-column list with hierarchy designations and writes edits of them back into the
 * drawing. FillList has the base class insert the rows, which calls addCells for each entry, then
 * sorts by name and selects the current one. A click arrives in DoTheClick, which either flips the
 * flag at once or opens an edit box whose text ChangeStringByRowCol later stores. Both write under
 * a document lock, close the entry before that lock ends, and call pageChanged only after a new
 * value has been set.
 */
#include "CHierbezListCtrl.h"

#include <cwchar>
#include <cwctype>

#include "AcDbObjectPointer.h"
#include "CHierarchiebez_Common.h"
#include "CPropertyPage.h"
#include "PDB_Error.h"
#include "ZubDbHelpers.h"
#include "ZubDocGuards.h"
#include "ZubSpacesApp.h"
#include "commctrl.h"
#include "detail/ZubCheck.h"
#include "propertypage1_state.h"

namespace {

constexpr const wchar_t* kSource = L"CHierbezListCtrl";
constexpr int kColName = 0, kColFormat = 1, kColLength = 2, kColFill = 3, kColSeparator = 4, kColumns = 5;
constexpr UINT kTextOff = 5153, kTextOn = 5154;

AcRxClass* entryClass() { return ArchCHierarchiebezeichnung::desc(); }

const ZUB_CDesignationListCtrl::Kind kHierarchyDesignations = {
    &entryClass, &ArchCHierarchiebezeichnung::getDictionaryName, &ArchCHierarchiebezeichnung::getIdSTANDARD, 5113, 2,
    &g_idHierarchiebezeichnung, kSource};

CString decimal(int n) {
    CString text;
    text.Format(L"%d", n);
    return text;
}

// The integer of the text's leading part: blanks, an optional sign and decimal digits; 0 when
// there are no digits.
int leadingInteger(const CString& text) {
    const wchar_t* s = text.GetString();
    if (s == nullptr) return 0;
    while (*s == L' ' || *s == L'\t') ++s;
    const bool negative = *s == L'-';
    if (*s == L'-' || *s == L'+') ++s;
    long long n = 0;
    for (; std::iswdigit(static_cast<wint_t>(*s)) != 0; ++s) {
        n = n * 10 + (*s - L'0');
        // Keeps the cast to int below in range: "99999999" stops after seven digits with 9999999,
        // and n can never pass 10000009.
        if (n > 1000000) break;  // far beyond any length that is kept
    }
    return static_cast<int>(negative ? -n : n);
}

}  // namespace

CHierbezListCtrl::CHierbezListCtrl() : ZUB_CDesignationListCtrl(kHierarchyDesignations) {}

void CHierbezListCtrl::InitColumns() {
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    CRect window;
    GetWindowRect(&window);
    // A window 500 pixels wide gives 500 / 5 - 1 = 99 per column, 495 in all, so the columns stay
    // inside it.
    const int width = window.Width() / kColumns - 1;
    const UINT titles[kColumns] = {5113, 5114, 5115, 5116, 5117};
    for (int c = 0; c < kColumns; ++c)
        InsertColumn(c, KavrinGetMessage(titles[c]), c == kColName ? LVCFMT_LEFT : LVCFMT_CENTER, width);
}

void CHierbezListCtrl::addCells(int row, const ArchCBasisNOD* entry) {
    // The static cast holds because insertRows hands over only entries that passed isEntry, so
    // they are of entryClass() or derived from it.
    const auto* designation = static_cast<const ArchCHierarchiebezeichnung*>(entry);
    SetItemText(row, kColFormat, KavrinGetMessage(designation->getbFillRaumnummer() == 1 ? kTextOn : kTextOff));
    SetItemText(row, kColLength, decimal(designation->getiNumFillRaumnummer()));
    SetItemText(row, kColFill, designation->getcStrFillRaumnummer());
    SetItemText(row, kColSeparator, designation->getcStrTrennzeichen());
}

void CHierbezListCtrl::FillList(CWnd* page) {
    // Set before selectCurrent, which does nothing while the page is null.
    m_pPage = page;
    m_iAnzSpalten = kColumns;
    m_iAnzZeilen = insertRows();
    // The argument 0 means the name column, the one column for which compareEntries gives an
    // order.
    SortItems(&CHierbezListCtrl::CompareItems, 0);
    selectCurrent();
}

// The list view calls this with the item data of two rows and without a list object, so the class
// comes from entryClass() and not from m_kind.
int CALLBACK CHierbezListCtrl::CompareItems(LPARAM data1, LPARAM data2, LPARAM argument) {
    return compareEntries(data1, data2, argument, entryClass());
}

void CHierbezListCtrl::pageChanged() {
    // With a null page, or a window that is not a property page, the cast gives null and nothing
    // is marked.
    if (auto* page = dynamic_cast<CPropertyPage*>(m_pPage)) {
        page->SetModified(TRUE);
        page->CancelToClose();
    }
}

// Returns 1 when an edit box is open or was just opened, or when the row has no readable entry;
// returns 0 for the flag and name columns.
int CHierbezListCtrl::DoTheClick(const int& bKlick) {
    if (m_EditInList.m_bAktiv) return 1;
    AcDbObjectId id;
    getIdFromItem(id, -1);
    if (id.isNull()) return 1;  // the " varies" row
    m_idAktuell = id;
    selectCurrent();
    AcDbObjectPointer<ArchCHierarchiebezeichnung> entry(id, AcDb::kForRead);
    if (!ZUB_CHECK_AS(kSource, entry.openStatus() == Acad::eOk)) return 1;
    switch (m_iAktSpalte) {
    case kColFormat: {
        // Tab passes over the flag; only a click flips it.
        if (bKlick == 0) return 0;
        const int old = entry->getbFillRaumnummer();
        // Remains the old value if the upgrade fails, so the cell is then redrawn with what the
        // entry still holds.
        int shown = old;
        {
            const ZubLockDocument lock(ZUB_getPointerToCurrentDatabase());
            if (ZUB_CHECK_AS(kSource, entry->upgradeOpen() == Acad::eOk)) {
                entry->setbFillRaumnummer(old == 0 ? 1 : 0);
                shown = entry->getbFillRaumnummer();
                pageChanged();
            }
            // Closed while the drawing is still locked.
            entry.close();
        }
        // The cell shows what the drawing holds.
        SetItemText(m_iAktZeile, kColFormat, KavrinGetMessage(shown != 0 ? kTextOn : kTextOff));
        return 0;
    }
    case kColLength:
    case kColFill:
    case kColSeparator: {
        entry.close();  // the edit's end writes the entry anew
        CString text = GetItemText(m_iAktZeile, m_iAktSpalte);
        EditString(text);
        return 1;
    }
    default: return 0;  // the name is edited through the label editing only
    }
}

int CHierbezListCtrl::ChangeStringByRowCol(int row, int col, CString text) {
    AcDbObjectId id;
    getIdFromItem(id, row);
    // Declared outside the inner block so that it outlives the entry, which is thus closed while
    // the document is still locked.
    const ZubLockDocument lock(ZUB_getPointerToCurrentDatabase());
    {
        AcDbObjectPointer<ArchCHierarchiebezeichnung> entry(id, AcDb::kForWrite);
        // The cell keeps the value stored.
        if (!ZUB_CHECK_AS(kSource, entry.openStatus() == Acad::eOk)) return 0;
        switch (col) {
        case kColLength: {
            // "50 mm" reads as 50 and is cut to 32; that 32 is both stored and shown in the cell.
            int n = leadingInteger(text);
            if (n > kMaxFillLength) n = kMaxFillLength;
            entry->setiNumFillRaumnummer(n);
            text = decimal(n);
            break;
        }
        case kColFill: entry->setcStrFillRaumnummer(text); break;
        case kColSeparator: entry->setcStrTrennzeichen(text); break;
        // No value was set, so the cell and the page's modified state stay untouched.
        default: return 1;
        }
    }
    pageChanged();
    SetItemText(row, col, text);
    return 1;
}
