/*
 * Compares points in plan and measures polygons. The distance tests come down to planDistance, and
 * the line test combines it with the equality test for the two ends. Height matters only in
 * pb_points_equal_also_z.
 */
#include "PbPointPredicates.h"

#include <cmath>

#include "PbAllgem.h"
#include "detail/ZubTolerance.h"

namespace {

using zub::detail::kTolerance;

double planDistance(const ads_point a, const ads_point b) {
    double distance = 0.0;
    pb_abstand_horizontal(a, b, &distance);
    return distance;
}

}  // namespace

int pb_points_equal(const ads_point a, const ads_point b) { return pb_points_equal_tol(a, b, kTolerance); }

int pb_points_equal_tol(const ads_point a, const ads_point b, double tolerance) {
    return planDistance(a, b) < tolerance ? RTNORM : RTERROR;
}

int pb_points_equal_also_z(const ads_point a, const ads_point b) {
    return (pb_points_equal(a, b) == RTNORM && std::fabs(a[2] - b[2]) < kTolerance) ? RTNORM : RTERROR;
}

int pb_point_lies_on_line(const ads_point start, const ads_point end, const ads_point point) {
    ads_point a, b, p;
    pb_copy_point_p(start, a);
    pb_copy_point_p(end, b);
    pb_copy_point_p(point, p);
    a[2] = b[2] = p[2] = 0.0;
    if (pb_points_equal(p, a) == RTNORM || pb_points_equal(p, b) == RTNORM) return RTNORM;
    // On a segment of length 10, a point 0.005 beside the middle adds about 0.000005 to the sum
    // and passes; at 0.01 it adds about 0.00002 and fails.
    return std::fabs(planDistance(a, p) + planDistance(p, b) - planDistance(a, b)) < kTolerance ? RTNORM : RTERROR;
}

int pb_get_area_gauss(const ads_point* points, int count, int* orientation, double* area) {
    *orientation = -1;
    *area = 0.0;
    if (points == nullptr || count < 2) return RTERROR;
    double sum = 0.0;
    for (int i = 0; i < count; ++i) {
        const int before = (i + count - 1) % count;
        const int after = (i + 1) % count;
        // The modulo makes the first and last points neighbours. The unit square (0,0), (1,0),
        // (1,1), (0,1) sums to -2, giving area 1 and orientation -1.
        sum += points[i][0] * (points[before][1] - points[after][1]);
    }
    *area = std::fabs(sum) / 2.0;
    *orientation = sum < kTolerance ? -1 : 1;
    return RTNORM;
}
