// Plan geometry of the older element model on ADS points in the current UCS: lines in normal
// form, perpendicular feet and distances, parallel segments, right angles, quadrants and the
// intersection of two line elements.
#pragma once
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

extern "C" {
// Sets the point to the origin and returns it.
DORVAN18_EXPORT double* InitAdsP(ads_point point);
// (a, b, c) with a^2 + b^2 = 1 and a*x + b*y + c = 0 on the line through P1 and P2. RTERROR when
// the points differ in z by 1e-5 or more, or lie within 1e-5 of each other in the plan.
DORVAN18_EXPORT int line_normal_form(const ads_point p1, const ads_point p2, double line[3]);
// The foot of P on the line in normal form, at P's height; RTNORM.
DORVAN18_EXPORT int foot_by_normal_form(const ads_point p, const double line[3], ads_point foot);
// The foot of P on the line through P1 and P2; RTERROR when the line is undefined (above).
DORVAN18_EXPORT int Pnormal(const ads_point p1, const ads_point p2, const ads_point p, ads_point foot);
// The distance from P to its foot on the line P1 P2; 0, reported, when the line is undefined.
DORVAN18_EXPORT double NormalAbstand(const ads_point p1, const ads_point p2, const ads_point p);
// The distance of P3 from the line P1 P2 when P1->P2 and P3->P4 run in the same direction within
// 1e-5 rad (opposite directions do not count); RTERROR otherwise.
DORVAN18_EXPORT int get_parallel_distance(const ads_point p1, const ads_point p2, const ads_point p3,
                                          const ads_point p4, double* distance);
// 1 when the segments P1 P2 and P3 P4 are parallel within `percent`: the difference of the
// distances of the longer segment's ends from the shorter one's line, in percent of the shorter
// length, is below it (or the distances agree within 1e-5); else 0. The longer segment is moved
// into P3 P4 when it was given first (the caller's points are exchanged). A segment shorter than
// 1e-5 is reported and gives 0.
DORVAN18_EXPORT int IstParallelMitToleranz(ads_point p1, ads_point p2, ads_point p3, ads_point p4, double percent);
DORVAN18_EXPORT void swapP1P2(ads_point p, ads_point q);
// 1 when the angle, less whole turns while it is above 2pi, lies within 1e-5 of pi/2 or 3pi/2;
// negative angles are taken as they are.
DORVAN18_EXPORT int CheckRechterWinkel(double angle);
// The quadrant of the direction from P to Q: 1 for dx > 0, dy >= 0; 2 for dx >= 0, dy < 0; 3 for
// dx < 0, dy <= 0; 4 for dx < 0, dy > 0; RTERROR when dx or dy lies within 1e-5 of 0.
DORVAN18_EXPORT int get_quadrant(const ads_point p, const ads_point q);
// Where the unbounded lines through the ends of two line or 3D-face elements meet; RTERROR for
// other elements or lines that do not meet.
DORVAN18_EXPORT int inters_elements(const ads_name first, const ads_name second, ads_point point);
}
