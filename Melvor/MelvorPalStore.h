// Pallet-store marking: rectangular places whose multi-view block definition is named
// "<kind>-<width>-<depth>" carry an attribute PAL_STORE, set to "1" when the placed rectangle lies
// inside one of a set of outlines (corners inside or on it) and to "0" when not.
#pragma once

#include "AcDbArrays.h"

#ifndef MELVOR_EXPORT
#define MELVOR_EXPORT
#endif

// Marks every collected reference of the sample reference's definition against the outlines
// (lightweight polylines; other entities are passed over). Only changed values are written.
// Shows message 25, 26, 27, 28 or 128 when it cannot work.
MELVOR_EXPORT void updatePalStoreFlags(const AcDbObjectId& sampleReference, const AcDbObjectIdArray& outlines);
