// AcDbPolyline: the lightweight polyline: vertices (x, y) in the plane of its normal at its
// elevation, each with the bulge and the start and end width of the segment that starts there.
//
// Vertex indices run from 0; an index at or past numVerts() is eInvalidIndex. Bulges are the
// tan of a quarter of the segment's included angle, positive counter-clockwise about the
// normal. Widths given as negative numbers (the defaults of addVertexAt) take the polyline's
// constant width (0 unless set). A closed polyline has a segment from the last vertex back to
// the first; the end parameter is numVerts() for a closed one and numVerts() - 1 for an open
// one (0 with one vertex).
//
// Conversion with the old-style 2D polyline (AcDb2dPolyline): convertTo builds the 2D polyline
// (its vertices AcDb2dVertex with the same points, bulges and widths); with transferId it takes
// this polyline's place in the database (id, handle, owner, extended data) and the status is
// eObjectToBeDeleted: this polyline has left the database and the caller deletes it. convertFrom
// reads a 2D polyline of the simple kind (no curve or spline fit); with transferId this polyline
// takes the 2D polyline's place, the 2D polyline (and its vertices) leave the database, the 2D
// polyline object is deleted and pPline is set to this polyline, which stays open for write.
//
// Filing. DWG: entity fields, Int32 vertex count, per vertex Point2d, Double bulge, start
// width, end width; Boolean closed, Boolean plinegen, Double constant width, elevation,
// thickness, Vector3d normal. DXF: 100 "AcDbPolyline", 90 count, 70 flags (1 closed,
// 128 plinegen), 43 constant width (when every width equals it), 38 elevation, 39 thickness,
// per vertex 10 (x, y), 40 and 41 widths, 42 bulge, then 210 normal.
#pragma once

#include <vector>

#include "AcDbCurve.h"
#include "AcGeCircArc2d.h"
#include "AcGeCircArc3d.h"
#include "AcGeLineSeg2d.h"
#include "AcGeLineSeg3d.h"

class AcDb2dPolyline;

class AcDbPolyline : public AcDbCurve {
public:
    ACRX_DECLARE_MEMBERS(AcDbPolyline);
    AcDbPolyline();
    // Room for num vertices (none are made).
    explicit AcDbPolyline(unsigned int num);
    ~AcDbPolyline() override;

    enum SegType { kLine, kArc, kCoincident, kPoint, kEmpty };

    unsigned int numVerts() const;
    // The vertex in world coordinates, or as (x, y) in the polyline's own coordinates.
    Acad::ErrorStatus getPointAt(unsigned int index, AcGePoint3d& point) const;
    Acad::ErrorStatus getPointAt(unsigned int index, AcGePoint2d& point) const;
    Acad::ErrorStatus setPointAt(unsigned int index, const AcGePoint2d& point);
    Acad::ErrorStatus getBulgeAt(unsigned int index, double& bulge) const;
    Acad::ErrorStatus setBulgeAt(unsigned int index, double bulge);
    Acad::ErrorStatus getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const;
    Acad::ErrorStatus setWidthsAt(unsigned int index, double startWidth, double endWidth);
    // Inserts before index; index == numVerts() appends, a larger one is eInvalidIndex.
    Acad::ErrorStatus addVertexAt(unsigned int index, const AcGePoint2d& point, double bulge = 0.0,
                                  double startWidth = -1.0, double endWidth = -1.0);
    Acad::ErrorStatus removeVertexAt(unsigned int index);
    // Keeps the first numVerts vertices (reuse) or removes all.
    Acad::ErrorStatus reset(Adesk::Boolean reuse, unsigned int numVerts);

    // The segment that starts at vertex index (the closing one of a closed polyline at the last
    // vertex): kEmpty past the end, kPoint for a polyline of one vertex, kCoincident for a
    // segment of zero length.
    SegType segType(unsigned int index) const;
    Acad::ErrorStatus getLineSegAt(unsigned int index, AcGeLineSeg2d& ln) const;
    Acad::ErrorStatus getLineSegAt(unsigned int index, AcGeLineSeg3d& ln) const;
    Acad::ErrorStatus getArcSegAt(unsigned int index, AcGeCircArc2d& arc) const;
    Acad::ErrorStatus getArcSegAt(unsigned int index, AcGeCircArc3d& arc) const;
    Adesk::Boolean onSegAt(unsigned int index, const AcGePoint2d& pt2d, double& param) const;
    Adesk::Boolean isOnlyLines() const;

    void setClosed(Adesk::Boolean closed);
    Adesk::Boolean hasPlinegen() const;
    void setPlinegen(Adesk::Boolean plinegen);
    // eNotApplicable when the widths differ between vertices.
    Acad::ErrorStatus getConstantWidth(double& width) const;
    // Sets every start and end width.
    Acad::ErrorStatus setConstantWidth(double width);
    double elevation() const;
    void setElevation(double elevation);
    double thickness() const;
    Acad::ErrorStatus setThickness(double thickness);
    AcGeVector3d normal() const;
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);

    Adesk::Boolean isClosed() const override;
    Adesk::Boolean isPlanar() const override { return Adesk::kTrue; }
    Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
    // The arbitrary-axis system of the normal (no translation: the elevation is the z of the
    // vertices in it).
    void getEcs(AcGeMatrix3d& retVal) const override;

    Acad::ErrorStatus convertFrom(AcDbEntity*& pPline, Adesk::Boolean transferId = Adesk::kTrue);
    // pPline: null to get a new 2D polyline, or an empty new one (not in a database) to fill.
    Acad::ErrorStatus convertTo(AcDb2dPolyline*& pPline, Adesk::Boolean transferId = Adesk::kTrue) const;

    Acad::ErrorStatus getOffsetCurves(double offsetDist, AcDbVoidPtrArray& offsetCurves) const override;
    Acad::ErrorStatus getSplitCurves(const AcGeDoubleArray& params,
                                     AcDbVoidPtrArray& curveSegments) const override;
    using AcDbCurve::getSplitCurves;
    Acad::ErrorStatus reverseCurve() override;

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;

protected:
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* mode) override;
    // Similarities only (a non-uniform scaling gives eNotApplicable and changes nothing); a
    // mirror turns the bulges over.
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    // Lines and arcs with the polyline's properties, one per segment of non-zero length.
    Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entitySet) const override;
    Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                       AcDbIntArray& geomIds) const override;
    Acad::ErrorStatus subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    Acad::ErrorStatus subGetStretchPoints(AcGePoint3dArray& stretchPoints) const override;
    Acad::ErrorStatus subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;

private:
    struct Vertex {
        AcGePoint2d point;
        double bulge = 0.0;
        double startWidth = 0.0;
        double endWidth = 0.0;
    };
    bool indexOk(unsigned int index) const { return index < m_vertices.size(); }

    std::vector<Vertex> m_vertices;
    bool m_closed = false;
    bool m_plinegen = false;
    double m_constantWidth = 0.0;
    double m_elevation = 0.0;
    double m_thickness = 0.0;
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
};
