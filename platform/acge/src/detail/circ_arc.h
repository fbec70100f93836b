// Steps shared by the 2D and 3D circular arcs: checking three points for an arc through them,
// the points where a line meets a circle in its plane, and refitting an arc to its image under
// a matrix that is not a similarity.
#pragma once

#include <cmath>

#include "AcGe.h"
#include "AcGeTol.h"
#include "detail/ge_math.h"

namespace acge::detail {

// Why no arc runs through the three points (equal points first, then points on one line), or
// kOk when one does.
template <typename Point>
AcGe::ErrorCondition threePointArcError(const Point& first, const Point& second, const Point& third,
                                        const AcGeTol& tol) {
    if (first.isEqualTo(second, tol)) return AcGe::kEqualArg1Arg2;
    if (first.isEqualTo(third, tol)) return AcGe::kEqualArg1Arg3;
    if (second.isEqualTo(third, tol)) return AcGe::kEqualArg2Arg3;
    if ((second - first).isParallelTo(third - first, tol)) return AcGe::kLinearlyDependentArg1Arg2Arg3;
    return AcGe::kOk;
}

// The points where the line through base along the unit vector dir meets the circle of centre
// and radius, the line lying in the circle's plane: one point when it touches (within
// equalPoint), two in line order when it crosses, none when it misses. Writes them to cand
// and returns their count.
template <typename Point, typename Vector>
int lineCircleCandidates(const Point& center, double radius, const Point& base, const Vector& dir,
                         const AcGeTol& tol, Point (&cand)[2]) {
    const Point foot = base + dir * (center - base).dotProduct(dir);
    const double h = foot.distanceTo(center);
    if (std::abs(h - radius) <= tol.equalPoint()) {
        cand[0] = foot;  // tangent
        return 1;
    }
    if (h > radius) return 0;
    const double k = std::sqrt(radius * radius - h * h);
    cand[0] = foot - dir * k;
    cand[1] = foot + dir * k;
    return 2;
}

// The image of an arc under a matrix that is not a similarity is an ellipse: the arc (or
// circle) is replaced by the one through the images of three of its points, spread evenly over
// the sweep (a third of a turn apart for a closed one, which stays closed). Points that fall
// on one line leave the arc as it was.
template <typename Arc, typename Matrix>
void refitThroughImages(Arc& arc, const Matrix& xfm) {
    const double start = arc.startAng();
    const bool closed = arc.isClosed();
    const double step = (arc.endAng() - start) / (closed ? 3.0 : 2.0);
    const auto p0 = xfm * arc.evalPoint(start);
    const auto p1 = xfm * arc.evalPoint(start + step);
    const auto p2 = xfm * arc.evalPoint(start + 2.0 * step);
    AcGe::ErrorCondition error;
    arc.set(p0, p1, p2, error);
    if (error == AcGe::kOk && closed) arc.setAngles(arc.startAng(), arc.startAng() + kTwoPi);
}

}  // namespace acge::detail
