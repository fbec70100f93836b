// AcDb2dPolyline: the old-style 2D polyline (POLYLINE with AcDb2dVertex parts).
//
// Vertices are AcDb2dVertex entities owned by the polyline (see AcDbSequenceEnd.h for parts
// and SEQEND), in the polyline's coordinate system (the arbitrary-axis system of its normal)
// at its elevation. The curve protocol follows the vertices (parameter i at vertex i; a fitted
// or splined polyline is followed through all its vertices as if it were simple). Appended
// vertices take the polyline's properties and elevation.
// Filing. DWG: entity fields, Int16 type, Boolean closed, Boolean linetype generation, Double
// default start width, default end width, elevation, thickness, Vector3d normal, then the parts
// (AcDbSequenceEnd.h). DXF: 100 "AcDb2dPolyline", 66 1, 10 (0, 0, elevation), 39 thickness
// (when not 0), 70 flags (1 closed, 2 curve fit, 4 spline fit, 128 linetype generation),
// 40 and 41 default widths, 75 curve type (when not simple), 210 normal.
#pragma once

#include <memory>

#include "AcDbCurve.h"
#include "AcDbSequenceEnd.h"
#include "AcDbVertex.h"

namespace AcDb {
enum Poly2dType { k2dSimplePoly = 0, k2dFitCurvePoly = 1, k2dQuadSplinePoly = 2, k2dCubicSplinePoly = 3 };
}  // namespace AcDb

class AcDb2dPolyline : public AcDbCurve {
public:
    ACRX_DECLARE_MEMBERS(AcDb2dPolyline);
    AcDb2dPolyline();
    // Vertices from the points' x and y (z is replaced by the elevation); bulges by index.
    AcDb2dPolyline(AcDb::Poly2dType type, const AcGePoint3dArray& vertices, double elevation = 0.0,
                   Adesk::Boolean closed = Adesk::kFalse, double defStartWidth = 0.0,
                   double defEndWidth = 0.0, const AcGeDoubleArray* bulges = nullptr);
    ~AcDb2dPolyline() override;

    AcDb::Poly2dType polyType() const;
    Acad::ErrorStatus setPolyType(AcDb::Poly2dType type);
    Acad::ErrorStatus makeClosed();
    Acad::ErrorStatus makeOpen();
    Adesk::Boolean isClosed() const override;
    double defaultStartWidth() const;
    Acad::ErrorStatus setDefaultStartWidth(double width);
    double defaultEndWidth() const;
    Acad::ErrorStatus setDefaultEndWidth(double width);
    double thickness() const;
    Acad::ErrorStatus setThickness(double thickness);
    AcGeVector3d normal() const;
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
    double elevation() const;
    // Also moves every vertex to the new elevation.
    Acad::ErrorStatus setElevation(double elevation);
    Adesk::Boolean isLinetypeGenerationOn() const;
    Acad::ErrorStatus setLinetypeGenerationOn();
    Acad::ErrorStatus setLinetypeGenerationOff();

    // Appends a new vertex (not in a database). For a polyline in a database the vertex enters
    // it at once (open for write for the caller to close); else the polyline keeps it.
    Acad::ErrorStatus appendVertex(AcDb2dVertex* pNewVertex);
    Acad::ErrorStatus appendVertex(AcDbObjectId& objId, AcDb2dVertex* pNewVertex);
    // The caller deletes the iterator.
    AcDbObjectIterator* vertexIterator() const;
    Acad::ErrorStatus openSequenceEnd(AcDbSequenceEnd*& pEndSequence, AcDb::OpenMode mode);
    // The vertex position in world coordinates.
    AcGePoint3d vertexPosition(const AcDb2dVertex& vert) const;

    Adesk::Boolean isPlanar() const override { return Adesk::kTrue; }
    Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
    void getEcs(AcGeMatrix3d& retVal) const override;

    ACDB_DECLARE_COMPLEX_ENTITY_SETTERS;

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;

    acdbents::PartList& parts() const { return *m_parts; }

protected:
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* mode) override;
    // Similarities only; every vertex moves (opened for write).
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    // Lines and arcs with the polyline's properties.
    Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entitySet) const override;
    Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                       AcDbIntArray& geomIds) const override;
    Acad::ErrorStatus subGetStretchPoints(AcGePoint3dArray& stretchPoints) const override;
    Acad::ErrorStatus subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    Acad::ErrorStatus subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    // Erasing the polyline erases its vertices and SEQEND too (and unerasing restores them).
    Acad::ErrorStatus subErase(Adesk::Boolean erasing) override;
    // Puts the vertices kept before the polyline entered a database into it.
    Acad::ErrorStatus subClose() override;

private:
    AcDb::Poly2dType m_type = AcDb::k2dSimplePoly;
    bool m_closed = false;
    bool m_plinegen = false;
    double m_defStartWidth = 0.0, m_defEndWidth = 0.0;
    double m_elevation = 0.0, m_thickness = 0.0;
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
    std::unique_ptr<acdbents::PartList> m_parts;
};
