// Wall elements, their directions and chains, and the cross-reference lists of walls.
#include "PbWallElements.h"

#include <cmath>
#include <cwchar>
#include <numbers>
#include <string>
#include <vector>

#include "PbAllgem.h"
#include "PbEedLists.h"
#include "PbEedWalk.h"
#include "PbElementGeometry.h"
#include "PbElementPredicates.h"
#include "PbElementSearch.h"
#include "PbEntityKinds.h"
#include "PbObjectChange.h"
#include "PbObjectRead.h"
#include "PbPointPredicates.h"
#include "PbPolylineEdit.h"
#include "PbSets.h"
#include "PbSysVar.h"
#include "PbTransforms.h"
#include "ZUB_CPoly2D.h"
#include "acedads.h"
#include "acedprint.h"
#include "acedss.h"
#include "acutgeom.h"
#include "detail/ZubCheck.h"
#include "detail/ZubScopedChain.h"
#include "detail/ZubTolerance.h"

namespace {

using zub::detail::kTolerance;
// Recognises wall elements, turns them so that each one runs on into the next, and links the sides
// of a wall through named lists stored on the elements. The set operations first copy the members
// into a vector, so that a set can be changed while its former members are walked. Orientation
// rests on pb_check_elem_order, which judges a pair, and on reverse, which turns one element. The
// cross-reference lists are built from the heads of the wall's side lists and found again through
// any element of the wall. Working sets live in WorkSets, which frees them on return.
constexpr int kCancelled = -5002;
constexpr int kYellow = 2;
constexpr int kNameSize = 20;

using Name = pb::Member;
using pb::membersOf;

double plan(const ads_point a, const ads_point b) {
    double d = 0.0;
    pb_abstand_horizontal(a, b, &d);
    return d;
}

bool same(const ads_point a, const ads_point b) { return pb_points_equal(a, b) == RTNORM; }

// Turns the element round: a LINE by its end points, a polyline by its vertices.
void reverse(const ads_name ent) {
    const int kind = pb_get_el_of_enti(ent);
    if (kind == PB_LINE) {
        // Both ends are read and converted before either is written; the second write needs the
        // old start point, which the first write has replaced in the drawing.
        ads_point s, e;
        if (pb_read_ap_ep_line(ent, s, e) != RTNORM) return;
        pb_trans_point_ucs_wcs(s);
        pb_trans_point_ucs_wcs(e);
        pb_change_startpoint_line(ent, e);
        pb_change_endpoint_line(ent, s);
    } else if (kind == PB_POLYLINE || kind == PB_LWPOLYLINE) {
        pb_change_direction_poli(ent);
    }
}

// Shows the set in yellow while the user is asked to go on, then gives every member its own
// colour back.
void showYellow(const ads_name set, const ACHAR* prompt) {
    std::vector<Name> members;
    if (!membersOf(set, members)) return;
    std::vector<int> colors;
    for (const Name& m : members) {
        // 256 is the host's colour BYLAYER and stays in place when the colour cannot be read. One
        // entry is stored per member in any case, because the restoring loop pairs members and
        // colours by index.
        int color = 256;
        pb_read_color_from_obj(m.n, &color);
        colors.push_back(color);
    }
    // The colours have to be collected before this call, which overwrites them.
    pb_change_color_of_set(set, kYellow);
    pb_stopk(prompt);
    for (std::size_t i = 0; i < members.size(); ++i) pb_change_color_from_obj(members[i].n, colors[i]);
}

// The sets the operations work in, freed on every way out.
struct WorkSets {
    // Work on this by reference only: a copy would free the same sets a second time.
    std::vector<Name> sets;
    explicit WorkSets(int count) : sets(static_cast<std::size_t>(count)) {
        for (Name& s : sets) acedSSAdd(nullptr, nullptr, s.n);
    }
    ~WorkSets() {
        for (Name& s : sets) acedSSFree(s.n);
    }
    ads_name& operator[](std::size_t i) { return sets[i].n; }
};

// The cross-reference list of the element's wall; RTERROR when the wall's suffix cannot be had,
// side A or B has no head, or the list cannot be made.
int crossReferenceOf(const ads_name ent, const ads_name all, WorkSets& work) {
    // Set 0 collects the heads and sets 1 to 4 hold the sides A to D, so the caller has to provide
    // five sets. They are emptied here for each wall.
    ads_name& cross = work[0];
    pb_l_set(cross);
    acutPrintf(L"..");
    ACHAR wallList[kNameSize] = {};
    if (pb_wl_in_obj(wallList, ent) != RTNORM) return RTERROR;
    ACHAR suffix[kNameSize] = {};
    pb_string_from_pos(wallList, suffix, 2);
    // With the suffix 12 the side lists are WA12, WB12, WC12 and WD12, and the cross-reference
    // list is Q12.
    const std::wstring qName = std::wstring(L"Q") + suffix;
    std::wstring waName;
    const ACHAR sides[] = {L'A', L'B', L'C', L'D'};
    for (int i = 0; i < 4; ++i) {
        const std::wstring sideName = std::wstring(L"W") + sides[i] + suffix;
        if (i == 0) waName = sideName;
        ads_name& sideSet = work[static_cast<std::size_t>(i) + 1];
        pb_l_set(sideSet);
        pb_get_ll_elems_from_set(sideName.c_str(), all, sideSet);
        Adesk::Int32 count = 0;
        acedSSLength(sideSet, &count);
        // Sides C and D may be missing or lack a head and are then passed over. An empty side A or
        // B is not skipped, so it goes on to the head search, whose failure ends the wall with
        // RTERROR.
        const bool optional = i >= 2;
        if (optional && count == 0) continue;
        ads_name head;
        if (pb_get_list_head_in_set(sideSet, head, sideName.c_str()) != RTNORM) {
            if (optional) continue;
            return RTERROR;
        }
        if (!ZUB_CHECK(acedSSAdd(head, cross, cross) == RTNORM)) return RTERROR;
    }
    acutPrintf(L"ListWa..%s..", waName.c_str());
    acutPrintf(L"ListeQ..%s..", qName.c_str());
    showYellow(cross, L"\nElemente für Querverweisliste");
    // A list of this name left on the heads by an earlier run is removed before the new one is
    // made.
    pb_del_ll_from_set(qName.c_str(), cross);
    return pb_make_ll(qName.c_str(), cross) == RTNORM ? RTNORM : RTERROR;
}

}  // namespace

// Answers 1 or 0, not RTNORM or RTERROR. An arc wall is a polyline of exactly two vertices on a
// layer beginning "M_" whose single segment is curved: a bulge of 0 is a straight segment, 1 a
// half circle.
int pb_elem_is_arc_wall(const ads_name ent) {
    const int kind = pb_get_el_of_enti(ent);
    if (kind != PB_POLYLINE && kind != PB_LWPOLYLINE) return 0;
    ZUB_CPoly2D poly;
    if (!poly.ReadPoly2d(ent)) return 0;
    CString layer;
    poly.GetLayer(layer);
    if (std::wcsncmp(layer.GetString(), L"M_", 2) != 0 || poly.GetCount() != 2) return 0;
    double bulge = 0.0;
    poly.GetBulgeAt(0, bulge);
    return std::fabs(bulge) < kTolerance ? 0 : 1;
}

int pb_elem_is_wall(const ads_name ent) {
    // Arc walls are accepted here, before the "BRUCH" test, which therefore applies to LINE
    // elements only.
    if (pb_elem_is_arc_wall(ent) == 1) return RTNORM;
    if (pb_get_el_of_enti(ent) != PB_LINE) return RTERROR;
    ACHAR layer[kPbLayerBufferSize] = {};
    if (pb_read_layer_from_obj(ent, layer) != RTNORM || (layer[0] != L'M' && layer[0] != L'O')) return RTERROR;
    return pb_list_name_exist(ent, L"BRUCH") == RTNORM ? RTERROR : RTNORM;
}

int pb_get_all_elems_list(const ACHAR* pattern, ads_name set) {
    acedSSFree(set);
    // The pattern wants an M, two arbitrary characters and then a 2: "M_12" fits, "M_1" and "O_12"
    // do not.
    zub::detail::ScopedChain filter(acutBuildList(RTDXF0, L"POLYLINE,LINE", 8, L"M??2*", RTNONE));
    // A selection without a hit fails too; an empty set then takes its place and the function ends
    // with RTNORM.
    if (acedSSGet(L"_X", nullptr, nullptr, filter.get(), set) != RTNORM && !ZUB_CHECK(pb_o_set(set) == RTNORM))
        return RTERROR;
    std::vector<Name> members;
    if (!membersOf(set, members)) return RTERROR;
    for (const Name& m : members)
        if (pb_list_name_exist(m.n, pattern) != RTNORM && !ZUB_CHECK(acedSSDel(m.n, set) == RTNORM)) return RTERROR;
    return RTNORM;
}

int pb_arcs_to_polylines_in_set(ads_name set) {
    std::vector<Name> members;
    if (!membersOf(set, members)) return RTERROR;
    for (const Name& m : members) {
        if (pb_get_el_of_enti(m.n) != PB_ARC) continue;
        // The conversion gets a copy of the name and puts the new element into it; the old name is
        // still needed to find the arc's place in the set. An arc that cannot be converted stays
        // in the set, and the result is still RTNORM.
        ads_name made = {m.n[0], m.n[1]};
        if (pb_elem_to_poli(made, 1234) == RTNORM) pb_replace_in_set(set, m.n, made);
    }
    return RTNORM;
}

int pb_arcs_to_polylines(ads_name set) { return pb_arcs_to_polylines_in_set(set); }

// Elements that are no walls leave the set only; they stay in the drawing.
int pb_keep_walls_in_set(ads_name set) {
    std::vector<Name> members;
    if (!membersOf(set, members)) return RTERROR;
    for (const Name& m : members)
        if (pb_elem_is_wall(m.n) != RTNORM && !ZUB_CHECK(acedSSDel(m.n, set) == RTNORM)) return RTERROR;
    return RTNORM;
}

// RTNORM means that a runs towards b. Mode 0 judges the direction of a alone; mode 1 also asks
// that b starts where a ends.
int pb_check_elem_order(const ads_name a, const ads_name b, int mode) {
    ads_point a1, a2, b1, b2;
    if (pb_get_points_elem(a, a1, a2) != RTNORM || pb_get_points_elem(b, b1, b2) != RTNORM) return RTERROR;
    // The start of a touches b, so a runs away from b in either mode.
    if (same(a1, b2) || same(a1, b1)) return RTERROR;
    if (same(a2, b1)) return RTNORM;
    // Both ends meet: a is right and b is the wrong way round, which matters in mode 1 only.
    if (same(a2, b2)) return mode == 0 ? RTNORM : RTERROR;
    // Without a common point the nearest ends decide, in plan. For a from (0,0) to (4,0) and b
    // from (9,0) to (5,0), d11 = 9, d22 = 1, d12 = 5 and d21 = 5: a passes in mode 0, but in mode
    // 1 d21 > d22 shows that b is turned round. The comparisons are strict, so equal distances do
    // not count against a.
    const double d11 = plan(a1, b1), d22 = plan(a2, b2), d12 = plan(a1, b2), d21 = plan(a2, b1);
    if (d11 < d22 && d11 < d12 && d11 < d21) return RTERROR;
    if (d12 < d11 && d12 < d22 && d12 < d21) return RTERROR;
    if (mode == 1 && d21 > d22) return RTERROR;
    return RTNORM;
}

int pb_orient_wall_lists(const ads_name set, ads_name scratch) {
    std::vector<Name> elements;
    // The scratch set is emptied here and freed at the end; the caller does not get a usable set
    // back.
    pb_l_set(scratch);
    WorkSets work(2);
    int status = RTNORM;
    if (!membersOf(set, elements)) status = RTERROR;
    for (const Name& e : elements) {
        if (status != RTNORM) break;
        if (pb_user_break() != RTNORM) {
            status = RTERROR;
            break;
        }
        ACHAR name[kNameSize] = {};
        if (pb_wl_in_obj(name, e.n) != RTNORM) {
            status = RTERROR;
            break;
        }
        pb_l_set(work[0]);
        // Only a cancel counts at this point; the elements are collected again below, starting
        // from the head, and that order is the one the chain uses.
        if (pb_get_listelements(name, e.n, work[0]) == kCancelled) {
            status = kCancelled;
            break;
        }
        ads_name head;
        const int found = pb_get_list_head(e.n, head, name);
        if (found != RTNORM) {
            status = found == kCancelled ? kCancelled : RTERROR;
            break;
        }
        pb_l_set(work[1]);
        const int collected = pb_get_listelements(name, head, work[1]);
        if (collected != RTNORM) {
            status = collected;
            break;
        }
        acutPrintf(L"..");
        std::vector<Name> chain;
        if (!membersOf(work[1], chain)) {
            status = RTERROR;
            break;
        }
        // Works forward from the head: the first element is turned towards the second, then each
        // following one is fitted to its predecessor. An element already fitted is not turned
        // again in this walk, which is why only the first pair needs the mode 0 test.
        for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
            if (pb_user_break() != RTNORM) {
                // This break leaves the inner loop only; the status test at the top of the outer
                // loop then ends the run. Elements turned so far stay turned.
                status = RTERROR;
                break;
            }
            if (i == 0 && pb_check_elem_order(chain[i].n, chain[i + 1].n, 0) != RTNORM) reverse(chain[i].n);
            if (pb_check_elem_order(chain[i].n, chain[i + 1].n, 1) != RTNORM) reverse(chain[i + 1].n);
        }
    }
    acedSSFree(scratch);
    return status;
}

int pb_align_elem_direction(const ads_name a, const ads_name b) {
    ads_point a1, a2, b1, b2;
    if (pb_get_points_elem(a, a1, a2) != RTNORM || pb_get_points_elem(b, b1, b2) != RTNORM) return RTERROR;
    if (pb_get_el_of_enti(a) != pb_get_el_of_enti(b)) return RTERROR;
    // Angles lie between 0 and 2 pi, so two equal directions close to the zero axis can differ by
    // almost 2 pi; that case counts as equal as well. Any other difference turns b, not only pi,
    // so the elements should be parallel.
    const double d = std::fabs(acutAngle(a1, a2) - acutAngle(b1, b2));
    if (d > kTolerance && std::fabs(d - 2.0 * std::numbers::pi) > kTolerance) reverse(b);
    return RTNORM;
}

// Narrows set a itself to the members that are in b and not in c, and succeeds only if exactly one
// is left. With a = {1, 2, 3}, b = {2, 3} and c = {3} the answer is 2. Set a stays narrowed on
// failure too.
int pb_get_only_common_elem(ads_name a, const ads_name b, const ads_name c, ads_name ent) {
    std::vector<Name> members;
    if (!membersOf(a, members) || members.empty()) return RTERROR;
    for (const Name& m : members)
        if ((acedSSMemb(m.n, b) != RTNORM || acedSSMemb(m.n, c) == RTNORM) && !ZUB_CHECK(acedSSDel(m.n, a) == RTNORM))
            return RTERROR;
    members.clear();
    if (!membersOf(a, members) || members.size() != 1) return RTERROR;
    pb_copy_entity_p(members[0].n, ent);
    return RTNORM;
}

int pb_get_elem_nearest_point(const ads_point point, const ads_name set, ads_name ent) {
    std::vector<Name> members;
    // A set of fewer than two elements is refused, even if its one element would be the nearest.
    if (!membersOf(set, members) || members.size() < 2) return RTERROR;
    bool found = false;
    double best = 0.0;
    for (const Name& m : members) {
        ads_point s, e;
        if (pb_get_points_elem(m.n, s, e) != RTNORM) continue;
        // Only the end points count, measured in plan: an element passing close to the point with
        // its middle can lose to one ending nearby. On equal distances the earlier member stays.
        const double d = std::fmin(plan(s, point), plan(e, point));
        if (found && d >= best) continue;
        found = true;
        best = d;
        pb_copy_entity_p(m.n, ent);
    }
    return found ? RTNORM : RTERROR;
}

// The order in the set matters: each member must share a point with the next, and the last with
// the first. The same elements in another order can fail. A single element counts as closed.
int pb_set_is_closed_chain(const ads_name set) {
    std::vector<Name> members;
    if (!membersOf(set, members) || members.empty()) return RTERROR;
    for (std::size_t i = 0; i + 1 < members.size(); ++i)
        if (pb_two_elems_same_point(members[i].n, members[i + 1].n) != RTNORM) return RTERROR;
    if (members.size() == 1) return RTNORM;
    return pb_two_elems_same_point(members.back().n, members.front().n);
}

int pb_make_cross_ref_lists(const ads_name walls, const ads_name all) {
    std::vector<Name> elements;
    if (!membersOf(walls, elements)) return RTERROR;
    showYellow(walls, L"\nElemente Querverweis gelb");
    WorkSets work(5);
    for (const Name& e : elements)
        if (crossReferenceOf(e.n, all, work) != RTNORM) return RTERROR;
    return RTNORM;
}

int pb_get_cross_ref_elems(const ads_name ent, ads_name set) {
    WorkSets work(1);
    ACHAR wallList[kNameSize] = {};
    if (!ZUB_CHECK(pb_wl_in_obj(wallList, ent) == RTNORM)) return RTERROR;
    if (pb_get_listelements(wallList, ent, work[0]) != RTNORM) return RTERROR;
    std::vector<Name> members;
    if (!membersOf(work[0], members)) return RTERROR;
    const Name* withCross = nullptr;
    for (const Name& m : members)
        if (pb_list_name_exist(m.n, L"Q*") == RTNORM) withCross = &m;
    if (withCross == nullptr) return RTERROR;
    ACHAR crossList[kNameSize] = {};
    if (pb_ql_in_obj(crossList, withCross->n) != RTNORM) return RTERROR;
    return pb_get_listelements(crossList, withCross->n, set) == RTNORM ? RTNORM : RTERROR;
}

// An empty set gives RTNORM with `ent` untouched, so the caller has to make sure there are
// members. Of several equally long elements the first is kept.
int pb_get_longest_element(const ads_name set, ads_name ent) {
    Adesk::Int32 length = 0;
    if (!ZUB_CHECK(acedSSLength(set, &length) == RTNORM)) return kCancelled;
    bool found = false;
    double best = 0.0, value = 0.0;
    for (Adesk::Int32 i = 0; i < length; ++i) {
        ads_name member;
        if (!ZUB_CHECK(acedSSName(set, i, member) == RTNORM)) return kCancelled;
        pb_get_length_elem(member, &value);  // other kinds keep the length before them
        if (found && value <= best) continue;
        found = true;
        best = value;
        pb_copy_entity_p(member, ent);
    }
    return RTNORM;
}
