// Equality of arrays element by element, and a copy of a string array. The members of the
// drawing-stored settings objects compare and copy their arrays with these.
#pragma once

#include "AcDbArrays.h"
#include "AcGeArrays.h"
#include "collArray.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

// 1 when both arrays have the same length and equal elements at every index, else 0. Two empty
// arrays are equal. Ints and ids compare exactly, doubles within 1e-5 (a difference of at most
// 1e-5 is equal), points by the host's point equality with its default tolerance, strings
// case-sensitively.
DORVAN18_EXPORT int isEqualIntArray(const AcDbIntArray& a, const AcDbIntArray& b);
DORVAN18_EXPORT int isEqualDoubleArray(const AcGeDoubleArray& a, const AcGeDoubleArray& b);
DORVAN18_EXPORT int isEqualPoint3dArray(const AcGePoint3dArray& a, const AcGePoint3dArray& b);
DORVAN18_EXPORT int isEqualObjectIdArray(const AcDbObjectIdArray& a, const AcDbObjectIdArray& b);
DORVAN18_EXPORT int isEqualCStringArray(const CStringArray& a, const CStringArray& b);

// Empties `target`, sizes it to `source` and copies every string: 1. 0 when the target cannot be
// sized (out of memory); the target is then empty.
DORVAN18_EXPORT int copyCStringArray(const CStringArray& source, CStringArray& target);
