#include "WessicMvBlockTag.h"

#include "AcDbHostApplicationServices.h"
#include "AecDbBase.h"
#include "AecDbMvBlock.h"
#include "AecPropertySets.h"

namespace {

// True when `id` opens as an AEC object or entity (it is closed again).
bool isAecObject(const AcDbObjectId& id) {
    AcDbObject* object = nullptr;
    if (id.isNull() || acdbOpenAcDbObject(object, id, AcDb::kForRead) != Acad::eOk || object == nullptr) return false;
    const bool aec = object->isKindOf(AecDbEntity::desc()) || object->isKindOf(AecDbObject::desc());
    object->close();
    return aec;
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
    AcDbObjectId setId;
    const Acad::ErrorStatus attached = aecAttachPropertySet(target, psetDef, setId);
    if (attached != Acad::eOk && attached != Acad::eDuplicateKey) return 0;
    // The reference is anchored once it is in the drawing; a failure on the way erases it again.
    AcDbObjectId made;
    if (aecAddMvBlockRef(db, mvBlockDef, location, target, made) != Acad::eOk) {
        AcDbObject* left = nullptr;
        if (!made.isNull() && acdbOpenAcDbObject(left, made, AcDb::kForWrite) == Acad::eOk) {
            left->erase();
            left->close();
        }
        return 0;
    }
    AecDbMvBlockRef* reference = nullptr;
    if (aecOpenObject(reference, made, AcDb::kForWrite) != Acad::eOk) return 0;
    reference->setScale(AcGeScale3d(scale, scale, scale));
    reference->close();
    tag = made;
    return 1;
}
