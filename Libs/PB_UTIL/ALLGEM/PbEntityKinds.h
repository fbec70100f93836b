// Entity kinds and selection sets of the element model's utility library: the kind code of an
// entity, all entities of one type in the drawing, and two comparisons of selection sets.
#pragma once
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

// Kind codes of pb_get_el_of_enti, from the type name (group 0) compared exactly.
enum PbElementKind {
    PB_OTHER = 0, PB_LINE = 1, PB_POLYLINE = 2, PB_CIRCLE = 3, PB_ARC = 4, PB_SOLID = 5, PB_3DFACE = 6,
    PB_POLYGON = 7, PB_POINT = 8, PB_INSERT = 9, PB_TEXT = 10, PB_DIMENSION = 11, PB_3DSOLID = 12,
    PB_LWPOLYLINE = 13, PB_ELLIPSE = 14
};

extern "C" {
// The kind code, or RTERROR when the entity cannot be read (erased included).
DORVAN18_EXPORT int pb_get_el_of_enti(const ads_name ent);
// The set (freed first) holds every entity of the drawing of the type, or is empty; RTNORM.
DORVAN18_EXPORT int pb_get_all_arcs(ads_name set);
DORVAN18_EXPORT int pb_get_all_dimensions(ads_name set);
DORVAN18_EXPORT int pb_get_all_3dfaces(ads_name set);
DORVAN18_EXPORT int pb_get_all_inserts(ads_name set);
DORVAN18_EXPORT int pb_get_all_lines(ads_name set);
DORVAN18_EXPORT int pb_get_all_polylines(ads_name set);
DORVAN18_EXPORT int pb_get_all_texts(ads_name set);
// 0 when both sets have the same length and the same entity at every place; RTERROR otherwise.
DORVAN18_EXPORT int pb_compare_sets(const ads_name a, const ads_name b);
// Removes from a every member that is not in b.
DORVAN18_EXPORT int pb_intersect_sets(ads_name a, const ads_name b);
}
