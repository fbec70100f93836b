// The probe's command for the wall break:
//   EPBRKW  a wall and two points: brkw, "EPBRKW <result> <end case> <deleted>"
#include "BrkWall.h"
#include "ElemProbeBreak.h"
#include "accmd.h"
#include "acedads.h"
#include "acedentsel.h"
#include "acedinput.h"
#include "acedprint.h"

namespace {

void breakWall() {
    ads_name wall;
    ads_point picked, p1, p2;
    if (acedEntSel(nullptr, wall, picked) != RTNORM || acedGetPoint(nullptr, nullptr, p1) != RTNORM ||
        acedGetPoint(nullptr, nullptr, p2) != RTNORM)
        return;
    FDATA* faces = nullptr;
    int endCase = -1, deleted = 0;
    const int result = brkw(wall, p1, p2, &faces, &endCase, &deleted);
    free_FDATALIST(&faces);
    acutPrintf(L"\nEPBRKW %d %d %d", result, endCase, deleted);
}

}  // namespace

void registerBreakCommands(const ACHAR* group) {
    acedRegCmds->addCommand(group, L"EPBRKW", L"EPBRKW", ACRX_CMD_MODAL, breakWall);
}
