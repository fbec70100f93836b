// The geometry of the entity classes as segment paths: one dispatcher for every class, so that
// extents, intersections and the curve protocol are computed the same way for all of them.
#pragma once

#include <vector>

#include "AcDbCurve.h"
#include "entities/detail/geom_path.h"

namespace acdbents {

// The entity's outline as segments in world coordinates: curves, the edges of faces, solids,
// regions and hatch loops, the faces of meshes, and the entities of a block reference's block
// (transformed). With extended, the ends that may extend are marked: lines at both ends, arcs
// as whole circles, open polylines at their first and last segment. False for entities without
// such geometry (texts, points, viewports, ...).
bool entityPath(const AcDbEntity* ent, Path& path, bool extended = false, int depth = 0);

// The path of a polyline through world points with bulges (bulge i for the segment from point
// i), about normal, closed or not. Zero-length segments are kept (they carry a parameter).
Path polylinePath(const std::vector<AcGePoint3d>& pts, const std::vector<double>& bulges, bool closed,
                  const AcGeVector3d& normal);

// A curve's segments with the class's parameters: segment i covers [ps[i], ps[i] + pw[i]].
struct CurveGeom {
    Path segs;
    std::vector<double> ps, pw;
    bool closed = false;
    bool periodic = false;   // circles: any parameter is taken round the circle
    double tol = 0.0;

    double startParam() const { return ps.front(); }
    double endParam() const { return ps.back() + pw.back(); }
    bool locate(double param, std::size_t& seg, double& t) const;
    double paramAt(std::size_t seg, double t) const { return ps[seg] + t * pw[seg]; }
    double distAt(std::size_t seg, double t) const;
    // The nearest segment and t; the distance.
    double nearest(const AcGePoint3d& p, bool extend, std::size_t& seg, double& t) const;
};

// False for curves without vertices or classes the dispatcher does not know (ellipses answer
// their own queries).
bool curveGeom(const AcDbCurve* curve, CurveGeom& geom);

// Intersections of self with other for AcDbEntity::intersectWith; eNotApplicable when either has
// no path.
Acad::ErrorStatus intersectEntities(const AcDbEntity* self, const AcDbEntity* other,
                                    AcDb::Intersect type, AcGePoint3dArray& points,
                                    const AcGeVector3d* projectionNormal = nullptr);

// Extents from the path; eInvalidExtents when there is none.
Acad::ErrorStatus pathExtents(const AcDbEntity* ent, AcDbExtents& extents);

// Snap points of a path (end, mid, centre, quadrant, nearest, perpendicular).
void pathOsnap(const Path& path, const AcGeVector3d& normal, AcDb::OsnapMode mode,
               const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint, AcGePoint3dArray& snapPoints);

// Copies of the entity's properties onto a new entity made from it (explode and the like).
void copyProperties(const AcDbEntity* from, AcDbEntity* to);

// Entities for the segments of a path: AcDbLine and AcDbArc (arcs with their normal, which is
// turned to the positive side of `normal` for clockwise segments), with from's properties.
void explodePath(const Path& path, const AcGeVector3d& normal, const AcDbEntity* from,
                 AcDbVoidPtrArray& entitySet);

}  // namespace acdbents
