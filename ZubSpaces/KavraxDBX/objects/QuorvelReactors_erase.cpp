// How the reactors on a room's spaces, walls, polylines and mass elements, and on a hierarchy
// node's polylines, follow the erasing and restoring of those objects: the room drops or lists
// them again, and the owner is queued for its update.
#include "QuorvelReactors.h"

#include "AcDbPolyline.h"
#include "AecDbMassElem.h"
#include "AecDbWall.h"
#include "QuorvelReactorsDetail.h"
#include "QuorvelSpace.h"
#include "QuorvelSpaceGroup.h"
#include "QuorvelSpacePrefs.h"
#include "ZUB_CUpgradeOpenEntity.h"
#include "ZubUpdateReasons.h"
#include "afxmsgbox.h"
#include "winuser.h"
#include "detail/ZubCheck.h"

using quorvelreactor::databaseOf;
using quorvelreactor::openOwner;

namespace {

using zubreason::kArea;
using zubreason::kGeometry;

// Lists `id` again in one of the room's lists. A restored object is still held open by whoever
// restores it while its reactors hear of it, so the room's own add operations, which open the
// object, cannot list it.
void listAgain(QuorvelSpace* room, QuorvelSpaceBase::eObjectIdArrayMember list, const AcDbObjectId& id) {
    AcDbObjectIdArray ids = room->QuorvelSpaceBase::getObjectIdArrayMember(list);
    if (ids.contains(id)) return;
    ids.append(id);
    room->QuorvelSpaceBase::setObjectIdArrayMember(list, ids);
}

}  // namespace

void QuorvelPolyReact::erased(const AcDbObject* dbObj, Adesk::Boolean pErasing) {
    if (!serves() || QuorvelSpaceGraphicsReact::getIsUndo() != 0 || dbObj == nullptr) return;
    const AcDbObjectPointer<AcDbObject> obj = openOwner(getObjectId());
    if (obj == nullptr) return;
    const AcDbObjectId erasedId = dbObj->objectId();
    if (auto* room = QuorvelSpace::cast(obj)) {
        ZUB_CUpgradeOpenEntity upgrade(room);
        if (upgrade.isWriteEnabled()) {
            if (pErasing) {
                room->removeAecSpace(erasedId);
                if (room->QuorvelSpaceBase::getObjectIdArrayMember(QuorvelSpaceBase::kIdsSpaces).isEmpty())
                    room->LoescheObjekt(1);
            } else {
                if (room->addAecSpace(erasedId) == 0) listAgain(room, QuorvelSpaceBase::kIdsSpaces, erasedId);
                if (room->isErased()) room->erase(false);
            }
        }
    } else if (auto* node = QuorvelSpaceGroup::cast(obj); node != nullptr && !node->isErased()) {
        const AcDbObjectIdArray polylines = node->getObjectIdArrayMember(QuorvelSpaceBase::kIdsSpaces);
        if (pErasing && !polylines.isEmpty() && polylines[0] == erasedId)
            AfxMessageBox(L"Sie löschen die Polylinie, die für die Brutto-Fläche verwendet wird!", MB_OK);
        QuorvelSpacePrefs::appendIdRoomToUpdate(getObjectId(), kArea, databaseOf(dbObj));
    }
}

void QuorvelWallReact::erased(const AcDbObject* dbObj, Adesk::Boolean pErasing) {
    if (!serves() || QuorvelSpaceGraphicsReact::getIsUndo() != 0 || dbObj == nullptr) return;
    {
        // Closed before the room is queued.
        const AcDbObjectPointer<AcDbObject> obj = openOwner(getObjectId());
        if (!ZUB_CHECK(obj != nullptr)) return;
        const AcDbObjectId erasedId = dbObj->objectId();
        if (auto* room = QuorvelSpace::cast(obj); ZUB_CHECK(room != nullptr)) {
            ZUB_CUpgradeOpenEntity upgrade(room);
            const bool wall = dbObj->isKindOf(AecDbWall::desc()), polyline = dbObj->isKindOf(AcDbPolyline::desc()),
                       mass = dbObj->isKindOf(AecDbMassElem::desc());
            if (upgrade.isWriteEnabled() && (wall || polyline || mass)) {
                if (!pErasing) {
                    if (room->addBoundingAecWall(erasedId) == 0)
                        listAgain(room,
                                  wall ? QuorvelSpaceBase::kIdsChildren
                                       : (polyline ? QuorvelSpaceBase::kIdsPolylines : QuorvelSpaceBase::kIdsMassElements),
                                  erasedId);
                } else if (wall) {
                    room->removeBoundingAecWall(erasedId);
                } else if (polyline) {
                    room->removeNegatives(erasedId);
                } else {
                    room->removeMassElem(erasedId);
                }
            }
        }
    }
    // The room is queued also when its lists could not be changed.
    QuorvelSpacePrefs::appendIdRoomToUpdate(getObjectId(), kGeometry, databaseOf(dbObj));
}
