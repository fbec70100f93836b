#include "AcGeMatrix3d.h"

#include <algorithm>
#include <cmath>

#include "AcGeLine3d.h"
#include "AcGePlane.h"
#include "AcGeScale3d.h"
#include "detail/gauss.h"
#include "detail/unit_compare.h"

using namespace acge::detail;

namespace {

AcGeVector3d column(const AcGeMatrix3d& m, unsigned int c) { return {m.entry[0][c], m.entry[1][c], m.entry[2][c]}; }

bool lastRowIsAffine(const AcGeMatrix3d& m, double tol) {
    return std::abs(m.entry[3][0]) <= tol && std::abs(m.entry[3][1]) <= tol && std::abs(m.entry[3][2]) <= tol &&
           std::abs(m.entry[3][3] - 1.0) <= tol;
}

// Sets the linear part to the 3x3 matrix r and the translation so that the fixed point stays.
AcGeMatrix3d& setLinearAbout(AcGeMatrix3d& m, const double (&r)[3][3], const AcGePoint3d& fixedPoint) {
    m.setToIdentity();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m.entry[i][j] = r[i][j];
    const AcGeVector3d p = fixedPoint.asVector();
    for (int i = 0; i < 3; ++i) m.entry[i][3] = p[i] - (r[i][0] * p.x + r[i][1] * p.y + r[i][2] * p.z);
    return m;
}

}  // namespace

AcGeMatrix3d AcGeMatrix3d::operator*(const AcGeMatrix3d& mat) const {
    AcGeMatrix3d result;
    multiply(entry, mat.entry, result.entry);
    return result;
}

AcGeMatrix3d& AcGeMatrix3d::operator*=(const AcGeMatrix3d& rightSide) { return postMultBy(rightSide); }

AcGeMatrix3d& AcGeMatrix3d::preMultBy(const AcGeMatrix3d& leftSide) {
    multiply(leftSide.entry, entry, entry);
    return *this;
}

AcGeMatrix3d& AcGeMatrix3d::postMultBy(const AcGeMatrix3d& rightSide) {
    multiply(entry, rightSide.entry, entry);
    return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToProduct(const AcGeMatrix3d& mat1, const AcGeMatrix3d& mat2) {
    multiply(mat1.entry, mat2.entry, entry);
    return *this;
}

AcGeMatrix3d& AcGeMatrix3d::invert() {
    acge::detail::invert(entry, entry, AcGeContext::gTol.equalVector());
    return *this;
}

AcGeMatrix3d AcGeMatrix3d::inverse() const { return inverse(AcGeContext::gTol); }

AcGeMatrix3d AcGeMatrix3d::inverse(const AcGeTol& tol) const {
    AcGeMatrix3d result = *this;
    acge::detail::invert(entry, result.entry, tol.equalVector());
    return result;
}

bool AcGeMatrix3d::inverse(AcGeMatrix3d& inv, double tol) const { return acge::detail::invert(entry, inv.entry, tol); }

bool AcGeMatrix3d::isSingular(const AcGeTol& tol) const {
    double scratch[4][4];
    return !acge::detail::invert(entry, scratch, tol.equalVector());
}

AcGeMatrix3d& AcGeMatrix3d::transposeIt() {
    for (int r = 0; r < 4; ++r)
        for (int c = r + 1; c < 4; ++c) std::swap(entry[r][c], entry[c][r]);
    return *this;
}

AcGeMatrix3d AcGeMatrix3d::transpose() const {
    AcGeMatrix3d result = *this;
    return result.transposeIt();
}

double AcGeMatrix3d::det() const { return determinant(entry); }

bool AcGeMatrix3d::isEqualTo(const AcGeMatrix3d& mat, const AcGeTol& tol) const {
    return entriesEqual(entry, mat.entry, tol.equalVector(), tol.equalPoint());
}

bool AcGeMatrix3d::isScaledOrtho(const AcGeTol& tol) const {
    if (!lastRowIsAffine(*this, tol.equalVector())) return false;
    const AcGeVector3d x = column(*this, 0), y = column(*this, 1), z = column(*this, 2);
    if (x.isZeroLength(tol) || y.isZeroLength(tol) || z.isZeroLength(tol)) return false;
    return perpendicular(x, y, tol) && perpendicular(y, z, tol) && perpendicular(z, x, tol);
}

bool AcGeMatrix3d::isUniScaledOrtho(const AcGeTol& tol) const {
    if (!isScaledOrtho(tol)) return false;
    const double lx = column(*this, 0).length(), ly = column(*this, 1).length(), lz = column(*this, 2).length();
    const double largest = std::max({lx, ly, lz});
    const double limit = tol.equalVector() * largest;
    return std::abs(lx - ly) <= limit && std::abs(ly - lz) <= limit && std::abs(lz - lx) <= limit;
}

double AcGeMatrix3d::scale() const {
    return std::max({column(*this, 0).length(), column(*this, 1).length(), column(*this, 2).length()});
}

AcGeMatrix3d& AcGeMatrix3d::setToIdentity() { return *this = AcGeMatrix3d(); }

AcGeMatrix3d& AcGeMatrix3d::setToTranslation(const AcGeVector3d& vec) {
    setToIdentity();
    return setTranslation(vec);
}

AcGeMatrix3d& AcGeMatrix3d::setToRotation(double angle, const AcGeVector3d& axis, const AcGePoint3d& center) {
    const double len = axis.length();
    if (len == 0.0) return setToIdentity();
    const AcGeVector3d k = axis / len;
    const double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
    const double r[3][3] = {
        {t * k.x * k.x + c, t * k.x * k.y - s * k.z, t * k.x * k.z + s * k.y},
        {t * k.x * k.y + s * k.z, t * k.y * k.y + c, t * k.y * k.z - s * k.x},
        {t * k.x * k.z - s * k.y, t * k.y * k.z + s * k.x, t * k.z * k.z + c},
    };
    return setLinearAbout(*this, r, center);
}

AcGeMatrix3d& AcGeMatrix3d::setToScaling(double scaleAll, const AcGePoint3d& center) {
    return setToScaling(AcGeScale3d(scaleAll), center);
}

AcGeMatrix3d& AcGeMatrix3d::setToScaling(const AcGeScale3d& scaleAll, const AcGePoint3d& center) {
    const double r[3][3] = {{scaleAll.sx, 0.0, 0.0}, {0.0, scaleAll.sy, 0.0}, {0.0, 0.0, scaleAll.sz}};
    return setLinearAbout(*this, r, center);
}

AcGeMatrix3d& AcGeMatrix3d::setToMirroring(const AcGePlane& pln) {
    if (pln.isDegenerate()) return setToIdentity();
    const AcGeVector3d n = pln.normal();
    double r[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i][j] = (i == j ? 1.0 : 0.0) - 2.0 * n[i] * n[j];
    return setLinearAbout(*this, r, pln.pointOnPlane());
}

AcGeMatrix3d& AcGeMatrix3d::setToMirroring(const AcGePoint3d& pnt) {
    const double r[3][3] = {{-1.0, 0.0, 0.0}, {0.0, -1.0, 0.0}, {0.0, 0.0, -1.0}};
    return setLinearAbout(*this, r, pnt);
}

AcGeMatrix3d& AcGeMatrix3d::setToMirroring(const AcGeLine3d& line) {
    const AcGeVector3d d = line.direction();
    if (d.isZeroLength()) return setToMirroring(line.pointOnLine());
    double r[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i][j] = 2.0 * d[i] * d[j] - (i == j ? 1.0 : 0.0);
    return setLinearAbout(*this, r, line.pointOnLine());
}

AcGeMatrix3d& AcGeMatrix3d::setToProjection(const AcGePlane& projectionPlane, const AcGeVector3d& projectDir) {
    const AcGeVector3d n = projectionPlane.normal();
    if (projectionPlane.isDegenerate() || projectDir.isZeroLength() || projectDir.isPerpendicularTo(n))
        return setToIdentity();
    // p' = p - dir (n . (p - origin)) / (n . dir): points of the plane stay.
    const double nd = n.dotProduct(projectDir);
    double r[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i][j] = (i == j ? 1.0 : 0.0) - projectDir[i] * n[j] / nd;
    return setLinearAbout(*this, r, projectionPlane.pointOnPlane());
}

AcGeMatrix3d& AcGeMatrix3d::setToAlignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromXAxis,
                                               const AcGeVector3d& fromYAxis, const AcGeVector3d& fromZAxis,
                                               const AcGePoint3d& toOrigin, const AcGeVector3d& toXAxis,
                                               const AcGeVector3d& toYAxis, const AcGeVector3d& toZAxis) {
    AcGeMatrix3d from, to;
    from.setCoordSystem(fromOrigin, fromXAxis, fromYAxis, fromZAxis);
    to.setCoordSystem(toOrigin, toXAxis, toYAxis, toZAxis);
    return setToProduct(to, from.inverse());
}

AcGeMatrix3d& AcGeMatrix3d::setToPlaneToWorld(const AcGeVector3d& normal) {
    const double len = normal.length();
    if (len == 0.0) return setToIdentity();
    const AcGeVector3d n = normal / len;
    const AcGeVector3d xAxis = n.perpVector();  // the arbitrary-axis rule, unit length as n
    const AcGeVector3d yAxis = n.crossProduct(xAxis).normal();
    return setCoordSystem(AcGePoint3d::kOrigin, xAxis, yAxis, n);
}

AcGeMatrix3d& AcGeMatrix3d::setToWorldToPlane(const AcGeVector3d& normal) {
    // The plane-to-world matrix is a pure rotation: its inverse is its transpose.
    return setToPlaneToWorld(normal).transposeIt();
}

AcGeMatrix3d& AcGeMatrix3d::setToPlaneToWorld(const AcGePlane& plane) {
    AcGePoint3d origin;
    AcGeVector3d u, v;
    plane.get(origin, u, v);
    return setCoordSystem(origin, u, v, plane.normal());
}

AcGeMatrix3d& AcGeMatrix3d::setToWorldToPlane(const AcGePlane& plane) {
    setToPlaneToWorld(plane);
    return invert();
}

AcGeMatrix3d& AcGeMatrix3d::setCoordSystem(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                                           const AcGeVector3d& yAxis, const AcGeVector3d& zAxis) {
    setToIdentity();
    for (int i = 0; i < 3; ++i) {
        entry[i][0] = xAxis[i];
        entry[i][1] = yAxis[i];
        entry[i][2] = zAxis[i];
        entry[i][3] = origin[i];
    }
    return *this;
}

void AcGeMatrix3d::getCoordSystem(AcGePoint3d& origin, AcGeVector3d& xAxis, AcGeVector3d& yAxis,
                                  AcGeVector3d& zAxis) const {
    origin = getCsOrigin();
    xAxis = getCsXAxis();
    yAxis = getCsYAxis();
    zAxis = getCsZAxis();
}

AcGePoint3d AcGeMatrix3d::getCsOrigin() const { return {entry[0][3], entry[1][3], entry[2][3]}; }
AcGeVector3d AcGeMatrix3d::getCsXAxis() const { return column(*this, 0); }
AcGeVector3d AcGeMatrix3d::getCsYAxis() const { return column(*this, 1); }
AcGeVector3d AcGeMatrix3d::getCsZAxis() const { return column(*this, 2); }

AcGeVector3d AcGeMatrix3d::translation() const { return column(*this, 3); }

AcGeMatrix3d& AcGeMatrix3d::setTranslation(const AcGeVector3d& vec) {
    for (int i = 0; i < 3; ++i) entry[i][3] = vec[i];
    return *this;
}

AcGeMatrix3d AcGeMatrix3d::translation(const AcGeVector3d& vec) { return AcGeMatrix3d().setToTranslation(vec); }

AcGeMatrix3d AcGeMatrix3d::rotation(double angle, const AcGeVector3d& axis, const AcGePoint3d& center) {
    return AcGeMatrix3d().setToRotation(angle, axis, center);
}

AcGeMatrix3d AcGeMatrix3d::scaling(double scaleAll, const AcGePoint3d& center) {
    return AcGeMatrix3d().setToScaling(scaleAll, center);
}

AcGeMatrix3d AcGeMatrix3d::scaling(const AcGeScale3d& scaleAll, const AcGePoint3d& center) {
    return AcGeMatrix3d().setToScaling(scaleAll, center);
}

AcGeMatrix3d AcGeMatrix3d::mirroring(const AcGePlane& pln) { return AcGeMatrix3d().setToMirroring(pln); }
AcGeMatrix3d AcGeMatrix3d::mirroring(const AcGePoint3d& pnt) { return AcGeMatrix3d().setToMirroring(pnt); }
AcGeMatrix3d AcGeMatrix3d::mirroring(const AcGeLine3d& line) { return AcGeMatrix3d().setToMirroring(line); }

AcGeMatrix3d AcGeMatrix3d::projection(const AcGePlane& projectionPlane, const AcGeVector3d& projectDir) {
    return AcGeMatrix3d().setToProjection(projectionPlane, projectDir);
}

AcGeMatrix3d AcGeMatrix3d::alignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromXAxis,
                                         const AcGeVector3d& fromYAxis, const AcGeVector3d& fromZAxis,
                                         const AcGePoint3d& toOrigin, const AcGeVector3d& toXAxis,
                                         const AcGeVector3d& toYAxis, const AcGeVector3d& toZAxis) {
    return AcGeMatrix3d().setToAlignCoordSys(fromOrigin, fromXAxis, fromYAxis, fromZAxis, toOrigin, toXAxis,
                                             toYAxis, toZAxis);
}

AcGeMatrix3d AcGeMatrix3d::worldToPlane(const AcGeVector3d& normal) { return AcGeMatrix3d().setToWorldToPlane(normal); }
AcGeMatrix3d AcGeMatrix3d::worldToPlane(const AcGePlane& plane) { return AcGeMatrix3d().setToWorldToPlane(plane); }
AcGeMatrix3d AcGeMatrix3d::planeToWorld(const AcGeVector3d& normal) { return AcGeMatrix3d().setToPlaneToWorld(normal); }
AcGeMatrix3d AcGeMatrix3d::planeToWorld(const AcGePlane& plane) { return AcGeMatrix3d().setToPlaneToWorld(plane); }
