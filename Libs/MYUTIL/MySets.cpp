/*
 * Edits selection sets member by member through the host's calls, reading by index and adding or
 * deleting by entity name. The copying functions add to what the target already holds.
 * reverse_Set1 and ssadd_vor rebuild a set through a temporary one, using those functions, and
 * free the temporary before returning. entdel3d stands apart: it works on an element's extended
 * data, not on sets.
 */
#include "MySets.h"

#include "MyEntityAccess.h"
#include "PDB_Error.h"
#include "acedads.h"
#include "acedss.h"
#include "detail/ZubCheck.h"
#include "detail/ZubScopedChain.h"

namespace {

using RbChain = zub::detail::ScopedChain;

// The number of members; RTERROR (reported) when the host cannot give it.
int lengthOf(const ads_name set, Adesk::Int32& length) {
    return ZUB_CHECK(acedSSLength(set, &length) == RTNORM) ? RTNORM : RTERROR;
}

// A new empty set.
int makeEmpty(ads_name set) { return acedSSAdd(nullptr, nullptr, set); }

}  // namespace

int copy_Set(const ads_name source, ads_name target) {
    Adesk::Int32 length = 0;
    if (lengthOf(source, length) != RTNORM) return RTERROR;
    for (Adesk::Int32 i = 0; i < length; ++i) {
        ads_name member;
        if (!ZUB_CHECK(acedSSName(source, i, member) == RTNORM)) continue;
        if (!ZUB_CHECK(acedSSAdd(member, target, target) == RTNORM)) return RTERROR;
    }
    return RTNORM;
}

int add_2_Sets(ads_name target, const ads_name source) {
    Adesk::Int32 length = 0;
    if (lengthOf(source, length) != RTNORM) return RTERROR;
    for (Adesk::Int32 i = 0; i < length; ++i) {
        ads_name member;
        if (ZUB_CHECK(acedSSName(source, i, member) == RTNORM)) ZUB_CHECK(acedSSAdd(member, target, target) == RTNORM);
    }
    return RTNORM;
}

int subtract_2_Sets(ads_name target, const ads_name source) {
    Adesk::Int32 length = 0;
    if (lengthOf(source, length) != RTNORM) return RTERROR;
    for (Adesk::Int32 i = 0; i < length; ++i) {
        ads_name member;
        if (!ZUB_CHECK(acedSSName(source, i, member) == RTNORM)) continue;
        // Testing membership first keeps entities that the target does not hold from being
        // reported as failures.
        if (acedSSMemb(member, target) == RTNORM) ZUB_CHECK(acedSSDel(member, target) == RTNORM);
    }
    return RTNORM;
}

int reverse_Set(const ads_name source, ads_name target) {
    Adesk::Int32 length = 0;
    if (lengthOf(source, length) != RTNORM) return RTERROR;
    // The index is signed, so an empty source starts at -1 and adds nothing.
    for (Adesk::Int32 i = length - 1; i >= 0; --i) {
        ads_name member;
        if (ZUB_CHECK(acedSSName(source, i, member) == RTNORM)) ZUB_CHECK(acedSSAdd(member, target, target) == RTNORM);
    }
    return RTNORM;
}

int reverse_Set1(ads_name set) {
    ads_name reversed;
    if (!ZUB_CHECK(makeEmpty(reversed) == RTNORM)) return RTERROR;
    int status = reverse_Set(set, reversed);
    if (status == RTNORM) {
        // The set must be empty before the copy, since adding a member it already holds would
        // leave the old order.
        init_Set(set);
        status = copy_Set(reversed, set);
    }
    acedSSFree(reversed);
    return status;
}

int ssadd_vor(const ads_name entity, ads_name set) {
    ads_name old;
    if (!ZUB_CHECK(makeEmpty(old) == RTNORM)) return RTERROR;
    copy_Set(set, old);
    // The old members must be saved before this point: the next call makes a new set with the
    // entity alone. With {A, B, C} and C the result is {C, A, B}, because a member is not added
    // twice.
    acedSSFree(set);
    int status = acedSSAdd(entity, nullptr, set);
    if (ZUB_CHECK(status == RTNORM)) status = add_2_Sets(set, old);
    acedSSFree(old);
    return status;
}

int init_Set(ads_name set) {
    for (;;) {
        Adesk::Int32 length = 0;
        const int status = acedSSLength(set, &length);
        if (status != RTNORM || length == 0) return status;
        ads_name first;
        // Deleting shifts the rest forward, so index 0 is taken each time; leaving on a failed
        // step prevents an endless loop.
        if (!ZUB_CHECK(acedSSName(set, 0, first) == RTNORM && acedSSDel(first, set) == RTNORM)) return RTERROR;
    }
}

int get_last_enti(const ads_name set, ads_name entity) {
    Adesk::Int32 length = 0;
    // An empty set must leave here, or the index below would be -1.
    if (acedSSLength(set, &length) != RTNORM || length == 0) return RTERROR;
    return acedSSName(set, length - 1, entity) == RTNORM ? RTNORM : RTERROR;
}

int zub_ssget(const ACHAR* mode, const void* pt1, const void* pt2, const resbuf* filter, ads_name set) {
    return acedSSGet(mode, pt1, pt2, filter, set);
}

int entdel3d(const ads_name element) {
    RbChain list(My_entgetx(element));
    // The run of group 1005 items ends at the first other group. Handles that My_handent cannot
    // resolve are skipped, and the element itself goes last, so its status is the result.
    for (const resbuf* rb = first3dEntryItem(list.get()); rb != nullptr && rb->restype == 1005; rb = rb->rbnext) {
        ads_name linked;
        if (My_handent(rb->resval.rstring, linked) == RTNORM) acdbEntDel(linked);
    }
    return acdbEntDel(element);
}
