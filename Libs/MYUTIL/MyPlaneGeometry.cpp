/*
 * Computes plan geometry from points given by the caller and, in inters_elements, from entities.
 * Perpendicular work runs in one chain: line_normal_form turns two points into a unit normal and
 * an offset, foot_by_normal_form projects along that normal, Pnormal joins the two, and
 * NormalAbstand measures the result for both parallel tests. kTolerance serves lengths and angles
 * alike. Nothing is kept between calls.
 */
#include "MyPlaneGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "MyEntityAccess.h"
#include "MyPointHelpers.h"
#include "PDB_Error.h"
#include "acutgeom.h"
#include "detail/ZubCheck.h"
#include "detail/ZubTolerance.h"

namespace {

using zub::detail::kTolerance;

bool isLineElement(const ads_name element) {
    int type = EED_NO_TYPE;
    return ZUB_CHECK(get_TYPE(element, &type) == RTNORM) && (type == EED_LINE || type == EED_FACE);
}

}  // namespace

double* InitAdsP(ads_point point) {
    point[0] = point[1] = point[2] = 0.0;
    return point;
}

int line_normal_form(const ads_point p1, const ads_point p2, double line[3]) {
    const double dy = p1[1] - p2[1];
    const double dx = p2[0] - p1[0];
    const double d = std::sqrt(std::fabs(dy * dy + dx * dx));
    // The divisions by d need this test first; on RTERROR the line is not written.
    if (std::fabs(p1[2] - p2[2]) >= kTolerance || d < kTolerance) return RTERROR;
    line[0] = dy / d;
    line[1] = dx / d;
    // For (0, 1) and (4, 1): dy = 0, dx = 4 and d = 4, so the form is (0, 1, -1).
    line[2] = (p1[0] * p2[1] - p1[1] * p2[0]) / d;
    return RTNORM;
}

int foot_by_normal_form(const ads_point p, const double line[3], ads_point foot) {
    // s is the signed distance from the line. With the form (0, 1, -1) and P = (1, 3), s = 2 and
    // the foot is (1, 1).
    const double s = line[0] * p[0] + line[1] * p[1] + line[2];
    foot[0] = p[0] - s * line[0];
    foot[1] = p[1] - s * line[1];
    foot[2] = p[2];
    return RTNORM;
}

int Pnormal(const ads_point p1, const ads_point p2, const ads_point p, ads_point foot) {
    double line[3];
    if (line_normal_form(p1, p2, line) != RTNORM) return RTERROR;
    return foot_by_normal_form(p, line, foot);
}

double NormalAbstand(const ads_point p1, const ads_point p2, const ads_point p) {
    ads_point foot;
    if (!ZUB_CHECK(Pnormal(p1, p2, p, foot) == RTNORM)) return 0.0;
    // The foot has P's z, so this is the distance in the plan.
    return acutDistance(p, foot);
}

int get_parallel_distance(const ads_point p1, const ads_point p2, const ads_point p3, const ads_point p4,
                          double* distance) {
    // My_angle turns values within 1e-5 of 2pi into 0; without that, two directions just above and
    // just below the x axis would differ by a whole turn.
    if (std::fabs(My_angle(p1, p2) - My_angle(p3, p4)) >= kTolerance) return RTERROR;
    *distance = NormalAbstand(p1, p2, p3);
    return RTNORM;
}

int IstParallelMitToleranz(ads_point p1, ads_point p2, ads_point p3, ads_point p4, double percent) {
    const double first = acutDistance(p1, p2);
    const double second = acutDistance(p3, p4);
    if (!ZUB_CHECK(first >= kTolerance && second >= kTolerance)) return 0;
    if (first > second) {
        swapP1P2(p1, p3);
        swapP1P2(p2, p4);
    }
    const double shorter = std::min(first, second);
    const double deviation = std::fabs(NormalAbstand(p1, p2, p3) - NormalAbstand(p1, p2, p4));
    if (deviation < kTolerance) return 1;
    // Distances of 10 and 12 from a base of length 100 deviate by 2 percent: a limit of 3 gives 1,
    // a limit of 2 gives 0.
    return percent > 100.0 * deviation / shorter ? 1 : 0;
}

void swapP1P2(ads_point p, ads_point q) {
    for (int i = 0; i < 3; ++i) std::swap(p[i], q[i]);
}

int CheckRechterWinkel(double angle) {
    // An angle of 5pi/2 loses one turn, becomes pi/2 and counts as a right angle.
    constexpr double kTurn = 2.0 * std::numbers::pi;
    while (angle > kTurn) angle -= kTurn;
    return (std::fabs(angle - std::numbers::pi / 2.0) < kTolerance ||
            std::fabs(angle - 3.0 * std::numbers::pi / 2.0) < kTolerance)
               ? 1
               : 0;
}

int get_quadrant(const ads_point p, const ads_point q) {
    const double dx = q[0] - p[0];
    const double dy = q[1] - p[1];
    // Directions along an axis leave here, so the equal signs below never decide; (0, 0) to (3,
    // -2) gives 2.
    if (std::fabs(dx) < kTolerance || std::fabs(dy) < kTolerance) return RTERROR;
    if (dx > 0 && dy >= 0) return 1;
    if (dx >= 0 && dy < 0) return 2;
    if (dx < 0 && dy <= 0) return 3;
    return 4;
}

int inters_elements(const ads_name first, const ads_name second, ads_point point) {
    if (!isLineElement(first) || !isLineElement(second)) return RTERROR;
    ads_point a1 = {0, 0, 0}, a2 = {0, 0, 0}, b1 = {0, 0, 0}, b2 = {0, 0, 0};
    if (get_ApEp(first, a1, a2) != RTNORM || get_ApEp(second, b1, b2) != RTNORM) return RTERROR;  // reported there
    return acdbInters(a1, a2, b1, b2, 0, point) == RTNORM ? RTNORM : RTERROR;
}
