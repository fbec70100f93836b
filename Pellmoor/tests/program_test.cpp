// The program as DorvanUI starts it: the settings key as its argument, the registry of the
// folder ARCH_REGISTRY_DIR names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "arch_fixtures.h"
#include "arch_program_run.h"

namespace {

using arch::testing::runProgram;
using arch::testing::shellWord;

// Each test gets its own temporary folder, which holds a machine hive but no user hive. What
// userHive returns after a run therefore comes from the program under test and not from the
// fixture.
class PellmoorProgramTest : public ::testing::Test {
protected:
    PellmoorProgramTest() {
        std::filesystem::create_directories(folder_.path() / "registry");
        std::ofstream(folder_.path() / "registry" / "HKEY_LOCAL_MACHINE.reg", std::ios::binary)
            << "Windows Registry Editor Version 5.00\r\n\r\n"
               "[HKEY_LOCAL_MACHINE\\Software\\Holdrak\\X]\r\n"
               "@=\"Maschine\"\r\n"
               "\"Name\"=\"Raumbuch\"\r\n"
               "\"Zahl\"=dword:0000002a\r\n\r\n"
               "[HKEY_LOCAL_MACHINE\\Software\\Holdrak\\X\\Sub]\r\n"
               "\"Tief\"=\"unten\"\r\n";
    }
    // The arguments go into the command line as they stand, so a caller must quote each key with
    // shellWord. The environment assignment points the program at the hives of this fixture.
    arch::testing::ProgramRun run(const std::string& args) const {
        return runProgram(folder_.path(), "Pellmoor", args, "ARCH_REGISTRY_DIR=" + shellWord(folder_.file("registry")));
    }
    // Returns the raw bytes, so expectations must spell out the \r\n line ends. A hive that does
    // not exist gives an empty string, not an error.
    std::string userHive() const {
        std::ifstream in(folder_.path() / "registry" / "HKEY_CURRENT_USER.reg", std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    const arch::testing::TempFolder folder_{"pellmoor-program"};
};

TEST_F(PellmoorProgramTest, CopiesTheKeyOfItsCommandLine) {
    struct Case {
        const char* desc;
        std::string args;
    };
    const Case cases[] = {
        {"the key alone", shellWord("Software\\Holdrak\\X")},
        {"flags before it", "/s -x " + shellWord("Software\\Holdrak\\X")},
        {"later parameters ignored", shellWord("Software\\Holdrak\\X") + " " + shellWord("Software\\Andere")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        // Without this a case that copies nothing would still pass on the hive left by the case
        // before it.
        std::filesystem::remove(folder_.path() / "registry" / "HKEY_CURRENT_USER.reg");
        const auto r = run(c.args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "");
        const std::string hive = userHive();
        // The default value is expected as "Plvx" although the machine hive holds "Maschine"; the
        // named values are expected unchanged. Since the text is searched for as one piece, it
        // also fixes the order of the values.
        const std::string key = "[HKEY_CURRENT_USER\\Software\\Holdrak\\X]\r\n@=\"Plvx\"\r\n\"Name\"=\"Raumbuch\"\r\n\"Zahl\"=dword:0000002a\r\n";
        EXPECT_NE(hive.find(key), std::string::npos) << hive;
        EXPECT_NE(hive.find("[HKEY_CURRENT_USER\\Software\\Holdrak\\X\\Sub]\r\n\"Tief\"=\"unten\"\r\n"), std::string::npos) << hive;
        EXPECT_EQ(hive.find("Andere"), std::string::npos) << hive;
        EXPECT_NE(r.out.find("timer id 1 at 2000 ms"), std::string::npos) << r.out;
    }
}

TEST_F(PellmoorProgramTest, WithoutAKeyNothingIsCopied) {
    const auto r = run("");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Passes both when no user hive was written and when one exists without the key.
    EXPECT_EQ(userHive().find("Holdrak"), std::string::npos);
}

}  // namespace
