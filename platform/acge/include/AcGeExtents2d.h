// AcGeExtents2d: an axis-aligned box in the plane, made by adding points.
//
// A new box is empty: its minimum is +DBL_MAX and its maximum -DBL_MAX in each coordinate, so the
// first point added becomes both. An empty box contains nothing and adds nothing to another.
#pragma once

#include <cfloat>

#include "AcGeContext.h"
#include "AcGePoint2d.h"

class AcGeMatrix2d;

class AcGeExtents2d {
public:
    AcGeExtents2d() = default;
    // The box spanned by the two points, in any order.
    AcGeExtents2d(const AcGePoint2d& p1, const AcGePoint2d& p2) { set(p1, p2); }

    AcGePoint2d minPoint() const { return m_min; }
    AcGePoint2d maxPoint() const { return m_max; }
    bool isEmpty() const { return m_min.x > m_max.x || m_min.y > m_max.y; }
    void set(const AcGePoint2d& p1, const AcGePoint2d& p2);
    void setEmpty() { *this = AcGeExtents2d(); }

    void addPoint(const AcGePoint2d& pnt);
    void addExt(const AcGeExtents2d& ext);
    // Each side moved out by vec's x and y (in by negative values).
    void expandBy(const AcGeVector2d& vec);
    // The box around the four transformed corners; an empty box stays empty.
    void transformBy(const AcGeMatrix2d& mat);

    // Inside or on the border within tol.equalPoint().
    bool contains(const AcGePoint2d& pnt, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isDisjoint(const AcGeExtents2d& ext, const AcGeTol& tol = AcGeContext::gTol) const;

private:
    AcGePoint2d m_min{DBL_MAX, DBL_MAX};
    AcGePoint2d m_max{-DBL_MAX, -DBL_MAX};
};
