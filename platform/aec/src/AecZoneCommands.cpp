// The host commands that add zones and attach spaces and zones to them (-AECZONEADD,
// -AECZONEATTACH) and that define and place multi-view blocks (-AECMVBLOCKDEFINE,
// -AECMVBLOCKADD).
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "AcDbBlockTable.h"
#include "AecCommandDrawing.h"
#include "AecDbMvBlock.h"
#include "AecDbSpace.h"
#include "AecDbWall.h"
#include "AecDbZone.h"
#include "AecHostCommands.h"
#include "accmd.h"
#include "acedads.h"
#include "acedentsel.h"
#include "acedinput.h"
#include "acedprint.h"
#include "acedsysvar.h"
#include "adscodes.h"
#include "rxclass.h"
#include "win/text.h"

namespace {

// Fails the command with the message printed on the command line.
[[noreturn]] void fail(const std::wstring& message) {
    // The text goes to the command line before the throw, so the user sees the reason whatever the
    // catcher does. The exception holds a UTF-8 copy because std::runtime_error takes narrow text.
    acutPrintf(L"\n%s", message.c_str());
    throw std::runtime_error(win::toUtf8(message));
}

// A whole line of text; nullopt on Esc.
bool askLine(const ACHAR* prompt, std::wstring& text) {
    // Returns false with `text` untouched when the prompt is cancelled. Enter alone counts as an
    // answer and gives an empty string, which each caller must handle: zoneAdd swaps in the
    // standard style, mvBlockDefine refuses it as a name.
    ACHAR buffer[ACED_MAX_INPUT] = {};
    // The 1 lets the answer contain spaces, so only Enter ends it and names such as "Ground Floor"
    // come through whole.
    if (acedGetString(1, prompt, buffer, ACED_MAX_INPUT) != RTNORM) return false;
    text = buffer;
    return true;
}

// The first zone named `name` (without regard to case) in the current space.
AcDbObjectId findZone(AcDbDatabase* db, const std::wstring& name) {
    // The ids are copied out first so that the block table record is closed before its entities
    // are opened one by one. A null result stands both for no match and for a space that could not
    // be opened.
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, db->currentSpaceId(), AcDb::kForRead) != Acad::eOk) return {};
    const std::vector<AcDbObjectId> ids = space->entityIds();
    space->close();
    for (AcDbObjectId id : ids) {
        AecDbZone* zone = nullptr;
        // Entities that do not open as an AecDbZone are passed over, so the loop can run over the
        // mixed content of the space.
        if (aecOpenObject(zone, id, AcDb::kForRead) != Acad::eOk) continue;
        const bool match = win::equalNoCase(zone->name(), name.c_str());
        // The comparison is made before close(), since the zone pointer may not be used
        // afterwards.
        zone->close();
        if (match) return id;
    }
    return {};
}

// The drawing is changed only by the last call, so Esc at one of the prompts leaves it as it was.
void zoneAdd() {
    AcDbDatabase* db = aeccmd::workingDrawing();
    std::wstring name, styleName;
    if (!askLine(L"\nZone name: ", name)) return;
    if (!askLine(L"\nZone style <Standard>: ", styleName)) return;
    if (styleName.empty()) styleName = kAecStandardStyle;
    AcDbObjectId styleId;
    // The style is looked up before the point is asked for, so a mistyped name fails before the
    // user has picked a location.
    if (aecFindStyle(db, kAecZoneStyles, styleName.c_str(), styleId) != Acad::eOk)
        fail(L"No zone style named \"" + styleName + L"\".");
    ads_point p{};
    if (acedGetPoint(nullptr, L"\nLocation: ", p) != RTNORM) return;
    AcDbObjectId id;
    // acedGetPoint answers in the user coordinate system, hence toWorld before the point is
    // stored.
    if (Acad::ErrorStatus es = aecAddZone(db, name.c_str(), styleId, aeccmd::toWorld(p), id); es != Acad::eOk)
        fail(L"The zone could not be added (status " + std::to_wstring(es) + L").");
}

// Attaches and says why when nothing was attached.
void attach(AcDbObjectId zoneId, AcDbObjectId memberId) {
    // `added` separates two kinds of success: eOk with 0 means that the member was there already,
    // which deserves a message though it is no error.
    int added = 0;
    const Acad::ErrorStatus es = aecAttachToZone(zoneId, memberId, added);
    if (es == Acad::eNotThatKindOfClass) acutPrintf(L"\nNot a space, area or zone.");
    else if (es == Acad::eInvalidInput) acutPrintf(L"\nA zone cannot hold itself or a zone that holds it.");
    else if (es != Acad::eOk) acutPrintf(L"\nCould not attach (status %d).", static_cast<int>(es));
    else if (added == 0) acutPrintf(L"\nAttached already.");
}

// The receiving zone is resolved once; the loop then attaches one member per pass until the user
// ends it. Errors reported by attach() do not stop the loop.
void zoneAttach() {
    AcDbDatabase* db = aeccmd::workingDrawing();
    std::wstring name;
    if (!askLine(L"\nZone name: ", name)) return;
    const AcDbObjectId zoneId = findZone(db, name);
    if (zoneId.isNull()) fail(L"No zone named \"" + name + L"\".");
    for (;;) {
        // Keywords hold for the next input call only, so they are set again on each pass.
        acedInitGet(0, L"Zone");
        ads_name picked{};
        ads_point at{};
        const int rc = acedEntSel(L"\nSelect a space to attach or [Zone] <done>: ", picked, at);
        if (rc == RTNORM) {
            AcDbObjectId id;
            if (acdbGetObjectId(id, picked) == Acad::eOk) attach(zoneId, id);
            continue;
        }
        if (rc == RTKWORD) {
            std::wstring childName;
            // Esc here ends the whole command, whereas an unknown name only prints a message and
            // returns to the selection prompt.
            if (!askLine(L"\nZone name: ", childName)) return;
            const AcDbObjectId childId = findZone(db, childName);
            if (childId.isNull()) acutPrintf(L"\nNo zone named \"%s\".", childName.c_str());
            else attach(zoneId, childId);
            continue;
        }
        // A click on empty space and a plain Enter can both come back as RTERROR. ERRNO tells them
        // apart: a missed pick asks again, everything else ends the command.
        resbuf errnum{};
        if (rc == RTERROR && acedGetVar(L"ERRNO", &errnum) == RTNORM && errnum.resval.rint == AdsErrno::kPickFailed)
            continue;
        return;
    }
}

void mvBlockDefine() {
    AcDbDatabase* db = aeccmd::workingDrawing();
    std::wstring name;
    if (!askLine(L"\nMulti-view block name: ", name)) return;
    AcDbObjectId existing;
    if (name.empty()) fail(L"A multi-view block needs a name.");
    if (aecFindMvBlockDef(db, name.c_str(), existing) == Acad::eOk)
        fail(L"A multi-view block named \"" + name + L"\" exists already.");
    // Pairs of representation class and block name, in the order of entry. They are only collected
    // here; the definition is created after the loop, so Esc midway leaves nothing behind.
    std::vector<std::pair<AcRxClass*, std::wstring>> views;
    for (;;) {
        ACHAR text[ACED_MAX_INPUT] = {};
        // With 0 a space ends the input like Enter, which suits class names. An empty answer
        // finishes the list.
        const int rc = acedGetString(0, L"\nView representation class <done>: ", text, ACED_MAX_INPUT);
        if (rc != RTNORM) return;
        if (text[0] == 0) break;
        AcRxClass* repClass = acrxFindClass(text);
        // The class must be registered and descend from AecDbDispRep; AecDbWall, for example, is
        // found but turned down.
        if (repClass == nullptr || !repClass->isDerivedFrom(AecDbDispRep::desc())) {
            acutPrintf(L"\nNo display representation class named \"%s\".", text);
            continue;
        }
        std::wstring block;
        if (!askLine(L"\nBlock name: ", block)) return;
        AcDbBlockTable* table = nullptr;
        bool found = false;
        // The result is copied to `found` so that the table is closed again before the next
        // prompt. A table that cannot be opened counts as block not found.
        if (db->getBlockTable(table, AcDb::kForRead) == Acad::eOk) {
            found = table->has(block.c_str());
            table->close();
        }
        if (!found) {
            acutPrintf(L"\nNo block named \"%s\".", block.c_str());
            // The class typed before is dropped together with the block name, so both are asked
            // for again.
            continue;
        }
        views.emplace_back(repClass, block);
    }
    AcDbObjectId id;
    if (Acad::ErrorStatus es = aecAddMvBlockDef(db, name.c_str(), views, id); es != Acad::eOk)
        fail(L"The multi-view block could not be defined (status " + std::to_wstring(es) + L").");
}

void mvBlockAdd() {
    AcDbDatabase* db = aeccmd::workingDrawing();
    std::wstring name;
    if (!askLine(L"\nMulti-view block name: ", name)) return;
    AcDbObjectId defId;
    // fail() does not return, so defId is known to be set from here on.
    if (aecFindMvBlockDef(db, name.c_str(), defId) != Acad::eOk) fail(L"No multi-view block named \"" + name + L"\".");
    ads_point p{};
    if (acedGetPoint(nullptr, L"\nInsertion point: ", p) != RTNORM) return;
    AcDbObjectId id;
    if (Acad::ErrorStatus es = aecAddMvBlockRef(db, defId, aeccmd::toWorld(p), AcDbObjectId(), id); es != Acad::eOk)
        fail(L"The multi-view block could not be placed (status " + std::to_wstring(es) + L").");
}

}  // namespace

bool aecRegisterZoneBlockCommands(AcEdCommandStack* stack, const ACHAR* group) {
    struct Command {
        const ACHAR* name;
        AcRxFunctionPtr function;
    };
    for (const Command& c : {Command{L"-AECZONEADD", zoneAdd}, Command{L"-AECZONEATTACH", zoneAttach},
                             Command{L"-AECMVBLOCKDEFINE", mvBlockDefine}, Command{L"-AECMVBLOCKADD", mvBlockAdd}}) {
        const int rc = stack->addCommand(group, c.name, c.name, ACRX_CMD_MODAL, c.function);
        // A duplicate key counts as success, so registering twice does no harm to the result.
        // Another error stops at once, and commands added before it stay on the stack.
        if (rc != kAcEdCmdOk && rc != kAcEdCmdDuplicateKey) return false;
    }
    return true;
}
