// Comparisons of two elements of the older element model by their end points (get_ApEp: start
// and end of a line, the first two corners of a 3D face, the first two vertices of a polyline; an
// arc has none) and by their directions. Two points coincide when x and y agree within 1e-5.
// Results: 0 for yes, -1 for no unless a comment says otherwise.
#pragma once
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

extern "C" {
// Any end of the first element at any end of the second. -1 also when the first element's ends
// cannot be read, RTERROR when the second's cannot (both reported).
DORVAN18_EXPORT int same_point(const ads_name first, const ads_name second);
// The first element's start at either end of the second.
DORVAN18_EXPORT int same_point_vor(const ads_name first, const ads_name second);
// The first element's end at either end of the second.
DORVAN18_EXPORT int same_point_hin(const ads_name first, const ads_name second);
// The first element's end at the second element's start.
DORVAN18_EXPORT int same_point_hin_vor(const ads_name first, const ads_name second);
// The first element's end at the second element's end.
DORVAN18_EXPORT int same_point_hin_hin(const ads_name first, const ads_name second);

// Whether the elements run parallel: their directions from start to end differ by less than
// 0.01 rad, or the difference lies within 0.01 of pi or of 2pi. -1, reported, when the ends of
// either cannot be read.
DORVAN18_EXPORT int comp_ang(const ads_name first, const ads_name second);
// The same with the tolerance 1e-5.
int comp_ang_fine(const ads_name first, const ads_name second);
// The same with 1e-5 on line a from a1 to a2 and line b from b1 to b2.
int comp_ang_pts(const ads_point a1, const ads_point a2, const ads_point b1, const ads_point b2);
}
