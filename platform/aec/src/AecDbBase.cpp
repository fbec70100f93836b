/*
 * Holds the shared layer under placed entities and styles: it files their common fields to DWG and
 * DXF, tracks which version of a class level an object was read with, and finds, creates and posts
 * objects. A DWG read opens a filing scope and a version scope before it calls the base class, so
 * nested levels of one object stack up in a thread-local list. The version scope puts the old
 * version back if the filer ends in error. Fields are read into locals and committed last, so a
 * failed read leaves that level's values as they were.
 */
#include "AecDbBase.h"

#include <cmath>
#include <memory>
#include <vector>

#include "AcDbBlockTable.h"
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AecDictionaries.h"
#include "AecFiling.h"

namespace {

// One class level that is reading an object at the moment. The same object can stand in the list
// several times, once for each level whose read has begun and not yet returned.
struct Reading {
    const AcDbObject* object;
    const AcRxClass* level;
};
// Thread-local, so reads running on different threads neither see nor remove one another's
// entries.
thread_local std::vector<Reading> tReading;

}  // namespace

// A level with no recorded version yields 0, so the result alone does not tell "never recorded"
// from a recorded 0.
Adesk::Int16 AecFiledVersions::filedVersion(const AcRxClass* level) const {
    auto it = m_versions.find(level);
    return it == m_versions.end() ? 0 : it->second;
}

void AecFiledVersions::setFiledVersion(const AcRxClass* level, Adesk::Int16 version) { m_versions[level] = version; }

AecDbFilingScope::AecDbFilingScope(AcDbDwgFiler*, const AcDbObject* object, const AcRxClass* level) : m_object(object) {
    tReading.push_back({object, level});
}

// Removes the innermost entry for this object, which need not be the last entry if another
// object's read is open above it.
AecDbFilingScope::~AecDbFilingScope() {
    for (auto it = tReading.rbegin(); it != tReading.rend(); ++it)
        if (it->object == m_object) {
            // A reverse iterator's base() points one element past the one it denotes, hence the
            // step. With three entries and a match on the last, it.base() is end() while
            // std::next(it).base() is the third entry itself.
            tReading.erase(std::next(it).base());
            break;
        }
}

// Searches from the innermost entry outwards. While a base class reads, its level is the answer;
// once its scope ends, the derived level is found again. Null means the object is not being read
// on this thread.
const AcRxClass* AecDbFilingScope::currentLevel(const AcDbObject* object) {
    for (auto it = tReading.rbegin(); it != tReading.rend(); ++it)
        if (it->object == object) return it->level;
    return nullptr;
}

// Remembers the version before the read can replace it, so it has to be constructed ahead of
// readVersion. The filer and the object must both outlive the scope, because the destructor uses
// them.
AecDbVersionScope::AecDbVersionScope(AcDbDwgFiler* filer, AecFiledVersions* object, const AcRxClass* level)
    : m_filer(filer), m_object(object), m_level(level) {
    auto it = object->m_versions.find(level);
    m_had = it != object->m_versions.end();
    m_before = m_had ? it->second : 0;
}

// The filer's status decides, not the value the read method returns. A level that had no entry
// before is erased rather than set to 0, which restores the map exactly.
AecDbVersionScope::~AecDbVersionScope() {
    if (m_filer->filerStatus() == Acad::eOk) return;
    if (m_had) m_object->m_versions[m_level] = m_before;
    else m_object->m_versions.erase(m_level);
}

// A negative count is reported as eInvalidInput but stays in the output argument, so callers have
// to look at the result before they loop on it. Zero is a valid count.
Acad::ErrorStatus aecReadCount(AcDbDwgFiler* filer, Adesk::Int32& count) {
    count = 0;
    if (filer->readInt32(&count) != Acad::eOk) return filer->filerStatus();
    return count < 0 ? Acad::eInvalidInput : Acad::eOk;
}

bool aecDxfEntryTest(AcDbDxfFiler* filer) { return filer != nullptr && filer->isModifyingExistingObject(); }

Acad::ErrorStatus aecRefuseDxfIn(AcDbDxfFiler* filer) {
    // The message goes in as an argument to "%s", so a percent sign in it is not taken as a format
    // code.
    if (filer != nullptr) filer->setError(Acad::eBadDxfSequence, L"%s", kAecDxfEntryMessage);
    return Acad::eBadDxfSequence;
}

// ---- placed entities ---------------------------------------------------------------------

AcGePoint3d AecDbGeo::location() const {
    assertReadEnabled();
    return m_location;
}

Acad::ErrorStatus AecDbGeo::setLocation(const AcGePoint3d& location) {
    assertWriteEnabled();
    m_location = location;
    return Acad::eOk;
}

double AecDbGeo::rotation() const {
    assertReadEnabled();
    return m_rotation;
}

Acad::ErrorStatus AecDbGeo::setRotation(double radians) {
    assertWriteEnabled();
    m_rotation = radians;
    return Acad::eOk;
}

// The rotation acts first, about the origin, and the translation second. With location (10,0,0)
// and a quarter turn, the local point (1,0,0) becomes (0,1,0) and then (10,1,0). In the reverse
// order the location itself would swing about the world origin.
void AecDbGeo::getEcs(AcGeMatrix3d& ecs) const {
    assertReadEnabled();
    ecs = AcGeMatrix3d::translation(m_location.asVector()) *
          AcGeMatrix3d::rotation(m_rotation, AcGeVector3d::kZAxis, AcGePoint3d::kOrigin);
}

// The axes come back unnormalised, so a caller can read a scaling from their lengths, as the block
// reference does when it is transformed.
AcGeMatrix3d AecDbGeo::transformedEcs(const AcGeMatrix3d& xform, AcGePoint3d& origin, AcGeVector3d& x,
                                      AcGeVector3d& y, AcGeVector3d& z) const {
    AcGeMatrix3d ecs;
    getEcs(ecs);
    const AcGeMatrix3d moved = xform * ecs;
    moved.getCoordSystem(origin, x, y, z);
    return moved;
}

// Keeps the origin and the direction of the X axis; lengths, tilt and the other two axes are
// dropped. The test comes before the write assertion, so a refused matrix leaves the object
// untouched.
Acad::ErrorStatus AecDbGeo::setEcs(const AcGeMatrix3d& ecs) {
    AcGePoint3d origin;
    AcGeVector3d x, y, z;
    ecs.getCoordSystem(origin, x, y, z);
    if (x.isZeroLength()) return Acad::eInvalidInput;
    assertWriteEnabled();
    m_location = origin;
    // The length of x cancels out: x = (0,2,0) gives a quarter turn just as (0,1,0) does. The
    // result lies between -pi and pi, whereas setRotation stores its angle as given.
    m_rotation = std::atan2(x.y, x.x);
    return Acad::eOk;
}

Acad::ErrorStatus AecDbGeo::dwgOutFields(AcDbDwgFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbEntity::dwgOutFields(filer); es != Acad::eOk) return es;
    aecdb::writeVersion(filer);
    filer->writePoint3d(m_location);
    filer->writeDouble(m_rotation);
    return filer->filerStatus();
}

Acad::ErrorStatus AecDbGeo::dwgInFields(AcDbDwgFiler* filer) {
    // Both scopes must open before the base class reads, so that they enclose the whole read of
    // this level.
    AecDbFilingScope scope(filer, this, AecDbGeo::desc());
    AecDbVersionScope versions(filer, this, AecDbGeo::desc());
    if (Acad::ErrorStatus es = AecDbEntity::dwgInFields(filer); es != Acad::eOk) return es;
    if (Acad::ErrorStatus es = aecdb::readVersion(filer, this, AecDbGeo::desc()); es != Acad::eOk) return es;
    AcGePoint3d location;
    double rotation = 0.0;
    filer->readPoint3d(&location);
    if (filer->readDouble(&rotation) != Acad::eOk) return filer->filerStatus();
    m_location = location;
    m_rotation = rotation;
    return Acad::eOk;
}

Acad::ErrorStatus AecDbGeo::dxfOutFields(AcDbDxfFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbEntity::dxfOutFields(filer); es != Acad::eOk) return es;
    filer->writeString(AcDb::kDxfSubclass, L"AecDbGeo");
    filer->writePoint3d(aecdb::dxf(10), m_location);
    filer->writeDouble(aecdb::dxf(50), m_rotation);
    return filer->filerStatus();
}

Acad::ErrorStatus AecDbGeo::dxfInFields(AcDbDxfFiler* filer) {
    if (Acad::ErrorStatus es = AecDbEntity::dxfInFields(filer); es != Acad::eOk) return es;
    // Starting from the current values means that a group absent from the DXF data leaves its
    // field unchanged.
    AcGePoint3d location = m_location;
    double rotation = m_rotation;
    const Acad::ErrorStatus es = aecdb::readGroups(filer, L"AecDbGeo", [&](const resbuf& rb) {
        if (rb.restype == 10) location = aecdb::pointOf(rb);
        if (rb.restype == 50) rotation = rb.resval.rreal;
    });
    if (es != Acad::eOk) return es;
    m_location = location;
    m_rotation = rotation;
    return Acad::eOk;
}

// ---- styles ------------------------------------------------------------------------------

const ACHAR* AecDbStyle::description() const {
    assertReadEnabled();
    return m_description.c_str();
}

Acad::ErrorStatus AecDbStyle::setDescription(const ACHAR* text) {
    assertWriteEnabled();
    m_description = text != nullptr ? text : L"";
    return Acad::eOk;
}

Acad::ErrorStatus AecDbStyle::dwgOutFields(AcDbDwgFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbDictRecord::dwgOutFields(filer); es != Acad::eOk) return es;
    aecdb::writeVersion(filer);
    filer->writeString(m_description);
    return filer->filerStatus();
}

Acad::ErrorStatus AecDbStyle::dwgInFields(AcDbDwgFiler* filer) {
    AecDbFilingScope scope(filer, this, AecDbStyle::desc());
    AecDbVersionScope versions(filer, this, AecDbStyle::desc());
    if (Acad::ErrorStatus es = AecDbDictRecord::dwgInFields(filer); es != Acad::eOk) return es;
    if (Acad::ErrorStatus es = aecdb::readVersion(filer, this, AecDbStyle::desc()); es != Acad::eOk) return es;
    std::wstring text;
    if (filer->readString(text) != Acad::eOk) return filer->filerStatus();
    m_description = std::move(text);
    return Acad::eOk;
}

Acad::ErrorStatus AecDbStyle::dxfOutFields(AcDbDxfFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbDictRecord::dxfOutFields(filer); es != Acad::eOk) return es;
    filer->writeString(AcDb::kDxfSubclass, L"AecDbStyle");
    filer->writeString(aecdb::dxf(3), m_description.c_str());
    return filer->filerStatus();
}

Acad::ErrorStatus AecDbStyle::dxfInFields(AcDbDxfFiler* filer) {
    if (Acad::ErrorStatus es = AecDbDictRecord::dxfInFields(filer); es != Acad::eOk) return es;
    std::wstring text = m_description;
    const Acad::ErrorStatus es = aecdb::readGroups(filer, L"AecDbStyle", [&](const resbuf& rb) {
        if (rb.restype == 3) text = aecdb::textOf(rb);
    });
    if (es != Acad::eOk) return es;
    m_description = std::move(text);
    return Acad::eOk;
}

Acad::ErrorStatus aecFindStyle(AcDbDatabase* db, const ACHAR* dictionaryName, const ACHAR* name, AcDbObjectId& id) {
    return aecdb::findIn(db, dictionaryName, name, id);
}

// An existing style of that name is returned whatever its class; styleClass matters just when a
// new one has to be made.
Acad::ErrorStatus aecProvideStyle(AcDbDatabase* db, const ACHAR* dictionaryName, const ACHAR* name,
                                  AcRxClass* styleClass, AcDbObjectId& id) {
    if (aecFindStyle(db, dictionaryName, name, id) == Acad::eOk) return Acad::eOk;
    if (styleClass == nullptr || !styleClass->isDerivedFrom(AecDbStyle::desc())) return Acad::eInvalidInput;
    AcRxObject* made = styleClass->create();
    AecDbStyle* style = AecDbStyle::cast(made);
    // The object made is deleted through its original pointer, since the cast gave nothing to
    // delete it by.
    if (style == nullptr) {
        delete made;
        return Acad::eNotThatKindOfClass;
    }
    return aecdb::addTo(db, dictionaryName, name, style, id);
}

// An object does not carry its own name here, so the name is looked up backwards in the owning
// dictionary. A null id, or an owner that does not open as a dictionary, gives an empty string.
std::wstring aecStyleName(AcDbObjectId styleId) {
    std::wstring name;
    AcDbObject* style = nullptr;
    if (styleId.isNull() || acdbOpenAcDbObject(style, styleId, AcDb::kForRead) != Acad::eOk) return name;
    const AcDbObjectId owner = style->ownerId();
    style->close();
    AcDbDictionary* dictionary = nullptr;
    if (aecOpenObject(dictionary, owner, AcDb::kForRead) != Acad::eOk) return name;
    dictionary->nameAt(styleId, name);
    dictionary->close();
    return name;
}

// Takes ownership of the entity whatever the outcome: callers hand over a released pointer and
// must not touch it again, even after an error.
Acad::ErrorStatus aecPostToDatabase(AcDbEntity* entity, AcDbDatabase* db, AcDbObjectId& id) {
    std::unique_ptr<AcDbEntity> owned(entity);
    id.setNull();
    if (db == nullptr) return Acad::eNoDatabase;
    if (entity == nullptr) return Acad::eNullEntityPointer;
    // Must precede the append, so that the entity enters the space with the database's current
    // layer, colour and similar properties.
    owned->setDatabaseDefaults(db);
    AcDbBlockTableRecord* space = nullptr;
    if (Acad::ErrorStatus es = acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite); es != Acad::eOk) return es;
    const Acad::ErrorStatus es = space->appendAcDbEntity(id, owned.get());
    space->close();
    if (es != Acad::eOk) return es;
    // After a successful append the database owns the entity, so it is released from the smart
    // pointer and closed, not deleted. On the error paths above, the smart pointer frees it.
    owned.release()->close();
    return Acad::eOk;
}
