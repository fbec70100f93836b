// The outline polyline of a room, as the FM values use it: the first bounding object of a room
// that follows at least one AEC space whose first has a room type, when it is a lightweight
// polyline. Null for anything else (a hierarchy, a room bounded by walls, ...).
#pragma once

#include "AcDbObjectId.h"

class QuorvelSpaceBase;

AcDbObjectId ZubFmOutlinePolyline(QuorvelSpaceBase* space);
