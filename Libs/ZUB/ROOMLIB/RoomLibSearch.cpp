// Step 4 of the room-outline library, the search of the closed outlines, and the queries on the
// graph and its outlines: point in outline, handle lists ordered along an outline, the outermost
// wall and the outermost points in a direction.
#include <cmath>
#include <numbers>
#include <string>

#include "RoomLibGraph.h"
#include "ZubPlaneMath.h"
#include "ZubResString.h"
#include "acedinput.h"
#include "acedprint.h"
#include "adscodes.h"
#include "detail/ZubCheck.h"

namespace roomlib {

namespace {

// Longest path SucheRaum follows. A call at this depth returns before it writes
// candidate.edges[depth] and before the closing test, so an accepted outline has at most 149
// edges.
constexpr int kMaxDepth = 150;

enum RoomlibCode { kCodeTimeLimit = 1006, kCodeBreak = 1007 };

// The language library's text of the number with "%d" replaced by the value.
std::wstring messageWith(UINT number, int value) {
    // Only the first "%d" is replaced; a text without one comes back unchanged.
    std::wstring text = ZubLoadResString(number);
    const std::size_t at = text.find(L"%d");
    if (at != std::wstring::npos) text.replace(at, 2, std::to_wstring(value));
    return text;
}

// A code without a case of its own gets text 5006, so a message number is returned for any input.
UINT messageOfCode(int code) {
    switch (code) {
    case 1001: return 5001;
    case 1004: return 5002;
    case 1005: return 5003;
    case kCodeTimeLimit: return 5004;
    case kCodeBreak: return 5005;
    default: return 5006;
    }
}

void RoomlibFehler(int code) { acutPrintf(L"Fehler: %ls\n", ZubLoadResString(messageOfCode(code))); }

void ZugLeeren(closed_polyline& outline) { outline = closed_polyline(); }

// The edges are filled from the front without gaps, so the first entry without a segment ends the
// outline. The bound covers a full array, which has no such entry.
int edgeCount(const closed_polyline& outline) {
    int n = 0;
    while (n < kRoomLibMaxEdges && outline.edges[n].segment != nullptr) ++n;
    return n;
}

// The edge's points in the direction of the outline.
void edgePoints(const outline_edge& edge, AcGePoint2d& a, AcGePoint2d& b) {
    a = startOf(edge.segment);
    b = endOf(edge.segment);
    if (edge.reversed != 0) std::swap(a, b);
}

// Signed area: half the sum of the cross products over the chords, plus the circle segments of the
// arcs. The square (0,0), (2,0), (2,2), (0,2) gives 0 + 4 + 4 + 0 = 8, so 4; walked the other way
// round it gives -4.
double ZugFlaeche(const closed_polyline& outline) {
    double chords = 0.0, arcs = 0.0;
    for (int i = 0, n = edgeCount(outline); i < n; ++i) {
        const outline_edge& edge = outline.edges[i];
        AcGePoint2d a, b;
        edgePoints(edge, a, b);
        chords += a.x * b.y - b.x * a.y;
        if (edge.segment->kind == 4) {
            // The bulge belongs to the stored direction from start to end, so the circle segment
            // is computed that way and changes its sign when the outline runs against it.
            const AcGePoint2d s = startOf(edge.segment), e = endOf(edge.segment);
            const double segment = SegmentFlaecheAusBulge(&s, &e, edge.segment->bulge);
            arcs += edge.reversed != 0 ? -segment : segment;
        }
    }
    return chords / 2.0 + arcs;
}

double ZugUmfang(const closed_polyline& outline) {
    double sum = 0.0;
    for (int i = 0, n = edgeCount(outline); i < n; ++i) sum += SegmentLaenge(outline.edges[i].segment);
    return sum;
}

// 1 when the outline runs around wall bodies: close parallel faces at least half its corners.
int IstWandkoerper(const closed_polyline& outline) {
    // A corner is a pair of successive edges that do not continue each other on one line. A long
    // thin rectangle with its long sides within kShortWall and its short sides farther apart has 4
    // corners and close = 2; 2 * 2 >= 4 makes it a wall body.
    const int n = edgeCount(outline);
    int corners = 0, close = 0;
    for (int i = 0; i < n; ++i) {
        const outline_segment* p = outline.edges[i].segment;
        const outline_segment* q = outline.edges[(i + 1) % n].segment;
        const AcGePoint2d p0 = startOf(p), p1 = endOf(p), q0 = startOf(q), q1 = endOf(q);
        if (KollineareStreckenUeberlappung2D(&p0, &p1, &q0, &q1, nullptr, nullptr) == 0) ++corners;
    }
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            const outline_segment* p = outline.edges[i].segment;
            const outline_segment* q = outline.edges[j].segment;
            const AcGePoint2d p0 = startOf(p), p1 = endOf(p), q0 = startOf(q), q1 = endOf(q);
            double distance = 0.0;
            // A distance of 0 means two pieces of the same line, which are no opposite faces. A
            // pair that counts adds 2, one for either face.
            if (ParalleleStreckenAbstand2D(&p0, &p1, &q0, &q1, &distance) != 0 && distance > 0.0 &&
                distance <= kShortWall)
                close += 2;
        }
    }
    return close > 0 && 2 * close >= corners ? 1 : 0;
}

void accept(closed_polyline& out, double area) {
    closed_polyline& candidate = state().candidate;
    // The area stays in the candidate as the bound that the next closed path has to undercut in
    // SucheRaum.
    candidate.area = area;
    candidate.perimeter = ZugUmfang(candidate);
    out = candidate;
    out.elevation = 0.0;
    out.thickness = 0.0;
    // The outline takes the largest elevation and thickness among its segments that have heights.
    // Both maxima start at 0, so neither result falls below 0.
    for (int i = 0, n = edgeCount(out); i < n; ++i) {
        const outline_segment* s = out.edges[i].segment;
        if (s->hasHeights == 0) continue;
        out.elevation = std::max(out.elevation, s->elevation);
        out.thickness = std::max(out.thickness, s->thickness);
    }
}

// Depth-first search over the graph: candidate.edges[0..depth-1] is the path from start to cur.
// The first arrival at a node tries the segments that touch it; an arrival at a node already on
// the path ends the path, and it counts when that node is start. Of the closed paths, the one with
// the smallest absolute area that is no wall body ends up in out.
void SucheRaum(outline_node* start, closed_polyline& out, int depth, outline_node* cur) {
    State& st = state();
    // Once abort is set, the whole recursion unwinds through this test and the loop condition
    // below, so the message for the time limit or the break is printed once.
    if (st.abort != 0) return;
    if (std::time(nullptr) > st.deadline) {
        RoomlibFehler(kCodeTimeLimit);
        st.abort = 1;
        return;
    }
    if (acedUsrBrk() != 0) {
        RoomlibFehler(kCodeBreak);
        st.abort = 1;
        return;
    }
    // Blocked nodes were settled by an earlier search in SCHRITT4Backtracking. The test also holds
    // for the start node itself, whose search then leaves out empty.
    if (cur->blocked != 0 || depth >= kMaxDepth) return;
    closed_polyline& candidate = st.candidate;
    if (cur->visited == 0) {
        cur->visited = 1;
        const AcGePoint2d at = pointOf(cur);
        for (outline_segment* s = st.segments; s != nullptr && st.abort == 0; s = s->next) {
            // An edge has to agree in its heights with the edge before it; at depth 0 there is
            // none to compare with.
            if (depth >= 1 && !GleicheHoehen(s, candidate.edges[depth - 1].segment)) continue;
            outline_node* next = nullptr;
            int reversed = 0;
            if (samePoint(startOf(s), at)) {
                next = s->end;
            } else if (samePoint(endOf(s), at)) {
                next = s->start;
                reversed = 1;
            } else {
                continue;
            }
            // The entry is set before the descent and cleared after it, so the array holds exactly
            // the current path and edgeCount finds its end at the first empty entry.
            candidate.edges[depth] = {s, reversed};
            SucheRaum(start, out, depth + 1, next);
            candidate.edges[depth] = {};
        }
        // Cleared on the way back so that other paths may lead through this node. This line is
        // also reached after an abort, so no visited mark outlives the search.
        cur->visited = 0;
        return;
    }
    // Walking one segment there and back returns to start at depth 2 and is no outline; an area
    // needs three edges here.
    if (depth < 3 || cur != start) return;
    const double area = ZugFlaeche(candidate);
    // Absolute values make the direction of the walk irrelevant. The comparison is strict, so the
    // same outline met again with an equal area does not replace the first.
    if (std::fabs(candidate.area) > std::fabs(area) && IstWandkoerper(candidate) == 0) accept(out, area);
}

}  // namespace

}  // namespace roomlib

using namespace roomlib;

// Runs one search per node and stores what it finds in gPolylines, which step 1 has to have
// allocated. The nodes' blocked marks are set here and not cleared, so another run needs a freshly
// built graph.
int SCHRITT4Backtracking() {
    State& st = state();
    // Duplicates: later segments with the same two end points.
    for (outline_segment* a = st.segments; a != nullptr; a = a->next) {
        for (outline_segment* b = a->next; b != nullptr;) {
            // The successor is fetched before b may be taken out of the list. The earlier segment
            // a is the one that stays.
            outline_segment* next = b->next;
            const bool same = (samePoint(startOf(a), startOf(b)) && samePoint(endOf(a), endOf(b))) ||
                              (samePoint(startOf(a), endOf(b)) && samePoint(endOf(a), startOf(b)));
            if (same) SegmentEntfernen(b);
            b = next;
        }
    }
    int count = 0;
    for (outline_node* p = st.nodes; p != nullptr; p = p->next) {
        if (count >= kRoomLibMaxOutlines) {
            acutPrintf(L"\n%ls", messageWith(5021, kRoomLibMaxOutlines).c_str());
            break;
        }
        closed_polyline* out = gPolylines[count];
        if (!ZUB_CHECK(out != nullptr)) break;  // step 1 has not run
        // count moves on only after a find, so a slot left empty by one node is cleared and used
        // again for the next.
        ZugLeeren(*out);
        ZugLeeren(st.candidate);
        // The first closed path has to be smaller than this limit to be accepted; after that the
        // area of the best outline takes its place.
        st.candidate.area = kAreaLimit;
        st.abort = 0;
        SucheRaum(p, *out, 0, p);
        // An outline already written to this slot by the interrupted search is not counted, since
        // a smaller one might still have followed.
        if (st.abort != 0) break;
        if (out->edges[0].segment == nullptr) {
            p->blocked = 1;
            continue;
        }
        // Marks the node each edge leads to in the direction of the walk; as the outline is
        // closed, this reaches all its nodes. Later searches turn back at them, so two outlines
        // found here share no node.
        for (int i = 0; i < kRoomLibMaxEdges && out->edges[i].segment != nullptr; ++i) {
            const outline_edge& e = out->edges[i];
            (e.reversed != 0 ? e.segment->start : e.segment->end)->blocked = 1;
        }
        ++count;
        acutPrintf(L"\n%ls", messageWith(5012, count).c_str());
    }
    gRoomCount = count;
    return count;
}

// Adds up the signed angles under which the edges are seen from the point. Around an inside point
// they make a full turn, outside they cancel to 0, and pi separates the two. From the centre of a
// square each side gives pi/2, together 2 pi. Arcs count by their chords.
int PunktInPolylinie(double x, double y, const closed_polyline* outline) {
    double sum = 0.0;
    for (int i = 0, n = edgeCount(*outline); i < n; ++i) {
        const outline_edge& e = outline->edges[i];
        const AcGePoint2d s = startOf(e.segment), t = endOf(e.segment);
        const double ux = s.x - x, uy = s.y - y, vx = t.x - x, vy = t.y - y;
        const double angle = SafeAtan2(ux * vy - vx * uy, ux * vx + uy * vy);
        sum += e.reversed != 0 ? -angle : angle;
    }
    return std::fabs(sum) >= std::numbers::pi ? 1 : 0;
}

// Passes each segment's handle list to HandlesVerketten with the point where the outline enters
// the segment. Segments without handles are passed over; the first failure ends the loop, with the
// earlier segments already done.
int VertexOrdnungPruefen(closed_polyline* outline) {
    for (int i = 0, n = edgeCount(*outline); i < n; ++i) {
        outline_segment* s = outline->edges[i].segment;
        if (!ZUB_CHECK(s->handles != nullptr)) continue;
        const AcGePoint2d from = outline->edges[i].reversed != 0 ? endOf(s) : startOf(s);
        if (HandlesVerketten(s, from) != RTNORM) return RTERROR;
    }
    return RTNORM;
}

// The same for the segments of the whole graph, here from their stored start points and without
// regard to any outline.
int VerticesOrdnen() {
    for (outline_segment* s = state().segments; s != nullptr; s = s->next)
        if (HandlesVerketten(s, startOf(s)) != RTNORM) return RTERROR;
    return RTNORM;
}

namespace {

// Appends the points of the chain of segments that leads on from `from`, away from `wall`.
void KetteVerfolgen(const AcGePoint2d& from, const outline_segment* wall, resbuf** chain) {
    constexpr double kChainTol = 1e-5;
    auto same = [](const AcGePoint2d& p, const AcGePoint2d& q) {
        return std::fabs(p.x - q.x) < kChainTol && std::fabs(p.y - q.y) < kChainTol;
    };
    // The number of segments bounds the walk, so it also ends in a loop that never comes back to
    // `from`.
    int segments = 0;
    for (const outline_segment* s = state().segments; s != nullptr; s = s->next) ++segments;
    // Starts at the end of the list, so a second call adds its points behind those of the first.
    // On entry *chain has to be null or a valid list.
    resbuf** tail = chain;
    while (*tail != nullptr) tail = &(*tail)->rbnext;
    AcGePoint2d at = from;
    const outline_segment* current = wall;
    for (int step = 0; step < segments; ++step) {
        const outline_segment* found = nullptr;
        // Only the segment just walked is excluded; at a fork the first match in list order is
        // taken. In a square A, B, C, D with the wall AB, the walk from A appends D, C, B and,
        // back over the wall, A.
        for (const outline_segment* s = state().segments; s != nullptr && found == nullptr; s = s->next)
            if (s != current && (same(startOf(s), at) || same(endOf(s), at))) found = s;
        if (found == nullptr) return;
        const AcGePoint2d next = same(endOf(found), at) ? startOf(found) : endOf(found);
        const ads_point p = {next.x, next.y, 0.0};
        resbuf* item = acutBuildList(10, p, RTNONE);
        if (item == nullptr) return;
        *tail = item;
        tail = &item->rbnext;
        current = found;
        at = next;
        if (same(next, from)) return;
    }
}

}  // namespace

// e1 and e2 are the ends' signed distances along (nx, ny) from the line through (px, py), given a
// normal of length 1. Walls parallel to that line have equal ones, and the largest wins if it is
// above -1. With normal (1,0) and point (2,0), a wall at x = 5 has 3. The list in *chain is the
// caller's to release.
int AussersteWand(double nx, double ny, double px, double py, AcGePoint2d* start, AcGePoint2d* end, resbuf** chain) {
    const double d = -(nx * px + ny * py);
    const outline_segment* wall = nullptr;
    double best = -1.0;
    int segments = 0;
    for (const outline_segment* s = state().segments; s != nullptr; s = s->next) {
        ++segments;
        const double e1 = nx * s->start->x + ny * s->start->y + d;
        const double e2 = nx * s->end->x + ny * s->end->y + d;
        if (std::fabs(e1 - e2) < 1e-5 && e1 > best) {
            best = e1;
            wall = s;
        }
    }
    if (wall == nullptr) return RTERROR;
    *start = startOf(wall);
    *end = endOf(wall);
    if (segments > 2) {
        KetteVerfolgen(*start, wall, chain);
        KetteVerfolgen(*end, wall, chain);
    } else {
        *chain = nullptr;
    }
    return RTNORM;
}

// Uses the same signed distance as AussersteWand, but for single end points. nearest is the
// smallest value, so it may lie behind the line. The third coordinate is the elevation of the
// segment; for a node shared by several, the strict comparisons keep that of the first.
int AusserstePunkte(double nx, double ny, double px, double py, double nearest[3], double farthest[3]) {
    if (state().segments == nullptr) return RTERROR;
    const double d = -(nx * px + ny * py);
    double largest = -1.0, smallest = 100000.0;
    for (const outline_segment* s = state().segments; s != nullptr; s = s->next) {
        for (const outline_node* node : {s->start, s->end}) {
            const double e = nx * node->x + ny * node->y + d;
            const double triple[3] = {node->x, node->y, s->elevation};
            if (e > largest) {
                largest = e;
                std::copy(triple, triple + 3, farthest);
            }
            if (e < smallest) {
                smallest = e;
                std::copy(triple, triple + 3, nearest);
            }
        }
    }
    return RTNORM;
}
