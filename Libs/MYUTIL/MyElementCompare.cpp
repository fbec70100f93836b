/*
 * Compares two elements by the start and end points that get_ApEp reads, asking whether certain
 * ends coincide or whether the directions are parallel. The functions on entity names fill one
 * Ends per element, test the points with pcmp or the angles from My_angle, and turn the outcome
 * into 0 or -1. comp_ang_pts takes its points directly and reads no entity. Nothing is stored here
 * between calls, but get_ApEp works in module-wide storage, so the comparisons are not reentrant
 * either.
 */
#include "MyElementCompare.h"

#include <cmath>
#include <numbers>

#include "MyEntityAccess.h"
#include "MyPointHelpers.h"
#include "detail/ZubTolerance.h"

namespace {

using zub::detail::kTolerance;

constexpr double kCoarseAngle = 0.01;

struct Ends {
    ads_point start = {0, 0, 0};
    ads_point end = {0, 0, 0};
};

// The element's ends; on a failure (get_ApEp reports it) they stay at the origin.
bool readEnds(const ads_name element, Ends& ends) { return get_ApEp(element, ends.start, ends.end) == RTNORM; }

bool meets(const ads_point p, const Ends& other) { return pcmp(p, other.start) == 0 || pcmp(p, other.end) == 0; }

// Zero means yes, as with pcmp, so callers must compare with 0 and not use the result as a truth
// value.
int answer(bool yes) { return yes ? 0 : -1; }

// Opposite directions count as parallel, hence the test near pi. The one near 2 pi catches angles
// on both sides of zero: 0.001 and 6.282 differ by 6.281, about 0.002 short of a full turn.
bool parallelDirections(double first, double second, double tolerance) {
    const double difference = std::fabs(first - second);
    return difference < tolerance || std::fabs(difference - std::numbers::pi) < tolerance ||
           std::fabs(difference - 2.0 * std::numbers::pi) < tolerance;
}

int compareAngles(const ads_name first, const ads_name second, double tolerance) {
    Ends a, b;
    if (!readEnds(first, a) || !readEnds(second, b)) return -1;
    return answer(parallelDirections(My_angle(a.start, a.end), My_angle(b.start, b.end), tolerance));
}

}  // namespace

// Tests all four pairings of ends.
int same_point(const ads_name first, const ads_name second) {
    Ends a, b;
    if (!readEnds(first, a)) return -1;
    if (!readEnds(second, b)) return RTERROR;
    return answer(meets(a.start, b) || meets(a.end, b));
}

int same_point_vor(const ads_name first, const ads_name second) {
    Ends a, b;
    readEnds(first, a);
    readEnds(second, b);
    return answer(meets(a.start, b));
}

int same_point_hin(const ads_name first, const ads_name second) {
    Ends a, b;
    readEnds(first, a);
    readEnds(second, b);
    return answer(meets(a.end, b));
}

int same_point_hin_vor(const ads_name first, const ads_name second) {
    Ends a, b;
    readEnds(first, a);
    readEnds(second, b);
    return answer(pcmp(a.end, b.start) == 0);
}

int same_point_hin_hin(const ads_name first, const ads_name second) {
    Ends a, b;
    readEnds(first, a);
    readEnds(second, b);
    return answer(pcmp(a.end, b.end) == 0);
}

int comp_ang(const ads_name first, const ads_name second) { return compareAngles(first, second, kCoarseAngle); }

int comp_ang_fine(const ads_name first, const ads_name second) { return compareAngles(first, second, kTolerance); }

int comp_ang_pts(const ads_point a1, const ads_point a2, const ads_point b1, const ads_point b2) {
    return answer(parallelDirections(My_angle(a1, a2), My_angle(b1, b2), kTolerance));
}
