// AcDbSortentsTable: the draw order of the entities of one block table record, kept in the
// record's extension dictionary under "ACAD_SORTENTS" (acdbGetSortentsTable).
//
// Each entity is drawn by its sort handle: its own handle unless the table gives it another.
// Moving entities re-deals the handles of all the record's entities, so that the table only
// lists the entities whose sort handle differs from their own; entities appended later have the
// highest handles and are drawn last, as in the host.
//
// Filing. DWG: object fields, soft pointer block, Int32 count, per pair soft pointer entity and
// handle. DXF (type SORTENTSTABLE): 100 "AcDbSortentsTable", 330 block, per pair 331 entity and 5
// sort handle.
#pragma once

#include <utility>
#include <vector>

#include "AcDbArrays.h"
#include "AcDbHandle.h"
#include "AcDbObject.h"

class AcDbBlockTableRecord;

class AcDbSortentsTable : public AcDbObject {
public:
    ACRX_DECLARE_MEMBERS(AcDbSortentsTable);
    AcDbSortentsTable();
    ~AcDbSortentsTable() override;

    AcDbObjectId blockId() const;
    Acad::ErrorStatus setBlockId(AcDbObjectId id);

    // The entities keep their order among themselves. eInvalidInput when one of them is not an
    // entity of the block; nothing changes then.
    Acad::ErrorStatus moveToBottom(const AcDbObjectIdArray& ids);
    Acad::ErrorStatus moveToTop(const AcDbObjectIdArray& ids);
    // The block's entities (erased ones left out) in drawing order, first drawn first.
    Acad::ErrorStatus getFullDrawOrder(AcDbObjectIdArray& ids, Adesk::UInt8 honorSortentsMask = 0) const;
    // The sort handle of an entity: the table's, else the entity's own.
    Acad::ErrorStatus getSortHandle(AcDbObjectId id, AcDbHandle& handle) const;

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;

private:
    std::vector<AcDbObjectId> blockEntities() const;
    Acad::ErrorStatus reorder(const AcDbObjectIdArray& ids, bool toBottom);

    AcDbObjectId m_blockId;
    std::vector<std::pair<AcDbObjectId, AcDbHandle>> m_pairs;   // entity, sort handle
};

// The draw-order table of the block record, opened in mode. createIfNecessary makes a missing
// one (the record open for write; else eNotOpenForWrite); eKeyNotFound when it is missing and
// not to be made.
Acad::ErrorStatus acdbGetSortentsTable(AcDbBlockTableRecord* block, AcDbSortentsTable*& pSortents,
                                       AcDb::OpenMode mode, bool createIfNecessary = false);
