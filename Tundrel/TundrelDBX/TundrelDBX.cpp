// The frame of TundrelDBX, the object enabler of the opening labels: its library entry, its host
// entry point, its AEC application object TundrelDBXApp, the registration of its classes and
// the per-drawing set-up.
#include "TundrelDBXApp.h"

#include "AcDbHostApplicationServices.h"
#include "AcDbObjectPointer.h"
#include "AcEditor.h"
#include "AecDbOpening.h"
#include "AecModuleMain.h"
#include "AecPropertySets.h"
#include "AecStreamGrips.h"
#include "ArchAssemblyDispRepPlan.h"
#include "ArchDoorDispRepPlan.h"
#include "ArchFormeln.h"
#include "ArchInsertDisp.h"
#include "ArchPosNr.h"
#include "ArchPosNumbering.h"
#include "ArchWindowDispRepPlan.h"
#include "DispLookup.h"
#include "LabelCache.h"
#include "LabelOffsets.h"
#include "PDB_Error.h"
#include "PlvxDict.h"
#include "TundrelModule.h"
#include "TundrelQuery.h"
#include "acedads.h"
#include "winuser.h"

// The NO_CONS form gives the class its runtime class members without a pseudo-constructor, so the
// runtime class system cannot create an application object by itself. The constructor needs the
// library's instance and extension module.
ACRX_NO_CONS_DEFINE_MEMBERS(TundrelDBXApp, AecAppDbx)

namespace {

// One string serves as the application name given to the base class, the name of the error log,
// the key for fetching texts and the caption of the message box. Changing it here changes all four
// together.
constexpr const ACHAR* kAppName = L"TundrelDBX60";

HINSTANCE g_instance = nullptr;
AFX_EXTENSION_MODULE g_extensionModule = {};
// Handed to aecModuleMain and aecModuleEntryPoint and read by getApp; nothing else in this source
// touches it.
TundrelDBXApp* g_app = nullptr;

// The class index: registered by the framework in this order, each base before its subclasses.
#define TUNDREL_REGISTRAR(CLASS, PARENT, TEXT1, TEXT2) \
    AecClassRegistrar g_register##CLASS(L## #CLASS, L## #PARENT, [] { CLASS::rxInit(); }, CLASS::desc, nullptr, TEXT1, TEXT2);

// This line, for example, defines g_registerArchAssemblyInsertDispProps with the names
// "ArchAssemblyInsertDispProps" and "AecDbDispProps" and the numbers 57 and 109. The lambda puts
// off rxInit until the registrar calls it. Static objects in one source are constructed from top
// to bottom, so a new subclass belongs below its parent, as ArchDoorDispRepPlan50 stands below
// ArchDoorDispRepPlan.
TUNDREL_REGISTRAR(ArchAssemblyInsertDispProps, AecDbDispProps, 57, 109)
TUNDREL_REGISTRAR(ArchAssemblyInsertDispRep, AecDbDispRepWindowAssemblyPlan, 103, 108)
TUNDREL_REGISTRAR(ArchDoorInsertDispProps, AecDbDispProps, 51, 50)
TUNDREL_REGISTRAR(ArchDoorInsertDispRep, AecDbDispRepDoorPlan, 50, 49)
TUNDREL_REGISTRAR(TundrelDBXApp, AecAppDbx, -1, -1)
TUNDREL_REGISTRAR(ArchDoorDispRepPlan, AecDbDispRepDoorPlan, 31, 32)
TUNDREL_REGISTRAR(ArchDoorDispRepPlan50, ArchDoorDispRepPlan, 35, 36)
TUNDREL_REGISTRAR(ArchDoorDispRepPlan100, ArchDoorDispRepPlan, 33, 34)
TUNDREL_REGISTRAR(ArchDoorDispRepPlan200, ArchDoorDispRepPlan, 58120, 58121)
TUNDREL_REGISTRAR(ArchWindowDispRepPlan, AecDbDispRepWindowPlan, 37, 38)
TUNDREL_REGISTRAR(ArchWindowDispRepPlan100, ArchWindowDispRepPlan, 39, 40)
TUNDREL_REGISTRAR(ArchWindowDispRepPlan200, ArchWindowDispRepPlan, 58122, 58123)
TUNDREL_REGISTRAR(ArchWindowDispRepPlan50, ArchWindowDispRepPlan, 41, 42)
TUNDREL_REGISTRAR(ArchAssemblyDispRepPlan, AecDbDispRepWindowAssemblyPlan, 26, 107)
TUNDREL_REGISTRAR(ArchAssemblyDispRepPlan50, ArchAssemblyDispRepPlan, 22, 105)
TUNDREL_REGISTRAR(ArchAssemblyDispRepPlan100, ArchAssemblyDispRepPlan, 24, 106)
TUNDREL_REGISTRAR(ArchAssemblyDispRepPlan200, ArchAssemblyDispRepPlan, 58124, 58125)
TUNDREL_REGISTRAR(ArchOpLabelDispProps, AecDbDispProps, 21, 22)
TUNDREL_REGISTRAR(ArchWinLabelDispProps100, ArchOpLabelDispProps, 23, 24)
TUNDREL_REGISTRAR(ArchWinLabelDispProps200, ArchOpLabelDispProps, 58114, 58115)
TUNDREL_REGISTRAR(ArchWinLabelDispProps50, ArchOpLabelDispProps, 25, 26)
TUNDREL_REGISTRAR(ArchDoorLabelDispProps100, ArchOpLabelDispProps, 27, 28)
TUNDREL_REGISTRAR(ArchDoorLabelDispProps200, ArchOpLabelDispProps, 58116, 58117)
TUNDREL_REGISTRAR(ArchDoorLabelDispProps50, ArchOpLabelDispProps, 29, 30)
TUNDREL_REGISTRAR(ArchAssemblyLabelDispProps100, ArchOpLabelDispProps, 56, 104)
TUNDREL_REGISTRAR(ArchAssemblyLabelDispProps200, ArchOpLabelDispProps, 58118, 58119)
TUNDREL_REGISTRAR(ArchAssemblyLabelDispProps50, ArchOpLabelDispProps, 20, 103)
TUNDREL_REGISTRAR(TundrelQuery, AecQuery, -1, -1)
TUNDREL_REGISTRAR(ArchWindowInsertDispProps, AecDbDispProps, 45, 46)
TUNDREL_REGISTRAR(ArchWindowInsertDispRep, AecDbDispRepWindowPlan, 43, 44)
TUNDREL_REGISTRAR(ArchFormelnDispProps, AecDbDispProps, 46, 47)
TUNDREL_REGISTRAR(ArchFormelnDispRep, AecDbDispRepWindowPlan, 44, 48)
TUNDREL_REGISTRAR(ArchFormelnAssemblyDispRep, AecDbDispRepWindowAssemblyPlan, 44, 48)
TUNDREL_REGISTRAR(ArchPosOpObj, AecDbObject, 54, 101)
TUNDREL_REGISTRAR(ArchPosNrObj, AecDbObject, 55, 102)

#undef TUNDREL_REGISTRAR

// The views in the order of unloading: each kind's scales 1:50, 1:100, 1:200, then the five
// installation and formula representations.
std::vector<AcRxClass*> viewsInUnloadOrder() {
    // Must name the same 14 classes as tundrelViewClasses, only in another order. A class added
    // there but not here would stay registered as a view after unRegisterViews.
    return {ArchDoorDispRepPlan50::desc(),      ArchDoorDispRepPlan100::desc(),     ArchDoorDispRepPlan200::desc(),
            ArchWindowDispRepPlan50::desc(),    ArchWindowDispRepPlan100::desc(),   ArchWindowDispRepPlan200::desc(),
            ArchAssemblyDispRepPlan50::desc(),  ArchAssemblyDispRepPlan100::desc(), ArchAssemblyDispRepPlan200::desc(),
            ArchWindowInsertDispRep::desc(),    ArchDoorInsertDispRep::desc(),      ArchAssemblyInsertDispRep::desc(),
            ArchFormelnDispRep::desc(),         ArchFormelnAssemblyDispRep::desc()};
}

// Gives every representation of the kind's classes that the drawing defines its default display
// properties when it has none.
void provideDefaultDisplayProps(AcDbDatabase* db, AcRxClass* objectClass, const std::vector<AcRxClass*>& repClasses) {
    AcDbObjectIdArray ids;
    CollectRepsByClass(db, objectClass, repClasses, ids);
    for (int i = 0; i < ids.length(); ++i) {
        // Opened for reading only and closed at the end of each pass. A representation that cannot
        // be opened is passed over, and the remaining ones still get their properties.
        AcDbObjectPointer<AecDbDispRep> rep(ids[i], AcDb::kForRead);
        if (rep.openStatus() != Acad::eOk) continue;
        // Properties made here come back open: they are closed again at once.
        tundrel::heldOpen(EnsureDefaultDisplayProps(db, rep));
    }
}

// Makes the product dictionary when it is missing.
void ensurePlvxDict(AcDbDatabase* db, const ACHAR* name) {
    // The first call, with false, only looks; the second, with true, runs only when the first
    // finds nothing. The holder in the condition is gone before the second call begins, so the two
    // never overlap.
    if (!tundrel::heldOpen(getPlvxDict(name, false, db))) tundrel::heldOpen(getPlvxDict(name, true, db));
}

}  // namespace

TundrelDBXApp::TundrelDBXApp(HINSTANCE instance, AFX_EXTENSION_MODULE* extensionModule)
    : AecAppDbx(kAppName, instance, extensionModule, L"") {}

TundrelDBXApp::~TundrelDBXApp() = default;

TundrelDBXApp* TundrelDBXApp::getApp() { return g_app; }

const ACHAR* getAppName() { return kAppName; }

CString tundrelText(unsigned int number) { return AecRmCString(number, getAppName()); }

// registerViews walks this list from front to back. Keep its members in step with
// viewsInUnloadOrder.
std::vector<AcRxClass*> tundrelViewClasses() {
    return {ArchDoorDispRepPlan100::desc(),     ArchDoorDispRepPlan200::desc(),     ArchDoorDispRepPlan50::desc(),
            ArchWindowDispRepPlan100::desc(),   ArchWindowDispRepPlan200::desc(),   ArchWindowDispRepPlan50::desc(),
            ArchAssemblyDispRepPlan100::desc(), ArchAssemblyDispRepPlan200::desc(), ArchAssemblyDispRepPlan50::desc(),
            ArchWindowInsertDispRep::desc(),    ArchDoorInsertDispRep::desc(),      ArchAssemblyInsertDispRep::desc(),
            ArchFormelnDispRep::desc(),         ArchFormelnAssemblyDispRep::desc()};
}

// Works in a fixed order: first the class tree, then the tables that refer to classes, then the
// module-wide objects, and last the base's own start, whose answer is returned. exitApp undoes
// these steps.
AcRx::AppRetCode TundrelDBXApp::initApp() {
    // Declares that the module can work with several open drawings; without it the host treats the
    // application as one for a single document.
    acrxDynamicLinker->registerAppMDIAware(appId());
    // This module's own copy of the error log; the module reads no product settings, so the log
    // stays in C:.
    PDB_TraceInit(kAppName, L"" __DATE__, L"");
    // This class is not in the class index above, so it is initialised by hand here and removed by
    // hand in exitApp. It has to come before the hierarchy is built, or it would be left out of
    // it.
    AecStreamGrips::rxInit();
    acrxBuildClassHierarchy();
    // The first argument is the kind: 0 for windows, 1 for doors, 2 for window assemblies. The
    // scales follow as 1:50, 1:100, 1:200. The desc functions themselves are passed, not their
    // results.
    setLabelRepClasses(0, &ArchWindowDispRepPlan50::desc, &ArchWindowDispRepPlan100::desc, &ArchWindowDispRepPlan200::desc);
    setLabelRepClasses(1, &ArchDoorDispRepPlan50::desc, &ArchDoorDispRepPlan100::desc, &ArchDoorDispRepPlan200::desc);
    setLabelRepClasses(2, &ArchAssemblyDispRepPlan50::desc, &ArchAssemblyDispRepPlan100::desc,
                       &ArchAssemblyDispRepPlan200::desc);
    TundrelModuleObjects& objects = tundrelObjects();
    objects.editorReactor = new ArchPosEdReaktor();
    objects.numberingMessages = new ArchMsgObject();
    objects.labelMessages = new BdpMsgObject();
    // Without an editor the reactor is still made but attached nowhere; exitApp makes the same
    // test before removing it and deletes it in either case.
    if (AcEditor* editor = acedEditor) editor->addReactor(objects.editorReactor);
    objects.notification = new ArchNotification();
    return AecAppDbx::initApp();
}

// First cuts every link through which the module's objects could still be called, then deletes
// them, and only then lets the base shut down.
AcRx::AppRetCode TundrelDBXApp::exitApp() {
    deleteAcRxClass(AecStreamGrips::desc());
    TundrelModuleObjects& objects = tundrelObjects();
    // The editor keeps a plain pointer to the reactor, so it has to be removed before the delete
    // below. The null test covers an exit without a completed initApp.
    if (AcEditor* editor = acedEditor; editor != nullptr && objects.editorReactor != nullptr)
        editor->removeReactor(objects.editorReactor);
    // Detached from every drawing and from the notification service before they are deleted, so
    // that no append or notification reaches them after unload.
    for (AecMsgObject* object : {static_cast<AecMsgObject*>(objects.numberingMessages),
                                 static_cast<AecMsgObject*>(objects.labelMessages)})
        if (object != nullptr) objects.attachments.detachEverywhere(object);
    if (objects.notification != nullptr) AecNotificationService::instance()->removeReactor(objects.notification);
    // The pointers live in a static structure that outlasts this call. Setting each to null after
    // its delete keeps a later reader from a dangling address and makes a repeated exit harmless.
    delete objects.numberingMessages;
    objects.numberingMessages = nullptr;
    delete objects.labelMessages;
    objects.labelMessages = nullptr;
    delete objects.editorReactor;
    objects.editorReactor = nullptr;
    delete objects.notification;
    objects.notification = nullptr;
    return AecAppDbx::exitApp();
}

// Prepares the working drawing: display properties, label caches, application names, then position
// numbering. Having no working drawing counts as success, since there is nothing to set up.
Acad::ErrorStatus TundrelDBXApp::initDwg() {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return Acad::eOk;
    // The three calls together cover the 14 registered views: four for doors, five for windows and
    // five for assemblies. Doors have no formula representation. A new view must also be added to
    // the list of its kind.
    provideDefaultDisplayProps(db, AecDbDoor::desc(),
                               {ArchDoorDispRepPlan50::desc(), ArchDoorDispRepPlan100::desc(),
                                ArchDoorDispRepPlan200::desc(), ArchDoorInsertDispRep::desc()});
    provideDefaultDisplayProps(db, AecDbWindow::desc(),
                               {ArchWindowDispRepPlan50::desc(), ArchWindowDispRepPlan100::desc(),
                                ArchWindowDispRepPlan200::desc(), ArchWindowInsertDispRep::desc(),
                                ArchFormelnDispRep::desc()});
    provideDefaultDisplayProps(db, AecDbWindowAssembly::desc(),
                               {ArchAssemblyDispRepPlan50::desc(), ArchAssemblyDispRepPlan100::desc(),
                                ArchAssemblyDispRepPlan200::desc(), ArchAssemblyInsertDispRep::desc(),
                                ArchFormelnAssemblyDispRep::desc()});
    ResetLabelCaches(false);
    // Extended data can be attached only under an application name registered in the drawing. The
    // results are not checked, so a name that is already there does not stop the set-up.
    for (const ACHAR* name : {L"ARCH_OFFS_100", L"ARCH_OFFS_200", L"ARCH_OFFS_50"}) acdbRegApp(name);
    PosNrSettings settings;
    const bool numberingSet = getPosNrSettings(db, settings);
    // Cached even when getPosNrSettings answers false; the cache then holds the settings as that
    // call left them.
    setCachedPosNrSettings(db, settings);
    if (numberingSet) {
        // The last argument selects the kind, true for doors and false for windows, so each can be
        // switched on alone.
        if (settings.doorsOn) modifyAppendReactor(db, true, true);
        if (settings.windowsOn) modifyAppendReactor(db, true, false);
        // What both kinds share is done once. With only windowsOn set, one append reactor is
        // requested, both dictionaries are ensured and addNotification runs a single time.
        if (settings.doorsOn || settings.windowsOn) {
            ensurePlvxDict(db, L"POS_NR_DICT");
            ensurePlvxDict(db, L"POS_OP_DICT");
            addNotification();
        }
        // Asks the user to check the door settings when doors are numbered, the handedness is 0
        // and the door property is not text. The box is modal, so initDwg does not return until it
        // is dismissed.
        if (settings.doorsOn && settings.doorHandedness == 0 && !settings.doorPropertyIsText)
            MessageBoxW(nullptr,
                        L"Bitte überprüfen Sie die Einstellungen für die automatische Ermittlung der "
                        L"Positionsnummer bei Türen mit dem Befehl \"ArchPosSettings\"",
                        kAppName, MB_OK);
    }
    return Acad::eOk;
}

Acad::ErrorStatus TundrelDBXApp::saveDwg() {
    ResetLabelCaches(true);
    return Acad::eOk;
}

void TundrelDBXApp::getRegistryInfo(CString& section, int& loadReasons) {
    section = L"Holdrak";
    loadReasons = 9;
}

// Appends to the list and leaves in place whatever the caller has already put there.
void TundrelDBXApp::getRequiredModules(std::vector<CString>& modules) {
    for (const ACHAR* name : {L"AecBase60", L"AecArchBase60", L"AecScheduleData60", L"AecModeler60"})
        modules.emplace_back(name);
}

// The flag is set only when the base succeeds, so a failed registration is tried again on the next
// call, while a call after a success skips the base and returns eOk.
Acad::ErrorStatus TundrelDBXApp::registerServices() {
    Acad::ErrorStatus result = Acad::eOk;
    if (!m_servicesRegistered) {
        result = AecAppDbx::registerServices();
        if (result == Acad::eOk) m_servicesRegistered = true;
    }
    if (AecQueryRegistry* registry = AecQueryRegistry::instance()) registry->addQueryClass(TundrelQuery::desc());
    return result;
}

// Does nothing unless registerServices succeeded before. The flag is cleared whatever the base
// answers, so a second call returns eOk at once and a later registerServices reaches the base
// again.
Acad::ErrorStatus TundrelDBXApp::unRegisterServices() {
    if (!m_servicesRegistered) return Acad::eOk;
    const Acad::ErrorStatus result = AecAppDbx::unRegisterServices();
    m_servicesRegistered = false;
    return result;
}

Acad::ErrorStatus TundrelDBXApp::registerViews() {
    for (AcRxClass* view : tundrelViewClasses()) aecRegisterView(view, false);
    return Acad::eOk;
}

Acad::ErrorStatus TundrelDBXApp::unRegisterViews() {
    for (AcRxClass* view : viewsInUnloadOrder()) aecUnRegisterView(view);
    return Acad::eOk;
}

// The instance is stored before the framework handles the attach and cleared only after it has
// handled the detach. The framework's answer is returned, and FALSE on attach makes Windows refuse
// to load the library.
extern "C" TUNDRELDBX_EXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) g_instance = instance;
    const BOOL ok = aecModuleMain(instance, reason, g_extensionModule, g_app);
    if (reason == DLL_PROCESS_DETACH) g_instance = nullptr;
    return ok;
}

// The host calls this for each of its load, unload and drawing messages; the framework receives
// them together with the application object.
extern "C" TUNDRELDBX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId) {
    return aecModuleEntryPoint(g_app, message, appId);
}
