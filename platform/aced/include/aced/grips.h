// Grip edits: moving an entity's grip point, as the user drags a grip in the drawing.
//
// The script reaches it through the host command GRIPEDIT (global name GRIP_STRETCH, the name
// the editor reactors hear, as for the host's own grip stretch):
//   Select object to grip:   a handle ("#2F") or a point on the entity (acedentsel.h)
//   Specify grip point:      a point at a grip of the entity (the nearest grip within
//                            a few pick boxes); another point asks again
//   Specify stretch point:   the grip's new place; "@dx,dy" gives a displacement from the grip
// Enter at the first prompt ends the command; Esc cancels it. Example: GRIPEDIT #2F 10,0 @2,0
// moves the end (10, 0) of line 2F by 2 in x.
#pragma once

#include <optional>

#include "AcDbArrays.h"
#include "AcDbObjectId.h"
#include "AcGeArrays.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "acadstrc.h"
#include "acdb.h"

namespace aced::grips {

// The entity's grip points (world); empty when it has none or cannot be opened.
AcGePoint3dArray gripPoints(AcDbObjectId entity);

// The index of the grip nearest to the world point when it lies within maxDistance.
std::optional<int> gripNear(AcDbObjectId entity, const AcGePoint3d& worldPoint, double maxDistance);

// Moves the grip by the offset (world): the entity is opened for write, moveGripPointsAt is
// called and the entity closed. The entity's status (eNotApplicable for entities without
// grips), or the opening's.
Acad::ErrorStatus moveGrip(AcDbObjectId entity, int index, const AcGeVector3d& offset);

// The object snap points of one mode (world), picked near pickPoint with lastPoint as the
// point the snap starts from (perpendicular).
AcGePoint3dArray snapPoints(AcDbObjectId entity, AcDb::OsnapMode mode, const AcGePoint3d& pickPoint,
                            const AcGePoint3d& lastPoint = AcGePoint3d::kOrigin);

}  // namespace aced::grips
