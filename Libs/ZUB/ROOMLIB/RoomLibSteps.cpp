// Steps 1, 2, 3 and 5 of the room-outline library and its set-up: walls read into the graph
// and joined where they continue each other, segments split where they cross, short face pieces
// inside joining walls removed, and everything freed again.
#include <cmath>
#include <cstring>
#include <functional>

#include "ArchLayerConfig.h"
#include "RoomLibGraph.h"
#include "ZubPlaneMath.h"
#include "acedads.h"
#include "acedss.h"
#include "detail/ZubCheck.h"
#include "detail/ZubScopedChain.h"

// The array owns its records: step 1 allocates them, step 4 fills them, and freeOutlines deletes
// them. gRoomCount tells how many hold a found outline.
closed_polyline* gPolylines[kRoomLibMaxOutlines] = {};
std::int32_t gRoomCount = 0;

namespace roomlib {

namespace {

// The pointers are set to null, so a second call does nothing and makeOutlines allocates anew.
void freeOutlines() {
    for (closed_polyline*& p : gPolylines) {
        delete p;
        p = nullptr;
    }
}

// The outline records of a run; those of an earlier step 1 are reused.
void makeOutlines() {
    for (closed_polyline*& p : gPolylines)
        if (p == nullptr) p = new closed_polyline;
}

// ---- Joining -----------------------------------------------------------------------------------

using Partner = std::function<bool(const outline_segment* added, const outline_segment* other, AcGePoint2d& outStart,
                                   AcGePoint2d& outEnd)>;

// Merges added with any partner until none is left. The scan starts again after each join because
// the longer segment may reach others now, and the list has changed. With 0 to 3 and 5 to 8 in the
// list, a new 2 to 6 becomes 0 to 6 and then 0 to 8. Each join removes one segment, so the loop
// ends.
void joinPartners(outline_segment* added, const Partner& partner) {
    for (bool joined = true; joined;) {
        joined = false;
        for (outline_segment* other = state().segments; other != nullptr; other = other->next) {
            AcGePoint2d outStart, outEnd;
            if (other == added || !GleicheHoehen(added, other) || !partner(added, other, outStart, outEnd)) continue;
            // The handles and the bounds are taken over while other still exists; SegmentEntfernen
            // has to come last.
            HandlesVereinigen(added, other);
            SegmentNeuBegrenzen(added, outStart, outEnd, 0, other);
            SegmentEntfernen(other);
            joined = true;
            break;
        }
    }
}

void LinieAufnehmen(const AcGePoint2d& start, const AcGePoint2d& end, double elevation, double thickness,
                    const ACHAR* handle) {
    hanlist* handles = nullptr;
    app_HANLIST(&handles, handle);
    outline_segment* added = NeuesSegment(start, end, 0.0, 1, elevation, thickness, 0, handles);
    free_HANLIST(&handles);
    joinPartners(added, [](const outline_segment* a, const outline_segment* o, AcGePoint2d& s, AcGePoint2d& e) {
        // Pieces up to kShortWall are not joined even if they continue a longer line. Step 3 looks
        // for exactly these pieces and could not find them once they were merged.
        if (o->kind != 1 || SegmentLaenge(a) <= kShortWall || SegmentLaenge(o) <= kShortWall) return false;
        const AcGePoint2d a0 = startOf(a), a1 = endOf(a), o0 = startOf(o), o1 = endOf(o);
        return KollineareStreckenUeberlappung2D(&a0, &a1, &o0, &o1, &s, &e) != 0;
    });
}

void BogenAufnehmen(const AcGePoint2d& start, const AcGePoint2d& end, double bulge, double elevation, double thickness,
                    const ACHAR* handle) {
    hanlist* handles = nullptr;
    app_HANLIST(&handles, handle);
    outline_segment* added = NeuesBogensegment(start, end, bulge, elevation, thickness, handles);
    free_HANLIST(&handles);
    joinPartners(added, [](const outline_segment* a, const outline_segment* o, AcGePoint2d& s, AcGePoint2d& e) {
        // Arcs join arcs only. takeWall has made the bulges non-negative, so both arcs are stored
        // in the same sense of rotation when they are compared.
        if (o->kind != 4) return false;
        const AcGePoint2d a0 = startOf(a), a1 = endOf(a), o0 = startOf(o), o1 = endOf(o);
        return SegmentUeberlappung2D(&a0, &a1, a->bulge, &o0, &o1, o->bulge, &s, &e) != 0;
    });
}

// ---- Step 1 --------------------------------------------------------------------------------------

enum WallType { kLine = 1, kArc = 4, kPolyline = 12, kLwPolyline = 22 };

// The comparison is exact; a 0 makes stepOne pass over the entity without an error.
int wallType(const ACHAR* type) {
    if (std::wcscmp(type, L"LINE") == 0) return kLine;
    if (std::wcscmp(type, L"ARC") == 0) return kArc;
    if (std::wcscmp(type, L"POLYLINE") == 0) return kPolyline;
    if (std::wcscmp(type, L"LWPOLYLINE") == 0) return kLwPolyline;
    return 0;
}

// One wall entity into the graph; -5001 when it cannot be read.
int takeWall(resbuf*& data, int type) {
    // An arc is replaced in the drawing itself, and data then holds the new polyline. The type set
    // here only says "not a line" to the code below; WandLesen goes by the entity data.
    if (type == kArc) {
        if (BogenInPolylinie(&data) != RTNORM) return RTERROR;
        type = kLwPolyline;
    }
    AcGePoint2d start, end;
    double thickness = 0.0, elevation = 0.0, bulge = 0.0;
    ACHAR handle[kHanlistTextSize] = {};
    if (WandLesen(data, start, end, thickness, elevation, handle, bulge) != RTNORM) return RTERROR;
    // Exchanging the ends and the sign describes the same arc. From (0,0) to (1,0) with bulge -0.5
    // becomes from (1,0) to (0,0) with 0.5, so arcs enter the graph with one sign.
    if (type != kLine && bulge < 0.0) {
        std::swap(start, end);
        bulge = -bulge;
    }
    // A wall whose ends coincide would be an edge from a node to itself; it is left out and is no
    // error.
    if (samePoint(start, end)) return RTNORM;
    if (type == kLine)
        LinieAufnehmen(start, end, elevation, thickness, handle);
    else
        BogenAufnehmen(start, end, bulge, elevation, thickness, handle);
    return RTNORM;
}

// Reads the selection entity by entity. The first failure returns at once and leaves the walls
// taken so far in the graph.
int stepOne(const ads_name set, const std::function<bool(const ACHAR*)>& isWallLayer) {
    makeOutlines();
    Adesk::Int32 length = 0;
    if (!ZUB_CHECK(acedSSLength(set, &length) == RTNORM)) return RTERROR;
    for (Adesk::Int32 i = 0; i < length; ++i) {
        ads_name name;
        if (!ZUB_CHECK(acedSSName(set, i, name) == RTNORM)) return RTERROR;
        resbuf* data = acdbEntGet(name);
        if (!ZUB_CHECK(data != nullptr)) return RTERROR;
        zub::detail::ScopedChain held(data);
        const resbuf* typeGroup = group(data, 0);
        const int type = typeGroup != nullptr ? wallType(typeGroup->resval.rstring) : 0;
        if (type == 0) continue;
        const resbuf* layer = group(data, 8);
        if (!ZUB_CHECK(layer != nullptr)) return RTERROR;
        if (!isWallLayer(layer->resval.rstring)) continue;
        // takeWall may release the chain and put another in its place, so the guard gives it up
        // before the call and takes over whatever data points to afterwards. typeGroup and layer
        // point into the old chain and must not be used from here on.
        held.release();
        const int status = takeWall(data, type);
        held.reset(data);
        if (status != RTNORM) return RTERROR;
    }
    return RTNORM;
}

// ---- Step 2 --------------------------------------------------------------------------------------

// The crossing of two straight segments, up to 0.001 of their lengths beyond their ends.
bool SegmenteSchneiden(const outline_segment* s, const outline_segment* t, AcGePoint2d& p) {
    // Solves s0 + u * d1 = t0 + v * d2. For s from (0,0) to (4,0) and t from (1,-1) to (1,3), det
    // is 16, u and v are both 0.25, and p is (1,0).
    if (s->kind != 1 || t->kind != 1) return false;
    const AcGePoint2d s0 = startOf(s), t0 = startOf(t);
    const AcGeVector2d d1 = endOf(s) - s0, d2 = endOf(t) - t0, r = t0 - s0;
    const double det = d1.x * d2.y - d2.x * d1.y;
    // Parallel segments have a determinant of 0 and no single crossing; the division below needs
    // this test.
    if (std::fabs(det) < kPointTol) return false;
    const double u = (r.x * d2.y - r.y * d2.x) / det;
    const double v = (r.x * d1.y - r.y * d1.x) / det;
    // The small margin lets a wall that stops just short of another still count as meeting it.
    if (u < -0.001 || u > 1.001 || v < -0.001 || v > 1.001) return false;
    p = s0 + u * d1;
    ZUB_CHECK(samePoint(p, t0 + v * d2));
    return true;
}

// Cuts x at p: a new segment takes start to p, and x itself shrinks to p to end, so a caller's
// pointer to x stays usable. HandlesTeilen comes first, so a failure leaves the graph's bounds as
// they were, and the new segment is made while x still has its old start.
bool splitAt(outline_segment* x, const AcGePoint2d& p, int mark) {
    hanlist* head = nullptr;
    if (HandlesTeilen(x, p, &head) != RTNORM) return false;
    NeuesSegment(startOf(x), p, 0.0, x->hasHeights, x->elevation, x->thickness, mark, head);
    free_HANLIST(&head);
    SegmentNeuBegrenzen(x, p, endOf(x), mark, nullptr);
    return true;
}

bool anyUnprocessed() {
    for (const outline_segment* s = state().segments; s != nullptr; s = s->next)
        if (s->processed == 0) return true;
    return false;
}

// ---- Step 3 --------------------------------------------------------------------------------------

bool continuesAnother(const outline_segment* s) {
    // The null output pointers ask only whether the two lie on one line and touch or overlap, not
    // for the joined ends.
    const AcGePoint2d s0 = startOf(s), s1 = endOf(s);
    for (const outline_segment* t = state().segments; t != nullptr; t = t->next) {
        if (t == s) continue;
        const AcGePoint2d t0 = startOf(t), t1 = endOf(t);
        if (KollineareStreckenUeberlappung2D(&s0, &s1, &t0, &t1, nullptr, nullptr) != 0) return true;
    }
    return false;
}

bool meets(const outline_segment* u, const AcGePoint2d& p) {
    return samePoint(startOf(u), p) || samePoint(endOf(u), p);
}

// Two long parallel walls side by side, one at each end of s: the faces of a joining wall.
bool betweenJoiningFaces(const outline_segment* s) {
    // s has to be no longer than kShortWall, as SCHRITT3Stutzen ensures, so that it cannot be
    // taken for one of the long walls itself.
    const AcGePoint2d s0 = startOf(s), s1 = endOf(s);
    for (const outline_segment* u = state().segments; u != nullptr; u = u->next) {
        if (!meets(u, s0) || SegmentLaenge(u) <= kShortWall) continue;
        for (const outline_segment* w = state().segments; w != nullptr; w = w->next) {
            if (!meets(w, s1) || SegmentLaenge(w) <= kShortWall) continue;
            const AcGePoint2d u0 = startOf(u), u1 = endOf(u), w0 = startOf(w), w1 = endOf(w);
            double distance = 0.0;
            if (ParalleleStreckenAbstand2D(&u0, &u1, &w0, &w1, &distance) != 0) return true;
        }
    }
    return false;
}

}  // namespace

}  // namespace roomlib

using namespace roomlib;

// Leaves an empty graph and a deadline of 0. With that deadline the search in step 4 stops at its
// first call, so OpenROOMLIB has to set a later time before it.
void InitROOMLIB() {
    freeGraph();
    freeOutlines();
    state().deadline = 0;
    state().abort = 0;
    gRoomCount = 0;
}

void OpenROOMLIB(std::time_t deadline) { state().deadline = deadline; }

int SCHRITT1Verlaengern(const ads_name set, ArchLayerConfig* config) {
    if (!ZUB_CHECK(config != nullptr)) return RTERROR;
    // The lambda keeps the bare pointer, which is enough because stepOne makes its calls before it
    // returns.
    return stepOne(set, [config](const ACHAR* layer) {
        return config->IsBelongGroup(ArchLayerConfig::kOpenings, CString(layer)) != 0;
    });
}

// Without a configuration the layer name decides, with case respected: "M_A" and "O1" are taken,
// "M_U1" and "OB1" are not.
int SCHRITT1Verlaengern(const ads_name set) {
    return stepOne(set, [](const ACHAR* layer) {
        if (std::wcsncmp(layer, L"M_", 2) == 0) return std::wcsncmp(layer, L"M_U", 3) != 0;
        if (layer[0] == L'O') return std::wcsncmp(layer, L"OB", 2) != 0;
        return false;
    });
}

// Splits straight segments at their crossings so that they meet in nodes, which the search in step
// 4 relies on. Splitting adds segments while the lists are being walked, so the outer loop repeats
// until none is unprocessed.
int SCHRITT2Verschneiden() {
    for (outline_segment* s = state().segments; s != nullptr; s = s->next) s->processed = 0;
    while (anyUnprocessed()) {
        for (outline_segment* s = state().segments; s != nullptr; s = s->next) {
            if (s->processed != 0) continue;
            for (outline_segment* t = state().segments; t != nullptr; t = t->next) {
                AcGePoint2d p;
                if (t == s || !SegmenteSchneiden(s, t, p)) continue;
                // Where t only ends on s, nothing is cut in this pairing. The cut through s is
                // made in the pairing with the roles exchanged, when t is the outer segment.
                if (samePoint(p, startOf(t)) || samePoint(p, endOf(t))) continue;
                // Read before the cuts, because both halves of t, and those of s, take over this
                // state.
                const int mark = t->processed;
                // s is cut only if the crossing is inside it. It is then the piece from p to its
                // old end, and the scan goes on with that piece.
                if (!(samePoint(p, startOf(s)) || samePoint(p, endOf(s))) && !splitAt(s, p, mark)) return RTERROR;
                if (!splitAt(t, p, mark)) return RTERROR;
            }
            s->processed = 1;
        }
    }
    return RTNORM;
}

int SCHRITT3Stutzen() {
    for (outline_segment* s = state().segments; s != nullptr;) {
        outline_segment* next = s->next;
        // All three conditions have to hold: the piece is short, it continues another segment's
        // line, and long parallel walls start at its two ends. A short wall end without such
        // neighbours therefore stays.
        if (SegmentLaenge(s) <= kShortWall && continuesAnother(s) && betweenJoiningFaces(s)) SegmentEntfernen(s);
        s = next;
    }
    return RTNORM;
}

// Afterwards the outlines and the segments they point to are gone, so results have to be used or
// copied before. The deadline and the abort flag keep their values, unlike in InitROOMLIB.
void SCHRITT5Freigeben() {
    freeGraph();
    freeOutlines();
    gRoomCount = 0;
}
