// AcGeLineSeg2d: a straight segment in the plane, parameter 0 at its start and 1 at its end.
#pragma once

#include "AcGeLine2d.h"
#include "AcGeLinearEnt2d.h"

class AcGeLineSeg2d : public AcGeLinearEnt2d {
public:
    // From (0, 0) to (1, 0).
    AcGeLineSeg2d() : AcGeLinearEnt2d(AcGePoint2d::kOrigin, AcGeVector2d::kXAxis) {}
    AcGeLineSeg2d(const AcGePoint2d& pnt1, const AcGePoint2d& pnt2) : AcGeLinearEnt2d(pnt1, pnt2 - pnt1) {}
    AcGeLineSeg2d(const AcGePoint2d& pnt, const AcGeVector2d& vec) : AcGeLinearEnt2d(pnt, vec) {}

    AcGeLineSeg2d& set(const AcGePoint2d& pnt1, const AcGePoint2d& pnt2);
    AcGeLineSeg2d& set(const AcGePoint2d& pnt, const AcGeVector2d& vec);

    AcGe::EntityId type() const override { return AcGe::kLineSeg2d; }
    bool isKindOf(AcGe::EntityId entType) const override {
        return entType == AcGe::kLineSeg2d || AcGeLinearEnt2d::isKindOf(entType);
    }
    AcGeEntity2d* copy() const override { return new AcGeLineSeg2d(*this); }

    void getInterval(AcGeInterval& intrvl) const override { intrvl.set(0.0, 1.0); }
    bool hasStartPoint(AcGePoint2d& startPnt) const override { startPnt = startPoint(); return true; }
    bool hasEndPoint(AcGePoint2d& endPnt) const override { endPnt = endPoint(); return true; }

    AcGePoint2d startPoint() const { return m_point; }
    AcGePoint2d endPoint() const { return m_point + m_vector; }
    AcGePoint2d midPoint() const { return m_point + m_vector * 0.5; }
    using AcGeLinearEnt2d::length;
    double length() const { return m_vector.length(); }

    // The perpendicular bisector: through the middle, direction this direction turned by +90
    // degrees (the zero vector for a degenerate segment).
    void getBisector(AcGeLine2d& line) const;
};
