// A region united from the regions that a set of curves forms.
#pragma once

#include "AcDbArrays.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

class AcDbRegion;

// Makes regions from `curves` (AcDbCurve pointers, not in a database) and unites each into
// `region` (a region of the caller, not in a database). 1 on success: the curves and the new
// regions are deleted and `curves` is emptied. 0 (reported) when `region` is null or no regions
// can be made from the curves (nothing changes), or when a union fails: `region` and the new
// regions are then deleted and `region` is set to null; the curves stay the caller's.
DORVAN18_EXPORT int createRegion(AcDbRegion*& region, AcDbVoidPtrArray& curves);
