#include "acutgeom.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Relative closeness of the intersection tests, scaled by the size of the coordinates.
constexpr double kRelativeTolerance = 1e-10;

struct Vec {
    double x, y, z;
};

Vec diff(const ads_point a, const ads_point b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double dot(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec cross(const Vec& a, const Vec& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double largestCoordinate(std::initializer_list<const ads_real*> points) {
    double m = 0.0;
    for (const ads_real* p : points)
        for (int i = 0; i < 3; ++i) m = std::max(m, std::abs(p[i]));
    return m;
}

}  // namespace

void acutPolar(const ads_point pt, ads_real angle, ads_real dist, ads_point result) {
    const double x = pt[0] + dist * std::cos(angle);
    const double y = pt[1] + dist * std::sin(angle);
    result[2] = pt[2];
    result[0] = x;
    result[1] = y;
}

ads_real acutAngle(const ads_point pt1, const ads_point pt2) {
    double a = std::atan2(pt2[1] - pt1[1], pt2[0] - pt1[0]);
    if (a < 0.0) a += kTwoPi;
    // A tiny negative angle rounds up to 2pi itself; that direction is 0.
    return a >= kTwoPi ? 0.0 : a;
}

ads_real acutDistance(const ads_point pt1, const ads_point pt2) {
    const Vec d = diff(pt2, pt1);
    return std::sqrt(dot(d, d));
}

int acdbInters(const ads_point from1, const ads_point to1, const ads_point from2,
               const ads_point to2, int teston, ads_point result) {
    const Vec d1 = diff(to1, from1);
    const Vec d2 = diff(to2, from2);
    const Vec r = diff(from2, from1);
    const double len1 = std::sqrt(dot(d1, d1));
    const double len2 = std::sqrt(dot(d2, d2));
    const double size = std::max(1.0, largestCoordinate({from1, to1, from2, to2}));
    const double tol = kRelativeTolerance * size;
    if (len1 <= tol || len2 <= tol) return RTNONE;

    const Vec n = cross(d1, d2);
    const double nn = dot(n, n);
    // Parallel (or overlapping) when the sine of the angle between the lines is negligible.
    if (std::sqrt(nn) <= kRelativeTolerance * len1 * len2) return RTNONE;
    // Skew lines: their common perpendicular has a length.
    if (std::abs(dot(r, n)) / std::sqrt(nn) > tol) return RTNONE;

    // from1 + t d1 = from2 + s d2, solved with the normal of the plane both lie in.
    const double t = dot(cross(r, d2), n) / nn;
    const double s = dot(cross(r, d1), n) / nn;
    if (teston != 0) {
        // End points belong to the segments; the tolerance is a length along each segment.
        const double tTol = tol / len1, sTol = tol / len2;
        if (t < -tTol || t > 1.0 + tTol || s < -sTol || s > 1.0 + sTol) return RTNONE;
    }
    result[0] = from1[0] + t * d1.x;
    result[1] = from1[1] + t * d1.y;
    result[2] = from1[2] + t * d1.z;
    return RTNORM;
}
