/*
 * Turns arcs into bulges and lengths and cuts them with lines, keeping no state between calls.
 * BogenBulge is the base: it measures the sagitta against half the chord; Bulge_DREHS swaps ends
 * and sign for the other sense, and BogenLaenge hands the bulge to get_angle_of_polyarc.
 * intersLinieKreis solves the full circle, and intersBogenLinie keeps those of its points whose
 * partial arc lengths add up to the whole arc. Segment cuts and arc middles rest on the
 * BogPolyElement functions.
 */
#include "BogArcMath.h"

#include <cmath>
#include <numbers>

#include "BogPolyElement.h"
#include "MyPointHelpers.h"
#include "acutgeom.h"
#include "adscodes.h"
#include "detail/ZubCheck.h"
#include "detail/ZubTolerance.h"

namespace {

constexpr double kPi = std::numbers::pi;
using zub::detail::kTolerance;
// Slope and intercept of a vertical line.
constexpr double kVertical = 1e12;

// The slope m of the line through P0 and P1; 1e12 for a vertical line.
double SteigungGerade(const ads_point p0, const ads_point p1) {
    // Leaves before the division by a near-zero x difference; intersLinieKreis recognises a
    // vertical line by this same constant.
    if (std::fabs(p0[0] - p1[0]) < kTolerance) return kVertical;
    return (p0[1] - p1[1]) / (p0[0] - p1[0]);
}

// The intercept k = y1 - m x1 of the line through P0 and P1; 1e12 for a vertical line.
double AbschnittGerade(const ads_point p0, const ads_point p1) {
    if (std::fabs(p0[0] - p1[0]) < kTolerance) return kVertical;
    return p1[1] - SteigungGerade(p0, p1) * p1[0];
}

void setPoint(ads_point p, double x, double y, double z) {
    p[0] = x;
    p[1] = y;
    p[2] = z;
}

}  // namespace

// Sagitta over half chord equals tan(theta / 4). For C = (0,0), P0 = (1,0), P1 = (0,1): h =
// 0.7071, sagitta = 1 - 0.7071 = 0.2929, bulge 0.4142. With the ends swapped phi is 270 degrees,
// the sagitta 1.7071 and the bulge 2.4142.
int BogenBulge(const ads_point p0, const ads_point p1, const ads_point centre, double* bulge) {
    const double h = acutDistance(p0, p1) / 2.0;
    if (!ZUB_CHECK(h >= kTolerance)) return RTERROR;
    const double r = acutDistance(centre, p0);
    ads_point m, a;
    acutPolar(p0, acutAngle(p0, p1), h, m);
    // For a half circle M falls on C and this direction is arbitrary, but A is still r away from
    // M, so the bulge comes out as 1.
    acutPolar(centre, acutAngle(centre, m), r, a);
    const double phi = winkel_3p(p0, centre, p1);
    // More than a half circle: the arc's middle lies beyond the centre, seen from the chord.
    const bool moreThanHalf = phi >= kPi && std::fabs(phi - kPi) >= kTolerance;
    const double sagitta = moreThanHalf ? acutDistance(m, centre) + r : acutDistance(m, a);
    *bulge = sagitta / h;
    return RTNORM;
}

int Bulge_DREHS(const ads_point p0, const ads_point p1, const ads_point centre, int sense, double* bulge) {
    double b = 0.0;
    if (sense == 0) {
        if (BogenBulge(p0, p1, centre, &b) != RTNORM) return RTERROR;
        *bulge = b;
    } else {
        // A clockwise arc is the same curve as the counter-clockwise one from P1 to P0, so only
        // the sign differs. Working in b leaves *bulge untouched on failure.
        if (BogenBulge(p1, p0, centre, &b) != RTNORM) return RTERROR;
        *bulge = -b;
    }
    return RTNORM;
}

int BogenLaenge(const ads_point p0, const ads_point p1, const ads_point centre, double* length) {
    const double r = acutDistance(p0, centre);
    if (!ZUB_CHECK(r >= kTolerance)) return RTERROR;
    double bulge = 0.0;
    if (BogenBulge(p0, p1, centre, &bulge) != RTNORM) return RTERROR;
    double theta = 0.0;
    // The bulge is positive here, so theta belongs to the counter-clockwise arc and may exceed pi.
    // Radius 2 over a quarter turn gives 2 * 1.5708 = 3.1416.
    if (!ZUB_CHECK(get_angle_of_polyarc(p0, p1, bulge, &theta) == RTNORM)) return RTERROR;
    *length = r * theta;
    return RTNORM;
}

int intersLinieKreis(const ads_point centre, double radius, const ads_point l0, const ads_point l1, ads_point q1,
                     ads_point q2) {
    const double m = SteigungGerade(l0, l1);
    const double k = AbschnittGerade(l0, l1);
    const double cz = centre[2];
    if (std::fabs(m - kVertical) >= kTolerance) {
        // k2 is the intercept with C moved to the origin; putting y = m x + k2 into the circle's
        // equation gives a quadratic with d under the root. For r = 5 and the line y = 3 about the
        // origin: d = 25 - 9 = 16, w = 4, points (4,3) and (-4,3).
        const double k2 = k - centre[1] + m * centre[0];
        const double den = m * m + 1.0;
        const double d = radius * radius * den - k2 * k2;
        if (d < 0.0) return 0;
        const double w = std::sqrt(d);
        setPoint(q1, centre[0] + (-k2 * m + w) / den, centre[1] + (k2 + m * w) / den, cz);
        setPoint(q2, centre[0] + (-k2 * m - w) / den, centre[1] + (k2 - m * w) / den, cz);
        return w >= kTolerance ? 2 : 1;
    }
    // With x fixed, t is half the chord by Pythagoras: r = 5 and d = 3 give points 4 above and 4
    // below the centre.
    const double d = centre[0] - l0[0];
    if (std::fabs(d) > radius) return 0;
    const double t = std::sqrt(radius * radius - d * d);
    setPoint(q1, l0[0], centre[1] + t, cz);
    setPoint(q2, l0[0], centre[1] - t, cz);
    return t >= kTolerance ? 2 : 1;
}

int intersLinieKreis2(const ads_point centre, double radius, const ads_point l0, const ads_point l1,
                      const ads_point reference, ads_point p) {
    ads_point q1, q2;
    const int count = intersLinieKreis(centre, radius, l0, l1, q1, q2);
    if (!ZUB_CHECK(count > 0)) return RTERROR;
    // A single point takes the q2 branch, which is valid because intersLinieKreis fills both
    // outputs when it returns 1.
    const bool first = count == 2 && acutDistance(q1, reference) < acutDistance(q2, reference);
    copy_point(first ? q1 : q2, p);
    return RTNORM;
}

int intersBogenLinie(const ads_point centre, double radius, const ads_point a0, const ads_point a1,
                     const ads_point l0, const ads_point l1, ads_point p1, ads_point p2, int* count) {
    *count = 0;
    // Swapping the ends once here lets everything below treat the arc as counter-clockwise from s
    // to e.
    const double* s = radius >= 0.0 ? a0 : a1;
    const double* e = radius >= 0.0 ? a1 : a0;
    const double r = acutDistance(centre, s);
    if (!ZUB_CHECK(r >= kTolerance)) return RTERROR;
    ads_point q[2];
    const int onCircle = intersLinieKreis(centre, r, l0, l1, q[0], q[1]);
    if (onCircle == 0) return RTERROR;
    double whole = 0.0;
    if (BogenLaenge(s, e, centre, &whole) != RTNORM) return RTERROR;
    // A touching line gives its one point once.
    for (int k = 0; k < onCircle; ++k) {
        const double* candidate = q[k];
        // The ends must be tested first: BogenLaenge fails for nearly coinciding points, which
        // would turn a hit at an end into RTERROR for the whole call.
        bool onArc = pcmp(candidate, s) == 0 || pcmp(candidate, e) == 0;
        if (!onArc) {
            double toPoint = 0.0, fromPoint = 0.0;
            if (BogenLaenge(s, candidate, centre, &toPoint) != RTNORM ||
                BogenLaenge(candidate, e, centre, &fromPoint) != RTNORM)
                return RTERROR;
            // Off the arc the two lengths overshoot by a full circumference. With r = 1 and an arc
            // from 0 to 90 degrees, whole is 1.5708: a point at 45 degrees gives 0.7854 twice, one
            // at 225 degrees gives 3.927 twice, 7.854 in sum.
            onArc = std::fabs(toPoint + fromPoint - whole) < kTolerance;
        }
        if (!onArc) continue;
        copy_point(candidate, *count == 0 ? p1 : p2);
        ++*count;
    }
    return *count >= 1 ? RTNORM : RTERROR;
}

int inters_strecke_arc(const ads_point l0, const ads_point l1, const ads_point a0, const ads_point a1,
                       const ads_point centre, double /*notRead*/, double bulge, ads_point p1, ads_point p2) {
    ads_point i[2];
    int found = 0;
    if (inters_line_arc(l0, l1, a0, a1, centre, bulge, i[0], i[1], &found) != RTNORM) return 0;
    int kept = 0;
    for (int k = 0; k < found && k < 2; ++k) {
        // inters_line_arc takes L0L1 as infinite, so points beyond the segment are dropped here.
        // Kept points close up: a lone hit lands in P1 even if it was the second one found.
        if (p_auf_strecke(l0, l1, i[k]) != RTNORM) continue;
        copy_point(i[k], kept == 0 ? p1 : p2);
        ++kept;
    }
    return kept;
}

int bogen_mitte(const ads_point p0, const ads_point p1, double bulge, ads_point middle) {
    return middle_of_arc(p0, p1, middle, bulge);
}

int PunktZwischen(const ads_point p, const ads_point a, const ads_point b) {
    // Picks an axis along which A and B differ. With x values A = 2, B = 6, P = 3, t is 0.25 and
    // the result 1; the ends themselves give t = 0 or 1 and do not count.
    const int c = std::fabs(a[0] - b[0]) < kTolerance ? 1 : 0;
    // A = B gives no finite t, so nothing lies between.
    const double t = (p[c] - a[c]) / (b[c] - a[c]);
    return t > 0.0 && t < 1.0 ? 1 : 0;
}
