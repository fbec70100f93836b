#include "AcGeExtents3d.h"

#include <algorithm>

#include "AcGeMatrix3d.h"

void AcGeExtents3d::set(const AcGePoint3d& p1, const AcGePoint3d& p2) {
    m_min.set(std::min(p1.x, p2.x), std::min(p1.y, p2.y), std::min(p1.z, p2.z));
    m_max.set(std::max(p1.x, p2.x), std::max(p1.y, p2.y), std::max(p1.z, p2.z));
}

void AcGeExtents3d::addPoint(const AcGePoint3d& pnt) {
    m_min.set(std::min(m_min.x, pnt.x), std::min(m_min.y, pnt.y), std::min(m_min.z, pnt.z));
    m_max.set(std::max(m_max.x, pnt.x), std::max(m_max.y, pnt.y), std::max(m_max.z, pnt.z));
}

void AcGeExtents3d::addExt(const AcGeExtents3d& ext) {
    if (ext.isEmpty()) return;
    addPoint(ext.m_min);
    addPoint(ext.m_max);
}

void AcGeExtents3d::expandBy(const AcGeVector3d& vec) {
    if (isEmpty()) return;
    m_min -= vec;
    m_max += vec;
}

void AcGeExtents3d::transformBy(const AcGeMatrix3d& mat) {
    if (isEmpty()) return;
    const AcGePoint3d lo = m_min, hi = m_max;
    setEmpty();
    for (int i = 0; i < 8; ++i)
        addPoint(mat * AcGePoint3d((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z));
}

bool AcGeExtents3d::contains(const AcGePoint3d& pnt, const AcGeTol& tol) const {
    if (isEmpty()) return false;
    const double e = tol.equalPoint();
    return pnt.x >= m_min.x - e && pnt.x <= m_max.x + e && pnt.y >= m_min.y - e && pnt.y <= m_max.y + e &&
           pnt.z >= m_min.z - e && pnt.z <= m_max.z + e;
}

bool AcGeExtents3d::isDisjoint(const AcGeExtents3d& ext, const AcGeTol& tol) const {
    if (isEmpty() || ext.isEmpty()) return true;
    const double e = tol.equalPoint();
    return ext.m_min.x > m_max.x + e || ext.m_max.x < m_min.x - e || ext.m_min.y > m_max.y + e ||
           ext.m_max.y < m_min.y - e || ext.m_min.z > m_max.z + e || ext.m_max.z < m_min.z - e;
}
