// AcDbDxfFiler: the group-code filer of dxfInFields/dxfOutFields.
//
// Writing: each write puts one item (group code, value) into the stream. Reading: readItem gives
// the next item of the current object; pushBackItem makes the last item read the next one
// again (one item deep). atSubclassData(name) consumes a group 100 with that name when it is
// next and says whether it was there.
//
// Items read carry their values in the caller's resbuf. Texts and binary data of an item point
// into the filer's storage: valid until the next read, push back or rewind; do not free them.
// Id groups (320-369, 390-399) carry the id's entity name (ads_name) in rlname.
//
// At the end of the object's items readItem returns eEndOfFile without changing the filer's
// status. setError(status, format, ...) records a message (the original's wide printf format)
// and sets the filer's status; every later call returns it, like a failed read or write.
#pragma once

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
#include "dxfcodes.h"
#include "rxobject.h"

class AcDbDatabase;

class AcDbDxfFiler : public AcRxObject {
public:
    ACRX_DECLARE_MEMBERS(AcDbDxfFiler);
    ~AcDbDxfFiler() override = default;

    // Precision: significant digits of reals written to text; kDfltPrec means the filer's
    // default, 16.
    enum { kDfltPrec = -1, kMaxPrec = 16 };

    virtual int rewindFiler() = 0;
    virtual Acad::ErrorStatus filerStatus() const = 0;
    virtual void resetFilerStatus() = 0;
    virtual AcDb::FilerType filerType() const = 0;
    virtual AcDbDatabase* database() const = 0;

    // Records the message and sets the status (returned).
    virtual Acad::ErrorStatus setError(Acad::ErrorStatus es, const ACHAR* format, ...);
    // Records the message and sets the status eFilerError.
    virtual Acad::ErrorStatus setError(const ACHAR* format, ...);
    virtual const ACHAR* errorMessage() const = 0;

    // Reading.
    virtual Acad::ErrorStatus readItem(resbuf* pItem) = 0;
    Acad::ErrorStatus readResBuf(resbuf* pItem) { return readItem(pItem); }
    virtual Acad::ErrorStatus pushBackItem() = 0;
    virtual bool atEOF() = 0;
    virtual bool atSubclassData(const ACHAR* subClassName) = 0;
    virtual bool atExtendedData() = 0;
    virtual bool atEndOfObject() = 0;
    // True when a DXF input rewrites an object that exists already (entmod), false when it
    // fills a new object.
    virtual bool isModifyingExistingObject() const = 0;

    // Writing. The group code decides how a value is written to a file.
    virtual Acad::ErrorStatus writeItem(const resbuf& item) = 0;
    Acad::ErrorStatus writeResBuf(const resbuf& item) { return writeItem(item); }
    virtual Acad::ErrorStatus writeObjectId(AcDb::DxfCode code, const AcDbObjectId& id) = 0;
    virtual Acad::ErrorStatus writeInt8(AcDb::DxfCode code, Adesk::Int8 val) = 0;
    virtual Acad::ErrorStatus writeString(AcDb::DxfCode code, const ACHAR* pVal) = 0;
    virtual Acad::ErrorStatus writeBChunk(AcDb::DxfCode code, const ads_binary& val) = 0;
    virtual Acad::ErrorStatus writeAcDbHandle(AcDb::DxfCode code, const AcDbHandle& val) = 0;
    virtual Acad::ErrorStatus writeInt64(AcDb::DxfCode code, Adesk::Int64 val) = 0;
    virtual Acad::ErrorStatus writeInt32(AcDb::DxfCode code, Adesk::Int32 val) = 0;
    virtual Acad::ErrorStatus writeInt16(AcDb::DxfCode code, Adesk::Int16 val) = 0;
    virtual Acad::ErrorStatus writeUInt32(AcDb::DxfCode code, Adesk::UInt32 val) = 0;
    virtual Acad::ErrorStatus writeUInt16(AcDb::DxfCode code, Adesk::UInt16 val) = 0;
    virtual Acad::ErrorStatus writeUInt8(AcDb::DxfCode code, Adesk::UInt8 val) = 0;
    virtual Acad::ErrorStatus writeBoolean(AcDb::DxfCode code, Adesk::Boolean val) = 0;
    Acad::ErrorStatus writeBool(AcDb::DxfCode code, bool val) { return writeBoolean(code, val); }
    virtual Acad::ErrorStatus writeDouble(AcDb::DxfCode code, double val,
                                          int prec = kDfltPrec) = 0;
    virtual Acad::ErrorStatus writePoint2d(AcDb::DxfCode code, const AcGePoint2d& val,
                                           int prec = kDfltPrec) = 0;
    virtual Acad::ErrorStatus writePoint3d(AcDb::DxfCode code, const AcGePoint3d& val,
                                           int prec = kDfltPrec) = 0;
    virtual Acad::ErrorStatus writeVector2d(AcDb::DxfCode code, const AcGeVector2d& val,
                                            int prec = kDfltPrec) = 0;
    virtual Acad::ErrorStatus writeVector3d(AcDb::DxfCode code, const AcGeVector3d& val,
                                            int prec = kDfltPrec) = 0;
    virtual Acad::ErrorStatus writeScale3d(AcDb::DxfCode code, const AcGeScale3d& val,
                                           int prec = kDfltPrec) = 0;
    // Writes group 100 with the class's subclass marker.
    Acad::ErrorStatus writeSubclassMarker(const ACHAR* name) {
        return writeString(AcDb::kDxfSubclass, name);
    }
    // Starts the extended data of an object (group -3 is implied by the first 1001).
    virtual Acad::ErrorStatus writeXDataStart() = 0;

    // Item forms: the type of the value selects the write.
    Acad::ErrorStatus writeItem(AcDb::DxfCode code, const AcDbObjectId& id) { return writeObjectId(code, id); }
    Acad::ErrorStatus writeItem(AcDb::DxfCode code, const ACHAR* val) { return writeString(code, val); }
    Acad::ErrorStatus writeItem(AcDb::DxfCode code, const ads_binary& val) { return writeBChunk(code, val); }
    Acad::ErrorStatus writeItem(AcDb::DxfCode code, const AcDbHandle& val) { return writeAcDbHandle(code, val); }
    Acad::ErrorStatus writeItem(AcDb::DxfCode code, Adesk::Int32 val) { return writeInt32(code, val); }
    Acad::ErrorStatus writeItem(AcDb::DxfCode code, Adesk::Int16 val) { return writeInt16(code, val); }
    Acad::ErrorStatus writeItem(AcDb::DxfCode code, Adesk::UInt32 val) { return writeUInt32(code, val); }
    Acad::ErrorStatus writeItem(AcDb::DxfCode code, Adesk::UInt16 val) { return writeUInt16(code, val); }
    Acad::ErrorStatus writeItem(AcDb::DxfCode code, Adesk::UInt8 val) { return writeUInt8(code, val); }
    Acad::ErrorStatus writeItem(AcDb::DxfCode code, Adesk::Boolean val) { return writeBoolean(code, val); }
    Acad::ErrorStatus writeItem(AcDb::DxfCode code, double val, int prec = kDfltPrec) { return writeDouble(code, val, prec); }
    Acad::ErrorStatus writeItem(AcDb::DxfCode code, const AcGePoint2d& val, int prec = kDfltPrec) { return writePoint2d(code, val, prec); }
    Acad::ErrorStatus writeItem(AcDb::DxfCode code, const AcGePoint3d& val, int prec = kDfltPrec) { return writePoint3d(code, val, prec); }
    Acad::ErrorStatus writeItem(AcDb::DxfCode code, const AcGeVector2d& val, int prec = kDfltPrec) { return writeVector2d(code, val, prec); }
    Acad::ErrorStatus writeItem(AcDb::DxfCode code, const AcGeVector3d& val, int prec = kDfltPrec) { return writeVector3d(code, val, prec); }
    Acad::ErrorStatus writeItem(AcDb::DxfCode code, const AcGeScale3d& val, int prec = kDfltPrec) { return writeScale3d(code, val, prec); }

    virtual int precision() const = 0;
    virtual void setPrecision(int prec) = 0;
    // Whether values equal to their defaults are written too (true here: everything is).
    virtual bool includesDefaultValues() const { return true; }
    // Classes whose data has no DXF form test this before writing optional groups.
    virtual bool dxfWriteAsNeeded() const { return false; }

protected:
    AcDbDxfFiler() = default;
    // Concrete filers keep the message and the status.
    virtual void recordError(Acad::ErrorStatus es, const ACHAR* message) = 0;
};
