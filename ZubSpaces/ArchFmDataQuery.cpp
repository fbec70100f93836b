/*
 * Registers the runtime class and tests a drawing for the property set definition "Spaces".
 */
#include "ArchFmDataQuery.h"

#include "AecPropertySets.h"
#include "rxclass.h"

ACRX_NO_CONS_DEFINE_MEMBERS(ArchFmDataQuery, AcRxObject)

bool checkPsetAndLists(AcDbDatabase* pDb) {
    AcDbObjectId definition;
    return pDb != nullptr && aecFindStyle(pDb, kAecPropertySetDefs, L"Spaces", definition) == Acad::eOk;
}
