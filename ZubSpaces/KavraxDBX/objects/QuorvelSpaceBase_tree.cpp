// The object's place in the room tree beyond its own data: the parent's list of children kept
// when the object is erased or unerased, and parents or children of the external database
// written into the objects of other drawing files.
#include "QuorvelSpaceBase.h"

#include "AcDbDatabase.h"
#include "AcDbHandle.h"
#include "AcDbObjectPointer.h"
#include "PDB_Error.h"
#include "QuorvelSpaceGroup.h"
#include "QuorvelSpacePrefs.h"
#include "ZUB_CUpgradeOpenEntity.h"
#include "ZubBindUI.h"

int QuorvelSpaceBase::LoescheObjekt(int eraseFlag) {
    int result = 0;
    const AcDbObjectId parentId = getObjectIdMember(kIdParent);
    // The object leaves its parent's list before it is erased and comes back after it is
    // unerased; its link to the parent stays.
    const auto inParent = [&] {
        if (parentId.isNull()) return;
        AcDbObjectPointer<QuorvelSpaceGroup> parent(parentId, AcDb::kForRead);
        if (parent.openStatus() != Acad::eOk) {
            ZubInternalError(0, __FILE__, __LINE__);
        } else {
            ZUB_CUpgradeOpenEntity upgrade(parent);
            if (upgrade.isWriteEnabled())
                result = eraseFlag != 0 ? parent->EntferneObjekte(objectId()) : parent->appendLinkedChild(objectId());
            // Leaving the list unlinks the child; an erased object keeps its parent so that
            // unerasing brings it back into the list.
            if (eraseFlag != 0) m_member.setObjectIdMember(kIdParent, parentId, 0);
        }
    };
    if (eraseFlag != 0) inParent();
    {
        ZUB_CUpgradeOpenEntity upgrade(this);
        if (upgrade.isWriteEnabled()) {
            erase(eraseFlag != 0);
            if (upgrade.didUpgrade()) downgradeOpen();
        }
    }
    if (eraseFlag == 0) inParent();
    AcDbDatabase* db = drawing();
    if (eraseFlag != 0) removeFromPrefsArray(db);
    else addToPrefsArray(db);
    return result;
}

namespace {

// Reads the drawing file `path` (not the current drawing) into a side database, lets `set` change
// the room or node of handle `handle` made writable, and saves the file when `set` answered 1.
// 1 when saved.
template <class Read, class Set>
int changeInOtherDrawing(const CString& path, const CString& handle, Read read, Set set) {
    wchar_t current[1024] = {0};
    if (QuorvelSpacePrefs::getCurDwgPath(current, 1024) == 0 || current[0] == 0) return 0;
    if (path.CompareNoCase(current) == 0) return 0;
    auto* side = new AcDbDatabase(false, true);
    int result = 0;
    if (read(side)) {
        AcDbObjectId id;
        int changed = 0;
        if (side->getAcDbObjectId(id, false, AcDbHandle(handle.GetString())) == Acad::eOk) {
            AcDbObjectPointer<QuorvelSpaceBase> object(id, AcDb::kForRead);
            if (object.openStatus() == Acad::eOk) changed = set(object.object());
        }
        if (changed == 1) result = side->saveAs(path.GetString(), true, AcDb::kDHL_1800) == Acad::eOk ? 1 : 0;
    }
    delete side;
    return result;
}

}  // namespace

int QuorvelSpaceBase::setParentInOtherDrawing(const CString& path, const CString& handle, unsigned int key,
                                              const CString& number) {
    return changeInOtherDrawing(
        path, handle, [&](AcDbDatabase* side) { return side->readDwgFile(path.GetString(), 0x20) == Acad::eOk; },
        [&](QuorvelSpaceBase* object) {
            ZUB_CUpgradeOpenEntity upgrade(object);
            return upgrade.isWriteEnabled() ? object->setzeParentInDB(key, number) : 0;
        });
}

int QuorvelSpaceBase::setChildInOtherDrawing(const CString& path, const CString& handle, unsigned int key,
                                             double netArea, double perimeter, double volume) {
    return changeInOtherDrawing(
        path, handle,
        [&](AcDbDatabase* side) {
            // A drawing that cannot be read leaves the side database empty: the handle is not found.
            readDwgDbxAfterNew(side, path.GetString());
            return true;
        },
        [&](QuorvelSpaceBase* object) {
            auto* node = QuorvelSpaceGroup::cast(object);
            if (node == nullptr) return 0;
            ZUB_CUpgradeOpenEntity upgrade(node);
            return upgrade.isWriteEnabled() ? node->HinzuChildOfDB(key, netArea, perimeter, volume) : 0;
        });
}
