// A test module of DorvanUI's end-to-end and in-process tests. Command DUIABOUT shows DorvanUI's
// about box for the application "Spaces" 15.0. As an extension module its texts
// (DorvanUIProbe.res.txt) join the resource chain, so that texts by number that no language
// library holds can be found there.
#include "CString.h"
#include "DorvanUI.h"
#include "accmd.h"
#include "acrxdefs.h"
#include "afxdll.h"
#include "libloaderapi.h"
#include "rxdlinker.h"

namespace {

constexpr const ACHAR* kGroup = L"DORVANUI_PROBE";

AFX_EXTENSION_MODULE g_extensionModule = {};

void showAbout() { ArchAboutApp(CString(L"Spaces"), CString(L"15.0"), CString(L"Spaces")); }

}  // namespace

extern "C" DORVANUIPROBE_EXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        if (!g_extensionModule.bInitialized && AfxInitExtensionModule(g_extensionModule, instance))
            new CDynLinkLibrary(g_extensionModule);
    } else if (reason == DLL_PROCESS_DETACH) {
        if (g_extensionModule.bInitialized) AfxTermExtensionModule(g_extensionModule);
    }
    return TRUE;
}

extern "C" DORVANUIPROBE_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId) {
    if (message == AcRx::kInitAppMsg) {
        acrxDynamicLinker->unlockApplication(appId);
        acrxDynamicLinker->registerAppMDIAware(appId);
        acedRegCmds->addCommand(kGroup, L"DUIABOUT", L"DUIABOUT", ACRX_CMD_MODAL, &showAbout);
    } else if (message == AcRx::kUnloadAppMsg) {
        acedRegCmds->removeGroup(kGroup);
    }
    return AcRx::kRetOK;
}
