// The drawing the host's AEC commands work on.
#pragma once

#include "AcGePoint3d.h"
#include "adsdef.h"

class AcDbDatabase;

namespace aeccmd {

// The working drawing with its standard AEC content (made when missing); throws a
// std::runtime_error naming what failed when there is no drawing or the content cannot be made.
AcDbDatabase* workingDrawing();
// A point typed in the current UCS, in world coordinates.
AcGePoint3d toWorld(const ads_point p);

}  // namespace aeccmd
