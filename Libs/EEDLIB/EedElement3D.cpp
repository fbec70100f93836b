/*
 * Finds the 3D entity linked to an element through its extended data and measures two heights on
 * it. The height function asks for the linked entity first and falls back on the element itself,
 * then lets the type of the chosen entity decide which groups of its data are read. Each chain
 * fetched from the drawing belongs to a scoped holder that releases it on every return.
 */
#include "EedElement3D.h"

#include <cmath>
#include <cwchar>

#include "EedEntityHelpers.h"
#include "acedads.h"
#include "detail/ZubScopedChain.h"

namespace {

using RbChain = zub::detail::ScopedChain;

constexpr const ACHAR* kApp = L"PLAVEX-ARCH";

const resbuf* findGroup(const resbuf* rb, int code) {
    for (; rb != nullptr; rb = rb->rbnext)
        if (rb->restype == code) return rb;
    return nullptr;
}

double distance(const ads_point a, const ads_point b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

}  // namespace

int get_3dobj(const ads_name ent, ads_name element3d) {
    // A filter item on the stack restricts the extended data to this one application, so entries
    // of others cannot be mistaken for a "3D" entry.
    resbuf app{};
    app.restype = RTSTR;
    app.resval.rstring = const_cast<ACHAR*>(kApp);
    RbChain list(acdbEntGetX(ent, &app));
    bool inEntry = false;
    for (const resbuf* rb = list.get(); rb != nullptr; rb = rb->rbnext) {
        if (rb->restype == 1000 && rb->resval.rstring != nullptr) {
            if (inEntry) break;  // the next entry begins
            inEntry = std::wcscmp(rb->resval.rstring, L"3D") == 0;
            continue;
        }
        // Items such as brackets or a group 1070 inside the entry are passed over; only handles
        // count.
        if (!inEntry || rb->restype != 1005 || rb->resval.rstring == nullptr) continue;
        ads_name linked = {0, 0};
        // A handle without an entity does not end the search, the next one of the entry is tried.
        if (acdbHandEnt(rb->resval.rstring, linked) != RTNORM) continue;
        RbChain data(acdbEntGet(linked));
        if (!data) continue;  // erased
        element3d[0] = linked[0];
        element3d[1] = linked[1];
        return RTNORM;
    }
    return RTERROR;
}

int get_Hoehe(const ads_name ent, double* first, double* second) {
    ads_name element = {ent[0], ent[1]};
    ads_name linked = {0, 0};
    if (get_3dobj(ent, linked) == RTNORM) {
        element[0] = linked[0];
        element[1] = linked[1];
    }
    RbChain list(acdbEntGet(element));
    if (!list) return RTERROR;
    *first = *second = 0.0;
    // The type stays at this value when none is determined, and both heights then remain 0.
    int type = EED_NO_TYPE;
    (void)get_TYPE(element, &type);
    if (type == EED_LINE || type == EED_POLYLINE) {
        // Group 39 is left out of the data when the thickness is 0, so a missing item is a valid
        // case.
        const resbuf* thickness = findGroup(list.get(), 39);
        *first = *second = thickness != nullptr ? thickness->resval.rreal : 0.0;
    } else if (type == EED_FACE) {
        // Groups 10 to 13 are the face's four corners. With corner 1 at (0,0,0) and corner 4 at
        // (0,0,2.5) the first height is 2.5.
        const resbuf* c1 = findGroup(list.get(), 10);
        const resbuf* c2 = findGroup(list.get(), 11);
        const resbuf* c3 = findGroup(list.get(), 12);
        const resbuf* c4 = findGroup(list.get(), 13);
        if (c1 == nullptr || c2 == nullptr || c3 == nullptr || c4 == nullptr) return RTERROR;
        *first = distance(c1->resval.rpoint, c4->resval.rpoint);
        *second = distance(c2->resval.rpoint, c3->resval.rpoint);
    }
    return RTNORM;
}
