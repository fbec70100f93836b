/*
 * Adapts the shared designation list control to floor coverings: a constant table supplies their
 * class, dictionary, STANDARD lookup and current id, and the rows are sorted by the shared
 * comparison once the base class has filled them.
 */
#include "CBelagListCtrl.h"

#include "CBodenbelag_Common.h"
#include "propertypage1_state.h"

namespace {

AcRxClass* entryClass() { return ArchCBodenbelag::desc(); }

const ZUB_CDesignationListCtrl::Kind kFloorCoverings = {
    &entryClass,       &ArchCBodenbelag::getDictionaryName, &ArchCBodenbelag::getIdSTANDARD, 5105, 4,
    &g_idBodenbelag, L"CBelagListCtrl"};

}  // namespace

CBelagListCtrl::CBelagListCtrl() : ZUB_CDesignationListCtrl(kFloorCoverings) {}

void CBelagListCtrl::FillList(CWnd* page) {
    ZUB_CDesignationListCtrl::FillList(page);
    sortRows(&CBelagListCtrl::CompareItems);
}

int CALLBACK CBelagListCtrl::CompareItems(LPARAM data1, LPARAM data2, LPARAM argument) {
    return compareEntries(data1, data2, argument, entryClass());
}
