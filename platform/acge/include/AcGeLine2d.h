// AcGeLine2d: an unbounded straight line in the plane.
#pragma once

#include "AcGeLinearEnt2d.h"

// Supplies what makes a linear entity unbounded: an interval open at both ends and no end points.
// The point, the vector and the geometry built on them come from AcGeLinearEnt2d.
class AcGeLine2d : public AcGeLinearEnt2d {
public:
    static const AcGeLine2d kXAxis;
    static const AcGeLine2d kYAxis;

    // The x axis.
    AcGeLine2d() : AcGeLinearEnt2d(AcGePoint2d::kOrigin, AcGeVector2d::kXAxis) {}
    // vec keeps its length, which sets the parameter step: from (1, 0) with vec (2, 0), parameter
    // 3 is (7, 0).
    AcGeLine2d(const AcGePoint2d& pnt, const AcGeVector2d& vec) : AcGeLinearEnt2d(pnt, vec) {}
    // Through both points, parameter 0 at pnt1 and 1 at pnt2.
    AcGeLine2d(const AcGePoint2d& pnt1, const AcGePoint2d& pnt2) : AcGeLinearEnt2d(pnt1, pnt2 - pnt1) {}

    AcGeLine2d& set(const AcGePoint2d& pnt, const AcGeVector2d& vec);
    AcGeLine2d& set(const AcGePoint2d& pnt1, const AcGePoint2d& pnt2);

    AcGe::EntityId type() const override { return AcGe::kLine2d; }
    bool isKindOf(AcGe::EntityId entType) const override {
        return entType == AcGe::kLine2d || AcGeLinearEnt2d::isKindOf(entType);
    }
    AcGeEntity2d* copy() const override { return new AcGeLine2d(*this); }

    // Only the two bounded flags are cleared; intrvl keeps its tolerance and old bound values, so
    // test the flags before reading a bound.
    void getInterval(AcGeInterval& intrvl) const override { intrvl.set(); }
    bool hasStartPoint(AcGePoint2d&) const override { return false; }
    bool hasEndPoint(AcGePoint2d&) const override { return false; }
};
