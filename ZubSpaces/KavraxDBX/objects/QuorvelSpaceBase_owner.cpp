// The room or hierarchy node that refers to an object, through the run-time object's lookups.
#include "QuorvelSpaceBase.h"

#include "ZubSpacesApp.h"

AcDbObjectId QuorvelSpaceBase::getIdBasisFrom(const AcDbObjectId& id) {
    constexpr int kAnyReference = 22;
    AcDbObjectId owner;
    for (const wchar_t* key : {L"ZUB_RAUM", L"ZUB_HIER"}) {
        AcDbObjectIdArray objects;
        GetAppFromDbx().getArrayOfAllObjects(key, objects, nullptr);
        CZubAecSpacesApp::FindByIdInArray(objects, id, owner, kAnyReference);
        if (!owner.isNull()) break;
    }
    return owner;
}
