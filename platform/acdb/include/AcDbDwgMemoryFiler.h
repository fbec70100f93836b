// AcDbDwgMemoryFiler: the DWG filer over a byte stream in memory, for undo, copies, deep and
// wblock clones, and objects whose data has no DXF form (DXF group 310 chunks).
//
// Byte format (little-endian), stable: each item is a one-byte tag and its payload.
//    1 Int8 (1)      2 UInt8 (1)     3 Int16 (2)     4 UInt16 (2)    5 Int32 (4)
//    6 UInt32 (4)    7 Int64 (8)     8 UInt64 (8)    9 Boolean (1: 0 or 1)
//   10 Double (8)   11 Point2d (16) 12 Point3d (24) 13 Vector2d (16) 14 Vector3d (24)
//   15 Scale3d (24) 16 String (UInt32 byte count, UTF-8 bytes)
//   17 Bytes (UInt64 count, bytes)  18 BChunk (Int16 count, bytes)  19 Handle (8)
//   20 soft pointer id, 21 hard pointer id, 22 soft ownership id, 23 hard ownership id:
//      UInt64 handle (0 for null), UInt64 session number of the id's database (0 for null)
//   24 Address (8, meaningful within the process only)
// A read checks the tag: an item of another type sets eFilerError (the four id tags read as
// any id kind). Reading beyond the end sets eEndOfFile.
//
// Ids. Within the process an id is found again by handle and database session number. In a
// filer of type kFileFiler ids are resolved by handle in the filer's database, with stubs made
// for handles not seen yet (forward references).
//
// While writing, the filer lists the ids it was given per reference kind (ownedIds: soft and
// hard ownership; hardReferences: hard pointer and hard ownership), as deep and wblock clones
// need them. A filer of type kIdFiler is only for these lists: what is written to it keeps no
// bytes (tell() still counts them).
//
// For tests, failAtItem(n, status) makes the n-th item read or written (counted from 0 since
// construction or the last rewind) fail with status.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "AcDbArrays.h"
#include "AcDbDwgFiler.h"

namespace acdbcore {
class ByteStream;
}

class AcDbDwgMemoryFiler : public AcDbDwgFiler {
public:
    ACRX_DECLARE_MEMBERS(AcDbDwgMemoryFiler);
    explicit AcDbDwgMemoryFiler(AcDb::FilerType type = AcDb::kCopyFiler,
                                AcDbDatabase* pDb = nullptr);
    ~AcDbDwgMemoryFiler() override;

    // Back to the first byte for reading; the status and the item count are reset too.
    void rewind();
    // Empties the stream.
    void clear();
    const std::vector<std::uint8_t>& bytes() const;
    void setBytes(std::vector<std::uint8_t> bytes);
    void setFilerType(AcDb::FilerType type);
    void setDatabase(AcDbDatabase* pDb);
    int itemCount() const;
    void failAtItem(int itemIndex, Acad::ErrorStatus es = Acad::eFilerError);

    const AcDbObjectIdArray& ownedIds() const;
    const AcDbObjectIdArray& hardReferences() const;
    void clearReferences();

    Acad::ErrorStatus filerStatus() const override;
    AcDb::FilerType filerType() const override;
    void setFilerStatus(Acad::ErrorStatus es) override;
    void resetFilerStatus() override;
    AcDbDatabase* database() const override;

    Acad::ErrorStatus readHardOwnershipId(AcDbHardOwnershipId* pVal) override;
    Acad::ErrorStatus writeHardOwnershipId(const AcDbHardOwnershipId& val) override;
    Acad::ErrorStatus readSoftOwnershipId(AcDbSoftOwnershipId* pVal) override;
    Acad::ErrorStatus writeSoftOwnershipId(const AcDbSoftOwnershipId& val) override;
    Acad::ErrorStatus readHardPointerId(AcDbHardPointerId* pVal) override;
    Acad::ErrorStatus writeHardPointerId(const AcDbHardPointerId& val) override;
    Acad::ErrorStatus readSoftPointerId(AcDbSoftPointerId* pVal) override;
    Acad::ErrorStatus writeSoftPointerId(const AcDbSoftPointerId& val) override;
    Acad::ErrorStatus readInt8(Adesk::Int8* pVal) override;
    Acad::ErrorStatus writeInt8(Adesk::Int8 val) override;
    Acad::ErrorStatus readString(ACHAR** pVal) override;
    Acad::ErrorStatus writeString(const ACHAR* pVal) override;
    Acad::ErrorStatus readString(std::wstring& val) override;
    Acad::ErrorStatus writeString(const std::wstring& val) override;
    Acad::ErrorStatus readBChunk(ads_binary* pVal) override;
    Acad::ErrorStatus writeBChunk(const ads_binary& val) override;
    Acad::ErrorStatus readAcDbHandle(AcDbHandle* pVal) override;
    Acad::ErrorStatus writeAcDbHandle(const AcDbHandle& val) override;
    Acad::ErrorStatus readInt64(Adesk::Int64* pVal) override;
    Acad::ErrorStatus writeInt64(Adesk::Int64 val) override;
    Acad::ErrorStatus readInt32(Adesk::Int32* pVal) override;
    Acad::ErrorStatus writeInt32(Adesk::Int32 val) override;
    Acad::ErrorStatus readInt16(Adesk::Int16* pVal) override;
    Acad::ErrorStatus writeInt16(Adesk::Int16 val) override;
    Acad::ErrorStatus readUInt64(Adesk::UInt64* pVal) override;
    Acad::ErrorStatus writeUInt64(Adesk::UInt64 val) override;
    Acad::ErrorStatus readUInt32(Adesk::UInt32* pVal) override;
    Acad::ErrorStatus writeUInt32(Adesk::UInt32 val) override;
    Acad::ErrorStatus readUInt16(Adesk::UInt16* pVal) override;
    Acad::ErrorStatus writeUInt16(Adesk::UInt16 val) override;
    Acad::ErrorStatus readUInt8(Adesk::UInt8* pVal) override;
    Acad::ErrorStatus writeUInt8(Adesk::UInt8 val) override;
    Acad::ErrorStatus readBoolean(Adesk::Boolean* pVal) override;
    Acad::ErrorStatus writeBoolean(Adesk::Boolean val) override;
    Acad::ErrorStatus readDouble(double* pVal) override;
    Acad::ErrorStatus writeDouble(double val) override;
    Acad::ErrorStatus readPoint2d(AcGePoint2d* pVal) override;
    Acad::ErrorStatus writePoint2d(const AcGePoint2d& val) override;
    Acad::ErrorStatus readPoint3d(AcGePoint3d* pVal) override;
    Acad::ErrorStatus writePoint3d(const AcGePoint3d& val) override;
    Acad::ErrorStatus readVector2d(AcGeVector2d* pVal) override;
    Acad::ErrorStatus writeVector2d(const AcGeVector2d& val) override;
    Acad::ErrorStatus readVector3d(AcGeVector3d* pVal) override;
    Acad::ErrorStatus writeVector3d(const AcGeVector3d& val) override;
    Acad::ErrorStatus readScale3d(AcGeScale3d* pVal) override;
    Acad::ErrorStatus writeScale3d(const AcGeScale3d& val) override;
    Acad::ErrorStatus readBytes(void* pDest, Adesk::UIntPtr nBytes) override;
    Acad::ErrorStatus writeBytes(const void* pSrc, Adesk::UIntPtr nBytes) override;
    Acad::ErrorStatus readAddress(void** pVal) override;
    Acad::ErrorStatus writeAddress(const void* pVal) override;
    Acad::ErrorStatus seek(Adesk::Int64 nOffset, int nMethod) override;
    Adesk::Int64 tell() const override;

private:
    bool beginItem();                          // false when the filer must not go on
    Acad::ErrorStatus readId(AcDbObjectId& id);
    Acad::ErrorStatus writeId(const AcDbObjectId& id, int tag);

    std::unique_ptr<acdbcore::ByteStream> m_stream;
    AcDb::FilerType m_type;
    AcDbDatabase* m_db;                        // not owned
    Acad::ErrorStatus m_status = Acad::eOk;
    int m_items = 0;
    int m_failAt = -1;
    Acad::ErrorStatus m_failStatus = Acad::eFilerError;
    AcDbObjectIdArray m_owned;
    AcDbObjectIdArray m_hard;
};
