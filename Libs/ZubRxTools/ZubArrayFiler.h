// Filing of homogeneous arrays (ints, doubles, points, strings, object ids) to the host's DWG
// filer and DXF filer, one call per array. These are the on-disk form of every array member of
// the typed member store, and the spaces module files ids and points through them directly.
//
// DWG form: the element count as Int32, then the elements in index order, each with the filer's
// writer for its type (Int32, Double, Point3d, String, or the id writer of the reference kind).
// No version, no terminator.
//
// DXF form: group 90 with the count, then one group per element: 90 for ints, 40 for doubles,
// 10 for points, 1 for strings, and 330/340/350/360 for ids by reference kind.
//
// Reference kinds of object ids (the member store's object-id type, held in an int):
//   0 soft pointer (DXF 330), 1 hard pointer (340), 2 soft ownership (350),
//   3 hard ownership (360); every other value is filed as 0.
// The OfKinds forms take one kind per id; an id whose index lies at or beyond the end of the
// kinds array takes kind 0, in writing and in reading alike.
//
// Every function returns the filer's status after its work and reports nothing itself, except a
// null filer, which is a caller's fault: it is reported to the internal-error log and gives
// Acad::eNullObjectPointer without touching the array.
//
// Degenerate input and damaged data:
// - Writing does not test the element writes one by one: the final filer status tells.
// - DWG reading empties the array first; a failed count read leaves it empty. The first element
//   read that fails appends the null value of the type (0, 0.0, the origin, the empty string,
//   the null id) and ends the read, so a damaged count cannot run on past the data. A negative
//   count reads as an empty array.
// - DXF reading empties the array first. A missing or wrong group code sets the filer's error to
//   Acad::eInvalidDxfCode with "\nError: expected group code %d" and the expected code, pushes
//   the offending item back for the next reader and returns at once; the elements read so far
//   stay in the array. A group 1 without text reads as the empty string.
#pragma once

#include "AcDbArrays.h"
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcGeArrays.h"
#include "AcGePoint3d.h"
#include "acarray.h"
#include "acadstrc.h"
#include "collArray.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

// DWG, exported for the other modules of the system.
DORVAN18_EXPORT Acad::ErrorStatus dwgOutIntArray(AcDbDwgFiler* pFiler, const AcArray<int>& arr);
DORVAN18_EXPORT Acad::ErrorStatus dwgInIntArray(AcDbDwgFiler* pFiler, AcArray<int>& arr);
DORVAN18_EXPORT Acad::ErrorStatus dwgOutDoubleArray(AcDbDwgFiler* pFiler, const AcArray<double>& arr);
DORVAN18_EXPORT Acad::ErrorStatus dwgInDoubleArray(AcDbDwgFiler* pFiler, AcArray<double>& arr);
DORVAN18_EXPORT Acad::ErrorStatus dwgOutPoint3dArray(AcDbDwgFiler* pFiler,
                                                     const AcArray<AcGePoint3d>& arr);
DORVAN18_EXPORT Acad::ErrorStatus dwgInPoint3dArray(AcDbDwgFiler* pFiler, AcArray<AcGePoint3d>& arr);
// Every id as a soft pointer.
DORVAN18_EXPORT Acad::ErrorStatus dwgOutObjectIdArray(AcDbDwgFiler* pFiler,
                                                      const AcArray<AcDbObjectId>& arr);
DORVAN18_EXPORT Acad::ErrorStatus dwgInObjectIdArray(AcDbDwgFiler* pFiler, AcArray<AcDbObjectId>& arr);

// DWG, for the member store inside the library.
Acad::ErrorStatus dwgOutCStringArray(AcDbDwgFiler* pFiler, const CStringArray& arr);
Acad::ErrorStatus dwgInCStringArray(AcDbDwgFiler* pFiler, CStringArray& arr);
// One id by its kind, no count. Reading sets id to null first and fills it only when the read
// returned Acad::eOk.
Acad::ErrorStatus dwgOutObjectIdOfKind(AcDbDwgFiler* pFiler, const AcDbObjectId& id, const int& kind);
Acad::ErrorStatus dwgInObjectIdOfKind(AcDbDwgFiler* pFiler, AcDbObjectId& id, const int& kind);
Acad::ErrorStatus dwgOutObjectIdArrayOfKind(AcDbDwgFiler* pFiler, const AcArray<AcDbObjectId>& arr,
                                            const int& kind);
Acad::ErrorStatus dwgInObjectIdArrayOfKind(AcDbDwgFiler* pFiler, AcArray<AcDbObjectId>& arr,
                                           const int& kind);
Acad::ErrorStatus dwgOutObjectIdArrayOfKinds(AcDbDwgFiler* pFiler, const AcArray<AcDbObjectId>& arr,
                                             const AcArray<int>& kinds);
Acad::ErrorStatus dwgInObjectIdArrayOfKinds(AcDbDwgFiler* pFiler, AcArray<AcDbObjectId>& arr,
                                            const AcArray<int>& kinds);

// DXF. There is no plain (soft-pointer) id form: callers use the OfKind form with kind 0.
Acad::ErrorStatus dxfOutIntArray(AcDbDxfFiler* pFiler, const AcArray<int>& arr);
Acad::ErrorStatus dxfInIntArray(AcDbDxfFiler* pFiler, AcArray<int>& arr);
Acad::ErrorStatus dxfOutDoubleArray(AcDbDxfFiler* pFiler, const AcArray<double>& arr);
Acad::ErrorStatus dxfInDoubleArray(AcDbDxfFiler* pFiler, AcArray<double>& arr);
Acad::ErrorStatus dxfOutPoint3dArray(AcDbDxfFiler* pFiler, const AcArray<AcGePoint3d>& arr);
Acad::ErrorStatus dxfInPoint3dArray(AcDbDxfFiler* pFiler, AcArray<AcGePoint3d>& arr);
Acad::ErrorStatus dxfOutCStringArray(AcDbDxfFiler* pFiler, const CStringArray& arr);
Acad::ErrorStatus dxfInCStringArray(AcDbDxfFiler* pFiler, CStringArray& arr);
Acad::ErrorStatus dxfOutObjectIdArrayOfKind(AcDbDxfFiler* pFiler, const AcArray<AcDbObjectId>& arr,
                                            const int& kind);
Acad::ErrorStatus dxfInObjectIdArrayOfKind(AcDbDxfFiler* pFiler, AcArray<AcDbObjectId>& arr,
                                           const int& kind);
Acad::ErrorStatus dxfOutObjectIdArrayOfKinds(AcDbDxfFiler* pFiler, const AcArray<AcDbObjectId>& arr,
                                             const AcArray<int>& kinds);
Acad::ErrorStatus dxfInObjectIdArrayOfKinds(AcDbDxfFiler* pFiler, AcArray<AcDbObjectId>& arr,
                                            const AcArray<int>& kinds);
