// Records of the older element model in the extended data of "PLAVEX-ARCH": each record opens
// with 1002 "{", closes with 1002 "}", and its first group-1000 text names its kind or its list.
//   LL record      "{", "LL", list name, 1005 predecessor, 1005 successor, "}" ("0": none)
//   WINF record    "{", "WINF", 1005 handle, 1000 "C" when flagged, "}"
//   named handle   "{", name, 1005 handle, "}"
// List-name families by the first letter: "R*" room outlines, "W*" wall sides, "Q*" cross
// references. List names and handle texts have at most 19 characters: the buffers that take them
// hold 20, and a longer one fails (RTERROR) rather than being cut.
//
// Results: RTNORM (5100) done or yes, RTERROR (-5001) failed or no, -5002 broken off by the user.
// Names are compared exactly or as the host's wildcard patterns, as each comment says. Every
// change goes back through pb_entmod_clean, which turns handles of missing entities into "0".
// Nothing here reports to the error log.
#pragma once
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

extern "C" {
// ---- Writing records ----
// Threads a new list through the set's entities in set order, each record appended after the
// entity's records. RTERROR at the first entity that cannot be read or written (the entities
// before it keep their records); an empty set writes nothing.
DORVAN18_EXPORT int pb_make_ll(const ACHAR* name, const ads_name set);
DORVAN18_EXPORT int pb_add_winf_to_obj(const ads_name ent, const ACHAR* handle, int flag);
// Gives the group after the first 1000 text equal to the name the handle; appends a named handle
// record when the entity has no such text.
DORVAN18_EXPORT int pb_set_named_handle(const ads_name ent, const ACHAR* name, const ACHAR* handle);
// Renames the first LL record of exactly the old name; the entity is written back (cleaned) also
// when there is none, and then the result is RTERROR.
DORVAN18_EXPORT int pb_rename_ll_in_obj(const ACHAR* oldName, const ACHAR* newName, const ads_name ent);
DORVAN18_EXPORT int pb_rename_ll_in_set(const ACHAR* oldName, const ACHAR* newName, const ads_name set);
// Sets the predecessor or the successor in the member's LL record of exactly the name. RTNORM
// with nothing done when the handle names no existing entity.
DORVAN18_EXPORT int pb_mod_pred(const ACHAR* name, const ACHAR* handle, const ACHAR* newHandle);
DORVAN18_EXPORT int pb_mod_succ(const ACHAR* name, const ACHAR* handle, const ACHAR* newHandle);

// ---- Deleting records ----
// The first LL record whose list name matches the pattern.
DORVAN18_EXPORT int pb_del_ll_from_obj(const ACHAR* pattern, const ads_name ent);
// The first record of any kind whose first text matches ("LL": the first LL record).
DORVAN18_EXPORT int pb_del_list_from_obj(const ACHAR* pattern, const ads_name ent);
// The same for a record that ends with two closing braces (a nested record at its end).
DORVAN18_EXPORT int pb_del_nested_list_from_obj(const ACHAR* pattern, const ads_name ent);
// The same in a chain held in memory; nothing is written.
DORVAN18_EXPORT int pb_del_list_from_chain(const ACHAR* pattern, resbuf** chain);
// Removes every matching LL record from each existing entity of the set.
DORVAN18_EXPORT int pb_del_ll_from_set(const ACHAR* pattern, const ads_name set);
// Takes the entity out of its list (its neighbours are linked to each other) and removes its
// record; RTNORM also when the entity no longer exists.
DORVAN18_EXPORT int pb_unlink_ll_elem(const ACHAR* name, const ads_name ent);

// ---- Reading records ----
// The neighbours in the first LL record whose name matches; -5002 when the user asked to break.
DORVAN18_EXPORT int pb_get_pred_succ(const ACHAR* pattern, const ads_name ent, ACHAR* pred, ACHAR* succ);
// The name of the entity's first room list; an entity without one is integrated into a room
// (integ_in_lists) and the name of the new list returned.
DORVAN18_EXPORT int pb_rl_in_obj(ACHAR* name, const ads_name ent);
DORVAN18_EXPORT int pb_wl_in_obj(ACHAR* name, const ads_name ent);
DORVAN18_EXPORT int pb_ql_in_obj(ACHAR* name, const ads_name ent);
// Whether a text of the run of texts right after a record's "{" matches the pattern.
DORVAN18_EXPORT int pb_list_name_exist(const ads_name ent, const ACHAR* pattern);
// Whether a member of the set passes pb_list_name_exist; the last such member is written out.
DORVAN18_EXPORT int pb_list_name_exist_in_set(const ads_name set, const ACHAR* pattern, ads_name ent);
// Whether a text after the first "{" "LL" (in that record or a later one) equals or matches.
DORVAN18_EXPORT int pb_ll_name_exist(const ACHAR* name, const ads_name ent);
DORVAN18_EXPORT int pb_ll_name_match(const ACHAR* pattern, const ads_name ent);

// ---- Handles and entities ----
// The entity's handle into a buffer of 20; "0" and RTERROR when it cannot be read.
DORVAN18_EXPORT int pb_get_handle(const ads_name ent, ACHAR* handle);
// RTNORM for the end marker "0" or a handle of an entity that can be read.
DORVAN18_EXPORT int pb_handle_exist(const ACHAR* handle);
DORVAN18_EXPORT int pb_existing_handle(const ACHAR* handle);
DORVAN18_EXPORT int pb_handent_exist(const ACHAR* handle, ads_name ent);
DORVAN18_EXPORT int pb_existing_enti(const ads_name ent);
// Hands the chain to the host after turning every handle of a missing entity into "0"; the chain
// stays the caller's. pb_entmod_check_handles is the same function.
DORVAN18_EXPORT int pb_entmod_clean(resbuf* chain);
DORVAN18_EXPORT int pb_entmod_check_handles(resbuf* chain);
DORVAN18_EXPORT int pb_clean_handles_of_obj(const ads_name ent);
DORVAN18_EXPORT resbuf* pb_find_group(resbuf* chain, int code);

// ---- Sets ----
// RTNORM when the entity has an LL record (1002 "{", 1000 "LL", 1000 name) whose name matches.
DORVAN18_EXPORT int pb_obj_in_ll_pattern(const ACHAR* pattern, const ads_name ent);
// Adds to the out set every member of the searched set that carries an LL record matching the
// pattern (pb_ll_name_match); RTERROR, reported, when a set cannot be read or changed.
DORVAN18_EXPORT int pb_get_ll_elems_from_set(const ACHAR* pattern, const ads_name set, ads_name out);
// Removes the matching LL records from every existing member; the neighbours' handles are not
// changed. RTERROR when the set cannot be read.
DORVAN18_EXPORT int pb_remove_lists_from_set(const ACHAR* pattern, const ads_name set);
DORVAN18_EXPORT resbuf* pb_find_pred_node(resbuf* chain, const resbuf* node);
}

// The name of the entity's first list of the family ("R", "W" or "Q": its first letter), read
// only: an entity without one is not integrated into a room. RTNORM or RTERROR.
int pb_first_list_of_family(ACHAR* name, const ads_name ent, ACHAR family);
