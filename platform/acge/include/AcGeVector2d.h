// AcGeVector2d: a direction and length in the plane.
//
// Comparisons take an AcGeTol (global tolerance by default). A vector of length at most
// equalVector counts as zero: it has no direction, normalize leaves it as it is and reports
// k0This, and it is parallel, perpendicular or codirectional to nothing.
#pragma once

#include "AcGe.h"
#include "AcGeContext.h"

class AcGeMatrix2d;

class AcGeVector2d {
public:
    static const AcGeVector2d kIdentity;  // the zero vector, identity of addition
    static const AcGeVector2d kXAxis;
    static const AcGeVector2d kYAxis;

    constexpr AcGeVector2d() = default;
    constexpr AcGeVector2d(double xx, double yy) : x(xx), y(yy) {}

    constexpr AcGeVector2d operator+(const AcGeVector2d& v) const { return {x + v.x, y + v.y}; }
    constexpr AcGeVector2d operator-(const AcGeVector2d& v) const { return {x - v.x, y - v.y}; }
    constexpr AcGeVector2d operator-() const { return {-x, -y}; }
    constexpr AcGeVector2d operator*(double s) const { return {x * s, y * s}; }
    constexpr AcGeVector2d operator/(double s) const { return {x / s, y / s}; }
    constexpr AcGeVector2d& operator+=(const AcGeVector2d& v) { x += v.x; y += v.y; return *this; }
    constexpr AcGeVector2d& operator-=(const AcGeVector2d& v) { x -= v.x; y -= v.y; return *this; }
    constexpr AcGeVector2d& operator*=(double s) { x *= s; y *= s; return *this; }
    constexpr AcGeVector2d& operator/=(double s) { x /= s; y /= s; return *this; }
    constexpr AcGeVector2d& negate() { x = -x; y = -y; return *this; }
    constexpr AcGeVector2d& set(double xx, double yy) { x = xx; y = yy; return *this; }
    AcGeVector2d& setToProduct(const AcGeMatrix2d& mat, const AcGeVector2d& vec);
    constexpr AcGeVector2d& setToProduct(const AcGeVector2d& vec, double s) { return *this = vec * s; }
    constexpr AcGeVector2d& setToSum(const AcGeVector2d& a, const AcGeVector2d& b) { return *this = a + b; }

    // The linear part of mat applied; the translation is ignored.
    AcGeVector2d& transformBy(const AcGeMatrix2d& mat);
    // Turned counterclockwise by angle (radians).
    AcGeVector2d& rotateBy(double angle);
    // Mirrored about the line through the origin along line.
    AcGeVector2d& mirror(const AcGeVector2d& line);

    constexpr double dotProduct(const AcGeVector2d& v) const { return x * v.x + y * v.y; }
    double length() const;
    constexpr double lengthSqrd() const { return x * x + y * y; }

    // Angle from the x axis, counterclockwise, in [0, 2pi). The zero vector gives 0.
    double angle() const;
    // Angle between the two directions in [0, pi], whatever their order. 0 with a zero vector.
    double angleTo(const AcGeVector2d& vec) const;

    // The unit vector of this direction; a zero-length vector is returned unchanged.
    AcGeVector2d normal(const AcGeTol& tol = AcGeContext::gTol) const;
    AcGeVector2d& normalize(const AcGeTol& tol = AcGeContext::gTol);
    AcGeVector2d& normalize(const AcGeTol& tol, AcGe::ErrorCondition& flag);

    // This vector turned by +90 degrees (-y, x), of the same length.
    constexpr AcGeVector2d perpVector() const { return {-y, x}; }

    bool isUnitLength(const AcGeTol& tol = AcGeContext::gTol) const;
    bool isZeroLength(const AcGeTol& tol = AcGeContext::gTol) const;
    bool isParallelTo(const AcGeVector2d& vec, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isCodirectionalTo(const AcGeVector2d& vec, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isPerpendicularTo(const AcGeVector2d& vec, const AcGeTol& tol = AcGeContext::gTol) const;
    // |this - vec| <= equalVector.
    bool isEqualTo(const AcGeVector2d& vec, const AcGeTol& tol = AcGeContext::gTol) const;
    bool operator==(const AcGeVector2d& vec) const { return isEqualTo(vec); }

    constexpr double operator[](unsigned int i) const { return i == 0 ? x : y; }
    constexpr double& operator[](unsigned int i) { return i == 0 ? x : y; }

    double x = 0.0;
    double y = 0.0;
};

inline constexpr AcGeVector2d AcGeVector2d::kIdentity{0.0, 0.0};
inline constexpr AcGeVector2d AcGeVector2d::kXAxis{1.0, 0.0};
inline constexpr AcGeVector2d AcGeVector2d::kYAxis{0.0, 1.0};

constexpr AcGeVector2d operator*(double s, const AcGeVector2d& v) { return v * s; }
AcGeVector2d operator*(const AcGeMatrix2d& mat, const AcGeVector2d& vec);
