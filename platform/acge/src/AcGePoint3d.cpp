/*
 * Transforms, moves and compares 3D points and relates them to planes. Matrix products go through
 * setToProduct, and the plane operations rely on the plane's own signed distance, closest point
 * and parameter mapping, so set from a plane and convert2d are inverses for points in that plane.
 */
#include "AcGePoint3d.h"

#include <cmath>

#include "AcGeMatrix3d.h"
#include "AcGePlane.h"

AcGePoint3d& AcGePoint3d::set(const AcGePlane& pln, const AcGePoint2d& pnt2d) { return *this = pln.evalPoint(pnt2d); }

AcGePoint3d& AcGePoint3d::setToProduct(const AcGeMatrix3d& mat, const AcGePoint3d& pnt) {
    const auto& e = mat.entry;
    // The results stay in locals until the end because transformBy passes this same point as pnt.
    const double xx = e[0][0] * pnt.x + e[0][1] * pnt.y + e[0][2] * pnt.z + e[0][3];
    const double yy = e[1][0] * pnt.x + e[1][1] * pnt.y + e[1][2] * pnt.z + e[1][3];
    const double zz = e[2][0] * pnt.x + e[2][1] * pnt.y + e[2][2] * pnt.z + e[2][3];
    const double w = e[3][0] * pnt.x + e[3][1] * pnt.y + e[3][2] * pnt.z + e[3][3];
    // Affine matrices have w == 1; a projective one is divided through unless w vanishes.
    if (w != 1.0 && w != 0.0) return set(xx / w, yy / w, zz / w);
    return set(xx, yy, zz);
}

AcGePoint3d& AcGePoint3d::transformBy(const AcGeMatrix3d& mat) { return setToProduct(mat, *this); }

AcGePoint3d& AcGePoint3d::rotateBy(double angle, const AcGeVector3d& vec, const AcGePoint3d& wrtPoint) {
    return *this = wrtPoint + (*this - wrtPoint).rotateBy(angle, vec);
}

AcGePoint3d& AcGePoint3d::mirror(const AcGePlane& pln) {
    if (pln.isDegenerate()) return *this;
    // Twice the signed distance carries the point through to the other side: for the plane z = 5,
    // a point at z = 8 has distance 3 and moves by -6 to z = 2.
    return *this -= pln.normal() * (2.0 * pln.signedDistanceTo(*this));
}

AcGePoint3d& AcGePoint3d::scaleBy(double scaleFactor, const AcGePoint3d& wrtPoint) {
    return *this = wrtPoint + (*this - wrtPoint) * scaleFactor;
}

AcGePoint3d AcGePoint3d::orthoProject(const AcGePlane& pln) const { return pln.closestPointTo(*this); }

AcGePoint3d AcGePoint3d::project(const AcGePlane& pln, const AcGeVector3d& vec, const AcGeTol& tol) const {
    const AcGeVector3d n = pln.normal();
    // A direction lying in the plane never reaches it and would make the divisor below vanish. The
    // point then comes back unchanged, just as it does when it is already on the plane.
    if (pln.isDegenerate() || vec.isZeroLength(tol) || vec.isPerpendicularTo(n, tol)) return *this;
    // The length and sign of vec cancel out. From (0, 0, 4) onto z = 0 along (1, 0, -2) the ratio
    // is 4 / -2 = -2, which gives (2, 0, 0).
    return *this - vec * (pln.signedDistanceTo(*this) / vec.dotProduct(n));
}

AcGePoint2d AcGePoint3d::convert2d(const AcGePlane& pln) const { return pln.paramOf(*this); }

double AcGePoint3d::distanceTo(const AcGePoint3d& pnt) const { return (*this - pnt).length(); }

bool AcGePoint3d::isEqualTo(const AcGePoint3d& pnt, const AcGeTol& tol) const {
    return distanceTo(pnt) <= tol.equalPoint();
}

AcGePoint3d operator*(const AcGeMatrix3d& mat, const AcGePoint3d& pnt) {
    AcGePoint3d result;
    return result.setToProduct(mat, pnt);
}
