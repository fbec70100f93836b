#include "AcGeExtents2d.h"

#include <algorithm>

#include "AcGeMatrix2d.h"

void AcGeExtents2d::set(const AcGePoint2d& p1, const AcGePoint2d& p2) {
    m_min.set(std::min(p1.x, p2.x), std::min(p1.y, p2.y));
    m_max.set(std::max(p1.x, p2.x), std::max(p1.y, p2.y));
}

void AcGeExtents2d::addPoint(const AcGePoint2d& pnt) {
    m_min.set(std::min(m_min.x, pnt.x), std::min(m_min.y, pnt.y));
    m_max.set(std::max(m_max.x, pnt.x), std::max(m_max.y, pnt.y));
}

void AcGeExtents2d::addExt(const AcGeExtents2d& ext) {
    if (ext.isEmpty()) return;
    addPoint(ext.m_min);
    addPoint(ext.m_max);
}

void AcGeExtents2d::expandBy(const AcGeVector2d& vec) {
    if (isEmpty()) return;
    m_min -= vec;
    m_max += vec;
}

void AcGeExtents2d::transformBy(const AcGeMatrix2d& mat) {
    if (isEmpty()) return;
    const AcGePoint2d lo = m_min, hi = m_max;
    setEmpty();
    for (int i = 0; i < 4; ++i) addPoint(mat * AcGePoint2d((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y));
}

bool AcGeExtents2d::contains(const AcGePoint2d& pnt, const AcGeTol& tol) const {
    if (isEmpty()) return false;
    const double e = tol.equalPoint();
    return pnt.x >= m_min.x - e && pnt.x <= m_max.x + e && pnt.y >= m_min.y - e && pnt.y <= m_max.y + e;
}

bool AcGeExtents2d::isDisjoint(const AcGeExtents2d& ext, const AcGeTol& tol) const {
    if (isEmpty() || ext.isEmpty()) return true;
    const double e = tol.equalPoint();
    return ext.m_min.x > m_max.x + e || ext.m_max.x < m_min.x - e || ext.m_min.y > m_max.y + e ||
           ext.m_max.y < m_min.y - e;
}
