// AcGeLinearEnt2d: the common part of straight lines and segments in the plane.
//
// A linear entity is a point and a vector; the parameter t gives point + t * vector, over an
// interval that the concrete class bounds (a line: none; a segment: [0, 1]). A zero vector makes
// a degenerate entity: it has no direction, is parallel to nothing and meets nothing, and its
// only point is its base point.
#pragma once

#include "AcGeCurve2d.h"
#include "AcGeVector2d.h"

class AcGeLine2d;

class AcGeLinearEnt2d : public AcGeCurve2d {
public:
    bool isKindOf(AcGe::EntityId entType) const override {
        return entType == AcGe::kLinearEnt2d || AcGeCurve2d::isKindOf(entType);
    }

    AcGeEntity2d& transformBy(const AcGeMatrix2d& xfm) override;
    // Within tol.equalPoint() of the entity (so of a segment's ends too).
    bool isOn(const AcGePoint2d& pnt, const AcGeTol& tol = AcGeContext::gTol) const override;
    AcGePoint2d evalPoint(double param) const override;
    double paramOf(const AcGePoint2d& pnt, const AcGeTol& tol = AcGeContext::gTol) const override;
    // The foot of the perpendicular, moved to the nearer end when it falls outside a segment.
    AcGePoint2d closestPointTo(const AcGePoint2d& pnt, const AcGeTol& tol = AcGeContext::gTol) const override;
    double length(double fromParam, double toParam, double tol = AcGeContext::gTol.equalPoint()) const override;
    bool isLinear(AcGeLine2d& line, const AcGeTol& tol = AcGeContext::gTol) const override;

    // The point where the two entities meet. False when they are parallel (tol, also when they
    // lie on one line) or the crossing point of their lines is off either of them by more than
    // tol.equalPoint(); segments that touch at their ends within that distance do meet.
    bool intersectWith(const AcGeLinearEnt2d& line, AcGePoint2d& intPnt,
                       const AcGeTol& tol = AcGeContext::gTol) const;
    // The common part of two collinear entities as a new entity owned by the caller: a segment
    // along this entity's direction, or a line when both are lines. False (and overlap left
    // alone) when they are not collinear or share at most a point (length <= equalPoint).
    bool overlap(const AcGeLinearEnt2d& line, AcGeLinearEnt2d*& overlapEnt,
                 const AcGeTol& tol = AcGeContext::gTol) const;

    bool isParallelTo(const AcGeLinearEnt2d& line, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isPerpendicularTo(const AcGeLinearEnt2d& line, const AcGeTol& tol = AcGeContext::gTol) const;
    // Parallel, and the other's base point on this entity's infinite line.
    bool isColinearTo(const AcGeLinearEnt2d& line, const AcGeTol& tol = AcGeContext::gTol) const;

    AcGePoint2d pointOnLine() const { return m_point; }
    // The unit direction (the zero vector for a degenerate entity).
    AcGeVector2d direction() const;
    // The infinite line along this entity.
    void getLine(AcGeLine2d& line) const;
    // The line through pnt perpendicular to this entity.
    void getPerpLine(const AcGePoint2d& pnt, AcGeLine2d& perpLine) const;

protected:
    AcGeLinearEnt2d(const AcGePoint2d& point, const AcGeVector2d& vector) : m_point(point), m_vector(vector) {}

    // Distance from pnt to the infinite line (to the base point when degenerate).
    double distanceToLine(const AcGePoint2d& pnt) const;

    AcGePoint2d m_point;
    AcGeVector2d m_vector;
};
