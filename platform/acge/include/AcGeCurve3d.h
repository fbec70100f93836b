// AcGeCurve3d: a parametrised curve in space.
//
// Each curve maps a parameter interval (getInterval) to points (evalPoint); paramOf is the
// inverse for a point on the curve. Lines and segments run with the parameter along their
// defining vector (segments over [0, 1]); arcs with the angle in radians.
#pragma once

#include "AcGeArrays.h"
#include "AcGeEntity3d.h"
#include "AcGeInterval.h"

class AcGeLine3d;

class AcGeCurve3d : public AcGeEntity3d {
public:
    bool isKindOf(AcGe::EntityId entType) const override {
        return entType == AcGe::kCurve3d || AcGeEntity3d::isKindOf(entType);
    }

    virtual void getInterval(AcGeInterval& intrvl) const = 0;
    virtual AcGePoint3d evalPoint(double param) const = 0;
    // The parameter of the curve point closest to pnt.
    virtual double paramOf(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const = 0;
    virtual AcGePoint3d closestPointTo(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const = 0;
    virtual double distanceTo(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const {
        return closestPointTo(pnt, tol).distanceTo(pnt);
    }
    // Arc length between two parameters (either order).
    virtual double length(double fromParam, double toParam, double tol = AcGeContext::gTol.equalPoint()) const = 0;

    // The start or end point, when the curve has one (false for unbounded lines and full circles).
    virtual bool hasStartPoint(AcGePoint3d& startPnt) const = 0;
    virtual bool hasEndPoint(AcGePoint3d& endPnt) const = 0;
    // True when the curve is straight within tol.equalPoint(); line is then the line along it.
    virtual bool isLinear(AcGeLine3d& line, const AcGeTol& tol = AcGeContext::gTol) const = 0;

    // numSample points spread evenly over the curve's interval, both ends included; a closed
    // curve (its end point on its start point) leaves the end out. Nothing for a curve without
    // both ends or fewer than one sample.
    void getSamplePoints(int numSample, AcGePoint3dArray& pointArray) const;
    // Points from fromParam to toParam, both included, so close that the curve between two
    // neighbours stays within approxEps of their chord, with their parameters. A straight curve
    // gives its two ends; a tolerance of zero or less takes the finest division there is.
    void getSamplePoints(double fromParam, double toParam, double approxEps, AcGePoint3dArray& pointArray,
                         AcGeDoubleArray& paramArray) const;
};
