// The graph of wall segments: nodes shared by segment ends, segments with the handles of their
// wall entities, and the handle lists joined, chained along a segment and split at a point.
#include <cmath>
#include <cstring>
#include <vector>

#include "RoomLibGraph.h"
#include "acedads.h"
#include "ZubPlaneMath.h"
#include "detail/ZubCheck.h"

namespace roomlib {

// The one graph that all functions here work on, made at the first call.
State& state() {
    static State s;
    return s;
}

const resbuf* group(const resbuf* data, int code) {
    for (; data != nullptr; data = data->rbnext)
        if (data->restype == code) return data;
    return nullptr;
}

// Not transitive: x values 0, 0.004 and 0.008 match in neighbouring pairs, but the first and last
// do not. Which node a point gets can therefore depend on the order of the node list.
bool samePoint(const AcGePoint2d& p, const AcGePoint2d& q) {
    return std::fabs(p.x - q.x) < kPointTol && std::fabs(p.y - q.y) < kPointTol;
}

AcGePoint2d pointOf(const outline_node* node) { return AcGePoint2d(node->x, node->y); }
AcGePoint2d startOf(const outline_segment* s) { return pointOf(s->start); }
AcGePoint2d endOf(const outline_segment* s) { return pointOf(s->end); }

// ---- Nodes -------------------------------------------------------------------------------------

outline_node* HoleKnoten(const AcGePoint2d& point) {
    State& st = state();
    // The first node within the tolerance is shared and keeps its own coordinates, so a segment
    // end can move slightly from the point asked for. Each call counts one use, to be given back
    // by one GibKnotenFrei.
    for (outline_node* n = st.nodes; n != nullptr; n = n->next) {
        if (samePoint(pointOf(n), point)) {
            ++n->useCount;
            return n;
        }
    }
    auto* node = new outline_node;
    node->x = point.x;
    node->y = point.y;
    node->useCount = 1;
    node->next = st.nodes;
    st.nodes = node;
    return node;
}

void GibKnotenFrei(outline_node* node) {
    if (node == nullptr) return;
    if (node->useCount >= 2) {
        --node->useCount;
        return;
    }
    // The last user is gone, so the node is unlinked and deleted. Walking over the links rather
    // than the nodes lets the head be removed like any other.
    for (outline_node** at = &state().nodes; *at != nullptr; at = &(*at)->next) {
        if (*at == node) {
            *at = node->next;
            delete node;
            return;
        }
    }
    ZUB_CHECK(false);  // a node missing from its list
}

// ---- Segments ----------------------------------------------------------------------------------

namespace {

// Works from the node coordinates, not the requested points, so both nodes must be set before the
// call.
void setLine(outline_segment* s) {
    const AcGePoint2d a = startOf(s), b = endOf(s);
    GeradenGleichungHesse2D(&a, &b, &s->a, &s->b, &s->c);
    s->length = a.distanceTo(b);
}

void push(outline_segment* s) {
    s->next = state().segments;
    state().segments = s;
}

}  // namespace

hanlist* copyHandles(const hanlist* list) {
    hanlist* copy = nullptr;
    for (const hanlist* h = list; h != nullptr; h = h->next) app_HANLIST(&copy, h->handle);
    return copy;
}

outline_segment* NeuesSegment(const AcGePoint2d& start, const AcGePoint2d& end, double bulge, int hasHeights,
                              double elevation, double thickness, int processed, const hanlist* handles) {
    ZUB_CHECK(!samePoint(start, end));  // made all the same
    auto* s = new outline_segment;
    // A bulge below 0.005 either way, such as 0.004, makes a straight segment, though the bulge
    // value itself is stored.
    s->kind = std::fabs(bulge) < kPointTol ? 1 : 4;
    s->bulge = bulge;
    s->hasHeights = hasHeights;
    if (hasHeights != 0) {
        s->elevation = elevation;
        s->thickness = thickness;
    }
    s->processed = processed;
    s->handles = copyHandles(handles);
    s->start = HoleKnoten(start);
    s->end = HoleKnoten(end);
    setLine(s);
    push(s);
    return s;
}

// Always kind 4, however small the bulge, and always with heights. The line equation and length
// stay 0, so lengths of such segments have to come from SegmentLaenge.
outline_segment* NeuesBogensegment(const AcGePoint2d& start, const AcGePoint2d& end, double bulge, double elevation,
                                   double thickness, const hanlist* handles) {
    auto* s = new outline_segment;
    s->kind = 4;
    s->bulge = bulge;
    s->hasHeights = 1;
    s->elevation = elevation;
    s->thickness = thickness;
    s->handles = copyHandles(handles);
    s->start = HoleKnoten(start);
    s->end = HoleKnoten(end);
    push(s);
    return s;
}

namespace {

void freeSegment(outline_segment* s) {
    GibKnotenFrei(s->start);
    GibKnotenFrei(s->end);
    free_HANLIST(&s->handles);
    delete s;
}

}  // namespace

// Sets the caller's pointer to null, so a loop must fetch the next segment beforehand. The
// argument has to be a separate variable, not a link of the list itself, because unlinking would
// change it before the segment is freed.
void SegmentEntfernen(outline_segment*& segment) {
    for (outline_segment** at = &state().segments; *at != nullptr; at = &(*at)->next) {
        if (*at == segment) {
            *at = segment->next;
            freeSegment(segment);
            segment = nullptr;
            return;
        }
    }
    ZUB_CHECK(false);  // a segment missing from its list
}

void SegmentNeuBegrenzen(outline_segment* segment, const AcGePoint2d& newStart, const AcGePoint2d& newEnd,
                         int processed, const outline_segment* other) {
    // Chained from the new start; if that fails, the handles keep their former order and the new
    // limits are set all the same.
    HandlesVerketten(segment, newStart);
    if (segment->kind == 4) {
        // The centre comes from the old ends and old bulge, so this must precede the node
        // exchange. The new bulge then keeps the shortened or lengthened arc on the same circle.
        const AcGePoint2d oldStart = startOf(segment), oldEnd = endOf(segment);
        const AcGePoint2d centre = MittelpunktAusBulge2D(&oldStart, &oldEnd, segment->bulge);
        segment->bulge = BulgeAusMittelpunkt2D(&newStart, &newEnd, &centre);
    }
    // Released before the new node is fetched: a node used by this segment alone is deleted, and
    // cannot be matched again with its old coordinates.
    GibKnotenFrei(segment->start);
    segment->start = HoleKnoten(newStart);
    GibKnotenFrei(segment->end);
    segment->end = HoleKnoten(newEnd);
    if (segment->kind == 1) setLine(segment);
    // Heights are only filled in, never replaced: a segment that has its own keeps them.
    if (segment->hasHeights == 0 && other != nullptr && other->hasHeights != 0) {
        segment->elevation = other->elevation;
        segment->thickness = other->thickness;
        segment->hasHeights = 1;
    }
    segment->processed = processed;
}

bool GleicheHoehen(const outline_segment* a, const outline_segment* b) {
    return std::fabs(a->elevation - b->elevation) < kPointTol && std::fabs(a->thickness - b->thickness) < kPointTol;
}

double SegmentLaenge(const outline_segment* s) {
    const AcGePoint2d a = startOf(s), b = endOf(s);
    if (s->kind != 4) return a.distanceTo(b);
    // Radius times angle is the arc length; the absolute value is needed because a clockwise arc
    // has a negative bulge. A bulge of 1 over a chord of 2 is a half circle of radius 1, length
    // about 3.14.
    return std::fabs(RadiusAusBulge(&a, &b, s->bulge) * WinkelAusBulge(s->bulge));
}

void freeGraph() {
    State& st = state();
    // Segments go first, since freeing one gives back its two nodes and reads them. The second
    // loop deletes what is left whatever its use count.
    while (st.segments != nullptr) {
        outline_segment* s = st.segments;
        st.segments = s->next;
        freeSegment(s);
    }
    while (st.nodes != nullptr) {
        outline_node* n = st.nodes;
        st.nodes = n->next;
        delete n;
    }
}

// ---- Handle lists --------------------------------------------------------------------------------

namespace {

const hanlist* lastOf(const hanlist* list) {
    while (list != nullptr && list->next != nullptr) list = list->next;
    return list;
}

// A null handle or an unreadable wall counts as not touching, so an empty partner list needs no
// check of its own in HandlesVereinigen.
bool touches(const ACHAR* handle, const AcGePoint2d& p) {
    AcGePoint2d a, b;
    return handle != nullptr && wallEnds(handle, a, b) == RTNORM && (samePoint(a, p) || samePoint(b, p));
}

void appendAll(hanlist** to, const hanlist* from) {
    for (; from != nullptr; from = from->next) app_HANLIST(to, from->handle);
}

}  // namespace

// Joins the partner's handles to the added segment's in running order: in front when an outer wall
// of the partner meets the added start, behind when one meets its end. The partner is left without
// handles but stays in the graph.
void HandlesVereinigen(outline_segment* added, outline_segment* partner) {
    const ACHAR* first = partner->handles != nullptr ? partner->handles->handle : nullptr;
    const hanlist* lastItem = lastOf(partner->handles);
    const ACHAR* last = lastItem != nullptr ? lastItem->handle : nullptr;
    const AcGePoint2d s = startOf(added), e = endOf(added);
    hanlist* joined = nullptr;
    if (touches(first, s) || touches(last, s)) {
        appendAll(&joined, partner->handles);
        appendAll(&joined, added->handles);
    } else if (touches(first, e) || touches(last, e)) {
        appendAll(&joined, added->handles);
        appendAll(&joined, partner->handles);
    } else {
        ZUB_CHECK(false);  // the partner's walls meet neither end: its handles are not carried over
    }
    // Nothing joined means the added segment keeps the list it had.
    if (joined != nullptr) {
        free_HANLIST(&added->handles);
        added->handles = joined;
    }
    free_HANLIST(&partner->handles);
}

// Looks repeatedly for an unused wall with an end at the current point and goes on from its other
// end. With walls 3 to 5 and 0 to 3 on a line and the start at 0, the second is placed first, then
// the first. The new chain replaces the old list only when complete, so a failure leaves the order
// untouched.
int HandlesVerketten(outline_segment* segment, const AcGePoint2d& from) {
    // No handle or a single one is in order already; its wall is not even read.
    if (segment->handles == nullptr || segment->handles->next == nullptr) return RTNORM;
    int count = 0;
    for (const hanlist* h = segment->handles; h != nullptr; h = h->next) ++count;
    std::vector<bool> taken(static_cast<std::size_t>(count), false);
    hanlist* chain = nullptr;
    AcGePoint2d at = from;
    for (int placed = 0; placed < count; ++placed) {
        bool found = false;
        int i = 0;
        for (const hanlist* h = segment->handles; h != nullptr && !found; h = h->next, ++i) {
            if (taken[static_cast<std::size_t>(i)]) continue;
            AcGePoint2d a, b;
            if (!ZUB_CHECK(wallEnds(h->handle, a, b) == RTNORM)) {
                free_HANLIST(&chain);
                return RTERROR;
            }
            if (samePoint(a, at) || samePoint(b, at)) {
                taken[static_cast<std::size_t>(i)] = true;
                app_HANLIST(&chain, h->handle);
                // On to the far end of the wall just placed.
                at = samePoint(a, at) ? b : a;
                found = true;
            }
        }
        if (!ZUB_CHECK(found)) {
            free_HANLIST(&chain);
            return RTERROR;
        }
    }
    free_HANLIST(&segment->handles);
    segment->handles = chain;
    return RTNORM;
}

namespace {

// Also leaves the entity name in `name`, which HandlesTeilen keeps as the template for a copied
// wall.
bool onMLayer(const ACHAR* handle, ads_name name) {
    if (acdbHandEnt(handle, name) != RTNORM) return false;
    resbuf* data = acdbEntGet(name);
    const resbuf* layer = group(data, 8);
    const bool result = layer != nullptr && std::wcsncmp(layer->resval.rstring, L"M_", 2) == 0;
    if (data != nullptr) acutRelRb(data);
    return result;
}

// The first `count` handles of the list moved to *head, the rest kept.
void moveFront(hanlist** list, int count, hanlist** head) {
    // Stops at the link behind the last item to move; cutting there separates the lists without
    // copying. Whatever *head pointed to is overwritten, so it must own nothing.
    hanlist** at = list;
    for (int i = 0; i < count && *at != nullptr; ++i) at = &(*at)->next;
    *head = *list;
    *list = *at;
    *at = nullptr;
}

}  // namespace

// Splits the handles at p: the walls from the segment's start up to p go to *head, the rest stay.
// It relies on the list being chained from the start. A wall that ends at p gives the split
// without editing; otherwise the wall running across p is cut in the drawing.
int HandlesTeilen(outline_segment* segment, const AcGePoint2d& p, hanlist** head) {
    *head = nullptr;
    if (!ZUB_CHECK(segment->handles != nullptr)) return RTERROR;
    ads_name remembered = {0, 0};
    bool haveRemembered = false;
    int index = 0;
    for (const hanlist* h = segment->handles; h != nullptr; h = h->next, ++index) {
        AcGePoint2d a, b;
        if (!ZUB_CHECK(wallEnds(h->handle, a, b) == RTNORM)) return RTERROR;
        if (samePoint(a, p) || samePoint(b, p)) {
            moveFront(&segment->handles, index + 1, head);
            return RTNORM;
        }
        ads_name name;
        // The first wall on an "M_" layer is remembered as the template for the new piece.
        if (!haveRemembered && onMLayer(h->handle, name)) {
            remembered[0] = name[0];
            remembered[1] = name[1];
            haveRemembered = true;
        }
    }
    const AcGePoint2d s = startOf(segment);
    const AcGeVector2d d = p - s;
    // Positions are compared as projections on the direction from the start to p. With the start
    // at (0,0), p at (3,0) and a wall from (2,0) to (5,0), they are 9 for p, 6 and 15 for the
    // wall, so the wall holds p.
    const double pd = p.asVector().dotProduct(d);
    index = 0;
    for (const hanlist* h = segment->handles; h != nullptr; h = h->next, ++index) {
        AcGePoint2d a, b;
        if (wallEnds(h->handle, a, b) != RTNORM) continue;
        const double ad = a.asVector().dotProduct(d), bd = b.asVector().dotProduct(d);
        if (!((ad < pd && pd < bd) || (bd < pd && pd < ad))) continue;
        if (!ZUB_CHECK(haveRemembered)) return RTERROR;  // only walls that cannot be cut
        ads_name cut;
        if (!ZUB_CHECK(acdbHandEnt(h->handle, cut) == RTNORM)) return RTERROR;
        const double sd = s.asVector().dotProduct(d);
        const bool aBetween = sd < ad && ad < pd;
        // A wall beginning at the segment's start is not strictly between, yet its first end is
        // the near one; hence the samePoint test.
        const bool aBeyond = !aBetween && !samePoint(a, s);
        ACHAR made[kHanlistTextSize] = {};
        if (aBeyond) {
            // The far piece, p to a, is created before the original is shortened to p, so a failed
            // copy leaves the wall whole.
            if (WandKopieren(remembered, p, a, made) != RTNORM) return RTERROR;
            if (WandEndpunktSetzen(cut, true, p) != RTNORM) return RTERROR;
        } else {
            if (WandKopieren(remembered, p, b, made) != RTNORM) return RTERROR;
            if (WandEndpunktSetzen(cut, false, p) != RTNORM) return RTERROR;
        }
        // The shortened wall closes the head list. The new piece lands behind any walls that
        // followed the cut one, so the remainder has to be chained again before its order counts.
        moveFront(&segment->handles, index + 1, head);
        app_HANLIST(&segment->handles, made);
        return RTNORM;
    }
    ZUB_CHECK(false);  // no wall of the segment holds the point
    return RTERROR;
}

}  // namespace roomlib
