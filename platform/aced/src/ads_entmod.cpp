// acdbEntMod: a changed entity list back into its object.
//
// The object reads the list's groups through its dxfInFields with the filer marked as modifying
// an existing object: every class reads its groups into the values it has and keeps what the
// list does not name. The checks come first and the extended data before the groups, so that a
// list that is refused changes nothing.
#include "AcDbDatabase.h"
#include "AcDbEntity.h"
#include "AcDbLayerTable.h"
#include "AcDbSequenceEnd.h"
#include "acedads.h"
#include "ads_detail.h"
#include "ads_lists.h"

using aced::ads::setErrno;

namespace {

// The object named by the list's -1 group.
std::optional<AcDbObjectId> listedObject(const resbuf* chain) {
    for (const resbuf* rb = chain; rb != nullptr; rb = rb->rbnext)
        if (rb->restype == AcDb::kDxfEntityName) return aced::ads::idOf(rb->resval.rlname);
    return std::nullopt;
}

bool onLockedLayer(const AcDbObject* obj) {
    const AcDbEntity* ent = AcDbEntity::cast(obj);
    if (ent == nullptr) return false;
    AcDbLayerTableRecord* layer = nullptr;
    if (acdbOpenObject(layer, ent->layerId(), AcDb::kForRead) != Acad::eOk) return false;
    const bool locked = layer->isLocked();
    layer->close();
    return locked;
}

// The checks against the object as it is: type, handle, SEQEND, locked layer.
bool checkAgainst(const AcDbObject* obj, const aced::ads::CallerList& list) {
    if (AcDbSequenceEnd::cast(obj) != nullptr) {
        setErrno(AdsErrno::kModifySeqend);
        return false;
    }
    AcDbDxfItemList current;
    if (!aced::ads::itemsOf(obj, current)) {
        setErrno(AdsErrno::kInvalidName);
        return false;
    }
    if (const AcDbDxfItem* type = list.find(AcDb::kDxfStart);
        type != nullptr && !aced::ads::sameName(type->text, current.front().text)) {
        setErrno(AdsErrno::kEntityTypeChange);
        return false;
    }
    if (const AcDbDxfItem* handle = list.find(AcDb::kDxfHandle)) {
        AcDbHandle own;
        obj->getAcDbHandle(own);
        if (AcDbHandle(handle->text.c_str()) != own) {
            setErrno(AdsErrno::kHandleChange);
            return false;
        }
    }
    if (onLockedLayer(obj)) {
        setErrno(AdsErrno::kLockedLayer);
        return false;
    }
    return true;
}

}  // namespace

int acdbEntMod(const resbuf* ent) {
    if (ent == nullptr) {
        setErrno(AdsErrno::kNullPointer);
        return RTERROR;
    }
    const auto id = listedObject(ent);
    if (!id) {
        setErrno(AdsErrno::kInvalidName);
        return RTERROR;
    }
    if (id->isErased()) {
        setErrno(AdsErrno::kModifyDeleted);
        return RTERROR;
    }
    aced::ads::CallerList list;
    if (!aced::ads::readCallerList(ent, list)) return RTERROR;
    AcDbDatabase* db = id->database();
    if (!aced::ads::checkGroups(list, db)) return RTERROR;

    AcDbObject* obj = nullptr;
    if (acdbOpenAcDbObject(obj, *id, AcDb::kForWrite) != Acad::eOk) {
        setErrno(AdsErrno::kInvalidName);
        return RTERROR;
    }
    if (!checkAgainst(obj, list) || !aced::ads::applyXData(obj, list) ||
        !aced::ads::readInto(obj, list.groups, db, true)) {
        obj->close();
        return RTERROR;
    }
    obj->close();
    return RTNORM;
}
