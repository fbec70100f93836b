// Profile booleans. Subtracting rings that lie strictly inside the outer ring (and meet neither
// each other nor the holes there) only adds them as holes, arcs intact. Everything else goes
// through Clipper: arcs flattened to a sagitta of tol/10, coordinates as integers of tol/100,
// non-zero fill on counterclockwise outer rings and clockwise holes; output rings below tol^2
// are dropped, and runs of output vertices on one input arc become that arc again.
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include <clipper.hpp>

#include "AcDbHostApplicationServices.h"
#include "AecDrawingSetup.h"
#include "AecGe.h"
#include "AecGeDetail.h"

using std::numbers::pi;

namespace {

// Null stands for the working drawing. The result can still be null when there are no host
// services or no current drawing, so callers test it.
AcDbDatabase* orWorkingDatabase(AcDbDatabase* database) {
    if (database == nullptr && acdbHostApplicationServices() != nullptr)
        database = acdbHostApplicationServices()->workingDatabase();
    return database;
}

}  // namespace

// Returns the larger of the requested tolerance and the one for the drawing's length unit, so a
// caller can make the operation coarser but not finer than the unit allows. Without a drawing or a
// setup, unit code 2 is assumed.
double AecGeTol::booleanTolerance(double requested, AcDbDatabase* database) {
    database = orWorkingDatabase(database);
    int unit = 2;
    AecDbDrawingSetup* setup = nullptr;
    if (database != nullptr && aecOpenDrawingSetup(database, setup, AcDb::kForRead) == Acad::eOk) {
        unit = setup->lengthUnit();
        setup->close();
    }
    return std::max(requested, unitTolerance(unit));
}

double AecGeTol::equalPoint(AcDbDatabase* database) {
    database = orWorkingDatabase(database);
    double distance = 0.0;
    AecDbDrawingSetup* setup = nullptr;
    if (database != nullptr && aecOpenDrawingSetup(database, setup, AcDb::kForRead) == Acad::eOk) {
        distance = setup->equalPoint();
        setup->close();
    }
    // Zero means that no setup was read, and the general default applies.
    return distance > 0.0 ? distance : equalPoint();
}

Acad::ErrorStatus AecGeTol::setEqualPoint(AcDbDatabase* database, double value) {
    if (!(value > 0.0)) return Acad::eInvalidInput;
    database = orWorkingDatabase(database);
    if (database == nullptr) return Acad::eNoDatabase;
    AecDbDrawingSetup* setup = nullptr;
    // Opening for write creates the setup when the drawing has none, so setting the value works on
    // a new drawing too.
    if (Acad::ErrorStatus es = aecOpenDrawingSetup(database, setup, AcDb::kForWrite); es != Acad::eOk) return es;
    const Acad::ErrorStatus es = setup->setEqualPoint(value);
    setup->close();
    return es;
}

namespace {

using ClipperLib::cInt;

// Maps between drawing coordinates and Clipper's integers. With a tolerance of 0.001 the step is
// 0.00001 and x = 1.23 becomes 123000. Rounding to the nearest step moves a coordinate by at most
// half a step, far below the tolerance used to find the arcs again.
struct Scale {
    double unit;   // the length of one integer step
    ClipperLib::IntPoint toInt(const AcGePoint2d& p) const {
        return {static_cast<cInt>(std::llround(p.x / unit)), static_cast<cInt>(std::llround(p.y / unit))};
    }
    AcGePoint2d toPoint(const ClipperLib::IntPoint& p) const {
        return AcGePoint2d(static_cast<double>(p.X) * unit, static_cast<double>(p.Y) * unit);
    }
};

ClipperLib::Paths flatten(const AecGeProfile& profile, double tol, const Scale& scale) {
    // Works on a copy because normalise() changes the rings; the non-zero fill depends on the
    // orientation it gives them.
    AecGeProfile oriented = profile;
    oriented.normalise();
    ClipperLib::Paths paths;
    for (const AecGeRing& ring : oriented.rings()) {
        ClipperLib::Path path;
        for (const AecGeRingSeg& seg : ring.segments()) {
            // Each segment adds its start point but not its end, which the next segment adds as
            // its own start, so the closed path has no doubled vertices.
            path.push_back(scale.toInt(seg.startPoint()));
            if (!seg.isArc()) continue;
            const double r = seg.radius(), sag = tol / 10.0;
            int n = 1;
            // A chord over angle s has sagitta r(1 - cos(s/2)), so the largest step is 2 acos(1 -
            // sag/r). For r = 1 and tol = 0.01, sag is 0.001, the step about 0.0895, and a half
            // circle needs 35.1, rounded up to 36 chords. An arc whose radius is no larger than
            // the sagitta stays one chord, which also keeps acos within its domain.
            if (sag < r) n = std::max(1, static_cast<int>(std::ceil(std::abs(seg.sweep()) / (2.0 * std::acos(1.0 - sag / r)))));
            for (int k = 1; k < n; ++k) path.push_back(scale.toInt(seg.pointAt(static_cast<double>(k) / n)));
        }
        paths.push_back(std::move(path));
    }
    return paths;
}

// A circle the input arcs lie on, with the arcs of it.
struct Circle {
    AcGePoint2d center;
    double radius;
    std::vector<AecGeRingSeg> arcs;
};

// Groups the arcs of both profiles by centre and radius within tol. Arcs split in the input, or
// shared by the two profiles, then get one index, and refit can join an output run that passes
// from one to the next. The first arc found sets the centre and radius of the group.
std::vector<Circle> circlesOf(const AecGeProfile& a, const AecGeProfile& b, double tol) {
    std::vector<Circle> circles;
    for (const AecGeProfile* profile : {&a, &b})
        for (const AecGeRing& ring : profile->rings())
            for (const AecGeRingSeg& seg : ring.segments()) {
                if (!seg.isArc()) continue;
                const AcGePoint2d c = seg.center();
                const double r = seg.radius();
                auto same = std::find_if(circles.begin(), circles.end(), [&](const Circle& k) {
                    return k.center.distanceTo(c) <= tol && std::abs(k.radius - r) <= tol;
                });
                if (same == circles.end()) circles.push_back({c, r, {seg}});
                else same->arcs.push_back(seg);
            }
    return circles;
}

// Measures against the arcs themselves, not the full circle, so a point on a part of the circle
// that no input arc covers does not count.
bool onCircleArcs(const Circle& circle, const AcGePoint2d& p, double tol) {
    for (const AecGeRingSeg& arc : circle.arcs)
        if (arc.distanceTo(p) <= tol) return true;
    return false;
}

// The circle an output edge follows (both ends and its middle on one of its input arcs), or -1.
int circleOfEdge(const std::vector<Circle>& circles, const AcGePoint2d& p, const AcGePoint2d& q, double tol) {
    const AcGePoint2d mid(0.5 * (p.x + q.x), 0.5 * (p.y + q.y));
    for (std::size_t i = 0; i < circles.size(); ++i) {
        const Circle& k = circles[i];
        // The difference is the sagitta of the edge. A flattened piece has about tol/10 and
        // passes; a straight edge joining two points a quarter turn apart on a circle of radius 1
        // has 0.293 and is rejected, although both its ends lie on the circle.
        if (k.radius - mid.distanceTo(k.center) > tol) continue;   // a chord across the circle
        if (onCircleArcs(k, p, tol) && onCircleArcs(k, q, tol)) return static_cast<int>(i);
    }
    return -1;
}

// The output polygon as a ring, its runs along input arcs fitted as arcs again.
AecGeRing refit(const std::vector<AcGePoint2d>& pts, const std::vector<Circle>& circles, double tol) {
    const std::size_t n = pts.size();
    // label[i] and turn[i] describe the edge from pts[i] to the next point, wrapping at the end:
    // the circle it follows or -1, and 1 for counterclockwise or -1 for clockwise travel about the
    // centre.
    std::vector<int> label(n);
    std::vector<int> turn(n);
    for (std::size_t i = 0; i < n; ++i) {
        const AcGePoint2d& p = pts[i];
        const AcGePoint2d& q = pts[(i + 1) % n];
        label[i] = circleOfEdge(circles, p, q, tol);
        turn[i] = 0;
        if (label[i] >= 0) {
            const AcGePoint2d c = circles[static_cast<std::size_t>(label[i])].center;
            turn[i] = aecge::cross(p - c, q - c) >= 0.0 ? 1 : -1;
        }
    }
    // Straight edges have label -1 and do not match even each other, so each stays a segment of
    // its own. A change of direction on the same circle also ends a run.
    const auto sameRun = [&](std::size_t i, std::size_t j) {
        return label[i] >= 0 && label[i] == label[j] && turn[i] == turn[j];
    };
    // Start at an edge that begins a run (or any edge when there are no arcs).
    std::size_t start = 0;
    // Starting in the middle of a run would split one arc in two at index 0. If no edge begins a
    // run, all of them belong to a single one and the ring is a full circle.
    bool found = false;
    for (std::size_t i = 0; i < n && !found; ++i)
        if (!sameRun((i + n - 1) % n, i)) start = i, found = true;
    AecGeRing ring;
    if (!found && n >= 2 && label[0] >= 0) {
        // A whole circle: two halves.
        const Circle& k = circles[static_cast<std::size_t>(label[0])];
        const AcGePoint2d p0 = pts[0];
        const AcGePoint2d p1 = k.center + (k.center - p0);
        // A half circle has bulge tan(180/4 degrees) = 1, with the sign giving the direction. One
        // arc could not describe the circle, since its two ends would coincide.
        const double b = turn[0] > 0 ? 1.0 : -1.0;
        return AecGeRing({p0, p1}, {b, b});
    }
    std::vector<AcGePoint2d> vertices;
    std::vector<double> bulges;
    for (std::size_t done = 0; done < n;) {
        const std::size_t i = (start + done) % n;
        std::size_t len = 1;
        double sweep = 0.0;
        if (label[i] >= 0) {
            const AcGePoint2d c = circles[static_cast<std::size_t>(label[i])].center;
            while (done + len < n && sameRun(i, (i + len) % n)) ++len;
            // Adds up the signed angles of the single edges because the angle between the run's
            // two ends is ambiguous beyond a half turn: three edges of 90 degrees add up to 270,
            // where a direct atan2 would give -90.
            for (std::size_t k = 0; k < len; ++k) {
                const AcGeVector2d a = pts[(i + k) % n] - c, b = pts[(i + k + 1) % n] - c;
                sweep += std::atan2(aecge::cross(a, b), a.dotProduct(b));
            }
        }
        vertices.push_back(pts[i]);
        // The bulge is the tangent of a quarter of the sweep: 0 for a straight edge, about 0.414
        // for a quarter circle. The run's end point is the start of the next one, so it is not
        // stored here.
        bulges.push_back(std::tan(sweep / 4.0));
        done += len;
    }
    return AecGeRing(vertices, bulges);
}

// Walks the tree depth first and flattens it into one array, each ring ahead of those nested in
// it. The children of a ring that is dropped as too small are still visited.
void collect(const ClipperLib::PolyNode& node, const Scale& scale, const std::vector<Circle>& circles, double tol,
             AecGeRingArray& out) {
    for (const ClipperLib::PolyNode* child : node.Childs) {
        std::vector<AcGePoint2d> pts;
        for (const ClipperLib::IntPoint& p : child->Contour) pts.push_back(scale.toPoint(p));
        if (pts.size() >= 3) {
            AecGeRing ring = refit(pts, circles, tol);
            // The area is taken after the arcs are restored, so the limit applies to the ring as
            // it will be stored.
            if (ring.area() >= tol * tol) {
                const bool ccw = ring.signedArea() > 0.0;
                // True for a counterclockwise hole or a clockwise outer ring, the two cases that
                // break the orientation rule.
                if (ccw == child->IsHole()) ring.reverse();
                out.push_back(std::move(ring));
            }
        }
        collect(*child, scale, circles, tol, out);
    }
}

// Runs one Clipper operation and returns a new profile that the caller must delete. Null means
// either that Clipper failed or that no ring is left, as when a profile is subtracted from itself;
// callers cannot tell the two apart.
AecGeProfile* clip(const AecGeProfile& a, const AecGeProfile& b, ClipperLib::ClipType type, double requested) {
    const double tol = AecGeTol::booleanTolerance(requested);
    const Scale scale{tol / 100.0};
    ClipperLib::Clipper clipper;
    try {
        clipper.AddPaths(flatten(a, tol, scale), ClipperLib::ptSubject, true);
        clipper.AddPaths(flatten(b, tol, scale), ClipperLib::ptClip, true);
    } catch (const ClipperLib::clipperException&) {
        return nullptr;
    }
    ClipperLib::PolyTree tree;
    try {
        if (!clipper.Execute(type, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero)) return nullptr;
    } catch (const ClipperLib::clipperException&) {
        return nullptr;   // coordinates beyond the integer range
    }
    AecGeRingArray rings;
    // The circles come from the original profiles, since the flattened paths no longer hold any
    // arcs.
    collect(tree, scale, circlesOf(a, b, tol), tol, rings);
    if (rings.empty()) return nullptr;
    auto result = std::make_unique<AecGeProfile>();
    result->rings() = std::move(rings);
    return result.release();
}

// Once no segments meet, the whole inner ring lies on one side of the outer one, so testing a
// single start point is enough. A ring without segments is not inside.
bool strictlyInside(const AecGeRing& inner, const AecGeRing& outer, double tol) {
    for (const AecGeRingSeg& a : inner.segments())
        for (const AecGeRingSeg& b : outer.segments())
            if (!aecge::intersect(a, b, tol).empty()) return false;
    return !inner.segments().empty() && outer.pointLocation(inner.segments().front().startPoint(), tol) == kAecGeInside;
}

// this minus `other` with `other`'s rings as new holes, when that is the whole answer.
AecGeProfile* subtractAsHoles(const AecGeProfile& self, const AecGeProfile& other, double tol) {
    // The sign tests below rely on normalised rings: the outer one first and counterclockwise, its
    // holes clockwise.
    AecGeProfile result = self;
    result.normalise();
    const AecGeRingArray& rings = result.rings();
    if (rings.empty() || other.isEmpty()) return nullptr;
    // One outer ring followed by its holes.
    for (std::size_t i = 1; i < rings.size(); ++i)
        if (rings[i].signedArea() > 0.0) return nullptr;
    const AecGeRingArray holes(rings.begin() + 1, rings.end());
    AecGeRingArray added;
    for (const AecGeRing& ring : other.rings()) {
        if (!strictlyInside(ring, rings.front(), tol)) return nullptr;
        for (const AecGeRing& hole : holes)
            if (!ring.isDisjoint(hole, tol)) return nullptr;
        // Also checks against the rings accepted so far, because two overlapping holes would have
        // to be merged, which this path does not do.
        for (const AecGeRing& hole : added)
            if (!ring.isDisjoint(hole, tol)) return nullptr;
        added.push_back(ring);
        if (added.back().signedArea() > 0.0) added.back().reverse();
    }
    // Appended after every ring has passed, so a rejected ring does not lead to a partial result.
    for (const AecGeRing& hole : added) result.appendRing(hole);
    return new AecGeProfile(std::move(result));
}

}  // namespace

// Tries the hole shortcut first because it keeps arcs exactly and needs no rounding. clip() gets
// the tolerance as requested and raises it by the same rule, so both ways work with the same
// value.
AecGeProfile* AecGeProfile::subtract(const AecGeProfile& other, double tol) const {
    const double t = AecGeTol::booleanTolerance(tol);
    if (AecGeProfile* exact = subtractAsHoles(*this, other, t)) return exact;
    return clip(*this, other, ClipperLib::ctDifference, tol);
}

AecGeProfile* AecGeProfile::unite(const AecGeProfile& other, double tol) const {
    return clip(*this, other, ClipperLib::ctUnion, tol);
}

AecGeProfile* AecGeProfile::intersect(const AecGeProfile& other, double tol) const {
    return clip(*this, other, ClipperLib::ctIntersection, tol);
}
