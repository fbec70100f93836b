// Intersections of lines, circles and the arc segments of polylines, and whether a point lies
// inside, outside or on the boundary of an area given by a ring of points or by a polyline, in
// the XY plane with the tolerance 1e-5. An arc segment is given by its start, end, centre, radius
// and bulge (see PbPolyline.h). Results: RTNORM (5100) yes or done, RTERROR (-5001) no.
#pragma once
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

extern "C" {
// The unbounded lines through a1-a2 and b1-b2: the host's intersection status; the point takes
// the z of a1.
DORVAN18_EXPORT int pb_intersect_line_line(const ads_point a1, const ads_point a2, const ads_point b1,
                                           const ads_point b2, ads_point point);
// The segments: RTERROR also when they share an end point (the point is written all the same).
DORVAN18_EXPORT int pb_intersect_line_line_bounded(const ads_point a1, const ads_point a2, const ads_point b1,
                                                   const ads_point b2, ads_point point);
// The line and the circle: two points and count 2, or count 0 and RTERROR (a tangent counts as a
// miss).
DORVAN18_EXPORT int pb_intersect_line_circ(const ads_point a1, const ads_point a2, const ads_point centre,
                                           double radius, ads_point first, ads_point second, int* count);
// The line and the arc segment: the points on the arc (a tangent gives its point twice), count 1
// or 2; count 0 and RTERROR when none. pb_intersect_line_arc is the same.
DORVAN18_EXPORT int pb_intersect_line_polyarc(const ads_point a1, const ads_point a2, const ads_point start,
                                              const ads_point end, const ads_point centre, double radius,
                                              double bulge, ads_point first, ads_point second, int* count);
DORVAN18_EXPORT int pb_intersect_line_arc(const ads_point a1, const ads_point a2, const ads_point start,
                                          const ads_point end, const ads_point centre, double radius,
                                          double bulge, ads_point first, ads_point second, int* count);
// The two circles: the point left of centre 1 -> centre 2 first, the right one second (touching
// circles give one point twice); RTERROR, outputs untouched, when they do not meet or share their
// centre.
DORVAN18_EXPORT int pb_intersect_circ_circ(const ads_point centre1, const ads_point centre2, double radius1,
                                           double radius2, ads_point first, ads_point second);
// The two arc segments: the circles' points that lie on both arcs, count 1 or 2.
DORVAN18_EXPORT int pb_intersect_polyarc_polyarc(const ads_point start1, const ads_point end1, const ads_point start2,
                                                 const ads_point end2, const ads_point centre1,
                                                 const ads_point centre2, double radius1, double radius2,
                                                 double bulge1, double bulge2, ads_point first, ads_point second,
                                                 int* count);
// The point against the ring of n points (closed by a straight edge, repeated points ignored):
// 1 inside, -1 outside, 0 on an edge. RTERROR, the answer untouched, for fewer than three
// distinct points.
DORVAN18_EXPORT int pb_point_lies_on_area(const ads_point* points, const ads_point point, int n, int* answer);
// The same against a polyline's area, arcs included; an open polyline is closed by a straight
// segment. RTERROR when the polyline cannot be read.
DORVAN18_EXPORT int pb_point_lies_on_area_poli(const ads_name ent, const ads_point point, int* answer);
}
