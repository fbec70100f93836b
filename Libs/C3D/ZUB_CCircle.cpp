/*
 * Holds a circle as a centre and a radius, each with its own flag, and derives points, line
 * intersections and closed polylines from them. The intersection and the polyline conversion
 * answer 0 until both values are set. Each constructor runs MakeZeroPoint once, directly or by
 * delegation, and the intersection code writes that marker into its outputs when it finds no
 * result. The angle functions at the end keep no state.
 */
#include "ZUB_CCircle.h"

#include <cmath>
#include <ctime>
#include <cwchar>
#include <numbers>

#include "AcGeVector3d.h"
#include "acutgeom.h"

#include "ZUB_CPoly3D.h"
#include "ZUB_CStrLine3D.h"
#include "detail/C3DConstants.h"
#include "detail/C3DRandom.h"

using namespace c3d::detail;

namespace {

const wchar_t* const kSource = L"CCIRCLE";

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The marker coordinate lies in [-100000, 100000].
constexpr double kZeroPointRange = 100000.0;

long long systemSeconds() { return static_cast<long long>(std::time(nullptr)); }

// Shared by all circles and never null, because SetSeedClock swaps null for the system clock.
// MakeZeroPoint can therefore call it unchecked.
ZUB_CCircle::SeedClock seedClock = &systemSeconds;

}  // namespace

ZUB_CCircle::ZUB_CCircle() { MakeZeroPoint(); }

// The radius is stored even when the flag stays 0. Only the size counts here, so -5 raises the
// flag and 0 does not, whereas SetRadius raises it for any value.
ZUB_CCircle::ZUB_CCircle(double r) : radius(r), radiusSet(std::fabs(r) > kZero ? 1 : 0) { MakeZeroPoint(); }

ZUB_CCircle::ZUB_CCircle(double r, const ZUB_CPoint3D& c) : ZUB_CCircle(r) {
    centre = c;
    centreSet = 1;
}

ZUB_CCircle::~ZUB_CCircle() = default;

// Affects circles constructed afterwards; existing ones keep the marker they drew.
void ZUB_CCircle::SetSeedClock(SeedClock clock) { seedClock = clock != nullptr ? clock : &systemSeconds; }

int ZUB_CCircle::GetDefaultSegmentCount() { return 0; }

void ZUB_CCircle::MakeZeroPoint() {
    srand(static_cast<unsigned int>(seedClock()));
    const double r = scaleRandom(drawRandom(), -kZeroPointRange, kZeroPointRange);
    zeroPoint.Set(r, r, r);
}

void ZUB_CCircle::SetPoint(const double point[3]) {
    centre = point;
    centreSet = 1;
}

void ZUB_CCircle::SetRadius(double r) {
    radius = r;
    radiusSet = 1;
}

// Compares with this circle's own marker, so a marker written by a circle seeded at another second
// is normally not recognised.
int ZUB_CCircle::IsPointZero(const ZUB_CPoint3D& p) const { return p == zeroPoint ? 1 : 0; }

void ZUB_CCircle::SetPointZero(ZUB_CPoint3D& p) const { p = zeroPoint; }

// Without radius or centre, out is left untouched. The angle need not be reduced to one turn,
// since sine and cosine are periodic.
int ZUB_CCircle::GetPointAtAngle(ZUB_CPoint3D& out, double angle) const {
    if (!radiusSet || !centreSet) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    out.Set(centre.GetX() + radius * std::cos(angle), centre.GetY() + radius * std::sin(angle), centre.GetZ());
    return 1;
}

int ZUB_CCircle::IsPointOnCircle(const ZUB_CPoint3D& p) const {
    if (!radiusSet) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    return std::fabs(Distance(p, centre) - radius) < kZero ? 1 : 0;
}

// The radius is tested first, so when both are missing only the radius message appears. Callers
// pass their own __LINE__ so that the report points at them.
int ZUB_CCircle::RadiusAndCentreSet(int line) const {
    if (!radiusSet) {
        C3D_Message(kMsgRadiusNotSet);
        return 0;
    }
    if (!centreSet) {
        C3D_Assert(0, kSource, line);
        return 0;
    }
    return 1;
}

int ZUB_CCircle::InterCircleStrNoInside(const ZUB_CStrLine3D& line, ZUB_CPoint3D& p1, ZUB_CPoint3D& p2) {
    if (!RadiusAndCentreSet(__LINE__)) return 0;
    // Written ahead of the geometry so that the early returns below leave the marker in both
    // outputs. A missing radius or centre returns before this and leaves them as passed.
    p1 = zeroPoint;
    p2 = zeroPoint;
    // Points A + t d at distance r from the centre: t^2 + p t + q = 0.
    const ZUB_CPoint3D a = line.GetPoint1();
    // Not normalised: t is 0 at the line's first point and 1 at its second, and other values lie
    // beyond them.
    const ZUB_CPoint3D d = line.GetPoint2() - a;
    const ZUB_CPoint3D f = a - centre;
    const double dd = d.DotProduct(d);
    if (dd == 0.0) return 0;  // both points of the line coincide: no direction to follow
    // Dividing by dd makes the factor of t^2 equal to 1. For a line from (-10,0,0) to (10,0,0) and
    // radius 5 about the origin, p = -1, q = 75/400 = 0.1875 and the discriminant is 0.0625, so t
    // is 0.25 and 0.75, giving x = -5 and x = 5.
    const double p = 2.0 * f.DotProduct(d) / dd;
    const double q = (f.DotProduct(f) - radius * radius) / dd;
    const double discriminant = p * p / 4.0 - q;
    const double eps = centre.GetEps();
    if (discriminant < -eps) return 0;
    const double s = discriminant >= eps ? std::sqrt(discriminant) : 0.0;  // else a tangent
    // As s is not negative, p1 is the point met first when going from the line's first point
    // towards its second.
    const double t1 = -p / 2.0 - s;
    const double t2 = -p / 2.0 + s;
    p1 = a + d * t1;
    p2 = t1 == t2 ? p1 : a + d * t2;
    return 1;
}

int ZUB_CCircle::ChangeToPolyline(ZUB_CPoly3D& out, int direction, int segments) {
    if (!RadiusAndCentreSet(__LINE__)) return 0;
    const int n = segments != 0 ? segments : GetDefaultSegmentCount();
    if (n < 1) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    // Built in a local polyline and copied to out only at the end, so a failure leaves out
    // unchanged.
    ZUB_CPoly3D poly(static_cast<unsigned int>(n));
    for (int i = 0; i < n; ++i) {
        // Computed from i each time, so rounding does not add up. With n = 4, direction 1 visits
        // 0, pi/2, pi, 3pi/2; otherwise the order is 2pi, 3pi/2, pi, pi/2, which starts at the
        // same place.
        const double step = kTwoPi * i / n;
        ZUB_CPoint3D p;
        if (!GetPointAtAngle(p, direction != 0 ? step : kTwoPi - step) ||
            !poly.WritePoint(p, static_cast<unsigned int>(i))) {
            C3D_Assert(0, kSource, __LINE__);
            return 0;
        }
    }
    // The first vertex is not repeated at the end; the closed flag stands for the last edge.
    poly.SetPolyFlags(kPolyClosed);
    out = poly;
    return 1;
}

// ---- Free angle functions ---------------------------------------------------------------------

double AngleGradToRadians(double degrees) { return degrees * std::numbers::pi / 180.0; }

double AngleRadiansToGrad(double radians) { return radians / std::numbers::pi * 180.0; }

double AngleForTwoPoints(const ZUB_CPoint3D& a, const ZUB_CPoint3D& b) {
    ads_point from;
    ads_point to;
    a.GetAdsPoint(from);
    b.GetAdsPoint(to);
    double angle = acutAngle(from, to);
    // Folds a full turn back to 0 to keep the range half open.
    if (angle >= kTwoPi) angle -= kTwoPi;
    return angle;
}

double AngleForThreePoints(const ZUB_CPoint3D& vertex, const ZUB_CPoint3D& p1, const ZUB_CPoint3D& p2) {
    const AcGeVector3d u(p1.GetX() - vertex.GetX(), p1.GetY() - vertex.GetY(), p1.GetZ() - vertex.GetZ());
    const AcGeVector3d w(p2.GetX() - vertex.GetX(), p2.GetY() - vertex.GetY(), p2.GetZ() - vertex.GetZ());
    const AcGeVector3d n = u.crossProduct(w);
    const double eps = p1.GetEps();
    // angleTo gives an unsigned angle from 0 to pi, so the sign must come from the cross product.
    // From (1,0,0) to (0,1,0) n.z is 1 and the result is pi/2; swapped, it is -pi/2. When no
    // component exceeds eps, as for parallel vectors, the angle stays positive.
    const double angle = u.angleTo(w);
    // The sign follows the turn seen along z; a turn in a vertical plane is signed by x, then y.
    bool negative = false;
    if (std::fabs(n.z) > eps)
        negative = n.z < 0.0;
    else if (std::fabs(n.x) > eps)
        negative = n.x > 0.0;
    else if (std::fabs(n.y) > eps)
        negative = n.y > 0.0;
    return negative ? -angle : angle;
}
