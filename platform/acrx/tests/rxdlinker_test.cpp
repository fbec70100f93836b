// The dynamic linker with real modules: the test applications log the messages they get to a
// file in the test's temporary folder (see modules/ArchRxTestApp.cpp).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "acrx/linker.h"
#include "arch_fixtures.h"
#include "libloaderapi.h"
#include "rxclass.h"
#include "rxdlinker.h"

namespace {

namespace fs = std::filesystem;

// Watches the linker from two sides: the modules write the messages they receive to a log in dir_,
// and the text the linker prints is gathered in printed_. The linker itself is shared by the whole
// process, so TearDown has to empty it for the next test.
class DynamicLinker : public ::testing::Test {
protected:
    void SetUp() override {
        // Lets the tests name modules without a folder.
        win::setModuleFolder(arch::testing::moduleFolder().string());
        ::setenv("ARCH_RXTEST_LOG", (dir_.path() / "messages.log").c_str(), 1);
        // The sink holds this fixture's address, so TearDown must take it out before the fixture
        // is destroyed.
        acrx::setMessageSink([this](std::wstring_view text) { printed_ += text; });
    }
    void TearDown() override {
        // Comes first because modules read their environment settings and may print while they
        // unload; the sink and the variables have to be in place until then.
        acrx::endSession();  // unloads whatever a test left loaded
        acrx::setMessageSink({});
        acrx::setOpenDrawings({});
        for (const char* name : {"ARCH_RXTEST_LOG", "ARCH_RXTEST_INIT_ArchRxTestApp",
                                 "ARCH_RXTEST_UNLOAD_ArchRxTestApp", "ARCH_RXTEST_LOAD_ArchRxTestApp"})
            ::unsetenv(name);
    }

    // Reads the whole log afresh. The modules close the file after each line, so nothing is left
    // in a buffer; a log not written yet gives an empty string.
    std::string messages() const {
        std::ifstream in(dir_.path() / "messages.log");
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    static AcRxDynamicLinker* linker() { return acrxDynamicLinker; }

    const arch::testing::TempFolder dir_{"acrx-linker"};
    std::wstring printed_;
};

TEST_F(DynamicLinker, LoadSendsInitThenLoadDrawingAndUnloadSendsUnload) {
    ASSERT_TRUE(linker()->loadModule(L"ArchRxTestApp.arx", true));
    // With no drawing visitor set, the linker acts as if one drawing were open, hence the single
    // loaddwg.
    EXPECT_EQ(messages(), "ArchRxTestApp init\nArchRxTestApp loaddwg\n");
    EXPECT_EQ(acrx::loadedApplications(), std::vector<std::wstring>{L"ArchRxTestApp.arx"});
    EXPECT_NE(acrxFindClass(L"ArchRxTestThing"), nullptr);

    // Loading again (any case) changes nothing.
    EXPECT_TRUE(linker()->loadModule(L"archrxtestapp.ARX", false));
    EXPECT_EQ(messages(), "ArchRxTestApp init\nArchRxTestApp loaddwg\n");

    // Works because the module unlocked itself during init; new applications start locked.
    EXPECT_TRUE(linker()->unloadModule(L"ARCHRXTESTAPP.arx"));
    EXPECT_EQ(messages(), "ArchRxTestApp init\nArchRxTestApp loaddwg\nArchRxTestApp unload\n");
    EXPECT_TRUE(acrx::loadedApplications().empty());
    EXPECT_EQ(acrxFindClass(L"ArchRxTestThing"), nullptr);
    // The record is gone, so the name is no longer found. As asCmd is left out, the failure prints
    // nothing, which the last check confirms.
    EXPECT_FALSE(linker()->unloadModule(L"ArchRxTestApp.arx"));
    EXPECT_EQ(printed_, L"");
}

TEST_F(DynamicLinker, LoadDrawingGoesToEachOpenDrawing) {
    // Stands for two open drawings: the visitor calls its argument once for each, so the
    // application gets loaddwg twice but init only once.
    acrx::setOpenDrawings([](const std::function<void()>& visit) {
        visit();
        visit();
    });
    ASSERT_TRUE(linker()->loadModule(L"ArchRxTestApp.arx", false));
    EXPECT_EQ(messages(), "ArchRxTestApp init\nArchRxTestApp loaddwg\nArchRxTestApp loaddwg\n");
}

TEST_F(DynamicLinker, LockedApplicationRefusesUnload) {
    ::setenv("ARCH_RXTEST_INIT_ArchRxTestApp", "lock", 1);
    ASSERT_TRUE(linker()->loadModule(L"ArchRxTestApp.arx", false));
    // A name without a dot is first compared with the full file names and then with the names
    // stripped of their extension.
    HMODULE appId = linker()->getModuleHandle(L"ArchRxTestApp");  // the extension may be left out
    ASSERT_NE(appId, nullptr);
    EXPECT_TRUE(linker()->isAppLocked(appId));
    EXPECT_TRUE(acrxApplicationIsLocked(L"ArchRxTestApp.arx"));
    EXPECT_FALSE(linker()->unloadModule(L"ArchRxTestApp.arx", true));
    EXPECT_NE(printed_.find(L"locked"), std::wstring::npos);
    // The lock is checked before any message is sent, so the application never learns of the
    // attempt.
    EXPECT_EQ(messages().find("unload"), std::string::npos);

    // The global functions work on the same linker. Unlocking and locking again leaves the
    // application locked, so the next unload must fail.
    EXPECT_TRUE(acrxUnlockApplication(appId));
    EXPECT_TRUE(acrxLockApplication(appId));
    EXPECT_FALSE(linker()->unloadModule(L"ArchRxTestApp.arx"));
    EXPECT_TRUE(linker()->unlockApplication(appId));
    EXPECT_TRUE(linker()->unloadModule(L"ArchRxTestApp.arx"));
    EXPECT_TRUE(acrx::loadedApplications().empty());
}

TEST_F(DynamicLinker, ApplicationRefusingUnloadStaysLoaded) {
    ::setenv("ARCH_RXTEST_UNLOAD_ArchRxTestApp", "error", 1);
    ASSERT_TRUE(linker()->loadModule(L"ArchRxTestApp.arx", false));
    // The answer kRetError makes the linker clear its unloading mark. If the mark stayed set, the
    // second attempt below would be turned down without asking the application.
    EXPECT_FALSE(linker()->unloadModule(L"ArchRxTestApp.arx"));
    EXPECT_EQ(acrx::loadedApplications().size(), 1u);
    EXPECT_TRUE(linker()->isAppMDIAware(L"ArchRxTestApp.arx"));
    ::unsetenv("ARCH_RXTEST_UNLOAD_ArchRxTestApp");
    EXPECT_TRUE(linker()->unloadModule(L"ArchRxTestApp.arx"));
    // The module is unmapped only because it deleted its class while unloading; a class left with
    // its pseudo-constructor there would keep it mapped.
    EXPECT_EQ(GetModuleHandleW(L"ArchRxTestApp.arx"), nullptr);
}

TEST_F(DynamicLinker, FailedInitialisationUnloadsTheModule) {
    // The expected texts come from different places: "initialisation failed" is loadModule's own
    // message, while "init refused" is the exception's text, printed where the entry point is
    // called.
    struct Case { const char* desc; const char* init; const wchar_t* printed; };
    const Case cases[] = {
        {"init answers kRetError", "error", L"initialisation failed"},
        {"init throws", "throw", L"init refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        // The log is only ever appended to, so the lines of the previous case have to go first.
        fs::remove(dir_.path() / "messages.log");
        printed_.clear();
        ::setenv("ARCH_RXTEST_INIT_ArchRxTestApp", c.init, 1);
        EXPECT_FALSE(linker()->loadModule(L"ArchRxTestApp.arx", true));
        // A failed init is followed by neither loaddwg nor unload: the linker drops the module
        // without telling it.
        EXPECT_EQ(messages(), "ArchRxTestApp init\n");
        EXPECT_TRUE(acrx::loadedApplications().empty());
        // The test module fails before it registers its class, so nothing in the dictionary holds
        // its code in memory.
        EXPECT_EQ(GetModuleHandleW(L"ArchRxTestApp.arx"), nullptr);
        EXPECT_NE(printed_.find(c.printed), std::wstring::npos) << printed_.c_str();
    }
}

TEST_F(DynamicLinker, ModulesThatAreNoApplications) {
    struct Case { const char* desc; const wchar_t* name; const wchar_t* printed; };
    const Case cases[] = {
        {"no such module", L"NoSuchModule.arx", L"not found"},
        {"no acrxEntryPoint", L"libplatwin.so", L"exports no acrxEntryPoint"},
        {"empty name", L"", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        printed_.clear();
        // Each name is tried twice, first without and then with printit, since the result must be
        // the same and only the printing may differ.
        EXPECT_FALSE(linker()->loadModule(c.name, false));
        EXPECT_EQ(printed_, L"");  // silent without printit
        EXPECT_FALSE(linker()->loadModule(c.name, true));
        EXPECT_NE(printed_.find(c.printed), std::wstring::npos) << printed_.c_str();
        EXPECT_TRUE(acrx::loadedApplications().empty());
    }
    // The address of a local variable matches no module handle, so it serves as an application id
    // the linker does not know.
    int unknown = 0;
    EXPECT_FALSE(linker()->unlockApplication(&unknown));
    EXPECT_FALSE(linker()->registerAppMDIAware(&unknown));
    EXPECT_FALSE(linker()->unloadModule(nullptr));
}

TEST_F(DynamicLinker, EndOfSessionReachesApplicationsInReverseLoadOrder) {
    // The application loads its peer while it initialises, so the peer is loaded first.
    ::setenv("ARCH_RXTEST_LOAD_ArchRxTestApp", "ArchRxTestPeer.dbx", 1);
    // The peer finishes loading inside the application's init. The linker then moves the
    // application behind it in the list, which gives the order checked next.
    ASSERT_TRUE(linker()->loadModule(L"ArchRxTestApp.arx", true));
    EXPECT_EQ(acrx::loadedApplications(),
              (std::vector<std::wstring>{L"ArchRxTestPeer.dbx", L"ArchRxTestApp.arx"}));
    AcArray<ACHAR*>* apps = acrxLoadedApps();
    ASSERT_EQ(apps->length(), 2);
    EXPECT_STREQ((*apps)[1], L"ArchRxTestApp.arx");
    // The caller owns the list and its strings: each string is freed with delete[], then the list
    // itself.
    for (ACHAR* name : *apps) delete[] name;
    delete apps;

    acrx::endSession();
    // The application is newest, so it comes before its peer in each closing round and can still
    // use the peer while it handles its own message. Every round reaches both modules before the
    // next one starts: prequit, unloaddwg, quit, unload.
    EXPECT_EQ(messages(),
              "ArchRxTestApp init\n"
              "ArchRxTestPeer init\nArchRxTestPeer loaddwg\n"
              "ArchRxTestApp loaddwg\n"
              "ArchRxTestApp prequit\nArchRxTestPeer prequit\n"
              "ArchRxTestApp unloaddwg\nArchRxTestPeer unloaddwg\n"
              "ArchRxTestApp quit\nArchRxTestPeer quit\n"
              "ArchRxTestApp unload\nArchRxTestPeer unload\n");
    EXPECT_TRUE(acrx::loadedApplications().empty());
}

// endSession looks neither at the lock nor at a refusal when it forgets an application; a refusal
// only decides that the module stays mapped.
TEST_F(DynamicLinker, EndOfSessionUnloadsLockedApplicationsButKeepsTheCodeOfRefusingOnes) {
    ::setenv("ARCH_RXTEST_INIT_ArchRxTestApp", "lock", 1);
    ::setenv("ARCH_RXTEST_UNLOAD_ArchRxTestApp", "error", 1);
    ASSERT_TRUE(linker()->loadModule(L"ArchRxTestApp.arx", false));
    AcRxClass* thing = acrxFindClass(L"ArchRxTestThing");
    ASSERT_NE(thing, nullptr);
    acrx::endSession();
    EXPECT_TRUE(acrx::loadedApplications().empty());
    EXPECT_NE(messages().find("ArchRxTestApp unload\n"), std::string::npos);

    // The application refused and left its class registered: its code stays mapped.
    EXPECT_NE(GetModuleHandleW(L"ArchRxTestApp.arx"), nullptr);
    ASSERT_EQ(acrxFindClass(L"ArchRxTestThing"), thing);
    // Runs the pseudo-constructor inside the module, which works only while its code is mapped.
    std::unique_ptr<AcRxObject> made(thing->create());
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->isKindOf(thing));
    // The object's destructor is code of the module too, so the object has to go before the module
    // is unloaded below.
    made.reset();

    // Loaded again it finds its class as it left it; a willing unload then unmaps the module.
    ::unsetenv("ARCH_RXTEST_INIT_ArchRxTestApp");
    ::unsetenv("ARCH_RXTEST_UNLOAD_ArchRxTestApp");
    // The new application takes over the reference kept for the module, and the extra one from
    // this load is released. One reference is left, so the single release in unloadModule is
    // enough to unmap it.
    ASSERT_TRUE(linker()->loadModule(L"ArchRxTestApp.arx", true));
    // The same pointer as before: the module's repeated rxInit leaves the registered class in
    // place.
    EXPECT_EQ(acrxFindClass(L"ArchRxTestThing"), thing);
    EXPECT_TRUE(linker()->unloadModule(L"ArchRxTestApp.arx"));
    EXPECT_EQ(acrxFindClass(L"ArchRxTestThing"), nullptr);
    EXPECT_EQ(GetModuleHandleW(L"ArchRxTestApp.arx"), nullptr);
    EXPECT_EQ(printed_, L"");
}

}  // namespace
