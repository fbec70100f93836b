/*
 * Computes with outlines made of straight and arc segments: areas, centroids, containment,
 * intersections, nearest points, drawing and storage. A segment is two end points and a bulge, the
 * tangent of a quarter of its sweep, positive when it turns counter-clockwise; centre, radius and
 * sweep are derived from these when asked for. The aecge helpers handle single segments and the
 * ring methods loop over them. Containment of rings cuts segments where aecge::intersect finds
 * meetings and classifies the pieces with pointLocation. Areas and centroids join the polygon of
 * the chords with the circular segments between chord and arc.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "AcDbDwgFiler.h"
#include "AcDbPolyline.h"
#include "AcGeContext.h"
#include "AcGiGeometry.h"
#include "AecGe.h"
#include "AecGeDetail.h"
#include "AecGeGrid.h"

using std::numbers::pi;

namespace aecge {

// Positive when b points to the left of a; the side tests and signed areas below rest on this
// sign.
double cross(const AcGeVector2d& a, const AcGeVector2d& b) { return a.x * b.y - a.y * b.x; }

AcGePoint2d onSegmentNear(const AecGeRingSeg& seg, const AcGePoint2d& p) {
    if (!seg.isArc()) {
        const AcGeVector2d d = seg.endPoint() - seg.startPoint();
        const double len2 = d.lengthSqrd();
        if (len2 == 0.0) return seg.startPoint();
        // Clamping the projection turns a foot beyond an end into that end: for the segment (0,0)
        // to (10,0) and p = (12,3), t = 1.2 becomes 1 and the result is (10,0).
        const double t = std::clamp((p - seg.startPoint()).dotProduct(d) / len2, 0.0, 1.0);
        return seg.startPoint() + d * t;
    }
    const AcGePoint2d c = seg.center();
    const AcGeVector2d v = p - c;
    const double len = v.length();
    // The nearest point of the circle lies on the ray from the centre through p. At the centre
    // itself there is no such ray, and when the ray misses the arc, the nearer end point is the
    // answer.
    if (len > 0.0) {
        const AcGePoint2d q = c + v * (seg.radius() / len);
        if (onArcSide(seg, q)) return q;
    }
    return p.distanceTo(seg.startPoint()) <= p.distanceTo(seg.endPoint()) ? seg.startPoint() : seg.endPoint();
}

bool onArcSide(const AecGeRingSeg& seg, const AcGePoint2d& q) {
    // The arc is the part of its circle on the side of the chord line where its middle lies.
    const AcGeVector2d chord = seg.endPoint() - seg.startPoint();
    const double side = cross(chord, q - seg.startPoint());
    const double mid = cross(chord, seg.midPoint() - seg.startPoint());
    // The circle meets the chord line only at the arc's ends, so a zero product means an end,
    // which counts as on the arc.
    return side * mid >= 0.0;
}

// The result is not clamped: points before the start give less than 0 and points beyond the end
// more than 1, so callers that need a place on the segment clamp it. A straight segment of no
// length gives 0.
double paramOf(const AecGeRingSeg& seg, const AcGePoint2d& p) {
    if (!seg.isArc()) {
        const AcGeVector2d d = seg.endPoint() - seg.startPoint();
        const double len2 = d.lengthSqrd();
        return len2 == 0.0 ? 0.0 : (p - seg.startPoint()).dotProduct(d) / len2;
    }
    const AcGePoint2d c = seg.center();
    const AcGeVector2d a = seg.startPoint() - c, b = p - c;
    double angle = std::atan2(cross(a, b), a.dotProduct(b));   // (-pi, pi]
    const double sweep = seg.sweep();
    // Flipping the sign for clockwise arcs makes the angle grow in the direction of travel for
    // both kinds.
    if (sweep < 0.0) angle = -angle;
    if (angle < 0.0) angle += 2.0 * pi;
    // Beyond the end: nearer to the start going back counts as before the start.
    if (angle > std::abs(sweep) && angle - std::abs(sweep) > 2.0 * pi - angle) angle -= 2.0 * pi;
    return angle / std::abs(sweep);
}

namespace {

void addIfOn(const AecGeRingSeg& a, const AecGeRingSeg& b, const AcGePoint2d& p, double tol,
             std::vector<AcGePoint2d>& out) {
    // Candidates come from unbounded lines and full circles, so they count only when close to both
    // segments. A point within the tolerance of one already found is the same meeting.
    if (a.distanceTo(p) > tol || b.distanceTo(p) > tol) return;
    for (const AcGePoint2d& q : out)
        if (q.distanceTo(p) <= tol) return;
    out.push_back(p);
}

// The points where the line through p0 in direction d meets the circle.
int lineCircle(const AcGePoint2d& p0, const AcGeVector2d& d, const AcGePoint2d& c, double r, double tol,
               AcGePoint2d out[2]) {
    const double len2 = d.lengthSqrd();
    if (len2 == 0.0) return 0;
    const double t = (c - p0).dotProduct(d) / len2;
    const AcGePoint2d foot = p0 + d * t;
    const double h = foot.distanceTo(c);
    if (h > r + tol) return 0;
    // A line that passes within the tolerance of tangency gives one point, even if it misses the
    // circle by a hair.
    if (h >= r - tol) {
        out[0] = foot;
        return 1;
    }
    // Half the chord, expressed in lengths of d because it multiplies d: r = 5 and h = 3 give a
    // half chord of 4, and with a d of length 2, s = 2.
    const double s = std::sqrt(r * r - h * h) / std::sqrt(len2);
    out[0] = foot - d * s;
    out[1] = foot + d * s;
    return 2;
}

}  // namespace

std::vector<AcGePoint2d> intersect(const AecGeRingSeg& a, const AecGeRingSeg& b, double tol) {
    std::vector<AcGePoint2d> out;
    // End points that lie on the other segment (touching, overlapping ends).
    for (const AcGePoint2d& p : {a.startPoint(), a.endPoint()}) addIfOn(a, b, onSegmentNear(b, p), tol, out);
    for (const AcGePoint2d& p : {b.startPoint(), b.endPoint()}) addIfOn(a, b, onSegmentNear(a, p), tol, out);
    AcGePoint2d pts[2];
    if (!a.isArc() && !b.isArc()) {
        const AcGeVector2d d1 = a.endPoint() - a.startPoint(), d2 = b.endPoint() - b.startPoint();
        const double den = cross(d1, d2);
        // Parallel lines have no single crossing; where they overlap, the end points gathered
        // above already mark the shared stretch. Otherwise t is the place on a's line where b's
        // line crosses it, and addIfOn rejects it if it falls outside either segment.
        if (std::abs(den) > 1e-300) {
            const double t = cross(b.startPoint() - a.startPoint(), d2) / den;
            addIfOn(a, b, a.startPoint() + d1 * t, tol, out);
        }
    } else if (a.isArc() != b.isArc()) {
        const AecGeRingSeg& line = a.isArc() ? b : a;
        const AecGeRingSeg& arc = a.isArc() ? a : b;
        const int n = lineCircle(line.startPoint(), line.endPoint() - line.startPoint(), arc.center(),
                                 arc.radius(), tol, pts);
        for (int i = 0; i < n; ++i) addIfOn(a, b, pts[i], tol, out);
    } else {
        const AcGePoint2d c1 = a.center(), c2 = b.center();
        const double r1 = a.radius(), r2 = b.radius();
        const double d = c1.distanceTo(c2);
        // Circles meet when the distance of their centres lies between the difference and the sum
        // of the radii. Centres that coincide are left out, which also keeps the divisions by d
        // sound; overlaps of arcs on one circle come from the end points above.
        if (d > tol && d <= r1 + r2 + tol && d >= std::abs(r1 - r2) - tol) {
            const AcGeVector2d u = (c2 - c1) / d;
            // x runs from c1 along the line of centres to the common chord and h is half that
            // chord: r1 = r2 = 5 and d = 6 give x = 3, h = 4. The max keeps a near tangency from
            // taking the root of a negative number.
            const double x = (d * d + r1 * r1 - r2 * r2) / (2.0 * d);
            const double h = std::sqrt(std::max(0.0, r1 * r1 - x * x));
            const AcGePoint2d m = c1 + u * x;
            addIfOn(a, b, m + u.perpVector() * h, tol, out);
            addIfOn(a, b, m - u.perpVector() * h, tol, out);
        }
    }
    return out;
}

}  // namespace aecge

using aecge::cross;

// ---- tolerances --------------------------------------------------------------------------

double AecGeTol::equalPoint() { return AcGeContext::gTol.equalPoint(); }

double AecGeTol::unitTolerance(int unitCode) {
    switch (unitCode) {
    case 24: return 0.1;
    case 25: return 1.0;
    default: return 0.001;
    }
}

// ---- segments ----------------------------------------------------------------------------

AecGeRingSeg::AecGeRingSeg(const AcGeCircArc2d& arc) : m_start(arc.startPoint()), m_end(arc.endPoint()) {
    const double sweep = arc.endAng() - arc.startAng();
    // A quarter turn gives tan(22.5 degrees), about 0.414, and a half turn gives 1. The direction
    // comes from the arc's clockwise flag, not from its angles.
    m_bulge = std::tan(sweep / 4.0) * (arc.isClockWise() ? -1.0 : 1.0);
}

// The arc tangent keeps this short of a full turn either way, which is why a circle needs two
// segments.
double AecGeRingSeg::sweep() const { return 4.0 * std::atan(m_bulge); }

AcGePoint2d AecGeRingSeg::center() const {
    const AcGePoint2d mid(0.5 * (m_start.x + m_end.x), 0.5 * (m_start.y + m_end.y));
    if (m_bulge == 0.0) return mid;
    // From the chord's middle towards the side away from the arc's bulge.
    const AcGeVector2d chord = m_end - m_start;
    // perpVector points left of the chord. From (0,0) to (2,0) with bulge 0.5 the factor is 0.375,
    // so the centre is (1, 0.75) and the radius 1.25. At bulge 1 the centre is the chord's middle,
    // and beyond that it changes sides.
    return mid + chord.perpVector() * ((1.0 - m_bulge * m_bulge) / (4.0 * m_bulge));
}

double AecGeRingSeg::radius() const {
    if (m_bulge == 0.0) return 0.0;
    return m_start.distanceTo(m_end) * (1.0 + m_bulge * m_bulge) / (4.0 * std::abs(m_bulge));
}

AcGeCircArc2d AecGeRingSeg::arc() const {
    const AcGePoint2d c = center();
    const double a0 = (m_start - c).angle();
    const double s = sweep();
    if (s >= 0.0) return AcGeCircArc2d(c, radius(), a0, a0 + s);
    // Clockwise: angles measured clockwise from the x axis.
    const double cw0 = a0 == 0.0 ? 0.0 : 2.0 * pi - a0;
    // s is negative here, so subtracting it moves the end angle forward in the clockwise measure:
    // a start at 90 degrees with a sweep of -90 becomes 270 to 360.
    return AcGeCircArc2d(c, radius(), cw0, cw0 - s, AcGeVector2d::kXAxis, true);
}

// The curve is allocated with new and belongs to the caller.
AcGeCurve2d* AecGeRingSeg::curve() const {
    if (isArc()) return new AcGeCircArc2d(arc());
    return new AcGeLineSeg2d(m_start, m_end);
}

double AecGeRingSeg::length() const {
    if (!isArc()) return m_start.distanceTo(m_end);
    return radius() * std::abs(sweep());
}

AcGePoint2d AecGeRingSeg::pointAt(double t) const {
    if (!isArc()) return m_start + (m_end - m_start) * t;
    const AcGePoint2d c = center();
    // t is a share of the sweep, hence also of the arc's length, which makes this the inverse of
    // aecge::paramOf. It is not clamped.
    const double angle = (m_start - c).angle() + sweep() * t;
    const double r = radius();
    return AcGePoint2d(c.x + r * std::cos(angle), c.y + r * std::sin(angle));
}

// Both parts stay on the same circle and share the sweep as t to 1 - t: a half circle of bulge 1
// split at 0.5 gives two arcs of bulge 0.414. The output `first` must not be this segment itself,
// because m_end is still read after `first` has been assigned.
void AecGeRingSeg::split(double t, AecGeRingSeg& first, AecGeRingSeg& second) const {
    const AcGePoint2d p = pointAt(t);
    const double s = sweep();
    first = AecGeRingSeg(m_start, p, isArc() ? std::tan(s * t / 4.0) : 0.0);
    second = AecGeRingSeg(p, m_end, isArc() ? std::tan(s * (1.0 - t) / 4.0) : 0.0);
}

void AecGeRingSeg::reverse() {
    std::swap(m_start, m_end);
    // The same arc travelled backwards turns the other way.
    m_bulge = -m_bulge;
}

void AecGeRingSeg::transformBy(const AcGeMatrix2d& xform) {
    m_start.transformBy(xform);
    m_end.transformBy(xform);
    // A mirroring transform reverses the turn. The size of the bulge is kept, which is right for
    // transforms that map circles to circles: moves, rotations, mirrors and uniform scales.
    if (xform.det() < 0.0) m_bulge = -m_bulge;
}

double AecGeRingSeg::distanceTo(const AcGePoint2d& p) const { return p.distanceTo(aecge::onSegmentNear(*this, p)); }

double AecGeRingSeg::areaTerm(const AcGePoint2d& ref) const {
    // Twice the signed area of the triangle (ref, start, end). Summed around a closed ring the
    // share of ref cancels out, provided all terms use the same ref.
    double twice = cross(m_start - ref, m_end - ref);
    if (isArc()) {
        const double r = radius(), s = sweep();
        // Twice the area between chord and arc: a half circle of radius 1 adds pi, so the two
        // halves of a circle sum to 2 pi, twice its area.
        twice += r * r * (s - std::sin(s));   // odd in s: the sign follows the bulge
    }
    return twice;
}

// The start point is left out of the result; draw() puts it in front.
std::vector<AcGePoint2d> AecGeRingSeg::drawPoints() const {
    if (!isArc()) return {m_end};
    constexpr double kStep = 2.0 * pi / 34.0;
    const AcGePoint2d c = center();
    const double r = radius(), a0 = (m_start - c).angle(), s = sweep();
    const double total = std::abs(s), dir = s < 0.0 ? -1.0 : 1.0;
    // The small addition keeps rounding from losing the last whole step. A half circle is exactly
    // 17 steps; a quarter is 8.5, giving 8 points plus the end.
    const auto full = static_cast<int>(std::floor(total / kStep + 1e-12));
    const auto at = [&](double angle) {
        return AcGePoint2d(c.x + r * std::cos(a0 + dir * angle), c.y + r * std::sin(a0 + dir * angle));
    };
    std::vector<AcGePoint2d> points;
    for (int k = 1; k <= full; ++k) points.push_back(at(std::min(k * kStep, total)));
    if (total - full * kStep > 1e-9) points.push_back(at(total));
    // An arc too short for either case above still yields its end, so the result is not empty.
    if (points.empty()) points.push_back(at(total));
    return points;
}

// ---- chains ------------------------------------------------------------------------------

void AecGeChain::append(const AecGeChain& chain) {
    m_segs.insert(m_segs.end(), chain.m_segs.begin(), chain.m_segs.end());
}

Acad::ErrorStatus AecGeChain::appendPolyline(const AcDbPolyline& polyline) {
    const unsigned int n = polyline.numVerts();
    if (n < 2) return Acad::eInvalidInput;
    // A closed polyline has one more segment, from the last vertex back to the first, which the
    // modulo below reaches. The bulge of vertex i belongs to the segment leaving it. Segments
    // already in the chain stay in front of the new ones.
    const unsigned int count = polyline.isClosed() ? n : n - 1;
    for (unsigned int i = 0; i < count; ++i) {
        AcGePoint2d p, q;
        double bulge = 0.0;
        polyline.getPointAt(i, p);
        polyline.getPointAt((i + 1) % n, q);
        polyline.getBulgeAt(i, bulge);
        m_segs.emplace_back(p, q, bulge);
    }
    return Acad::eOk;
}

void AecGeChain::reverse() {
    // Both steps are needed: the order of the segments and the direction of each, otherwise
    // neighbouring ends would no longer meet.
    std::reverse(m_segs.begin(), m_segs.end());
    for (AecGeRingSeg& seg : m_segs) seg.reverse();
}

AcGePoint2d AecGeChain::startPoint() const { return m_segs.empty() ? AcGePoint2d() : m_segs.front().startPoint(); }
AcGePoint2d AecGeChain::endPoint() const { return m_segs.empty() ? AcGePoint2d() : m_segs.back().endPoint(); }

// ---- rings -------------------------------------------------------------------------------

AecGeRing::AecGeRing(const std::vector<AcGePoint2d>& points, const std::vector<double>& bulges) {
    // Each point starts a segment to the next and the last one leads back to the first, so the
    // ring is closed by construction. Bulges missing at the end of the list count as straight.
    for (std::size_t i = 0; i < points.size(); ++i)
        m_segs.emplace_back(points[i], points[(i + 1) % points.size()], i < bulges.size() ? bulges[i] : 0.0);
}

AecGeRing AecGeRing::rectangle(const AcGePoint2d& corner1, const AcGePoint2d& corner2) {
    const double x0 = std::min(corner1.x, corner2.x), x1 = std::max(corner1.x, corner2.x);
    const double y0 = std::min(corner1.y, corner2.y), y1 = std::max(corner1.y, corner2.y);
    // Sorting the coordinates first makes the ring counter-clockwise whichever opposite corners
    // are given.
    return AecGeRing({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

AecGeRing AecGeRing::circle(const AcGePoint2d& center, double radius) {
    // Two counter-clockwise half circles, from the rightmost point to the leftmost and back.
    return AecGeRing({center + AcGeVector2d(radius, 0.0), center - AcGeVector2d(radius, 0.0)}, {1.0, 1.0});
}

Acad::ErrorStatus AecGeRing::fromPolyline(const AcDbPolyline& polyline) {
    AecGeChain chain;
    // Reading into a separate chain leaves the ring unchanged when the polyline has too few
    // vertices.
    if (Acad::ErrorStatus es = chain.appendPolyline(polyline); es != Acad::eOk) return es;
    m_segs = chain.segments();
    // An open polyline gets a closing segment, shaped by the bulge stored at its last vertex. For
    // a closed one the chain already contains it.
    if (!polyline.isClosed()) {
        double bulge = 0.0;
        polyline.getBulgeAt(polyline.numVerts() - 1, bulge);
        m_segs.emplace_back(chain.endPoint(), chain.startPoint(), bulge);
    }
    return Acad::eOk;
}

void AecGeRing::toPolyline(AcDbPolyline& polyline) const {
    // Vertices are inserted from index 0 on, so the polyline should arrive empty. End points are
    // not written: the closed flag and the next vertex imply them.
    for (unsigned int i = 0; i < m_segs.size(); ++i)
        polyline.addVertexAt(i, m_segs[i].startPoint(), m_segs[i].bulge());
    polyline.setClosed(true);
}

// The caller owns the curves in the list and has to delete them.
std::vector<AcGeCurve2d*> AecGeRing::curves() const {
    std::vector<AcGeCurve2d*> list;
    for (const AecGeRingSeg& seg : m_segs) list.push_back(seg.curve());
    return list;
}

double AecGeRing::signedArea() const {
    if (m_segs.empty()) return 0.0;
    // Measuring from a point of the ring keeps the products small for plans far from the origin.
    // The sum is positive for counter-clockwise rings.
    const AcGePoint2d ref = m_segs.front().startPoint();
    double twice = 0.0;
    for (const AecGeRingSeg& seg : m_segs) twice += seg.areaTerm(ref);
    return twice / 2.0;
}

double AecGeRing::area() const { return std::abs(signedArea()); }

double AecGeRing::perimeter() const {
    double total = 0.0;
    for (const AecGeRingSeg& seg : m_segs) total += seg.length();
    return total;
}

AcGePoint2d AecGeRing::centroid() const {
    if (m_segs.empty()) return AcGePoint2d();
    const AcGePoint2d ref = m_segs.front().startPoint();
    double area = 0.0, mx = 0.0, my = 0.0;
    for (const AecGeRingSeg& seg : m_segs) {
        // The triangle (ref, start, end) ...
        const AcGeVector2d a = seg.startPoint() - ref, b = seg.endPoint() - ref;
        const double tri = cross(a, b) / 2.0;
        area += tri;
        // A triangle with one corner at ref has its centroid at (a + b) / 3. Signed areas make
        // triangles outside the ring cancel against others.
        mx += tri * (a.x + b.x) / 3.0;
        my += tri * (a.y + b.y) / 3.0;
        if (!seg.isArc()) continue;
        // ... and the circular segment between chord and arc, its centroid on the arc's axis.
        const double r = seg.radius(), s = std::abs(seg.sweep());
        const double segArea = (seg.bulge() > 0 ? 1.0 : -1.0) * r * r * (s - std::sin(s)) / 2.0;
        // Distance of the segment's centroid from the arc's centre: for a half circle of radius 1
        // it is 4 / (3 pi), about 0.424. The sign of segArea, not this distance, tells whether the
        // piece is added or taken away.
        const double dist = 4.0 * r * std::pow(std::sin(s / 2.0), 3) / (3.0 * (s - std::sin(s)));
        const AcGePoint2d c = seg.center();
        AcGeVector2d axis = seg.midPoint() - c;
        const double len = axis.length();
        if (len == 0.0) continue;
        const AcGePoint2d g = c + axis * (dist / len);
        area += segArea;
        mx += segArea * (g.x - ref.x);
        my += segArea * (g.y - ref.y);
    }
    // Without area there is nothing to divide by, so the first point stands in for the centroid.
    if (area == 0.0) return ref;
    return AcGePoint2d(ref.x + mx / area, ref.y + my / area);
}

void AecGeRing::transformBy(const AcGeMatrix2d& xform) {
    for (AecGeRingSeg& seg : m_segs) seg.transformBy(xform);
}

void AecGeRing::getExtents(AcGePoint2d& a, AcGePoint2d& b) const {
    double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
    const auto add = [&](const AcGePoint2d& p) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    };
    for (const AecGeRingSeg& seg : m_segs) {
        add(seg.startPoint());
        add(seg.endPoint());
        if (!seg.isArc()) continue;
        const AcGePoint2d c = seg.center();
        const double r = seg.radius();
        // An arc can reach beyond its ends at the extreme points of its circle: the half circle
        // from (1,0) over the top to (-1,0) gets its upper limit from (0,1). Extremes off the arc
        // must not widen the box.
        for (const AcGeVector2d& d : {AcGeVector2d(r, 0), AcGeVector2d(-r, 0), AcGeVector2d(0, r), AcGeVector2d(0, -r)})
            if (aecge::onArcSide(seg, c + d)) add(c + d);
    }
    // The corners are top left and bottom right, not low and high. An empty ring leaves them at
    // inverted infinities.
    a.set(minX, maxY);
    b.set(maxX, minY);
}

namespace {

// p (inside the arc's circle) lies between the arc and its chord. A point on the chord's line
// counts as moved a little right (then up), as the crossing test of the chord polygon counts it,
// so that both tests agree on it.
bool inCircularSegment(const AecGeRingSeg& seg, const AcGePoint2d& p) {
    const AcGeVector2d chord = seg.endPoint() - seg.startPoint();
    double side = cross(chord, p - seg.startPoint());
    // Moving p right by a unit changes the cross product by -chord.y; for a horizontal chord,
    // moving it up changes it by chord.x. Only the sign matters.
    if (side == 0.0) side = chord.y != 0.0 ? -chord.y : chord.x;
    return side * cross(chord, seg.midPoint() - seg.startPoint()) > 0.0;
}

}  // namespace

AecGePointLocation AecGeRing::pointLocation(const AcGePoint2d& p, double tol) const {
    // Points near an edge are settled first, so the parity count below deals with points clear of
    // the outline. They may still lie on the chord of an arc.
    for (const AecGeRingSeg& seg : m_segs)
        if (seg.distanceTo(p) <= tol) return kAecGeOnBoundary;
    // Even-odd rule on the chord polygon, then each circular segment between chord and arc
    // toggles the points it covers.
    bool inside = false;
    for (const AecGeRingSeg& seg : m_segs) {
        const AcGePoint2d& s = seg.startPoint();
        const AcGePoint2d& e = seg.endPoint();
        // The uneven comparison counts a vertex at p's height once for the two segments sharing
        // it, and skips horizontal chords, so the division below has no zero divisor.
        if ((s.y > p.y) != (e.y > p.y)) {
            const double x = s.x + (p.y - s.y) * (e.x - s.x) / (e.y - s.y);
            if (p.x < x) inside = !inside;
        }
        // Toggling serves both cases: an arc bulging outwards adds the points it covers, one
        // bulging inwards removes them. In a circle of two half arcs the chords enclose nothing,
        // and (0, 0.5) is inside because the upper arc alone toggles it.
        if (seg.isArc() && p.distanceTo(seg.center()) < seg.radius() && inCircularSegment(seg, p)) inside = !inside;
    }
    return inside ? kAecGeInside : kAecGeOutside;
}

namespace {

// The pieces of `seg` between its meetings with `ring`: their middle points.
std::vector<AcGePoint2d> pieceMidPoints(const AecGeRingSeg& seg, const AecGeRing& ring, double tol) {
    // Between two neighbouring cuts a piece does not cross the ring, so its middle speaks for all
    // of it. A segment of length 10 cut at 4 is tested at 2 and 7. Repeated cuts give pieces of no
    // length, which the 1e-9 limit drops.
    std::vector<double> ts{0.0, 1.0};
    for (const AecGeRingSeg& other : ring.segments())
        for (const AcGePoint2d& p : aecge::intersect(seg, other, tol)) ts.push_back(std::clamp(aecge::paramOf(seg, p), 0.0, 1.0));
    std::sort(ts.begin(), ts.end());
    std::vector<AcGePoint2d> mids;
    for (std::size_t i = 0; i + 1 < ts.size(); ++i)
        if (ts[i + 1] - ts[i] > 1e-9) mids.push_back(seg.pointAt((ts[i] + ts[i + 1]) / 2.0));
    return mids;
}

}  // namespace

bool AecGeRing::isInside(const AecGeRing& outer, double tol) const {
    if (m_segs.empty() || outer.m_segs.empty()) return false;
    // Touching the outer ring is allowed, but some piece must lie properly inside. A ring that
    // runs wholly along the outer boundary, such as a copy of it, is therefore not inside.
    bool strictly = false;
    for (const AecGeRingSeg& seg : m_segs) {
        if (outer.pointLocation(seg.startPoint(), tol) == kAecGeOutside) return false;
        for (const AcGePoint2d& mid : pieceMidPoints(seg, outer, tol)) {
            const AecGePointLocation where = outer.pointLocation(mid, tol);
            if (where == kAecGeOutside) return false;
            if (where == kAecGeInside) strictly = true;
        }
    }
    return strictly;
}

bool AecGeRing::isDisjoint(const AecGeRing& other, double tol) const {
    for (const AecGeRingSeg& a : m_segs)
        for (const AecGeRingSeg& b : other.m_segs)
            if (!aecge::intersect(a, b, tol).empty()) return false;
    if (m_segs.empty() || other.m_segs.empty()) return true;
    // Without any meeting, each ring lies wholly inside or wholly outside the other, so one point
    // settles it. Both directions are tested because either ring may surround the other.
    return other.pointLocation(m_segs.front().startPoint(), tol) == kAecGeOutside &&
           pointLocation(other.m_segs.front().startPoint(), tol) == kAecGeOutside;
}

bool AecGeRing::closestPoint(const AcGePoint2d& p, int& segIndex, double& param, AcGePoint2d& point) const {
    double best = HUGE_VAL;
    for (std::size_t i = 0; i < m_segs.size(); ++i) {
        const AcGePoint2d q = aecge::onSegmentNear(m_segs[i], p);
        const double d = q.distanceTo(p);
        // On a tie the earlier segment stays, so a shared vertex is reported as the end of the
        // segment before it, except that the ring's first vertex is the start of segment 0. An
        // empty ring returns false and leaves the outputs untouched.
        if (d >= best) continue;
        best = d;
        segIndex = static_cast<int>(i);
        param = std::clamp(aecge::paramOf(m_segs[i], q), 0.0, 1.0);
        point = q;
    }
    return best < HUGE_VAL;
}

double AecGeRing::positionAlong(const AcGePoint2d& p) const {
    int index = 0;
    double param = 0.0;
    AcGePoint2d q;
    if (!closestPoint(p, index, param, q)) return 0.0;
    double length = 0.0;
    for (int i = 0; i < index; ++i) length += m_segs[static_cast<std::size_t>(i)].length();
    // On a square of side 10, a nearest point at 0.3 of the second segment gives 10 + 10 * 0.3 =
    // 13.
    return length + m_segs[static_cast<std::size_t>(index)].length() * param;
}

// A vertex belongs to two segments, and the mode picks one: kFirstPoint the segment starting there
// with param 0, kSecondPoint the one ending there with param 1. If no vertex fits, the first
// segment within the tolerance is taken.
bool AecGeRing::locate(const AcGePoint2d& p, int& segIndex, double& param, LocateMode mode, double tol) const {
    const std::size_t n = m_segs.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (mode == kFirstPoint && m_segs[i].startPoint().distanceTo(p) <= tol) {
            segIndex = static_cast<int>(i), param = 0.0;
            return true;
        }
        if (mode == kSecondPoint && m_segs[i].endPoint().distanceTo(p) <= tol) {
            segIndex = static_cast<int>(i), param = 1.0;
            return true;
        }
    }
    for (std::size_t i = 0; i < n; ++i)
        if (m_segs[i].distanceTo(p) <= tol) {
            segIndex = static_cast<int>(i);
            param = std::clamp(aecge::paramOf(m_segs[i], aecge::onSegmentNear(m_segs[i], p)), 0.0, 1.0);
            return true;
        }
    return false;
}

std::vector<AcGePoint2d> AecGeRing::intersectWith(const AecGeRingSeg& seg, double tol) const {
    // The one-segment ring is not closed, which does no harm because the overload looks at the
    // segments alone.
    AecGeRing one;
    one.append(seg);
    return intersectWith(one, tol);
}

std::vector<AcGePoint2d> AecGeRing::intersectWith(const AecGeRing& other, double tol) const {
    // A crossing at a vertex turns up for both segments that share it, so points within the
    // tolerance of a kept one are dropped.
    std::vector<AcGePoint2d> points;
    for (const AecGeRingSeg& own : m_segs)
        for (const AecGeRingSeg& seg : other.m_segs)
            for (const AcGePoint2d& p : aecge::intersect(own, seg, tol))
                if (std::none_of(points.begin(), points.end(), [&](const AcGePoint2d& q) { return q.distanceTo(p) <= tol; }))
                    points.push_back(p);
    return points;
}

std::vector<AcGePoint2d> AecGeRing::samplePoints(double deviation, int maxCount) const {
    std::vector<AcGePoint2d> points;
    const int cap = std::max(1, maxCount);
    for (const AecGeRingSeg& seg : m_segs) {
        // The end of a segment is left to the start of the next, so no vertex is listed twice in a
        // closed ring.
        points.push_back(seg.startPoint());
        if (!seg.isArc()) continue;
        // With a deviation of zero or less, this full count stays in force.
        int n = cap;
        const double r = seg.radius(), s = std::abs(seg.sweep());
        if (deviation > 0.0 && deviation < r) {
            // The widest step whose chord stays within the deviation of the arc. For r = 10 and
            // deviation 1 it is about 0.902, so a half circle needs 3.48 steps, rounded up to 4.
            // The 1e-9 below avoids an extra step caused by rounding.
            const double maxAngle = 2.0 * std::acos(1.0 - deviation / r);
            n = std::min(cap, std::max(1, static_cast<int>(std::ceil(s / maxAngle - 1e-9))));
        } else if (deviation >= r) {
            n = 1;
        }
        for (int k = 1; k < n; ++k) points.push_back(seg.pointAt(static_cast<double>(k) / n));
    }
    return points;
}

void AecGeRing::draw(AcGiGeometry& geometry, double z) const {
    for (const AecGeRingSeg& seg : m_segs) {
        std::vector<AcGePoint3d> points{AcGePoint3d(seg.startPoint().x, seg.startPoint().y, z)};
        for (const AcGePoint2d& p : seg.drawPoints()) points.emplace_back(p.x, p.y, z);
        geometry.polyline(static_cast<Adesk::UInt32>(points.size()), points.data());
    }
}

void AecGeRing::finalize(double tol) {
    if (m_segs.empty()) return;
    // Snaps a small closing gap shut so that the last end equals the first start exactly; a wider
    // gap is left open for isClosed to report.
    if (m_segs.back().endPoint().distanceTo(m_segs.front().startPoint()) <= tol)
        m_segs.back().setEndPoint(m_segs.front().startPoint());
}

bool AecGeRing::isClosed(double tol) const {
    if (m_segs.empty()) return false;
    // The modulo compares the last end with the first start; a lone segment is compared with its
    // own start.
    for (std::size_t i = 0; i < m_segs.size(); ++i)
        if (m_segs[i].endPoint().distanceTo(m_segs[(i + 1) % m_segs.size()].startPoint()) > tol) return false;
    return true;
}

bool AecGeRing::isValid(double tol) const {
    // Two segments are enough because two arcs can enclose an area. Self-crossing is not looked at
    // here; isSelfIntersecting tests it.
    if (m_segs.size() < 2 || !isClosed(tol)) return false;
    return std::none_of(m_segs.begin(), m_segs.end(), [tol](const AecGeRingSeg& s) { return s.length() <= tol; });
}

bool AecGeRing::isSelfIntersecting(double tol) const {
    const std::size_t n = m_segs.size();
    // Whether segments i < j meet other than at the vertices that neighbours share (both ends
    // of a ring of two segments).
    const auto meetOddly = [&](std::size_t i, std::size_t j) {
        const std::vector<AcGePoint2d> meet = aecge::intersect(m_segs[i], m_segs[j], tol);
        const bool next = j == i + 1, prev = i == 0 && j == n - 1;
        if (!next && !prev) return !meet.empty();
        return std::any_of(meet.begin(), meet.end(), [&](const AcGePoint2d& p) {
            // Neighbours may meet at their shared vertex, but another meeting point counts, for
            // example when a segment folds back over the one before it.
            return (!next || p.distanceTo(m_segs[i].endPoint()) > tol) &&
                   (!prev || p.distanceTo(m_segs[i].startPoint()) > tol);
        });
    };
    // For few segments testing all pairs costs less than building the grid.
    if (n < 32) {
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = i + 1; j < n; ++j)
                if (meetOddly(i, j)) return true;
        return false;
    }
    // A meeting point lies within the tolerance of both segments: segments whose extents, grown
    // by it, stay apart do not meet. On long rings only the pairs a grid of extents offers are
    // tested, not every pair.
    std::vector<aecge::Box> boxes;
    boxes.reserve(n);
    for (const AecGeRingSeg& seg : m_segs) boxes.push_back(aecge::boxOf(seg).grown(2.0 * tol + 1e-9));
    aecge::Grid grid(boxes);
    // The query also returns i itself and offers each pair from both sides; asking for j > i tests
    // a pair once and gives meetOddly the order it expects.
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j : grid.query(boxes[i]))
            if (j > i && meetOddly(i, j)) return true;
    return false;
}

Acad::ErrorStatus AecGeRing::dwgOutFields(AcDbDwgFiler* filer) const {
    // End points are not stored, since each one is the start of the next segment. A ring with gaps
    // therefore comes back closed.
    filer->writeInt32(static_cast<Adesk::Int32>(m_segs.size()));
    for (const AecGeRingSeg& seg : m_segs) {
        filer->writePoint2d(seg.startPoint());
        filer->writeDouble(seg.bulge());
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AecGeRing::dwgInFields(AcDbDwgFiler* filer) {
    Adesk::Int32 count = 0;
    if (filer->readInt32(&count) != Acad::eOk) return filer->filerStatus();
    if (count < 0) return Acad::eInvalidInput;
    // Vertices are gathered here first and the status is checked after each one, so a read that
    // fails midway stops at once and leaves the ring as it was.
    std::vector<AcGePoint2d> points;
    std::vector<double> bulges;
    for (Adesk::Int32 i = 0; i < count; ++i) {
        AcGePoint2d p;
        double bulge = 0.0;
        filer->readPoint2d(&p);
        filer->readDouble(&bulge);
        if (filer->filerStatus() != Acad::eOk) return filer->filerStatus();
        points.push_back(p);
        bulges.push_back(bulge);
    }
    *this = AecGeRing(points, bulges);
    return Acad::eOk;
}
