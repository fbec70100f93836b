#include "WessicMvBlockTag.h"

#include <memory>

#include "AcDbBlockTable.h"
#include "AcDbHostApplicationServices.h"
#include "AecDbBase.h"
#include "AecDbMvBlock.h"
#include "AecPropertySets.h"
#include "collArray.h"
#include "detail/ZubScopedObject.h"

namespace {

using zub::detail::ScopedObject;

// True when `id` opens as an AEC object or entity (it is closed again).
bool isAecObject(const AcDbObjectId& id) {
    AcDbObject* object = nullptr;
    if (id.isNull() || acdbOpenAcDbObject(object, id, AcDb::kForRead) != Acad::eOk || object == nullptr) return false;
    const bool aec = object->isKindOf(AecDbEntity::desc()) || object->isKindOf(AecDbObject::desc());
    object->close();
    return aec;
}

// Erases the object (a property set this call attached, a tag it added); a null id does nothing.
void eraseObject(const AcDbObjectId& id) {
    AcDbObject* object = nullptr;
    if (id.isNull() || acdbOpenAcDbObject(object, id, AcDb::kForWrite) != Acad::eOk) return;
    object->erase();
    object->close();
}

// Appends the entity to the model space of `db`; it stays open for write. On failure the entity
// is the caller's still.
bool appendToModelSpace(AcDbDatabase* db, AcDbEntity* entity) {
    AcDbBlockTableRecord* raw = nullptr;
    if (acdbOpenObject(raw, db->modelSpaceId(), AcDb::kForWrite) != Acad::eOk) return false;
    ScopedObject<AcDbBlockTableRecord> space(raw);
    AcDbObjectId id;
    return space->appendAcDbEntity(id, entity) == Acad::eOk;
}

// Whether an attribute tag of the definition's view blocks holds `pattern` (upper case).
bool showsPropertySet(const AcDbObjectId& defId, const CString& pattern) {
    AecDbMvBlockRef probe;   // never added to the drawing
    std::vector<AcDbObjectId> blocks;
    if (probe.setMvBlockDefId(defId) != Acad::eOk || probe.getViewBlocks(blocks) != Acad::eOk) return false;
    for (const AecMvBlockViewInstance& instance : probe.viewInstances()) {
        for (const AecMvBlockAttribute& attribute : instance.attributes) {
            CString tag(attribute.tag.c_str());
            tag.MakeUpper();
            if (tag.Find(pattern.GetString()) >= 0) return true;
        }
    }
    return false;
}

}  // namespace

int addMvBlockTag(const CString& mvBlockName, const CString& psetName, const AcDbObjectId& target,
                  const AcGePoint3d& location, double scale, AcDbObjectId& tag) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return 0;
    AcDbObjectId psetDef, mvBlockDef;
    if (aecFindStyle(db, kAecPropertySetDefs, psetName.GetString(), psetDef) != Acad::eOk) return 0;
    if (aecFindMvBlockDef(db, mvBlockName.GetString(), mvBlockDef) != Acad::eOk) return 0;
    if (!isAecObject(target)) return 0;
    // A set attached here is detached again when the tag cannot be placed; one the target had stays.
    AcDbObjectId attachedHere;
    const Acad::ErrorStatus attached = aecAttachPropertySet(target, psetDef, attachedHere);
    if (attached != Acad::eOk && attached != Acad::eDuplicateKey) return 0;
    auto reference = std::make_unique<AecDbMvBlockRef>();
    reference->setDatabaseDefaults(db);
    if (reference->setMvBlockDefId(mvBlockDef) != Acad::eOk || reference->setLocation(location) != Acad::eOk ||
        reference->setScale(AcGeScale3d(scale, scale, scale)) != Acad::eOk ||
        !appendToModelSpace(db, reference.get())) {
        eraseObject(attachedHere);
        return 0;
    }
    // In the drawing and open for write: the anchor is owned by the reference from here on.
    ScopedObject<AecDbMvBlockRef> placed(reference.release());
    if (placed->setTagAnchor(target) != Acad::eOk) {
        placed->erase();
        eraseObject(attachedHere);
        return 0;
    }
    tag = placed->objectId();
    return 1;
}

int getMvBlockListForPset(const CString& psetName, CStringArray& names) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return 0;
    CString pattern(psetName);
    pattern.MakeUpper();
    pattern += L":";
    for (const std::wstring& name : aecMvBlockDefNames(db)) {
        AcDbObjectId defId;
        if (aecFindMvBlockDef(db, name.c_str(), defId) == Acad::eOk && showsPropertySet(defId, pattern))
            names.Add(CString(name.c_str()));
    }
    return static_cast<int>(names.GetSize());
}
