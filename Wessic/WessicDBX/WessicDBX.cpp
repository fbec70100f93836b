// The frame of WessicDBX: library entry, host entry point and the AEC application object.
#include <cstdarg>

#include "AecModuleMain.h"
#include "ArchDbDispRepWallWrap.h"
#include "FindRoomsDetail.h"
#include "WessicDbxApp.h"
#include "ZubReg.h"
#include "afxdll.h"
#include "afxres_chain.h"
#include "libloaderapi.h"
#include "rxclass.h"
#include "rxdlinker.h"

ACRX_NO_CONS_DEFINE_MEMBERS(WessicDbxApp, AecAppDbx)

namespace {

// Set by DllMain on process attach and reset on detach. While it is null, moduleInstance() falls
// back to the module that contains this variable's address.
HINSTANCE g_instance = nullptr;
AFX_EXTENSION_MODULE g_extensionModule = {};
WessicDbxApp* g_app = nullptr;

AecClassRegistrar g_appClass(L"WessicDbxApp", L"AecAppDbx", [] { WessicDbxApp::rxInit(); }, WessicDbxApp::desc,
                             nullptr, -1, -1);
AecClassRegistrar g_wrapperClass(L"ArchDbDispRepWallWrap", L"AecDbDispRepWallPlan",
                                 [] { ArchDbDispRepWallWrap::rxInit(); }, ArchDbDispRepWallWrap::desc, nullptr, 1, 2);

}  // namespace

// The instance the loader gave, or, for a process that linked the library, the module found by
// an address in it.
HINSTANCE wessic::moduleInstance() { return g_instance != nullptr ? g_instance : win::moduleOfAddress(&g_instance); }

WessicDbxApp* getDbxApp() { return g_app; }

int traceMessage(const wchar_t*, ...) { return 5100; }

WessicDbxApp::WessicDbxApp(HINSTANCE instance, AFX_EXTENSION_MODULE* extensionModule)
    : AecAppDbx(L"WessicDBX", instance, extensionModule, L""), m_uiModuleName(L"Wessic") {
    CString version;
    // Without a current version the flag keeps its initial 0, so initApp and exitApp then leave
    // the AEC services and views alone.
    if (GetAcadCurrentVersion(version)) {
        SetToAcadProduct(version);
        m_bStandaloneAutoCAD = ArchIsStandaloneAutoCAD();
    }
}

WessicDbxApp::~WessicDbxApp() = default;

AcRx::AppRetCode WessicDbxApp::initApp() {
    if (m_bStandaloneAutoCAD) {
        initRegistryInfo();
        registerServices();
    }
    // Done on every host, not just plain AutoCAD: it declares that the module can work with
    // several drawings open.
    if (acrxDynamicLinker != nullptr) acrxDynamicLinker->registerAppMDIAware(appId());
    if (m_bStandaloneAutoCAD) registerViews();
    return AecAppDbx::initApp();
}

AcRx::AppRetCode WessicDbxApp::exitApp() {
    if (m_bStandaloneAutoCAD) {
        unRegisterViews();
        unRegisterServices();
    }
    return AecAppDbx::exitApp();
}

void WessicDbxApp::getRegistryInfo(CString& section, int& loadReasons) {
    section = L"Holdrak";
    loadReasons = 9;
}

void WessicDbxApp::getRequiredModules(std::vector<CString>& modules) {
    for (const wchar_t* name : {L"AecBase60", L"AecArchBase60", L"AecScheduleData60"}) modules.emplace_back(name);
}

// A module's flag is set only after its start returned eOk, so a repeated call skips the running
// ones and tries the others again. When AecBase60 fails, the call ends there and neither of the
// other two is tried.
Acad::ErrorStatus WessicDbxApp::registerServices() {
    Acad::ErrorStatus status = Acad::eOk;
    if (!m_bAecBaseStarted) {
        status = aecStartModuleServices(L"AecBase60", this);
        if (status != Acad::eOk) return status;
        m_bAecBaseStarted = 1;
    }
    if (!m_bAecArchBaseStarted) {
        status = aecStartModuleServices(L"AecArchBase60", this);
        if (status == Acad::eOk) m_bAecArchBaseStarted = 1;
    }
    if (!m_bAecScheduleDataStarted) {
        status = aecStartModuleServices(L"AecScheduleData60", this);
        if (status != Acad::eOk) return status;
        m_bAecScheduleDataStarted = 1;
    }
    return status;
}

Acad::ErrorStatus WessicDbxApp::unRegisterServices() {
    const struct {
        const wchar_t* module;
        // A reference to the member flag, so clearing it through the const table entry changes the
        // application object itself.
        int& started;
    } modules[] = {{L"AecScheduleData60", m_bAecScheduleDataStarted},
                   {L"AecArchBase60", m_bAecArchBaseStarted},
                   {L"AecBase60", m_bAecBaseStarted}};
    for (const auto& m : modules) {
        // With flags 1, 0, 0 for base, architecture base and schedule data, just AecBase60 is
        // stopped. Its flag then returns to 0, so a second call does nothing and a later
        // registerServices can start it again.
        if (!m.started) continue;
        aecStopModuleServices(m.module, this);
        m.started = 0;
    }
    return Acad::eOk;
}

Acad::ErrorStatus WessicDbxApp::registerViews() { return aecRegisterView(ArchDbDispRepWallWrap::desc(), 0); }

// Writes its name through the trace output and does nothing else.
extern "C" WESSICDBX_EXPORT void ArchDummyDBX() { traceMessage(L"\nArchDummyDBX"); }

extern "C" WESSICDBX_EXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    // Thread notifications leave the instance alone but are still passed on to aecModuleMain.
    if (reason == DLL_PROCESS_ATTACH) g_instance = instance;
    const BOOL ok = aecModuleMain(instance, reason, g_extensionModule, g_app);
    // Cleared last, so that code run by aecModuleMain during detach still gets the loader's
    // instance from moduleInstance().
    if (reason == DLL_PROCESS_DETACH) g_instance = nullptr;
    return ok;
}

extern "C" WESSICDBX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId) {
    return aecModuleEntryPoint(g_app, message, appId);
}
