// General helpers of the element model's utility library: entity names and points, distances,
// angles and rounding, checks and conversions of wide texts, text files read into and written
// from string lists, a list chooser in the host's screen menu, and a weighted division of a
// length. Results: RTNORM unless a comment says otherwise. The functions keep their working
// values in module-wide storage and are not reentrant.
//
// Upper-casing maps a-z to A-Z and the code-page-437 letters 132, 148 and 129 (a, o, u umlaut) to
// 142, 153 and 154; nothing else changes. The comparisons that ignore case upper-case copies of
// both texts this way.
#pragma once
#include "PbStructLists.h"
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

extern "C" {
// ---- Entity names, points and numbers ----
DORVAN18_EXPORT int pb_copy_entity_p(const ads_name source, ads_name target);
// 0 when both words are equal, -1 otherwise.
DORVAN18_EXPORT int pb_compare_entity_p(const ads_name a, const ads_name b);
DORVAN18_EXPORT int pb_swap_entity(ads_name a, ads_name b);
DORVAN18_EXPORT int pb_copy_point_p(const ads_point source, ads_point target);
DORVAN18_EXPORT int pb_swap_points(ads_point a, ads_point b);
// The distance of the two points with both heights taken as 0.
DORVAN18_EXPORT int pb_abstand_horizontal(const ads_point a, const ads_point b, double* distance);
// Adds 2pi once to an angle below 1e-5 (so 0 becomes 2pi; -7 stays negative).
DORVAN18_EXPORT int pb_winkel_pos(double* angle);
// Rounds half up to the decimals: floor(value * 10^decimals + 0.5) / 10^decimals.
DORVAN18_EXPORT int pb_runde_wert(double* value, int decimals);
// The n cumulative division points of the length whose parts grow linearly from about the first
// to the last weight: entry i is length * c(i+1) / c(n), c the running sums of the weights
// first + (last - first) * i / n for i = 1 ... n; the last entry is the length. RTERROR for n
// below 1 or weights that sum to 0.
DORVAN18_EXPORT int pb_divide_weighted(int n, double firstWeight, double lastWeight, double* points, double length);

// ---- Texts (RTNORM or RTERROR) ----
// Every character a digit or a point, fewer than two points (the empty text counts).
DORVAN18_EXPORT int pb_is_real_string(const ACHAR* text);
// Every character a digit (the empty text counts).
DORVAN18_EXPORT int pb_is_int_string(const ACHAR* text);
DORVAN18_EXPORT int pb_my_struppr(ACHAR* text);
// 0 when both texts have the same length and the same upper-cased characters, -1 otherwise.
DORVAN18_EXPORT int pb_my_strcmp(const ACHAR* a, const ACHAR* b);
// RTNORM when, at the first place where the upper-cased texts differ, the second has the smaller
// code unit; RTERROR when they are equal, one begins the other, or the first is smaller.
DORVAN18_EXPORT int pb_string_less(const ACHAR* first, const ACHAR* second);
// The characters from position n on into the target, when the text is longer than n; otherwise
// the target is not touched.
DORVAN18_EXPORT int pb_string_after(const ACHAR* text, ACHAR* target, int n);
DORVAN18_EXPORT int pb_string_from_pos(const ACHAR* text, ACHAR* target, int n);
// The first n characters into head (when n is at least 1; head untouched otherwise), the rest
// into tail.
DORVAN18_EXPORT int pb_split_string(const ACHAR* text, ACHAR* head, ACHAR* tail, int n);
// Replaces the path by its file name without folder and extension: the last component (after
// the last ":" or "\"), up to its first ".".
DORVAN18_EXPORT int pb_base_name(ACHAR* path);
// The text left-aligned in n - 1 characters into the target, padded with blanks or cut.
DORVAN18_EXPORT int pb_pad_right(const ACHAR* text, ACHAR* target, int n);
// The text right-aligned in n - 1 characters, blanks in front; a longer text is cut to its first
// n - 1 characters.
DORVAN18_EXPORT int pb_pad_left(const ACHAR* text, ACHAR* target, int n);
// Whether the text equals a text of the list (pb_my_strcmp), a handle of the handle list or a
// text item of the chain, ignoring case.
DORVAN18_EXPORT int pb_string_in_stringkette(const ACHAR* text, const LISTE_STRING* list);
DORVAN18_EXPORT int pb_string_in_handle_list(const ACHAR* text, const LISTE_HANDLE* list);
DORVAN18_EXPORT int pb_string_in_rb_chain(const ACHAR* text, const resbuf* chain);
// Sorts ascending by pb_string_less, relinking the records; equal texts keep their order.
DORVAN18_EXPORT int pb_sort_liste_string(LISTE_STRING** list);

// ---- Files and screen menu ----
// Appends every line of the text file to the list without its line end; a line longer than 124
// characters arrives in pieces of 124, each an entry. RTERROR when the file cannot be opened.
DORVAN18_EXPORT int pb_read_file(const ACHAR* path, LISTE_STRING** list);
// The same, skipping lines that begin with the comment character.
DORVAN18_EXPORT int pb_read_file_stchar(const ACHAR* path, LISTE_STRING** list, ACHAR comment);
// Appends the text and a line end to the file; RTERROR, writing nothing, when it cannot be
// opened.
DORVAN18_EXPORT int pb_add_to_file(const ACHAR* path, const ACHAR* text);
// Appends every text of the list with a line end, then one more line end.
DORVAN18_EXPORT int pb_write_list_to_file(const ACHAR* path, const LISTE_STRING* list);
// Lets the user pick an entry of the list in the screen menu, 18 a page: the choice is the
// entry's number counted from 1, or -1 for "Neu". RTERROR when a pick cannot be read.
DORVAN18_EXPORT int pb_choose_from_list(const ACHAR* title, const LISTE_STRING* list, int* choice);
// Waits for a pick in the screen menu: its box number (-1 for input that picks no box); RTERROR
// when the read fails.
DORVAN18_EXPORT int pb_read_menu_box(int* box);
}
