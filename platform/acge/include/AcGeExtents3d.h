// AcGeExtents3d: an axis-aligned box in space, made by adding points.
//
// A new box is empty: its minimum is +DBL_MAX and its maximum -DBL_MAX in each coordinate, so the
// first point added becomes both. An empty box contains nothing and adds nothing to another.
#pragma once

#include <cfloat>

#include "AcGeContext.h"
#include "AcGePoint3d.h"

class AcGeMatrix3d;

class AcGeExtents3d {
public:
    AcGeExtents3d() = default;
    // The box spanned by the two points, in any order.
    AcGeExtents3d(const AcGePoint3d& p1, const AcGePoint3d& p2) { set(p1, p2); }

    AcGePoint3d minPoint() const { return m_min; }
    AcGePoint3d maxPoint() const { return m_max; }
    bool isEmpty() const { return m_min.x > m_max.x || m_min.y > m_max.y || m_min.z > m_max.z; }
    void set(const AcGePoint3d& p1, const AcGePoint3d& p2);
    void setEmpty() { *this = AcGeExtents3d(); }

    void addPoint(const AcGePoint3d& pnt);
    void addExt(const AcGeExtents3d& ext);
    // Each side moved out by vec's x, y and z (in by negative values).
    void expandBy(const AcGeVector3d& vec);
    // The box around the eight transformed corners; an empty box stays empty.
    void transformBy(const AcGeMatrix3d& mat);

    // Inside or on the border within tol.equalPoint().
    bool contains(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isDisjoint(const AcGeExtents3d& ext, const AcGeTol& tol = AcGeContext::gTol) const;

private:
    AcGePoint3d m_min{DBL_MAX, DBL_MAX, DBL_MAX};
    AcGePoint3d m_max{-DBL_MAX, -DBL_MAX, -DBL_MAX};
};
