/*
 * Turns a list of geometry records into one named block definition in the drawing's block table.
 * AddRecord collects the records, which the list then owns. CreateBlock enters an empty definition
 * in the table, walks the list in order and sends each record by its type to a Write method, which
 * builds the entity and hands it to appendTo. The Write methods share a result convention: 1 lets
 * the walk go on, 0 stops it and erases the block. Inserts are resolved by name while the walk
 * runs, so blocks they refer to must be in the table before CreateBlock is called.
 */
#include "ZUB_CBlocksList.h"

#include <memory>

#include <cmath>

#include "AcDb2dPolyline.h"
#include "AcDb3dPolyline.h"
#include "AcDbArc.h"
#include "AcDbBlockReference.h"
#include "AcDbBlockTable.h"
#include "AcDbCircle.h"
#include "AcDbDatabase.h"
#include "AcDbFace.h"
#include "AcDbLine.h"
#include "AcDbPolyFaceMesh.h"
#include "AcDbSolid.h"
#include "PDB_Error.h"
#include "ZUB_CArray3D.h"
#include "ZUB_CObjRecord.h"
#include "ZUB_CPoint3D.h"
#include "ZUB_CPoly2D.h"
#include "ZUB_CPoly3D.h"
#include "ZubEntityWrite.h"
#include "ZubLayer.h"
#include "ZubDocGuards.h"
#include "detail/ZubCheck.h"
#include "detail/ZubScopedObject.h"

using zub::detail::entityColor;
using zub::detail::setEntityLayer;

namespace {

constexpr const wchar_t* kSource = L"ZUB_CBlocksList";

using zub::detail::ScopedObject;

// Layer and colour of a written entity.
void placeEntity(AcDbEntity* entity, const ACHAR* layer, int color) {
    // The layer's result is checked but not passed on: an entity whose layer cannot be set is
    // still coloured and still goes into the block.
    ZUB_CHECK_AS(kSource, setEntityLayer(entity, layer));
    entity->setColorIndex(static_cast<Adesk::UInt16>(entityColor(color)));
}

// Appends the entity to the block table record and closes it; on a refused append the entity
// is deleted (it never reached the database). 1 or 0 after a report.
int appendTo(AcDbBlockTableRecord* btr, std::unique_ptr<AcDbEntity> entity, int line) {
    if (btr->appendAcDbEntity(entity.get()) != Acad::eOk) {
        // The line number comes from the caller's __LINE__, so the report points at the Write
        // method concerned and not at this shared helper.
        ZubInternalError(0, kSource, line);
        return 0;
    }
    // After the append the database owns the entity. The smart pointer has to let go before the
    // close, otherwise it would delete an object that is part of the drawing.
    entity.release()->close();
    return 1;
}

}  // namespace

// A null name is stored as an empty one, which CreateBlock refuses as soon as there are records.
// The database is fetched once here, and both methods that open the block table use this stored
// pointer.
ZUB_CBlocksList::ZUB_CBlocksList(const ACHAR* blockName)
    : CObList(10), m_blockName(blockName != nullptr ? blockName : L""), m_database(GetCurrentDataBase()) {}

ZUB_CBlocksList::~ZUB_CBlocksList() { RemoveAllRecords(); }

// Takes ownership: the record must come from new, must not be deleted by the caller, and must be
// added only once, since RemoveAllRecords deletes every entry. A null record is refused with 0.
int ZUB_CBlocksList::AddRecord(ZUB_CObjRecord* record) {
    if (record == nullptr) return 0;
    AddTail(record);
    return 1;
}

int ZUB_CBlocksList::RemoveAllRecords() {
    // GetNext moves the position on before the record is deleted, so the walk does not depend on
    // freed memory. The list itself still holds the stale pointers until RemoveAll empties it.
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) delete GetNext(pos);
    RemoveAll();
    return 1;
}

// Returns 1 for an empty list (no block is made), for a name already in the table, and for a block
// written to the end; 0 when the name, the table or a record fails. The records stay in the list
// in each case, and are freed by RemoveAllRecords or the destructor.
int ZUB_CBlocksList::CreateBlock() {
    if (IsEmpty()) return 1;
    if (!ZUB_CHECK_AS(kSource, !m_blockName.IsEmpty())) return 0;
    auto btr = std::make_unique<AcDbBlockTableRecord>();
    btr->setName(m_blockName);
    // The host appends entities only to a record that is in the database: the record is added
    // first. A block of the same name keeps its definition, and nothing is written.
    if (!AddBlockToTable(btr.get())) return 0;
    // AddBlockToTable also reports success for a duplicate name. The object id tells the cases
    // apart: it is null when the record was not added, and the smart pointer then frees the unused
    // record.
    if (btr->objectId().isNull()) return 1;
    // From here the record belongs to the database, so ownership moves from the deleting pointer
    // to a guard that keeps it open while entities are appended.
    ScopedObject<AcDbBlockTableRecord> block(btr.release());

    int result = 1;
    // The walk ends at the first record that gives 0. With records line, arc, circle and a failing
    // arc, the line has been appended, the circle is not tried, and the erase below removes the
    // block with its line.
    for (POSITION pos = GetHeadPosition(); pos != nullptr && result;) {
        auto* record = static_cast<ZUB_CObjRecord*>(GetNext(pos));
        if (record == nullptr) continue;
        switch (record->type) {
            case ZUB_RECORD_BLOCK: result = WriteInsert(block.get(), record); break;
            case ZUB_RECORD_LINE: result = WriteLine(block.get(), record); break;
            case ZUB_RECORD_PMESH: result = WritePMesh(block.get(), record); break;
            case ZUB_RECORD_POLY2D: result = WritePoly2d(block.get(), record); break;
            case ZUB_RECORD_POLY3D: result = WritePoly3d(block.get(), record); break;
            case ZUB_RECORD_FACE: result = WriteFace(block.get(), record); break;
            case ZUB_RECORD_SOLID: result = WriteSolid(block.get(), record); break;
            case ZUB_RECORD_ARC: result = WriteArc(block.get(), record); break;
            case ZUB_RECORD_CIRCLE: result = WriteCircle(block.get(), record); break;
            default: break;  // not a record kind: passed over
        }
        ZUB_CHECK_AS(kSource, result);
    }
    // A block that could not be written whole does not stay in the drawing.
    if (!result) block->erase();
    return result;
}

// Opens the table for writing only within this method. It is released again before the records are
// written, because GetBlockId opens the same table for reading during that walk.
int ZUB_CBlocksList::AddBlockToTable(AcDbBlockTableRecord* btr) {
    if (!ZUB_CHECK_AS(kSource, m_database != nullptr && btr != nullptr)) return 0;
    AcDbBlockTable* raw = nullptr;
    if (!ZUB_CHECK_AS(kSource, m_database->getBlockTable(raw, AcDb::kForWrite) == Acad::eOk && raw != nullptr))
        return 0;
    ScopedObject<AcDbBlockTable> table(raw);
    const Acad::ErrorStatus es = table->add(btr);
    // A duplicate name passes as success, leaving the record without an object id; CreateBlock
    // relies on that to keep the existing definition.
    if (!ZUB_CHECK_AS(kSource, es == Acad::eOk || es == Acad::eDuplicateRecordName)) return 0;
    return 1;
}

// Gives 1 and the id of the named definition, or 0. Callers cannot tell a missing name from a
// table that failed to open by the result alone.
int ZUB_CBlocksList::GetBlockId(const ACHAR* blockName, AcDbObjectId& id) {
    if (!ZUB_CHECK_AS(kSource, m_database != nullptr && blockName != nullptr && *blockName != 0)) return 0;
    AcDbBlockTable* raw = nullptr;
    if (!ZUB_CHECK_AS(kSource, m_database->getBlockTable(raw, AcDb::kForRead) == Acad::eOk && raw != nullptr)) return 0;
    ScopedObject<AcDbBlockTable> table(raw);
    // Asked before getAt so that an absent name, an ordinary case for WriteInsert, gives 0 without
    // going through the check.
    if (!table->has(blockName)) return 0;
    if (!ZUB_CHECK_AS(kSource, table->getAt(blockName, id) == Acad::eOk)) return 0;
    return 1;
}

// Builds a mesh that is not yet in the database and passes it to the caller, who owns it. Vertices
// are appended before faces, in the order of the point array, because face records refer to
// vertices by position. An early return frees the mesh together with the vertices already handed
// to it.
AcDbPolyFaceMesh* ZUB_CBlocksList::MakePolyFaceMesh(const ACHAR* layer, int color, int faceCount,
                                                    const C3D_FaceRecord* faces, ZUB_CArray3D& points, int ucsFlag) {
    auto mesh = std::make_unique<AcDbPolyFaceMesh>();
    mesh->setDatabaseDefaults(GetCurrentDataBase());
    const int pointCount = points.GetCount();
    for (int i = 0; i < pointCount; ++i) {
        ZUB_CPoint3D point;
        if (!ZUB_CHECK_AS(kSource, points.ReadPoint(point, static_cast<unsigned>(i)))) return nullptr;
        ads_point p;
        point.GetAdsPoint(p);
        // With ucsFlag 0 the point is taken as world coordinates and the transformation is not
        // called; otherwise it is converted in place.
        if (!ZUB_CHECK_AS(kSource, !ucsFlag || zub::detail::transUcsToWcs(p, p))) return nullptr;
        auto vertex = std::make_unique<AcDbPolyFaceMeshVertex>(AcGePoint3d(p[0], p[1], p[2]));
        if (!ZUB_CHECK_AS(kSource, mesh->appendVertex(vertex.get()) == Acad::eOk)) return nullptr;
        vertex.release();  // the mesh owns it now
    }
    // Without a face array the loop is skipped and the mesh has vertices only. The four indices
    // are passed through unchanged, so they must already follow the AcDbFaceRecord convention:
    // counted from 1, negative for an invisible edge, 0 for an unused fourth corner.
    for (int f = 0; faces != nullptr && f < faceCount; ++f) {
        const C3D_FaceRecord& rec = faces[f];
        auto face = std::make_unique<AcDbFaceRecord>(rec.vertex[0], rec.vertex[1], rec.vertex[2], rec.vertex[3]);
        if (mesh->appendFaceRecord(face.get()) != Acad::eOk) return nullptr;
        face.release();
    }
    ZUB_CHECK_AS(kSource, setEntityLayer(mesh.get(), layer));
    mesh->setColorIndex(static_cast<Adesk::UInt16>(entityColor(color)));
    return mesh.release();
}

int ZUB_CBlocksList::WritePMesh(AcDbBlockTableRecord* btr, ZUB_CObjRecord* record) {
    // The type number chose this method, but the cast checks the real class. A record whose number
    // and class disagree gives 0 and so stops the block; the other Write methods do the same.
    auto* mesh = dynamic_cast<ZUB_CPMeshRecord*>(record);
    if (!ZUB_CHECK_AS(kSource, btr != nullptr && mesh != nullptr)) return 0;
    std::unique_ptr<AcDbEntity> entity(MakePolyFaceMesh(mesh->layer, mesh->color, mesh->faceCount,
                                                        mesh->faces.data(), mesh->points, mesh->ucsFlag));
    if (!ZUB_CHECK_AS(kSource, entity != nullptr)) return 0;
    return appendTo(btr, std::move(entity), __LINE__);
}

// The scale, rotation and normal come from the record; the definition is looked up by name at this
// moment, so only blocks present by now can be placed.
int ZUB_CBlocksList::WriteInsert(AcDbBlockTableRecord* btr, ZUB_CObjRecord* record) {
    auto* insert = dynamic_cast<ZUB_CBlockRecord*>(record);
    if (!ZUB_CHECK_AS(kSource, btr != nullptr && insert != nullptr)) return 0;
    AcDbObjectId blockId;
    // A reference to a block the drawing lacks is dropped, the block goes on.
    if (!GetBlockId(insert->blockName, blockId)) return 1;
    auto entity = std::make_unique<AcDbBlockReference>(insert->position, blockId);
    placeEntity(entity.get(), insert->layer, insert->color);
    entity->setScaleFactors(insert->scale);
    entity->setRotation(insert->rotation);
    entity->setNormal(insert->normal);
    return appendTo(btr, std::move(entity), __LINE__);
}

int ZUB_CBlocksList::WriteLine(AcDbBlockTableRecord* btr, ZUB_CObjRecord* record) {
    auto* line = dynamic_cast<ZUB_CLineRecord*>(record);
    if (!ZUB_CHECK_AS(kSource, btr != nullptr && line != nullptr)) return 0;
    auto entity = std::make_unique<AcDbLine>(line->start, line->end);
    entity->setThickness(line->thickness);
    entity->setNormal(line->normal);
    placeEntity(entity.get(), line->layer, line->color);
    // An empty linetype leaves the entity's default. A name that gives no id is checked, but the
    // line is still written with the default linetype.
    if (!line->linetype.IsEmpty()) {
        const AcDbObjectId linetypeId = ZUB_GetLinetypeId(line->linetype);
        if (ZUB_CHECK_AS(kSource, !linetypeId.isNull())) entity->setLinetype(linetypeId);
    }
    return appendTo(btr, std::move(entity), __LINE__);
}

int ZUB_CBlocksList::WritePoly2d(AcDbBlockTableRecord* btr, ZUB_CObjRecord* record) {
    auto* poly = dynamic_cast<ZUB_CPoly2dRecord*>(record);
    if (!ZUB_CHECK_AS(kSource, btr != nullptr && poly != nullptr)) return 0;
    std::unique_ptr<AcDbEntity> entity(Make2dPolyline(poly->layer, poly->linetype, poly->elevation,
                                                      poly->thickness, poly->width, poly->color, poly->poly));
    if (entity == nullptr) return 0;  // reported there
    return appendTo(btr, std::move(entity), __LINE__);
}

int ZUB_CBlocksList::WritePoly3d(AcDbBlockTableRecord* btr, ZUB_CObjRecord* record) {
    auto* poly = dynamic_cast<ZUB_CPoly3dRecord*>(record);
    if (!ZUB_CHECK_AS(kSource, btr != nullptr && poly != nullptr)) return 0;
    const int flags = poly->poly.GetPolyFlags();
    // The record's polygon must be flagged as a 3D polyline and must not carry the polyface mesh
    // flag; anything else gives 0 before an entity is built.
    if (!ZUB_CHECK_AS(kSource, (flags & kPolyFaceMesh) == 0 && (flags & kPoly3D) != 0)) return 0;
    std::unique_ptr<AcDbEntity> entity(
        Make3dPolyline(poly->layer, poly->linetype, poly->value[0], poly->value[1], poly->color, poly->poly));
    if (entity == nullptr) return 0;  // reported there
    return appendTo(btr, std::move(entity), __LINE__);
}

int ZUB_CBlocksList::WriteFace(AcDbBlockTableRecord* btr, ZUB_CObjRecord* record) {
    auto* face = dynamic_cast<ZUB_CFaceRecord*>(record);
    if (!ZUB_CHECK_AS(kSource, btr != nullptr && face != nullptr)) return 0;
    std::unique_ptr<AcDbEntity> entity(zub::detail::newFace(face->corner, face->visible, face->triangle));
    placeEntity(entity.get(), face->layer, face->color);
    return appendTo(btr, std::move(entity), __LINE__);
}

int ZUB_CBlocksList::WriteArc(AcDbBlockTableRecord* btr, ZUB_CObjRecord* record) {
    auto* arc = dynamic_cast<ZUB_CArcRecord*>(record);
    if (!ZUB_CHECK_AS(kSource, btr != nullptr && arc != nullptr)) return 0;
    // The angles go to AcDbArc unchanged, so they must be in radians and run counterclockwise
    // about the normal.
    auto entity = std::make_unique<AcDbArc>(arc->centre, arc->normal, arc->radius, arc->startAngle, arc->endAngle);
    placeEntity(entity.get(), arc->layer, arc->color);
    return appendTo(btr, std::move(entity), __LINE__);
}

int ZUB_CBlocksList::WriteCircle(AcDbBlockTableRecord* btr, ZUB_CObjRecord* record) {
    auto* circle = dynamic_cast<ZUB_CCircleRecord*>(record);
    if (!ZUB_CHECK_AS(kSource, btr != nullptr && circle != nullptr)) return 0;
    auto entity = std::make_unique<AcDbCircle>(circle->centre, circle->normal, circle->radius);
    placeEntity(entity.get(), circle->layer, circle->color);
    return appendTo(btr, std::move(entity), __LINE__);
}

// Builds a simple, unfitted polyline that the caller owns, closed when the polygon has the closed
// flag. The two unnamed doubles have no effect on it; WritePoly3d fills them from the record's
// value pair.
AcDb3dPolyline* ZUB_CBlocksList::Make3dPolyline(const ACHAR* layer, const ACHAR* linetype, double /*unused1*/,
                                                double /*unused2*/, int color, ZUB_CPoly3D& poly) {
    AcGePoint3dArray points;
    if (!ZUB_CHECK_AS(kSource, zub::detail::poly3dPoints(poly, points))) return nullptr;
    auto entity = std::make_unique<AcDb3dPolyline>(AcDb::k3dSimplePoly, points,
                                                   (poly.GetPolyFlags() & kPolyClosed) ? Adesk::kTrue : Adesk::kFalse);
    entity->setColorIndex(static_cast<Adesk::UInt16>(entityColor(color)));
    ZUB_CHECK_AS(kSource, setEntityLayer(entity.get(), layer));
    if (linetype != nullptr && *linetype != 0) entity->setLinetype(linetype);
    return entity.release();
}

// Collects points and bulges in step, one bulge per vertex, and builds a polyline that the caller
// owns. The one width serves as both start and end width. A point that cannot be read gives null,
// while a bulge that cannot be read counts as 0, a straight segment.
AcDb2dPolyline* ZUB_CBlocksList::Make2dPolyline(const ACHAR* layer, const ACHAR* linetype, double elevation,
                                                double thickness, double width, int color, const ZUB_CPoly2D& poly) {
    AcGePoint3dArray points;
    AcGeDoubleArray bulges;
    bool anyBulge = false;
    for (int i = 0; i < poly.GetCount(); ++i) {
        AcGePoint3d point;
        if (!ZUB_CHECK_AS(kSource, poly.GetPointAt(i, point))) return nullptr;
        double bulge = 0.0;
        if (!poly.GetBulgeAt(i, bulge)) bulge = 0.0;
        // Bulges are signed, hence the absolute value. Bulges 0 and 0.000004 leave the flag false,
        // and the polyline is built without a bulge array; with 0, 0.000004 and -0.5 the flag is
        // set and all three are passed, the tiny one included.
        if (std::fabs(bulge) >= 1e-5) anyBulge = true;
        points.append(point);
        bulges.append(bulge);
    }
    auto entity = std::make_unique<AcDb2dPolyline>(AcDb::k2dSimplePoly, points, elevation,
                                                   poly.IsClosed() ? Adesk::kTrue : Adesk::kFalse, width, width,
                                                   anyBulge ? &bulges : nullptr);
    entity->setColorIndex(static_cast<Adesk::UInt16>(entityColor(color)));
    ZUB_CHECK_AS(kSource, setEntityLayer(entity.get(), layer));
    if (linetype != nullptr && *linetype != 0) entity->setLinetype(linetype);
    entity->setThickness(thickness);
    entity->setElevation(elevation);
    return entity.release();
}

int ZUB_CBlocksList::WriteSolid(AcDbBlockTableRecord* btr, ZUB_CObjRecord* record) {
    auto* solid = dynamic_cast<ZUB_CSolidRecord*>(record);
    if (!ZUB_CHECK_AS(kSource, btr != nullptr && solid != nullptr)) return 0;
    auto entity = std::make_unique<AcDbSolid>();
    // The corners are in the object system of the record's normal.
    AcGeMatrix3d toWorld;
    // For a normal along +Z the matrix stays the identity and the corners are used as they are.
    // Otherwise the normal must be set first, since getEcs derives the matrix from it.
    if (!solid->normal.isEqualTo(AcGeVector3d::kZAxis)) {
        entity->setNormal(solid->normal);
        entity->getEcs(toWorld);
    }
    // setPointAt expects world coordinates. With normal (0,0,-1) the object X axis is world -X and
    // the Y axis is world Y, so the corner (2,1,3) becomes (-2,1,-3).
    for (int i = 0; i < 4; ++i) entity->setPointAt(static_cast<Adesk::UInt16>(i), toWorld * solid->corner[i]);
    placeEntity(entity.get(), solid->layer, solid->color);
    return appendTo(btr, std::move(entity), __LINE__);
}
