// A module for the host's end-to-end tests. It prints every application message it gets
// ("[app] init", ...), every command notification of the editor ("[reactor] commandEnded OK")
// and registers:
//   THROW     throws, as a faulty command would (the host must catch it)
//   THROWRANGE  throws a library's range error
//   ECHOWORD  takes the next item of the input queue as its answer and prints "word: <answer>"
//   OK        does nothing
//   PICK      asks for a point and prints "picked: x,y" (or "pick: <status>")
//   SENDLATER sends "ECHOWORD sent " to the current document: it runs after SENDLATER
//   ROOMLAYER makes the layer "ROOMS" current through acedCommand and sets USERI1 to 7
//   WALL      adds an ArchTestWall (arch_test_wall.h) from 0,0 to 4,0; the wall prints which of
//             its members the host calls ("[wall] transformBy 1,0 5,0", ...)
//   MOVEALL   moves everything by 0,2 through acedCommand "_.MOVE" with a selection set
//   BOX       takes the next item as a message box style (hexadecimal, "30" a warning with OK),
//             shows the box "Box <style>" and prints "box: <pressed id>"
//   LOGERR    appends one report to the internal-error log "C:\HostTest.err", as a module's
//             error reporter does
#include <cwchar>
#include <fstream>
#include <stdexcept>
#include <string>

#include "AcApDocManager.h"
#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "acedss.h"
#include "AcEditor.h"
#include "accmd.h"
#include "acedcmd.h"
#include "acedinput.h"
#include "acedprint.h"
#include "acedsysvar.h"
#include "acrxdefs.h"
#include "arch_test_wall.h"
#include "rxdlinker.h"
#include "win/paths.h"
#include "win/ui_driver.h"
#include "winuser.h"

namespace {

constexpr const ACHAR* kGroup = L"ARCH_HOST_TEST";

void throwing() { throw std::runtime_error("deliberate failure"); }

// A library's range error, whose own text names the library function.
void throwingRange() { (void)std::string("short").substr(99); }

void echoWord() {
    auto item = win::ui::inputQueue().take();
    acutPrintf(L"\nword: %s", item ? item->text.c_str() : L"<none>");
}

void ok() {}

void pick() {
    ads_point p;
    int rc = acedGetPoint(nullptr, L"\nPick a room: ", p);
    if (rc == RTNORM)
        acutPrintf(L"\npicked: %g,%g", p[0], p[1]);
    else
        acutPrintf(L"\npick: %d", rc);
}

void sendLater() { acDocManager->sendStringToExecute(curDoc(), L"ECHOWORD sent "); }

void roomLayer() {
    acedCommand(RTSTR, L"._-LAYER", RTSTR, L"_M", RTSTR, L"ROOMS", RTSTR, L"", RTNONE);
    resbuf value{};
    value.restype = RTSHORT;
    value.resval.rint = 7;
    acedSetVar(L"USERI1", &value);
}


void wall() {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite) != Acad::eOk) return;
    auto* w = new ArchTestWall(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0));
    w->setDatabaseDefaults(db);
    if (space->appendAcDbEntity(w) == Acad::eOk)
        w->close();
    else
        delete w;
    space->close();
}

void moveAll() {
    ads_name ss;
    if (acedSSGet(L"_X", nullptr, nullptr, nullptr, ss) != RTNORM) return;
    const ads_point from = {0, 0, 0}, to = {0, 2, 0};
    acutPrintf(L"\nmove: %d", acedCommand(RTSTR, L"_.MOVE", RTPICKS, ss, RTSTR, L"", RTPOINT, from, RTPOINT, to, RTNONE));
    acedSSFree(ss);
}

void box() {
    auto item = win::ui::inputQueue().take();
    const std::wstring style = item ? item->text : L"0";
    const std::wstring text = L"Box " + style + L"\nsecond line";
    const int pressed = MessageBoxW(nullptr, text.c_str(), L"Test", static_cast<UINT>(std::wcstoul(style.c_str(), nullptr, 16)));
    acutPrintf(L"\nbox: %d", pressed);
}

void logError() {
    const auto path = win::paths::toNative(L"C:\\HostTest.err");
    if (!path) return;
    std::ofstream(*path, std::ios::binary | std::ios::app) << "File ArchHostTestApp.cpp, Line (1): probe\r\n";
}

class CommandPrinter : public AcEditorReactor {
public:
    void commandWillStart(const ACHAR* cmd) override { acutPrintf(L"\n[reactor] commandWillStart %s", cmd); }
    void commandEnded(const ACHAR* cmd) override { acutPrintf(L"\n[reactor] commandEnded %s", cmd); }
    void commandCancelled(const ACHAR* cmd) override { acutPrintf(L"\n[reactor] commandCancelled %s", cmd); }
    void commandFailed(const ACHAR* cmd) override { acutPrintf(L"\n[reactor] commandFailed %s", cmd); }
    void unknownCommand(const ACHAR* cmd, AcDbVoidPtrArray*) override { acutPrintf(L"\n[reactor] unknownCommand %s", cmd); }
};

CommandPrinter* printer = nullptr;

const ACHAR* messageName(AcRx::AppMsgCode message) {
    switch (message) {
    case AcRx::kInitAppMsg: return L"init";
    case AcRx::kUnloadAppMsg: return L"unload";
    case AcRx::kLoadDwgMsg: return L"loaddwg";
    case AcRx::kUnloadDwgMsg: return L"unloaddwg";
    case AcRx::kQuitMsg: return L"quit";
    case AcRx::kPreQuitMsg: return L"prequit";
    default: return L"other";
    }
}

}  // namespace

extern "C" ARCHHOSTTESTAPP_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId) {
    acutPrintf(L"\n[app] %s", messageName(message));
    if (message == AcRx::kLoadDwgMsg && curDoc() != nullptr) acutPrintf(L" %s", curDoc()->docTitle());
    if (message == AcRx::kInitAppMsg) {
        acrxDynamicLinker->unlockApplication(appId);
        acedRegCmds->addCommand(kGroup, L"THROW", L"THROW", ACRX_CMD_MODAL, throwing);
        acedRegCmds->addCommand(kGroup, L"THROWRANGE", L"THROWRANGE", ACRX_CMD_MODAL, throwingRange);
        acedRegCmds->addCommand(kGroup, L"ECHOWORD", L"ECHOWORD", ACRX_CMD_MODAL, echoWord);
        acedRegCmds->addCommand(kGroup, L"OK", L"OK", ACRX_CMD_MODAL, ok);
        acedRegCmds->addCommand(kGroup, L"PICK", L"PICK", ACRX_CMD_MODAL, pick);
        acedRegCmds->addCommand(kGroup, L"SENDLATER", L"SENDLATER", ACRX_CMD_MODAL, sendLater);
        acedRegCmds->addCommand(kGroup, L"ROOMLAYER", L"ROOMLAYER", ACRX_CMD_MODAL, roomLayer);
        acedRegCmds->addCommand(kGroup, L"WALL", L"WALL", ACRX_CMD_MODAL, wall);
        acedRegCmds->addCommand(kGroup, L"MOVEALL", L"MOVEALL", ACRX_CMD_MODAL, moveAll);
        acedRegCmds->addCommand(kGroup, L"BOX", L"BOX", ACRX_CMD_MODAL, box);
        acedRegCmds->addCommand(kGroup, L"LOGERR", L"LOGERR", ACRX_CMD_MODAL, logError);
        ArchTestWall::rxInit();
        ArchTestWall::reporter = [](const ACHAR* member, const AcGePoint3d& s, const AcGePoint3d& e) {
            acutPrintf(L"\n[wall] %s %g,%g %g,%g", member, s.x, s.y, e.x, e.y);
        };
        acrxBuildClassHierarchy();
        printer = new CommandPrinter;
        acedEditor->addReactor(printer);
    } else if (message == AcRx::kUnloadAppMsg) {
        acedRegCmds->removeGroup(kGroup);
        deleteAcRxClass(ArchTestWall::desc());
        acedEditor->removeReactor(printer);
        delete printer;
        printer = nullptr;
    }
    return AcRx::kRetOK;
}
