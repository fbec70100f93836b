// AcGeCurve2d: a parametrised curve in the plane.
//
// Each curve maps a parameter interval (getInterval) to points (evalPoint); paramOf is the
// inverse for a point on the curve. Lines and segments run with the parameter along their
// defining vector (segments over [0, 1]); arcs with the angle in radians.
#pragma once

#include "AcGeEntity2d.h"
#include "AcGeInterval.h"

class AcGeLine2d;

class AcGeCurve2d : public AcGeEntity2d {
public:
    bool isKindOf(AcGe::EntityId entType) const override {
        return entType == AcGe::kCurve2d || AcGeEntity2d::isKindOf(entType);
    }

    virtual void getInterval(AcGeInterval& intrvl) const = 0;
    virtual AcGePoint2d evalPoint(double param) const = 0;
    // The parameter of the curve point closest to pnt.
    virtual double paramOf(const AcGePoint2d& pnt, const AcGeTol& tol = AcGeContext::gTol) const = 0;
    virtual AcGePoint2d closestPointTo(const AcGePoint2d& pnt, const AcGeTol& tol = AcGeContext::gTol) const = 0;
    virtual double distanceTo(const AcGePoint2d& pnt, const AcGeTol& tol = AcGeContext::gTol) const {
        return closestPointTo(pnt, tol).distanceTo(pnt);
    }
    // Arc length between two parameters (either order).
    virtual double length(double fromParam, double toParam, double tol = AcGeContext::gTol.equalPoint()) const = 0;

    // The start or end point, when the curve has one (false for unbounded lines and full circles).
    virtual bool hasStartPoint(AcGePoint2d& startPnt) const = 0;
    virtual bool hasEndPoint(AcGePoint2d& endPnt) const = 0;
    // True when the curve is straight within tol.equalPoint(); line is then the line along it.
    virtual bool isLinear(AcGeLine2d& line, const AcGeTol& tol = AcGeContext::gTol) const = 0;
};
