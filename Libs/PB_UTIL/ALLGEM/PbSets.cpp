// Selection-set algebra and the readers of the 2D and 3D element references.
#include "PbSets.h"

#include <cwchar>
#include <vector>

#include "EedEntityHelpers.h"
#include "MyEntityAccess.h"
#include "PbAllgem.h"
#include "PbEedLists.h"
#include "PbEntityKinds.h"
#include "PbHandLists.h"
#include "acedads.h"
#include "acedss.h"
#include "detail/ZubCheck.h"
#include "detail/ZubScopedChain.h"

namespace {

using zub::detail::ScopedChain;

using Name = pb::Member;
using pb::membersOf;

// Passing the set as both source and result adds the entity in place instead of making another
// set.
bool add(const ads_name ent, ads_name set) { return ZUB_CHECK(acedSSAdd(ent, set, set) == RTNORM); }

// The set holds exactly the members given, in their order.
int assign(ads_name set, const std::vector<Name>& members) {
    // The old members are copied out first, because deleting while reading by index would shift
    // the places. The set is emptied and refilled under its own name, so the caller's variable
    // stays valid; a failure on the way leaves it partly filled.
    std::vector<Name> old;
    if (!membersOf(set, old)) return RTERROR;
    for (const Name& m : old)
        if (!ZUB_CHECK(acedSSDel(m.n, set) == RTNORM)) return RTERROR;
    for (const Name& m : members)
        if (!add(m.n, set)) return RTERROR;
    return RTNORM;
}

// Adds to b each member of a that passes the test; the test may end the walk with RTERROR.
template <class Test>
int pick(const ads_name a, ads_name b, Test test) {
    // The members are read before the first one is added, so a and b may be the same set. A test
    // result other than RTNORM or RTERROR, such as 0, passes the member over.
    std::vector<Name> members;
    if (!membersOf(a, members)) return RTERROR;
    for (const Name& m : members) {
        const int passed = test(m.n);
        if (passed == RTERROR) return RTERROR;
        if (passed == RTNORM && !add(m.n, b)) return RTERROR;
    }
    return RTNORM;
}

// RTNORM when the group of the entity's list matches the pattern, 0 when not, RTERROR when the
// list cannot be read.
int groupMatches(const ads_name ent, int code, const ACHAR* pattern) {
    ScopedChain list(acdbEntGet(ent));
    if (!list) return RTERROR;
    // The first item with this code and a text decides alone; later ones of the same code are not
    // looked at. The pattern may hold the host's wildcards, so "A*" matches "AB".
    for (const resbuf* rb = list.get(); rb != nullptr; rb = rb->rbnext)
        if (rb->restype == code && rb->resval.rstring != nullptr)
            return acutWcMatch(rb->resval.rstring, pattern) == RTNORM ? RTNORM : 0;
    return 0;
}

// The handles of the first entry named by one of the names (after the name one 1070 item is
// skipped, then the 1005 items taken); `take` gets each handle and says whether to go on. RTNORM
// when the entry's closing 1002 item was reached.
template <class Take>
int walkEntry(const ads_name ent, std::initializer_list<const ACHAR*> names, Take take) {
    ScopedChain chain(My_entgetx(ent));
    const resbuf* item = pb::afterRecordName(chain.get(), [names](const ACHAR* name) {
        for (const ACHAR* n : names)
            if (std::wcscmp(name, n) == 0) return true;
        return false;
    });
    if (item == nullptr) return RTERROR;
    if (item->restype == 1070) item = item->rbnext;
    for (; item != nullptr; item = item->rbnext) {
        if (item->restype == 1002) return RTNORM;
        // A walk ended by `take` counts as a success too, so RTERROR is left for an entry that is
        // not found or whose chain ends before the closing item.
        if (item->restype == 1005 && !take(item->resval.rstring)) return RTNORM;
    }
    return RTERROR;
}

// The entity of the first handle of the entry.
int firstOfEntry(const ads_name ent, const ACHAR* entryName, ads_name out) {
    // Starting from RTERROR covers a missing entry and one without handles, since the callback
    // never runs then; the walk's own result is therefore not needed.
    int status = RTERROR;
    bool first = true;
    walkEntry(ent, {entryName}, [&](const ACHAR* handle) {
        if (first) status = My_handent(handle, out) == RTNORM ? RTNORM : RTERROR;
        first = false;
        return false;
    });
    return status;
}

int readEntries(const ads_name ent, std::initializer_list<const ACHAR*> names, LISTE_ENAME** list) {
    return walkEntry(ent, names, [&](const ACHAR* handle) {
        ads_name found;
        // A handle that names no entity is skipped without ending the walk. Handles 1A, 1B, 1C put
        // before an empty list leave the order 1C, 1B, 1A.
        if (My_handent(handle, found) == RTNORM) pb_append_liste_ename_front(list, found);
        return true;
    });
}

}  // namespace

bool pb::membersOf(const ads_name set, std::vector<Member>& out) {
    // `out` is not cleared, which pb_union_sets relies on when it collects two sets into one
    // vector. After a failure it keeps the members read so far.
    Adesk::Int32 length = 0;
    if (!ZUB_CHECK(acedSSLength(set, &length) == RTNORM)) return false;
    for (Adesk::Int32 i = 0; i < length; ++i) {
        Member m;
        if (!ZUB_CHECK(acedSSName(set, i, m.n) == RTNORM)) return false;
        out.push_back(m);
    }
    return true;
}

// Nothing is freed here, so a variable that already holds a set belongs in pb_l_set instead.
int pb_o_set(ads_name set) { return ZUB_CHECK(acedSSAdd(nullptr, nullptr, set) == RTNORM) ? RTNORM : RTERROR; }

int pb_l_set(ads_name set) {
    acedSSFree(set);
    acedSSAdd(nullptr, nullptr, set);
    return RTNORM;
}

int pb_copy_selset(const ads_name a, ads_name b) {
    return pick(a, b, [](const ads_name) { return RTNORM; });
}

int pb_add_set_to_set(const ads_name a, ads_name b) { return pb_copy_selset(a, b); }

int pb_union_sets(const ads_name a, const ads_name b, ads_name c) {
    std::vector<Name> members;
    if (!membersOf(a, members) || !membersOf(b, members)) return RTERROR;
    // A member of both is kept once, at its first place.
    std::vector<Name> unique;
    // For a = {A, B} and b = {B, C} the result is A, B, C. Each member is compared with all those
    // kept so far, so the time grows with the square of the count.
    for (const Name& m : members) {
        bool seen = false;
        for (const Name& u : unique) seen = seen || pb_compare_entity_p(u.n, m.n) == 0;
        if (!seen) unique.push_back(m);
    }
    // c is emptied only after both sources have been read, so it may be the same variable as a or
    // b, and a failed read leaves it as it was.
    pb_l_set(c);
    for (const Name& m : unique)
        if (!add(m.n, c)) return RTERROR;
    return unique.empty() ? RTNONE : RTNORM;
}

int pb_del_set_from_set(ads_name a, const ads_name b) {
    std::vector<Name> members;
    if (!membersOf(b, members)) return RTERROR;
    // Members that a does not hold are skipped, as the host would refuse to delete them and the
    // walk would end with RTERROR. Since b was copied out first, a and b may be the same set.
    for (const Name& m : members)
        if (acedSSMemb(m.n, a) == RTNORM && !ZUB_CHECK(acedSSDel(m.n, a) == RTNORM)) return RTERROR;
    return RTNORM;
}

int pb_turn_succession_of_set(ads_name set) {
    std::vector<Name> members;
    if (!membersOf(set, members)) return RTERROR;
    return assign(set, std::vector<Name>(members.rbegin(), members.rend()));
}

int pb_turn_set_to_start(ads_name set, const ads_name ent) {
    std::vector<Name> members;
    if (!membersOf(set, members)) return RTERROR;
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (pb_compare_entity_p(members[i].n, ent) != 0) continue;
        // The first occurrence becomes the start: {A, B, C, D} turned to C gives C, D followed by
        // A, B.
        std::vector<Name> turned(members.begin() + static_cast<long>(i), members.end());
        turned.insert(turned.end(), members.begin(), members.begin() + static_cast<long>(i));
        return assign(set, turned);
    }
    return RTERROR;
}

int pb_replace_in_set(ads_name set, const ads_name oldEnt, const ads_name newEnt) {
    std::vector<Name> members;
    if (!membersOf(set, members)) return RTERROR;
    // When the old entity is not in the set, the same members are written back in the same order
    // and the result is still RTNORM.
    for (Name& m : members)
        if (pb_compare_entity_p(m.n, oldEnt) == 0) pb_copy_entity_p(newEnt, m.n);
    return assign(set, members);
}

int pb_del_set_up_to(ads_name set, const ads_name ent) {
    // Membership is tested before anything is deleted; without this a foreign entity would never
    // stop the loop below and the set would be emptied.
    if (acedSSMemb(ent, set) != RTNORM) return RTERROR;
    std::vector<Name> members;
    if (!membersOf(set, members)) return RTERROR;
    for (const Name& m : members) {
        if (!ZUB_CHECK(acedSSDel(m.n, set) == RTNORM)) return RTERROR;
        // The comparison follows the deletion so that the entity itself goes too: {A, B, C} up to
        // B leaves {C}.
        if (pb_compare_entity_p(m.n, ent) == 0) break;
    }
    return RTNORM;
}

int pb_erase_set(const ads_name set) {
    std::vector<Name> members;
    if (!membersOf(set, members)) return RTERROR;
    // acdbEntDel toggles the erased state, so running this twice over the same set can bring its
    // members back.
    for (const Name& m : members) acdbEntDel(m.n);
    return RTNORM;
}

int pb_get_set_at_point(const ads_point point, double d, const ACHAR* /*mode*/, ads_name set) {
    // The square's four corners; the crossing polygon closes itself.
    const double corners[4][2] = {{-d, -d}, {d, -d}, {d, d}, {-d, d}};
    ScopedChain square;
    resbuf* tail = nullptr;
    // The corners run round the outline so that the polygon does not cross itself. Point (10, 5)
    // with d = 2 gives (8, 3), (12, 3), (12, 7), (8, 7), all at the point's own height.
    for (const auto& c : corners) {
        resbuf* rb = acutNewRb(RT3DPOINT);
        if (rb == nullptr) break;
        rb->resval.rpoint[0] = point[0] + c[0];
        rb->resval.rpoint[1] = point[1] + c[1];
        rb->resval.rpoint[2] = point[2];
        // The first item goes to the owner `square` and later ones are linked behind it; `tail`
        // merely marks the end and owns nothing.
        if (!square) square.reset(rb);
        else tail->rbnext = rb;
        tail = rb;
    }
    // Filter items are otherwise joined by "and", and no entity has three types at once, hence the
    // "<OR" and "OR>" brackets.
    ScopedChain filter(acutBuildList(-4, L"<OR", RTDXF0, L"LINE", RTDXF0, L"POLYLINE", RTDXF0, L"LWPOLYLINE", -4,
                                     L"OR>", RTNONE));
    acedSSFree(set);
    if (acedSSGet(L"_CP", square.get(), nullptr, filter.get(), set) != RTNORM) acedSSAdd(nullptr, nullptr, set);
    return RTNORM;
}

int pb_ss_lines_at_point(const ads_point point, double d, const ACHAR* mode, ads_name set) {
    return pb_get_set_at_point(point, d, mode, set);
}

int pb_get_obj_with_typ_to_set(int kind, const ads_name a, ads_name b) {
    // An unreadable member yields RTERROR as its kind, which differs from every kind code, so it
    // is passed over and the walk goes on. Kind 0 picks the entities whose type has no code.
    return pick(a, b, [kind](const ads_name m) { return pb_get_el_of_enti(m) == kind ? RTNORM : 0; });
}

int pb_get_obj_with_blockname_from_to_set(const ACHAR* pattern, const ads_name a, ads_name b) {
    return pick(a, b, [pattern](const ads_name m) { return groupMatches(m, 2, pattern); });
}

int pb_get_obj_with_layer_to_set(const ACHAR* pattern, const ads_name a, ads_name b) {
    return pick(a, b, [pattern](const ads_name m) { return groupMatches(m, 8, pattern); });
}

int pb_get_obj_with_list_to_set(const ACHAR* pattern, const ads_name a, ads_name b) {
    // Each result other than RTNORM is turned into 0, so a member without a matching record does
    // not end the walk.
    return pick(a, b, [pattern](const ads_name m) { return pb_obj_in_ll_pattern(pattern, m) == RTNORM ? RTNORM : 0; });
}

int pb_read_hand_2d_elem_aus_3d(const ads_name ent3d, ads_name ent2d) { return firstOfEntry(ent3d, L"3D_REF", ent2d); }

int pb_read_hand_3d_face(const ads_name ent2d, ads_name ent3d) { return firstOfEntry(ent2d, L"3D", ent3d); }

int pb_read_3d_elements(const ads_name ent, LISTE_ENAME** list) { return readEntries(ent, {L"3D"}, list); }

int pb_read_3d_loe_elements(const ads_name ent, LISTE_ENAME** list) { return readEntries(ent, {L"3D", L"LOE"}, list); }

int pb_del_3d(const ads_name ent) {
    hanlist* handles = nullptr;
    // The handles are collected before the entry that holds them is deleted. A handle that no
    // longer resolves is skipped, and the list is freed here.
    get_3dhandles(ent, &handles);
    for (const hanlist* h = handles; h != nullptr; h = h->next) {
        ads_name face;
        if (My_handent(h->handle, face) == RTNORM) acdbEntDel(face);
    }
    free_HANLIST(&handles);
    pb_del_list_from_obj(L"3D", ent);
    return RTNORM;
}
