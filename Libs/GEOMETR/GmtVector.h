// The vector and plane-geometry library of the older element model, on vectors of three doubles.
// It is used between GMT_Anfang and GMT_Ende: before the start its tolerances are 0, so that
// every test demands exact values. Functions named as tests return 1 or 0; functions that
// compute into an output return 1 for success and 0 for a failure, which they report.
#pragma once

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

extern "C" {
// Starts the library: tolerances set, the random generator seeded; 1 (also when started).
DORVAN18_EXPORT int GMT_Anfang(void);
// Ends the library: tolerances back to 0; 1 (also when not started).
DORVAN18_EXPORT int GMT_Ende(void);

DORVAN18_EXPORT double* S_Add(const double a[3], const double b[3], double out[3]);
DORVAN18_EXPORT double* S_Diff(const double a[3], const double b[3], double out[3]);
// out = v * k; 0, reported, when k is 0 and v the null vector.
DORVAN18_EXPORT int S_Mult(const double v[3], double k, double out[3]);
DORVAN18_EXPORT double S_Skal(const double a[3], const double b[3]);
// The length; 0 for a length within the general epsilon.
DORVAN18_EXPORT double S_Norm(const double v[3]);
// The unit vector; 0, reported, for a null or too short vector.
DORVAN18_EXPORT int S_Nrmls(const double v[3], double out[3]);
// 1 when every component lies below the component tolerance.
DORVAN18_EXPORT int S_Null(const double v[3]);
DORVAN18_EXPORT int S_Vergl(const double a[3], const double b[3]);
// 1 when the vectors are equal, either is null, or they point the same or the opposite way.
DORVAN18_EXPORT int S_Koll(const double a[3], const double b[3]);
DORVAN18_EXPORT int S_Swap(double a[3], double b[3]);
// out = a x b (out apart from a and b); 0, reported, when both are null vectors.
DORVAN18_EXPORT int S_Vekt(const double a[3], const double b[3], double out[3]);
// Moves the point by (dx, dy), then turns it about the origin by the angle, in the plane.
DORVAN18_EXPORT double* T_Turn_Move(double point[3], double angle, double dx, double dy);

DORVAN18_EXPORT double* A_Mitte(const double a[3], const double b[3], double out[3]);
// Distance of P from the line through A and B; the distance to A when A and B coincide.
DORVAN18_EXPORT double A_Abst_Ger(const double a[3], const double b[3], const double p[3]);
DORVAN18_EXPORT int A_Punkt_Gerade(const double p[3], const double a[3], const double b[3]);
DORVAN18_EXPORT int A_Punkt_Abschnitt(const double p[3], const double a[3], const double b[3]);
// Where the line a + s*d meets the line through B and C; the flag is 1 when the point lies on
// the segment B C. 0 for parallel or skew lines.
DORVAN18_EXPORT int A_Schnt_Punkt(const double a[3], const double d[3], const double b[3], const double c[3],
                                  double out[3], int* onSegment);
// out = unit vector of v times |length|.
DORVAN18_EXPORT int A_Vektor_T(const double v[3], double length, double out[3]);

// The included angle of an arc segment of that bulge.
DORVAN18_EXPORT double K_Angel_Blg(double bulge);
// Signed plan angle at P from A - P to B - P.
DORVAN18_EXPORT double K_PM_Angle(const double p[3], const double a[3], const double b[3]);
// The bulge of the arc about the centre from the start through the middle to the end.
DORVAN18_EXPORT double K_Blg_Punkt4(const double centre[3], const double start[3], const double middle[3],
                                    const double end[3]);
// The middle point of the arc about the centre from P1 to P2 in the given direction.
DORVAN18_EXPORT double* K_Arc_Mitte(const double centre[3], const double p1[3], const double p2[3],
                                    short direction, double out[3]);
// 1 when P1 and P2 lie at the same plan distance from the centre.
DORVAN18_EXPORT int K_Cr_Punkte_2(const double centre[3], const double p1[3], const double p2[3]);
// The points where the segment P1 P2 crosses the circle (the null vector for an end outside the
// segment); 0 when the line misses the circle or the segment has no length.
DORVAN18_EXPORT int K_Linie_Kr(double radius, const double centre[3], const double p1[3], const double p2[3],
                               double out1[3], double out2[3]);
// 1 when the direction from the centre to the point lies within the arc's angles (bounds included).
DORVAN18_EXPORT int K_Point_Bgn(const double centre[3], double startAngle, double endAngle, const double point[3]);
}
