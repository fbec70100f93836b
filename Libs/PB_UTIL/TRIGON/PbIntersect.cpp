/*
 * Computes where lines, circles and polyline arcs cross in plan, and answers whether a point lies
 * in an area. The arc functions intersect the full circle first and then keep the points that
 * onArc accepts for the segment's sweep. Both area tests return 0 as soon as an edge contains the
 * point; otherwise they flip a state for each boundary crossing on one side of it. The ring test
 * works on corner points alone, while the polyline test reads segments and uses the line and arc
 * intersections.
 */
#include "PbIntersect.h"

#include <cmath>
#include <vector>

#include "PbAllgem.h"
#include "PbPointPredicates.h"
#include "PbPolyline.h"
#include "acutgeom.h"

namespace {

// Compared with lengths, discriminants, bulges and angles alike, so a change here moves several
// different limits at once.
constexpr double kTol = 1e-5;

struct Pt {
    ads_point p;
};

// The host's geometry calls work in three dimensions; without z at 0, lines at different heights
// would not meet.
Pt flat(const ads_point a) { return Pt{{a[0], a[1], 0.0}}; }

void set(ads_point out, double x, double y, double z) {
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

int linesMeet(const ads_point a1, const ads_point a2, const ads_point b1, const ads_point b2, int bounded,
              ads_point point) {
    const Pt p1 = flat(a1), p2 = flat(a2), q1 = flat(b1), q2 = flat(b2);
    ads_point meet = {0, 0, 0};
    const int status = acdbInters(p1.p, p2.p, q1.p, q2.p, bounded, meet);
    // The output is written only on success, so a caller's point survives when the lines do not
    // meet.
    if (status == RTNORM) set(point, meet[0], meet[1], a1[2]);
    return status;
}

// The two points where the line meets the circle, worked relative to the centre by the slope form
// (a near-vertical line taken as a steep one); the discriminant tells whether they are real. The
// arc form counts a discriminant within the tolerance of 0 as a touch.
double lineCircle(const ads_point a1, const ads_point a2, const ads_point centre, double radius, bool arcForm,
                  ads_point first, ads_point second) {
    const double x1 = a1[0] - centre[0], y1 = a1[1] - centre[1];
    const double x2 = a2[0] - centre[0], y2 = a2[1] - centre[1];
    const double m = std::fabs(x2 - x1) > kTol ? (y2 - y1) / (x2 - x1) : (arcForm ? 1e10 : 1e16);
    const double c = y2 - x2 * m;
    const double k = 1.0 + m * m;
    double d = radius * radius * k - c * c;
    if (arcForm && std::fabs(d) < kTol) d = 0.0;
    const double root = d > kTol ? std::sqrt(d) : 0.0;
    const double u = root / k, v = m * root / k;
    set(first, centre[0] - c * m / k + u, centre[1] + c / k + v, a1[2]);
    set(second, centre[0] - c * m / k - u, centre[1] + c / k - v, a1[2]);
    return d;
}

bool onArc(const ads_point start, const ads_point end, const ads_point centre, double radius, double bulge,
           const ads_point point) {
    const Pt s = flat(start), e = flat(end), c = flat(centre), p = flat(point);
    return pb_point_lies_on_polyarc(s.p, e.p, radius, c.p, bulge, p.p) == RTNORM;
}

// Whether the point crosses the edge a-b for a horizontal ray to the right (half-open rule).
bool rayCrosses(const ads_point a, const ads_point b, const ads_point q) {
    // An end exactly at q's height counts as not above. A corner where the ring passes through
    // that height is therefore counted once, and a peak or a dip there zero or two times.
    // Horizontal edges drop out here, which also keeps the divisor below from being 0.
    if ((a[1] > q[1]) == (b[1] > q[1])) return false;
    const double x = a[0] + (q[1] - a[1]) * (b[0] - a[0]) / (b[1] - a[1]);
    return x > q[0];
}

}  // namespace

int pb_intersect_line_line(const ads_point a1, const ads_point a2, const ads_point b1, const ads_point b2,
                           ads_point point) {
    return linesMeet(a1, a2, b1, b2, 0, point);
}

int pb_intersect_line_line_bounded(const ads_point a1, const ads_point a2, const ads_point b1, const ads_point b2,
                                   ads_point point) {
    const int status = linesMeet(a1, a2, b1, b2, 1, point);
    // Neighbouring segments of one outline meet in a corner; such a pair is turned down here
    // whatever the host found.
    for (const double* a : {a1, a2})
        for (const double* b : {b1, b2})
            if (pb_points_equal(a, b) == RTNORM) return RTERROR;
    return status;
}

int pb_intersect_line_circ(const ads_point a1, const ads_point a2, const ads_point centre, double radius,
                           ads_point first, ads_point second, int* count) {
    // Both outputs are filled even on a miss, so a caller must look at count before using them. On
    // a hit the first point has the larger x.
    const double d = lineCircle(a1, a2, centre, radius, false, first, second);
    *count = d < kTol ? 0 : 2;
    return *count == 2 ? RTNORM : RTERROR;
}

int pb_intersect_line_polyarc(const ads_point a1, const ads_point a2, const ads_point start, const ads_point end,
                              const ads_point centre, double radius, double bulge, ads_point first,
                              ads_point second, int* count) {
    ads_point p = {0, 0, 0}, q = {0, 0, 0};
    *count = 0;
    // A discriminant within the tolerance was already set to 0, so only a clear miss returns here;
    // after a touch p and q coincide.
    if (lineCircle(a1, a2, centre, radius, true, p, q) < -kTol) return RTERROR;
    const bool pOn = onArc(start, end, centre, radius, bulge, p);
    const bool qOn = onArc(start, end, centre, radius, bulge, q);
    if (pOn && qOn) {
        // The order is the reverse of pb_intersect_line_circ: q, with the smaller x, comes first.
        // With a single hit, second stays untouched.
        pb_copy_point_p(q, first);
        pb_copy_point_p(p, second);
        *count = 2;
    } else if (pOn || qOn) {
        pb_copy_point_p(pOn ? p : q, first);
        *count = 1;
    }
    return *count > 0 ? RTNORM : RTERROR;
}

int pb_intersect_line_arc(const ads_point a1, const ads_point a2, const ads_point start, const ads_point end,
                          const ads_point centre, double radius, double bulge, ads_point first, ads_point second,
                          int* count) {
    return pb_intersect_line_polyarc(a1, a2, start, end, centre, radius, bulge, first, second, count);
}

int pb_intersect_circ_circ(const ads_point centre1, const ads_point centre2, double radius1, double radius2,
                           ads_point first, ads_point second) {
    const double dx = centre2[0] - centre1[0], dy = centre2[1] - centre1[1];
    const double d = std::sqrt(dx * dx + dy * dy);
    if (d < kTol) return RTERROR;  // concentric circles meet nowhere or everywhere
    const double theta = std::atan2(dy, dx);
    // This is the distance from centre1, along the line of centres, to the chord through both
    // meeting points; h is half that chord. Radii 5 and 5 with centres at (0,0) and (6,0) give a =
    // 36 / 12 = 3 and h = 4, so the points are (3,4) and (3,-4).
    const double a = (radius1 * radius1 - radius2 * radius2 + d * d) / (2.0 * d);
    double h2 = radius1 * radius1 - a * a;
    // Clearly negative both when the circles are too far apart and when one lies inside the other.
    if (h2 < -kTol) return RTERROR;
    if (std::fabs(h2) < kTol) h2 = 0.0;
    const double h = std::sqrt(h2), cx = centre1[0] + a * std::cos(theta), cy = centre1[1] + a * std::sin(theta);
    set(first, cx - h * std::sin(theta), cy + h * std::cos(theta), centre1[2]);
    set(second, cx + h * std::sin(theta), cy - h * std::cos(theta), centre2[2]);
    return RTNORM;
}

int pb_intersect_polyarc_polyarc(const ads_point start1, const ads_point end1, const ads_point start2,
                                 const ads_point end2, const ads_point centre1, const ads_point centre2,
                                 double radius1, double radius2, double bulge1, double bulge2, ads_point first,
                                 ads_point second, int* count) {
    *count = 0;
    ads_point p = {0, 0, 0}, q = {0, 0, 0};
    if (pb_intersect_circ_circ(centre1, centre2, radius1, radius2, p, q) != RTNORM) return RTERROR;
    for (const double* x : {static_cast<const double*>(p), static_cast<const double*>(q)}) {
        if (!onArc(start1, end1, centre1, radius1, bulge1, x) || !onArc(start2, end2, centre2, radius2, bulge2, x))
            continue;
        // The first accepted point goes to first, whichever of the two it was. Touching arcs can
        // give count 2 with equal points.
        pb_copy_point_p(x, *count == 0 ? first : second);
        ++*count;
    }
    return *count > 0 ? RTNORM : RTERROR;
}

int pb_point_lies_on_area(const ads_point* points, const ads_point point, int n, int* answer) {
    if (points == nullptr || n < 3) return RTERROR;
    std::vector<Pt> ring;
    for (int i = 0; i < n; ++i) {
        // The comparison is with the last point kept, so a run of repeats shrinks to one. A final
        // point equal to the first is dropped too, because the modulo below closes the ring.
        if (!ring.empty() && pb_points_equal(points[i], ring.back().p) == RTNORM) continue;
        if (i == n - 1 && pb_points_equal(points[i], ring.front().p) == RTNORM) continue;
        ring.push_back(flat(points[i]));
    }
    if (ring.size() < 3) return RTERROR;
    const Pt q = flat(point);
    bool inside = false;
    for (std::size_t j = 0; j < ring.size(); ++j) {
        const double* a = ring[j].p;
        const double* b = ring[(j + 1) % ring.size()].p;
        if (pb_point_lies_on_line(a, b, q.p) == RTNORM) {
            *answer = 0;
            return RTNORM;
        }
        if (rayCrosses(a, b, q.p)) inside = !inside;
    }
    *answer = inside ? 1 : -1;
    return RTNORM;
}

int pb_point_lies_on_area_poli(const ads_name ent, const ads_point point, int* answer) {
    pb::Segments segments;
    if (!segments.read(ent)) return RTERROR;
    struct Vertex {
        Pt at;
        double bulge;
    };
    std::vector<Vertex> ring;
    const struct_poly* last = nullptr;
    for (const struct_poly* s = segments.head; s != nullptr; s = s->next) {
        ring.push_back({flat(s->start), s->bulge});
        last = s;
    }
    // An entry's bulge belongs to the edge leaving it, so the last vertex gets 0. If it coincides
    // with the first, no closing edge is added.
    ring.push_back({flat(last->end), 0.0});
    if (pb_points_equal(ring.back().at.p, ring.front().at.p) != RTNORM) ring.push_back({ring.front().at, 0.0});

    const Pt p = flat(point);
    ads_point r;
    // The test line passes through the point at 0.1 radians; r lies 1 unit away and fixes only the
    // direction, as the intersections below treat the line as endless.
    acutPolar(p.p, 0.1, 1.0, r);
    const double lineAngle = acutAngle(p.p, r);
    std::vector<Pt> crossings;
    for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
        const double* a = ring[i].at.p;
        const double* b = ring[i + 1].at.p;
        const double bulge = ring[i].bulge;
        if (std::fabs(bulge) <= kTol) {
            if (pb_point_lies_on_line(a, b, p.p) == RTNORM) {
                *answer = 0;
                return RTNORM;
            }
            Pt x{};
            // The first call also extends the edge without limit, so the second must confirm that
            // the crossing lies between a and b.
            if (pb_intersect_line_line(p.p, r, a, b, x.p) == RTNORM && pb_point_lies_on_line(a, b, x.p) == RTNORM)
                crossings.push_back(x);
            continue;
        }
        ads_point centre;
        double radius = 0.0;
        if (pb_get_mp_rad_of_polyarc_p(a, b, bulge, centre, &radius) != RTNORM) continue;
        if (onArc(a, b, centre, radius, bulge, p.p)) {
            *answer = 0;
            return RTNORM;
        }
        Pt x1{}, x2{};
        int count = 0;
        pb_intersect_line_polyarc(p.p, r, a, b, centre, radius, bulge, x1.p, x2.p, &count);
        if (count >= 1) crossings.push_back(x1);
        // A tangent arrives as two equal points, which flip the result twice and leave it
        // unchanged.
        if (count == 2) crossings.push_back(x2);
    }
    int result = -1;
    // The line runs both ways from the point. Crossings towards r have the angle lineAngle and are
    // left out; those half a turn away count. One of them gives 1, two give -1 again.
    for (const Pt& x : crossings)
        if (pb_points_equal(x.p, p.p) != RTNORM && std::fabs(acutAngle(p.p, x.p) - lineAngle) > kTol) result = -result;
    *answer = result;
    return RTNORM;
}
