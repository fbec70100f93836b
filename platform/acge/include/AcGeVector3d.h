// AcGeVector3d: a direction and length in space.
//
// Comparisons take an AcGeTol (global tolerance by default). A vector of length at most
// equalVector counts as zero: it has no direction, normalize leaves it as it is and reports
// k0This, and it is parallel, perpendicular or codirectional to nothing. Directions are compared
// as unit vectors: codirectional when their difference is at most equalVector long, parallel
// when codirectional either way round, perpendicular when their dot product is at most
// equalVector.
#pragma once

#include "AcGe.h"
#include "AcGeContext.h"
#include "AcGeVector2d.h"

class AcGeMatrix3d;
class AcGePlane;

class AcGeVector3d {
public:
    static const AcGeVector3d kIdentity;  // the zero vector, identity of addition
    static const AcGeVector3d kXAxis;
    static const AcGeVector3d kYAxis;
    static const AcGeVector3d kZAxis;

    constexpr AcGeVector3d() = default;
    constexpr AcGeVector3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

    constexpr AcGeVector3d operator+(const AcGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
    constexpr AcGeVector3d operator-(const AcGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
    constexpr AcGeVector3d operator-() const { return {-x, -y, -z}; }
    constexpr AcGeVector3d operator*(double s) const { return {x * s, y * s, z * s}; }
    constexpr AcGeVector3d operator/(double s) const { return {x / s, y / s, z / s}; }
    constexpr AcGeVector3d& operator+=(const AcGeVector3d& v) { x += v.x; y += v.y; z += v.z; return *this; }
    constexpr AcGeVector3d& operator-=(const AcGeVector3d& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
    constexpr AcGeVector3d& operator*=(double s) { x *= s; y *= s; z *= s; return *this; }
    constexpr AcGeVector3d& operator/=(double s) { x /= s; y /= s; z /= s; return *this; }
    constexpr AcGeVector3d& negate() { x = -x; y = -y; z = -z; return *this; }
    constexpr AcGeVector3d& set(double xx, double yy, double zz) { x = xx; y = yy; z = zz; return *this; }
    AcGeVector3d& setToProduct(const AcGeMatrix3d& mat, const AcGeVector3d& vec);
    constexpr AcGeVector3d& setToProduct(const AcGeVector3d& vec, double s) { return *this = vec * s; }
    constexpr AcGeVector3d& setToSum(const AcGeVector3d& a, const AcGeVector3d& b) { return *this = a + b; }

    // The linear part of mat applied; the translation is ignored.
    AcGeVector3d& transformBy(const AcGeMatrix3d& mat);
    // Turned by angle (radians) counterclockwise about axis, seen from its tip. A zero axis
    // leaves the vector as it is.
    AcGeVector3d& rotateBy(double angle, const AcGeVector3d& axis);
    // Mirrored in the plane through the origin with normal normalToPlane.
    AcGeVector3d& mirror(const AcGeVector3d& normalToPlane);

    // The part of this vector in the plane with normal planeNormal.
    AcGeVector3d orthoProject(const AcGeVector3d& planeNormal) const;
    // Projected along projectDirection onto the plane with normal planeNormal; unchanged when the
    // direction lies in the plane (tol).
    AcGeVector3d project(const AcGeVector3d& planeNormal, const AcGeVector3d& projectDirection,
                         const AcGeTol& tol = AcGeContext::gTol) const;
    // Components along the plane's two axes.
    AcGeVector2d convert2d(const AcGePlane& plane) const;

    constexpr double dotProduct(const AcGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
    constexpr AcGeVector3d crossProduct(const AcGeVector3d& v) const {
        return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
    }
    double length() const;
    constexpr double lengthSqrd() const { return x * x + y * y + z * z; }

    // Angle between the two directions in [0, pi], whatever their order. 0 with a zero vector.
    double angleTo(const AcGeVector3d& vec) const;
    // Angle from this vector to vec, counterclockwise seen from the tip of refVec, in [0, 2pi):
    // angleTo(vec) when refVec . (this x vec) >= 0, else 2pi minus it.
    double angleTo(const AcGeVector3d& vec, const AcGeVector3d& refVec) const;

    // The unit vector of this direction; a zero-length vector is returned unchanged.
    AcGeVector3d normal(const AcGeTol& tol = AcGeContext::gTol) const;
    AcGeVector3d& normalize(const AcGeTol& tol = AcGeContext::gTol);
    AcGeVector3d& normalize(const AcGeTol& tol, AcGe::ErrorCondition& flag);

    // A vector perpendicular to this one, of the same length, chosen by the arbitrary-axis rule
    // of entity coordinate systems: Wy x this when |x| and |y| are both below 1/64 of the
    // length, else Wz x this. The zero vector gives the zero vector.
    AcGeVector3d perpVector() const;

    // Index (0, 1, 2) of the coordinate with the largest absolute value; the first on ties.
    unsigned int largestElement() const;

    bool isUnitLength(const AcGeTol& tol = AcGeContext::gTol) const;
    bool isZeroLength(const AcGeTol& tol = AcGeContext::gTol) const;
    bool isParallelTo(const AcGeVector3d& vec, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isCodirectionalTo(const AcGeVector3d& vec, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isPerpendicularTo(const AcGeVector3d& vec, const AcGeTol& tol = AcGeContext::gTol) const;
    // |this - vec| <= equalVector.
    bool isEqualTo(const AcGeVector3d& vec, const AcGeTol& tol = AcGeContext::gTol) const;
    bool operator==(const AcGeVector3d& vec) const { return isEqualTo(vec); }

    constexpr double operator[](unsigned int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr double& operator[](unsigned int i) { return i == 0 ? x : (i == 1 ? y : z); }

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

inline constexpr AcGeVector3d AcGeVector3d::kIdentity{0.0, 0.0, 0.0};
inline constexpr AcGeVector3d AcGeVector3d::kXAxis{1.0, 0.0, 0.0};
inline constexpr AcGeVector3d AcGeVector3d::kYAxis{0.0, 1.0, 0.0};
inline constexpr AcGeVector3d AcGeVector3d::kZAxis{0.0, 0.0, 1.0};

constexpr AcGeVector3d operator*(double s, const AcGeVector3d& v) { return v * s; }
AcGeVector3d operator*(const AcGeMatrix3d& mat, const AcGeVector3d& vec);
