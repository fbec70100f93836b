// Walking the element lists of the extended data: all members in chain order from any member,
// the head and the tail of a list, the head among the members of a set. While walking, each
// member of a room ("R"), wall ("W") or cross-reference ("Q") list must pass the family check:
// its neighbours in its first list of the family exist, differ from it and carry the same list
// name (looked up read only). Lists of other first letters are walked with the chain and cycle
// checks alone. Results: RTNORM, RTERROR, or -5002 when the user broke off.
#pragma once
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

extern "C" {
// Adds the members of the list to the set (created by the caller) in chain order, head first.
// A walk that fails (a broken link, a failed check, a cycle) empties the set and hands the
// entity to integ_in_lists, whose result is then the answer; -5002 is answered at once.
DORVAN18_EXPORT int pb_get_listelements(const ACHAR* name, const ads_name ent, ads_name set);
// The head (predecessor "0") reached from the entity, every member on the way checked; RTERROR
// on a failed check or read, an unresolvable handle or a member reached twice.
DORVAN18_EXPORT int pb_find_list_head(const ads_name ent, ads_name head, const ACHAR* name);
// The family checks of one entity.
DORVAN18_EXPORT int pb_check_rl_neighbours(const ads_name ent);
DORVAN18_EXPORT int pb_check_wl_neighbours(const ads_name ent);
DORVAN18_EXPORT int pb_check_ql_neighbours(const ads_name ent);
// The head (tail) by following predecessors (successors), without family checks; RTERROR for a
// handle that names no entity or a member reached twice; a failed read gives its status.
DORVAN18_EXPORT int pb_get_list_head(const ads_name ent, ads_name head, const ACHAR* name);
DORVAN18_EXPORT int pb_get_list_tail(const ads_name ent, ads_name tail, const ACHAR* name);
// The member of the set whose predecessor in the list is "0", the last such one in set order;
// RTERROR when there is none, on a user break, or (reported) when the set cannot be read.
DORVAN18_EXPORT int pb_get_list_head_in_set(const ads_name set, ads_name head, const ACHAR* name);
}
