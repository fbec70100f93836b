/*
 * Ties the shared designation list to the room designations and their current id, and sorts by
 * name after each filling; selecting and renaming run in the base class.
 */
#include "CRaumbezListCtrl.h"

#include "CRaumbez_Common.h"
#include "propertypage1_state.h"

namespace {

AcRxClass* entryClass() { return ArchCRaumbezeichnung::desc(); }

const ZUB_CDesignationListCtrl::Kind kRoomDesignations = {
    &entryClass,       &ArchCRaumbezeichnung::getDictionaryName, &ArchCRaumbezeichnung::getIdSTANDARD, 5137, 2,
    &g_idRaumbezeichnung, L"CRaumbezListCtrl"};

}  // namespace

CRaumbezListCtrl::CRaumbezListCtrl() : ZUB_CDesignationListCtrl(kRoomDesignations) {}

void CRaumbezListCtrl::FillList(CWnd* page) {
    ZUB_CDesignationListCtrl::FillList(page);
    sortRows(&CRaumbezListCtrl::CompareItems);
}

// Static as a list-view callback, so it passes the class itself.
int CALLBACK CRaumbezListCtrl::CompareItems(LPARAM data1, LPARAM data2, LPARAM argument) {
    return compareEntries(data1, data2, argument, entryClass());
}
