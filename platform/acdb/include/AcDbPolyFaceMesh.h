// AcDbPolyFaceMesh: a mesh of faces (POLYLINE with flag 64): its parts are first the mesh
// vertices (AcDbPolyFaceMeshVertex, world points) and then the face records (AcDbFaceRecord),
// in this order in the iterator, in DXF and in acdbEntNext, whatever the order of the appends.
// numVertices and numFaces count the parts of each kind.
// Filing. DWG: entity fields, Int16 vertex count, Int16 face count, then the parts. DXF:
// 100 "AcDbPolyFaceMesh", 66 1, 10 (0, 0, 0), 70 64, 71 vertex count, 72 face count, 210 (0, 0, 1).
#pragma once

#include <memory>

#include "AcDbEntity.h"
#include "AcDbSequenceEnd.h"
#include "AcDbVertex.h"

class AcDbPolyFaceMesh : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(AcDbPolyFaceMesh);
    AcDbPolyFaceMesh();
    ~AcDbPolyFaceMesh() override;

    Adesk::Int16 numVertices() const;
    Adesk::Int16 numFaces() const;

    Acad::ErrorStatus appendVertex(AcDbPolyFaceMeshVertex* pNewVertex);
    Acad::ErrorStatus appendVertex(AcDbObjectId& objId, AcDbPolyFaceMeshVertex* pNewVertex);
    Acad::ErrorStatus appendFaceRecord(AcDbFaceRecord* pNewFace);
    Acad::ErrorStatus appendFaceRecord(AcDbObjectId& objId, AcDbFaceRecord* pNewFace);
    // Vertices, then face records.
    AcDbObjectIterator* vertexIterator() const;
    Acad::ErrorStatus openSequenceEnd(AcDbSequenceEnd*& pEndSequence, AcDb::OpenMode mode);

    ACDB_DECLARE_COMPLEX_ENTITY_SETTERS;

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;

    acdbents::PartList& parts() const { return *m_parts; }

protected:
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* mode) override;
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    // One 3D face (AcDbFace) per face record with three or four valid corners, its edges
    // visible as the record says, with the mesh's properties.
    Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entitySet) const override;
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus subIntersectWith(const AcDbEntity* pEnt, AcDb::Intersect intType,
                                       AcGePoint3dArray& points, Adesk::IntPtr thisGsMarker,
                                       Adesk::IntPtr otherGsMarker) const override;
    Acad::ErrorStatus subErase(Adesk::Boolean erasing) override;
    Acad::ErrorStatus subClose() override;

private:
    std::unique_ptr<acdbents::PartList> m_parts;
};
