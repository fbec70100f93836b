// The probe's command for the room outlines traced from wall lines:
//   EPROOMLIB  clears an earlier run's outlines and gap markers from model space, traces the
//              LINE, POLYLINE and ARC walls of model space (the fixed layer rule), marks open
//              wall ends, writes each outline i on "Z__29" with its room list "R<12 + i>", and
//              prints "EPROOMLIB <outlines> <segments with an open end>"
#include <ctime>

#include "ElemProbeRoomLib.h"
#include "RoomLib.h"
#include "accmd.h"
#include "acedads.h"
#include "acedprint.h"
#include "acedss.h"

namespace {

// A set of the model-space entities, of the types when given; empty when none.
bool modelSpaceSet(const ACHAR* types, ads_name set) {
    resbuf* filter = types != nullptr ? acutBuildList(67, 0, 0, types, RTNONE) : acutBuildList(67, 0, RTNONE);
    const int status = acedSSGet(L"X", nullptr, nullptr, filter, set);
    acutRelRb(filter);
    return status == RTNORM || acedSSAdd(nullptr, nullptr, set) == RTNORM;
}

void traceRooms() {
    ads_name all, walls;
    if (!modelSpaceSet(nullptr, all)) return;
    DeletePolylines(all);
    acedSSFree(all);

    InitROOMLIB();
    OpenROOMLIB(std::time(nullptr) + 60);
    if (!modelSpaceSet(L"LINE,POLYLINE,ARC", walls)) return;
    SCHRITT1Verlaengern(walls);
    acedSSFree(walls);
    SCHRITT2Verschneiden();
    SCHRITT3Stutzen();
    const int open = PruefeAufEndpunkte();
    const int outlines = SCHRITT4Backtracking();
    for (int i = 0; i < outlines; ++i) {
        VertexOrdnungPruefen(gPolylines[i]);
        WritePolyline(gPolylines[i], L"Z__29");
        CreateRaumlist(gPolylines[i], 12 + i);
    }
    SCHRITT5Freigeben();
    acutPrintf(L"\nEPROOMLIB %d %d", outlines, open);
}

}  // namespace

void registerRoomLibCommands(const ACHAR* group) {
    acedRegCmds->addCommand(group, L"EPROOMLIB", L"EPROOMLIB", ACRX_CMD_MODAL, traceRooms);
}
