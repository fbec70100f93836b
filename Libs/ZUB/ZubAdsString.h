// Text helpers of the ADS function library: host-heap copies, case changes in place, table
// lookups and the file-name part of a path.
//
// Texts returned by strsave and zub_strjoin live on the host's heap (malloc); the caller frees
// them with free, or hands them to a result buffer that acutRelRb releases.
#pragma once

#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

// A host-heap copy of the text; null for null or when out of memory.
DORVAN18_EXPORT ACHAR* strsave(const ACHAR* text);
// Turns every letter of the text into upper case in place; returns the text, null for null.
DORVAN18_EXPORT ACHAR* strupper(ACHAR* text);
// Index of the first of the n table entries equal to the text (case-sensitive); -1 when none,
// for a null table or text, or n below 1. Null entries match nothing.
DORVAN18_EXPORT int compare_string(const ACHAR* const* table, const ACHAR* text, int n);
// The part of the path after its last backslash; the path itself when it has none; null for
// null. The result points into the path.
DORVAN18_EXPORT const ACHAR* EntfernePfad(const ACHAR* path);
DORVAN18_EXPORT ACHAR* EntfernePfad(ACHAR* path);

// Not used within the library.
// A second host-heap copy; null for null.
ACHAR* zub_strsave(const ACHAR* text);
// Copies source into a buffer of `size` characters (terminator included) and upper-cases the
// copy: 1; -1 with an internal-error report when the source is null or does not fit.
int zub_strcpy_upper(ACHAR* dest, const ACHAR* source, int size);
// Turns every letter of the text into lower case in place; returns the text, null for null.
ACHAR* strlower(ACHAR* text);
// The table entries chosen by `indices` (ended by -1), joined by single blanks, as a host-heap
// text; null when the first index is -1 (or the list is null) or out of memory.
ACHAR* zub_strjoin(const ACHAR* const* table, const int* indices);
