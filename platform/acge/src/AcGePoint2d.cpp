/*
 * Transforms, moves and compares 2D points. Matrix products go through setToProduct, while
 * rotation and scaling act on the offset from a reference point and then add that point back.
 */
#include "AcGePoint2d.h"

#include <cmath>

#include "AcGeLine2d.h"
#include "AcGeMatrix2d.h"

AcGePoint2d& AcGePoint2d::setToProduct(const AcGeMatrix2d& mat, const AcGePoint2d& pnt) {
    const auto& e = mat.entry;
    // Both coordinates are computed before set is called because transformBy passes this same
    // point as pnt.
    const double xx = e[0][0] * pnt.x + e[0][1] * pnt.y + e[0][2];
    const double yy = e[1][0] * pnt.x + e[1][1] * pnt.y + e[1][2];
    const double w = e[2][0] * pnt.x + e[2][1] * pnt.y + e[2][2];
    // Affine matrices have w == 1; a projective one is divided through unless w vanishes.
    if (w != 1.0 && w != 0.0) return set(xx / w, yy / w);
    return set(xx, yy);
}

AcGePoint2d& AcGePoint2d::transformBy(const AcGeMatrix2d& mat) { return setToProduct(mat, *this); }

AcGePoint2d& AcGePoint2d::rotateBy(double angle, const AcGePoint2d& wrtPoint) {
    return *this = wrtPoint + (*this - wrtPoint).rotateBy(angle);
}

AcGePoint2d& AcGePoint2d::mirror(const AcGeLine2d& line) {
    const AcGePoint2d foot = line.closestPointTo(*this);
    // Steps from the foot as far again beyond the line: (1, 3) mirrored in the x axis has foot (1,
    // 0) and lands on (1, -3).
    return *this = foot + (foot - *this);
}

AcGePoint2d& AcGePoint2d::scaleBy(double scaleFactor, const AcGePoint2d& wrtPoint) {
    return *this = wrtPoint + (*this - wrtPoint) * scaleFactor;
}

double AcGePoint2d::distanceTo(const AcGePoint2d& pnt) const { return (*this - pnt).length(); }

bool AcGePoint2d::isEqualTo(const AcGePoint2d& pnt, const AcGeTol& tol) const {
    return distanceTo(pnt) <= tol.equalPoint();
}

AcGePoint2d operator*(const AcGeMatrix2d& mat, const AcGePoint2d& pnt) {
    AcGePoint2d result;
    return result.setToProduct(mat, pnt);
}
