// The plan outline of walls: ends that coincide within the link tolerance made one, connections,
// footprints joined where walls meet (straight walls mitred the way their faces meet, arc walls
// extended into the walls they meet), faces split where they meet other footprints and kept where
// material lies on one side only; and the loops those pieces make. A uniform grid over the walls'
// extents keeps every step near linear in the number of walls.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <unordered_map>

#include "AcDbBlockTable.h"
#include "AecDictionaries.h"
#include "AecGeDetail.h"
#include "AecGeGrid.h"
#include "AecWallDetail.h"

using aecge::Box;
using aecge::boxOf;
using aecge::Grid;
using aecwall::kLinkTol;
using aecwall::WallData;
using std::numbers::pi;

namespace {

// The unit tangent of a segment at the fraction t, in its running direction.
AcGeVector2d tangentAt(const AecGeRingSeg& seg, double t) {
    if (!seg.isArc()) return (seg.endPoint() - seg.startPoint()).normal();
    const AcGeVector2d radial = (seg.pointAt(t) - seg.center()).normal();
    return seg.sweep() > 0.0 ? radial.perpVector() : -radial.perpVector();
}

// The unit normal to the left of a segment at the point p on it.
AcGeVector2d leftNormalAt(const AecGeRingSeg& seg, const AcGePoint2d& p) {
    if (!seg.isArc()) return (seg.endPoint() - seg.startPoint()).normal().perpVector();
    const AcGeVector2d toCenter = (seg.center() - p).normal();
    return seg.sweep() > 0.0 ? toCenter : -toCenter;
}

// The part of a segment between the fractions t0 and t1.
AecGeRingSeg part(const AecGeRingSeg& seg, double t0, double t1) {
    const AcGePoint2d p = t0 == 0.0 ? seg.startPoint() : seg.pointAt(t0);
    const AcGePoint2d q = t1 == 1.0 ? seg.endPoint() : seg.pointAt(t1);
    return AecGeRingSeg(p, q, seg.isArc() ? std::tan(seg.sweep() * (t1 - t0) / 4.0) : 0.0);
}

// The footprint of a wall with its ends moved out by e0 and e1 along the baseline.
AecGeRing footprintOf(const WallData& w, double e0, double e1) {
    const AecGeRingSeg& b = w.base;
    if (b.startPoint().distanceTo(b.endPoint()) <= kLinkTol) return {};
    if (!b.isArc()) {
        const AcGeVector2d u = (b.endPoint() - b.startPoint()).normal();
        const AcGeVector2d n = u.perpVector();
        const AcGePoint2d s = b.startPoint() - u * e0, e = b.endPoint() + u * e1;
        return AecGeRing({s - n * w.right, e - n * w.right, e + n * w.left, s + n * w.left});
    }
    const AcGePoint2d c = b.center();
    const double r = b.radius(), sweep = b.sweep(), dir = sweep > 0.0 ? 1.0 : -1.0;
    const double a0 = (b.startPoint() - c).angle() - dir * e0 / r;
    const double total = std::min(std::abs(sweep) + (e0 + e1) / r, 2.0 * pi - 1e-6) * dir;
    const double rRight = r + w.right * dir, rLeft = r - w.left * dir;
    if (rRight < 0.0 || rLeft < 0.0) return {};
    const auto at = [&](double radius, double angle) {
        return AcGePoint2d(c.x + radius * std::cos(angle), c.y + radius * std::sin(angle));
    };
    const double bulge = std::tan(total / 4.0), a1 = a0 + total;
    if (rRight == 0.0 || rLeft == 0.0) {
        // One face shrinks to the centre: a sector.
        const double rr = std::max(rRight, rLeft);
        if (rRight > 0.0) return AecGeRing({at(rr, a0), at(rr, a1), c}, {bulge, 0.0, 0.0});
        return AecGeRing({at(rr, a1), at(rr, a0), c}, {-bulge, 0.0, 0.0});
    }
    return AecGeRing({at(rRight, a0), at(rRight, a1), at(rLeft, a1), at(rLeft, a0)}, {bulge, 0.0, -bulge, 0.0});
}

double cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// The fractions along `face` where it meets `other`. Two straight segments are met here
// directly (crossing, touching, overlapping within tol); arcs go through the kernel.
void meetings(const AecGeRingSeg& face, const AecGeRingSeg& other, double tol, std::vector<double>& ts) {
    if (face.isArc() || other.isArc()) {
        for (const AcGePoint2d& p : aecge::intersect(face, other, tol)) ts.push_back(std::clamp(aecge::paramOf(face, p), 0.0, 1.0));
        return;
    }
    const double px = face.startPoint().x, py = face.startPoint().y;
    const double dx = face.endPoint().x - px, dy = face.endPoint().y - py;
    const double qx = other.startPoint().x, qy = other.startPoint().y;
    const double ex = other.endPoint().x - qx, ey = other.endPoint().y - qy;
    const double dd = dx * dx + dy * dy, ee = ex * ex + ey * ey;
    if (dd == 0.0 || ee == 0.0) return;
    const double tol2 = tol * tol;
    // Ends of either segment that lie on the other.
    const auto onOther = [&](double x, double y) {
        const double u = std::clamp(((x - qx) * ex + (y - qy) * ey) / ee, 0.0, 1.0);
        const double fx = qx + ex * u - x, fy = qy + ey * u - y;
        return fx * fx + fy * fy <= tol2;
    };
    const auto param = [&](double x, double y) { return std::clamp(((x - px) * dx + (y - py) * dy) / dd, 0.0, 1.0); };
    const auto onFace = [&](double x, double y) {
        const double t = param(x, y);
        const double fx = px + dx * t - x, fy = py + dy * t - y;
        return fx * fx + fy * fy <= tol2;
    };
    const std::size_t before = ts.size();
    if (onOther(px, py)) ts.push_back(0.0);
    if (onOther(px + dx, py + dy)) ts.push_back(1.0);
    if (onFace(qx, qy)) ts.push_back(param(qx, qy));
    if (onFace(qx + ex, qy + ey)) ts.push_back(param(qx + ex, qy + ey));
    // Segments that cross at an angle meet where they cross too, also when an end of one lies
    // within tol of the other: a face running a little into a wall is cut at its face.
    const double den = cross(dx, dy, ex, ey);
    if (ts.size() != before && std::abs(den) <= 1e-6 * std::sqrt(dd * ee)) return;
    if (den == 0.0) return;
    const double t = cross(qx - px, qy - py, ex, ey) / den, u = cross(qx - px, qy - py, dx, dy) / den;
    if (t >= 0.0 && t <= 1.0 && u >= 0.0 && u <= 1.0) ts.push_back(t);
}

// The point lies strictly inside the footprint. A convex footprint (counterclockwise, straight
// edges only) holds it when it lies left of every edge.
bool strictlyInside(const AecGeRing& footprint, bool convex, const AcGePoint2d& p) {
    if (!convex) return footprint.pointLocation(p) == kAecGeInside;
    for (const AecGeRingSeg& seg : footprint.segments()) {
        const AcGePoint2d& a = seg.startPoint();
        const AcGePoint2d& b = seg.endPoint();
        const double ex = b.x - a.x, ey = b.y - a.y;
        const double side = cross(ex, ey, p.x - a.x, p.y - a.y);
        if (side * side <= 1e-20 * (ex * ex + ey * ey) || side < 0.0) return false;
    }
    return true;
}

bool isConvex(const AecGeRing& ring) {
    const AecGeRingSegArray& segs = ring.segments();
    if (segs.size() < 3) return false;
    for (std::size_t k = 0; k < segs.size(); ++k) {
        const AecGeRingSeg& a = segs[k];
        const AecGeRingSeg& b = segs[(k + 1) % segs.size()];
        if (a.isArc() || aecge::cross(a.endPoint() - a.startPoint(), b.endPoint() - b.startPoint()) < 0.0) return false;
    }
    return true;
}

bool sameLevel(const WallData& a, const WallData& b) { return std::abs(a.level - b.level) <= kLinkTol; }

// A wall seen from a joint: a wall ending there, or one passing through it (its body holds the
// joint, which gives two arms). The arm runs away from the joint; its faces lie `ccw` to the
// left and `cw` to the right of that direction, through `at` (the joint on the arm's baseline).
struct Arm {
    std::size_t wall = 0;
    int code = 0;  // 1 start, 3 end; 2 passing
    AcGeVector2d dir;
    AcGePoint2d at;
    double ccw = 0.0, cw = 0.0, width = 0.0;
    double angle = 0.0;

    AcGePoint2d ccwFoot() const { return at + dir.perpVector() * ccw; }
    AcGePoint2d cwFoot() const { return at - dir.perpVector() * cw; }
    bool before(const Arm& o) const {
        return angle != o.angle ? angle < o.angle : wall != o.wall ? wall < o.wall : code < o.code;
    }
};

// Where the ccw face of arm `a` meets the cw face of the next arm `b` counterclockwise around the
// joint. Faces that meet near the joint give the shared corner; faces (nearly) parallel or
// meeting far out give each arm its own foot, and on the outer side of a sharp corner a bevel
// point between the feet.
struct Corner {
    bool mitred = false;
    AcGePoint2d point;
    bool bevel = false;
    AcGePoint2d bevelPoint;
};

Corner cornerBetween(const Arm& a, const Arm& b) {
    Corner corner;
    const double c = aecge::cross(a.dir, b.dir);
    const AcGePoint2d fa = a.ccwFoot(), fb = b.cwFoot();
    if (std::abs(c) > 1e-12) {
        const AcGeVector2d r = fb - fa;
        const double s = aecge::cross(r, b.dir) / c, t = aecge::cross(r, a.dir) / c;
        // Inside a sharp corner the faces meet where they meet; elsewhere a long spike (outside a
        // sharp corner, or nearly parallel faces of walls of other widths) is cut off.
        const bool sharpInside = c > 0.0 && a.dir.dotProduct(b.dir) > 0.0;
        const double reach = (sharpInside ? 20.0 : 2.0) * (a.width + b.width);
        if (std::abs(s) <= reach && std::abs(t) <= reach) {
            corner.mitred = true;
            corner.point = fa + a.dir * s;
            return corner;
        }
    }
    if (c < -0.1) {
        corner.bevel = true;
        corner.bevelPoint = AcGePoint2d((fa.x + fb.x) / 2.0, (fa.y + fb.y) / 2.0);
    }
    return corner;
}

// The ring through the points with the points dropped that lie on the straight line between
// their neighbours (or on a neighbour).
std::vector<AcGePoint2d> withoutStraightPoints(std::vector<AcGePoint2d> pts) {
    for (bool again = true; again && pts.size() > 3;) {
        again = false;
        for (std::size_t k = 0; k < pts.size() && pts.size() > 3; ++k) {
            const AcGePoint2d& prev = pts[(k + pts.size() - 1) % pts.size()];
            const AcGePoint2d& next = pts[(k + 1) % pts.size()];
            const AcGeVector2d in = pts[k] - prev, out = next - pts[k];
            const double in2 = in.dotProduct(in), c = aecge::cross(in, out);
            if (in2 <= 1e-24 || (c * c <= 1e-24 * in2 * out.dotProduct(out) && in.dotProduct(out) >= 0.0)) {
                pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(k));
                again = true;
                break;
            }
        }
    }
    return pts;
}

bool samePiece(const AecGeRingSeg& a, const AecGeRingSeg& b) {
    return a.startPoint().distanceTo(b.startPoint()) <= kLinkTol && a.endPoint().distanceTo(b.endPoint()) <= kLinkTol &&
           std::abs(a.bulge() - b.bulge()) <= 1e-9;
}

}  // namespace

namespace aecwall {

WallData dataOf(const AecDbWall& wall, AcDbObjectId id) {
    WallData d;
    d.id = id;
    d.base = wall.baseline();
    d.level = wall.level();
    d.left = wall.leftOffset();
    d.right = wall.rightOffset();
    d.width = wall.width();
    return d;
}

std::vector<WallData> collect(AcDbObjectId blockId, const AecDbWall* self, AcDbObjectId selfId) {
    std::vector<WallData> walls;
    AcDbBlockTableRecord* block = nullptr;
    if (acdbOpenObject(block, blockId, AcDb::kForRead) != Acad::eOk) return walls;
    const std::vector<AcDbObjectId> ids = block->entityIds();
    block->close();
    for (const AcDbObjectId& id : ids) {
        if (id.isErased()) continue;
        if (self != nullptr && id == selfId) {
            walls.push_back(dataOf(*self, id));
            continue;
        }
        AecDbWall* wall = nullptr;
        if (aecOpenObject(wall, id, AcDb::kForRead) != Acad::eOk) continue;
        walls.push_back(dataOf(*wall, id));
        wall->close();
    }
    return walls;
}

struct Plan::Impl {
    std::vector<WallData> walls;
    std::unordered_map<Adesk::IntPtr, std::size_t> indexById;
    std::vector<std::vector<AecDbWall::Connection>> connections;
    std::vector<AecGeRing> footprints;
    std::vector<bool> convex;
    std::vector<Box> footBoxes;
    std::vector<std::vector<AecGeRingSeg>> pieces;
    bool piecesMade = false;

    // Each wall end within the link tolerance of an earlier end on the same level moves onto it:
    // walls drawn to one corner meet in one point, however far apart (within it) their ends were.
    void snapEnds() {
        // Cells twice the tolerance wide: the ends within it of a point lie in two by two cells.
        const auto cellOf = [](double v) { return static_cast<long long>(std::floor(v / (2.0 * kLinkTol))); };
        const auto key = [](long long x, long long y) {
            return static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ULL ^ static_cast<std::uint64_t>(y);
        };
        struct End {
            AcGePoint2d p;
            double level;
        };
        std::vector<End> ends;
        std::unordered_map<std::uint64_t, std::vector<std::size_t>> cells;
        const auto snapped = [&](const AcGePoint2d& p, double level) {
            const long long cx = cellOf(p.x), cy = cellOf(p.y);
            const long long x1 = cellOf(p.x + kLinkTol), y0 = cellOf(p.y - kLinkTol), y1 = cellOf(p.y + kLinkTol);
            for (long long x = cellOf(p.x - kLinkTol); x <= x1; ++x)
                for (long long y = y0; y <= y1; ++y) {
                    auto it = cells.find(key(x, y));
                    if (it == cells.end()) continue;
                    for (std::size_t e : it->second)
                        if (std::abs(ends[e].level - level) <= kLinkTol && ends[e].p.distanceTo(p) <= kLinkTol) return ends[e].p;
                }
            ends.push_back({p, level});
            cells[key(cx, cy)].push_back(ends.size() - 1);
            return p;
        };
        for (WallData& w : walls) {
            w.base.setStartPoint(snapped(w.base.startPoint(), w.level));
            w.base.setEndPoint(snapped(w.base.endPoint(), w.level));
        }
    }

    void connect() {
        const std::size_t n = walls.size();
        connections.assign(n, {});
        std::vector<Box> boxes;
        for (const WallData& w : walls) boxes.push_back(boxOf(w.base).grown(kLinkTol));
        Grid grid(boxes);
        for (std::size_t i = 0; i < n; ++i) {
            const WallData& a = walls[i];
            for (std::size_t j : grid.query(boxes[i])) {
                if (j == i || !sameLevel(a, walls[j])) continue;
                const WallData& b = walls[j];
                const AcGePoint2d endsA[2] = {a.base.startPoint(), a.base.endPoint()};
                const AcGePoint2d endsB[2] = {b.base.startPoint(), b.base.endPoint()};
                bool joined[2] = {false, false};
                for (int ea = 0; ea < 2; ++ea)
                    for (int eb = 0; eb < 2; ++eb)
                        if (endsA[ea].distanceTo(endsB[eb]) <= kLinkTol) {
                            connections[i].push_back({b.id, ea == 0 ? 1 : 3, eb == 0 ? 1 : 3});
                            joined[ea] = true;
                        }
                for (int ea = 0; ea < 2; ++ea)
                    if (!joined[ea] && b.base.distanceTo(endsA[ea]) <= kLinkTol &&
                        endsA[ea].distanceTo(endsB[0]) > kLinkTol && endsA[ea].distanceTo(endsB[1]) > kLinkTol)
                        connections[i].push_back({b.id, ea == 0 ? 1 : 3, 2});
                for (int eb = 0; eb < 2; ++eb)
                    if (a.base.distanceTo(endsB[eb]) <= kLinkTol && endsB[eb].distanceTo(endsA[0]) > kLinkTol &&
                        endsB[eb].distanceTo(endsA[1]) > kLinkTol)
                        connections[i].push_back({b.id, 2, eb == 0 ? 1 : 3});
            }
        }
    }

    // How far an end of an arc wall must move out to reach the far face of the walls it meets there.
    double extension(std::size_t i, int code, const std::vector<std::size_t>& indexOf) const {
        const WallData& a = walls[i];
        const AcGePoint2d p = code == 1 ? a.base.startPoint() : a.base.endPoint();
        const AcGeVector2d d = code == 1 ? -tangentAt(a.base, 0.0) : tangentAt(a.base, 1.0);
        double ext = 0.0;
        for (const AecDbWall::Connection& c : connections[i]) {
            if (c.codeHere != code) continue;
            const WallData& b = walls[indexOf[&c - connections[i].data()]];
            const double k = d.dotProduct(leftNormalAt(b.base, p));
            if (std::abs(k) < 1e-9) continue;
            const double reach = (k > 0.0 ? b.left : b.right) / std::abs(k);
            ext = std::max(ext, std::min(reach, 2.0 * (a.width + b.width)));
        }
        return ext;
    }

    Arm endArm(std::size_t w, int code) const {
        const WallData& d = walls[w];
        Arm arm;
        arm.wall = w;
        arm.code = code;
        arm.at = code == 1 ? d.base.startPoint() : d.base.endPoint();
        arm.dir = code == 1 ? tangentAt(d.base, 0.0) : -tangentAt(d.base, 1.0);
        arm.ccw = code == 1 ? d.left : d.right;
        arm.cw = code == 1 ? d.right : d.left;
        arm.width = d.width;
        arm.angle = std::atan2(arm.dir.y, arm.dir.x);
        return arm;
    }

    // The arms at the end `code` of wall i in counterclockwise order, and the place of i's own.
    std::vector<Arm> armsAt(std::size_t i, int code, const std::vector<std::size_t>& indexOf, std::size_t& own) const {
        std::vector<Arm> arms{endArm(i, code)};
        const AcGePoint2d joint = arms[0].at;
        for (std::size_t k = 0; k < connections[i].size(); ++k) {
            const AecDbWall::Connection& c = connections[i][k];
            if (c.codeHere != code) continue;
            const std::size_t j = indexOf[k];
            if (c.codeThere != 2) {
                arms.push_back(endArm(j, c.codeThere));
                continue;
            }
            const WallData& d = walls[j];
            Arm pass;
            pass.wall = j;
            pass.code = 2;
            pass.at = aecge::onSegmentNear(d.base, joint);
            pass.width = d.width;
            const AcGeVector2d t = tangentAt(d.base, std::clamp(aecge::paramOf(d.base, pass.at), 0.0, 1.0));
            for (const double sense : {1.0, -1.0}) {
                pass.dir = t * sense;
                pass.ccw = sense > 0.0 ? d.left : d.right;
                pass.cw = sense > 0.0 ? d.right : d.left;
                pass.angle = std::atan2(pass.dir.y, pass.dir.x);
                arms.push_back(pass);
                pass.code = 4;  // the second arm of a passing wall sorts after the first at equal angles
            }
        }
        std::sort(arms.begin(), arms.end(), [](const Arm& a, const Arm& b) { return a.before(b); });
        for (own = 0; own < arms.size(); ++own)
            if (arms[own].wall == i && arms[own].code == code) break;
        return arms;
    }

    // The end of straight wall i at `code` as points of its counterclockwise footprint: from the
    // corner on the face running into the end to the corner on the face running out of it, through
    // the joint where walls meet there.
    std::vector<AcGePoint2d> endOutline(std::size_t i, int code, const std::vector<std::size_t>& indexOf) const {
        std::size_t k = 0;
        const std::vector<Arm> arms = armsAt(i, code, indexOf, k);
        const Arm& own = arms[k];
        std::vector<AcGePoint2d> pts;
        if (arms.size() == 1) return {own.ccwFoot(), own.cwFoot()};
        const Corner next = cornerBetween(own, arms[(k + 1) % arms.size()]);
        const Corner prev = cornerBetween(arms[(k + arms.size() - 1) % arms.size()], own);
        if (next.mitred) {
            pts.push_back(next.point);
        } else {
            pts.push_back(own.ccwFoot());
            if (next.bevel) pts.push_back(next.bevelPoint);
        }
        // Mitred walls would share the lines from the joint to their corners. Drawn to a point just
        // behind the joint instead (inside the walls around it), neighbouring footprints overlap
        // there: booleans of footprints meet no edges shared between them.
        double around = HUGE_VAL;
        for (const Arm& arm : arms) around = std::min({around, arm.ccw, arm.cw});
        pts.push_back((next.mitred || prev.mitred) && around > 0.0 ? own.at - own.dir * (1e-3 * around) : own.at);
        if (prev.mitred) {
            pts.push_back(prev.point);
        } else {
            if (prev.bevel) pts.push_back(prev.bevelPoint);
            pts.push_back(own.cwFoot());
        }
        return pts;
    }

    // A straight wall's footprint with both ends joined to the walls met there; a plain rectangle
    // when the joints would turn it inside out.
    AecGeRing joinedFootprint(std::size_t i, const std::vector<std::size_t>& indexOf) const {
        const WallData& w = walls[i];
        const AcGeVector2d u = (w.base.endPoint() - w.base.startPoint()).normal();
        const std::vector<AcGePoint2d> atEnd = endOutline(i, 3, indexOf), atStart = endOutline(i, 1, indexOf);
        // Right face from the start's last point to the end's first, left face from the end's last
        // point to the start's first: each must still run along the wall.
        const bool sound = (atEnd.front() - atStart.back()).dotProduct(u) > kLinkTol &&
                           (atStart.front() - atEnd.back()).dotProduct(u) < -kLinkTol;
        if (sound) {
            std::vector<AcGePoint2d> pts = atEnd;
            pts.insert(pts.end(), atStart.begin(), atStart.end());
            AecGeRing ring(withoutStraightPoints(std::move(pts)));
            // A convex ring of positive area is simple; others are checked.
            if (ring.signedArea() > 0.0 && (isConvex(ring) || !ring.isSelfIntersecting(1e-9))) return ring;
        }
        return footprintOf(w, 0.0, 0.0);
    }

    void buildFootprints() {
        const std::size_t n = walls.size();
        std::unordered_map<AcDbStub*, std::size_t> byId;
        for (std::size_t i = 0; i < n; ++i) byId[static_cast<AcDbStub*>(walls[i].id)] = i;
        footprints.assign(n, {});
        convex.assign(n, false);
        footBoxes.assign(n, {});
        for (std::size_t i = 0; i < n; ++i) {
            std::vector<std::size_t> indexOf;
            for (const AecDbWall::Connection& c : connections[i]) indexOf.push_back(byId[static_cast<AcDbStub*>(c.wallId)]);
            const WallData& w = walls[i];
            if (w.base.startPoint().distanceTo(w.base.endPoint()) <= kLinkTol) continue;
            footprints[i] = w.base.isArc() ? footprintOf(w, extension(i, 1, indexOf), extension(i, 3, indexOf))
                                           : joinedFootprint(i, indexOf);
            convex[i] = isConvex(footprints[i]);
            footBoxes[i] = boxOf(footprints[i]);
        }
    }

    void buildPieces() {
        const std::size_t n = walls.size();
        piecesMade = true;
        Grid grid(footBoxes);
        pieces.assign(n, {});
        for (std::size_t i = 0; i < n; ++i) {
            if (footprints[i].isEmpty()) continue;
            std::vector<std::size_t> near;
            for (std::size_t j : grid.query(footBoxes[i].grown(2.0 * kLinkTol)))
                if (sameLevel(walls[i], walls[j])) near.push_back(j);
            // The side probe lies just off the face: a face even slightly inside other material
            // is no face. Faces closer than that to one another are one piece (`duplicate`).
            const double eps = std::max(1e-6 * walls[i].width, 1e-9);
            for (const AecGeRingSeg& face : footprints[i].segments()) {
                const Box faceBox = boxOf(face).grown(kLinkTol);
                std::vector<double> ts{0.0, 1.0};
                for (std::size_t j : near) {
                    if (j == i || !footBoxes[j].overlaps(faceBox)) continue;
                    for (const AecGeRingSeg& other : footprints[j].segments()) {
                        // A straight segment wholly beside the face's box meets it nowhere.
                        const AcGePoint2d &a = other.startPoint(), &b = other.endPoint();
                        if (!other.isArc() && (std::max(a.x, b.x) < faceBox.x0 || std::min(a.x, b.x) > faceBox.x1 ||
                                               std::max(a.y, b.y) < faceBox.y0 || std::min(a.y, b.y) > faceBox.y1))
                            continue;
                        meetings(face, other, kLinkTol, ts);
                    }
                }
                std::sort(ts.begin(), ts.end());
                const double minStep = kLinkTol / std::max(face.length(), kLinkTol);
                for (std::size_t k = 0; k + 1 < ts.size(); ++k) {
                    if (ts[k + 1] - ts[k] <= minStep) continue;
                    AecGeRingSeg piece = part(face, ts[k], ts[k + 1]);
                    const AcGePoint2d mid = piece.midPoint();
                    const AcGeVector2d nl = leftNormalAt(piece, mid);
                    const bool leftSolid = solid(mid + nl * eps, near), rightSolid = solid(mid - nl * eps, near);
                    if (leftSolid == rightSolid) continue;
                    // Material within the link tolerance on the open side: a gap that narrow is closed.
                    if (solid(mid + nl * (leftSolid ? -kLinkTol : kLinkTol), near)) continue;
                    if (leftSolid) piece.reverse();
                    if (!duplicate(piece, i, near)) pieces[i].push_back(piece);
                }
            }
        }
    }

    bool solid(const AcGePoint2d& p, const std::vector<std::size_t>& near) const {
        for (std::size_t j : near)
            if (footBoxes[j].holds(p) && strictlyInside(footprints[j], convex[j], p)) return true;
        return false;
    }

    bool duplicate(const AecGeRingSeg& piece, std::size_t i, const std::vector<std::size_t>& near) const {
        for (std::size_t j : near) {
            if (j >= i) break;
            for (const AecGeRingSeg& kept : pieces[j])
                if (samePiece(kept, piece)) return true;
        }
        return false;
    }
};

Plan::Plan(std::vector<WallData> walls) : m_impl(new Impl) {
    m_impl->walls = std::move(walls);
    m_impl->snapEnds();
    for (std::size_t i = 0; i < m_impl->walls.size(); ++i)
        if (!m_impl->walls[i].id.isNull()) m_impl->indexById.try_emplace(m_impl->walls[i].id.asOldId(), i);
    m_impl->connect();
    m_impl->buildFootprints();
}

Plan::~Plan() { delete m_impl; }

const std::vector<WallData>& Plan::walls() const { return m_impl->walls; }
std::size_t Plan::indexOf(AcDbObjectId id) const {
    auto it = id.isNull() ? m_impl->indexById.end() : m_impl->indexById.find(id.asOldId());
    return it == m_impl->indexById.end() ? m_impl->walls.size() : it->second;
}
std::vector<AecDbWall::Connection> Plan::connections(std::size_t wall) const { return m_impl->connections[wall]; }
const AecGeRing& Plan::footprint(std::size_t wall) const { return m_impl->footprints[wall]; }
const std::vector<std::vector<AecGeRingSeg>>& Plan::pieces() const {
    if (!m_impl->piecesMade) m_impl->buildPieces();
    return m_impl->pieces;
}

}  // namespace aecwall

Acad::ErrorStatus aecWallOutlinePieces(AcDbDatabase* db, std::vector<AecWallPiece>& pieces) {
    pieces.clear();
    if (db == nullptr) return Acad::eNoDatabase;
    const aecwall::Plan plan(aecwall::collect(db->modelSpaceId(), nullptr, AcDbObjectId()));
    for (std::size_t i = 0; i < plan.walls().size(); ++i)
        for (const AecGeRingSeg& seg : plan.pieces()[i]) pieces.push_back({plan.walls()[i].id, seg, plan.walls()[i].level});
    return Acad::eOk;
}

Acad::ErrorStatus aecWallFootprints(AcDbDatabase* db, AecGeRingArray& footprints) {
    footprints.clear();
    if (db == nullptr) return Acad::eNoDatabase;
    const aecwall::Plan plan(aecwall::collect(db->modelSpaceId(), nullptr, AcDbObjectId()));
    for (std::size_t i = 0; i < plan.walls().size(); ++i)
        if (!plan.footprint(i).isEmpty()) footprints.push_back(plan.footprint(i));
    return Acad::eOk;
}

// ---- loops -------------------------------------------------------------------------------

struct AecWallLoops::Impl {
    AecGeRingArray loops;
    std::vector<Box> boxes;
    std::vector<double> areas;
    std::unique_ptr<Grid> grid;

    void link(const std::vector<AecGeRingSeg>& segs) {
        // Ends that meet within the link tolerance become one vertex.
        std::unordered_map<std::uint64_t, std::vector<std::size_t>> cells;
        std::vector<AcGePoint2d> vertices;
        const auto cellOf = [](double v) { return static_cast<long long>(std::floor(v / (4.0 * kLinkTol))); };
        const auto vertexOf = [&](const AcGePoint2d& p) {
            const long long cx = cellOf(p.x), cy = cellOf(p.y);
            for (long long x = cx - 1; x <= cx + 1; ++x)
                for (long long y = cy - 1; y <= cy + 1; ++y) {
                    auto it = cells.find(static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ULL ^ static_cast<std::uint64_t>(y));
                    if (it == cells.end()) continue;
                    for (std::size_t v : it->second)
                        if (vertices[v].distanceTo(p) <= kLinkTol) return v;
                }
            vertices.push_back(p);
            cells[static_cast<std::uint64_t>(cx) * 0x9E3779B97F4A7C15ULL ^ static_cast<std::uint64_t>(cy)].push_back(vertices.size() - 1);
            return vertices.size() - 1;
        };
        std::vector<std::size_t> from(segs.size()), to(segs.size());
        std::vector<std::vector<std::size_t>> outgoing;
        for (std::size_t i = 0; i < segs.size(); ++i) {
            from[i] = vertexOf(segs[i].startPoint());
            to[i] = vertexOf(segs[i].endPoint());
            if (outgoing.size() < vertices.size()) outgoing.resize(vertices.size());
            outgoing[from[i]].push_back(i);
        }
        std::vector<bool> used(segs.size(), false);
        for (std::size_t first = 0; first < segs.size(); ++first) {
            if (used[first]) continue;
            std::vector<std::size_t> chain{first};
            used[first] = true;
            bool closed = false;
            for (std::size_t at = first;;) {
                if (to[at] == from[first] && outgoing[to[at]].size() == 1) {
                    closed = true;
                    break;
                }
                // The sharpest left turn keeps the region on the left as small as it is.
                const AcGeVector2d in = tangentAt(segs[at], 1.0);
                std::size_t best = segs.size();
                double bestTurn = -HUGE_VAL;
                for (std::size_t next : outgoing[to[at]]) {
                    if (used[next] && next != first) continue;
                    const AcGeVector2d out = tangentAt(segs[next], 0.0);
                    const double turn = std::atan2(aecge::cross(in, out), in.dotProduct(out));
                    if (turn > bestTurn) bestTurn = turn, best = next;
                }
                if (best == segs.size()) break;
                if (best == first) {
                    closed = true;
                    break;
                }
                used[best] = true;
                chain.push_back(best);
                at = best;
            }
            if (!closed || chain.size() < 2) continue;
            AecGeRing ring;
            for (std::size_t k : chain) {
                AecGeRingSeg seg = segs[k];
                seg.setStartPoint(vertices[from[k]]);
                seg.setEndPoint(vertices[to[k]]);
                ring.append(seg);
            }
            areas.push_back(ring.signedArea());
            boxes.push_back(boxOf(ring).grown(kLinkTol));
            loops.push_back(std::move(ring));
        }
        grid = std::make_unique<Grid>(boxes);
    }
};

AecWallLoops::AecWallLoops(AcDbDatabase* db, double level) : m_impl(new Impl) {
    std::vector<AecWallPiece> pieces;
    aecWallOutlinePieces(db, pieces);
    std::vector<AecGeRingSeg> segs;
    for (const AecWallPiece& p : pieces)
        if (std::abs(p.level - level) <= kLinkTol) segs.push_back(p.seg);
    m_impl->link(segs);
}

AecWallLoops::AecWallLoops(const std::vector<AecGeRingSeg>& pieces) : m_impl(new Impl) { m_impl->link(pieces); }

AecWallLoops::~AecWallLoops() { delete m_impl; }

const AecGeRingArray& AecWallLoops::loops() const { return m_impl->loops; }

bool AecWallLoops::outlineAround(const AcGePoint2d& point, AecGeProfile& profile) const {
    const Impl& d = *m_impl;
    // The loops around the point, smallest first: the first that holds the point is the answer.
    std::vector<std::size_t> around = d.grid->query(Box{point.x, point.y, point.x, point.y});
    std::sort(around.begin(), around.end(),
              [&](std::size_t a, std::size_t b) { return std::abs(d.areas[a]) < std::abs(d.areas[b]); });
    std::size_t best = d.loops.size();
    for (std::size_t i : around) {
        const AecGePointLocation where = d.loops[i].pointLocation(point, kLinkTol);
        if (where == kAecGeOnBoundary) return false;
        if (where == kAecGeInside) {
            best = i;
            break;
        }
    }
    if (best == d.loops.size() || d.areas[best] <= 0.0) return false;
    const AecGeRing& outer = d.loops[best];
    const Box& box = d.boxes[best];
    // Loops inside the outline: room loops (which hide what lies in them) and outer loops of
    // free-standing walls, the holes.
    std::vector<std::size_t> rooms, islands;
    for (std::size_t i : d.grid->query(box)) {
        if (i == best || std::abs(d.areas[i]) >= std::abs(d.areas[best])) continue;
        const Box& b = d.boxes[i];
        if (b.x0 < box.x0 || b.x1 > box.x1 || b.y0 < box.y0 || b.y1 > box.y1) continue;
        if (!d.loops[i].isInside(outer, kLinkTol)) continue;
        (d.areas[i] > 0.0 ? rooms : islands).push_back(i);
    }
    AecGeProfile result(outer);
    for (std::size_t h : islands) {
        const bool hidden = std::any_of(rooms.begin(), rooms.end(),
                                        [&](std::size_t r) { return d.loops[h].isInside(d.loops[r], kLinkTol); });
        if (!hidden) result.appendRing(d.loops[h]);
    }
    profile = std::move(result);
    return true;
}
