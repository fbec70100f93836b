// Command-line input of the element model's utility library: numbers within bounds with a
// default, an entity of a kind, a point, a selection. Each asks again until the answer is
// acceptable or the user cancels. A number prompt is a printf format that shows the default
// (its one argument); the host's input call then gets an empty prompt. Bounds are inclusive,
// the upper one first. Results: RTNORM, -5002 for a cancel (-5001 at the real-number prompts).
#pragma once
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

extern "C" {
// Enter gives the default, also outside the bounds.
DORVAN18_EXPORT int pb_get_int_wert(const ACHAR* format, int* value, int upper, int lower, int fallback);
DORVAN18_EXPORT int pb_get_real_wert(const ACHAR* format, double* value, double upper, double lower, double fallback);
// The value entered as a distance, without a base point or from the base point.
DORVAN18_EXPORT int pb_get_real_dist_wert(const ACHAR* format, double* value, double upper, double lower,
                                          double fallback);
DORVAN18_EXPORT int pb_get_real_dist_wert_p(const ACHAR* format, double* value, double upper, double lower,
                                            double fallback, const ads_point base);
// A picked entity of the kind (pb_get_el_of_enti; 0 for any), a LINE, a POLYLINE or LWPOLYLINE.
DORVAN18_EXPORT int pb_input_obj(const ACHAR* prompt, ads_name ent, ads_point picked, int kind);
DORVAN18_EXPORT int pb_input_line(const ACHAR* prompt, ads_name ent, ads_point picked);
DORVAN18_EXPORT int pb_input_polyline(const ACHAR* prompt, ads_name ent);
// A point, from the base point when one is given; Enter asks again.
DORVAN18_EXPORT int pb_input_point(const ACHAR* prompt, ads_point point, const ads_point base);
// The set (freed first) holds the user's selection, or is empty; RTNORM also for an empty one.
DORVAN18_EXPORT int pb_input_set(const ACHAR* prompt, ads_name set);
}
