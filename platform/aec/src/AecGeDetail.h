// Helpers of the AEC geometry kernel shared by its source files.
#pragma once

#include <vector>

#include "AecGe.h"

namespace aecge {

double cross(const AcGeVector2d& a, const AcGeVector2d& b);
// The point of the segment nearest to p.
AcGePoint2d onSegmentNear(const AecGeRingSeg& seg, const AcGePoint2d& p);
// q (a point of the arc's circle) lies on the arc.
bool onArcSide(const AecGeRingSeg& seg, const AcGePoint2d& q);
// The fraction along the segment of a point on it (or on its line or circle).
double paramOf(const AecGeRingSeg& seg, const AcGePoint2d& p);
// The points the two segments share (within tol), each once.
std::vector<AcGePoint2d> intersect(const AecGeRingSeg& a, const AecGeRingSeg& b, double tol);

}  // namespace aecge
