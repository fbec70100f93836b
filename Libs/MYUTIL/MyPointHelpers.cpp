/*
 * Measures, compares and copies ADS points; the 3D comparison adds a z test to the plan one, and
 * the short names forward to or repeat the long ones.
 */
#include "MyPointHelpers.h"

#include <cmath>
#include <numbers>

#include "acutgeom.h"
#include "adscodes.h"
#include "detail/ZubTolerance.h"

namespace {
using zub::detail::kTolerance;
}  // namespace

double My_angle(const ads_point p, const ads_point q) {
    const double angle = acutAngle(p, q);
    // An angle of 6.283184 is within 1e-5 of 2pi and becomes 0.
    return std::fabs(angle - 2.0 * std::numbers::pi) < kTolerance ? 0.0 : angle;
}

int compare_point(const ads_point p, const ads_point q) {
    // Each axis is tested alone, and -1 means unequal, not smaller, so the result cannot order
    // points.
    return (std::fabs(p[0] - q[0]) < kTolerance && std::fabs(p[1] - q[1]) < kTolerance) ? 0 : -1;
}

int pcmp(const ads_point p, const ads_point q) { return compare_point(p, q); }

int compare_point_3d(const ads_point p, const ads_point q) {
    return (compare_point(p, q) == 0 && std::fabs(p[2] - q[2]) < kTolerance) ? 0 : -1;
}

int pcmp_3d(const ads_point p, const ads_point q) { return compare_point_3d(p, q); }

int copy_point(const ads_point source, ads_point destination) {
    for (int i = 0; i < 3; ++i) destination[i] = source[i];
    return RTNORM;
}

const double* pcpy(const ads_point source, ads_point destination) {
    for (int i = 0; i < 3; ++i) destination[i] = source[i];
    return source;
}
