/*
 * Holds a polyline vertex whose point counts only once the flag says so; the bulge has no such
 * flag.
 */
#include "ZUB_CPoly2dVertex.h"

void ZUB_CPoly2dVertex::SetPoint(const AcGePoint3d& point) {
    m_point = point;
    m_pointSet = 1;
}

void ZUB_CPoly2dVertex::SetBulge(double bulge) { m_bulge = bulge; }

int ZUB_CPoly2dVertex::GetPoint(AcGePoint3d& point) const {
    if (!m_pointSet) return 0;
    point = m_point;
    return 1;
}

ZUB_CPoly2dVertex& ZUB_CPoly2dVertex::CopyFrom(const ZUB_CPoly2dVertex& other) {
    m_pointSet = other.m_pointSet;
    // An unset source leaves the old coordinates here, hidden from GetPoint by the cleared flag.
    if (other.m_pointSet) m_point = other.m_point;
    m_bulge = other.m_bulge;
    return *this;
}
