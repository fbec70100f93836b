// The export command's removal of the program's own objects from a drawing.
#pragma once

#include "AcDbArrays.h"

#ifndef MELVOR_EXPORT
#define MELVOR_EXPORT
#endif

class AcDbDatabase;

// For every block of the drawing (model space, paper spaces, block definitions): proxies of the
// program's classes ("ARCH..." DXF names) are erased; rooms and room hierarchies are exploded into
// plain entities, which are appended to their block in the order they came; partial spaces are
// noted. Then the rooms and hierarchies are erased, and the partial spaces (those their rooms did
// not take with them), whose ids are all appended to erasedPartialSpaces.
MELVOR_EXPORT void stripCustomObjects(AcDbDatabase* db, AcDbObjectIdArray& erasedPartialSpaces);
