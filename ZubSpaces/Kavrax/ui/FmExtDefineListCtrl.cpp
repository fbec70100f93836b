/*
 * Shows the fields of a definition list and writes each edit straight back into the field object.
 * A row's item data is the pointer to its field, so m_pFmList must be set before FillList, and the
 * rows must be filled again when fields are removed from the list. A click goes through
 * DoTheClick, which asks editorOf for the editor; the accepted text comes back to
 * ChangeStringByRowCol, which stores it and marks list and page as modified. Names take another
 * path, from the label edit to rename, which checks for clashes. The static functions need only a
 * field or list, not a window.
 */
#include "FmExtDefineListCtrl.h"

#include "FmExtListCommon.h"

#include "CFmExtData.h"
#include "CFmExtensionElement.h"
#include "CFmExtensionList.h"
#include "CPropertyPage.h"
#include "PDB_Error.h"
#include "QuorvelSpacePrefs.h"
#include "ZubSpacesApp.h"
#include "ZubSpacesUtil.h"
#include "afxmsgbox.h"
#include "collArray.h"
#include "detail/ZubCheck.h"

namespace {

CString text(UINT number) { return CString(KavrinGetMessage(number)); }

struct Column {
    UINT header;
    int width;
};
// Name, Prompt, User Interface, Data Type, Minimum, Maximum, Default, Inspection, Warning,
// Prefix, Suffix, List of Values, Number of Digits, Display, Description.
constexpr Column kColumnTable[CFmExtDefineListCtrl::kColumns] = {
    {5286, 100}, {5283, 100}, {5287, 100}, {5288, 100}, {5289, 50}, {5290, 50}, {5291, 50}, {5292, 100},
    {5293, 100}, {5294, 50},  {5295, 50},  {5296, 100}, {5297, 50}, {5316, 70}, {5285, 100}};

// The type codes each UI kind offers, in drop-down order (index = UI kind).
const std::vector<int>& codesOf(int ui) {
    // UI kind 6, for example, offers the codes 50 and 51. Kind 0 and any number outside 0 to 8
    // give an empty list; the tables are static, so the returned reference stays valid.
    static const std::vector<int> codes[] = {{},
                                             {0, 1, 2, 3},
                                             {0, 1, 2, 3},
                                             {0, 1, 2, 3},
                                             {-4, -3, -2, -1, -5},
                                             {60, 61, 62, 63, 64},
                                             {50, 51},
                                             {200, 201, 202, 203, 204, 205, 206, 207},
                                             {208, 209, 210, 211, 212}};
    static const std::vector<int> none;
    return ui >= 0 && ui <= 8 ? codes[ui] : none;
}

// The position of a text here equals the m_validation code that storeCell assigns to it: 5306 is
// 0, 5307 is 1, 5308 is 2 and 5338 is 3. Change both together.
constexpr UINT kValidationTexts[] = {5306, 5307, 5308, 5338};

// False for the UI kinds 4 to 7, whose default, validation and warning cells mostly have no
// editor. Kind 3 gives true, kind 5 false, kind 8 true again.
bool entered(int ui) { return ui < 4 || ui > 7; }

CString digits(int n) {
    CString t;
    t.Format(L"%d", n);
    return t;
}


int sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

int CALLBACK compareRows(LPARAM a, LPARAM b, LPARAM col) {
    const auto* fa = reinterpret_cast<const CFmExtensionElement*>(a);
    const auto* fb = reinterpret_cast<const CFmExtensionElement*>(b);
    // Column -1 stands for the column sorted last. That column and the direction factor are static
    // members of the base class, so they are shared between lists and not kept for each control.
    const int column = static_cast<int>(col) == -1 ? ZUB_CEditableListCtrl::m_iLastSort : static_cast<int>(col);
    return CFmExtDefineListCtrl::compare(*fa, *fb, column) * ZUB_CEditableListCtrl::m_iSortierung;
}

}  // namespace

// ---- what a cell shows and which editor it opens ----------------------------------------------

CFmExtDefineListCtrl::eEditor CFmExtDefineListCtrl::editorOf(int col, int ui, int type) {
    // Column 0 falls to the default because the name is edited as the row's label, not in a cell
    // editor.
    switch (col) {
        case 1: return kEditBox;
        case 2:
        case 3: return kDropDown;
        case 4:
            // For these kinds the minimum is chosen from the attribute names that choicesOf
            // collects, not typed.
            if (ui == 5 || ui == 7) return kDropDown;
            return ui == 4 || ui == 6 ? kNoEditor : kEditBox;
        case 5:
            if (entered(ui)) return kEditBox;
            if (ui != 7) return kNoEditor;
            // With UI kind 7, type 202 picks the maximum from a list, type 205 has it typed, and
            // any code outside 200 to 207 leaves the cell without an editor.
            if ((type >= 200 && type <= 203) || type == 207) return kDropDown;
            return type >= 204 && type <= 206 ? kEditBox : kNoEditor;
        case 6:
            if (entered(ui)) return kEditBox;
            return ui == 7 && type == 206 ? kEditBox : kNoEditor;
        case 7: return entered(ui) ? kDropDown : kNoEditor;
        case 8: return entered(ui) ? kEditBox : kNoEditor;
        case 9:
        case 10: return kEditBox;
        case 11: return ui == 1 || ui == 3 || (ui == 5 && type == 61) ? kEditBox : kNoEditor;
        // This depends on the type code alone, whatever the UI kind is.
        case 12: return type == 2 || type == 50 || type == 51 || (type >= 200 && type <= 203) ? kEditBox : kNoEditor;
        case 13: return kDropDown;
        case 14: return kEditBox;
        default: return kNoEditor;
    }
}

CString CFmExtDefineListCtrl::editText(const CFmExtensionElement& field, int col) {
    // The edit box starts with the same text the cell shows, so a change to one of these columns
    // in cellText belongs here too. The remaining columns are passed on to cellText.
    switch (col) {
        case 1: return field.m_prompt;
        case 4: return field.getMin();
        case 5: return field.getMax();
        case 6: return field.getDefault();
        case 8: return field.m_warning;
        case 9: return field.getPrefix();
        case 10: return field.getSuffix();
        case 11: return field.m_listFile;
        case 12: return digits(field.m_nFloating);
        case 14: return field.m_description;
        default: return cellText(field, col);
    }
}

CString CFmExtDefineListCtrl::cellText(const CFmExtensionElement& field, int col) {
    switch (col) {
        case 0: return field.m_name;
        case 1: return field.m_prompt;
        case 2: return field.getcStrUIType();
        case 3: return field.getcStrDataType();
        case 4: return field.getMin();
        case 5: return field.getMax();
        case 6: return field.getDefault();
        case 7: return field.getcStrValidationType();
        case 8: return field.m_warning;
        case 9: return field.getPrefix();
        case 10: return field.getSuffix();
        case 11: return field.m_listFile;
        case 12: return digits(field.m_nFloating);
        // Any display value other than 1 shows the text 5317, matching storeCell, which stores 0
        // for every text but 5318.
        case 13: return text(field.m_display == 1 ? 5318 : 5317);
        case 14: return field.m_description;
        default: return CString();
    }
}

void CFmExtDefineListCtrl::choicesOf(const CFmExtensionElement& field, int col, CStringArray& choices) {
    choices.RemoveAll();
    switch (col) {
        case 2:
            // Kind 0 is not offered, so a field can be moved away from it here but not back to it.
            for (int ui = 1; ui <= 8; ++ui) choices.Add(CFmExtensionElement::uiTypeName(ui));
            break;
        case 3:
            if (!ZUB_CHECK_AS(L"FmExtDefineListCtrl", field.m_ui >= 0 && field.m_ui <= 8)) break;
            for (int code : codesOf(field.m_ui)) choices.Add(CFmExtensionElement::dataTypeName(code));
            break;
        case 4:
        case 5: {
            CFmExtensionList* list = field.getpList();
            if (list == nullptr) break;
            CStringArray names;
            list->getAllAttributes(names, 1);
            list->getPossAttributes(names, field.m_name);
            // The field's own name is left out, whatever its case, so that a field is not offered
            // itself as its minimum or maximum. A field without a list gets no choices.
            for (INT_PTR i = 0; i < names.GetSize(); ++i)
                if (names[i].CompareNoCase(field.m_name) != 0) choices.Add(names[i]);
            break;
        }
        case 7:
            for (UINT number : kValidationTexts) choices.Add(text(number));
            break;
        case 13:
            choices.Add(text(5317));
            choices.Add(text(5318));
            break;
        default: break;
    }
}

void CFmExtDefineListCtrl::storeCell(CFmExtensionElement& field, int col, const CString& value) {
    switch (col) {
        case 0: field.m_name = value; break;
        case 1: field.m_prompt = value; break;
        // UI kind and data type arrive as display words and go through setters; the plain text
        // columns are stored as typed.
        case 2: field.setUiType(value); break;
        case 3: field.setDataType(value); break;
        case 4: field.m_min = value; break;
        case 5: field.m_max = value; break;
        case 6: field.m_default = value; break;
        case 7:
            // Codes are recognised by comparing with the same message texts the drop-down was
            // filled from, ignoring case. Any unknown text, not only 5306, ends as 0.
            if (value.CompareNoCase(text(5308)) == 0) field.m_validation = 2;
            else if (value.CompareNoCase(text(5307)) == 0) field.m_validation = 1;
            else if (value.CompareNoCase(text(5338)) == 0) field.m_validation = 3;
            else field.m_validation = 0;
            break;
        case 8: field.m_warning = value; break;
        case 9: field.m_prefix = value; break;
        case 10: field.m_suffix = value; break;
        case 11: field.m_listFile = value; break;
        // An emptied cell is kept apart from a typed zero: "" stores -1, "0" stores 0.
        case 12: field.m_nFloating = value.IsEmpty() ? -1 : ZubFmAtoi(value); break;
        case 13: field.m_display = value.CompareNoCase(text(5318)) == 0 ? 1 : 0; break;
        case 14: field.m_description = value; break;
        default: break;
    }
}

int CFmExtDefineListCtrl::rename(CFmExtensionList& list, CFmExtensionElement& field, const CString& name) {
    // A hit on the field itself is not a clash, so ending the edit with the name unchanged gives 1
    // and leaves the list unmodified.
    if (const CFmExtensionElement* named = list.getAt(name)) return named == &field ? 1 : 0;
    CStringArray tags;
    QuorvelSpacePrefs::getCStringArrayMember(QuorvelSpacePrefs::kAttributeTags, tags, nullptr);
    int at = 0;
    // Stamp attribute tags share the name space with the fields, so a tag blocks the name even
    // when no field uses it.
    if (ZUB_strArrayHas(name, tags, at, 1)) return 0;
    CString upper = name;
    upper.MakeUpper();
    field.m_name = upper;
    list.setModified(1);
    return 2;
}

int CFmExtDefineListCtrl::compare(const CFmExtensionElement& a, const CFmExtensionElement& b, int col) {
    // Columns that hold codes or counts compare as numbers, so 2 digits sort before 10. The others
    // compare their cell text by character: in the minimum column "10" comes before "9".
    switch (col) {
        case 2: return sign(a.m_ui - b.m_ui);
        case 3: return sign(a.m_type - b.m_type);
        case 7: return sign(a.m_validation - b.m_validation);
        case 12: return sign(a.m_nFloating - b.m_nFloating);
        case 13: return sign(a.m_display - b.m_display);
        default: return sign(cellText(a, col).Compare(cellText(b, col)));
    }
}

// ---- the control ---------------------------------------------------------------------------------

CFmExtensionElement* CFmExtDefineListCtrl::fieldAt(int row) const {
    // The result may be null, and callers test it. The row is checked against the number of
    // fields, which can exceed the number of rows when FillList skipped empty entries.
    if (m_pFmList == nullptr || row < 0 || row >= m_pFmList->GetCount()) return nullptr;
    return reinterpret_cast<CFmExtensionElement*>(GetItemData(row));
}

void CFmExtDefineListCtrl::writeRow(int row, const CFmExtensionElement& field) {
    // Starts at 1 because column 0 is the item's own label, set by InsertItem or after a rename.
    for (int col = 1; col < kColumns; ++col) SetItemText(row, col, cellText(field, col));
}

void CFmExtDefineListCtrl::markModified() {
    // Two separate marks: the list's flag records that the definitions changed, the page's enables
    // the Apply button.
    if (m_pFmList != nullptr) m_pFmList->setModified(1);
    if (m_pPage != nullptr) m_pPage->SetModified(TRUE);
}


void CFmExtDefineListCtrl::InitColumns() {
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    // The position in kColumnTable is also the column number that the switches above use, so a
    // moved table entry needs the same move in each of them.
    for (int col = 0; col < kColumns; ++col) InsertColumn(col, text(kColumnTable[col].header), LVCFMT_LEFT, kColumnTable[col].width, col);
}

void CFmExtDefineListCtrl::FillList(CPropertyPage* page) {
    m_pPage = page;
    // Old rows go before the null test, so that a page without a list shows nothing and no row
    // keeps a pointer to a former field.
    DeleteAllItems();
    if (m_pFmList == nullptr) return;
    m_iAnzZeilen = 0;
    m_iAnzSpalten = kColumns;
    SetItemCount(m_pFmList->GetCount());
    for (int i = 0; i < m_pFmList->GetCount(); ++i) {
        CFmExtensionElement* field = m_pFmList->getAt(i);
        if (field == nullptr) continue;
        // The row counter, not i, is the insert position: if entry 1 of four is null, the others
        // become rows 0, 1 and 2 without a gap.
        const int row = InsertItem(m_iAnzZeilen, field->m_name);
        SetItemData(row, reinterpret_cast<DWORD_PTR>(field));
        writeRow(row, *field);
        ++m_iAnzZeilen;
    }
    Scroll(CSize(m_iScrollPosX, m_iScrollPosY));
    zubfmlist::selectFirstRow(*this);
}

int CFmExtDefineListCtrl::DoTheClick(const int&) {
    // While an in-place editor is active, no second one is opened.
    if (m_EditInList.m_bAktiv || m_pFmList == nullptr || m_iAktZeile < 0 || m_iAktZeile > m_pFmList->GetCount()) return 1;
    const CFmExtensionElement* field = fieldAt(m_iAktZeile);
    if (field == nullptr) return 0;
    switch (editorOf(m_iAktSpalte, field->m_ui, field->m_type)) {
        case kEditBox: {
            CString start = editText(*field, m_iAktSpalte);
            return EditString(start);
        }
        case kDropDown: {
            // The shown text is handed on so that the drop-down can open with the current entry
            // selected.
            CString start = GetItemText(m_iAktZeile, m_iAktSpalte);
            return SelectFromComboBox(start);
        }
        default: return 0;
    }
}

int CFmExtDefineListCtrl::FillComboBox(CComboBox& combo) {
    const CFmExtensionElement* field = fieldAt(m_iAktZeile);
    if (field == nullptr) return 0;
    CStringArray choices;
    choicesOf(*field, m_iAktSpalte, choices);
    for (INT_PTR i = 0; i < choices.GetSize(); ++i) combo.AddString(choices[i]);
    return combo.GetCount();
}

void CFmExtDefineListCtrl::SelectStringInComboBox(const CString& start) { zubfmlist::selectByKey(m_pComboInList, start); }

int CFmExtDefineListCtrl::ChangeStringByRowCol(int row, int col, CString value) {
    CFmExtensionElement* field = fieldAt(row);
    if (field == nullptr) return 0;
    storeCell(*field, col, value);
    markModified();
    // A new UI kind can alter what other cells of the row show, so the whole row is written again
    // from the field; any other column just shows the entered value.
    if (col == 2) writeRow(row, *field);
    else SetItemText(row, col, value);
    return 1;
}

void CFmExtDefineListCtrl::BeginLabelEdit(NMHDR*, LRESULT* pResult) {
    // Zero lets the list view start the label edit.
    if (pResult != nullptr) *pResult = 0;
}

void CFmExtDefineListCtrl::Endlabeledit(NMHDR* pNMHDR, LRESULT* pResult) {
    if (pResult != nullptr) *pResult = TRUE;
    const auto* info = reinterpret_cast<const NMLVDISPINFO*>(pNMHDR);
    const int row = info != nullptr ? info->item.iItem : -1;
    CFmExtensionElement* field = fieldAt(row);
    if (field == nullptr) return;
    CString typed;
    if (CEdit* edit = GetEditControl()) edit->GetWindowText(typed);
    // m_pFmList can be used without a test here, since fieldAt returns null when there is no list.
    const int renamed = rename(*m_pFmList, *field, typed);
    if (renamed == 0) AfxMessageBox(text(5320), MB_OK);
    else if (renamed == 2 && m_pPage != nullptr) m_pPage->SetModified(TRUE);
    // Shows the stored name, not the typed one: "width" appears as "WIDTH" after a rename, and
    // after a clash the old name returns.
    SetItemText(row, 0, field->m_name);
    // FALSE makes the control discard its own typed text; TRUE would put that text over the label
    // just set.
    if (pResult != nullptr) *pResult = FALSE;
}

void CFmExtDefineListCtrl::Columnclick(NMHDR* pNMHDR, LRESULT* pResult) {
    zubfmlist::sortByClickedColumn(*this, pNMHDR, pResult, compareRows);
}

void CFmExtDefineListCtrl::Itemchanged(NMHDR*, LRESULT* pResult) {
    if (pResult != nullptr) *pResult = 0;
}
