// AcGeCircArc3d: a circular arc (or full circle) in space.
//
// The arc lies in the plane through center with unit normal normal(); it runs counterclockwise
// about the normal (seen from its tip) from startAng to endAng (endAng >= startAng, at most a
// full turn on), the angles measured from refVec, a unit vector in the plane. The parameter is
// that angle. A three-point arc gets the normal that makes it run from its first point through
// the second to the third, refVec towards its first point and startAng 0.
#pragma once

#include "AcGeCurve3d.h"
#include "AcGeVector3d.h"

class AcGeLinearEnt3d;
class AcGePlane;

class AcGeCircArc3d : public AcGeCurve3d {
public:
    // The unit circle about the origin in the XY plane.
    AcGeCircArc3d();
    // A full circle; refVec is the normal's perpVector (the arbitrary-axis x direction).
    AcGeCircArc3d(const AcGePoint3d& cent, const AcGeVector3d& nrm, double radius);
    // An arc from startAng to endAng (an end below the start is moved up by whole turns). refVec
    // is made perpendicular to the normal and of unit length.
    AcGeCircArc3d(const AcGePoint3d& cent, const AcGeVector3d& nrm, const AcGeVector3d& refVec,
                  double radius, double startAng, double endAng);
    // The arc from startPoint through pnt to endPoint. Points on one line, or two equal ones,
    // leave the unit circle of the default constructor; use set() to learn why.
    AcGeCircArc3d(const AcGePoint3d& startPoint, const AcGePoint3d& pnt, const AcGePoint3d& endPoint);

    AcGeCircArc3d& set(const AcGePoint3d& cent, const AcGeVector3d& nrm, double radius);
    AcGeCircArc3d& set(const AcGePoint3d& cent, const AcGeVector3d& nrm, const AcGeVector3d& refVec,
                       double radius, double startAng, double endAng);
    // The arc through three points; error as for AcGeCircArc2d::set. On error the arc is unchanged.
    AcGeCircArc3d& set(const AcGePoint3d& startPoint, const AcGePoint3d& pnt, const AcGePoint3d& endPoint);
    AcGeCircArc3d& set(const AcGePoint3d& startPoint, const AcGePoint3d& pnt, const AcGePoint3d& endPoint,
                       AcGe::ErrorCondition& error);

    AcGe::EntityId type() const override { return AcGe::kCircArc3d; }
    bool isKindOf(AcGe::EntityId entType) const override {
        return entType == AcGe::kCircArc3d || AcGeCurve3d::isKindOf(entType);
    }
    AcGeEntity3d* copy() const override { return new AcGeCircArc3d(*this); }

    // A similarity keeps the arc exact (a mirror turns the normal over); other matrices give the
    // arc through the images of its start, middle and end point.
    AcGeEntity3d& transformBy(const AcGeMatrix3d& xfm) override;
    // In the arc's plane and at the radius within tol.equalPoint(), and within the angle range
    // (or within equalPoint of an end point).
    bool isOn(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const override;
    void getInterval(AcGeInterval& intrvl) const override;
    AcGePoint3d evalPoint(double param) const override;
    // The angle of pnt's foot in the arc's plane, in [startAng, startAng + 2pi).
    double paramOf(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const override;
    // The nearest point of the arc; the start point for points on the axis.
    AcGePoint3d closestPointTo(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const override;
    double length(double fromParam, double toParam, double tol = AcGeContext::gTol.equalPoint()) const override;
    bool hasStartPoint(AcGePoint3d& startPnt) const override;
    bool hasEndPoint(AcGePoint3d& endPnt) const override;
    // An arc is straight only when its bulge height r (1 - cos(sweep / 2)) is within equalPoint;
    // line is then the line through its start and end.
    bool isLinear(AcGeLine3d& line, const AcGeTol& tol = AcGeContext::gTol) const override;

    // Points where a linear entity meets the arc: in the arc's plane up to two (tangent within
    // equalPoint gives one), otherwise the one point where it passes through the plane. intn
    // counts the points on both; false when there are none.
    bool intersectWith(const AcGeLinearEnt3d& line, int& intn, AcGePoint3d& p1, AcGePoint3d& p2,
                       const AcGeTol& tol = AcGeContext::gTol) const;

    AcGePoint3d center() const { return m_center; }
    AcGeVector3d normal() const { return m_normal; }
    AcGeVector3d refVec() const { return m_refVec; }
    double radius() const { return m_radius; }
    double startAng() const { return m_startAng; }
    double endAng() const { return m_endAng; }
    AcGePoint3d startPoint() const { return evalPoint(m_startAng); }
    AcGePoint3d endPoint() const { return evalPoint(m_endAng); }
    // The sweep is a full turn within tol.equalVector().
    bool isClosed(const AcGeTol& tol = AcGeContext::gTol) const;
    // The arc's plane: origin at the centre, normal the arc's normal.
    void getPlane(AcGePlane& plane) const;

    AcGeCircArc3d& setCenter(const AcGePoint3d& cent);
    AcGeCircArc3d& setRadius(double radius);
    AcGeCircArc3d& setAngles(double startAng, double endAng);
    // The normal and reference direction together; refVec is made perpendicular to the normal.
    // Zero or parallel vectors are ignored.
    AcGeCircArc3d& setAxes(const AcGeVector3d& nrm, const AcGeVector3d& refVec);

private:
    AcGeVector3d yAxis() const { return m_normal.crossProduct(m_refVec); }
    // The angle moved into [startAng, startAng + 2pi).
    double intoRange(double angle) const;
    // The (range-adjusted) angle lies between startAng and endAng.
    bool containsParam(double param) const;

    AcGePoint3d m_center;
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
    AcGeVector3d m_refVec = AcGeVector3d::kXAxis;
    double m_radius = 1.0;
    double m_startAng = 0.0;
    double m_endAng = 0.0;
};
