// Picking and searching elements of the older model: blocks inserted into walls ("EINF",
// "DOWN" records), partial areas ("TEILFL"), information elements, floor and storey blocks, the
// room attribute of a block, the wall of a block, and how a line element is covered by parallel
// wall lines; the user-break test, a minutes-and-seconds text and a box showing one value.
// Results: RTNORM, 5000 for an empty pick, RTERROR, -5002 for a cancel.
#pragma once
#include "PbStructLists.h"
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

// The kinds of value pb_show_value shows.
enum PbValueKind { PB_VALUE_TEXT = 0, PB_VALUE_INT = 1, PB_VALUE_REAL = 2 };

extern "C" {
// One pick: an entity with a record "EINF" or "DOWN" (highlighted); RTERROR for another.
DORVAN18_EXPORT int pb_select_wall_block(const ACHAR* prompt, ads_name ent);
// One pick: an entity with a record "TEILFL" (highlighted).
DORVAN18_EXPORT int pb_select_partial_area(const ACHAR* prompt, ads_name ent);
// One pick: an entity on a layer beginning "O", or a block reference.
DORVAN18_EXPORT int pb_select_o_layer_or_block(const ACHAR* prompt, ads_name ent);
// Picks until an empty pick (RTNORM) or a cancel (RTERROR): each block reference with "EINF" or
// "DOWN" is highlighted and added to the set (emptied first); any other pick shows text 30017
// and asks again.
DORVAN18_EXPORT int pb_select_wall_blocks(const ACHAR* prompt, ads_name set);
// RTNORM, the entity highlighted, when it has a record "SF_INFO", "OBJ_INF" or "WAND".
DORVAN18_EXPORT int pb_is_info_element(const ads_name ent);
// The entity of the first handle of the block's list "EINF", else of its list "DOWN".
DORVAN18_EXPORT int pb_search_wall_from_block(const ads_name block, ads_name wall);
// The set (freed first) holds every reference of a block named "BODEN*"; always RTNORM.
DORVAN18_EXPORT int pb_get_floor_blocks(ads_name set);
// The one reference of the block: RTNORM with it; without one the user shows the insertion
// point and the block is inserted there (RTNORM with it, RTERROR with a message when that
// fails); with more than one, a message and RTERROR, the output cleared.
DORVAN18_EXPORT int pb_find_or_insert_block(const ACHAR* block, ads_name ent);
// Runs the host's INSERT with the block name and ends it; RTNORM when the first call succeeded.
DORVAN18_EXPORT int pb_insert_block_cmd(const ACHAR* block);
// The value of the block's attribute "ZIMMER" (any case; the last one wins) into a buffer of 100
// characters, empty without one; always RTNORM.
DORVAN18_EXPORT int pb_get_room_attribute(const ads_name block, ACHAR* text);
// Releases both lists (either may be empty) and empties their heads.
DORVAN18_EXPORT int pb_release_two_string_lists(LISTE_STRING** first, LISTE_STRING** second);
// Adds to the counter: 1 when the element lies on an "O" layer, 8 for each parallel LINE on an
// "O" or "M" layer at the first point, 2 for each at the second. RTERROR (reported) when a set
// cannot be read.
DORVAN18_EXPORT int sichtbarkeit_elem(const ads_name ent, const ads_point first, const ads_point second, int* counter);
// -5002, with "Programm killed by User" printed, when the user broke off; else RTNORM.
DORVAN18_EXPORT int pb_user_break();
// "%2.0f min %2.0f sec" of the seconds into a buffer of at least 32 characters; RTNORM.
DORVAN18_EXPORT int pb_format_min_sec(double seconds, ACHAR* text);
}

// Shows the value (a text, an int or a double by the kind) in an error box; the box's result.
DORVAN18_EXPORT int pb_show_value(const void* value, int kind);
