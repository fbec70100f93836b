/*
 * Shows the named entries of one dictionary; a Kind supplies the class, dictionary, column title
 * and current id that differ between lists. insertRows puts each entry's id into the item data,
 * and sorting, renaming and selecting go back to the drawing through it. Itemchanged copies the
 * chosen row's id into the current id, while selectCurrent goes the other way, from that id to a
 * row. Both need a page, which FillList sets.
 */
#include "DesignationListCtrl.h"

#include "AcDbObjectPointer.h"
#include "ArchCBasisNOD.h"
#include "PDB_Error.h"
#include "ZubSpacesApp.h"
#include "commctrl.h"
#include "propertypage1_state.h"
#include "detail/ZubCheck.h"

namespace {

AcDbObjectId idFromData(LPARAM data) {
    AcDbObjectId id;
    id.setFromOldId(static_cast<Adesk::IntPtr>(data));
    return id;
}

// The entry of `id` as an ArchCBasisNOD of exactly the kind's class (or one derived from it).
bool isOfClass(const AcDbObject* object, AcRxClass* entryClass) {
    return object != nullptr && entryClass != nullptr && object->isKindOf(entryClass);
}

}  // namespace

ZUB_CDesignationListCtrl::ZUB_CDesignationListCtrl(const Kind& kind) : m_kind(kind) {
    m_iScrollPosX = 0;
    m_iScrollPosY = 0;
    m_idAktuell = AcDbObjectId::kNull;
}

bool ZUB_CDesignationListCtrl::isEntry(const AcDbObject* object) const { return isOfClass(object, m_kind.entryClass()); }

void ZUB_CDesignationListCtrl::InitColumns() {
    CRect window;
    GetWindowRect(&window);
    InsertColumn(0, KavrinGetMessage(m_kind.columnTitle), LVCFMT_LEFT, window.Width() - 22);
}

int ZUB_CDesignationListCtrl::insertRows() {
    DeleteAllItems();
    AcDbObjectIdArray ids;
    ArchCBasisNOD::getArrayOfAllObjects(ids, m_kind.dictionaryName(), 0, nullptr);
    // The row appears when the kind's bit is set in the mask: with bit 2, a mask of 3 shows it and
    // a mask of 1 does not. Its item data 0 becomes a null id, by which the handlers recognize it,
    // and it is not counted in the result.
    if ((g_iVariesMask & m_kind.variesBit) != 0) {
        const int row = InsertItem(GetItemCount(), KavrinGetMessage(5004));
        SetItemData(row, 0);
    }
    int rows = 0;
    for (int i = 0; i < ids.length(); ++i) {
        AcDbObjectPointer<ArchCBasisNOD> entry;
        // The order matters: a null id is never opened, and the class is tested only on an entry
        // that did open.
        if (!ZUB_CHECK_AS(m_kind.source, !(ids[i].isNull() || entry.open(ids[i], AcDb::kForRead) != Acad::eOk || !isEntry(entry.object())))) continue;
        const int row = InsertItem(GetItemCount(), entry->getcStrUnicName());
        SetItemData(row, static_cast<DWORD_PTR>(ids[i].asOldId()));
        addCells(row, entry.object());
        ++rows;
    }
    Scroll(CSize(m_iScrollPosX, m_iScrollPosY));
    return rows;
}

void ZUB_CDesignationListCtrl::FillList(CWnd* page) {
    m_pPage = page;
    insertRows();
}

void ZUB_CDesignationListCtrl::sortRows(PFNLVCOMPARE compare) { SortItems(compare, 0); }

int ZUB_CDesignationListCtrl::compareEntries(LPARAM data1, LPARAM data2, LPARAM argument, AcRxClass* entryClass) {
    // -1 stands for the column sorted last; columns other than 0 have no order here and compare as
    // equal.
    if (argument == -1) argument = m_iLastSort;
    if (argument != 0) return 0;
    AcDbObjectPointer<ArchCBasisNOD> first(idFromData(data1), AcDb::kForRead);
    AcDbObjectPointer<ArchCBasisNOD> second(idFromData(data2), AcDb::kForRead);
    if (first.openStatus() != Acad::eOk || second.openStatus() != Acad::eOk) return 0;
    if (!isOfClass(first.object(), entryClass) || !isOfClass(second.object(), entryClass)) return 0;
    // Case-sensitive by character code: digits before capitals before small letters.
    return first->getcStrUnicName().Compare(second->getcStrUnicName());
}

void ZUB_CDesignationListCtrl::selectCurrent() {
    if (m_pPage == nullptr) return;
    selectFromId(*m_kind.current);
}

void ZUB_CDesignationListCtrl::BeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult) {
    const auto* info = reinterpret_cast<NMLVDISPINFO*>(pNMHDR);
    const AcDbObjectId id = idFromData(info->item.lParam);
    // Neither the " varies" row nor STANDARD is renamed.
    *pResult = (id.isNull() || id == m_kind.idStandard(nullptr)) ? 1 : 0;
}

void ZUB_CDesignationListCtrl::Endlabeledit(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;  // the list view never takes the typed text itself
    const auto* info = reinterpret_cast<NMLVDISPINFO*>(pNMHDR);
    // Escape ends the editing without a text: nothing is renamed.
    if (info->item.pszText == nullptr) return;
    CString text;
    // The edit box is asked first; the notification's text serves when there is none.
    if (CEdit* edit = GetEditControl()) edit->GetWindowText(text);
    else text = info->item.pszText;
    m_idAktuell = idFromData(info->item.lParam);
    if (m_idAktuell.isNull()) return;
    AcDbObjectPointer<ArchCBasisNOD> entry(m_idAktuell, AcDb::kForWrite);
    if (entry.openStatus() != Acad::eOk || !isEntry(entry.object())) {
        // The row keeps the name that the drawing holds.
        ZubInternalError(0, m_kind.source, __LINE__);
        return;
    }
    entry->setcStrUnicName(text);
    // Read back so that the cell shows the name the entry now holds.
    text = entry->getcStrUnicName();
    entry.close();
    SetItemText(info->item.iItem, 0, text);
}

void ZUB_CDesignationListCtrl::Itemchanged(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    if (m_pPage == nullptr) return;
    const auto* change = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    // Stored before the callback runs, so the page already finds the new current id.
    m_idAktuell = idFromData(change->lParam);
    *m_kind.current = m_idAktuell;
    if (m_selected != nullptr) m_selected(m_pPage);
}
