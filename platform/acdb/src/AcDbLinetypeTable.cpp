/*
 * Implements line type records: a comment, a pattern length, a fit flag and a list of dashes that
 * may each carry a shape or a text. Callers set the number of dashes first and then fill them by
 * index, because the setters per dash do not extend the list. The DWG form files each dash in
 * full, while the DXF form leaves out the shape and text items of a plain dash. Both readers build
 * a new dash list on the side and swap it in at the end.
 */
#include "AcDbLinetypeTable.h"

#include <cstdlib>
#include <cwchar>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "SymbolTableImpl.h"
#include "core/DwgCount.h"

ACDB_DEFINE_TYPED_TABLE(AcDbLinetypeTable, AcDbLinetypeTableRecord, AcDbLinetypeTableIterator, L"LTYPE")

AcDbLinetypeTable::AcDbLinetypeTable() = default;
AcDbLinetypeTable::~AcDbLinetypeTable() = default;

AcDbLinetypeTableRecord::AcDbLinetypeTableRecord() = default;
AcDbLinetypeTableRecord::~AcDbLinetypeTableRecord() = default;

namespace {
// The sign is tested before the cast, since a negative int turned into size_t becomes a huge
// number.
bool inRange(int index, std::size_t size) { return index >= 0 && static_cast<std::size_t>(index) < size; }
}

// This overload hands out a malloc copy that the caller must release with free. The const overload
// below lends the record's own text instead.
Acad::ErrorStatus AcDbLinetypeTableRecord::comments(ACHAR*& pString) const {
    pString = static_cast<ACHAR*>(std::malloc((m_comments.size() + 1) * sizeof(ACHAR)));
    if (pString == nullptr) return Acad::eOutOfMemory;
    std::wmemcpy(pString, m_comments.c_str(), m_comments.size() + 1);
    return Acad::eOk;
}
Acad::ErrorStatus AcDbLinetypeTableRecord::comments(const ACHAR*& pString) const {
    // The pointer refers to the member's buffer, so it must not be freed and must not be used
    // after the comments change or the record goes away.
    pString = m_comments.c_str();
    return Acad::eOk;
}
Acad::ErrorStatus AcDbLinetypeTableRecord::setComments(const ACHAR* pString) {
    assertWriteEnabled();
    m_comments = pString != nullptr ? pString : L"";
    return Acad::eOk;
}
double AcDbLinetypeTableRecord::patternLength() const { return m_patternLength; }
// The length is stored as given and not worked out from the dashes, so code that changes dash
// lengths has to set it as well.
void AcDbLinetypeTableRecord::setPatternLength(double patternLength) {
    assertWriteEnabled();
    m_patternLength = patternLength;
}
int AcDbLinetypeTableRecord::numDashes() const { return static_cast<int>(m_dashes.size()); }
void AcDbLinetypeTableRecord::setNumDashes(int count) {
    assertWriteEnabled();
    // A negative count is taken as 0. Shrinking drops dashes from the end; growing keeps the
    // present ones and adds default dashes behind them.
    m_dashes.resize(static_cast<std::size_t>(count < 0 ? 0 : count));
}
// An index out of range reads as 0.0, which a real dash can hold too. Callers have to compare the
// index with numDashes to tell the two apart.
double AcDbLinetypeTableRecord::dashLengthAt(int i) const { return inRange(i, m_dashes.size()) ? m_dashes[i].length : 0.0; }
void AcDbLinetypeTableRecord::setDashLengthAt(int i, double v) {
    // An index out of range is ignored without a report, and before the write assertion is
    // reached. The other setters that return nothing and take an index do the same.
    if (!inRange(i, m_dashes.size())) return;
    assertWriteEnabled();
    m_dashes[i].length = v;
}
AcDbObjectId AcDbLinetypeTableRecord::shapeStyleAt(int i) const { return inRange(i, m_dashes.size()) ? m_dashes[i].style : AcDbObjectId(); }
void AcDbLinetypeTableRecord::setShapeStyleAt(int i, AcDbObjectId id) {
    if (!inRange(i, m_dashes.size())) return;
    assertWriteEnabled();
    m_dashes[i].style = id;
}
// A number of 0 also means that the dash has no shape: dxfOutFields tests for it.
int AcDbLinetypeTableRecord::shapeNumberAt(int i) const { return inRange(i, m_dashes.size()) ? m_dashes[i].shapeNumber : 0; }
void AcDbLinetypeTableRecord::setShapeNumberAt(int i, int n) {
    if (!inRange(i, m_dashes.size())) return;
    assertWriteEnabled();
    m_dashes[i].shapeNumber = n;
}
AcGeVector2d AcDbLinetypeTableRecord::shapeOffsetAt(int i) const { return inRange(i, m_dashes.size()) ? m_dashes[i].offset : AcGeVector2d(); }
void AcDbLinetypeTableRecord::setShapeOffsetAt(int i, const AcGeVector2d& v) {
    if (!inRange(i, m_dashes.size())) return;
    assertWriteEnabled();
    m_dashes[i].offset = v;
}
// Out of range gives a scale of 0.0, not 1.0.
double AcDbLinetypeTableRecord::shapeScaleAt(int i) const { return inRange(i, m_dashes.size()) ? m_dashes[i].scale : 0.0; }
void AcDbLinetypeTableRecord::setShapeScaleAt(int i, double v) {
    if (!inRange(i, m_dashes.size())) return;
    assertWriteEnabled();
    m_dashes[i].scale = v;
}
double AcDbLinetypeTableRecord::shapeRotationAt(int i) const { return inRange(i, m_dashes.size()) ? m_dashes[i].rotation : 0.0; }
void AcDbLinetypeTableRecord::setShapeRotationAt(int i, double v) {
    if (!inRange(i, m_dashes.size())) return;
    assertWriteEnabled();
    m_dashes[i].rotation = v;
}
bool AcDbLinetypeTableRecord::shapeIsUcsOrientedAt(int i) const { return inRange(i, m_dashes.size()) && m_dashes[i].ucsOriented; }
void AcDbLinetypeTableRecord::setShapeIsUcsOrientedAt(int i, bool v) {
    if (!inRange(i, m_dashes.size())) return;
    assertWriteEnabled();
    m_dashes[i].ucsOriented = v;
}
Acad::ErrorStatus AcDbLinetypeTableRecord::textAt(int i, const ACHAR*& text) const {
    // On a bad index text is left untouched, so callers must look at the status before using it.
    // On success it points into the dash and is lent, not copied.
    if (!inRange(i, m_dashes.size())) return Acad::eInvalidIndex;
    text = m_dashes[i].text.c_str();
    return Acad::eOk;
}
Acad::ErrorStatus AcDbLinetypeTableRecord::setTextAt(int i, const ACHAR* text) {
    if (!inRange(i, m_dashes.size())) return Acad::eInvalidIndex;
    assertWriteEnabled();
    // Null clears the text, and with an empty text dxfOutFields no longer files the dash as a text
    // dash.
    m_dashes[i].text = text != nullptr ? text : L"";
    return Acad::eOk;
}
bool AcDbLinetypeTableRecord::isScaledToFit() const { return m_scaledToFit; }
void AcDbLinetypeTableRecord::setIsScaledToFit(bool v) {
    assertWriteEnabled();
    m_scaledToFit = v;
}

// DWG, after the record's fields: String comments, Double pattern length, Boolean scaled to
// fit, Int32 n, then per dash Double length, hard pointer style, Int16 shape number, Vector2d
// offset, Double scale, Double rotation, Boolean UCS oriented, String text.
// DXF: 100 "AcDbLinetypeTableRecord", 2, 70, 3 comments, 72 65, 73 n, 40 pattern length, then
// per dash 49 length, 74 flags (1 UCS oriented, 2 text, 4 shape), and for shapes and texts 75
// shape number, 340 style, 46 scale, 50 rotation, 44 and 45 offset, 9 text.

Acad::ErrorStatus AcDbLinetypeTableRecord::dwgOutFields(AcDbDwgFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dwgOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeString(m_comments);
    pFiler->writeDouble(m_patternLength);
    pFiler->writeBoolean(m_scaledToFit);
    pFiler->writeInt32(static_cast<Adesk::Int32>(m_dashes.size()));
    // dwgInFields reads the fields of a dash in this same order, so the two loops have to change
    // together.
    for (const Dash& d : m_dashes) {
        pFiler->writeDouble(d.length);
        pFiler->writeHardPointerId(d.style);
        pFiler->writeInt16(static_cast<Adesk::Int16>(d.shapeNumber));
        pFiler->writeVector2d(d.offset);
        pFiler->writeDouble(d.scale);
        pFiler->writeDouble(d.rotation);
        pFiler->writeBoolean(d.ucsOriented);
        pFiler->writeString(d.text);
    }
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbLinetypeTableRecord::dwgInFields(AcDbDwgFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dwgInFields(pFiler); es != Acad::eOk) return es;
    std::wstring comments;
    double length = 0.0;
    bool fit = false;
    Adesk::Int32 n = 0;
    pFiler->readString(comments);
    pFiler->readDouble(&length);
    pFiler->readBoolean(&fit);
    // The count must have been read successfully before it is used as the size of the vector
    // below.
    if (acdbcore::readCount(pFiler, n, 1024) != Acad::eOk) return pFiler->filerStatus();
    std::vector<Dash> dashes(static_cast<std::size_t>(n));
    for (Dash& d : dashes) {
        // The style and the shape number are read into locals of the types the filer works with
        // and copied to the dash afterwards.
        AcDbHardPointerId style;
        Adesk::Int16 shape = 0;
        pFiler->readDouble(&d.length);
        pFiler->readHardPointerId(&style);
        pFiler->readInt16(&shape);
        pFiler->readVector2d(&d.offset);
        pFiler->readDouble(&d.scale);
        pFiler->readDouble(&d.rotation);
        pFiler->readBoolean(&d.ucsOriented);
        // A failure in any dash drops the whole new list, and the record keeps the dashes it had.
        if (pFiler->readString(d.text) != Acad::eOk) return pFiler->filerStatus();
        d.style = style;
        d.shapeNumber = shape;
    }
    // From here on nothing is read any more, so comments, length, fit flag and dashes change
    // together.
    m_comments = std::move(comments);
    m_patternLength = length;
    m_scaledToFit = fit;
    m_dashes = std::move(dashes);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbLinetypeTableRecord::dxfOutFields(AcDbDxfFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dxfOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeString(AcDb::kDxfSubclass, L"AcDbLinetypeTableRecord");
    dxfOutNameAndFlags(pFiler, m_flags);
    pFiler->writeString(static_cast<AcDb::DxfCode>(3), m_comments.c_str());
    pFiler->writeInt16(static_cast<AcDb::DxfCode>(72), 65);
    pFiler->writeInt16(static_cast<AcDb::DxfCode>(73), static_cast<Adesk::Int16>(m_dashes.size()));
    pFiler->writeDouble(static_cast<AcDb::DxfCode>(40), m_patternLength);
    for (const Dash& d : m_dashes) {
        pFiler->writeDouble(static_cast<AcDb::DxfCode>(49), d.length);
        const bool hasText = !d.text.empty();
        // Text wins over a shape, so bits 2 and 4 are not set together. A UCS oriented text gives
        // 1 | 2 = 3, and a shape that is not oriented gives 4.
        const bool hasShape = !hasText && d.shapeNumber != 0;
        pFiler->writeInt16(static_cast<AcDb::DxfCode>(74),
                           static_cast<Adesk::Int16>((d.ucsOriented ? 1 : 0) | (hasText ? 2 : 0) | (hasShape ? 4 : 0)));
        // A plain dash ends after its length and flags. Its style, scale, rotation and offset are
        // not written, even if they were set.
        if (!hasText && !hasShape) continue;
        pFiler->writeInt16(static_cast<AcDb::DxfCode>(75), static_cast<Adesk::Int16>(d.shapeNumber));
        pFiler->writeObjectId(AcDb::kDxfHardPointerId, d.style);
        pFiler->writeDouble(static_cast<AcDb::DxfCode>(46), d.scale);
        pFiler->writeDouble(static_cast<AcDb::DxfCode>(50), d.rotation);
        pFiler->writeDouble(static_cast<AcDb::DxfCode>(44), d.offset.x);
        pFiler->writeDouble(static_cast<AcDb::DxfCode>(45), d.offset.y);
        if (hasText) pFiler->writeString(static_cast<AcDb::DxfCode>(9), d.text.c_str());
    }
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbLinetypeTableRecord::dxfInFields(AcDbDxfFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dxfInFields(pFiler); es != Acad::eOk) return es;
    // Without this subclass part the dash list stays as it is and the filer's status is the
    // result.
    if (!pFiler->atSubclassData(L"AcDbLinetypeTableRecord")) return pFiler->filerStatus();
    Adesk::Int16 flags = 0;
    dxfInNameAndFlags(pFiler, flags);
    // Dashes are gathered here, but the comments and the pattern length go straight into the
    // record as their items arrive.
    std::vector<Dash> dashes;
    resbuf rb;
    while (pFiler->readItem(&rb) == Acad::eOk) {
        switch (rb.restype) {
        case 3: m_comments = rb.resval.rstring != nullptr ? rb.resval.rstring : L""; break;
        // The count in 73 is not needed, because each 49 item starts a dash of its own.
        case 72: case 73: break;
        case 40: m_patternLength = rb.resval.rreal; break;
        // Opens a new dash, and the items that follow belong to it until the next 49. Lengths 0.5
        // and -0.25 with a 74 after each give two dashes with one flag item apiece. Dash items
        // that come before the first 49 have no owner and are dropped.
        case 49: dashes.push_back(Dash{}); dashes.back().length = rb.resval.rreal; break;
        // Only the UCS bit is kept. Whether the dash has a text or a shape shows from its 9 and 75
        // items, which is also how dxfOutFields decides.
        case 74: if (!dashes.empty()) dashes.back().ucsOriented = (rb.resval.rint & 1) != 0; break;
        case 75: if (!dashes.empty()) dashes.back().shapeNumber = rb.resval.rint; break;
        case 340: if (!dashes.empty()) acdbGetObjectId(dashes.back().style, rb.resval.rlname); break;
        case 46: if (!dashes.empty()) dashes.back().scale = rb.resval.rreal; break;
        case 50: if (!dashes.empty()) dashes.back().rotation = rb.resval.rreal; break;
        case 44: if (!dashes.empty()) dashes.back().offset.x = rb.resval.rreal; break;
        case 45: if (!dashes.empty()) dashes.back().offset.y = rb.resval.rreal; break;
        case 9: if (!dashes.empty()) dashes.back().text = rb.resval.rstring != nullptr ? rb.resval.rstring : L""; break;
        default:
            // An item without a case belongs to the next reader and is handed back. The dashes
            // must be stored on this way out as well as after the loop.
            pFiler->pushBackItem();
            m_dashes = std::move(dashes);
            return pFiler->filerStatus();
        }
    }
    // Replaces the old list even when no 49 item was met, which leaves the record without dashes.
    m_dashes = std::move(dashes);
    return pFiler->filerStatus();
}
