// Tolerance comparisons and midpoints over points, vectors and curves of the geometry library.
//
// Numbers are equal when they differ by no more than the tolerance; points and vectors are equal
// only when they are closer than the tolerance (so with a tolerance of 0 nothing is equal to
// itself).
#pragma once

#include "AcGePoint2d.h"
#include "AcGePoint3d.h"
#include "AcGeVector2d.h"
#include "AcGeVector3d.h"

class AcGeCurve2d;
class AcGeCurve3d;

// The host's global equal-point distance.
double pointTolerance();
// The default tolerance of numbers: 1e-8.
double numberTolerance();

// tolerance >= |a - b|.
bool isEqual(double a, double b, double tolerance);
// |p - q|^2 < tolerance^2.
bool isEqual(const AcGePoint3d& p, const AcGePoint3d& q, double tolerance);
bool isEqual(const AcGePoint2d& p, const AcGePoint2d& q, double tolerance);
bool isEqual(const AcGeVector3d& u, const AcGeVector3d& v, double tolerance);
bool isEqual(const AcGeVector2d& u, const AcGeVector2d& v, double tolerance);

// The midpoint of two points, returned or written into `mid`.
AcGePoint3d midPoint(const AcGePoint3d& a, const AcGePoint3d& b);
void midPoint(const AcGePoint3d& a, const AcGePoint3d& b, AcGePoint3d& mid);
AcGePoint2d midPoint(const AcGePoint2d& a, const AcGePoint2d& b);
void midPoint(const AcGePoint2d& a, const AcGePoint2d& b, AcGePoint2d& mid);
// The point of the curve at the middle of its parameter interval (for a closed circle the point
// opposite its start, not its centre).
AcGePoint3d midPoint(const AcGeCurve3d& curve);
void midPoint(const AcGeCurve3d& curve, AcGePoint3d& mid);
AcGePoint2d midPoint(const AcGeCurve2d& curve);
void midPoint(const AcGeCurve2d& curve, AcGePoint2d& mid);
