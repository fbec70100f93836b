// The block table: block table records (block definitions, model and paper space) and their
// entities.
//
// A block table record owns its entities in the order they were appended. appendAcDbEntity
// requires the record open for write (eNotOpenForWrite) and in a database (eNotInDatabase); a
// new entity is added to the database (it stays open for write for the caller to close) and
// takes the database's current layer and line type when it has none; an entity owned by
// another record is refused (eAlreadyInDb). Erased entities stay in the list; the entity
// iterator skips them unless asked not to.
#pragma once

#include <cstdint>
#include <unordered_set>

#include "AcDbEntity.h"
#include "AcDbSymbolTable.h"

class AcDbBlockTable;
class AcDbBlockTableRecord;

class AcDbBlockTableIterator : public AcDbSymbolTableIterator {
    ACDB_DECLARE_TYPED_ITERATOR(AcDbBlockTableIterator, AcDbBlockTableRecord, AcDbBlockTable);
};

class AcDbBlockTable : public AcDbSymbolTable {
public:
    ACRX_DECLARE_MEMBERS(AcDbBlockTable);
    AcDbBlockTable();
    ~AcDbBlockTable() override;
    ACDB_DECLARE_TYPED_TABLE(AcDbBlockTable, AcDbBlockTableRecord, AcDbBlockTableIterator);
};

class AcDbBlockTableRecordIterator {
public:
    ~AcDbBlockTableRecordIterator() = default;

    void start(bool atBeginning = true, bool skipDeleted = true);
    bool done() const;
    void step(bool forward = true, bool skipDeleted = true);
    Acad::ErrorStatus getEntityId(AcDbObjectId& entityId) const;
    Acad::ErrorStatus getEntity(AcDbEntity*& pEntity, AcDb::OpenMode openMode = AcDb::kForRead,
                                bool openErasedEntity = false) const;
    AcDbBlockTableRecord* blockTableRecord() const { return m_record; }
    Acad::ErrorStatus seek(AcDbObjectId id);
    Acad::ErrorStatus seek(const AcDbEntity* pEntity);

private:
    friend class AcDbBlockTableRecord;
    AcDbBlockTableRecordIterator(const AcDbBlockTableRecord* record, std::vector<AcDbObjectId> ids,
                                 bool atBeginning, bool skipDeleted);
    void skipErased(bool forward);

    AcDbBlockTableRecord* m_record;   // not owned
    std::vector<AcDbObjectId> m_ids;   // a snapshot of the record's entities
    long long m_pos = 0;
};

class AcDbBlockTableRecord : public AcDbSymbolTableRecord {
public:
    ACRX_DECLARE_MEMBERS(AcDbBlockTableRecord);
    AcDbBlockTableRecord();
    ~AcDbBlockTableRecord() override;

    Acad::ErrorStatus appendAcDbEntity(AcDbEntity* pEntity);
    Acad::ErrorStatus appendAcDbEntity(AcDbObjectId& pOutputId, AcDbEntity* pEntity);
    // The caller deletes the iterator.
    Acad::ErrorStatus newIterator(AcDbBlockTableRecordIterator*& pIterator,
                                  bool atBeginning = true, bool skipDeleted = true) const;
    // The entity ids in order, erased ones included.
    const std::vector<AcDbObjectId>& entityIds() const;
    // How often the list changed other than by appending (an append undone, the list read
    // anew): while it stays, the list is the one seen before with entities appended, so a
    // watcher of the list need only look at its new end.
    std::uint64_t entityListEdits() const { return m_listEdits; }

    AcGePoint3d origin() const;
    Acad::ErrorStatus setOrigin(const AcGePoint3d& origin);
    Acad::ErrorStatus comments(ACHAR*& pString) const;
    Acad::ErrorStatus setComments(const ACHAR* pString);
    // The drawing file of an external reference; "" for other blocks.
    Acad::ErrorStatus pathName(ACHAR*& pPath) const;
    Acad::ErrorStatus setPathName(const ACHAR* pathStr);
    bool isFromExternalReference() const;
    bool isAnonymous() const;             // flag 1, or a name like "*U12"
    bool isLayout() const;                // "*Model_Space" and "*Paper_Space..."
    bool hasAttributeDefinitions() const; // an entity of class AcDbAttributeDefinition
    AcDbObjectId getLayoutId() const { return m_layoutId; }
    Acad::ErrorStatus setLayoutId(AcDbObjectId id);
    // The block references of this block, in the order the records heard of them (entity
    // classes report themselves when appended and erased).
    Acad::ErrorStatus getBlockReferenceIds(AcDbObjectIdArray& ids, bool bDirectOnly = true,
                                           bool bForceValidity = false) const;
    // For the block reference class: keep the list of references up to date.
    void addBlockReferenceId(AcDbObjectId id);
    void removeBlockReferenceId(AcDbObjectId id);

    // DWG: the record's fields, Point3d origin, String comments, String path, soft pointer
    // layout, Int32 count and the entity ids (hard ownership), Int32 count and the reference
    // ids (soft pointers). DXF: 100 "AcDbBlockTableRecord", 2 name, 340 layout.
    // Entities are filed on their own (in a DXF file, in the BLOCKS or ENTITIES section).
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
    // Undo of an append: the record keeps the appended id, not a copy of its whole list.
    Acad::ErrorStatus applyPartialUndo(AcDbDwgFiler* undoFiler, AcRxClass* classObj) override;

    // For file readers: appends an entity id already in the database (owner set to this
    // record) without the checks of appendAcDbEntity.
    void appendEntityIdRaw(AcDbObjectId id);

protected:
    Acad::ErrorStatus subErase(Adesk::Boolean erasing) override;

private:
    std::vector<AcDbObjectId> m_entities;
    std::uint64_t m_listEdits = 0;
    std::vector<AcDbObjectId> m_references;
    // The same ids as sets, for telling in constant time whether one is in the list.
    std::unordered_set<const AcDbStub*> m_entitySet;
    std::unordered_set<const AcDbStub*> m_referenceSet;
    AcGePoint3d m_origin;
    std::wstring m_comments;
    std::wstring m_pathName;
    AcDbObjectId m_layoutId;
};
