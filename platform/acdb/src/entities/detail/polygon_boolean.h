// Boolean operations on sets of polygon rings in the plane, for regions.
//
// A set of rings stands for the points of non-zero winding number: outer rings counter-
// clockwise, holes clockwise, rings of one set neither crossing nor overlapping each other.
// Every edge of both sets is cut where it meets the other set; the pieces are kept by where
// their middles lie (inside or outside the other set; shared pieces by their direction), and
// the kept pieces are chained into the result's rings (outer counter-clockwise, holes
// clockwise). Points closer than tol are taken as one.
#pragma once

#include <vector>

#include "AcGePoint2d.h"

namespace acdbents {

using Ring = std::vector<AcGePoint2d>;   // closed; the last point is not repeated
using Rings = std::vector<Ring>;

enum class BoolOp { kUnion, kIntersection, kDifference };

Rings polygonBoolean(const Rings& a, const Rings& b, BoolOp op, double tol);

// Signed area of a ring (positive counter-clockwise).
double ringArea(const Ring& ring);

}  // namespace acdbents
