// AcDbDwgFiler: the positional binary filer of dwgInFields/dwgOutFields.
//
// Objects write their fields as a sequence of typed items and read them back in the same order.
// The same protocol serves files, undo, copies and clones (filerType tells which). Every read and
// write returns the filer's status after the item: once a filer has failed (filerStatus() is not
// eOk) further items are neither read nor written, reads leave their output untouched, and every
// call returns that status until resetFilerStatus().
//
// Strings read with readString(ACHAR**) are malloc'ed copies for the caller to free (free or
// acutDelString). Binary chunks read with readBChunk are malloc'ed likewise.
#pragma once

#include <string>

#include "AcDbHandle.h"
#include "AcDbObjectId.h"
#include "AcGePoint2d.h"
#include "AcGePoint3d.h"
#include "AcGeScale3d.h"
#include "AcGeVector2d.h"
#include "AcGeVector3d.h"
#include "acadstrc.h"
#include "acdb.h"
#include "adsdef.h"
#include "rxobject.h"

// Defines the abstract interface through which objects stream their fields, so that one
// dwgInFields/dwgOutFields pair can serve every kind of filer. A derived filer supplies the pure
// virtual typed reads and writes, together with the status, the database and the stream position;
// no data is held here. The inline item forms and the bool forms only forward to those virtuals,
// so a derived class implements each item once. Because items are positional, the reading code
// must mirror the writing code in type, order and count.
class AcDbDatabase;

class AcDbDwgFiler : public AcRxObject {
public:
    ACRX_DECLARE_MEMBERS(AcDbDwgFiler);
    ~AcDbDwgFiler() override = default;

    // Since a failure sticks, a caller may run a whole series of items and test filerStatus() once
    // at the end, instead of after each call.
    virtual Acad::ErrorStatus filerStatus() const = 0;
    virtual AcDb::FilerType filerType() const = 0;
    // Lets the code that reads an object report bad data itself: after setting, say,
    // eInvalidInput, the items that follow are skipped and return that same status.
    virtual void setFilerStatus(Acad::ErrorStatus es) = 0;
    virtual void resetFilerStatus() = 0;
    // The database the filed objects belong to (ids are resolved in it); may be null.
    virtual AcDbDatabase* database() const = 0;

    // The four id kinds state how the referring object relates to the target: it owns it or merely
    // points to it, in hard or soft form. An id must be read back with the kind it was written
    // with. A container whose kind varies, such as AcDbDictionary, chooses between the ownership
    // calls.
    virtual Acad::ErrorStatus readHardOwnershipId(AcDbHardOwnershipId* pVal) = 0;
    virtual Acad::ErrorStatus writeHardOwnershipId(const AcDbHardOwnershipId& val) = 0;
    virtual Acad::ErrorStatus readSoftOwnershipId(AcDbSoftOwnershipId* pVal) = 0;
    virtual Acad::ErrorStatus writeSoftOwnershipId(const AcDbSoftOwnershipId& val) = 0;
    virtual Acad::ErrorStatus readHardPointerId(AcDbHardPointerId* pVal) = 0;
    virtual Acad::ErrorStatus writeHardPointerId(const AcDbHardPointerId& val) = 0;
    virtual Acad::ErrorStatus readSoftPointerId(AcDbSoftPointerId* pVal) = 0;
    virtual Acad::ErrorStatus writeSoftPointerId(const AcDbSoftPointerId& val) = 0;

    virtual Acad::ErrorStatus readInt8(Adesk::Int8* pVal) = 0;
    virtual Acad::ErrorStatus writeInt8(Adesk::Int8 val) = 0;
    // A failed read leaves *pVal as it was, so set the pointer to null beforehand; otherwise the
    // later free would act on an uninitialised value.
    virtual Acad::ErrorStatus readString(ACHAR** pVal) = 0;
    virtual Acad::ErrorStatus writeString(const ACHAR* pVal) = 0;
    // This overload fills the caller's own string, so there is nothing to free afterwards.
    virtual Acad::ErrorStatus readString(std::wstring& val) = 0;
    virtual Acad::ErrorStatus writeString(const std::wstring& val) = 0;
    virtual Acad::ErrorStatus readBChunk(ads_binary* pVal) = 0;
    virtual Acad::ErrorStatus writeBChunk(const ads_binary& val) = 0;
    virtual Acad::ErrorStatus readAcDbHandle(AcDbHandle* pVal) = 0;
    virtual Acad::ErrorStatus writeAcDbHandle(const AcDbHandle& val) = 0;
    virtual Acad::ErrorStatus readInt64(Adesk::Int64* pVal) = 0;
    virtual Acad::ErrorStatus writeInt64(Adesk::Int64 val) = 0;
    virtual Acad::ErrorStatus readInt32(Adesk::Int32* pVal) = 0;
    virtual Acad::ErrorStatus writeInt32(Adesk::Int32 val) = 0;
    virtual Acad::ErrorStatus readInt16(Adesk::Int16* pVal) = 0;
    virtual Acad::ErrorStatus writeInt16(Adesk::Int16 val) = 0;
    virtual Acad::ErrorStatus readUInt64(Adesk::UInt64* pVal) = 0;
    virtual Acad::ErrorStatus writeUInt64(Adesk::UInt64 val) = 0;
    virtual Acad::ErrorStatus readUInt32(Adesk::UInt32* pVal) = 0;
    virtual Acad::ErrorStatus writeUInt32(Adesk::UInt32 val) = 0;
    virtual Acad::ErrorStatus readUInt16(Adesk::UInt16* pVal) = 0;
    virtual Acad::ErrorStatus writeUInt16(Adesk::UInt16 val) = 0;
    virtual Acad::ErrorStatus readUInt8(Adesk::UInt8* pVal) = 0;
    virtual Acad::ErrorStatus writeUInt8(Adesk::UInt8 val) = 0;
    virtual Acad::ErrorStatus readBoolean(Adesk::Boolean* pVal) = 0;
    virtual Acad::ErrorStatus writeBoolean(Adesk::Boolean val) = 0;
    // Passing a bool* straight on compiles only because Adesk::Boolean is bool itself; pointers to
    // different arithmetic types do not convert to one another.
    Acad::ErrorStatus readBool(bool* pVal) { return readBoolean(pVal); }
    Acad::ErrorStatus writeBool(bool val) { return writeBoolean(val); }
    virtual Acad::ErrorStatus readDouble(double* pVal) = 0;
    virtual Acad::ErrorStatus writeDouble(double val) = 0;
    virtual Acad::ErrorStatus readPoint2d(AcGePoint2d* pVal) = 0;
    virtual Acad::ErrorStatus writePoint2d(const AcGePoint2d& val) = 0;
    virtual Acad::ErrorStatus readPoint3d(AcGePoint3d* pVal) = 0;
    virtual Acad::ErrorStatus writePoint3d(const AcGePoint3d& val) = 0;
    virtual Acad::ErrorStatus readVector2d(AcGeVector2d* pVal) = 0;
    virtual Acad::ErrorStatus writeVector2d(const AcGeVector2d& val) = 0;
    virtual Acad::ErrorStatus readVector3d(AcGeVector3d* pVal) = 0;
    virtual Acad::ErrorStatus writeVector3d(const AcGeVector3d& val) = 0;
    virtual Acad::ErrorStatus readScale3d(AcGeScale3d* pVal) = 0;
    virtual Acad::ErrorStatus writeScale3d(const AcGeScale3d& val) = 0;
    // The count is an input only and no length is handed back, so the reader must already know
    // nBytes, from a fixed size or from a count filed earlier.
    virtual Acad::ErrorStatus readBytes(void* pDest, Adesk::UIntPtr nBytes) = 0;
    virtual Acad::ErrorStatus writeBytes(const void* pSrc, Adesk::UIntPtr nBytes) = 0;
    // A pointer value, meaningful within this process only (undo and copy filers).
    virtual Acad::ErrorStatus readAddress(void** pVal) = 0;
    virtual Acad::ErrorStatus writeAddress(const void* pVal) = 0;

    // Byte position within the filer's stream (seek methods: 0 from the start, 1 from the
    // current position, 2 from the end).
    virtual Acad::ErrorStatus seek(Adesk::Int64 nOffset, int nMethod) = 0;
    // Pairs with seek method 0 to return to a place: if tell() gives 100, seek(100, 0) comes back
    // to it later, while seek(-4, 1) from there goes to 96.
    virtual Adesk::Int64 tell() const = 0;

    // The item forms: the type of the argument selects the item.
    Acad::ErrorStatus readItem(AcDbHardOwnershipId* pId) { return readHardOwnershipId(pId); }
    // The static type of the argument alone decides the reference kind here, so changing a member
    // from a hard to a soft id type also changes the item that is filed.
    Acad::ErrorStatus writeItem(const AcDbHardOwnershipId& id) { return writeHardOwnershipId(id); }
    Acad::ErrorStatus readItem(AcDbSoftOwnershipId* pId) { return readSoftOwnershipId(pId); }
    Acad::ErrorStatus writeItem(const AcDbSoftOwnershipId& id) { return writeSoftOwnershipId(id); }
    Acad::ErrorStatus readItem(AcDbHardPointerId* pId) { return readHardPointerId(pId); }
    Acad::ErrorStatus writeItem(const AcDbHardPointerId& id) { return writeHardPointerId(id); }
    Acad::ErrorStatus readItem(AcDbSoftPointerId* pId) { return readSoftPointerId(pId); }
    Acad::ErrorStatus writeItem(const AcDbSoftPointerId& id) { return writeSoftPointerId(id); }
    Acad::ErrorStatus readItem(ACHAR** pVal) { return readString(pVal); }
    // std::wstring has no item form; use readString and writeString for it.
    Acad::ErrorStatus writeItem(const ACHAR* val) { return writeString(val); }
    Acad::ErrorStatus readItem(ads_binary* pVal) { return readBChunk(pVal); }
    Acad::ErrorStatus writeItem(const ads_binary& val) { return writeBChunk(val); }
    Acad::ErrorStatus readItem(AcDbHandle* pVal) { return readAcDbHandle(pVal); }
    Acad::ErrorStatus writeItem(const AcDbHandle& val) { return writeAcDbHandle(val); }
    Acad::ErrorStatus readItem(Adesk::Int32* pVal) { return readInt32(pVal); }
    // Width follows the argument's type, not the field's meaning. A literal such as 1, or a sum of
    // two Int16 values, is an int, so a 16-bit field needs a cast or writeInt16. Int64 and UInt64
    // have no item form and must use their named calls.
    Acad::ErrorStatus writeItem(Adesk::Int32 val) { return writeInt32(val); }
    Acad::ErrorStatus readItem(Adesk::Int16* pVal) { return readInt16(pVal); }
    Acad::ErrorStatus writeItem(Adesk::Int16 val) { return writeInt16(val); }
    Acad::ErrorStatus readItem(Adesk::UInt32* pVal) { return readUInt32(pVal); }
    Acad::ErrorStatus writeItem(Adesk::UInt32 val) { return writeUInt32(val); }
    Acad::ErrorStatus readItem(Adesk::UInt16* pVal) { return readUInt16(pVal); }
    Acad::ErrorStatus writeItem(Adesk::UInt16 val) { return writeUInt16(val); }
    Acad::ErrorStatus readItem(Adesk::UInt8* pVal) { return readUInt8(pVal); }
    Acad::ErrorStatus writeItem(Adesk::UInt8 val) { return writeUInt8(val); }
    Acad::ErrorStatus readItem(Adesk::Boolean* pVal) { return readBoolean(pVal); }
    Acad::ErrorStatus writeItem(Adesk::Boolean val) { return writeBoolean(val); }
    Acad::ErrorStatus readItem(double* pVal) { return readDouble(pVal); }
    Acad::ErrorStatus writeItem(double val) { return writeDouble(val); }
    Acad::ErrorStatus readItem(AcGePoint2d* pVal) { return readPoint2d(pVal); }
    Acad::ErrorStatus writeItem(const AcGePoint2d& val) { return writePoint2d(val); }
    Acad::ErrorStatus readItem(AcGePoint3d* pVal) { return readPoint3d(pVal); }
    Acad::ErrorStatus writeItem(const AcGePoint3d& val) { return writePoint3d(val); }
    Acad::ErrorStatus readItem(AcGeVector2d* pVal) { return readVector2d(pVal); }
    Acad::ErrorStatus writeItem(const AcGeVector2d& val) { return writeVector2d(val); }
    Acad::ErrorStatus readItem(AcGeVector3d* pVal) { return readVector3d(pVal); }
    Acad::ErrorStatus writeItem(const AcGeVector3d& val) { return writeVector3d(val); }
    Acad::ErrorStatus readItem(AcGeScale3d* pVal) { return readScale3d(pVal); }
    Acad::ErrorStatus writeItem(const AcGeScale3d& val) { return writeScale3d(val); }
    Acad::ErrorStatus readItem(void* pDest, Adesk::UIntPtr nBytes) { return readBytes(pDest, nBytes); }
    Acad::ErrorStatus writeItem(const void* pSrc, Adesk::UIntPtr nBytes) { return writeBytes(pSrc, nBytes); }
    // Takes a void** only: other pointer-to-pointer types do not convert implicitly, and ACHAR**
    // selects the string form above.
    Acad::ErrorStatus readItem(void** pVal) { return readAddress(pVal); }
    // Object pointers without an overload of their own land here, since conversion to const void*
    // ranks above conversion to bool. So writeItem(&x) with a double x files the address, whereas
    // writeItem(x) files the value; a narrow char string is likewise filed as an address.
    Acad::ErrorStatus writeItem(const void* pVal) { return writeAddress(pVal); }

protected:
    AcDbDwgFiler() = default;
};
