// Wall lines moved with their faces, the "3D" list's handles and the edge flags of a new face.
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <numbers>

#include "MyEntityAccess.h"
#include "MyPointHelpers.h"
#include "PbEedLists.h"
#include "PbEntityKinds.h"
#include "PbElementGeometry.h"
#include "PbNeu3d.h"
#include "PbObjectChange.h"
#include "PbObjectRead.h"
#include "PbSets.h"
#include "PbStructLists.h"
#include "acedads.h"
#include "acedprint.h"
#include "acedss.h"
#include "detail/ZubCheck.h"
#include "detail/ZubScopedChain.h"
#include "detail/ZubTolerance.h"

namespace {

using RbChain = zub::detail::ScopedChain;
using zub::detail::kTolerance;

double plan(const ads_point a, const ads_point b) { return std::hypot(b[0] - a[0], b[1] - a[1]); }

// The directions from A to B and from A to P agree or are opposite; P at A counts.
bool onLineThrough(const ads_point a, const ads_point b, const ads_point p) {
    if (plan(a, p) < kTolerance) return true;
    const double difference = std::fabs(My_angle(a, b) - My_angle(a, p));
    const double pi = std::numbers::pi;
    // Directions just either side of angle zero point the same way but differ by nearly 2 pi,
    // hence the third test. The tolerance applies to radians here, not to a length.
    return difference < kTolerance || std::fabs(difference - pi) < kTolerance ||
           std::fabs(difference - 2.0 * pi) < kTolerance;
}

// P on the segment A B in the plan: at an end, or the two parts adding up to the whole.
bool onSegment(const ads_point a, const ads_point b, const ads_point p) {
    if (plan(a, p) < kTolerance || plan(b, p) < kTolerance) return true;
    // With A at 0, B at 10 and P at 4 the parts give 4 + 6 - 10 = 0; with P at 12 they give 12 + 2
    // - 10 = 4, so P is outside.
    return std::fabs(plan(a, p) + plan(p, b) - plan(a, b)) < kTolerance;
}

// The base points of a LINE (10, 11) or 3DFACE (corners 10, 11).
bool basePoints(const ads_name element, ads_point start, ads_point end) {
    const int kind = pb_get_el_of_enti(element);
    if (kind == 1) return pb_read_ap_ep_line(element, start, end) == RTNORM;
    if (kind != 6) return false;
    ads_point c12, c13;
    return pb_read_points_face(element, start, end, c12, c13) == RTNORM;
}

// Frees the items between `before` and `closing` and links the two.
void cutBetween(resbuf* before, resbuf* closing) {
    resbuf* cut = before->rbnext;
    if (cut == closing) return;
    // The closing item must follow `before` in the same chain, or this walk would run off the end.
    // Ending the cut part with null keeps acutRelRb from freeing the closing item and what comes
    // after it.
    resbuf* last = cut;
    while (last->rbnext != closing) last = last->rbnext;
    last->rbnext = nullptr;
    before->rbnext = closing;
    acutRelRb(cut);
}

bool isOpeningItem(const resbuf* item) {
    return item != nullptr && item->restype == 1002 && std::wcscmp(item->resval.rstring, L"{") == 0;
}

// The first "{" whose run of group-1000 names holds one matching the pattern; its name item.
resbuf* listNamed(resbuf* chain, const ACHAR* pattern) {
    for (resbuf* at = chain; at != nullptr; at = at->rbnext) {
        if (!isOpeningItem(at)) continue;
        // The run ends at the first item of another type, so names behind a handle or number are
        // not looked at.
        for (resbuf* name = at->rbnext; name != nullptr && name->restype == 1000; name = name->rbnext)
            if (acutWcMatch(name->resval.rstring, pattern) == RTNORM) return name;
    }
    return nullptr;
}

// 8 (or 2) when a collinear LINE on an "O" layer other than the line touches the point.
int touchValue(const ads_name line, const ads_point point, int value, bool* failed) {
    ads_name set = {0, 0};
    pb_get_set_at_point(point, 0.001, L"", set);
    Adesk::Int32 length = 0;
    if (!ZUB_CHECK(acedSSLength(set, &length) == RTNORM)) {
        *failed = true;
        length = 0;
    }
    int result = 0;
    // The first hit ends the search, so an end counts once however many lines touch it.
    for (Adesk::Int32 i = 0; i < length && result == 0; ++i) {
        ads_name member;
        if (!ZUB_CHECK(acedSSName(set, i, member) == RTNORM)) {
            *failed = true;
            break;
        }
        ACHAR layer[kMyNameBufferSize] = {};
        if (pb_compare_ename(member, line) == 0 || pb_get_el_of_enti(member) != 1) continue;
        if (get_Layer(member, layer) != RTNORM || (layer[0] != L'O' && layer[0] != L'o')) continue;
        if (pb_elems_collinear(line, member) == RTNORM) result = value;
    }
    acedSSFree(set);
    return result;
}

}  // namespace

int pb_compare_ename(const ads_name a, const ads_name b) { return (a[0] == b[0] && a[1] == b[1]) ? 0 : -1; }

resbuf* pb_get_rb_predecessor(resbuf* head, const resbuf* item) {
    if (head == nullptr || item == head) return nullptr;
    // A null item matches the last link, so the chain's last item comes back.
    for (resbuf* at = head; at != nullptr; at = at->rbnext)
        if (at->rbnext == item) return at;
    return nullptr;
}

int pb_elems_collinear(const ads_name first, const ads_name second) {
    ads_point a, b, c, d;
    if (!basePoints(first, a, b) || !basePoints(second, c, d)) return RTERROR;
    if (plan(a, b) < kTolerance) return RTERROR;
    return (onLineThrough(a, b, c) && onLineThrough(a, b, d)) ? RTNORM : RTERROR;
}

int pb_get_face_edge_flags(const ads_name line, int* flags) {
    ads_point start, end;
    if (pb_get_points_elem(line, start, end) != RTNORM) return RTERROR;
    bool failed = false;
    // These are the 3DFACE bits hiding the fourth and second edge, the upright ones at start and
    // end when the corners run start, end, end top, start top. Touches at both ends give 8 + 2 =
    // 10.
    const int value = touchValue(line, start, 8, &failed) + touchValue(line, end, 2, &failed);
    if (failed) return RTERROR;
    *flags = value;
    return RTNORM;
}

int pb_replace_list_handles(const ACHAR* pattern, const ads_name entity, resbuf* chain) {
    RbChain data(My_entgetx(entity));
    if (!ZUB_CHECK(data != nullptr)) return RTERROR;
    resbuf* name = listNamed(data.get(), pattern);
    // A missing list is no error, but the chain was handed over, so it is freed here.
    if (name == nullptr) {
        if (chain != nullptr) acutRelRb(chain);
        return RTNORM;
    }
    resbuf* before = name;  // the item in front of the first handle
    // Items between the name and the first handle, such as a 1070 number, stay in the list.
    // Without handles the walk stops in front of the closing item.
    while (before->rbnext != nullptr && before->rbnext->restype != 1005 && before->rbnext->restype != 1002)
        before = before->rbnext;
    resbuf* closing = before->rbnext;
    while (closing != nullptr && closing->restype != 1002) closing = closing->rbnext;
    if (closing == nullptr) {
        if (chain != nullptr) acutRelRb(chain);
        return RTNORM;
    }
    if (before->rbnext != closing) {
        cutBetween(before, closing);
        if (!ZUB_CHECK(pb_entmod_check_handles(data.get()) == RTNORM)) {
            if (chain != nullptr) acutRelRb(chain);
            return RTERROR;
        }
        acdbEntUpd(entity);
    }
    if (chain == nullptr) return RTNORM;
    resbuf* last = chain;
    while (last->rbnext != nullptr) last = last->rbnext;
    // The tail is joined to the closing item before the head goes in, so the rest of the data
    // stays linked. From then on the new items belong to the entity's data, whether or not the
    // write succeeds.
    last->rbnext = closing;
    before->rbnext = chain;
    return ZUB_CHECK(pb_entmod_check_handles(data.get()) == RTNORM) ? RTNORM : RTERROR;
}

int pb_set_3d_handle(const ads_name element, const ACHAR* handle) {
    RbChain data(My_entgetx(element));
    if (data == nullptr) return RTERROR;
    resbuf* name = listNamed(data.get(), L"3D");
    if (name == nullptr) return RTERROR;
    resbuf* first = name->rbnext;
    if (first != nullptr && first->restype == 1070) first = first->rbnext;
    // A list without a handle item stays as it is.
    if (first == nullptr || first->restype != 1005) return RTNORM;
    // The copy is made before the old string is freed, so a failed allocation leaves the item
    // whole. It comes from malloc because the item's string is released with free.
    ACHAR* copy = static_cast<ACHAR*>(std::malloc((std::wcslen(handle) + 1) * sizeof(ACHAR)));
    if (!ZUB_CHECK(copy != nullptr)) return RTERROR;
    std::wcscpy(copy, handle);
    std::free(first->resval.rstring);
    first->resval.rstring = copy;
    resbuf* closing = first->rbnext;
    while (closing != nullptr && closing->restype != 1002) closing = closing->rbnext;
    if (closing == nullptr) return RTERROR;
    cutBetween(first, closing);
    if (!ZUB_CHECK(pb_entmod_check_handles(data.get()) == RTNORM)) return RTERROR;
    acdbEntUpd(element);
    return RTNORM;
}

int pb_change_point_line_with_3d(const ads_name line, int side, ads_point point) {
    ads_point a, b;
    if (pb_read_ap_ep_line(line, a, b) != RTNORM) return RTERROR;
    ads_point p = {point[0], point[1], a[2]};
    // True when the point lies between the old ends, false when it extends the line; a and b keep
    // the old ends for the face handling below.
    const bool within = onSegment(a, b, p);
    if (!within && !onLineThrough(a, b, p)) {
        acutPrintf(L"\nPunkte nicht kolinear!");
        return RTERROR;
    }
    // A point already at either end leaves line and faces alone and reports success; the caller's
    // z is then not set.
    if (plan(a, p) < kTolerance || plan(b, p) < kTolerance) return RTNORM;
    const int moved = side == 1 ? pb_change_startpoint_line(line, p) : pb_change_endpoint_line(line, p);
    if (moved != RTNORM) return moved;
    ads_point newA, newB;
    if (pb_read_ap_ep_line(line, newA, newB) != RTNORM) return RTERROR;
    if (pb_list_name_exist(line, L"3D") != RTNORM) return RTNORM;

    LISTE_ENAME* faces = nullptr;
    pb_read_3d_elements(line, &faces);
    resbuf* survivors = nullptr;
    for (const LISTE_ENAME* at = faces; at != nullptr; at = at->next) {
        ads_point c10, c11, t2, t1;
        if (pb_read_points_face(at->name, c10, c11, t2, t1) != RTNORM) continue;
        // The top corners decide: t1 stands over corner 10 and t2 over corner 11. An erased face
        // skips the handle step below and so drops out of the list.
        if (!onSegment(newA, newB, t1) && !onSegment(newA, newB, t2)) {
            acdbEntDel(at->name);
            continue;
        }
        const double h = plan(t1, t2);
        // A top edge without plan length has no slope to follow: the face keeps its heights.
        if (ZUB_CHECK(h >= kTolerance)) {
            const double d = plan(t1, point);
            const double dz = t1[2] - t2[2];
            const bool towardsT2 = std::fabs(My_angle(t1, point) - My_angle(t1, t2)) < kTolerance;
            // With t1 at height 3, t2 at height 2, h 10 and d 4 the point gets 3 - 1 / 10 * 4 =
            // 2.6 towards t2 and 3.4 on the other side. The z is overwritten for each face handled
            // here, so the caller gets the last one.
            point[2] = towardsT2 ? t1[2] - dz / h * d : t1[2] + dz / h * d;
            if (within) {
                // A shortened line moves the corner that now lies outside; at most one does, since
                // faces with both outside were erased above.
                if (!onSegment(newA, newB, t1)) pb_change_point_hight_ver_face_s(at->name, point);
                if (!onSegment(newA, newB, t2)) pb_change_point_hight_ver_face_e(at->name, point);
            } else {
                const bool startKept = plan(newA, a) < kTolerance;
                const bool endKept = plan(newB, b) < kTolerance;
                // An extended line moves corners that stood at its old moving end. When 0 to 10
                // becomes 0 to 12 the start is kept and fixedAway is the old end at 10: a face
                // ending there follows, one from 2 to 6 keeps its place.
                const ads_point& fixedAway = endKept ? a : b;
                if (endKept || startKept) {
                    if (plan(t1, fixedAway) < kTolerance) pb_change_point_hight_ver_face_s(at->name, point);
                    if (plan(t2, fixedAway) < kTolerance) pb_change_point_hight_ver_face_e(at->name, point);
                }
            }
        }
        ACHAR handle[20] = {};
        if (pb_get_handle(at->name, handle) == RTNORM) pb_append_rb_handle_front(&survivors, handle);
    }
    pb_release_liste_ename(&faces);
    // With no face left the chain is null, which empties the list; otherwise the callee takes the
    // chain over.
    return pb_replace_list_handles(L"3D", line, survivors) == RTNORM ? RTNORM : RTERROR;
}
