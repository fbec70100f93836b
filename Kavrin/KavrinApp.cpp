/*
 * Connects the Kavrax module to its host: DllMain and acrxEntryPoint pass g_app by reference to
 * the shared module helpers, and the overrides of KavrinApp supply the modules, services, commands
 * and start-up steps. Set-up and tear-down come in pairs. What initApp records in the object of
 * GetAppFromDbx is reset by exitApp, the area group watcher of initDwg is deleted by exitDwg, and
 * services stop in the reverse of their start order.
 */
#include "KavrinApp.h"

#include "AecModuleMain.h"
#include "KavraxContextMenu.h"
#include "KavrinCmd.h"
#include "KavrinNewObjectMsg.h"
#include "KavrinUIArxService.h"
#include "QuorvelSpacePrefs.h"
#include "ZubReg.h"
#include "ZubSpacesApp.h"
#include "ZubSpacesUI.h"
#include "acedads.h"
#include "acedprint.h"
#include "afxdll.h"
#include "libloaderapi.h"
#include "rxdlinker.h"

ACRX_NO_CONS_DEFINE_MEMBERS(KavrinApp, AecAppArx)

namespace {

constexpr const wchar_t* kAppName = L"Kavrax";

AFX_EXTENSION_MODULE g_extensionModule = {};
KavrinApp* g_app = nullptr;

// Constructed while the library loads; the lambda defers rxInit until the registrar calls it.
AecClassRegistrar g_appClass(L"KavrinApp", L"AecAppArx", [] { KavrinApp::rxInit(); }, KavrinApp::desc, nullptr, 0, 0);

// Prepares the spreadsheet library through its export of ordinal 101.
void initSpreadsheetLibrary() {
    // GetModuleHandleW neither loads the library nor adds a reference, so nothing happens unless
    // the library is already in the process.
    HMODULE library = GetModuleHandleW(L"ZubExcel18.dll");
    if (library == nullptr) return;
    // MAKEINTRESOURCEA passes the ordinal in the place of a name; a library without that export is
    // skipped.
    if (auto init = reinterpret_cast<void (*)()>(GetProcAddress(library, MAKEINTRESOURCEA(101)))) init();
}

}  // namespace

KavrinApp::KavrinApp(HINSTANCE instance, AFX_EXTENSION_MODULE* extensionModule)
    : AecAppArx(kAppName, instance, extensionModule, L"") {}

KavrinApp::~KavrinApp() = default;

KavrinApp* GetAppFromArx() { return g_app; }

AcRx::AppRetCode KavrinApp::initApp() {
    acutPrintf(L"\n%s - %s, Version %s ", appName(), kAppName, L" 2.0");
    acrxDynamicLinker->registerAppMDIAware(appId());
    CZubAecSpacesApp& spaces = GetAppFromDbx();
    spaces.bKavraxAttached = 1;
    spaces.hKavrax = instance();
    // The main directory has to be set before CheckFM_Module reads it below.
    theSpacesAppUI.InitMainDirectory();
    theSpacesAppUI.initBlockDirectory();
    initSpreadsheetLibrary();
    registerKavrinUIArxService();
    CheckFM_Module(theSpacesAppUI.GetMainDirectory());
    return AecAppArx::initApp();
}

AcRx::AppRetCode KavrinApp::exitApp() {
    unregisterKavrinUIArxService();
    CZubAecSpacesApp& spaces = GetAppFromDbx();
    spaces.bKavraxAttached = 0;
    spaces.hKavrax = nullptr;
    return AcRx::kRetOK;
}

Acad::ErrorStatus KavrinApp::initDwg() {
    acdbRegApp(L"KAVRIN");
    QuorvelSpacePrefs* prefs = nullptr;
    // A drawing whose preferences can't be opened is no error: it just gets no area group watcher.
    // The preferences serve only as this test and are closed again before the watcher is made.
    if (!QuorvelSpacePrefs::openForRead(prefs, nullptr) || prefs == nullptr) return Acad::eOk;
    prefs->close();
    ensureAreaGroupWatcher(nullptr);
    return Acad::eOk;
}

Acad::ErrorStatus KavrinApp::exitDwg() {
    deleteAreaGroupWatcher(nullptr);
    return Acad::eOk;
}

void KavrinApp::getRegistryInfo(CString& section, int& loadReasons) {
    section = L"Holdrak\\Holdrak AEC Modules\\R15.4";
    loadReasons = 12;  // load on command invocation (4) and on load request (8)
}

// KavraxDBX is in this list because initApp and exitApp write to its run-time object; it has no
// services to start, so registerServices leaves it out.
void KavrinApp::getRequiredModules(std::vector<CString>& modules) {
    for (const wchar_t* name : {L"AecBase60", L"AecArchBase60", L"AecUiBase60", L"AecScheduleData60", L"KavraxDBX"})
        modules.emplace_back(name);
}

// Stops at the first module that fails and returns its status; the modules after it are not
// started.
Acad::ErrorStatus KavrinApp::registerServices() {
    for (const wchar_t* module : {L"AecBase60", L"AecArchBase60", L"AecUiBase60", L"AecScheduleData60"}) {
        const Acad::ErrorStatus es = aecStartModuleServices(module, this);
        if (es != Acad::eOk) return es;
    }
    return Acad::eOk;
}

Acad::ErrorStatus KavrinApp::unRegisterServices() {
    Acad::ErrorStatus es = Acad::eOk;
    // Goes through the whole list even when one stop fails, so the status returned is that of the
    // last module, AecBase60.
    for (const wchar_t* module : {L"AecScheduleData60", L"AecUiBase60", L"AecArchBase60", L"AecBase60"})
        es = aecStopModuleServices(module, this);
    return es;
}

Acad::ErrorStatus KavrinApp::registerViews() { return Acad::eOk; }
Acad::ErrorStatus KavrinApp::unRegisterViews() { return Acad::eOk; }

Acad::ErrorStatus KavrinApp::registerCommandObjects() { return registerCmdObj(new KavrinCmd()); }

Acad::ErrorStatus KavrinApp::initRegistryInfo() {
    AecAppProfile* registry = profile();
    if (registry == nullptr) return Acad::eOk;
    // German is the default handed to the lookup; an entry that comes back empty is filled with
    // the host's current language instead.
    CString language = registry->getString(L"Language", L"CurrentLanguage", L"German", true);
    if (language.IsEmpty()) GetAcadCurrentLanguage(language);
    const CString name = appName();
    // The library name is built from the application name: Kavrax gives KavraxDeu.dll here and
    // KavraxEnu.dll below.
    registry->setString(L"Language\\German", name, name + L"Deu.dll");
    registry->setString(L"Language\\English", name, name + L"Enu.dll");
    registry->setString(L"Language", L"CurrentLanguage", language);
    return Acad::eOk;
}

extern "C" KAVRAX_EXPORT void InitZubSpacesLang(unsigned int) {}

extern "C" KAVRAX_EXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    return aecModuleMain(instance, reason, g_extensionModule, g_app);
}

extern "C" KAVRAX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId) {
    // The object context menus come after the framework's initialisation and go before its
    // unload, while the classes they are added for are there.
    if (message == AcRx::kUnloadAppMsg) removeKavraxContextMenus();
    const AcRx::AppRetCode result = aecModuleEntryPoint(g_app, message, appId);
    // After a failed initialisation no menus are added, whereas the removal on unload does not
    // depend on how the initialisation went.
    if (message == AcRx::kInitAppMsg && result == AcRx::kRetOK) addKavraxContextMenus(appId);
    return result;
}
