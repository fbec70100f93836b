// Points on lines and segments, distances from lines and the intersection of two lines.
#include <cmath>

#include "GmtState.h"
#include "GmtVector.h"

namespace {

double eps() { return gmt::tolerances().epsilon; }

}  // namespace

double* A_Mitte(const double a[3], const double b[3], double out[3]) {
    for (int k = 0; k < 3; ++k) out[k] = b[k] + (a[k] - b[k]) / 2.0;
    return out;
}

// The law of cosines gives the cosine of the angle at A, and d3 times its sine is the distance.
// With A (0,0), B (6,0) and P (3,4) the sides are 6, 5 and 5, the cosine is 36/60 = 0.6, the sine
// 0.8 and the distance 4.
double A_Abst_Ger(const double a[3], const double b[3], const double p[3]) {
    double ab[3], bp[3], pa[3];
    const double d1 = S_Norm(S_Diff(b, a, ab));
    const double d2 = S_Norm(S_Diff(p, b, bp));
    const double d3 = S_Norm(S_Diff(a, p, pa));
    if (d1 < eps() || d1 == 0.0) return d3;
    // P at A has no angle at A; rounding can also push the cosine just past 1 on the line.
    if (d3 < eps() || d3 == 0.0) return 0.0;
    const double c = (d1 * d1 + d3 * d3 - d2 * d2) / (2.0 * d1 * d3);
    const double sine2 = 1.0 - c * c;
    return sine2 > 0.0 ? d3 * std::sqrt(sine2) : 0.0;
}

int A_Punkt_Gerade(const double p[3], const double a[3], const double b[3]) {
    if (S_Null(p) && S_Null(a) && S_Null(b)) return 1;
    double ap[3], bp[3];
    S_Diff(a, p, ap);
    S_Diff(b, p, bp);
    if (S_Null(ap) || S_Null(bp)) return 1;
    double unitA[3], unitB[3];
    // S_Koll first compares its arguments as they stand, so unit vectors make its tolerance bear
    // on directions and not on how near P is to A and B.
    if (!S_Nrmls(ap, unitA) || !S_Nrmls(bp, unitB)) return 0;
    return S_Koll(unitA, unitB);
}

int A_Punkt_Abschnitt(const double p[3], const double a[3], const double b[3]) {
    if (S_Vergl(p, a) || S_Vergl(p, b)) return 1;
    if (!A_Punkt_Gerade(p, a, b)) return 0;
    double pa[3], ba[3];
    S_Diff(p, a, pa);
    S_Diff(b, a, ba);
    // P is already on the line here. The dot product rules out the side behind A, and the length
    // comparison rules out points past B.
    return (S_Skal(pa, ba) >= -eps() && S_Norm(ba) + eps() > S_Norm(pa)) ? 1 : 0;
}

int A_Schnt_Punkt(const double a[3], const double d[3], const double b[3], const double c[3], double out[3],
                  int* onSegment) {
    *onSegment = 0;
    out[0] = out[1] = out[2] = 0.0;
    double e[3], w[3];
    S_Diff(c, b, e);
    S_Diff(b, a, w);
    // S_Koll also answers 1 for a null vector, so a null direction d, or B and C coinciding, ends
    // here as well.
    if (S_Koll(d, e)) return 0;
    // Setting a + s*d = b + t*e and crossing both sides with d removes s and leaves t * (e x d) =
    // d x w, that is t * u = v.
    double u[3], v[3];
    if (!S_Vekt(e, d, u) || !S_Vekt(d, w, v)) return 0;
    const double tol = gmt::tolerances().component;
    double t = 0.0;
    bool found = false;
    for (int k = 2; k >= 0 && !found; --k) {
        if (!gmt::below(u[k], tol)) {
            t = v[k] / u[k];
            found = true;
        }
    }
    if (!found) return 0;
    double scaled[3];
    for (int k = 0; k < 3; ++k) scaled[k] = u[k] * t;
    // One component fixed t, but all three must agree, or the lines are skew. For the x axis
    // against (2,1,1) to (2,3,1), u is (0,0,-2) and v is (0,-1,1); t is -0.5, the product is
    // (0,0,1), and y differs.
    if (!S_Vergl(scaled, v)) return 0;
    if (-eps() < t && t < 1.0 + eps()) *onSegment = 1;
    for (int k = 0; k < 3; ++k) out[k] = b[k] + t * e[k];
    return 1;
}

int A_Vektor_T(const double v[3], double length, double out[3]) {
    // The output is cleared before v is read, so the two must be separate arrays. A length of 0
    // still succeeds and gives the null vector.
    out[0] = out[1] = out[2] = 0.0;
    double unit[3];
    if (!S_Nrmls(v, unit)) return 0;
    return S_Mult(unit, std::fabs(length), out);
}
