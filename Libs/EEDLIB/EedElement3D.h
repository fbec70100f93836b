// The 3D element that the legacy entity-data model links to an element through the extended
// data of "PLAVEX-ARCH" (the entry "3D" followed by handles), and the heights of elements.
// Results are the ADS status codes.
#pragma once
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

// The first entity of the element's "3D" entry that exists and is not erased: RTNORM with it in
// `element3d`; RTERROR when the element has none.
DORVAN18_EXPORT int get_3dobj(const ads_name ent, ads_name element3d);
// The two heights of the element, taken from its 3D element when it has one: lines and
// polylines both their thickness (0 without one), a 3D face the lengths of its edges from corner
// 1 to corner 4 and from corner 2 to corner 3, anything else 0 and 0. RTERROR when the entity
// cannot be read.
DORVAN18_EXPORT int get_Hoehe(const ads_name ent, double* first, double* second);
