// The outline of a room of the older element model, a chain of separate lines and arcs in one
// room list of their "PLAVEX-ARCH" data, drawn as one closed polyline on the layer "Z__29".
#pragma once

#include "AcDbArrays.h"
#include "AcDbObjectId.h"

#ifndef KAVRAX_EXPORT
#define KAVRAX_EXPORT
#endif

// 1 when a closed polyline was made through the room list that `element` belongs to, its id in
// `result`; 0 otherwise, `result` untouched. A list whose elements do not form one closed chain
// gives 0 and a line on the command line naming the list. With `members` given, the elements of
// the list are written there in chain order when the polyline was made or the list refused.
KAVRAX_EXPORT int makePolylineFromLines(AcDbObjectId& result, const AcDbObjectId& element,
                                        AcDbObjectIdArray* members = nullptr);
