// Helpers for the segments of polylines on ADS points (x, y, z): a straight segment is two
// points, an arc segment two points and a bulge (b > 0 counter-clockwise). Results are the ADS
// status codes (RTNORM 5100, RTERROR -5001) unless said otherwise; tolerance 1e-5 throughout.
// Senses of turn: 1 counter-clockwise (left), 0 clockwise (right), 2 straight.
#pragma once
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

extern "C" {
// Centre and radius of the bulged segment (the centre at the height of P0); RTERROR for a
// straight one (|b| < 1e-5), RTNONE for end points that meet in the XY plane.
DORVAN18_EXPORT int get_mp_rad_of_polyarc(const ads_point p0, const ads_point p1, double bulge, ads_point centre,
                                          double* radius);
// The middle of the arc (of the chord for a straight segment).
DORVAN18_EXPORT int middle_of_arc(const ads_point p0, const ads_point p1, ads_point middle, double bulge);
DORVAN18_EXPORT int middle_of_line(const ads_point p0, const ads_point p1, ads_point middle);
// M the middle of AB and N at distance 1 from it on the perpendicular bisector; RTERROR for A = B.
DORVAN18_EXPORT int mittelsenkrechte(const ads_point a, const ads_point b, ads_point m, ads_point n);
// The centre of the circle through three points: the host's intersection status; RTERROR when
// two points are equal or P2 and P3 lie in the same direction from P1.
DORVAN18_EXPORT int get_mp_of_3p(const ads_point p1, const ads_point p2, const ads_point p3, ads_point centre);
DORVAN18_EXPORT int umlaufsinn(const ads_point p1, const ads_point p2, const ads_point p3, int* sense);
// The angle at P2 from P2->P1 counter-clockwise to P2->P3, in (0, 2pi); 0 when they agree.
DORVAN18_EXPORT double winkel_3p(const ads_point p1, const ads_point p2, const ads_point p3);
// The signed bulge of the arc from P1 through P2 to P3; 0 for collinear points.
DORVAN18_EXPORT int get_bulge(const ads_point p1, const ads_point p2, const ads_point p3, double* bulge);
DORVAN18_EXPORT int get_angle_of_polyarc(const ads_point p0, const ads_point p1, double bulge, double* angle);
DORVAN18_EXPORT int get_length_of_polyarc(const ads_point p0, const ads_point p1, double bulge, double* length);
// Where the infinite line L0L1 meets the arc A0->A1 about C (counter-clockwise for bulge >= 0).
DORVAN18_EXPORT int inters_line_arc(const ads_point l0, const ads_point l1, const ads_point a0, const ads_point a1,
                                    const ads_point centre, double bulge, ads_point i1, ads_point i2, int* count);
DORVAN18_EXPORT int inters_line_arc_near(const ads_point l0, const ads_point l1, const ads_point a0,
                                         const ads_point a1, const ads_point centre, double bulge,
                                         const ads_point reference, ads_point result);
DORVAN18_EXPORT int p_on_arc(const ads_point p0, const ads_point p1, double bulge, const ads_point p);
DORVAN18_EXPORT int p_auf_strecke(const ads_point a, const ads_point b, const ads_point p);
// For a line or face element: 0 when P lies on its segment, -1 when not; RTERROR otherwise.
DORVAN18_EXPORT int point_on_element(const ads_name ent, const ads_point p);
DORVAN18_EXPORT void sortiereDoubleFeld(const double* source, double* target, int n);
}
