// The DllMain and acrxEntryPoint bodies every AEC object-enabler module shares.
//
// On attach the module's extension module is initialised once (joining the resource chain) and
// its application object is made when there is none; on detach both end. The entry point hands
// every message to the application object (kRetError without one) and unlocks the module on
// kInitAppMsg so that it can be unloaded.
#pragma once

#include "AecApp.h"
#include "afxdll.h"
#include "libloaderapi.h"
#include "rxdlinker.h"

template <class App>
BOOL aecModuleMain(HINSTANCE instance, DWORD reason, AFX_EXTENSION_MODULE& extensionModule, App*& app) {
    if (reason == DLL_PROCESS_ATTACH) {
        if (!extensionModule.bInitialized) {
            if (!AfxInitExtensionModule(extensionModule, instance)) return FALSE;
            new CDynLinkLibrary(extensionModule);
        }
        if (app == nullptr) app = new App(instance, &extensionModule);
    } else if (reason == DLL_PROCESS_DETACH) {
        AfxTermExtensionModule(extensionModule);
        delete app;
        app = nullptr;
    }
    return TRUE;
}

inline AcRx::AppRetCode aecModuleEntryPoint(AecAppDbx* app, AcRx::AppMsgCode message, void* appId) {
    if (app == nullptr) return AcRx::kRetError;
    if (message == AcRx::kInitAppMsg && acrxDynamicLinker != nullptr) acrxDynamicLinker->unlockApplication(appId);
    return aecAppDispatch(app, message, appId);
}
