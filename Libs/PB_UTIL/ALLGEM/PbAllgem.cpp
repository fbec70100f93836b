// Entity names, points, distances, angles, rounding and the weighted division.
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "PbAllgem.h"
#include "detail/ZubTolerance.h"

int pb_copy_entity_p(const ads_name source, ads_name target) {
    target[0] = source[0];
    target[1] = source[1];
    return RTNORM;
}

// Equality is reported as 0, not RTNORM, so callers must not test this result like those of its
// neighbours.
int pb_compare_entity_p(const ads_name a, const ads_name b) { return (a[0] == b[0] && a[1] == b[1]) ? 0 : -1; }

// Only the two name words change places; the entities they refer to are untouched.
int pb_swap_entity(ads_name a, ads_name b) {
    std::swap(a[0], b[0]);
    std::swap(a[1], b[1]);
    return RTNORM;
}

int pb_copy_point_p(const ads_point source, ads_point target) {
    for (int i = 0; i < 3; ++i) target[i] = source[i];
    return RTNORM;
}

int pb_swap_points(ads_point a, ads_point b) {
    for (int i = 0; i < 3; ++i) std::swap(a[i], b[i]);
    return RTNORM;
}

int pb_abstand_horizontal(const ads_point a, const ads_point b, double* distance) {
    *distance = std::hypot(a[0] - b[0], a[1] - b[1]);
    return RTNORM;
}

int pb_winkel_pos(double* angle) {
    if (*angle < zub::detail::kTolerance) *angle += 2.0 * std::numbers::pi;
    return RTNORM;
}

int pb_runde_wert(double* value, int decimals) {
    // Halves go towards plus infinity, also below zero: with 0 decimals 2.5 gives 3 and -2.5 gives
    // -2.
    const double scale = std::pow(10.0, decimals);
    *value = std::floor(*value * scale + 0.5) / scale;
    return RTNORM;
}

int pb_divide_weighted(int n, double firstWeight, double lastWeight, double* points, double length) {
    if (n < 1) return RTERROR;
    const double step = lastWeight - firstWeight;
    std::vector<double> sums(static_cast<std::size_t>(n) + 1, 0.0);
    // Since i starts at 1, the first part already lies one step past firstWeight: n = 2 with
    // weights 1 and 3 gives parts 2 and 3, sums 0, 2, 5, and for length 10 the points 4 and 10.
    for (int i = 1; i <= n; ++i) sums[i] = sums[i - 1] + firstWeight + step * i / n;
    // Weights of opposite sign can cancel, as 3 and -1 do for n = 2 (parts 1 and -1); points is
    // then left unwritten.
    if (sums[n] == 0.0) return RTERROR;
    for (int i = 0; i < n; ++i) points[i] = length * sums[i + 1] / sums[n];
    return RTNORM;
}
