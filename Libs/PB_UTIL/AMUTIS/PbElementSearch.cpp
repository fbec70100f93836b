// Picks of wall blocks, partial areas and wall lines; searches for walls, floor and storey
// blocks; the cover count of line elements; console helpers.
#include "PbElementSearch.h"

#include <cmath>
#include <cwchar>
#include <string>

#include "PbAllgem.h"
#include "PbAttribLists.h"
#include "PbEedLists.h"
#include "PbElementPredicates.h"
#include "PbEntityKinds.h"
#include "PbHandLists.h"
#include "PbObjectRead.h"
#include "PbPrompts.h"
#include "PbSets.h"
#include "MyEntityAccess.h"
#include "PDB_Error.h"
#include "ZubResString.h"
#include "acedads.h"
#include "acedcmd.h"
#include "acedentsel.h"
#include "acedgraph.h"
#include "acedinput.h"
#include "acedprint.h"
#include "acedsysvar.h"
#include "acedss.h"
#include "detail/ZubCheck.h"
#include "detail/ZubScopedChain.h"

namespace {

// Lets the user pick elements and tells them apart by the record names on the entity, by the first
// letter of the layer and by the entity kind. The single picks and the repeating pick run through
// pickOne, which turns the host's answer into one set of result codes and hands out only an
// accepted entity. Whole-drawing searches go through referencesOf, whose set the caller has to
// free. The visibility count adds weighted hits into a counter owned by the caller. The functions
// share no state apart from a static text buffer in pb_show_value.
constexpr int kCancelled = -5002;
constexpr int kHighlight = 3;
constexpr UINT kMsgNoWallBlock = 30017;

// One matching name is enough; the names are tried in the order given and the search stops at the
// first hit.
bool hasRecord(const ads_name ent, std::initializer_list<const ACHAR*> names) {
    for (const ACHAR* n : names)
        if (pb_list_name_exist(ent, n) == RTNORM) return true;
    return false;
}

// Whether the pick that failed was an empty answer (Enter) rather than a miss.
bool emptyAnswer() {
    // acedEntSel reports a miss and an empty answer with the same status; the host's ERRNO
    // variable tells them apart, 52 standing for the empty answer. It has to be read straight
    // after the pick, before another host call can change it.
    constexpr short kNullResponse = 52;
    resbuf rb{};
    return acedGetVar(L"ERRNO", &rb) == RTNORM && rb.restype == RTSHORT && rb.resval.rint == kNullResponse;
}

// One pick: RTNORM when `accept` takes the entity; 5000 for an empty pick, -5002 for a cancel,
// RTERROR for a miss or an entity not taken.
template <class Accept>
int pickOne(const ACHAR* prompt, ads_name ent, bool highlight, Accept accept) {
    // The pick goes into a local name first, so the caller's `ent` stays as it was on a cancel, a
    // miss or a refused entity.
    ads_name got;
    ads_point at;
    const int status = acedEntSel(prompt, got, at);
    if (status == RTCAN) return kCancelled;
    if (status != RTNORM) return emptyAnswer() ? RTNONE : RTERROR;
    if (!accept(got)) return RTERROR;
    if (highlight) acedRedraw(got, kHighlight);
    pb_copy_entity_p(got, ent);
    return RTNORM;
}

bool layerBegins(const ads_name ent, std::initializer_list<ACHAR> letters) {
    ACHAR layer[kPbLayerBufferSize] = {};
    // An entity whose layer cannot be read counts as lying on none of the wanted layers.
    if (pb_read_layer_from_obj(ent, layer) != RTNORM) return false;
    // Only the first character is compared, and case matters: {L'O', L'M'} takes "O_1" and "M_24"
    // but not "m_24".
    for (const ACHAR l : letters)
        if (layer[0] == l) return true;
    return false;
}

// The references of the block, in a set the caller frees; RTERROR when the selection fails.
int referencesOf(const ACHAR* block, ads_name set) {
    // ScopedChain owns the filter list and has to live until acedSSGet has returned. Group 2 is
    // matched as a wildcard pattern, which is what lets "BODEN*" find every block name with that
    // beginning.
    zub::detail::ScopedChain filter(acutBuildList(RTDXF0, L"INSERT", 2, block, RTNONE));
    // "_X" searches the whole drawing, not only what is on the screen. Finding nothing is reported
    // like a failure, so callers treat any other status than RTNORM as no references.
    return acedSSGet(L"_X", nullptr, nullptr, filter.get(), set);
}

// Adds `weight` to the counter for every parallel wall line at the point.
int countParallelAt(const ads_name ent, const ads_point point, int weight, int* counter) {
    ads_name set;
    if (pb_o_set(set) != RTNORM) return RTERROR;
    pb_ss_lines_at_point(point, 0.001, L"C", set);
    Adesk::Int32 length = 0;
    int status = RTNORM;
    if (!ZUB_CHECK(acedSSLength(set, &length) == RTNORM)) status = RTERROR;
    // The status is part of the loop condition, so a set whose length could not be read is not
    // walked but still reaches the acedSSFree below.
    for (Adesk::Int32 i = 0; status == RTNORM && i < length; ++i) {
        ads_name member;
        if (!ZUB_CHECK(acedSSName(set, i, member) == RTNORM)) {
            status = RTERROR;
            break;
        }
        // The element itself runs through its own end point and would be found there; without this
        // test it would count as its own cover.
        if (entcmp(member, ent) == 0 || pb_get_el_of_enti(member) != PB_LINE) continue;
        if (layerBegins(member, {L'O', L'M'}) && pb_elems_parallel(member, ent) == 0) *counter += weight;
    }
    acedSSFree(set);
    return status;
}

}  // namespace

int pb_select_wall_block(const ACHAR* prompt, ads_name ent) {
    return pickOne(prompt, ent, true, [](const ads_name got) { return hasRecord(got, {L"EINF", L"DOWN"}); });
}

int pb_select_partial_area(const ACHAR* prompt, ads_name ent) {
    return pickOne(prompt, ent, true, [](const ads_name got) { return hasRecord(got, {L"TEILFL"}); });
}

int pb_select_o_layer_or_block(const ACHAR* prompt, ads_name ent) {
    return pickOne(prompt, ent, false, [](const ads_name got) {
        return layerBegins(got, {L'O'}) || pb_get_el_of_enti(got) == PB_INSERT;
    });
}

int pb_select_wall_blocks(const ACHAR* prompt, ads_name set) {
    pb_l_set(set);
    // Only an empty pick or a cancel leaves this loop, apart from a failed add. Blocks collected
    // before a cancel stay in the set although the result is RTERROR.
    for (;;) {
        ads_name got;
        const int status = pickOne(prompt, got, false, [](const ads_name picked) {
            return pb_get_el_of_enti(picked) == PB_INSERT && hasRecord(picked, {L"EINF", L"DOWN"});
        });
        if (status == RTNONE) return RTNORM;
        if (status == kCancelled) return RTERROR;
        if (status != RTNORM) {
            acutPrintf(L"\n%s", ZubLoadResString(kMsgNoWallBlock));
            continue;
        }
        acedRedraw(got, kHighlight);
        if (!ZUB_CHECK(acedSSAdd(got, set, set) == RTNORM)) return RTERROR;
    }
}

int pb_is_info_element(const ads_name ent) {
    if (!hasRecord(ent, {L"SF_INFO", L"OBJ_INF", L"WAND"})) return RTERROR;
    acedRedraw(ent, kHighlight);
    return RTNORM;
}

int pb_search_wall_from_block(const ads_name block, ads_name wall) {
    // "EINF" takes precedence; "DOWN" is read only when the first list yields no entity.
    if (pb_read_hand_list(L"EINF", block, wall) == RTNORM) return RTNORM;
    return pb_read_hand_list(L"DOWN", block, wall) == RTNORM ? RTNORM : RTERROR;
}

int pb_get_floor_blocks(ads_name set) {
    acedSSFree(set);
    // When no reference is found an empty set is created in its place, so the caller gets a set it
    // can measure and free in either case.
    if (referencesOf(L"BODEN*", set) != RTNORM) acedSSAdd(nullptr, nullptr, set);
    return RTNORM;
}

int pb_find_or_insert_block(const ACHAR* block, ads_name ent) {
    // The `selected` flag decides whether there is a set to free at the end; without a selection
    // the length stays 0 and the insertion branch runs.
    ads_name set = {0, 0};
    const bool selected = referencesOf(block, set) == RTNORM;
    Adesk::Int32 length = 0;
    if (selected && acedSSLength(set, &length) != RTNORM) {
        acedSSFree(set);
        return RTERROR;
    }
    int status = RTERROR;
    if (length == 1) {
        status = acedSSName(set, 0, ent) == RTNORM ? RTNORM : RTERROR;
    } else if (length == 0) {
        ads_point at;
        // The steps depend on each other from left to right: INSERT runs only once a point is
        // given, and acdbEntLast is asked only after INSERT succeeded, when the newest entity is
        // the new reference. A cancelled point therefore also ends in the message below.
        if (pb_input_point(L"\nEinfügepunkt Geschoßblock zeigen: ", at, nullptr) == RTNORM &&
            acedCommand(RTSTR, L"_INSERT", RTSTR, block, RT3DPOINT, at, RTREAL, 1.0, RTREAL, 1.0, RTREAL, 0.0,
                        RTNONE) == RTNORM &&
            acdbEntLast(ent) == RTNORM) {
            status = RTNORM;
        } else {
            acutPrintf(L"\nBlock '%s' nicht gefunden!", block);
        }
    } else {
        // Which of them is meant cannot be told: no entity is handed out.
        acutPrintf(L"\nMehr als ein Block '%s' gefunden!", block);
        ent[0] = ent[1] = 0;
    }
    if (selected) acedSSFree(set);
    return status;
}

int pb_insert_block_cmd(const ACHAR* block) {
    const int status = acedCommand(RTSTR, L"_INSERT", RTSTR, block, RTNONE);
    // A call with RTNONE alone cancels the command still waiting for its insertion point. Its
    // result is not looked at; the first call decides.
    acedCommand(RTNONE);
    return status == RTNORM ? RTNORM : RTERROR;
}

int pb_get_room_attribute(const ads_name block, ACHAR* text) {
    text[0] = 0;
    struct_att* list = nullptr;
    // The status is ignored: records appended before a failure are still searched, and an empty
    // list leaves the text empty.
    pb_read_attribs_from_insert(block, &list);
    for (const struct_att* a = list; a != nullptr; a = a->next)
        if (pb_my_strcmp(a->tag, L"ZIMMER") == 0) std::wcscpy(text, a->value);
    pb_free_struct_att(&list);
    return RTNORM;
}

int pb_release_two_string_lists(LISTE_STRING** first, LISTE_STRING** second) {
    if (*first != nullptr) pb_release_liste_string(first);
    if (*second != nullptr) pb_release_liste_string(second);
    return RTNORM;
}

// The counter is added to, not reset, so the caller sets its start value. From 0, an element on an
// "O" layer with one parallel line at the first point and two at the second gives 1 + 8 + 2 * 2 =
// 13. If the second point fails, the hits of the first are already in the counter.
int sichtbarkeit_elem(const ads_name ent, const ads_point first, const ads_point second, int* counter) {
    if (layerBegins(ent, {L'O'})) *counter += 1;
    if (countParallelAt(ent, first, 8, counter) != RTNORM) return RTERROR;
    return countParallelAt(ent, second, 2, counter);
}

int pb_user_break() {
    if (acedUsrBrk() == 0) return RTNORM;
    acutPrintf(L"\nProgramm killed by User");
    return kCancelled;
}

int pb_format_min_sec(double seconds, ACHAR* text) {
    // 125 seconds give floor(2.08) = 2 minutes and a rest of 125 - 120 = 5 seconds.
    const double minutes = std::floor(seconds / 60.0);
    std::swprintf(text, 32, L"%2.0f min %2.0f sec", minutes, seconds - minutes * 60.0);
    return RTNORM;
}

// The kind has to match what the pointer really points to, since the value is read through a cast.
// For an unknown kind the pointer is not read and an empty text is shown.
int pb_show_value(const void* value, int kind) {
    static ACHAR shown[256];
    if (kind == PB_VALUE_TEXT) std::swprintf(shown, 256, L"%ls", static_cast<const ACHAR*>(value));
    else if (kind == PB_VALUE_INT) std::swprintf(shown, 256, L"%i", *static_cast<const int*>(value));
    else if (kind == PB_VALUE_REAL) std::swprintf(shown, 256, L"%f", *static_cast<const double*>(value));
    else shown[0] = 0;
    return PDB_Error(0, L"%s", shown);
}
