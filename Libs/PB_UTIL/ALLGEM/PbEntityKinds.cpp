/*
 * Turns an entity's type name into a kind code, gathers all entities of one type into a set, and
 * compares or narrows sets. The seven pb_get_all functions differ just in the type name they hand
 * to one shared helper, which releases the set held in the variable before it selects anew. The
 * kind code rests on a name table whose order has to agree with the enum in the header. The set
 * comparisons go by position and change nothing, while the intersection shrinks its first set in
 * place.
 */
#include "PbEntityKinds.h"

#include <cwchar>
#include <iterator>

#include "PbAllgem.h"
#include "acedads.h"
#include "acedss.h"
#include "detail/ZubCheck.h"
#include "detail/ZubScopedChain.h"

namespace {

// Frees the caller's set and selects every entity of the type in the drawing into it; an empty
// set when there is none.
int selectAll(ads_name set, const ACHAR* type) {
    // The old set is released before its name is overwritten; otherwise it would stay open in the
    // host, which allows a limited number of sets.
    acedSSFree(set);
    resbuf filter{};
    filter.restype = 0;
    filter.resval.rstring = const_cast<ACHAR*>(type);  // only read by the host
    // A selection that finds nothing yields no set, so an empty one is made and the caller can
    // still use the name.
    if (acedSSGet(L"_X", nullptr, nullptr, &filter, set) != RTNORM) acedSSAdd(nullptr, nullptr, set);
    return RTNORM;
}

}  // namespace

int pb_get_el_of_enti(const ads_name ent) {
    static constexpr const ACHAR* kKinds[] = {L"LINE",  L"POLYLINE", L"CIRCLE",    L"ARC",     L"SOLID",
                                              L"3DFACE", L"POLYGON", L"POINT",     L"INSERT",  L"TEXT",
                                              L"DIMENSION", L"3DSOLID", L"LWPOLYLINE", L"ELLIPSE"};
    zub::detail::ScopedChain list(acdbEntGet(ent));
    if (!list) return RTERROR;
    for (const resbuf* rb = list.get(); rb != nullptr; rb = rb->rbnext) {
        if (rb->restype != 0 || rb->resval.rstring == nullptr) continue;
        // The place in the table plus one is the code: "ARC" at index 3 gives 4, which is PB_ARC.
        // A new name needs its enum value at the matching place.
        for (int i = 0; i < static_cast<int>(std::size(kKinds)); ++i)
            if (std::wcscmp(rb->resval.rstring, kKinds[i]) == 0) return i + 1;
        break;
    }
    return PB_OTHER;
}

int pb_get_all_arcs(ads_name set) { return selectAll(set, L"ARC"); }
int pb_get_all_dimensions(ads_name set) { return selectAll(set, L"DIMENSION"); }
int pb_get_all_3dfaces(ads_name set) { return selectAll(set, L"3DFACE"); }
int pb_get_all_inserts(ads_name set) { return selectAll(set, L"INSERT"); }
int pb_get_all_lines(ads_name set) { return selectAll(set, L"LINE"); }
int pb_get_all_polylines(ads_name set) { return selectAll(set, L"POLYLINE"); }
int pb_get_all_texts(ads_name set) { return selectAll(set, L"TEXT"); }

int pb_compare_sets(const ads_name a, const ads_name b) {
    Adesk::Int32 lengthA = 0, lengthB = 0;
    if (!ZUB_CHECK(acedSSLength(a, &lengthA) == RTNORM && acedSSLength(b, &lengthB) == RTNORM)) return RTERROR;
    if (lengthA != lengthB) return RTERROR;
    for (Adesk::Int32 i = 0; i < lengthA; ++i) {
        ads_name memberA, memberB;
        if (!ZUB_CHECK(acedSSName(a, i, memberA) == RTNORM && acedSSName(b, i, memberB) == RTNORM)) return RTERROR;
        if (pb_compare_entity_p(memberA, memberB) != 0) return RTERROR;
    }
    return 0;
}

int pb_intersect_sets(ads_name a, const ads_name b) {
    Adesk::Int32 length = 0;
    if (!ZUB_CHECK(acedSSLength(a, &length) == RTNORM)) return RTERROR;
    // With a = {A, B, C} and only B in b, A is deleted and place 0 is read again, B stays, then C
    // is deleted at place 1 and the length is 1.
    for (Adesk::Int32 i = 0; i < length; ++i) {
        ads_name member;
        if (!ZUB_CHECK(acedSSName(a, i, member) == RTNORM)) return RTERROR;
        if (acedSSMemb(member, b) == RTNORM) continue;
        if (!ZUB_CHECK(acedSSDel(member, a) == RTNORM)) return RTERROR;
        --i;  // the next member moved into this place
        --length;
    }
    return RTNORM;
}
