// The handle list of the older element model: a singly linked list of handle texts on the
// host's heap. The list is a pointer to its first record (null when empty), owned by the caller
// from the first app_HANLIST to free_HANLIST.
#pragma once
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

// Room for a handle text of at most 19 characters and its terminator; the host's handles have at
// most 16 digits.
inline constexpr int kHanlistTextSize = 20;

extern "C" {
struct hanlist {
    hanlist* next;
    ACHAR handle[kHanlistTextSize];
};

// Appends a record holding a copy of the text at the end; duplicates are kept. RTERROR, reported,
// for a null text, a text of 20 characters or more, or when no memory is left (list untouched).
DORVAN18_EXPORT int app_HANLIST(hanlist** list, const ACHAR* handle);
// Frees every record; the head becomes null.
DORVAN18_EXPORT void free_HANLIST(hanlist** list);
}
