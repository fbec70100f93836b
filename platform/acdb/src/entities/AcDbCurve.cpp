// The curve protocol answered from the curve's segments (entities/detail/entity_geom.h): the
// classes give their geometry, the parameters follow from the class (see AcDbCurve.h).
#include "AcDbCurve.h"

#include <algorithm>
#include <cmath>

#include "AcDbExtents.h"
#include "AcGePlane.h"
#include "entities/detail/ent_util.h"
#include "entities/detail/entity_geom.h"

using namespace acdbents;

// Answers the general curve queries for classes that do not supply their own. Each geometric query
// asks curveGeom or entityPath for the object's segments afresh and keeps nothing between calls,
// so results follow the current geometry. Queries that start from a point or a distance first turn
// it into a parameter through getParamAtPoint or getParamAtDist, and the tolerance checks sit
// there. Offsetting, splitting by parameter and reversing answer eNotApplicable until a derived
// class overrides them.
ACRX_NO_CONS_DEFINE_MEMBERS(AcDbCurve, AcDbEntity)

namespace {

// Prefers the plane the class itself reports, then a normal worked out from the path. When the
// path yields none, Z stands in, so getArea still has a direction to measure against.
AcGeVector3d curveNormal(const AcDbCurve* curve, const CurveGeom& g) {
    AcGePlane plane;
    AcDb::Planarity planarity = AcDb::kNonPlanar;
    if (curve->getPlane(plane, planarity) == Acad::eOk && planarity == AcDb::kPlanar) return plane.normal();
    const AcGeVector3d n = pathNormal(g.segs);
    return n.isZeroLength() ? AcGeVector3d::kZAxis : n;
}

}  // namespace

AcDbCurve::AcDbCurve() = default;
AcDbCurve::~AcDbCurve() = default;

Adesk::Boolean AcDbCurve::isClosed() const { return Adesk::kFalse; }
Adesk::Boolean AcDbCurve::isPeriodic() const { return Adesk::kFalse; }

Acad::ErrorStatus AcDbCurve::getStartParam(double& param) const {
    CurveGeom g;
    if (!curveGeom(this, g)) return Acad::eInvalidInput;
    param = g.startParam();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCurve::getEndParam(double& param) const {
    CurveGeom g;
    if (!curveGeom(this, g)) return Acad::eInvalidInput;
    param = g.endParam();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCurve::getStartPoint(AcGePoint3d& point) const {
    CurveGeom g;
    if (!curveGeom(this, g)) return Acad::eInvalidInput;
    // front() requires at least one segment, so this depends on curveGeom reporting failure for an
    // empty path. getEndPoint depends on it in the same way.
    point = g.segs.front().p0;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCurve::getEndPoint(AcGePoint3d& point) const {
    CurveGeom g;
    if (!curveGeom(this, g)) return Acad::eInvalidInput;
    point = g.segs.back().p1;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCurve::getPointAtParam(double param, AcGePoint3d& point) const {
    CurveGeom g;
    if (!curveGeom(this, g)) return Acad::eInvalidInput;
    std::size_t i = 0;
    double t = 0.0;
    // Turns the curve parameter into a segment index and a position t within that segment. A
    // parameter it cannot place is reported as invalid input.
    if (!g.locate(param, i, t)) return Acad::eInvalidInput;
    point = g.segs[i].eval(t);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCurve::getParamAtPoint(const AcGePoint3d& point, double& param) const {
    CurveGeom g;
    if (!curveGeom(this, g)) return Acad::eInvalidInput;
    std::size_t i = 0;
    double t = 0.0;
    // nearest returns the distance it found, so a point further than the tolerance from the curve
    // is refused instead of being snapped onto it.
    if (g.nearest(point, false, i, t) > g.tol) return Acad::eInvalidInput;
    param = g.paramAt(i, t);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCurve::getDistAtParam(double param, double& dist) const {
    CurveGeom g;
    if (!curveGeom(this, g)) return Acad::eInvalidInput;
    std::size_t i = 0;
    double t = 0.0;
    if (!g.locate(param, i, t)) return Acad::eInvalidInput;
    dist = g.distAt(i, t);
    return Acad::eOk;
}

// Walks the segments, adding up lengths until the one that contains dist. With lengths 3 and 4 and
// dist 5, the first segment leaves walked at 3 and the second gives t = (5 - 3) / 4 = 0.5.
Acad::ErrorStatus AcDbCurve::getParamAtDist(double dist, double& param) const {
    CurveGeom g;
    if (!curveGeom(this, g)) return Acad::eInvalidInput;
    const double total = pathLength(g.segs);
    if (dist < -g.tol || dist > total + g.tol) return Acad::eInvalidInput;
    // A distance within tolerance beyond either end was let through above and is pulled back to
    // that end here.
    dist = std::clamp(dist, 0.0, total);
    double walked = 0.0;
    for (std::size_t i = 0; i < g.segs.size(); ++i) {
        const double len = g.segs[i].length();
        // The test for the last segment catches a dist that rounding leaves just above the summed
        // lengths.
        if (dist <= walked + len || i + 1 == g.segs.size()) {
            // A segment of zero length gives t = 0 and avoids a division by zero.
            const double t = len > 0.0 ? std::clamp((dist - walked) / len, 0.0, 1.0) : 0.0;
            param = g.paramAt(i, t);
            return Acad::eOk;
        }
        walked += len;
    }
    return Acad::eInvalidInput;
}

Acad::ErrorStatus AcDbCurve::getDistAtPoint(const AcGePoint3d& point, double& dist) const {
    double param = 0.0;
    if (Acad::ErrorStatus es = getParamAtPoint(point, param); es != Acad::eOk) return es;
    return getDistAtParam(param, dist);
}

Acad::ErrorStatus AcDbCurve::getPointAtDist(double dist, AcGePoint3d& point) const {
    double param = 0.0;
    if (Acad::ErrorStatus es = getParamAtDist(dist, param); es != Acad::eOk) return es;
    return getPointAtParam(param, point);
}

Acad::ErrorStatus AcDbCurve::getFirstDeriv(double param, AcGeVector3d& firstDeriv) const {
    CurveGeom g;
    if (!curveGeom(this, g)) return Acad::eInvalidInput;
    std::size_t i = 0;
    double t = 0.0;
    if (!g.locate(param, i, t)) return Acad::eInvalidInput;
    if (!(g.pw[i] > 0.0)) return Acad::eDegenerateGeometry;
    // The division turns a derivative by the segment's own t into one by param. The test above
    // keeps the divisor positive and also stops NaN.
    firstDeriv = g.segs[i].deriv(t) / g.pw[i];
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCurve::getFirstDeriv(const AcGePoint3d& point, AcGeVector3d& firstDeriv) const {
    double param = 0.0;
    if (Acad::ErrorStatus es = getParamAtPoint(point, param); es != Acad::eOk) return es;
    return getFirstDeriv(param, firstDeriv);
}

Acad::ErrorStatus AcDbCurve::getClosestPointTo(const AcGePoint3d& givenPoint, AcGePoint3d& pointOnCurve,
                                               Adesk::Boolean extend) const {
    CurveGeom g;
    if (!curveGeom(this, g)) return Acad::eInvalidInput;
    std::size_t i = 0;
    double t = 0.0;
    g.nearest(givenPoint, extend, i, t);
    pointOnCurve = g.segs[i].eval(t);
    return Acad::eOk;
}

// Finds the curve point that looks nearest when viewed along direction. Curve and point are
// flattened onto the plane through the origin across direction, compared there, and the winner is
// mapped back to the unflattened curve.
Acad::ErrorStatus AcDbCurve::getClosestPointTo(const AcGePoint3d& givenPoint, const AcGeVector3d& direction,
                                               AcGePoint3d& pointOnCurve, Adesk::Boolean extend) const {
    if (direction.isZeroLength()) return Acad::eInvalidInput;
    CurveGeom g;
    if (!curveGeom(this, g)) return Acad::eInvalidInput;
    const AcGeVector3d n = direction.normal();
    Path src = g.segs;
    // The path is a copy, so g keeps its own flags. Just the two outer ends are opened up, and a
    // closed curve has none to extend.
    if (extend && !g.closed) {
        src.front().extendStart = true;
        src.back().extendEnd = true;
    }
    const Projected proj = projectPath(src, n);
    // Removes the component along n: with direction Z the point (1, 2, 9) becomes (1, 2, 0).
    const AcGePoint3d target = givenPoint - n * givenPoint.asVector().dotProduct(n);
    // A negative value means that no piece has been measured yet. If it survives the loop, the
    // projection was empty and the call fails.
    double best = -1.0;
    for (std::size_t k = 0; k < proj.path.size(); ++k) {
        const Seg& s = proj.path[k];
        const double tk = s.closestT(target, extend);
        const double d = s.eval(tk).distanceTo(target);
        if (best < 0.0 || d < best) {
            best = d;
            const Seg& orig = src[static_cast<std::size_t>(proj.source[k])];
            // tk is interpolated between the two values held for piece k to get the position on
            // its source segment: values 0.2 and 0.6 with tk = 0.5 give 0.4.
            pointOnCurve = orig.eval(proj.t0[k] + tk * (proj.t1[k] - proj.t0[k]));
        }
    }
    return best < 0.0 ? Acad::eInvalidInput : Acad::eOk;
}

Acad::ErrorStatus AcDbCurve::getArea(double& area) const {
    CurveGeom g;
    if (!curveGeom(this, g)) return Acad::eInvalidInput;
    // The absolute value makes the result independent of which way the curve runs about the
    // normal.
    area = std::abs(pathArea(g.segs, curveNormal(this, g)));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCurve::getOffsetCurves(double, AcDbVoidPtrArray&) const { return Acad::eNotApplicable; }

Acad::ErrorStatus AcDbCurve::getSplitCurves(const AcGeDoubleArray&, AcDbVoidPtrArray&) const {
    return Acad::eNotApplicable;
}

// Every point must lie on the curve: the first that does not ends the call before anything is
// split. The work then goes to the parameter overload, so a class that overrides that one, as
// AcDbCircle does, serves both.
Acad::ErrorStatus AcDbCurve::getSplitCurves(const AcGePoint3dArray& points, AcDbVoidPtrArray& curveSegments) const {
    AcGeDoubleArray params;
    for (const AcGePoint3d& p : points) {
        double param = 0.0;
        if (Acad::ErrorStatus es = getParamAtPoint(p, param); es != Acad::eOk) return es;
        params.append(param);
    }
    return getSplitCurves(params, curveSegments);
}

Acad::ErrorStatus AcDbCurve::reverseCurve() { return Acad::eNotApplicable; }

Acad::ErrorStatus AcDbCurve::subGetGeomExtents(AcDbExtents& extents) const { return pathExtents(this, extents); }

Acad::ErrorStatus AcDbCurve::subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::IntPtr, const AcGePoint3d& pickPoint,
                                               const AcGePoint3d& lastPoint, const AcGeMatrix3d&,
                                               AcGePoint3dArray& snapPoints, AcDbIntArray&) const {
    Path path;
    // Having no path is not an error here; the caller simply gets no snap points.
    if (!entityPath(this, path)) return Acad::eOk;
    AcGeMatrix3d ecs;
    getEcs(ecs);
    pathOsnap(path, ecs.getCsZAxis(), osnapMode, pickPoint, lastPoint, snapPoints);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCurve::subIntersectWith(const AcDbEntity* pEnt, AcDb::Intersect intType,
                                              AcGePoint3dArray& points, Adesk::IntPtr, Adesk::IntPtr) const {
    return intersectEntities(this, pEnt, intType, points);
}

Acad::ErrorStatus AcDbCurve::subIntersectWith(const AcDbEntity* pEnt, AcDb::Intersect intType,
                                              const AcGePlane& projPlane, AcGePoint3dArray& points,
                                              Adesk::IntPtr, Adesk::IntPtr) const {
    const AcGeVector3d n = projPlane.normal();
    // Only the direction of the plane is handed on, not its position. The pointer refers to a
    // local and is valid just for this call.
    return intersectEntities(this, pEnt, intType, points, &n);
}
