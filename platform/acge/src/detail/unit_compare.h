// Direction comparisons shared by the 2D and 3D vectors: both vectors are made unit length
// first; a vector of length at most equalVector has no direction and compares false.
#pragma once

#include <cmath>

#include "AcGeTol.h"

namespace acge::detail {

template <typename Vec>
bool unitPair(const Vec& a, const Vec& b, const AcGeTol& tol, Vec& ua, Vec& ub) {
    const double la = a.length();
    const double lb = b.length();
    if (la <= tol.equalVector() || lb <= tol.equalVector()) return false;
    ua = a / la;
    ub = b / lb;
    return true;
}

template <typename Vec>
bool codirectional(const Vec& a, const Vec& b, const AcGeTol& tol) {
    Vec ua, ub;
    if (!unitPair(a, b, tol, ua, ub)) return false;
    return (ua - ub).length() <= tol.equalVector();
}

template <typename Vec>
bool parallel(const Vec& a, const Vec& b, const AcGeTol& tol) {
    Vec ua, ub;
    if (!unitPair(a, b, tol, ua, ub)) return false;
    return (ua - ub).length() <= tol.equalVector() || (ua + ub).length() <= tol.equalVector();
}

template <typename Vec>
bool perpendicular(const Vec& a, const Vec& b, const AcGeTol& tol) {
    Vec ua, ub;
    if (!unitPair(a, b, tol, ua, ub)) return false;
    return std::abs(ua.dotProduct(ub)) <= tol.equalVector();
}

}  // namespace acge::detail
