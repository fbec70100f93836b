// Wall elements of the older model and the lists that tie them: which entities are wall
// elements, gathering list members from the drawing, arcs replaced by arc polylines, wall lists
// put into one direction, chain tests over sets, and the cross-reference lists ("Q" + suffix)
// whose members are the heads of one wall's side lists "WA", "WB", "WC", "WD" + suffix.
// A wall element is a LINE on a layer beginning "M" or "O" without a "BRUCH" record, or a
// two-vertex polyline whose first segment is an arc on a layer beginning "M_". Points compare in
// the plan within 1e-5. Results: RTNORM or RTERROR; set failures are reported.
#pragma once
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

extern "C" {
DORVAN18_EXPORT int pb_elem_is_wall(const ads_name ent);
// 1 for an arc wall polyline, else 0.
DORVAN18_EXPORT int pb_elem_is_arc_wall(const ads_name ent);
// The set (replaced) holds the LINE and POLYLINE entities on layers "M??2*" that carry a record
// whose name matches the pattern.
DORVAN18_EXPORT int pb_get_all_elems_list(const ACHAR* pattern, ads_name set);
// Every ARC member replaced by a two-vertex polyline on its layer, at its place in the set
// (pb_arcs_to_polylines is the same).
DORVAN18_EXPORT int pb_arcs_to_polylines_in_set(ads_name set);
DORVAN18_EXPORT int pb_arcs_to_polylines(ads_name set);
// Removes every member that is no wall element.
DORVAN18_EXPORT int pb_keep_walls_in_set(ads_name set);
// RTNORM when a runs towards b (mode 0), and in mode 1 b also continues from a's end.
DORVAN18_EXPORT int pb_check_elem_order(const ads_name a, const ads_name b, int mode);
// Reverses elements so that every wall list of the set's elements runs one way; -5002 when a
// list read was broken off. The scratch set is freed.
DORVAN18_EXPORT int pb_orient_wall_lists(const ads_name set, ads_name scratch);
// With both of one kind, reverses b unless it points the way a does; RTERROR for two kinds.
DORVAN18_EXPORT int pb_align_elem_direction(const ads_name a, const ads_name b);
// Keeps in a only the members that are in b and not in c; RTNORM with the one left, if one.
DORVAN18_EXPORT int pb_get_only_common_elem(ads_name a, const ads_name b, const ads_name c, ads_name ent);
// The element with an end point nearest to the point (the earlier on ties); RTERROR for fewer
// than two elements.
DORVAN18_EXPORT int pb_get_elem_nearest_point(const ads_point point, const ads_name set, ads_name ent);
// RTNORM when each element meets the next and the last the first (one element: RTNORM).
DORVAN18_EXPORT int pb_set_is_closed_chain(const ads_name set);
// Builds the cross-reference list of the wall of each element of the first set from the
// elements of the second; the elements shown in yellow meanwhile get their own colours back.
// RTERROR when a wall has no "WA" or "WB" head or its list cannot be made.
DORVAN18_EXPORT int pb_make_cross_ref_lists(const ads_name walls, const ads_name all);
// Adds the members of the cross-reference list reached from the element's wall list to the set
// in chain order.
DORVAN18_EXPORT int pb_get_cross_ref_elems(const ads_name ent, ads_name set);
// The member of the greatest length (LINE, 3DFACE: horizontal, polyline: first segment; other
// kinds count with the length before them), the first of equal ones; -5002, reported, when the
// set cannot be read.
DORVAN18_EXPORT int pb_get_longest_element(const ads_name set, ads_name ent);
}
