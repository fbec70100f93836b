// The command bodies of the spaces application.
#include "ZubSpacesCmd.h"


#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbObjectPointer.h"
#include "DlgCreateRoom.h"
#include "EedEntityHelpers.h"
#include "PDB_Error.h"
#include "PolylineFromLines.h"
#include "QuorvelSpace.h"
#include "QuorvelSpaceBase.h"
#include "QuorvelSpaceGroup.h"
#include "FindRooms.h"
#include "MakeExlProtEntry.h"
#include "QuorvelSpacePrefs.h"
#include "MyTrans.h"
#include "ZubDocGuards.h"
#include "acedcmd.h"
#include "acedinput.h"
#include "ZubBindUI.h"
#include "acedprint.h"
#include "ZubSpacesApp.h"
#include "ZubSpacesRoomFinder.h"
#include "ZubSpacesUI.h"
#include "ZubSpacesUIDetail.h"
#include "ZubSpacesUtil.h"
#include "acedsysvar.h"
#include "detail/ZubCheck.h"
#include "adsdef.h"
#include "rxmfcapi.h"

namespace {

// Carries out the drawing commands for rooms and space groups, most of them by preparing
// theSpacesAppUI and then starting a dialog, the room finder or an evaluation. RoomByPointCommand
// and PolyRoomsCommand both pass through roomFindingWithoutSnap into runRoomFinding and differ
// only in the flag they hand on. SpaceGroupCommand is SpaceCommand run with m_bGruppenModus set.
// Because theSpacesAppUI outlives each command, SpaceCommand resets its fields on the way out and
// runRoomFinding resets them on the way in.
constexpr const wchar_t* kSource = L"ZubSpacesCmd";

CWnd* mainWindow() { return CWnd::FromHandle(adsw_acadMainWnd()); }

// Switches a room-preferences flag and reports its new state with the message `message`.
void toggleRoomSetting(QuorvelSpacePrefs::eIntMember member, unsigned int message) {
    CZubAecSpacesApp::initStandardDictEntries(nullptr);
    const int old = QuorvelSpacePrefs::getIntMember(member, nullptr);
    // The flag is treated as a truth value: a stored 1 becomes 0 and reports text 5153, a stored 0
    // becomes 1 and reports text 5154. Both choices test the old value, so they must stay in step.
    QuorvelSpacePrefs::setIntMember(member, old != 0 ? 0 : 1, nullptr);
    const CString state = zubspaces::kavraxText(old != 0 ? 5153 : 5154);
    ZUB_printf(zubspaces::kavraxText(message), state.GetString());
    zubspaces::runUpdateEngine(nullptr);
}

// Runs the room finding with the object snap switched off meanwhile.
void roomFindingWithoutSnap(bool bFromPolylines) {
    resbuf value{};
    // OSMODE holds the running object snaps as bits. At 0, or when it can't be read, there is
    // nothing to switch off or put back.
    if (acedGetVar(L"OSMODE", &value) != RTNORM || value.resval.rint == 0) {
        runRoomFinding(bFromPolylines);
        return;
    }
    const resbuf remembered = value;
    resbuf off{};
    off.restype = RTSHORT;
    off.resval.rint = 0;
    const bool switchedOff = acedSetVar(L"OSMODE", &off) == RTNORM;
    runRoomFinding(bFromPolylines);
    // The old snaps are written back only if the switch to 0 took effect.
    if (switchedOff) acedSetVar(L"OSMODE", &remembered);
}

}  // namespace

void SpaceCommand() {
    ZubNoSwitchingDocs noSwitching;
    CWnd* parent = mainWindow();
    if (theSpacesAppUI.StartRaum()) {
        bool placed = true;
        if (theSpacesAppUI.m_eWasTun == QuorvelSpaceBase::kGruppePlatzieren) {
            acutPrintf(L"\n");
            ads_point point = {0, 0, 0};
            // The picked point comes in user coordinates and is converted in place to world
            // coordinates. A cancelled pick stops at the first test, leaves placed false and so
            // skips OnProperties, but the cleanup below still runs.
            placed = acedGetPoint(nullptr, zubspaces::kavraxText(5147), point) == RTNORM && trans_UCS_WCS(point) == RTNORM;
            // The insertion point of the space group's block.
            if (placed) QuorvelSpaceGroup::setPositionForHier(AcGePoint3d(point[0], point[1], point[2]));
        }
        if (placed) theSpacesAppUI.OnProperties(parent);
    }
    // Every way out leaves the user-interface object idle.
    theSpacesAppUI.m_bRaeumeAusWaenden = 0;
    theSpacesAppUI.LeereArrays();
    theSpacesAppUI.clearAecGeometry();
    theSpacesAppUI.m_eWasTun = QuorvelSpaceBase::kNichts;
    theSpacesAppUI.m_bGruppenModus = 0;
    zubspaces::runUpdateEngine(nullptr);
}

void SpaceGroupCommand() {
    theSpacesAppUI.m_bGruppenModus = 1;
    SpaceCommand();
    theSpacesAppUI.m_bGruppenModus = 0;
}

void SpaceInfoCommand() { toggleRoomSetting(QuorvelSpacePrefs::kInfoGraphics, 5156); }

void SpaceCalcCommand() {
    // Without this permission the stored flag stays untouched and the update engine is not
    // started.
    if (!GetAppFromDbx().canNachvollFlaeche()) return;
    toggleRoomSetting(QuorvelSpacePrefs::kTraceableMode, 5157);
}

void SpaceExcelCommand() {
    ZubNoSwitchingDocs noSwitching;
    CZubAecSpacesApp::initStandardDictEntries(nullptr);
    AcDbObjectIdArray ids;
    if (CZubAecSpacesApp::getCurSelectionSet(ids)) ExcelAuswertung(ids, 0);
}

void RoomByPointCommand() { roomFindingWithoutSnap(false); }

void PolyRoomsCommand() { roomFindingWithoutSnap(true); }

// A room from the closed outline that the picked wall line or polyline of the older element model
// belongs to, made by the room command from that outline; the full product's command.
void SpaceWallCommand() {
    if (!IsPlavex()) {
        acutPrintf(L"\nRooms from walls of the older element model need the full product.");
        return;
    }
    ZubNoSwitchingDocs noSwitching;
    acutPrintf(L"%s", zubspaces::kavraxText(5145).GetString());
    // The layer pattern M_* restricts only the LINE branch; POLYLINE and LWPOLYLINE are accepted
    // on any layer. The closing 0 ends the argument list.
    resbuf* filter = acutBuildList(-4, L"<or", -4, L"<and", RTDXF0, L"LINE", 8, L"M_*", -4, L"and>", -4, L"<and", RTDXF0,
                                   L"POLYLINE", -4, L"and>", -4, L"<and", RTDXF0, L"LWPOLYLINE", -4, L"and>", -4,
                                   L"or>", 0);
    AcDbObjectIdArray ids;
    const int status = ZUB_SelectIds(nullptr, nullptr, nullptr, filter, ids);
    // acutBuildList allocates the chain, so it is released before the first return that follows.
    acutRelRb(filter);
    if (status != RTNORM || ids.isEmpty()) return;
    AcDbObjectId outline;
    // Only the first selected entity counts, even if more were picked.
    if (!makePolylineFromLines(outline, ids[0]) || !QuorvelSpace::checkPolylineForTypeAndClosed(outline)) return;
    // L selects the most recently created object, so nothing else may be drawn between making the
    // outline and this call.
    acedCommand(RTSTR, L"_ARCH_SPACE", RTSTR, L"L", RTSTR, L"", RTNONE);
}

void GrossAreaCommand() { theSpacesAppUI.assignGrossFloorArea(); }

void runRoomFinding(bool bFromPolylines) {
    CWnd* parent = mainWindow();
    CZubAecSpacesApp& app = GetAppFromDbx();
    // Results of an earlier run are dropped first, and the pointer is cleared so that it never
    // refers to the deleted array.
    delete app.pRoomObArray;
    app.pRoomObArray = nullptr;
    theSpacesAppUI.m_aIdsForAction.setLogicalLength(0);
    theSpacesAppUI.LeereArrays();
    theSpacesAppUI.m_objIdRaumartForNewObjects = AcDbObjectId::kNull;
    CZubAecSpacesApp::initStandardDictEntries(nullptr);

    zubspaces::KavraxResources resources;
    // The dialog may close itself (and clear the pointer) while the points are picked; it is
    // released here in every case.
    auto* dialog = new CDlgCreateRoom(parent);
    dialog->setOptionsOpener([](CWnd* owner) { theSpacesAppUI.OnProperties(owner); });
    theSpacesAppUI.m_pDlgCreateRoom = dialog;
    // The dialog is modeless, so control goes straight on to the picking. If the window can't be
    // created, the picking still runs without it.
    if (dialog->Create(CDlgCreateRoom::IDD, parent)) {
        dialog->ShowWindow(SW_SHOW);
        dialog->UpdateWindow();
    }
    createRoomsByPoint(bFromPolylines);
    // GetSafeHwnd returns null if the window has already closed itself; otherwise the window must
    // go before its C++ object is deleted.
    if (dialog->GetSafeHwnd() != nullptr) dialog->DestroyWindow();
    delete dialog;
    theSpacesAppUI.m_pDlgCreateRoom = nullptr;
}
