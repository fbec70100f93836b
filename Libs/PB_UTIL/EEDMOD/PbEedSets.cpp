// Selection sets by their members' list records.
#include <cwchar>

#include "EedChainItems.h"
#include "MyEntityAccess.h"
#include "PbEedLists.h"
#include "acedads.h"
#include "acedss.h"
#include "detail/ZubCheck.h"
#include "detail/ZubScopedChain.h"

// Tries each opening group in turn, so an entity with several lists passes as soon as one fits:
// the group after it must be the 1000 text "LL" and the one after that a 1000 name the wildcard
// pattern accepts. A null pattern ends the loop at once and gives RTERROR.
int pb_obj_in_ll_pattern(const ACHAR* pattern, const ads_name ent) {
    zub::detail::ScopedChain chain(My_entgetx(ent));
    for (const resbuf* rb = chain.get(); rb != nullptr && pattern != nullptr; rb = rb->rbnext) {
        const resbuf* kind = rb->rbnext;
        const resbuf* name = kind != nullptr ? kind->rbnext : nullptr;
        if (eed::isOpening(rb) && eed::isText(kind, 1000, L"LL") && name != nullptr && name->restype == 1000 &&
            acutWcMatch(eed::textOf(name), pattern) == RTNORM)
            return RTNORM;
    }
    return RTERROR;
}

int pb_get_ll_elems_from_set(const ACHAR* pattern, const ads_name set, ads_name out) {
    Adesk::Int32 length = 0;
    if (!ZUB_CHECK(acedSSLength(set, &length) == RTNORM)) return RTERROR;
    for (Adesk::Int32 i = 0; i < length; ++i) {
        ads_name member;
        if (!ZUB_CHECK(acedSSName(set, i, member) == RTNORM)) return RTERROR;
        // Adds in place, so the caller's set keeps what it held before; a failure midway leaves
        // the members added so far.
        if (pb_ll_name_match(pattern, member) == RTNORM && !ZUB_CHECK(acedSSAdd(member, out, out) == RTNORM))
            return RTERROR;
    }
    return RTNORM;
}

int pb_remove_lists_from_set(const ACHAR* pattern, const ads_name set) {
    Adesk::Int32 length = 0;
    // The length serves only as a check that the set can be read before the deletion starts.
    if (acedSSLength(set, &length) != RTNORM) return RTERROR;
    return pb_del_ll_from_set(pattern, set);
}
