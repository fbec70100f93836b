// The options sheet's actions in the drawing: attaching AEC spaces and polylines, showing objects
// highlighted, adding and removing bounding objects, group children, the position of a new space
// group and the gross floor area outline of the current area group.
#include "AcDbEntity.h"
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

namespace {

constexpr const wchar_t* kSource = L"ZubSpacesUI";
// The room lookup by room geometry.
constexpr int kLookupGeometry = QuorvelSpaceBase::kPolylinien;
constexpr double kShowZoom = 1.15;

CString text(unsigned int number) { return zubspaces::kavraxText(number); }

// The one room being edited, open for read and made writable; null (nothing open) otherwise.
// The caller closes it.
QuorvelSpace* openRoomForChange(const AcDbObjectIdArray& rooms, bool exactlyOne) {
    if (rooms.isEmpty() || (exactlyOne && rooms.length() != 1)) return nullptr;
    QuorvelSpace* room = nullptr;
    if (acdbOpenObject(room, rooms[0], AcDb::kForRead) != Acad::eOk || room == nullptr) {
        ZubInternalError(0, kSource, __LINE__);
        return nullptr;
    }
    if (room->upgradeOpen() != Acad::eOk) {
        ZubInternalError(0, kSource, __LINE__);
        room->close();
        return nullptr;
    }
    return room;
}

}  // namespace

void CZubSpacesAppUI::NeueObjekteZuordnen() {
    ZubNoSwitchingDocs noSwitching;
    AcDbObjectIdArray selected;
    if (!selectSpacesOrPolylines(selected)) return;
    for (int i = 0; i < selected.length(); ++i) {
        AcDbObjectId owner;
        if (!QuorvelSpace::FindById(selected[i], owner, kLookupGeometry, nullptr)) {
            acutPrintf(L"%s", text(5146).GetString());
            continue;
        }
        if (!owner.isNull()) {
            acutPrintf(L"%s", text(5149).GetString());
            continue;
        }
        AcDbObjectId space;
        AcDbEntity* entity = nullptr;
        if (acdbOpenObject(entity, selected[i], AcDb::kForRead) != Acad::eOk || entity == nullptr) {
            ZubInternalError(0, kSource, __LINE__);
            continue;
        }
        const bool isSpace = entity->isKindOf(AecDbSpace::desc());
        const bool isPolyline = entity->isKindOf(AcDbPolyline::desc());
        entity->close();
        if (isSpace) {
            space = selected[i];
        } else if (isPolyline) {
            clearAecGeometry();
            AcDbObjectIdArray one;
            one.append(selected[i]);
            ZUB_CAecGeometry::createFromPolyArray(m_aAecGeometry, one, nullptr);
            if (!m_aAecGeometry.empty()) {
                ZUB_CAecGeometry* last = m_aAecGeometry.back();
                m_aAecGeometry.pop_back();
                if (last != nullptr) space = last->getIdAec();
                delete last;
            }
        } else {
            ZubInternalError(0, kSource, __LINE__);
        }
        if (space.isNull()) continue;
        if (QuorvelSpace* room = openRoomForChange(m_aIdsRaeume, false)) {
            room->addAecSpace(space);
            room->close();
        }
    }
}

void CZubSpacesAppUI::addBoundingObjects() {
    if (m_aIdsRaeume.length() != 1) return;
    AcDbObjectIdArray selected;
    if (!selectBoundingObjects(selected)) return;
    QuorvelSpace* room = openRoomForChange(m_aIdsRaeume, true);
    if (room == nullptr) return;
    for (int i = 0; i < selected.length(); ++i) room->addBoundingAecWall(selected[i]);
    room->updateFromWallModified();
    room->close();
}

void CZubSpacesAppUI::removeBoundingObjects() {
    if (m_aIdsRaeume.length() != 1) return;
    AcDbObjectIdArray selected;
    if (!selectBoundingObjects(selected)) return;
    QuorvelSpace* room = openRoomForChange(m_aIdsRaeume, true);
    if (room == nullptr) return;
    for (int i = 0; i < selected.length(); ++i) {
        AcDbEntity* entity = nullptr;
        if (acdbOpenObject(entity, selected[i], AcDb::kForRead) != Acad::eOk || entity == nullptr) continue;
        if (entity->isKindOf(AecDbWall::desc())) room->removeBoundingAecWall(entity);
        else if (entity->isKindOf(AcDbPolyline::desc())) room->removeNegatives(entity);
        // Mass elements and structural members, the objects adding files as mass-like.
        else if (entity->isKindOf(AecDbMassElem::desc()) || entity->isKindOf(AecsDbMember::desc()))
            room->removeMassElem(entity);
        entity->close();
    }
    room->updateFromWallModified();
    room->close();
}

void CZubSpacesAppUI::pickObjectsToShow() {
    ZubNoSwitchingDocs noSwitching;
    AcDbObjectIdArray selected;
    if (!selectSpacesOrPolylines(selected) || selected.isEmpty()) return;
    m_aIdsForAction.setLogicalLength(0);
    for (int i = 0; i < selected.length(); ++i)
        if (!m_aIdsForAction.contains(selected[i])) m_aIdsForAction.append(selected[i]);
}

void CZubSpacesAppUI::AusleuchtenDesArrays() {
    ZubNoSwitchingDocs noSwitching;
    AcDbExtents all;
    bool found = false;
    for (int i = 0; i < m_aIdsForAction.length(); ++i) {
        AcDbEntity* entity = nullptr;
        if (m_aIdsForAction[i].isNull() || acdbOpenObject(entity, m_aIdsForAction[i], AcDb::kForRead) != Acad::eOk)
            continue;
        AcDbExtents extents;
        if (entity->getGeomExtents(extents) == Acad::eOk) {
            all.addExt(extents);
            found = true;
        }
        entity->close();
    }
    if (found) ZUB_ZoomToExtents(all, kShowZoom);
    std::vector<SavedVisibility> saved;
    AusleuchtenDesArraysEin(saved);
    int ignored = 0;
    acedGetInt(text(5194), &ignored);
    AusleuchtenDesArraysAus(saved);
    m_aIdsForAction.setLogicalLength(0);
}

void CZubSpacesAppUI::AusleuchtenDesArraysEin(std::vector<SavedVisibility>& saved) {
    saved.clear();
    for (int i = 0; i < m_aIdsForAction.length(); ++i) {
        const AcDbObjectId id = m_aIdsForAction[i];
        AcDbEntity* entity = nullptr;
        if (id.isNull() || acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk || entity == nullptr) continue;
        if (entity->upgradeOpen() != Acad::eOk) {
            entity->close();
            continue;
        }
        saved.push_back({id, static_cast<int>(entity->visibility())});
        entity->setVisibility(AcDb::kVisible, true);
        entity->downgradeOpen();
        entity->draw();
        entity->highlight();
        entity->draw();
        entity->close();
    }
}

void CZubSpacesAppUI::AusleuchtenDesArraysAus(const std::vector<SavedVisibility>& saved) {
    for (const SavedVisibility& entry : saved) {
        AcDbEntity* entity = nullptr;
        if (acdbOpenObject(entity, entry.id, AcDb::kForRead) != Acad::eOk || entity == nullptr) continue;
        if (entity->upgradeOpen() == Acad::eOk) {
            entity->unhighlight();
            entity->setVisibility(static_cast<AcDb::Visibility>(entry.visibility), true);
            entity->downgradeOpen();
            entity->draw();
        }
        entity->close();
    }
}

int CZubSpacesAppUI::SelectChildrenForGroup(const int& add) {
    ZubNoSwitchingDocs noSwitching;
    if (m_aIdsForAction.isEmpty() || m_aIdsForAction[0].isNull()) return 0;
    AcDbObjectId group = m_aIdsForAction[0];
    return add ? addChildrenToGroup(group) : removeFromParentGroup(group);
}

int CZubSpacesAppUI::addChildrenToGroup(AcDbObjectId& id) {
    QuorvelSpaceGroup* group = nullptr;
    int result = 0;
    if (acdbOpenObject(group, id, AcDb::kForRead) == Acad::eOk && group != nullptr) {
        AcDbObjectIdArray children;
        if (selectSpaces(children)) {
            ZUB_CUpgradeOpenEntity upgrade(group);
            if (upgrade.isWriteEnabled()) result = group->HinzuObjekte(children);
        }
        group->close();
    }
    if (result == 0) ZubInternalError(0, kSource, __LINE__);
    return result;
}

int CZubSpacesAppUI::removeFromParentGroup(AcDbObjectId& id) {
    AcDbObject* object = nullptr;
    if (acdbOpenAcDbObject(object, id, AcDb::kForRead) != Acad::eOk || object == nullptr) {
        ZubInternalError(0, kSource, __LINE__);
        return 0;
    }
    AcDbObjectId parent;
    if (auto* base = QuorvelSpaceBase::cast(object)) parent = base->getObjectIdMember(QuorvelSpaceBase::kIdParent);
    object->close();
    if (parent.isNull()) return 1;
    int result = 0;
    QuorvelSpaceGroup* group = nullptr;
    if (acdbOpenObject(group, parent, AcDb::kForRead) == Acad::eOk && group != nullptr) {
        ZUB_CUpgradeOpenEntity upgrade(group);
        if (upgrade.isWriteEnabled()) result = group->EntferneObjekte(id);
        group->close();
    }
    if (result == 0) ZubInternalError(0, kSource, __LINE__);
    return result;
}

void CZubSpacesAppUI::placeNewSpaceGroup() {
    ZubNoSwitchingDocs noSwitching;
    acutPrintf(L"\n");
    ads_point point = {0, 0, 0};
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
    acutRelRb(filter);
    if (status != RTNORM || selected.isEmpty()) return;
    int inForce = 1;
    if (ZUB_CAecGrossArea::setIdBgfGeometry(group, selected[0], inForce)) updateGrossAndConstructionArea();
}
