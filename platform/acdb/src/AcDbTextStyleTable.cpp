/*
 * Holds the settings of a text style, such as its font files, typeface, size and flags, and files
 * them to DWG and DXF. Setters check for write access and store into plain members, which the
 * getters and the filing methods read back. The two DWG methods are a matched pair that must agree
 * on field order, as the values are written without tags; the two DXF methods match by group code
 * instead. Each filing method lets the base record go first. DWG input gathers the fields before
 * it changes this class's members, while DXF input stores each group as it arrives.
 */
#include "AcDbTextStyleTable.h"

#include <cstdlib>
#include <cwchar>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "SymbolTableImpl.h"

// STYLE is the name the DXF format gives to the table of text styles, so the string is part of the
// file format and not a free choice.
ACDB_DEFINE_TYPED_TABLE(AcDbTextStyleTable, AcDbTextStyleTableRecord, AcDbTextStyleTableIterator, L"STYLE")

AcDbTextStyleTable::AcDbTextStyleTable() = default;
AcDbTextStyleTable::~AcDbTextStyleTable() = default;
AcDbTextStyleTableRecord::AcDbTextStyleTableRecord() = default;
AcDbTextStyleTableRecord::~AcDbTextStyleTableRecord() = default;

namespace {
// Returns a copy the caller owns and must release with free, because it comes from malloc. The
// extra element holds the terminator: L"txt" has size 3, so 4 ACHARs are allocated and copied. An
// empty string still gives a valid one-element block, so null can only mean that the allocation
// failed.
ACHAR* mallocCopy(const std::wstring& text) {
    auto* copy = static_cast<ACHAR*>(std::malloc((text.size() + 1) * sizeof(ACHAR)));
    if (copy != nullptr) std::wmemcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}
}  // namespace

bool AcDbTextStyleTableRecord::isShapeFile() const { return m_shape; }
void AcDbTextStyleTableRecord::setIsShapeFile(bool shape) {
    // The access check comes before the assignment, so a record that is not open for write is
    // caught before it changes. The other setters keep this order too.
    assertWriteEnabled();
    m_shape = shape;
}
bool AcDbTextStyleTableRecord::isVertical() const { return m_vertical; }
void AcDbTextStyleTableRecord::setIsVertical(bool vertical) {
    assertWriteEnabled();
    m_vertical = vertical;
}
double AcDbTextStyleTableRecord::textSize() const { return m_textSize; }
Acad::ErrorStatus AcDbTextStyleTableRecord::setTextSize(double size) {
    // Zero is accepted, only negative sizes are refused. The test runs before the write check, so
    // a refused call leaves the record untouched.
    if (size < 0.0) return Acad::eInvalidInput;
    assertWriteEnabled();
    m_textSize = size;
    return Acad::eOk;
}
double AcDbTextStyleTableRecord::xScale() const { return m_xScale; }
Acad::ErrorStatus AcDbTextStyleTableRecord::setXScale(double xScale) {
    // Stricter than setTextSize: zero is refused as well, so 0.0 gives eInvalidInput here but eOk
    // there.
    if (xScale <= 0.0) return Acad::eInvalidInput;
    assertWriteEnabled();
    m_xScale = xScale;
    return Acad::eOk;
}
double AcDbTextStyleTableRecord::obliquingAngle() const { return m_obliquing; }
// Stores any angle as given, without a range check or wrapping, so the status is eOk whenever it
// returns.
Acad::ErrorStatus AcDbTextStyleTableRecord::setObliquingAngle(double angle) {
    assertWriteEnabled();
    m_obliquing = angle;
    return Acad::eOk;
}
Adesk::UInt8 AcDbTextStyleTableRecord::flagBits() const { return m_flagBits; }
// Replaces the whole byte. These bits are separate from the shape and vertical settings: they
// travel in DXF group 71, those two in group 70.
void AcDbTextStyleTableRecord::setFlagBits(Adesk::UInt8 flagBits) {
    assertWriteEnabled();
    m_flagBits = flagBits;
}
double AcDbTextStyleTableRecord::priorSize() const { return m_priorSize; }
Acad::ErrorStatus AcDbTextStyleTableRecord::setPriorSize(double priorSize) {
    assertWriteEnabled();
    m_priorSize = priorSize;
    return Acad::eOk;
}
// The type of the caller's variable picks the overload. An ACHAR* gets its own copy from
// mallocCopy, to be freed by the caller; on eOutOfMemory it is set to null.
Acad::ErrorStatus AcDbTextStyleTableRecord::fileName(ACHAR*& name) const {
    name = mallocCopy(m_fileName);
    return name != nullptr ? Acad::eOk : Acad::eOutOfMemory;
}
// Lends a pointer into m_fileName, which must not be freed. It stops being valid once the file
// name is set again, the record is filed in, or the record is destroyed.
Acad::ErrorStatus AcDbTextStyleTableRecord::fileName(const ACHAR*& name) const {
    name = m_fileName.c_str();
    return Acad::eOk;
}
Acad::ErrorStatus AcDbTextStyleTableRecord::setFileName(const ACHAR* name) {
    assertWriteEnabled();
    // Null is stored as an empty string, because a std::wstring must not be assigned from a null
    // pointer.
    m_fileName = name != nullptr ? name : L"";
    return Acad::eOk;
}
Acad::ErrorStatus AcDbTextStyleTableRecord::bigFontFileName(ACHAR*& name) const {
    name = mallocCopy(m_bigFontFileName);
    return name != nullptr ? Acad::eOk : Acad::eOutOfMemory;
}
Acad::ErrorStatus AcDbTextStyleTableRecord::bigFontFileName(const ACHAR*& name) const {
    name = m_bigFontFileName.c_str();
    return Acad::eOk;
}
Acad::ErrorStatus AcDbTextStyleTableRecord::setBigFontFileName(const ACHAR* name) {
    assertWriteEnabled();
    m_bigFontFileName = name != nullptr ? name : L"";
    return Acad::eOk;
}
// The typeface is a copy the caller must free. The other four outputs are filled even when that
// copy fails, so check the status before using pTypeface.
Acad::ErrorStatus AcDbTextStyleTableRecord::font(ACHAR*& pTypeface, bool& bold, bool& italic, int& charset,
                                                 int& pitchAndFamily) const {
    pTypeface = mallocCopy(m_typeface);
    bold = m_bold;
    italic = m_italic;
    charset = m_charset;
    pitchAndFamily = m_pitchAndFamily;
    return pTypeface != nullptr ? Acad::eOk : Acad::eOutOfMemory;
}
Acad::ErrorStatus AcDbTextStyleTableRecord::setFont(const ACHAR* pTypeface, bool bold, bool italic,
                                                    int charset, int pitchAndFamily) {
    assertWriteEnabled();
    m_typeface = pTypeface != nullptr ? pTypeface : L"";
    m_bold = bold;
    m_italic = italic;
    m_charset = charset;
    m_pitchAndFamily = pitchAndFamily;
    return Acad::eOk;
}

// DWG, after the record's fields: Double size, x scale, obliquing angle, prior size; UInt8 flag
// bits; Boolean shape, vertical; String file, big font, typeface; Boolean bold, italic; Int32
// charset, pitch and family.
// DXF: 100 "AcDbTextStyleTableRecord", 2, 70 (1 shape, 4 vertical), 40, 41, 50, 71, 42, 3, 4.
// The typeface and its flags have no DXF groups of their own: they stay in DWG filing only.

Acad::ErrorStatus AcDbTextStyleTableRecord::dwgOutFields(AcDbDwgFiler* pFiler) const {
    // The base record's data has to come first, because dwgInFields reads it first. The writes
    // below are not checked one by one; the filer's status is returned at the end.
    if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dwgOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeDouble(m_textSize);
    pFiler->writeDouble(m_xScale);
    pFiler->writeDouble(m_obliquing);
    pFiler->writeDouble(m_priorSize);
    pFiler->writeUInt8(m_flagBits);
    pFiler->writeBoolean(m_shape);
    pFiler->writeBoolean(m_vertical);
    pFiler->writeString(m_fileName);
    pFiler->writeString(m_bigFontFileName);
    pFiler->writeString(m_typeface);
    pFiler->writeBoolean(m_bold);
    pFiler->writeBoolean(m_italic);
    pFiler->writeInt32(m_charset);
    pFiler->writeInt32(m_pitchAndFamily);
    return pFiler->filerStatus();
}

// Reads in exactly the order dwgOutFields writes. A field added to one method must be added at the
// same place in the other, or all values after it are misread.
Acad::ErrorStatus AcDbTextStyleTableRecord::dwgInFields(AcDbDwgFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dwgInFields(pFiler); es != Acad::eOk) return es;
    AcDbTextStyleTableRecord r;   // read into a scratch record, then take it over
    // Read as Adesk::Int32, the type readInt32 fills, and assigned to the members only at the end.
    Adesk::Int32 charset = 0, pitch = 0;
    pFiler->readDouble(&r.m_textSize);
    pFiler->readDouble(&r.m_xScale);
    pFiler->readDouble(&r.m_obliquing);
    pFiler->readDouble(&r.m_priorSize);
    pFiler->readUInt8(&r.m_flagBits);
    pFiler->readBoolean(&r.m_shape);
    pFiler->readBoolean(&r.m_vertical);
    pFiler->readString(r.m_fileName);
    pFiler->readString(r.m_bigFontFileName);
    pFiler->readString(r.m_typeface);
    pFiler->readBoolean(&r.m_bold);
    pFiler->readBoolean(&r.m_italic);
    pFiler->readInt32(&charset);
    // Only the last read is tested, which relies on a filer that keeps failing after an earlier
    // read has failed. On failure this class's members keep their old values.
    if (pFiler->readInt32(&pitch) != Acad::eOk) return pFiler->filerStatus();
    m_textSize = r.m_textSize;
    m_xScale = r.m_xScale;
    m_obliquing = r.m_obliquing;
    m_priorSize = r.m_priorSize;
    m_flagBits = r.m_flagBits;
    m_shape = r.m_shape;
    m_vertical = r.m_vertical;
    m_fileName = std::move(r.m_fileName);
    m_bigFontFileName = std::move(r.m_bigFontFileName);
    m_typeface = std::move(r.m_typeface);
    m_bold = r.m_bold;
    m_italic = r.m_italic;
    m_charset = charset;
    m_pitchAndFamily = pitch;
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbTextStyleTableRecord::dxfOutFields(AcDbDxfFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dxfOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeString(AcDb::kDxfSubclass, L"AcDbTextStyleTableRecord");
    // Group 70 is built from the two bools: a vertical shape style gives 1 | 4 = 5, a plain style
    // 0.
    dxfOutNameAndFlags(pFiler, static_cast<Adesk::Int16>((m_shape ? 1 : 0) | (m_vertical ? 4 : 0)));
    pFiler->writeDouble(static_cast<AcDb::DxfCode>(40), m_textSize);
    pFiler->writeDouble(static_cast<AcDb::DxfCode>(41), m_xScale);
    pFiler->writeDouble(static_cast<AcDb::DxfCode>(50), m_obliquing);
    pFiler->writeInt16(static_cast<AcDb::DxfCode>(71), m_flagBits);
    pFiler->writeDouble(static_cast<AcDb::DxfCode>(42), m_priorSize);
    pFiler->writeString(static_cast<AcDb::DxfCode>(3), m_fileName.c_str());
    pFiler->writeString(static_cast<AcDb::DxfCode>(4), m_bigFontFileName.c_str());
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbTextStyleTableRecord::dxfInFields(AcDbDxfFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dxfInFields(pFiler); es != Acad::eOk) return es;
    // Without this subclass marker the fields below keep their values, and the result is whatever
    // the filer reports, not an error of its own.
    if (!pFiler->atSubclassData(L"AcDbTextStyleTableRecord")) return pFiler->filerStatus();
    Adesk::Int16 flags = 0;
    dxfInNameAndFlags(pFiler, flags);
    m_shape = (flags & 1) != 0;
    m_vertical = (flags & 4) != 0;
    resbuf rb;
    // Groups may come in any order, and a group that is absent leaves its member as it was.
    while (pFiler->readItem(&rb) == Acad::eOk) {
        switch (rb.restype) {
        case 40: m_textSize = rb.resval.rreal; break;
        case 41: m_xScale = rb.resval.rreal; break;
        case 50: m_obliquing = rb.resval.rreal; break;
        // The 16-bit value is cut down to its low 8 bits, so 258 would be stored as 2.
        case 71: m_flagBits = static_cast<Adesk::UInt8>(rb.resval.rint); break;
        case 42: m_priorSize = rb.resval.rreal; break;
        case 3: m_fileName = rb.resval.rstring != nullptr ? rb.resval.rstring : L""; break;
        case 4: m_bigFontFileName = rb.resval.rstring != nullptr ? rb.resval.rstring : L""; break;
        default:
            // The first group not known here belongs to a later reader, so it is handed back
            // before leaving.
            pFiler->pushBackItem();
            return pFiler->filerStatus();
        }
    }
    return pFiler->filerStatus();
}
