// What the Space description page and the writing of designations use of the spaces
// application's user-interface state: the tool mode, the selected spaces and space groups, the
// numbers of new spaces of the routes from AEC spaces and from polylines, and the two creation
// routines. Kavrax gives them over its user-interface object; a test program may give its own.
#pragma once

#include "AcDbArrays.h"

namespace zubpage {

int toolMode();
void setToolMode(int mode);
AcDbObjectIdArray& selectedSpaces();
AcDbObjectIdArray& selectedGroups();
int numAecSpacesToConvert();
int numGeometries();
// Spaces of the room-finding result; appended to the selected spaces. 0 on failure.
int createSpaces();
// Spaces of the AEC spaces to convert and of the polyline geometries; appended likewise.
int createSpacesFromAecSpaces();

}  // namespace zubpage
