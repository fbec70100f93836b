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

class AcDb2dPolyline;
class AcDb3dPolyline;
class AcDbBlockTableRecord;
class AcDbDatabase;
class AcDbPolyFaceMesh;
class ZUB_CArray3D;
class ZUB_CObjRecord;
class ZUB_CPoly2D;
class ZUB_CPoly3D;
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

    // Writers: build the entity of one record and append it to the block table record; 1, or 0
    // after a report (a null or mismatched record, an entity the host refuses). WriteInsert
    // passes over a reference to a block the list's database lacks (1, no report).
    int WriteInsert(AcDbBlockTableRecord* btr, ZUB_CObjRecord* record);
    int WriteLine(AcDbBlockTableRecord* btr, ZUB_CObjRecord* record);
    int WritePMesh(AcDbBlockTableRecord* btr, ZUB_CObjRecord* record);
    int WritePoly2d(AcDbBlockTableRecord* btr, ZUB_CObjRecord* record);
    // A polyline whose flag word marks a polyface mesh, or lacks the 3D polyline bit: 0.
    int WritePoly3d(AcDbBlockTableRecord* btr, ZUB_CObjRecord* record);
    int WriteFace(AcDbBlockTableRecord* btr, ZUB_CObjRecord* record);
    int WriteSolid(AcDbBlockTableRecord* btr, ZUB_CObjRecord* record);
    int WriteArc(AcDbBlockTableRecord* btr, ZUB_CObjRecord* record);
    int WriteCircle(AcDbBlockTableRecord* btr, ZUB_CObjRecord* record);

    // A polyface mesh, not yet in any database, with the working database's defaults, the
    // layer and the colour; null when a point cannot be read or a vertex or face is refused.
    // The caller owns the result.
    static AcDbPolyFaceMesh* MakePolyFaceMesh(const ACHAR* layer, int color, int faceCount,
                                              const C3D_FaceRecord* faces, ZUB_CArray3D& points, int ucsFlag);

    // A simple 3D polyline through the vertices of `poly`, closed when bit 1 of its flag word is
    // set, with colour (-1: by layer), layer and line type by name; the two doubles play no part.
    // Null after a report when a vertex cannot be read. The caller owns the result.
    static AcDb3dPolyline* Make3dPolyline(const ACHAR* layer, const ACHAR* linetype, double unused1,
                                          double unused2, int color, ZUB_CPoly3D& poly);
    // A simple 2D polyline through the vertices of `poly` at the elevation, closed as `poly` is,
    // with `width` as default start and end width and the bulges when any is 1e-5 or more in
    // absolute value; colour, layer, line type by name and thickness. Null after a report when a
    // vertex cannot be read. The caller owns the result.
    static AcDb2dPolyline* Make2dPolyline(const ACHAR* layer, const ACHAR* linetype, double elevation,
                                          double thickness, double width, int color, const ZUB_CPoly2D& poly);

    const CString& GetBlockName() const { return m_blockName; }
    AcDbDatabase* GetDatabase() const { return m_database; }

private:
    CString m_blockName;
    AcDbDatabase* m_database = nullptr;  // not owned
};
