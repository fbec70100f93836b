/*
 * Holds the properties that drawing entities share (colour, layer, line type, line type scale,
 * visibility, line weight) and files them to DWG and DXF. Setters check their input and write
 * access, store the value and mark the graphics as modified; the name overloads look up an id and
 * pass it to the id overloads. Geometry and drawing calls go through public methods to sub...
 * members, whose versions here mostly report that the operation does not apply. In filing, the
 * base object's fields come first, and the order of groups or values written must match what the
 * reading side expects.
 */
#include "AcDbEntity.h"

#include <cstdint>
#include <cstdlib>
#include <cwchar>

#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLayerTable.h"
#include "AcDbLinetypeTable.h"
#include "AcDbProxyEntity.h"
#include "core/Lookup.h"
#include "core/Store.h"
#include "dxf/ProxyData.h"
#include "win/text.h"

namespace {

// Returns a malloc block that the caller owns and has to release, or null when memory runs out.
// The extra element is for the terminator.
ACHAR* mallocCopy(const std::wstring& text) {
    auto* copy = static_cast<ACHAR*>(std::malloc((text.size() + 1) * sizeof(ACHAR)));
    if (copy != nullptr) std::wmemcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// An entity not yet in a database falls back to the host's working database. The result can still
// be null, which callers test for.
AcDbDatabase* databaseFor(const AcDbEntity* ent) {
    AcDbDatabase* db = ent->database();
    return db != nullptr ? db : acdbHostApplicationServices()->workingDatabase();
}

}  // namespace

AcDbEntity::AcDbEntity() = default;
AcDbEntity::~AcDbEntity() = default;

// The block that contains an entity is its owner, so no separate id is stored.
AcDbObjectId AcDbEntity::blockId() const { return ownerId(); }

AcCmColor AcDbEntity::color() const {
    assertReadEnabled();
    return m_color;
}

Acad::ErrorStatus AcDbEntity::setColor(const AcCmColor& color, Adesk::Boolean) {
    // Tested first so that a caller without write access gets an error code instead of running
    // into the assertion below.
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
    // In ObjectARX this call has to come before the field changes, so that undo can record the old
    // state. The other setters keep the same order.
    assertWriteEnabled();
    m_color = color;
    recordGraphicsModified();
    return Acad::eOk;
}

Adesk::UInt16 AcDbEntity::colorIndex() const {
    assertReadEnabled();
    return m_color.colorIndex();
}

Acad::ErrorStatus AcDbEntity::setColorIndex(Adesk::UInt16 color, Adesk::Boolean doSubents) {
    // Index 0 stands for ByBlock and 256 for ByLayer, so 256 is accepted and 257 is the first
    // value refused.
    if (color > 256) return Acad::eInvalidInput;
    AcCmColor c;
    c.setColorIndex(color);
    return setColor(c, doSubents);
}

ACHAR* AcDbEntity::layer() const {
    assertReadEnabled();
    // An entity without a layer gives null, not an empty string; otherwise the caller owns the
    // returned copy.
    if (m_layerId.isNull()) return nullptr;
    return mallocCopy(acdbcore::recordName(m_layerId));
}

AcDbObjectId AcDbEntity::layerId() const {
    assertReadEnabled();
    return m_layerId;
}

// Only resolves the name; the write check and the change itself happen in the id overload. An
// unknown name gives eKeyNotFound and leaves the layer as it was.
Acad::ErrorStatus AcDbEntity::setLayer(const ACHAR* newVal, Adesk::Boolean doSubents,
                                       bool allowHiddenLayer) {
    if (newVal == nullptr) return Acad::eInvalidInput;
    AcDbDatabase* db = databaseFor(this);
    if (db == nullptr) return Acad::eNoDatabase;
    const AcDbObjectId id = acdbcore::findRecordId(db->layerTableId(), newVal);
    if (id.isNull()) return Acad::eKeyNotFound;
    return setLayer(id, doSubents, allowHiddenLayer);
}

Acad::ErrorStatus AcDbEntity::setLayer(AcDbObjectId newVal, Adesk::Boolean, bool) {
    // The kind of record is checked before write access, so an id that is not a layer gives
    // eInvalidInput even on an entity open only for read. The doSubents and hidden layer arguments
    // have no effect here.
    if (AcDbLayerTableRecord::cast(acdbcore::Store::peek(newVal)) == nullptr) return Acad::eInvalidInput;
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
    assertWriteEnabled();
    m_layerId = newVal;
    recordGraphicsModified();
    return Acad::eOk;
}

ACHAR* AcDbEntity::linetype() const {
    assertReadEnabled();
    if (m_linetypeId.isNull()) return nullptr;
    return mallocCopy(acdbcore::recordName(m_linetypeId));
}

AcDbObjectId AcDbEntity::linetypeId() const {
    assertReadEnabled();
    return m_linetypeId;
}

// Works like setLayer by name, but searches the line type table.
Acad::ErrorStatus AcDbEntity::setLinetype(const ACHAR* newVal, Adesk::Boolean doSubents) {
    if (newVal == nullptr) return Acad::eInvalidInput;
    AcDbDatabase* db = databaseFor(this);
    if (db == nullptr) return Acad::eNoDatabase;
    const AcDbObjectId id = acdbcore::findRecordId(db->linetypeTableId(), newVal);
    if (id.isNull()) return Acad::eKeyNotFound;
    return setLinetype(id, doSubents);
}

Acad::ErrorStatus AcDbEntity::setLinetype(AcDbObjectId newVal, Adesk::Boolean) {
    // Guards m_linetypeId against ids of other record kinds, such as a layer's.
    if (AcDbLinetypeTableRecord::cast(acdbcore::Store::peek(newVal)) == nullptr) return Acad::eInvalidInput;
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
    assertWriteEnabled();
    m_linetypeId = newVal;
    recordGraphicsModified();
    return Acad::eOk;
}

double AcDbEntity::linetypeScale() const {
    assertReadEnabled();
    return m_linetypeScale;
}

Acad::ErrorStatus AcDbEntity::setLinetypeScale(double newVal, Adesk::Boolean) {
    // Written as a negated comparison so that NaN is refused along with 0 and negative values;
    // newVal <= 0.0 would let NaN through.
    if (!(newVal > 0.0)) return Acad::eInvalidInput;
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
    assertWriteEnabled();
    m_linetypeScale = newVal;
    recordGraphicsModified();
    return Acad::eOk;
}

AcDb::Visibility AcDbEntity::visibility() const {
    assertReadEnabled();
    return m_visibility;
}

Acad::ErrorStatus AcDbEntity::setVisibility(AcDb::Visibility newVal, Adesk::Boolean) {
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
    assertWriteEnabled();
    m_visibility = newVal;
    recordGraphicsModified();
    return Acad::eOk;
}

AcDb::LineWeight AcDbEntity::lineWeight() const {
    assertReadEnabled();
    return m_lineWeight;
}

Acad::ErrorStatus AcDbEntity::setLineWeight(AcDb::LineWeight newVal, Adesk::Boolean) {
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
    assertWriteEnabled();
    m_lineWeight = newVal;
    recordGraphicsModified();
    return Acad::eOk;
}

// Copies the shared properties by way of the single setters, so their checks apply and the
// graphics are marked as modified. Write access is tested once up front, because the setters' own
// results are not looked at.
Acad::ErrorStatus AcDbEntity::setPropertiesFrom(const AcDbEntity* pEntity, Adesk::Boolean doSubents) {
    if (pEntity == nullptr) return Acad::eNullEntityPointer;
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
    setColor(pEntity->m_color, doSubents);
    // A null id would be refused by setLayer anyway; skipping it, here and for the line type,
    // leaves this entity's own value in place.
    if (!pEntity->m_layerId.isNull()) setLayer(pEntity->m_layerId, doSubents);
    if (!pEntity->m_linetypeId.isNull()) setLinetype(pEntity->m_linetypeId, doSubents);
    setLinetypeScale(pEntity->m_linetypeScale, doSubents);
    setVisibility(pEntity->m_visibility, doSubents);
    setLineWeight(pEntity->m_lineWeight, doSubents);
    return Acad::eOk;
}

// Takes the database's current drawing settings. Without a database or write access it returns
// with nothing changed and no error. Visibility is not among the values set.
void AcDbEntity::setDatabaseDefaults(AcDbDatabase* pDb) {
    AcDbDatabase* db = pDb != nullptr ? pDb : databaseFor(this);
    if (db == nullptr || !isWriteEnabled()) return;
    assertWriteEnabled();
    m_color = db->cecolor();
    // A database without a current layer or line type leaves the entity's present id, so a usable
    // id is never replaced by a null one.
    if (!db->clayer().isNull()) m_layerId = db->clayer();
    if (!db->celtype().isNull()) m_linetypeId = db->celtype();
    m_linetypeScale = db->celtscale();
    m_lineWeight = db->celweight();
    // Called last, so that a derived class finds the common properties already set and can still
    // change them.
    subSetDatabaseDefaults(db);
}

void AcDbEntity::subSetDatabaseDefaults(AcDbDatabase*) {}

// ---- Geometry and drawing: public entry points over the class's sub... members ----------------

Acad::ErrorStatus AcDbEntity::transformBy(const AcGeMatrix3d& xform) { return subTransformBy(xform); }
Acad::ErrorStatus AcDbEntity::getTransformedCopy(const AcGeMatrix3d& xform, AcDbEntity*& pEnt) const {
    return subGetTransformedCopy(xform, pEnt);
}
Acad::ErrorStatus AcDbEntity::explode(AcDbVoidPtrArray& entitySet) const { return subExplode(entitySet); }
Acad::ErrorStatus AcDbEntity::getGeomExtents(AcDbExtents& extents) const {
    return subGetGeomExtents(extents);
}
// The default matrix is the identity, so the entity's coordinate system equals the world's unless
// a class says otherwise.
void AcDbEntity::getEcs(AcGeMatrix3d& retVal) const { retVal = AcGeMatrix3d(); }
Acad::ErrorStatus AcDbEntity::getPlane(AcGePlane&, AcDb::Planarity& planarity) const {
    // The plane argument is left untouched, so callers must look at the result before using it.
    planarity = AcDb::kNonPlanar;
    return Acad::eNotApplicable;
}
Acad::ErrorStatus AcDbEntity::getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                            AcDbIntArray& geomIds) const {
    return subGetGripPoints(gripPoints, osnapModes, geomIds);
}
Acad::ErrorStatus AcDbEntity::moveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    return subMoveGripPointsAt(indices, offset);
}
Acad::ErrorStatus AcDbEntity::getStretchPoints(AcGePoint3dArray& stretchPoints) const {
    return subGetStretchPoints(stretchPoints);
}
Acad::ErrorStatus AcDbEntity::moveStretchPointsAt(const AcDbIntArray& indices,
                                                  const AcGeVector3d& offset) {
    return subMoveStretchPointsAt(indices, offset);
}
Acad::ErrorStatus AcDbEntity::getOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::IntPtr gsSelectionMark,
                                             const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                             const AcGeMatrix3d& viewXform,
                                             AcGePoint3dArray& snapPoints, AcDbIntArray& geomIds) const {
    return subGetOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewXform, snapPoints,
                             geomIds);
}
Acad::ErrorStatus AcDbEntity::intersectWith(const AcDbEntity* pEnt, AcDb::Intersect intType,
                                            AcGePoint3dArray& points, Adesk::IntPtr thisGsMarker,
                                            Adesk::IntPtr otherGsMarker) const {
    return subIntersectWith(pEnt, intType, points, thisGsMarker, otherGsMarker);
}
Acad::ErrorStatus AcDbEntity::intersectWith(const AcDbEntity* pEnt, AcDb::Intersect intType,
                                            const AcGePlane& projPlane, AcGePoint3dArray& points,
                                            Adesk::IntPtr thisGsMarker, Adesk::IntPtr otherGsMarker) const {
    return subIntersectWith(pEnt, intType, projPlane, points, thisGsMarker, otherGsMarker);
}
Adesk::Boolean AcDbEntity::worldDraw(AcGiWorldDraw* mode) { return subWorldDraw(mode); }
void AcDbEntity::viewportDraw(AcGiViewportDraw* mode) { subViewportDraw(mode); }
Adesk::UInt32 AcDbEntity::setAttributes(AcGiDrawableTraits* traits) { return subSetAttributes(traits); }
void AcDbEntity::list() const { subList(); }
Acad::ErrorStatus AcDbEntity::highlight(Adesk::IntPtr subId, Adesk::Boolean highlightAll) const {
    Acad::ErrorStatus es = subHighlight(subId, highlightAll);
    // Set only when subHighlight succeeds. There is one flag for the whole entity, so highlighting
    // a single subId marks it too, and unhighlighting a single subId clears it. The flag changes
    // in a const method because highlighting does not alter the entity's data.
    if (es == Acad::eOk) m_highlighted = true;
    return es;
}
Acad::ErrorStatus AcDbEntity::unhighlight(Adesk::IntPtr subId, Adesk::Boolean highlightAll) const {
    Acad::ErrorStatus es = subUnhighlight(subId, highlightAll);
    if (es == Acad::eOk) m_highlighted = false;
    return es;
}
Adesk::Boolean AcDbEntity::isHighlighted() const { return m_highlighted; }
Acad::ErrorStatus AcDbEntity::draw() { return Acad::eOk; }
// Passing false clears the mark again. No write check is made here; the setters do theirs before
// calling.
void AcDbEntity::recordGraphicsModified(Adesk::Boolean setModified) {
    acdbcore::stateOf(this).modifiedGraphics = setModified;
}

Acad::ErrorStatus AcDbEntity::subTransformBy(const AcGeMatrix3d&) { return Acad::eNotApplicable; }
// Clones the entity and transforms the clone, leaving this one as it is. On success the caller
// owns pEnt; on failure pEnt is null.
Acad::ErrorStatus AcDbEntity::subGetTransformedCopy(const AcGeMatrix3d& xform, AcDbEntity*& pEnt) const {
    pEnt = AcDbEntity::cast(clone());
    if (pEnt == nullptr) return Acad::eNotApplicable;
    // Goes through the clone's own transformBy. A class that keeps the default subTransformBy gets
    // eNotApplicable here, and the clone is deleted again.
    Acad::ErrorStatus es = pEnt->transformBy(xform);
    if (es != Acad::eOk) {
        delete pEnt;
        pEnt = nullptr;
    }
    return es;
}
Acad::ErrorStatus AcDbEntity::subExplode(AcDbVoidPtrArray&) const { return Acad::eNotApplicable; }
// Uses its own error code, which says that there are no extents to give.
Acad::ErrorStatus AcDbEntity::subGetGeomExtents(AcDbExtents&) const { return Acad::eInvalidExtents; }
Acad::ErrorStatus AcDbEntity::subGetGripPoints(AcGePoint3dArray&, AcDbIntArray&, AcDbIntArray&) const {
    return Acad::eNotApplicable;
}
Acad::ErrorStatus AcDbEntity::subMoveGripPointsAt(const AcDbIntArray&, const AcGeVector3d&) {
    return Acad::eNotApplicable;
}
Acad::ErrorStatus AcDbEntity::subGetStretchPoints(AcGePoint3dArray&) const { return Acad::eNotApplicable; }
Acad::ErrorStatus AcDbEntity::subMoveStretchPointsAt(const AcDbIntArray&, const AcGeVector3d&) {
    return Acad::eNotApplicable;
}
Acad::ErrorStatus AcDbEntity::subGetOsnapPoints(AcDb::OsnapMode, Adesk::IntPtr, const AcGePoint3d&,
                                                const AcGePoint3d&, const AcGeMatrix3d&,
                                                AcGePoint3dArray&, AcDbIntArray&) const {
    return Acad::eNotApplicable;
}
Acad::ErrorStatus AcDbEntity::subIntersectWith(const AcDbEntity*, AcDb::Intersect, AcGePoint3dArray&,
                                               Adesk::IntPtr, Adesk::IntPtr) const {
    return Acad::eNotApplicable;
}
Acad::ErrorStatus AcDbEntity::subIntersectWith(const AcDbEntity*, AcDb::Intersect, const AcGePlane&,
                                               AcGePoint3dArray&, Adesk::IntPtr, Adesk::IntPtr) const {
    return Acad::eNotApplicable;
}
// kTrue tells the graphics system that no drawing per viewport is needed, which fits the empty
// subViewportDraw. A class that draws per viewport has to override both.
Adesk::Boolean AcDbEntity::subWorldDraw(AcGiWorldDraw*) { return Adesk::kTrue; }
void AcDbEntity::subViewportDraw(AcGiViewportDraw*) {}
Adesk::UInt32 AcDbEntity::subSetAttributes(AcGiDrawableTraits*) { return 0; }
void AcDbEntity::subList() const {}
// Succeeds without drawing anything, so isHighlighted still follows highlight and unhighlight for
// classes that do not override these two.
Acad::ErrorStatus AcDbEntity::subHighlight(Adesk::IntPtr, Adesk::Boolean) const { return Acad::eOk; }
Acad::ErrorStatus AcDbEntity::subUnhighlight(Adesk::IntPtr, Adesk::Boolean) const { return Acad::eOk; }

// ---- Filing ------------------------------------------------------------------------------------
//
// DWG, after the object's fields: UInt16 colour index, Int32 true colour (0x00RRGGBB, -1 for
// none), hard pointer layer, hard pointer line type, Double line type scale, Int16 visibility,
// Int16 line weight.
// DXF, after the object's groups: 100 "AcDbEntity", 67 1 in paper space, 8 layer, 6 line type
// (unless by layer), 62 colour (unless by layer), 420 true colour, 370 line weight (unless by
// layer), 48 line type scale (unless 1), 60 1 when invisible.

Acad::ErrorStatus AcDbEntity::dwgOutFields(AcDbDwgFiler* pFiler) const {
    // The base object's fields come first in the stream; dwgInFields reads them in the same place.
    if (Acad::ErrorStatus es = AcDbObject::dwgOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeUInt16(m_color.colorIndex());
    // Red 255, green 128, blue 0 is written as 0x00FF8000, or 16744448. Real colours are never
    // negative, which leaves -1 free to mean none.
    pFiler->writeInt32(m_color.isByColor() ? static_cast<Adesk::Int32>(m_color.color()) : -1);
    pFiler->writeHardPointerId(m_layerId);
    pFiler->writeHardPointerId(m_linetypeId);
    pFiler->writeDouble(m_linetypeScale);
    pFiler->writeInt16(static_cast<Adesk::Int16>(m_visibility));
    pFiler->writeInt16(static_cast<Adesk::Int16>(m_lineWeight));
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbEntity::dwgInFields(AcDbDwgFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbObject::dwgInFields(pFiler); es != Acad::eOk) return es;
    // The values are read into locals first, so a read that fails partway leaves the entity's
    // shared properties as they were.
    Adesk::UInt16 index = 256;
    Adesk::Int32 rgb = -1;
    AcDbHardPointerId layer, ltype;
    double scale = 1.0;
    Adesk::Int16 vis = 0, weight = AcDb::kLnWtByLayer;
    pFiler->readUInt16(&index);
    pFiler->readInt32(&rgb);
    pFiler->readHardPointerId(&layer);
    pFiler->readHardPointerId(&ltype);
    pFiler->readDouble(&scale);
    pFiler->readInt16(&vis);
    // Only the last read is tested, which relies on the filer keeping an earlier error and
    // returning it from later calls.
    if (pFiler->readInt16(&weight) != Acad::eOk) return pFiler->filerStatus();
    AcCmColor color;
    // A true colour wins over the index. 0x00FF8000 splits into 255, 128 and 0; the index counts
    // only when rgb is -1.
    if (rgb >= 0) color.setRGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    else color.setColorIndex(index);
    m_color = color;
    m_layerId = layer;
    m_linetypeId = ltype;
    m_linetypeScale = scale;
    // Any value other than 0 is taken as invisible.
    m_visibility = vis != 0 ? AcDb::kInvisible : AcDb::kVisible;
    m_lineWeight = static_cast<AcDb::LineWeight>(weight);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbEntity::dxfOutFields(AcDbDxfFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbObject::dxfOutFields(pFiler); es != Acad::eOk) return es;
    // This marker has to come before the groups below: dxfInFields reads none of them unless it
    // finds it.
    pFiler->writeString(AcDb::kDxfSubclass, L"AcDbEntity");
    // In paper space: the owner is the live block record "*Paper_Space" (asked of the owner, not
    // looked up in the block table for every entity).
    if (const auto* owner = AcDbBlockTableRecord::cast(acdbcore::Store::peek(ownerId()));
        owner != nullptr && !ownerId().isErased() && win::equalNoCase(owner->nameText(), L"*Paper_Space"))
        pFiler->writeInt16(static_cast<AcDb::DxfCode>(67), 1);
    // The names as the records hold them (no copies: this runs for every entity saved).
    auto nameOf = [](AcDbObjectId id) {
        // An id that does not lead to a symbol table record gives an empty name. The pointer
        // belongs to the record, so it serves only for the write that follows.
        const auto* rec = AcDbSymbolTableRecord::cast(acdbcore::Store::peek(id));
        return rec != nullptr ? rec->nameText().c_str() : L"";
    };
    // The layer group is written in every case; an entity without a layer goes out on layer "0".
    pFiler->writeString(AcDb::kDxfLayerName, m_layerId.isNull() ? L"0" : nameOf(m_layerId));
    if (!m_linetypeId.isNull()) {
        const ACHAR* ltName = nameOf(m_linetypeId);
        // Compared without regard to case, so "BYLAYER" is left out as well.
        if (!win::equalNoCase(ltName, L"ByLayer")) pFiler->writeString(AcDb::kDxfLinetypeName, ltName);
    }
    if (!m_color.isByLayer()) pFiler->writeInt16(AcDb::kDxfColor, static_cast<Adesk::Int16>(m_color.colorIndex()));
    // Must follow the index group: dxfInFields applies groups as they come, so the true colour
    // read last replaces the index.
    if (m_color.isByColor()) pFiler->writeInt32(static_cast<AcDb::DxfCode>(420), static_cast<Adesk::Int32>(m_color.color()));
    if (m_lineWeight != AcDb::kLnWtByLayer)
        pFiler->writeInt16(AcDb::kDxfLineWeight, static_cast<Adesk::Int16>(m_lineWeight));
    if (m_linetypeScale != 1.0) pFiler->writeDouble(AcDb::kDxfLinetypeScale, m_linetypeScale);
    if (m_visibility == AcDb::kInvisible) pFiler->writeInt16(AcDb::kDxfVisibility, 1);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbEntity::dxfInFields(AcDbDxfFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbObject::dxfInFields(pFiler); es != Acad::eOk) return es;
    // Without the marker nothing is consumed, so the groups remain for whoever reads next, and a
    // missing marker alone is no error.
    if (!pFiler->atSubclassData(L"AcDbEntity")) return pFiler->filerStatus();
    AcDbDatabase* db = pFiler->database() != nullptr ? pFiler->database() : databaseFor(this);
    resbuf rb;
    // The end of the object also ends this loop. A filer such as AcDbDxfItemFiler returns
    // eEndOfFile for it but keeps its status at eOk, so the return below reports only real
    // failures.
    while (pFiler->readItem(&rb) == Acad::eOk) {
        switch (rb.restype) {
        case AcDb::kDxfLayerName: {
            const AcDbObjectId id = acdbcore::ensureLayer(db, rb.resval.rstring != nullptr ? rb.resval.rstring : L"0");
            if (!id.isNull()) m_layerId = id;
            break;
        }
        case AcDb::kDxfLinetypeName:
            if (db != nullptr && rb.resval.rstring != nullptr) {
                // A name missing from the line type table leaves the present line type unchanged.
                const AcDbObjectId id = acdbcore::findRecordId(db->linetypeTableId(), rb.resval.rstring);
                if (!id.isNull()) m_linetypeId = id;
            }
            break;
        case AcDb::kDxfColor: {
            // The sign is dropped, so -3 is read as 3. A magnitude above 256 is skipped and the
            // colour stays as it was.
            const int index = rb.resval.rint < 0 ? -rb.resval.rint : rb.resval.rint;
            if (index <= 256) m_color.setColorIndex(static_cast<Adesk::UInt16>(index));
            break;
        }
        case 420:
            m_color.setRGB((rb.resval.rlong >> 16) & 0xFF, (rb.resval.rlong >> 8) & 0xFF,
                           rb.resval.rlong & 0xFF);
            break;
        case AcDb::kDxfLineWeight:
            m_lineWeight = static_cast<AcDb::LineWeight>(rb.resval.rint);
            break;
        case AcDb::kDxfLinetypeScale:
            m_linetypeScale = rb.resval.rreal;
            break;
        case AcDb::kDxfVisibility:
            m_visibility = rb.resval.rint != 0 ? AcDb::kInvisible : AcDb::kVisible;
            break;
        // The size itself is not used. Its arrival empties the stored graphics, so the chunks that
        // follow start afresh instead of being added to older data.
        case 92: case 160:   // proxy graphics: kept for an entity whose class is not loaded
            if (auto* proxy = AcDbProxyEntity::cast(this)) proxy->proxyData().graphics.clear();
            break;
        // Long data comes in several groups, appended in order: chunks of 127, 127 and 46 bytes
        // leave 300. The bytes are copied because the resbuf may only view the filer's memory.
        // Entities that are not proxies drop the chunk.
        case 310:
            if (auto* proxy = AcDbProxyEntity::cast(this); proxy != nullptr && rb.resval.rbinary.buf != nullptr &&
                                                            rb.resval.rbinary.clen > 0) {
                const auto* bytes = reinterpret_cast<const std::uint8_t*>(rb.resval.rbinary.buf);
                auto& graphics = proxy->proxyData().graphics;
                graphics.insert(graphics.end(), bytes, bytes + rb.resval.rbinary.clen);
            }
            break;
        // These codes are listed so that they are consumed. Falling to the default would end the
        // loop and leave any shared properties after them unread.
        case 67: case 284: case 347: case 348: case 390: case 440:
        case 410:
            break;   // paper space flag, plot data: not kept
        default:
            // The first unknown group, such as the next class's subclass marker, is handed back so
            // that the derived class can read it. A new shared group therefore needs its own case
            // above, or reading stops there.
            pFiler->pushBackItem();
            return pFiler->filerStatus();
        }
    }
    return pFiler->filerStatus();
}

Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& pEnt, AcDbObjectId id, AcDb::OpenMode mode,
                                     bool openErasedEntity) {
    // The type of pEnt selects which class the open call works with, so the function needs no cast
    // of its own.
    return acdbOpenObject(pEnt, id, mode, openErasedEntity);
}
