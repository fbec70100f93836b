// The vertices of the old-style polylines (VERTEX entities): AcDbVertex, AcDb2dVertex,
// AcDb3dPolylineVertex, AcDbPolyFaceMeshVertex and AcDbFaceRecord.
//
// A 2D vertex lies in its polyline's coordinate system (the arbitrary-axis system of the
// polyline's normal); its z is the polyline's elevation (set when it is appended and when the
// elevation changes). 3D and mesh vertices are world points. A face record names up to four
// mesh vertices by number (counted from 1, 0 for an unused fourth corner); a negative number
// marks the edge that starts at that corner as invisible.
//
// DXF flags (group 70): 1 extra fit vertex, 2 tangent given, 8 spline fit vertex, 16 spline
// frame control point, 32 3D polyline vertex, 64 polygon/polyface mesh vertex, 128 polyface
// mesh vertex or face record.
// Filing. DWG: entity fields, then per class: 2D Point3d position, Double bulge, start width,
// end width, tangent, Int16 vertex type, Boolean tangent used; 3D Point3d position, Int16
// vertex type; mesh vertex Point3d position; face record four Int16 numbers.
// DXF: 100 "AcDbVertex", 100 the class marker ("AcDb2dVertex", "AcDb3dPolylineVertex",
// "AcDbPolyFaceMeshVertex", "AcDbFaceRecord"), 10 location ((0, 0, 0) for face records),
// 40, 41 widths and 42 bulge (2D), 70 flags, 50 tangent (2D, when given), 71-74 numbers (face
// records).
#pragma once

#include "AcDbEntity.h"

namespace AcDb {
enum Vertex2dType { k2dVertex = 0, k2dSplineCtlVertex = 1, k2dSplineFitVertex = 2, k2dCurveFitVertex = 3 };
enum Vertex3dType { k3dSimpleVertex = 0, k3dControlVertex = 1, k3dFitVertex = 2 };
}  // namespace AcDb

class AcDbVertex : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(AcDbVertex);
    ~AcDbVertex() override;

protected:
    AcDbVertex();
};

class AcDb2dVertex : public AcDbVertex {
public:
    ACRX_DECLARE_MEMBERS(AcDb2dVertex);
    AcDb2dVertex();
    AcDb2dVertex(const AcGePoint3d& position, double bulge = 0.0, double startWidth = 0.0,
                 double endWidth = 0.0, double tangent = 0.0);
    ~AcDb2dVertex() override;

    AcDb::Vertex2dType vertexType() const;
    AcGePoint3d position() const;
    Acad::ErrorStatus setPosition(const AcGePoint3d& position);
    double startWidth() const;
    Acad::ErrorStatus setStartWidth(double width);
    double endWidth() const;
    Acad::ErrorStatus setEndWidth(double width);
    double bulge() const;
    Acad::ErrorStatus setBulge(double bulge);
    bool isTangentUsed() const;
    Acad::ErrorStatus useTangent();
    Acad::ErrorStatus ignoreTangent();
    double tangent() const;
    Acad::ErrorStatus setTangent(double tangent);

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;

    // For the owning polyline.
    void setVertexTypeRaw(AcDb::Vertex2dType type) { m_type = type; }
    void setElevationRaw(double z) { m_position.z = z; }

protected:
    // Moves the position in the polyline's coordinate system (a transformation that keeps the
    // polyline's plane; the polyline transforms its vertices itself).
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;

private:
    AcGePoint3d m_position;
    double m_bulge = 0.0;
    double m_startWidth = 0.0;
    double m_endWidth = 0.0;
    double m_tangent = 0.0;
    bool m_tangentUsed = false;
    AcDb::Vertex2dType m_type = AcDb::k2dVertex;
};

class AcDb3dPolylineVertex : public AcDbVertex {
public:
    ACRX_DECLARE_MEMBERS(AcDb3dPolylineVertex);
    AcDb3dPolylineVertex();
    explicit AcDb3dPolylineVertex(const AcGePoint3d& position);
    ~AcDb3dPolylineVertex() override;

    AcDb::Vertex3dType vertexType() const;
    AcGePoint3d position() const;
    Acad::ErrorStatus setPosition(const AcGePoint3d& position);

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;

    void setVertexTypeRaw(AcDb::Vertex3dType type) { m_type = type; }

protected:
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;

private:
    AcGePoint3d m_position;
    AcDb::Vertex3dType m_type = AcDb::k3dSimpleVertex;
};

class AcDbPolyFaceMeshVertex : public AcDbVertex {
public:
    ACRX_DECLARE_MEMBERS(AcDbPolyFaceMeshVertex);
    AcDbPolyFaceMeshVertex();
    explicit AcDbPolyFaceMeshVertex(const AcGePoint3d& position);
    ~AcDbPolyFaceMeshVertex() override;

    AcGePoint3d position() const;
    Acad::ErrorStatus setPosition(const AcGePoint3d& position);

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;

protected:
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;

private:
    AcGePoint3d m_position;
};

class AcDbFaceRecord : public AcDbVertex {
public:
    ACRX_DECLARE_MEMBERS(AcDbFaceRecord);
    AcDbFaceRecord();
    // Vertex numbers counted from 1 (0: no corner); a negative number: invisible edge.
    AcDbFaceRecord(Adesk::Int16 vtx0, Adesk::Int16 vtx1, Adesk::Int16 vtx2, Adesk::Int16 vtx3);
    ~AcDbFaceRecord() override;

    // faceIdx 0..3 (eInvalidIndex otherwise). The number is answered without its sign.
    Acad::ErrorStatus getVertexAt(Adesk::UInt16 faceIdx, Adesk::Int16& vtxIdx) const;
    // Sets the number; the edge's visibility stays as it was.
    Acad::ErrorStatus setVertexAt(Adesk::UInt16 faceIdx, Adesk::Int16 vtxIdx);
    Acad::ErrorStatus isEdgeVisibleAt(Adesk::UInt16 faceIdx, Adesk::Boolean& visible) const;
    Acad::ErrorStatus makeEdgeVisibleAt(Adesk::UInt16 faceIdx);
    Acad::ErrorStatus makeEdgeInvisibleAt(Adesk::UInt16 faceIdx);

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;

protected:
    // A face record has no geometry: a transformation changes nothing.
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;

private:
    Adesk::Int16 m_vertices[4] = {0, 0, 0, 0};
};
