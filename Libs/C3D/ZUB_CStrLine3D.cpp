/*
 * Holds a straight line in two forms, a pair of flagged points and a host line, and answers
 * position, distance and intersection queries on it. Copying, assigning and shifting go through
 * SetLine, which rebuilds the host line, so a copy of a line whose points were set singly has both
 * forms in step again. The intersection functions solve on the infinite host lines first and then
 * narrow the result to a segment with PointLocated.
 */
#include "ZUB_CStrLine3D.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "AcGePoint3d.h"
#include "AcGeTol.h"

#include "detail/C3DConstants.h"

using c3d::detail::kZero;

namespace {

AcGePoint3d toHost(const ZUB_CPoint3D& p) { return AcGePoint3d(p.GetX(), p.GetY(), p.GetZ()); }

}  // namespace

ZUB_CStrLine3D::ZUB_CStrLine3D() : axis(0, 0, 1, ZUB_CPoint3D().GetEps()) {}

ZUB_CStrLine3D::ZUB_CStrLine3D(const ZUB_CPoint3D& p1, const ZUB_CPoint3D& p2) : ZUB_CStrLine3D() {
    SetLine(p1, p2);
}

ZUB_CStrLine3D::ZUB_CStrLine3D(const ZUB_CStrLine3D& other) : ZUB_CStrLine3D() {
    SetLine(other.point1, other.point2);
    // SetLine has just raised both flags, so the source's flags go in last; the other way round a
    // copy of an unset line would count as set.
    point1Set = other.point1Set;
    point2Set = other.point2Set;
}

ZUB_CStrLine3D::~ZUB_CStrLine3D() = default;

ZUB_CStrLine3D& ZUB_CStrLine3D::operator=(const ZUB_CStrLine3D& other) {
    if (this == &other) return *this;
    SetLine(other.point1, other.point2);
    point1Set = other.point1Set;
    point2Set = other.point2Set;
    return *this;
}

void ZUB_CStrLine3D::operator+=(const ZUB_CPoint3D& v) {
    point1 += v;
    point2 += v;
    SetLine(ZUB_CPoint3D(point1), ZUB_CPoint3D(point2));
}

void ZUB_CStrLine3D::operator-=(const ZUB_CPoint3D& v) {
    point1 -= v;
    point2 -= v;
    SetLine(ZUB_CPoint3D(point1), ZUB_CPoint3D(point2));
}

void ZUB_CStrLine3D::SetLine(const ZUB_CPoint3D& p1, const ZUB_CPoint3D& p2) {
    hostLine.set(toHost(p1), toHost(p2));
    point1 = p1;
    point2 = p2;
    point1Set = 1;
    point2Set = 1;
}

void ZUB_CStrLine3D::SetPoint1(const ZUB_CPoint3D& p) {
    point1 = p;
    point1Set = 1;
}

void ZUB_CStrLine3D::SetPoint2(const ZUB_CPoint3D& p) {
    point2 = p;
    point2Set = 1;
}

ZUB_CPoint3D ZUB_CStrLine3D::GetPoint1() const {
    ZUB_CPoint3D result;
    if (point1Set) result = point1;
    return result;
}

ZUB_CPoint3D ZUB_CStrLine3D::GetPoint2() const {
    ZUB_CPoint3D result;
    if (point2Set) result = point2;
    return result;
}

ZUB_CPoint3D ZUB_CStrLine3D::CenterPoint() const {
    if (!point1Set || !point2Set) return ZUB_CPoint3D();
    return (point1 + point2) * 0.5;
}

int ZUB_CStrLine3D::PointRepose(const ZUB_CPoint3D& p) const {
    if (!point1Set || !point2Set) return 0;
    AcGeTol tol;
    tol.setEqualPoint(p.GetEps());
    return hostLine.isOn(toHost(p), tol) ? 1 : 0;
}

int ZUB_CStrLine3D::PointLocated(ZUB_CPoint3D& p) const {
    if (!point1Set || !point2Set) return 0;
    if (point1 == p || point2 == p) return 1;
    if (!PointRepose(p)) return 0;
    const ZUB_CPoint3D u = point2 - point1;
    const ZUB_CPoint3D v = p - point1;
    // For a segment from x = 0 to 10, a point at -2 gives the product -20 and fails here; one at
    // 12 passes but fails the length test, 12 against 10.
    if (u.DotProduct(v) < -kZero) return 0;  // before point 1
    return u.Length() + kZero > v.Length() ? 1 : 0;
}

double ZUB_CStrLine3D::DistanceNormalWithinSign(const ZUB_CPoint3D& p) const {
    const double dy = point1.GetY() - point2.GetY();
    const double dx = point2.GetX() - point1.GetX();
    const double len = std::sqrt(dy * dy + dx * dx);
    if (len < kZero) return 0.0;
    // From (0, 0) to (10, 0), the point (3, 4) gives dy = 0, dx = 10, len = 10 and the result 40 /
    // 10 = 4.
    return (p.GetX() * dy + p.GetY() * dx + point1.GetX() * point2.GetY() - point1.GetY() * point2.GetX()) / len;
}

ZUB_CStrLine3D ZUB_CStrLine3D::OffSetMain(double dist, const ZUB_CPoint3D& ref) const {
    if (!point1Set || !point2Set) return ZUB_CStrLine3D();
    ZUB_CStrLine3D moved(*this);
    moved.UpdateDirection();
    ZUB_CPoint3D v = moved.direction * ref;
    v.VectorLengthDirection(dist);
    moved += v;
    return moved;
}

void ZUB_CStrLine3D::UpdateDirection() {
    if (!point1Set || !point2Set) return;
    const AcGeVector3d d = hostLine.direction();
    direction.Set(d.x, d.y, d.z);
}

double ZUB_CStrLine3D::DistanceToPoint(const ZUB_CPoint3D& p) const {
    if (!point1Set || !point2Set) return 0.0;
    return hostLine.distanceTo(toHost(p));
}

// ---- Free functions ---------------------------------------------------------------------------

int IntersectionPoint(ZUB_CStrLine3D& l1, ZUB_CStrLine3D& l2, ZUB_CPoint3D& x, int* on2) {
    *on2 = 0;
    AcGePoint3d meet;
    if (l1.hostLine.isParallelTo(l2.hostLine) || !l1.hostLine.intersectWith(l2.hostLine, meet)) return 0;
    x.Set(meet.x, meet.y, meet.z);
    *on2 = l2.PointLocated(x);
    return 1;
}

int IntersectionPointCross(ZUB_CStrLine3D& l1, ZUB_CStrLine3D& l2, ZUB_CPoint3D& x) {
    int on2 = 0;
    // x is written before the segment tests, so it can have changed even when the result is 0.
    if (!IntersectionPoint(l1, l2, x, &on2) || !on2) return 0;
    return l1.PointLocated(x);
}

int IntersectionPointRay(const ZUB_CStrLine3D& l, const ZUB_CPoint3D& p, const ZUB_CPoint3D& dir, ZUB_CPoint3D& x,
                         int* on) {
    if (!l.point1Set || !l.point2Set) return 0;
    // The copy's host line is rebuilt from l's points, so a line filled through SetPoint1 and
    // SetPoint2 is met where its points lie.
    ZUB_CStrLine3D target(l);
    // The far end only fixes the direction of an infinite host line, so a meeting point behind p
    // counts too. The ray goes first so that on refers to l's segment.
    ZUB_CStrLine3D ray(p, p + dir * 1000.0);
    return IntersectionPoint(ray, target, x, on);
}

namespace {

// The coordinate in which u is largest in magnitude; ties go to the later coordinate.
int dominantCoordinate(const ZUB_CPoint3D& u) {
    const double ax = std::fabs(u.GetX());
    const double ay = std::fabs(u.GetY());
    const double az = std::fabs(u.GetZ());
    if (ax <= ay) return ay <= az ? 2 : 1;
    return ax <= az ? 2 : 0;
}

}  // namespace

int StretchStretch(ZUB_CStrLine3D& l1, ZUB_CStrLine3D& l2, ZUB_CPoint3D& s, ZUB_CPoint3D& e) {
    if (!l1.point1Set || !l1.point2Set || !l2.point1Set || !l2.point2Set) return 0;
    const ZUB_CPoint3D& a = l1.point1;
    const ZUB_CPoint3D& b = l1.point2;
    const ZUB_CPoint3D& c = l2.point1;
    const ZUB_CPoint3D& d = l2.point2;
    const ZUB_CPoint3D u = b - a;
    if (u.Zero()) return 0;
    const int k = dominantCoordinate(u);
    // Positions of c and d along a -> b: 0 at a, 1 at b.
    const double t1 = (c - a)[k] / u[k];
    const double t2 = (d - a)[k] / u[k];
    const double lo = std::max(0.0, t1);
    const double hi = std::min(1.0, t2);
    // With a = 0, b = 10, c = 4, d = 15 the positions are 0.4 and 1.5, and the overlap runs from c
    // to b. Segments that only touch give lo = hi and so 0.
    if (!(lo < hi)) return 0;
    s = t1 >= 0 ? c : a;
    e = t2 <= 1 ? d : b;
    return 1;
}
