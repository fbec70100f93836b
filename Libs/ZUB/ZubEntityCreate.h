// Entity creation in model space of the working drawing from points of the 3D class library: a
// polyface mesh from a face table and a point array, a 2D solid from four corners; and four
// diagnostic print functions that print nothing.
//
// Layer rule of both creators: in the tool-set edition the layer configuration sets the layer by
// the given name taken as a key; otherwise, or when that does not succeed, test_layer makes sure
// the layer exists (without making it current) and the entity is put on it. Colour -1 means by
// layer (256).
//
// Failures are reported once to the internal-error log (points that cannot be read through
// C3D_Assert); an entity that could not be appended is deleted, never left half in the drawing.
// Host main thread only.
#pragma once

#include "AcDbArrays.h"
#include "AcDbObjectId.h"
#include "CString.h"
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

struct C3D_FaceRecord;
class ZUB_CArray3D;
class ZUB_CPoint3D;

// A polyface mesh with one vertex per point of `points` (in index order) and one face per
// record of `faces` (its four signed vertex numbers handed on unchanged; the corner count is not
// read). With `fromUcs` set the points are taken as user-coordinate points and transformed to
// the world; with `hideEdges` set every edge of every face is invisible.
// 1 when the mesh was appended to model space. A point that cannot be read or a vertex the mesh
// refuses ends the work (0, nothing made); a refused face ends the faces (the mesh is still
// made). Without a working database nothing is made (0), and a mesh that cannot be appended to
// model space is deleted (0). Each failure is reported.
DORVAN18_EXPORT int RxPMeshCreate(const ACHAR* layer, int color, int faceCount, const C3D_FaceRecord* faces,
                                  ZUB_CArray3D& points, int fromUcs, int hideEdges);

// A 2D solid from four corners in world coordinates, lying in the plane whose normal (extrusion
// direction) is `normal`. 1 when the solid was appended to model space, else 0 (an empty layer
// name, a failed coordinate transform, no working database or no model space: reported).
DORVAN18_EXPORT int RxSolidCreate(const ACHAR* layer, int color, const ZUB_CPoint3D& p1, const ZUB_CPoint3D& p2,
                                  const ZUB_CPoint3D& p3, const ZUB_CPoint3D& p4, const ZUB_CPoint3D& normal);

// Diagnostic prints kept for their callers: they accept any input and print nothing.
DORVAN18_EXPORT void ZUB_PrintDxfNamesFromIdArray(CString title, const AcDbObjectIdArray& ids);
DORVAN18_EXPORT void ZUB_PrintDxfNameFromId(CString title, AcDbObjectId id);
DORVAN18_EXPORT void ZUB_PrintClassNamesFromIdArray(CString title, const AcDbObjectIdArray& ids);
DORVAN18_EXPORT void ZUB_PrintClassNameFromId(CString title, AcDbObjectId id);
