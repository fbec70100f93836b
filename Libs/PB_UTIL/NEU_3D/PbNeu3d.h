// The 2D and 3D elements of the older element model: their "3D" entries in the extended data.
#pragma once
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

extern "C" {
// Cuts the "3D" entry (the item before the first group-1000 "3D" up to the next group-1002
// item) out of the chain and frees it; RTERROR for a null chain or one without such an entry.
DORVAN18_EXPORT int pb_remove_3d_entry(resbuf* chain);
}
