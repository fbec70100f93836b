/*
 * Runs the object enabler KavraxDBX: it registers the module's classes, starts the AEC services it
 * needs and does the work due when a drawing is opened or saved. The host's messages reach g_app
 * through the shared module helpers. The order of steps matters throughout: the log gets its
 * settings before it is opened, the run-time classes are registered before the class hierarchy is
 * built, and exitApp deletes them from last to first. Two flags record which services are running,
 * so that starting and stopping them can be repeated.
 */
#include "AecModuleMain.h"
#include "KavrinDbxApp.h"

#include "AcDbHostApplicationServices.h"
#include "ArchDbDispRepMvRef.h"
#include "ArchFmDataQuery.h"
#include "KavrinCommon18.h"
#include "PDB_Error.h"
#include "QuorvelReactors.h"
#include "QuorvelSpace.h"
#include "QuorvelSpaceBase.h"
#include "QuorvelSpaceGroup.h"
#include "QuorvelSpacePrefs.h"
#include "QuorvelSpaceSketch.h"
#include "ZubEnv.h"
#include "ZubReg.h"
#include "ZubSpacesApp.h"
#include "ZubSpacesUtil.h"
#include "archPartialSpace.h"
#include "AcDbObjectPointer.h"
#include "afxdll.h"
#include "afxres_chain.h"
#include "rxclass.h"
#include "rxdlinker.h"

ACRX_NO_CONS_DEFINE_MEMBERS(KavrinDbxApp, AecAppDbx)

namespace {

constexpr const wchar_t* kModuleName = L"KavraxDBX";

HINSTANCE g_instance = nullptr;
AFX_EXTENSION_MODULE g_extensionModule = {};
KavrinDbxApp* g_app = nullptr;

// The classes of the module that the AEC framework registers.
AecClassRegistrar g_appClass(L"KavrinDbxApp", L"AecAppDbx", [] { KavrinDbxApp::rxInit(); }, KavrinDbxApp::desc,
                             nullptr, 0, 0);
AecClassRegistrar g_fmQueryClass(L"ArchFmDataQuery", L"AecQuery", [] { ArchFmDataQuery::rxInit(); },
                                 ArchFmDataQuery::desc, nullptr, 0, 0);
// Has to stand before the three registrars below, which name this class as their parent: objects
// of one source file are constructed in the order of their definition.
AecClassRegistrar g_repClass(L"ArchDbDispRepMvRef", L"AecDbDispRepMvBlockRef", [] { ArchDbDispRepMvRef::rxInit(); },
                             ArchDbDispRepMvRef::desc, nullptr, 31, 27);
AecClassRegistrar g_rep50Class(L"ArchDbDispRepMvRef50", L"ArchDbDispRepMvRef", [] { ArchDbDispRepMvRef50::rxInit(); },
                               ArchDbDispRepMvRef50::desc, nullptr, 32, 28);
AecClassRegistrar g_rep100Class(L"ArchDbDispRepMvRef100", L"ArchDbDispRepMvRef",
                                [] { ArchDbDispRepMvRef100::rxInit(); }, ArchDbDispRepMvRef100::desc, nullptr, 33, 29);
AecClassRegistrar g_rep200Class(L"ArchDbDispRepMvRef200", L"ArchDbDispRepMvRef",
                                [] { ArchDbDispRepMvRef200::rxInit(); }, ArchDbDispRepMvRef200::desc, nullptr, 34, 30);

// The run-time classes in registration order; unload deletes them in the reverse order.
struct RunTimeClass {
    void (*rxInit)();
    // A reference to the class's own static descriptor pointer, so that exitApp can both read and
    // clear it through the table.
    AcRxClass*& cache;
};
RunTimeClass g_classes[] = {
    {[] { QuorvelScaleReact::rxInit(); }, QuorvelScaleReact::gpDesc},
    {[] { QuorvelPolyReact::rxInit(); }, QuorvelPolyReact::gpDesc},
    {[] { QuorvelWallReact::rxInit(); }, QuorvelWallReact::gpDesc},
    {[] { QuorvelSpaceReact::rxInit(); }, QuorvelSpaceReact::gpDesc},
    {[] { QuorvelBlockReact::rxInit(); }, QuorvelBlockReact::gpDesc},
    {[] { QuorvelSpaceGraphicsReact::rxInit(); }, QuorvelSpaceGraphicsReact::gpDesc},
    {[] { QuorvelSpacePrefs::rxInit(); }, QuorvelSpacePrefs::gpDesc},
    {[] { QuorvelSpaceSketch::rxInit(); }, QuorvelSpaceSketch::gpDesc},
    {[] { QuorvelSpaceBase::rxInit(); }, QuorvelSpaceBase::gpDesc},
    {[] { QuorvelSpace::rxInit(); }, QuorvelSpace::gpDesc},
    {[] { QuorvelSpaceGroup::rxInit(); }, QuorvelSpaceGroup::gpDesc},
};

// The result of the load is dropped, so a peer that can't be loaded does not stop initApp.
void loadPeer(const wchar_t* name) {
    if (AcRxDynamicLinker* linker = acrxDynamicLinker) linker->loadModule(name, true, false);
}

// Tells this module's own copy of the error log where the product keeps its logs.
void tellErrorLogItsSettings() {
    PDB_SettingsSources sources;
    sources.logDirectory = [] {
        const wchar_t* temp = temp_findfile();
        // A std::wstring must not be built from a null pointer, so a missing folder becomes an
        // empty string.
        return std::wstring(temp != nullptr ? temp : L"");
    };
    PDB_SetSettingsSources(sources);
}

}  // namespace

KavrinDbxApp::KavrinDbxApp(HINSTANCE instance, AFX_EXTENSION_MODULE* extensionModule)
    : AecAppDbx(kModuleName, instance, extensionModule, L"") {
    CString version;
    // Without a host version the flag stays 0, and initApp and exitApp then skip their standalone
    // branches.
    if (GetAcadCurrentVersion(version)) {
        SetToAcadProduct(version);
        bStandaloneAutoCAD = ArchIsStandaloneAutoCAD();
    }
}

// The copy gets no extension module, but it takes over the service flags, so registerServices on
// it does not start again what the source has already started.
KavrinDbxApp::KavrinDbxApp(const KavrinDbxApp& other)
    : AecAppDbx(kModuleName, other.instance(), nullptr, L""),
      bStandaloneAutoCAD(other.bStandaloneAutoCAD),
      bServicesRegistered(other.bServicesRegistered),
      bArchServicesRegistered(other.bArchServicesRegistered) {}

KavrinDbxApp::~KavrinDbxApp() = default;

KavrinDbxApp* KavrinDbxApp::getApp() { return g_app; }

AcRx::AppRetCode KavrinDbxApp::initApp() {
    // In standalone AutoCAD this method writes the registry entries and starts the services
    // itself, before the other steps.
    if (bStandaloneAutoCAD) {
        initRegistryInfo();
        registerServices();
    }
    acrxDynamicLinker->registerAppMDIAware(appId());
    tellErrorLogItsSettings();
    // The empty wide literal in front of __DATE__ makes the joined string wide.
    PDB_TraceInit(L"Kavrax", L"" __DATE__, L" 2.0");
    for (RunTimeClass& cls : g_classes) cls.rxInit();
    // The host needs this call after new classes have been registered with rxInit; before it,
    // their place in the class tree is not settled.
    acrxBuildClassHierarchy();
    GetAppFromDbx().AddEditorReactor();
    // With neither library loaded, Dorvan18 is loaded first and KavrinCommon18 second. With only
    // Dorvan18 there, just KavrinCommon18 is loaded. If KavrinCommon18 is already there, Dorvan18
    // is not looked at.
    if (!KavrinIsAppLoaded(L"KavrinCommon18.dbx")) {
        if (!KavrinIsAppLoaded(L"Dorvan18.dbx")) loadPeer(L"Dorvan18.dbx");
        loadPeer(L"KavrinCommon18.dbx");
    }
    return AecAppDbx::initApp();
}

AcRx::AppRetCode KavrinDbxApp::exitApp() {
    GetAppFromDbx().ExitInstance();
    if (bStandaloneAutoCAD) {
        unRegisterViews();
        unRegisterServices();
    }
    GetAppFromDbx().DelEditorReactor();
    // The index is signed so that the loop can end below zero.
    for (int i = static_cast<int>(std::size(g_classes)) - 1; i >= 0; --i) {
        // A null pointer marks a class that is not registered, so there is nothing to delete;
        // clearing the pointer after the deletion keeps a second pass from deleting the class
        // again.
        if (g_classes[i].cache == nullptr) continue;
        deleteAcRxClass(g_classes[i].cache);
        g_classes[i].cache = nullptr;
    }
    return AecAppDbx::exitApp();
}

Acad::ErrorStatus KavrinDbxApp::initDwg() {
    initSpacesDwg(acdbHostApplicationServices()->workingDatabase());
    return AecAppDbx::initDwg();
}

Acad::ErrorStatus KavrinDbxApp::saveDwg() {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    // Runs the collected updates first, so that the rooms are read below in their updated state.
    QuorvelSpacePrefs::doCollectedUpdate(db, 1);
    // The area objects of the rooms' partial spaces are saved even when they were erased.
    AcDbObjectIdArray rooms;
    GetAppFromDbx().getArrayOfAllObjects(L"ZUB_RAUM", rooms, db);
    for (const AcDbObjectId& roomId : rooms) {
        AcDbObjectIdArray areas;
        {
            // The inner block closes the room, and each partial space closes at the end of its own
            // pass, before the loop over the areas begins. Only the ids outlive the block. A room
            // that can't be opened is skipped and the next one is taken.
            AcDbObjectPointer<QuorvelSpaceBase> room(roomId, AcDb::kForRead);
            if (room.openStatus() != Acad::eOk) continue;
            for (const AcDbObjectId& partialId : room->getObjectIdArrayMember(QuorvelSpaceBase::kIdsSpaces)) {
                AcDbObjectPointer<archPartialSpace> partial(partialId, AcDb::kForRead);
                if (partial.openStatus() == Acad::eOk) partial->getAllAecDbArea(areas);
            }
        }
        // The null test comes first because a null id has no object whose erased state could be
        // asked for.
        for (const AcDbObjectId& areaId : areas)
            if (!areaId.isNull() && areaId.isErased()) ZUB_eraseObject(areaId, 0);
    }
    return Acad::eOk;
}

void KavrinDbxApp::getRegistryInfo(CString& section, int& loadReasons) {
    section = L"Holdrak";
    // The sum of 8, load on request, and 1, load when a proxy of one of the module's objects is
    // met.
    loadReasons = 9;
}

void KavrinDbxApp::getRequiredModules(std::vector<CString>& modules) {
    for (const wchar_t* name : {L"AecBase60", L"AecArchBase60", L"WessicDBX", L"MelvorDBX"}) modules.emplace_back(name);
}

// Each flag is set only after its module has started, so a failed start is tried again on the next
// call. A failure of AecBase60 ends the method at once; a failure of AecArchBase60 is returned
// only after the query has been registered.
Acad::ErrorStatus KavrinDbxApp::registerServices() {
    if (!bServicesRegistered) {
        const Acad::ErrorStatus es = aecStartModuleServices(L"AecBase60", this);
        if (es != Acad::eOk) return es;
        bServicesRegistered = 1;
    }
    Acad::ErrorStatus status = Acad::eOk;
    if (!bArchServicesRegistered) {
        status = aecStartModuleServices(L"AecArchBase60", this);
        if (status == Acad::eOk) bArchServicesRegistered = 1;
    }
    ArchFmDataQuery::registerQuery();
    return status;
}

// AecArchBase60 goes first, the reverse of the start order. The results of the stops are ignored
// and the flags cleared either way, so a second call does nothing.
Acad::ErrorStatus KavrinDbxApp::unRegisterServices() {
    if (bArchServicesRegistered) {
        aecStopModuleServices(L"AecArchBase60", this);
        bArchServicesRegistered = 0;
    }
    if (bServicesRegistered) {
        aecStopModuleServices(L"AecBase60", this);
        bServicesRegistered = 0;
    }
    return Acad::eOk;
}

Acad::ErrorStatus KavrinDbxApp::registerViews() {
    // The common parent ArchDbDispRepMvRef is not registered as a view, only its three derived
    // classes. unRegisterViews has to name the same three.
    for (AcRxClass* view : {ArchDbDispRepMvRef50::desc(), ArchDbDispRepMvRef100::desc(), ArchDbDispRepMvRef200::desc()})
        aecRegisterView(view, 0);
    return Acad::eOk;
}

Acad::ErrorStatus KavrinDbxApp::unRegisterViews() {
    for (AcRxClass* view : {ArchDbDispRepMvRef50::desc(), ArchDbDispRepMvRef100::desc(), ArchDbDispRepMvRef200::desc()})
        aecUnRegisterView(view);
    return Acad::eOk;
}

Acad::ErrorStatus KavrinDbxApp::initRegistryInfo() {
    AecAppProfile* registry = profile();
    if (registry == nullptr) return Acad::eOk;
    CString language = registry->getString(L"Language", L"CurrentLanguage", L"German");
    // English is used when the host can't tell its language; the next line covers a host that
    // answers with an empty one.
    if (language.IsEmpty() && !GetAcadCurrentLanguage(language)) language = L"English";
    if (language.IsEmpty()) language = L"English";
    // The file names are written out because this module shares the language libraries of Kavrax;
    // built from its own name, the first would be KavraxDBXDeu.dll.
    registry->setString(L"Language\\German", appName(), L"KavraxDeu.dll");
    registry->setString(L"Language\\English", appName(), L"KavraxEnu.dll");
    registry->setString(L"Language", L"CurrentLanguage", language);
    return Acad::eOk;
}

extern "C" KAVRAXDBX_EXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    // The handle is set before the shared helper runs and cleared after it, so it is valid during
    // both attach and detach.
    if (reason == DLL_PROCESS_ATTACH) g_instance = instance;
    const BOOL ok = aecModuleMain(instance, reason, g_extensionModule, g_app);
    if (reason == DLL_PROCESS_DETACH) g_instance = nullptr;
    return ok;
}

extern "C" KAVRAXDBX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId) {
    return aecModuleEntryPoint(g_app, message, appId);
}
