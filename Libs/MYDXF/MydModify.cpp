// Wall line ends moved, with their faces following.
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <numbers>

#include "EedEntityHelpers.h"
#include "MyEntityAccess.h"
#include "MyEntityData.h"
#include "MyHandleList.h"
#include "MyPointHelpers.h"
#include "MyTrans.h"
#include "MydWalls.h"
#include "PbNeu3d.h"
#include "ZubAdsResbuf.h"
#include "ZubBindUI.h"
#include "ZubDxfCreate.h"
#include "ZubTestLayer.h"
#include "acedads.h"
#include "detail/ZubCheck.h"
#include "detail/ZubScopedChain.h"
#include "detail/ZubTolerance.h"

namespace {

using RbChain = zub::detail::ScopedChain;
using zub::detail::kTolerance;

// Moves one end of a wall line and brings the linked face along. Every change reads an entity's
// data chain, overwrites groups in it and writes it back with My_entmod, while RbChain holds the
// chain for the scope. The simple moves shift the line first and then the two face corners of that
// end. mod_wline also demands a new point on the line's direction, recomputes a single existing
// face from its old corners, and otherwise puts one newly linked face in place of those listed.
// Points come in UCS coordinates and are converted only when stored.
constexpr double kDefaultFaceHeight = 2.5;
constexpr const ACHAR* kDefaultFaceLayer = L"M_A39";

// The result points into the chain and is valid only as long as the chain lives. The first match
// wins, and an empty chain gives nullptr.
resbuf* group(resbuf* chain, int code) {
    for (; chain != nullptr; chain = chain->rbnext)
        if (chain->restype == code) return chain;
    return nullptr;
}

void setWorld(resbuf* item, const ads_point point) {
    // The conversion works in place, so it is done on a copy; callers go on using their point in
    // UCS coordinates.
    ads_point world = {point[0], point[1], point[2]};
    trans_UCS_WCS(world);
    for (int k = 0; k < 3; ++k) item->resval.rpoint[k] = world[k];
}

int setLinePoint(const ads_point point, const ads_name line, int code) {
    RbChain data(My_entgetx(line));
    resbuf* item = data ? group(data.get(), code) : nullptr;
    if (!ZUB_CHECK(item != nullptr)) return RTERROR;
    setWorld(item, point);
    return My_entmod(data.get());
}

void raised(const ads_point p, double height, ads_point out) {
    out[0] = p[0];
    out[1] = p[1];
    out[2] = p[2] + height;
}

bool onDirection(const ads_point a, const ads_point b, const ads_point n) {
    const double difference = std::fabs(My_angle(a, b) - My_angle(a, n));
    // A difference of pi lets the new point lie behind A, so the start of a line can be moved
    // outward as well as inward.
    return difference < kTolerance || std::fabs(difference - std::numbers::pi) < kTolerance;
}

// Replaces the line's "3D" entry by one naming only the face, and names the line in the face.
int linkNewFace(resbuf* lineData, const ACHAR* lineHandle, const ads_name face) {
    RbChain faceData(My_entgetx(face));
    ACHAR faceHandle[20] = {};
    if (!ZUB_CHECK(faceData && get_handle_ptr(faceData.get(), faceHandle) == RTNORM)) return RTERROR;
    // The old entry is removed only once the face's handle is known, so a face that cannot be read
    // leaves the line's data as it was.
    pb_remove_3d_entry(lineData);
    if (!ZUB_CHECK(write_3d_ref(lineData, faceHandle, 0) == RTNORM)) return RTERROR;
    if (!ZUB_CHECK(write_3d_ref(faceData.get(), lineHandle, 1) == RTNORM)) return RTERROR;
    // Only the face is stored here. The line's new entry exists just in lineData until the caller
    // writes that chain back.
    return ZUB_CHECK(My_entmod(faceData.get()) == RTNORM) ? RTNORM : RTERROR;
}

// A new face of the height over the line's extent A B, linked with the line.
int replaceFace(resbuf* lineData, const ACHAR* lineHandle, const ads_point a, const ads_point b, double height,
                const ACHAR* layer) {
    ads_point topA, topB;
    raised(a, height, topA);
    raised(b, height, topB);
    if (!ZUB_CHECK(test_layer(layer, 0) == RTNORM)) return RTERROR;
    ads_name face;
    // Bottom start, bottom end, top end, top start: the order that makes groups 10 to 13 match the
    // corner pairs used elsewhere.
    if (!ZUB_CHECK(cr_3dface(a, b, topB, topA, layer, face) == RTNORM)) return RTERROR;
    return linkNewFace(lineData, lineHandle, face);
}

}  // namespace

int set_line_start(const ads_point point, const ads_name line) { return setLinePoint(point, line, 10); }

int set_line_end(const ads_point point, const ads_name line) { return setLinePoint(point, line, 11); }

int set_face_end_corners(const ads_name face, const ads_point bottom, const ads_point top, int atStart) {
    RbChain data(My_entgetx(face));
    resbuf* lower = data ? group(data.get(), atStart ? 10 : 11) : nullptr;
    resbuf* upper = data ? group(data.get(), atStart ? 13 : 12) : nullptr;
    // Both corners must be found before either is changed, so a face lacking one is never half
    // moved.
    if (lower == nullptr || upper == nullptr) return RTERROR;
    setWorld(lower, bottom);
    setWorld(upper, top);
    return My_entmod(data.get());
}

int mod_face_end_at_point(const ads_name line, const ads_point point, int atStart) {
    if (!ArchIsAcadLoaded()) return RTERROR;
    ads_name face;
    if (get_3dobj(line, face) != RTNORM) return RTNORM;
    ads_point top;
    // The top has to be read while the face still has its old corners, because the slope is taken
    // from them.
    if (get_Pans_ob(face, point, top) != RTNORM) return RTERROR;
    const int status = set_face_end_corners(face, point, top, atStart);
    ZUB_CHECK(status == RTNORM);
    return status;
}
int modify_beginofline(const ads_point point, const ads_name line) {
    const int status = set_line_start(point, line);
    if (status == RTNORM) mod_face_end_at_point(line, point, 1);
    return status;
}

int modify_endofline(const ads_point point, const ads_name line) {
    const int status = set_line_end(point, line);
    if (status == RTNORM) mod_face_end_at_point(line, point, 0);
    return status;
}

int set_face_corners(resbuf* face, const ads_point c10, const ads_point c11, const ads_point c12,
                     const ads_point c13) {
    resbuf* items[4] = {group(face, 10), group(face, 11), group(face, 12), group(face, 13)};
    // All four groups are looked up before the first write, so RTERROR leaves the chain unchanged.
    // Only the chain is altered; the caller has to store it with My_entmod.
    for (resbuf* item : items)
        if (item == nullptr) return RTERROR;
    setWorld(items[0], c10);
    setWorld(items[1], c11);
    setWorld(items[2], c12);
    setWorld(items[3], c13);
    return RTNORM;
}

int mod_wline(const ads_name line, const ads_point oldPoint, const ads_point newPoint) {
    int type = EED_NO_TYPE;
    if (!ZUB_CHECK(get_TYPE(line, &type) == RTNORM && type == EED_LINE)) return RTERROR;
    ads_point a, b;
    int status = get_ApEp(line, a, b);
    if (!ZUB_CHECK(status == RTNORM)) return status;
    if (!ZUB_CHECK(onDirection(a, b, newPoint))) return RTERROR;
    // The start is tested first and wins if the old point meets both ends.
    const bool atStart = pcmp(oldPoint, a) == 0;
    if (!ZUB_CHECK(atStart || pcmp(oldPoint, b) == 0)) return RTERROR;
    // Moving an end onto the other one would leave a line without length or direction.
    if (!ZUB_CHECK(pcmp(newPoint, atStart ? b : a) != 0)) return RTERROR;

    // The old face's corners, before the move changes them.
    ads_name firstFace = {0, 0};
    ads_point c10 = {}, c11 = {}, c12 = {}, c13 = {};
    const bool hadFace = get_3dobj(line, firstFace) == RTNORM &&
                         get_points_of_face(firstFace, c10, c11, c12, c13) == RTNORM;

    // This may already move the face's end as well, which is why the corners were saved above and
    // not read afterwards.
    status = atStart ? modify_beginofline(newPoint, line) : modify_endofline(newPoint, line);
    if (!ZUB_CHECK(status == RTNORM)) return status;

    hanlist* handles = nullptr;
    get_3dhandles(line, &handles);
    // A line with no listed face is finished once it has moved. From here on the handle list is
    // owned here and must be freed on each way out.
    if (handles == nullptr) return RTNORM;
    int count = 0;
    for (const hanlist* h = handles; h != nullptr; h = h->next) ++count;

    // Read after the move, so that writing this chain back at the end does not restore the old end
    // point.
    RbChain lineData(My_entgetx(line));
    ACHAR lineHandle[20] = {};
    if (!ZUB_CHECK(lineData && get_handle_ptr(lineData.get(), lineHandle) == RTNORM)) {
        free_HANLIST(&handles);
        return RTERROR;
    }
    // A and B now hold the moved extent; the face is built over these.
    get_ApEp(line, a, b);
    ads_name face;
    const bool single = count == 1;
    // face is filled only when this is true. A single handle whose entity is gone falls through to
    // a new face with the default height and layer.
    const bool singleExists = single && My_handent(handles->handle, face) == RTNORM;
    if (singleExists) {
        free_HANLIST(&handles);
        RbChain faceData(My_entgetx(face));
        if (!faceData || !hadFace) return RTERROR;
        ads_point topN, topA, topB;
        // The saved corners are passed as start bottom, start top, end bottom, end top. For a wall
        // of length 4 with heights 2 and 3 whose end moves out to 6, the share is 6 * 1 / 4 = 1.5
        // and the new end height 3.5.
        if (face_interpolation(c10, c13, c11, c12, newPoint, topN) != RTNORM ||
            face_interpolation(c10, c13, c11, c12, a, topA) != RTNORM ||
            face_interpolation(c10, c13, c11, c12, b, topB) != RTNORM)
            return RTERROR;
        // The moved end takes the new point and its top; the other end keeps its place and gets
        // its top from the old edge.
        status = atStart ? set_face_corners(faceData.get(), newPoint, b, topB, topN)
                         : set_face_corners(faceData.get(), a, newPoint, topN, topA);
        if (!ZUB_CHECK(status == RTNORM)) return status;
        status = My_entmod(faceData.get());
        ZUB_CHECK(status == RTNORM);
        return status;
    }

    double height = kDefaultFaceHeight;
    ACHAR layer[kZubLayerNameLimit] = {};
    std::wcscpy(layer, kDefaultFaceLayer);
    if (!single) {
        bool found = false;
        // Every listed entity that still exists is deleted, and the first of them supplies height
        // and layer. The height is that of its start upright, so the new face is equally high at
        // both ends even if the old one sloped.
        for (const hanlist* h = handles; h != nullptr; h = h->next) {
            ads_name listed;
            if (My_handent(h->handle, listed) != RTNORM) continue;
            if (!found) {
                RbChain faceData(My_entgetx(listed));
                // The status can be ignored, since a face without readable corners yields 2.5, the
                // same as the default.
                get_face_height(a, b, faceData.get(), &height);
                ACHAR* faceLayer = nullptr;
                if (get_layer_ptr(faceData.get(), &faceLayer) == RTNORM && faceLayer != nullptr) {
                    // Copying at most one character less than the size leaves the last element
                    // untouched as the terminator.
                    std::wcsncpy(layer, faceLayer, kZubLayerNameLimit - 1);
                    std::free(faceLayer);
                }
                found = true;
            }
            ZUB_CHECK(acdbEntDel(listed) == RTNORM);
        }
    }
    free_HANLIST(&handles);
    // This draws and stores the face but changes the line's entry only in memory; the My_entmod
    // that follows makes the link last in the line.
    status = replaceFace(lineData.get(), lineHandle, a, b, height, layer);
    if (status != RTNORM) return status;
    status = My_entmod(lineData.get());
    ZUB_CHECK(status == RTNORM);
    return status;
}
