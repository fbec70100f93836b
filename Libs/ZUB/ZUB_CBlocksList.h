// ZUB_CBlocksList: the records of one block definition being filled by the block builder, in
// call order, with the block's name and the database that was the working database when the
// list was made. CreateBlock writes them as one new block table record named after the list.
//
// The list owns its records (deleted by RemoveAllRecords and by the destructor). Results: 1
// success, 0 failure; every failure is reported once to the internal-error log. Entities the
// writer appended before a failure are not removed again.
#pragma once

#include "AcDbObjectId.h"
#include "CString.h"
#include "collList.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

class AcDbBlockTableRecord;
class AcDbDatabase;
class AcDbPolyFaceMesh;
class ZUB_CArray3D;
class ZUB_CObjRecord;
struct C3D_FaceRecord;

class DORVAN18_EXPORT ZUB_CBlocksList : public CObList {
public:
    // An empty list for the name (null: ""), bound to the current working database.
    explicit ZUB_CBlocksList(const ACHAR* blockName = nullptr);
    ~ZUB_CBlocksList() override;

    ZUB_CBlocksList(const ZUB_CBlocksList&) = delete;
    ZUB_CBlocksList& operator=(const ZUB_CBlocksList&) = delete;

    // Takes the record over (appended at the tail); 0 for null.
    int AddRecord(ZUB_CObjRecord* record);
    // Deletes every record and empties the list; 1.
    int RemoveAllRecords();

    // Writes the block: an empty list gives 1 without creating anything; an empty name is
    // reported (0). Otherwise a new block table record named after the list receives one entity
    // per record in list order and is added to the block table; a block of the same name that
    // already exists keeps its definition. The first writer that fails ends the write with 0.
    int CreateBlock();
    // Adds the block table record to the block table of the list's database.
    int AddBlockToTable(AcDbBlockTableRecord* btr);
    // 1 and the id of the named block of the list's database; 0 when it is missing (quietly) or
    // on a failure (reported).
    int GetBlockId(const ACHAR* blockName, AcDbObjectId& id);

    // Writers: build the entity of one record and append it to the block table record.
    int WritePMesh(AcDbBlockTableRecord* btr, ZUB_CObjRecord* record);
    int WriteSolid(AcDbBlockTableRecord* btr, ZUB_CObjRecord* record);

    // A polyface mesh, not yet in any database, with the working database's defaults, the
    // layer and the colour; null when a point cannot be read or a vertex or face is refused.
    // The caller owns the result.
    static AcDbPolyFaceMesh* MakePolyFaceMesh(const ACHAR* layer, int color, int faceCount,
                                              const C3D_FaceRecord* faces, ZUB_CArray3D& points, int ucsFlag);

    const CString& GetBlockName() const { return m_blockName; }
    AcDbDatabase* GetDatabase() const { return m_database; }

private:
    CString m_blockName;
    AcDbDatabase* m_database = nullptr;  // not owned
};
