/*
 * Answers where lines, segments, planes, triangles and quadrilateral faces meet in space, with the
 * vector arithmetic done in a small value type local to the file. The coarser path runs from
 * SchnittViereckViereck through SchnittStreckeViereck: build the face's plane, cross it with the
 * infinite line, then check that the point lies on the segment and in the face.
 * SchnittStreckeViereckDreiecke is the finer path, with a given plane and two triangles. Nothing
 * is kept between calls, and a function that returns 0 leaves its output points and coefficients
 * untouched.
 */
#include "Spatial3D.h"

#include <cmath>
#include <numbers>

#include "ZubAdsResbuf.h"
#include "ZubPlaneMath.h"
#include "acedads.h"
#include "adscodes.h"
#include "detail/ZubCheck.h"
#include "detail/ZubTolerance.h"

namespace {

constexpr double kPi = std::numbers::pi;
// Face intersection.
constexpr double kCornerTol = 0.005;
constexpr double kFaceTol = 0.001;
constexpr double kOffPlaneTol = 0.01;
// Segments and triangles.
using zub::detail::kTolerance;
// The sum may pass 1 by twice the 1e-5 tolerance, so a point just past side BC still counts.
constexpr double kLargestBarycentricSum = 1.00002;
// The arbitrary-axis rule's threshold.
constexpr double kArbitraryAxis = 1.0 / 64.0;

// Converts from an ads_point by copying, so results never alias the caller's arrays until to()
// writes them back. The constructor is explicit because an ads_point is handed over as a bare
// pointer to its coordinates.
struct V3 {
    double x = 0, y = 0, z = 0;
    V3() = default;
    V3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    explicit V3(const ads_point p) : x(p[0]), y(p[1]), z(p[2]) {}
    double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    V3 operator-(const V3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    V3 operator+(const V3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    V3 operator*(double f) const { return {x * f, y * f, z * f}; }
    double dot(const V3& o) const { return x * o.x + y * o.y + z * o.z; }
    V3 cross(const V3& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    void to(ads_point p) const {
        p[0] = x;
        p[1] = y;
        p[2] = z;
    }
};

V3 normalised(V3 v) {
    ads_point p;
    v.to(p);
    Vektor3DNormieren(p);
    return V3(p);
}

bool sameXY(const ads_point p, const ads_point q, double tol) {
    return std::fabs(p[0] - q[0]) < tol && std::fabs(p[1] - q[1]) < tol;
}

bool same3(const V3& p, const V3& q, double tol) {
    return std::fabs(p.x - q.x) < tol && std::fabs(p.y - q.y) < tol && std::fabs(p.z - q.z) < tol;
}

// Null outputs are skipped here, which is what lets the plane functions take null for a
// coefficient the caller does not want.
void setPlane(const V3& n, double d, double* a, double* b, double* c, double* dd) {
    if (a != nullptr) *a = n.x;
    if (b != nullptr) *b = n.y;
    if (c != nullptr) *c = n.z;
    if (dd != nullptr) *dd = d;
}

// The point on a segment, with the tolerance of its set.
int pointOnSegment(const V3& p, const V3& a, const V3& b, double tol) {
    // The first component of AB that reaches the tolerance gives the parameter t, so the division
    // never meets a near-zero divisor. With A = (0,0,0), B = (2,2,2) and P = (1,1.01,1), x gives t
    // = 0.5; the line is then at y = 1, so P is 0.01 off and fails a tolerance of 0.001.
    const V3 w = p - a, u = b - a;
    int axis = -1;
    for (int c = 0; c < 3 && axis < 0; ++c)
        if (std::fabs(u[c]) >= tol) axis = c;
    // No component is long enough to divide by, so the segment is treated as the single point A.
    if (axis < 0) return same3(p, a, tol) ? 1 : 0;
    const double t = w[axis] / u[axis];
    const V3 off = u * t - w;
    if (std::fabs(off.x) >= tol || std::fabs(off.y) >= tol || std::fabs(off.z) >= tol) return 0;
    // The ends are compared exactly: the tolerance widens the segment sideways, but a point whose
    // t is past 0 or 1 is outside.
    return t >= 0.0 && t <= 1.0 ? 1 : 0;
}

// Where the line from `base` along the unit direction u meets the plane n x + d = 0: 0 when it
// runs parallel (|n u| below parallelTol); else 1, with a report when the point found lies off
// the plane by offPlaneTol or more.
int lineMeetsPlane(const V3& base, const V3& u, const V3& n, double d, double parallelTol, double offPlaneTol,
                   ads_point x) {
    const double nu = n.dot(u);
    if (std::fabs(nu) < parallelTol) return 0;
    // Since u has unit length, the factor is the signed distance to travel from base, and dividing
    // by nu cancels the length of n. From (0,0,5) along (0,0,-1) to the plane z - 1 = 0, nu is -1
    // and n base + d is 4, so the way is 4 and the hit (0,0,1).
    const V3 hit = base + u * (-(n.dot(base) + d) / nu);
    ZUB_CHECK(std::fabs(n.dot(hit) + d) < offPlaneTol);
    hit.to(x);
    return 1;
}

// The 1e-5 form of the line and the plane: the direction from RichtungsVektor.
int lineMeetsPlaneFine(const ads_point p0, const ads_point p1, double a, double b, double c, double d, ads_point x) {
    ads_point dir;
    RichtungsVektor(p0, p1, dir);
    return lineMeetsPlane(V3(p0), V3(dir), V3(a, b, c), d, kTolerance, kTolerance, x);
}

}  // namespace

void Vektor3DNormieren(ads_point v) {
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // Leaving short vectors alone also keeps a zero vector from being divided by zero.
    if (length < kCornerTol) return;
    for (int c = 0; c < 3; ++c) v[c] /= length;
    ZUB_CHECK(std::fabs(1.0 - (v[0] * v[0] + v[1] * v[1] + v[2] * v[2])) < kCornerTol);
}

void EbeneAusViereck(const ads_point q0, const ads_point q1, const ads_point q2, const ads_point q3, double* a,
                     double* b, double* c, double* d) {
    const double* p1 = q1;
    const double* p2 = q2;
    // Corners are compared in x and y only, so a corner directly above another counts as
    // coinciding too. For the upright face (0.5,0.25,-1), (0.5,0.75,-1), (0.5,0.75,1),
    // (0.5,0.25,1) the third corner stands above the second, so the fourth replaces it and the
    // normal becomes (1,0,0).
    if (sameXY(p1, q0, kCornerTol))
        p1 = q3;
    else if (sameXY(p2, q0, kCornerTol) || sameXY(p2, p1, kCornerTol))
        p2 = q3;
    const V3 base(q0), u = V3(p1) - base, v = V3(p2) - base;
    const V3 n = u.cross(v);
    ZUB_CHECK(std::fabs(n.dot(u)) < kCornerTol && std::fabs(n.dot(v)) < kCornerTol);
    ZUB_CHECK(std::fabs(n.x) > kFaceTol || std::fabs(n.y) > kFaceTol || std::fabs(n.z) > kFaceTol);
    setPlane(n, -n.dot(base), a, b, c, d);
}

int EbeneAus3Punkten(const ads_point p0, const ads_point p1, const ads_point p2, double* a, double* b, double* c,
                     double* d) {
    const V3 v0(p0), v1(p1), v2(p2);
    if (same3(v0, v1, kTolerance) || same3(v1, v2, kTolerance) || same3(v0, v2, kTolerance)) return 0;
    const V3 n = (v1 - v0).cross(v2 - v0);
    // Three distinct points on one line pass the test above, but their cross product is zero. That
    // is reported, yet the outputs are still written and the result is 1.
    ZUB_CHECK(std::fabs(n.x) >= kTolerance || std::fabs(n.y) >= kTolerance || std::fabs(n.z) >= kTolerance);
    setPlane(n, -n.dot(v0), a, b, c, d);
    return 1;
}

int SchnittGeradeEbene(const ads_point p0, const ads_point p1, double a, double b, double c, double d, ads_point x) {
    const V3 base(p0);
    return lineMeetsPlane(base, normalised(V3(p1) - base), V3(a, b, c), d, kFaceTol, kOffPlaneTol, x);
}

AcGePoint3d PunktPlusExtrusion(const ads_name entity, const ads_point p, double distance) {
    resbuf* data = acdbEntGet(entity);
    const resbuf* extrusion = data != nullptr ? skip(data, 210) : nullptr;
    AcGePoint3d out(0, 0, 0);
    // The extrusion vector lies inside the list from acdbEntGet, so the point has to be worked out
    // before acutRelRb releases that list.
    if (extrusion != nullptr) {
        const double* e = extrusion->resval.rpoint;
        out.set(p[0] + distance * e[0], p[1] + distance * e[1], p[2] + distance * e[2]);
    }
    if (data != nullptr) acutRelRb(data);
    return out;
}

AcGePoint3d LotfussAufEbene(const ads_point p, double a, double b, double c, double d) {
    // A second point one normal away from P turns the perpendicular into a line that
    // SchnittGeradeEbene can cross with the plane.
    const ads_point up = {p[0] + a, p[1] + b, p[2] + c};
    ads_point foot = {p[0], p[1], p[2]};
    // The call that computes the foot sits inside the check, so ZUB_CHECK must evaluate its
    // argument. When the normal is too short to give a direction, foot keeps the coordinates of P
    // it started with.
    ZUB_CHECK(SchnittGeradeEbene(p, up, a, b, c, d, foot) == 1);
    return AcGePoint3d(foot[0], foot[1], foot[2]);
}

int PunktAufStrecke3D(const ads_point p, const ads_point a, const ads_point b) {
    return pointOnSegment(V3(p), V3(a), V3(b), kFaceTol);
}

int PunktInViereck3D(const ads_point p, const ads_point q0, const ads_point q1, const ads_point q2,
                     const ads_point q3, double a, double b, double c) {
    // PunktWcsNachOcs compares the raw components of the normal with 1/64, so the normal is scaled
    // first to make that choice independent of the face's size.
    ads_point n = {a, b, c};
    Vektor3DNormieren(n);
    const double* corners[4] = {q0, q1, q2, q3};
    ads_point q[4];
    for (int i = 0; i < 4; ++i) {
        const AcGePoint3d o = PunktWcsNachOcs(n, corners[i]);
        q[i][0] = o.x;
        q[i][1] = o.y;
        q[i][2] = o.z;
    }
    const AcGePoint3d at = PunktWcsNachOcs(n, p);
    // Adds the signed angles under which P sees the four edges, using only x and y of the object
    // coordinates. Inside they add up to a full turn, outside to 0: from the centre of a square
    // each edge spans pi/2, together 2 pi. The limit near pi separates the two, and the absolute
    // value makes the corners' sense of rotation irrelevant.
    double sum = 0.0;
    for (int i = 0; i < 4; ++i) {
        const double* from = q[i];
        const double* to = q[(i + 1) % 4];
        // A face with a repeated corner has an edge without length, which spans no angle.
        if (sameXY(from, to, kCornerTol)) continue;
        const double ux = from[0] - at.x, uy = from[1] - at.y, vx = to[0] - at.x, vy = to[1] - at.y;
        const double cross = ux * vy - uy * vx, dot = ux * vx + uy * vy;
        // On the edge itself the angle is pi with a sign that rounding chooses (atan2 of a
        // signed zero): the point is on the border, so in the face.
        if (std::fabs(cross) < kTolerance * kTolerance && dot < 0.0) return 1;
        sum += SafeAtan2(cross, dot);
    }
    return std::fabs(sum) >= kPi - kTolerance ? 1 : 0;
}

AcGePoint3d PunktWcsNachOcs(const ads_point normal, const ads_point p) {
    const V3 n(normal);
    const V3 wy(0, 1, 0), wz(0, 0, 1);
    const bool nearZ = std::fabs(n.x) < kArbitraryAxis && std::fabs(n.y) < kArbitraryAxis;
    // The two choices keep the cross product well away from zero: Wz x N would vanish for a normal
    // along z, Wy x N for one along y.
    const V3 ax = normalised(nearZ ? wy.cross(n) : wz.cross(n));
    const V3 ay = normalised(n.cross(ax));
    const V3 v(p);
    return AcGePoint3d(v.dot(ax), v.dot(ay), v.dot(n));
}

int SchnittStreckeViereck(const ads_point p0, const ads_point p1, const ads_point q0, const ads_point q1,
                          const ads_point q2, const ads_point q3, ads_point x) {
    double a = 0, b = 0, c = 0, d = 0;
    EbeneAusViereck(q0, q1, q2, q3, &a, &b, &c, &d);
    ads_point hit;
    // The line is infinite here, so the hit may lie beyond P0 or P1 or outside the face; the next
    // line rules out both.
    if (SchnittGeradeEbene(p0, p1, a, b, c, d, hit) == 0) return 0;
    if (PunktAufStrecke3D(hit, p0, p1) == 0 || PunktInViereck3D(hit, q0, q1, q2, q3, a, b, c) == 0) return 0;
    for (int k = 0; k < 3; ++k) x[k] = hit[k];
    return 1;
}

int SchnittViereckViereck(const ads_point a0, const ads_point a1, const ads_point a2, const ads_point a3,
                          const ads_point b0, const ads_point b1, const ads_point b2, const ads_point b3,
                          ads_point x1, ads_point x2, int* flag1, int* flag2) {
    const double* faceA[4] = {a0, a1, a2, a3};
    const double* faceB[4] = {b0, b1, b2, b3};
    int found = 0;
    // Both passes share the count in found, so the second one fills only the places the first left
    // open and does nothing once two points exist.
    auto edgesAgainst = [&](const double* const* edges, const double* const* face, int fromA) {
        for (int i = 0; i < 4 && found < 2; ++i) {
            ads_point hit;
            if (SchnittStreckeViereck(edges[i], edges[(i + 1) % 4], face[0], face[1], face[2], face[3], hit) == 0)
                continue;
            double* into = found == 0 ? x1 : x2;
            for (int k = 0; k < 3; ++k) into[k] = hit[k];
            *(found == 0 ? flag1 : flag2) = fromA;
            ++found;
        }
    };
    edgesAgainst(faceA, faceB, 1);
    edgesAgainst(faceB, faceA, 0);
    if (found == 1) {
        for (int k = 0; k < 3; ++k) x2[k] = x1[k];
        *flag2 = *flag1;
    }
    return found >= 1 ? 1 : 0;
}

int PunktInDreieck3D(const ads_point p, const ads_point a, const ads_point b, const ads_point c) {
    const V3 va(a), e = V3(b) - va, f = V3(c) - va, w = V3(p) - va;
    static constexpr int kPlanes[3][2] = {{1, 2}, {0, 1}, {0, 2}};  // yz, xy, xz
    for (const auto& plane : kPlanes) {
        const int i = plane[0], j = plane[1];
        // Solves P - A = s AB + t AC by Cramer's rule in the first coordinate plane where the
        // triangle does not shrink to a line. A triangle in z = 0 has no area in yz and is solved
        // in xy.
        const double det = e[i] * f[j] - f[i] * e[j];
        if (std::fabs(det) < kTolerance) continue;
        const double s = (w[i] * f[j] - f[i] * w[j]) / det;
        const double t = (e[i] * w[j] - w[i] * e[j]) / det;
        // Only two coordinates went into s and t; this compares the third as well. A point off the
        // plane is reported, but the answer still follows from its projection.
        ZUB_CHECK(same3(va + e * s + f * t, V3(p), kTolerance));
        return s > -kTolerance && t > -kTolerance && s + t <= kLargestBarycentricSum ? 1 : 0;
    }
    // A degenerate triangle: its sides AB and AC.
    return pointOnSegment(V3(p), va, V3(b), kTolerance) || pointOnSegment(V3(p), va, V3(c), kTolerance) ? 1 : 0;
}

int StreckeBeruehrtEbene(const ads_point p0, const ads_point p1, double a, double b, double c, double d) {
    const V3 n(a, b, c);
    const double e0 = n.dot(V3(p0)) + d, e1 = n.dot(V3(p1)) + d;
    // Opposite signs or a value near zero pass. A segment lying wholly in the plane passes as
    // well.
    return (e0 < kTolerance && e1 > -kTolerance) || (e0 > -kTolerance && e1 < kTolerance) ? 1 : 0;
}

int SchnittStreckeViereckDreiecke(const ads_point p0, const ads_point p1, const ads_point q0, const ads_point q1,
                                  const ads_point q2, const ads_point q3, double a, double b, double c, double d,
                                  ads_point x) {
    // This test places the crossing between P0 and P1, so no point-on-segment test follows the
    // line and plane step. A segment lying in the plane gets through here and is then refused as
    // parallel, giving 0.
    if (StreckeBeruehrtEbene(p0, p1, a, b, c, d) == 0) return 0;
    ads_point hit;
    if (lineMeetsPlaneFine(p0, p1, a, b, c, d, hit) == 0) return 0;
    if (PunktInDreieck3D(hit, q0, q1, q2) == 0 && PunktInDreieck3D(hit, q0, q2, q3) == 0) return 0;
    for (int k = 0; k < 3; ++k) x[k] = hit[k];
    return 1;
}

int KollineareStreckenVereinigung3D(const ads_point a0, const ads_point a1, const ads_point b0, const ads_point b1,
                                    ads_point start, ads_point end) {
    const V3 vb0(b0), u = V3(b1) - vb0;
    int axis = -1;
    for (int c = 0; c < 3 && axis < 0; ++c)
        if (std::fabs(u[c]) >= kTolerance) axis = c;
    if (!ZUB_CHECK(axis >= 0)) return 0;
    // t0 and t1 place the ends of A on the line of B, with 0 at B0 and 1 at B1.
    const double t0 = (a0[axis] - b0[axis]) / u[axis];
    const double t1 = (a1[axis] - b0[axis]) / u[axis];
    if (!same3(vb0 + u * t0, V3(a0), kTolerance) || !same3(vb0 + u * t1, V3(a1), kTolerance)) return 0;
    // B0 is the start unless an end of A lies before it, and B1 the end unless one lies beyond it,
    // so the union runs in the direction of B. For B from 0 to 4 and A from 5 to -2, t0 = 1.25 and
    // t1 = -0.5: the start is A1 and the end A0.
    const double* from = t0 >= 0.0 && t1 >= 0.0 ? b0 : (t1 > t0 ? a0 : a1);
    const double* to = t0 <= 1.0 && t1 <= 1.0 ? b1 : (t0 > t1 ? a0 : a1);
    for (int k = 0; k < 3; ++k) {
        if (start != nullptr) start[k] = from[k];
        if (end != nullptr) end[k] = to[k];
    }
    return 1;
}
