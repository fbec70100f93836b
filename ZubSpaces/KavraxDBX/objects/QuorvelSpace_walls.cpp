// Room geometry from walls and bounding polylines, the dirty symbol, explode and listing.
#include "QuorvelSpace.h"

#include <memory>

#include "AcDbArc.h"
#include "AcDbBlockReference.h"
#include "AcDbLine.h"
#include "AcDbObjectPointer.h"
#include "AcDbPolyline.h"
#include "AcGiWorldDraw.h"
#include "AecGe.h"
#include "FindRooms.h"
#include "PDB_Error.h"
#include "QuorvelReactors.h"
#include "QuorvelSpacePrefs.h"
#include "ZUB_CAecGeometry.h"
#include "ZUB_CAecGrossArea.h"
#include "ZUB_CUpgradeOpenEntity.h"
#include "ZubInfoCross.h"
#include "ZubSpacesApp.h"
#include "archPartialSpace.h"

namespace {

// Moves the stamp reference up or down so that its origin lies at `z`; a stamp that cannot be
// opened or made writable stays where it is.
void moveStampToElevation(const AcDbObjectId& stampId, double z) {
    AcDbObjectPointer<AcDbEntity> stamp(stampId, AcDb::kForRead);
    if (stamp.openStatus() != Acad::eOk) return;
    ZUB_CUpgradeOpenEntity upgrade(stamp);
    if (upgrade.isWriteEnabled() == 0) return;
    // A plain block reference keeps its insertion point in its block transform.
    AcGeMatrix3d ecs;
    if (const auto* reference = AcDbBlockReference::cast(stamp)) ecs = reference->blockTransform();
    else stamp->getEcs(ecs);
    stamp->transformBy(AcGeMatrix3d::translation(AcGeVector3d(0.0, 0.0, z - ecs(2, 3))));
}

}  // namespace

void QuorvelSpace::setbWallsAreOk(int flag) {
    if (flag == getbWallsAreOk()) return;
    ZUB_CUpgradeOpenEntity upgrade(this);
    if (upgrade.isWriteEnabled() == 0) return;
    setIntMember(kWallsAreOk, flag);
    if (upgrade.didUpgrade() != 0) downgradeOpen();
}

int QuorvelSpace::followWalls(ZUB_CAecGeometry& geometry, const AcDbObjectIdArray& walls,
                              const AcDbObjectIdArray& massElements, const AcDbObjectIdArray& polylines) {
    // The finder's result is this update's own: a result of the room-finding commands, which walk
    // theirs while the rooms they create are updated, stays as it is.
    CRoomObArray found;
    AcDbObjectIdArray wallIds = walls, cutOutIds = massElements;
    getRoomsArrayEx(wallIds, cutOutIds, &found, QuorvelSpacePrefs::getdTolFindRooms(nullptr), true, 0, 0.0);
    const int outermost = found.getOutermostRoom();
    RoomBoundary* boundary = outermost >= 0 ? found.boundaryAt(outermost) : nullptr;
    // A boundary that gives no outline (or nothing left once the cut-outs are taken away) counts
    // as none: the space keeps what it has.
    std::unique_ptr<AecGeProfile> profile(boundary != nullptr ? boundary->createProfile(&found) : nullptr);
    if (!profile || profile->isEmpty()) {
        setbWallsAreOk(0);
        return 0;
    }
    const double z = boundary->m_dElevation + getdFussboden();
    geometry.setEcs(AcGeMatrix3d::kIdentity);
    geometry.setProfile(*profile);
    // The polylines add their rings to the outline the walls gave (read back first), before the
    // elevation is set: adding rings resets the space's coordinate system.
    if (!polylines.isEmpty() && geometry.read() != 0) geometry.addRingsFromPoly(0, polylines);
    geometry.setLocation(AcGePoint3d(0.0, 0.0, z));
    setbWallsAreOk(1);
    moveStampToElevation(QuorvelSpaceBase::getObjectIdMember(kIdStamp), z);
    return 1;
}

int QuorvelSpace::updateFromWallModified() {
    ZUB_CAecGrossArea* gross = QuorvelSpacePrefs::getGrossAreaPointer(drawing());
    int force = 0;
    if (m_roomFlag != 0) {
        m_roomFlag = 0;
        if (gross != nullptr) gross->collectForUpdate(this, force);
        return 0;
    }
    const AcDbObjectIdArray spaces = QuorvelSpaceBase::getObjectIdArrayMember(kIdsSpaces);
    const AcDbObjectIdArray walls = QuorvelSpaceBase::getObjectIdArrayMember(kIdsChildren);
    const AcDbObjectIdArray polylines = QuorvelSpaceBase::getObjectIdArrayMember(kIdsPolylines);
    const AcDbObjectIdArray massElements = QuorvelSpaceBase::getObjectIdArrayMember(kIdsMassElements);
    int result = 0;
    if (spaces.length() == 1 && !spaces[0].isNull()) {
        ZUB_CAecGeometry geometry(spaces[0]);
        result = 1;
        if (!walls.isEmpty()) {
            followWalls(geometry, walls, massElements, polylines);
        } else if (!polylines.isEmpty()) {
            geometry.removeAllRings();
            geometry.addRingsFromPoly(0, polylines);
        }
    }
    if (gross != nullptr) gross->collectForUpdate(this, force);
    return result;
}

// ---- dirty symbol, explode, listing --------------------------------------------------------------

void QuorvelSpace::drawDirtySymbol(int& marker, AcGiViewportDraw* draw) {
    if (draw == nullptr || draw->isDragging() || getbWallsAreOk() == 1) return;
    AcGePoint3d c;
    double r = 0.0;
    getCenterAndRadius(c, r);
    ZubDrawInfoCross(marker, draw, c, r * 0.707, 0.0, 1);
}

Acad::ErrorStatus QuorvelSpace::subExplode(AcDbVoidPtrArray& entitySet) const {
    // Deleting the room now keeps the area objects of its spaces.
    QuorvelSpaceGraphicsReact::setInExplode(1);
    const AcDbObjectIdArray spaces = QuorvelSpaceBase::getObjectIdArrayMember(kIdsSpaces);
    if (!spaces.isEmpty()) {
        const AcDbObjectPointer<AcDbObject> space(spaces[0], AcDb::kForRead);
        if (const auto* partial = archPartialSpace::cast(space)) {
            AcDbVoidPtrArray parts;
            partial->explode(parts);
            for (int i = 0; i < parts.length(); ++i) {
                auto* part = static_cast<AcDbEntity*>(parts[i]);
                if (part == nullptr) continue;
                // Lines, arcs and polylines go to the caller; the other parts are not kept.
                if (part->isKindOf(AcDbLine::desc()) || part->isKindOf(AcDbArc::desc()) ||
                    part->isKindOf(AcDbPolyline::desc()))
                    entitySet.append(part);
                else
                    delete part;
            }
        }
    }
    return QuorvelSpaceBase::subExplode(entitySet);
}

void QuorvelSpace::subList() const {
    QuorvelSpaceBase::subList();
    const int count = QuorvelSpaceBase::getObjectIdArrayMember(kIdsSpaces).length();
    if (count == 0) {
        ZUB_printf(L"\n");
        ZUB_printf(KavrinGetMessage(5172));
    } else {
        // Formatted here: the texts' conversions are checked against the values handed over.
        CString covering, parts;
        covering.Format(KavrinGetMessage(5174), getcStrBodenbelag());
        parts.Format(KavrinGetMessage(5180), static_cast<long>(count));
        ZUB_printf(covering.GetString());
        ZUB_printf(L"\n");
        ZUB_printf(parts.GetString());
    }
    ZUB_printf(L"\n");
    ZUB_printModuleLines();
    ZUB_printf(L"\n");
}
