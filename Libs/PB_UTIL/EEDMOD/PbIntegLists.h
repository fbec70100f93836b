// Integration of a wall element into a room list: tracing the closed loop of wall elements around
// it and threading a new room list through them.
#pragma once
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

extern "C" {
// RTNORM when the loop closed and the new list was written; the set holds the loop's elements.
// Room tracing is not part of this build yet: the answer is always RTERROR, nothing is written.
DORVAN18_EXPORT int integ_in_lists(ads_name ent, ads_name set);
}
