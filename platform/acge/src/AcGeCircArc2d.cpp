/*
 * Models a circular arc in the plane as a centre, a radius, a unit reference direction, a range of
 * angles and a turning flag. A parameter is the angle from m_refVec in the turning sense:
 * evalPoint turns it into a point, while angleOf, intoRange and containsParam, used in that order,
 * lead from a direction back to a parameter on the arc. The queries for points are built on these
 * two paths. Intersections first find candidate points and then hand them to keepOnBoth with both
 * curves.
 */
#include "AcGeCircArc2d.h"

#include <algorithm>
#include <cmath>

#include "AcGeLine2d.h"
#include "AcGeLinearEnt2d.h"
#include "AcGeMatrix2d.h"
#include "detail/candidates.h"
#include "detail/circ_arc.h"
#include "detail/ge_math.h"

using namespace acge::detail;

namespace {

// Positive when b lies counterclockwise of a, negative when clockwise and 0 when they are
// parallel: (1, 0) with (0, 1) gives 1.
double cross(const AcGeVector2d& a, const AcGeVector2d& b) { return a.x * b.y - a.y * b.x; }

}  // namespace

AcGeCircArc2d::AcGeCircArc2d() : m_endAng(kTwoPi) {}

AcGeCircArc2d::AcGeCircArc2d(const AcGePoint2d& cent, double radius) { set(cent, radius); }

AcGeCircArc2d::AcGeCircArc2d(const AcGePoint2d& cent, double radius, double startAng, double endAng,
                             const AcGeVector2d& refVec, bool isClockWise) {
    set(cent, radius, startAng, endAng, refVec, isClockWise);
}

// The end angle is set first because set() changes nothing when it refuses the points; a failed
// construction then equals a default-constructed arc.
AcGeCircArc2d::AcGeCircArc2d(const AcGePoint2d& startPoint, const AcGePoint2d& pnt, const AcGePoint2d& endPoint)
    : m_endAng(kTwoPi) {
    set(startPoint, pnt, endPoint);
}

AcGeCircArc2d& AcGeCircArc2d::set(const AcGePoint2d& cent, double radius) {
    return set(cent, radius, 0.0, kTwoPi, AcGeVector2d::kXAxis, false);
}

AcGeCircArc2d& AcGeCircArc2d::set(const AcGePoint2d& cent, double radius, double startAng, double endAng,
                                  const AcGeVector2d& refVec, bool isClockWise) {
    m_center = cent;
    m_radius = radius;
    m_startAng = startAng;
    m_endAng = endAfterStart(startAng, endAng);
    m_clockWise = isClockWise;
    // A zero-length refVec is ignored here, so the arc keeps its earlier reference direction while
    // the other values are already new.
    setRefVec(refVec);
    return *this;
}

// The error code is dropped. Callers that must know whether the points were accepted need the
// overload with the error argument.
AcGeCircArc2d& AcGeCircArc2d::set(const AcGePoint2d& startPoint, const AcGePoint2d& pnt, const AcGePoint2d& endPoint) {
    AcGe::ErrorCondition error;
    return set(startPoint, pnt, endPoint, error);
}

AcGeCircArc2d& AcGeCircArc2d::set(const AcGePoint2d& startPoint, const AcGePoint2d& pnt, const AcGePoint2d& endPoint,
                                  AcGe::ErrorCondition& error) {
    // Checked before any member is written, so refused points leave the arc as it was. Later
    // divisions by d rely on this check.
    error = threePointArcError(startPoint, pnt, endPoint, AcGeContext::gTol);
    if (error != AcGe::kOk) return *this;
    const AcGeVector2d a = pnt - startPoint;
    const AcGeVector2d b = endPoint - startPoint;

    // Circumcentre relative to the start point; the sign of a x b tells the turning sense.
    const double d = 2.0 * cross(a, b);
    const double aa = a.lengthSqrd(), bb = b.lengthSqrd();
    // For (1, 0), (0, 1), (-1, 0): a = (-1, 1), b = (-2, 0), d = 4, aa = 2 and bb = 4. That gives
    // toCenter = (-1, 0), so the centre is the origin, the radius 1 and the sense
    // counterclockwise.
    const AcGeVector2d toCenter((b.y * aa - a.y * bb) / d, (a.x * bb - b.x * aa) / d);
    m_center = startPoint + toCenter;
    m_radius = toCenter.length();
    m_refVec = AcGeVector2d::kXAxis;
    m_clockWise = d < 0.0;
    // angleOf reads m_refVec and m_clockWise, so both must hold their new values before this line.
    m_startAng = angleOf(startPoint - m_center);
    m_endAng = endAfterStart(m_startAng, angleOf(endPoint - m_center));
    return *this;
}

AcGeEntity2d& AcGeCircArc2d::transformBy(const AcGeMatrix2d& xfm) {
    if (xfm.isUniScaledOrtho()) {
        const AcGeVector2d ref = xfm * m_refVec;
        m_center.transformBy(xfm);
        // m_refVec has unit length, so the length of its image is the scale factor. The angles
        // need no change, as they are measured from the reference direction, which moves along.
        m_radius *= ref.length();
        m_refVec = ref.normal();
        // A negative determinant means a mirroring, which reverses the turning sense; the same
        // angles then still trace the image of the arc.
        if (xfm.det() < 0.0) m_clockWise = !m_clockWise;
        return *this;
    }
    refitThroughImages(*this, xfm);
    return *this;
}

// atan2 takes the sine and cosine parts relative to m_refVec, so dir need not be a unit vector.
// For a clockwise arc with reference (1, 0), the direction (0, -1) gives -pi/2, which is negated
// to pi/2.
double AcGeCircArc2d::angleOf(const AcGeVector2d& dir) const {
    const double a = std::atan2(cross(m_refVec, dir), m_refVec.dotProduct(dir));
    return normalizeAngle(m_clockWise ? -a : a);
}

// Moves an angle by whole turns to the first equivalent at or after the start. With a start of
// 3pi/2, pi/4 becomes 9pi/4.
double AcGeCircArc2d::intoRange(double angle) const { return m_startAng + normalizeAngle(angle - m_startAng); }

// Tests the upper end only, so param must come from intoRange, which yields nothing below the
// start.
bool AcGeCircArc2d::containsParam(double param) const { return param <= m_endAng + AcGeInterval::kDefaultTolerance; }

bool AcGeCircArc2d::isOn(const AcGePoint2d& pnt, const AcGeTol& tol) const {
    if (std::abs(pnt.distanceTo(m_center) - m_radius) > tol.equalPoint()) return false;
    // The ends are compared by distance because rounding can put the start point a hair before
    // m_startAng; intoRange would then move it almost a whole turn on, past the end of a partial
    // arc.
    if (pnt.isEqualTo(startPoint(), tol) || pnt.isEqualTo(endPoint(), tol)) return true;
    return containsParam(intoRange(angleOf(pnt - m_center)));
}

void AcGeCircArc2d::getInterval(AcGeInterval& intrvl) const { intrvl.set(m_startAng, m_endAng); }

AcGePoint2d AcGeCircArc2d::evalPoint(double param) const {
    const AcGeVector2d perp = m_clockWise ? -m_refVec.perpVector() : m_refVec.perpVector();
    return m_center + (m_refVec * std::cos(param) + perp * std::sin(param)) * m_radius;
}

double AcGeCircArc2d::paramOf(const AcGePoint2d& pnt, const AcGeTol&) const {
    const AcGeVector2d dir = pnt - m_center;
    // All points of the arc are equally far from the centre, so the start is taken by convention.
    if (dir.lengthSqrd() == 0.0) return m_startAng;
    const double param = intoRange(angleOf(dir));
    if (containsParam(param)) return param;
    // In the gap of a partial arc the nearer end is the closest point; a tie goes to the start.
    return pnt.distanceTo(startPoint()) <= pnt.distanceTo(endPoint()) ? m_startAng : m_endAng;
}

AcGePoint2d AcGeCircArc2d::closestPointTo(const AcGePoint2d& pnt, const AcGeTol& tol) const {
    return evalPoint(paramOf(pnt, tol));
}

double AcGeCircArc2d::length(double fromParam, double toParam, double) const {
    return m_radius * std::abs(toParam - fromParam);
}

bool AcGeCircArc2d::hasStartPoint(AcGePoint2d& startPnt) const {
    if (isClosed()) return false;
    startPnt = startPoint();
    return true;
}

bool AcGeCircArc2d::hasEndPoint(AcGePoint2d& endPnt) const {
    if (isClosed()) return false;
    endPnt = endPoint();
    return true;
}

bool AcGeCircArc2d::isLinear(AcGeLine2d& line, const AcGeTol& tol) const {
    // Greatest distance between arc and chord: radius 1 with a sweep of pi gives 1, and a full
    // circle gives its diameter.
    const double bulgeHeight = m_radius * (1.0 - std::cos((m_endAng - m_startAng) / 2.0));
    if (bulgeHeight > tol.equalPoint()) return false;
    line.set(startPoint(), endPoint());
    return true;
}

bool AcGeCircArc2d::intersectWith(const AcGeLinearEnt2d& line, int& intn, AcGePoint2d& p1, AcGePoint2d& p2,
                                  const AcGeTol& tol) const {
    intn = 0;
    const AcGeVector2d dir = line.direction();
    if (dir.isZeroLength(tol)) return false;
    AcGePoint2d cand[2];
    const int count = lineCircleCandidates(m_center, m_radius, line.pointOnLine(), dir, tol, cand);
    return keepOnBoth(*this, line, cand, count, intn, p1, p2, tol);
}

bool AcGeCircArc2d::intersectWith(const AcGeCircArc2d& arc, int& intn, AcGePoint2d& p1, AcGePoint2d& p2,
                                  const AcGeTol& tol) const {
    intn = 0;
    const AcGeVector2d between = arc.m_center - m_center;
    const double d = between.length();
    const double eps = tol.equalPoint();
    // Concentric circles have no centre line to divide by, so even coinciding arcs report no
    // intersection points.
    if (d <= eps) return false;
    const double r1 = m_radius, r2 = arc.m_radius;
    if (d > r1 + r2 + eps || d < std::abs(r1 - r2) - eps) return false;
    // a: distance from this centre to the chord of the two circles, along the centre line.
    const AcGeVector2d u = between / d;
    // With r1 = 3, r2 = 4 and d = 5, a is 1.8 and h below is 2.4, so the candidates lie 2.4 either
    // side of the centre line.
    const double a = (d * d + r1 * r1 - r2 * r2) / (2.0 * d);
    const AcGePoint2d base = m_center + u * a;
    AcGePoint2d cand[2];
    int count = 0;
    // Near contact, outside or inside, yields one candidate instead of two almost identical ones.
    if (std::abs(d - (r1 + r2)) <= eps || std::abs(d - std::abs(r1 - r2)) <= eps) {
        cand[count++] = base;  // touching circles
    } else {
        const double h = std::sqrt(std::max(0.0, r1 * r1 - a * a));
        cand[count++] = base - u.perpVector() * h;
        cand[count++] = base + u.perpVector() * h;
    }
    return keepOnBoth(*this, arc, cand, count, intn, p1, p2, tol);
}

// The sweep is an angle, so the slack is equalVector and not the distance equalPoint.
bool AcGeCircArc2d::isClosed(const AcGeTol& tol) const { return m_endAng - m_startAng >= kTwoPi - tol.equalVector(); }

AcGeCircArc2d& AcGeCircArc2d::setCenter(const AcGePoint2d& cent) {
    m_center = cent;
    return *this;
}

AcGeCircArc2d& AcGeCircArc2d::setRadius(double radius) {
    m_radius = radius;
    return *this;
}

AcGeCircArc2d& AcGeCircArc2d::setAngles(double startAng, double endAng) {
    m_startAng = startAng;
    m_endAng = endAfterStart(startAng, endAng);
    return *this;
}

// Angles count from this direction, so changing it turns the whole arc about its centre. evalPoint
// needs it at unit length.
AcGeCircArc2d& AcGeCircArc2d::setRefVec(const AcGeVector2d& vec) {
    if (!vec.isZeroLength()) m_refVec = vec.normal();
    return *this;
}
