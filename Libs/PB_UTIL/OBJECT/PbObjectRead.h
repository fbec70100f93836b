// Readers of single entities for the element model's utility library: each returns one property
// of one entity. Points come back in the current UCS unless a comment says otherwise. Results:
// RTNORM, or RTERROR when the entity cannot be read or opened or is of another type; what a
// reader returns is not changed when it fails. Nothing is reported unless a comment says so.
#pragma once
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

// The buffer of pb_read_layer_from_obj: 31 characters and the terminator.
inline constexpr int kPbLayerBufferSize = 32;
// The buffers of the block, text and style names: 255 characters and the terminator; a longer
// value is refused (RTERROR).
inline constexpr int kPbNameBufferSize = 256;

extern "C" {
// Start and end of a LINE.
DORVAN18_EXPORT int pb_read_ap_ep_line(const ads_name ent, ads_point start, ads_point end);
// The horizontal distance of a LINE's ends.
DORVAN18_EXPORT int pb_read_length_line(const ads_name ent, double* length);
// Of a 3DFACE: |z4 - z1| at the start and |z3 - z2| at the end.
DORVAN18_EXPORT int pb_read_ah_eh_face(const ads_name ent, double* startHeight, double* endHeight);
// Groups 10, 11, 12 and 13 of the entity (a 3DFACE or SOLID); a missing group leaves its point
// as it was. The same output may be given for several corners: the later group wins.
DORVAN18_EXPORT int pb_read_points_face(const ads_name ent, ads_point p10, ads_point p11, ads_point p12,
                                        ads_point p13);
DORVAN18_EXPORT int pb_read_face_points(const ads_name ent, ads_point p10, ads_point p11, ads_point p12,
                                        ads_point p13);
// Groups 13 and 14 (the definition points of a dimension).
DORVAN18_EXPORT int pb_read_dim_points(const ads_name ent, ads_point p13, ads_point p14);
// Group 10 from the entity's own system into the UCS; RTNORM also without a group 10.
DORVAN18_EXPORT int pb_read_base_point(const ads_name ent, ads_point point);
// Centre (world coordinates) and radius of an ARC or a CIRCLE.
DORVAN18_EXPORT int pb_read_center_radius_arc(const ads_name ent, ads_point centre, double* radius);
DORVAN18_EXPORT int pb_read_center_radius_circle(const ads_name ent, ads_point centre, double* radius);
// Centre as the ARC stores it and radius.
DORVAN18_EXPORT int pb_read_mp_rad_arc(const ads_name ent, ads_point centre, double* radius);
// Start and end angle of an ARC (radians).
DORVAN18_EXPORT int pb_read_angles_arc(const ads_name ent, double* start, double* end);
// The ARC's end points: the centre moved by the radius in the directions of its angles.
DORVAN18_EXPORT int pb_read_ap_ep_arc(const ads_name ent, ads_point start, ads_point end);
// |radius x (end angle - start angle)|, the difference raised by 2pi when it is below 1e-5.
DORVAN18_EXPORT int pb_read_length_arc(const ads_name ent, double* length);
// Group 39, 70 or 41; RTNORM with the value unchanged when the entity has none.
DORVAN18_EXPORT int pb_read_objekt_hight_enti(const ads_name ent, double* thickness);
DORVAN18_EXPORT int pb_read_flags_from_obj(const ads_name ent, int* flags);
DORVAN18_EXPORT int pb_read_group41_from_obj(const ads_name ent, double* value);
// The colour index; failures reported.
DORVAN18_EXPORT int pb_read_color_from_obj(const ads_name ent, int* color);
// The layer name into a buffer of kPbLayerBufferSize characters (a longer name is reported and
// refused).
DORVAN18_EXPORT int pb_read_layer_from_obj(const ads_name ent, ACHAR* layer);
// The name of the block a block reference shows, into a buffer of kPbNameBufferSize.
DORVAN18_EXPORT int pb_read_blockname_from_insert(const ads_name ent, ACHAR* name);
// Rotation (radians) and x, y, z scale factors of a block reference.
DORVAN18_EXPORT int pb_read_rotation_from_block(const ads_name ent, double* rotation);
DORVAN18_EXPORT int pb_read_scale_of_block(const ads_name ent, double* x, double* y, double* z);
// Height and text string (a buffer of kPbNameBufferSize) of a TEXT.
DORVAN18_EXPORT int pb_read_hight_from_text(const ads_name ent, double* height);
DORVAN18_EXPORT int pb_read_text_from_obj(const ads_name ent, ACHAR* text);
// The text size of the named style of the current drawing; an empty name or a style table that
// cannot be read is reported.
DORVAN18_EXPORT int pb_read_hight_from_style(const ACHAR* style, double* height);
// The name of a dimension style record given by its entity name (a buffer of
// kPbNameBufferSize).
DORVAN18_EXPORT int pb_read_dimstyle_name(const ads_name ent, ACHAR* name);
}
