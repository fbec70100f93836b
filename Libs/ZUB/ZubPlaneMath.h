// Plane geometry of lines, arcs and bulges.
//
// Two families with tolerances of their own:
// - Arc and segment functions on AcGePoint2d (tolerance 0.005 drawing units), used when room
//   outlines are assembled from wall segments. Internal to the library.
// - Line and vector functions on ADS points (tolerance 1e-5), exported.
//
// Bulge of a segment P0 -> P1: b = tan(theta/4) of the included angle, b > 0 counter-clockwise.
// With h half the chord the sagitta is s = b*h and the signed radius (s*s + h*h)/(2*s).
// Line forms a*x + b*y + c = 0 through P0, P1 (L = |P0P1|):
//   GeradenGleichungHesse2D: ((y1-y0), (x0-x1), (x1*y0 - x0*y1))/L, positive right of P0->P1;
//   Hesse:                   ((y0-y1), (x1-x0), (x0*y1 - y0*x1))/L, positive left of P0->P1.
// Broken preconditions are reported to the internal-error log and the function goes on.
#pragma once
#include "AcGePoint2d.h"
#include "AcGeVector2d.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

// ---- Arcs and segments on AcGePoint2d (tolerance 0.005) --------------------------------------

double RadiusAusBulge(const AcGePoint2d* p0, const AcGePoint2d* p1, double bulge);
// Included angle 4*atan(b): signed, 0 for a straight segment.
double WinkelAusBulge(double bulge);
AcGePoint2d MittelpunktAusBulge2D(const AcGePoint2d* p0, const AcGePoint2d* p1, double bulge);
// Magnitude of the bulge of the counter-clockwise arc from P0 to P1 about the centre.
double BulgeAusMittelpunkt2D(const AcGePoint2d* p0, const AcGePoint2d* p1, const AcGePoint2d* centre);
// Signed area between chord and arc, r*r/2 * (theta - sin theta).
double SegmentFlaecheAusBulge(const AcGePoint2d* p0, const AcGePoint2d* p1, double bulge);
// 1 and the outer end points when two arcs of equal radius meet end to end, else 0.
int SegmentUeberlappung2D(const AcGePoint2d* p0, const AcGePoint2d* p1, double bulge1,
                          const AcGePoint2d* q0, const AcGePoint2d* q1, double bulge2,
                          AcGePoint2d* outStart, AcGePoint2d* outEnd);
// 1 and the distance (the vertical offset for sloped lines) when two parallel segments lie side
// by side, else 0 with the output untouched.
int ParalleleStreckenAbstand2D(const AcGePoint2d* a0, const AcGePoint2d* a1, const AcGePoint2d* b0,
                               const AcGePoint2d* b1, double* distance);
// 1 and the end points of the union when two collinear segments share an end point and overlap
// or touch, else 0. The outputs may be null.
int KollineareStreckenUeberlappung2D(const AcGePoint2d* a0, const AcGePoint2d* a1, const AcGePoint2d* b0,
                                     const AcGePoint2d* b1, AcGePoint2d* outStart, AcGePoint2d* outEnd);
// 5100 and the coefficients; -5001 for a line shorter than 0.0001, the outputs untouched.
int GeradenGleichungHesse2D(const AcGePoint2d* p0, const AcGePoint2d* p1, double* a, double* b, double* c);
AcGePoint3d Punkt2DTo3D(const AcGePoint2d& p);
// 0 when both arguments are below 1e-5 in magnitude, else atan2(y, x).
double SafeAtan2(double y, double x);
// Scales the vector to unit length when it is at least 0.005 long.
void Vektor2DNormieren(AcGeVector2d& v);

// ---- Lines and vectors on ADS points (tolerance 1e-5) ----------------------------------------

DORVAN18_EXPORT double Abstand2D(const ads_point p, const ads_point q);
DORVAN18_EXPORT double Bulge(const ads_point p0, const ads_point p1, const ads_point centre);
// 5100 always; coincident points are not guarded (non-finite coefficients).
DORVAN18_EXPORT int Hesse(const ads_point p0, const ads_point p1, double* a, double* b, double* c);
DORVAN18_EXPORT int GeradenParallel2D(const ads_point a0, const ads_point a1, const ads_point b0,
                                      const ads_point b1);
DORVAN18_EXPORT int PunkteAufGerade(const ads_point a, const ads_point b, const ads_point p, const ads_point q);
DORVAN18_EXPORT void NormalVektor2D(const ads_point a, const ads_point b, ads_point n);
DORVAN18_EXPORT void ProjizierePunktAufGerade2D(const ads_point p, const ads_point a, const ads_point b,
                                                ads_point foot);
DORVAN18_EXPORT double PunktLambda(const ads_point p, const ads_point a, const ads_point b);
DORVAN18_EXPORT void PunktPlusLambda(const ads_point base, double lambda, const ads_point direction,
                                     ads_point out);
DORVAN18_EXPORT void PunktPlusErhebung(const ads_point p, double h, ads_point out);
DORVAN18_EXPORT void RichtungsVektor(const ads_point p0, const ads_point p1, ads_point out);
DORVAN18_EXPORT void Normalisieren(const ads_point v, ads_point out);
DORVAN18_EXPORT void Normalisieren2D(const ads_point v, ads_point out);
DORVAN18_EXPORT void Punkt3DTo2D(ads_point p);
DORVAN18_EXPORT double Round(double value, int n);
DORVAN18_EXPORT short Signum(double value);

// Signed distance of P from the line AB in the slope form a*x + b*y + c = 0 (a = m, b = -1,
// c = y0 - m*x0; vertical: a = 1, b = 0, c = -x0): negative below a non-vertical line and left of
// a vertical one, whatever the order of A and B. A degenerate normal is reported.
DORVAN18_EXPORT double AbstandHesse2D(const ads_point p, const ads_point a, const ads_point b);
// The slope-form coefficients of the line through P0 and P1 (each output may be null); a report
// when the two points do not both satisfy the equation within 1e-5.
void GeradenKoeffizienten2D(const ads_point p0, const ads_point p1, double* a, double* b, double* c);
// AbstandHesse2D on host points; the absolute value when absolute is not 0.
double RxAbstandPunktGerade(const AcGePoint3d& p, const AcGePoint3d& a, const AcGePoint3d& b, int absolute);

// Insertion point and rotation of a block reference whose normal is the current UCS's Z axis:
// the point (given in the current UCS) expressed in the object system of that normal, and the
// direction of the UCS X axis in that system. The angle's incoming value is not read.
DORVAN18_EXPORT void Ucs2WcsTransInsPointAndInsAngle(ads_point out, double& angle, const ads_point ucsPoint);
// The current UCS's Z axis as a WCS vector; (0, 0, 1) without a working database or when the
// transformation fails.
AcGeVector3d UcsZAchseInWcs();

// ---- Small helpers of the library ------------------------------------------------------------

AcGePoint2d Punkt2DAusFeld(const double* values);
AcGePoint2d Polar2D(const AcGePoint2d& p, double angle, double distance);
double GroessererWert(double a, double b);
double KleinererWert(double a, double b);
double BogenmassInGrad(double angle);
int GeradenGleichung2D(const ads_point p0, const ads_point p1, double* a, double* b, double* c);
int PunkteAufGeradenGleichung2D(const ads_point a, const ads_point b, const ads_point p, const ads_point q);
// 1 when two quadrilaterals overlap in x and y: an edge of one meets an edge of the other, or
// the first corner of the first lies in the second.
int VierecksUeberlappung2D(const ads_point a0, const ads_point a1, const ads_point a2, const ads_point a3,
                           const ads_point b0, const ads_point b1, const ads_point b2, const ads_point b3);
// The same arc functions on ADS points with 1e-5 in place of 0.005, chord lengths in three
// dimensions for the radius; the centre is that of the segment seen in the XY plane.
double RadiusAusBulge(const ads_point p0, const ads_point p1, double bulge);
void MittelpunktAusBulge2D(const ads_point p0, const ads_point p1, double bulge, ads_point centre);
int PunktInViereck2D(const ads_point p, const ads_point q1, const ads_point q2, const ads_point q3,
                     const ads_point q4);
