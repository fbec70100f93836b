// Selection-set algebra of the element model's utility library: sets made and emptied, copied,
// united, subtracted, reversed and rotated, members replaced or cut out, members erased, the
// lines at a point, and members picked by kind, block name, layer or list membership; and the
// references between 2D and 3D elements ("3D", "3D_REF", "LOE" entries). A set is the host's
// ordered selection set. Results: RTNORM or RTERROR unless a comment says otherwise; a refused
// host set operation (length, member, add, delete) is reported and gives RTERROR, leaving what
// was done so far.
#pragma once
#include <vector>

#include "PbStructLists.h"
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

extern "C" {
// ---- Whole sets ----
// A new empty set in the variable.
DORVAN18_EXPORT int pb_o_set(ads_name set);
// Frees the set and makes it a new empty one; always RTNORM.
DORVAN18_EXPORT int pb_l_set(ads_name set);
// Adds every member of a to b in a's order (pb_add_set_to_set is the same).
DORVAN18_EXPORT int pb_copy_selset(const ads_name a, ads_name b);
int pb_add_set_to_set(const ads_name a, ads_name b);
// c becomes a's members followed by b's: RTNORM when c has members, 5000 when it is empty.
int pb_union_sets(const ads_name a, const ads_name b, ads_name c);
// Removes from a every member of b.
int pb_del_set_from_set(ads_name a, const ads_name b);
// Reverses the order of the members.
DORVAN18_EXPORT int pb_turn_succession_of_set(ads_name set);
// Rotates the set to begin with the entity; RTERROR, the set unchanged, for a non-member.
int pb_turn_set_to_start(ads_name set, const ads_name ent);
// Every occurrence of the old entity replaced by the new one at its place.
DORVAN18_EXPORT int pb_replace_in_set(ads_name set, const ads_name oldEnt, const ads_name newEnt);
// Removes the members from the first up to the entity, included; RTERROR for a non-member.
int pb_del_set_up_to(ads_name set, const ads_name ent);
// Erases every member from the drawing (refusals ignored); the set keeps its names.
int pb_erase_set(const ads_name set);

// ---- Selecting ----
// The set (freed first) holds the LINE, POLYLINE and LWPOLYLINE entities crossing the square of
// half-width d around the point, or is empty; the mode is not used. Always RTNORM.
int pb_get_set_at_point(const ads_point point, double d, const ACHAR* mode, ads_name set);
DORVAN18_EXPORT int pb_ss_lines_at_point(const ads_point point, double d, const ACHAR* mode, ads_name set);
// Adds to b the members of a of the kind (pb_get_el_of_enti), whose block name (group 2) or
// layer matches the pattern, or that carry an LL record whose name matches. A member whose list
// cannot be read ends the name and layer walks with RTERROR.
DORVAN18_EXPORT int pb_get_obj_with_typ_to_set(int kind, const ads_name a, ads_name b);
DORVAN18_EXPORT int pb_get_obj_with_blockname_from_to_set(const ACHAR* pattern, const ads_name a, ads_name b);
int pb_get_obj_with_layer_to_set(const ACHAR* pattern, const ads_name a, ads_name b);
int pb_get_obj_with_list_to_set(const ACHAR* pattern, const ads_name a, ads_name b);

// ---- 2D and 3D elements ----
// The entity of the handle of the 3D element's "3D_REF" entry; RTERROR without one, when the
// item after the name is no handle or names no entity.
DORVAN18_EXPORT int pb_read_hand_2d_elem_aus_3d(const ads_name ent3d, ads_name ent2d);
// The entity of the first handle of the 2D element's "3D" entry (after an optional 1070 item).
DORVAN18_EXPORT int pb_read_hand_3d_face(const ads_name ent2d, ads_name ent3d);
// Puts the entity of every resolving handle of the "3D" entry (or the first "3D" or "LOE"
// entry) at the head of the list, which so ends in reverse order; RTNORM when the entry's
// closing item was reached.
int pb_read_3d_elements(const ads_name ent, LISTE_ENAME** list);
int pb_read_3d_loe_elements(const ads_name ent, LISTE_ENAME** list);
// Erases the 3D elements of the 2D element's "3D" entry, then the entry; always RTNORM.
DORVAN18_EXPORT int pb_del_3d(const ads_name ent);
}

namespace pb {

struct Member {
    ads_name n;
};

// The members of the set in order, appended to `out`; false (reported) when the set or a member
// cannot be read.
bool membersOf(const ads_name set, std::vector<Member>& out);

}  // namespace pb

