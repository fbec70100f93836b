// The pick box selections and the layer switch by pattern.
#include "MyObjectSelect.h"

#include <string>
#include <vector>

#include "EedEntityHelpers.h"
#include "MyEntityAccess.h"
#include "MyTrans.h"
#include "ZubLayerSwitch.h"
#include "acedads.h"
#include "acedentsel.h"
#include "acedss.h"
#include "acedsysvar.h"
#include "detail/ZubCheck.h"

namespace {

// objsel_3D returns this in place of RTCAN; objsel_crossing hands the host's RTCAN through as it
// is.
constexpr int kCancelled = -5002;

// Module-wide storage of the selections, as the element model keeps it.
struct Scratch {
    // The corners are first filled in display coordinates and then converted in place, so they
    // hold UCS points by the time acedSSGet reads them.
    ads_point corner1 = {0, 0, 0}, corner2 = {0, 0, 0};
    ads_name set = {0, 0};
};
Scratch scratch;

// The pick box's side in drawing units: PICKBOX pixels, twice, of VIEWSIZE / SCREENSIZE height;
// each failed read is reported (and the side comes out 0).
double boxSide() {
    resbuf screen{}, view{}, pick{};
    double pixel = 0.0, pickbox = 0.0;
    const bool screenRead = ZUB_CHECK(acedGetVar(L"SCREENSIZE", &screen) == RTNORM);
    const bool viewRead = ZUB_CHECK(acedGetVar(L"VIEWSIZE", &view) == RTNORM);
    if (ZUB_CHECK(acedGetVar(L"PICKBOX", &pick) == RTNORM)) pickbox = pick.resval.rint;
    // SCREENSIZE is a point whose second coordinate is the height in pixels; the test above 0
    // avoids a division by zero. With VIEWSIZE 500, a height of 1000 and PICKBOX 3, a pixel is 0.5
    // units and the side 3 * 0.5 * 2 = 3.
    if (screenRead && ZUB_CHECK(screen.restype == RTPOINT) && viewRead && screen.resval.rpoint[1] > 0.0)
        pixel = view.resval.rreal / screen.resval.rpoint[1];
    return pickbox * pixel * 2.0;
}

// A crossing selection of the pick box around the point (in the UCS) into the set.
int selectBox(const ads_point picked, const resbuf* filter, double side, ads_name set) {
    ads_point centre = {picked[0], picked[1], picked[2]};
    // The box is laid out in the display system so that its sides run along the screen even under
    // a rotated UCS. The corners then go back, because acedSSGet takes its points in the UCS.
    ZUB_CHECK(trans_UCS_DCS(centre) == RTNORM);
    scratch.corner1[0] = centre[0] - side / 2.0;
    scratch.corner1[1] = centre[1] - side / 2.0;
    scratch.corner2[0] = centre[0] + side / 2.0;
    scratch.corner2[1] = centre[1] + side / 2.0;
    scratch.corner1[2] = scratch.corner2[2] = centre[2];
    ZUB_CHECK(trans_DCS_UCS(scratch.corner1) == RTNORM);
    ZUB_CHECK(trans_DCS_UCS(scratch.corner2) == RTNORM);
    return acedSSGet(L"_C", scratch.corner1, scratch.corner2, filter, set);
}

bool onWallLayer(const ads_name ent) {
    ACHAR layer[kMyNameBufferSize] = {};
    if (get_Layer(ent, layer) != RTNORM) return false;
    return layer[0] == L'M' && layer[1] == L'_';
}

// The first wall element the box stands for, starting from the entity picked.
bool wallElementIn(const ads_name set, const ads_name pickedEnt, ads_name result) {
    ads_name candidate = {pickedEnt[0], pickedEnt[1]};
    Adesk::Int32 length = 0;
    if (acedSSLength(set, &length) != RTNORM) return false;
    for (Adesk::Int32 i = 0; i < length; ++i) {
        ads_name member;
        if (acedSSName(set, i, member) != RTNORM) continue;
        // get_TYPE leaves the type alone for an unreadable member, so this start value makes such
        // a member count as no element and be passed over.
        int type = EED_NO_TYPE;
        get_TYPE(member, &type);
        if (type == EED_FACE || type == EED_POLYLINE) {
            ads_name element2d = {0, 0};
            if (get_2dobj(member, element2d) == RTNORM) copy_entity(element2d, candidate);
            else copy_entity(member, candidate);
        } else if (type != EED_LINE) {
            continue;
        }
        if (onWallLayer(candidate)) {
            copy_entity(candidate, result);
            return true;
        }
    }
    return false;
}

}  // namespace

int objsel_3D(const ACHAR* prompt, ads_name ent, ads_point picked) {
    // The layers are switched once, before the first pick, so that the wall lines can be hit;
    // nothing here switches them back on return.
    layer_switch_by_pattern(L"M_?2*", 1, kZubLayerOn, kZubLayerThaw);
    const double side = boxSide();
    for (;;) {
        ads_name pickedEnt;
        ads_point at;
        const int status = acedEntSel(prompt, pickedEnt, at);
        if (status == RTCAN) return kCancelled;
        if (status != RTNORM) continue;  // nothing hit: asked again
        if (selectBox(at, nullptr, side, scratch.set) != RTNORM) return RTERROR;
        ads_name found;
        const bool hit = wallElementIn(scratch.set, pickedEnt, found);
        // The set is released on each round, hit or not, because the host allows just a limited
        // number of open sets. The name in found is a copy and outlives it.
        acedSSFree(scratch.set);
        if (hit) {
            copy_entity(found, ent);
            for (int i = 0; i < 3; ++i) picked[i] = at[i];
            return RTNORM;
        }
    }
}

int objsel_crossing(const ACHAR* prompt, const resbuf* filter, ads_name ent, ads_point picked) {
    const double side = boxSide();
    ads_name pickedEnt;
    ads_point at;
    const int status = acedEntSel(prompt, pickedEnt, at);
    if (status != RTNORM) return status;
    // The point is handed out as soon as the pick succeeds, so it is set even when RTERROR
    // follows; ent is written on success alone.
    for (int i = 0; i < 3; ++i) picked[i] = at[i];
    if (selectBox(at, filter, side, scratch.set) != RTNORM) return RTERROR;
    ads_name first;
    const int result = acedSSName(scratch.set, 0, first);
    acedSSFree(scratch.set);
    if (result != RTNORM) return RTERROR;
    copy_entity(first, ent);
    return RTNORM;
}

int layer_switch_by_pattern(const ACHAR* pattern, int allLayers, int matchMode, int allMode) {
    if (!allLayers) {
        // Here the pattern goes straight through as the layer's name, without a walk of the table.
        ZUB_LayerOnOffThawFreeze(pattern, matchMode);
        ZUB_LayerOnOffThawFreeze(pattern, allMode);
        return RTNORM;
    }
    // The names are copied out first: acutRelRb frees each record's strings, and no layer is
    // switched until the table walk has ended.
    std::vector<std::wstring> names;
    for (resbuf* record = acdbTblNext(L"LAYER", 1); record != nullptr; record = acdbTblNext(L"LAYER", 0)) {
        for (const resbuf* rb = record; rb != nullptr; rb = rb->rbnext)
            if (rb->restype == 2 && rb->resval.rstring != nullptr) names.emplace_back(rb->resval.rstring);
        acutRelRb(record);
    }
    if (names.empty()) return RTERROR;  // a drawing has layer "0" at least
    for (const std::wstring& name : names) {
        // A matching layer gets both modes in this order. In the call from objsel_3D, "M_A2" is
        // switched on and then thawed, while "0" is just thawed. A null pattern matches nothing,
        // but the second mode still reaches each layer.
        if (pattern != nullptr && acutWcMatch(name.c_str(), pattern) == RTNORM)
            ZUB_LayerOnOffThawFreeze(name.c_str(), matchMode);
        ZUB_LayerOnOffThawFreeze(name.c_str(), allMode);
    }
    return RTNORM;
}
