// The program's start: the application object, its command line, the UI script and the exit code.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "afx_ui.h"
#include "afxcmn.h"
#include "arch_fixtures.h"
#include "win/text.h"
#include "win/ui_driver.h"

namespace {

// An application that notes what its start gave it.
class NotingApp : public CWinApp {
public:
    // The notes are taken here because AfxWinMain has set up the command line and loaded the
    // script by now, and a test cannot look in between. peek leaves the event in the queue for the
    // run itself.
    BOOL InitInstance() override {
        CCommandLineInfo info;
        ParseCommandLine(info);
        fileName = info.m_strFileName.GetString();
        shellCommand = info.m_nShellCommand;
        commandLine = m_lpCmdLine;
        appName = m_pszAppName;
        if (const win::ui::ScriptItem* front = win::ui::inputQueue().peek()) firstEvent = front->text;
        // With FALSE the start goes straight to ExitInstance, so the tests of the command line
        // need no window and no events.
        if (!showDialog) return FALSE;
        dialog.Create(300);  // a dialog of the test program's own resources, as the main window
        // The pointer is what keeps the program running: the run lasts as long as this window
        // exists.
        m_pMainWnd = &dialog;
        return TRUE;
    }
    int ExitInstance() override {
        ++exits;
        return 7;
    }

    bool showDialog = false;
    CDialog dialog;
    std::wstring fileName, commandLine, appName, firstEvent;
    // Differs from FileNew and FileOpen, so a start that did not reach InitInstance cannot pass
    // for either.
    int shellCommand = -2;
    int exits = 0;
};

class WinAppTest : public ::testing::Test {
protected:
    // The environment variable, the queue and the transcript belong to the process, so what one
    // test leaves there would reach the next one.
    void TearDown() override {
        unsetenv("ARCH_UI_SCRIPT");
        win::ui::setTranscriptSink({});
        win::ui::inputQueue().clear();
        win::ui::clearTranscript();
        EXPECT_EQ(afx::ui::windowCount(), 0);
    }
    // Takes the arguments by value because argv needs writable characters that live through the
    // call. The closing null pointer follows the convention for argv and is not counted in argc.
    static int start(std::vector<std::string> args) {
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        return AfxWinMain(static_cast<int>(args.size()), argv.data());
    }
    const arch::testing::TempFolder folder_{"winapp"};
};

TEST_F(WinAppTest, ParsesTheCommandLine) {
    struct Case {
        const char* desc;
        std::vector<std::string> args;
        const wchar_t* fileName;
        int shellCommand;
        const wchar_t* commandLine;
    };
    const Case cases[] = {
        {"no parameters", {"/opt/bin/Prog"}, L"", CCommandLineInfo::FileNew, L""},
        {"a key path", {"Prog", "Software\\Holdrak\\X"}, L"Software\\Holdrak\\X", CCommandLineInfo::FileOpen,
         L"Software\\Holdrak\\X"},
        {"flags are no file name", {"Prog", "/s", "-x", "a b"}, L"a b", CCommandLineInfo::FileOpen, L"/s -x \"a b\""},
        {"the first name counts", {"Prog", "eins", "zwei"}, L"eins", CCommandLineInfo::FileOpen, L"eins zwei"},
        {"an empty parameter leaves the name to the next", {"Prog", "", "x"}, L"x", CCommandLineInfo::FileOpen, L"\"\" x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        // A new object for each case keeps the notes and the exit count apart. It registers itself
        // as the application while it lives, which is why AfxGetApp gives null after the loop.
        NotingApp app;
        EXPECT_EQ(AfxGetApp(), &app);
        EXPECT_EQ(start(c.args), 7) << "InitInstance FALSE: the exit code is ExitInstance's";
        EXPECT_EQ(app.fileName, c.fileName);
        EXPECT_EQ(app.shellCommand, c.shellCommand);
        EXPECT_EQ(app.commandLine, c.commandLine);
        EXPECT_EQ(app.appName, L"Prog");
        EXPECT_EQ(app.exits, 1);
    }
    EXPECT_EQ(AfxGetApp(), nullptr);
}

TEST_F(WinAppTest, ReadsTheEventsOfTheUiScript) {
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // start reads it. The comment line gives no event, and the event's text comes without its "@".
    std::ofstream(folder_.path() / "ui.scr") << "; a comment\n@wait 500\n";
    setenv("ARCH_UI_SCRIPT", folder_.file("ui.scr").c_str(), 1);
    NotingApp app;
    EXPECT_EQ(start({"Prog"}), 7);
    EXPECT_EQ(app.firstEvent, L"wait 500");

    setenv("ARCH_UI_SCRIPT", folder_.file("fehlt.scr").c_str(), 1);
    NotingApp missing;
    // A script that is named but cannot be read ends the start with 2, before ExitInstance could
    // supply its 7.
    EXPECT_EQ(start({"Prog"}), 2);
    EXPECT_EQ(missing.exits, 0) << "the program does not start";
}

TEST_F(WinAppTest, RunServesTheMainWindowUntilItIsGone) {
    // The first event types into control 3001, the second closes the dialog with OK. That ends the
    // run, and the checks below expect both events used up and the window handle cleared.
    std::ofstream(folder_.path() / "ui.scr") << "@dialog 300 type 3001 \"x\"\n@dialog 300 ok\n";
    setenv("ARCH_UI_SCRIPT", folder_.file("ui.scr").c_str(), 1);
    NotingApp app;
    app.showDialog = true;
    EXPECT_EQ(start({"Prog"}), 7);
    EXPECT_EQ(app.exits, 1);
    EXPECT_TRUE(win::ui::inputQueue().empty());
    EXPECT_EQ(app.dialog.m_hWnd, nullptr);
}

TEST(CommonControlsStart, AcceptsOnlyItsOwnStructure) {
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    EXPECT_TRUE(InitCommonControlsEx(&controls));
    // The size field tells the callee which structure it was given, so a wrong size is refused
    // although the pointer is valid.
    controls.dwSize = 0;
    EXPECT_FALSE(InitCommonControlsEx(&controls));
    EXPECT_FALSE(InitCommonControlsEx(nullptr));
}

}  // namespace
