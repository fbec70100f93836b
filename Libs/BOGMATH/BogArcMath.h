// Arcs given by their centre, on ADS points (x, y, z): the bulge and the length of the arc between
// two points about a centre, and where lines and segments meet circles and arcs. Results are the
// ADS status codes (RTNORM 5100, RTERROR -5001) unless said otherwise; failed preconditions are
// reported to the internal-error log. Tolerance 1e-5.
//
// Lines are handled in slope form y = m x + k; a line with |x0 - x1| < 1e-5 is vertical and has
// m = k = 1e12. Senses of rotation: 0 counter-clockwise, any other value clockwise.
#pragma once
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

extern "C" {
// The signed bulge of the arc from P0 to P1 about C in the sense given: counter-clockwise
// BogenBulge(P0, P1, C), clockwise -BogenBulge(P1, P0, C).
DORVAN18_EXPORT int Bulge_DREHS(const ads_point p0, const ads_point p1, const ads_point centre, int sense,
                                double* bulge);
// The bulge magnitude of the counter-clockwise arc from P0 to P1 about C; RTERROR (reported)
// for end points closer than 2e-5.
DORVAN18_EXPORT int BogenBulge(const ads_point p0, const ads_point p1, const ads_point centre, double* bulge);
// The length r * theta of the counter-clockwise arc from P0 to P1 about C; RTERROR (reported)
// for a radius below 1e-5 or when the arc cannot be formed.
DORVAN18_EXPORT int BogenLaenge(const ads_point p0, const ads_point p1, const ads_point centre, double* length);
// The number of meeting points (0, 1 or 2) of the line L0L1 with the circle of radius r about
// C; both outputs are set (at the height of C) unless the result is 0. A touching line gives 1
// with the same point in both.
DORVAN18_EXPORT int intersLinieKreis(const ads_point centre, double radius, const ads_point l0, const ads_point l1,
                                     ads_point q1, ads_point q2);
// The meeting point of line and circle nearer to the reference (the second on a tie); RTERROR
// (reported) when they do not meet.
DORVAN18_EXPORT int intersLinieKreis2(const ads_point centre, double radius, const ads_point l0, const ads_point l1,
                                      const ads_point reference, ads_point p);
// Where the line L0L1 meets the counter-clockwise arc about C from A0 to A1 (from A1 to A0 for a
// negative r; only the sign of r is used, the radius is |C A|): RTNORM with count 1 or 2 points
// in P1, P2; RTERROR when there is none.
DORVAN18_EXPORT int intersBogenLinie(const ads_point centre, double radius, const ads_point a0, const ads_point a1,
                                     const ads_point l0, const ads_point l1, ads_point p1, ads_point p2, int* count);
// The number of points (0, 1 or 2) where the segment L0L1 meets the arc A0 -> A1 about C
// (counter-clockwise for bulge >= 0), the first into P1, the second into P2. `notRead` is kept
// for the callers' sake and not looked at.
DORVAN18_EXPORT int inters_strecke_arc(const ads_point l0, const ads_point l1, const ads_point a0, const ads_point a1,
                                       const ads_point centre, double notRead, double bulge, ads_point p1,
                                       ads_point p2);
// The middle of the arc of the bulged segment (of the chord for a straight one).
DORVAN18_EXPORT int bogen_mitte(const ads_point p0, const ads_point p1, double bulge, ads_point middle);
// 1 when P lies strictly between A and B by its parameter along AB in x (in y for |Ax - Bx|
// below 1e-5), else 0. P is not required to lie on the line.
DORVAN18_EXPORT int PunktZwischen(const ads_point p, const ads_point a, const ads_point b);
}
