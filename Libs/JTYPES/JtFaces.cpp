// The 3D faces named by a 2D element and the record of a 2D line.
#include <cstdlib>
#include <cwchar>

#include "EedEntityHelpers.h"
#include "JtLists.h"
#include "MyEntityAccess.h"
#include "MyText.h"
#include "MyTrans.h"
#include "PDB_Error.h"
#include "acedads.h"
#include "detail/ZubCheck.h"
#include "detail/ZubScopedChain.h"

namespace {

using RbChain = zub::detail::ScopedChain;

// The new record goes to the end of the list. calloc zeroes it, so next is null and the corners of
// a polyline stay at zero. A failed read is reported, but the record is still appended with what
// could be read.
void appendFace(FDATA** list, const ads_name face) {
    auto* record = static_cast<FDATA*>(std::calloc(1, sizeof(FDATA)));
    if (!ZUB_CHECK(record != nullptr)) {
        PDB_Error(0, L"Out of memory");
        return;
    }
    RbChain data(My_entgetx(face));
    ZUB_CHECK(data != nullptr);
    record->face[0] = face[0];
    record->face[1] = face[1];
    record->mark = 1;
    ZUB_CHECK(get_layer_ptr(data.get(), &record->layer) == RTNORM);
    // Starting from 666 means that the corners are still read when get_Etyp_ptr stores no type;
    // only a polyline is left out.
    int type = 666;
    get_Etyp_ptr(data.get(), &type);
    if (data != nullptr && type != EED_POLYLINE)
        ZUB_CHECK(get_fpts(data.get(), record->corner1, record->corner4, record->corner2, record->corner3) == RTNORM);
    std::wcscpy(record->handle2d, L"0");
    ACHAR handle[20] = L"0";
    if (data != nullptr && get_3dref_ptr(data.get(), handle) == RTNORM) {
        std::wcsncpy(record->handle2d, handle, 19);
        record->handle2d[19] = L'\0';
        // When the handle leads to no entity, element2d becomes null while handle2d keeps the text
        // that was read.
        if (My_handent(handle, record->element2d) != RTNORM) record->element2d[0] = record->element2d[1] = 0;
    }
    FDATA** tail = list;
    while (*tail != nullptr) tail = &(*tail)->next;
    *tail = record;
}

}  // namespace

void free_FDATALIST(FDATA** list) {
    while (*list != nullptr) {
        FDATA* next = (*list)->next;
        std::free((*list)->layer);
        std::free(*list);
        *list = next;
    }
}

// Looks for the "3D" text, skips one 1070 group if it follows, and then takes the run of 1005
// handles. For 1000 "3D", 1005 A, 1005 B, 1002 "}" it appends A and B, and the 1002 ends it with
// RTNORM. Without a "3D" text the result is RTERROR. Records appended before a chain breaks off
// stay in the list and remain the caller's to free.
int get_3dobjects(const resbuf* data, FDATA** list) {
    if (data == nullptr) return RTERROR;
    const resbuf* at = data;
    while (at != nullptr && !(at->restype == 1000 && std::wcscmp(at->resval.rstring, L"3D") == 0)) at = at->rbnext;
    if (at == nullptr) return RTERROR;
    at = at->rbnext;
    if (at != nullptr && at->restype == 1070) at = at->rbnext;
    for (; at != nullptr; at = at->rbnext) {
        if (at->restype != 1005) return RTNORM;
        ads_name face;
        if (My_handent(at->resval.rstring, face) == RTNORM) appendFace(list, face);
    }
    return RTERROR;
}

int get_en2d_data(const ads_name entity, EN2D** record) {
    *record = nullptr;
    RbChain data(My_entgetx(entity));
    if (!ZUB_CHECK(data != nullptr)) return RTERROR;
    const resbuf *handle = nullptr, *layer = nullptr, *start = nullptr, *end = nullptr;
    int taken = 0;
    // Five groups are needed: the type, 5, 8, 10 and 11. The count ends the loop as soon as all
    // are found, so the rest of the chain is not searched.
    for (const resbuf* at = data.get(); at != nullptr && taken < 5; at = at->rbnext) {
        const resbuf** slot = nullptr;
        switch (at->restype) {
            case 0:
                if (std::wcscmp(at->resval.rstring, L"LINE") != 0) return RTERROR;
                ++taken;
                continue;
            case 5: slot = &handle; break;
            case 8: slot = &layer; break;
            case 10: slot = &start; break;
            case 11: slot = &end; break;
            default: continue;
        }
        // Only the first group of a code is kept and counted; a repeat cannot stand in for a
        // missing one.
        if (*slot == nullptr) {
            *slot = at;
            ++taken;
        }
    }
    if (taken < 5) return RTERROR;
    auto* made = static_cast<EN2D*>(std::calloc(1, sizeof(EN2D)));
    if (!ZUB_CHECK(made != nullptr)) return RTERROR;
    made->entity[0] = entity[0];
    made->entity[1] = entity[1];
    std::wcsncpy(made->handle, handle->resval.rstring, 19);
    made->handle[19] = L'\0';
    for (int k = 0; k < 3; ++k) {
        made->start[k] = start->resval.rpoint[k];
        made->end[k] = end->resval.rpoint[k];
    }
    // Only the copies in the record are converted; the chain keeps the points as they were read.
    trans_WCS_UCS(made->start);
    trans_WCS_UCS(made->end);
    made->layer = Mystrsave(layer->resval.rstring);
    // The record takes over the chain here, and free_en2d_data releases it later.
    made->data = data.release();
    *record = made;
    return RTNORM;
}

void free_en2d_data(EN2D** record) {
    if (record == nullptr || *record == nullptr) return;
    std::free((*record)->layer);
    if ((*record)->data != nullptr) acutRelRb((*record)->data);
    std::free(*record);
    *record = nullptr;
}
