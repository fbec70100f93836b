// The room's reactors and the objects they sit on: the space reactor on its AEC spaces, the wall
// reactor on the walls, polylines and mass elements it follows; made again (the old ones taken
// off first), attached when an object joins the room, taken off when it leaves, and deleted with
// the room.
#include "QuorvelSpace.h"

#include "AcDbObjectPointer.h"
#include "AcDbPolyline.h"
#include "AecDbMassElem.h"
#include "AecDbSpace.h"
#include "AecDbWall.h"
#include "QuorvelReactors.h"
#include "QuorvelSpacePrefs.h"
#include "ZUB_CUpgradeOpenEntity.h"
#include "ZubDbHelpers.h"
#include "archPartialSpace.h"

namespace {

// Appends `id` to the list unless it is there; true when it was appended.
bool appendOnce(AcDbObjectIdArray& ids, const AcDbObjectId& id) {
    if (ids.contains(id)) return false;
    ids.append(id);
    return true;
}

}  // namespace

QuorvelSpace::~QuorvelSpace() {
    delete m_wallReactor;
    m_wallReactor = nullptr;
    delete m_spaceReactor;
    m_spaceReactor = nullptr;
}

int QuorvelSpace::createAndAddReactors() {
    if (QuorvelSpaceBase::createAndAddReactors() == 0) return 0;
    // Reactors of an earlier call come off their objects before they go.
    const auto onObjects = [this](AcDbObjectReactor* spaces, AcDbObjectReactor* walls, bool add) {
        const auto each = [add](const AcDbObjectIdArray& ids, AcDbObjectReactor* reactor) {
            for (int i = 0; reactor != nullptr && i < ids.length(); ++i) {
                AcDbObjectPointer<AcDbObject> obj(ids[i], AcDb::kForWrite);
                if (obj.openStatus() != Acad::eOk) continue;
                if (add) ZubAddReactor(obj, reactor);
                else ZubRemoveReactor(obj, reactor);
            }
        };
        each(QuorvelSpaceBase::getObjectIdArrayMember(kIdsSpaces), spaces);
        for (auto list : {kIdsChildren, kIdsPolylines, kIdsMassElements})
            each(QuorvelSpaceBase::getObjectIdArrayMember(list), walls);
    };
    onObjects(m_spaceReactor, m_wallReactor, false);
    delete m_wallReactor;
    delete m_spaceReactor;
    m_wallReactor = new QuorvelWallReact(objectId());
    m_spaceReactor = new QuorvelSpaceReact(objectId());
    onObjects(m_spaceReactor, m_wallReactor, true);
    schalteBlockReactor(1);
    QuorvelSpacePrefs::RoomNumber(1, drawing());
    return 1;
}

int QuorvelSpace::addAecSpace(const AcDbObjectId& spaceId) {
    assertWriteEnabled();
    if (spaceId.isNull()) return 0;
    AcDbObjectPointer<AcDbObject> obj(spaceId, AcDb::kForRead);
    if (obj.openStatus() != Acad::eOk) return 0;
    if (!obj->isKindOf(AecDbSpace::desc()) && !obj->isKindOf(archPartialSpace::desc())) return 0;
    AcDbObjectIdArray spaces = QuorvelSpaceBase::getObjectIdArrayMember(kIdsSpaces);
    if (!spaces.contains(spaceId)) {
        ZUB_CUpgradeOpenEntity upgrade(obj);
        if (upgrade.isWriteEnabled()) ZubAddReactor(obj, m_spaceReactor);
        spaces.append(spaceId);
        QuorvelSpaceBase::setObjectIdArrayMember(kIdsSpaces, spaces);
    }
    // Closed before the centroid opens the spaces.
    obj.close();
    return calculateCentroid();
}

int QuorvelSpace::addBoundingAecWall(const AcDbObjectId& id) {
    assertWriteEnabled();
    if (id.isNull()) return 0;
    AcDbObjectPointer<AcDbObject> obj(id, AcDb::kForRead);
    if (obj.openStatus() != Acad::eOk) return 0;
    int result = 0;
    const auto add = [&](QuorvelSpaceBase::eObjectIdArrayMember list) {
        AcDbObjectIdArray ids = QuorvelSpaceBase::getObjectIdArrayMember(list);
        if (!appendOnce(ids, id)) return false;
        ZubAddReactor(obj, m_wallReactor);
        QuorvelSpaceBase::setObjectIdArrayMember(list, ids);
        return true;
    };
    if (obj->isKindOf(AecDbWall::desc())) {
        ZUB_CUpgradeOpenEntity upgrade(obj);
        result = add(kIdsChildren) ? 1 : 0;
    } else if (auto* polyline = AcDbPolyline::cast(obj)) {
        if (!QuorvelSpaceBase::getObjectIdArrayMember(kIdsPolylines).contains(id)) {
            // Closed also on a locked layer: the upgrade unlocks it for the change.
            ZUB_CUpgradeOpenEntity upgrade(polyline);
            if (upgrade.isWriteEnabled()) polyline->setClosed(Adesk::kTrue);
            add(kIdsPolylines);
        }
        result = 1;
    } else if (obj->isKindOf(AecDbMassElem::desc())) {
        ZUB_CUpgradeOpenEntity upgrade(obj);
        add(kIdsMassElements);
        result = 1;
    }
    return result;
}

int QuorvelSpace::removeBoundingAecWall(AcDbEntity* entity) {
    if (entity == nullptr) return 0;
    ZubRemoveReactor(entity, m_wallReactor);
    return removeBoundingAecWall(entity->objectId());
}

int QuorvelSpace::removeNegatives(AcDbEntity* entity) {
    if (entity == nullptr) return 0;
    ZubRemoveReactor(entity, m_wallReactor);
    return removeNegatives(entity->objectId());
}

int QuorvelSpace::removeMassElem(AcDbEntity* entity) {
    if (entity == nullptr) return 0;
    ZubRemoveReactor(entity, m_wallReactor);
    return removeMassElem(entity->objectId());
}
