/*
 * Provides 3D vector arithmetic: transforms, rotation about an axis, reflection, projection,
 * angles and tolerance comparisons. Axes and normals passed to the rotation, mirror and orthogonal
 * projection are normalized internally, so they may have any nonzero length, and a zero one leaves
 * the vector as it was. perpVector supplies the repeatable perpendicular from which a plane builds
 * its in-plane axes.
 */
#include "AcGeVector3d.h"

#include <cmath>
#include <numbers>

#include "AcGeMatrix3d.h"
#include "AcGePlane.h"
#include "detail/unit_compare.h"

using namespace acge::detail;

AcGeVector3d& AcGeVector3d::setToProduct(const AcGeMatrix3d& mat, const AcGeVector3d& vec) {
    const auto& e = mat.entry;
    // The translation column is ignored because a vector has no position. Locals hold the results
    // because transformBy passes this same vector as vec.
    const double xx = e[0][0] * vec.x + e[0][1] * vec.y + e[0][2] * vec.z;
    const double yy = e[1][0] * vec.x + e[1][1] * vec.y + e[1][2] * vec.z;
    const double zz = e[2][0] * vec.x + e[2][1] * vec.y + e[2][2] * vec.z;
    return set(xx, yy, zz);
}

AcGeVector3d& AcGeVector3d::transformBy(const AcGeMatrix3d& mat) { return setToProduct(mat, *this); }

AcGeVector3d& AcGeVector3d::rotateBy(double angle, const AcGeVector3d& axis) {
    const double len = axis.length();
    if (len == 0.0) return *this;
    // Rodrigues: v cos + (k x v) sin + k (k . v)(1 - cos), k the unit axis.
    const AcGeVector3d k = axis / len;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // The right side is evaluated in full before the assignment, so each term uses the unrotated
    // vector. Turning +X by a quarter turn about +Z leaves only k x v, which is +Y.
    return *this = *this * c + k.crossProduct(*this) * s + k * (k.dotProduct(*this) * (1.0 - c));
}

// The argument is the normal of the mirror plane, unlike the 2D mirror, which takes the direction
// of the mirror line. The component along the normal is subtracted twice, so it changes sign.
AcGeVector3d& AcGeVector3d::mirror(const AcGeVector3d& normalToPlane) {
    const double len = normalToPlane.length();
    if (len == 0.0) return *this;
    const AcGeVector3d n = normalToPlane / len;
    return *this -= n * (2.0 * dotProduct(n));
}

AcGeVector3d AcGeVector3d::orthoProject(const AcGeVector3d& planeNormal) const {
    const double len = planeNormal.length();
    if (len == 0.0) return *this;
    const AcGeVector3d n = planeNormal / len;
    return *this - n * dotProduct(n);
}

AcGeVector3d AcGeVector3d::project(const AcGeVector3d& planeNormal, const AcGeVector3d& projectDirection,
                                   const AcGeTol& tol) const {
    // A direction lying in the plane would make the divisor vanish, so such input falls through
    // and returns the vector unchanged. The length of planeNormal cancels in the ratio. With
    // normal (0, 0, 1), direction (1, 0, 1) and vector (0, 0, 2), the ratio is 2 and the result is
    // (-2, 0, 0).
    if (!projectDirection.isPerpendicularTo(planeNormal, tol) && !projectDirection.isZeroLength(tol) &&
        !planeNormal.isZeroLength(tol))
        return *this - projectDirection * (dotProduct(planeNormal) / projectDirection.dotProduct(planeNormal));
    return *this;
}

// Only the plane's axes matter. Its origin is fetched because get requires it, then ignored, since
// a vector has no position.
AcGeVector2d AcGeVector3d::convert2d(const AcGePlane& plane) const {
    AcGePoint3d origin;
    AcGeVector3d u, v;
    plane.get(origin, u, v);
    return {dotProduct(u), dotProduct(v)};
}

double AcGeVector3d::length() const { return std::sqrt(lengthSqrd()); }

double AcGeVector3d::angleTo(const AcGeVector3d& vec) const {
    // atan2 of |cross| and dot stays accurate near 0 and pi, where acos of the dot does not.
    return std::atan2(crossProduct(vec).length(), dotProduct(vec));
}

// Measures the turn from this vector to vec counterclockwise as seen with refVec pointing at the
// viewer, from 0 up to but not including 2pi. From +X to +Y it is pi/2 about +Z and 3pi/2 about
// -Z.
double AcGeVector3d::angleTo(const AcGeVector3d& vec, const AcGeVector3d& refVec) const {
    const double a = angleTo(vec);
    // Parallel and opposite vectors have a zero cross product and take this branch, giving 0 or pi
    // whatever refVec is.
    if (refVec.dotProduct(crossProduct(vec)) >= 0.0) return a;
    const double r = 2.0 * std::numbers::pi - a;
    // Nearly codirectional vectors whose tiny cross product points away from refVec give a
    // result that rounds to 2pi; the range ends below it.
    return r >= 2.0 * std::numbers::pi ? 0.0 : r;
}

AcGeVector3d AcGeVector3d::normal(const AcGeTol& tol) const {
    const double len = length();
    // A vector this short is returned as it is, so the result is not guaranteed to have unit
    // length.
    if (len <= tol.equalVector()) return *this;
    return *this / len;
}

AcGeVector3d& AcGeVector3d::normalize(const AcGeTol& tol) {
    AcGe::ErrorCondition flag;
    return normalize(tol, flag);
}

AcGeVector3d& AcGeVector3d::normalize(const AcGeTol& tol, AcGe::ErrorCondition& flag) {
    const double len = length();
    if (len <= tol.equalVector()) {
        // The flag is how a caller learns that the vector was too short and was not changed.
        flag = AcGe::k0This;
        return *this;
    }
    flag = AcGe::kOk;
    return *this /= len;
}

// Returns a vector perpendicular to this one and of the same length, chosen by a fixed rule so
// that equal input gives equal output. (0, 0, 2) takes the Y branch, where Y x Z = +X, and yields
// (2, 0, 0), while (1, 0, 0) takes the Z branch and yields (0, 1, 0).
AcGeVector3d AcGeVector3d::perpVector() const {
    const double len = length();
    if (len == 0.0) return kIdentity;
    constexpr double kArbitraryAxisLimit = 1.0 / 64.0;
    const AcGeVector3d n = *this / len;
    // Close to the Z axis, Z x n would shrink towards zero and lose its direction, so Y is crossed
    // instead. The limit applies to the normalized components, which makes the choice independent
    // of length.
    const AcGeVector3d axis = (std::abs(n.x) < kArbitraryAxisLimit && std::abs(n.y) < kArbitraryAxisLimit)
                                  ? kYAxis.crossProduct(n)
                                  : kZAxis.crossProduct(n);
    // The cross product is shorter than a unit vector unless n is perpendicular to the chosen
    // axis, so it is normalized before the original length is restored.
    return axis / axis.length() * len;
}

// Compares magnitudes and returns an index from 0 to 2. The strict comparison keeps the lowest
// index on a tie, so (-3, 3, 1) gives 0.
unsigned int AcGeVector3d::largestElement() const {
    unsigned int best = 0;
    for (unsigned int i = 1; i < 3; ++i)
        if (std::abs((*this)[i]) > std::abs((*this)[best])) best = i;
    return best;
}

bool AcGeVector3d::isUnitLength(const AcGeTol& tol) const { return std::abs(length() - 1.0) <= tol.equalVector(); }

bool AcGeVector3d::isZeroLength(const AcGeTol& tol) const { return length() <= tol.equalVector(); }

bool AcGeVector3d::isParallelTo(const AcGeVector3d& vec, const AcGeTol& tol) const { return parallel(*this, vec, tol); }

bool AcGeVector3d::isCodirectionalTo(const AcGeVector3d& vec, const AcGeTol& tol) const {
    return codirectional(*this, vec, tol);
}

bool AcGeVector3d::isPerpendicularTo(const AcGeVector3d& vec, const AcGeTol& tol) const {
    return perpendicular(*this, vec, tol);
}

bool AcGeVector3d::isEqualTo(const AcGeVector3d& vec, const AcGeTol& tol) const {
    return (*this - vec).length() <= tol.equalVector();
}

AcGeVector3d operator*(const AcGeMatrix3d& mat, const AcGeVector3d& vec) {
    AcGeVector3d result;
    return result.setToProduct(mat, vec);
}
