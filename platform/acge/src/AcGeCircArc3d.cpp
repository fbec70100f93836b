/*
 * Models a circular arc in space as a centre, a radius, a frame of unit normal and in-plane
 * reference direction, and a range of angles. There is no turning flag: arcs run counterclockwise
 * about m_normal, so reversing the normal reverses the sense. evalPoint goes from parameter to
 * point using m_refVec and yAxis(), and paramOf and isOn go back by taking dot products with the
 * same two axes. Line intersections split into lines that cross the arc's plane and lines parallel
 * to it, and both end in keepOnBoth.
 */
#include "AcGeCircArc3d.h"

#include <cmath>

#include "AcGeLine3d.h"
#include "AcGeLinearEnt3d.h"
#include "AcGeMatrix3d.h"
#include "AcGePlane.h"
#include "detail/candidates.h"
#include "detail/circ_arc.h"
#include "detail/ge_math.h"

using namespace acge::detail;

AcGeCircArc3d::AcGeCircArc3d() : m_endAng(kTwoPi) {}

AcGeCircArc3d::AcGeCircArc3d(const AcGePoint3d& cent, const AcGeVector3d& nrm, double radius) {
    set(cent, nrm, radius);
}

AcGeCircArc3d::AcGeCircArc3d(const AcGePoint3d& cent, const AcGeVector3d& nrm, const AcGeVector3d& refVec,
                             double radius, double startAng, double endAng) {
    set(cent, nrm, refVec, radius, startAng, endAng);
}

// As set() may refuse the points without touching any member, the full-turn end angle is put in
// place beforehand.
AcGeCircArc3d::AcGeCircArc3d(const AcGePoint3d& startPoint, const AcGePoint3d& pnt, const AcGePoint3d& endPoint)
    : m_endAng(kTwoPi) {
    set(startPoint, pnt, endPoint);
}

AcGeCircArc3d& AcGeCircArc3d::set(const AcGePoint3d& cent, const AcGeVector3d& nrm, double radius) {
    // Any direction in the plane would serve for a full circle; it only decides where parameter 0
    // lies. A zero nrm gives a zero reference too, and setAxes then keeps the old frame.
    return set(cent, nrm, nrm.perpVector(), radius, 0.0, kTwoPi);
}

AcGeCircArc3d& AcGeCircArc3d::set(const AcGePoint3d& cent, const AcGeVector3d& nrm, const AcGeVector3d& refVec,
                                  double radius, double startAng, double endAng) {
    m_center = cent;
    m_radius = radius;
    m_startAng = startAng;
    m_endAng = endAfterStart(startAng, endAng);
    // Axes that setAxes refuses leave the old frame in place, although centre, radius and angles
    // have already changed.
    setAxes(nrm, refVec);
    return *this;
}

AcGeCircArc3d& AcGeCircArc3d::set(const AcGePoint3d& startPoint, const AcGePoint3d& pnt, const AcGePoint3d& endPoint) {
    AcGe::ErrorCondition error;
    return set(startPoint, pnt, endPoint, error);
}

AcGeCircArc3d& AcGeCircArc3d::set(const AcGePoint3d& startPoint, const AcGePoint3d& pnt, const AcGePoint3d& endPoint,
                                  AcGe::ErrorCondition& error) {
    // Collects the verdict before any write, so on an error the arc keeps its former state.
    error = threePointArcError(startPoint, pnt, endPoint, AcGeContext::gTol);
    if (error != AcGe::kOk) return *this;
    const AcGeVector3d a = pnt - startPoint;
    const AcGeVector3d b = endPoint - startPoint;

    // Circumcentre relative to the start point: ((|a|^2 b - |b|^2 a) x n) / (2 |n|^2), n = a x b.
    // The points run counterclockwise about n.
    const AcGeVector3d n = a.crossProduct(b);
    // For (1, 0, 0), (0, 1, 0), (-1, 0, 0): n = (0, 0, 2), the bracket is (0, -4, 0), its cross
    // product with n is (-8, 0, 0), and dividing by 8 gives (-1, 0, 0), so the centre is the
    // origin.
    const AcGeVector3d toCenter = (b * a.lengthSqrd() - a * b.lengthSqrd()).crossProduct(n) / (2.0 * n.lengthSqrd());
    m_center = startPoint + toCenter;
    m_radius = toCenter.length();
    m_normal = n.normal();
    // The reference runs from the centre to the start point, which is why the start angle is
    // simply 0.
    m_refVec = (-toCenter).normal();
    m_startAng = 0.0;
    const AcGeVector3d toEnd = endPoint - m_center;
    // The new normal and reference must be stored before this line, since the end angle is
    // measured in the new frame. In the example above toEnd is (-1, 0, 0) and the angle is pi.
    m_endAng = normalizeAngle(std::atan2(toEnd.dotProduct(yAxis()), toEnd.dotProduct(m_refVec)));
    // An end angle of 0 would make the sweep empty, so it is read as a whole turn.
    if (m_endAng == 0.0) m_endAng = kTwoPi;
    return *this;
}

AcGeEntity3d& AcGeCircArc3d::transformBy(const AcGeMatrix3d& xfm) {
    if (xfm.isUniScaledOrtho()) {
        const AcGeVector3d ref = xfm * m_refVec;
        // Taken before m_normal and m_refVec are overwritten, so that it is the image of the old
        // axis.
        const AcGeVector3d y = xfm * yAxis();
        m_center.transformBy(xfm);
        m_radius *= ref.length();
        // The normal is rebuilt from the two in-plane images, not transformed itself, so that the
        // arc keeps its path under mirroring. Mirrored in its own plane z = 0, an arc stays put
        // and its normal stays +z; a transformed normal would be -z and reverse the run.
        m_normal = ref.crossProduct(y).normal();
        m_refVec = ref.normal();
        return *this;
    }
    // Any other matrix may turn the circle into an ellipse, which a single radius cannot describe.
    refitThroughImages(*this, xfm);
    return *this;
}

double AcGeCircArc3d::intoRange(double angle) const { return m_startAng + normalizeAngle(angle - m_startAng); }

bool AcGeCircArc3d::containsParam(double param) const { return param <= m_endAng + AcGeInterval::kDefaultTolerance; }

bool AcGeCircArc3d::isOn(const AcGePoint3d& pnt, const AcGeTol& tol) const {
    const AcGeVector3d d = pnt - m_center;
    const double height = d.dotProduct(m_normal);
    const double inPlane = (d - m_normal * height).length();
    // Combines the height above the plane with the radial miss into the distance from the full
    // circle. With radius 5, a point 3 above the plane and 9 from the axis is hypot(3, 4) = 5
    // away.
    if (std::hypot(height, inPlane - m_radius) > tol.equalPoint()) return false;
    if (pnt.isEqualTo(startPoint(), tol) || pnt.isEqualTo(endPoint(), tol)) return true;
    return containsParam(intoRange(std::atan2(d.dotProduct(yAxis()), d.dotProduct(m_refVec))));
}

void AcGeCircArc3d::getInterval(AcGeInterval& intrvl) const { intrvl.set(m_startAng, m_endAng); }

AcGePoint3d AcGeCircArc3d::evalPoint(double param) const {
    return m_center + (m_refVec * std::cos(param) + yAxis() * std::sin(param)) * m_radius;
}

double AcGeCircArc3d::paramOf(const AcGePoint3d& pnt, const AcGeTol&) const {
    const AcGeVector3d d = pnt - m_center;
    // Both axes lie in the arc's plane, so the height of pnt drops out and the angle is that of
    // its foot on the plane.
    const double x = d.dotProduct(m_refVec), y = d.dotProduct(yAxis());
    // A point on the axis through the centre is equally far from the whole arc; the start
    // parameter is returned.
    if (x == 0.0 && y == 0.0) return m_startAng;
    const double param = intoRange(std::atan2(y, x));
    if (containsParam(param)) return param;
    return pnt.distanceTo(startPoint()) <= pnt.distanceTo(endPoint()) ? m_startAng : m_endAng;
}

AcGePoint3d AcGeCircArc3d::closestPointTo(const AcGePoint3d& pnt, const AcGeTol& tol) const {
    return evalPoint(paramOf(pnt, tol));
}

double AcGeCircArc3d::length(double fromParam, double toParam, double) const {
    // The order of the parameters does not matter, and they are not limited to the arc's own
    // range.
    return m_radius * std::abs(toParam - fromParam);
}

bool AcGeCircArc3d::hasStartPoint(AcGePoint3d& startPnt) const {
    // A closed arc has no ends to report, and startPnt is left untouched.
    if (isClosed()) return false;
    startPnt = startPoint();
    return true;
}

bool AcGeCircArc3d::hasEndPoint(AcGePoint3d& endPnt) const {
    if (isClosed()) return false;
    endPnt = endPoint();
    return true;
}

bool AcGeCircArc3d::isLinear(AcGeLine3d& line, const AcGeTol& tol) const {
    const double bulgeHeight = m_radius * (1.0 - std::cos((m_endAng - m_startAng) / 2.0));
    if (bulgeHeight > tol.equalPoint()) return false;
    line.set(startPoint(), endPoint());
    return true;
}

bool AcGeCircArc3d::intersectWith(const AcGeLinearEnt3d& line, int& intn, AcGePoint3d& p1, AcGePoint3d& p2,
                                  const AcGeTol& tol) const {
    intn = 0;
    const AcGeVector3d dir = line.direction();
    if (dir.isZeroLength(tol)) return false;
    AcGePoint3d cand[2];
    int count = 0;
    // A direction with no notable part along the normal never crosses the plane at a usable single
    // point, so it takes the other branch.
    if (std::abs(dir.dotProduct(m_normal)) > tol.equalVector()) {
        // Crossing the arc's plane: at most the one point where it passes through.
        AcGePlane plane;
        getPlane(plane);
        AcGePoint3d hit;
        // The hit is known only to lie in the plane; its distance from the centre has not been
        // looked at yet.
        if (plane.intersectWith(line, hit, tol)) cand[count++] = hit;
    } else {
        // In a plane parallel to the arc's: a circle-line intersection when it is the arc's own.
        const AcGePoint3d base = line.pointOnLine();
        // A parallel line off the plane by more than equalPoint cannot meet the arc, and intn is
        // already 0.
        if (std::abs((base - m_center).dotProduct(m_normal)) > tol.equalPoint()) return false;
        count = lineCircleCandidates(m_center, m_radius, base, dir, tol, cand);
    }
    return keepOnBoth(*this, line, cand, count, intn, p1, p2, tol);
}

bool AcGeCircArc3d::isClosed(const AcGeTol& tol) const { return m_endAng - m_startAng >= kTwoPi - tol.equalVector(); }

// Only centre and normal are handed over, so do not expect the plane's own axes to follow
// m_refVec.
void AcGeCircArc3d::getPlane(AcGePlane& plane) const { plane.set(m_center, m_normal); }

AcGeCircArc3d& AcGeCircArc3d::setCenter(const AcGePoint3d& cent) {
    m_center = cent;
    return *this;
}

AcGeCircArc3d& AcGeCircArc3d::setRadius(double radius) {
    m_radius = radius;
    return *this;
}

AcGeCircArc3d& AcGeCircArc3d::setAngles(double startAng, double endAng) {
    m_startAng = startAng;
    m_endAng = endAfterStart(startAng, endAng);
    return *this;
}

// Both vectors are checked before either member is written, so the frame changes as a whole or not
// at all.
AcGeCircArc3d& AcGeCircArc3d::setAxes(const AcGeVector3d& nrm, const AcGeVector3d& refVec) {
    if (nrm.isZeroLength()) return *this;
    const AcGeVector3d n = nrm.normal();
    // Removes the part along the normal to keep the frame square: normal (0, 0, 1) with refVec (1,
    // 0, 5) leaves (1, 0, 0). A refVec parallel to the normal leaves nothing and is refused below.
    const AcGeVector3d ref = refVec.orthoProject(n);
    if (ref.isZeroLength()) return *this;
    m_normal = n;
    m_refVec = ref.normal();
    return *this;
}
