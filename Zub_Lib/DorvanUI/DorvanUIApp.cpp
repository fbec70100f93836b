// DorvanUI.arx: its Windows entry point, the host's application messages and the module folder.
#include "DorvanUIApp.h"

#include <cwchar>

#include "DorvanUIResources.h"
#include "DorvanUIStart.h"
#include "acrxdefs.h"
#include "afxdll.h"
#include "libloaderapi.h"
#include "rxdlinker.h"

namespace {

constexpr DWORD kMaxPath = 260;

AFX_EXTENSION_MODULE g_extensionModule = {};
HINSTANCE g_instance = nullptr;

struct ModuleFolderCache {
    wchar_t text[kMaxPath] = {};
    bool found = false;
};
ModuleFolderCache g_moduleFolder;

void onInitApp(void* appId) {
    // The host may unload DorvanUI, and it works in every open drawing.
    acrxDynamicLinker->unlockApplication(appId);
    acrxDynamicLinker->registerAppMDIAware(appId);
    OnInitApp();
}

}  // namespace

HINSTANCE DorvanUIInstance() { return g_instance; }

const wchar_t* GetModuleFolder() {
    if (g_moduleFolder.found) return g_moduleFolder.text;
    wchar_t path[kMaxPath] = {};
    const DWORD length = g_instance != nullptr ? GetModuleFileNameW(g_instance, path, kMaxPath) : 0;
    g_moduleFolder.text[0] = L'\0';
    if (length == 0 || length >= kMaxPath) return g_moduleFolder.text;
    const wchar_t* slash = std::wcsrchr(path, L'\\');
    if (slash == nullptr) return g_moduleFolder.text;
    const std::size_t size = static_cast<std::size_t>(slash - path);
    std::wmemcpy(g_moduleFolder.text, path, size);
    g_moduleFolder.text[size] = L'\0';
    g_moduleFolder.found = size > 0;
    return g_moduleFolder.text;
}

extern "C" DORVANUI_EXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        // Once only: a second attach must not put the module into the resource chain twice.
        if (!g_extensionModule.bInitialized && AfxInitExtensionModule(g_extensionModule, instance))
            new CDynLinkLibrary(g_extensionModule);
        g_instance = instance;
        BuildLanguageTable(instance);
    } else if (reason == DLL_PROCESS_DETACH) {
        if (g_extensionModule.bInitialized) AfxTermExtensionModule(g_extensionModule);
        ReleaseLanguageTable();
    }
    return TRUE;
}

extern "C" DORVANUI_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId) {
    switch (message) {
    case AcRx::kInitAppMsg: onInitApp(appId); break;
    case AcRx::kUnloadDwgMsg: ChangeHostTitle(); break;
    // Both arrive when the host ends; the quit handling runs its end of work once.
    case AcRx::kQuitMsg:
    case AcRx::kPreQuitMsg: OnQuitApp(); break;
    default: break;
    }
    return AcRx::kRetOK;
}
