// Line types and layers of the working database.
//
// Line type names: "AUSGEZOGEN" and "CONTINUOUS", "VERDECKT" and "HIDDEN" name the same line
// type in German and English; names are compared without regard to case, and a name of one pair
// stands in for the other. Missing line types are loaded from the host's line type file "ACAD".
#pragma once

#include "AcDbObjectId.h"
#include "adesk.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

// The id of the line type `name` in the working database. When the drawing lacks it, its
// translation is taken; when that is missing too, the name (else its translation) is loaded from
// "ACAD". A null or empty name, or one that nothing supplies, gives "CONTINUOUS" (else
// "AUSGEZOGEN"). The null id, reported with the name, when there is no working database, the
// line type table cannot be opened or none of these line types exists.
DORVAN18_EXPORT AcDbObjectId ZUB_GetLinetypeId(const ACHAR* name);

// Makes sure the layer `name` exists in the working database with colour index `color` (-1: by
// layer, stored as 256) and the line type `linetype` (null or empty: an existing layer keeps its
// own, a new one takes that of layer "0"); with `makeCurrent` not 0 the layer is also thawed,
// unlocked, switched on and made the current layer. An existing layer that matches already is
// not changed. 5100 (RTNORM) on success; -5001 (RTERROR) on failure: silently without a working
// database or layer table, reported otherwise (an empty name, a refused open or upgrade, a layer
// that cannot be added).
DORVAN18_EXPORT int ZUB_MakeLayer(const ACHAR* name, Adesk::Int16 color, const ACHAR* linetype,
                                  int makeCurrent);
