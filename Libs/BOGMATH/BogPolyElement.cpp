/*
 * Computes middles, centres, angles, lengths and bulges of polyline segments and cuts arcs with
 * lines, without shared state. Arc functions first turn the bulge into a middle point (arcMiddle),
 * then find the centre as the crossing of two perpendicular bisectors (get_mp_of_3p), and tell
 * small arcs from large ones by comparing senses of turn (umlaufsinn). inters_line_arc is the
 * basis for the nearest-point and point-on-arc queries.
 */
#include "BogPolyElement.h"

#include <cmath>
#include <numbers>

#include "EedEntityHelpers.h"
#include "MyPointHelpers.h"
#include "PDB_Error.h"
#include "acutgeom.h"
#include "adscodes.h"
#include "detail/ZubBulgeArc.h"
#include "detail/ZubCheck.h"
#include "detail/ZubTolerance.h"

namespace {

constexpr double kPi = std::numbers::pi;
using zub::detail::kTolerance;
// Used as a real slope in inters_line_arc, which has no separate formula for vertical lines.
constexpr double kInfinity = 1e12;

bool same(const ads_point a, const ads_point b) { return compare_point(a, b) == 0; }

// Brings an angle into [0, 2pi). The subtraction has to come second: a tiny negative angle can
// round to exactly 2pi after the addition and is then taken back to 0.
double normalised(double angle) {
    while (angle < 0.0) angle += 2.0 * kPi;
    while (angle >= 2.0 * kPi) angle -= 2.0 * kPi;
    return angle;
}

// The arc's middle A and the chord's middle Q of a bulged segment.
void arcMiddle(const ads_point p0, const ads_point p1, double bulge, ads_point q, ads_point a) {
    const double angle = My_angle(p0, p1);
    const double h = acutDistance(p0, p1) / 2.0;
    acutPolar(p0, angle, h, q);
    // The sagitta is h * bulge, laid off to the right of P0->P1, where a counter-clockwise arc
    // runs; a negative bulge moves A to the left. For (0,0), (2,0) and bulge 1: Q = (1,0), A =
    // (1,-1).
    acutPolar(q, angle - kPi / 2.0, h * bulge, a);
}

}  // namespace

int get_mp_rad_of_polyarc(const ads_point p0, const ads_point p1, double bulge, ads_point centre, double* radius) {
    if (std::fabs(bulge) < kTolerance) return RTERROR;
    const auto arc = zub::detail::bulgeArc(p0[0], p0[1], p1[0], p1[1], bulge);
    if (!arc) return RTNONE;
    centre[0] = arc->x;
    centre[1] = arc->y;
    // Taking P0's height makes the distance below a radius within the plane.
    centre[2] = p0[2];
    *radius = acutDistance(centre, p0);
    return RTNORM;
}

int middle_of_arc(const ads_point p0, const ads_point p1, ads_point middle, double bulge) {
    ads_point q, a;
    // Working in local points allows middle to be the same array as P0 or P1. With bulge 0, A
    // coincides with Q.
    arcMiddle(p0, p1, bulge, q, a);
    copy_point(a, middle);
    return RTNORM;
}

int middle_of_line(const ads_point p0, const ads_point p1, ads_point middle) {
    // Equal points define no direction for acutPolar.
    if (same(p0, p1)) return copy_point(p0, middle);
    acutPolar(p0, My_angle(p0, p1), acutDistance(p0, p1) / 2.0, middle);
    return RTNORM;
}

int mittelsenkrechte(const ads_point a, const ads_point b, ads_point m, ads_point n) {
    if (same(a, b)) return RTERROR;
    middle_of_line(a, b, m);
    // N only fixes the bisector's direction, to the left of A->B. For A = (0,0) and B = (2,0): M =
    // (1,0), N = (1,1).
    acutPolar(m, My_angle(a, b) + kPi / 2.0, 1.0, n);
    return RTNORM;
}

int get_mp_of_3p(const ads_point p1, const ads_point p2, const ads_point p3, ads_point centre) {
    if (same(p1, p2) || same(p2, p3) || same(p1, p3)) return RTERROR;
    // Equal directions from P1 mean collinear points, whose bisectors are parallel and give no
    // centre.
    if (std::fabs(My_angle(p1, p2) - My_angle(p1, p3)) < kTolerance) return RTERROR;
    ads_point m1, n1, m2, n2;
    mittelsenkrechte(p1, p2, m1, n1);
    mittelsenkrechte(p2, p3, m2, n2);
    // The 0 makes both bisectors infinite; the centre usually lies beyond the short pieces M-N.
    // For (1,0), (0,1), (-1,0) they start at (0.5,0.5) and (-0.5,0.5) and cross at (0,0).
    return acdbInters(m1, n1, m2, n2, 0, centre);
}

int umlaufsinn(const ads_point p1, const ads_point p2, const ads_point p3, int* sense) {
    if (!ZUB_CHECK(!same(p1, p2) && !same(p2, p3) && !same(p1, p3))) return RTERROR;
    // alpha is the angle at P2 from P2->P3 counter-clockwise to P2->P1; below pi the path turns
    // left. For (0,0), (1,0), (1,1) it is 180 - 90 = 90 degrees, sense 1.
    double alpha = My_angle(p2, p1) - My_angle(p2, p3);
    if (alpha < 0.0) alpha += 2.0 * kPi;
    if (std::fabs(alpha - kPi) < kTolerance) *sense = 2;
    else *sense = alpha < kPi ? 1 : 0;
    return RTNORM;
}

double winkel_3p(const ads_point p1, const ads_point p2, const ads_point p3) {
    // Equal points are only reported; the calculation goes on, as the return value has no room for
    // an error.
    ZUB_CHECK(!same(p1, p2) && !same(p2, p3) && !same(p1, p3));
    const double beta = normalised(My_angle(p2, p3) - My_angle(p2, p1));
    // A hair below a full turn counts as 0 too, so rounding cannot turn equal directions into
    // almost 2pi.
    if (beta < kTolerance || 2.0 * kPi - beta < kTolerance) return 0.0;
    return beta;
}

int get_bulge(const ads_point p1, const ads_point p2, const ads_point p3, double* bulge) {
    int sense = 0, sense2 = 0;
    // The order matters: umlaufsinn runs only once the three points are known to differ, and sense
    // is set before it is used.
    if (!ZUB_CHECK(!same(p1, p2) && !same(p2, p3) && !same(p1, p3) && umlaufsinn(p1, p2, p3, &sense) == RTNORM))
        return RTERROR;
    if (sense == 2) {
        *bulge = 0.0;
        return RTNORM;
    }
    ads_point c, q;
    if (get_mp_of_3p(p1, p2, p3, c) != RTNORM || middle_of_line(p1, p3, q) != RTNORM ||
        umlaufsinn(p1, c, p3, &sense2) != RTNORM) {
        ZubInternalError(0, __FILE__, __LINE__);
        return RTERROR;
    }
    const double r = acutDistance(p1, c), e = acutDistance(c, q);
    // If the path over the centre turns the same way as the path over P2, the arc exceeds a half
    // circle and its sagitta is r + e. For (1,0), (-0.7071,0.7071), (0,-1): s = 1 + 0.7071, h =
    // 0.7071, bulge 2.4142.
    const double s = sense2 == sense ? std::fabs(r + e) : std::fabs(r - e);
    const double h = acutDistance(p1, q);
    if (!ZUB_CHECK(h >= kTolerance)) {
        // No chord to measure the bulge against: a failure, not a success with no value.
        return RTERROR;
    }
    *bulge = sense == 0 ? -s / h : s / h;
    return RTNORM;
}

// The angle is the unsigned opening at the centre, up to 2pi, for either sign of the bulge. With
// bulge 0 the middle lies on the chord and no centre is found, hence RTERROR.
int get_angle_of_polyarc(const ads_point p0, const ads_point p1, double bulge, double* angle) {
    ads_point a, c;
    if (middle_of_arc(p0, p1, a, bulge) != RTNORM || get_mp_of_3p(p0, a, p1, c) != RTNORM) return RTERROR;
    int s1 = 0, s2 = 0;
    if (umlaufsinn(p0, a, p1, &s1) != RTNORM || umlaufsinn(p0, c, p1, &s2) != RTNORM) return RTERROR;
    // The path over the centre is straight, so the chord is a diameter.
    if (s2 == 2) {
        *angle = kPi;
        return RTNORM;
    }
    ads_point q;
    middle_of_line(p0, p1, q);
    const double e = acutDistance(c, q), r = acutDistance(c, p0);
    // Half the opening has cosine e / r; fmin keeps a ratio rounded above 1 from making acos
    // return NaN. This is the smaller opening, and equal senses select its complement to 2pi.
    const double theta = 2.0 * std::acos(std::fmin(1.0, e / r));
    *angle = s1 == s2 ? 2.0 * kPi - theta : theta;
    return RTNORM;
}

int get_length_of_polyarc(const ads_point p0, const ads_point p1, double bulge, double* length) {
    double angle = 0.0, radius = 0.0;
    if (get_angle_of_polyarc(p0, p1, bulge, &angle) != RTNORM) return RTERROR;
    ads_point c;
    ZUB_CHECK(get_mp_rad_of_polyarc(p0, p1, bulge, c, &radius) == RTNORM);
    *length = radius * angle;
    return RTNORM;
}

int inters_line_arc(const ads_point l0, const ads_point l1, const ads_point a0, const ads_point a1,
                    const ads_point centre, double bulge, ads_point i1, ads_point i2, int* count) {
    *count = 0;
    const ads_point c = {centre[0], centre[1], 0.0};
    const ads_point s0 = {a0[0], a0[1], 0.0}, s1 = {a1[0], a1[1], 0.0};
    const double r = acutDistance(s0, c);
    const double x0 = l0[0] - c[0], y0 = l0[1] - c[1], x1 = l1[0] - c[0], y1 = l1[1] - c[1];
    double m = 0.0;
    // The sign follows the line's direction, so the two points of a vertical line come out in the
    // order from L0 to L1.
    if (std::fabs(x1 - x0) < kTolerance) m = (y1 - y0) < -kTolerance ? -kInfinity : kInfinity;
    else m = (y1 - y0) / (x1 - x0);
    const double k = y1 - m * x1;
    const double d = r * r * (1.0 + m * m) - k * k;
    // Slightly negative values count as touching. Both candidates then coincide, and on the arc
    // they are returned as count 2 with the same point twice.
    if (d < -kTolerance) return RTERROR;
    const double root = d < 0.0 ? 0.0 : std::sqrt(d);
    const double den = 1.0 + m * m;
    const ads_point cand1 = {c[0] + (-k * m + root) / den, c[1] + (k + m * root) / den, l0[2]};
    const ads_point cand2 = {c[0] + (-k * m - root) / den, c[1] + (k - m * root) / den, l0[2]};

    const bool ccw = bulge >= 0.0;
    const double start = My_angle(c, s0);
    auto sweep = [&](const double* p) {
        const ads_point flat = {p[0], p[1], 0.0};
        // Angle from the arc's start in its own direction of travel, so one comparison serves both
        // senses.
        double s = normalised(ccw ? My_angle(c, flat) - start : start - My_angle(c, flat));
        if ((2.0 * kPi - s) * r < kTolerance) s = 0.0;  // the start point itself
        return s;
    };
    // Comparing lengths rather than angles keeps the tolerance a distance at any radius. For a
    // counter-clockwise arc from (1,0) to (0,1), limit is 1.5708; (0,-1) has 4.7124 and is off.
    const double limit = sweep(s1) * r;
    const bool on1 = sweep(cand1) * r <= limit + kTolerance;
    const bool on2 = sweep(cand2) * r <= limit + kTolerance;
    if (on1 && on2) {
        *count = 2;
        // cand2 goes first: on a line that is not vertical it has the smaller x, whichever way
        // L0L1 points.
        copy_point(cand2, i1);
        copy_point(cand1, i2);
    } else if (on1) {
        *count = 1;
        copy_point(cand1, i1);
    } else if (on2) {
        *count = 1;
        copy_point(cand2, i1);
    }
    return *count > 0 ? RTNORM : RTERROR;
}

int inters_line_arc_near(const ads_point l0, const ads_point l1, const ads_point a0, const ads_point a1,
                         const ads_point centre, double bulge, const ads_point reference, ads_point result) {
    ads_point i1, i2;
    int count = 0;
    const int status = inters_line_arc(l0, l1, a0, a1, centre, bulge, i1, i2, &count);
    if (!ZUB_CHECK(status == RTNORM)) return status;
    // On a tie the second point wins. Without a meeting point the function has already returned
    // and result is untouched.
    if (count == 2 && acutDistance(i2, reference) <= acutDistance(i1, reference)) copy_point(i2, result);
    else copy_point(i1, result);
    return RTNORM;
}

int p_on_arc(const ads_point p0, const ads_point p1, double bulge, const ads_point p) {
    ads_point c, i1, i2;
    double r = 0.0;
    if (!ZUB_CHECK(get_mp_rad_of_polyarc(p0, p1, bulge, c, &r) == RTNORM)) return RTERROR;
    int count = 0;
    // The line from the centre through P meets the circle at P's own direction and opposite it; P
    // is on the arc only if it equals one that the arc contains.
    if (inters_line_arc(c, p, p0, p1, c, bulge, i1, i2, &count) != RTNORM) return RTERROR;
    if (same(p, i1) || (count == 2 && same(p, i2))) return RTNORM;
    return RTERROR;
}

int p_auf_strecke(const ads_point a, const ads_point b, const ads_point p) {
    // Compares the detour over P with the direct way. On a segment of length 10, a point 4 along
    // gives 10 - (4 + 6) = 0, one 2 past the end 10 - (12 + 2) = -4. The ends count as on the
    // segment.
    const double diff = acutDistance(a, b) - (acutDistance(a, p) + acutDistance(b, p));
    return std::fabs(diff) < kTolerance ? RTNORM : RTERROR;
}

int point_on_element(const ads_name ent, const ads_point p) {
    int type = EED_NO_TYPE;
    if (!ZUB_CHECK(get_TYPE(ent, &type) == RTNORM)) return RTERROR;
    // Polylines are not single segments; an arc has no end points from get_ApEp.
    if (type != EED_LINE && type != EED_FACE) return RTERROR;
    ads_point start, end;
    if (!ZUB_CHECK(get_ApEp(ent, start, end) == RTNORM)) return RTERROR;
    // Translates the status: a point off the segment is -1, which keeps it apart from RTERROR for
    // an unsuitable element.
    return p_auf_strecke(start, end, p) == RTNORM ? 0 : -1;
}

void sortiereDoubleFeld(const double* source, double* target, int n) {
    // Sorting happens in target, ascending; source may be the same array.
    for (int i = 0; i < n; ++i) target[i] = source[i];
    for (int i = 0; i < n - 1;) {
        // Equal neighbours must pass, or they would be swapped forever.
        if (target[i] <= target[i + 1]) {
            ++i;
            continue;
        }
        const double t = target[i];
        target[i] = target[i + 1];
        target[i + 1] = t;
        // Starts over after each swap, so a small value can travel to the front: 3,1,2 becomes
        // 1,3,2 and then 1,2,3.
        i = 0;
    }
}
