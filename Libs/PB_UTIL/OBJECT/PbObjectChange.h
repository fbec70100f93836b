// Changing one property of one existing entity for the element model's utility library, and the
// same change over every member of a selection set. Two ways of changing are used:
//   list edit    the entity's list (without extended data) is read, changed in place or
//                extended at its end, written back through pb_entmod_check_handles and the
//                entity regenerated; each returns RTNORM when all three steps held, else RTERROR
//                (a refused write or regeneration reported);
//   object edit  the entity is opened for write as an object of its class and changed by its
//                setter; an entity of another class, one whose id cannot be had or that cannot
//                be opened gives RTERROR without a report unless a comment says otherwise.
// Vertical faces of the element model: corner 10 the start at the bottom, 11 the end at the
// bottom, 12 the end at the top, 13 the start at the top. Points given in the current UCS are
// converted to the world system before they are written; the caller's point is not changed.
#pragma once
#include "AcDbObjectId.h"
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

extern "C" {
// ---- List edits ----
// Every group 2 (3) gets a copy of the text.
int pb_change_name_from_obj(const ads_name ent, const ACHAR* name);
int pb_change_string3_from_obj(const ads_name ent, const ACHAR* text);
// The first group 6 gets the line type name; without one a group 6 is appended.
int pb_change_ltype_from_obj(const ads_name ent, const ACHAR* linetype);
// The thickness (group 39): nothing is written when the present value lies within 1e-5 of it,
// or when the entity has none and the thickness lies within 1e-5 of 0; without one a group 39 is
// appended. The result of the regeneration does not count.
DORVAN18_EXPORT int pb_change_ohight_from_obj(const ads_name ent, double thickness);
// Every group 70 takes the value.
int pb_change_flags_from_obj(const ads_name ent, int flags);
// Corners 10 and 13 (_s) or 11 and 12 (_e) take the point's world x and y; no z changes.
DORVAN18_EXPORT int pb_change_point_ver_face_s(const ads_name ent, const ads_point point);
DORVAN18_EXPORT int pb_change_point_ver_face_e(const ads_name ent, const ads_point point);
// Side 1 as _s, side 0 as _e; any other side changes nothing and still writes the list back.
int pb_change_point_ver_face(const ads_name ent, const ads_point point, int side);
// Corner 10 (11) takes x and y, corner 13 (12) x, y and z: the point's z is the top height.
int pb_change_point_hight_ver_face_s(const ads_name ent, const ads_point point);
int pb_change_point_hight_ver_face_e(const ads_name ent, const ads_point point);
// The z of corners 12 and 13 takes the height (a world z).
int pb_change_top_hight_ver_face(const ads_name ent, double height);

// ---- Object edits ----
// Puts the entity on the layer (made available first by test_layer, not current). RTERROR only
// for a null layer name or an entity name without an object id; RTNORM also when the entity
// cannot be opened or the host refuses the layer (reported).
DORVAN18_EXPORT int pb_change_layer_from_obj(const ads_name ent, const ACHAR* layer);
// Colour 1234 means by layer (256), a negative one by block (0); other values are set as they
// are, on the entity and its parts. A name that cannot be resolved or opened is reported.
DORVAN18_EXPORT int pb_change_color_from_obj(const ads_name ent, int color);
// The start (end) point of a LINE, taken through the line's entity coordinate system.
DORVAN18_EXPORT int pb_change_startpoint_line(const ads_name ent, const ads_point point);
DORVAN18_EXPORT int pb_change_endpoint_line(const ads_name ent, const ads_point point);
// The start (end) angle of an ARC, converted from the UCS into the arc's object system.
int pb_change_startangle_arc(const ads_name ent, double angle);
int pb_change_endangle_arc(const ads_name ent, double angle);
// The height of a TEXT (an attribute included).
DORVAN18_EXPORT int pb_change_hight_from_text(const ads_name ent, double height);
// The text style of a TEXT; a style the drawing lacks is reported and changes nothing.
DORVAN18_EXPORT int pb_change_stil_from_text(const ads_name ent, const ACHAR* style);
// Position (world), rotation and uniform scale of a block reference.
int pb_change_position_of_block(const ads_name ent, const ads_point point);
int pb_change_rotation_of_block(const ads_name ent, double rotation);
int pb_change_scale_of_block(const ads_name ent, double scale);

// ---- Selection sets ----
// The change on every member, whose own result is ignored. RTERROR, reported, when the set's
// length or a member cannot be had; an empty set gives RTNORM.
int pb_change_color_of_elements(const ads_name set, int color);
DORVAN18_EXPORT int pb_change_layer_of_elements(const ads_name set, const ACHAR* layer);
int pb_change_stil_of_elements(const ads_name set, const ACHAR* style);
// The colour on every member (1234: by layer); RTERROR, reported, when the set cannot be read.
DORVAN18_EXPORT int pb_change_color_of_set(const ads_name set, int color);

// ---- Attributes of a block reference ----
// Walks the attributes that follow the block reference up to the first entity that is no
// ATTRIB (its SEQEND); a reference without attributes changes nothing. Every attribute whose tag
// equals the tag (case counts) gets a copy of the value (group 1) or the height (group 40); the
// _attribs form changes every attribute. RTNORM; RTERROR when an entity cannot be read, or
// (reported) an attribute cannot be written or the reference regenerated.
DORVAN18_EXPORT int pb_change_value_from_attrib(const ads_name insert, const ACHAR* tag, const ACHAR* value);
int pb_change_hight_from_attrib(const ads_name insert, const ACHAR* tag, double height);
int pb_change_hight_from_attribs(const ads_name insert, double height);
}

// The id of the text style of the current drawing; the null id, reported, for a null or empty
// name, a style table that cannot be read or a style it lacks.
AcDbObjectId pb_get_text_style_id(const ACHAR* style);
