/*
 * Keeps an axis-aligned box as two corner points and grows it through addPoint, with a minimum
 * above the maximum on some axis standing for an empty box.
 */
#include "AcDbExtents.h"

#include <algorithm>

namespace {
constexpr double kEmpty = 1e20;
}

AcDbExtents::AcDbExtents() : m_min(kEmpty, kEmpty, kEmpty), m_max(-kEmpty, -kEmpty, -kEmpty) {}

AcDbExtents::AcDbExtents(const AcGePoint3d& min, const AcGePoint3d& max)
    : m_min(std::min(min.x, max.x), std::min(min.y, max.y), std::min(min.z, max.z)),
      m_max(std::max(min.x, max.x), std::max(min.y, max.y), std::max(min.z, max.z)) {}

// Unlike the two-point constructor, this refuses swapped corners instead of sorting them, and the
// box then keeps its old value.
Acad::ErrorStatus AcDbExtents::set(const AcGePoint3d& min, const AcGePoint3d& max) {
    if (min.x > max.x || min.y > max.y || min.z > max.z) return Acad::eInvalidExtents;
    m_min = min;
    m_max = max;
    return Acad::eOk;
}

bool AcDbExtents::isEmpty() const { return m_min.x > m_max.x || m_min.y > m_max.y || m_min.z > m_max.z; }

void AcDbExtents::addPoint(const AcGePoint3d& pt) {
    // The first point becomes both corners, giving a box of zero size that no longer counts as
    // empty.
    if (isEmpty()) {
        m_min = m_max = pt;
        return;
    }
    m_min.set(std::min(m_min.x, pt.x), std::min(m_min.y, pt.y), std::min(m_min.z, pt.z));
    m_max.set(std::max(m_max.x, pt.x), std::max(m_max.y, pt.y), std::max(m_max.z, pt.z));
}

void AcDbExtents::addExt(const AcDbExtents& src) {
    if (src.isEmpty()) return;
    addPoint(src.m_min);
    addPoint(src.m_max);
}

void AcDbExtents::expandBy(const AcGeVector3d& vec) {
    if (isEmpty()) return;
    addPoint(m_min + vec);
    addPoint(m_max + vec);
}

void AcDbExtents::transformBy(const AcGeMatrix3d& mat) {
    if (isEmpty()) return;
    // The corners are copied because the box is emptied next. All eight are needed, since a
    // rotation can bring any of them to an extreme. Bits 0, 1 and 2 of i choose x, y and z, so i =
    // 5 gives hi.x, lo.y, hi.z.
    const AcGePoint3d lo = m_min, hi = m_max;
    *this = AcDbExtents();
    for (int i = 0; i < 8; ++i) {
        AcGePoint3d corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        corner.transformBy(mat);
        addPoint(corner);
    }
}
