// AcDb3dPolyline: the 3D polyline (POLYLINE with AcDb3dPolylineVertex parts), straight
// segments between world points.
//
// Vertices are parts of the polyline (see AcDbSequenceEnd.h). Parameter i at vertex i.
// Filing. DWG: entity fields, Int16 type, Boolean closed, then the parts. DXF: 100
// "AcDb3dPolyline", 66 1, 10 (0, 0, 0), 70 flags (8, plus 1 closed, 4 spline fit), 75 curve type
// (when not simple), 210 (0, 0, 1).
#pragma once

#include <memory>

#include "AcDbCurve.h"
#include "AcDbSequenceEnd.h"
#include "AcDbVertex.h"

namespace AcDb {
enum Poly3dType { k3dSimplePoly = 0, k3dQuadSplinePoly = 1, k3dCubicSplinePoly = 2 };
}  // namespace AcDb

class AcDb3dPolyline : public AcDbCurve {
public:
    ACRX_DECLARE_MEMBERS(AcDb3dPolyline);
    AcDb3dPolyline();
    AcDb3dPolyline(AcDb::Poly3dType type, const AcGePoint3dArray& vertices,
                   Adesk::Boolean closed = Adesk::kFalse);
    ~AcDb3dPolyline() override;

    AcDb::Poly3dType polyType() const;
    Acad::ErrorStatus setPolyType(AcDb::Poly3dType type);
    Acad::ErrorStatus makeClosed();
    Acad::ErrorStatus makeOpen();
    Adesk::Boolean isClosed() const override;

    Acad::ErrorStatus appendVertex(AcDb3dPolylineVertex* pNewVertex);
    Acad::ErrorStatus appendVertex(AcDbObjectId& objId, AcDb3dPolylineVertex* pNewVertex);
    AcDbObjectIterator* vertexIterator() const;
    Acad::ErrorStatus openSequenceEnd(AcDbSequenceEnd*& pEndSequence, AcDb::OpenMode mode);

    Adesk::Boolean isPlanar() const override;
    Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;

    ACDB_DECLARE_COMPLEX_ENTITY_SETTERS;

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;

    acdbents::PartList& parts() const { return *m_parts; }

protected:
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* mode) override;
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    // Lines with the polyline's properties.
    Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entitySet) const override;
    Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                       AcDbIntArray& geomIds) const override;
    Acad::ErrorStatus subGetStretchPoints(AcGePoint3dArray& stretchPoints) const override;
    Acad::ErrorStatus subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    Acad::ErrorStatus subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    Acad::ErrorStatus subErase(Adesk::Boolean erasing) override;
    Acad::ErrorStatus subClose() override;

private:
    AcDb::Poly3dType m_type = AcDb::k3dSimplePoly;
    bool m_closed = false;
    std::unique_ptr<acdbents::PartList> m_parts;
};
