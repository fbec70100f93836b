/*
 * Holds a plane as an origin plus two in-plane axes and a normal, kept unit, mutually
 * perpendicular and right-handed (u x v = normal). The setters and transformBy build that frame,
 * and input that defines no plane leaves the three axes zero, a state that several queries reject
 * before they use the normal. Signed distance along the normal underlies the distance,
 * closest-point and on-plane tests, while the u and v axes convert between 2D parameters and 3D
 * points.
 */
#include "AcGePlane.h"

#include <cmath>

#include "AcGeLine3d.h"
#include "AcGeLinearEnt3d.h"
#include "AcGeMatrix3d.h"

const AcGePlane AcGePlane::kXYPlane(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis,
                                    AcGeVector3d::kZAxis);
const AcGePlane AcGePlane::kYZPlane(AcGePoint3d::kOrigin, AcGeVector3d::kYAxis, AcGeVector3d::kZAxis,
                                    AcGeVector3d::kXAxis);
// The axes run Z, X rather than X, Z because Z x X = +Y, while X x Z would give -Y and break the
// right-handed frame.
const AcGePlane AcGePlane::kZXPlane(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, AcGeVector3d::kXAxis,
                                    AcGeVector3d::kYAxis);

AcGePlane::AcGePlane() = default;

AcGePlane::AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& normal) { set(origin, normal); }

AcGePlane::AcGePlane(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3) { set(p1, p2, p3); }

AcGePlane::AcGePlane(double a, double b, double c, double d) { set(a, b, c, d); }

void AcGePlane::setFromNormal(const AcGePoint3d& origin, const AcGeVector3d& normal) {
    m_origin = origin;
    const double len = normal.length();
    // The origin is already stored here, so a plane without a usable normal still keeps its
    // position.
    if (len <= AcGeContext::gTol.equalVector()) {
        m_uAxis = m_vAxis = m_normal = AcGeVector3d::kIdentity;
        return;
    }
    m_normal = normal / len;
    m_uAxis = m_normal.perpVector();  // unit, by the arbitrary-axis rule
    // Crossing in this order gives u x v = normal. For a normal along +Z, perpVector yields +X and
    // this yields +Y.
    m_vAxis = m_normal.crossProduct(m_uAxis);
}

AcGePlane& AcGePlane::set(const AcGePoint3d& origin, const AcGeVector3d& normal) {
    setFromNormal(origin, normal);
    return *this;
}

// The plane passes through p1 with u pointing at p2, and the order of the points picks the side of
// the normal: (0,0,0), (1,0,0), (0,1,0) gives +Z, and swapping the last two gives -Z.
AcGePlane& AcGePlane::set(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3) {
    m_origin = p1;
    const AcGeVector3d u = p2 - p1;
    const AcGeVector3d w = p3 - p1;
    const AcGeTol& tol = AcGeContext::gTol;
    // Coincident p2 and p3 need no test of their own, since they make u and w equal and therefore
    // parallel.
    if (u.length() <= tol.equalPoint() || w.length() <= tol.equalPoint() || u.isParallelTo(w, tol)) {
        m_uAxis = m_vAxis = m_normal = AcGeVector3d::kIdentity;
        return *this;
    }
    m_uAxis = u.normal();
    m_normal = m_uAxis.crossProduct(w).normal();
    // w is generally not perpendicular to u, so v is derived from the normal instead and points to
    // the side of u where p3 lies.
    m_vAxis = m_normal.crossProduct(m_uAxis);
    return *this;
}

AcGePlane& AcGePlane::set(double a, double b, double c, double d) {
    const AcGeVector3d n(a, b, c);
    const double lenSqrd = n.lengthSqrd();
    // This is the point of a x + b y + c z + d = 0 nearest the world origin, and it holds for
    // coefficients of any scale: (0, 0, 2, -6) gives a factor of 6/4 = 1.5 and the origin (0, 0,
    // 3). An all-zero normal skips the division and becomes degenerate in setFromNormal.
    const AcGePoint3d origin = lenSqrd == 0.0 ? AcGePoint3d::kOrigin : AcGePoint3d::kOrigin + n * (-d / lenSqrd);
    setFromNormal(origin, n);
    return *this;
}

AcGeEntity3d& AcGePlane::transformBy(const AcGeMatrix3d& xfm) {
    m_origin.transformBy(xfm);
    if (isDegenerate()) return *this;
    const AcGeVector3d u = xfm * m_uAxis;
    const AcGeVector3d v = xfm * m_vAxis;
    // The normal is rebuilt from the transformed axes because multiplying it by the matrix would
    // not keep it perpendicular under shear or uneven scaling. A reflection that negates only u
    // therefore reverses the normal as well.
    const AcGeVector3d n = u.crossProduct(v);
    // The matrix may flatten the plane to a line or a point, which leaves no normal to compute.
    if (u.isZeroLength() || n.isZeroLength()) {
        m_uAxis = m_vAxis = m_normal = AcGeVector3d::kIdentity;
        return *this;
    }
    m_uAxis = u.normal();
    m_normal = n.normal();
    // The images of u and v may no longer be at right angles, so u keeps its direction and v is
    // recomputed.
    m_vAxis = m_normal.crossProduct(m_uAxis);
    return *this;
}

bool AcGePlane::isOn(const AcGePoint3d& pnt, const AcGeTol& tol) const {
    // With a zero normal every signed distance is 0, so without this test every point would count
    // as lying on the plane.
    if (isDegenerate()) return false;
    return std::abs(signedDistanceTo(pnt)) <= tol.equalPoint();
}

void AcGePlane::get(AcGePoint3d& origin, AcGeVector3d& uAxis, AcGeVector3d& vAxis) const {
    origin = m_origin;
    uAxis = m_uAxis;
    vAxis = m_vAxis;
}

// The coefficients come back normalized, so a x + b y + c z + d equals signedDistanceTo. A plane
// set from (0, 0, 2, -6) reads back as (0, 0, 1, -3).
void AcGePlane::getCoefficients(double& a, double& b, double& c, double& d) const {
    a = m_normal.x;
    b = m_normal.y;
    c = m_normal.z;
    d = -m_normal.dotProduct(m_origin.asVector());
}

// Positive on the side the normal points to.
double AcGePlane::signedDistanceTo(const AcGePoint3d& pnt) const { return m_normal.dotProduct(pnt - m_origin); }

double AcGePlane::distanceTo(const AcGePoint3d& pnt) const { return std::abs(signedDistanceTo(pnt)); }

AcGePoint3d AcGePlane::closestPointTo(const AcGePoint3d& pnt, const AcGeTol&) const {
    return pnt - m_normal * signedDistanceTo(pnt);
}

AcGePoint3d AcGePlane::evalPoint(const AcGePoint2d& param) const {
    return m_origin + m_uAxis * param.x + m_vAxis * param.y;
}

// Any offset along the normal is dropped, so a point off the plane gets the parameters of its
// orthogonal projection. For points in the plane this inverts evalPoint.
AcGePoint2d AcGePlane::paramOf(const AcGePoint3d& pnt, const AcGeTol&) const {
    const AcGeVector3d d = pnt - m_origin;
    return {d.dotProduct(m_uAxis), d.dotProduct(m_vAxis)};
}

bool AcGePlane::intersectWith(const AcGeLinearEnt3d& linEnt, AcGePoint3d& pnt, const AcGeTol& tol) const {
    if (isDegenerate()) return false;
    const AcGeVector3d dir = linEnt.direction();
    if (dir.isZeroLength(tol)) return false;
    const double denom = m_normal.dotProduct(dir);
    // A direction within equalVector of the plane (lying in it or beside it) has no single point.
    if (std::abs(denom) <= tol.equalVector()) return false;
    const AcGePoint3d base = linEnt.pointOnLine();
    // The factor solves normal . (base + dir * t - origin) = 0, and dividing by denom cancels the
    // length of dir. For the plane z = 5, a base at z = 1 and dir (0, 0, 2), t = 4 / 2 = 2. pnt is
    // written only once the candidate has been accepted.
    const AcGePoint3d candidate = base + dir * (m_normal.dotProduct(m_origin - base) / denom);
    if (!linEnt.isOn(candidate, tol)) return false;  // misses a bounded entity
    pnt = candidate;
    return true;
}

bool AcGePlane::intersectWith(const AcGePlane& otherPln, AcGeLine3d& line, const AcGeTol& tol) const {
    // Rejecting parallel planes also keeps u away from zero length, which the division by its
    // square below relies on.
    if (isDegenerate() || otherPln.isDegenerate() || isParallelTo(otherPln, tol)) return false;
    // Along u = n1 x n2, through the point p of the line nearest to this origin o: p - o is a
    // combination of the normals, at distance 0 from this plane and h2 from the other:
    // p = o + h2 (u x n1) / |u|^2.
    const AcGeVector3d u = m_normal.crossProduct(otherPln.m_normal);
    const double h2 = otherPln.m_normal.dotProduct(otherPln.m_origin - m_origin);
    // For the planes z = 0 through the world origin and x = 3 through (3, 0, 0), u is +Y, h2 is 3
    // and u x n1 is +X, so p is (3, 0, 0).
    const AcGePoint3d p = m_origin + u.crossProduct(m_normal) * (h2 / u.lengthSqrd());
    line.set(p, u.normal());
    return true;
}

bool AcGePlane::isParallelTo(const AcGePlane& otherPln, const AcGeTol& tol) const {
    return m_normal.isParallelTo(otherPln.m_normal, tol);
}

bool AcGePlane::isParallelTo(const AcGeLinearEnt3d& linEnt, const AcGeTol& tol) const {
    return linEnt.isParallelTo(*this, tol);
}

bool AcGePlane::isPerpendicularTo(const AcGePlane& otherPln, const AcGeTol& tol) const {
    return m_normal.isPerpendicularTo(otherPln.m_normal, tol);
}

bool AcGePlane::isPerpendicularTo(const AcGeLinearEnt3d& linEnt, const AcGeTol& tol) const {
    // A line is perpendicular to the plane when it runs along the normal, hence the parallel test.
    return m_normal.isParallelTo(linEnt.direction(), tol);
}

bool AcGePlane::isCoplanarTo(const AcGePlane& otherPln, const AcGeTol& tol) const {
    // Parallel planes are equally far apart everywhere, so testing one point of the other plane is
    // enough.
    return isParallelTo(otherPln, tol) && isOn(otherPln.m_origin, tol);
}
