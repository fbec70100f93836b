// The outputs of the room-outline library: found outlines written as closed polylines, open
// wall ends marked with the gap block, outlines threaded into room lists, and the results of an
// earlier run cleared.
#include <cstring>
#include <string>

#include "EedLists.h"
#include "RoomLibGraph.h"
#include "ZubDxfCreate.h"
#include "ZubResString.h"
#include "ZubSymbolTables.h"
#include "acedads.h"
#include "acedcmd.h"
#include "acedprint.h"
#include "acedss.h"
#include "acutgeom.h"
#include "detail/ZubCheck.h"
#include "detail/ZubScopedChain.h"

using namespace roomlib;

namespace {

constexpr const ACHAR* kGapBlock = L"LUECKE";
constexpr const ACHAR* kGapLayer = L"M_F09";
constexpr UINT kMsgGapBlockMissing = 5020;

bool touchesAt(const AcGePoint2d& p, const outline_segment* b) {
    return samePoint(p, startOf(b)) || samePoint(p, endOf(b));
}

// The marker is turned towards the segment's other end.
void insertGapMarker(const ads_point at, const ads_point towards) {
    const ads_point scale = {1.0, 1.0, 1.0};
    dxf_insert(kGapBlock, kGapLayer, -1, at, scale, acutAngle(at, towards), 0, nullptr);
}

}  // namespace

void WritePolyline(const closed_polyline* outline, const ACHAR* layer) {
    if (!ZUB_CHECK(dxf_pline(layer, L"", outline->elevation, outline->thickness, -1, 1, 0) == RTNORM)) return;
    // An outline using all 150 edges has no null segment to end it, so the index limit is needed
    // too.
    for (int i = 0; i < kRoomLibMaxEdges && outline->edges[i].segment != nullptr; ++i) {
        const outline_edge& e = outline->edges[i];
        // Each edge gives only the point it is entered by; its other end comes from the next edge.
        // Against the segment's direction that point is its end, and the bulge changes sign
        // because the same arc then turns the other way.
        const AcGePoint2d p = e.reversed != 0 ? endOf(e.segment) : startOf(e.segment);
        const ads_point vertex = {p.x, p.y, 0.0};
        if (!ZUB_CHECK(dxf_pline_vertex(layer, vertex, e.reversed != 0 ? -e.segment->bulge : e.segment->bulge) ==
                       RTNORM))
            return;
    }
    dxf_seqend(layer);
}

int PruefeAufEndpunkte() {
    if (ZUB_IsBlockInBlockTable(kGapBlock) == 0) {
        if (acedCommand(RTSTR, L"-INSERT", RTSTR, kGapBlock, RTNONE) != RTNORM) {
            acutPrintf(L"\n%ls", ZubLoadResString(kMsgGapBlockMissing));
            return RTERROR;
        }
        acedCommand(RTNONE);  // cancels the pending insertion; the definition stays
    }
    // The flags are worked out afresh on every call, because splitting or removing segments
    // changes what meets what. Each segment is compared with all others until both ends are
    // accounted for.
    for (outline_segment* a = state().segments; a != nullptr; a = a->next) {
        a->startConnected = 0;
        a->endConnected = 0;
        const AcGePoint2d s = startOf(a), e = endOf(a);
        for (const outline_segment* b = state().segments; b != nullptr; b = b->next) {
            if (b == a) continue;
            if (touchesAt(s, b))
                a->startConnected = 1;
            else if (touchesAt(e, b))
                a->endConnected = 1;
            if (a->startConnected != 0 && a->endConnected != 0) break;
        }
    }
    int open = 0;
    for (const outline_segment* a = state().segments; a != nullptr; a = a->next) {
        if (a->startConnected != 0 && a->endConnected != 0) continue;
        const ads_point s = {a->start->x, a->start->y, a->elevation}, e = {a->end->x, a->end->y, a->elevation};
        // Counts segments, not ends: one that is open at both ends adds 1 but gets two markers.
        ++open;
        if (a->startConnected == 0) insertGapMarker(s, e);
        if (a->endConnected == 0) insertGapMarker(e, s);
    }
    return open;
}

// Gathers the entities of all edges in a temporary selection set, which is freed on success and on
// failure alike. One handle that cannot be resolved or added stops the work before make_ll, so no
// partial room list is written.
int CreateRaumlist(const closed_polyline* outline, int number) {
    ads_name set;
    if (!ZUB_CHECK(acedSSAdd(nullptr, nullptr, set) == RTNORM)) return RTERROR;
    for (int i = 0; i < kRoomLibMaxEdges && outline->edges[i].segment != nullptr; ++i) {
        for (const hanlist* h = outline->edges[i].segment->handles; h != nullptr; h = h->next) {
            ads_name ent;
            if (!ZUB_CHECK(acdbHandEnt(h->handle, ent) == RTNORM && acedSSAdd(ent, set, set) == RTNORM)) {
                acedSSFree(set);
                return RTERROR;
            }
        }
    }
    // Number 12 gives "R12".
    const std::wstring name = L"R" + std::to_wstring(number);
    make_ll(name.c_str(), set);
    acedSSFree(set);
    return RTNORM;
}

void DeletePolylines(const ads_name set) {
    Adesk::Int32 length = 0;
    if (!ZUB_CHECK(acedSSLength(set, &length) == RTNORM)) return;
    // The index advances only past entries that stay. Removing entry 0 of three leaves two, with
    // the next one now at 0, so an increment there would skip it.
    for (Adesk::Int32 i = 0; i < length;) {
        ads_name ent;
        if (!ZUB_CHECK(acedSSName(set, i, ent) == RTNORM)) return;
        zub::detail::ScopedChain data(acdbEntGet(ent));
        const resbuf* type = group(data.get(), 0);
        // Missing entity data also ends here, since group returns null for a null chain. Entries
        // handled before that remain erased.
        if (!ZUB_CHECK(type != nullptr)) return;
        bool erase = false;
        const std::wstring kind = type->resval.rstring;
        if (kind == L"POLYLINE" || kind == L"LWPOLYLINE") {
            const resbuf* layer = group(data.get(), 8);
            if (!ZUB_CHECK(layer != nullptr)) return;
            // Only the first three characters count, so the rest of the layer name is free.
            erase = std::wcsncmp(layer->resval.rstring, L"Z__", 3) == 0;
        } else if (kind == L"INSERT") {
            const resbuf* block = group(data.get(), 2);
            if (!ZUB_CHECK(block != nullptr)) return;
            erase = std::wcscmp(block->resval.rstring, kGapBlock) == 0;
        }
        if (!erase) {
            ++i;
            continue;
        }
        // The entity leaves the drawing and the set together, and `length` follows, keeping the
        // loop bound equal to the set's size.
        if (!ZUB_CHECK(acdbEntDel(ent) == RTNORM && acedSSDel(ent, set) == RTNORM)) return;
        --length;
    }
}
