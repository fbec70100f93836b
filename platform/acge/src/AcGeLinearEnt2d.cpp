#include "AcGeLinearEnt2d.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "AcGeLine2d.h"
#include "AcGeLineSeg2d.h"
#include "AcGeMatrix2d.h"
#include "detail/param_range.h"

using namespace acge::detail;

namespace {

double cross(const AcGeVector2d& a, const AcGeVector2d& b) { return a.x * b.y - a.y * b.x; }

}  // namespace

AcGeEntity2d& AcGeLinearEnt2d::transformBy(const AcGeMatrix2d& xfm) {
    m_point.transformBy(xfm);
    m_vector.transformBy(xfm);
    return *this;
}

bool AcGeLinearEnt2d::isOn(const AcGePoint2d& pnt, const AcGeTol& tol) const {
    return closestPointTo(pnt, tol).distanceTo(pnt) <= tol.equalPoint();
}

AcGePoint2d AcGeLinearEnt2d::evalPoint(double param) const { return m_point + m_vector * param; }

double AcGeLinearEnt2d::paramOf(const AcGePoint2d& pnt, const AcGeTol&) const {
    const double lenSqrd = m_vector.lengthSqrd();
    if (lenSqrd == 0.0) return 0.0;
    return paramRange(*this).clamp((pnt - m_point).dotProduct(m_vector) / lenSqrd);
}

AcGePoint2d AcGeLinearEnt2d::closestPointTo(const AcGePoint2d& pnt, const AcGeTol& tol) const {
    return evalPoint(paramOf(pnt, tol));
}

double AcGeLinearEnt2d::length(double fromParam, double toParam, double) const {
    return std::abs(toParam - fromParam) * m_vector.length();
}

bool AcGeLinearEnt2d::isLinear(AcGeLine2d& line, const AcGeTol&) const {
    getLine(line);
    return true;
}

bool AcGeLinearEnt2d::intersectWith(const AcGeLinearEnt2d& line, AcGePoint2d& intPnt, const AcGeTol& tol) const {
    if (m_vector.isZeroLength(tol) || line.m_vector.isZeroLength(tol)) return false;
    if (isParallelTo(line, tol)) return false;
    const double t = cross(line.m_point - m_point, line.m_vector) / cross(m_vector, line.m_vector);
    const AcGePoint2d candidate = evalPoint(t);
    // The crossing of the two lines must lie on both entities; a segment end within equalPoint
    // of the crossing counts, so segments that touch end to end meet.
    if (!isOn(candidate, tol) || !line.isOn(candidate, tol)) return false;
    intPnt = candidate;
    return true;
}

bool AcGeLinearEnt2d::overlap(const AcGeLinearEnt2d& line, AcGeLinearEnt2d*& overlapEnt, const AcGeTol& tol) const {
    if (!isColinearTo(line, tol)) return false;
    const double lenSqrd = m_vector.lengthSqrd();
    auto toThisParam = [&](double otherParam) {
        return (line.evalPoint(otherParam) - m_point).dotProduct(m_vector) / lenSqrd;
    };
    const ParamRange mine = paramRange(*this);
    const ParamRange theirs = paramRange(line);
    const bool sameSense = m_vector.dotProduct(line.m_vector) > 0.0;
    // The other entity's parameter range seen in this entity's parameters; an open end stays open
    // on the side its direction points to.
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double a = std::isfinite(theirs.lo) ? toThisParam(theirs.lo) : (sameSense ? -inf : inf);
    const double b = std::isfinite(theirs.hi) ? toThisParam(theirs.hi) : (sameSense ? inf : -inf);
    const double lo = std::max(mine.lo, std::min(a, b));
    const double hi = std::min(mine.hi, std::max(a, b));
    if (!std::isfinite(lo) && !std::isfinite(hi)) {
        overlapEnt = new AcGeLine2d(m_point, m_vector);
        return true;
    }
    // Half-open common parts need rays, which the library does not have: lines and segments
    // always overlap in a segment or a line.
    if (!std::isfinite(lo) || !std::isfinite(hi)) return false;
    if ((hi - lo) * std::sqrt(lenSqrd) <= tol.equalPoint()) return false;
    overlapEnt = new AcGeLineSeg2d(evalPoint(lo), evalPoint(hi));
    return true;
}

bool AcGeLinearEnt2d::isParallelTo(const AcGeLinearEnt2d& line, const AcGeTol& tol) const {
    return m_vector.isParallelTo(line.m_vector, tol);
}

bool AcGeLinearEnt2d::isPerpendicularTo(const AcGeLinearEnt2d& line, const AcGeTol& tol) const {
    return m_vector.isPerpendicularTo(line.m_vector, tol);
}

bool AcGeLinearEnt2d::isColinearTo(const AcGeLinearEnt2d& line, const AcGeTol& tol) const {
    return isParallelTo(line, tol) && distanceToLine(line.m_point) <= tol.equalPoint();
}

AcGeVector2d AcGeLinearEnt2d::direction() const {
    const double len = m_vector.length();
    if (len == 0.0) return AcGeVector2d::kIdentity;
    return m_vector / len;
}

void AcGeLinearEnt2d::getLine(AcGeLine2d& line) const { line.set(m_point, m_vector); }

void AcGeLinearEnt2d::getPerpLine(const AcGePoint2d& pnt, AcGeLine2d& perpLine) const {
    perpLine.set(pnt, m_vector.perpVector());
}

double AcGeLinearEnt2d::distanceToLine(const AcGePoint2d& pnt) const {
    const double len = m_vector.length();
    if (len == 0.0) return pnt.distanceTo(m_point);
    return std::abs(cross(pnt - m_point, m_vector)) / len;
}
