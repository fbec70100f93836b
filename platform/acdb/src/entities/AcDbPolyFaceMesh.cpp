// Filing order (DWG): entity fields, Int16 vertex count, Int16 face count, then the parts
// (entities/detail/parts.h; the vertices are the leading parts). DXF: 100 "AcDbPolyFaceMesh",
// 66 1, 10 (0, 0, 0), 70 64, 71 vertex count, 72 face count, 210 (0, 0, 1).
#include "AcDbPolyFaceMesh.h"

#include <vector>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbExtents.h"
#include "AcDbFace.h"
#include "entities/detail/ent_util.h"
#include "entities/detail/entity_geom.h"
#include "entities/detail/parts.h"

using namespace acdbents;

// The DXF name is POLYLINE, so the name alone does not mark a mesh; the flag written in group 70
// does.
ACRX_DXF_DEFINE_MEMBERS(AcDbPolyFaceMesh, AcDbEntity, 0, 0, 0, POLYLINE, ObjectDBX Classes)

namespace {
constexpr Adesk::Int16 kPolyfaceFlag = 64;
}

AcDbPolyFaceMesh::AcDbPolyFaceMesh() : m_parts(std::make_unique<PartList>()) {}
AcDbPolyFaceMesh::~AcDbPolyFaceMesh() = default;

Adesk::Int16 AcDbPolyFaceMesh::numVertices() const {
    // Adds both leading counters, so vertices that are still pending are counted along with those
    // held by id.
    return static_cast<Adesk::Int16>(m_parts->leadingIds + m_parts->leadingPending);
}

Adesk::Int16 AcDbPolyFaceMesh::numFaces() const {
    // Whatever is not a leading part counts as a face: 14 parts with 8 vertices give 6 faces. The
    // result is right only while appendVertex alone adds leading parts.
    return static_cast<Adesk::Int16>(static_cast<int>(m_parts->count()) - numVertices());
}

Acad::ErrorStatus AcDbPolyFaceMesh::appendVertex(AcDbPolyFaceMeshVertex* pNewVertex) {
    AcDbObjectId id;
    return appendVertex(id, pNewVertex);
}

Acad::ErrorStatus AcDbPolyFaceMesh::appendVertex(AcDbObjectId& objId, AcDbPolyFaceMeshVertex* pNewVertex) {
    // The last argument, true, puts the part among the leading ones that numVertices() counts;
    // appendFaceRecord passes false.
    return m_parts->append(this, pNewVertex, objId, true);
}

Acad::ErrorStatus AcDbPolyFaceMesh::appendFaceRecord(AcDbFaceRecord* pNewFace) {
    AcDbObjectId id;
    return appendFaceRecord(id, pNewFace);
}

Acad::ErrorStatus AcDbPolyFaceMesh::appendFaceRecord(AcDbObjectId& objId, AcDbFaceRecord* pNewFace) {
    return m_parts->append(this, pNewFace, objId, false);
}

// The iterator is allocated here and belongs to the caller, who must delete it.
AcDbObjectIterator* AcDbPolyFaceMesh::vertexIterator() const { return new AcDbObjectIterator(m_parts->entries()); }

Acad::ErrorStatus AcDbPolyFaceMesh::openSequenceEnd(AcDbSequenceEnd*& pEndSequence, AcDb::OpenMode mode) {
    // Cleared first, so that the caller gets a null pointer and not an old value when there is no
    // sequence end.
    pEndSequence = nullptr;
    if (m_parts->seqend.isNull()) return Acad::eNullObjectId;
    return acdbOpenObject(pEndSequence, m_parts->seqend, mode);
}

ACDB_DEFINE_COMPLEX_ENTITY_SETTERS(AcDbPolyFaceMesh, AcDbEntity)

Acad::ErrorStatus AcDbPolyFaceMesh::subTransformBy(const AcGeMatrix3d& xform) {
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    // Moving the vertices is enough: face records refer to them by index, so they pass through
    // with eOk and need no change.
    return m_parts->forEachWrite([&](AcDbEntity* part) {
        AcDbPolyFaceMeshVertex* v = AcDbPolyFaceMeshVertex::cast(part);
        return v != nullptr ? v->setPosition(xform * v->position()) : Acad::eOk;
    });
}

Acad::ErrorStatus AcDbPolyFaceMesh::subExplode(AcDbVoidPtrArray& entitySet) const {
    std::vector<AcGePoint3d> vertices;
    std::vector<const AcDbFaceRecord*> faces;
    // Vertices are gathered in part order, because the position in this vector is what a face's
    // index refers to. Faces are resolved after the pass, when the vector is complete.
    m_parts->forEachRead([&](const AcDbEntity* part) {
        if (const auto* v = AcDbPolyFaceMeshVertex::cast(part)) vertices.push_back(v->position());
        else if (const auto* f = AcDbFaceRecord::cast(part)) faces.push_back(f);
    });
    for (const AcDbFaceRecord* f : faces) {
        AcGePoint3d corners[4];
        bool visible[4] = {true, true, true, true};
        int count = 0;
        for (Adesk::UInt16 c = 0; c < 4; ++c) {
            // Preset to 0, which the range test below drops, so a corner for which no index is
            // delivered counts as unused.
            Adesk::Int16 index = 0;
            Adesk::Boolean vis = Adesk::kTrue;
            f->getVertexAt(c, index);
            f->isEdgeVisibleAt(c, vis);
            // Indices count from 1: with 8 vertices, 1 to 8 are taken and 1 means vertices[0].
            // Skipped corners leave no gap, since count moves on only for those kept.
            if (index < 1 || index > static_cast<int>(vertices.size())) continue;
            corners[count] = vertices[static_cast<std::size_t>(index - 1)];
            visible[count] = vis;
            ++count;
        }
        if (count < 3) continue;
        // AcDbFace takes four corners, so a triangle repeats its third: indices 1, 2, 3, 0 give
        // count 3 and corners 1, 2, 3, 3. The fourth edge then takes the third's visibility. Fewer
        // than three corners make no face.
        if (count == 3) corners[3] = corners[2];
        auto* face = new AcDbFace(corners[0], corners[1], corners[2], corners[3], visible[0], visible[1],
                                  visible[2], count == 3 ? visible[2] : visible[3]);
        // Properties come from the face record, not the mesh, so faces that differ from one
        // another stay different after the explode.
        face->setPropertiesFrom(f, false);
        entitySet.append(face);
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyFaceMesh::subGetGeomExtents(AcDbExtents& extents) const {
    AcDbExtents ext;
    m_parts->forEachRead([&](const AcDbEntity* part) {
        if (const auto* v = AcDbPolyFaceMeshVertex::cast(part)) ext.addPoint(v->position());
    });
    // Faces add no points of their own, so a mesh without vertices has no extents; the caller's
    // extents are then left untouched.
    if (ext.isEmpty()) return Acad::eInvalidExtents;
    extents = ext;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyFaceMesh::subIntersectWith(const AcDbEntity* pEnt, AcDb::Intersect intType,
                                                     AcGePoint3dArray& points, Adesk::IntPtr, Adesk::IntPtr) const {
    return intersectEntities(this, pEnt, intType, points);
}

Acad::ErrorStatus AcDbPolyFaceMesh::subErase(Adesk::Boolean erasing) {
    // The parts go first, and a failure there returns before the mesh's own state changes. The
    // same path serves unerasing, when erasing is false.
    if (Acad::ErrorStatus es = m_parts->eraseAll(erasing); es != Acad::eOk) return es;
    return AcDbEntity::subErase(erasing);
}

Acad::ErrorStatus AcDbPolyFaceMesh::subClose() {
    // Pending parts are flushed before the base class closes the mesh, while it is still open for
    // write. A mesh outside a database, or open just for reading, skips this step.
    if (isWriteEnabled() && database() != nullptr) m_parts->flush(this);
    return AcDbEntity::subClose();
}

Acad::ErrorStatus AcDbPolyFaceMesh::dwgOutFields(AcDbDwgFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbEntity::dwgOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeInt16(numVertices());
    pFiler->writeInt16(numFaces());
    return m_parts->dwgOut(pFiler);
}

Acad::ErrorStatus AcDbPolyFaceMesh::dwgInFields(AcDbDwgFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbEntity::dwgInFields(pFiler); es != Acad::eOk) return es;
    Adesk::Int16 nv = 0, nf = 0;
    // Both counts are read to keep the filer in step with dwgOutFields; numVertices() and
    // numFaces() work from m_parts, which dwgIn fills.
    pFiler->readInt16(&nv);
    if (pFiler->readInt16(&nf) != Acad::eOk) return pFiler->filerStatus();
    return m_parts->dwgIn(pFiler);
}

Acad::ErrorStatus AcDbPolyFaceMesh::dxfOutFields(AcDbDxfFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbEntity::dxfOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeSubclassMarker(L"AcDbPolyFaceMesh");
    // Group 66 announces that further entities follow the header; the vertices and faces
    // themselves are not written by this method.
    pFiler->writeInt16(dxf(66), 1);
    pFiler->writePoint3d(dxf(10), AcGePoint3d::kOrigin);
    pFiler->writeInt16(dxf(70), kPolyfaceFlag);
    pFiler->writeInt16(dxf(71), numVertices());
    pFiler->writeInt16(dxf(72), numFaces());
    pFiler->writeVector3d(dxf(210), AcGeVector3d::kZAxis);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbPolyFaceMesh::dxfInFields(AcDbDxfFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(pFiler); es != Acad::eOk) return es;
    // The counts follow from the parts; the other groups carry nothing for a mesh.
    return readGroups(pFiler, this, [](const resbuf& rb) {
        switch (rb.restype) {
        case 10: case 39: case 40: case 41: case 66: case 70: case 71: case 72: case 73: case 74: case 75:
        case 210:
            // Returning true marks these groups as handled without storing anything, so header
            // values in the input cannot disagree with the parts.
            return true;
        default:
            return false;
        }
    });
}
