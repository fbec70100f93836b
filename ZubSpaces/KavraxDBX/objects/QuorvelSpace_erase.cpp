// Erasing and unerasing a room with what belongs to it: its sketch, its AEC spaces with their
// areas, and its place in the parent's list; the gross area hears of the change.
#include "QuorvelSpace.h"

#include "AcDbObjectPointer.h"
#include "PDB_Error.h"
#include "QuorvelReactors.h"
#include "QuorvelSpacePrefs.h"
#include "ZUB_CAecGeometry.h"
#include "ZUB_CAecGrossArea.h"
#include "ZUB_CUpgradeOpenEntity.h"

// ---- deletion ------------------------------------------------------------------------------------

namespace {

// Erases or restores the object, made writable for it; an open failure's status, else eOk.
// `changed` tells whether it was erased or restored.
Acad::ErrorStatus eraseOrRestore(const AcDbObjectId& id, int eraseFlag, bool openErased, bool& changed) {
    changed = false;
    AcDbObjectPointer<AcDbObject> obj(id, AcDb::kForRead, openErased);
    if (obj.openStatus() != Acad::eOk) return obj.openStatus();
    ZUB_CUpgradeOpenEntity upgrade(obj);
    if (upgrade.isWriteEnabled() && obj->isErased() != (eraseFlag != 0))
        changed = obj->erase(eraseFlag != 0) == Acad::eOk;
    return Acad::eOk;
}

}  // namespace

int QuorvelSpace::LoescheObjekt(int eraseFlag) {
    LoescheRaumRegions(eraseFlag);
    LoeschePrimitive(eraseFlag);
    bool changed = false;
    const AcDbObjectId sketch = getObjectIdMember(kIdSketch);
    if (!sketch.isNull()) eraseOrRestore(sketch, eraseFlag, true, changed);
    QuorvelSpaceBase::LoescheObjekt(eraseFlag);
    return 1;
}

int QuorvelSpace::LoescheRaumRegions(int eraseFlag) {
    int result = 0;
    const AcDbObjectIdArray spaces = QuorvelSpaceBase::getObjectIdArrayMember(kIdsSpaces);
    bool changed = false;
    for (int i = 0; i < spaces.length(); ++i) {
        if (QuorvelSpaceGraphicsReact::getbInExplode() == 0) {
            AcDbObjectIdArray areas;
            ZUB_CAecGeometry(spaces[i]).getAllAecDbArea(areas);
            for (int a = 0; a < areas.length(); ++a) {
                eraseOrRestore(areas[a], eraseFlag, false, changed);
                if (changed && eraseFlag != 0) result = 1;
            }
        }
        const Acad::ErrorStatus es = eraseOrRestore(spaces[i], eraseFlag, false, changed);
        if (es != Acad::eOk && es != Acad::eWasErased) ZubInternalError(0, __FILE__, __LINE__);
        if (changed && eraseFlag != 0) result = 1;
    }
    int force = 0;
    if (ZUB_CAecGrossArea* gross = QuorvelSpacePrefs::getGrossAreaPointer(drawing()))
        gross->collectForUpdate(this, force);
    return result;
}

int QuorvelSpace::LoeschePrimitive(int eraseFlag) {
    const AcDbObjectIdArray spaces = QuorvelSpaceBase::getObjectIdArrayMember(kIdsSpaces);
    bool changed = false;
    for (int i = 0; i < spaces.length(); ++i) {
        if (spaces[i].isNull()) continue;
        const Acad::ErrorStatus es = eraseOrRestore(spaces[i], eraseFlag, true, changed);
        if (es != Acad::eOk && es != Acad::eWasNotifying) ZubInternalError(0, __FILE__, __LINE__);
    }
    return 1;
}
