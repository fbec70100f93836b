// AcGeLineSeg3d: a straight segment in space, parameter 0 at its start and 1 at its end.
#pragma once

#include "AcGeLinearEnt3d.h"

// Holds a start point and the vector from there to the end, both kept in AcGeLinearEnt3d, and
// derives the end, middle and length from them on each call. Moving m_point alone therefore shifts
// the whole segment.
class AcGeLineSeg3d : public AcGeLinearEnt3d {
public:
    // From (0, 0, 0) to (1, 0, 0).
    AcGeLineSeg3d() : AcGeLinearEnt3d(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis) {}
    AcGeLineSeg3d(const AcGePoint3d& pnt1, const AcGePoint3d& pnt2) : AcGeLinearEnt3d(pnt1, pnt2 - pnt1) {}
    // vec is the full span, not just a direction: from (1, 0, 0) with vec (0, 4, 0) the end is (1,
    // 4, 0).
    AcGeLineSeg3d(const AcGePoint3d& pnt, const AcGeVector3d& vec) : AcGeLinearEnt3d(pnt, vec) {}

    AcGeLineSeg3d& set(const AcGePoint3d& pnt1, const AcGePoint3d& pnt2);
    AcGeLineSeg3d& set(const AcGePoint3d& pnt, const AcGeVector3d& vec);

    AcGe::EntityId type() const override { return AcGe::kLineSeg3d; }
    bool isKindOf(AcGe::EntityId entType) const override {
        return entType == AcGe::kLineSeg3d || AcGeLinearEnt3d::isKindOf(entType);
    }
    AcGeEntity3d* copy() const override { return new AcGeLineSeg3d(*this); }

    // The range is 0 to 1 whatever the length, because m_vector spans the whole segment.
    void getInterval(AcGeInterval& intrvl) const override { intrvl.set(0.0, 1.0); }
    bool hasStartPoint(AcGePoint3d& startPnt) const override { startPnt = startPoint(); return true; }
    bool hasEndPoint(AcGePoint3d& endPnt) const override { endPnt = endPoint(); return true; }

    AcGePoint3d startPoint() const { return m_point; }
    AcGePoint3d endPoint() const { return m_point + m_vector; }
    AcGePoint3d midPoint() const { return m_point + m_vector * 0.5; }
    using AcGeLinearEnt3d::length;
    // Without the using-declaration above, this overload would hide the base's length between two
    // parameters.
    double length() const { return m_vector.length(); }

    // The perpendicular bisecting plane: through the middle, normal along the segment.
    void getBisector(AcGePlane& plane) const;
};
