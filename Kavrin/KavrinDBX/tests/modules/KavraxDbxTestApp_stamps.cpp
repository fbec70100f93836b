// The stamp commands of the test module that stands in for the spaces application.
//   KXSUFFIX  asks for the length, area and volume suffixes and sets them as the spaces
//             application does: "suffixes: <length> <area> <volume>".
//   KXSCALE   asks for a scale index; makes sure the display sets "Model", "Plan 1-50",
//             "Plan 1-100" and "Plan 1-200" exist, each plan set holding the drawing's stamp
//             representation of its scale as a template drawing would, lets the scale choose the
//             display configuration and prints "scale: <stamp scale index>".
//   KXDRAW    asks for one object, draws it as a plan-view regeneration does and prints
//             "draw <handle>", then `text "<s>" at <x>,<y> h <h>` per text drawn, in world
//             coordinates.
// Attaching also registers the application name "KAVRIN" in the drawing and serves the spaces
// application's texts (KavraxEnu) as the attached application's.
#include <memory>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AecApp.h"
#include "AecDisplay.h"
#include "ArchDbDispRepMvRef.h"
#include "QuorvelSpacePrefs.h"
#include "ZUB_MVBlock.h"
#include "ZubLayerKeys.h"
#include "ZubSpacesUtil.h"
#include "aced/draw_recorder.h"
#include "accmd.h"
#include "acedads.h"
#include "acedentsel.h"
#include "acedinput.h"
#include "acedprint.h"
#include "libloaderapi.h"

namespace {

std::unique_ptr<AecAppDbx> g_kavraxTexts;

void suffixes() {
    ACHAR length[64] = {}, area[64] = {}, volume[64] = {};
    if (acedGetString(0, L"\nLength suffix: ", length, 64) != RTNORM) return;
    if (acedGetString(0, L"\nArea suffix: ", area, 64) != RTNORM) return;
    if (acedGetString(0, L"\nVolume suffix: ", volume, 64) != RTNORM) return;
    QuorvelSpacePrefs::setcStrSuffixLength(length, nullptr);
    QuorvelSpacePrefs::setcStrSuffixArea(area, nullptr);
    QuorvelSpacePrefs::setcStrSuffixVolume(volume, nullptr);
    acutPrintf(L"\nsuffixes: %s %s %s", QuorvelSpacePrefs::getcStrSuffixLength(nullptr).GetString(),
               QuorvelSpacePrefs::getcStrSuffixArea(nullptr).GetString(),
               QuorvelSpacePrefs::getcStrSuffixVolume(nullptr).GetString());
}

void scale() {
    int index = 0;
    if (acedGetInt(L"\nScale index: ", &index) != RTNORM) return;
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbObjectId setId;
    if (aecDisplaySetId(db, L"Model", setId) != Acad::eOk) aecAddDisplaySet(db, L"Model", setId);
    AcRxClass* const reps[3] = {ArchDbDispRepMvRef50::desc(), ArchDbDispRepMvRef100::desc(),
                                ArchDbDispRepMvRef200::desc()};
    const wchar_t* const sets[3] = {L"Plan 1-50", L"Plan 1-100", L"Plan 1-200"};
    for (int i = 0; i < 3; ++i) {
        if (aecDisplaySetId(db, sets[i], setId) != Acad::eOk && aecAddDisplaySet(db, sets[i], setId) != Acad::eOk) continue;
        AcDbObjectId repId;
        AecDbDispSet* set = nullptr;
        if (aecRepOfClass(db, reps[i], repId, true) != Acad::eOk || aecOpenObject(set, setId, AcDb::kForWrite) != Acad::eOk)
            continue;
        if (!set->contains(repId)) set->addRep(repId);
        set->close();
    }
    setDisplayConfigurationByScale(db, index, 0);
    acutPrintf(L"\nscale: %d", ZUB_CMvBLockDef::getIndexCurScaleKavrin());
}

void drawOne() {
    ads_name name = {0, 0};
    ads_point picked = {0, 0, 0};
    if (acedEntSel(L"\nSelect object: ", name, picked) != RTNORM) return;
    AcDbObjectId id;
    AcDbEntity* entity = nullptr;
    if (acdbGetObjectId(id, name) != Acad::eOk || acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) return;
    aced::DrawRecorder recorder(entity->database());
    recorder.setRegenType(kAcGiStandardDisplay);
    recorder.drawEntity(entity);
    entity->close();
    acutPrintf(L"\ndraw %s", ZUB_GetcStrHandle(id).GetString());
    for (const aced::DrawPrimitive& p : recorder.primitives(aced::DrawPrimitive::Kind::Text)) {
        const AcGePoint3d at = p.world(p.center);
        const double height = (p.modelToWorld * AcGeVector3d(0.0, p.height, 0.0)).length();
        acutPrintf(L"\ntext \"%s\" at %.4f,%.4f h %.4f", p.text.c_str(), at.x, at.y, height);
    }
}

}  // namespace

// Registers "KAVRIN" in the working drawing and makes KavraxEnu's texts the attached
// application's (the AEC application "Kavrax" with that language library).
void attachStampTexts(void* appId) {
    acdbRegApp(L"KAVRIN");
    if (g_kavraxTexts) return;
    g_kavraxTexts = std::make_unique<AecAppDbx>(L"Kavrax", GetModuleHandleW(L"KavraxDbxTestApp.arx"), nullptr, nullptr);
    aecAppDispatch(g_kavraxTexts.get(), AcRx::kInitAppMsg, appId);
}

void detachStampTexts() { g_kavraxTexts.reset(); }

void addStampCommands(const ACHAR* group) {
    acedRegCmds->addCommand(group, L"KXSUFFIX", L"KXSUFFIX", ACRX_CMD_MODAL, suffixes);
    acedRegCmds->addCommand(group, L"KXSCALE", L"KXSCALE", ACRX_CMD_MODAL, scale);
    acedRegCmds->addCommand(group, L"KXDRAW", L"KXDRAW", ACRX_CMD_MODAL, drawOne);
}
