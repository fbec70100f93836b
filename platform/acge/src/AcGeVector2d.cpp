/*
 * Provides 2D vector arithmetic: transforms, rotation, mirroring, angles, normalization and
 * tolerance comparisons. Most of it builds on length and the dot product, and the direction tests
 * are delegated to shared helpers. Vectors too short to have a direction are returned unchanged
 * rather than divided by their length.
 */
#include "AcGeVector2d.h"

#include <cmath>

#include "AcGeMatrix2d.h"
#include "detail/ge_math.h"
#include "detail/unit_compare.h"

using namespace acge::detail;

// The translation column is left out because a vector has no position, so moving the coordinate
// system does not change it.
AcGeVector2d& AcGeVector2d::setToProduct(const AcGeMatrix2d& mat, const AcGeVector2d& vec) {
    const double xx = mat.entry[0][0] * vec.x + mat.entry[0][1] * vec.y;
    const double yy = mat.entry[1][0] * vec.x + mat.entry[1][1] * vec.y;
    return set(xx, yy);
}

AcGeVector2d& AcGeVector2d::transformBy(const AcGeMatrix2d& mat) { return setToProduct(mat, *this); }

AcGeVector2d& AcGeVector2d::rotateBy(double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // Both arguments are evaluated before set overwrites x and y, so the second still sees the old
    // x.
    return set(c * x - s * y, s * x + c * y);
}

AcGeVector2d& AcGeVector2d::mirror(const AcGeVector2d& line) {
    const double len = line.length();
    if (len == 0.0) return *this;
    const AcGeVector2d d = line / len;
    // Keeps the part along the line and reverses the part across it: (2, 3) mirrored in the x
    // direction gives (4, 0) - (2, 3) = (2, -3).
    return *this = d * (2.0 * dotProduct(d)) - *this;
}

double AcGeVector2d::length() const { return std::sqrt(lengthSqrd()); }

double AcGeVector2d::angle() const { return normalizeAngle(std::atan2(y, x)); }

// The result lies in 0 to pi and does not depend on the order of the two vectors, since the sign
// of the cross product is dropped.
double AcGeVector2d::angleTo(const AcGeVector2d& vec) const {
    // atan2 of |cross| and dot stays accurate near 0 and pi, where acos of the dot does not.
    return std::atan2(std::abs(x * vec.y - y * vec.x), dotProduct(vec));
}

AcGeVector2d AcGeVector2d::normal(const AcGeTol& tol) const {
    const double len = length();
    // The result is not a unit vector in this case, so callers that need one must rule out short
    // input first.
    if (len <= tol.equalVector()) return *this;
    return *this / len;
}

AcGeVector2d& AcGeVector2d::normalize(const AcGeTol& tol) {
    // The outcome is discarded, so this overload gives no sign that a short vector was left as it
    // was.
    AcGe::ErrorCondition flag;
    return normalize(tol, flag);
}

AcGeVector2d& AcGeVector2d::normalize(const AcGeTol& tol, AcGe::ErrorCondition& flag) {
    const double len = length();
    if (len <= tol.equalVector()) {
        flag = AcGe::k0This;
        return *this;
    }
    flag = AcGe::kOk;
    return *this /= len;
}

bool AcGeVector2d::isUnitLength(const AcGeTol& tol) const { return std::abs(length() - 1.0) <= tol.equalVector(); }

bool AcGeVector2d::isZeroLength(const AcGeTol& tol) const { return length() <= tol.equalVector(); }

bool AcGeVector2d::isParallelTo(const AcGeVector2d& vec, const AcGeTol& tol) const { return parallel(*this, vec, tol); }

bool AcGeVector2d::isCodirectionalTo(const AcGeVector2d& vec, const AcGeTol& tol) const {
    return codirectional(*this, vec, tol);
}

bool AcGeVector2d::isPerpendicularTo(const AcGeVector2d& vec, const AcGeTol& tol) const {
    return perpendicular(*this, vec, tol);
}

bool AcGeVector2d::isEqualTo(const AcGeVector2d& vec, const AcGeTol& tol) const {
    return (*this - vec).length() <= tol.equalVector();
}

AcGeVector2d operator*(const AcGeMatrix2d& mat, const AcGeVector2d& vec) {
    AcGeVector2d result;
    return result.setToProduct(mat, vec);
}
