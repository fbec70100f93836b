// The options sheet's actions in the drawing: attaching AEC spaces and polylines, showing objects
// highlighted, adding and removing bounding objects, group children, the position of a new space
// group and the gross floor area outline of the current area group.
#include "AcDbEntity.h"
#include "AcDbObjectPointer.h"
#include "AcDbPolyline.h"
#include "AecDbMassElem.h"
#include "AecDbSpace.h"
#include "AecDbWall.h"
#include "AecsDbMember.h"
#include "DorvanUI.h"
#include "MyTrans.h"
#include "PDB_Error.h"
#include "QuorvelSpace.h"
#include "QuorvelSpaceGroup.h"
#include "QuorvelSpacePrefs.h"
#include "ZUB_CAecGeometry.h"
#include "ZUB_CAecGrossArea.h"
#include "ZUB_CUpgradeOpenEntity.h"
#include "ZubDocGuards.h"
#include "ZubSpacesApp.h"
#include "ZubSpacesUI.h"
#include "ZubSpacesUIDetail.h"
#include "acedinput.h"
#include "acedprint.h"
#include "acedss.h"
#include "detail/ZubCheck.h"

namespace {

constexpr const wchar_t* kSource = L"ZubSpacesUI";
// The room lookup by room geometry.
constexpr int kLookupGeometry = QuorvelSpaceBase::kPolylinien;
constexpr double kShowZoom = 1.15;

CString text(unsigned int number) { return zubspaces::kavraxText(number); }

// The one room being edited, open for read and made writable; holding nothing otherwise.
AcDbObjectPointer<QuorvelSpace> openRoomForChange(const AcDbObjectIdArray& rooms, bool exactlyOne) {
    AcDbObjectPointer<QuorvelSpace> room;
    // With exactlyOne false the first of several rooms is taken: for three edited rooms, false
    // opens rooms[0] and true returns an empty pointer.
    if (rooms.isEmpty() || (exactlyOne && rooms.length() != 1)) return room;
    if (!ZUB_CHECK_AS(kSource, room.open(rooms[0], AcDb::kForRead) == Acad::eOk)) return room;
    // A room that cannot be made writable is closed again, so callers need only test for null: a
    // pointer that holds a room is open for write.
    if (!ZUB_CHECK_AS(kSource, room->upgradeOpen() == Acad::eOk)) room.close();
    return room;
}

}  // namespace

// Attaches each selected space or polyline to the first edited room. An object that fails one of
// the steps is skipped alone, and the loop goes on with the next one.
void CZubSpacesAppUI::NeueObjekteZuordnen() {
    ZubNoSwitchingDocs noSwitching;
    AcDbObjectIdArray selected;
    if (!selectSpacesOrPolylines(selected)) return;
    for (int i = 0; i < selected.length(); ++i) {
        AcDbObjectId owner;
        // Two different refusals follow from this lookup: a zero result means the lookup itself
        // failed, while a non-null owner means the object is already assigned and must not be
        // attached a second time.
        if (!QuorvelSpace::FindById(selected[i], owner, kLookupGeometry, nullptr)) {
            acutPrintf(L"%s", text(5146).GetString());
            continue;
        }
        if (!owner.isNull()) {
            acutPrintf(L"%s", text(5149).GetString());
            continue;
        }
        AcDbObjectId space;
        bool isSpace = false;
        bool isPolyline = false;
        {
            // The inner block closes the entity before its id goes on to createFromPolyArray or
            // addAecSpace, so neither meets it still held open from here.
            AcDbEntityPointer entity(selected[i], AcDb::kForRead);
            if (!ZUB_CHECK_AS(kSource, entity.openStatus() == Acad::eOk)) continue;
            isSpace = entity->isKindOf(AecDbSpace::desc());
            isPolyline = entity->isKindOf(AcDbPolyline::desc());
        }
        if (isSpace) {
            space = selected[i];
        } else if (isPolyline) {
            // The shared list is emptied first, so that whatever stands at its end after the
            // conversion comes from this polyline and not from an earlier action.
            clearAecGeometry();
            AcDbObjectIdArray one;
            one.append(selected[i]);
            ZUB_CAecGeometry::createFromPolyArray(m_aAecGeometry, one, nullptr);
            if (!m_aAecGeometry.empty()) {
                ZUB_CAecGeometry* last = m_aAecGeometry.back();
                // The list owns its wrappers, so this one is taken off before it is deleted; left
                // in, clearAecGeometry would delete it again. Its id is read before the delete,
                // and a null entry just leaves `space` null.
                m_aAecGeometry.pop_back();
                if (last != nullptr) space = last->getIdAec();
                delete last;
            }
        } else {
            ZubInternalError(0, kSource, __LINE__);
        }
        if (space.isNull()) continue;
        // Opened anew for each object and closed when the pass ends, so the next FindById does not
        // run while this function holds the room for write.
        AcDbObjectPointer<QuorvelSpace> room = openRoomForChange(m_aIdsRaeume, false);
        if (room != nullptr) room->addAecSpace(space);
    }
}

void CZubSpacesAppUI::addBoundingObjects() {
    // Tested before the selection so that the user is not asked to pick objects that no room could
    // take.
    if (m_aIdsRaeume.length() != 1) return;
    AcDbObjectIdArray selected;
    if (!selectBoundingObjects(selected)) return;
    AcDbObjectPointer<QuorvelSpace> room = openRoomForChange(m_aIdsRaeume, true);
    if (room == nullptr) return;
    // Objects of every selectable kind go through this one call; only removeBoundingObjects has to
    // tell them apart by class.
    for (int i = 0; i < selected.length(); ++i) room->addBoundingAecWall(selected[i]);
    room->updateFromWallModified();
}

void CZubSpacesAppUI::removeBoundingObjects() {
    if (m_aIdsRaeume.length() != 1) return;
    AcDbObjectIdArray selected;
    if (!selectBoundingObjects(selected)) return;
    AcDbObjectPointer<QuorvelSpace> room = openRoomForChange(m_aIdsRaeume, true);
    if (room == nullptr) return;
    // Each kind has its own removal call, chosen by class and given the entity open for read.
    // Objects that do not open or fit none of the classes are passed over silently.
    for (int i = 0; i < selected.length(); ++i) {
        AcDbEntityPointer entity(selected[i], AcDb::kForRead);
        if (entity.openStatus() != Acad::eOk) continue;
        if (entity->isKindOf(AecDbWall::desc())) room->removeBoundingAecWall(entity);
        else if (entity->isKindOf(AcDbPolyline::desc())) room->removeNegatives(entity);
        // Mass elements and structural members, the objects adding files as mass-like.
        else if (entity->isKindOf(AecDbMassElem::desc()) || entity->isKindOf(AecsDbMember::desc()))
            room->removeMassElem(entity);
    }
    // Called once after the loop, so the room is brought up to date for the whole selection and
    // not for each object.
    room->updateFromWallModified();
}

void CZubSpacesAppUI::pickObjectsToShow() {
    ZubNoSwitchingDocs noSwitching;
    AcDbObjectIdArray selected;
    if (!selectSpacesOrPolylines(selected) || selected.isEmpty()) return;
    // The old list is dropped only now, so a cancelled or empty selection leaves it as it was.
    m_aIdsForAction.setLogicalLength(0);
    // Duplicates must stay out because visibility is saved per entry. An invisible object listed
    // twice would be saved first as invisible and then, already shown, as visible; restoring in
    // list order would end with it visible.
    for (int i = 0; i < selected.length(); ++i)
        if (!m_aIdsForAction.contains(selected[i])) m_aIdsForAction.append(selected[i]);
}

void CZubSpacesAppUI::AusleuchtenDesArrays() {
    ZubNoSwitchingDocs noSwitching;
    AcDbExtents all;
    bool found = false;
    for (int i = 0; i < m_aIdsForAction.length(); ++i) {
        if (m_aIdsForAction[i].isNull()) continue;
        AcDbEntityPointer entity(m_aIdsForAction[i], AcDb::kForRead);
        if (entity.openStatus() != Acad::eOk) continue;
        AcDbExtents extents;
        // An object without extents does not count for the zoom but is still highlighted below.
        if (entity->getGeomExtents(extents) == Acad::eOk) {
            all.addExt(extents);
            found = true;
        }
    }
    if (found) ZUB_ZoomToExtents(all, kShowZoom);
    std::vector<SavedVisibility> saved;
    AusleuchtenDesArraysEin(saved);
    int ignored = 0;
    // Serves as a pause: the objects stay highlighted until the prompt returns. Neither the number
    // nor the status is used, so a cancelled prompt leads to the restoring too.
    acedGetInt(text(5194), &ignored);
    AusleuchtenDesArraysAus(saved);
    m_aIdsForAction.setLogicalLength(0);
}

void CZubSpacesAppUI::AusleuchtenDesArraysEin(std::vector<SavedVisibility>& saved) {
    saved.clear();
    for (int i = 0; i < m_aIdsForAction.length(); ++i) {
        const AcDbObjectId id = m_aIdsForAction[i];
        if (id.isNull()) continue;
        AcDbEntityPointer entity(id, AcDb::kForRead);
        if (entity.openStatus() != Acad::eOk || entity->upgradeOpen() != Acad::eOk) continue;
        // Saved only after the upgrade has succeeded and before the visibility changes, so the
        // list holds exactly the objects altered here, each with its earlier value.
        saved.push_back({id, static_cast<int>(entity->visibility())});
        entity->setVisibility(AcDb::kVisible, true);
        entity->downgradeOpen();
        entity->draw();
        entity->highlight();
        entity->draw();
    }
}

void CZubSpacesAppUI::AusleuchtenDesArraysAus(const std::vector<SavedVisibility>& saved) {
    for (const SavedVisibility& entry : saved) {
        AcDbEntityPointer entity(entry.id, AcDb::kForRead);
        // An object that can no longer be opened or made writable is left out, and the others are
        // still restored.
        if (entity.openStatus() != Acad::eOk || entity->upgradeOpen() != Acad::eOk) continue;
        entity->unhighlight();
        entity->setVisibility(static_cast<AcDb::Visibility>(entry.visibility), true);
        entity->downgradeOpen();
        entity->draw();
    }
}

int CZubSpacesAppUI::SelectChildrenForGroup(const int& add) {
    ZubNoSwitchingDocs noSwitching;
    if (m_aIdsForAction.isEmpty() || m_aIdsForAction[0].isNull()) return 0;
    // The first listed object has two roles: when adding it is the group that receives children,
    // when removing it is the child whose parent is looked up.
    AcDbObjectId group = m_aIdsForAction[0];
    return add ? addChildrenToGroup(group) : removeFromParentGroup(group);
}

int CZubSpacesAppUI::addChildrenToGroup(AcDbObjectId& id) {
    int result = 0;
    {
        AcDbObjectPointer<QuorvelSpaceGroup> group(id, AcDb::kForRead);
        AcDbObjectIdArray children;
        if (group.openStatus() == Acad::eOk && selectSpaces(children)) {
            // Write access is requested only after the selection, so the group is open just for
            // read while the user picks.
            ZUB_CUpgradeOpenEntity upgrade(group);
            if (upgrade.isWriteEnabled()) result = group->HinzuObjekte(children);
        }
    }
    ZUB_CHECK_AS(kSource, result != 0);
    return result;
}

int CZubSpacesAppUI::removeFromParentGroup(AcDbObjectId& id) {
    AcDbObjectId parent;
    {
        AcDbObjectPointer<AcDbObject> object(id, AcDb::kForRead);
        if (!ZUB_CHECK_AS(kSource, object.openStatus() == Acad::eOk)) return 0;
        // An object of another class leaves `parent` null and is then treated like one without a
        // parent.
        if (auto* base = QuorvelSpaceBase::cast(object)) parent = base->getObjectIdMember(QuorvelSpaceBase::kIdParent);
    }
    // Having no parent counts as success, since there is nothing to detach.
    if (parent.isNull()) return 1;
    int result = 0;
    {
        AcDbObjectPointer<QuorvelSpaceGroup> group(parent, AcDb::kForRead);
        if (group.openStatus() == Acad::eOk) {
            ZUB_CUpgradeOpenEntity upgrade(group);
            if (upgrade.isWriteEnabled()) result = group->EntferneObjekte(id);
        }
    }
    ZUB_CHECK_AS(kSource, result != 0);
    return result;
}

void CZubSpacesAppUI::placeNewSpaceGroup() {
    ZubNoSwitchingDocs noSwitching;
    acutPrintf(L"\n");
    ads_point point = {0, 0, 0};
    // The picked point is in the user coordinate system and the group position is kept in world
    // coordinates. With a UCS moved to (10,0,0), a pick at (2,3,0) becomes (12,3,0). A cancelled
    // pick leaves position and mode unchanged.
    if (acedGetPoint(nullptr, text(5147), point) != RTNORM || trans_UCS_WCS(point) != RTNORM) return;
    QuorvelSpaceGroup::setPositionForHier(AcGePoint3d(point[0], point[1], point[2]));
    m_eWasTun = QuorvelSpaceBase::kGruppePlatzieren;
}

void CZubSpacesAppUI::assignGrossFloorArea() {
    const AcDbObjectId group = QuorvelSpacePrefs::getObjectIdMember(QuorvelSpacePrefs::kIdGrossAreaGroup, nullptr);
    if (group.isNull()) {
        PDB_Error(0, L"%s", text(5015).GetString());
        return;
    }
    acutPrintf(L"%s", text(5328).GetString());
    resbuf* filter = zubspaces::typeFilter({L"AEC_AREA", L"LWPOLYLINE"});
    AcDbObjectIdArray selected;
    const int status = ZUB_SelectIds(L":E", nullptr, nullptr, filter, selected);
    // Released before the status is tested, so the early return does not leak the filter.
    acutRelRb(filter);
    if (status != RTNORM || selected.isEmpty()) return;
    int inForce = 1;
    // Only the first selected object becomes the outline, and the areas are recalculated only when
    // it was accepted.
    if (ZUB_CAecGrossArea::setIdBgfGeometry(group, selected[0], inForce)) updateGrossAndConstructionArea();
}
