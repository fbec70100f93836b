/*
 * Keeps DXF groups as a list of items in memory, so that an object's fields can be written and
 * read back without a file. Writers turn a value into an item and append it through put or
 * putText; readers move a cursor over the same list with readItem, which stops before the next
 * object's start group. Both directions pass beginItem, which refuses work once the status is an
 * error, so a caller may make many calls and check the status at the end. To read a following
 * object, the caller has to move the cursor there with setPosition.
 */
#include "AcDbDxfItemFiler.h"

AcDbDxfItemFiler::AcDbDxfItemFiler(AcDb::FilerType type, AcDbDatabase* pDb, bool modifyingExisting)
    : m_type(type), m_db(pDb), m_modifying(modifyingExisting) {}

AcDbDxfItemFiler::~AcDbDxfItemFiler() = default;

void AcDbDxfItemFiler::setItems(AcDbDxfItemList items) {
    m_items = std::move(items);
    rewindFiler();
}

AcDbDxfItemList AcDbDxfItemFiler::takeItems() {
    // The clear after the move matters: a moved-from vector has no promised content, and the filer
    // must be empty for its next use.
    AcDbDxfItemList items = std::move(m_items);
    m_items.clear();
    rewindFiler();
    return items;
}

// Bypasses beginItem, so the item is added even when the status is an error and does not count
// towards failAtItem.
void AcDbDxfItemFiler::appendItem(const AcDbDxfItem& item) { m_items.push_back(item); }

void AcDbDxfItemFiler::clear() {
    // A filer that writes object after object keeps the strings of the last one's texts.
    m_spareTexts.clear(m_items);
    rewindFiler();
}

void AcDbDxfItemFiler::setPosition(std::size_t pos) {
    // Positions past the end are clamped: with 4 items, setPosition(10) lands on 4, which atEOF
    // reports as the end.
    m_pos = pos <= m_items.size() ? pos : m_items.size();
    // The start group at this position belongs to the object about to be read, so atEndOfObject
    // must not stop on it.
    m_objectStart = m_pos;
    m_canPushBack = false;
}

// itemIndex counts from 0 over reads and writes together since the last rewind: with 2, two items
// succeed and the third sets es as the status.
void AcDbDxfItemFiler::failAtItem(int itemIndex, Acad::ErrorStatus es) {
    m_failAt = itemIndex;
    m_failStatus = es;
}

int AcDbDxfItemFiler::rewindFiler() {
    setPosition(0);
    m_status = Acad::eOk;
    m_message.clear();
    m_itemsDone = 0;
    return 0;
}

Acad::ErrorStatus AcDbDxfItemFiler::filerStatus() const { return m_status; }

void AcDbDxfItemFiler::resetFilerStatus() {
    m_status = Acad::eOk;
    m_message.clear();
}

AcDb::FilerType AcDbDxfItemFiler::filerType() const { return m_type; }
AcDbDatabase* AcDbDxfItemFiler::database() const { return m_db; }
const ACHAR* AcDbDxfItemFiler::errorMessage() const { return m_message.c_str(); }

void AcDbDxfItemFiler::recordError(Acad::ErrorStatus es, const ACHAR* message) {
    m_status = es;
    m_message = message != nullptr ? message : L"";
}

bool AcDbDxfItemFiler::beginItem() {
    if (m_status != Acad::eOk) return false;
    // The count goes up even for the item that fails, so after resetFilerStatus the work goes on
    // past it; rewindFiler sets the count to 0 and the same failure can occur again.
    if (m_itemsDone++ == m_failAt) {
        m_status = m_failStatus;
        return false;
    }
    return true;
}

bool AcDbDxfItemFiler::atEndOfObject() {
    if (m_pos >= m_items.size()) return true;
    // With start groups at 0 and 3, reading from 0 yields items 0 to 2 and ends at 3;
    // setPosition(3) then makes item 3 readable as the first of its object.
    return m_items[m_pos].code == AcDb::kDxfStart && m_pos != m_objectStart;
}

bool AcDbDxfItemFiler::atEOF() { return m_pos >= m_items.size(); }

Acad::ErrorStatus AcDbDxfItemFiler::readItem(resbuf* pItem) {
    if (m_status != Acad::eOk) return m_status;
    // Tested before beginItem, so reaching the end neither counts as an item nor changes the
    // status. A loop that runs until readItem fails can then tell a normal end, status still eOk,
    // from an error.
    if (atEndOfObject()) {
        m_canPushBack = false;
        return Acad::eEndOfFile;
    }
    if (!beginItem()) return m_status;
    // The resbuf views the item in the list: nothing is copied per item read.
    AcDbDxfItem& current = m_items[m_pos++];
    m_canPushBack = true;
    // A null pItem skips the item: the cursor has already moved and pushBackItem still works.
    if (pItem == nullptr) return m_status;
    pItem->rbnext = nullptr;
    pItem->restype = static_cast<short>(current.code);
    pItem->resval = ads_u_val{};
    switch (current.type()) {
    case AcDbDxf::ValueType::kText:
    case AcDbDxf::ValueType::kHandle:
        // Text and binary pointers lead into m_items, so the caller must copy what it wants to
        // keep before the list is changed or cleared.
        pItem->resval.rstring = current.text.data();
        break;
    case AcDbDxf::ValueType::kReal:
        pItem->resval.rreal = current.point[0];
        break;
    case AcDbDxf::ValueType::kPoint2d:
    case AcDbDxf::ValueType::kPoint3d:
        // Both point kinds fill all three coordinates; a point written by writePoint2d or
        // writeVector2d has 0 as its third.
        for (int i = 0; i < 3; ++i) pItem->resval.rpoint[i] = current.point[i];
        break;
    case AcDbDxf::ValueType::kInt16:
    case AcDbDxf::ValueType::kBool:
        pItem->resval.rint = static_cast<short>(current.integer);
        break;
    case AcDbDxf::ValueType::kInt32:
        pItem->resval.rlong = static_cast<Adesk::Int32>(current.integer);
        break;
    case AcDbDxf::ValueType::kInt64:
        pItem->resval.mnInt64 = current.integer;
        break;
    case AcDbDxf::ValueType::kBinary:
        pItem->resval.rbinary.clen = static_cast<short>(current.bytes.size());
        pItem->resval.rbinary.buf = reinterpret_cast<char*>(current.bytes.data());
        break;
    case AcDbDxf::ValueType::kObjectId: {
        ads_name name;
        acdbGetAdsName(name, current.id);
        pItem->resval.rlname[0] = name[0];
        pItem->resval.rlname[1] = name[1];
        break;
    }
    case AcDbDxf::ValueType::kNone:
    case AcDbDxf::ValueType::kUnknown:
        break;
    }
    return m_status;
}

Acad::ErrorStatus AcDbDxfItemFiler::pushBackItem() {
    // Only the item just read can be returned, and only once. Moving the cursor, meeting the end
    // or taking a subclass marker also rules it out.
    if (!m_canPushBack || m_pos == 0) return Acad::eInvalidInput;
    --m_pos;
    m_canPushBack = false;
    return Acad::eOk;
}

// Consumes the marker only on an exact name match; otherwise the cursor stays, so the caller can
// try another class name. The marker is not counted by beginItem.
bool AcDbDxfItemFiler::atSubclassData(const ACHAR* subClassName) {
    if (m_status != Acad::eOk || subClassName == nullptr || m_pos >= m_items.size()) return false;
    const AcDbDxfItem& item = m_items[m_pos];
    if (item.code != AcDb::kDxfSubclass || item.text != subClassName) return false;
    ++m_pos;
    m_canPushBack = false;
    return true;
}

bool AcDbDxfItemFiler::atExtendedData() {
    if (m_pos >= m_items.size()) return false;
    const int code = m_items[m_pos].code;
    return code == AcDb::kDxfXDataStart || code >= 1000;
}

bool AcDbDxfItemFiler::isModifyingExistingObject() const { return m_modifying; }

Acad::ErrorStatus AcDbDxfItemFiler::put(AcDbDxfItem item) {
    if (!beginItem()) return m_status;
    m_items.push_back(std::move(item));
    return m_status;
}

Acad::ErrorStatus AcDbDxfItemFiler::putText(AcDb::DxfCode code, const ACHAR* text) {
    if (!beginItem()) return m_status;
    m_spareTexts.appendText(m_items, code, text);
    return m_status;
}

Acad::ErrorStatus AcDbDxfItemFiler::writeItem(const resbuf& item) {
    AcDbDxfItem value;
    if (!AcDbDxfItem::fromResbuf(item, value)) {
        // An earlier error is kept, since the first failure tells more than a later one. An item
        // that cannot be converted is not counted either.
        if (m_status == Acad::eOk) recordError(Acad::eInvalidResBuf, L"");
        return m_status;
    }
    return put(std::move(value));
}

Acad::ErrorStatus AcDbDxfItemFiler::writeObjectId(AcDb::DxfCode code, const AcDbObjectId& id) {
    return put(AcDbDxfItem::ofId(code, id));
}
Acad::ErrorStatus AcDbDxfItemFiler::writeInt8(AcDb::DxfCode code, Adesk::Int8 val) {
    return put(AcDbDxfItem::ofInt(code, val));
}
Acad::ErrorStatus AcDbDxfItemFiler::writeString(AcDb::DxfCode code, const ACHAR* pVal) {
    return putText(code, pVal != nullptr ? pVal : L"");
}
Acad::ErrorStatus AcDbDxfItemFiler::writeBChunk(AcDb::DxfCode code, const ads_binary& val) {
    std::vector<unsigned char> bytes;
    // A null buffer or a length of 0 or less still writes an item, with no bytes in it.
    if (val.buf != nullptr && val.clen > 0) bytes.assign(val.buf, val.buf + val.clen);
    return put(AcDbDxfItem::ofBytes(code, std::move(bytes)));
}
Acad::ErrorStatus AcDbDxfItemFiler::writeAcDbHandle(AcDb::DxfCode code, const AcDbHandle& val) {
    // A 64-bit handle takes at most 16 hexadecimal digits, plus one place for the terminator.
    ACHAR text[17];
    val.getIntoAsciiBuffer(text, 17);
    return putText(code, text);
}
Acad::ErrorStatus AcDbDxfItemFiler::writeInt64(AcDb::DxfCode code, Adesk::Int64 val) {
    return put(AcDbDxfItem::ofInt(code, val));
}
Acad::ErrorStatus AcDbDxfItemFiler::writeInt32(AcDb::DxfCode code, Adesk::Int32 val) {
    return put(AcDbDxfItem::ofInt(code, val));
}
Acad::ErrorStatus AcDbDxfItemFiler::writeInt16(AcDb::DxfCode code, Adesk::Int16 val) {
    return put(AcDbDxfItem::ofInt(code, val));
}
Acad::ErrorStatus AcDbDxfItemFiler::writeUInt32(AcDb::DxfCode code, Adesk::UInt32 val) {
    return put(AcDbDxfItem::ofInt(code, val));
}
Acad::ErrorStatus AcDbDxfItemFiler::writeUInt16(AcDb::DxfCode code, Adesk::UInt16 val) {
    return put(AcDbDxfItem::ofInt(code, val));
}
Acad::ErrorStatus AcDbDxfItemFiler::writeUInt8(AcDb::DxfCode code, Adesk::UInt8 val) {
    return put(AcDbDxfItem::ofInt(code, val));
}
Acad::ErrorStatus AcDbDxfItemFiler::writeBoolean(AcDb::DxfCode code, Adesk::Boolean val) {
    return put(AcDbDxfItem::ofInt(code, val ? 1 : 0));
}
// The digits argument is ignored, here and in the point writers: the value goes to the item
// without rounding.
Acad::ErrorStatus AcDbDxfItemFiler::writeDouble(AcDb::DxfCode code, double val, int) {
    return put(AcDbDxfItem::ofReal(code, val));
}
Acad::ErrorStatus AcDbDxfItemFiler::writePoint2d(AcDb::DxfCode code, const AcGePoint2d& val, int) {
    return put(AcDbDxfItem::ofPoint(code, val.x, val.y, 0.0));
}
Acad::ErrorStatus AcDbDxfItemFiler::writePoint3d(AcDb::DxfCode code, const AcGePoint3d& val, int) {
    return put(AcDbDxfItem::ofPoint(code, val.x, val.y, val.z));
}
Acad::ErrorStatus AcDbDxfItemFiler::writeVector2d(AcDb::DxfCode code, const AcGeVector2d& val, int) {
    return put(AcDbDxfItem::ofPoint(code, val.x, val.y, 0.0));
}
Acad::ErrorStatus AcDbDxfItemFiler::writeVector3d(AcDb::DxfCode code, const AcGeVector3d& val, int) {
    return put(AcDbDxfItem::ofPoint(code, val.x, val.y, val.z));
}
Acad::ErrorStatus AcDbDxfItemFiler::writeScale3d(AcDb::DxfCode code, const AcGeScale3d& val, int) {
    return put(AcDbDxfItem::ofPoint(code, val.sx, val.sy, val.sz));
}
// Adds no item and only reports the status.
Acad::ErrorStatus AcDbDxfItemFiler::writeXDataStart() { return m_status; }

int AcDbDxfItemFiler::precision() const { return m_precision; }

void AcDbDxfItemFiler::setPrecision(int prec) {
    // The default marker has to be replaced before the clamp below, which would treat it as an
    // ordinary number.
    if (prec == kDfltPrec) prec = kMaxPrec;
    m_precision = prec < 0 ? 0 : (prec > kMaxPrec ? kMaxPrec : prec);
}
