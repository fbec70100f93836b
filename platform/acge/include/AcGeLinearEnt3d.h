// AcGeLinearEnt3d: the common part of straight lines and segments in space.
//
// A linear entity is a point and a vector; the parameter t gives point + t * vector, over an
// interval that the concrete class bounds (a line: none; a segment: [0, 1]). A zero vector makes
// a degenerate entity: it has no direction, is parallel to nothing and meets nothing, and its
// only point is its base point.
#pragma once

#include "AcGeCurve3d.h"
#include "AcGeVector3d.h"

class AcGeLine3d;
class AcGePlane;

class AcGeLinearEnt3d : public AcGeCurve3d {
public:
    bool isKindOf(AcGe::EntityId entType) const override {
        return entType == AcGe::kLinearEnt3d || AcGeCurve3d::isKindOf(entType);
    }

    AcGeEntity3d& transformBy(const AcGeMatrix3d& xfm) override;
    // Within tol.equalPoint() of the entity (so of a segment's ends too).
    bool isOn(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const override;
    AcGePoint3d evalPoint(double param) const override;
    double paramOf(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const override;
    // The foot of the perpendicular, moved to the nearer end when it falls outside a segment.
    AcGePoint3d closestPointTo(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const override;
    double length(double fromParam, double toParam, double tol = AcGeContext::gTol.equalPoint()) const override;
    bool isLinear(AcGeLine3d& line, const AcGeTol& tol = AcGeContext::gTol) const override;

    // The point where the two entities meet. False when they are parallel (tol, also when they
    // lie on one line), when their lines pass each other more than tol.equalPoint() apart, or
    // when the meeting point is off either entity by more than that; segments that touch at
    // their ends within that distance do meet. The point given is the one on this entity.
    bool intersectWith(const AcGeLinearEnt3d& line, AcGePoint3d& intPnt,
                       const AcGeTol& tol = AcGeContext::gTol) const;
    // The point where the entity passes through the plane (see AcGePlane::intersectWith).
    bool intersectWith(const AcGePlane& plane, AcGePoint3d& intPnt, const AcGeTol& tol = AcGeContext::gTol) const;

    bool isParallelTo(const AcGeLinearEnt3d& line, const AcGeTol& tol = AcGeContext::gTol) const;
    // The direction lies in the plane (perpendicular to its normal).
    bool isParallelTo(const AcGePlane& plane, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isPerpendicularTo(const AcGeLinearEnt3d& line, const AcGeTol& tol = AcGeContext::gTol) const;
    // Parallel, and the other's base point on this entity's infinite line.
    bool isColinearTo(const AcGeLinearEnt3d& line, const AcGeTol& tol = AcGeContext::gTol) const;

    AcGePoint3d pointOnLine() const { return m_point; }
    // The unit direction (the zero vector for a degenerate entity).
    AcGeVector3d direction() const;
    // The infinite line along this entity.
    void getLine(AcGeLine3d& line) const;
    // The plane through pnt perpendicular to this entity.
    void getPerpPlane(const AcGePoint3d& pnt, AcGePlane& plane) const;

protected:
    AcGeLinearEnt3d(const AcGePoint3d& point, const AcGeVector3d& vector) : m_point(point), m_vector(vector) {}

    // Distance from pnt to the infinite line (to the base point when degenerate).
    double distanceToLine(const AcGePoint3d& pnt) const;

    AcGePoint3d m_point;
    AcGeVector3d m_vector;
};
