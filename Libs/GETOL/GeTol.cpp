/*
 * Compares numbers, points and vectors within a tolerance given by the caller, and finds the
 * middle of point pairs and curves. Point and vector comparisons share one template on squared
 * lengths, and both curve overloads share one that halves the parameter interval. The forms with
 * an output argument forward to those that return a value, so each result is computed in one
 * place.
 */
#include "GeTol.h"

#include <cmath>

#include "AcGeContext.h"
#include "AcGeCurve2d.h"
#include "AcGeCurve3d.h"
#include "AcGeInterval.h"

namespace {

constexpr double kNumberTolerance = 1e-8;
constexpr double kIntervalTolerance = 1e-12;

// Whether a difference of points or vectors is shorter than the tolerance.
template <class Difference>
bool isShorter(const Difference& d, double tolerance) {
    // Comparing squares saves the root. It also drops the sign of the tolerance: -0.5 acts here
    // like 0.5, whereas the comparison of numbers would then never hold.
    return d.lengthSqrd() < tolerance * tolerance;
}

template <class Curve>
double midParameter(const Curve& curve) {
    AcGeInterval interval(kIntervalTolerance);
    // The curve must have a bounded interval, as the middle is taken from both ends. It is the
    // middle of the parameter, which need not halve the length of the curve.
    curve.getInterval(interval);
    return (interval.lowerBound() + interval.upperBound()) * 0.5;
}

}  // namespace

double pointTolerance() { return AcGeContext::gTol.equalPoint(); }

double numberTolerance() { return kNumberTolerance; }

// A NaN in any argument makes the comparison false.
bool isEqual(double a, double b, double tolerance) { return tolerance >= std::fabs(a - b); }

bool isEqual(const AcGePoint3d& p, const AcGePoint3d& q, double tolerance) { return isShorter(p - q, tolerance); }

bool isEqual(const AcGePoint2d& p, const AcGePoint2d& q, double tolerance) { return isShorter(p - q, tolerance); }

bool isEqual(const AcGeVector3d& u, const AcGeVector3d& v, double tolerance) { return isShorter(u - v, tolerance); }

bool isEqual(const AcGeVector2d& u, const AcGeVector2d& v, double tolerance) { return isShorter(u - v, tolerance); }

AcGePoint3d midPoint(const AcGePoint3d& a, const AcGePoint3d& b) {
    return AcGePoint3d((a.x + b.x) * 0.5, (a.y + b.y) * 0.5, (a.z + b.z) * 0.5);
}

// The result is complete before it is assigned, so the output may be the same object as either
// input.
void midPoint(const AcGePoint3d& a, const AcGePoint3d& b, AcGePoint3d& mid) { mid = midPoint(a, b); }

AcGePoint2d midPoint(const AcGePoint2d& a, const AcGePoint2d& b) {
    return AcGePoint2d((a.x + b.x) * 0.5, (a.y + b.y) * 0.5);
}

void midPoint(const AcGePoint2d& a, const AcGePoint2d& b, AcGePoint2d& mid) { mid = midPoint(a, b); }

AcGePoint3d midPoint(const AcGeCurve3d& curve) { return curve.evalPoint(midParameter(curve)); }

void midPoint(const AcGeCurve3d& curve, AcGePoint3d& mid) { mid = midPoint(curve); }

AcGePoint2d midPoint(const AcGeCurve2d& curve) { return curve.evalPoint(midParameter(curve)); }

void midPoint(const AcGeCurve2d& curve, AcGePoint2d& mid) { mid = midPoint(curve); }
