// Stands in for the spaces application in tests: it exports the functions that KavraxDBX calls
// by name and offers three commands.
//   KXATTACH    records this module in the run-time object (bKavraxAttached, hKavrax), registers
//               "KAVRIN" and serves the spaces application's texts (KavraxDbxTestApp_stamps.cpp,
//               with the stamp commands KXSUFFIX, KXSCALE and KXDRAW).
//   KXSTANDARD  makes the standard entries of the working drawing: "standard: <result>".
//   KXQUEUE     asks for an object and reason bits (a number), queues them and prints the queue
//               in order, one "queue: <handle>=0x<bits>" per entry.
//   KXAPPS      prints the loaded applications in load order: "apps: <name> <name> ...".
//   KXFMLIST    asks for the FM definition list "STANDARD": "fm list: <number of fields>", or
//               "fm list: none"; then "fm name: <the drawing-name value of a room>".
//   KXROOM      makes sure the standard entries exist, asks for closed polylines (one pick each,
//               Enter ends), makes partial spaces of them and one room per outline, as the
//               spaces application makes rooms from polylines (the room for the space, then its
//               settings with the stamp at the space's centroid), and runs the update engine:
//               "room <handle> area <a> perimeter <p>" per room.
//   KXUPDATE    runs the update engine on the working drawing: "updated: <queued entries left>".
//   KXFIND      asks for a point: "found <handle>" for the room there, else "found none".
//   KXUNLOAD    unloads KavraxDBX and prints "unloaded: <1 or 0>, classes left: <number of the
//               module's run-time classes still registered>".
// The area-group exports and KXGROSS: KavraxDbxTestApp_gross.cpp.
#include <vector>

#include "AcDbArrays.h"
#include "AcDbHostApplicationServices.h"
#include "AecGe.h"
#include "CFmExtensionElement.h"
#include "CFmExtensionList.h"
#include "QuorvelSpace.h"
#include "QuorvelSpacePrefs.h"
#include "ZUB_CAecGeometry.h"
#include "ZubSpacesApp.h"
#include "ZubSpacesUtil.h"
#include "accmd.h"
#include "acedentsel.h"
#include "acedinput.h"
#include "acedprint.h"
#include "libloaderapi.h"
#include "rxclass.h"
#include "rxdlinker.h"

#ifndef KAVRAXDBXTESTAPP_EXPORT
#define KAVRAXDBXTESTAPP_EXPORT
#endif

class AcDbBlockTableRecord;
class AcDbDatabase;

void attachStampTexts(void* appId);
void detachStampTexts();
void addStampCommands(const ACHAR* group);

namespace {

constexpr const ACHAR* kGroup = L"KAVRAX_DBX_TEST";

void attach() {
    CZubAecSpacesApp& app = GetAppFromDbx();
    app.bKavraxAttached = 1;
    app.hKavrax = GetModuleHandleW(L"KavraxDbxTestApp.arx");
    attachStampTexts(nullptr);
    acutPrintf(L"\nattached");
}

void standard() {
    acutPrintf(L"\nstandard: %d", CZubAecSpacesApp::initStandardDictEntries(nullptr));
}

void queue() {
    ads_name name = {0, 0};
    ads_point picked = {0, 0, 0};
    if (acedEntSel(L"\nSelect object: ", name, picked) != RTNORM) return;
    AcDbObjectId id;
    acdbGetObjectId(id, name);
    int reasons = 0;
    if (acedGetInt(L"\nReason bits: ", &reasons) != RTNORM) return;
    QuorvelSpacePrefs::appendIdRoomToUpdate(id, reasons, nullptr);
    const AcDbObjectIdArray ids = QuorvelSpacePrefs::getObjectIdArrayMember(QuorvelSpacePrefs::kQueueIds, nullptr);
    const AcDbIntArray bits = QuorvelSpacePrefs::getIntArrayMember(QuorvelSpacePrefs::kQueueReasons, nullptr);
    for (int i = 0; i < ids.length() && i < bits.length(); ++i)
        acutPrintf(L"\nqueue: %s=0x%X", ZUB_GetcStrHandle(ids[i]).GetString(), bits[i]);
}

void room() {
    CZubAecSpacesApp::initStandardDictEntries(nullptr);
    AcDbObjectIdArray polylines;
    for (;;) {
        ads_name name = {0, 0};
        ads_point picked = {0, 0, 0};
        if (acedEntSel(L"\nSelect closed polyline: ", name, picked) != RTNORM) break;
        AcDbObjectId id;
        if (acdbGetObjectId(id, name) == Acad::eOk && !polylines.contains(id)) polylines.append(id);
    }
    std::vector<ZUB_CAecGeometry*> geometries;
    ZUB_CAecGeometry::createFromPolyArray(geometries, polylines, nullptr);
    for (ZUB_CAecGeometry* geometry : geometries) {
        const AcDbObjectId id =
            geometry->getbInitIsOk() != 0 ? QuorvelSpace::createFromZUB_AecSpace(geometry) : AcDbObjectId::kNull;
        QuorvelSpace* space = nullptr;
        if (!id.isNull() && acdbOpenObject(space, id, AcDb::kForWrite) == Acad::eOk) {
            space->initFromPreferences(geometry->getPtCentroid(), 0);
            space->close();
            acutPrintf(L"\nroom %s area %.4f perimeter %.4f", ZUB_GetcStrHandle(id).GetString(), geometry->getdArea(),
                       geometry->getdPerimeter());
        }
        delete geometry;
    }
    GetAppFromDbx().updateRooms(nullptr);
}

void update() {
    GetAppFromDbx().updateRooms(nullptr);
    acutPrintf(L"\nupdated: %d", QuorvelSpacePrefs::getNumRoomsToUpdate(nullptr));
}

void find() {
    ads_point point = {0, 0, 0};
    if (acedGetPoint(nullptr, L"\nPoint: ", point) != RTNORM) return;
    AcDbObjectId found;
    QuorvelSpaceBase::FindRoomByPoint(AcGePoint2d(point[0], point[1]), found, nullptr);
    if (found.isNull()) acutPrintf(L"\nfound none");
    else acutPrintf(L"\nfound %s", ZUB_GetcStrHandle(found).GetString());
}

void apps() {
    AcArray<ACHAR*>* loaded = acrxLoadedApps();
    acutPrintf(L"\napps:");
    for (int i = 0; loaded != nullptr && i < loaded->length(); ++i) {
        acutPrintf(L" %s", (*loaded)[i]);
        delete[] (*loaded)[i];
    }
    delete loaded;
}

void fmList() {
    CFmExtensionList* list = GetAppFromDbx().getFmExtensionListFromName(L"STANDARD", nullptr);
    if (list == nullptr) acutPrintf(L"\nfm list: none");
    else acutPrintf(L"\nfm list: %d", static_cast<int>(list->GetCount()));
    CFmExtensionList names;
    auto* field = new CFmExtensionElement(&names);
    field->createFromFile(L"DWG;;;4;-2;;;;0;;;;;;1;");
    names.AddTail(field);
    QuorvelSpace room;
    names.setCurSpace(&room);
    acutPrintf(L"\nfm name: %s", field->getcStrValue(0).GetString());
}

void unload() {
    const bool unloaded = acrxDynamicLinker->unloadModule(L"KavraxDBX.dbx");
    int left = 0;
    for (const wchar_t* name : {L"QuorvelScaleReact", L"QuorvelPolyReact", L"QuorvelWallReact", L"QuorvelSpaceReact",
                                L"QuorvelBlockReact", L"QuorvelSpaceGraphicsReact", L"QuorvelSpacePrefs",
                                L"QuorvelSpaceSketch", L"QuorvelSpaceBase", L"QuorvelSpace", L"QuorvelSpaceGroup"})
        left += acrxFindClass(name) != nullptr ? 1 : 0;
    acutPrintf(L"\nunloaded: %d, classes left: %d", unloaded ? 1 : 0, left);
}

}  // namespace

namespace kavraxtest {
void addGrossCommands(const ACHAR* group);
}

extern "C" {
KAVRAXDBXTESTAPP_EXPORT int ZUB_SetStatusBarProgressMeter(const wchar_t* text, int minimum, int maximum) {
    acutPrintf(L"\nprogress %s %d..%d", text, minimum, maximum);
    return 1;
}
KAVRAXDBXTESTAPP_EXPORT int ZUB_SetStatusBarProgressMeterPos(int position) {
    acutPrintf(L"\nprogress at %d", position);
    return 1;
}
KAVRAXDBXTESTAPP_EXPORT void ZUB_RestoreStatusBar() { acutPrintf(L"\nprogress done"); }
// The traceable evaluation of the room under evaluation: the area of each of its spaces as the
// part areas, and the outer rings of all of them (holes not deducted) as the result area.
KAVRAXDBXTESTAPP_EXPORT int NachvollziehbareAuswertung() {
    CZubAecSpacesApp& app = GetAppFromDbx();
    app.partAreas.setLogicalLength(0);
    app.dTraceableArea = 0.0;
    if (app.pEvaluatedRoom == nullptr) return 1;
    const AcDbObjectIdArray spaces =
        app.pEvaluatedRoom->QuorvelSpaceBase::getObjectIdArrayMember(QuorvelSpaceBase::kIdsSpaces);
    for (int i = 0; i < spaces.length(); ++i) {
        ZUB_CAecGeometry geometry(spaces[i]);
        if (geometry.getbInitIsOk() == 0) continue;
        app.partAreas.append(geometry.getdArea());
        for (int r = 0; r < geometry.getRingCount(); ++r) {
            const ZUB_CAecRing* ring = geometry.getRingAt(r);
            if (ring != nullptr && ring->getbIsNegative() == 0 && ring->getpAecRing() != nullptr)
                app.dTraceableArea += ring->getpAecRing()->area();
        }
    }
    return 1;
}

KAVRAXDBXTESTAPP_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId) {
    if (message == AcRx::kInitAppMsg) {
        acrxDynamicLinker->unlockApplication(appId);
        acedRegCmds->addCommand(kGroup, L"KXATTACH", L"KXATTACH", ACRX_CMD_MODAL, attach);
        acedRegCmds->addCommand(kGroup, L"KXSTANDARD", L"KXSTANDARD", ACRX_CMD_MODAL, standard);
        acedRegCmds->addCommand(kGroup, L"KXQUEUE", L"KXQUEUE", ACRX_CMD_MODAL, queue);
        acedRegCmds->addCommand(kGroup, L"KXROOM", L"KXROOM", ACRX_CMD_MODAL, room);
        acedRegCmds->addCommand(kGroup, L"KXUPDATE", L"KXUPDATE", ACRX_CMD_MODAL, update);
        acedRegCmds->addCommand(kGroup, L"KXFIND", L"KXFIND", ACRX_CMD_MODAL, find);
        acedRegCmds->addCommand(kGroup, L"KXAPPS", L"KXAPPS", ACRX_CMD_MODAL, apps);
        acedRegCmds->addCommand(kGroup, L"KXFMLIST", L"KXFMLIST", ACRX_CMD_MODAL, fmList);
        acedRegCmds->addCommand(kGroup, L"KXUNLOAD", L"KXUNLOAD", ACRX_CMD_MODAL, unload);
        kavraxtest::addGrossCommands(kGroup);
        addStampCommands(kGroup);
    } else if (message == AcRx::kUnloadAppMsg) {
        CZubAecSpacesApp& app = GetAppFromDbx();
        app.bKavraxAttached = 0;
        app.hKavrax = nullptr;
        detachStampTexts();
        acedRegCmds->removeGroup(kGroup);
    }
    return AcRx::kRetOK;
}
}
