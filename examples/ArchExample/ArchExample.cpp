// ArchExample: the smallest module the host can load. On the init message it makes itself
// unloadable and registers the command HELLO in its own group; on the unload message it removes
// the group again, so the host never calls into a module that is gone.
#include "accmd.h"
#include "acedprint.h"
#include "acrxdefs.h"
#include "rxdlinker.h"

namespace {

constexpr const ACHAR* kGroup = L"ARCH_EXAMPLE";

void hello() { acutPrintf(L"\nHello from %s: the module is loaded and its command runs.", L"ArchExample"); }

}  // namespace

extern "C" ARCHEXAMPLE_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId) {
    switch (message) {
    case AcRx::kInitAppMsg:
        acrxDynamicLinker->unlockApplication(appId);
        acrxDynamicLinker->registerAppMDIAware(appId);
        if (acedRegCmds->addCommand(kGroup, L"HELLO", L"HELLO", ACRX_CMD_MODAL, hello) != kAcEdCmdOk)
            acutPrintf(L"\nArchExample: the command HELLO could not be registered.");
        break;
    case AcRx::kUnloadAppMsg:
        acedRegCmds->removeGroup(kGroup);
        break;
    default:
        break;
    }
    return AcRx::kRetOK;
}
