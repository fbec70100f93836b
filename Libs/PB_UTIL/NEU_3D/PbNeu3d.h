// The 2D and 3D elements of the older element model: their "3D" entries in the extended data.
#pragma once
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

extern "C" {
// Moves the entity onto the 2D (or 3D) layer of its family: its layer name with the family digit,
// the third of four characters or more, made "2" (or "3"); a shorter name stays as it is. The
// layer is made sure first. RTERROR, nothing changed, when the layer name cannot be read.
DORVAN18_EXPORT int pb_change_layer_to_2d(const ads_name entity);
DORVAN18_EXPORT int pb_change_layer_to_3d(const ads_name entity);
// RTNORM when both base points of the second element (LINE or 3DFACE) lie on the straight line
// through the first: their directions from its start equal or opposite its own.
DORVAN18_EXPORT int pb_elems_collinear(const ads_name first, const ads_name second);
// Moves the start (side 1) or the end of the line to the point on its line and adapts its faces:
// a face wholly beyond the new ends is erased and leaves the "3D" list, the others follow the
// point along their top edges (the point takes their top height as its z). A point off the line
// prints "Punkte nicht kolinear!" and changes nothing (RTERROR).
DORVAN18_EXPORT int pb_change_point_line_with_3d(const ads_name line, int side, ads_point point);
// The wall line other than the element that meets the point, on a layer "M_*"; a face counts by
// its 2D element. RTERROR when there is none.
DORVAN18_EXPORT int pb_get_connection_wand_elem(const ads_name element, const ads_point point, ads_name result);
// When the entity is a 3D element with a "3D_REF" entry it becomes its 2D element and the
// point's z 0; RTERROR, nothing changed, otherwise.
DORVAN18_EXPORT int pb_change_elem_3d_to_2d(ads_name entity, ads_point point);
// Cuts the "3D" entry (the item before the first group-1000 "3D" up to the next group-1002
// item) out of the chain and frees it; RTERROR for a null chain or one without such an entry.
DORVAN18_EXPORT int pb_remove_3d_entry(resbuf* chain);
}

// The layer name with its family digit made `digit`, into a buffer of `size` characters.
void pb_element_layer_name(const ACHAR* layer, ACHAR digit, ACHAR* out, int size);

// Reduces the set to the 2D elements that can get 3D elements: faces give way to their 2D
// elements; elements of other kinds, polylines on 3D layers, layers beginning neither with M
// nor O or with OB, elements with a "3D_REF" list and (with flag 0) elements in no wall list
// leave. A user break stops it (RTERROR).
int pb_filter_set_for_3d(ads_name set, int flag);
// Faces with a 2D element give way to it; then only members with a "3D" list stay.
int pb_filter_set_with_3d(ads_name set);
// Faces with a 2D element leave the set; their elements are added at its end.
int pb_replace_3d_by_2d_in_set(ads_name set);
// 8 when a collinear LINE on an "O" layer touches the line's start, 2 at its end, their sum.
int pb_get_face_edge_flags(const ads_name line, int* flags);
// The first handle of the element's "3D" list becomes the handle, the ones after it go; the
// entity is written back. RTERROR without such a list; a list without handle stays as it is.
int pb_set_3d_handle(const ads_name element, const ACHAR* handle);
// Replaces the handles of the entity's first list whose name matches the pattern by the chain
// (which the entity's data then owns), or cuts them out for a null chain; RTNORM also when no
// list matched.
int pb_replace_list_handles(const ACHAR* pattern, const ads_name entity, resbuf* chain);
// The item whose successor is the item; null for the head or an item not in the chain.
resbuf* pb_get_rb_predecessor(resbuf* head, const resbuf* item);
// 0 when both names are equal, -1 otherwise.
int pb_compare_ename(const ads_name a, const ads_name b);
// Asks for one entity; a picked face with a 2D element gives that element, the point's z 0.
int pb_entsel_elem_2d(const ACHAR* prompt, ads_name entity, ads_point point);
// Asks for a wall element: a layer beginning with M, O or Z, a face giving its 2D element, and a
// line, 2D polyline or lightweight polyline; -5002 on a cancel.
int pb_entsel_wall_elem(const ACHAR* prompt, ads_name entity, ads_point point);
// A 3D twin of the polyline's first segment: a two-vertex lightweight polyline of its points and
// bulge at the polyline's elevation on its 3D layer, thickness the height; the polyline itself
// goes to its 2D layer with thickness 0. The _base form stands at the base point's z, its
// thickness reaching the top z.
int pb_make_3d_of_poly(const ads_name polyline, double height);
int pb_make_3d_of_poly_base(const ads_name polyline, const ads_point base, double topZ);
// The vertical face of a LINE, raised by the height, on the line's 3D layer (made sure first),
// with the edge flags of pb_get_face_edge_flags (all edges hidden when they cannot be had); the
// face goes to the caller. The line's "3D" list gets the face as its only handle (a new entry
// when it has none), the face a "3D_REF" entry naming the line. Steps done stay on a failure.
int pb_make_3d_face_of_line(const ads_name line, ads_name face, double height);
// A face over p1 -> p2 up to the top z on the current layer, only its top edge visible, linked
// with the element as above.
int pb_make_3d_face_of_segment(const ads_name element, const ads_point p1, const ads_point p2, ads_name face,
                               double topZ);
// Replaces an old face without 2D element by a LINE over its bottom edge (on the 2D layer of the
// current layer, with the old face's element data) and a new face up to the top z (on its 3D
// layer), linked both ways; the entity becomes the line. The old face is erased only once both
// are made; when either cannot be made nothing is left of the new ones and the face stays.
int pb_convert_old_face(ads_name face, double topZ);
