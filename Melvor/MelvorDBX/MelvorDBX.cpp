// The frame of MelvorDBX, the object enabler of the partial spaces: its library entry, its host
// entry point and its AEC application object MelvorDBXApp. The framework registers the
// area-group display-properties classes and the area-group representation at load; initApp
// registers the partial-space class and the representation's draw data and loads Dorvan18
// through the host unless it is loaded; exitApp deletes the classes and frees the area checks.
#include <cwchar>

#include "AecModuleMain.h"
#include "AecApp.h"
#include "AreaCheck.h"
#include "ArchAreaGroupDispRep.h"
#include "acedprint.h"
#include "afxdll.h"
#include "ArchAreaGroupDispProps.h"
#include "MelvorErrorLog.h"
#include "archPartialSpace.h"
#include "libloaderapi.h"
#include "winresource.h"
#include "rxclass.h"
#include "rxdlinker.h"
#include "winuser.h"

#ifndef MELVORDBX_EXPORT
#define MELVORDBX_EXPORT
#endif

class MelvorDBXApp : public AecAppDbx {
public:
    ACRX_DECLARE_MEMBERS(MelvorDBXApp);
    MelvorDBXApp(HINSTANCE instance, AFX_EXTENSION_MODULE* extensionModule)
        : AecAppDbx(L"MelvorDBX", instance, extensionModule, L"") {}

    AcRx::AppRetCode initApp() override;
    AcRx::AppRetCode exitApp() override;
    void getRegistryInfo(CString& section, int& loadReasons) override {
        section = L"Holdrak";
        loadReasons = 9;
    }
    void getRequiredModules(std::vector<CString>& modules) override {
        for (const wchar_t* name : {L"AecBase60", L"AecArchBase60", L"AecArchDACHBase60", L"WessicDBX"})
            modules.emplace_back(name);
    }
    Acad::ErrorStatus registerServices() override {
        if (Acad::ErrorStatus es = AecAppDbx::registerServices(); es != Acad::eOk) return es;
        return aecStartModuleServices(L"AecScheduleData60", this);
    }
    Acad::ErrorStatus unRegisterServices() override {
        aecStopModuleServices(L"AecScheduleData60", this);
        return AecAppDbx::unRegisterServices();
    }
    // The area-group representation is offered to the display system; it stands in no display
    // set until a drawing puts it there.
    Acad::ErrorStatus registerViews() override { return aecRegisterView(ArchAreaGroupDispRep::desc(), 0); }
    Acad::ErrorStatus unRegisterViews() override { return aecUnRegisterView(ArchAreaGroupDispRep::desc()); }
    Acad::ErrorStatus initRegistryInfo() override {
        AecAppProfile* registry = profile();
        if (registry == nullptr) return Acad::eOk;
        registry->setString(L"Language", L"CurrentLanguage", L"German");
        registry->setString(L"Language\\German", appName(), (CString(appName()) + L"Deu.dll").GetString());
        registry->setString(L"Language\\English", appName(), (CString(appName()) + L"Enu.dll").GetString());
        return Acad::eOk;
    }
};

ACRX_NO_CONS_DEFINE_MEMBERS(MelvorDBXApp, AecAppDbx)

namespace {

HINSTANCE g_instance = nullptr;
AFX_EXTENSION_MODULE g_extensionModule = {};
MelvorDBXApp* g_app = nullptr;

AecClassRegistrar g_appClass(L"MelvorDBXApp", L"AecAppDbx", [] { MelvorDBXApp::rxInit(); }, MelvorDBXApp::desc,
                             nullptr, 0, 0);
// The display-properties classes, registered by the framework while the module loads.
AecClassRegistrar g_areaGroupPropsClass(L"ArchAreaGroupDispProps", L"AecDbDispProps",
                                        [] { ArchAreaGroupDispProps::rxInit(); }, ArchAreaGroupDispProps::desc,
                                        nullptr, 0, 0);
AecClassRegistrar g_areaGroupPaPropsClass(L"ArchAreaGroupPaDispProps", L"AecDbDispProps",
                                          [] { ArchAreaGroupPaDispProps::rxInit(); }, ArchAreaGroupPaDispProps::desc,
                                          nullptr, 0, 0);
AecClassRegistrar g_areaGroupRepClass(L"ArchAreaGroupDispRep", L"AecDbDispRep", [] { ArchAreaGroupDispRep::rxInit(); },
                                      ArchAreaGroupDispRep::desc, nullptr, 0, 0);

// Whether the host has loaded an application of this file name (any case).
bool isLoaded(const wchar_t* fileName) {
    AcArray<ACHAR*>* apps = acrxLoadedApps();
    if (apps == nullptr) return false;
    bool found = false;
    for (int i = 0; i < apps->length(); ++i) {
        if ((*apps)[i] != nullptr && ::wcscasecmp((*apps)[i], fileName) == 0) found = true;
        delete[] (*apps)[i];
    }
    delete apps;
    return found;
}

}  // namespace

AcRx::AppRetCode MelvorDBXApp::initApp() {
    acrxDynamicLinker->registerAppMDIAware(appId());
    startMelvorErrorLog(appName());
    archPartialSpace::rxInit();
    ArchAreaGroupTData::rxInit();
    acrxBuildClassHierarchy();
    if (!isLoaded(L"Dorvan18.dbx")) acrxDynamicLinker->loadModule(L"Dorvan18.dbx", false, true);
    return AecAppDbx::initApp();
}

AcRx::AppRetCode MelvorDBXApp::exitApp() {
    deleteAcRxClass(archPartialSpace::desc());
    deleteAcRxClass(ArchAreaGroupTData::desc());
    freeAreaChecks();
    releaseAreaGroupLabels();
    // The framework's classes of this library go with it.
    unRegisterViews();
    deleteAcRxClass(ArchAreaGroupDispRep::desc());
    deleteAcRxClass(ArchAreaGroupPaDispProps::desc());
    deleteAcRxClass(ArchAreaGroupDispProps::desc());
    return AecAppDbx::exitApp();
}

CString melvorText(unsigned int number) {
    AecRmCString text(number, L"MelvorDBX");
    if (!text.IsEmpty()) return text;
    // Without a language library the module's own English texts answer.
    wchar_t buffer[512] = {};
    const int n = LoadStringW(g_instance, number, buffer, 512);
    return n > 0 ? CString(buffer, n) : CString();
}

extern "C" MELVORDBX_EXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) g_instance = instance;
    const BOOL ok = aecModuleMain(instance, reason, g_extensionModule, g_app);
    if (reason == DLL_PROCESS_DETACH) g_instance = nullptr;
    return ok;
}

extern "C" MELVORDBX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId) {
    return aecModuleEntryPoint(g_app, message, appId);
}
