// Copies between and within databases. Each operation runs the clone protocol of
// AcDbIdMapping.h over the caller's mapping (src/clone/CloneOperation.h) and answers:
//
// deepCloneObjects(ids, owner, idMap, deferXlation)   context kDcObjects
//   Clones the objects (primary) and what they own into owner, within this database: the
//   owner and every object must be in one database (eWrongDatabase), none may be null
//   (eNullObjectId). The owner is opened for write for the call, or used as it is when the
//   caller holds it open for write; a caller holding it open for read must be its only reader.
//   Pointers to objects that were not cloned keep pointing to the originals.
// wblockCloneObjects(ids, owner, idMap, drc, deferXlation)   context kDcWblkObjects
//   Clones the objects into owner, an object of another database (eWrongDatabase within one),
//   with their hard references (layers, line types, text styles, blocks, ...); symbol-table
//   records and dictionary entries whose names are taken follow drc (src/clone/Placement.h).
//   Soft pointers to objects that were not cloned become null.
// insert(blockId, name, pDb, preserveSourceDatabase)   context kDcInsert, kDrcIgnore
//   Makes a new block named name (origin: pDb's INSBASE) of the live entities of pDb's model
//   space, with the records they use merged by name (existing ones win) and the blocks their
//   references name. A name held already gives eDuplicateRecordName, pDb null
//   eNullObjectPointer, pDb this database or an empty name eInvalidInput. pDb is never changed
//   (preserveSourceDatabase is accepted and has no further effect).
// insert(xform, pDb, preserveSourceDatabase)   context kDcInsertCopy, kDrcIgnore
//   The same into this model space, each copied entity transformed by xform once its ids are
//   translated (an entity that cannot be transformed fails the operation).
// wblock(pOutputDb, ids, basePoint)   context kDcWblock, kDrcIgnore
//   A new database (default drawing, no document) holding the objects: entities in its model
//   space, other objects with their owners' counterparts; INSBASE is basePoint. The caller
//   deletes it. On failure pOutputDb is null.
//
// A failed step aborts the operation: its clones are erased (src/clone/CloneEngine.h) and the
// step's status is returned; a block made by insert is erased with them.
#include "AcDbDatabase.h"

#include <memory>
#include <optional>

#include "AcDbBlockTable.h"
#include "AcDbIdMapping.h"
#include "AcGeMatrix3d.h"
#include "clone/CloneOperation.h"
#include "clone/ObjectAccess.h"
#include "core/Store.h"

using acdbclone::CloneKind;
using acdbclone::CloneOperation;
using acdbclone::OuterEvents;
using acdbclone::ReadAccess;
using acdbclone::WriteAccess;

namespace {

// The owner of a clone operation, held for the operation's cloning phase: for write, or for
// read when the caller holds it open for read (placing a clone then upgrades it).
class OwnerHold {
public:
    explicit OwnerHold(AcDbObjectId id) {
        m_write.emplace(id);
        if (m_write->status() != Acad::eWasOpenForRead) return;
        m_write.reset();
        m_read.emplace(id);
    }
    Acad::ErrorStatus status() const { return m_write ? m_write->status() : m_read->status(); }
    AcDbObject* get() const { return m_write ? m_write->get() : m_read->get(); }

private:
    std::optional<WriteAccess> m_write;
    std::optional<ReadAccess> m_read;
};

// A block table that could not be had: its open status, or the wrong class.
Acad::ErrorStatus notABlockTable(Acad::ErrorStatus openStatus) {
    return openStatus != Acad::eOk ? openStatus : Acad::eNotThatKindOfClass;
}

// All ids non-null and of db.
Acad::ErrorStatus checkIds(const AcDbObjectIdArray& ids, const AcDbDatabase* db) {
    for (int i = 0; i < ids.length(); ++i) {
        if (ids[i].isNull()) return Acad::eNullObjectId;
        if (ids[i].database() != db) return Acad::eWrongDatabase;
    }
    return Acad::eOk;
}

// The live entities of pDb's model space, in order.
AcDbObjectIdArray modelSpaceEntities(AcDbDatabase* pDb) {
    AcDbObjectIdArray ids;
    ReadAccess space(pDb->modelSpaceId());
    const auto* block = AcDbBlockTableRecord::cast(space.get());
    if (block == nullptr) return ids;
    for (AcDbObjectId id : block->entityIds())
        if (id.isValid() && !id.isErased()) ids.append(id);
    return ids;
}

// The cloning phase of deepCloneObjects and wblockCloneObjects, then the end of the operation:
// each object cloned (primary) into owner, which is held for the phase; the first failure
// aborts the operation. Translation follows at once or is deferred (deferXlation).
Acad::ErrorStatus clonePrimariesInto(CloneOperation& op, const AcDbObjectIdArray& ids, AcDbObjectId owner,
                                     bool deferXlation) {
    {
        OwnerHold ownerObj(owner);
        if (ownerObj.status() != Acad::eOk) return op.abort(ownerObj.status());
        for (int i = 0; i < ids.length(); ++i) {
            if (Acad::ErrorStatus es = op.clonePrimary(ids[i], ownerObj.get()); es != Acad::eOk)
                return op.abort(es);
        }
    }
    return op.finish(deferXlation);
}

// Clones pDb's model space entities into owner (an insert's cloning phase).
Acad::ErrorStatus cloneModelSpace(CloneOperation& op, AcDbDatabase* pDb, AcDbObject* owner) {
    const AcDbObjectIdArray ids = modelSpaceEntities(pDb);
    for (int i = 0; i < ids.length(); ++i) {
        if (Acad::ErrorStatus es = op.clonePrimary(ids[i], owner); es != Acad::eOk) return es;
    }
    return Acad::eOk;
}

}  // namespace

Acad::ErrorStatus AcDbDatabase::deepCloneObjects(AcDbObjectIdArray& objectIds, AcDbObjectId& owner,
                                                 AcDbIdMapping& idMap, bool deferXlation) {
    if (owner.isNull()) return Acad::eNullObjectId;
    AcDbDatabase* db = owner.database();
    Acad::ErrorStatus es = checkIds(objectIds, db);
    if (es != Acad::eOk) return es;
    CloneOperation op(idMap, CloneKind::kDeep);
    es = op.begin(db, db, AcDb::kDcObjects, AcDb::kDrcNotApplicable, OuterEvents::kNone);
    if (es != Acad::eOk) return es;
    return clonePrimariesInto(op, objectIds, owner, deferXlation);
}

Acad::ErrorStatus AcDbDatabase::wblockCloneObjects(AcDbObjectIdArray& objectIds, AcDbObjectId& owner,
                                                   AcDbIdMapping& idMap, AcDb::DuplicateRecordCloning drc,
                                                   bool deferXlation) {
    if (owner.isNull()) return Acad::eNullObjectId;
    AcDbDatabase* dest = owner.database();
    AcDbDatabase* orig = objectIds.isEmpty() ? this : objectIds[0].database();
    Acad::ErrorStatus es = checkIds(objectIds, orig);
    if (es != Acad::eOk) return es;
    if (orig == dest || dest == nullptr) return Acad::eWrongDatabase;
    CloneOperation op(idMap, CloneKind::kWblock);
    es = op.begin(orig, dest, AcDb::kDcWblkObjects, drc, OuterEvents::kWblock);
    if (es != Acad::eOk) return es;
    return clonePrimariesInto(op, objectIds, owner, deferXlation);
}

Acad::ErrorStatus AcDbDatabase::insert(AcDbObjectId& blockId, const ACHAR* pBlockName, AcDbDatabase* pDb,
                                       bool) {
    blockId.setNull();
    if (pDb == nullptr) return Acad::eNullObjectPointer;
    if (pDb == this || pBlockName == nullptr || *pBlockName == 0) return Acad::eInvalidInput;
    {
        ReadAccess table(blockTableId());
        const auto* blocks = AcDbBlockTable::cast(table.get());
        if (blocks == nullptr) return notABlockTable(table.status());
        if (blocks->has(pBlockName)) return Acad::eDuplicateRecordName;
    }
    AcDbIdMapping idMap;
    CloneOperation op(idMap, CloneKind::kDeep);
    Acad::ErrorStatus es =
        op.begin(pDb, this, AcDb::kDcInsert, AcDb::kDrcIgnore, OuterEvents::kInsert, pBlockName);
    if (es != Acad::eOk) return es;

    // The new block, and the source's model space mapped onto it.
    AcDbObjectId newId;
    {
        WriteAccess table(blockTableId());
        auto* blocks = AcDbBlockTable::cast(table.get());
        if (blocks == nullptr) return op.abort(notABlockTable(table.status()));
        auto record = std::make_unique<AcDbBlockTableRecord>();
        es = record->setName(pBlockName);
        if (es == Acad::eOk) es = record->setOrigin(pDb->insbase());
        if (es == Acad::eOk) es = blocks->add(newId, record.get());
        if (es != Acad::eOk) return op.abort(es);
        record.release()->close();
    }
    idMap.assign(AcDbIdPair(pDb->modelSpaceId(), newId, false, false, true));
    {
        WriteAccess block(newId);
        es = block.status();
        if (es == Acad::eOk) es = cloneModelSpace(op, pDb, block.get());
    }
    es = es == Acad::eOk ? op.finish(false) : op.abort(es);
    if (es != Acad::eOk) {
        WriteAccess block(newId);
        if (block.status() == Acad::eOk && !block->isErased()) block->erase();
        return es;
    }
    blockId = newId;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::insert(const AcGeMatrix3d& xform, AcDbDatabase* pDb, bool) {
    if (pDb == nullptr) return Acad::eNullObjectPointer;
    if (pDb == this) return Acad::eInvalidInput;
    AcDbIdMapping idMap;
    CloneOperation op(idMap, CloneKind::kDeep);
    Acad::ErrorStatus es = op.begin(pDb, this, AcDb::kDcInsertCopy, AcDb::kDrcIgnore, OuterEvents::kInsert);
    if (es != Acad::eOk) return es;
    {
        WriteAccess space(modelSpaceId());
        es = space.status();
        if (es == Acad::eOk) es = cloneModelSpace(op, pDb, space.get());
    }
    if (es != Acad::eOk) return op.abort(es);
    // Once the ids are the copies' own, the entities (and their parts with them) move.
    return op.finish(false, [&idMap, &xform]() {
        AcDbIdMappingIter it(idMap);
        for (it.start(); !it.done(); it.next()) {
            AcDbIdPair pair;
            it.getMap(pair);
            if (!pair.isPrimary() || !pair.isCloned()) continue;
            WriteAccess obj(pair.value());
            auto* entity = AcDbEntity::cast(obj.get());
            if (entity == nullptr) continue;
            if (Acad::ErrorStatus moved = entity->transformBy(xform); moved != Acad::eOk) return moved;
        }
        return Acad::eOk;
    });
}

Acad::ErrorStatus AcDbDatabase::wblock(AcDbDatabase*& pOutputDb, const AcDbObjectIdArray& outObjIds,
                                       const AcGePoint3d& basePoint) {
    pOutputDb = nullptr;
    Acad::ErrorStatus es = checkIds(outObjIds, this);
    if (es != Acad::eOk) return es;
    auto out = std::make_unique<AcDbDatabase>(true, true);
    AcDbIdMapping idMap;
    CloneOperation op(idMap, CloneKind::kWblock);
    es = op.begin(this, out.get(), AcDb::kDcWblock, AcDb::kDrcIgnore, OuterEvents::kWblock);
    if (es != Acad::eOk) return es;
    {
        WriteAccess space(out->modelSpaceId());
        if (space.status() != Acad::eOk) return op.abort(space.status());
        for (int i = 0; i < outObjIds.length(); ++i) {
            const bool entity = AcDbEntity::cast(acdbcore::Store::peek(outObjIds[i])) != nullptr;
            AcRxObject* owner = entity ? static_cast<AcRxObject*>(space.get())
                                       : static_cast<AcRxObject*>(out.get());
            es = op.clonePrimary(outObjIds[i], owner);
            if (es != Acad::eOk) return op.abort(es);
        }
    }
    es = op.finish(false);
    if (es == Acad::eOk) es = out->setInsbase(basePoint);
    if (es != Acad::eOk) return es;
    pOutputDb = out.release();
    return Acad::eOk;
}
