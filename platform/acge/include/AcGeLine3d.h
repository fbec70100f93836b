// AcGeLine3d: an unbounded straight line in space.
#pragma once

#include "AcGeLinearEnt3d.h"

// Adds to the point and vector held by AcGeLinearEnt3d the answers of a line without ends: an
// unbounded interval and no start or end point. The base class holds all its per-object state.
class AcGeLine3d : public AcGeLinearEnt3d {
public:
    static const AcGeLine3d kXAxis;
    static const AcGeLine3d kYAxis;
    static const AcGeLine3d kZAxis;

    // The x axis.
    AcGeLine3d() : AcGeLinearEnt3d(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis) {}
    // vec is stored as given, not normalised; a zero vec is accepted and makes a degenerate line.
    AcGeLine3d(const AcGePoint3d& pnt, const AcGeVector3d& vec) : AcGeLinearEnt3d(pnt, vec) {}
    // Through both points, parameter 0 at pnt1 and 1 at pnt2.
    AcGeLine3d(const AcGePoint3d& pnt1, const AcGePoint3d& pnt2) : AcGeLinearEnt3d(pnt1, pnt2 - pnt1) {}

    AcGeLine3d& set(const AcGePoint3d& pnt, const AcGeVector3d& vec);
    AcGeLine3d& set(const AcGePoint3d& pnt1, const AcGePoint3d& pnt2);

    AcGe::EntityId type() const override { return AcGe::kLine3d; }
    bool isKindOf(AcGe::EntityId entType) const override {
        return entType == AcGe::kLine3d || AcGeLinearEnt3d::isKindOf(entType);
    }
    AcGeEntity3d* copy() const override { return new AcGeLine3d(*this); }

    void getInterval(AcGeInterval& intrvl) const override { intrvl.set(); }
    // Returns false without writing to the argument, so a caller must test the result before using
    // its point.
    bool hasStartPoint(AcGePoint3d&) const override { return false; }
    bool hasEndPoint(AcGePoint3d&) const override { return false; }
};
