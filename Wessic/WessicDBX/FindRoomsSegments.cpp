// Plain 2D segments made ready for tracing. Lines and arcs drawn across each other are split
// where they cross or where one ends on another, so that every room corner is an end point. A
// line between two rooms bounds both: where lines meet more than two at a point, each segment is
// walked once for each side (a segment drawn twice is its own second side), while a loop that
// meets nothing else is walked once, as a wall's face is. Lines that end free are kept apart at
// the end of the list.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

#include "AcGeCircArc2d.h"
#include "AcGeLineSeg2d.h"
#include "AecGe.h"
#include "FindRoomsDetail.h"

namespace wessic {

namespace {

void reverse(WallEdge* edge) { edge->m_seg.set(edge->m_seg.endPoint(), edge->m_seg.startPoint()); }

bool sameLevel(const WallEdge* a, const WallEdge* b, double pointTol) {
    return std::fabs(a->m_dLevel - b->m_dLevel) <= pointTol / 10.0;
}

// One edge as a curve, with the points where other edges cross or touch its inside.
struct Piece {
    WallEdge* edge;
    std::unique_ptr<AcGeCurve2d> curve;
    std::vector<AcGePoint2d> cuts;

    const AcGePoint2d start() const { return edge->m_seg.startPoint(); }
    const AcGePoint2d end() const { return edge->m_seg.endPoint(); }
    bool isEnd(const AcGePoint2d& p, double tol) const { return samePoint(p, start(), tol) || samePoint(p, end(), tol); }
    // The distance of a point from the edge (a line's computed here: most edges are lines).
    double distanceTo(const AcGePoint2d& p) const {
        if (edge->m_bArc) return curve->distanceTo(p);
        const AcGePoint2d a = start();
        const AcGeVector2d d = end() - a, ap = p - a;
        const double squared = d.dotProduct(d);
        const double t = squared > 0.0 ? std::clamp(ap.dotProduct(d) / squared, 0.0, 1.0) : 0.0;
        return lengthOf(ap - d * t);
    }
    // Where along the edge a point of it lies: the fraction of a line, the angle of an arc.
    double along(const AcGePoint2d& p) const {
        if (edge->m_bArc) return curve->paramOf(p);
        const AcGeVector2d d = end() - start();
        return (p - start()).dotProduct(d);
    }
};

// Arcs as curves; lines are worked out on their end points.
std::unique_ptr<AcGeCurve2d> curveOf(const WallEdge* e) {
    if (!e->m_bArc) return nullptr;
    return std::make_unique<AcGeCircArc2d>(e->m_seg.startPoint(), e->m_ptOnArc, e->m_seg.endPoint());
}

BoxIndex::Box boxOf(const Piece& p, double margin) {
    const AcGePoint2d a = p.start(), b = p.end();
    BoxIndex::Box box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    if (p.edge->m_bArc) {
        const auto* arc = static_cast<const AcGeCircArc2d*>(p.curve.get());
        const AcGePoint2d c = arc->center();
        const double r = arc->radius();
        box = {c.x - r, c.y - r, c.x + r, c.y + r};
    }
    return {box.x0 - margin, box.y0 - margin, box.x1 + margin, box.y1 + margin};
}

// The points where two straight edges cross inside both (parallel edges meet only at their
// ends, which the touches find).
void crossLines(const Piece& a, const Piece& b, std::vector<AcGePoint2d>& points) {
    const AcGePoint2d p = a.start(), q = b.start();
    const AcGeVector2d r = a.end() - p, s = b.end() - q;
    const double den = r.x * s.y - r.y * s.x;
    if (std::fabs(den) <= 1e-12 * lengthOf(r) * lengthOf(s)) return;
    const AcGeVector2d pq = q - p;
    const double t = (pq.x * s.y - pq.y * s.x) / den, u = (pq.x * r.y - pq.y * r.x) / den;
    if (t < 0.0 || t > 1.0 || u < 0.0 || u > 1.0) return;
    points.push_back(p + r * t);
}

// Records where the two edges meet on each other: an end of one on the inside of the other, and
// the points where they cross inside both.
void meet(Piece& a, Piece& b, const AcGeTol& tol) {
    const double pointTol = tol.equalPoint();
    for (Piece* one : {&a, &b}) {
        Piece& other = one == &a ? b : a;
        for (const AcGePoint2d& p : {one->start(), one->end()})
            if (other.distanceTo(p) <= pointTol && !other.isEnd(p, pointTol)) other.cuts.push_back(p);
    }
    std::vector<AcGePoint2d> crossings;
    if (!a.edge->m_bArc && !b.edge->m_bArc) {
        crossLines(a, b, crossings);
    } else {
        int count = 0;
        AcGePoint2d p1, p2;
        const Piece& arc = a.edge->m_bArc ? a : b;
        const Piece& other = a.edge->m_bArc ? b : a;
        const auto* circle = static_cast<const AcGeCircArc2d*>(arc.curve.get());
        const bool found = other.edge->m_bArc
                               ? circle->intersectWith(*static_cast<const AcGeCircArc2d*>(other.curve.get()), count, p1, p2, tol)
                               : circle->intersectWith(AcGeLineSeg2d(other.start(), other.end()), count, p1, p2, tol);
        if (found && count >= 1) crossings.push_back(p1);
        if (found && count >= 2) crossings.push_back(p2);
    }
    for (const AcGePoint2d& x : crossings)
        if (!a.isEnd(x, pointTol) && !b.isEnd(x, pointTol) && a.distanceTo(x) <= pointTol && b.distanceTo(x) <= pointTol) {
            a.cuts.push_back(x);
            b.cuts.push_back(x);
        }
}

// The edge cut at its points, in order along it, as new edges of the same source.
void appendCutEdge(const Piece& p, const AcGeTol& tol, CObArray* out) {
    std::vector<AcGePoint2d> points = p.cuts;
    std::sort(points.begin(), points.end(),
              [&](const AcGePoint2d& x, const AcGePoint2d& y) { return p.along(x) < p.along(y); });
    std::vector<AcGePoint2d> chain{p.start()};
    for (const AcGePoint2d& x : points)
        if (!x.isEqualTo(chain.back(), tol) && !x.isEqualTo(p.end(), tol)) chain.push_back(x);
    chain.push_back(p.end());
    for (std::size_t k = 0; k + 1 < chain.size(); ++k) {
        auto* part = new WallEdge(p.edge);
        part->m_seg.set(chain[k], chain[k + 1]);
        if (p.edge->m_bArc)
            part->m_ptOnArc = p.curve->evalPoint(0.5 * (p.along(chain[k]) + p.along(chain[k + 1])));
        out->Add(part);
    }
}

// Disjoint sets over the end points of the edges (two per edge).
struct EndSets {
    explicit EndSets(std::size_t count) : parent(count) { std::iota(parent.begin(), parent.end(), 0); }
    int find(int i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    }
    void join(int a, int b) { parent[find(a)] = find(b); }
    std::vector<int> parent;
};

}  // namespace

void orientOutlineCounterClockwise(CObArray* edges, INT_PTR from, const AcGeTol& tol) {
    const INT_PTR last = edges->GetSize() - 1;
    if (last - from < 1) return;
    // Head to tail first (an exploded arc runs the way its arc turns, not along the outline).
    WallEdge* first = edgeAt(edges, from);
    const WallEdge* second = edgeAt(edges, from + 1);
    auto meets = [&](const AcGePoint2d& p, const WallEdge* e) {
        return p.isEqualTo(e->m_seg.startPoint(), tol) || p.isEqualTo(e->m_seg.endPoint(), tol);
    };
    if (!meets(first->m_seg.endPoint(), second) && meets(first->m_seg.startPoint(), second)) reverse(first);
    for (INT_PTR i = from + 1; i <= last; ++i) {
        WallEdge* e = edgeAt(edges, i);
        const AcGePoint2d at = edgeAt(edges, i - 1)->m_seg.endPoint();
        if (!e->m_seg.startPoint().isEqualTo(at, tol) && e->m_seg.endPoint().isEqualTo(at, tol)) reverse(e);
    }
    AecGeRing ring;
    for (INT_PTR i = from; i <= last; ++i) {
        const WallEdge* e = edgeAt(edges, i);
        ring.append(e->m_bArc ? AecGeRingSeg(AcGeCircArc2d(e->m_seg.startPoint(), e->m_ptOnArc, e->m_seg.endPoint()))
                              : AecGeRingSeg(e->m_seg));
    }
    if (ring.signedArea() >= 0.0) return;
    for (INT_PTR i = from, j = last; i < j; ++i, --j) {
        CObject* e = edges->GetAt(i);
        edges->SetAt(i, edges->GetAt(j));
        edges->SetAt(j, e);
    }
    for (INT_PTR i = from; i <= last; ++i) reverse(edgeAt(edges, i));
}

void splitCrossingSegments(CObArray* edges, const AcGeTol& tol) {
    const double pointTol = tol.equalPoint();
    std::vector<Piece> pieces;
    std::vector<BoxIndex::Box> boxes;
    pieces.reserve(static_cast<std::size_t>(edges->GetSize()));
    boxes.reserve(static_cast<std::size_t>(edges->GetSize()));
    for (INT_PTR i = 0; i < edges->GetSize(); ++i) {
        WallEdge* e = edgeAt(edges, i);
        pieces.push_back({e, curveOf(e), {}});
        boxes.push_back(boxOf(pieces.back(), pointTol));
    }
    const BoxIndex index(std::move(boxes));
    for (std::size_t i = 0; i < pieces.size(); ++i)
        index.forEachMeeting(index.box(static_cast<int>(i)), [&](int j) {
            if (static_cast<std::size_t>(j) > i && sameLevel(pieces[i].edge, pieces[j].edge, pointTol))
                meet(pieces[i], pieces[j], tol);
        });
    auto* cut = new CObArray;
    reserveEdges(cut, static_cast<INT_PTR>(pieces.size()));
    for (const Piece& p : pieces) {
        if (p.cuts.empty()) {
            cut->Add(p.edge);
            continue;
        }
        appendCutEdge(p, tol, cut);
        delete p.edge;
    }
    edges->RemoveAll();
    edges->Append(*cut);
    delete cut;
}

bool SegmentPlan::inLoneLoop(const WallEdge* e) const {
    return std::binary_search(loneLoopEdges.begin(), loneLoopEdges.end(), e);
}

void pairSegmentSides(CObArray* edges, const AcGeTol& tol, SegmentPlan& plan) {
    const double pointTol = tol.equalPoint();
    const int count = static_cast<int>(edges->GetSize());
    const std::size_t endCount = 2 * static_cast<std::size_t>(count);
    // End k of edge i is 2i + k; ends within the tolerance at one level are one point. Each pair
    // of ends is joined from the lower edge.
    EndSets points(endCount);
    const EndPointIndex ends(edges, pointTol);
    for (int i = 0; i < count; ++i) {
        const WallEdge* e = edgeAt(edges, i);
        for (int k = 0; k < 2; ++k) {
            const AcGePoint2d p = k == 0 ? e->m_seg.startPoint() : e->m_seg.endPoint();
            ends.near(p, [&](int j) {
                if (j < i) return;
                const WallEdge* o = edgeAt(edges, j);
                if (!sameLevel(e, o, pointTol)) return;
                if (samePoint(o->m_seg.startPoint(), p, pointTol)) points.join(2 * i + k, 2 * j);
                if (samePoint(o->m_seg.endPoint(), p, pointTol)) points.join(2 * i + k, 2 * j + 1);
            });
        }
    }
    std::vector<int> pointOf(endCount);
    for (std::size_t end = 0; end < endCount; ++end) pointOf[end] = points.find(static_cast<int>(end));
    // Segments: edges between the same two points along the same course. The first edge of each
    // stands for it; a third or later copy is dropped. The segments between two points are
    // chained from a table keyed by the pair.
    std::vector<int> segmentOf(static_cast<std::size_t>(count), -1), copies, nextBetween;
    std::vector<std::pair<int, int>> segmentEnds;
    std::vector<char> dropped(static_cast<std::size_t>(count), 0);
    segmentEnds.reserve(static_cast<std::size_t>(count));
    copies.reserve(2 * static_cast<std::size_t>(count));
    nextBetween.reserve(static_cast<std::size_t>(count));
    KeyTable firstBetween(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const WallEdge* e = edgeAt(edges, i);
        const int a = pointOf[2 * static_cast<std::size_t>(i)], b = pointOf[2 * static_cast<std::size_t>(i) + 1];
        if (a == b) continue;
        const unsigned long long pair =
            (static_cast<unsigned long long>(std::min(a, b)) << 32) | static_cast<unsigned>(std::max(a, b));
        int& first = firstBetween.at(pair);
        int* link = &first;
        int found = -1;
        for (int s = first; s >= 0; s = nextBetween[static_cast<std::size_t>(s)]) {
            link = &nextBetween[static_cast<std::size_t>(s)];
            const WallEdge* course = edgeAt(edges, copies[2 * static_cast<std::size_t>(s)]);
            if (course->m_bArc != e->m_bArc || (e->m_bArc && !course->m_ptOnArc.isEqualTo(e->m_ptOnArc, tol))) continue;
            found = s;
            break;
        }
        if (found < 0) {
            found = static_cast<int>(segmentEnds.size());
            *link = found;
            segmentEnds.emplace_back(a, b);
            copies.insert(copies.end(), {i, -1});
            nextBetween.push_back(-1);
        } else if (copies[2 * static_cast<std::size_t>(found) + 1] < 0) {
            copies[2 * static_cast<std::size_t>(found) + 1] = i;
        } else {
            dropped[static_cast<std::size_t>(i)] = 1;
        }
        segmentOf[static_cast<std::size_t>(i)] = found;
    }
    // Segments that end free, and those that lead only to them, are taken off; what remains is
    // joined at its points into parts of the plan.
    const std::size_t segments = segmentEnds.size();
    std::vector<int> degree(endCount, 0);
    for (const auto& [a, b] : segmentEnds) ++degree[static_cast<std::size_t>(a)], ++degree[static_cast<std::size_t>(b)];
    // The segments at each point, point by point.
    std::vector<int> atStart(endCount + 1, 0), at(2 * segments);
    for (std::size_t p = 0; p < endCount; ++p) atStart[p + 1] = atStart[p] + degree[p];
    {
        std::vector<int> fill(atStart.begin(), atStart.end() - 1);
        for (std::size_t g = 0; g < segments; ++g)
            for (int q : {segmentEnds[g].first, segmentEnds[g].second})
                at[static_cast<std::size_t>(fill[static_cast<std::size_t>(q)]++)] = static_cast<int>(g);
    }
    std::vector<char> hanging(segments, 0);
    std::vector<int> loose;
    for (std::size_t p = 0; p < endCount; ++p)
        if (degree[p] == 1) loose.push_back(static_cast<int>(p));
    while (!loose.empty()) {
        const std::size_t p = static_cast<std::size_t>(loose.back());
        loose.pop_back();
        for (int k = atStart[p]; k < atStart[p + 1]; ++k) {
            const std::size_t g = static_cast<std::size_t>(at[static_cast<std::size_t>(k)]);
            if (hanging[g]) continue;
            hanging[g] = 1;
            for (int q : {segmentEnds[g].first, segmentEnds[g].second})
                if (--degree[static_cast<std::size_t>(q)] == 1) loose.push_back(q);
        }
    }
    EndSets parts(endCount);
    for (std::size_t g = 0; g < segments; ++g)
        if (!hanging[g]) parts.join(segmentEnds[g].first, segmentEnds[g].second);
    // A part whose points all join two segments is a loop of its own.
    std::vector<char> junctions(endCount, 0);
    for (std::size_t p = 0; p < endCount; ++p)
        if (degree[p] > 2) junctions[static_cast<std::size_t>(parts.find(static_cast<int>(p)))] = 1;
    auto* ordered = new CObArray;
    reserveEdges(ordered, 2 * static_cast<INT_PTR>(count));
    CObArray apart;
    for (int i = 0; i < count; ++i) {
        WallEdge* e = edgeAt(edges, i);
        if (dropped[static_cast<std::size_t>(i)]) {
            delete e;
            continue;
        }
        const int g = segmentOf[static_cast<std::size_t>(i)];
        if (g >= 0 && hanging[static_cast<std::size_t>(g)]) {
            apart.Add(e);
            continue;
        }
        ordered->Add(e);
        if (g < 0) continue;
        if (!junctions[static_cast<std::size_t>(parts.find(segmentEnds[static_cast<std::size_t>(g)].first))]) {
            plan.loneLoopEdges.push_back(e);
            continue;
        }
        if (copies[2 * static_cast<std::size_t>(g) + 1] >= 0) continue;
        auto* side = new WallEdge(e);
        reverse(side);
        ordered->Add(side);
    }
    std::sort(plan.loneLoopEdges.begin(), plan.loneLoopEdges.end());
    ordered->Append(apart);
    edges->RemoveAll();
    edges->Append(*ordered);
    delete ordered;
}

void clearRepeatedRooms(CRoomObArray* rooms, const AcGeTol& tol) {
    const double pointTol = tol.equalPoint();
    auto isRoom = [&](int i) {
        const RoomBoundary* b = rooms->boundaryAt(i);
        return b->m_bFinished && b->m_bIsRoom && b->m_pRing != nullptr;
    };
    // The rooms by their extents, in index order where the extents are the same.
    std::vector<std::pair<std::array<double, 4>, int>> byExtents;
    for (int i = 0; i < static_cast<int>(rooms->GetSize()); ++i) {
        if (!isRoom(i)) continue;
        AcGePoint2d a, b;
        rooms->boundaryAt(i)->m_pRing->getExtents(a, b);
        byExtents.push_back({{a.x, a.y, b.x, b.y}, i});
    }
    std::sort(byExtents.begin(), byExtents.end());
    auto liesOn = [&](const AecGeRing& ring, const AecGeRing& other) {
        for (const AecGeRingSeg& seg : ring.segments())
            if (other.pointLocation(seg.startPoint(), pointTol) != kAecGeOnBoundary) return false;
        return true;
    };
    for (std::size_t group = 0, end = 0; group < byExtents.size(); group = end) {
        while (end < byExtents.size() && byExtents[end].first == byExtents[group].first) ++end;
        for (std::size_t p = group; p < end; ++p)
            for (std::size_t q = p + 1; q < end && isRoom(byExtents[p].second); ++q) {
                if (!isRoom(byExtents[q].second)) continue;
                RoomBoundary* first = rooms->boundaryAt(byExtents[p].second);
                RoomBoundary* second = rooms->boundaryAt(byExtents[q].second);
                const AecGeRing& a = *first->m_pRing;
                const AecGeRing& b = *second->m_pRing;
                if (a.segments().size() != b.segments().size() || std::fabs(a.area() - b.area()) > pointTol * a.perimeter() ||
                    !liesOn(a, b) || !liesOn(b, a))
                    continue;
                // The outline runs clockwise around the room it repeats.
                RoomBoundary* outline = a.signedArea() < 0.0 && b.signedArea() > 0.0 ? first : second;
                outline->m_bFinished = false;
                outline->m_bIsRoom = false;
            }
    }
}

}  // namespace wessic
