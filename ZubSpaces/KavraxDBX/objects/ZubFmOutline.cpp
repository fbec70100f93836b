/*
 * Picks a room's outline from its first bounding object, provided the room's first space has a
 * type.
 */
#include "ZubFmOutline.h"

#include "AcDbObjectPointer.h"
#include "AcDbPolyline.h"
#include "QuorvelSpace.h"
#include "ZubFmRoomAccess.h"
#include "AcDbObject.h"

AcDbObjectId ZubFmOutlinePolyline(QuorvelSpaceBase* space) {
    if (space == nullptr || QuorvelSpace::cast(space) == nullptr) return AcDbObjectId::kNull;
    const AcDbObjectIdArray bounding = space->getObjectIdArrayMember(static_cast<QuorvelSpaceBase::eObjectIdArrayMember>(0));
    if (bounding.isEmpty() || !ZubFmRooms().firstSpaceHasType(space)) return AcDbObjectId::kNull;
    // Opening through the typed pointer is also the type test: another kind of object fails to
    // open and gives null.
    const AcDbObjectPointer<AcDbPolyline> polyline(bounding[0], AcDb::kForRead);
    return polyline.openStatus() == Acad::eOk ? bounding[0] : AcDbObjectId::kNull;
}
