// Placing the plan outlines of mass elements and structural members.
#pragma once

#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "AecGe.h"
#include "adesk.h"

class AcDbEntity;
class AcDbExtents;
class AcGiWorldDraw;

// Stretches the ring to `width` by `depth` and centres its extents on the origin. Arcs keep
// their bulges (exact when both directions are scaled alike). eInvalidInput when the ring has no
// extent in one direction.
Acad::ErrorStatus aecFitOutline(AecGeRing& ring, double width, double depth);
// Moves the ring from a plane's own coordinates into world plan coordinates: (u, v) goes to the
// plan position of origin + u * xAxis + v * yAxis.
void aecPlaceOutline(AecGeRing& ring, const AcGePoint3d& origin, const AcGeVector3d& xAxis, const AcGeVector3d& yAxis);
// Draws the plan outline of a mass element or a structural member (aecPlanOutline) at its
// height; nothing for an entity without one. Always true.
Adesk::Boolean aecDrawPlanOutline(const AcDbEntity* entity, AcGiWorldDraw* mode);
// The box of the plan outline (aecPlanOutline) from its height up by `height`; eInvalidExtents
// for an entity without one.
Acad::ErrorStatus aecPlanOutlineExtents(const AcDbEntity* entity, double height, AcDbExtents& extents);
