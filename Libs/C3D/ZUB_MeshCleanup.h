// Plane functions and the coplanarity test used when face records are cleaned up before they
// are written as a polyface mesh.
//
// The clean-up itself is done by ZUB_CFaces::ComressPolyfacemesh / MakeInvisiblePMesh on a face
// set's table and by ZUB_CPoly3D::CompressMeshVertices / HideCoplanarEdges on a polyline's own
// face records; both pairs share one algorithm (ZUB_MeshCleanup.cpp).
#pragma once

#include "ZUB_CArray3D.h"
#include "ZUB_CPlane.h"
#include "ZUB_CPoint3D.h"

// Tolerance (radians) under which two faces meeting at an edge count as coplanar when a mesh is
// cleaned up.
inline constexpr double kCoplanarTolerance = 1e-4;

// Whether the face through points a, b, c and the face through a, b, d (1-based numbers, signs
// ignored) lie in one plane: *coplanar = 1 when their normals agree (or are opposite) or the
// angle between them is below tolerance. A degenerate face (a corner at b) gives 0. Result 1
// when computed, 0 after a report when a point cannot be read.
DORVAN18_EXPORT int IsCoplanarAtEdge(ZUB_CArray3D& points, int* coplanar, short a, short b, short c, short d,
                                     double tolerance);

// The plane through three points (its SetEquation with force 1): 1, or 0 when they lie on one
// line.
DORVAN18_EXPORT int PlaneFromThreePoints(const ZUB_CPoint3D& p0, const ZUB_CPoint3D& p1, const ZUB_CPoint3D& p2,
                                         ZUB_CPlane& plane);
// The plane through p0, p1 and p2, or through p0, p1 and p3 when p2 lies on the line p0-p1.
DORVAN18_EXPORT int PlaneFromFourPoints(const ZUB_CPoint3D& p0, const ZUB_CPoint3D& p1, const ZUB_CPoint3D& p2,
                                        const ZUB_CPoint3D& p3, ZUB_CPlane& plane);
