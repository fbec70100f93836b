/*
 * Keeps display properties as database objects and decides which set applies to an object. A set
 * holds a list of named components, and the zone variant adds name text settings; both file
 * themselves to DWG and DXF, where reader and writer must agree on field order or group codes.
 * Overrides are pairs of a rep and a property set, listed in an object's extension dictionary.
 * aecAddDisplayOverride clones a set into that dictionary and lists it, while
 * aecEnsureDefaultDisplayProps makes the set a rep falls back on. aecDisplayPropsInForce then
 * searches the object's overrides, the style's overrides and the rep's default, in that order.
 */
#include "AecDispProps.h"

#include <memory>

#include "AcDbDictionary.h"
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbLayerTable.h"
#include "AecDictionaries.h"
#include "AecDisplay.h"
#include "AecDrawingSetup.h"
#include "AecFiling.h"

using aecdb::dxf;
using aecdb::idOf;
using aecdb::Opened;
using aecdb::readGroups;
using aecdb::readVersion;
using aecdb::textOf;
using aecdb::writeVersion;

// ---- components --------------------------------------------------------------------------

void AecDispCompEnt::setToStandard(AcDbDatabase* db) {
    m_visible = true;
    // 256 is the colour index for ByLayer, matching the ByLayer linetype set below.
    m_color = 256;
    m_layer.setNull();
    m_linetype.setNull();
    // The ids were cleared above, so without a database the component keeps null ids and no
    // reference into some other drawing.
    if (db == nullptr) return;
    AcDbLayerTable* layers = nullptr;
    if (db->getLayerTable(layers, AcDb::kForRead) == Acad::eOk) {
        layers->getAt(L"0", m_layer);
        layers->close();
    }
    m_linetype = db->byLayerLinetype();
}

// Gives null for an index outside 0 to count() - 1. The pointer leads into the vector, so a later
// add may invalidate it.
AecDispCompEnt* AecDispComponents::at(int index) {
    return index >= 0 && index < count() ? &m_items[static_cast<std::size_t>(index)] : nullptr;
}

const AecDispCompEnt* AecDispComponents::at(int index) const {
    return index >= 0 && index < count() ? &m_items[static_cast<std::size_t>(index)] : nullptr;
}

AecDispCompEnt* AecDispComponents::find(const ACHAR* name) {
    // The comparison is case-sensitive, unlike the dictionary lookups by name; with duplicate
    // names the first component wins, and a null name matches nothing.
    for (AecDispCompEnt& c : m_items)
        if (name != nullptr && c.name() == name) return &c;
    return nullptr;
}

const AecDispCompEnt* AecDispComponents::find(const ACHAR* name) const {
    // The non-const search only reads the items, so casting const away changes nothing, and the
    // result goes back out as a pointer to const.
    return const_cast<AecDispComponents*>(this)->find(name);
}

AecDispCompEnt* AecDispComponents::add(const ACHAR* name) {
    // Duplicates are not checked and a null name becomes an empty one. Growing the vector can move
    // the items, so pointers obtained earlier from at, find or add must not be used after this.
    m_items.emplace_back(name != nullptr ? name : L"");
    return &m_items.back();
}

void AecDispComponents::setToStandard(AcDbDatabase* db) {
    for (AecDispCompEnt& c : m_items) c.setToStandard(db);
}

Acad::ErrorStatus AecDispComponents::dwgOutFields(AcDbDwgFiler* filer) const {
    // The count goes first because dwgInFields sizes its loop by it. The five fields of a
    // component then follow in a fixed order, which has to change in both methods together.
    filer->writeInt32(static_cast<Adesk::Int32>(m_items.size()));
    for (const AecDispCompEnt& c : m_items) {
        filer->writeString(c.name());
        filer->writeBoolean(c.isVisible());
        filer->writeHardPointerId(c.layerId());
        filer->writeInt16(static_cast<Adesk::Int16>(c.colorIndex()));
        filer->writeHardPointerId(c.linetypeId());
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AecDispComponents::dwgInFields(AcDbDwgFiler* filer) {
    Adesk::Int32 count = 0;
    if (Acad::ErrorStatus es = aecReadCount(filer, count); es != Acad::eOk) return es;
    // Components gather in a local vector and replace m_items only after the last one is read, so
    // a failed read leaves the present list untouched.
    std::vector<AecDispCompEnt> items;
    for (Adesk::Int32 i = 0; i < count; ++i) {
        std::wstring name;
        Adesk::Boolean visible = true;
        AcDbHardPointerId layer, linetype;
        Adesk::Int16 color = 256;
        filer->readString(name);
        filer->readBoolean(&visible);
        filer->readHardPointerId(&layer);
        filer->readInt16(&color);
        if (filer->readHardPointerId(&linetype) != Acad::eOk) return filer->filerStatus();
        AecDispCompEnt& c = items.emplace_back(std::move(name));
        c.setVisible(visible);
        c.setLayerId(layer);
        // Undoes the narrowing in dwgOutFields: an index of 40000 is filed as the signed value
        // -25536, and this cast turns it back into 40000.
        c.setColorIndex(static_cast<Adesk::UInt16>(color));
        c.setLinetypeId(linetype);
    }
    m_items = std::move(items);
    return Acad::eOk;
}

// ---- properties --------------------------------------------------------------------------

AecDispComponents& AecDbDispProps::components() { return m_components; }
const AecDispComponents& AecDbDispProps::components() const { return m_components; }

// Appends to both vectors without clearing them, so entries the caller already had stay in front.
// Equal positions belong together if the vectors started at equal length. The component pointers
// lead into m_components and go stale when components are added or the object is read again.
void AecDbDispProps::getDisplayComponents(std::vector<std::wstring>& names, std::vector<AecDispCompEnt*>& comps) {
    for (int i = 0; i < m_components.count(); ++i) {
        names.push_back(m_components.at(i)->name());
        comps.push_back(m_components.at(i));
    }
}

Acad::ErrorStatus AecDbDispProps::setToStandard(AcDbDatabase* db) {
    assertWriteEnabled();
    m_components.setToStandard(db);
    return Acad::eOk;
}

void AecDbDispProps::subSetDatabaseDefaults(AcDbDatabase* db) {
    // Sets the components directly and does not go through the overridable setToStandard, so a
    // zone's text style, height and size stay as they are here. An object not open for write is
    // left alone.
    if (isWriteEnabled()) m_components.setToStandard(db);
}

AcDbObjectId AecDbDispProps::ownerReference() const {
    assertReadEnabled();
    return m_ownerReference;
}

Acad::ErrorStatus AecDbDispProps::setOwnerReference(AcDbObjectId id) {
    assertWriteEnabled();
    m_ownerReference = id;
    return Acad::eOk;
}

bool AecDbDispProps::isUnassigned() const {
    assertReadEnabled();
    // A reference to an erased owner counts as no owner, so a set can become unassigned without
    // setOwnerReference being called.
    return m_ownerReference.isNull() || m_ownerReference.isErased();
}

Acad::ErrorStatus AecDbDispProps::dwgOutFields(AcDbDwgFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbDictRecord::dwgOutFields(filer); es != Acad::eOk) return es;
    // Each class level files its own version after its base's data; dwgInFields reads it back at
    // the same point.
    writeVersion(filer);
    filer->writeSoftPointerId(m_ownerReference);
    return m_components.dwgOutFields(filer);
}

Acad::ErrorStatus AecDbDispProps::dwgInFields(AcDbDwgFiler* filer) {
    // Both scopes are created before the base class reads and last until the method returns, so
    // they span the base's part of the record as well as this one.
    AecDbFilingScope scope(filer, this, AecDbDispProps::desc());
    AecDbVersionScope versions(filer, this, AecDbDispProps::desc());
    if (Acad::ErrorStatus es = AecDbDictRecord::dwgInFields(filer); es != Acad::eOk) return es;
    if (Acad::ErrorStatus es = readVersion(filer, this, AecDbDispProps::desc()); es != Acad::eOk) return es;
    AcDbSoftPointerId owner;
    if (filer->readSoftPointerId(&owner) != Acad::eOk) return filer->filerStatus();
    // Owner and components are read into locals and assigned together at the end. A failure in
    // this part therefore cannot pair a new owner with the old components.
    AecDispComponents components;
    if (Acad::ErrorStatus es = components.dwgInFields(filer); es != Acad::eOk) return es;
    m_ownerReference = owner;
    m_components = std::move(components);
    return Acad::eOk;
}

Acad::ErrorStatus AecDbDispProps::dxfOutFields(AcDbDxfFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbDictRecord::dxfOutFields(filer); es != Acad::eOk) return es;
    // The marker must equal the name that dxfInFields passes to readGroups.
    filer->writeString(AcDb::kDxfSubclass, L"AecDbDispProps");
    filer->writeObjectId(AcDb::kDxfSoftPointerId, m_ownerReference);
    // Written for the record only: dxfInFields ignores group 90 and counts components by their
    // names.
    filer->writeInt32(dxf(90), m_components.count());
    for (int i = 0; i < m_components.count(); ++i) {
        const AecDispCompEnt* c = m_components.at(i);
        // The name has to lead, since group 1 is what makes the reader start a new component; a
        // group written before it would land on the previous one.
        filer->writeString(dxf(1), c->name().c_str());
        filer->writeBoolean(dxf(290), c->isVisible());
        filer->writeObjectId(dxf(345), c->layerId());
        filer->writeInt16(dxf(62), static_cast<Adesk::Int16>(c->colorIndex()));
        filer->writeObjectId(dxf(346), c->linetypeId());
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AecDbDispProps::dxfInFields(AcDbDxfFiler* filer) {
    if (Acad::ErrorStatus es = AecDbDictRecord::dxfInFields(filer); es != Acad::eOk) return es;
    // Starts from a null owner and an empty list, not from the present values, so data without
    // these groups clears both fields on success.
    AcDbObjectId owner;
    AecDispComponents components;
    AecDispCompEnt* current = nullptr;
    const Acad::ErrorStatus es = readGroups(filer, L"AecDbDispProps", [&](const resbuf& rb) {
        switch (rb.restype) {
        case 330: owner = idOf(rb); break;
        // current points into the growing vector, which is sound only because each add replaces it
        // at once. Property groups that arrive before the first name find it null and are dropped.
        case 1: current = components.add(textOf(rb).c_str()); break;
        case 290: if (current) current->setVisible(rb.resval.rint != 0); break;
        case 345: if (current) current->setLayerId(idOf(rb)); break;
        case 62: if (current) current->setColorIndex(static_cast<Adesk::UInt16>(rb.resval.rint)); break;
        case 346: if (current) current->setLinetypeId(idOf(rb)); break;
        default: break;
        }
    });
    if (es != Acad::eOk) return es;
    m_ownerReference = owner;
    m_components = std::move(components);
    return Acad::eOk;
}

// ---- zone properties ---------------------------------------------------------------------

AcDbObjectId AecDbDispPropsZone::nameTextStyle() const { assertReadEnabled(); return m_style; }
double AecDbDispPropsZone::nameTextHeight() const { assertReadEnabled(); return m_height; }
AcGeVector2d AecDbDispPropsZone::diagramSize() const { assertReadEnabled(); return m_size; }

Acad::ErrorStatus AecDbDispPropsZone::setNameText(AcDbObjectId style, double height, const AcGeVector2d& size) {
    // Written as a negated comparison so that NaN is refused along with zero and negative heights.
    // The size is stored unchecked.
    if (!(height > 0.0)) return Acad::eInvalidInput;
    assertWriteEnabled();
    m_style = style;
    m_height = height;
    m_size = size;
    return Acad::eOk;
}

Acad::ErrorStatus AecDbDispPropsZone::setToStandard(AcDbDatabase* db) {
    // The base resets the components first; if that fails, the text settings keep their values.
    if (Acad::ErrorStatus es = AecDbDispProps::setToStandard(db); es != Acad::eOk) return es;
    double factor = 1.0;   // metres per drawing unit → drawing units per metre
    AecDbDrawingSetup* setup = nullptr;
    if (db != nullptr && aecOpenDrawingSetup(db, setup, AcDb::kForRead) == Acad::eOk) {
        // Unit code 24 gives 100 drawing units per metre and 25 gives 1000. Other codes, a null
        // database or a setup that does not open leave the factor at 1.
        if (setup->lengthUnit() == 24) factor = 100.0;
        if (setup->lengthUnit() == 25) factor = 1000.0;
        setup->close();
    }
    m_style = db != nullptr ? db->textstyle() : AcDbObjectId();
    // The sizes are given in metres and scaled to the drawing. With a factor of 1000 the height
    // becomes 250 and the size 2000 by 500; with a factor of 1 they are 0.25 and 2 by 0.5.
    m_height = 0.25 * factor;
    m_size = AcGeVector2d(2.0 * factor, 0.5 * factor);
    return Acad::eOk;
}

Acad::ErrorStatus AecDbDispPropsZone::dwgOutFields(AcDbDwgFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbDispProps::dwgOutFields(filer); es != Acad::eOk) return es;
    // This second version belongs to the zone class alone and follows everything the base has
    // filed, including its component list.
    writeVersion(filer);
    filer->writeHardPointerId(m_style);
    filer->writeDouble(m_height);
    filer->writeDouble(m_size.x);
    filer->writeDouble(m_size.y);
    return filer->filerStatus();
}

Acad::ErrorStatus AecDbDispPropsZone::dwgInFields(AcDbDwgFiler* filer) {
    AecDbFilingScope scope(filer, this, AecDbDispPropsZone::desc());
    AecDbVersionScope versions(filer, this, AecDbDispPropsZone::desc());
    if (Acad::ErrorStatus es = AecDbDispProps::dwgInFields(filer); es != Acad::eOk) return es;
    if (Acad::ErrorStatus es = readVersion(filer, this, AecDbDispPropsZone::desc()); es != Acad::eOk) return es;
    AcDbHardPointerId style;
    // Locals hold the values until the last double has been read, so an error here leaves the
    // zone's own fields unchanged, although the base part has already been replaced by then.
    double height = 0.0, x = 0.0, y = 0.0;
    filer->readHardPointerId(&style);
    filer->readDouble(&height);
    filer->readDouble(&x);
    if (filer->readDouble(&y) != Acad::eOk) return filer->filerStatus();
    m_style = style;
    m_height = height;
    m_size = AcGeVector2d(x, y);
    return Acad::eOk;
}

Acad::ErrorStatus AecDbDispPropsZone::dxfOutFields(AcDbDxfFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbDispProps::dxfOutFields(filer); es != Acad::eOk) return es;
    filer->writeString(AcDb::kDxfSubclass, L"AecDbDispPropsZone");
    filer->writeObjectId(AcDb::kDxfHardPointerId, m_style);
    filer->writeDouble(dxf(40), m_height);
    filer->writeDouble(dxf(41), m_size.x);
    filer->writeDouble(dxf(42), m_size.y);
    return filer->filerStatus();
}

Acad::ErrorStatus AecDbDispPropsZone::dxfInFields(AcDbDxfFiler* filer) {
    if (Acad::ErrorStatus es = AecDbDispProps::dxfInFields(filer); es != Acad::eOk) return es;
    // Unlike the base class, this starts from the present values, so a group absent from the data
    // keeps its field: without group 40, for example, the height stays as it was.
    AcDbObjectId style = m_style;
    double height = m_height, x = m_size.x, y = m_size.y;
    const Acad::ErrorStatus es = readGroups(filer, L"AecDbDispPropsZone", [&](const resbuf& rb) {
        switch (rb.restype) {
        case 340: style = idOf(rb); break;
        case 40: height = rb.resval.rreal; break;
        case 41: x = rb.resval.rreal; break;
        case 42: y = rb.resval.rreal; break;
        default: break;
        }
    });
    if (es != Acad::eOk) return es;
    m_style = style;
    m_height = height;
    m_size = AcGeVector2d(x, y);
    return Acad::eOk;
}

// ---- override lists ----------------------------------------------------------------------

const std::vector<AecDispOverride>& AecDbDispOverrides::overrides() const {
    assertReadEnabled();
    return m_items;
}

Acad::ErrorStatus AecDbDispOverrides::append(const AecDispOverride& item) {
    // Both halves of the pair are required. A second entry for the same rep is accepted and goes
    // to the end, where a search reaches it after the earlier one.
    if (item.repId.isNull() || item.propsId.isNull()) return Acad::eNullObjectId;
    assertWriteEnabled();
    m_items.push_back(item);
    return Acad::eOk;
}

Acad::ErrorStatus AecDbDispOverrides::removeAt(int index) {
    if (index < 0 || index >= static_cast<int>(m_items.size())) return Acad::eInvalidIndex;
    assertWriteEnabled();
    // Later entries move down by one, so indexes taken before the call no longer fit.
    m_items.erase(m_items.begin() + index);
    return Acad::eOk;
}

Acad::ErrorStatus AecDbDispOverrides::dwgOutFields(AcDbDwgFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbObject::dwgOutFields(filer); es != Acad::eOk) return es;
    writeVersion(filer);
    // Files the count, then for each entry the rep before its properties; dwgInFields depends on
    // that order to tell the two ids apart.
    filer->writeInt32(static_cast<Adesk::Int32>(m_items.size()));
    for (const AecDispOverride& o : m_items) {
        filer->writeSoftPointerId(o.repId);
        filer->writeSoftPointerId(o.propsId);
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AecDbDispOverrides::dwgInFields(AcDbDwgFiler* filer) {
    AecDbFilingScope scope(filer, this, AecDbDispOverrides::desc());
    AecDbVersionScope versions(filer, this, AecDbDispOverrides::desc());
    if (Acad::ErrorStatus es = AecDbObject::dwgInFields(filer); es != Acad::eOk) return es;
    if (Acad::ErrorStatus es = readVersion(filer, this, AecDbDispOverrides::desc()); es != Acad::eOk) return es;
    Adesk::Int32 count = 0;
    if (Acad::ErrorStatus es = aecReadCount(filer, count); es != Acad::eOk) return es;
    // The new list replaces the old one only when all pairs have been read; an early return keeps
    // the old entries.
    std::vector<AecDispOverride> items;
    for (Adesk::Int32 i = 0; i < count; ++i) {
        AcDbSoftPointerId rep, props;
        filer->readSoftPointerId(&rep);
        if (filer->readSoftPointerId(&props) != Acad::eOk) return filer->filerStatus();
        items.push_back({rep, props});
    }
    m_items = std::move(items);
    return Acad::eOk;
}

Acad::ErrorStatus AecDbDispOverrides::dxfOutFields(AcDbDxfFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbObject::dxfOutFields(filer); es != Acad::eOk) return es;
    filer->writeString(AcDb::kDxfSubclass, L"AecDbDispOverrides");
    filer->writeInt32(dxf(90), static_cast<Adesk::Int32>(m_items.size()));
    for (const AecDispOverride& o : m_items) {
        filer->writeObjectId(dxf(340), o.repId);
        filer->writeObjectId(dxf(341), o.propsId);
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AecDbDispOverrides::dxfInFields(AcDbDxfFiler* filer) {
    if (Acad::ErrorStatus es = AecDbObject::dxfInFields(filer); es != Acad::eOk) return es;
    std::vector<AecDispOverride> items;
    const Acad::ErrorStatus es = readGroups(filer, L"AecDbDispOverrides", [&](const resbuf& rb) {
        // Group 340 opens a new pair with null properties and the 341 after it fills them in. A
        // 341 that comes before any 340 has no pair to join and is ignored.
        if (rb.restype == 340) items.push_back({idOf(rb), {}});
        if (rb.restype == 341 && !items.empty()) items.back().propsId = idOf(rb);
    });
    if (es != Acad::eOk) return es;
    m_items = std::move(items);
    return Acad::eOk;
}

namespace {

// The override list of an object's extension dictionary; null when it has none.
AcDbObjectId overrideListOf(const AcDbObject* object) {
    if (object == nullptr || object->extensionDictionary().isNull()) return {};
    AcDbDictionary* ext = nullptr;
    if (aecOpenObject(ext, object->extensionDictionary(), AcDb::kForRead) != Acad::eOk) return {};
    AcDbObjectId id;
    // The result need not be tested, because id starts out null and callers take a null id as
    // having no list.
    ext->getAt(kAecDisplayOverrides, id);
    ext->close();
    return id;
}

}  // namespace

std::vector<AecDispOverride> aecDisplayOverrides(const AcDbObject* object) {
    AecDbDispOverrides* list = nullptr;
    if (aecOpenObject(list, overrideListOf(object), AcDb::kForRead) != Acad::eOk) return {};
    // overrides() returns a reference into the open object, so the entries are copied before the
    // list is closed.
    std::vector<AecDispOverride> items = list->overrides();
    list->close();
    return items;
}

// Gives the object its own copy of the source properties for one rep and returns the copy's id.
// The copy goes into the extension dictionary first, since the list entry needs the id that setAt
// hands out.
Acad::ErrorStatus aecAddDisplayOverride(AcDbObject* object, AcDbObjectId repId, AcDbObjectId sourcePropsId,
                                        AcDbObjectId& copyId) {
    copyId.setNull();
    if (object == nullptr) return Acad::eInvalidInput;
    if (repId.isNull() || sourcePropsId.isNull()) return Acad::eNullObjectId;
    std::unique_ptr<AecDbDispProps> copy;
    {
        AecDbDispProps* source = nullptr;
        if (Acad::ErrorStatus es = aecOpenObject(source, sourcePropsId, AcDb::kForRead); es != Acad::eOk) return es;
        // The clone is not yet in any database, so the unique_ptr owns it and deletes it on each
        // early return until setAt succeeds. Later edits to the copy do not reach the source.
        copy.reset(AecDbDispProps::cast(source->clone()));
        source->close();
        if (!copy) return Acad::eNotThatKindOfClass;
    }
    // Creating the extension dictionary modifies the object, so the caller must have it open for
    // write when it has none yet.
    if (object->extensionDictionary().isNull())
        if (Acad::ErrorStatus es = object->createExtensionDictionary(); es != Acad::eOk) return es;
    AcDbDictionary* ext = nullptr;
    if (Acad::ErrorStatus es = aecOpenObject(ext, object->extensionDictionary(), AcDb::kForWrite); es != Acad::eOk)
        return es;
    // Takes over closing the dictionary on every return below; ext stays usable as a plain pointer
    // until then.
    Opened<AcDbDictionary> extension(ext);
    copy->setOwnerReference(object->objectId());
    // The key "*" asks the dictionary to make up a unique anonymous name, so several copies can
    // sit side by side.
    if (Acad::ErrorStatus es = ext->setAt(L"*", copy.get(), copyId); es != Acad::eOk) return es;
    copy.release()->close();
    AcDbObjectId listId;
    AecDbDispOverrides* list = nullptr;
    // Both branches leave the list open for write: an existing one is opened that way, and a new
    // one is still open after setAt has added it. The shared append and close below rely on this.
    if (ext->getAt(kAecDisplayOverrides, listId) == Acad::eOk) {
        if (Acad::ErrorStatus es = aecOpenObject(list, listId, AcDb::kForWrite); es != Acad::eOk) return es;
    } else {
        list = new AecDbDispOverrides;
        if (Acad::ErrorStatus es = ext->setAt(kAecDisplayOverrides, list, listId); es != Acad::eOk) {
            // A refused setAt has not taken the new list over, so it is still ours to delete.
            delete list;
            return es;
        }
    }
    const Acad::ErrorStatus es = list->append({repId, copyId});
    list->close();
    return es;
}

Acad::ErrorStatus aecRemoveDisplayOverride(AcDbObject* object, AcDbObjectId repId) {
    AecDbDispOverrides* list = nullptr;
    if (aecOpenObject(list, overrideListOf(object), AcDb::kForWrite) != Acad::eOk) return Acad::eKeyNotFound;
    // A copy, not a reference: removeAt shifts the original entries, and the properties id is
    // still needed after the list is closed.
    const std::vector<AecDispOverride> items = list->overrides();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].repId != repId) continue;
        // Only the first entry for the rep goes. If there is another, it stays in the list and can
        // come into force next.
        list->removeAt(static_cast<int>(i));
        list->close();
        AcDbObject* props = nullptr;
        // The entry is already gone at this point, so properties that cannot be opened, such as
        // ones erased earlier, do not turn the removal into a failure.
        if (acdbOpenAcDbObject(props, items[i].propsId, AcDb::kForWrite) == Acad::eOk) {
            props->erase();
            props->close();
        }
        return Acad::eOk;
    }
    list->close();
    return Acad::eKeyNotFound;
}

// ---- defaults and lookup -----------------------------------------------------------------

AcDbObjectId aecDefaultDisplayProps(AcDbObjectId repId) {
    AecDbDispRep* rep = nullptr;
    if (aecOpenObject(rep, repId, AcDb::kForRead) != Acad::eOk) return {};
    const AcDbObjectId id = rep->defaultDisplayProps();
    rep->close();
    return id;
}

// Can be called repeatedly: a rep whose default exists and is not erased returns at once.
// Otherwise a set of the class the rep names is created, filled, stored and linked to the rep.
Acad::ErrorStatus aecEnsureDefaultDisplayProps(AcDbDatabase* db, AcDbObjectId repId) {
    if (db == nullptr) return Acad::eNoDatabase;
    AecDbDispRep* rep = nullptr;
    if (Acad::ErrorStatus es = aecOpenObject(rep, repId, AcDb::kForRead); es != Acad::eOk) return es;
    // Closes the rep on every return from here on, including the early ones.
    Opened<AecDbDispRep> opened(rep);
    if (!rep->defaultDisplayProps().isNull() && !rep->defaultDisplayProps().isErased()) return Acad::eOk;
    AcRxClass* propsClass = rep->displayPropsClass();
    if (propsClass == nullptr) return Acad::eOk;   // a rep without properties
    std::unique_ptr<AcRxObject> made(propsClass->create());
    AecDbDispProps* props = AecDbDispProps::cast(made.get());
    if (props == nullptr) return Acad::eNotThatKindOfClass;
    // A class that creates its own components keeps them; the rep's standard names fill in only
    // when the new set is empty.
    if (props->components().count() == 0)
        for (const std::wstring& name : rep->standardComponents()) props->components().add(name.c_str());
    // Must follow the adding of components, because it resets just those already in the list.
    props->setToStandard(db);
    props->setOwnerReference(repId);
    AcDbObjectId propsId;
    // addTo takes ownership and deletes the object when it fails, so made has to let go before the
    // call or the object would be deleted twice.
    made.release();
    if (Acad::ErrorStatus es = aecdb::addTo(db, kAecDisplayPropsDefaults, L"*", props, propsId); es != Acad::eOk)
        return es;
    // The rep was opened for read, so one that already has its default never needs write access;
    // the upgrade waits until there is an id to store.
    if (Acad::ErrorStatus es = rep->upgradeOpen(); es != Acad::eOk) return es;
    return rep->setDefaultDisplayProps(propsId);
}

namespace {

// The first override of the list for the rep whose properties open (and, with a class, are of
// exactly that class).
bool firstMatching(const std::vector<AecDispOverride>& items, AcDbObjectId repId, AcRxClass* exactClass,
                   AcDbObjectId& propsId) {
    for (const AecDispOverride& o : items) {
        if (o.repId != repId) continue;
        AecDbDispProps* props = nullptr;
        // An entry that does not open is passed over, so a later entry for the same rep still gets
        // its chance.
        if (aecOpenObject(props, o.propsId, AcDb::kForRead) != Acad::eOk) continue;
        // Compares the class itself, not its ancestry: asking for AecDbDispProps does not accept
        // an AecDbDispPropsZone, though that derives from it.
        const bool fits = exactClass == nullptr || props->isA() == exactClass;
        props->close();
        if (fits) {
            propsId = o.propsId;
            return true;
        }
    }
    return false;
}

}  // namespace

// The nearest setting wins: an override on the object hides one on the style, and either hides the
// rep's default. With an exact class, a source of another class is skipped, so an unsuitable
// object override falls through to the style. Either object may be null and then contributes no
// overrides.
Acad::ErrorStatus aecDisplayPropsInForce(AcDbObjectId repId, const AcDbObject* object, const AcDbObject* style,
                                         AcDbObjectId& propsId, AcRxClass* exactClass) {
    propsId.setNull();
    if (repId.isNull()) return Acad::eNullObjectId;
    if (firstMatching(aecDisplayOverrides(object), repId, exactClass, propsId)) return Acad::eOk;
    if (firstMatching(aecDisplayOverrides(style), repId, exactClass, propsId)) return Acad::eOk;
    const AcDbObjectId defaults = aecDefaultDisplayProps(repId);
    AecDbDispProps* props = nullptr;
    if (aecOpenObject(props, defaults, AcDb::kForRead) != Acad::eOk) return Acad::eKeyNotFound;
    const bool fits = exactClass == nullptr || props->isA() == exactClass;
    props->close();
    // The default has to pass the same class test as the overrides; propsId is still null when it
    // does not.
    if (!fits) return Acad::eKeyNotFound;
    propsId = defaults;
    return Acad::eOk;
}

Acad::ErrorStatus aecDisplayDictionary(AcDbDatabase* db, int kind, AcDbObjectId& dictionaryId) {
    dictionaryId.setNull();
    if (db == nullptr) return Acad::eNoDatabase;
    // Kind 1, the dictionary of default properties, is the one kind accepted.
    if (kind != 1) return Acad::eInvalidInput;
    Opened<AcDbDictionary> dictionary(aecdb::namedDictionary(db, kAecDisplayPropsDefaults, AcDb::kForRead, false));
    // Write access is requested only when the read attempt finds nothing, so asking for an
    // existing dictionary leaves the drawing unmodified.
    if (!dictionary) dictionary.reset(aecdb::namedDictionary(db, kAecDisplayPropsDefaults, AcDb::kForWrite, true));
    if (!dictionary) return Acad::eNoDatabase;
    // The id is taken while the dictionary is open; the guard closes it on return, so the caller
    // has nothing to close.
    dictionaryId = dictionary->objectId();
    return Acad::eOk;
}
