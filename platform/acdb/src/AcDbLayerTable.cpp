/*
 * Implements the layer table's records: their visibility, lock and plot switches, colour, line
 * type, line weight and description. Setters assert write access before they store. The line type
 * is kept as an id where null means Continuous; the getter and the DXF writer fill that in, while
 * the DWG writer stores the null itself. The DWG reader gathers its values into locals before it
 * stores them, whereas the DXF reader stores each item as it meets it.
 */
#include "AcDbLayerTable.h"

#include <cstdlib>
#include <cwchar>

#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbLinetypeTable.h"
#include "SymbolTableImpl.h"
#include "core/Lookup.h"
#include "core/Store.h"

ACDB_DEFINE_TYPED_TABLE(AcDbLayerTable, AcDbLayerTableRecord, AcDbLayerTableIterator, L"LAYER")

AcDbLayerTable::AcDbLayerTable() = default;
AcDbLayerTable::~AcDbLayerTable() = default;

// A new layer starts with colour index 7, the same value dwgInFields starts from.
AcDbLayerTableRecord::AcDbLayerTableRecord() { m_color.setColorIndex(7); }
AcDbLayerTableRecord::~AcDbLayerTableRecord() = default;

bool AcDbLayerTableRecord::isFrozen() const { return m_frozen; }
Acad::ErrorStatus AcDbLayerTableRecord::setIsFrozen(bool frozen) {
    assertWriteEnabled();
    m_frozen = frozen;
    return Acad::eOk;
}
bool AcDbLayerTableRecord::isOff() const { return m_off; }
void AcDbLayerTableRecord::setIsOff(bool off) {
    assertWriteEnabled();
    m_off = off;
}
bool AcDbLayerTableRecord::isLocked() const { return m_locked; }
void AcDbLayerTableRecord::setIsLocked(bool locked) {
    assertWriteEnabled();
    m_locked = locked;
}
bool AcDbLayerTableRecord::isPlottable() const { return m_plottable; }
Acad::ErrorStatus AcDbLayerTableRecord::setIsPlottable(bool plot) {
    assertWriteEnabled();
    m_plottable = plot;
    return Acad::eOk;
}
bool AcDbLayerTableRecord::isHidden() const { return m_hidden; }
Acad::ErrorStatus AcDbLayerTableRecord::setIsHidden(bool hidden) {
    assertWriteEnabled();
    m_hidden = hidden;
    return Acad::eOk;
}
AcCmColor AcDbLayerTableRecord::color() const { return m_color; }
void AcDbLayerTableRecord::setColor(const AcCmColor& color) {
    assertWriteEnabled();
    m_color = color;
}
AcDbObjectId AcDbLayerTableRecord::linetypeObjectId() const {
    // The null id is resolved at each call and not stored, so the record goes on meaning
    // Continuous. Without a database there is nothing to resolve it with, and null is returned.
    if (m_linetypeId.isNull()) {
        if (AcDbDatabase* db = database()) return db->continuousLinetype();
    }
    return m_linetypeId;
}
Acad::ErrorStatus AcDbLayerTableRecord::setLinetypeObjectId(const AcDbObjectId& id) {
    // Null is accepted and goes back to Continuous; any other id must lead to a line type record.
    // The test comes before the write assertion, so a refused id changes nothing.
    if (!id.isNull() && AcDbLinetypeTableRecord::cast(acdbcore::Store::peek(id)) == nullptr)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_linetypeId = id;
    return Acad::eOk;
}
AcDb::LineWeight AcDbLayerTableRecord::lineWeight() const { return m_lineWeight; }
Acad::ErrorStatus AcDbLayerTableRecord::setLineWeight(AcDb::LineWeight weight) {
    assertWriteEnabled();
    m_lineWeight = weight;
    return Acad::eOk;
}
// Returns a malloc copy that the caller must release with free, or null when the allocation fails.
// An empty description still gives a block that holds the terminator.
ACHAR* AcDbLayerTableRecord::description() const {
    auto* copy = static_cast<ACHAR*>(std::malloc((m_description.size() + 1) * sizeof(ACHAR)));
    if (copy != nullptr) std::wmemcpy(copy, m_description.c_str(), m_description.size() + 1);
    return copy;
}
Acad::ErrorStatus AcDbLayerTableRecord::setDescription(const ACHAR* description) {
    assertWriteEnabled();
    m_description = description != nullptr ? description : L"";
    return Acad::eOk;
}

// Walks the objects of the whole database and stops at the first live entity on this layer, so an
// unused layer costs a full pass. Only entities count: other objects that refer to the layer are
// not noticed. A record outside a database is reported as not in use.
bool AcDbLayerTableRecord::isInUse() const {
    AcDbDatabase* db = database();
    if (db == nullptr) return false;
    for (const AcDbStub* stub : db->store().stubs()) {
        auto* ent = AcDbEntity::cast(stub->object.get());
        if (ent != nullptr && !ent->isErased() && ent->layerId() == objectId()) return true;
    }
    return false;
}

// DWG, after the record's fields: Boolean off, frozen, locked, plottable, hidden; UInt16 colour
// index; Int32 true colour (-1 none); hard pointer line type; Int16 line weight; String
// description.
// DXF: 100 "AcDbLayerTableRecord", 2 name, 70 flags (1 frozen, 4 locked), 62 colour (negative
// when off), 420 true colour, 6 line type name, 290 plottable, 370 line weight.

Acad::ErrorStatus AcDbLayerTableRecord::dwgOutFields(AcDbDwgFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dwgOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeBoolean(m_off);
    pFiler->writeBoolean(m_frozen);
    pFiler->writeBoolean(m_locked);
    pFiler->writeBoolean(m_plottable);
    pFiler->writeBoolean(m_hidden);
    pFiler->writeUInt16(m_color.colorIndex());
    // The index above is written in either case, and -1 here tells the reader to use it.
    pFiler->writeInt32(m_color.isByColor() ? static_cast<Adesk::Int32>(m_color.color()) : -1);
    // This is the raw member and not linetypeObjectId(), so a null that means Continuous is filed
    // as null.
    pFiler->writeHardPointerId(m_linetypeId);
    pFiler->writeInt16(static_cast<Adesk::Int16>(m_lineWeight));
    pFiler->writeString(m_description);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbLayerTableRecord::dwgInFields(AcDbDwgFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dwgInFields(pFiler); es != Acad::eOk) return es;
    bool off = false, frozen = false, locked = false, plottable = true, hidden = false;
    Adesk::UInt16 index = 7;
    Adesk::Int32 rgb = -1;
    AcDbHardPointerId ltype;
    Adesk::Int16 weight = AcDb::kLnWtByLwDefault;
    std::wstring description;
    pFiler->readBoolean(&off);
    pFiler->readBoolean(&frozen);
    pFiler->readBoolean(&locked);
    pFiler->readBoolean(&plottable);
    pFiler->readBoolean(&hidden);
    pFiler->readUInt16(&index);
    pFiler->readInt32(&rgb);
    pFiler->readHardPointerId(&ltype);
    pFiler->readInt16(&weight);
    // The members are set only after this last read has succeeded. A failure here leaves this
    // class's fields as they were, although the base class part has been read.
    if (pFiler->readString(description) != Acad::eOk) return pFiler->filerStatus();
    m_off = off;
    m_frozen = frozen;
    m_locked = locked;
    m_plottable = plottable;
    m_hidden = hidden;
    // A negative value means no true colour, and the index is used instead. The value 0xFF8000
    // splits into 255, 128 and 0.
    if (rgb >= 0) m_color.setRGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    else m_color.setColorIndex(index);
    m_linetypeId = ltype;
    m_lineWeight = static_cast<AcDb::LineWeight>(weight);
    m_description = std::move(description);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbLayerTableRecord::dxfOutFields(AcDbDxfFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dxfOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeString(AcDb::kDxfSubclass, L"AcDbLayerTableRecord");
    // A layer that is both frozen and locked gives 1 | 4 = 5.
    dxfOutNameAndFlags(pFiler, static_cast<Adesk::Int16>((m_frozen ? 1 : 0) | (m_locked ? 4 : 0)));
    const Adesk::Int16 index = static_cast<Adesk::Int16>(m_color.colorIndex());
    // Off has no flag bit of its own: the sign of the colour carries it, so index 7 goes out as -7
    // for a layer that is off.
    pFiler->writeInt16(AcDb::kDxfColor, m_off ? static_cast<Adesk::Int16>(-index) : index);
    // This has to follow the index. dxfInFields sets the colour from each item as it comes, so the
    // later one decides.
    if (m_color.isByColor()) pFiler->writeInt32(static_cast<AcDb::DxfCode>(420), static_cast<Adesk::Int32>(m_color.color()));
    // DXF refers to the line type by name, so the null id needs a name here.
    const std::wstring ltName = m_linetypeId.isNull() ? L"Continuous" : acdbcore::recordName(m_linetypeId);
    pFiler->writeString(AcDb::kDxfLinetypeName, ltName.c_str());
    // Only the non-plottable case is written. Without a 290 item the reader leaves m_plottable as
    // it stands.
    if (!m_plottable) pFiler->writeBoolean(static_cast<AcDb::DxfCode>(290), false);
    pFiler->writeInt16(AcDb::kDxfLineWeight, static_cast<Adesk::Int16>(m_lineWeight));
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbLayerTableRecord::dxfInFields(AcDbDxfFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dxfInFields(pFiler); es != Acad::eOk) return es;
    if (!pFiler->atSubclassData(L"AcDbLayerTableRecord")) return pFiler->filerStatus();
    Adesk::Int16 flags = 0;
    dxfInNameAndFlags(pFiler, flags);
    m_frozen = (flags & 1) != 0;
    m_locked = (flags & 4) != 0;
    // The filer's database is preferred, and the record's own is the fallback. It is needed to
    // turn the line type's name into an id.
    AcDbDatabase* db = pFiler->database() != nullptr ? pFiler->database() : database();
    resbuf rb;
    while (pFiler->readItem(&rb) == Acad::eOk) {
        switch (rb.restype) {
        case AcDb::kDxfColor:
            // The reverse of dxfOutFields: -7 gives a layer that is off, with index 7.
            m_off = rb.resval.rint < 0;
            m_color.setColorIndex(static_cast<Adesk::UInt16>(rb.resval.rint < 0 ? -rb.resval.rint : rb.resval.rint));
            break;
        case 420:
            m_color.setRGB((rb.resval.rlong >> 16) & 0xFF, (rb.resval.rlong >> 8) & 0xFF, rb.resval.rlong & 0xFF);
            break;
        case AcDb::kDxfLinetypeName:
            if (db != nullptr && rb.resval.rstring != nullptr) {
                // The name is resolved at once, so the line type must already be in its table when
                // the layer is read. A name that is not found leaves the id unchanged.
                const AcDbObjectId id = acdbcore::findRecordId(db->linetypeTableId(), rb.resval.rstring);
                if (!id.isNull()) m_linetypeId = id;
            }
            break;
        case 290:
            m_plottable = rb.resval.rint != 0;
            break;
        case AcDb::kDxfLineWeight:
            m_lineWeight = static_cast<AcDb::LineWeight>(rb.resval.rint);
            break;
        case 390: case 347: case 348:
            break;   // plot style and material: not kept
        default:
            // The first item without a case ends this record's part and is handed back for the
            // next reader. A code added to dxfOutFields therefore needs a case here too, or
            // reading stops at it and the items after it are not taken in.
            pFiler->pushBackItem();
            return pFiler->filerStatus();
        }
    }
    return pFiler->filerStatus();
}
