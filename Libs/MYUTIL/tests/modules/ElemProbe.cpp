// A probe of the older element model's helpers in Dorvan18, for the end-to-end test:
//   EPKIND   "EPKIND <handle> <pb_get_el_of_enti> <get_TYPE code> <liegt_auf_wandlayer>" for every
//            model-space entity in drawing order
//   EP3D     picks an entity, prints "EP3D <get_3dobj status> <handle of the 3D element>
//            <get_Hoehe at the start> <at the end>", then deletes it with its 3D elements
//   EPSCALE  "EPSCALE <ZUB_GetScaleOfMansfen>"
//   EPSSSET  selects entities and stores the set (ZUB_SetSelectionSet)
//   EPSSGET  "EPSSGET <ZUB_GetSelectionSet> <handles of the set>"
//   EPMAKELL, EPPBMAKELL  a list name and a selection, "<COMMAND> <make_ll / pb_make_ll>"
//   EPINSLL  a list name, a selection, a reference pick and a mode, "EPINSLL <insert_obj_in_ll>"
//   EPREF    picks a 2D and a 3D element, "EPREF <ref_2d3d>"
//   EPWATCH  picks a block reference and an element, lets the reference carry the element's
//            opening reactor, "EPWATCH <handle of the reactor the reference carries, else 0>"
//   EPPOLICL a colour; the closed polyline (0,0) (4,0) (4,3) (0,3) of pb_make_poli_cl put on the
//            layer "Z__29", "EPPOLICL <result>"
//   EPTOPOLI picks a LINE or ARC, "EPTOPOLI <pb_elem_to_poli>"
//   EPREVERSE picks a two-vertex polyline, "EPREVERSE <pb_change_direction_poli>"
//   EPCOLOR  picks an entity and reads a colour, "EPCOLOR <pb_change_color_from_obj>"
//   EPLIST   picks an entity and reads a list name, "EPLIST <pb_get_listelements> <handles of the
//            set in its order>"
//   EPORIENT selects elements, "EPORIENT <pb_orient_wall_lists>"
//   EPFINDBLOCK reads a block name, "EPFINDBLOCK <pb_find_or_insert_block>" (which asks for the
//            insertion point itself)
//   EPOLDROOM picks a wall of an old room: its room list (traced when missing or broken), the
//            ring's points and bulges as a closed POLYLINE on "Z__29", "EPOLDROOM <list> <last>"
//   EPROOMAREA picks an element of an old room, "EPROOMAREA <update_room_area>"
//   and the wall-line commands of ElemProbeWalls.cpp
#include <string>
#include <vector>

#include "AcDbObjectId.h"
#include "AcDbObjectPointer.h"
#include "ArchOpenBlocksPersReactor.h"
#include "EedEntityHelpers.h"
#include "EedLists.h"
#include "ElemProbeBreak.h"
#include "ElemProbeRoomLib.h"
#include "ElemProbeHandles.h"
#include "ElemProbeWalls.h"
#include "MyEntityAccess.h"
#include "MySets.h"
#include "PbEedLists.h"
#include "PbEedWalk.h"
#include "PbElementSearch.h"
#include "PbEntityKinds.h"
#include "PbObjectChange.h"
#include "PbPolyline.h"
#include "PbPolylineEdit.h"
#include "PbRoomArea.h"
#include "PbWallElements.h"
#include "ZubOldDrawing.h"
#include "accmd.h"
#include "acedads.h"
#include "acedentsel.h"
#include "acedinput.h"
#include "acedprint.h"
#include "acedss.h"
#include "acrxdefs.h"
#include "rxdlinker.h"

namespace {

constexpr const ACHAR* kGroup = L"ELEM_PROBE";

using elemprobe::handleOf;
using elemprobe::handlesOf;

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
    if (result == 1) {
        handles = handlesOf(set);
        acedSSFree(set);
    }
    acutPrintf(L"\nEPSSGET %d%s", result, handles.c_str());
}

// A list name and a selection, then `make` over them.
void makeList(const ACHAR* command, int (*make)(const ACHAR*, const ads_name)) {
    ACHAR name[64] = {};
    ads_name set;
    if (acedGetString(0, nullptr, name, 64) != RTNORM) return;
    if (acedSSGet(nullptr, nullptr, nullptr, nullptr, set) != RTNORM) return;
    acutPrintf(L"\n%s %d", command, make(name, set));
    acedSSFree(set);
}

void makeEedList() { makeList(L"EPMAKELL", make_ll); }
void makePbList() { makeList(L"EPPBMAKELL", pb_make_ll); }

void insertIntoList() {
    ACHAR name[64] = {};
    ads_name set, reference;
    ads_point picked;
    int mode = 0;
    if (acedGetString(0, nullptr, name, 64) != RTNORM) return;
    if (acedSSGet(nullptr, nullptr, nullptr, nullptr, set) != RTNORM) return;
    if (acedEntSel(nullptr, reference, picked) == RTNORM && acedGetInt(nullptr, &mode) == RTNORM)
        acutPrintf(L"\nEPINSLL %d", insert_obj_in_ll(name, set, reference, mode));
    acedSSFree(set);
}

void reference2d3d() {
    ads_name ent2d, ent3d;
    ads_point picked;
    if (acedEntSel(nullptr, ent2d, picked) != RTNORM || acedEntSel(nullptr, ent3d, picked) != RTNORM) return;
    acutPrintf(L"\nEPREF %d", ref_2d3d(ent2d, ent3d));
}

void watchBlock() {
    ads_name blockRef, element;
    ads_point picked;
    if (acedEntSel(nullptr, blockRef, picked) != RTNORM || acedEntSel(nullptr, element, picked) != RTNORM) return;
    AcDbObjectId refId, elementId;
    if (acdbGetObjectId(refId, blockRef) != Acad::eOk || acdbGetObjectId(elementId, element) != Acad::eOk) return;
    ArchOpenBlocksPersReactor::AppendBlockRef(blockRef, elementId);
    AcDbObjectPointer<AcDbObject> open(refId, AcDb::kForRead);
    AcDbObjectId reactorId;
    std::wstring handle = L"0";
    if (open.openStatus() == Acad::eOk && ArchOpenBlocksPersReactor::hasIt(open.object(), reactorId) != 0) {
        ACHAR text[17] = {};
        reactorId.handle().getIntoAsciiBuffer(text, 17);
        handle = text;
    }
    acutPrintf(L"\nEPWATCH %s", handle.c_str());
}

void makeClosedPolyline() {
    int color = 0;
    if (acedGetInt(nullptr, &color) != RTNORM) return;
    const ads_point points[] = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}};
    const double bulges[] = {0, 0, 0, 0};
    int result = pb_make_poli_cl(points, bulges, 3, 0.0, color);
    ads_name made;
    if (result == RTNORM && acdbEntLast(made) == RTNORM) result = pb_change_layer_from_obj(made, L"Z__29");
    acutPrintf(L"\nEPPOLICL %d", result);
}

// Picks an entity and prints what the operation answers for it.
void onPicked(const ACHAR* command, int (*operation)(ads_name)) {
    ads_name ent;
    ads_point picked;
    if (acedEntSel(nullptr, ent, picked) != RTNORM) return;
    acutPrintf(L"\n%s %d", command, operation(ent));
}

void elementToPolyline() {
    onPicked(L"EPTOPOLI", [](ads_name ent) { return pb_elem_to_poli(ent, 1234); });
}

void reversePolyline() {
    onPicked(L"EPREVERSE", [](ads_name ent) { return pb_change_direction_poli(ent); });
}

void changeColor() {
    ads_name ent;
    ads_point picked;
    int color = 0;
    if (acedEntSel(nullptr, ent, picked) != RTNORM || acedGetInt(nullptr, &color) != RTNORM) return;
    acutPrintf(L"\nEPCOLOR %d", pb_change_color_from_obj(ent, color));
}

void printList() {
    ads_name ent, set;
    ads_point picked;
    ACHAR name[64] = {};
    if (acedEntSel(nullptr, ent, picked) != RTNORM || acedGetString(0, nullptr, name, 64) != RTNORM) return;
    if (acedSSAdd(nullptr, nullptr, set) != RTNORM) return;
    const int result = pb_get_listelements(name, ent, set);
    const std::wstring handles = handlesOf(set);
    acedSSFree(set);
    acutPrintf(L"\nEPLIST %d%s", result, handles.c_str());
}

void convertOldRoom() {
    ads_name ent, set;
    ads_point picked;
    ACHAR name[20] = {};
    if (acedEntSel(nullptr, ent, picked) != RTNORM || pb_rl_in_obj(name, ent) != RTNORM) return;
    if (acedSSAdd(nullptr, nullptr, set) != RTNORM) return;
    Adesk::Int32 length = 0;
    int last = 0;
    if (pb_get_listelements(name, ent, set) == RTNORM && acedSSLength(set, &length) == RTNORM) {
        std::vector<double> points(3 * (static_cast<std::size_t>(length) + 2), 0.0);
        std::vector<double> bulges(static_cast<std::size_t>(length) + 2, 0.0);
        auto* ring = reinterpret_cast<ads_point*>(points.data());
        ads_name made;
        if (get_array_point_bulge(set, ring, bulges.data(), &last) == RTNORM && last != 0 &&
            pb_make_poli_cl(ring, bulges.data(), last, ring[0][2], 256) == RTNORM && acdbEntLast(made) == RTNORM)
            pb_change_layer_from_obj(made, L"Z__29");
    }
    acedSSFree(set);
    acutPrintf(L"\nEPOLDROOM %s %d", name, last);
}

void updateRoomArea() {
    onPicked(L"EPROOMAREA", [](ads_name ent) { return update_room_area(ent); });
}

void orientWalls() {
    ads_name set, scratch = {0, 0};
    if (acedSSGet(nullptr, nullptr, nullptr, nullptr, set) != RTNORM) return;
    acutPrintf(L"\nEPORIENT %d", pb_orient_wall_lists(set, scratch));
    acedSSFree(set);
}

void findBlock() {
    ACHAR name[64] = {};
    if (acedGetString(0, nullptr, name, 64) != RTNORM) return;
    ads_name found = {0, 0};
    acutPrintf(L"\nEPFINDBLOCK %d", pb_find_or_insert_block(name, found));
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
        acedRegCmds->addCommand(kGroup, L"EPMAKELL", L"EPMAKELL", ACRX_CMD_MODAL, makeEedList);
        acedRegCmds->addCommand(kGroup, L"EPPBMAKELL", L"EPPBMAKELL", ACRX_CMD_MODAL, makePbList);
        acedRegCmds->addCommand(kGroup, L"EPINSLL", L"EPINSLL", ACRX_CMD_MODAL, insertIntoList);
        acedRegCmds->addCommand(kGroup, L"EPREF", L"EPREF", ACRX_CMD_MODAL, reference2d3d);
        acedRegCmds->addCommand(kGroup, L"EPWATCH", L"EPWATCH", ACRX_CMD_MODAL, watchBlock);
        acedRegCmds->addCommand(kGroup, L"EPPOLICL", L"EPPOLICL", ACRX_CMD_MODAL, makeClosedPolyline);
        acedRegCmds->addCommand(kGroup, L"EPTOPOLI", L"EPTOPOLI", ACRX_CMD_MODAL, elementToPolyline);
        acedRegCmds->addCommand(kGroup, L"EPREVERSE", L"EPREVERSE", ACRX_CMD_MODAL, reversePolyline);
        acedRegCmds->addCommand(kGroup, L"EPCOLOR", L"EPCOLOR", ACRX_CMD_MODAL, changeColor);
        acedRegCmds->addCommand(kGroup, L"EPLIST", L"EPLIST", ACRX_CMD_MODAL, printList);
        acedRegCmds->addCommand(kGroup, L"EPORIENT", L"EPORIENT", ACRX_CMD_MODAL, orientWalls);
        acedRegCmds->addCommand(kGroup, L"EPFINDBLOCK", L"EPFINDBLOCK", ACRX_CMD_MODAL, findBlock);
        acedRegCmds->addCommand(kGroup, L"EPOLDROOM", L"EPOLDROOM", ACRX_CMD_MODAL, convertOldRoom);
        acedRegCmds->addCommand(kGroup, L"EPROOMAREA", L"EPROOMAREA", ACRX_CMD_MODAL, updateRoomArea);
        // Wall lines with their 3D faces.
        registerWallCommands(kGroup);
        registerBreakCommands(kGroup);
        registerRoomLibCommands(kGroup);  // room outlines traced from wall lines
    } else if (message == AcRx::kUnloadAppMsg) {
        acedRegCmds->removeGroup(kGroup);
    }
    return AcRx::kRetOK;
}
