// The 2D and 3D elements of the older element model: their "3D" entries in the extended data.
#pragma once
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

extern "C" {
// Moves the entity onto the 2D (or 3D) layer of its family: its layer name with the family digit,
// the third of four characters or more, made "2" (or "3"); a shorter name stays as it is. The
// layer is made sure first. RTERROR, nothing changed, when the layer name cannot be read.
DORVAN18_EXPORT int pb_change_layer_to_2d(const ads_name entity);
DORVAN18_EXPORT int pb_change_layer_to_3d(const ads_name entity);
// Cuts the "3D" entry (the item before the first group-1000 "3D" up to the next group-1002
// item) out of the chain and frees it; RTERROR for a null chain or one without such an entry.
DORVAN18_EXPORT int pb_remove_3d_entry(resbuf* chain);
}

// The layer name with its family digit made `digit`, into a buffer of `size` characters.
void pb_element_layer_name(const ACHAR* layer, ACHAR digit, ACHAR* out, int size);
