// An extension module for the resource-chain tests: joins the chain in its DllMain and leaves it
// when unloaded. Two modules are built from this source, each with its own resource file.
#include "afxdll.h"
#include "libloaderapi.h"

namespace {
AFX_EXTENSION_MODULE extensionModule = {};
}

// The module's record, so the tests can see what DllMain set up.
extern "C" ARCHRESEXT_EXPORT AFX_EXTENSION_MODULE* ArchResExtModule() { return &extensionModule; }

extern "C" ARCHRESEXT_EXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        if (!AfxInitExtensionModule(extensionModule, instance)) return FALSE;
        new CDynLinkLibrary(extensionModule);
    } else if (reason == DLL_PROCESS_DETACH) {
        AfxTermExtensionModule(extensionModule);
    }
    return TRUE;
}
