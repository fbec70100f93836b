// The attributes of blocks read into a singly linked list of fixed-size records on the host's
// heap: the attribute definitions of a block definition, or the attributes of one inserted
// block. New records go to the end, so the list keeps the drawing's order; longer texts are cut
// to their field. The caller holds the list as a pointer to its first record and frees it with
// pb_free_struct_att. Results: RTNORM or RTERROR; records appended before a failure stay.
#pragma once
#include <cstdint>

#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

extern "C" {
struct struct_att {
    ACHAR tag[45];      // group 2
    ACHAR value[100];   // group 1: the default of a definition or the value of an attribute
    ACHAR prompt[101];  // group 3 of a definition
    std::int32_t flags; // group 70 of a definition, 0 without one
    struct_att* next;
};

// One record per ATTDEF of the block definition of that name.
DORVAN18_EXPORT int pb_read_attribs_from_block(const ACHAR* block, struct_att** list);
// One record (tag and value) per ATTRIB of the block reference; a reference without attributes
// adds nothing.
DORVAN18_EXPORT int pb_read_attribs_from_insert(const ads_name insert, struct_att** list);
// A new empty record appended at the end; null when no memory is left.
DORVAN18_EXPORT struct_att* pb_append_struct_att(struct_att** list);
// Frees every record; the list becomes empty. RTNORM.
DORVAN18_EXPORT int pb_free_struct_att(struct_att** list);
}
