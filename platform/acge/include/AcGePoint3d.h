// AcGePoint3d: a position in space.
//
// Points are equal when at most tol.equalPoint apart; == uses the global tolerance.
// Point - point is a vector; point + vector is a point; points do not add.
#pragma once

#include "AcGePoint2d.h"
#include "AcGeVector3d.h"

class AcGeMatrix3d;
class AcGePlane;

class AcGePoint3d {
public:
    static const AcGePoint3d kOrigin;

    constexpr AcGePoint3d() = default;
    constexpr AcGePoint3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

    constexpr AcGePoint3d operator+(const AcGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
    constexpr AcGePoint3d operator-(const AcGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
    constexpr AcGeVector3d operator-(const AcGePoint3d& p) const { return {x - p.x, y - p.y, z - p.z}; }
    constexpr AcGePoint3d operator*(double s) const { return {x * s, y * s, z * s}; }
    constexpr AcGePoint3d operator/(double s) const { return {x / s, y / s, z / s}; }
    constexpr AcGePoint3d& operator+=(const AcGeVector3d& v) { x += v.x; y += v.y; z += v.z; return *this; }
    constexpr AcGePoint3d& operator-=(const AcGeVector3d& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
    constexpr AcGePoint3d& operator*=(double s) { x *= s; y *= s; z *= s; return *this; }
    constexpr AcGePoint3d& operator/=(double s) { x /= s; y /= s; z /= s; return *this; }
    constexpr AcGePoint3d& set(double xx, double yy, double zz) { x = xx; y = yy; z = zz; return *this; }
    // The point of pln with the given plane coordinates.
    AcGePoint3d& set(const AcGePlane& pln, const AcGePoint2d& pnt2d);
    AcGePoint3d& setToProduct(const AcGeMatrix3d& mat, const AcGePoint3d& pnt);
    constexpr AcGePoint3d& setToSum(const AcGePoint3d& p, const AcGeVector3d& v) { return *this = p + v; }

    AcGePoint3d& transformBy(const AcGeMatrix3d& mat);
    // Turned by angle counterclockwise about the axis through wrtPoint along vec.
    AcGePoint3d& rotateBy(double angle, const AcGeVector3d& vec, const AcGePoint3d& wrtPoint = kOrigin);
    AcGePoint3d& mirror(const AcGePlane& pln);
    AcGePoint3d& scaleBy(double scaleFactor, const AcGePoint3d& wrtPoint = kOrigin);

    // The foot of the perpendicular on pln.
    AcGePoint3d orthoProject(const AcGePlane& pln) const;
    // Moved along vec onto pln; unchanged when vec is parallel to the plane (tol).
    AcGePoint3d project(const AcGePlane& pln, const AcGeVector3d& vec,
                        const AcGeTol& tol = AcGeContext::gTol) const;
    // The coordinates of the point's foot on pln in the plane's own axes (see AcGePlane).
    AcGePoint2d convert2d(const AcGePlane& pln) const;

    double distanceTo(const AcGePoint3d& pnt) const;
    bool isEqualTo(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const;
    bool operator==(const AcGePoint3d& pnt) const { return isEqualTo(pnt); }

    constexpr AcGeVector3d asVector() const { return {x, y, z}; }

    constexpr double operator[](unsigned int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr double& operator[](unsigned int i) { return i == 0 ? x : (i == 1 ? y : z); }

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

inline constexpr AcGePoint3d AcGePoint3d::kOrigin{0.0, 0.0, 0.0};

constexpr AcGePoint3d operator*(double s, const AcGePoint3d& p) { return p * s; }
AcGePoint3d operator*(const AcGeMatrix3d& mat, const AcGePoint3d& pnt);
