// Linked lists of the older element model in the extended data of "PLAVEX-ARCH": every element of
// a list carries the entry 1002 "{", 1000 "LL", 1000 list name, 1005 predecessor, 1005 successor,
// 1002 "}" ("0" for no neighbour), so that the list is a chain of entities linked both ways that
// survives saving and copying. The first letter of a list name tells its kind: "R" room lists,
// "W" wall lists, "Q" cross-reference lists; an element carries one entry per kind letter, and a
// Q membership belongs to the first element of a wall list. List names have at most 19
// characters and handle texts at most 16; the buffers that take them hold 20.
//
// Results are the ADS status codes (RTNORM 5100, RTERROR -5001) unless a comment says otherwise.
// Every entity is written back through My_entmod, which turns handles of missing entities into
// "0". The walks along a list stop with "Error in EED-list <name>" on the command line and
// RTERROR when the chain comes back to an element already passed.
#pragma once
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

// The most list names show_ll hands out.
inline constexpr int kEedMaxListNames = 20;

extern "C" {
// Makes a list of the set's entities in set order: an entity without an entry of the name's kind
// gets one at the end of its data, one with another name or other neighbours has it rewritten,
// one that is already right is not written. Failures are reported and passed over; RTNORM.
DORVAN18_EXPORT int make_ll(const ACHAR* name, const ads_name set);
// Links the set's entities, in set order, into the reference's list after (mode 0) or before
// (mode 1) it. Inserting before the first element of a wall list hands its Q membership to the
// first new element. RTERROR when the reference's neighbours cannot be read, for another mode,
// and when an entity cannot be written or would be its own neighbour (the elements written so
// far stay linked to each other).
DORVAN18_EXPORT int insert_obj_in_ll(const ACHAR* name, const ads_name set, const ads_name reference, int mode);
// Sets the predecessor or the successor of the element of the handle in the list. RTNORM also
// when the handle names no entity (reported; nothing to relink); RTERROR when it has no entry of
// the list.
DORVAN18_EXPORT int mod_pred(const ACHAR* name, const ACHAR* handle, const ACHAR* newHandle);
DORVAN18_EXPORT int mod_succ(const ACHAR* name, const ACHAR* handle, const ACHAR* newHandle);
// The element's neighbours in the list; RTNORM only when both were found, neither is the element
// itself and each is "0" or an element whose list of the kind has this name.
DORVAN18_EXPORT int get_pred_succ(const ACHAR* name, const ads_name ent, ACHAR* pred, ACHAR* succ);
// The same in a closed ring: the first element's predecessor is the last and the last one's
// successor the first when the two share an end point; RTERROR when they do not.
DORVAN18_EXPORT int get_pred_succ_R(const ACHAR* name, const ads_name ent, ACHAR* pred, ACHAR* succ);
// The name of the entity's list of the kind (a text beginning with R, W or Q); an entry named
// "WINF" is no list.
DORVAN18_EXPORT int get_lname(const ads_name ent, const ACHAR* kind, ACHAR* name);
DORVAN18_EXPORT int get_lname_ptr(const resbuf* chain, const ACHAR* kind, ACHAR* name);
// Unlinks the element (its neighbours are linked to each other) and removes its entry. RTNORM
// with nothing done for an erased entity.
DORVAN18_EXPORT int delete_obj_from_ll(const ACHAR* name, const ads_name ent);
// Removes the element from its W and R lists; its Q membership passes to its successor in the
// wall list first (RTERROR, nothing done, when that fails).
DORVAN18_EXPORT int del_linked_lists(const ads_name ent);
// The first or the last element of the entity's list.
DORVAN18_EXPORT int goto_begin_of_list(const ads_name ent, ads_name first, const ACHAR* name);
DORVAN18_EXPORT int goto_end_of_list(const ads_name ent, ads_name last, const ACHAR* name);
// Adds the list's elements, first to last, to the caller's set.
DORVAN18_EXPORT int get_listelements(const ACHAR* name, const ads_name ent, ads_name set);
// Heap copies (the caller frees them) of the names of the entity's lists, at most
// kEedMaxListNames; the count is written when there is one. RTERROR when there is none.
DORVAN18_EXPORT int show_ll(const ads_name ent, ACHAR* names[kEedMaxListNames], int* count);
// 1 when the element runs against its room list (its far end meets its predecessor, or its near
// end its successor), else 0.
DORVAN18_EXPORT int switch_before(const ads_name ent);
// Hands the reference's Q membership to the new element when the reference is the first element
// of its wall list.
DORVAN18_EXPORT int umlagerung_Q(const ads_name newElement, const ads_name reference);
}

// Used within the library.
int get_pred_succ_ptr(const ACHAR* name, const resbuf* chain, ACHAR* pred, ACHAR* succ);
// Whether the chain holds an entry of the name's kind; *mustChange tells whether it differs from
// the name and the neighbours.
bool check_ll_entry(const resbuf* chain, const ACHAR* name, const ACHAR* pred, const ACHAR* succ, bool* mustChange);
// Rewrites the name and the neighbours of the chain's entry of the name's kind.
int change_ll_entry(resbuf* chain, const ACHAR* name, const ACHAR* pred, const ACHAR* succ);
// Cuts the entry of the list from its "{" to its "}" out of the chain.
int remove_ll_entry(resbuf* chain, const ACHAR* name);
// RTNORM when a group-1000 item equal to the name follows the entity's first "{" "LL".
int is_in_ll(const ACHAR* name, const ads_name ent);
int check_neighbours_ll(const ACHAR* name, const ACHAR* pred, const ACHAR* succ);
// Puts the new element in the reference's place in the Q list.
int move_Q_membership(const ACHAR* qName, const ads_name reference, const ads_name newElement);
// insert_obj_in_ll that always appends the entries, goes on after a failed entity and hands no Q
// membership on; the anchor must belong to the list.
int insert_obj_in_ll_Q(const ACHAR* name, const ads_name set, const ads_name anchor, int mode);
