#include "AcGeCurve3d.h"

#include <cmath>

#include "AcGeLine3d.h"

namespace {

// The finest division of a span between two samples: 2^kDeepest pieces.
constexpr int kDeepest = 12;

// The distance of p from the chord a-b (from a when the chord has no length).
double offChord(const AcGePoint3d& p, const AcGePoint3d& a, const AcGePoint3d& b) {
    const AcGeVector3d chord = b - a;
    const double length = chord.length();
    if (length == 0.0) return p.distanceTo(a);
    return chord.crossProduct(p - a).length() / length;
}

// Appends the samples after `from` up to and including `to`: the span is halved while the curve
// at its middle (and at its quarters, so that an S-shaped span is not taken for straight) lies
// further than eps from the chord.
void sampleSpan(const AcGeCurve3d& curve, double from, double to, const AcGePoint3d& a, const AcGePoint3d& b,
                double eps, int depth, AcGePoint3dArray& points, AcGeDoubleArray& params) {
    const double mid = (from + to) / 2.0;
    const AcGePoint3d m = curve.evalPoint(mid);
    const bool straight = offChord(m, a, b) <= eps && offChord(curve.evalPoint((from + mid) / 2.0), a, b) <= eps &&
                          offChord(curve.evalPoint((mid + to) / 2.0), a, b) <= eps;
    if (depth >= kDeepest || straight) {
        points.append(b);
        params.append(to);
        return;
    }
    sampleSpan(curve, from, mid, a, m, eps, depth + 1, points, params);
    sampleSpan(curve, mid, to, m, b, eps, depth + 1, points, params);
}

}  // namespace

void AcGeCurve3d::getSamplePoints(int numSample, AcGePoint3dArray& pointArray) const {
    AcGeInterval interval;
    getInterval(interval);
    if (numSample < 1 || !interval.isBounded()) return;
    const double from = interval.lowerBound(), to = interval.upperBound();
    const bool closed = evalPoint(from).isEqualTo(evalPoint(to));
    if (numSample == 1) {
        pointArray.append(evalPoint(from));
        return;
    }
    const int steps = closed ? numSample : numSample - 1;
    for (int i = 0; i < numSample; ++i) pointArray.append(evalPoint(from + (to - from) * i / steps));
}

void AcGeCurve3d::getSamplePoints(double fromParam, double toParam, double approxEps, AcGePoint3dArray& pointArray,
                                  AcGeDoubleArray& paramArray) const {
    const AcGePoint3d a = evalPoint(fromParam), b = evalPoint(toParam);
    pointArray.append(a);
    paramArray.append(fromParam);
    if (fromParam == toParam) return;
    AcGeLine3d line;
    if (isLinear(line)) {
        pointArray.append(b);
        paramArray.append(toParam);
        return;
    }
    sampleSpan(*this, fromParam, toParam, a, b, approxEps > 0.0 ? approxEps : 0.0, 0, pointArray, paramArray);
}
