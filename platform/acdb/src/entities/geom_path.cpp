/*
 * Works on paths made of line and circular arc segments in 3D: it builds, evaluates, measures,
 * reverses, transforms and flattens them, and finds where two paths meet. A position on a segment
 * is a parameter t, 0 at p0 and 1 at p1, and values outside that range mean the segment's
 * extension. Intersection runs from paths to segment pairs to a solver for the pair's kinds; each
 * solver yields candidate points, which are kept only if both segments accept them, then sorted
 * along the first path and stripped of duplicates. Arcs that a projection or transform would turn
 * into ellipses are replaced by chords first.
 */
#include "entities/detail/geom_path.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "AcDbExtents.h"
#include "AcGeContext.h"

namespace acdbents {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Result lies in [0, 2 pi). fmod keeps the sign of its argument, so negatives are shifted up;
// adding 2 pi to a tiny negative can round to 2 pi itself, which the last test folds back to 0.
double wrapAngle(double a) {
    double r = std::fmod(a, kTwoPi);
    if (r < 0.0) r += kTwoPi;
    if (r >= kTwoPi) r = 0.0;
    return r;
}

AcGeVector3d unitOr(const AcGeVector3d& v, const AcGeVector3d& fallback) {
    const double len = v.length();
    return len > 1e-300 ? v / len : fallback;
}

// A candidate intersection: the parameter on the first segment and the point.
struct Hit {
    double t;
    AcGePoint3d p;
};

// The t range a segment accepts, with the tolerance as a parameter margin.
bool tInRange(const Seg& s, double t, double tol) {
    const double len = s.length();
    // Turns the distance tolerance into a parameter tolerance: with length 10 and tol 0.01, t may
    // run from -0.001 to 1.001. A zero-length segment gets no margin, which avoids the division.
    const double margin = len > 1e-300 ? tol / len : 0.0;
    if (t < -margin && !s.extendStart) return false;
    if (t > 1.0 + margin && !s.extendEnd) return false;
    return true;
}

// Whether a point on the segment's line or circle lies on the segment itself (or its
// extension), given its t.
bool onSegment(const Seg& s, const AcGePoint3d& p, double t, double tol) {
    // An arc extended at either end accepts its whole circle, since both extensions run over the
    // same remaining part.
    if (s.kind == Seg::kArc && (s.extendStart || s.extendEnd)) return true;
    if (tInRange(s, t, tol)) return true;
    // Catches points within tol of an end that the parameter test refuses, such as on a segment of
    // zero length, where the margin is 0.
    return p.distanceTo(s.p0) <= tol || p.distanceTo(s.p1) <= tol;
}

// Unclamped, so a point beyond an end gives t below 0 or above 1 and the caller decides whether
// the extension allows it. A zero-length line gives 0.
double tOfPoint(const Seg& s, const AcGePoint3d& p) {
    if (s.kind == Seg::kLine) {
        const AcGeVector3d d = s.p1 - s.p0;
        const double dd = d.lengthSqrd();
        return dd > 0.0 ? (p - s.p0).dotProduct(d) / dd : 0.0;
    }
    return s.arcT(p);
}

// Solvers that work on whole lines or circles pass their candidates through here; the stored t
// belongs to a, so the order of the arguments decides along which segment hits are later sorted.
void addHit(const Seg& a, const Seg& b, const AcGePoint3d& p, double tol, std::vector<Hit>& out) {
    const double ta = tOfPoint(a, p);
    const double tb = tOfPoint(b, p);
    if (!onSegment(a, p, ta, tol) || !onSegment(b, p, tb, tol)) return;
    out.push_back({ta, p});
}

// Points of a line (given as point and direction) on a circle, as parameters of the line.
void lineCircleParams(const AcGePoint3d& base, const AcGeVector3d& dir, const Seg& c, double tol,
                      std::vector<double>& params) {
    const AcGeVector3d n = c.normal;
    const double dn = dir.dotProduct(n);
    const double h0 = (base - c.center).dotProduct(n);
    const double dirLen = dir.length();
    if (dirLen <= 1e-300) return;
    // dn / dirLen is the sine of the angle between line and plane. Near zero the line runs
    // parallel to the plane, and the division by dn further down would blow up.
    if (std::abs(dn) <= 1e-12 * dirLen) {
        if (std::abs(h0) > tol) return;
        // In the circle's plane.
        const AcGeVector3d w = (base - c.center) - n * h0;
        const AcGeVector3d d = dir - n * dn;
        const double a = d.lengthSqrd();
        // Parameter of the point on the line nearest the centre. dir need not be a unit vector, so
        // the result is in multiples of dir.
        const double sf = -w.dotProduct(d) / a;
        const double distF = (w + d * sf).length();
        // A line touching the circle within tol gives one parameter instead of two nearly equal
        // ones, and also covers a line passing just outside, where the square root below would get
        // a negative argument.
        if (std::abs(distF - c.radius) <= tol) {
            params.push_back(sf);
            return;
        }
        if (distF > c.radius) return;
        // Half the chord, divided by the direction's length to become a parameter. With radius 5,
        // distance 3 and a direction of length 2, the half chord is 4 and half is 2.
        const double half = std::sqrt(c.radius * c.radius - distF * distF) / std::sqrt(a);
        params.push_back(sf - half);
        params.push_back(sf + half);
        return;
    }
    // The line pierces the plane at one point, which counts only if it lies on the circle within
    // tol.
    const double s = -h0 / dn;
    const AcGePoint3d p = base + dir * s;
    if (std::abs(p.distanceTo(c.center) - c.radius) <= tol) params.push_back(s);
}

void intersectLineLine(const Seg& a, const Seg& b, double tol, std::vector<Hit>& out) {
    const AcGeVector3d d1 = a.p1 - a.p0;
    const AcGeVector3d d2 = b.p1 - b.p0;
    const double la = d1.length(), lb = d2.length();
    // Segments no longer than tol are treated as points, because their direction is too unreliable
    // for the equations below.
    if (la <= tol && lb <= tol) {
        if (a.p0.distanceTo(b.p0) <= tol) out.push_back({0.0, a.p0});
        return;
    }
    if (la <= tol || lb <= tol) {
        // A point meets a segment.
        const Seg& pt = la <= tol ? a : b;
        const Seg& ln = la <= tol ? b : a;
        const double t = ln.closestT(pt.p0, true);
        const AcGePoint3d q = ln.eval(t);
        if (q.distanceTo(pt.p0) > tol || !tInRange(ln, t, tol)) return;
        // The parameter must refer to a: 0 when a is the point, otherwise the position found on a.
        out.push_back({la <= tol ? 0.0 : t, pt.p0});
        return;
    }
    const AcGeVector3d r = a.p0 - b.p0;
    const double aa = d1.dotProduct(d1), bb = d1.dotProduct(d2), ee = d2.dotProduct(d2);
    const double c = d1.dotProduct(r), f = d2.dotProduct(r);
    const double denom = aa * ee - bb * bb;
    // denom equals aa * ee times the squared sine of the angle between the lines, so the bound is
    // relative to the lengths and means a sine of at most 1e-10.
    if (denom <= 1e-20 * aa * ee) {
        // Parallel: they meet only when they overlap on one line; then the ends of each that lie
        // on the other are the points.
        const double offLine = (r - d1 * (r.dotProduct(d1) / aa)).length();
        if (offLine > tol) return;
        // If a covers 0 to 10 and b covers 5 to 15 on one line, the ends at 5 and 10 pass. Ends
        // shared by both segments are added twice here; callers drop the repeats with addUnique.
        for (const AcGePoint3d& p : {b.p0, b.p1, a.p0, a.p1}) addHit(a, b, p, tol, out);
        return;
    }
    // s and t are the parameters of the points where the two infinite lines come closest in space,
    // so the gap between those points must be checked before they count as a meeting.
    const double s = (bb * f - c * ee) / denom;
    const double t = (aa * f - bb * c) / denom;
    const AcGePoint3d p = a.p0 + d1 * s;
    const AcGePoint3d q = b.p0 + d2 * t;
    if (p.distanceTo(q) > tol) return;
    if (!tInRange(a, s, tol) || !tInRange(b, t, tol)) return;
    out.push_back({s, p});
}

// lineFirst tells whether the caller's first segment is the line. It selects the parameter stored
// in the hit, so that t still refers to the first segment after the arguments were swapped.
void intersectLineArc(const Seg& l, const Seg& c, double tol, std::vector<Hit>& out, bool lineFirst) {
    std::vector<double> params;
    lineCircleParams(l.p0, l.p1 - l.p0, c, tol, params);
    for (double s : params) {
        const AcGePoint3d p = l.p0 + (l.p1 - l.p0) * s;
        if (!tInRange(l, s, tol)) continue;
        const double tc = c.arcT(p);
        if (!onSegment(c, p, tc, tol)) continue;
        out.push_back({lineFirst ? s : tc, p});
    }
}

void intersectArcArc(const Seg& a, const Seg& b, double tol, std::vector<Hit>& out) {
    const AcGeVector3d na = a.normal, nb = b.normal;
    const AcGeVector3d cr = na.crossProduct(nb);
    // Relies on unit normals: the cross product's length is then the sine of the angle between the
    // planes. Opposite normals also count as parallel.
    if (cr.length() <= 1e-12) {
        if (std::abs((b.center - a.center).dotProduct(na)) > tol) return;
        AcGeVector3d cc = b.center - a.center;
        cc -= na * cc.dotProduct(na);
        const double d = cc.length();
        // Circles with a common centre meet only if their radii agree. They then coincide, and as
        // with overlapping lines the arc ends on the other arc stand for the overlap.
        if (d <= tol) {
            if (std::abs(a.radius - b.radius) > tol) return;
            for (const AcGePoint3d& p : {b.p0, b.p1, a.p0, a.p1}) addHit(a, b, p, tol, out);
            return;
        }
        const double ra = a.radius, rb = b.radius;
        if (d > ra + rb + tol || d < std::abs(ra - rb) - tol) return;
        const AcGeVector3d u = cc / d;
        // Distance from a's centre, along the line of centres, to the chord through both
        // crossings. With both radii 5 and centres 8 apart, x = 64 / 16 = 4 and h = 3.
        const double x = (d * d + ra * ra - rb * rb) / (2.0 * d);
        const bool tangent = std::abs(d - (ra + rb)) <= tol || std::abs(d - std::abs(ra - rb)) <= tol;
        const double h2 = ra * ra - x * x;
        if (tangent || h2 <= 0.0) {
            // Clamping keeps the touching point on a's circle when x goes slightly past the
            // radius, as it can for circles up to tol apart.
            addHit(a, b, a.center + u * std::clamp(x, -ra, ra), tol, out);
            return;
        }
        const double h = std::sqrt(h2);
        const AcGeVector3d v = na.crossProduct(u);
        addHit(a, b, a.center + u * x + v * h, tol, out);
        addHit(a, b, a.center + u * x - v * h, tol, out);
        return;
    }
    // Planes cross in a line: the points of a's circle on it that lie on b's circle.
    const AcGeVector3d dir = cr / cr.length();
    // A point of both planes: solve n.p = n.c for both, nearest to a's centre.
    // The point alpha na + beta nb with na.p = na.ca and nb.p = nb.cb.
    const double da = na.dotProduct(a.center.asVector());
    const double db = nb.dotProduct(b.center.asVector());
    const double nab = na.dotProduct(nb);
    const double det = 1.0 - nab * nab;
    const double alpha = (da - db * nab) / det;
    const double beta = (db - da * nab) / det;
    // A combination of the two normals alone has no part along dir, so this is the point of the
    // common line nearest the world origin.
    const AcGePoint3d p0 = AcGePoint3d::kOrigin + na * alpha + nb * beta;
    std::vector<double> params;
    lineCircleParams(p0, dir, a, tol, params);
    for (double s : params) {
        const AcGePoint3d p = p0 + dir * s;
        // The parameters come from a's circle only; b's circle has to be tested separately before
        // the arc ranges are.
        if (std::abs(p.distanceTo(b.center) - b.radius) > tol) continue;
        addHit(a, b, p, tol, out);
    }
}

void intersectSegs(const Seg& a, const Seg& b, double tol, std::vector<Hit>& out) {
    if (a.kind == Seg::kLine && b.kind == Seg::kLine) return intersectLineLine(a, b, tol, out);
    if (a.kind == Seg::kLine) return intersectLineArc(a, b, tol, out, true);
    if (b.kind == Seg::kLine) return intersectLineArc(b, a, tol, out, false);
    intersectArcArc(a, b, tol, out);
}


}  // namespace

// Drops a path onto the plane through the origin with normal nIn. Each output piece records its
// source segment and the range t0 to t1 it covers there, so that a hit on a piece can be carried
// back to the unprojected segment.
Projected projectPath(const Path& src, const AcGeVector3d& nIn) {
    const AcGeVector3d n = unitOr(nIn, AcGeVector3d::kZAxis);
    auto proj = [&](const AcGePoint3d& p) { return p - n * p.asVector().dotProduct(n); };
    Projected out;
    for (std::size_t i = 0; i < src.size(); ++i) {
        const Seg& s = src[i];
        // An arc parallel to the plane keeps its shape, so only its points move and its axes and
        // angles stay valid.
        if (s.kind == Seg::kArc && s.normal.crossProduct(n).length() <= 1e-12) {
            Seg c = s;
            c.center = proj(s.center);
            c.p0 = proj(s.p0);
            c.p1 = proj(s.p1);
            out.path.push_back(c);
            out.source.push_back(static_cast<int>(i));
            out.t0.push_back(0.0);
            out.t1.push_back(1.0);
            continue;
        }
        if (s.kind == Seg::kLine) {
            Seg l = s;
            l.p0 = proj(s.p0);
            l.p1 = proj(s.p1);
            out.path.push_back(l);
            out.source.push_back(static_cast<int>(i));
            out.t0.push_back(0.0);
            out.t1.push_back(1.0);
            continue;
        }
        // A tilted arc would become an ellipse, so it is cut into chords at 128 per turn and at
        // least 16: a quarter turn gives 32.
        const int k = std::max(16, static_cast<int>(std::ceil((s.a1 - s.a0) / kTwoPi * 128.0)));
        for (int j = 0; j < k; ++j) {
            const double ta = static_cast<double>(j) / k, tb = static_cast<double>(j + 1) / k;
            Seg l = Seg::line(proj(s.eval(ta)), proj(s.eval(tb)));
            out.path.push_back(l);
            out.source.push_back(static_cast<int>(i));
            out.t0.push_back(ta);
            out.t1.push_back(tb);
        }
    }
    return out;
}

Seg Seg::line(const AcGePoint3d& a, const AcGePoint3d& b) {
    Seg s;
    s.kind = kLine;
    s.p0 = a;
    s.p1 = b;
    return s;
}

Seg Seg::arc(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& xAxis,
             double radius, double a0, double a1) {
    Seg s;
    s.kind = kArc;
    s.center = center;
    s.normal = unitOr(normal, AcGeVector3d::kZAxis);
    // Removes the part of xAxis along the normal, so the caller's axis only has to be roughly in
    // plane. If nothing is left, any perpendicular of the normal serves.
    AcGeVector3d x = xAxis - s.normal * xAxis.dotProduct(s.normal);
    s.xAxis = unitOr(x, s.normal.perpVector().normal());
    s.radius = radius;
    s.a0 = a0;
    // A sweep never runs backwards: an end angle below the start collapses to zero span. Callers
    // whose arc passes angle zero must add a full turn to a1 first.
    s.a1 = a1 < a0 ? a0 : a1;
    s.p0 = s.pointAtAngle(s.a0);
    s.p1 = s.pointAtAngle(s.a1);
    return s;
}

// The bulge is the tangent of a quarter of the swept angle. A bulge of 1 gives theta = pi and a
// radius of half the chord, with the centre at its midpoint. A negligible bulge or coincident ends
// give a line.
Seg Seg::bulged(const AcGePoint3d& a, const AcGePoint3d& b, double bulge,
                const AcGeVector3d& planeNormal) {
    const double chord = a.distanceTo(b);
    if (std::abs(bulge) < 1e-12 || chord <= 1e-300) return line(a, b);
    // The sign of the bulge goes into the normal, so theta and the sweep stay positive for both
    // turning directions.
    const AcGeVector3d n = unitOr(planeNormal, AcGeVector3d::kZAxis) * (bulge > 0.0 ? 1.0 : -1.0);
    const double theta = 4.0 * std::atan(std::abs(bulge));
    const double r = chord / (2.0 * std::sin(theta / 2.0));
    const AcGePoint3d mid = a + (b - a) * 0.5;
    const AcGeVector3d left = unitOr(n.crossProduct(b - a), AcGeVector3d::kYAxis);
    // For arcs over half a turn the cosine is negative, which moves the centre to the other side
    // of the chord.
    const AcGePoint3d c = mid + left * (r * std::cos(theta / 2.0));
    Seg s = arc(c, n, a - c, r, 0.0, theta);
    s.p0 = a;   // exact ends: the chord's points
    s.p1 = b;
    return s;
}

AcGePoint3d Seg::pointAtAngle(double angle) const {
    return center + xAxis * (radius * std::cos(angle)) + yAxis() * (radius * std::sin(angle));
}

AcGePoint3d Seg::eval(double t) const {
    if (kind == kLine) return p0 + (p1 - p0) * t;
    // The stored ends are returned as they are, not recomputed from angles, so neighbouring
    // segments meet without rounding gaps. Other values of t are not clamped and continue along
    // the circle.
    if (t == 0.0) return p0;
    if (t == 1.0) return p1;
    return pointAtAngle(a0 + t * (a1 - a0));
}

// Derivative by t, not by angle, so its length equals the segment's length for both kinds.
AcGeVector3d Seg::deriv(double t) const {
    if (kind == kLine) return p1 - p0;
    const double a = a0 + t * (a1 - a0);
    return (xAxis * -std::sin(a) + yAxis() * std::cos(a)) * (radius * (a1 - a0));
}

double Seg::length() const { return kind == kLine ? p0.distanceTo(p1) : radius * (a1 - a0); }

bool Seg::isFullCircle() const { return kind == kArc && a1 - a0 >= kTwoPi - 1e-12; }

double Seg::arcT(const AcGePoint3d& p) const {
    const double span = a1 - a0;
    const AcGeVector3d v = p - center;
    const double ang = std::atan2(v.dotProduct(yAxis()), v.dotProduct(xAxis));
    const double d = wrapAngle(ang - a0);
    // A zero-span arc has a single point, and dividing by span would fail.
    if (span <= 0.0) return 0.0;
    if (d <= span) return d / span;
    if (isFullCircle()) return d / span;
    // Outside the span, the point is assigned to the nearer end. On an arc from 0 to 90 degrees, a
    // point at 120 gives 120 / 90 = 1.33, while one at 350 gives -10 / 90 = -0.11.
    const double after = d - span, before = kTwoPi - d;
    return after < before ? d / span : -before / span;
}

double Seg::closestT(const AcGePoint3d& p, bool useExtension) const {
    if (kind == kLine) {
        const AcGeVector3d d = p1 - p0;
        const double dd = d.lengthSqrd();
        if (dd <= 0.0) return 0.0;
        double t = (p - p0).dotProduct(d) / dd;
        if (t < 0.0 && !(useExtension && extendStart)) t = 0.0;
        if (t > 1.0 && !(useExtension && extendEnd)) t = 1.0;
        return t;
    }
    AcGeVector3d v = p - center;
    v -= normal * v.dotProduct(normal);
    // A point on the circle's axis is equally far from the whole arc, so the start is as good as
    // any other answer.
    if (v.length() <= 1e-300) return 0.0;
    const double t = arcT(p);
    if (t >= 0.0 && t <= 1.0) return t;
    if (useExtension && (extendStart || extendEnd)) return t;
    return p.distanceTo(p0) <= p.distanceTo(p1) ? 0.0 : 1.0;
}

void Seg::reverse() {
    std::swap(p0, p1);
    std::swap(extendStart, extendEnd);
    if (kind == kArc) {
        normal = -normal;
        // With the normal flipped, angles count the other way, so the range is negated and its
        // ends swapped: 0 to 90 degrees becomes -90 to 0, and a0 stays the smaller.
        const double b0 = -a1, b1 = -a0;
        a0 = b0;
        a1 = b1;
    }
}

// For arcs this assumes a matrix that scales equally in all directions, because one factor taken
// from the x axis scales the radius. transformPath flattens arcs beforehand when that does not
// hold.
void Seg::transformBy(const AcGeMatrix3d& m) {
    if (kind == kLine) {
        p0.transformBy(m);
        p1.transformBy(m);
        return;
    }
    // Both axes are read before any field changes, since yAxis() depends on the arc's current
    // orientation.
    AcGeVector3d x = xAxis, y = yAxis();
    x.transformBy(m);
    y.transformBy(m);
    const double scale = x.length();
    center.transformBy(m);
    p0.transformBy(m);
    p1.transformBy(m);
    xAxis = unitOr(x, AcGeVector3d::kXAxis);
    const AcGeVector3d yy = unitOr(y, AcGeVector3d::kYAxis);
    // Rebuilding the normal from the transformed axes, instead of transforming it, keeps a0 and a1
    // valid under mirroring as well.
    normal = unitOr(xAxis.crossProduct(yy), AcGeVector3d::kZAxis);
    radius *= scale;
}

// The tolerance grows with the distance from the origin, where coordinates lose precision, and
// with the overall size, but never falls below the context's point tolerance. b may be null.
double pathTol(const Path& a, const Path* b) {
    double maxAbs = 0.0;
    AcDbExtents ext;
    auto scan = [&](const Path& p) {
        for (const Seg& s : p) {
            for (const AcGePoint3d& q : {s.p0, s.p1}) {
                maxAbs = std::max({maxAbs, std::abs(q.x), std::abs(q.y), std::abs(q.z)});
                ext.addPoint(q);
            }
            if (s.kind == Seg::kArc) {
                maxAbs = std::max(maxAbs, s.center.asVector().length() + s.radius);
                // A cube around the full circle is enough here, because only the rough size
                // matters.
                ext.addPoint(s.center + AcGeVector3d(s.radius, s.radius, s.radius));
                ext.addPoint(s.center - AcGeVector3d(s.radius, s.radius, s.radius));
            }
        }
    };
    scan(a);
    if (b != nullptr) scan(*b);
    const double diag = ext.isEmpty() ? 0.0 : ext.minPoint().distanceTo(ext.maxPoint());
    return std::max({AcGeContext::gTol.equalPoint(), 1e-12 * maxAbs, 1e-10 * diag});
}

double pathLength(const Path& path) {
    double len = 0.0;
    for (const Seg& s : path) len += s.length();
    return len;
}

void addToExtents(const Path& path, AcDbExtents& ext) {
    for (const Seg& s : path) {
        ext.addPoint(s.p0);
        ext.addPoint(s.p1);
        if (s.kind != Seg::kArc) continue;
        const AcGeVector3d y = s.yAxis();
        for (int i = 0; i < 3; ++i) {
            const double xi = s.xAxis[static_cast<unsigned>(i)], yi = y[static_cast<unsigned>(i)];
            // The circle lies in a plane of constant value for this coordinate, so the arc's ends
            // already cover it.
            if (std::abs(xi) < 1e-300 && std::abs(yi) < 1e-300) continue;
            // Along one axis the coordinate varies as xi * cos + yi * sin, which peaks at
            // atan2(yi, xi) and is lowest half a turn later. Each extreme counts only if the arc
            // passes through it.
            const double peak = std::atan2(yi, xi);
            for (double ang : {peak, peak + kPi}) {
                const double d = wrapAngle(ang - s.a0);
                if (d <= s.a1 - s.a0 || s.isFullCircle()) ext.addPoint(s.pointAtAngle(ang));
            }
        }
    }
}

// Sums the cross products of successive points, closing the loop from last to first, so the
// normal's direction follows the path's sense of travel. An empty or straight path gives a zero
// vector, which callers must expect.
AcGeVector3d pathNormal(const Path& path) {
    std::vector<AcGePoint3d> pts;
    for (const Seg& s : path) {
        pts.push_back(s.p0);
        if (s.kind == Seg::kArc) {
            // Points inside the arc let a single arc, or two arcs forming a circle, enclose an
            // area and so give a direction.
            pts.push_back(s.eval(0.25));
            pts.push_back(s.eval(0.5));
            pts.push_back(s.eval(0.75));
        }
    }
    if (!path.empty()) pts.push_back(path.back().p1);
    if (pts.empty()) return {};
    const AcGePoint3d o = pts.front();
    AcGeVector3d n;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const AcGeVector3d a = pts[i] - o, b = pts[(i + 1) % pts.size()] - o;
        n += a.crossProduct(b);
    }
    if (n.length() > 1e-300) return n / n.length();
    // The points enclose nothing, so an arc's own normal is the best remaining answer.
    for (const Seg& s : path)
        if (s.kind == Seg::kArc) return s.normal;
    return {};
}

// Signed area seen along n, which must be a unit vector: positive when the path runs
// counterclockwise about n. An open path is closed with a straight line.
double pathArea(const Path& path, const AcGeVector3d& n) {
    if (path.empty()) return 0.0;
    const AcGePoint3d o = path.front().p0;
    double sum = 0.0;
    for (const Seg& s : path) {
        if (s.kind == Seg::kLine) {
            sum += (s.p0 - o).crossProduct(s.p1 - o).dotProduct(n);
        } else {
            sum += (s.center - o).crossProduct(s.p1 - s.p0).dotProduct(n);
            // Together with the line above, this is the exact integral over the arc. For a full
            // circle of radius 2 about n the chord is zero, this term is 8 pi, and halving gives 4
            // pi.
            sum += s.radius * s.radius * (s.a1 - s.a0) * s.normal.dotProduct(n);
        }
    }
    sum += (path.back().p1 - o).crossProduct(path.front().p0 - o).dotProduct(n);
    return 0.5 * sum;
}

// The first of several close points wins and order is preserved, so the sorting done by callers
// survives.
void addUnique(std::vector<AcGePoint3d>& pts, const AcGePoint3d& p, double tol) {
    for (const AcGePoint3d& q : pts)
        if (q.distanceTo(p) <= tol) return;
    pts.push_back(p);
}

void segmentIntersections(const Seg& a, const Seg& b, double tol, std::vector<AcGePoint3d>& out) {
    std::vector<Hit> hits;
    intersectSegs(a, b, tol, hits);
    for (const Hit& h : hits) addUnique(out, h.p, tol);
}

void intersectPaths(const Path& a, const Path& b, std::vector<AcGePoint3d>& out,
                    const AcGeVector3d* projectionNormal) {
    // One tolerance from both whole paths serves each segment pair, so all pairs are judged alike.
    const double tol = pathTol(a, &b);
    std::vector<AcGePoint3d> found;
    if (projectionNormal == nullptr) {
        for (const Seg& sa : a) {
            std::vector<Hit> hits;
            for (const Seg& sb : b) intersectSegs(sa, sb, tol, hits);
            // Hits are sorted per segment, and segments are visited in order, so the points come
            // out in order along a.
            std::stable_sort(hits.begin(), hits.end(), [](const Hit& x, const Hit& y) { return x.t < y.t; });
            for (const Hit& h : hits) addUnique(found, h.p, tol);
        }
    } else {
        const Projected pa = projectPath(a, *projectionNormal);
        const Projected pb = projectPath(b, *projectionNormal);
        for (std::size_t i = 0; i < pa.path.size(); ++i) {
            std::vector<Hit> hits;
            for (const Seg& sb : pb.path) intersectSegs(pa.path[i], sb, tol, hits);
            std::stable_sort(hits.begin(), hits.end(), [](const Hit& x, const Hit& y) { return x.t < y.t; });
            const Seg& src = a[static_cast<std::size_t>(pa.source[i])];
            for (const Hit& h : hits) {
                // Maps the piece's parameter back to the source segment: halfway along a piece
                // covering 0.125 to 0.1875 gives 0.15625. The point is then evaluated on a itself,
                // so with projection the results lie on a and not necessarily on b.
                const double t = pa.t0[i] + h.t * (pa.t1[i] - pa.t0[i]);
                addUnique(found, src.eval(t), tol);
            }
        }
    }
    for (const AcGePoint3d& p : found) addUnique(out, p, tol);
}

void transformPath(Path& path, const AcGeMatrix3d& m) {
    // The matrix columns are the images of the three axes. Equal lengths and right angles mean
    // circles stay circles; mirroring passes this test too.
    AcGeVector3d x(m(0, 0), m(1, 0), m(2, 0)), y(m(0, 1), m(1, 1), m(2, 1)), z(m(0, 2), m(1, 2), m(2, 2));
    const double lx = x.length();
    const bool similar = lx > 1e-300 && std::abs(y.length() - lx) <= 1e-9 * lx &&
                         std::abs(z.length() - lx) <= 1e-9 * lx &&
                         std::abs(x.dotProduct(y)) <= 1e-9 * lx * lx &&
                         std::abs(y.dotProduct(z)) <= 1e-9 * lx * lx &&
                         std::abs(z.dotProduct(x)) <= 1e-9 * lx * lx;
    if (!similar) {
        double size = 0.0;
        for (const Seg& s : path) size = std::max(size, s.kind == Seg::kArc ? s.radius : 0.0);
        // Must happen before the transform, while the arcs are still circular. For the largest
        // radius, a deviation of 1e-4 of it needs 223 chords per turn, more than the minimum of
        // 64.
        path = flatten(path, size * 1e-4, 64);
    }
    for (Seg& s : path) s.transformBy(m);
}

Path flatten(const Path& path, double maxDev, int minPerTurn) {
    Path out;
    for (const Seg& s : path) {
        if (s.kind == Seg::kLine) {
            out.push_back(s);
            continue;
        }
        const double span = s.a1 - s.a0;
        int k = static_cast<int>(std::ceil(span / kTwoPi * minPerTurn));
        if (maxDev > 0.0 && maxDev < s.radius) {
            // A chord spanning the angle step departs from the arc by radius * (1 - cos(step /
            // 2)); this solves for the step that reaches maxDev. A maxDev of zero or not below the
            // radius leaves only minPerTurn in force.
            const double step = 2.0 * std::acos(1.0 - maxDev / s.radius);
            if (step > 0.0) k = std::max(k, static_cast<int>(std::ceil(span / step)));
        }
        // A zero-span arc still yields one segment, so no source segment vanishes from the path.
        k = std::max(k, 1);
        AcGePoint3d prev = s.p0;
        for (int j = 1; j <= k; ++j) {
            // Ending on the stored p1 keeps the chords joined to the next segment without a
            // rounding gap.
            const AcGePoint3d next = j == k ? s.p1 : s.eval(static_cast<double>(j) / k);
            out.push_back(Seg::line(prev, next));
            prev = next;
        }
    }
    return out;
}

}  // namespace acdbents
