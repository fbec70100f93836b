// Point predicates and the Gauss area of the element model's utility library, in the XY plane:
// two points are the same point when their distance in the plan is below 1e-5.
#pragma once
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

extern "C" {
// RTNORM when the XY distance is below 1e-5 (strictly), else RTERROR.
DORVAN18_EXPORT int pb_points_equal(const ads_point a, const ads_point b);
// RTNORM when the XY distance is below the tolerance.
DORVAN18_EXPORT int pb_points_equal_tol(const ads_point a, const ads_point b, double tolerance);
// RTNORM when the XY distance and the difference of the heights are both below 1e-5.
DORVAN18_EXPORT int pb_points_equal_also_z(const ads_point a, const ads_point b);
// RTNORM when the point equals an end, or the distances start-point and point-end sum to the
// segment's length within 1e-5 (so the allowed distance from the segment grows with its length).
DORVAN18_EXPORT int pb_point_lies_on_line(const ads_point start, const ads_point end, const ads_point point);
// The polygon's area by the Gauss formula and its orientation: 1 for clockwise order, -1 for
// counter-clockwise and for any polygon whose doubled signed sum stays below 1e-5 (a degenerate one
// included). Fewer than two points (or a null array) give area 0, orientation -1 and RTERROR.
DORVAN18_EXPORT int pb_get_area_gauss(const ads_point* points, int count, int* orientation, double* area);
}
