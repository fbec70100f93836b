// Running commands by the typed name, and the command line's output.
#include <gtest/gtest.h>

#include <stdexcept>

#include "accmd.h"
#include "aced/command_line.h"
#include "aced/output.h"
#include "acedprint.h"
#include "adscodes.h"

namespace {

// Registers small commands in one group, runs them by the name a user would type, and checks the
// returned outcome together with the captured output. The commands count their runs, throw, or
// remove their own group, so the tests can see how runCommand handles each ending. The run counter
// and the captured text are shared by the process, and the fixture resets both before each test.
// Formatted printing is checked through the same capture.
int runs = 0;
void counted() { ++runs; }
void throwing() { throw std::runtime_error("wall not found"); }
void throwingInt() { throw 42; }
// Takes away the group this very command belongs to, then prints to prove that the body runs on to
// its end.
void removesItsGroup() {
    acedRegCmds->removeGroup(L"TEST_CL");
    acutPrintf(L"\nstill running");
}

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        aced::output::setEcho(false);
        aced::output::clearCaptured();
        runs = 0;
        // The global name is RAUM and the local one ROOM. They differ so that the lookup tests can
        // tell which of the two was matched.
        acedRegCmds->addCommand(L"TEST_CL", L"RAUM", L"ROOM", ACRX_CMD_MODAL, counted);
        acedRegCmds->addCommand(L"TEST_CL", L"FAILS", nullptr, ACRX_CMD_MODAL, throwing);
        acedRegCmds->addCommand(L"TEST_CL", L"FAILSODDLY", nullptr, ACRX_CMD_MODAL, throwingInt);
        acedRegCmds->addCommand(L"TEST_CL", L"GOAWAY", nullptr, ACRX_CMD_MODAL, removesItsGroup);
    }
    void TearDown() override {
        // Also runs after GOAWAY has already removed the group, so the result is not checked.
        acedRegCmds->removeGroup(L"TEST_CL");
        aced::output::setEcho(true);
    }
};

TEST_F(CommandLine, FindsCommandsAsTyped) {
    struct Case { const char* desc; const wchar_t* typed; bool found; };
    // Underscore and dot may come in either order, and case is ignored. Without an underscore both
    // names are found; with one, just the global name is, so _ROOM fails although ROOM works.
    const Case cases[] = {
        {"local name", L"ROOM", true},
        {"local name in lower case", L"room", true},
        {"global name without underscore", L"raum", true},
        {"global name with underscore", L"_RAUM", true},
        {"built-in and global", L"._Raum", true},
        {"global and built-in", L"_.raum", true},
        {"built-in, local name", L".room", true},
        {"underscore asks for the global name", L"_ROOM", false},
        {"prefixes only", L"_.", false},
        {"empty", L"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        runs = 0;
        aced::CommandOutcome outcome = aced::runCommand(c.typed);
        EXPECT_EQ(outcome.status == aced::CommandOutcome::Status::Done, c.found);
        EXPECT_EQ(runs, c.found ? 1 : 0);
        if (c.found) {
            // The outcome carries the global name, whichever form was typed: "room" also reports
            // RAUM.
            EXPECT_EQ(outcome.name, L"RAUM");
        }
    }
}

TEST_F(CommandLine, UnknownCommandIsPrintedAsTheHostDoes) {
    aced::CommandOutcome outcome = aced::runCommand(L"_walls");
    EXPECT_EQ(outcome.status, aced::CommandOutcome::Status::Unknown);
    // The reported name has lost its underscore and is in capitals, and the printed message uses
    // the same form.
    EXPECT_EQ(outcome.name, L"WALLS");
    EXPECT_EQ(aced::output::captured(), L"\nUnknown command \"WALLS\".  Press F1 for help.");
}

TEST_F(CommandLine, ExceptionsBecomeFailedCommands) {
    struct Case { const char* desc; const wchar_t* typed; const wchar_t* message; };
    // A thrown int has no message text to pass on, so a fixed one stands in. Either message must
    // reach both the outcome and the output.
    const Case cases[] = {
        {"standard exception", L"FAILS", L"wall not found"},
        {"anything else", L"failsoddly", L"unknown exception"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        aced::output::clearCaptured();
        aced::CommandOutcome outcome = aced::runCommand(c.typed);
        EXPECT_EQ(outcome.status, aced::CommandOutcome::Status::Failed);
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_NE(aced::output::captured().find(c.message), std::wstring::npos);
    }
}

TEST_F(CommandLine, CommandMayRemoveItselfWhileItRuns) {
    aced::CommandOutcome outcome = aced::runCommand(L"GOAWAY");
    EXPECT_EQ(outcome.status, aced::CommandOutcome::Status::Done);
    // The name must still be readable in the outcome although the command's entry has gone by
    // then.
    EXPECT_EQ(outcome.name, L"GOAWAY");
    EXPECT_EQ(aced::output::captured(), L"\nstill running");
    EXPECT_EQ(acedRegCmds->lookupGlobalCmd(L"GOAWAY"), nullptr);
}

TEST_F(CommandLine, PrintingFormatsAndCaptures) {
    EXPECT_EQ(acutPrintf(L"\n%s: %d rooms, %.2f m\u00b2", L"Floor", 3, 12.5), RTNORM);
    EXPECT_EQ(acedPrompt(L"\nPick a room: "), RTNORM);
    // Null is refused and prints nothing: the captured text below holds just the two good calls.
    EXPECT_EQ(acutPrintf(nullptr), RTERROR);
    EXPECT_EQ(acedPrompt(nullptr), RTERROR);
    EXPECT_EQ(aced::output::captured(), L"\nFloor: 3 rooms, 12.50 m\u00b2\nPick a room: ");

    // Longer than any first guess of a buffer.
    aced::output::clearCaptured();
    // The result is 5002 characters long and must arrive whole, including the part after the long
    // string.
    std::wstring wall(5000, L'w');
    acutPrintf(L"%s|%d", wall.c_str(), 7);
    EXPECT_EQ(aced::output::captured(), wall + L"|7");
}

}  // namespace
