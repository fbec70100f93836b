#include "ZUB_CBlocksList.h"

#include <memory>

#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbPolyFaceMesh.h"
#include "AcDbSolid.h"
#include "PDB_Error.h"
#include "ZUB_CArray3D.h"
#include "ZUB_CObjRecord.h"
#include "ZUB_CPoint3D.h"
#include "ZUB_CPoly3D.h"
#include "ZubEntityWrite.h"
#include "ZubDocGuards.h"
#include "detail/ZubCheck.h"
#include "detail/ZubScopedObject.h"

using zub::detail::entityColor;
using zub::detail::setEntityLayer;

namespace {

constexpr const wchar_t* kSource = L"ZUB_CBlocksList";

using zub::detail::ScopedObject;

// Appends the entity to the block table record and closes it; on a refused append the entity
// is deleted (it never reached the database). 1 or 0 after a report.
int appendTo(AcDbBlockTableRecord* btr, std::unique_ptr<AcDbEntity> entity, int line) {
    if (btr->appendAcDbEntity(entity.get()) != Acad::eOk) {
        ZubInternalError(0, kSource, line);
        return 0;
    }
    entity.release()->close();
    return 1;
}

}  // namespace

ZUB_CBlocksList::ZUB_CBlocksList(const ACHAR* blockName)
    : CObList(10), m_blockName(blockName != nullptr ? blockName : L""), m_database(GetCurrentDataBase()) {}

ZUB_CBlocksList::~ZUB_CBlocksList() { RemoveAllRecords(); }

int ZUB_CBlocksList::AddRecord(ZUB_CObjRecord* record) {
    if (record == nullptr) return 0;
    AddTail(record);
    return 1;
}

int ZUB_CBlocksList::RemoveAllRecords() {
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) delete GetNext(pos);
    RemoveAll();
    return 1;
}

int ZUB_CBlocksList::CreateBlock() {
    if (IsEmpty()) return 1;
    if (!ZUB_CHECK_AS(kSource, !m_blockName.IsEmpty())) return 0;
    auto btr = std::make_unique<AcDbBlockTableRecord>();
    btr->setName(m_blockName);
    // The host appends entities only to a record that is in the database: the record is added
    // first. A block of the same name keeps its definition, and nothing is written.
    if (!AddBlockToTable(btr.get())) return 0;
    if (btr->objectId().isNull()) return 1;
    ScopedObject<AcDbBlockTableRecord> block(btr.release());

    int result = 1;
    for (POSITION pos = GetHeadPosition(); pos != nullptr && result;) {
        auto* record = static_cast<ZUB_CObjRecord*>(GetNext(pos));
        if (record == nullptr) continue;
        switch (record->type) {
            case ZUB_RECORD_PMESH: result = WritePMesh(block.get(), record); break;
            case ZUB_RECORD_SOLID: result = WriteSolid(block.get(), record); break;
            default: break;  // kinds without a writer are passed over
        }
        ZUB_CHECK_AS(kSource, result);
    }
    // A block that could not be written whole does not stay in the drawing.
    if (!result) block->erase();
    return result;
}

int ZUB_CBlocksList::AddBlockToTable(AcDbBlockTableRecord* btr) {
    if (!ZUB_CHECK_AS(kSource, m_database != nullptr && btr != nullptr)) return 0;
    AcDbBlockTable* raw = nullptr;
    if (!ZUB_CHECK_AS(kSource, m_database->getBlockTable(raw, AcDb::kForWrite) == Acad::eOk && raw != nullptr))
        return 0;
    ScopedObject<AcDbBlockTable> table(raw);
    const Acad::ErrorStatus es = table->add(btr);
    if (!ZUB_CHECK_AS(kSource, es == Acad::eOk || es == Acad::eDuplicateRecordName)) return 0;
    return 1;
}

int ZUB_CBlocksList::GetBlockId(const ACHAR* blockName, AcDbObjectId& id) {
    if (!ZUB_CHECK_AS(kSource, m_database != nullptr && blockName != nullptr && *blockName != 0)) return 0;
    AcDbBlockTable* raw = nullptr;
    if (!ZUB_CHECK_AS(kSource, m_database->getBlockTable(raw, AcDb::kForRead) == Acad::eOk && raw != nullptr)) return 0;
    ScopedObject<AcDbBlockTable> table(raw);
    if (!table->has(blockName)) return 0;
    if (!ZUB_CHECK_AS(kSource, table->getAt(blockName, id) == Acad::eOk)) return 0;
    return 1;
}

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
        if (!ZUB_CHECK_AS(kSource, !ucsFlag || zub::detail::transUcsToWcs(p, p))) return nullptr;
        auto vertex = std::make_unique<AcDbPolyFaceMeshVertex>(AcGePoint3d(p[0], p[1], p[2]));
        if (!ZUB_CHECK_AS(kSource, mesh->appendVertex(vertex.get()) == Acad::eOk)) return nullptr;
        vertex.release();  // the mesh owns it now
    }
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
    auto* mesh = dynamic_cast<ZUB_CPMeshRecord*>(record);
    if (!ZUB_CHECK_AS(kSource, btr != nullptr && mesh != nullptr)) return 0;
    std::unique_ptr<AcDbEntity> entity(MakePolyFaceMesh(mesh->layer, mesh->color, mesh->faceCount,
                                                        mesh->faces.data(), mesh->points, mesh->ucsFlag));
    if (!ZUB_CHECK_AS(kSource, entity != nullptr)) return 0;
    return appendTo(btr, std::move(entity), __LINE__);
}

int ZUB_CBlocksList::WriteSolid(AcDbBlockTableRecord* btr, ZUB_CObjRecord* record) {
    auto* solid = dynamic_cast<ZUB_CSolidRecord*>(record);
    if (!ZUB_CHECK_AS(kSource, btr != nullptr && solid != nullptr)) return 0;
    auto entity = std::make_unique<AcDbSolid>();
    // The corners are in the object system of the record's normal.
    AcGeMatrix3d toWorld;
    if (!solid->normal.isEqualTo(AcGeVector3d::kZAxis)) {
        entity->setNormal(solid->normal);
        entity->getEcs(toWorld);
    }
    for (int i = 0; i < 4; ++i) entity->setPointAt(static_cast<Adesk::UInt16>(i), toWorld * solid->corner[i]);
    ZUB_CHECK_AS(kSource, setEntityLayer(entity.get(), solid->layer));
    entity->setColorIndex(static_cast<Adesk::UInt16>(entityColor(solid->color)));
    return appendTo(btr, std::move(entity), __LINE__);
}
