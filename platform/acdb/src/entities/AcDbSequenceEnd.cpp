// SEQEND, the part iterator and the complex-entity protocol for file readers and writers.
// SEQEND files the entity fields only (DWG and DXF).
#include "AcDbSequenceEnd.h"

#include <cwchar>

#include "AcDb2dPolyline.h"
#include "AcDb3dPolyline.h"
#include "AcDbAttribute.h"
#include "AcDbBlockReference.h"
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbPolyFaceMesh.h"
#include "AcDbRotatedDimension.h"
#include "core/Store.h"
#include "entities/detail/ent_util.h"
#include "entities/detail/parts.h"
#include "rxdict.h"

using namespace acdbents;

// Ties the class to the DXF name SEQEND; AcDbObjectIterator below is registered without a way to
// create it by class.
ACRX_DXF_DEFINE_MEMBERS(AcDbSequenceEnd, AcDbEntity, 0, 0, 0, SEQEND, ObjectDBX Classes)
ACRX_NO_CONS_DEFINE_MEMBERS(AcDbObjectIterator, AcRxObject)

AcDbSequenceEnd::AcDbSequenceEnd() = default;
AcDbSequenceEnd::~AcDbSequenceEnd() = default;

Acad::ErrorStatus AcDbSequenceEnd::dwgInFields(AcDbDwgFiler* pFiler) { return AcDbEntity::dwgInFields(pFiler); }
Acad::ErrorStatus AcDbSequenceEnd::dwgOutFields(AcDbDwgFiler* pFiler) const { return AcDbEntity::dwgOutFields(pFiler); }
Acad::ErrorStatus AcDbSequenceEnd::dxfOutFields(AcDbDxfFiler* pFiler) const { return AcDbEntity::dxfOutFields(pFiler); }

Acad::ErrorStatus AcDbSequenceEnd::dxfInFields(AcDbDxfFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(pFiler); es != Acad::eOk) return es;
    // There are no groups of its own to take, so the handler turns down whatever it is offered.
    return readGroups(pFiler, this, [](const resbuf&) { return false; });
}

// ---- AcDbObjectIterator ------------------------------------------------------------------------

AcDbObjectIterator::AcDbObjectIterator(std::vector<Entry> entries) : m_entries(std::move(entries)) { start(); }
AcDbObjectIterator::~AcDbObjectIterator() = default;

// The position is signed so that stepping back from the first entry can give -1, which counts as
// done just like running past the end. An empty list is done from the start.
bool AcDbObjectIterator::done() const {
    return m_pos < 0 || m_pos >= static_cast<long long>(m_entries.size());
}

void AcDbObjectIterator::skipErased(bool backwards) {
    while (!done()) {
        const Entry& e = m_entries[static_cast<std::size_t>(m_pos)];
        // An entry that holds an entity pointer is a stopping place whatever its state; only
        // entries known by id alone are skipped when erased.
        if (e.entity != nullptr || !e.id.isErased()) return;
        m_pos += backwards ? -1 : 1;
    }
}

void AcDbObjectIterator::start(bool atEnd, bool skipDeleted) {
    // From the end, an empty list gives -1. Erased entries are then skipped in the direction of
    // travel, so the first stop is a usable one or the iterator is done.
    m_pos = atEnd ? static_cast<long long>(m_entries.size()) - 1 : 0;
    if (skipDeleted) skipErased(atEnd);
}

void AcDbObjectIterator::step(bool backwards, bool skipDeleted) {
    // Once it has run off either end the iterator does not move; start or setPosition brings it
    // back.
    if (done()) return;
    m_pos += backwards ? -1 : 1;
    if (skipDeleted) skipErased(backwards);
}

AcDbEntity* AcDbObjectIterator::entity() {
    // Entries known by id alone give null here, and callers have to go through objectId.
    return done() ? nullptr : m_entries[static_cast<std::size_t>(m_pos)].entity;
}

AcDbObjectId AcDbObjectIterator::objectId() {
    return done() ? AcDbObjectId() : m_entries[static_cast<std::size_t>(m_pos)].id;
}

// Matches the same pointer or the same id. Null ids are excluded, otherwise two entities outside a
// database would pass for the same one. Without a match the position stays as it was.
void AcDbObjectIterator::setPosition(AcDbEntity* pEnt) {
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].entity == pEnt || (!m_entries[i].id.isNull() && pEnt != nullptr &&
                                            m_entries[i].id == pEnt->objectId())) {
            m_pos = static_cast<long long>(i);
            return;
        }
}

void AcDbObjectIterator::setPosition(AcDbObjectId id) {
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].id == id) {
            m_pos = static_cast<long long>(i);
            return;
        }
}

// ---- The complex-entity protocol ----------------------------------------------------------------

namespace {

// Returns the part list for the four owner kinds, or null for other entities. The list is writable
// even though the entity is const, which acdbAppendComplexEntityPartRaw makes use of.
PartList* partsOf(const AcDbEntity* ent) {
    if (const auto* p = AcDb2dPolyline::cast(ent)) return &p->parts();
    if (const auto* p = AcDb3dPolyline::cast(ent)) return &p->parts();
    if (const auto* p = AcDbPolyFaceMesh::cast(ent)) return &p->parts();
    if (const auto* p = AcDbBlockReference::cast(ent)) return &p->parts();
    return nullptr;
}

// Bits of DXF group 70. The same names serve for POLYLINE and VERTEX records, and bit 64 leads to
// different classes in the two.
enum VertexFlag { k3dVertex = 32, kMeshVertex = 64, kPolyface = 128, kSplineFrame = 16, kPolyline3d = 8 };

}  // namespace

bool acdbIsComplexEntity(const AcDbEntity* pEnt) { return partsOf(pEnt) != nullptr; }

Acad::ErrorStatus acdbGetComplexEntityParts(const AcDbEntity* pOwner, AcDbObjectIdArray& partIds,
                                            AcDbObjectId& seqendId) {
    const PartList* parts = partsOf(pOwner);
    if (parts == nullptr) return Acad::eNotApplicable;
    // The caller's array is replaced, not extended; for an entity that is not complex both outputs
    // stay untouched.
    partIds.removeAll();
    for (AcDbObjectId id : parts->ids) partIds.append(id);
    seqendId = parts->seqend;
    return Acad::eOk;
}

Acad::ErrorStatus acdbAppendComplexEntityPartRaw(AcDbEntity* pOwner, AcDbObjectId partId) {
    PartList* parts = partsOf(pOwner);
    if (parts == nullptr) return Acad::eNotApplicable;
    const AcDbObject* part = acdbcore::Store::peek(partId);
    // The part must already be in the store, because its class decides where it goes.
    if (part == nullptr) return Acad::eInvalidInput;
    if (AcDbSequenceEnd::cast(part) != nullptr) {
        // The sequence end has a slot of its own and does not appear among the part ids.
        parts->setSeqendRaw(pOwner, partId);
        return Acad::eOk;
    }
    bool fits = false, leading = false;
    if (AcDb2dPolyline::cast(pOwner) != nullptr) fits = AcDb2dVertex::cast(part) != nullptr;
    else if (AcDb3dPolyline::cast(pOwner) != nullptr) fits = AcDb3dPolylineVertex::cast(part) != nullptr;
    else if (AcDbBlockReference::cast(pOwner) != nullptr) fits = AcDbAttribute::cast(part) != nullptr;
    else if (AcDbPolyFaceMesh::cast(pOwner) != nullptr) {
        // A polyface mesh takes two kinds of part; the flag tells appendRaw the vertices from the
        // face records.
        leading = AcDbPolyFaceMeshVertex::cast(part) != nullptr;
        fits = leading || AcDbFaceRecord::cast(part) != nullptr;
    }
    if (!fits) return Acad::eNotApplicable;
    parts->appendRaw(pOwner, partId, leading);
    return Acad::eOk;
}

AcRxClass* acdbClassForDxfRecord(const ACHAR* dxfName, int flags70, const AcDbEntity* pOwner) {
    if (dxfName == nullptr) return nullptr;
    if (std::wcscmp(dxfName, L"POLYLINE") == 0) {
        // The mesh bit is tested first: 64 gives a polyface mesh, 8 or 16 a 3d polyline, and 1 or
        // 0 a 2d polyline.
        if (flags70 & kMeshVertex) return AcDbPolyFaceMesh::desc();
        if (flags70 & (kPolyline3d | kSplineFrame)) return AcDb3dPolyline::desc();
        return AcDb2dPolyline::desc();
    }
    if (std::wcscmp(dxfName, L"VERTEX") == 0) {
        // This test must come before the next one, since a mesh vertex carries 128 + 64 = 192 and
        // bit 64 alone would make it a 3d polyline vertex. Plain 128 is a face record.
        if (flags70 & kPolyface) return (flags70 & kMeshVertex) ? AcDbPolyFaceMeshVertex::desc() : AcDbFaceRecord::desc();
        if (flags70 & (k3dVertex | kMeshVertex)) return AcDb3dPolylineVertex::desc();
        // Flags of 0 do not tell the kind of vertex, so the owner decides; with no owner that fits
        // it is a 2d vertex.
        if (AcDb3dPolyline::cast(pOwner) != nullptr) return AcDb3dPolylineVertex::desc();
        if (AcDbPolyFaceMesh::cast(pOwner) != nullptr) return AcDbPolyFaceMeshVertex::desc();
        return AcDb2dVertex::desc();
    }
    // Only the rotated (and horizontal and vertical) kind of dimension is known here.
    if (std::wcscmp(dxfName, L"DIMENSION") == 0) return (flags70 & 0x0F) == 0 ? AcDbRotatedDimension::desc() : nullptr;
    // Other names map to one class whatever their flags. For a dimension the low four bits hold
    // the type: 160 & 15 = 0 is a rotated one, while 1 gives null.
    return acrxFindClassByDxfName(dxfName);
}
