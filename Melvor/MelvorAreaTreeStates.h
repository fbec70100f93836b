// Named states of the area tree: which groups are shown, stored per name in the drawing's
// dictionary TREE_SETTINGS as pairs of a zone (330) and its state (60).
#pragma once

#include "AcDbObjectId.h"
#include "adsdef.h"

#ifndef MELVOR_EXPORT
#define MELVOR_EXPORT
#endif

// Appends the pair of the zone and its state after `tail` (null: starts a chain); the new tail.
MELVOR_EXPORT resbuf* appendTreeStatePair(resbuf* tail, AcDbObjectId zoneId, int state);
// The state of the zone's pair (any non-zero value counts as 1). The chain is read pair by pair;
// an item out of the 330/60 order ends the search.
MELVOR_EXPORT bool findTreeStatePair(const resbuf* chain, AcDbObjectId zoneId, int& state);
