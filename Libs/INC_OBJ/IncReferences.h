// Extends a selection set by every element that its members name in their "3D", "3D_REF" and
// "LOE" entries of "PLAVEX-ARCH", members added on the way included. A handle that names no
// entity that can be read is replaced by "0" and the member written back; failed writes are
// printed with the member's handle. Unreadable members are reported and passed over; RTNORM.
#pragma once
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

extern "C" {
DORVAN18_EXPORT int include_objects_3D_3DREF_LOE(ads_name set);
}

// Used within the library: the same over "3D", "3D_REF", "LOE" and "LOE_REF", and over "3D" alone.
int include_objects_3D_3DREF_LOE_LOEREF(ads_name set);
int include_objects_3D(ads_name set);
