// Changes of single entities given by their ADS entity name: layer and block scale.
#pragma once

#include "adesk.h"
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

// Puts the entity (and its sub-entities) on the layer `layer`, which must exist. 1 when the
// entity took the layer; 0 (reported) when the layer name is null or empty, the entity cannot be
// opened for write or the host refuses the layer.
DORVAN18_EXPORT int ZUB_ChangeLayerForEntity(const ads_name ent, const ACHAR* layer);

// Copies the entity's layer name into `buffer` of `length` characters: 1 when the name (with its
// terminator) fits; 0 (reported) when it does not, the buffer is null or empty, or the entity
// cannot be opened.
DORVAN18_EXPORT int ZUB_GetLayerNameForEntity(const ads_name ent, ACHAR* buffer, int length);

// Scales the block reference `ent` by `scaleX` about its insertion point; `scaleY` and `scaleZ`
// are not used. 1 on success; 0 when the entity is not a block reference or cannot be opened
// (silently), or when the host refuses the scaling (reported).
DORVAN18_EXPORT int ZUB_ChangeScaleForInsert(const ads_name ent, double scaleX, double scaleY,
                                             double scaleZ);
