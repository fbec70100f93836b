#include "ZubFmOutline.h"

#include "AcDbPolyline.h"
#include "QuorvelSpace.h"
#include "ZubFmRoomAccess.h"
#include "AcDbObject.h"

AcDbObjectId ZubFmOutlinePolyline(QuorvelSpaceBase* space) {
    if (space == nullptr || QuorvelSpace::cast(space) == nullptr) return AcDbObjectId::kNull;
    const AcDbObjectIdArray bounding = space->getObjectIdArrayMember(static_cast<QuorvelSpaceBase::eObjectIdArrayMember>(0));
    if (bounding.isEmpty() || !ZubFmRooms().firstSpaceHasType(space)) return AcDbObjectId::kNull;
    AcDbObject* obj = nullptr;
    if (acdbOpenAcDbObject(obj, bounding[0], AcDb::kForRead) != Acad::eOk || obj == nullptr) return AcDbObjectId::kNull;
    const bool isPolyline = AcDbPolyline::cast(obj) != nullptr;
    obj->close();
    return isPolyline ? bounding[0] : AcDbObjectId::kNull;
}
