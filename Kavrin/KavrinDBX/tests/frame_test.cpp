// The frame of KavraxDBX as the host loads it: the class registration, the modules it needs,
// the per-drawing set-up, its registry values, the run-time object and the calls into the
// spaces application by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "AcDbRegAppTable.h"
#include "KavrinCommon18.h"
#include "KavrinDbxApp.h"
#include "QuorvelReactors.h"
#include "QuorvelSpace.h"
#include "QuorvelSpaceGroup.h"
#include "QuorvelSpacePrefs.h"
#include "ArchCRaumEditorReact.h"
#include "ZubSpacesApp.h"
#include "kavrax_fixture.h"
#include "libloaderapi.h"
#include "rxclass.h"
#include "rxdict.h"
#include "winreg.h"
#include "arch_fixtures.h"

namespace {

using kavraxtest::WorkingDrawing;

// The class names are collected in the order the iterator yields them and compared as a whole. The
// expected order is not alphabetical, and a missing, extra or moved class makes the test fail.
TEST(KavraxFrame, RegistersItsClassesInOrder) {
    const std::vector<std::wstring> expected = {
        L"QuorvelScaleReact", L"QuorvelPolyReact",   L"QuorvelWallReact", L"QuorvelSpaceReact",
        L"QuorvelBlockReact", L"QuorvelSpaceGraphicsReact", L"QuorvelSpacePrefs", L"QuorvelSpaceSketch",
        L"QuorvelSpaceBase",  L"QuorvelSpace",       L"QuorvelSpaceGroup"};
    std::vector<std::wstring> registered;
    AcRxDictionaryIterator* it = acrxClassDictionary->newIterator(AcRx::kDictSorted);
    for (; !it->done(); it->next()) {
        const std::wstring name = it->key();
        // The dictionary also contains the classes of the host and of other modules, so names
        // without this prefix are passed over.
        if (name.rfind(L"Quorvel", 0) == 0) registered.push_back(name);
    }
    // newIterator hands the iterator over to the caller, who has to delete it.
    delete it;
    EXPECT_EQ(registered, expected);

    AcRxClass* prefs = acrxFindClass(L"QuorvelSpacePrefs");
    ASSERT_NE(prefs, nullptr);
    EXPECT_STREQ(prefs->dxfName(), L"ARCH_SPACEPREFS");
    int maintenance = 0;
    // The call returns the main version and fills in the maintenance version through its reference
    // argument.
    EXPECT_EQ(prefs->getClassVersion(maintenance), 29);
    EXPECT_EQ(maintenance, 6);
    EXPECT_STREQ(acrxFindClass(L"QuorvelSpace")->dxfName(), L"ARCH_SPACE");
    EXPECT_STREQ(acrxFindClass(L"QuorvelSpaceSketch")->dxfName(), L"ARCH_SPACE_SKETCH");
    EXPECT_STREQ(acrxFindClass(L"QuorvelSpaceGroup")->dxfName(), L"ARCH_SPACEGROUP");
    // These names lack the prefix used for the filter above, so they are looked up one by one.
    for (const wchar_t* framework : {L"KavrinDbxApp", L"ArchFmDataQuery", L"ArchDbDispRepMvRef50"})
        EXPECT_NE(acrxFindClass(framework), nullptr) << framework;
}

TEST(KavraxFrame, RequiredModulesAndPeersAreLoaded) {
    for (const wchar_t* module : {L"WessicDBX.dbx", L"MelvorDBX.dbx", L"Dorvan18.dbx", L"KavrinCommon18.dbx"})
        EXPECT_EQ(KavrinIsAppLoaded(module), 1) << module;
}

// The views are compared by class pointer, so the class found by name must be the very object that
// was registered, not just one of the same name.
TEST(KavraxFrame, ServicesAndStampViewsAreRegistered) {
    EXPECT_GE(aecModuleServiceStarts(L"AecBase60"), 1);
    EXPECT_GE(aecModuleServiceStarts(L"AecArchBase60"), 1);
    const std::vector<AcRxClass*> views = aecRegisteredViews();
    for (const wchar_t* view : {L"ArchDbDispRepMvRef50", L"ArchDbDispRepMvRef100", L"ArchDbDispRepMvRef200"})
        EXPECT_NE(std::find(views.begin(), views.end(), acrxFindClass(view)), views.end()) << view;
}

TEST(KavraxFrame, LanguageValuesFallBackToEnglishForAnEmptyStoredLanguage) {
    KavrinDbxApp* app = KavrinDbxApp::getApp();
    ASSERT_NE(app, nullptr);
    ASSERT_NE(app->profile(), nullptr);
    // The stored language is emptied first. Otherwise a value left by the set-up at load time
    // could already satisfy the check.
    app->profile()->setString(L"Language", L"CurrentLanguage", L"");
    // Running the initialisation again fills in the empty language and enters the module names for
    // both German and English, whichever is current.
    app->initRegistryInfo();
    EXPECT_STREQ(app->profile()->getString(L"Language", L"CurrentLanguage").GetString(), L"English");
    EXPECT_STREQ(app->profile()->getString(L"Language\\German", L"KavraxDBX").GetString(), L"KavraxDeu.dll");
    EXPECT_STREQ(app->profile()->getString(L"Language\\English", L"KavraxDBX").GetString(), L"KavraxEnu.dll");
}

using DrawingSetUp = WorkingDrawing;

TEST_F(DrawingSetUp, EveryDrawingGetsTheRegisteredApplication) {
    // The set-up runs twice because the same drawing may pass through it again; the second run
    // must neither fail nor lose the entry.
    for (int run = 0; run < 2; ++run) initSpacesDwg(db.get());
    AcDbRegAppTable* table = nullptr;
    ASSERT_EQ(db->getRegAppTable(table, AcDb::kForRead), Acad::eOk);
    EXPECT_TRUE(table->has(L"KAV_RIN"));
    // An opened table has to be closed again, or a later attempt to open it for writing would
    // fail.
    table->close();
}

// Plays through what happens after a file is read: the ids collected by the run-time object move
// into the drawing's registries, the room counter goes up, and both objects are queued and worked
// off.
TEST_F(DrawingSetUp, RoomsAndNodesReadFromFileAreRegisteredGivenReactorsAndQueued) {
    ASSERT_EQ(CZubAecSpacesApp::initStandardDictEntries(db.get()), 1);
    // Initialises the object and gives back its id. The object is closed here so that the code
    // under test can open it itself.
    const auto make = [](QuorvelSpaceBase* object) {
        EXPECT_EQ(object->Initialisierung(L""), 1);
        const AcDbObjectId id = object->objectId();
        object->close();
        return id;
    };
    const AcDbObjectId room = make(new QuorvelSpace()), node = make(new QuorvelSpaceGroup());
    // As after reading: registries empty, the ids collected by the run-time object.
    QuorvelSpacePrefs::setIdArrayRoom(AcDbObjectIdArray(), db.get());
    QuorvelSpacePrefs::setIdArrayHier(AcDbObjectIdArray(), db.get());
    CZubAecSpacesApp& app = GetAppFromDbx();
    app.idsRoomsRead.append(room);
    app.idsHierarchiesRead.append(node);

    // Asking with 0 reads the counter without advancing it, which is why one room gives exactly
    // next + 1 below.
    const int next = QuorvelSpacePrefs::RoomNumber(0, db.get());
    // The recorder has to exist before the call. The queue is empty again afterwards, so its
    // content can be seen only in the states recorded meanwhile.
    kavraxtest::QueueRecorder recorder(db.get());
    // A drawing read from DXF is set up as one opened from file.
    ArchCRaumEditorReact().dxfInComplete(db.get());
    EXPECT_TRUE(app.idsRoomsRead.isEmpty());
    EXPECT_TRUE(app.idsHierarchiesRead.isEmpty());
    EXPECT_TRUE(QuorvelSpacePrefs::getIdArrayRoom(db.get()).contains(room));
    EXPECT_TRUE(QuorvelSpacePrefs::getIdArrayHier(db.get()).contains(node));
    EXPECT_EQ(QuorvelSpacePrefs::RoomNumber(0, db.get()), next + 1) << "the counter advances once per room";
    // The room is queued with 0x808, that is 0x800 and 0x8 together, and the node with 0x8 alone.
    // The comparison also fixes the order, the room first.
    const kavraxtest::Entries queued{{room, 0x808}, {node, 0x8}};
    EXPECT_NE(std::find(recorder.states.begin(), recorder.states.end(), queued), recorder.states.end());
    EXPECT_TRUE(kavraxtest::queueOf(db.get()).empty()) << "and the engine worked the queue off";

    QuorvelSpace* opened = nullptr;
    ASSERT_EQ(acdbOpenObject(opened, room, AcDb::kForRead), Acad::eOk);
    const AcDbVoidPtrArray* reactors = opened->reactors();  // the object's own list
    int graphics = 0;
    for (int i = 0; reactors && i < reactors->length(); ++i) {
        // A persistent reactor is stored in this array as an object id, not as a pointer to an
        // object. It must be skipped before the cast, which would otherwise read through an
        // invalid address.
        if (acdbIsPersistentReactor((*reactors)[i])) continue;
        graphics += QuorvelSpaceGraphicsReact::cast(static_cast<AcRxObject*>((*reactors)[i])) != nullptr ? 1 : 0;
    }
    opened->close();
    EXPECT_EQ(graphics, 1) << "one graphics reactor, the earlier one taken off";
}

TEST(KavraxRunTime, TextsByNumberWithoutTheSpacesApplication) {
    // The texts below are the built-in ones, so no spaces application may be attached. Numbers
    // without a built-in text, such as 35, give an empty string and not null.
    ASSERT_EQ(GetAppFromDbx().bKavraxAttached, 0);
    struct Case {
        UINT number;
        const wchar_t* text;
    } cases[] = {{31, L"ARCH_DISP_REP_MV_REF_PLAN"}, {32, L"ARCH_DISP_REP_MV_REF_PLAN_50"},
                 {34, L"ARCH_DISP_REP_MV_REF_PLAN_200"}, {35, L""}, {5206, L""}};
    for (const Case& c : cases) EXPECT_STREQ(KavrinGetMessage(c.number), c.text) << c.number;
}

TEST(KavraxRunTime, TheFmModuleIsFoundOnceAndStaysFound) {
    // This holds just as long as nothing in the process has found the module before, because the
    // finding is never taken back in this test.
    EXPECT_EQ(IsFM_Modul(), 0);
    CheckFM_Module(L"C:\\NoSuchFolder");
    EXPECT_EQ(IsFM_Modul(), 0);
    std::filesystem::create_directories(kavraxtest::tempFolder() / "c" / "Fm");
    // The temporary stream closes the file at the end of the statement, so it is there for the
    // check. One byte is enough, as the search goes by the file and not by its content.
    std::ofstream(kavraxtest::tempFolder() / "c" / "Fm" / "KavrinDb.exe") << "x";
    CheckFM_Module(L"C:\\Fm");
    EXPECT_EQ(IsFM_Modul(), 1);
    CheckFM_Module(L"C:\\NoSuchFolder");
    EXPECT_EQ(IsFM_Modul(), 1);
}

// Attaches a module as the spaces application for the test's time.
class Attached {
public:
    // The reference app is initialised before this body runs, although it is declared further down
    // in the class.
    explicit Attached(HMODULE module) {
        app.bKavraxAttached = 1;
        app.hKavrax = module;
    }
    // Detaches even when an assertion leaves the scope early, so later tests find the application
    // unattached.
    ~Attached() {
        app.bKavraxAttached = 0;
        app.hKavrax = nullptr;
    }
    CZubAecSpacesApp& app = GetAppFromDbx();
};

// Goes through the cases of the call by name: unattached gives 1, attached without a handle or
// with a module lacking the function gives 0, and a module that has it is really called.
TEST(KavraxRunTime, TraceableEvaluationThroughTheSpacesApplication) {
    CZubAecSpacesApp& app = GetAppFromDbx();
    EXPECT_EQ(app.FlaecheNachvoll(), 1) << "without the spaces application";
    {
        Attached attached(nullptr);
        EXPECT_EQ(app.FlaecheNachvoll(), 0) << "attached without a handle";
    }
    {
        // GetModuleHandleW adds no reference to the module, so there is nothing to free here,
        // unlike with LoadLibraryW below.
        Attached attached(GetModuleHandleW(L"Dorvan18.dbx"));
        const std::string before = kavraxtest::kavraxLog();
        EXPECT_EQ(app.FlaecheNachvoll(), 0) << "a module without the evaluation";
        // The log is searched from its former end, so the missing function's name must come from
        // this call.
        EXPECT_NE(kavraxtest::kavraxLog().find("NachvollziehbareAuswertung", before.size()), std::string::npos);
    }
    // The test module works on the same run-time object from its own module.
    const std::wstring path = (arch::testing::programFolder() / "kavrax_modules").wstring() + L"/KavraxDbxTestApp.arx";
    HMODULE testApp = LoadLibraryW(path.c_str());
    ASSERT_NE(testApp, nullptr);
    {
        // The inner scope detaches the module before FreeLibrary runs; otherwise the application
        // would keep a handle to an unloaded module.
        Attached attached(testApp);
        // One part and an area of -1 are planted as stale values. Finding no parts and an area of
        // 0 afterwards proves that the called function reset them in the shared run-time object.
        app.partAreas.setLogicalLength(0);
        app.partAreas.append(1.0);
        app.dTraceableArea = -1.0;
        app.pEvaluatedRoom = nullptr;
        EXPECT_EQ(app.FlaecheNachvoll(), 1);
        EXPECT_EQ(app.partAreas.length(), 0) << "no room under evaluation: no parts";
        EXPECT_DOUBLE_EQ(app.dTraceableArea, 0.0);
    }
    FreeLibrary(testApp);
}

}  // namespace
