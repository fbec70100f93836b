// Attribute descriptor tables: a caller's table of expected block attributes with their value
// types, and the lookup of a value by tag.
#pragma once

#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

// Characters of a descriptor's text value, terminator included.
inline constexpr int kAttTextSize = 16;

// One element of a caller's table of attributes.
struct att {
    const ACHAR* tag;  // the attribute's tag; not owned
    short type;        // the value's ADS type: RTREAL, RTSHORT or RTSTR
    short maxlen;      // the longest text kept
    short found;       // 1 once an attribute of the tag was read
    short valid;       // 1 once a number was read that could be converted
    union {
        double rreal;
        short rint;
        ACHAR rstring[kAttTextSize];
    } value;
};

// Copies the value of the first of the n table entries whose tag equals `tag` (case-sensitive)
// to `out` by the entry's type: a double, a short, or the text (into a buffer of at least
// kAttTextSize characters). RTNORM; RTERROR when no entry has the tag or its type is another.
DORVAN18_EXPORT int assign_att_val(const ACHAR* tag, const att* table, int n, void* out);

// Not used within the library: reads the attributes that follow a block reference (which must
// carry group 66) into the table. For each attribute whose tag (group 2) is not "FILLER" and is
// in the table, the entry's found flag is set and its text (group 1) is stored by the entry's
// type: a real (valid only when the text holds nothing but digits, ".", "-" and blanks) or a
// short (digits and blanks only) converted, or the text copied up to the entry's maximum length
// (a text of 13 or more characters is reported). RTNORM at the first entity that is no
// attribute (or at the end of the drawing); RTERROR when the reference carries no group 66.
int read_att_values(const ads_name insert, att* table, int n);
