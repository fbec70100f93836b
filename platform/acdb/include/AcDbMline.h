// AcDbMline: a multi-line, parallel lines of a multi-line style along a row of vertices.
// The scale multiplies the style's line offsets; the justification says which line runs
// through the vertices.
//
// Filing. DWG: entity fields, ObjectId style, Int16 justification, Double scale, Vector3d
// normal, Boolean closed, Int32 count, Point3d per vertex. DXF: 100 "AcDbMline", 2 style
// name, 340 style, 40 scale, 70 justification, 71 flags (1 has vertices, 2 closed), 72 vertex
// count, 73 line count, 10 first vertex, 210 normal, per vertex 11 position, 12 direction of
// the segment, 13 miter direction and per line 74/41 parameters and 75 (no fill parameters).
#pragma once

#include <vector>

#include "AcDbEntity.h"

namespace Mline {
enum MlineJustification { kTop = 0, kZero = 1, kBottom = 2 };
}

class AcDbMline : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(AcDbMline);
    AcDbMline();
    ~AcDbMline() override;

    AcDbObjectId style() const { return m_style; }
    Acad::ErrorStatus setStyle(const AcDbObjectId& style);
    Mline::MlineJustification justification() const { return m_justification; }
    Acad::ErrorStatus setJustification(Mline::MlineJustification justification);
    double scale() const { return m_scale; }
    Acad::ErrorStatus setScale(double scale);
    AcGeVector3d normal() const { return m_normal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
    bool closedMline() const { return m_closed; }
    Acad::ErrorStatus setClosedMline(bool closed);

    int numVertices() const { return static_cast<int>(m_vertices.size()); }
    AcGePoint3d vertexAt(int index) const;
    Acad::ErrorStatus appendSeg(const AcGePoint3d& point);
    // Removes the last vertex and gives its position; eInvalidIndex without vertices.
    Acad::ErrorStatus removeLastSeg(AcGePoint3d& lastPoint);
    Acad::ErrorStatus moveVertexAt(int index, const AcGePoint3d& point);

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;

protected:
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* mode) override;
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;

private:
    AcDbObjectId m_style;
    Mline::MlineJustification m_justification = Mline::kTop;
    double m_scale = 1.0;
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
    bool m_closed = false;
    std::vector<AcGePoint3d> m_vertices;
};
