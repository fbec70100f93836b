// AcGePlane: an unbounded plane in space with its own 2D coordinate system.
//
// A plane keeps an origin, a unit normal and two unit axes u and v in it (u x v = normal), so
// that plane coordinates (convert2d, evalPoint, paramOf) are distances along u and v:
// - from a point and a normal: u is the normal's arbitrary-axis x direction (as in an entity
//   coordinate system, see AcGeMatrix3d::setToPlaneToWorld), v = normal x u;
// - from three points p1, p2, p3: origin p1, u along p2 - p1, normal along (p2 - p1) x (p3 - p1);
// - from coefficients a x + b y + c z + d = 0: normal (a, b, c) normalised, origin its point
//   nearest to the world origin.
// A plane from points on one line, or from a zero normal, is degenerate: its normal is the zero
// vector and it intersects nothing (isDegenerate tells).
#pragma once

#include "AcGeEntity3d.h"
#include "AcGePoint2d.h"
#include "AcGeVector3d.h"

class AcGeLine3d;
class AcGeLinearEnt3d;

class AcGePlane : public AcGeEntity3d {
public:
    static const AcGePlane kXYPlane;
    static const AcGePlane kYZPlane;
    static const AcGePlane kZXPlane;

    // The XY plane.
    AcGePlane();
    AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& normal);
    AcGePlane(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3);
    AcGePlane(double a, double b, double c, double d);

    AcGePlane& set(const AcGePoint3d& origin, const AcGeVector3d& normal);
    AcGePlane& set(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3);
    AcGePlane& set(double a, double b, double c, double d);

    AcGe::EntityId type() const override { return AcGe::kPlane; }
    bool isKindOf(AcGe::EntityId entType) const override {
        return entType == AcGe::kPlane || entType == AcGe::kPlanarEnt || AcGeEntity3d::isKindOf(entType);
    }
    AcGeEntity3d* copy() const override { return new AcGePlane(*this); }

    // Origin and axes transformed; the axes are normalised again and the normal recomputed.
    AcGeEntity3d& transformBy(const AcGeMatrix3d& xfm) override;
    bool isOn(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const override;

    bool isDegenerate() const { return m_normal.isZeroLength(); }
    AcGeVector3d normal() const { return m_normal; }
    AcGePoint3d pointOnPlane() const { return m_origin; }
    void get(AcGePoint3d& origin, AcGeVector3d& uAxis, AcGeVector3d& vAxis) const;
    // a x + b y + c z + d = 0 with (a, b, c) the unit normal.
    void getCoefficients(double& a, double& b, double& c, double& d) const;

    // Positive on the side the normal points to.
    double signedDistanceTo(const AcGePoint3d& pnt) const;
    double distanceTo(const AcGePoint3d& pnt) const;
    // The foot of the perpendicular from pnt.
    AcGePoint3d closestPointTo(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const;

    AcGePoint3d evalPoint(const AcGePoint2d& param) const;
    AcGePoint2d paramOf(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const;

    // The point where the linear entity passes through the plane. False when the entity is
    // parallel to the plane (its unit direction and the normal perpendicular within
    // equalVector), lying in it or not, or when the point is off a bounded entity by more than
    // equalPoint.
    bool intersectWith(const AcGeLinearEnt3d& linEnt, AcGePoint3d& pnt,
                       const AcGeTol& tol = AcGeContext::gTol) const;
    // The line the two planes share, along this normal x other normal (normalised), through the
    // point of that line nearest to this plane's origin. False for parallel planes.
    bool intersectWith(const AcGePlane& otherPln, AcGeLine3d& line, const AcGeTol& tol = AcGeContext::gTol) const;

    bool isParallelTo(const AcGePlane& otherPln, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isParallelTo(const AcGeLinearEnt3d& linEnt, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isPerpendicularTo(const AcGePlane& otherPln, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isPerpendicularTo(const AcGeLinearEnt3d& linEnt, const AcGeTol& tol = AcGeContext::gTol) const;
    // Parallel, and the other plane's origin on this plane.
    bool isCoplanarTo(const AcGePlane& otherPln, const AcGeTol& tol = AcGeContext::gTol) const;

private:
    AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& uAxis, const AcGeVector3d& vAxis,
              const AcGeVector3d& normal)
        : m_origin(origin), m_uAxis(uAxis), m_vAxis(vAxis), m_normal(normal) {}
    // Sets origin and normal; the axes follow the arbitrary-axis rule.
    void setFromNormal(const AcGePoint3d& origin, const AcGeVector3d& normal);

    AcGePoint3d m_origin;
    AcGeVector3d m_uAxis = AcGeVector3d::kXAxis;
    AcGeVector3d m_vAxis = AcGeVector3d::kYAxis;
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
};
