// AcDbDxfItemFiler: the DXF filer over a list of items in memory.
//
// Writing appends items; reading walks them. The DXF file reader and writer move items between
// this list and the text of a file; tests build and inspect lists directly. An object's items
// end at the end of the list or at the next group 0.
//
// Precision: reals keep full precision in the list; precision() (16 significant digits unless
// set) is what a file writer uses for them.
//
// For tests, failAtItem(n, status) makes the n-th item read or written (counted from 0 since
// construction or the last rewind) fail with status.
#pragma once

#include <string>

#include "AcDbDxfFiler.h"
#include "AcDbDxfItem.h"

class AcDbDxfItemFiler : public AcDbDxfFiler {
public:
    ACRX_DECLARE_MEMBERS(AcDbDxfItemFiler);
    explicit AcDbDxfItemFiler(AcDb::FilerType type = AcDb::kFileFiler,
                              AcDbDatabase* pDb = nullptr, bool modifyingExisting = false);
    ~AcDbDxfItemFiler() override;

    const AcDbDxfItemList& items() const { return m_items; }
    void setItems(AcDbDxfItemList items);
    // Hands the items over to the caller; the filer is left without any.
    AcDbDxfItemList takeItems();
    void appendItem(const AcDbDxfItem& item);
    void clear();
    // The read position (index of the next item).
    std::size_t position() const { return m_pos; }
    void setPosition(std::size_t pos);
    void setFilerType(AcDb::FilerType type) { m_type = type; }
    void setDatabase(AcDbDatabase* pDb) { m_db = pDb; }
    void setModifyingExistingObject(bool modifying) { m_modifying = modifying; }
    void failAtItem(int itemIndex, Acad::ErrorStatus es = Acad::eFilerError);

    int rewindFiler() override;
    Acad::ErrorStatus filerStatus() const override;
    void resetFilerStatus() override;
    AcDb::FilerType filerType() const override;
    AcDbDatabase* database() const override;
    const ACHAR* errorMessage() const override;

    Acad::ErrorStatus readItem(resbuf* pItem) override;
    Acad::ErrorStatus pushBackItem() override;
    bool atEOF() override;
    bool atSubclassData(const ACHAR* subClassName) override;
    bool atExtendedData() override;
    bool atEndOfObject() override;
    bool isModifyingExistingObject() const override;

    Acad::ErrorStatus writeItem(const resbuf& item) override;
    Acad::ErrorStatus writeObjectId(AcDb::DxfCode code, const AcDbObjectId& id) override;
    Acad::ErrorStatus writeInt8(AcDb::DxfCode code, Adesk::Int8 val) override;
    Acad::ErrorStatus writeString(AcDb::DxfCode code, const ACHAR* pVal) override;
    Acad::ErrorStatus writeBChunk(AcDb::DxfCode code, const ads_binary& val) override;
    Acad::ErrorStatus writeAcDbHandle(AcDb::DxfCode code, const AcDbHandle& val) override;
    Acad::ErrorStatus writeInt64(AcDb::DxfCode code, Adesk::Int64 val) override;
    Acad::ErrorStatus writeInt32(AcDb::DxfCode code, Adesk::Int32 val) override;
    Acad::ErrorStatus writeInt16(AcDb::DxfCode code, Adesk::Int16 val) override;
    Acad::ErrorStatus writeUInt32(AcDb::DxfCode code, Adesk::UInt32 val) override;
    Acad::ErrorStatus writeUInt16(AcDb::DxfCode code, Adesk::UInt16 val) override;
    Acad::ErrorStatus writeUInt8(AcDb::DxfCode code, Adesk::UInt8 val) override;
    Acad::ErrorStatus writeBoolean(AcDb::DxfCode code, Adesk::Boolean val) override;
    Acad::ErrorStatus writeDouble(AcDb::DxfCode code, double val, int prec = kDfltPrec) override;
    Acad::ErrorStatus writePoint2d(AcDb::DxfCode code, const AcGePoint2d& val,
                                   int prec = kDfltPrec) override;
    Acad::ErrorStatus writePoint3d(AcDb::DxfCode code, const AcGePoint3d& val,
                                   int prec = kDfltPrec) override;
    Acad::ErrorStatus writeVector2d(AcDb::DxfCode code, const AcGeVector2d& val,
                                    int prec = kDfltPrec) override;
    Acad::ErrorStatus writeVector3d(AcDb::DxfCode code, const AcGeVector3d& val,
                                    int prec = kDfltPrec) override;
    Acad::ErrorStatus writeScale3d(AcDb::DxfCode code, const AcGeScale3d& val,
                                   int prec = kDfltPrec) override;
    Acad::ErrorStatus writeXDataStart() override;

    int precision() const override;
    void setPrecision(int prec) override;

protected:
    void recordError(Acad::ErrorStatus es, const ACHAR* message) override;

private:
    bool beginItem();
    Acad::ErrorStatus put(AcDbDxfItem item);
    // A text item whose string takes the room of a text of the items cleared before.
    Acad::ErrorStatus putText(AcDb::DxfCode code, const ACHAR* text);

    AcDbDxfItemList m_items;
    std::size_t m_pos = 0;
    std::size_t m_objectStart = 0;   // a group 0 here starts the object being read
    bool m_canPushBack = false;
    AcDb::FilerType m_type;
    AcDbDatabase* m_db;             // not owned
    bool m_modifying;
    Acad::ErrorStatus m_status = Acad::eOk;
    std::wstring m_message;
    int m_precision = 16;
    int m_itemsDone = 0;
    int m_failAt = -1;
    Acad::ErrorStatus m_failStatus = Acad::eFilerError;
    AcDbDxfTextSpares m_spareTexts;   // strings of cleared items, reused by putText
};
