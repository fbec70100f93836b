// The point transform of the older C-style code: from the current user coordinate system to
// world coordinates, in place, and into the display coordinate system.
#pragma once
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

extern "C" {
// RTNORM with the point in world coordinates; the host's status, the point unchanged and a
// report when the transform fails.
DORVAN18_EXPORT int trans_UCS_WCS(ads_point point);
// The same from the current user coordinate system into the display coordinate system.
DORVAN18_EXPORT int trans_UCS_DCS(ads_point point);
}
