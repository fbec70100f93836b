// Programs started with CreateProcessW: the command line split as the Windows C runtime splits
// it, the wait, the exit code, and the registry and drive C: handed to the child.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "arch_fixtures.h"
#include "errhandlingapi.h"
#include "processthreadsapi.h"
#include "win/paths.h"
#include "win/ui_driver.h"
#include "winerror.h"
#include "winreg.h"

namespace {

namespace fs = std::filesystem;

class Processes : public ::testing::Test {
protected:
    void SetUp() override {
        win::paths::setDrive(L'X', root_.path().string());
        // The child exits with 99 unless its first argument is $EXPECT, else with its number of
        // arguments (plus 50 when it does not see this process's registry folder).
        fs::create_directories(root_.path() / "my tools");
        std::ofstream(root_.path() / "my tools" / "probe.sh")
            << "#!/bin/sh\n[ \"$1\" = \"$EXPECT\" ] || exit 99\n"
               "[ \"$ARCH_REGISTRY_DIR\" = \"$WANT_REGISTRY\" ] || exit $((50 + $#))\nexit $#\n";
        fs::permissions(root_.path() / "my tools" / "probe.sh", fs::perms::owner_all);
        ::setenv("WANT_REGISTRY", win::registryFolder().c_str(), 1);
        win::ui::clearTranscript();
    }
    void TearDown() override { win::paths::setDrive(L'X', ""); }

    // The exit code of the command line's program, or -1 when it did not start.
    static long run(std::wstring commandLine, const char* expectedFirst) {
        ::setenv("EXPECT", expectedFirst, 1);
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION process{};
        if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
            return -1;
        EXPECT_EQ(WaitForSingleObject(process.hProcess, INFINITE), WAIT_OBJECT_0);
        DWORD code = STILL_ACTIVE;
        EXPECT_TRUE(GetExitCodeProcess(process.hProcess, &code));
        EXPECT_TRUE(CloseHandle(process.hThread));
        EXPECT_TRUE(CloseHandle(process.hProcess));
        EXPECT_FALSE(CloseHandle(process.hProcess));
        return static_cast<long>(code);
    }

    arch::testing::TempFolder root_{"process-test"};
};

TEST_F(Processes, CommandLineIsSplitAsOnWindows) {
    struct Case {
        const char* desc;
        const wchar_t* line;
        const char* first;
        long code;
    };
    const Case cases[] = {
        {"a quoted argument keeps its blanks", L"\"X:\\my tools\\probe.sh\" \"Software\\Holdrak\\Holdrak BD\\R18.0\"",
         "Software\\Holdrak\\Holdrak BD\\R18.0", 1},
        {"blanks separate arguments", L"\"X:\\my tools\\probe.sh\" a  b\tc", "a", 3},
        {"an escaped quote inside quotes", L"\"X:\\my tools\\probe.sh\" \"say \\\"hi\\\"\"", "say \"hi\"", 1},
        {"backslashes before a closing quote are halved", L"\"X:\\my tools\\probe.sh\" \"C:\\dir\\\\\"", "C:\\dir\\", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        EXPECT_EQ(run(c.line, c.first), c.code);
    }
    ASSERT_FALSE(win::ui::transcript().empty());
    EXPECT_EQ(win::ui::transcript().front().kind, "process");
    EXPECT_EQ(win::ui::transcript().front().detail, L"started");
}

TEST_F(Processes, AMissingProgramDoesNotStart) {
    EXPECT_EQ(run(L"X:\\none.exe \"key\"", "key"), -1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    ASSERT_FALSE(win::ui::transcript().empty());
    EXPECT_EQ(win::ui::transcript().back().text, L"X:\\none.exe \"key\"");
    EXPECT_EQ(win::ui::transcript().back().detail, L"not started: no such program");
    EXPECT_EQ(WaitForSingleObject(nullptr, INFINITE), WAIT_FAILED);
}

}  // namespace
