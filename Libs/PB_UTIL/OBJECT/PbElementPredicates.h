// Tests between elements of the older model (do they meet, lie on one line, run parallel; are
// three points collinear), the chord midpoint of an element, splitting a LINE or ARC at a point,
// and POINT entities. Directions are the host's angles in the plan; two directions agree when
// they are the same or opposite within 1e-5 rad, across the 0 / 2pi seam too.
#pragma once
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

extern "C" {
// RTNORM when an end point of a equals one of b (plan distance below 1e-5); the _p form copies
// a's point of the last matching pair (a1-b1, a1-b2, a2-b1, a2-b2).
DORVAN18_EXPORT int pb_two_elems_same_point(const ads_name a, const ads_name b);
DORVAN18_EXPORT int pb_two_elems_same_point_p(const ads_name a, const ads_name b, ads_point point);
// RTNORM when both ends of b lie on the line through a's ends (LINE: start and end, 3DFACE:
// corners 4 and 3); RTERROR otherwise or for other kinds.
DORVAN18_EXPORT int pb_two_elems_kolinear(const ads_name a, const ads_name b);
// RTNORM when p3 lies on the line through p1 and p2.
DORVAN18_EXPORT int pb_tre_points_kolinear(const ads_point p1, const ads_point p2, const ads_point p3);
// 0 when the elements' directions (start to end) agree; -1 otherwise or (reported) when an end
// point cannot be read.
DORVAN18_EXPORT int pb_elems_parallel(const ads_name a, const ads_name b);
// The midpoint of the chord from start to end and half its horizontal length.
DORVAN18_EXPORT int pb_middle_point_of_line(const ads_name ent, ads_point middle, double* halfLength);
// Splits a LINE or ARC at the point on it into two new entities (start to point, point to end),
// then erases it; RTERROR when the point is not on it or a part cannot be made (nothing is left
// changed, the outputs are not set); RTNORM with nothing done for other kinds.
DORVAN18_EXPORT int pb_split_elem_at_point(const ads_name ent, ads_name first, ads_name second,
                                           const ads_point point);
// A POINT entity there; RTERROR, reported, when the host refuses it.
DORVAN18_EXPORT int pb_make_point(double x, double y, double z);
}
