// Room creation from the room finder: AEC spaces with their partial spaces for found boundaries.
#include <memory>

#include "AcDbHostApplicationServices.h"
#include "AcDbObjectPointer.h"
#include "AecDbSpace.h"
#include "AecsDbMember.h"
#include "FindRooms.h"
#include "PDB_Error.h"
#include "QuorvelSpacePrefs.h"
#include "ZUB_CAecGeometry.h"
#include "ZubDbHelpers.h"
#include "ZubSpacesApp.h"
#include "acedss.h"
#include "afxmsgbox.h"

namespace {

// Appends the ids of the drawing's entities of the DXF type to `ids`.
void selectAllOfType(const wchar_t* type, AcDbObjectIdArray& ids) {
    // The list is allocated by acutBuildList and belongs to this function; the selection only
    // reads it, so it is released right afterwards.
    resbuf* filter = acutBuildList(RTDXF0, type, 0);
    ZUB_SelectIds(L"X", nullptr, nullptr, filter, ids);
    acutRelRb(filter);
}

}  // namespace

// Appends to `ids` without clearing it and returns the status of the selection. Entries that give
// no object id are left out without changing that status.
int ZUB_SelectIds(const wchar_t* mode, const void* point1, const void* point2, const resbuf* filter,
                  AcDbObjectIdArray& ids) {
    ads_name set = {0, 0};
    const int status = acedSSGet(mode, point1, point2, filter, set);
    // No selection set was made, so there is nothing to free and `ids` is unchanged.
    if (status != RTNORM) return status;
    Adesk::Int32 length = 0;
    acedSSLength(set, &length);
    for (Adesk::Int32 i = 0; i < length; ++i) {
        ads_name entity = {0, 0};
        AcDbObjectId id;
        if (acedSSName(set, i, entity) == RTNORM && acdbGetObjectId(id, entity) == Acad::eOk) ids.append(id);
    }
    // The host allows only a limited number of open selection sets, so each one must be given
    // back.
    acedSSFree(set);
    return status;
}

void ZUB_AppendColumns(const AcDbObjectIdArray& members, AcDbObjectIdArray& columns) {
    for (int i = 0; i < members.length(); ++i) {
        const AcDbObjectPointer<AecsDbMember> member(members[i], AcDb::kForRead);
        // Only members of type 1 are passed on; those that cannot be opened are ignored.
        if (member.openStatus() == Acad::eOk && member->memberType() == 1) columns.append(members[i]);
    }
}

// Finds the rooms between walls and obstacles and makes a space for each usable boundary. An empty
// `wallIds` is filled with the drawing's walls, which the caller then sees; with no walls at all,
// the earlier room result stays untouched.
void CZubAecSpacesApp::createSpaces(AcDbObjectIdArray& wallIds, AcDbDatabase* pDb, const int) {
    if (wallIds.isEmpty()) selectAllOfType(L"AEC_WALL", wallIds);
    if (wallIds.isEmpty()) return;
    AcDbObjectIdArray further;
    selectAllOfType(L"AEC_MASS_ELEM", further);
    AcDbObjectIdArray members;
    selectAllOfType(L"AECS_MEMBER", members);
    ZUB_AppendColumns(members, further);
    // The previous result is freed here, so pointers to it must not be kept across calls. The new
    // array stays in the member because the other overloads read it from there.
    delete pRoomObArray;
    pRoomObArray = new CRoomObArray();
    AcArray<AcDbObjectId> walls, obstacles;
    for (int i = 0; i < wallIds.length(); ++i) walls.append(wallIds[i]);
    for (int i = 0; i < further.length(); ++i) obstacles.append(further[i]);
    if (getRoomsArray(walls, obstacles, pRoomObArray, QuorvelSpacePrefs::getdTolFindRooms(nullptr)) == 0) return;
    AcDbDatabase* db = pDb != nullptr ? pDb : acdbHostApplicationServices()->workingDatabase();
    AcDbObjectId style;
    if (aecFindStyle(db, kAecSpaceStyles, L"STANDARD", style) != Acad::eOk) return;
    createSpaces(style);
}

void CZubAecSpacesApp::createSpaces(AcDbObjectId& styleId) {
    for (int i = 0; pRoomObArray != nullptr && i < pRoomObArray->GetSize(); ++i) {
        RoomBoundary* boundary = pRoomObArray->boundaryAt(i);
        // Boundaries that are no rooms or are not finished stay in the array but get no space.
        if (boundary != nullptr && boundary->m_bIsRoom && boundary->m_bFinished) createSpace(boundary, styleId);
    }
}

void CZubAecSpacesApp::createSpace(RoomBoundary* boundary, AcDbObjectId&) {
    if (pRoomObArray == nullptr || boundary == nullptr) return;
    makeSpaceOf(*boundary, *pRoomObArray, acdbHostApplicationServices()->workingDatabase());
}

bool makeSpaceOf(RoomBoundary& boundary, CRoomObArray& rooms, AcDbDatabase* db) {
    // Reset first, so that every early return leaves the boundary marked as having no space.
    boundary.m_bSpaceCreated = false;
    const std::unique_ptr<AecGeProfile> profile(boundary.createProfile(&rooms));
    if (profile == nullptr) return false;
    if (!profile->isValid()) AfxMessageBox(L"Invalid Profile", MB_OK);
    const ZubMadeSpace made = makeSpace(*profile, AcGeMatrix3d::kIdentity, db);
    if (made.space.isNull()) return false;
    // The partial space is preferred when one was made, so m_idSpace may refer to either kind of
    // object.
    boundary.m_idSpace = made.partial.isNull() ? made.space : made.partial;
    boundary.m_bSpaceCreated = true;
    // The area tag of the area annotation settings is placed here once those settings exist.
    return true;
}
