/*
 * Inverts and compares per-axis scale factors and converts them to and from matrices.
 */
#include "AcGeScale3d.h"

#include <cmath>

#include "AcGeMatrix3d.h"

AcGeScale3d AcGeScale3d::inverse() const {
    // A zero factor inverts to 0 rather than infinity, so that axis stays collapsed.
    auto reciprocal = [](double f) { return f == 0.0 ? 0.0 : 1.0 / f; };
    return {reciprocal(sx), reciprocal(sy), reciprocal(sz)};
}

AcGeMatrix3d& AcGeScale3d::getMatrix(AcGeMatrix3d& mat) const { return mat.setToScaling(*this); }

AcGeScale3d& AcGeScale3d::extractScale(const AcGeMatrix3d& mat) {
    // Lengths carry no sign, so a scaling by (-2, 1, 1) reads back as (2, 1, 1).
    return set(mat.getCsXAxis().length(), mat.getCsYAxis().length(), mat.getCsZAxis().length());
}

bool AcGeScale3d::isProportional(const AcGeTol& tol) const {
    // All three pairs are tested because closeness within a tolerance does not chain: factors 0.8
    // tolerances apart in sequence differ by 1.6 at the ends.
    return std::abs(sx - sy) <= tol.equalPoint() && std::abs(sy - sz) <= tol.equalPoint() &&
           std::abs(sz - sx) <= tol.equalPoint();
}

bool AcGeScale3d::isEqualTo(const AcGeScale3d& s, const AcGeTol& tol) const {
    return std::abs(sx - s.sx) <= tol.equalPoint() && std::abs(sy - s.sy) <= tol.equalPoint() &&
           std::abs(sz - s.sz) <= tol.equalPoint();
}
