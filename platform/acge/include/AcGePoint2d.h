// AcGePoint2d: a position in the plane.
//
// Points are equal when at most tol.equalPoint apart; == uses the global tolerance.
// Point - point is a vector; point + vector is a point; points do not add.
#pragma once

#include "AcGeVector2d.h"

class AcGeMatrix2d;
class AcGeLine2d;

// Both coordinates are public and start at 0, so the class guards no rule of its own and a caller
// may write x and y directly.
class AcGePoint2d {
public:
    static const AcGePoint2d kOrigin;

    constexpr AcGePoint2d() = default;
    constexpr AcGePoint2d(double xx, double yy) : x(xx), y(yy) {}

    constexpr AcGePoint2d operator+(const AcGeVector2d& v) const { return {x + v.x, y + v.y}; }
    constexpr AcGePoint2d operator-(const AcGeVector2d& v) const { return {x - v.x, y - v.y}; }
    constexpr AcGeVector2d operator-(const AcGePoint2d& p) const { return {x - p.x, y - p.y}; }
    constexpr AcGePoint2d operator*(double s) const { return {x * s, y * s}; }
    constexpr AcGePoint2d operator/(double s) const { return {x / s, y / s}; }
    constexpr AcGePoint2d& operator+=(const AcGeVector2d& v) { x += v.x; y += v.y; return *this; }
    constexpr AcGePoint2d& operator-=(const AcGeVector2d& v) { x -= v.x; y -= v.y; return *this; }
    constexpr AcGePoint2d& operator*=(double s) { x *= s; y *= s; return *this; }
    // s is taken by value, so p /= p.x divides both coordinates by the old x. A zero s is not
    // tested for and gives infinities or NaN.
    constexpr AcGePoint2d& operator/=(double s) { x /= s; y /= s; return *this; }
    constexpr AcGePoint2d& set(double xx, double yy) { x = xx; y = yy; return *this; }
    AcGePoint2d& setToProduct(const AcGeMatrix2d& mat, const AcGePoint2d& pnt);
    // The sum is complete before it is assigned, so p may be this very point.
    constexpr AcGePoint2d& setToSum(const AcGePoint2d& p, const AcGeVector2d& v) { return *this = p + v; }

    AcGePoint2d& transformBy(const AcGeMatrix2d& mat);
    // Turned counterclockwise by angle about wrtPoint.
    AcGePoint2d& rotateBy(double angle, const AcGePoint2d& wrtPoint = kOrigin);
    AcGePoint2d& mirror(const AcGeLine2d& line);
    AcGePoint2d& scaleBy(double scaleFactor, const AcGePoint2d& wrtPoint = kOrigin);

    double distanceTo(const AcGePoint2d& pnt) const;
    bool isEqualTo(const AcGePoint2d& pnt, const AcGeTol& tol = AcGeContext::gTol) const;
    // Equality within a tolerance does not chain. With equalPoint at 1e-10, x values of 0, 0.8e-10
    // and 1.6e-10 make neighbours equal but not the outer two, so do not use it as a hash or sort
    // key.
    bool operator==(const AcGePoint2d& pnt) const { return isEqualTo(pnt); }

    constexpr AcGeVector2d asVector() const { return {x, y}; }

    // Index 0 is x and every other index reads y; there is no range check.
    constexpr double operator[](unsigned int i) const { return i == 0 ? x : y; }
    constexpr double& operator[](unsigned int i) { return i == 0 ? x : y; }

    double x = 0.0;
    double y = 0.0;
};

// Defined after the class because the type is still incomplete inside its own body. As a
// compile-time constant it needs no start-up code before it serves as a default argument.
inline constexpr AcGePoint2d AcGePoint2d::kOrigin{0.0, 0.0};

constexpr AcGePoint2d operator*(double s, const AcGePoint2d& p) { return p * s; }
AcGePoint2d operator*(const AcGeMatrix2d& mat, const AcGePoint2d& pnt);
