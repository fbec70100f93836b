// The AEC framework and the host's AEC commands under archhost: module start-up order, class
// registrars, views and their per-drawing rep objects, the registry profile, commands by global,
// local name and number, save and unload calls; drawing setup and current display
// configuration kept through a save and a reopen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "aec_dxf_groups.h"
#include "archhost_fixture.h"

namespace {

using arch::testing::ArchHostFixture;
using aectest::objectsOf;
using aectest::valueOf;

// The dictionary entry names (group 3) of the named-object dictionary's sub-dictionary `name`.
std::vector<std::string> entriesOf(const std::string& text, const std::string& name) {
    const auto dictionaries = objectsOf(text, "DICTIONARY");
    std::string handle;
    for (const auto& d : dictionaries)
        for (std::size_t i = 0; i + 1 < d.size(); ++i)
            if (d[i].first == 3 && d[i].second == name) handle = d[i + 1].second;
    std::vector<std::string> names;
    for (const auto& d : dictionaries)
        if (valueOf(d, 5) == handle)
            for (const auto& g : d)
                if (g.first == 3) names.push_back(g.second);
    return names;
}

class AecFramework : public ArchHostFixture {
protected:
    AecFramework() : ArchHostFixture("aec-framework") {
        setenv("ARCH_REGISTRY_DIR", (dir_.path() / "registry").c_str(), 1);
    }
    ~AecFramework() override { unsetenv("ARCH_REGISTRY_DIR"); }

    // The positions of the lines in the output, in the order given; -1 for a missing one.
    static std::vector<long> positions(const std::string& out, std::initializer_list<const char*> lines) {
        std::vector<long> at;
        for (const char* l : lines) {
            const std::size_t p = out.find(l);
            at.push_back(p == std::string::npos ? -1 : static_cast<long>(p));
        }
        return at;
    }
};

TEST_F(AecFramework, ModuleStartsAfterItsRequiredModulesAndHearsEveryDrawingStep) {
    write("run.scr", "AecTest_Hello\n");
    const HostRun r = run("--load AecTestApp.arx --script run.scr --save out.dxf");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::vector<long> at = positions(
        r.out, {"[AecTestDep] initApp", "register AecTestAppRep\n", "register AecTestAppRepChild",
                "[AecTestApp] initApp", "[AecTestApp] registerServices", "[AecTestApp] registerViews",
                "[AecTestApp] initDwg 0", "commandEnded AECSTARTUP", "[AecTestApp] saveDwg", "[AecTestApp] exitApp"});
    for (std::size_t i = 0; i < at.size(); ++i) {
        EXPECT_GE(at[i], 0) << i << "\n" << r.out;
        if (i > 0) {
            EXPECT_LT(at[i - 1], at[i]) << i << "\n" << r.out;
        }
    }
    // One rep object for the registered view after the standard plan reps; the registry
    // profile under the section.
    const std::string dxf = read(dir_.path() / "out.dxf");
    EXPECT_EQ(objectsOf(dxf, "AEC_TEST_APP_REP_CHILD").size(), 1u);
    EXPECT_EQ(entriesOf(dxf, "AEC_DISP_REPS"),
              (std::vector<std::string>{"AecDbDispRepWallPlan", "AecDbDispRepSpacePlan100", "AecDbDispRepMassElemPlan",
                                        "AecsDbDispRepMemberPlan", "AecTestAppRepChild"}));
    const std::string registry = read(dir_.path() / "registry" / "HKEY_CURRENT_USER.reg");
    EXPECT_NE(registry.find("[HKEY_CURRENT_USER\\Software\\Holdrak\\Test\\AecTestApp\\Language]"), std::string::npos)
        << registry;
}

TEST_F(AecFramework, CommandsRunByGlobalLocalAndUnderscoreNameAndByNumber) {
    write("run.scr", "AecTest_Hello\n_AecTest_Hello\nAecTestHalloLocal\nAecTest_ByNumber\n");
    const HostRun r = run("--load AecTestApp.arx --script run.scr");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    std::size_t hellos = 0;
    for (std::size_t p = r.out.find("[AecTestApp] hello"); p != std::string::npos; p = r.out.find("[AecTestApp] hello", p + 1))
        ++hellos;
    EXPECT_EQ(hellos, 4u) << r.out;
    // Texts by number from the language library; a module without one has none.
    EXPECT_NE(r.out.find("text 1 \"AecTestHalloLocal\", AecTestDep text 1 \"\""), std::string::npos) << r.out;
    // By number: the command runs under its global name; an unknown number is eKeyNotFound.
    const std::vector<long> at = positions(r.out, {"Command: AecTest_ByNumber", "commandEnded AECTEST_HELLO\n[AecTestApp] number 99: 22",
                                                   "commandEnded AECTEST_BYNUMBER"});
    EXPECT_GE(at[1], at[0]) << r.out;
    EXPECT_GT(at[2], at[1]) << r.out;
}

TEST_F(AecFramework, MissingRequiredModuleStopsTheLoad) {
    const HostRun r = run("--load AecTestBroken.arx");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("\nRequired module AecNoSuchModule could not be loaded."), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("[AecTestApp] initApp"), std::string::npos) << r.out;
}

TEST_F(AecFramework, DrawingSetupAndDisplayConfigurationSurviveSaveAndReopen) {
    write("setup.scr", "-AECDWGSETUP CM\n-AECDISPLAYCONFIGSETCURRENT \"Plan Low Detail (200)\"\n");
    HostRun r = run("--script setup.scr --save first.dxf");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    r = run("first.dxf --save second.dxf");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    for (const char* file : {"first.dxf", "second.dxf"}) {
        const std::string dxf = read(dir_.path() / file);
        const auto setups = objectsOf(dxf, "AEC_VARS_DWG_SETUP");
        ASSERT_EQ(setups.size(), 1u) << file;
        EXPECT_EQ(valueOf(setups[0], 70), "24") << file;
        EXPECT_EQ(valueOf(setups[0], 2), "Plan Low Detail (200)") << file;
        EXPECT_EQ(objectsOf(dxf, "AEC_DISP_SET").size(), 5u) << file;
        EXPECT_EQ(objectsOf(dxf, "AEC_DISP_CONFIG").size(), 4u) << file;
        EXPECT_EQ(entriesOf(dxf, "AEC_DISP_SETS"),
                  (std::vector<std::string>{"Model", "Block Model", "Plan High Detail (50)", "Plan Medium Detail (100)",
                                            "Plan Low Detail (200)"}))
            << file;
        EXPECT_EQ(entriesOf(dxf, "AEC_DISP_CONFIGS"),
                  (std::vector<std::string>{"Standard", "Plan High Detail (50)", "Plan Medium Detail (100)",
                                            "Plan Low Detail (200)"}))
            << file;
    }
}

TEST_F(AecFramework, UnknownDisplayConfigurationFailsTheCommand) {
    write("bad.scr", "-AECDISPLAYCONFIGSETCURRENT Nowhere\n");
    const HostRun r = run("--script bad.scr --save out.dxf");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("\nNo display configuration named \"Nowhere\"."), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("-AECDISPLAYCONFIGSETCURRENT failed"), std::string::npos) << r.err;
}

}  // namespace
