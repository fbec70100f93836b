// Rooms made from the room finder's boundaries, from AEC geometry made of polylines and from
// listed AEC spaces.
#include <memory>

#include "FindRooms.h"
#include "QuorvelSpace.h"
#include "QuorvelSpacePrefs.h"
#include "ZUB_CAecGeometry.h"
#include "ZubSpacesApp.h"
#include "ZubSpacesUI.h"
#include "PDB_Error.h"
#include "detail/ZubCheck.h"

namespace {

constexpr const wchar_t* kSource = L"ZubSpacesUI";

// A new room initialised with the room key; null on failure, reported where it failed (a failed
// append has deleted the room already).
QuorvelSpace* newRoom() {
    // On success the room is handed over still open; the caller must read its objectId and then
    // close it.
    auto* room = new QuorvelSpace();
    return room->Initialisierung(L"ZUB_RAUM") != 0 ? room : nullptr;
}

}  // namespace

ZubMadeRoom makeRoom(RoomBoundary& boundary) {
    ZubMadeRoom made;
    QuorvelSpace* room = newRoom();
    if (room == nullptr) return made;
    {
        ZUB_CAecGeometry space(boundary.m_idSpace);
        // A wrapper that did not initialise costs only the thickness and the layer; the room is
        // still made and the space still attached.
        if (space.getbInitIsOk()) {
            space.setFloorThickness(room->getdFussboden());
            space.setLayer(0, ZUB_getRoomLayer(nullptr));
        }
    }
    // Set even if attaching fails below, so ErzeugeRaeume does not try this boundary again. When
    // newRoom fails, the flag stays clear.
    boundary.m_bSpaceUsed = true;
    made.attached = room->addAecSpace(boundary.m_idSpace);
    for (int k = 0; k < boundary.m_aWallIds.length(); ++k) room->addBoundingAecWall(boundary.m_aWallIds[k]);
    for (int k = 0; k < boundary.m_aCutOutIds.length(); ++k) room->addBoundingAecWall(boundary.m_aCutOutIds[k]);
    room->setdRaumhoehe(QuorvelSpacePrefs::getDoubleMember(QuorvelSpacePrefs::kRoomHeight, nullptr));
    if (boundary.m_bMark1) room->setPoint3dMember(QuorvelSpace::kSchwerpunkt, boundary.m_ptMark);
    // The id is taken while the room is open, because the pointer must not be used after close.
    made.room = room->objectId();
    room->close();
    return made;
}

AcDbObjectId makeRoom(ZUB_CAecGeometry& geometry) {
    geometry.setLayer(0, ZUB_getRoomLayer(nullptr));
    return QuorvelSpace::createFromZUB_AecSpace(&geometry);
}

// Returns the attach result of the last room made, not a count, and 0 when none was made. Of three
// boundaries with the second already used, the first and third become rooms and the third one's
// result is returned.
int CZubSpacesAppUI::ErzeugeRaeume(bool) {
    CRoomObArray* boundaries = GetAppFromDbx().pRoomObArray;
    int result = 0;
    for (int i = 0; boundaries != nullptr && i < boundaries->GetSize(); ++i) {
        RoomBoundary* boundary = boundaries->boundaryAt(i);
        if (!ZUB_CHECK_AS(kSource, boundary != nullptr)) continue;
        if (boundary->m_bSpaceUsed || !boundary->m_bSpaceCreated) continue;
        const ZubMadeRoom made = makeRoom(*boundary);
        if (made.room.isNull()) continue;
        result = made.attached;
        m_aIdsRaeume.append(made.room);
    }
    return result;
}

int CZubSpacesAppUI::ErzeugeRaeumeAusAecSpaces() {
    if (m_eWasTun == QuorvelSpaceBase::kNurPolylinien) {
        while (!m_aAecGeometry.empty()) {
            // Ownership passes to the pointer before the entry leaves the list, so the wrapper is
            // deleted in each pass even if no room results. Working from the back reverses the
            // order: geometries A, B, C give rooms C, B, A.
            std::unique_ptr<ZUB_CAecGeometry> geometry(m_aAecGeometry.back());
            m_aAecGeometry.pop_back();
            if (geometry == nullptr) continue;
            const AcDbObjectId id = makeRoom(*geometry);
            if (!id.isNull()) m_aIdsRaeume.append(id);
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
    // Returned even when no room was made; what was made shows only in m_aIdsRaeume.
    return 1;
}
