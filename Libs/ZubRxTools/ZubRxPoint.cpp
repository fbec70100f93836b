#include "ZubRxPoint.h"

#include <cmath>
#include <numbers>
#include "detail/ZubTolerance.h"

namespace {

using zub::detail::kTolerance;

// The angle of the line from a to b in the XY plane, worked out here so that the library needs
// no editor functions: the angle lies in [0, 2pi), equal points give 0.
double planeAngle(const AcGePoint3d& a, const AcGePoint3d& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    if (dx == 0.0 && dy == 0.0) return 0.0;
    double angle = std::atan2(dy, dx);
    if (angle < 0.0) angle += 2.0 * std::numbers::pi;
    return angle;
}

}  // namespace

void RxPolar(const AcGePoint3d& base, double angle, double distance, AcGePoint3d& out) {
    out.set(base.x + distance * std::cos(angle), base.y + distance * std::sin(angle), base.z);
}

double RxDistance(const AcGePoint3d& p, const AcGePoint3d& q) { return (p - q).length(); }

double RxAngle(const AcGePoint3d& p, const AcGePoint3d& q) {
    const double angle = planeAngle(p, q);
    return std::fabs(angle - 2.0 * std::numbers::pi) < kTolerance ? 0.0 : angle;
}

