// What the Space description page and the writing of designations use of the spaces
// application's user-interface state: the tool mode, the selected spaces and space groups, the
// numbers of new spaces of the routes from AEC spaces and from polylines, and the creation of
// new spaces. Kavrax gives them over its user-interface object; a test program may give its own.
#pragma once

#include "AcDbArrays.h"

namespace zubpage {

int toolMode();
void setToolMode(int mode);
AcDbObjectIdArray& selectedSpaces();
AcDbObjectIdArray& selectedGroups();
// The objects that the options sheet's next action works on (the target space group first).
AcDbObjectIdArray& actionTargets();
int numAecSpacesToConvert();
int numGeometries();
// In the creating modes (9, 10, 23, 24): the spaces of the room-finding result, or of the AEC
// spaces to convert and the polyline geometries, appended to the selected spaces, and the mode
// moved on; 1 when made, -1 when that failed (mode -1). 0 in any other mode.
int createSpacesOnApply();

}  // namespace zubpage
