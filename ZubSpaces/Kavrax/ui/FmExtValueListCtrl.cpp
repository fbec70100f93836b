/*
 * Shows one row per FM field and writes what the user enters back into the field list. FillList
 * lets the readable objects merge their values into m_pFmList and stores each shown field's
 * pointer as its row's item data, from which later steps get the field back. DoTheClick decides by
 * the field's m_ui whether a click changes the value at once or opens an edit field or a
 * drop-down; FillComboBox supplies the drop-down's entries and ChangeStringByRowCol stores a new
 * text. m_pFmList must be set before FillList, and its fields must outlive the rows.
 */
#include "FmExtValueListCtrl.h"

#include "FmExtListCommon.h"

#include "AcDbObjectPointer.h"
#include "CFmExtData.h"
#include "CFmExtensionElement.h"
#include "CFmExtensionList.h"
#include "CPropertyPage.h"
#include "PDB_Error.h"
#include "QuorvelSpaceBase.h"
#include "ZubFileUtils.h"
#include "ZubSpacesApp.h"
#include "ZubSpacesUtil.h"
#include "collArray.h"
#include "winkeys.h"
#include "detail/ZubCheck.h"

namespace {

CString text(UINT number) { return CString(KavrinGetMessage(number)); }
// The same text is shown for differing values, offered in the drop-down and compared with what
// comes back, so these places must share one source.
CString varies() { return text(5004); }

// Message numbers in column order, which must match the cases of cellText, or a heading stands
// over another column's text.
constexpr UINT kHeaders[CFmExtValueListCtrl::kColumns] = {5283, 5284, 5286, 5288, 5292, 5285};
constexpr int kFixedWidth = 100;

bool isVariableList(const CFmExtensionElement& field) {
    return field.m_ui == CFmExtensionElement::kAutoAttribute && field.m_type == 62;
}

CFmExtAutoAttribute* choiceData(const CFmExtensionElement& field) {
    return isVariableList(field) ? dynamic_cast<CFmExtAutoAttribute*>(field.getpData()) : nullptr;
}

bool offersChoice(const CFmExtensionElement& field) {
    const CFmExtAutoAttribute* data = choiceData(field);
    return data != nullptr && data->getbVariable() != 0;
}

int sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// SortItems passes the item data of two rows, here field pointers. Cells are compared as text, so
// "10" comes before "9". The result is cut to -1, 0 or 1 before m_iSortierung gives it its
// direction. Column -1 means the last one sorted.
int CALLBACK compareRows(LPARAM a, LPARAM b, LPARAM col) {
    const auto* fa = reinterpret_cast<const CFmExtensionElement*>(a);
    const auto* fb = reinterpret_cast<const CFmExtensionElement*>(b);
    const int column = static_cast<int>(col) == -1 ? ZUB_CEditableListCtrl::m_iLastSort : static_cast<int>(col);
    const int order = CFmExtValueListCtrl::cellText(*fa, column).Compare(CFmExtValueListCtrl::cellText(*fb, column));
    return sign(order) * ZUB_CEditableListCtrl::m_iSortierung;
}

}  // namespace

// ---- what the cells show ------------------------------------------------------------------------

CString CFmExtValueListCtrl::valueText(const CFmExtensionElement& field) {
    const CFmExtData* data = field.getpData();
    if (data == nullptr) return CString();
    return data->getbUnicValue() ? field.getcStrValue(0) : varies();
}

// A level from 1 to 3 sets how many exclamation marks stand on each side: level 2 with the limits
// 0 and 10 gives "!! [0 ... 10] !!". Other levels show nothing.
CString CFmExtValueListCtrl::inspectionText(const CFmExtensionElement& field) {
    if (field.m_validation < 1 || field.m_validation > 3) return CString();
    const CString mark(L'!', field.m_validation);
    CString shown;
    shown.Format(L"%s [%s ... %s] %s", mark.GetString(), field.getMin().GetString(), field.getMax().GetString(),
                 mark.GetString());
    return shown;
}

CString CFmExtValueListCtrl::cellText(const CFmExtensionElement& field, int col) {
    switch (col) {
        case 0: return field.m_prompt;
        case 1: return valueText(field);
        case 2: return field.m_name;
        case 3: return field.getcStrDataType();
        case 4: return inspectionText(field);
        case 5: return field.m_description;
        default: return CString();
    }
}

bool CFmExtValueListCtrl::shownByDefault(CFmExtensionElement& field) {
    switch (field.m_ui) {
        case CFmExtensionElement::kAutoValue:
        case CFmExtensionElement::kAutoRectangle:
        case CFmExtensionElement::kCalculator: return false;
        case CFmExtensionElement::kAutoAttribute: return offersChoice(field);
        default: return true;
    }
}

// The array is emptied first, so an early return leaves no values. The result is what
// ZubReadTextFile returned, not the number of values kept, so the callers here go by the array's
// size.
int CFmExtValueListCtrl::readListFile(const CFmExtensionElement& field, CStringArray& values) {
    values.RemoveAll();
    CString folder;
    if (!ZUB_CHECK_AS(L"FmExtValueListCtrl", CFmExtensionList::getPath(folder))) return 0;
    if (field.m_listFile.IsEmpty()) return 0;
    CStringList lines;
    const int read = ZubReadTextFile(folder + L"\\" + field.m_listFile, lines);
    for (POSITION pos = lines.GetHeadPosition(); pos != nullptr;) {
        const CString& line = lines.GetNext(pos);
        if (!line.IsEmpty() && line[0] != L'#') values.Add(line);
    }
    return read;
}

int CFmExtValueListCtrl::cycleText(CFmExtensionElement& field) {
    CFmExtData* data = field.getpData();
    if (data == nullptr) return 0;
    CStringArray values;
    readListFile(field, values);
    // Both the field and its data must call the value common; otherwise the text for differing
    // values goes in front as an entry of its own and counts as the current one.
    const bool unique = field.getbUnicValue() != 0 && data->getbUnicValue() != 0;
    if (!unique) values.InsertAt(0, varies());
    if (values.GetSize() == 0) return 0;
    int at = -1;
    const CString current = unique ? field.getcStrValue(1) : varies();
    // The remainder wraps past the end: with two entries and the second current, (1 + 1) % 2 gives
    // 0, the first. With differing values and an empty file the list holds one entry, (0 + 1) % 1
    // gives 0, and the test below leaves the values as they are.
    const int next = ZUB_strArrayHas(current, values, at, 1) ? (at + 1) % static_cast<int>(values.GetSize()) : 0;
    if (!unique && values[next].CompareNoCase(varies()) == 0) {
        data->setbUnicValue(0);
        return 0;
    }
    field.setValue(values[next]);
    data->setbUnicValue(1);
    return 1;
}

// ---- the control ----------------------------------------------------------------------------------

CFmExtensionElement* CFmExtValueListCtrl::fieldAt(int row) const {
    // Sorting moves rows, so a row number is no index into m_pFmList; the pointer in the item data
    // identifies the field. The range checks keep GetItemData to rows that exist.
    if (m_pFmList == nullptr || row < 0 || row >= m_pFmList->GetCount() || row >= GetItemCount()) return nullptr;
    return reinterpret_cast<CFmExtensionElement*>(GetItemData(row));
}

void CFmExtValueListCtrl::markModified() {
    if (m_pFmList != nullptr) m_pFmList->setModified(1);
    if (m_pPage != nullptr) m_pPage->SetModified(TRUE);
}

void CFmExtValueListCtrl::InitColumns() {
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    CRect window;
    GetWindowRect(&window);
    for (int col = 0; col < kColumns; ++col)
        InsertColumn(col, text(kHeaders[col]), LVCFMT_LEFT, col < 5 ? kFixedWidth : window.Width() - 390, col);
}

void CFmExtValueListCtrl::FillList(CPropertyPage* page, const AcDbObjectIdArray& objects, bool showAll) {
    m_pPage = page;
    // The rows go before init() touches the field list, since they carry bare pointers to its
    // fields.
    DeleteAllItems();
    if (m_pFmList == nullptr) return;
    m_pFmList->init();
    m_iAnzZeilen = 0;
    m_iAnzSpalten = kColumns;
    for (int i = 0; i < objects.length(); ++i) {
        if (objects[i].isNull()) continue;
        AcDbObjectPointer<QuorvelSpaceBase> object(objects[i], AcDb::kForRead);
        if (object.openStatus() != Acad::eOk) continue;
        m_pFmList->setbUnicValue(i == 0 ? 1 : 0);
        object->setToFmExtList(m_pFmList);
    }
    for (int i = 0; i < m_pFmList->GetCount(); ++i) {
        CFmExtensionElement* field = m_pFmList->getAt(i);
        if (field == nullptr) continue;
        // Runs before the filter, because shownByDefault asks this same data whether there is a
        // choice.
        if (CFmExtAutoAttribute* data = choiceData(*field)) data->checkIfList();
        if (!showAll && !shownByDefault(*field)) continue;
        // The returned index is used from here on, as a list with a sorting style may place the
        // row elsewhere.
        const int row = InsertItem(m_iAnzZeilen, field->m_prompt);
        SetItemData(row, reinterpret_cast<DWORD_PTR>(field));
        for (int col = 1; col < kColumns; ++col) SetItemText(row, col, cellText(*field, col));
        ++m_iAnzZeilen;
    }
    Scroll(CSize(m_iScrollPosX, m_iScrollPosY));
    zubfmlist::selectFirstRow(*this);
}

int CFmExtValueListCtrl::DoTheClick(const int& bKlick) {
    if (m_EditInList.m_bAktiv || m_pFmList == nullptr || m_iAktZeile < 0 || m_iAktZeile > m_pFmList->GetCount()) return 1;
    CFmExtensionElement* field = fieldAt(m_iAktZeile);
    if (field == nullptr || m_iAktSpalte != 1) return 0;
    CString start = field->getcStrValue(1);
    switch (field->m_ui) {
        case CFmExtensionElement::kClick: {
            // This kind of field changes its value on the spot, so a call with bKlick 0 must leave
            // it alone.
            if (!bKlick) return 0;
            int changed = 0;
            if (field->m_type == CFmExtensionElement::kBoolean) {
                if (auto* yesNo = dynamic_cast<CFmExtDataBoolean*>(field->getpData())) {
                    yesNo->switchValue();
                    changed = 1;
                }
            } else if (field->m_type == CFmExtensionElement::kString && field->getpData() != nullptr) {
                changed = cycleText(*field);
            }
            if (changed) markModified();
            SetItemText(m_iAktZeile, 1, valueText(*field));
            return 0;
        }
        case CFmExtensionElement::kEditbox: return EditString(start);
        case CFmExtensionElement::kComboBox: return SelectFromComboBox(start);
        case CFmExtensionElement::kAutoAttribute:
            if (!isVariableList(*field)) return 0;
            if (offersChoice(*field)) SelectFromComboBox(start);
            return 1;
        default: return 0;
    }
}

int CFmExtValueListCtrl::FillComboBox(CComboBox& combo) {
    const CFmExtensionElement* field = fieldAt(m_iAktZeile);
    if (field == nullptr || m_iAktSpalte != 1) return 0;
    if (field->m_ui == CFmExtensionElement::kComboBox && !field->m_listFile.IsEmpty()) {
        CStringArray values;
        readListFile(*field, values);
        for (INT_PTR i = 0; i < values.GetSize(); ++i) combo.AddString(values[i]);
        const CFmExtData* data = field->getpData();
        // Index 0 puts the text for differing values on top, so the user can leave each object its
        // own.
        if (data != nullptr && !data->getbUnicValue()) combo.InsertString(0, varies());
    } else if (const CFmExtAutoAttribute* data = choiceData(*field)) {
        const CStringArray& choices = data->getChoices();
        // InsertString at a given index keeps the order of the choices even in a sorted combo box,
        // while AddString follows the box's sort style.
        for (INT_PTR i = 0; i < choices.GetSize(); ++i) combo.InsertString(static_cast<int>(i), choices[i]);
    }
    return combo.GetCount();
}

void CFmExtValueListCtrl::SelectStringInComboBox(const CString& start) { zubfmlist::selectByKey(m_pComboInList, start); }

int CFmExtValueListCtrl::ChangeStringByRowCol(int row, int col, CString value) {
    CFmExtensionElement* field = fieldAt(row);
    if (field == nullptr) return 0;
    if (col != 1) return 1;
    CFmExtData* data = field->getpData();
    if (field->m_ui == CFmExtensionElement::kEditbox || field->m_ui == CFmExtensionElement::kComboBox) {
        if (data != nullptr) {
            // Getting the text for differing values back means no common value was given, so the
            // objects keep their own and the page is not marked as modified. Any other text
            // becomes the common value.
            if (!data->getbUnicValue() && value.CompareNoCase(varies()) == 0) {
                data->setbUnicValue(0);
            } else {
                data->setbUnicValue(1);
                field->setValue(value);
                markModified();
            }
        }
        SetItemText(row, 1, valueText(*field));
    } else if (offersChoice(*field)) {
        field->setValue(value);
        markModified();
        SetItemText(row, 1, value);
    } else {
        SetItemText(row, 1, value);
    }
    return 1;
}

void CFmExtValueListCtrl::tabPressed() {
    if (m_iAktZeile < 0 || m_iAktZeile >= m_iAnzZeilen || m_iAktSpalte < 0 || m_iAktSpalte >= m_iAnzSpalten) return;
    // GetKeyState is negative while the key is held down, so left Shift with Tab goes up and Tab
    // alone goes down.
    tabPressed(GetKeyState(VK_LSHIFT) < 0 ? eUp : eDown);
}

void CFmExtValueListCtrl::BeginLabelEdit(NMHDR*, LRESULT* pResult) {
    // TRUE stops the list's own label editing, which would work on column 0, the prompt.
    if (pResult != nullptr) *pResult = TRUE;
}

void CFmExtValueListCtrl::Endlabeledit(NMHDR*, LRESULT* pResult) {
    if (pResult != nullptr) *pResult = 0;
}

void CFmExtValueListCtrl::Itemchanged(NMHDR*, LRESULT* pResult) {
    if (pResult != nullptr) *pResult = 0;
}

void CFmExtValueListCtrl::Columnclick(NMHDR* pNMHDR, LRESULT* pResult) {
    zubfmlist::sortByClickedColumn(*this, pNMHDR, pResult, compareRows);
}
