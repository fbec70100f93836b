// Tracing the finder's edges into closed boundaries, building their rings, drawing the edges
// that close nothing, and nesting the boundaries into rooms, holes and islands.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <set>
#include <span>
#include <unordered_map>
#include <vector>

#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbPolyline.h"
#include "AcGeCircArc2d.h"
#include "AecDbBase.h"
#include "AecGe.h"
#include "FindRoomsDetail.h"
#include "ZubLayerRecords.h"

namespace wessic {

namespace {

void reverseEdge(WallEdge* edge) { edge->m_seg.set(edge->m_seg.endPoint(), edge->m_seg.startPoint()); }

// An edge that continues a walk at a point: taken as it is stored, or reversed.
struct Continuation {
    int index;
    bool reversed;
};

// How a walk leaves a point along an edge: the unit direction and the signed curvature (positive
// when it bends to the left).
struct Heading {
    AcGeVector2d direction;
    double bend = 0.0;
};

// Leaving the edge's start forward, or (backward) its end; arriving at its end goes forward.
Heading headingAt(const WallEdge* e, bool atEnd, bool backward) {
    const AcGePoint2d s = e->m_seg.startPoint(), t = e->m_seg.endPoint();
    Heading h;
    if (!e->m_bArc) {
        h.direction = backward ? s - t : t - s;
    } else {
        const AcGeCircArc2d arc(s, e->m_ptOnArc, t);
        const bool leftTurning = arc.isClockWise() == backward;
        const AcGeVector2d radial = (atEnd ? t : s) - arc.center();
        h.direction = leftTurning ? AcGeVector2d(-radial.y, radial.x) : AcGeVector2d(radial.y, -radial.x);
        h.bend = (leftTurning ? 1.0 : -1.0) / arc.radius();
    }
    const double length = h.direction.length();
    if (length > 0.0) h.direction /= length;
    return h;
}

// The face rule where several unvisited edges continue a walk: the edge that turns most sharply
// to the left, so that the walk closes around the face on its left. Going back along the
// arriving edge's own segment comes last. Equal turns go to the edge bending more to the left,
// then to an edge taken as stored, then to the lower index.
Continuation sharpestTurn(const CObArray* edges, const WallEdge* arriving, const std::vector<Continuation>& continuing,
                          const AcGeTol& tol) {
    const AcGeVector2d in = headingAt(arriving, true, false).direction;
    const AcGePoint2d from = arriving->m_seg.startPoint();
    constexpr double kSame = 1e-9;
    struct Rank {
        bool back;
        double turn, bend;
        const Continuation* c;
    };
    auto before = [&](const Rank& a, const Rank& b) {
        if (a.back != b.back) return !a.back;
        if (std::fabs(a.turn - b.turn) > kSame) return a.turn > b.turn;
        if (std::fabs(a.bend - b.bend) > kSame) return a.bend > b.bend;
        if (a.c->reversed != b.c->reversed) return !a.c->reversed;
        return a.c->index < b.c->index;
    };
    std::optional<Rank> best;
    for (const Continuation& c : continuing) {
        const WallEdge* e = edgeAt(edges, c.index);
        const Heading out = headingAt(e, c.reversed, c.reversed);
        const double turn = std::atan2(in.x * out.direction.y - in.y * out.direction.x, in.dotProduct(out.direction));
        const AcGePoint2d far = c.reversed ? e->m_seg.startPoint() : e->m_seg.endPoint();
        const bool back =
            std::fabs(turn) > std::numbers::pi - kSame && far.isEqualTo(from, tol) && e->m_bArc == arriving->m_bArc;
        const Rank rank{back, turn, out.bend, &c};
        if (!best || before(rank, *best)) best = rank;
    }
    return *best->c;
}

// The unvisited edges of a trace as bits, with a summary bit per word of bits that holds any:
// the lowest unvisited edge is found without walking past the visited ones.
class UnvisitedEdges {
public:
    explicit UnvisitedEdges(int count)
        : m_bits((static_cast<std::size_t>(count) + 63) / 64, 0), m_words((m_bits.size() + 63) / 64, 0) {
        for (int i = 0; i < count; ++i) insert(i);
    }
    void insert(int i) {
        m_bits[static_cast<std::size_t>(i) >> 6] |= bit(i);
        m_words[static_cast<std::size_t>(i) >> 12] |= bit(i >> 6);
    }
    bool contains(int i) const { return (m_bits[static_cast<std::size_t>(i) >> 6] & bit(i)) != 0; }
    void erase(int i) {
        std::uint64_t& word = m_bits[static_cast<std::size_t>(i) >> 6];
        word &= ~bit(i);
        if (word == 0) m_words[static_cast<std::size_t>(i) >> 12] &= ~bit(i >> 6);
    }
    // -1 when every edge is visited.
    int lowest() const {
        for (std::size_t s = 0; s < m_words.size(); ++s)
            if (m_words[s] != 0) {
                const std::size_t w = s * 64 + static_cast<std::size_t>(std::countr_zero(m_words[s]));
                return static_cast<int>(w * 64 + static_cast<std::size_t>(std::countr_zero(m_bits[w])));
            }
        return -1;
    }

private:
    static std::uint64_t bit(int i) { return std::uint64_t{1} << (i & 63); }
    std::vector<std::uint64_t> m_bits, m_words;
};

// Two edges that close a walk bound a face when they are different curves: a line and an arc,
// or two arcs through different points. Two lines between the same points, or an arc and its own
// way back, only go there and back.
bool boundFace(const WallEdge* a, const WallEdge* b, const AcGeTol& tol) {
    if (a->m_bArc != b->m_bArc) return true;
    return a->m_bArc && !a->m_ptOnArc.isEqualTo(b->m_ptOnArc, tol);
}

// A short ring of straight segments that turns by at most a right angle at every corner, and
// whose segments other than neighbours keep their extents apart (grown as the ring's own test
// grows them), neither crosses nor touches itself: neighbours meet at their corner only, others
// nowhere. Most rooms are such rings, and the ring's own test is left for the others.
bool plainlySimple(const AecGeRingSegArray& segs, double tol) {
    const std::size_t n = segs.size();
    if (n < 4 || n >= 32) return false;
    struct Extents {
        double x0, y0, x1, y1;
    };
    Extents boxes[32];
    const double grow = 2.0 * tol + 1e-9;
    for (std::size_t i = 0; i < n; ++i) {
        const AecGeRingSeg& seg = segs[i];
        if (seg.isArc()) return false;
        const AecGeRingSeg& next = segs[(i + 1) % n];
        const AcGePoint2d a = seg.startPoint(), b = seg.endPoint();
        if ((b - a).dotProduct(next.endPoint() - next.startPoint()) < 0.0) return false;
        boxes[i] = {std::min(a.x, b.x) - grow, std::min(a.y, b.y) - grow, std::max(a.x, b.x) + grow, std::max(a.y, b.y) + grow};
    }
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;
            const Extents& p = boxes[i];
            const Extents& q = boxes[j];
            if (p.x0 <= q.x1 && q.x0 <= p.x1 && p.y0 <= q.y1 && q.y0 <= p.y1) return false;
        }
    return true;
}

// Whether the ring crosses or touches itself.
bool crossesItself(const AecGeRing& ring, double tol) {
    return !plainlySimple(ring.segments(), tol) && ring.isSelfIntersecting(tol);
}

AcDbObjectId getRoomErrorLayerId() {
    AcDbObjectId id;
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (db == nullptr || ZUB_GetLayerIdFromLayerName(id, L"ArchRoomError", 1, db) != 1) return AcDbObjectId();
    return id;
}

// Appends the entity as it is (layer and all) to the drawing's current space and closes it; an
// entity that cannot be appended is deleted.
void appendToCurrentSpace(AcDbEntity* entity, AcDbDatabase* db) {
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite) != Acad::eOk) {
        delete entity;
        return;
    }
    if (space->appendAcDbEntity(entity) == Acad::eOk) entity->close();
    else delete entity;
    space->close();
}

void drawUnusedEdges(const CObArray* edges) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return;
    const AcDbObjectId layerId = getRoomErrorLayerId();
    for (INT_PTR i = 0; i < edges->GetSize(); ++i) {
        const WallEdge* e = edgeAt(edges, i);
        if (e->m_bUsed) continue;
        auto* polyline = new AcDbPolyline(1);
        polyline->setDatabaseDefaults(db);
        polyline->setElevation(0.0);
        if (!layerId.isNull()) polyline->setLayer(layerId);
        CObArray single;
        single.Add(const_cast<WallEdge*>(e));
        addEdgesToPolyline(polyline, &single, finderState().unusedWidth);
        appendToCurrentSpace(polyline, db);
    }
}

}  // namespace

bool addEdgesToPolyline(AcDbPolyline* polyline, const CObArray* edges, double width) {
    if (edges->GetSize() == 0) return true;
    unsigned int n = polyline->numVerts();
    polyline->addVertexAt(n++, edgeAt(edges, 0)->m_seg.startPoint(), 0.0, width, width);
    for (INT_PTR i = 0; i < edges->GetSize(); ++i) {
        const WallEdge* e = edgeAt(edges, i);
        if (e->m_bArc) {
            const AecGeRingSeg seg(AcGeCircArc2d(e->m_seg.startPoint(), e->m_ptOnArc, e->m_seg.endPoint()));
            polyline->setBulgeAt(n - 1, seg.bulge());
        }
        polyline->addVertexAt(n++, e->m_seg.endPoint(), 0.0, width, width);
    }
    return true;
}

void traceBoundaries(CObArray* edges, CRoomObArray* rooms, const AcGeTol& tol, bool keepTwoEdgeFaces) {
    const int count = static_cast<int>(edges->GetSize());
    if (count == 0) return;
    FinderState& state = finderState();
    UnvisitedEdges unvisited(count);
    for (int i = 0; i < count; ++i) {
        WallEdge* e = edgeAt(edges, i);
        e->m_bVisited = e->m_bUsed = false;
    }
    // The indices of the running boundary's edges, in its order.
    std::vector<int> path;
    const bool showProgress = state.progress && !state.islandTest;
    if (state.progress) startFinderMeter(32760, 0, count);
    const double pointTol = tol.equalPoint();
    const EndPointIndex index(edges, pointTol);
    const double levelTol = pointTol / 10.0;
    std::vector<char> forbidden(count, 0);
    std::vector<int> forbiddenList;
    auto clearForbidden = [&] {
        for (int i : forbiddenList) forbidden[i] = 0;
        forbiddenList.clear();
    };
    auto visit = [&](int i, bool on) {
        edgeAt(edges, i)->m_bVisited = on;
        if (on) unvisited.erase(i); else unvisited.insert(i);
    };
    auto lowestUnvisited = [&] { return unvisited.lowest(); };
    auto dropLast = [&](RoomBoundary* b) {
        delete b->m_pEdges;
        b->m_pEdges = nullptr;
        rooms->RemoveAt(rooms->GetSize() - 1);
        delete b;
    };

    std::vector<Continuation> continuing;
    int current = 0;
    AcGePoint2d start = edgeAt(edges, 0)->m_seg.startPoint();
    bool newBoundary = true, inside = false;
    RoomBoundary* boundary = nullptr;
    int steps = 0;
    while (true) {
        if (showProgress) setStatusBarProgressMeterPos(steps);
        WallEdge* cur = edgeAt(edges, current);
        const AcGePoint2d end = cur->m_seg.endPoint();
        const double level = cur->m_dLevel;
        visit(current, true);
        ++steps;
        // The unvisited edges that continue at E, each once; where several do, the face rule
        // chooses among them, else the only one is taken.
        continuing.clear();
        index.near(end, [&](int i) {
            if (i == current || !unvisited.contains(i) || forbidden[i]) return;
            const WallEdge* e = edgeAt(edges, i);
            if (std::fabs(e->m_dLevel - level) > levelTol) return;
            const bool atEnd = samePoint(e->m_seg.endPoint(), end, pointTol);
            if (!atEnd && !samePoint(e->m_seg.startPoint(), end, pointTol)) return;
            for (const Continuation& c : continuing)
                if (c.index == i) return;
            continuing.push_back({i, atEnd});
        });
        int next = -1;
        bool reversed = false;
        if (!continuing.empty()) {
            const Continuation& chosen = continuing.size() == 1 ? continuing.front() : sharpestTurn(edges, cur, continuing, tol);
            next = chosen.index;
            reversed = chosen.reversed;
        }
        if (next >= 0) {
            WallEdge* nextEdge = edgeAt(edges, next);
            visit(next, true);
            ++steps;
            if (reversed) reverseEdge(nextEdge);
            if (newBoundary) {
                boundary = new RoomBoundary;
                boundary->m_pEdges = new CObArray;
                cur->m_bUsed = true;
                boundary->m_pEdges->Add(cur);
                boundary->m_dElevation = level;
                nextEdge->m_bUsed = true;
                boundary->m_pEdges->Add(nextEdge);
                boundary->m_dLength = distanceOf(start, end) + distanceOf(end, nextEdge->m_seg.endPoint());
                boundary->m_dSpare = 0.0;
                rooms->Add(boundary);
                path.assign({current, next});
                newBoundary = false;
                inside = true;
                if (showProgress) setStatusBarProgressMeterPos(steps);
            } else {
                nextEdge->m_bUsed = true;
                boundary->m_pEdges->Add(nextEdge);
                path.push_back(next);
                boundary->m_dLength += distanceOf(end, nextEdge->m_seg.endPoint());
            }
            if (!samePoint(nextEdge->m_seg.endPoint(), start, pointTol)) {
                current = next;
                continue;
            }
            // Closed: a walk of two edges closes nothing, unless asked to keep the faces that two
            // different curves bound.
            if (boundary->m_pEdges->GetSize() == 2 &&
                !(keepTwoEdgeFaces && boundFace(edgeAt(boundary->m_pEdges, 0), edgeAt(boundary->m_pEdges, 1), tol))) {
                WallEdge* first = edgeAt(boundary->m_pEdges, 0);
                first->m_bUsed = false;
                visit(path.front(), false);
                edgeAt(boundary->m_pEdges, 1)->m_bUsed = false;
                dropLast(boundary);
            }
            boundary = nullptr;
            const int fresh = lowestUnvisited();
            if (fresh < 0) break;
            current = fresh;
            newBoundary = true;
            inside = false;
            start = edgeAt(edges, current)->m_seg.startPoint();
            clearForbidden();
            continue;
        }
        // Dead end.
        const int fresh = lowestUnvisited();
        if (fresh >= 0) current = fresh;
        if (inside) {
            if (boundary->m_pEdges->GetSize() == 1) {
                edgeAt(boundary->m_pEdges, 0)->m_bUsed = false;
                dropLast(boundary);
                boundary = nullptr;
                newBoundary = true;
                inside = false;
                clearForbidden();
            } else {
                WallEdge* last = edgeAt(boundary->m_pEdges, boundary->m_pEdges->GetSize() - 1);
                const int lastIndex = path.back();
                path.pop_back();
                last->m_bUsed = false;
                visit(lastIndex, false);
                forbidden[lastIndex] = 1;
                forbiddenList.push_back(lastIndex);
                boundary->m_pEdges->RemoveAt(boundary->m_pEdges->GetSize() - 1);
                current = path.back();
            }
            if (showProgress) setStatusBarProgressMeterPos(steps);
        }
        if (fresh < 0) break;
        if (!inside) start = edgeAt(edges, current)->m_seg.startPoint();
    }
    if (state.drawUnused != 0 && !state.islandTest) drawUnusedEdges(edges);
    if (state.progress) restoreStatusBar();
}

void buildBoundaryRings(CRoomObArray* rooms, const AcGeTol& tol) {
    const double pointTol = tol.equalPoint();
    for (INT_PTR r = 0; r < rooms->GetSize(); ++r) {
        RoomBoundary* b = rooms->boundaryAt(static_cast<int>(r));
        if (b->m_bOwnsRing) delete b->m_pRing;
        b->m_pRing = nullptr;
        b->m_bOwnsRing = false;
        CObArray* edges = b->m_pEdges;
        INT_PTR k = edges == nullptr ? 0 : edges->GetSize();
        if (k < 2) continue;
        if (k == 2 && !edgeAt(edges, 0)->m_bArc && !edgeAt(edges, 1)->m_bArc) continue;
        // Close the gaps between consecutive edges at their midpoints. A gap of the point
        // tolerance or more (a walk left open) closes no ring.
        bool open = false;
        for (INT_PTR i = 0; i < k && !open; ++i) {
            WallEdge* prev = edgeAt(edges, i == 0 ? k - 1 : i - 1);
            WallEdge* e = edgeAt(edges, i);
            const AcGePoint2d a = prev->m_seg.endPoint(), s = e->m_seg.startPoint();
            if (a.distanceTo(s) == 0.0) continue;
            if (!a.isEqualTo(s, tol)) {
                open = true;
                break;
            }
            const AcGePoint2d mid(0.5 * (a.x + s.x), 0.5 * (a.y + s.y));
            prev->m_seg.set(prev->m_seg.startPoint(), mid);
            e->m_seg.set(mid, e->m_seg.endPoint());
        }
        if (open) continue;
        // Cut pinched sub-loops: the first edge whose start meets the end of a later edge (not the
        // last) loses the loop up to the first such edge, and the search starts again. On long
        // boundaries the ends near a start come from an index of the end points, made again
        // after a cut.
        for (bool cut = true; cut;) {
            cut = false;
            std::optional<EndPointIndex> ends;
            if (k >= 32) ends.emplace(edges, pointTol);
            for (INT_PTR i = 0; i + 1 < k && !cut; ++i) {
                const AcGePoint2d p = edgeAt(edges, i)->m_seg.startPoint();
                INT_PTR j = -1;
                auto consider = [&](INT_PTR m) {
                    if (m <= i || m + 1 >= k || (j >= 0 && m >= j)) return;
                    if (distanceOf(p, edgeAt(edges, m)->m_seg.endPoint()) < pointTol) j = m;
                };
                if (ends) ends->near(p, consider);
                else
                    for (INT_PTR m = i + 1; m + 1 < k && j < 0; ++m) consider(m);
                if (j < 0) continue;
                WallEdge* before = edgeAt(edges, i == 0 ? k - 1 : i - 1);
                before->m_seg.set(before->m_seg.startPoint(), p);
                WallEdge* after = edgeAt(edges, j + 1);
                after->m_seg.set(p, after->m_seg.endPoint());
                // The cut edges go back to the trace's list, which frees the edges no boundary holds.
                for (INT_PTR m = i; m <= j; ++m) edgeAt(edges, m)->m_bVisited = edgeAt(edges, m)->m_bUsed = false;
                edges->RemoveAt(i, j - i + 1);
                k = edges->GetSize();
                cut = true;
            }
        }
        // A line segment keeps its end as start plus offset, which may miss the next start by a
        // rounding step: each segment starts exactly where the one before it ends.
        auto* ring = new AecGeRing;
        for (INT_PTR i = 0; i < k; ++i) {
            const WallEdge* e = edgeAt(edges, i);
            AecGeRingSeg seg = e->m_bArc ? AecGeRingSeg(AcGeCircArc2d(e->m_seg.startPoint(), e->m_ptOnArc, e->m_seg.endPoint()))
                                         : AecGeRingSeg(e->m_seg);
            if (i > 0) seg.setStartPoint(ring->segments().back().endPoint());
            ring->append(seg);
        }
        ring->finalize(pointTol);
        const auto& segs = ring->segments();
        const bool twoLines = segs.size() == 2 && !segs[0].isArc() && !segs[1].isArc();
        if (segs.size() > 1 && !twoLines && segs.back().endPoint() == segs.front().startPoint() &&
            ring->isValid(pointTol) && !crossesItself(*ring, pointTol)) {
            b->m_pRing = ring;
            b->m_bOwnsRing = true;
        } else {
            delete ring;
        }
    }
}

namespace {

void deleteBoundaryAt(CRoomObArray* rooms, int i) {
    delete rooms->boundaryAt(i);
    rooms->RemoveAt(i);
}

// Drops a boundary while the trace's edge list is still in use: its edges go back to the list
// (the island test copies every edge of a wall, and the list frees the edges no boundary holds).
void dropBoundaryKeepingEdges(CRoomObArray* rooms, int i) {
    if (CObArray* own = rooms->boundaryAt(i)->m_pEdges; own != nullptr) {
        for (INT_PTR m = 0; m < own->GetSize(); ++m) edgeAt(own, m)->m_bUsed = false;
        own->RemoveAll();
    }
    deleteBoundaryAt(rooms, i);
}

void collectBoundaryWalls(RoomBoundary* b, CRoomObArray* rooms) {
    auto collect = [&](const RoomBoundary* from) {
        if (from->m_pEdges == nullptr) return;
        for (INT_PTR i = 0; i < from->m_pEdges->GetSize(); ++i) {
            const AcDbObjectId id = edgeAt(from->m_pEdges, i)->m_idWall;
            if (!b->m_aWallIds.contains(id)) b->m_aWallIds.append(id);
        }
    };
    collect(b);
    for (int k = 0; k < b->m_iSubtractionCount; ++k) collect(rooms->boundaryAt(b->getSubtractionAt(k)));
}

bool isSameWallSet(const AcArray<AcDbObjectId>& first, const AcArray<AcDbObjectId>& second) {
    if (first.length() != second.length()) return false;
    for (int i = 0; i < first.length(); ++i)
        if (!second.contains(first[i])) return false;
    return true;
}

// A boundary's list of the boundaries it contains is in ascending index order: containment is
// recorded pair by pair in index order, and entries only ever leave the list. Looking an entry up
// is then a binary search; the outline of a large plan contains every room.
int containsPosition(const RoomBoundary* b, int index) {
    const int* first = b->m_aContains.asArrayPtr();
    const int* last = first + b->m_iContainsCount;
    const int* at = std::lower_bound(first, last, index);
    return at != last && *at == index ? static_cast<int>(at - first) : -1;
}

bool holds(const RoomBoundary* b, int index) { return containsPosition(b, index) >= 0; }

// As RoomBoundary::removeContains and moveFromContainsToSubtraction, found by the search.
bool dropContained(RoomBoundary* b, int index) {
    const int at = containsPosition(b, index);
    if (at < 0) return false;
    b->m_aContains.removeAt(at);
    --b->m_iContainsCount;
    return true;
}

void moveContainedToSubtraction(RoomBoundary* b, int index) {
    if (!dropContained(b, index)) return;
    b->m_aSubtraction.append(index);
    ++b->m_iSubtractionCount;
}

// Whether no other boundary the container holds is nested with the inner one. The inner
// boundary's lists are short where the container's may hold every room: those are walked.
bool isDirectContainer(CRoomObArray* rooms, int k, int j) {
    const RoomBoundary* container = rooms->boundaryAt(k);
    if (container->m_iContainsCount == 1) return true;
    const RoomBoundary* inner = rooms->boundaryAt(j);
    auto nested = [&](const AcArray<int>& list, int count) {
        for (int m = 0; m < count; ++m)
            if (list[m] != j && holds(container, list[m])) return true;
        return false;
    };
    return !nested(inner->m_aContains, inner->m_iContainsCount) && !nested(inner->m_aIsContained, inner->m_iIsContainedCount);
}

void removeNestedSubtractions(RoomBoundary* b, CRoomObArray* rooms) {
    std::vector<int> noted;
    for (int p = 0; p < b->m_iSubtractionCount; ++p)
        for (int q = p + 1; q < b->m_iSubtractionCount; ++q) {
            const int ip = b->getSubtractionAt(p), iq = b->getSubtractionAt(q);
            if (rooms->boundaryAt(iq)->checkIsContained(ip)) noted.push_back(iq);
            else if (rooms->boundaryAt(ip)->checkIsContained(iq)) noted.push_back(ip);
        }
    std::set<int> done;
    for (int i : noted)
        if (done.insert(i).second) b->removeSubtraction(i);
}

void collectWallsOfFinished(CRoomObArray* rooms) {
    for (INT_PTR i = 0; i < rooms->GetSize(); ++i) {
        RoomBoundary* b = rooms->boundaryAt(static_cast<int>(i));
        if (b->m_bFinished) collectBoundaryWalls(b, rooms);
    }
}

// The boundary is no room: every boundary around it takes it as a hole.
void takeAsHole(CRoomObArray* rooms, int i) {
    RoomBoundary* b = rooms->boundaryAt(i);
    for (int m = 0; m < b->m_iIsContainedCount; ++m) moveContainedToSubtraction(rooms->boundaryAt(b->getIsContainedAt(m)), i);
    b->m_bIsRoom = false;
}

// Loops whose ring could not be made, each by the walls of its edges and a point of each edge
// (the middle of a straight edge, the point on an arc).
struct LostLoop {
    std::set<AcDbObjectId> walls;
    std::vector<AcGePoint2d> points;
};

LostLoop lostLoopOf(const RoomBoundary* b) {
    LostLoop lost;
    for (INT_PTR m = 0; b->m_pEdges != nullptr && m < b->m_pEdges->GetSize(); ++m) {
        const WallEdge* e = edgeAt(b->m_pEdges, m);
        lost.walls.insert(e->m_idWall);
        lost.points.push_back(e->m_bArc ? e->m_ptOnArc : e->m_seg.midPoint());
    }
    return lost;
}

// The boundaries that are the outline of walls whose inner loops were lost: a loop of their own
// walls lies inside them. Such an outline never was a room; it stands for its walls, as an
// island does.
std::vector<int> outlinesOfLostLoops(CRoomObArray* rooms, const std::vector<LostLoop>& lost, double pointTol) {
    std::vector<int> outlines;
    if (lost.empty()) return outlines;
    for (int i = 0; i < static_cast<int>(rooms->GetSize()); ++i) {
        const RoomBoundary* b = rooms->boundaryAt(i);
        std::set<AcDbObjectId> walls;
        for (INT_PTR m = 0; m < b->m_pEdges->GetSize(); ++m) walls.insert(edgeAt(b->m_pEdges, m)->m_idWall);
        const auto holds = [&](const LostLoop& loop) {
            const bool sharesWalls = std::any_of(loop.walls.begin(), loop.walls.end(),
                                                 [&](const AcDbObjectId& id) { return walls.count(id) != 0; });
            return sharesWalls && std::any_of(loop.points.begin(), loop.points.end(), [&](const AcGePoint2d& p) {
                       return b->m_pRing->pointLocation(p, pointTol) == kAecGeInside;
                   });
        };
        if (std::any_of(lost.begin(), lost.end(), holds)) outlines.push_back(i);
    }
    return outlines;
}

// Whether the boundary is only the outline of an island of walls: a re-trace of its walls'
// edges gives one loop using every edge. Then its containers take it as a hole.
void testWallIsland(CRoomObArray* rooms, int i, const CObArray* edges,
                    const std::map<AcDbObjectId, std::vector<int>>& byWall, const AcGeTol& tol) {
    RoomBoundary* b = rooms->boundaryAt(i);
    AcArray<AcDbObjectId> walls;
    for (INT_PTR m = 0; m < b->m_pEdges->GetSize(); ++m) {
        const AcDbObjectId id = edgeAt(b->m_pEdges, m)->m_idWall;
        if (!walls.contains(id)) walls.append(id);
    }
    CObArray copies;
    for (int w = 0; w < walls.length(); ++w)
        if (auto it = byWall.find(walls[w]); it != byWall.end())
            for (int m : it->second) copies.Add(new WallEdge(edgeAt(edges, m)));
    CRoomObArray trial;
    finderState().islandTest = true;
    traceBoundaries(&copies, &trial, tol);
    finderState().islandTest = false;
    bool allUsed = true;
    for (INT_PTR m = 0; m < copies.GetSize(); ++m) allUsed = allUsed && edgeAt(&copies, m)->m_bUsed;
    if (trial.GetSize() == 1 && allUsed) takeAsHole(rooms, i);
    for (INT_PTR m = 0; m < trial.GetSize(); ++m) {
        RoomBoundary* t = trial.boundaryAt(static_cast<int>(m));
        t->m_pEdges->RemoveAll();
    }
    for (INT_PTR m = 0; m < copies.GetSize(); ++m) delete edgeAt(&copies, m);
}

// Records which boundary lies inside which, pair by pair in index order. A ring lies inside
// another only when its first point lies within the other's extents (widened by the tolerance):
// the index of extents offers just those pairs, so the pairs tested are far fewer than all.
void nestByContainment(CRoomObArray* rooms, int n, double pointTol) {
    std::vector<BoxIndex::Box> boxes;
    std::vector<AcGePoint2d> firstPoints;
    boxes.reserve(static_cast<std::size_t>(n));
    firstPoints.reserve(static_cast<std::size_t>(n));
    const double margin = 2.0 * pointTol;
    for (int i = 0; i < n; ++i) {
        const AecGeRing* ring = rooms->boundaryAt(i)->m_pRing;
        AcGePoint2d a, b;  // (min x, max y), (max x, min y)
        ring->getExtents(a, b);
        boxes.push_back({a.x - margin, b.y - margin, b.x + margin, a.y + margin});
        firstPoints.push_back(ring->segments().front().startPoint());
    }
    const BoxIndex index(boxes);
    auto holdsFirstPoint = [&](int outer, int inner) {
        const AcGePoint2d& p = firstPoints[inner];
        return index.box(outer).meets({p.x, p.y, p.x, p.y});
    };
    // The pairs in ascending order, each once: gathered by their lower index, and the partners of
    // each lower index sorted on their own (most rings have a few; the outline of a plan has all).
    std::vector<std::pair<int, int>> met;
    for (int i = 0; i < n; ++i) {
        const AcGePoint2d& p = firstPoints[i];
        index.forEachMeeting({p.x, p.y, p.x, p.y}, [&](int j) {
            if (j != i) met.emplace_back(std::min(i, j), std::max(i, j));
        });
    }
    std::vector<int> from(static_cast<std::size_t>(n) + 1, 0), partners(met.size());
    for (const auto& [a, b] : met) ++from[static_cast<std::size_t>(a) + 1];
    for (std::size_t a = 0; a < static_cast<std::size_t>(n); ++a) from[a + 1] += from[a];
    {
        std::vector<int> fill(from.begin(), from.end() - 1);
        for (const auto& [a, b] : met) partners[static_cast<std::size_t>(fill[static_cast<std::size_t>(a)]++)] = b;
    }
    std::vector<std::pair<int, int>> pairs;
    pairs.reserve(met.size());
    for (int a = 0; a < n; ++a) {
        const auto first = partners.begin() + from[static_cast<std::size_t>(a)];
        const auto last = partners.begin() + from[static_cast<std::size_t>(a) + 1];
        std::sort(first, last);
        for (auto b = first; b != last; ++b)
            if (b == first || *b != *(b - 1)) pairs.emplace_back(a, *b);
    }
    // The segments of each ring met by another ring's extents, through an index per ring made
    // when first needed. A ring whose extents meet no segment of the outer ring lies wholly on
    // one side of it, well away from it: the side of its first point decides, and the pieces
    // between crossings need not be worked out.
    std::vector<std::unique_ptr<BoxIndex>> segmentIndexes(static_cast<std::size_t>(n));
    auto segmentIndex = [&](int i) -> const BoxIndex& {
        auto& index = segmentIndexes[static_cast<std::size_t>(i)];
        if (!index) {
            std::vector<BoxIndex::Box> segBoxes;
            for (const AecGeRingSeg& seg : rooms->boundaryAt(i)->m_pRing->segments()) {
                const AcGePoint2d a = seg.startPoint(), b = seg.endPoint();
                BoxIndex::Box box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
                if (seg.isArc()) {
                    const AcGePoint2d c = seg.center();
                    const double r = seg.radius();
                    box = {std::min(box.x0, c.x - r), std::min(box.y0, c.y - r), std::max(box.x1, c.x + r),
                           std::max(box.y1, c.y + r)};
                }
                segBoxes.push_back({box.x0 - margin, box.y0 - margin, box.x1 + margin, box.y1 + margin});
            }
            index = std::make_unique<BoxIndex>(std::move(segBoxes));
        }
        return *index;
    };
    // The segments of the outer ring that a test of points in `box` against it needs, in ring
    // order: only segments whose extents meet the band from the box towards +x can lie near the
    // points or cross their rays (an arc's extents hold its whole circle). Beyond the box a
    // straight segment level with the rays crosses none of them and is left out.
    auto nearSegments = [&](int outer, const BoxIndex::Box& box) {
        const auto& segments = rooms->boundaryAt(outer)->m_pRing->segments();
        const BoxIndex& index = segmentIndex(outer);
        AecGeRing near;
        for (int s : index.meeting({box.x0, box.y0, boxes[static_cast<std::size_t>(outer)].x1, box.y1})) {
            const AecGeRingSeg& seg = segments[static_cast<std::size_t>(s)];
            if (!seg.isArc() && seg.startPoint().y == seg.endPoint().y && !index.box(s).meets(box)) continue;
            near.append(seg);
        }
        return near;
    };
    // Where a point lies against the outer ring: the ring's test on the segments near the point
    // and its ray, with the same answer.
    auto locate = [&](int outer, const AcGePoint2d& p) {
        return nearSegments(outer, {p.x, p.y, p.x, p.y}).pointLocation(p, pointTol);
    };
    // The ring's test needs of the outer ring only the segments near the inner ring's extents and
    // the rays of its points. A room on the edge of a large plan is tested against the few
    // segments of the outline beside it.
    auto isInside = [&](int inner, int outer) {
        const AecGeRing* ring = rooms->boundaryAt(inner)->m_pRing;
        const BoxIndex::Box& box = boxes[static_cast<std::size_t>(inner)];
        bool apart = true;
        segmentIndex(outer).forEachMeeting(box, [&](int) { apart = false; });
        if (apart) return locate(outer, firstPoints[static_cast<std::size_t>(inner)]) == kAecGeInside;
        return ring->isInside(nearSegments(outer, box), pointTol);
    };
    // A ring inside another lies within its extents (up to the tolerance): rooms side by side
    // are told apart without the ring test.
    auto withinExtents = [&](int inner, int outer) {
        const BoxIndex::Box& a = boxes[static_cast<std::size_t>(inner)];
        const BoxIndex::Box& b = boxes[static_cast<std::size_t>(outer)];
        return a.x0 >= b.x0 - pointTol && a.y0 >= b.y0 - pointTol && a.x1 <= b.x1 + pointTol && a.y1 <= b.y1 + pointTol;
    };
    for (const auto& [i, j] : pairs) {
        RoomBoundary* bi = rooms->boundaryAt(i);
        RoomBoundary* bj = rooms->boundaryAt(j);
        if (holdsFirstPoint(j, i) && withinExtents(i, j) && isInside(i, j)) {
            bi->addIsContained(j);
            bj->addContains(i);
        } else if (holdsFirstPoint(i, j) && withinExtents(j, i) && isInside(j, i)) {
            bi->addContains(j);
            bj->addIsContained(i);
        }
    }
}

// What a boundary of plain segments is made of: a loop that meets no other segment, a face of a
// line plan (walked counter-clockwise, its lines walked on both sides), or neither (the outline
// around a line plan, or any boundary of walls).
enum class LoopKind { other, lone, planFace };

// The kinds of the boundaries, each worked out when first asked.
class LoopKinds {
public:
    LoopKinds(CRoomObArray* rooms, int n, const SegmentPlan* plan)
        : m_rooms(rooms), m_plan(plan), m_kinds(static_cast<std::size_t>(n), unknown) {}
    LoopKind of(int i) {
        char& kind = m_kinds[static_cast<std::size_t>(i)];
        if (kind == unknown) kind = static_cast<char>(workOut(i));
        return static_cast<LoopKind>(kind);
    }

private:
    static constexpr char unknown = -1;
    LoopKind workOut(int i) const {
        if (m_plan == nullptr) return LoopKind::other;
        const RoomBoundary* b = m_rooms->boundaryAt(i);
        INT_PTR lone = 0;
        const INT_PTR count = b->m_pEdges->GetSize();
        for (INT_PTR m = 0; m < count; ++m) lone += m_plan->inLoneLoop(edgeAt(b->m_pEdges, m)) ? 1 : 0;
        if (lone == count) return LoopKind::lone;
        if (lone == 0 && b->m_pRing->signedArea() > 0.0) return LoopKind::planFace;
        return LoopKind::other;
    }
    CRoomObArray* m_rooms;
    const SegmentPlan* m_plan;
    std::vector<char> m_kinds;
};

}  // namespace

int traceAndNestBoundaries(CRoomObArray* rooms, CObArray* edges, const AcArray<AcDbObjectId>& wallIds,
                           const AcGeTol& tol, bool exactWalls, bool /*allRooms*/, bool islandTest,
                           const SegmentPlan* plan) {
    FinderState& state = finderState();
    const bool keepLoneLoop = plan != nullptr && plan->keepLoneLoop;
    traceBoundaries(edges, rooms, tol, plan != nullptr);
    int n = static_cast<int>(rooms->GetSize());
    state.progress = n > 10;
    auto deleteEdgeList = [&](bool all) {
        for (INT_PTR i = 0; i < edges->GetSize(); ++i)
            if (all || !edgeAt(edges, i)->m_bUsed) delete edgeAt(edges, i);
        edges->RemoveAll();
        delete edges;
    };
    bool allUsed = true;
    for (INT_PTR i = 0; i < edges->GetSize() && allUsed; ++i) allUsed = edgeAt(edges, i)->m_bUsed;
    if (n == 1 && allUsed && !keepLoneLoop) {
        RoomBoundary* only = rooms->boundaryAt(0);
        only->m_pEdges->RemoveAll();
        deleteBoundaryAt(rooms, 0);
        deleteEdgeList(true);
        return 0;
    }
    buildBoundaryRings(rooms, tol);
    std::vector<LostLoop> lost;
    for (int i = n - 1; i >= 0; --i)
        if (rooms->boundaryAt(i)->m_pRing == nullptr) {
            lost.push_back(lostLoopOf(rooms->boundaryAt(i)));
            dropBoundaryKeepingEdges(rooms, i);
        }
    n = static_cast<int>(rooms->GetSize());
    const std::vector<int> outlines = outlinesOfLostLoops(rooms, lost, tol.equalPoint());
    if (n == 1) {
        deleteEdgeList(false);
        // The one loop left is a room unless it is the outline around its walls' lost loops.
        if (outlines.empty()) {
            rooms->boundaryAt(0)->m_bFinished = true;
            collectWallsOfFinished(rooms);
        } else {
            rooms->boundaryAt(0)->m_bIsRoom = false;
        }
        return 1;
    }
    nestByContainment(rooms, n, tol.equalPoint());
    for (int i : outlines) takeAsHole(rooms, i);
    LoopKinds kinds(rooms, n, plan);
    const bool meter = state.progress;
    if (meter) startFinderMeter(32761, 0, n);
    if (islandTest) {
        // The edges of each wall, in edge order.
        std::map<AcDbObjectId, std::vector<int>> byWall;
        for (INT_PTR m = 0; m < edges->GetSize(); ++m) byWall[edgeAt(edges, m)->m_idWall].push_back(static_cast<int>(m));
        for (int i = 0; i < n; ++i) {
            if (meter) setStatusBarProgressMeterPos(i);
            testWallIsland(rooms, i, edges, byWall, tol);
        }
        if (exactWalls)
            for (int i = 0; i < n; ++i) {
                RoomBoundary* b = rooms->boundaryAt(i);
                b->m_aWallIds.setLogicalLength(0);
                collectBoundaryWalls(b, rooms);
                if (!isSameWallSet(b->m_aWallIds, wallIds)) b->m_bIsRoom = false;
            }
    }
    if (meter) restoreStatusBar();
    deleteEdgeList(false);

    // The boundaries that contain j, in index order (the peel leaves these lists as they are).
    auto containersOf = [&](int j) {
        const RoomBoundary* b = rooms->boundaryAt(j);
        const int* first = b->m_aIsContained.asArrayPtr();
        return std::span<const int>(first, static_cast<std::size_t>(b->m_iIsContainedCount));
    };
    // The room candidates not finished: counted once, then less those each pass finishes or clears.
    int left = 0;
    for (int i = 0; i < n; ++i) {
        const RoomBoundary* b = rooms->boundaryAt(i);
        if (b->m_bIsRoom && !b->m_bFinished) ++left;
    }
    while (left > 0) {
        std::vector<int> level, containers;
        for (int i = 0; i < n; ++i) {
            RoomBoundary* b = rooms->boundaryAt(i);
            if (!b->m_bFinished && b->m_bIsRoom && b->m_iContainsCount < 1) {
                b->m_bFinished = true;
                level.push_back(i);
            }
        }
        if (level.empty()) break;
        // Every boundary that contains j is in j's list of containers, in index order: only
        // those are looked at. A face of a line plan directly around a lone loop, or around a
        // face that touches it (cut off its ring where they touch), is no wall outline: it takes
        // the loop or the face as a hole and stays a room.
        for (int j : level)
            for (int k : containersOf(j)) {
                RoomBoundary* c = rooms->boundaryAt(k);
                if (k == j || !c->m_bIsRoom || c->m_bFinished || !holds(c, j)) continue;
                if (!isDirectContainer(rooms, k, j)) continue;
                if (kinds.of(k) == LoopKind::planFace && kinds.of(j) != LoopKind::other)
                    moveContainedToSubtraction(c, j);
                else if (std::find(containers.begin(), containers.end(), k) == containers.end()) containers.push_back(k);
                break;
            }
        for (int k : containers) {
            rooms->boundaryAt(k)->m_bIsRoom = false;
            for (int m : containersOf(k)) {
                RoomBoundary* o = rooms->boundaryAt(m);
                if (m != k && o->m_bIsRoom && !o->m_bFinished) moveContainedToSubtraction(o, k);
            }
        }
        for (int j : level)
            for (int m : containersOf(j)) {
                RoomBoundary* o = rooms->boundaryAt(m);
                if (m != j && o->m_bIsRoom && !o->m_bFinished) dropContained(o, j);
            }
        left -= static_cast<int>(level.size() + containers.size());
    }
    for (int i = 0; i < n; ++i)
        if (rooms->boundaryAt(i)->m_bFinished) removeNestedSubtractions(rooms->boundaryAt(i), rooms);
    collectWallsOfFinished(rooms);
    return n;
}

}  // namespace wessic
