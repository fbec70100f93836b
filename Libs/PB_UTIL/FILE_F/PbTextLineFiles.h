// Text line files of the element model's utility library: reading a file into a string list, and
// removing every line equal to a text from a file. Lines are read whole; a trailing line end is
// removed before a line is compared or stored.
#pragma once
#include "PbStructLists.h"
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

extern "C" {
// Removes every line equal to the text regardless of case (pb_my_strcmp) by writing the other
// lines to a temporary file of its own in the product's temporary folder (the system's when that
// is not set) and copying it over the file; a last line without a line end is written back
// without one. RTERROR (reported) when a file cannot be opened, leaving the file untouched and
// making no file, or when the copy fails.
DORVAN18_EXPORT int pb_del_line_from_asc(const ACHAR* path, const ACHAR* text);
// Appends one entry per line of the file to the list; RTERROR (reported) when it cannot be
// opened.
DORVAN18_EXPORT int pb_read_asc(const ACHAR* path, LISTE_STRING** list);
}
