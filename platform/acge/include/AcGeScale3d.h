// AcGeScale3d: three scale factors along the world axes.
#pragma once

#include "AcGeContext.h"

class AcGeMatrix3d;

class AcGeScale3d {
public:
    static const AcGeScale3d kIdentity;

    constexpr AcGeScale3d() = default;
    constexpr explicit AcGeScale3d(double factor) : sx(factor), sy(factor), sz(factor) {}
    constexpr AcGeScale3d(double xFactor, double yFactor, double zFactor)
        : sx(xFactor), sy(yFactor), sz(zFactor) {}

    constexpr AcGeScale3d operator*(const AcGeScale3d& s) const { return {sx * s.sx, sy * s.sy, sz * s.sz}; }
    constexpr AcGeScale3d operator*(double factor) const { return {sx * factor, sy * factor, sz * factor}; }
    constexpr AcGeScale3d& operator*=(const AcGeScale3d& s) { return *this = *this * s; }
    constexpr AcGeScale3d& operator*=(double factor) { return *this = *this * factor; }
    constexpr AcGeScale3d& set(double xFactor, double yFactor, double zFactor) {
        sx = xFactor; sy = yFactor; sz = zFactor;
        return *this;
    }

    // The reciprocal factors; a zero factor stays zero.
    AcGeScale3d inverse() const;
    AcGeScale3d& invert() { return *this = inverse(); }

    // The diagonal scaling matrix about the origin.
    AcGeMatrix3d& getMatrix(AcGeMatrix3d& mat) const;
    // The lengths of the matrix's three axis columns.
    AcGeScale3d& extractScale(const AcGeMatrix3d& mat);

    // All three factors equal within tol.equalPoint().
    bool isProportional(const AcGeTol& tol = AcGeContext::gTol) const;
    bool isEqualTo(const AcGeScale3d& s, const AcGeTol& tol = AcGeContext::gTol) const;
    bool operator==(const AcGeScale3d& s) const { return isEqualTo(s); }

    constexpr double operator[](unsigned int i) const { return i == 0 ? sx : (i == 1 ? sy : sz); }
    constexpr double& operator[](unsigned int i) { return i == 0 ? sx : (i == 1 ? sy : sz); }

    double sx = 1.0;
    double sy = 1.0;
    double sz = 1.0;
};

inline constexpr AcGeScale3d AcGeScale3d::kIdentity{};

constexpr AcGeScale3d operator*(double factor, const AcGeScale3d& s) { return s * factor; }
