// AcGeCircArc2d: a circular arc (or full circle) in the plane.
//
// The arc runs from startAng to endAng (endAng >= startAng, at most a full turn on), the angles
// measured from refVec: counterclockwise, or clockwise when isClockWise(). The parameter is that
// angle, so evalPoint(startAng()) is the start point and evalPoint(endAng()) the end point, and
// the arc always runs from its start point to its end point in the order of its construction.
// A three-point arc keeps refVec = x axis and is clockwise when its points turn clockwise.
#pragma once

#include "AcGeCurve2d.h"
#include "AcGeVector2d.h"

class AcGeLinearEnt2d;

class AcGeCircArc2d : public AcGeCurve2d {
public:
    // The unit circle about the origin.
    AcGeCircArc2d();
    // A full circle, counterclockwise from the x axis.
    AcGeCircArc2d(const AcGePoint2d& cent, double radius);
    // An arc from startAng to endAng (an end below the start is moved up by whole turns).
    AcGeCircArc2d(const AcGePoint2d& cent, double radius, double startAng, double endAng,
                  const AcGeVector2d& refVec = AcGeVector2d::kXAxis, bool isClockWise = false);
    // The arc from startPoint through pnt to endPoint. Points on one line, or two equal ones,
    // leave the unit circle of the default constructor; use set() to learn why.
    AcGeCircArc2d(const AcGePoint2d& startPoint, const AcGePoint2d& pnt, const AcGePoint2d& endPoint);

    AcGeCircArc2d& set(const AcGePoint2d& cent, double radius);
    AcGeCircArc2d& set(const AcGePoint2d& cent, double radius, double startAng, double endAng,
                       const AcGeVector2d& refVec = AcGeVector2d::kXAxis, bool isClockWise = false);
    // The arc through three points. error: kOk; kEqualArg1Arg2, kEqualArg1Arg3 or kEqualArg2Arg3
    // when two of them coincide (equalPoint); kLinearlyDependentArg1Arg2Arg3 when they lie on one
    // line (equalVector on the unit directions). On error the arc is unchanged.
    AcGeCircArc2d& set(const AcGePoint2d& startPoint, const AcGePoint2d& pnt, const AcGePoint2d& endPoint);
    AcGeCircArc2d& set(const AcGePoint2d& startPoint, const AcGePoint2d& pnt, const AcGePoint2d& endPoint,
                       AcGe::ErrorCondition& error);

    AcGe::EntityId type() const override { return AcGe::kCircArc2d; }
    bool isKindOf(AcGe::EntityId entType) const override {
        return entType == AcGe::kCircArc2d || AcGeCurve2d::isKindOf(entType);
    }
    AcGeEntity2d* copy() const override { return new AcGeCircArc2d(*this); }

    // A similarity (rotation, uniform scale, mirror, translation) keeps the arc exact; a mirror
    // flips the turning sense. Other matrices give the arc through the images of its start,
    // middle and end point.
    AcGeEntity2d& transformBy(const AcGeMatrix2d& xfm) override;
    // At the radius within tol.equalPoint() and within the angle range (or within equalPoint of
    // an end point).
    bool isOn(const AcGePoint2d& pnt, const AcGeTol& tol = AcGeContext::gTol) const override;
    void getInterval(AcGeInterval& intrvl) const override;
    AcGePoint2d evalPoint(double param) const override;
    // The angle of pnt seen from the centre, in [startAng, startAng + 2pi).
    double paramOf(const AcGePoint2d& pnt, const AcGeTol& tol = AcGeContext::gTol) const override;
    // The nearest point of the arc; the start point for the centre itself.
    AcGePoint2d closestPointTo(const AcGePoint2d& pnt, const AcGeTol& tol = AcGeContext::gTol) const override;
    double length(double fromParam, double toParam, double tol = AcGeContext::gTol.equalPoint()) const override;
    bool hasStartPoint(AcGePoint2d& startPnt) const override;
    bool hasEndPoint(AcGePoint2d& endPnt) const override;
    // An arc is straight only when its bulge height r (1 - cos(sweep / 2)) is within equalPoint;
    // line is then the line through its start and end.
    bool isLinear(AcGeLine2d& line, const AcGeTol& tol = AcGeContext::gTol) const override;

    // Intersections: intn is 0, 1 (tangent within equalPoint, or one crossing on the arc) or 2;
    // p1 (and p2) are set for the points found, which lie on both curves within equalPoint. With
    // a line they come in the order along it; with an arc, p1 is the one to the right of the way
    // from this centre to the other's. False when there are none; concentric circles (centres
    // within equalPoint) do not intersect.
    bool intersectWith(const AcGeLinearEnt2d& line, int& intn, AcGePoint2d& p1, AcGePoint2d& p2,
                       const AcGeTol& tol = AcGeContext::gTol) const;
    bool intersectWith(const AcGeCircArc2d& arc, int& intn, AcGePoint2d& p1, AcGePoint2d& p2,
                       const AcGeTol& tol = AcGeContext::gTol) const;

    AcGePoint2d center() const { return m_center; }
    double radius() const { return m_radius; }
    double startAng() const { return m_startAng; }
    double endAng() const { return m_endAng; }
    bool isClockWise() const { return m_clockWise; }
    AcGeVector2d refVec() const { return m_refVec; }
    AcGePoint2d startPoint() const { return evalPoint(m_startAng); }
    AcGePoint2d endPoint() const { return evalPoint(m_endAng); }
    // The sweep is a full turn within tol.equalVector().
    bool isClosed(const AcGeTol& tol = AcGeContext::gTol) const;

    AcGeCircArc2d& setCenter(const AcGePoint2d& cent);
    AcGeCircArc2d& setRadius(double radius);
    AcGeCircArc2d& setAngles(double startAng, double endAng);
    // The reference direction; angles stay, so the arc turns with it. A zero vector is ignored.
    AcGeCircArc2d& setRefVec(const AcGeVector2d& vec);

private:
    // The arc's own angle (from refVec in its turning sense) of a direction from the centre.
    double angleOf(const AcGeVector2d& dir) const;
    // The angle moved into [startAng, startAng + 2pi).
    double intoRange(double angle) const;
    // The (range-adjusted) angle lies between startAng and endAng.
    bool containsParam(double param) const;

    AcGePoint2d m_center;
    double m_radius = 1.0;
    double m_startAng = 0.0;
    double m_endAng = 0.0;
    AcGeVector2d m_refVec = AcGeVector2d::kXAxis;
    bool m_clockWise = false;
};
