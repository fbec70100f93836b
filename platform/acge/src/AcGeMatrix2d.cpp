#include "AcGeMatrix2d.h"

#include <algorithm>
#include <cmath>

#include "AcGeLine2d.h"
#include "detail/gauss.h"
#include "detail/unit_compare.h"

using namespace acge::detail;

namespace {

AcGeVector2d column(const AcGeMatrix2d& m, unsigned int c) { return {m.entry[0][c], m.entry[1][c]}; }

// Sets the linear part to the 2x2 matrix r and the translation so that the fixed point stays.
AcGeMatrix2d& setLinearAbout(AcGeMatrix2d& m, const double (&r)[2][2], const AcGePoint2d& fixedPoint) {
    m.setToIdentity();
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) m.entry[i][j] = r[i][j];
    for (int i = 0; i < 2; ++i)
        m.entry[i][2] = fixedPoint[i] - (r[i][0] * fixedPoint.x + r[i][1] * fixedPoint.y);
    return m;
}

}  // namespace

AcGeMatrix2d AcGeMatrix2d::operator*(const AcGeMatrix2d& mat) const {
    AcGeMatrix2d result;
    multiply(entry, mat.entry, result.entry);
    return result;
}

AcGeMatrix2d& AcGeMatrix2d::operator*=(const AcGeMatrix2d& rightSide) { return postMultBy(rightSide); }

AcGeMatrix2d& AcGeMatrix2d::preMultBy(const AcGeMatrix2d& leftSide) {
    multiply(leftSide.entry, entry, entry);
    return *this;
}

AcGeMatrix2d& AcGeMatrix2d::postMultBy(const AcGeMatrix2d& rightSide) {
    multiply(entry, rightSide.entry, entry);
    return *this;
}

AcGeMatrix2d& AcGeMatrix2d::setToProduct(const AcGeMatrix2d& mat1, const AcGeMatrix2d& mat2) {
    multiply(mat1.entry, mat2.entry, entry);
    return *this;
}

AcGeMatrix2d& AcGeMatrix2d::invert() {
    acge::detail::invert(entry, entry, AcGeContext::gTol.equalVector());
    return *this;
}

AcGeMatrix2d AcGeMatrix2d::inverse() const {
    AcGeMatrix2d result = *this;
    return result.invert();
}

bool AcGeMatrix2d::inverse(AcGeMatrix2d& inv, double tol) const { return acge::detail::invert(entry, inv.entry, tol); }

bool AcGeMatrix2d::isSingular(const AcGeTol& tol) const {
    double scratch[3][3];
    return !acge::detail::invert(entry, scratch, tol.equalVector());
}

AcGeMatrix2d& AcGeMatrix2d::transposeIt() {
    for (int r = 0; r < 3; ++r)
        for (int c = r + 1; c < 3; ++c) std::swap(entry[r][c], entry[c][r]);
    return *this;
}

AcGeMatrix2d AcGeMatrix2d::transpose() const {
    AcGeMatrix2d result = *this;
    return result.transposeIt();
}

double AcGeMatrix2d::det() const { return determinant(entry); }

bool AcGeMatrix2d::isEqualTo(const AcGeMatrix2d& mat, const AcGeTol& tol) const {
    return entriesEqual(entry, mat.entry, tol.equalVector(), tol.equalPoint());
}

bool AcGeMatrix2d::isScaledOrtho(const AcGeTol& tol) const {
    const double v = tol.equalVector();
    if (std::abs(entry[2][0]) > v || std::abs(entry[2][1]) > v || std::abs(entry[2][2] - 1.0) > v) return false;
    const AcGeVector2d x = column(*this, 0), y = column(*this, 1);
    if (x.isZeroLength(tol) || y.isZeroLength(tol)) return false;
    return perpendicular(x, y, tol);
}

bool AcGeMatrix2d::isUniScaledOrtho(const AcGeTol& tol) const {
    if (!isScaledOrtho(tol)) return false;
    const double lx = column(*this, 0).length(), ly = column(*this, 1).length();
    return std::abs(lx - ly) <= tol.equalVector() * std::max(lx, ly);
}

double AcGeMatrix2d::scale() const { return std::max(column(*this, 0).length(), column(*this, 1).length()); }

AcGeMatrix2d& AcGeMatrix2d::setToIdentity() { return *this = AcGeMatrix2d(); }

AcGeMatrix2d& AcGeMatrix2d::setToTranslation(const AcGeVector2d& vec) {
    setToIdentity();
    return setTranslation(vec);
}

AcGeMatrix2d& AcGeMatrix2d::setToRotation(double angle, const AcGePoint2d& center) {
    const double c = std::cos(angle), s = std::sin(angle);
    const double r[2][2] = {{c, -s}, {s, c}};
    return setLinearAbout(*this, r, center);
}

AcGeMatrix2d& AcGeMatrix2d::setToScaling(double scaleAll, const AcGePoint2d& center) {
    const double r[2][2] = {{scaleAll, 0.0}, {0.0, scaleAll}};
    return setLinearAbout(*this, r, center);
}

AcGeMatrix2d& AcGeMatrix2d::setToMirroring(const AcGePoint2d& pnt) {
    const double r[2][2] = {{-1.0, 0.0}, {0.0, -1.0}};
    return setLinearAbout(*this, r, pnt);
}

AcGeMatrix2d& AcGeMatrix2d::setToMirroring(const AcGeLine2d& line) {
    const AcGeVector2d d = line.direction();
    if (d.isZeroLength()) return setToMirroring(line.pointOnLine());
    const double r[2][2] = {{2.0 * d.x * d.x - 1.0, 2.0 * d.x * d.y}, {2.0 * d.x * d.y, 2.0 * d.y * d.y - 1.0}};
    return setLinearAbout(*this, r, line.pointOnLine());
}

AcGeMatrix2d& AcGeMatrix2d::setToAlignCoordSys(const AcGePoint2d& fromOrigin, const AcGeVector2d& fromE0,
                                               const AcGeVector2d& fromE1, const AcGePoint2d& toOrigin,
                                               const AcGeVector2d& toE0, const AcGeVector2d& toE1) {
    AcGeMatrix2d from, to;
    from.setCoordSystem(fromOrigin, fromE0, fromE1);
    to.setCoordSystem(toOrigin, toE0, toE1);
    return setToProduct(to, from.inverse());
}

AcGeMatrix2d& AcGeMatrix2d::setCoordSystem(const AcGePoint2d& origin, const AcGeVector2d& e0, const AcGeVector2d& e1) {
    setToIdentity();
    for (int i = 0; i < 2; ++i) {
        entry[i][0] = e0[i];
        entry[i][1] = e1[i];
        entry[i][2] = origin[i];
    }
    return *this;
}

void AcGeMatrix2d::getCoordSystem(AcGePoint2d& origin, AcGeVector2d& e0, AcGeVector2d& e1) const {
    origin.set(entry[0][2], entry[1][2]);
    e0 = column(*this, 0);
    e1 = column(*this, 1);
}

AcGeVector2d AcGeMatrix2d::translation() const { return column(*this, 2); }

AcGeMatrix2d& AcGeMatrix2d::setTranslation(const AcGeVector2d& vec) {
    entry[0][2] = vec.x;
    entry[1][2] = vec.y;
    return *this;
}

AcGeMatrix2d AcGeMatrix2d::translation(const AcGeVector2d& vec) { return AcGeMatrix2d().setToTranslation(vec); }

AcGeMatrix2d AcGeMatrix2d::rotation(double angle, const AcGePoint2d& center) {
    return AcGeMatrix2d().setToRotation(angle, center);
}

AcGeMatrix2d AcGeMatrix2d::scaling(double scaleAll, const AcGePoint2d& center) {
    return AcGeMatrix2d().setToScaling(scaleAll, center);
}

AcGeMatrix2d AcGeMatrix2d::mirroring(const AcGePoint2d& pnt) { return AcGeMatrix2d().setToMirroring(pnt); }
AcGeMatrix2d AcGeMatrix2d::mirroring(const AcGeLine2d& line) { return AcGeMatrix2d().setToMirroring(line); }

AcGeMatrix2d AcGeMatrix2d::alignCoordSys(const AcGePoint2d& fromOrigin, const AcGeVector2d& fromE0,
                                         const AcGeVector2d& fromE1, const AcGePoint2d& toOrigin,
                                         const AcGeVector2d& toE0, const AcGeVector2d& toE1) {
    return AcGeMatrix2d().setToAlignCoordSys(fromOrigin, fromE0, fromE1, toOrigin, toE0, toE1);
}
