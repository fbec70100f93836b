// Rooms made from the room finder's boundaries, from AEC geometry made of polylines and from
// listed AEC spaces.
#include "FindRooms.h"
#include "QuorvelSpace.h"
#include "QuorvelSpacePrefs.h"
#include "ZUB_CAecGeometry.h"
#include "ZubSpacesApp.h"
#include "ZubSpacesUI.h"
#include "PDB_Error.h"

namespace {

constexpr const wchar_t* kSource = L"ZubSpacesUI";

// A new room initialised with the room key; null (reported, the object deleted) on failure.
QuorvelSpace* newRoom() {
    auto* room = new QuorvelSpace();
    if (room->Initialisierung(L"ZUB_RAUM") == 0) {
        ZubInternalError(0, kSource, __LINE__);
        delete room;
        return nullptr;
    }
    return room;
}

}  // namespace

int CZubSpacesAppUI::ErzeugeRaeume(bool) {
    const CString layer = ZUB_getRoomLayer(nullptr);
    const double height = QuorvelSpacePrefs::getDoubleMember(QuorvelSpacePrefs::kRoomHeight, nullptr);
    CRoomObArray* boundaries = GetAppFromDbx().pRoomObArray;
    int result = 0;
    for (int i = 0; boundaries != nullptr && i < boundaries->GetSize(); ++i) {
        RoomBoundary* boundary = boundaries->boundaryAt(i);
        if (boundary == nullptr) {
            ZubInternalError(0, kSource, __LINE__);
            continue;
        }
        if (boundary->m_bSpaceUsed || !boundary->m_bSpaceCreated) continue;
        QuorvelSpace* room = newRoom();
        if (room == nullptr) continue;
        {
            ZUB_CAecGeometry space(boundary->m_idSpace);
            if (space.getbInitIsOk()) {
                space.setFloorThickness(room->getdFussboden());
                space.setLayer(0, layer);
            }
        }
        boundary->m_bSpaceUsed = true;
        result = room->addAecSpace(boundary->m_idSpace);
        for (int k = 0; k < boundary->m_aWallIds.length(); ++k) room->addBoundingAecWall(boundary->m_aWallIds[k]);
        for (int k = 0; k < boundary->m_aCutOutIds.length(); ++k) room->addBoundingAecWall(boundary->m_aCutOutIds[k]);
        room->setdRaumhoehe(height);
        if (boundary->m_bMark1) room->setPoint3dMember(QuorvelSpace::kSchwerpunkt, boundary->m_ptMark);
        const AcDbObjectId id = room->objectId();
        room->close();
        m_aIdsRaeume.append(id);
    }
    return result;
}

int CZubSpacesAppUI::ErzeugeRaeumeAusAecSpaces() {
    const CString layer = ZUB_getRoomLayer(nullptr);
    if (m_eWasTun == QuorvelSpaceBase::kNurPolylinien) {
        while (!m_aAecGeometry.empty()) {
            ZUB_CAecGeometry* geometry = m_aAecGeometry.back();
            m_aAecGeometry.pop_back();
            if (geometry == nullptr) continue;
            geometry->setLayer(0, layer);
            const AcDbObjectId id = QuorvelSpace::createFromZUB_AecSpace(geometry);
            if (!id.isNull()) m_aIdsRaeume.append(id);
            delete geometry;
        }
    }
    const double height = QuorvelSpacePrefs::getDoubleMember(QuorvelSpacePrefs::kRoomHeight, nullptr);
    for (int i = 0; i < m_aIdsNeueAecSpaces.length(); ++i) {
        QuorvelSpace* room = newRoom();
        if (room == nullptr) continue;
        room->addAecSpace(m_aIdsNeueAecSpaces[i]);
        room->setdRaumhoehe(height);
        const AcDbObjectId id = room->objectId();
        room->close();
        m_aIdsRaeume.append(id);
    }
    return 1;
}
