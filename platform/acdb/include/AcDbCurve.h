// AcDbCurve: the protocol of entities that are curves (lines, arcs, circles, ellipses and the
// polylines).
//
// Every curve is parametrised from getStartParam to getEndParam; the parameter of each class:
//   line           the distance from the start point (0 .. length)
//   arc, circle    the angle in radians about the normal (start angle .. end angle, end angle
//                  taken after the start: an arc from 5.5 to 0.5 runs from 5.5 to 0.5 + 2pi)
//   ellipse        the parametric angle u of centre + major cos u + minor sin u
//   polylines      the vertex number: vertex i at parameter i; within a segment the parameter
//                  runs in proportion to the length (an arc segment: to its angle)
// Distances are measured along the curve from the start point. Points are world coordinates.
//
// Statuses: eInvalidInput for a parameter, distance or point off the curve (beyond the
// tolerance of AcGeContext::gTol, scaled to the curve's size), eDegenerateGeometry where a
// curve has no extent (a polyline without vertices answers eInvalidInput), eNotApplicable for
// a query a class does not answer. Open curves answer getArea with the area of the outline
// closed by the chord from end point to start point; a line's area is 0.
#pragma once

#include "AcDbEntity.h"
#include "AcGeArrays.h"

class AcDbCurve : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(AcDbCurve);
    ~AcDbCurve() override;

    virtual Adesk::Boolean isClosed() const;
    virtual Adesk::Boolean isPeriodic() const;

    virtual Acad::ErrorStatus getStartParam(double& param) const;
    virtual Acad::ErrorStatus getEndParam(double& param) const;
    virtual Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const;
    virtual Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const;

    virtual Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const;
    // The parameter of a point on the curve.
    virtual Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const;
    virtual Acad::ErrorStatus getDistAtParam(double param, double& dist) const;
    virtual Acad::ErrorStatus getParamAtDist(double dist, double& param) const;
    virtual Acad::ErrorStatus getDistAtPoint(const AcGePoint3d& point, double& dist) const;
    virtual Acad::ErrorStatus getPointAtDist(double dist, AcGePoint3d& point) const;

    // The derivative with respect to the class's parameter (a line: the unit direction; an arc:
    // radius times the unit tangent; a polyline segment: its chord or arc derivative).
    virtual Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& firstDeriv) const;
    virtual Acad::ErrorStatus getFirstDeriv(const AcGePoint3d& point, AcGeVector3d& firstDeriv) const;

    // The point of the curve nearest to givenPoint; with extend, lines and the end segments of
    // open polylines count as unbounded and arcs as full circles. The form with a direction
    // projects the curve and the point along it onto the plane normal to it, finds the nearest
    // point there and answers the curve point it came from.
    virtual Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& givenPoint, AcGePoint3d& pointOnCurve,
                                                Adesk::Boolean extend = Adesk::kFalse) const;
    virtual Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& givenPoint, const AcGeVector3d& direction,
                                                AcGePoint3d& pointOnCurve,
                                                Adesk::Boolean extend = Adesk::kFalse) const;

    virtual Acad::ErrorStatus getArea(double& area) const;

    // New curves (not in a database, the caller's) at the given offset: to the right of the
    // running direction for a positive distance, so outwards for counter-clockwise closed
    // curves and circles. Polyline segments are joined where their offsets meet.
    virtual Acad::ErrorStatus getOffsetCurves(double offsetDist, AcDbVoidPtrArray& offsetCurves) const;

    // New curves (the caller's) cut at the given parameters or points, in curve order.
    virtual Acad::ErrorStatus getSplitCurves(const AcGeDoubleArray& params,
                                             AcDbVoidPtrArray& curveSegments) const;
    virtual Acad::ErrorStatus getSplitCurves(const AcGePoint3dArray& points,
                                             AcDbVoidPtrArray& curveSegments) const;

    // Turns the running direction round (write access).
    virtual Acad::ErrorStatus reverseCurve();

protected:
    AcDbCurve();

    // Every curve answers extents, snap points and intersections from its geometry. Snap
    // modes: end, mid (of each segment), centre (arcs), quadrant, nearest, perpendicular (from
    // lastPoint); others give no points.
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::IntPtr gsSelectionMark,
                                        const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                        const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                        AcDbIntArray& geomIds) const override;
    Acad::ErrorStatus subIntersectWith(const AcDbEntity* pEnt, AcDb::Intersect intType,
                                       AcGePoint3dArray& points, Adesk::IntPtr thisGsMarker,
                                       Adesk::IntPtr otherGsMarker) const override;
    Acad::ErrorStatus subIntersectWith(const AcDbEntity* pEnt, AcDb::Intersect intType,
                                       const AcGePlane& projPlane, AcGePoint3dArray& points,
                                       Adesk::IntPtr thisGsMarker, Adesk::IntPtr otherGsMarker) const override;
};
