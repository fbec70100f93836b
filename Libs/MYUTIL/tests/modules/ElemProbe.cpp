// A probe of the older element model's helpers in Dorvan18, for the end-to-end test:
//   EPKIND   "EPKIND <handle> <pb_get_el_of_enti> <get_TYPE code> <liegt_auf_wandlayer>" for every
//            model-space entity in drawing order
//   EP3D     picks an entity, prints "EP3D <get_3dobj status> <handle of the 3D element>
//            <get_Hoehe at the start> <at the end>", then deletes it with its 3D elements
//   EPSCALE  "EPSCALE <ZUB_GetScaleOfMansfen>"
//   EPSSSET  selects entities and stores the set (ZUB_SetSelectionSet)
//   EPSSGET  "EPSSGET <ZUB_GetSelectionSet> <handles of the set>"
#include <string>

#include "AcDbObjectId.h"
#include "MyEntityAccess.h"
#include "MySets.h"
#include "PbEntityKinds.h"
#include "ZubOldDrawing.h"
#include "accmd.h"
#include "acedads.h"
#include "acedentsel.h"
#include "acedprint.h"
#include "acedss.h"
#include "acrxdefs.h"
#include "rxdlinker.h"

namespace {

constexpr const ACHAR* kGroup = L"ELEM_PROBE";

std::wstring handleOf(const ads_name name) {
    AcDbObjectId id;
    if (acdbGetObjectId(id, name) != Acad::eOk) return L"0";
    ACHAR text[17] = {};
    id.handle().getIntoAsciiBuffer(text, 17);
    return text;
}

void printKinds() {
    ads_name ent;
    for (int status = acdbEntNext(nullptr, ent); status == RTNORM; status = acdbEntNext(ent, ent)) {
        int type = EED_NO_TYPE;
        get_TYPE(ent, &type);
        acutPrintf(L"\nEPKIND %s %d %d %d", handleOf(ent).c_str(), pb_get_el_of_enti(ent), type,
                   liegt_auf_wandlayer(ent));
    }
}

void print3d() {
    ads_name ent;
    ads_point picked;
    if (acedEntSel(nullptr, ent, picked) != RTNORM) return;
    ads_name object3d = {0, 0};
    const int status = get_3dobj(ent, object3d);
    double start = 0.0, end = 0.0;
    get_Hoehe(ent, &start, &end);
    acutPrintf(L"\nEP3D %d %s %.3f %.3f", status, handleOf(object3d).c_str(), start, end);
    entdel3d(ent);
}

void printScale() { acutPrintf(L"\nEPSCALE %.1f", ZUB_GetScaleOfMansfen()); }

void storeSet() {
    ads_name set;
    if (acedSSGet(nullptr, nullptr, nullptr, nullptr, set) != RTNORM) return;
    acutPrintf(L"\nEPSSSET %d", ZUB_SetSelectionSet(set));
    acedSSFree(set);
}

void printSet() {
    ads_name set = {0, 0};
    const int result = ZUB_GetSelectionSet(set);
    std::wstring handles;
    Adesk::Int32 length = 0;
    if (result == 1 && acedSSLength(set, &length) == RTNORM) {
        for (Adesk::Int32 i = 0; i < length; ++i) {
            ads_name member;
            if (acedSSName(set, i, member) == RTNORM) handles += L" " + handleOf(member);
        }
        acedSSFree(set);
    }
    acutPrintf(L"\nEPSSGET %d%s", result, handles.c_str());
}

}  // namespace

extern "C" ELEMPROBE_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId) {
    if (message == AcRx::kInitAppMsg) {
        acrxDynamicLinker->unlockApplication(appId);
        acedRegCmds->addCommand(kGroup, L"EPKIND", L"EPKIND", ACRX_CMD_MODAL, printKinds);
        acedRegCmds->addCommand(kGroup, L"EP3D", L"EP3D", ACRX_CMD_MODAL, print3d);
        acedRegCmds->addCommand(kGroup, L"EPSCALE", L"EPSCALE", ACRX_CMD_MODAL, printScale);
        acedRegCmds->addCommand(kGroup, L"EPSSSET", L"EPSSSET", ACRX_CMD_MODAL, storeSet);
        acedRegCmds->addCommand(kGroup, L"EPSSGET", L"EPSSGET", ACRX_CMD_MODAL, printSet);
    } else if (message == AcRx::kUnloadAppMsg) {
        acedRegCmds->removeGroup(kGroup);
    }
    return AcRx::kRetOK;
}
