// Selection sets of 2D elements and their 3D twins: filtered for conversion, faces replaced by
// their 2D elements, and the wall line that meets an element.
#include <cwchar>

#include "MyEntityAccess.h"
#include "PbEedLists.h"
#include "PbEntityKinds.h"
#include "PbElementSearch.h"
#include "PbNeu3d.h"
#include "PbSets.h"
#include "acedads.h"
#include "acedentsel.h"
#include "acedprint.h"
#include "acedss.h"
#include "detail/ZubCheck.h"

namespace {

// These numbers must match what pb_get_el_of_enti returns.
constexpr int kLine = 1, kPolyline = 2, kFace = 6, kLwPolyline = 13;

bool startsWith(const ACHAR* text, const ACHAR* prefix) {
    return std::wcsncmp(text, prefix, std::wcslen(prefix)) == 0;
}

// Whether the member leaves the set of elements that can get 3D elements.
bool cannotGet3d(const ads_name member, int flag) {
    const int kind = pb_get_el_of_enti(member);
    // Lightweight polylines leave here too, although pb_entsel_wall_elem accepts them. Faces pass
    // this test; walkSet has already replaced those with a 2D element.
    if (kind != kLine && kind != kPolyline && kind != kFace) return true;
    ACHAR layer[kMyNameBufferSize] = {};
    if (get_Layer(member, layer) != RTNORM) return true;
    if (kind == kPolyline && std::wcslen(layer) >= 4 && layer[2] == L'3') return true;
    if (layer[0] != L'M' && layer[0] != L'O') return true;
    ACHAR wallList[64] = {};
    // Just the status counts; the list read into the buffer is not used. A flag other than 0 skips
    // the wall list test.
    if (flag == 0 && pb_wl_in_obj(wallList, member) != RTNORM) return true;
    if (startsWith(layer, L"OB")) return true;
    return pb_list_name_exist(member, L"3D_REF") == RTNORM;
}

void turnBar(Adesk::Int32 i) {
    static const ACHAR kBar[] = {L'/', L'-', L'\\', L'|'};
    // The first call prints without a backspace because there is no earlier bar character to
    // overwrite.
    if (i == 0)
        acutPrintf(L"|");
    else
        acutPrintf(L"\b%c", kBar[i % 4]);
}

// Faces with a 2D element leave the set; their elements go to `gathered` (or, without, back into
// the set itself at its end). Members that `drop` names leave too.
template <class Drop>
int walkSet(ads_name set, ads_name* gathered, bool progress, Drop drop) {
    Adesk::Int32 length = 0;
    if (!ZUB_CHECK(acedSSLength(set, &length) == RTNORM)) return RTERROR;
    for (Adesk::Int32 i = 0; i < length; ++i) {
        if (progress) {
            turnBar(i);
            // A break leaves the set with the removals made so far, and elements gathered until
            // then are not merged back by the callers.
            if (pb_user_break() != RTNORM) return RTERROR;
        }
        ads_name member, element;
        if (!ZUB_CHECK(acedSSName(set, i, member) == RTNORM)) return RTERROR;
        const bool replaced = pb_read_hand_2d_elem_aus_3d(member, element) == RTNORM;
        // A member with a 2D element is replaced without being put to `drop`.
        if (replaced || drop(member)) {
            if (!ZUB_CHECK(acedSSDel(member, set) == RTNORM)) return RTERROR;
            // Deleting moves later members down one place: after index 2 goes, the old 3 is the
            // new 2, so i steps back to 1 and the loop returns to 2.
            --i;
            --length;
            if (replaced) {
                ads_name result;
                if (!ZUB_CHECK(acedSSAdd(element, gathered != nullptr ? *gathered : set, result) == RTNORM))
                    return RTERROR;
                // The element may already be in the set, in which case nothing is added, so the
                // length is read again rather than counted up.
                if (gathered == nullptr && acedSSLength(set, &length) != RTNORM) return RTERROR;
            }
        }
    }
    return RTNORM;
}

}  // namespace

int pb_filter_set_for_3d(ads_name set, int flag) {
    ads_name work;
    if (!ZUB_CHECK(acedSSAdd(nullptr, nullptr, work) == RTNORM)) return RTERROR;
    // Elements gathered from faces are merged after the walk, so cannotGet3d is not asked about
    // them.
    int status = walkSet(set, &work, true, [flag](const ads_name member) { return cannotGet3d(member, flag); });
    if (status == RTNORM) status = ZUB_CHECK(pb_add_set_to_set(work, set) == RTNORM) ? RTNORM : RTERROR;
    acedSSFree(work);
    return status;
}

int pb_replace_3d_by_2d_in_set(ads_name set) {
    ads_name work;
    if (!ZUB_CHECK(acedSSAdd(nullptr, nullptr, work) == RTNORM)) return RTERROR;
    // Nothing is dropped for its own sake here; gathering apart from the set keeps the walk from
    // visiting the added elements.
    int status = walkSet(set, &work, false, [](const ads_name) { return false; });
    if (status == RTNORM) status = ZUB_CHECK(pb_add_set_to_set(work, set) == RTNORM) ? RTNORM : RTERROR;
    acedSSFree(work);
    return status;
}

int pb_filter_set_with_3d(ads_name set) {
    // The 2D elements the faces give way to come at the end and are looked at in turn.
    return walkSet(set, nullptr, false,
                   [](const ads_name member) { return pb_list_name_exist(member, L"3D") != RTNORM; });
}

int pb_change_elem_3d_to_2d(ads_name entity, ads_point point) {
    ads_name element;
    if (pb_read_hand_2d_elem_aus_3d(entity, element) != RTNORM) return RTERROR;
    entity[0] = element[0];
    entity[1] = element[1];
    point[2] = 0.0;
    return RTNORM;
}

int pb_get_connection_wand_elem(const ads_name element, const ads_point point, ads_name result) {
    ads_name near = {0, 0}, walls;
    pb_get_set_at_point(point, 0.001, L"", near);
    if (!ZUB_CHECK(acedSSAdd(nullptr, nullptr, walls) == RTNORM)) {
        acedSSFree(near);
        return RTERROR;
    }
    pb_get_obj_with_layer_to_set(L"M_*", near, walls);
    acedSSFree(near);
    int status = RTERROR;
    ads_name twin;
    if (acedSSMemb(element, walls) == RTNORM) {
        acedSSDel(element, walls);
        // For a face its 2D element must go as well, or it could be returned as the wall that
        // meets its own face.
        if (pb_get_el_of_enti(element) == kFace && pb_read_hand_2d_elem_aus_3d(element, twin) == RTNORM &&
            acedSSMemb(twin, walls) == RTNORM)
            acedSSDel(twin, walls);
    }
    if (pb_replace_3d_by_2d_in_set(walls) == RTNORM) {
        Adesk::Int32 length = 0;
        acedSSLength(walls, &length);
        for (Adesk::Int32 i = 0; i < length && status != RTNORM; ++i) {
            ads_name member;
            if (!ZUB_CHECK(acedSSName(walls, i, member) == RTNORM)) break;
            // The element can be back in the set when its own face was among the walls and gave
            // way to it, so it is compared again.
            if (pb_get_el_of_enti(member) == kLine && pb_compare_ename(member, element) != 0) {
                result[0] = member[0];
                result[1] = member[1];
                status = RTNORM;
            }
        }
    }
    acedSSFree(walls);
    return status;
}

int pb_entsel_elem_2d(const ACHAR* prompt, ads_name entity, ads_point point) {
    const int status = acedEntSel(prompt, entity, point);
    // The status stays that of the pick: a face without a 2D element is handed back as picked,
    // with its z.
    if (status == RTNORM && pb_get_el_of_enti(entity) == kFace) pb_change_elem_3d_to_2d(entity, point);
    return status;
}

int pb_entsel_wall_elem(const ACHAR* prompt, ads_name entity, ads_point point) {
    const int status = acedEntSel(prompt, entity, point);
    if (status == RTCAN) return RTCAN;
    if (status != RTNORM) return RTERROR;
    // The layer tested is that of the picked entity, read before a face gives way to its 2D
    // element.
    ACHAR layer[kMyNameBufferSize] = {};
    if (get_Layer(entity, layer) != RTNORM || (layer[0] != L'M' && layer[0] != L'O' && layer[0] != L'Z'))
        return RTERROR;
    if (pb_get_el_of_enti(entity) == kFace) pb_change_elem_3d_to_2d(entity, point);
    const int kind = pb_get_el_of_enti(entity);
    // A face that found no 2D element is still a face here and gives RTERROR, with entity and
    // point already filled by the pick.
    return (kind == kLine || kind == kPolyline || kind == kLwPolyline) ? RTNORM : RTERROR;
}
