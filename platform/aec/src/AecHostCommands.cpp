/*
 * Registers the product's commands with the host and implements the ones that set a drawing's
 * length unit and its current display configuration. aecStartProduct adds its own commands, then
 * hands the same stack and group name to the other registration functions. Both prompting commands
 * first call aeccmd::workingDrawing, which puts the standard content in place before they ask for
 * anything. They report failure by throwing std::runtime_error, while a cancelled prompt simply
 * returns.
 */
#include "AecHostCommands.h"

#include <stdexcept>
#include <string>

#include "AcDbHostApplicationServices.h"
#include "AecCommandDrawing.h"
#include "AecDbSpace.h"
#include "AecDisplay.h"
#include "AecDbZone.h"
#include "AecDrawingSetup.h"
#include "AecsDbMember.h"
#include "AecSpaceAddProfile.h"
#include "accmd.h"
#include "acedtrans.h"
#include "acedinput.h"
#include "acedprint.h"
#include "adscodes.h"
#include "win/text.h"

namespace {

constexpr const ACHAR* kGroup = L"AEC";

void drawingSetup() {
    AcDbDatabase* db = aeccmd::workingDrawing();
    acedInitGet(0, L"M CM MM");
    ACHAR answer[64] = {};
    const int rc = acedGetKword(L"\nDrawing units [M/CM/MM] <M>: ", answer);
    if (rc != RTNORM && rc != RTNONE) return;
    // Enter (RTNONE) and an explicit M both keep 2; CM stores 24 and MM stores 25. The answer is
    // compared only on RTNORM, because Enter supplies no keyword.
    int unit = 2;
    if (rc == RTNORM && win::equalNoCase(answer, L"CM")) unit = 24;
    if (rc == RTNORM && win::equalNoCase(answer, L"MM")) unit = 25;
    AecDbDrawingSetup* setup = nullptr;
    if (Acad::ErrorStatus es = aecOpenDrawingSetup(db, setup, AcDb::kForWrite); es != Acad::eOk)
        throw std::runtime_error("the drawing setup could not be opened (status " + std::to_string(es) + ")");
    setup->setLengthUnit(unit);
    setup->close();
}

void setCurrentConfiguration() {
    AcDbDatabase* db = aeccmd::workingDrawing();
    ACHAR name[512] = {};
    // The 1 lets the name contain spaces, so only Enter ends the input.
    if (acedGetString(1, L"\nDisplay configuration name: ", name, 512) != RTNORM) return;
    if (aecSetCurrentDisplayConfig(db, name) == Acad::eOk) return;
    // The user sees the message at the prompt, and the throw after it makes the command fail.
    acutPrintf(L"\nNo display configuration named \"%s\".", name);
    throw std::runtime_error("no display configuration named \"" + win::toUtf8(name) + "\"");
}

void startup() {}

}  // namespace

AcDbDatabase* aeccmd::workingDrawing() {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) throw std::runtime_error("no drawing is open");
    // These steps run on every call, so a command can rely on the content even in a drawing that
    // was opened or switched to since the last one. The first failure throws and skips the steps
    // after it.
    if (Acad::ErrorStatus es = aecEnsureStandardContent(db); es != Acad::eOk)
        throw std::runtime_error("the AEC content of the drawing could not be made (status " + std::to_string(es) + ")");
    // Drawings whose display content came from elsewhere may still lack the wall and space styles.
    if (Acad::ErrorStatus es = aecEnsureWallSpaceContent(db); es != Acad::eOk)
        throw std::runtime_error("the wall and space styles could not be made (status " + std::to_string(es) + ")");
    // Drawings whose display content came from elsewhere may still lack the member style.
    if (Acad::ErrorStatus es = aecsEnsureMemberStandardContent(db); es != Acad::eOk)
        throw std::runtime_error("the standard member style could not be made (status " + std::to_string(es) + ")");
    if (Acad::ErrorStatus es = aecEnsureZoneContent(db); es != Acad::eOk)
        throw std::runtime_error("the zone and area styles or the tag representation could not be made (status " + std::to_string(es) + ")");
    return db;
}

// Code 1 names the current UCS and 0 the world system. The fourth argument of acedTrans is 0 so
// that p is converted as a point, with the UCS origin applied, and not as a displacement.
AcGePoint3d aeccmd::toWorld(const ads_point p) {
    resbuf ucs{}, wcs{};
    ucs.restype = RTSHORT, ucs.resval.rint = 1;
    wcs.restype = RTSHORT, wcs.resval.rint = 0;
    ads_point w = {p[0], p[1], p[2]};
    acedTrans(p, &ucs, &wcs, 0, w);
    return AcGePoint3d(w[0], w[1], w[2]);
}

bool aecStartProduct() {
    AcEdCommandStack* stack = acedRegCmds;
    if (stack == nullptr) return false;
    struct Command {
        const ACHAR* name;
        AcRxFunctionPtr function;
    };
    for (const Command& c : {Command{L"-AECDWGSETUP", drawingSetup},
                             Command{L"-AECDISPLAYCONFIGSETCURRENT", setCurrentConfiguration},
                             Command{L"AECSTARTUP", startup}}) {
        const int rc = stack->addCommand(kGroup, c.name, c.name, ACRX_CMD_MODAL, c.function);
        // A name that is already registered counts as success, so starting the product twice does
        // not fail here.
        if (rc != kAcEdCmdOk && rc != kAcEdCmdDuplicateKey) return false;
    }
    aecprofile::provideSpaceAddSettings();
    // The chain stops at the first registration that fails; commands added before it stay on the
    // stack.
    return aecRegisterWallSpaceCommands(stack, kGroup) && aecRegisterMassCommands(stack, kGroup) &&
           aecRegisterZoneBlockCommands(stack, kGroup) && aecRegisterOpeningCommands(stack, kGroup) &&
           aecRegisterPropertySetCommands(stack, kGroup) &&
           aecRegisterDisplayCommands(stack, kGroup) && aecRegisterTableCommands(stack, kGroup);
}
