// A test module on the AEC framework: an AecAppArx that requires "AecBase60", "AecArchBase60"
// and the test module AecTestDep, registers two classes (the child's registrar made first), a
// view and two commands, and reports every framework call on the command line.
//
// Built a second time as AecTestBroken.arx (AEC_TEST_BROKEN), which requires a module that does
// not exist.
//
// Commands: AecTest_Hello (number 1) prints its name; AecTest_ByNumber (number 2) runs command 1
// by number, then asks for number 99 and prints the status; AecTest_Listen (number 3) registers
// a message object for the appends of spaces and multi-view block references of the working
// drawing, which prints "[listener] CLASS" for each.
#include "AecApp.h"
#include "AecDbMvBlock.h"
#include "AecDbSpace.h"
#include "AecDisplay.h"
#include "AecMsgManager.h"
#include "AecNotification.h"
#include "AcDbHostApplicationServices.h"
#include "AecUiCmd.h"
#include "AcEditorReactor.h"
#include "AcEditor.h"
#include "acedprint.h"
#include "rxdlinker.h"

// Reports on the command line what the framework does with a module, so that tests can read the
// order of calls from the output. The host enters through acrxEntryPoint, which creates the
// application object on the first init message and passes messages on to aecAppDispatch. The
// application's overrides print a line and mostly hand over to AecAppArx or register something.
// The commands, the listener and the two reactors print as well, each with its own prefix. The
// view classes have no behaviour of their own and serve to show registration.
class AecTestAppRep : public AecDbDispRep {
public:
    ACRX_DECLARE_MEMBERS(AecTestAppRep);
};
class AecTestAppRepChild : public AecTestAppRep {
public:
    ACRX_DECLARE_MEMBERS(AecTestAppRepChild);
};

ACRX_DXF_DEFINE_MEMBERS(AecTestAppRep, AecDbDispRep, 0, 0, 0, AEC_TEST_APP_REP, AecTestApp)
ACRX_DXF_DEFINE_MEMBERS(AecTestAppRepChild, AecTestAppRep, 0, 0, 0, AEC_TEST_APP_REP_CHILD, AecTestApp)

namespace {

// The line is printed before rxInit, so the output shows the order in which the framework runs the
// registrars.
void initChild() {
    acutPrintf(L"\n[AecTestApp] register AecTestAppRepChild");
    AecTestAppRepChild::rxInit();
}
void initParent() {
    acutPrintf(L"\n[AecTestApp] register AecTestAppRep");
    AecTestAppRep::rxInit();
}

// Objects in one source file are constructed from top to bottom, so the child is announced before
// its parent. ARX needs a parent class initialized before its child, and the parent's name is
// given here to go by.
AecClassRegistrar childRegistrar(L"AecTestAppRepChild", L"AecTestAppRep", initChild, AecTestAppRepChild::desc,
                                 nullptr, 1, 2);
AecClassRegistrar parentRegistrar(L"AecTestAppRep", L"AecDbDispRep", initParent, AecTestAppRep::desc, nullptr, -1, -1);

class TestCommands : public AecUiCmd {
public:
    Acad::ErrorStatus registerCommands() override {
        addCommand(L"AecTest_Hello", 1, hello, ACRX_CMD_MODAL);
        addCommand(L"AecTest_ByNumber", 2, byNumber, ACRX_CMD_USEPICKSET);
        return addCommand(L"AecTest_Listen", 3, listen, ACRX_CMD_MODAL);
    }
    // Asks for text 1 of two modules, which shows that the module name and not only the number
    // chooses the text.
    static void hello() {
        acutPrintf(L"\n[AecTestApp] hello");
        acutPrintf(L"\n[AecTestApp] text 1 \"%s\", AecTestDep text 1 \"%s\"",
                   static_cast<const ACHAR*>(AecRmCString(1, L"AecTestApp")),
                   static_cast<const ACHAR*>(AecRmCString(1, L"AecTestDep")));
    }
    static void byNumber();
    static void listen();
};

class Listener : public AecMsgObject {
public:
    // isA() gives the object's runtime class, so one listener can serve several classes and still
    // tell them apart.
    void objectAppended(AcDbObject* object) override { acutPrintf(L"\n[listener] %s", object->isA()->name()); }
};
// listen hands out the address of this object, so it has to outlive the command that registers it.
Listener listener;

class Reactor : public AcEditorReactor {
public:
    void commandEnded(const ACHAR* cmd) override { acutPrintf(L"\n[reactor] commandEnded %s", cmd); }
};

// Tells each notification posted.
class Notified : public AecNotificationReactor {
public:
    void notification(AcDbDatabase*, const ACHAR* name) override { acutPrintf(L"\n[notification] %s", name); }
};
Notified notified;

class AecTestApp : public AecAppArx {
public:
    explicit AecTestApp(HINSTANCE instance) : AecAppArx(L"AecTestApp", instance, nullptr, L"") {}
    AcRx::AppRetCode initApp() override {
        acutPrintf(L"\n[AecTestApp] initApp");
        return AecAppArx::initApp();
    }
    AcRx::AppRetCode exitApp() override {
        acutPrintf(L"\n[AecTestApp] exitApp");
        return AecAppArx::exitApp();
    }
    // The base runs first because its status is part of the printed line.
    Acad::ErrorStatus initDwg() override {
        const Acad::ErrorStatus es = AecAppArx::initDwg();
        acutPrintf(L"\n[AecTestApp] initDwg %d", static_cast<int>(es));
        return es;
    }
    Acad::ErrorStatus saveDwg() override {
        acutPrintf(L"\n[AecTestApp] saveDwg");
        return Acad::eOk;
    }
    void getRegistryInfo(CString& section, int& loadReasons) override {
        section = L"Holdrak\\Test";
        loadReasons = 12;
    }
    void getRequiredModules(std::vector<CString>& modules) override {
        modules.emplace_back(L"AecBase60");
        modules.emplace_back(L"AecArchBase60");
#ifdef AEC_TEST_BROKEN
        // The module does not exist, so this build shows what happens when a requirement cannot be
        // met.
        modules.emplace_back(L"AecNoSuchModule");
#else
        modules.emplace_back(L"AecTestDep");
#endif
    }
    Acad::ErrorStatus registerServices() override {
        acutPrintf(L"\n[AecTestApp] registerServices");
        return aecStartModuleServices(L"AecBase60", this);
    }
    Acad::ErrorStatus registerViews() override {
        acutPrintf(L"\n[AecTestApp] registerViews");
        // Only the child is registered as a view; the parent is there as its base class.
        return aecRegisterView(AecTestAppRepChild::desc());
    }
    Acad::ErrorStatus initRegistryInfo() override {
        // Files the text library under the language's name, and the next line chooses that
        // language.
        profile()->setString(L"Language\\English", appName(), L"AecTestAppEnu.dll");
        profile()->setString(L"Language", L"CurrentLanguage", L"English");
        return Acad::eOk;
    }
    // The application keeps the object in commandObjects(), where byNumber finds it again.
    Acad::ErrorStatus registerCommandObjects() override { return registerCmdObj(new TestCommands); }
};

// Null means that no application object exists, which acrxEntryPoint uses to create just one.
AecTestApp* app = nullptr;  // NOLINT
Reactor* reactor = nullptr;

void TestCommands::byNumber() {
    // TestCommands is the one command object registered, so it is at the front. Number 1 runs
    // hello; number 99 is not registered, and its status is printed to show how that is answered.
    AecUiCmd* commands = ::app->commandObjects().front().get();
    commands->runCommand(1);
    acutPrintf(L"\n[AecTestApp] number 99: %d", static_cast<int>(commands->runCommand(99)));
}

void TestCommands::listen() {
    // Registration is per database, so only appends to the drawing that is current at this moment
    // are heard.
    AecMsgManager* manager = AecMsgManager::forDatabase(acdbHostApplicationServices()->workingDatabase());
    if (manager == nullptr) return;
    manager->addObjectAppended(AecDbSpace::desc(), &listener);
    manager->addObjectAppended(AecDbMvBlockRef::desc(), &listener);
}

}  // namespace

// The host looks the function up by name, so it needs C linkage and must be visible outside the
// module.
extern "C" __attribute__((visibility("default"))) AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId) {
    if (message == AcRx::kInitAppMsg && app == nullptr) {
        app = new AecTestApp(static_cast<HINSTANCE>(appId));
        reactor = new Reactor;
        // Both reactors are added before the dispatch below, so they can already hear what happens
        // during initApp.
        acedEditor->addReactor(reactor);
        AecNotificationService::instance()->addReactor(&notified);
        // An ARX module is locked in memory by default; this lets it be unloaded.
        acrxDynamicLinker->unlockApplication(appId);
    }
    const AcRx::AppRetCode rc = aecAppDispatch(app, message, appId);
    // The clean-up follows the dispatch, which still uses app. It also runs after a failed init.
    // The reactors are taken off before reactor is deleted, or the editor would keep a pointer to
    // a dead object; notified is static and only needs removing.
    if (message == AcRx::kUnloadAppMsg || (message == AcRx::kInitAppMsg && rc != AcRx::kRetOK)) {
        acedEditor->removeReactor(reactor);
        AecNotificationService::instance()->removeReactor(&notified);
        delete reactor;
        delete app;
        app = nullptr;
    }
    return rc;
}
