// AcGeMatrix2d: an affine transformation of the plane as a 3x3 matrix.
//
// Column-vector convention: a point p becomes entry * (x, y, 1); the translation sits in the last
// column, entry[i][2]. A * B applies B first, then A. The columns 0 and 1 of a coordinate-system
// matrix are its x and y axes, column 2 its origin.
#pragma once

#include "AcGeContext.h"
#include "AcGePoint2d.h"
#include "AcGeVector2d.h"

class AcGeLine2d;

class AcGeMatrix2d {
public:
    static const AcGeMatrix2d kIdentity;

    constexpr AcGeMatrix2d() = default;

    AcGeMatrix2d operator*(const AcGeMatrix2d& mat) const;
    AcGeMatrix2d& operator*=(const AcGeMatrix2d& rightSide);
    AcGeMatrix2d& preMultBy(const AcGeMatrix2d& leftSide);    // this = leftSide * this
    AcGeMatrix2d& postMultBy(const AcGeMatrix2d& rightSide);  // this = this * rightSide
    AcGeMatrix2d& setToProduct(const AcGeMatrix2d& mat1, const AcGeMatrix2d& mat2);

    // Inversion; a singular matrix has no inverse and is returned (or left) unchanged, and the
    // overload with an output reports false and leaves its output alone.
    AcGeMatrix2d& invert();
    AcGeMatrix2d inverse() const;
    bool inverse(AcGeMatrix2d& inv, double tol) const;
    // Singular when a pivot of the elimination (row pivoting) is at most tol.equalVector() times
    // the largest entry outside the translation column.
    bool isSingular(const AcGeTol& tol = AcGeContext::gTol) const;

    AcGeMatrix2d& transposeIt();
    AcGeMatrix2d transpose() const;
    double det() const;

    // Entries equal: the translation column within equalPoint, the others within equalVector.
    bool isEqualTo(const AcGeMatrix2d& mat, const AcGeTol& tol = AcGeContext::gTol) const;
    bool operator==(const AcGeMatrix2d& mat) const { return isEqualTo(mat); }

    bool isUniScaledOrtho(const AcGeTol& tol = AcGeContext::gTol) const;
    bool isScaledOrtho(const AcGeTol& tol = AcGeContext::gTol) const;
    // The larger length of the two axis columns.
    double scale() const;

    AcGeMatrix2d& setToIdentity();
    AcGeMatrix2d& setToTranslation(const AcGeVector2d& vec);
    AcGeMatrix2d& setToRotation(double angle, const AcGePoint2d& center = AcGePoint2d::kOrigin);
    AcGeMatrix2d& setToScaling(double scaleAll, const AcGePoint2d& center = AcGePoint2d::kOrigin);
    AcGeMatrix2d& setToMirroring(const AcGePoint2d& pnt);
    AcGeMatrix2d& setToMirroring(const AcGeLine2d& line);
    AcGeMatrix2d& setToAlignCoordSys(const AcGePoint2d& fromOrigin, const AcGeVector2d& fromE0,
                                     const AcGeVector2d& fromE1, const AcGePoint2d& toOrigin,
                                     const AcGeVector2d& toE0, const AcGeVector2d& toE1);

    AcGeMatrix2d& setCoordSystem(const AcGePoint2d& origin, const AcGeVector2d& e0, const AcGeVector2d& e1);
    void getCoordSystem(AcGePoint2d& origin, AcGeVector2d& e0, AcGeVector2d& e1) const;

    AcGeVector2d translation() const;
    AcGeMatrix2d& setTranslation(const AcGeVector2d& vec);

    static AcGeMatrix2d translation(const AcGeVector2d& vec);
    static AcGeMatrix2d rotation(double angle, const AcGePoint2d& center = AcGePoint2d::kOrigin);
    static AcGeMatrix2d scaling(double scaleAll, const AcGePoint2d& center = AcGePoint2d::kOrigin);
    static AcGeMatrix2d mirroring(const AcGePoint2d& pnt);
    static AcGeMatrix2d mirroring(const AcGeLine2d& line);
    static AcGeMatrix2d alignCoordSys(const AcGePoint2d& fromOrigin, const AcGeVector2d& fromE0,
                                      const AcGeVector2d& fromE1, const AcGePoint2d& toOrigin,
                                      const AcGeVector2d& toE0, const AcGeVector2d& toE1);

    constexpr double operator()(unsigned int row, unsigned int column) const { return entry[row][column]; }
    constexpr double& operator()(unsigned int row, unsigned int column) { return entry[row][column]; }
    constexpr const double* operator[](unsigned int row) const { return entry[row]; }
    constexpr double* operator[](unsigned int row) { return entry[row]; }

    double entry[3][3] = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};
};

inline constexpr AcGeMatrix2d AcGeMatrix2d::kIdentity{};
