// A probe for the end-to-end tests of the room finder.
//   WESSICROOMS2D  hands every line, arc, lightweight polyline and block reference of model space
//                  (in drawing order) to the finder from 2D segments.
//   WESSICROOMS    hands every wall to the finder from walls (not exact, unused edges drawn 0.05
//                  wide).
// Both use the tolerance 0.005, append the outline of every finished boundary as a closed
// polyline on layer "ROOM" and its holes on "ROOMHOLE", and print how many boundaries and rooms
// were found and how long the finder took.
#include <chrono>

#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbPolyline.h"
#include "AecDbBase.h"
#include "FindRooms.h"
#include "ZubLayerRecords.h"
#include "accmd.h"
#include "acedprint.h"
#include "rxdlinker.h"

namespace {

constexpr const ACHAR* kGroup = L"WESSIC_PROBE";

// The ids of the model-space entities whose DXF names are among `names`.
AcArray<AcDbObjectId> modelSpaceIds(AcDbDatabase* db, std::initializer_list<const ACHAR*> names) {
    AcArray<AcDbObjectId> ids;
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, db->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return ids;
    AcDbBlockTableRecordIterator* it = nullptr;
    space->newIterator(it);
    for (; it != nullptr && !it->done(); it->step()) {
        AcDbEntity* entity = nullptr;
        if (it->getEntity(entity, AcDb::kForRead) != Acad::eOk) continue;
        for (const ACHAR* name : names)
            if (std::wstring(entity->isA()->dxfName()) == name) ids.append(entity->objectId());
        entity->close();
    }
    delete it;
    space->close();
    return ids;
}

void post(AcDbDatabase* db, AcDbPolyline* polyline, const ACHAR* layer) {
    polyline->setDatabaseDefaults(db);
    AcDbObjectId layerId;
    if (ZUB_GetLayerIdFromLayerName(layerId, layer, 1, db) == 1) polyline->setLayer(layerId);
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite) != Acad::eOk) {
        delete polyline;
        return;
    }
    if (space->appendAcDbEntity(polyline) == Acad::eOk) polyline->close();
    else delete polyline;
    space->close();
}

template <class Finder>
void run(Finder&& finder) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    CRoomObArray rooms;
    const auto start = std::chrono::steady_clock::now();
    const int count = finder(db, rooms);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    int finished = 0;
    for (int i = 0; i < rooms.GetSize(); ++i) {
        RoomBoundary* b = rooms.boundaryAt(i);
        if (!b->m_bFinished) continue;
        AcDbPolyline* outline = nullptr;
        AcArray<void*> holes;
        if (b->createAcDbPolylines(&rooms, outline, holes) == 0) continue;
        if (b->m_bIsRoom) ++finished;
        post(db, outline, L"ROOM");
        for (int h = 0; h < holes.length(); ++h) post(db, static_cast<AcDbPolyline*>(holes[h]), L"ROOMHOLE");
    }
    acutPrintf(L"\nWessicProbe: %d boundaries, %d rooms, %.3f s", count, finished, seconds);
}

void rooms2d() {
    run([](AcDbDatabase* db, CRoomObArray& rooms) {
        AcArray<AcDbObjectId> ids = modelSpaceIds(db, {L"LINE", L"ARC", L"LWPOLYLINE", L"INSERT"});
        return getRoomsArrayFrom2dSegments(ids, &rooms, 0.005);
    });
}

void roomsOfWalls() {
    run([](AcDbDatabase* db, CRoomObArray& rooms) {
        AcArray<AcDbObjectId> walls = modelSpaceIds(db, {L"AEC_WALL"});
        AcArray<AcDbObjectId> cutOuts = modelSpaceIds(db, {L"AEC_MASS_ELEM", L"AECS_MEMBER"});
        return getRoomsArrayEx(walls, cutOuts, &rooms, 0.005, false, 1, 0.05);
    });
}

}  // namespace

extern "C" WESSICPROBE_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId) {
    if (message == AcRx::kInitAppMsg) {
        acrxDynamicLinker->unlockApplication(appId);
        acedRegCmds->addCommand(kGroup, L"WESSICROOMS2D", L"WESSICROOMS2D", ACRX_CMD_MODAL, rooms2d);
        acedRegCmds->addCommand(kGroup, L"WESSICROOMS", L"WESSICROOMS", ACRX_CMD_MODAL, roomsOfWalls);
    } else if (message == AcRx::kUnloadAppMsg) {
        acedRegCmds->removeGroup(kGroup);
    }
    return AcRx::kRetOK;
}
