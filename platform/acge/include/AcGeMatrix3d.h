// AcGeMatrix3d: an affine (or projective) transformation of space as a 4x4 matrix.
//
// Column-vector convention: a point p becomes entry * (x, y, z, 1); the translation sits in the
// last column, entry[i][3]. A * B applies B first, then A. The columns 0..2 of a coordinate-system
// matrix are its x, y and z axes, column 3 its origin.
#pragma once

#include "AcGeContext.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"

class AcGePlane;
class AcGeLine3d;
class AcGeScale3d;

class AcGeMatrix3d {
public:
    static const AcGeMatrix3d kIdentity;

    constexpr AcGeMatrix3d() = default;

    // Composition.
    AcGeMatrix3d operator*(const AcGeMatrix3d& mat) const;
    AcGeMatrix3d& operator*=(const AcGeMatrix3d& rightSide);
    AcGeMatrix3d& preMultBy(const AcGeMatrix3d& leftSide);    // this = leftSide * this
    AcGeMatrix3d& postMultBy(const AcGeMatrix3d& rightSide);  // this = this * rightSide
    AcGeMatrix3d& setToProduct(const AcGeMatrix3d& mat1, const AcGeMatrix3d& mat2);

    // Inversion. A singular matrix (see isSingular) has no inverse: inverse() then returns the
    // matrix unchanged, invert() leaves it unchanged, and the overload with an output reports
    // false and leaves its output alone.
    AcGeMatrix3d& invert();
    AcGeMatrix3d inverse() const;
    AcGeMatrix3d inverse(const AcGeTol& tol) const;
    bool inverse(AcGeMatrix3d& inv, double tol) const;
    // Singular when a pivot of the elimination (row pivoting) is at most tol.equalVector() times
    // the largest entry outside the translation column.
    bool isSingular(const AcGeTol& tol = AcGeContext::gTol) const;

    AcGeMatrix3d& transposeIt();
    AcGeMatrix3d transpose() const;
    double det() const;

    // Entries equal: the translation column within equalPoint, the others within equalVector.
    bool isEqualTo(const AcGeMatrix3d& mat, const AcGeTol& tol = AcGeContext::gTol) const;
    bool operator==(const AcGeMatrix3d& mat) const { return isEqualTo(mat); }

    // The three axis columns are mutually perpendicular (and, for uni-scaled, equally long) and
    // not of zero length, and the last row is (0, 0, 0, 1).
    bool isUniScaledOrtho(const AcGeTol& tol = AcGeContext::gTol) const;
    bool isScaledOrtho(const AcGeTol& tol = AcGeContext::gTol) const;
    // The largest length of the three axis columns.
    double scale() const;

    // Setters: each replaces the whole matrix.
    AcGeMatrix3d& setToIdentity();
    AcGeMatrix3d& setToTranslation(const AcGeVector3d& vec);
    AcGeMatrix3d& setToRotation(double angle, const AcGeVector3d& axis,
                                const AcGePoint3d& center = AcGePoint3d::kOrigin);
    AcGeMatrix3d& setToScaling(double scaleAll, const AcGePoint3d& center = AcGePoint3d::kOrigin);
    AcGeMatrix3d& setToScaling(const AcGeScale3d& scaleAll, const AcGePoint3d& center = AcGePoint3d::kOrigin);
    AcGeMatrix3d& setToMirroring(const AcGePlane& pln);
    AcGeMatrix3d& setToMirroring(const AcGePoint3d& pnt);
    // Mirroring about a line in space: the half turn about it.
    AcGeMatrix3d& setToMirroring(const AcGeLine3d& line);
    // Parallel projection along projDir onto the plane.
    AcGeMatrix3d& setToProjection(const AcGePlane& projectionPlane, const AcGeVector3d& projectDir);
    // Takes the first coordinate system onto the second: a point with coordinates (a, b, c) in
    // the first system goes to the point with the same coordinates in the second.
    AcGeMatrix3d& setToAlignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromXAxis,
                                     const AcGeVector3d& fromYAxis, const AcGeVector3d& fromZAxis,
                                     const AcGePoint3d& toOrigin, const AcGeVector3d& toXAxis,
                                     const AcGeVector3d& toYAxis, const AcGeVector3d& toZAxis);
    // The entity coordinate system of a normal ("arbitrary axis"): N the unit normal; the x axis
    // is Wy x N when |Nx| < 1/64 and |Ny| < 1/64, else Wz x N, normalised; y = N x x. The
    // plane-to-world matrix has these axes as columns and the origin at the world origin;
    // world-to-plane is its inverse. A zero normal gives the identity.
    AcGeMatrix3d& setToWorldToPlane(const AcGeVector3d& normal);
    AcGeMatrix3d& setToPlaneToWorld(const AcGeVector3d& normal);
    // The same with the plane's own origin and axes (AcGePlane::get).
    AcGeMatrix3d& setToWorldToPlane(const AcGePlane& plane);
    AcGeMatrix3d& setToPlaneToWorld(const AcGePlane& plane);

    // Columns 0..3 := x, y, z axes and origin; the last row (0, 0, 0, 1). The axes are taken as
    // they are (not normalised).
    AcGeMatrix3d& setCoordSystem(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                                 const AcGeVector3d& yAxis, const AcGeVector3d& zAxis);
    void getCoordSystem(AcGePoint3d& origin, AcGeVector3d& xAxis, AcGeVector3d& yAxis,
                        AcGeVector3d& zAxis) const;
    AcGePoint3d getCsOrigin() const;
    AcGeVector3d getCsXAxis() const;
    AcGeVector3d getCsYAxis() const;
    AcGeVector3d getCsZAxis() const;

    // The translation column. (The static translation(vec) below makes a translation matrix.)
    AcGeVector3d translation() const;
    AcGeMatrix3d& setTranslation(const AcGeVector3d& vec);

    // Factories, the same transformations as the setters.
    static AcGeMatrix3d translation(const AcGeVector3d& vec);
    static AcGeMatrix3d rotation(double angle, const AcGeVector3d& axis,
                                 const AcGePoint3d& center = AcGePoint3d::kOrigin);
    static AcGeMatrix3d scaling(double scaleAll, const AcGePoint3d& center = AcGePoint3d::kOrigin);
    static AcGeMatrix3d scaling(const AcGeScale3d& scaleAll, const AcGePoint3d& center = AcGePoint3d::kOrigin);
    static AcGeMatrix3d mirroring(const AcGePlane& pln);
    static AcGeMatrix3d mirroring(const AcGePoint3d& pnt);
    static AcGeMatrix3d mirroring(const AcGeLine3d& line);
    static AcGeMatrix3d projection(const AcGePlane& projectionPlane, const AcGeVector3d& projectDir);
    static AcGeMatrix3d alignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromXAxis,
                                      const AcGeVector3d& fromYAxis, const AcGeVector3d& fromZAxis,
                                      const AcGePoint3d& toOrigin, const AcGeVector3d& toXAxis,
                                      const AcGeVector3d& toYAxis, const AcGeVector3d& toZAxis);
    static AcGeMatrix3d worldToPlane(const AcGeVector3d& normal);
    static AcGeMatrix3d worldToPlane(const AcGePlane& plane);
    static AcGeMatrix3d planeToWorld(const AcGeVector3d& normal);
    static AcGeMatrix3d planeToWorld(const AcGePlane& plane);

    // Element access: row, column.
    constexpr double operator()(unsigned int row, unsigned int column) const { return entry[row][column]; }
    constexpr double& operator()(unsigned int row, unsigned int column) { return entry[row][column]; }
    constexpr const double* operator[](unsigned int row) const { return entry[row]; }
    constexpr double* operator[](unsigned int row) { return entry[row]; }

    double entry[4][4] = {{1.0, 0.0, 0.0, 0.0},
                          {0.0, 1.0, 0.0, 0.0},
                          {0.0, 0.0, 1.0, 0.0},
                          {0.0, 0.0, 0.0, 1.0}};
};

inline constexpr AcGeMatrix3d AcGeMatrix3d::kIdentity{};
