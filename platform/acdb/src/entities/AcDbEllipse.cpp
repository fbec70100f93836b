// Filing order (DWG): entity fields, Point3d centre, Vector3d major axis, Vector3d normal,
// Double ratio, start parameter, end parameter. DXF: 100 "AcDbEllipse", 10, 11, 210, 40, 41, 42.
//
// Lengths along the ellipse are integrated numerically (Gauss-Legendre, 5 points on each of
// 64 pieces per turn: about 1e-13 relative error for ratios from 0.5 up, 1e-10 at 0.1 and
// 1e-7 at 0.01).
#include "AcDbEllipse.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbExtents.h"
#include "AcGePlane.h"
#include "entities/detail/ent_util.h"
#include "entities/detail/entity_geom.h"

using namespace acdbents;

// Models a full or partial ellipse as centre + major * cos(u) + minor * sin(u), with u running
// from the start to the end parameter. The minor axis is not stored but derived from the normal,
// the major axis and the ratio, so those three must stay consistent. The fields hold parameters,
// while set() and the angle accessors speak in true angles and convert. The stored end may lie at
// or below the start, so range-dependent code takes it from getEndParam, which adds the missing
// turn. Points and derivatives are exact formulas, whereas lengths are integrated and inverted by
// bisection.
ACRX_DXF_DEFINE_MEMBERS(AcDbEllipse, AcDbCurve, 0, 0, 0, ELLIPSE, ObjectDBX Classes)

namespace {

// Speed |dP/du| of the ellipse with semi-axes a and b.
double speed(double a, double b, double u) {
    const double s = std::sin(u), c = std::cos(u);
    // With a = 2 and b = 1 the speed is 1 at u = 0 and 2 at u = pi/2, which is why equal steps in
    // u do not cover equal lengths.
    return std::sqrt(a * a * s * s + b * b * c * c);
}

// The result carries the sign of u1 - u0, because the piece width h does.
double arcLength(double a, double b, double u0, double u1) {
    if (u1 == u0) return 0.0;
    static constexpr std::array<double, 5> x = {0.0, 0.5384693101056831, -0.5384693101056831,
                                                0.9061798459386640, -0.9061798459386640};
    static constexpr std::array<double, 5> w = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665,
                                                0.2369268850561891, 0.2369268850561891};
    // A quarter turn gets 16 pieces, and a very short arc still gets one.
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(u1 - u0) / kTwoPi * 64.0)));
    const double h = (u1 - u0) / pieces;
    double sum = 0.0;
    for (int k = 0; k < pieces; ++k) {
        const double mid = u0 + (k + 0.5) * h;
        // The nodes cover -1 to 1 and are stretched to half a piece either side of mid. The
        // weights add up to 2, so the factor 0.5 * h below makes a constant speed s contribute s *
        // h per piece.
        for (std::size_t i = 0; i < x.size(); ++i) sum += w[i] * speed(a, b, mid + 0.5 * h * x[i]);
    }
    return sum * 0.5 * h;
}

}  // namespace

AcDbEllipse::AcDbEllipse() = default;
// Arguments that set() refuses leave the members at their defaults.
AcDbEllipse::AcDbEllipse(const AcGePoint3d& center, const AcGeVector3d& unitNormal,
                         const AcGeVector3d& majorAxis, double radiusRatio, double startAngle, double endAngle) {
    set(center, unitNormal, majorAxis, radiusRatio, startAngle, endAngle);
}
AcDbEllipse::~AcDbEllipse() = default;

AcGePoint3d AcDbEllipse::center() const { return m_center; }
AcGeVector3d AcDbEllipse::normal() const { return m_normal; }
AcGeVector3d AcDbEllipse::majorAxis() const { return m_majorAxis; }
// The unit normal crossed with the perpendicular major axis has the major length, which the ratio
// then shortens. Normal Z, major (4, 0, 0) and ratio 0.5 give (0, 4, 0) * 0.5 = (0, 2, 0).
AcGeVector3d AcDbEllipse::minorAxis() const { return m_normal.crossProduct(m_majorAxis) * m_ratio; }
double AcDbEllipse::radiusRatio() const { return m_ratio; }
double AcDbEllipse::startParam() const { return m_startParam; }
double AcDbEllipse::endParam() const { return m_endParam; }
bool AcDbEllipse::isNull() const { return m_majorAxis.isZeroLength() || !(m_ratio > 0.0); }

// The parameter is not the angle seen from the centre: tan(angle) = ratio * tan(u). For ratio 0.5,
// an angle of 45 degrees gives atan2(0.707, 0.354), about 63.4 degrees. Using atan2 keeps the
// quadrant.
double AcDbEllipse::paramAtAngle(double angle) const {
    return normalizeAngle(std::atan2(std::sin(angle), m_ratio * std::cos(angle)));
}

// Inverse of paramAtAngle: for ratio 0.5, 63.4 degrees comes back as 45.
double AcDbEllipse::angleAtParam(double param) const {
    return normalizeAngle(std::atan2(m_ratio * std::sin(param), std::cos(param)));
}

double AcDbEllipse::startAngle() const { return angleAtParam(m_startParam); }
double AcDbEllipse::endAngle() const {
    const double a = angleAtParam(m_endParam);
    // An end that normalizes to 0 although it lies after the start is reported as a full turn, so
    // an arc from 3*pi/2 to 2*pi does not seem to end before it begins.
    return a == 0.0 && m_endParam > m_startParam ? kTwoPi : a;
}

Acad::ErrorStatus AcDbEllipse::setCenter(const AcGePoint3d& center) {
    return setField(this, m_center, center);
}

Acad::ErrorStatus AcDbEllipse::setRadiusRatio(double ratio) {
    // A ratio above 1 would make the minor axis the longer one. The negated comparison also
    // refuses NaN.
    if (!(ratio > 0.0) || ratio > 1.0) return Acad::eInvalidInput;
    return setField(this, m_ratio, ratio);
}

Acad::ErrorStatus AcDbEllipse::setStartParam(double param) {
    return setField(this, m_startParam, param);
}

Acad::ErrorStatus AcDbEllipse::setEndParam(double param) {
    return setField(this, m_endParam, param);
}

Acad::ErrorStatus AcDbEllipse::setStartAngle(double angle) { return setStartParam(paramAtAngle(angle)); }
Acad::ErrorStatus AcDbEllipse::setEndAngle(double angle) {
    const double u = paramAtAngle(angle);
    // Keeps the end after the start: with start 5.0, a parameter of 1.0 is stored as about 7.28.
    // The result depends on the current start, so when both change, set the start first.
    return setEndParam(u <= m_startParam ? u + kTwoPi : u);
}

Acad::ErrorStatus AcDbEllipse::get(AcGePoint3d& center, AcGeVector3d& unitNormal, AcGeVector3d& majorAxis,
                                   double& radiusRatio, double& startAngle, double& endAngle) const {
    center = m_center;
    unitNormal = m_normal;
    majorAxis = m_majorAxis;
    radiusRatio = m_ratio;
    startAngle = this->startAngle();
    endAngle = this->endAngle();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::set(const AcGePoint3d& center, const AcGeVector3d& unitNormal,
                                   const AcGeVector3d& majorAxis, double radiusRatio, double startAngle,
                                   double endAngle) {
    if (unitNormal.isZeroLength() || majorAxis.isZeroLength() || !(radiusRatio > 0.0) || radiusRatio > 1.0)
        return Acad::eInvalidInput;
    const AcGeVector3d n = unitNormal.normal();
    // Both vectors have unit length here, so this is the cosine of the angle between them. A major
    // axis that leaves the plane would give minorAxis() the wrong length.
    if (std::abs(n.dotProduct(majorAxis.normal())) > 1e-9) return Acad::eInvalidInput;
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    m_center = center;
    // The parameter unitNormal hides the function of the same name, hence the qualification.
    m_normal = acdbents::unitNormal(unitNormal);
    m_majorAxis = majorAxis;
    m_ratio = radiusRatio;
    // A sweep of a turn or more, or equal angles, means the whole ellipse and is stored as 0 to
    // 2*pi whatever the start was. Otherwise 270 to 90 degrees becomes 3*pi/2 to 5*pi/2.
    const bool full = std::abs(endAngle - startAngle) >= kTwoPi - 1e-12 || endAngle == startAngle;
    m_startParam = full ? 0.0 : paramAtAngle(startAngle);
    if (full) {
        m_endParam = kTwoPi;
    } else {
        m_endParam = paramAtAngle(endAngle);
        if (m_endParam <= m_startParam) m_endParam += kTwoPi;
    }
    return Acad::eOk;
}

Adesk::Boolean AcDbEllipse::isClosed() const {
    double u1 = m_endParam;
    // The same wrap as in getEndParam, so equal start and end parameters count as closed.
    if (u1 <= m_startParam) u1 += kTwoPi;
    return u1 - m_startParam >= kTwoPi - 1e-10;
}
Adesk::Boolean AcDbEllipse::isPeriodic() const { return isClosed(); }

Acad::ErrorStatus AcDbEllipse::getStartParam(double& param) const {
    param = m_startParam;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getEndParam(double& param) const {
    param = m_endParam <= m_startParam ? m_endParam + kTwoPi : m_endParam;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getPointAtParam(double param, AcGePoint3d& point) const {
    if (isNull()) return Acad::eDegenerateGeometry;
    // The parameter is not checked against the arc. getParamAtPoint relies on this when it
    // evaluates an angle it has not yet wrapped into range.
    point = m_center + m_majorAxis * std::cos(param) + minorAxis() * std::sin(param);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getStartPoint(AcGePoint3d& point) const { return getPointAtParam(m_startParam, point); }

Acad::ErrorStatus AcDbEllipse::getEndPoint(AcGePoint3d& point) const {
    double u1 = 0.0;
    getEndParam(u1);
    return getPointAtParam(u1, point);
}

Acad::ErrorStatus AcDbEllipse::getParamAtPoint(const AcGePoint3d& point, double& param) const {
    if (isNull()) return Acad::eDegenerateGeometry;
    const AcGeVector3d minor = minorAxis();
    const AcGeVector3d v = point - m_center;
    // Dividing by the squared length gives the coordinates in units of each axis, which are cos(u)
    // and sin(u) on the curve. For major (4, 0, 0) and minor (0, 2, 0), the offset (0, 2, 0) gives
    // x = 0, y = 1 and u = pi/2.
    const double x = v.dotProduct(m_majorAxis) / m_majorAxis.lengthSqrd();
    const double y = v.dotProduct(minor) / minor.lengthSqrd();
    double u = std::atan2(y, x);
    AcGePoint3d onCurve;
    getPointAtParam(u, onCurve);
    const double tol = std::max(1e-10, 1e-9 * m_majorAxis.length());
    // atan2 yields an angle for points off the curve or out of its plane too, so the point is
    // evaluated again and compared. The tolerance grows with size: a major axis of 1000 allows
    // 1e-6.
    if (onCurve.distanceTo(point) > tol) return Acad::eInvalidInput;
    double u1 = 0.0;
    getEndParam(u1);
    while (u < m_startParam - 1e-12) u += kTwoPi;
    while (u > m_startParam + kTwoPi) u -= kTwoPi;
    // u now lies within one turn from the start. On an arc from 0 to pi, a point at -pi/2 has
    // become 3*pi/2 and falls outside.
    if (u > u1 + 1e-12) {
        // Outside the arc, unless it is one of the ends.
        AcGePoint3d s, e;
        getStartPoint(s);
        getEndPoint(e);
        // Compared by distance because a point rounded to just before the start has been wrapped
        // almost a full turn ahead.
        if (s.distanceTo(point) <= tol) u = m_startParam;
        else if (e.distanceTo(point) <= tol) u = u1;
        else return Acad::eInvalidInput;
    }
    param = u;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getDistAtParam(double param, double& dist) const {
    if (isNull()) return Acad::eDegenerateGeometry;
    double u1 = 0.0;
    getEndParam(u1);
    // The small slack accepts end parameters that have picked up rounding errors.
    if (param < m_startParam - 1e-12 || param > u1 + 1e-12) return Acad::eInvalidInput;
    dist = arcLength(m_majorAxis.length(), m_majorAxis.length() * m_ratio, m_startParam, param);
    return Acad::eOk;
}

// Length has no closed-form inverse, so the parameter is found by halving an interval. This works
// because the length from the start grows steadily with u.
Acad::ErrorStatus AcDbEllipse::getParamAtDist(double dist, double& param) const {
    if (isNull()) return Acad::eDegenerateGeometry;
    double u1 = 0.0;
    getEndParam(u1);
    const double a = m_majorAxis.length(), b = a * m_ratio;
    const double total = arcLength(a, b, m_startParam, u1);
    if (dist < -1e-10 || dist > total + 1e-9 * std::max(1.0, total)) return Acad::eInvalidInput;
    double lo = m_startParam, hi = u1;
    // The pass limit guarantees an end: near u = 10 neighbouring doubles are further apart than
    // 1e-15, so the width test alone might not be met.
    for (int i = 0; i < 200 && hi - lo > 1e-15; ++i) {
        const double mid = 0.5 * (lo + hi);
        if (arcLength(a, b, m_startParam, mid) < dist) lo = mid;
        else hi = mid;
    }
    param = 0.5 * (lo + hi);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getFirstDeriv(double param, AcGeVector3d& firstDeriv) const {
    if (isNull()) return Acad::eDegenerateGeometry;
    firstDeriv = m_majorAxis * -std::sin(param) + minorAxis() * std::cos(param);
    return Acad::eOk;
}

// The distance to an ellipse can have more than one local minimum, so coarse sampling first picks
// the right stretch and a local search then sharpens it. The extend flag is not used, and the
// result stays between start and end.
Acad::ErrorStatus AcDbEllipse::getClosestPointTo(const AcGePoint3d& givenPoint, AcGePoint3d& pointOnCurve,
                                                 Adesk::Boolean) const {
    if (isNull()) return Acad::eDegenerateGeometry;
    double u1 = 0.0;
    getEndParam(u1);
    auto dist2 = [&](double u) {
        AcGePoint3d p;
        getPointAtParam(u, p);
        return (p - givenPoint).lengthSqrd();
    };
    // On a full ellipse this is one sample every half degree of parameter.
    const int samples = 720;
    double best = m_startParam, bestD = dist2(m_startParam);
    for (int i = 1; i <= samples; ++i) {
        const double u = m_startParam + (u1 - m_startParam) * i / samples;
        const double d = dist2(u);
        if (d < bestD) {
            bestD = d;
            best = u;
        }
    }
    // Golden-section refinement around the best sample.
    const double step = (u1 - m_startParam) / samples;
    // The bracket is one step either side of the best sample, clipped so the search cannot run
    // past the ends of an arc.
    double lo = std::max(m_startParam, best - step), hi = std::min(u1, best + step);
    // About 0.618, the share of the bracket that survives each pass. After 100 passes the bracket
    // is narrower than rounding error.
    const double g = 0.5 * (std::sqrt(5.0) - 1.0);
    for (int i = 0; i < 100; ++i) {
        const double a = hi - g * (hi - lo), b = lo + g * (hi - lo);
        if (dist2(a) < dist2(b)) hi = b;
        else lo = a;
    }
    return getPointAtParam(0.5 * (lo + hi), pointOnCurve);
}

Acad::ErrorStatus AcDbEllipse::getArea(double& area) const {
    if (isNull()) return Acad::eDegenerateGeometry;
    double u1 = 0.0;
    getEndParam(u1);
    const double a = m_majorAxis.length(), b = a * m_ratio;
    const double sweep = u1 - m_startParam;
    // An open arc is closed by its chord. With a = 2, b = 1 and a sweep of pi, this gives 0.5 * 2
    // * (pi - 0) = pi, half of the full area 2*pi. Beyond pi the sine turns negative and the
    // larger part is measured.
    area = isClosed() ? kPi * a * b : 0.5 * a * b * (sweep - std::sin(sweep));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
    plane.set(m_center, m_normal);
    planarity = AcDb::kPlanar;
    return Acad::eOk;
}

void AcDbEllipse::getEcs(AcGeMatrix3d& retVal) const { retVal = ecsMatrix(m_normal); }

Acad::ErrorStatus AcDbEllipse::reverseCurve() {
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    double u1 = 0.0;
    getEndParam(u1);
    const double u0 = m_startParam;
    // Flipping the normal flips the derived minor axis, so the point that was at u is now at -u. A
    // closed ellipse needs no further change.
    m_normal = unitNormal(-m_normal);
    if (isClosed()) return Acad::eOk;
    // The old end becomes the new start and the sweep is kept: 0 to pi/2 turns into 3*pi/2 to
    // 2*pi.
    m_startParam = normalizeAngle(-u1);
    m_endParam = m_startParam + (u1 - u0);
    return Acad::eOk;
}

// Unlike a circle, an ellipse survives non-uniform scaling and shear. The images of the two axes
// may no longer be perpendicular, so a new pair of axes has to be found from them.
Acad::ErrorStatus AcDbEllipse::subTransformBy(const AcGeMatrix3d& xform) {
    AcGeVector3d u = m_majorAxis, v = minorAxis();
    u.transformBy(xform);
    v.transformBy(xform);
    const AcGeVector3d n = u.crossProduct(v);
    // A matrix that flattens the ellipse to a line or point is refused before anything is changed.
    if (n.isZeroLength() || u.isZeroLength() || v.isZeroLength()) return Acad::eNotApplicable;
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    // The new point at u is C + U cos u + V sin u; its axes lie at the t0 where the radius is
    // extreme: tan 2t0 = 2 U.V / (U.U - V.V).
    double t0 = 0.5 * std::atan2(2.0 * u.dotProduct(v), u.lengthSqrd() - v.lengthSqrd());
    // For images (1, 0, 0) and (0, 2, 0), t0 = 0.5 * atan2(0, -3) = pi/2, so the major axis
    // becomes (0, 2, 0), the minor (-1, 0, 0) and the ratio 0.5.
    AcGeVector3d major = u * std::cos(t0) + v * std::sin(t0);
    AcGeVector3d minor = u * -std::sin(t0) + v * std::cos(t0);
    // Turning by a quarter swaps the two axes, so that the longer one ends up as the major axis.
    if (minor.length() > major.length()) {
        t0 += kPi / 2.0;
        major = u * std::cos(t0) + v * std::sin(t0);
        minor = u * -std::sin(t0) + v * std::cos(t0);
    }
    const bool closed = isClosed();
    double u1 = 0.0;
    getEndParam(u1);
    m_center.transformBy(xform);
    m_majorAxis = major;
    // Built from the new axes, so minorAxis() reproduces minor with the right sign, also after a
    // mirroring.
    m_normal = unitNormal(major.crossProduct(minor));
    // For a near-circle, rounding could push the quotient slightly above 1, which set() would
    // refuse.
    m_ratio = std::min(1.0, minor.length() / major.length());
    if (closed) {
        m_startParam = 0.0;
        m_endParam = kTwoPi;
    } else {
        // The sweep must be taken before m_startParam is overwritten. Measured from the new major
        // axis, the point at old u sits at u - t0, so the start shifts and the sweep stays.
        const double sweep = u1 - m_startParam;
        m_startParam = normalizeAngle(m_startParam - t0);
        m_endParam = m_startParam + sweep;
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::subGetGeomExtents(AcDbExtents& extents) const {
    if (isNull()) return Acad::eInvalidExtents;
    double u1 = 0.0;
    getEndParam(u1);
    const AcGeVector3d minor = minorAxis();
    AcDbExtents ext;
    AcGePoint3d p;
    getStartPoint(p);
    ext.addPoint(p);
    getEndPoint(p);
    ext.addPoint(p);
    for (unsigned int i = 0; i < 3; ++i) {
        // Coordinate i reaches its extremes where its derivative is zero: at this angle and half a
        // turn on. For major (4, 0, 0) and minor (0, 2, 0), x peaks at 0 and pi, y at pi/2 and
        // 3*pi/2.
        const double peak = std::atan2(minor[i], m_majorAxis[i]);
        for (double u : {peak, peak + kPi}) {
            // Distance from the start going forward, so an extreme counts only if the arc passes
            // it. On an arc from 0 to pi, the one at 3*pi/2 is skipped.
            const double d = normalizeAngle(u - m_startParam);
            if (d <= u1 - m_startParam || isClosed()) {
                getPointAtParam(m_startParam + d, p);
                ext.addPoint(p);
            }
        }
    }
    extents = ext;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::subGetGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray&, AcDbIntArray&) const {
    const AcGeVector3d minor = minorAxis();
    // The order matters to subMoveGripPointsAt: 0 is the centre, 1 and 3 are the ends of the major
    // axis, 2 and 4 those of the minor.
    gripPoints.append(m_center);
    gripPoints.append(m_center + m_majorAxis);
    gripPoints.append(m_center + minor);
    gripPoints.append(m_center - m_majorAxis);
    gripPoints.append(m_center - minor);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    // The centre grip takes precedence: the ellipse moves once and the other indices are ignored.
    for (int index : indices)
        if (index == 0) {
            m_center += offset;
            return Acad::eOk;
        }
    for (int index : indices) {
        if (index == 1 || index == 3) {
            const AcGeVector3d axis = (index == 1 ? m_majorAxis : -m_majorAxis) + offset.orthoProject(m_normal);
            const double len = axis.dotProduct(m_majorAxis.normal());
            if (len > 0.0) m_majorAxis = m_majorAxis.normal() * std::abs(len);
        } else if (index == 2 || index == 4) {
            const AcGeVector3d minorDir = m_normal.crossProduct(m_majorAxis).normal();
            // Only the pull along the minor axis counts. With major length 4 and ratio 0.5,
            // pulling grip 2 out by 1 gives 3 / 4 = 0.75. Pulling by 3 would give 1.25, and the
            // old ratio is kept.
            const double len = std::abs((minorAxis() * (index == 2 ? 1.0 : -1.0) + offset).dotProduct(minorDir));
            const double ratio = len / m_majorAxis.length();
            if (ratio > 0.0 && ratio <= 1.0) m_ratio = ratio;
        }
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::subGetStretchPoints(AcGePoint3dArray& stretchPoints) const {
    stretchPoints.append(m_center);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    // With nothing selected, the entity is not even opened for writing.
    if (indices.isEmpty()) return Acad::eOk;
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    m_center += offset;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::dwgOutFields(AcDbDwgFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbCurve::dwgOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writePoint3d(m_center);
    pFiler->writeVector3d(m_majorAxis);
    pFiler->writeVector3d(m_normal);
    pFiler->writeDouble(m_ratio);
    pFiler->writeDouble(m_startParam);
    pFiler->writeDouble(m_endParam);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbEllipse::dwgInFields(AcDbDwgFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbCurve::dwgInFields(pFiler); es != Acad::eOk) return es;
    AcGePoint3d c;
    AcGeVector3d major, n;
    double ratio = 1.0, u0 = 0.0, u1 = 0.0;
    pFiler->readPoint3d(&c);
    pFiler->readVector3d(&major);
    pFiler->readVector3d(&n);
    pFiler->readDouble(&ratio);
    pFiler->readDouble(&u0);
    // The order of reads mirrors dwgOutFields. The members are assigned only after this check, so
    // a failed read leaves the geometry intact.
    if (pFiler->readDouble(&u1) != Acad::eOk) return pFiler->filerStatus();
    m_center = c;
    m_majorAxis = major;
    m_normal = unitNormal(n);
    m_ratio = ratio;
    // Stored as filed, without adding a turn; getEndParam deals with an end at or below the start.
    m_startParam = u0;
    m_endParam = u1;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::dxfOutFields(AcDbDxfFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbCurve::dxfOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeSubclassMarker(L"AcDbEllipse");
    pFiler->writePoint3d(dxf(10), m_center);
    pFiler->writeVector3d(dxf(11), m_majorAxis);
    pFiler->writeVector3d(dxf(210), m_normal);
    pFiler->writeDouble(dxf(40), m_ratio);
    pFiler->writeDouble(dxf(41), m_startParam);
    pFiler->writeDouble(dxf(42), m_endParam);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbEllipse::dxfInFields(AcDbDxfFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbCurve::dxfInFields(pFiler); es != Acad::eOk) return es;
    // The locals begin with the current values, so a group missing from the input leaves its field
    // unchanged, and an error from readGroups discards the rest.
    AcGePoint3d c = m_center;
    AcGeVector3d major = m_majorAxis, n = m_normal;
    double ratio = m_ratio, u0 = m_startParam, u1 = m_endParam;
    const Acad::ErrorStatus es = readGroups(pFiler, this, [&](const resbuf& rb) {
        switch (rb.restype) {
        case 10: c.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]); return true;
        case 11: major.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]); return true;
        case 210: n.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]); return true;
        case 40: ratio = rb.resval.rreal; return true;
        case 41: u0 = rb.resval.rreal; return true;
        case 42: u1 = rb.resval.rreal; return true;
        default: return false;
        }
    });
    if (es != Acad::eOk) return es;
    m_center = c;
    m_majorAxis = major;
    // Made unit length again because minorAxis() takes its length from the major axis and ratio
    // alone.
    m_normal = unitNormal(n);
    m_ratio = ratio;
    m_startParam = u0;
    m_endParam = u1;
    return Acad::eOk;
}
