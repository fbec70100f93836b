#include "AcGeLinearEnt3d.h"

#include <cmath>

#include "AcGeLine3d.h"
#include "AcGeMatrix3d.h"
#include "AcGePlane.h"
#include "detail/param_range.h"

using namespace acge::detail;

AcGeEntity3d& AcGeLinearEnt3d::transformBy(const AcGeMatrix3d& xfm) {
    m_point.transformBy(xfm);
    m_vector.transformBy(xfm);
    return *this;
}

bool AcGeLinearEnt3d::isOn(const AcGePoint3d& pnt, const AcGeTol& tol) const {
    return closestPointTo(pnt, tol).distanceTo(pnt) <= tol.equalPoint();
}

AcGePoint3d AcGeLinearEnt3d::evalPoint(double param) const { return m_point + m_vector * param; }

double AcGeLinearEnt3d::paramOf(const AcGePoint3d& pnt, const AcGeTol&) const {
    const double lenSqrd = m_vector.lengthSqrd();
    if (lenSqrd == 0.0) return 0.0;
    return paramRange(*this).clamp((pnt - m_point).dotProduct(m_vector) / lenSqrd);
}

AcGePoint3d AcGeLinearEnt3d::closestPointTo(const AcGePoint3d& pnt, const AcGeTol& tol) const {
    return evalPoint(paramOf(pnt, tol));
}

double AcGeLinearEnt3d::length(double fromParam, double toParam, double) const {
    return std::abs(toParam - fromParam) * m_vector.length();
}

bool AcGeLinearEnt3d::isLinear(AcGeLine3d& line, const AcGeTol&) const {
    getLine(line);
    return true;
}

bool AcGeLinearEnt3d::intersectWith(const AcGeLinearEnt3d& line, AcGePoint3d& intPnt, const AcGeTol& tol) const {
    if (m_vector.isZeroLength(tol) || line.m_vector.isZeroLength(tol)) return false;
    if (isParallelTo(line, tol)) return false;
    // The nearest points of the two infinite lines, p + t d1 and q + s d2.
    const AcGeVector3d& d1 = m_vector;
    const AcGeVector3d& d2 = line.m_vector;
    const AcGeVector3d w = m_point - line.m_point;
    const double a = d1.dotProduct(d1), b = d1.dotProduct(d2), c = d2.dotProduct(d2);
    const double d = d1.dotProduct(w), e = d2.dotProduct(w);
    const double denom = a * c - b * b;
    if (denom == 0.0) return false;
    const AcGePoint3d onThis = evalPoint((b * e - c * d) / denom);
    const AcGePoint3d onOther = line.evalPoint((a * e - b * d) / denom);
    if (onThis.distanceTo(onOther) > tol.equalPoint()) return false;  // skew lines
    if (!isOn(onThis, tol) || !line.isOn(onOther, tol)) return false;
    intPnt = onThis;
    return true;
}

bool AcGeLinearEnt3d::intersectWith(const AcGePlane& plane, AcGePoint3d& intPnt, const AcGeTol& tol) const {
    return plane.intersectWith(*this, intPnt, tol);
}

bool AcGeLinearEnt3d::isParallelTo(const AcGeLinearEnt3d& line, const AcGeTol& tol) const {
    return m_vector.isParallelTo(line.m_vector, tol);
}

bool AcGeLinearEnt3d::isParallelTo(const AcGePlane& plane, const AcGeTol& tol) const {
    return m_vector.isPerpendicularTo(plane.normal(), tol);
}

bool AcGeLinearEnt3d::isPerpendicularTo(const AcGeLinearEnt3d& line, const AcGeTol& tol) const {
    return m_vector.isPerpendicularTo(line.m_vector, tol);
}

bool AcGeLinearEnt3d::isColinearTo(const AcGeLinearEnt3d& line, const AcGeTol& tol) const {
    return isParallelTo(line, tol) && distanceToLine(line.m_point) <= tol.equalPoint();
}

AcGeVector3d AcGeLinearEnt3d::direction() const {
    const double len = m_vector.length();
    if (len == 0.0) return AcGeVector3d::kIdentity;
    return m_vector / len;
}

void AcGeLinearEnt3d::getLine(AcGeLine3d& line) const { line.set(m_point, m_vector); }

void AcGeLinearEnt3d::getPerpPlane(const AcGePoint3d& pnt, AcGePlane& plane) const { plane.set(pnt, m_vector); }

double AcGeLinearEnt3d::distanceToLine(const AcGePoint3d& pnt) const {
    const double len = m_vector.length();
    if (len == 0.0) return pnt.distanceTo(m_point);
    return (pnt - m_point).crossProduct(m_vector).length() / len;
}
