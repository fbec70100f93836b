/*
 * Computes bulge arcs, line equations, distances, projections and overlaps in the plane, and
 * converts insertion data from the current UCS. The functions keep no state of their own; only the
 * two UCS functions at the end depend on the drawing. On ADS points, the signed distance, the
 * normal and the projection rest on one slope-form line equation, so their signs agree with each
 * other. A failed ZUB_CHECK is mostly just reported and the calculation continues, so a caller can
 * receive non-finite values from degenerate input.
 */
#include "ZubPlaneMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "PDB_Error.h"
#include "acedtrans.h"
#include "acutgeom.h"
#include "adscodes.h"
#include "detail/ZubBulgeArc.h"
#include "detail/ZubCheck.h"
#include "detail/ZubTolerance.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kSegTol = 0.005;   // arcs and segments on AcGePoint2d
using zub::detail::kTolerance;
// Taken off a squared length in ParalleleStreckenAbstand2D, so it is in squared drawing units.
constexpr double kSideMargin = 0.01;
constexpr double kShortestHesse = 0.0001;

// Compares each axis separately: points 0.004 apart in both x and y match, although their distance
// is about 0.0057.
bool samePoint2d(const AcGePoint2d& a, const AcGePoint2d& b) {
    return std::fabs(a.x - b.x) < kSegTol && std::fabs(a.y - b.y) < kSegTol;
}

double dist2d(double x0, double y0, double x1, double y1) { return std::hypot(x1 - x0, y1 - y0); }

// Negative angles are lifted by a full turn so that start and end angles can be compared; a point
// on the centre gives 0.
double angle0To2Pi(double y, double x) {
    double a = SafeAtan2(y, x);
    if (a < 0.0) a += 2.0 * kPi;
    return a;
}

// The bulge magnitude of the counter-clockwise arc from P0 to P1 about C (x and y only).
double ccwBulge(double p0x, double p0y, double p1x, double p1y, double cx, double cy, double radiusTol) {
    const double a0 = angle0To2Pi(p0y - cy, p0x - cx);
    const double a1 = angle0To2Pi(p1y - cy, p1x - cx);
    double am = (a0 + a1) / 2.0;
    // When the arc runs through angle 0 the plain mean lies on the opposite side. From 350 to 10
    // degrees the mean is 180, and the half turn brings it to 360, the true middle.
    if (a0 > a1) am += kPi;
    const double r0 = dist2d(cx, cy, p0x, p0y);
    const double r1 = dist2d(cx, cy, p1x, p1y);
    ZUB_CHECK(std::fabs(r0 - r1) < radiusTol);
    const double mx = cx + r0 * std::cos(am), my = cy + r0 * std::sin(am);
    const double qx = (p0x + p1x) / 2.0, qy = (p0y + p1y) / 2.0;
    // Sagitta over half chord is the bulge. The quarter circle from (1,0) to (0,1) about the
    // origin gives 0.2929 / 0.7071 = 0.414. P0 and P1 must differ, since the half chord is the
    // divisor.
    return dist2d(qx, qy, mx, my) / dist2d(p0x, p0y, qx, qy);
}

}  // namespace

// ---- Arcs and segments on AcGePoint2d ---------------------------------------------------------

double RadiusAusBulge(const AcGePoint2d* p0, const AcGePoint2d* p1, double bulge) {
    // The radius takes the sign of the bulge. With a chord of 2 and bulge 0.5, h is 1, s is 0.5
    // and the radius 1.25; with -0.5 it is -1.25.
    const double h = p0->distanceTo(*p1) / 2.0;
    const double s = bulge * h;
    ZUB_CHECK(std::fabs(s) >= kSegTol);
    return (s * s + h * h) / (2.0 * s);
}

double WinkelAusBulge(double bulge) {
    // atan2(1, b) equals pi/2 - atan(b), so the expression reduces to 4*atan(b): b = 1 gives pi, b
    // = 0 gives 0 and b = -1 gives -pi.
    const double theta = 2.0 * (kPi - 2.0 * std::fabs(SafeAtan2(1.0, bulge)));
    return theta;
}

AcGePoint2d MittelpunktAusBulge2D(const AcGePoint2d* p0, const AcGePoint2d* p1, double bulge) {
    RadiusAusBulge(p0, p1, bulge);  // reports a segment too flat for an arc
    const auto arc = zub::detail::bulgeArc(p0->x, p0->y, p1->x, p1->y, bulge);
    // Without an arc the middle of the chord serves as the centre.
    if (!arc) return AcGePoint2d((p0->x + p1->x) / 2.0, (p0->y + p1->y) / 2.0);
    return AcGePoint2d(arc->x, arc->y);
}

double BulgeAusMittelpunkt2D(const AcGePoint2d* p0, const AcGePoint2d* p1, const AcGePoint2d* centre) {
    // Swapping P0 and P1 yields the rest of the circle: 0.414 for a quarter becomes 2.414. The
    // sign for a clockwise arc is the caller's task.
    return ccwBulge(p0->x, p0->y, p1->x, p1->y, centre->x, centre->y, kSegTol);
}

double SegmentFlaecheAusBulge(const AcGePoint2d* p0, const AcGePoint2d* p1, double bulge) {
    const double r = RadiusAusBulge(p0, p1, bulge);
    const double theta = WinkelAusBulge(bulge);
    // The radius is squared, so the sign comes from theta alone: a half circle of radius 1 gives
    // 1.571 for bulge 1 and -1.571 for bulge -1.
    return r * r / 2.0 * (theta - std::sin(theta));
}

int SegmentUeberlappung2D(const AcGePoint2d* p0, const AcGePoint2d* p1, double bulge1,
                          const AcGePoint2d* q0, const AcGePoint2d* q1, double bulge2,
                          AcGePoint2d* outStart, AcGePoint2d* outEnd) {
    const double r1 = std::fabs(RadiusAusBulge(p0, p1, bulge1));
    const double r2 = std::fabs(RadiusAusBulge(q0, q1, bulge2));
    // Written as a negated "less than" so that NaN also returns 0, as for two straight segments,
    // whose radii are both infinite.
    if (!(std::fabs(r1 - r2) < kSegTol)) return 0;
    struct Match {
        const AcGePoint2d *a, *b, *start, *end;
    };
    // Each row holds the two points that must coincide, then the outer start and end. The first
    // matching row wins, so the row order decides the direction of the result.
    const Match matches[] = {{p1, q0, p0, q1}, {p1, q1, p0, q0}, {p0, q1, q0, p1}, {p0, q0, p1, q1}};
    for (const Match& m : matches) {
        if (!samePoint2d(*m.a, *m.b)) continue;
        *outStart = *m.start;
        *outEnd = *m.end;
        return 1;
    }
    return 0;
}

int ParalleleStreckenAbstand2D(const AcGePoint2d* a0, const AcGePoint2d* a1, const AcGePoint2d* b0,
                               const AcGePoint2d* b1, double* distance) {
    const bool aVertical = std::fabs(a0->x - a1->x) < kSegTol;
    const bool bVertical = std::fabs(b0->x - b1->x) < kSegTol;
    const bool aHorizontal = std::fabs(a0->y - a1->y) < kSegTol;
    const bool bHorizontal = std::fabs(b0->y - b1->y) < kSegTol;
    double d = 0.0;
    // Vertical and horizontal lines are settled first because the ratios below divide by the x and
    // y differences.
    if (aVertical) {
        if (!bVertical) return 0;
        d = std::fabs(b0->x - a0->x);
    } else {
        if (bVertical) return 0;
        if (aHorizontal) {
            if (!bHorizontal) return 0;
            d = std::fabs(b0->y - a0->y);
        } else {
            if (bHorizontal) return 0;
            // Directions are parallel when their x and y components have the same ratio. For
            // (0,0)-(2,1) and (0,3)-(4,5) both are 0.5; the y intercepts 0 and 3 then give d = 3.
            const double rx = (a1->x - a0->x) / (b1->x - b0->x);
            const double ry = (a1->y - a0->y) / (b1->y - b0->y);
            if (!(std::fabs(rx - ry) < kSegTol)) return 0;
            const double kA = (a0->y * a1->x - a1->y * a0->x) / (a1->x - a0->x);
            const double kB = (b0->y * b1->x - b1->y * b0->x) / (b1->x - b0->x);
            d = std::fabs(kA - kB);
        }
    }
    const double d2 = std::max({(*a0 - *b0).lengthSqrd(), (*a0 - *b1).lengthSqrd(), (*a1 - *b0).lengthSqrd(),
                                (*a1 - *b1).lengthSqrd()});
    const double len = a0->distanceTo(*a1) + b0->distanceTo(*b1);
    // Segments placed end to end span exactly len*len + d*d; a smaller span means they overlap
    // lengthwise. With y = 0, x 0..4 and y = 1, x 4..8 the span is 65, not below 64.99, so the
    // result is 0.
    if (d2 >= len * len + d * d - kSideMargin) return 0;
    *distance = d;
    return 1;
}

int KollineareStreckenUeberlappung2D(const AcGePoint2d* a0, const AcGePoint2d* a1, const AcGePoint2d* b0,
                                     const AcGePoint2d* b1, AcGePoint2d* outStart, AcGePoint2d* outEnd) {
    if (!samePoint2d(*a0, *b0) && !samePoint2d(*a0, *b1) && !samePoint2d(*a1, *b0) && !samePoint2d(*a1, *b1))
        return 0;
    const AcGeVector2d d = *b1 - *b0;
    double t0 = 0.0, t1 = 0.0;
    // The parameter t runs from 0 at b0 to 1 at b1. It is taken from x unless that difference
    // vanishes, then from y; a segment b without length returns 0.
    if (std::fabs(d.x) < kTolerance) {
        if (std::fabs(d.y) < kTolerance) return 0;
        t0 = (a0->y - b0->y) / d.y;
        t1 = (a1->y - b0->y) / d.y;
    } else {
        t0 = (a0->x - b0->x) / d.x;
        t1 = (a1->x - b0->x) / d.x;
    }
    // Because t comes from one coordinate only, the other one decides here whether the point is on
    // the line, within 1e-5 and not the 0.005 of the end point test.
    auto onLine = [&](const AcGePoint2d& p, double t) {
        return std::fabs(b0->x + t * d.x - p.x) < kTolerance && std::fabs(b0->y + t * d.y - p.y) < kTolerance;
    };
    if (!onLine(*a0, t0) || !onLine(*a1, t1)) return 0;
    if (std::min(t0, t1) > 1.0 || std::max(t0, t1) < 0.0) return 0;
    // An end of b stays unless a reaches beyond it. For b (0,0)-(4,0) and a (4,0)-(6,0), t is 1
    // and 1.5, so the union runs from b0 to a1.
    if (outStart) *outStart = (t0 >= 0.0 && t1 >= 0.0) ? *b0 : (t1 > t0 ? *a0 : *a1);
    if (outEnd) *outEnd = (t0 <= 1.0 && t1 <= 1.0) ? *b1 : (t0 > t1 ? *a0 : *a1);
    return 1;
}

int GeradenGleichungHesse2D(const AcGePoint2d* p0, const AcGePoint2d* p1, double* a, double* b, double* c) {
    const double len = p0->distanceTo(*p1);
    // The length is tested before anything is written, which also keeps the divisions away from
    // zero.
    if (len < kShortestHesse) return RTERROR;
    *a = (p1->y - p0->y) / len;
    *b = (p0->x - p1->x) / len;
    *c = (p1->x * p0->y - p0->x * p1->y) / len;
    return RTNORM;
}

AcGePoint3d Punkt2DTo3D(const AcGePoint2d& p) { return AcGePoint3d(p.x, p.y, 0.0); }

double SafeAtan2(double y, double x) {
    // Keeps rounding noise in a vanishing vector from producing an arbitrary angle.
    if (std::fabs(y) < kTolerance && std::fabs(x) < kTolerance) return 0.0;
    return std::atan2(y, x);
}

void Vektor2DNormieren(AcGeVector2d& v) {
    const double len = v.length();
    // A shorter vector comes back unchanged, so callers cannot count on unit length.
    if (len < kSegTol) return;
    v.x /= len;
    v.y /= len;
    ZUB_CHECK(std::fabs(1.0 - v.x * v.x - v.y * v.y) < kSegTol);
}

// ---- Lines and vectors on ADS points ----------------------------------------------------------

double Abstand2D(const ads_point p, const ads_point q) {
    // The z difference counts as well: (0,0,0) to (3,4,12) gives 13, not 5. For a plan distance,
    // flatten the points with Punkt3DTo2D first.
    const double dx = q[0] - p[0], dy = q[1] - p[1], dz = q[2] - p[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double Bulge(const ads_point p0, const ads_point p1, const ads_point centre) {
    // Differs from BulgeAusMittelpunkt2D in the radius check, 1e-5 instead of 0.005; z is ignored.
    return ccwBulge(p0[0], p0[1], p1[0], p1[1], centre[0], centre[1], kTolerance);
}

int Hesse(const ads_point p0, const ads_point p1, double* a, double* b, double* c) {
    // Coincident points are not guarded: the coefficients come out non-finite.
    const double len = dist2d(p0[0], p0[1], p1[0], p1[1]);
    *a = (p0[1] - p1[1]) / len;
    *b = (p1[0] - p0[0]) / len;
    *c = (p0[0] * p1[1] - p0[1] * p1[0]) / len;
    return RTNORM;
}

int GeradenParallel2D(const ads_point a0, const ads_point a1, const ads_point b0, const ads_point b1) {
    const bool aVertical = std::fabs(a0[0] - a1[0]) < kTolerance;
    const bool bVertical = std::fabs(b0[0] - b1[0]) < kTolerance;
    // Settling vertical lines here keeps the slope divisions away from zero. Below, slopes and not
    // angles are compared, so steep lines must agree more closely.
    if (aVertical || bVertical) return (aVertical && bVertical) ? 1 : 0;
    const double ma = (a1[1] - a0[1]) / (a1[0] - a0[0]);
    const double mb = (b1[1] - b0[1]) / (b1[0] - b0[0]);
    return std::fabs(ma - mb) < kTolerance ? 1 : 0;
}

int PunkteAufGerade(const ads_point a, const ads_point b, const ads_point p, const ads_point q) {
    return (std::fabs(AbstandHesse2D(p, a, b)) < kTolerance && std::fabs(AbstandHesse2D(q, a, b)) < kTolerance) ? 1 : 0;
}

void NormalVektor2D(const ads_point a, const ads_point b, ads_point n) {
    double ca = 0.0, cb = 0.0;
    // The normal is the scaled slope form: it points downwards for a non-vertical line and along
    // +x for a vertical one, whichever point comes first.
    GeradenKoeffizienten2D(a, b, &ca, &cb, nullptr);
    const double len = std::sqrt(ca * ca + cb * cb);
    n[0] = ca / len;
    n[1] = cb / len;
    n[2] = 0.0;
}

void ProjizierePunktAufGerade2D(const ads_point p, const ads_point a, const ads_point b, ads_point foot) {
    const double d = AbstandHesse2D(p, a, b);
    ads_point n;
    NormalVektor2D(a, b, n);
    // Distance and normal share the same sign convention, so subtracting always leads to the line.
    // For A (0,0), B (4,0), P (1,3), d is -3 and n is (0,-1), which gives (1,0).
    foot[0] = p[0] - d * n[0];
    foot[1] = p[1] - d * n[1];
    foot[2] = 0.0;
    ZUB_CHECK(std::fabs(AbstandHesse2D(foot, a, b)) < kTolerance);
}

double PunktLambda(const ads_point p, const ads_point a, const ads_point b) {
    for (int i = 0; i < 3; ++i) {
        // The first axis on which A and B differ gives the ratio, so P must already lie on the
        // line. A (0,0,0), B (3,4,0), P (1.5,2,0) gives 0.5 * 5 = 2.5; a P before A gives a
        // negative value.
        if (std::fabs(b[i] - a[i]) < kTolerance) continue;
        const double t = (p[i] - a[i]) / (b[i] - a[i]);
        return t * Abstand2D(a, b);
    }
    ZubInternalError(0, __FILE__, __LINE__);
    return 0.0;
}

void PunktPlusLambda(const ads_point base, double lambda, const ads_point direction, ads_point out) {
    // A null base stands for the origin. Lambda is a distance only if the direction has unit
    // length, as RichtungsVektor delivers it.
    for (int i = 0; i < 3; ++i) out[i] = (base ? base[i] : 0.0) + lambda * direction[i];
}

void PunktPlusErhebung(const ads_point p, double h, ads_point out) {
    out[0] = p[0];
    out[1] = p[1];
    out[2] = p[2] + h;
}

void RichtungsVektor(const ads_point p0, const ads_point p1, ads_point out) {
    const double d[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
    // Coincident points yield the zero vector instead of a division by zero.
    if (!ZUB_CHECK(std::fabs(d[0]) >= kTolerance || std::fabs(d[1]) >= kTolerance || std::fabs(d[2]) >= kTolerance)) {
        out[0] = out[1] = out[2] = 0.0;
        return;
    }
    const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    for (int i = 0; i < 3; ++i) out[i] = d[i] / len;
}

void Normalisieren(const ads_point v, ads_point out) {
    // The length is not tested, so v must not be the zero vector.
    const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (int i = 0; i < 3; ++i) out[i] = v[i] / len;
}

void Normalisieren2D(const ads_point v, ads_point out) {
    // Only x and y are read and written; out[2] keeps its value.
    const double len = std::sqrt(v[0] * v[0] + v[1] * v[1]);
    out[0] = v[0] / len;
    out[1] = v[1] / len;
}

void Punkt3DTo2D(ads_point p) { p[2] = 0.0; }

double Round(double value, int n) {
    for (int i = 0; i < n; ++i) value *= 10.0;
    // Halves go up: with n = 0, 2.5 becomes 3 and -2.5 becomes -2. A negative n skips both loops
    // and rounds to a whole number.
    value = std::floor(value + 0.5);
    for (int i = 0; i < n; ++i) value /= 10.0;
    return value;
}

short Signum(double value) {
    // This dead band lets PunktInViereck2D treat a point within 1e-5 of an edge line as lying on
    // it.
    if (std::fabs(value) < kTolerance) return 0;
    return value > 0.0 ? 1 : -1;
}

void GeradenKoeffizienten2D(const ads_point p0, const ads_point p1, double* a, double* b, double* c) {
    // Starts with the vertical form x - x0 = 0 and replaces it when a slope exists. (0,1) and
    // (2,5) give 2, -1, 1. The coefficients are not normalised.
    double ca = 1.0, cb = 0.0, cc = -p0[0];
    const double dx = p1[0] - p0[0];
    if (std::fabs(dx) >= kTolerance) {
        ca = (p1[1] - p0[1]) / dx;
        cb = -1.0;
        cc = p0[1] - ca * p0[0];
    }
    const bool onLine = std::fabs(ca * p0[0] + cb * p0[1] + cc) < kTolerance &&
                        std::fabs(ca * p1[0] + cb * p1[1] + cc) < kTolerance;
    ZUB_CHECK(onLine);
    if (a) *a = ca;
    if (b) *b = cb;
    if (c) *c = cc;
}

double AbstandHesse2D(const ads_point p, const ads_point a, const ads_point b) {
    double ca = 0.0, cb = 0.0, cc = 0.0;
    GeradenKoeffizienten2D(a, b, &ca, &cb, &cc);
    const double norm = std::sqrt(ca * ca + cb * cb);
    ZUB_CHECK(norm >= kTolerance);
    // The norm is at least 1 for finite coefficients. A point above a non-vertical line comes out
    // negative: (1,3) against (0,0)-(4,0) gives -3.
    return (ca * p[0] + cb * p[1] + cc) / norm;
}

double RxAbstandPunktGerade(const AcGePoint3d& p, const AcGePoint3d& a, const AcGePoint3d& b, int absolute) {
    // The z values are carried along but not used; the distance is measured in the XY plane.
    const ads_point pp = {p.x, p.y, p.z}, pa = {a.x, a.y, a.z}, pb = {b.x, b.y, b.z};
    const double d = AbstandHesse2D(pp, pa, pb);
    return absolute ? std::fabs(d) : d;
}

// ---- Small helpers ---------------------------------------------------------------------------

AcGePoint2d Punkt2DAusFeld(const double* values) { return AcGePoint2d(values[0], values[1]); }

AcGePoint2d Polar2D(const AcGePoint2d& p, double angle, double distance) {
    return AcGePoint2d(p.x + distance * std::cos(angle), p.y + distance * std::sin(angle));
}

double GroessererWert(double a, double b) { return b > a ? b : a; }
double KleinererWert(double a, double b) { return b < a ? b : a; }
double BogenmassInGrad(double angle) { return angle * 180.0 / kPi; }

int GeradenGleichung2D(const ads_point p0, const ads_point p1, double* a, double* b, double* c) {
    *a = p0[1] - p1[1];
    *b = p1[0] - p0[0];
    *c = p0[0] * p1[1] - p0[1] * p1[0];
    return 1;
}

int PunkteAufGeradenGleichung2D(const ads_point a, const ads_point b, const ads_point p, const ads_point q) {
    double ca = 0.0, cb = 0.0, cc = 0.0;
    GeradenGleichung2D(a, b, &ca, &cb, &cc);
    return (std::fabs(ca * p[0] + cb * p[1] + cc) < kTolerance && std::fabs(ca * q[0] + cb * q[1] + cc) < kTolerance) ? 1 : 0;
}

int PunktInViereck2D(const ads_point p, const ads_point q1, const ads_point q2, const ads_point q3,
                     const ads_point q4) {
    auto side = [&](const ads_point a, const ads_point b) { return Signum(AbstandHesse2D(p, a, b)); };
    // The sign does not depend on the order of an edge's end points, so opposite edges can be
    // compared directly: between them the signs differ. In the unit square the centre gives -1 and
    // 1 for both pairs.
    const short s12 = side(q1, q2), s43 = side(q4, q3), s23 = side(q2, q3), s14 = side(q1, q4);
    const bool between1 = s12 == 0 || s43 == 0 || s12 != s43;
    const bool between2 = s23 == 0 || s14 == 0 || s23 != s14;
    return (between1 && between2) ? 1 : 0;
}

int VierecksUeberlappung2D(const ads_point a0, const ads_point a1, const ads_point a2, const ads_point a3,
                           const ads_point b0, const ads_point b1, const ads_point b2, const ads_point b3) {
    const double* a[] = {a0, a1, a2, a3};
    const double* b[] = {b0, b1, b2, b3};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            ads_point hit;
            // The argument 1 limits the intersection to the segments themselves; % 4 closes each
            // outline.
            if (acdbInters(a[i], a[(i + 1) % 4], b[j], b[(j + 1) % 4], 1, hit) == RTNORM) return 1;
        }
    }
    // Reached only when no edges meet, so a single corner is enough to tell whether a lies inside
    // b.
    return PunktInViereck2D(a0, b0, b1, b2, b3);
}

double RadiusAusBulge(const ads_point p0, const ads_point p1, double bulge) {
    const double h = Abstand2D(p0, p1) / 2.0;
    const double s = bulge * h;
    ZUB_CHECK(std::fabs(s) >= kTolerance);
    return (s * s + h * h) / (2.0 * s);
}

void MittelpunktAusBulge2D(const ads_point p0, const ads_point p1, double bulge, ads_point centre) {
    RadiusAusBulge(p0, p1, bulge);  // reports a segment too flat for an arc
    const auto arc = zub::detail::bulgeArc(p0[0], p0[1], p1[0], p1[1], bulge);
    // Only x and y are set; centre[2] keeps what the caller put there.
    centre[0] = arc ? arc->x : (p0[0] + p1[0]) / 2.0;
    centre[1] = arc ? arc->y : (p0[1] + p1[1]) / 2.0;
}

AcGeVector3d UcsZAchseInWcs() {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return AcGeVector3d::kZAxis;
    resbuf from{}, to{};
    from.restype = RTSHORT;
    from.resval.rint = 1;
    to.restype = RTSHORT;
    to.resval.rint = 0;
    const ads_point z = {0.0, 0.0, 1.0};
    ads_point w;
    if (acedTrans(z, &from, &to, 0, w) != RTNORM) return AcGeVector3d::kZAxis;
    const AcGePoint3d origin = db->ucsorg();
    // The axis tip was transformed as a point, so the UCS origin must come off again: with the
    // origin at (10,0,0) and no rotation, (10,0,1) becomes (0,0,1).
    return AcGeVector3d(w[0] - origin.x, w[1] - origin.y, w[2] - origin.z);
}

void Ucs2WcsTransInsPointAndInsAngle(ads_point out, double& angle, const ads_point ucsPoint) {
    const AcGeVector3d axis = UcsZAchseInWcs();
    resbuf from{}, to{};
    from.restype = RTSHORT;
    from.resval.rint = 1;
    // A 3D point as the target makes acedTrans read it as the normal of an object coordinate
    // system.
    to.restype = RT3DPOINT;
    to.resval.rpoint[0] = axis.x;
    to.resval.rpoint[1] = axis.y;
    to.resval.rpoint[2] = axis.z;
    acedTrans(ucsPoint, &from, &to, 0, out);
    // The UCS X axis: the origin and the point at distance 1 along it, both into the OCS.
    const ads_point o = {0.0, 0.0, 0.0}, x = {1.0, 0.0, 0.0};
    ads_point oo, xo;
    acedTrans(o, &from, &to, 0, oo);
    acedTrans(x, &from, &to, 0, xo);
    // Taking the difference of two transformed points cancels the UCS origin and leaves the pure
    // direction, in radians.
    angle = std::atan2(xo[1] - oo[1], xo[0] - oo[0]);
}
