// Readers of entity lists: face corners, layer, type, end points, handle, first bulge and the
// typed copy of one group.
#include <cstdlib>
#include <cwchar>
#include <memory>

#include "MyEntityAccess.h"
#include "MyText.h"
#include "MyTrans.h"
#include "PDB_Error.h"
#include "acedads.h"
#include "detail/ZubCheck.h"
#include "detail/ZubScopedChain.h"

namespace {

using RbChain = zub::detail::ScopedChain;

// Stands for "no name matched" in get_Etyp_ptr. It must differ from EED_LINE, EED_FACE and
// EED_POLYLINE, because that function reads its result off this value.
constexpr int kNoListType = 666;
constexpr std::size_t kHandleBufferSize = 20;

// The search begins at the given item itself, so a found item can be passed in again to look
// further on. The result points into the list and must not outlive it; a null list gives null.
const resbuf* findGroup(const resbuf* rb, int code) {
    for (; rb != nullptr; rb = rb->rbnext)
        if (rb->restype == code) return rb;
    return nullptr;
}

bool isText(const resbuf* rb, const ACHAR* text) {
    return rb != nullptr && rb->resval.rstring != nullptr && std::wcscmp(rb->resval.rstring, text) == 0;
}

// A text on the host's heap, freed when the holder goes.
struct FreeText {
    void operator()(ACHAR* text) const { std::free(text); }
};
using HeapText = std::unique_ptr<ACHAR, FreeText>;

void copyPoint(const double* from, ads_point to) {
    for (int i = 0; i < 3; ++i) to[i] = from[i];
}

// The type read_dxf gives a group, 0 for a group of no class it knows.
short classOf(int code) {
    if (code == -1) return RTENAME;
    if (code == 0 || code == 2 || code == 3 || code == 5 || code == 8) return RTSTR;
    if ((code >= 10 && code <= 18) || code == 210) return RT3DPOINT;
    if ((code >= 39 && code <= 43) || code == 50 || code == 52 || code == 53) return RTREAL;
    if (code == 62 || code == 66 || code == 70) return RTSHORT;
    return 0;
}

}  // namespace

// Mind the argument order: group 13 goes to the second argument here, but to the third in
// get_facepts.
int get_fpts(const resbuf* face, ads_point corner1, ads_point corner4, ads_point corner2, ads_point corner3) {
    const resbuf* type = findGroup(face, 0);
    ZubInternalError(isText(type, L"3DFACE") ? 1 : 0, __FILE__, __LINE__);
    double* const byGroup[4] = {corner1, corner2, corner3, corner4};
    bool last = false;
    for (const resbuf* rb = face; rb != nullptr && !last; rb = rb->rbnext) {
        if (rb->restype < 10 || rb->restype > 13) continue;
        copyPoint(rb->resval.rpoint, byGroup[rb->restype - 10]);
        // The scan stops at group 13, so groups 10 to 12 must come before it in the list.
        last = rb->restype == 13;
    }
    for (double* corner : byGroup) trans_WCS_UCS(corner);
    return last ? RTNORM : RTERROR;
}

// Unlike get_fpts it scans the whole list, so the corner groups may come in any sequence, and
// RTNORM needs all four.
int get_facepts(const ads_name face, ads_point corner1, ads_point corner2, ads_point corner4, ads_point corner3) {
    RbChain list(acdbEntGet(face));
    if (!ZUB_CHECK(list)) return RTERROR;
    double* const byGroup[4] = {corner1, corner2, corner3, corner4};
    int met = 0;
    for (const resbuf* rb = list.get(); rb != nullptr; rb = rb->rbnext) {
        if (rb->restype < 10 || rb->restype > 13) continue;
        copyPoint(rb->resval.rpoint, byGroup[rb->restype - 10]);
        // Group 10 sets the bit 1 and group 13 the bit 8; all four give 1 + 2 + 4 + 8 = 15, the
        // 0xF tested below.
        met |= 1 << (rb->restype - 10);
    }
    for (double* corner : byGroup) trans_WCS_UCS(corner);
    if (!ZUB_CHECK(met == 0xF)) return RTERROR;
    return RTNORM;
}

// The layer name is a heap copy from Mystrsave which the caller must release with std::free; after
// RTERROR the pointer is null.
int get_layer_ptr(const resbuf* list, ACHAR** layer) {
    *layer = nullptr;
    const resbuf* group = findGroup(list, 8);
    if (group == nullptr || group->resval.rstring == nullptr) return RTERROR;
    *layer = Mystrsave(group->resval.rstring);
    return *layer != nullptr ? RTNORM : RTERROR;
}

// Names must match exactly: L"LWPOLYLINE" is not L"POLYLINE", so it leaves kNoListType in the type
// and gives RTERROR.
int get_Etyp_ptr(const resbuf* list, int* type) {
    *type = kNoListType;
    const resbuf* group = findGroup(list, 0);
    if (isText(group, L"LINE")) *type = EED_LINE;
    else if (isText(group, L"3DFACE")) *type = EED_FACE;
    else if (isText(group, L"POLYLINE")) *type = EED_POLYLINE;
    return *type == kNoListType ? RTERROR : RTNORM;
}

int get_ApEp_ptr(const resbuf* list, ads_point start, ads_point end) {
    if (!ZUB_CHECK(list != nullptr)) return RTERROR;
    resbuf type{};
    if (!ZUB_CHECK(read_dxf(list, 0, &type) == RTNORM && type.restype == RTSTR)) return RTERROR;
    // read_dxf handed over a heap copy; the holder frees it on each return below.
    const HeapText name(type.resval.rstring);
    if (std::wcscmp(name.get(), L"POLYLINE") == 0) {
        // The end points of a POLYLINE lie in its vertex entities and not in this list, so
        // get_ApEp fetches them by entity name; the list must therefore contain group -1.
        resbuf entity{};
        if (!ZUB_CHECK(read_dxf(list, -1, &entity) == RTNORM)) return RTERROR;
        return get_ApEp(entity.resval.rlname, start, end);
    }
    if (!ZUB_CHECK(std::wcscmp(name.get(), L"LINE") == 0 || std::wcscmp(name.get(), L"3DFACE") == 0)) return RTERROR;
    const resbuf* first = findGroup(list, 10);
    // Group 11 is sought from the group 10 item onwards. Without group 10 the second pointer is
    // null too, so the one test below covers both.
    const resbuf* second = first ? findGroup(first, 11) : nullptr;
    if (second == nullptr) return RTERROR;
    copyPoint(first->resval.rpoint, start);
    copyPoint(second->resval.rpoint, end);
    return RTNORM;
}

int get_handle_ptr(const resbuf* list, ACHAR* handle) {
    const resbuf* group = findGroup(list, 5);
    // The limit counts the terminator: 19 characters fit, 20 are refused, and the caller's buffer
    // must have room for 20.
    if (group == nullptr || group->resval.rstring == nullptr || std::wcslen(group->resval.rstring) >= kHandleBufferSize)
        return RTERROR;
    std::wcscpy(handle, group->resval.rstring);
    return RTNORM;
}

int get_first_bulge_ptr(const resbuf* list, double* bulge) {
    if (list == nullptr || list->restype != -1 || list->rbnext == nullptr || list->rbnext->restype != 0 ||
        !isText(list->rbnext, L"POLYLINE"))
        return RTERROR;
    ads_name vertex;
    if (!ZUB_CHECK(acdbEntNext(list->resval.rlname, vertex) == RTNORM)) return RTERROR;
    RbChain data(acdbEntGet(vertex));
    // Without a group 42 the result is still RTNORM and the caller's value stays as it was.
    if (const resbuf* group = findGroup(data.get(), 42)) *bulge = group->resval.rreal;
    return RTNORM;
}

// Copies the first item of the group and sets its type from classOf. A string result is a new heap
// copy owned by the caller, to be released with std::free. On RTERROR restype stays kMyNoItemType.
int read_dxf(const resbuf* list, int code, resbuf* result) {
    result->restype = kMyNoItemType;
    if (!ZUB_CHECK(list != nullptr)) return RTERROR;
    const short type = classOf(code);
    if (type == 0) return RTERROR;
    const resbuf* item = findGroup(list, code);
    if (item == nullptr) return RTERROR;
    result->restype = type;
    switch (type) {
    case RTENAME:
        result->resval.rlname[0] = item->resval.rlname[0];
        result->resval.rlname[1] = item->resval.rlname[1];
        break;
    case RTSTR: result->resval.rstring = Mystrsave(item->resval.rstring); break;
    case RT3DPOINT: copyPoint(item->resval.rpoint, result->resval.rpoint); break;
    case RTREAL: result->resval.rreal = item->resval.rreal; break;
    default: result->resval.rint = item->resval.rint; break;
    }
    return RTNORM;
}
