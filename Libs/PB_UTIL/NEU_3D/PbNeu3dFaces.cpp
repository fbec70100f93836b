// The vertical faces of 2D elements: made over a line or a segment, or made anew for an old face
// that had no 2D element, and linked with their element by "3D" and "3D_REF" entries.
#include "MyEntityAccess.h"
#include "MyTrans.h"
#include "PbEedLists.h"
#include "PbEntityCreate.h"
#include "PbEntityKinds.h"
#include "PbHandLists.h"
#include "PbNeu3d.h"
#include "PbObjectChange.h"
#include "PbObjectRead.h"
#include "ZubTestLayer.h"
#include "acedads.h"
#include "detail/ZubCheck.h"
#include "detail/ZubScopedChain.h"

namespace {

using RbChain = zub::detail::ScopedChain;
constexpr int kByLayer = 1234;
constexpr int kHandleSize = 20;

int appendEntry(const ads_name ent, const ACHAR* name, const ACHAR* handle) {
    resbuf* entry = acutBuildList(1002, L"{", 1000, name, 1005, handle, 1002, L"}", RTNONE);
    if (!ZUB_CHECK(entry != nullptr)) return RTERROR;
    return pb_appand_eeds_to_objekt(ent, &entry);
}

// The element names the face in its "3D" list (a list it has already gets the face as its only
// handle unless `append`), the face names the element in a "3D_REF" entry.
int linkFace(const ads_name element, const ads_name face, bool append) {
    ACHAR faceHandle[kHandleSize] = {};
    ACHAR elementHandle[kHandleSize] = {};
    if (pb_get_handle(face, faceHandle) != RTNORM || pb_get_handle(element, elementHandle) != RTNORM)
        return RTERROR;
    const bool hasList = !append && pb_list_name_exist(element, L"3D") == RTNORM;
    const int listed =
        hasList ? pb_set_3d_handle(element, faceHandle) : appendEntry(element, L"3D", faceHandle);
    if (listed != RTNORM) return RTERROR;
    return appendEntry(face, L"3D_REF", elementHandle);
}

// The drawing's last entity, which the creator just made.
bool lastMade(ads_name made) { return ZUB_CHECK(acdbEntLast(made) == RTNORM); }

}  // namespace

int pb_make_3d_face_of_line(const ads_name line, ads_name face, double height) {
    if (pb_get_el_of_enti(line) != 1) return RTERROR;
    ads_point start, end;
    if (pb_read_ap_ep_line(line, start, end) != RTNORM) return RTERROR;
    ACHAR layer[kMyNameBufferSize] = {};
    if (get_Layer(line, layer) != RTNORM) return RTERROR;
    ACHAR faceLayer[kMyNameBufferSize] = {};
    pb_element_layer_name(layer, L'3', faceLayer, kMyNameBufferSize);
    ZUB_CHECK(test_layer(faceLayer, 0) == RTNORM);
    int flags = -1;
    if (pb_get_face_edge_flags(line, &flags) != RTNORM) flags = -1;
    if (!ZUB_CHECK(pb_make_v_face(start, end, height, flags, faceLayer) == RTNORM)) return RTERROR;
    if (!lastMade(face)) return RTERROR;
    return linkFace(line, face, false);
}

int pb_make_3d_face_of_segment(const ads_name element, const ads_point p1, const ads_point p2, ads_name face,
                               double topZ) {
    const ads_point top2 = {p2[0], p2[1], topZ};
    const ads_point top1 = {p1[0], p1[1], topZ};
    // Only the top edge stays visible.
    if (pb_make_face(p1, p2, top2, top1, 11, kByLayer) != RTNORM) return RTERROR;
    if (!lastMade(face)) return RTERROR;
    return linkFace(element, face, false);
}

int pb_convert_old_face(ads_name face, double topZ) {
    RbChain data(My_entgetx(face));
    if (data == nullptr) return RTERROR;
    ads_point c10, c11, c12, c13;
    if (pb_read_points_face(face, c10, c11, c12, c13) != RTNORM) return RTERROR;
    // The corners are stored in the world; the creators take them in the current UCS.
    for (double* corner : {c10, c11, c12, c13}) trans_WCS_UCS(corner);
    int flags = -1;
    if (pb_get_face_edge_flags(face, &flags) != RTNORM) flags = -1;
    // The old element data after the application name moves to the new line.
    RbChain kept;
    if (resbuf* after = pb_search_stelle_after_reg_app(data.get()); after != nullptr) {
        resbuf* before = pb_get_rb_predecessor(data.get(), after);
        if (before != nullptr) {
            before->rbnext = nullptr;
            kept.reset(after);
        }
    }
    c12[2] = topZ;
    c13[2] = topZ;
    // The replacement is made before the old face goes, so a failure loses nothing.
    ads_name newFace, newLine;
    if (pb_make_face(c10, c11, c12, c13, flags, kByLayer) != RTNORM || !lastMade(newFace)) return RTERROR;
    if (pb_make_line(c10, c11, kByLayer) != RTNORM || !lastMade(newLine)) {
        acdbEntDel(newFace);
        return RTERROR;
    }
    if (!ZUB_CHECK(acdbEntDel(face) == RTNORM)) {
        acdbEntDel(newLine);
        acdbEntDel(newFace);
        return RTERROR;
    }
    face[0] = newLine[0];
    face[1] = newLine[1];
    bool done = true;
    if (kept) {
        resbuf* items = kept.release();
        done = pb_appand_eeds_to_objekt(newLine, &items) == RTNORM;
    }
    done = pb_change_ohight_from_obj(newLine, 0.0) == RTNORM && done;
    done = pb_change_layer_to_2d(newLine) == RTNORM && done;
    done = pb_change_layer_to_3d(newFace) == RTNORM && done;
    return linkFace(newLine, newFace, true) == RTNORM && done ? RTNORM : RTERROR;
}
