// Plane, segment and quadrilateral tests in 3D on ADS points (x, y, z) and plane coefficients
// (a, b, c, d) of a x + b y + c z + d = 0, the normal (a, b, c) not normalised unless said.
// Internal to the core library.
//
// Two sets with tolerances of their own:
// - face intersection: 0.005 for coincident corners (x and y), the shortest vector that is
//   normalised and its unit-length check, and the plane checks of a face; 0.001 for a line
//   parallel to a plane, every coordinate test of a point on a segment and the smallest normal
//   component of a face; 0.01 for how far a meeting point may lie off its plane;
// - segments and triangles: 1e-5, and 1.00002 for the largest sum of the two barycentric
//   coordinates of a point in a triangle.
//
// A quadrilateral face is given by its corners Q0 to Q3 in order (edges Q0Q1, Q1Q2, Q2Q3, Q3Q0).
// Failed preconditions are reported to the internal-error log and the function goes on.
#pragma once

#include "AcGePoint3d.h"
#include "adsdef.h"

// Divides the vector by its length when that is at least 0.005 (reported unless the result has
// unit length within 0.005); a shorter vector stays as it is.
void Vektor3DNormieren(ads_point v);
// The plane of a face, from Q0, Q1, Q2 (Q3 standing in for a corner that coincides with an
// earlier one). A degenerate plane, or one whose normal does not stand on the edges, is reported.
void EbeneAusViereck(const ads_point q0, const ads_point q1, const ads_point q2, const ads_point q3, double* a,
                     double* b, double* c, double* d);
// 1 and the plane through the three points, (a, b, c) = (P1 - P0) x (P2 - P0); 0 when two points
// coincide (within 1e-5 in every coordinate). Each output may be null.
int EbeneAus3Punkten(const ads_point p0, const ads_point p1, const ads_point p2, double* a, double* b, double* c,
                     double* d);
// 1 and the point where the line through P0 and P1 meets the plane; 0 when it runs parallel.
int SchnittGeradeEbene(const ads_point p0, const ads_point p1, double a, double b, double c, double d, ads_point x);
// P + d E, E the entity's extrusion direction (group 210); the origin when the entity's data
// cannot be had or carries no group 210.
AcGePoint3d PunktPlusExtrusion(const ads_name entity, const ads_point p, double distance);
// The foot of the perpendicular from P on the plane (P itself, reported, when there is none).
AcGePoint3d LotfussAufEbene(const ads_point p, double a, double b, double c, double d);
// 1 when P lies on the segment AB (tolerance 0.001); for A = B when P equals A.
int PunktAufStrecke3D(const ads_point p, const ads_point a, const ads_point b);
// 1 when P lies in the face or on its border, seen along the normal (a, b, c), else 0.
int PunktInViereck3D(const ads_point p, const ads_point q0, const ads_point q1, const ads_point q2,
                     const ads_point q3, double a, double b, double c);
// (P Ax, P Ay, P N): the point in the object coordinate system of N by the arbitrary-axis rule
// (Ax from Wy x N when |Nx| and |Ny| are both below 1/64, else from Wz x N). N is used as given.
AcGePoint3d PunktWcsNachOcs(const ads_point normal, const ads_point p);
// 1 and the point where the segment P0P1 crosses the face, else 0.
int SchnittStreckeViereck(const ads_point p0, const ads_point p1, const ads_point q0, const ads_point q1,
                          const ads_point q2, const ads_point q3, ads_point x);
// The points where two faces meet: the edges of A against face B, then those of B against face A,
// until two are found. A flag is 1 when its point came from an edge of A, 0 from an edge of B;
// with only one point, the second point and flag copy the first. 1 when one was found, else 0.
int SchnittViereckViereck(const ads_point a0, const ads_point a1, const ads_point a2, const ads_point a3,
                          const ads_point b0, const ads_point b1, const ads_point b2, const ads_point b3,
                          ads_point x1, ads_point x2, int* flag1, int* flag2);
// 1 when P lies in the triangle ABC or on its border (tolerance 1e-5); a point off the triangle's
// plane is reported.
int PunktInDreieck3D(const ads_point p, const ads_point a, const ads_point b, const ads_point c);
// 1 when the segment touches or crosses the plane (tolerance 1e-5), else 0.
int StreckeBeruehrtEbene(const ads_point p0, const ads_point p1, double a, double b, double c, double d);
// 1 and the point where the segment crosses the face given with its plane, testing the
// triangles Q0 Q1 Q2 and Q0 Q2 Q3 (tolerance 1e-5); else 0.
int SchnittStreckeViereckDreiecke(const ads_point p0, const ads_point p1, const ads_point q0, const ads_point q1,
                                  const ads_point q2, const ads_point q3, double a, double b, double c, double d,
                                  ads_point x);
// 1 and the end points of the union of two collinear segments (no common point needed); 0 when
// A does not lie on the line of B. Coincident B0 and B1 are reported and give 0. Each output may
// be null.
int KollineareStreckenVereinigung3D(const ads_point a0, const ads_point a1, const ads_point b0, const ads_point b1,
                                    ads_point start, ads_point end);
