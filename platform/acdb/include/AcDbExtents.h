// AcDbExtents: an axis-aligned box in world coordinates.
//
// A new box is empty (minimum above maximum); adding a point to an empty box makes the box that
// point. Boxes made with two corners are normalised (each minimum coordinate at most the
// maximum one).
#pragma once

#include "AcGeMatrix3d.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "acadstrc.h"

class AcDbExtents {
public:
    AcDbExtents();
    AcDbExtents(const AcGePoint3d& min, const AcGePoint3d& max);

    AcGePoint3d minPoint() const { return m_min; }
    AcGePoint3d maxPoint() const { return m_max; }
    // eInvalidExtents (and nothing changes) when min is above max in some coordinate.
    Acad::ErrorStatus set(const AcGePoint3d& min, const AcGePoint3d& max);
    bool isEmpty() const;
    void addPoint(const AcGePoint3d& pt);
    void addExt(const AcDbExtents& src);
    void expandBy(const AcGeVector3d& vec);
    // Transforms the eight corners and takes their box; an empty box stays empty.
    void transformBy(const AcGeMatrix3d& mat);

private:
    AcGePoint3d m_min;
    AcGePoint3d m_max;
};
