// What the two FM lists of the FM-Data page do alike: a drop-down entry chosen by its text up to
// the first comma, the rows sorted by a clicked column with the shared sort statics, and the
// first row selected.
#pragma once

#include "CEditableListCtrl.h"
#include "CString.h"

namespace zubfmlist {

inline void selectFirstRow(CListCtrl& list) {
    if (list.GetItemCount() == 0) return;
    list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.EnsureVisible(0, FALSE);
}

// Selects the first entry of the open drop-down whose text up to its first comma is `key`.
inline void selectByKey(CComboBox* combo, const CString& key) {
    if (combo == nullptr) return;
    for (int i = 0; i < combo->GetCount(); ++i) {
        CString entry;
        combo->GetLBText(i, entry);
        const int comma = entry.Find(L',');
        if ((comma < 0 ? entry : entry.Left(comma)) == key) {
            combo->SetCurSel(i);
            return;
        }
    }
}

// A second click on the same column reverses the order.
inline void sortByClickedColumn(ZUB_CEditableListCtrl& list, NMHDR* pNMHDR, LRESULT* pResult, PFNLVCOMPARE compare) {
    const int col = reinterpret_cast<const NMLISTVIEW*>(pNMHDR)->iSubItem;
    if (col == ZUB_CEditableListCtrl::m_iLastSort) ZUB_CEditableListCtrl::m_iSortierung = -ZUB_CEditableListCtrl::m_iSortierung;
    ZUB_CEditableListCtrl::m_iLastSort = col;
    list.SortItems(compare, static_cast<DWORD_PTR>(col));
    selectFirstRow(list);
    if (pResult != nullptr) *pResult = 0;
}

}  // namespace zubfmlist
