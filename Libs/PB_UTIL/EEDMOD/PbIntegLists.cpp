/*
 * Traces a ring of walls from joint to joint and writes it as a new room list. The loop takes the
 * free end of the current wall, collects what lies there in one reused candidate set, and lets the
 * choosing step filter that set and overwrite the current wall; a fork is settled by looking one
 * joint ahead. The caller's set also records the walls already visited. Only when the start is
 * reached again are arcs converted, old room records removed, the list written and the counter
 * advanced.
 */
#include "PbIntegLists.h"

#include <cmath>
#include <cwchar>
#include <vector>

#include "PbAllgem.h"
#include "PbEedLists.h"
#include "PbElementGeometry.h"
#include "PbElementPredicates.h"
#include "PbElementSearch.h"
#include "PbPointPredicates.h"
#include "PbSets.h"
#include "PbSysVar.h"
#include "PbWallElements.h"
#include "detail/ZubCheck.h"
#include "ZubResString.h"
#include "acedads.h"
#include "acedss.h"
#include "acedprint.h"
#include "acutgeom.h"

namespace {

constexpr double kJointTolerance = 1e-5;
constexpr UINT kMsgJointUnreadable = 33000;

// A selection set of the function's own, freed on every way out.
class OwnSet {
public:
    OwnSet() { acedSSAdd(nullptr, nullptr, set_); }
    ~OwnSet() { acedSSFree(set_); }
    // A copy would free the same selection set a second time.
    OwnSet(const OwnSet&) = delete;
    OwnSet& operator=(const OwnSet&) = delete;
    ads_name& get() { return set_; }

private:
    ads_name set_ = {0, 0};
};

bool sameName(const ads_name a, const ads_name b) { return a[0] == b[0] && a[1] == b[1]; }

bool setLength(const ads_name set, Adesk::Int32* n) { return ZUB_CHECK(acedSSLength(set, n) == RTNORM); }

// The candidates at the joint that are walls, without the element itself.
bool keepWallsBut(ads_name set, const ads_name self) {
    if (pb_keep_walls_in_set(set) != RTNORM) return false;
    // Membership is tested first so that a set without the element does not count as a failed
    // deletion.
    if (acedSSMemb(self, set) == RTNORM && !ZUB_CHECK(acedSSDel(self, set) == RTNORM)) return false;
    return true;
}

}  // namespace

int get_elements_at_point(const ads_point point, ads_name set, double tolerance) {
    ads_point a, b;
    acutPolar(point, M_PI / 4.0, tolerance, a);
    // The negative distance gives the opposite corner. With 1e-5 the window reaches about 7e-6
    // from the point in x and in y.
    acutPolar(point, M_PI / 4.0, -tolerance, b);
    // The old set is freed before its name is overwritten, as the host has only a limited number
    // of sets. An empty one replaces a failed selection, so callers can still ask for its length.
    acedSSFree(set);
    if (acedSSGet(L"_C", a, b, nullptr, set) != RTNORM) acedSSAdd(nullptr, nullptr, set);
    return RTNORM;
}

int remove_break_elements(ads_name set, void*, void*) {
    std::vector<pb::Member> members;
    if (!pb::membersOf(set, members)) return RTERROR;
    for (const pb::Member& m : members)
        if (pb_list_name_exist(m.n, L"BRUCH") == RTNORM && !ZUB_CHECK(acedSSDel(m.n, set) == RTNORM)) return RTERROR;
    return RTNORM;
}

int integ_choose_among(const ads_name candidates, ads_name chosen, const ads_point joint) {
    // The longest is only the preset; the loop below overwrites it when a candidate continues
    // clearly.
    if (!ZUB_CHECK(pb_get_longest_element(candidates, chosen) == RTNORM)) return RTERROR;
    std::vector<pb::Member> members;
    if (!pb::membersOf(candidates, members)) return RTERROR;
    for (const pb::Member& k : members) {
        ads_point first, second;
        if (pb_get_points_elem(k.n, first, second) != RTNORM) continue;
        const double* farEnd = pb_points_equal(joint, first) == RTNORM ? second : first;
        OwnSet further;
        get_elements_at_point(farEnd, further.get(), kJointTolerance);
        if (!keepWallsBut(further.get(), k.n)) return RTERROR;
        Adesk::Int32 n = 0;
        if (!setLength(further.get(), &n)) return RTERROR;
        // There is no break, so a later candidate wins: with 2, 1 and 1 walls at the far ends the
        // third is chosen, with 2, 0 and 2 the longest stays.
        if (n == 1) pb_copy_entity_p(k.n, chosen);
    }
    return RTNORM;
}

int integ_choose_next(ads_name candidates, ads_name current, const ads_point joint) {
    if (remove_break_elements(candidates, nullptr, nullptr) != RTNORM) {
        acutPrintf(L"\n%s", ZubLoadResString(kMsgJointUnreadable));
        return RTERROR;
    }
    if (!keepWallsBut(candidates, current)) return RTERROR;
    Adesk::Int32 n = 0;
    // No wall left means a dead end, so the ring cannot close.
    if (!setLength(candidates, &n) || n == 0) return RTERROR;
    if (n == 1) return acedSSName(candidates, 0, current) == RTNORM ? RTNORM : RTERROR;
    return integ_choose_among(candidates, current, joint);
}

int integ_in_lists(ads_name ent, ads_name set) {
    if (pb_elem_is_wall(ent) != RTNORM) return RTERROR;
    // The start goes in first; with a set that was empty before, it is the member read back at
    // index 0 after the trace.
    if (!ZUB_CHECK(acedSSAdd(ent, set, set) == RTNORM)) return RTERROR;
    OwnSet candidates;
    ads_name current = {ent[0], ent[1]}, previous = {0, 0};
    for (bool first = true;; first = false) {
        acutPrintf(L".");
        if (pb_user_break() != RTNORM) return RTERROR;
        ads_point a, b;
        if (pb_get_points_elem(current, a, b) != RTNORM) return RTERROR;
        if (!first) {
            ads_point joint;
            // Makes `a` the end to go on from. A wall from (0,0) to (5,0) entered at (0,0) has its
            // joint away from `b`, so `a` becomes (5,0); entered at (5,0), `a` stays (0,0).
            if (pb_two_elems_same_point_p(previous, current, joint) == RTNORM && pb_points_equal(joint, b) != RTNORM)
                pb_copy_point_p(b, a);
        }
        get_elements_at_point(a, candidates.get(), kJointTolerance);
        // Must come before the choice, which overwrites `current`.
        pb_copy_entity_p(current, previous);
        if (integ_choose_next(candidates.get(), current, a) != RTNORM) return RTERROR;
        // The start is itself in the set, so this test has to precede the membership test, or a
        // closed ring would end as an error. Meeting another visited wall means a loop that misses
        // the start and would not end.
        if (sameName(current, ent)) break;
        if (acedSSMemb(current, set) == RTNORM) return RTERROR;
        if (!ZUB_CHECK(acedSSAdd(current, set, set) == RTNORM)) return RTERROR;
    }
    if (pb_arcs_to_polylines(set) != RTNORM) return RTERROR;
    acedSSName(set, 0, ent);  // the start, or the polyline that replaced it
    pb_remove_lists_from_set(L"R*", set);
    short counter = 0;
    ZUB_CHECK(pb_get_aktuelle_sysvariable_short(L"USERI3", &counter) == RTNORM);
    const short next = static_cast<short>(counter + 1);
    ACHAR name[20] = {};
    // A counter of 7 gives "R8". The 8 is stored only after the list is written, so a failed
    // attempt uses up no number.
    std::swprintf(name, 20, L"R%i", static_cast<int>(next));
    if (pb_make_ll(name, set) != RTNORM) return RTERROR;
    ZUB_CHECK(pb_set_aktuelle_sysvariable_short(L"USERI3", next) == RTNORM);
    return RTNORM;
}
