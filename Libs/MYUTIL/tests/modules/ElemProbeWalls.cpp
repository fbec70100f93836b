// The probe's commands for wall lines with their 3D faces, each printing "<COMMAND> <result>":
//   EPWLINE    two points, a height and a layer: cr_wline with its 3D face
//   EPMODWLINE a line, its old and its new end point: mod_wline
//   EPINCL     a selection: include_objects_3D_3DREF_LOE, then the handles of the set
//   EPTO3D     a pick: pb_change_layer_to_3d
#include <string>

#include "AcDbObjectId.h"
#include "ElemProbeHandles.h"
#include "ElemProbeWalls.h"
#include "IncReferences.h"
#include "MydWalls.h"
#include "PbNeu3d.h"
#include "accmd.h"
#include "acedads.h"
#include "acedentsel.h"
#include "acedinput.h"
#include "acedprint.h"
#include "acedss.h"

namespace {

using elemprobe::handlesOf;

void wallLine() {
    ads_point start, end;
    double height = 0.0;
    ACHAR layer[256] = {};
    if (acedGetPoint(nullptr, nullptr, start) != RTNORM || acedGetPoint(nullptr, nullptr, end) != RTNORM ||
        acedGetReal(nullptr, &height) != RTNORM || acedGetString(0, nullptr, layer, 256) != RTNORM)
        return;
    ads_name made = {0, 0};
    acutPrintf(L"\nEPWLINE %d", cr_wline(start, end, height, layer, made, 1));
}

void moveWallLineEnd() {
    ads_name line;
    ads_point picked, oldPoint, newPoint;
    if (acedEntSel(nullptr, line, picked) != RTNORM || acedGetPoint(nullptr, nullptr, oldPoint) != RTNORM ||
        acedGetPoint(nullptr, nullptr, newPoint) != RTNORM)
        return;
    acutPrintf(L"\nEPMODWLINE %d", mod_wline(line, oldPoint, newPoint));
}

void includeReferenced() {
    ads_name set;
    if (acedSSGet(nullptr, nullptr, nullptr, nullptr, set) != RTNORM) return;
    const int result = include_objects_3D_3DREF_LOE(set);
    const std::wstring handles = handlesOf(set);
    acedSSFree(set);
    acutPrintf(L"\nEPINCL %d%s", result, handles.c_str());
}

void toThreeDLayer() {
    ads_name ent;
    ads_point picked;
    if (acedEntSel(nullptr, ent, picked) != RTNORM) return;
    acutPrintf(L"\nEPTO3D %d", pb_change_layer_to_3d(ent));
}

}  // namespace

void registerWallCommands(const ACHAR* group) {
    acedRegCmds->addCommand(group, L"EPWLINE", L"EPWLINE", ACRX_CMD_MODAL, wallLine);
    acedRegCmds->addCommand(group, L"EPMODWLINE", L"EPMODWLINE", ACRX_CMD_MODAL, moveWallLineEnd);
    acedRegCmds->addCommand(group, L"EPINCL", L"EPINCL", ACRX_CMD_MODAL, includeReferenced);
    acedRegCmds->addCommand(group, L"EPTO3D", L"EPTO3D", ACRX_CMD_MODAL, toThreeDLayer);
}
