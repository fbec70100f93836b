// A module for the host's end-to-end tests. It prints every application message it gets
// ("[app] init", ...) and registers:
//   THROW     throws, as a faulty command would (the host must catch it)
//   ECHOWORD  takes the next item of the input queue as its answer and prints "word: <answer>"
#include <stdexcept>

#include "accmd.h"
#include "acedprint.h"
#include "acrxdefs.h"
#include "rxdlinker.h"
#include "win/ui_driver.h"

namespace {

constexpr const ACHAR* kGroup = L"ARCH_HOST_TEST";

void throwing() { throw std::runtime_error("deliberate failure"); }

void echoWord() {
    auto item = win::ui::inputQueue().take();
    acutPrintf(L"\nword: %s", item ? item->text.c_str() : L"<none>");
}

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
    if (message == AcRx::kInitAppMsg) {
        acrxDynamicLinker->unlockApplication(appId);
        acedRegCmds->addCommand(kGroup, L"THROW", L"THROW", ACRX_CMD_MODAL, throwing);
        acedRegCmds->addCommand(kGroup, L"ECHOWORD", L"ECHOWORD", ACRX_CMD_MODAL, echoWord);
    } else if (message == AcRx::kUnloadAppMsg) {
        acedRegCmds->removeGroup(kGroup);
    }
    return AcRx::kRetOK;
}
