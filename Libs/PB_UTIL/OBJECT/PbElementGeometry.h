// Geometric questions about one element of the older model (a LINE, a POLYLINE or LWPOLYLINE of
// one arc segment, an ARC, a vertical 3DFACE) and about selection sets of them. An arc segment
// has a bulge of at least 1e-5 in magnitude; an entity without thickness (group 39) has
// thickness 0. Single-element queries fail silently; the set queries report to the internal-error
// log and give -5002.
#pragma once
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

extern "C" {
// Start and end of a LINE, an ARC, a polyline of exactly one arc segment, or a vertical 3DFACE
// (corners 1 and 2, corner 2 above 3 and 1 above 4 in the plan); RTERROR for anything else.
DORVAN18_EXPORT int pb_get_points_elem(const ads_name ent, ads_point start, ads_point end);
// The horizontal length of a LINE, of corners 1 to 2 of a 3DFACE, of a polyline's first segment
// (arc length for an arc); other kinds leave it. RTNORM; RTERROR when a polyline cannot be read.
DORVAN18_EXPORT int pb_get_length_elem(const ads_name ent, double* length);
// Both heights the thickness of a LINE or polyline; of a 3DFACE |z4 - z1| and |z3 - z2|; other
// kinds leave them. RTNORM.
DORVAN18_EXPORT int pb_get_hights_elem(const ads_name ent, double* startHeight, double* endHeight);
// The face area: length times thickness of a LINE, a one-segment arc polyline or an ARC; of a
// 3DFACE the mean of its side heights in space times its horizontal length. RTERROR otherwise.
DORVAN18_EXPORT int pb_get_area_elem(const ads_name ent, double* area);
// The extrusion (group 210) of a LINE, or corner 4 minus corner 1 of a 3DFACE in world
// coordinates; RTERROR otherwise.
DORVAN18_EXPORT int pb_get_hight_dir_elem(const ads_name ent, ads_point direction);
// The member of the smallest (largest) length, the earliest of equal ones; members without a
// length are passed over. RTNORM; -5002 when the set or a member cannot be read.
DORVAN18_EXPORT int pb_get_elem_short(const ads_name set, ads_name ent);
DORVAN18_EXPORT int pb_get_elem_long(const ads_name set, ads_name ent);
// The out set (freed and made empty first) gets every LINE of the set whose layer name begins
// with an upper-case "V". RTNORM; -5002 when a set cannot be read or changed.
DORVAN18_EXPORT int pb_get_lines_on_v_layers(const ads_name set, ads_name lines);
}
