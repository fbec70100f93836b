// End-to-end tests of archhost: each runs the program on a script in its own temporary folder
// (also its HOME) and looks at the exit code, the command line (stdout) and the errors (stderr).
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "archhost_fixture.h"

namespace {

namespace fs = std::filesystem;

// Each search starts one character after the last match, so overlapping matches count too: "aa" is
// found twice in "aaa". The tests use it to tell how often something was printed, where a plain
// find would not notice a second time.
std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + 1)) ++n;
    return n;
}

// gtest makes a new fixture object for each test, so each starts with its own folder and an empty
// environment_. Several runs inside one test share both, and files left by an earlier run are
// still there for the next.
class ArchHost : public arch::testing::ArchHostFixture {
protected:
    ArchHost() : ArchHostFixture("archhost-test") {}
};

// One HELLO prints this once, so its count in stdout is the number of HELLO commands that ran.
constexpr const char* kGreeting = "Hello from ArchExample";

TEST_F(ArchHost, RunsTheExampleScript) {
    // The script is given by its full path, since run() first changes into the test's folder. The
    // single quotes keep a path with blanks as one argument of the shell.
    HostRun r = run("--load ArchExample.arx --script '" + (arch::testing::programFolder() / "examples/hello.scr").string() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("Command: HELLO"), std::string::npos) << r.out;
    EXPECT_EQ(count(r.out, kGreeting), 1u) << r.out;
    EXPECT_EQ(r.err, "");
}

TEST_F(ArchHost, CommandNamesMatchAsTheHostTypesThem) {
    // Any case, with "_" (global name), "." (built-in) or both; the module name in any case too.
    write("names.scr", "hello\n_HELLO\n._Hello\n_.hello\n");
    HostRun r = run("--load archexample.ARX --script names.scr");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // One greeting for each of the four spellings; a spelling that was not recognised would lower
    // the count.
    EXPECT_EQ(count(r.out, kGreeting), 4u) << r.out;
}

TEST_F(ArchHost, UnknownCommandIsReportedWithItsLineAndTheScriptGoesOn) {
    write("script.scr", "HELLO\n; a comment line\nBOGUS\nhello\n");
    HostRun r = run("--load ArchExample.arx --script script.scr");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("Unknown command \"BOGUS\".  Press F1 for help."), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("script.scr:3: error: unknown command \"BOGUS\""), std::string::npos) << r.err;
    EXPECT_EQ(count(r.out, kGreeting), 2u) << r.out;
}

TEST_F(ArchHost, QuitEndsTheScript) {
    // If the script were read past _QUIT, BOGUS would be reported as unknown and the exit code
    // would be 1, as in the test above.
    write("script.scr", "HELLO\n_QUIT\nBOGUS\n");
    HostRun r = run("--load ArchExample.arx --script script.scr");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.find("BOGUS"), std::string::npos) << r.out;
}

TEST_F(ArchHost, CommandThatThrowsFailsAndTheScriptGoesOn) {
    write("script.scr", "\nTHROW\nHELLO\n");
    HostRun r = run("--load ArchExample.arx --load ArchHostTestApp.arx --script script.scr");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("script.scr:2: error: command THROW failed: deliberate failure"), std::string::npos)
        << r.err;
    EXPECT_EQ(count(r.out, kGreeting), 1u) << r.out;
}

TEST_F(ArchHost, ApplicationsGetTheHostsMessagesInOrder) {
    // ECHOWORD takes "walls" as its answer; HELLO after it on the same line is the next command.
    write("script.scr", "ECHOWORD walls HELLO\n");
    HostRun r = run("--load ArchHostTestApp.arx --load ArchExample.arx --script script.scr");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Each search begins just after the previous match, so the steps must come in this order and
    // not merely be present. It also keeps "[app] unload" from being satisfied by the earlier
    // "[app] unloaddwg", which begins with the same text.
    std::size_t at = 0;
    for (const char* step : {"[app] init", "[app] loaddwg", "Command: ECHOWORD", "word: walls",
                             "Command: HELLO", kGreeting, "[app] prequit", "[app] unloaddwg",
                             "[app] quit", "[app] unload"}) {
        SCOPED_TRACE(step);
        std::size_t found = r.out.find(step, at);
        // This has to be an ASSERT: after a failed search, found + 1 would wrap round to 0 and the
        // later steps would be looked for from the start again.
        ASSERT_NE(found, std::string::npos) << r.out;
        at = found + 1;
    }
}

TEST_F(ArchHost, FailedUiEventIsReportedWithItsLine) {
    write("script.scr", "@wait 10\n@answer Yes\nHELLO\n");
    HostRun lenient = run("--load ArchExample.arx --script script.scr");
    EXPECT_EQ(lenient.exitCode, 1);
    EXPECT_NE(lenient.err.find("script.scr:2: error:"), std::string::npos) << lenient.err;
    EXPECT_EQ(count(lenient.out, kGreeting), 1u) << lenient.out;

    HostRun strict = run("--strict --load ArchExample.arx --script script.scr");
    EXPECT_EQ(strict.exitCode, 1);
    EXPECT_EQ(count(strict.out, kGreeting), 0u) << strict.out;
}

TEST_F(ArchHost, SetUpFailures) {
    struct Case {
        const char* desc;
        std::string args;
        int exitCode;
        const char* error;
    };
    write("hello.scr", "HELLO\n");
    // The section and its LINE begin properly, but the value of group 10, a coordinate, is not a
    // number, and the file stops without ENDSEC and EOF.
    write("broken.dxf", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\nnot a number\n");
    // A module that cannot be loaded gives exit code 1; the other cases, about options, scripts
    // and drawings, give 2. In "--modules ." the dot is the test's own folder, where run() starts
    // archhost and where no module lies.
    const Case cases[] = {
        {"script that cannot be read", "--load ArchExample.arx --script missing.scr", 2,
         "cannot read the script missing.scr"},
        {"module that cannot be loaded", "--load NoSuchModule.arx --script hello.scr", 1,
         "cannot load the module NoSuchModule.arx"},
        {"module without an entry point", "--load libplatwin.so --script hello.scr", 1,
         "cannot load the module libplatwin.so"},
        {"module folder without the module", "--modules . --load ArchExample.arx --script hello.scr", 1,
         "cannot load the module ArchExample.arx"},
        {"unknown option", "--frobnicate", 2, "unknown option --frobnicate"},
        {"option without its value", "--script", 2, "option --script needs a value"},
        {"drawing that does not exist", "missing.dxf", 2, "cannot open the drawing missing.dxf"},
        {"drawing that cannot be read", "broken.dxf", 2, "cannot open the drawing broken.dxf"},
        {"save over without a drawing", "--save-over", 2, "--save-over needs a drawing"},
        {"two ways to save", "--save a.dxf --save-over plan.dxf", 2, "exclude each other"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        HostRun r = run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
        // A failed set-up must end the run before the first command: stdout holds no command echo,
        // even in the cases that name a good script.
        EXPECT_EQ(r.out.find("Command:"), std::string::npos) << r.out;
    }
}

// Every message box reaches stderr with its script line and its kind; error and warning boxes and
// reports in a module's error log make the run end with a summary and exit code 3, the drawing
// saved. --strict fails a run at a box that no "@answer" line answered.
TEST_F(ArchHost, MessageBoxesAndLoggedErrorsAreReportedAndSetTheExitCode) {
    // run() puts environment_ in front of the program's name, so this applies to every run of this
    // test. They all share one drive C:, and what one run leaves there is still there for the
    // next.
    environment_ = "ARCH_DRIVE_C='" + (dir_.path() / "c").string() + "'";
    fs::create_directories(dir_.path() / "c");
    struct Case {
        const char* desc;
        const char* script;
        const char* options;
        int exitCode;
        const char* boxLine;   // expected on stderr; empty: none
        const char* summary;   // expected on stderr; empty: no summary line
    };
    const Case cases[] = {
        {"a warning box, unanswered", "OK\nBOX 30\n", "", 3, "script.scr:2: warning: Box 30 second line",
         "showed 0 error boxes and 1 warning box, and logged 0 internal errors"},
        {"an error box, answered: the answer's line", "BOX 10\n@answer OK\n", "", 3,
         "script.scr:2: error: Box 10 second line", "showed 1 error box and 0 warning boxes"},
        {"an information box", "BOX 40\n", "", 0, "script.scr:1: information: Box 40 second line", ""},
        {"a question, answered", "BOX 24\n@answer No\n", "--strict", 0, "script.scr:2: question: Box 24", ""},
        {"strict: an unanswered box fails the run", "BOX 40\nOK\n", "--strict", 1,
         "script.scr:1: information: Box 40", ""},
        {"a report in an error log", "LOGERR\n", "", 3, "", "and logged 1 internal error ("},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        write("script.scr", c.script);
        // The cases share the folder. Without this, the drawing saved by an earlier case would
        // still be there for the strict case, which must leave none.
        fs::remove(dir_.path() / "out.dxf");
        const HostRun r = run(std::string(c.options) + " --load ArchHostTestApp.arx --script script.scr --save out.dxf");
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        // Exit codes 0 and 3 both go with a saved drawing; only 1 means that nothing was written.
        EXPECT_EQ(fs::exists(dir_.path() / "out.dxf"), c.exitCode != 1) << r.err;
        // An empty boxLine just skips this check, whereas an empty summary below requires that no
        // summary was printed.
        if (*c.boxLine) {
            EXPECT_NE(r.err.find(c.boxLine), std::string::npos) << r.err;
        }
        if (*c.summary) {
            EXPECT_NE(r.err.find(c.summary), std::string::npos) << r.err;
            EXPECT_EQ(count(r.err, "archhost: the modules showed"), 1u) << r.err;
        } else {
            EXPECT_EQ(r.err.find("archhost: the modules showed"), std::string::npos) << r.err;
        }
    }
    // Reports logged before the run are none of its business.
    write("script.scr", "OK\n");
    // This run has to come after the table, whose last case logs an error: exit code 0 and an
    // empty stderr then show that the older report is not counted again.
    const HostRun clean = run("--load ArchHostTestApp.arx --script script.scr");
    EXPECT_EQ(clean.exitCode, 0) << clean.err;
    EXPECT_EQ(clean.err, "");
}

// A run that fails writes no workbook, not even one its script saved, and leaves an older one
// alone; --save-on-error writes it with the drawing.
TEST_F(ArchHost, AFailedRunWritesNoWorkbookUnlessAskedTo) {
    // The workbook is saved before BOGUS makes the run fail, so the test sees whether an @xl-save
    // that already went through is held back.
    write("script.scr", "@xl-new\n@xl-save \"book.xlsx\"\nBOGUS\n");
    // This text is no workbook, so a run that wrote the file would be noticed by its content.
    write("book.xlsx", "older");
    const HostRun failed = run("--script script.scr --save out.dxf");
    EXPECT_EQ(failed.exitCode, 1) << failed.err;
    EXPECT_EQ(read(dir_.path() / "book.xlsx"), "older");
    EXPECT_FALSE(fs::exists(dir_.path() / "out.dxf"));
    for (const auto& entry : fs::directory_iterator(dir_.path()))
        EXPECT_EQ(entry.path().filename().string().find(".archhost-"), std::string::npos) << entry.path();

    // The same script in the same folder, where the older book.xlsx still lies and is now
    // replaced. Saving does not turn the failure into a success: the exit code stays 1.
    const HostRun anyway = run("--script script.scr --save out.dxf --save-on-error");
    EXPECT_EQ(anyway.exitCode, 1) << anyway.err;
    EXPECT_TRUE(fs::exists(dir_.path() / "out.dxf"));
    // Zip files begin with the letters PK. If the file were missing, read() would give an empty
    // string, whose substr(0, 2) is empty as well, and the check would fail without an exception.
    EXPECT_EQ(read(dir_.path() / "book.xlsx").substr(0, 2), "PK") << "a zip package";
}

// No file named .dwg holds DXF: a drawing saved under such a name is written under the .dxf name,
// and stderr says so.
TEST_F(ArchHost, ADrawingSavedAsDwgIsWrittenAsDxfUnderTheDxfName) {
    write("empty.scr", "");
    const HostRun r = run("--script empty.scr --save plan.dwg");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("plan.dwg was saved as plan.dxf"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::exists(dir_.path() / "plan.dxf"));
    EXPECT_FALSE(fs::exists(dir_.path() / "plan.dwg"));

    write("change.scr", "ROOMLAYER\n");
    // This run needs the one before it: only plan.dxf exists by now, so plan.dwg must be found as
    // plan.dxf when it is opened and written back there when it is saved over.
    const HostRun over = run("--load ArchHostTestApp.arx --script change.scr --save-over plan.dwg");
    EXPECT_EQ(over.exitCode, 0) << over.err;
    EXPECT_NE(read(dir_.path() / "plan.dxf").find("ROOMS"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir_.path() / "plan.dwg"));
}

TEST_F(ArchHost, NewDrawingIsSavedWhenAsked) {
    write("hello.scr", "HELLO\n");
    HostRun r = run("--load ArchExample.arx --script hello.scr --save out.dxf");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(read(dir_.path() / "out.dxf").find("ENTITIES"), std::string::npos);
}

// The part of a DXF file from its ENTITIES section to the end of that section.
std::string entitiesOf(const std::string& dxf) {
    // The text runs from the first "ENTITIES" up to, but without, the next "ENDSEC". With no
    // "ENTITIES" the result is empty; with no "ENDSEC" after it, substr cuts the overlong length
    // and gives the rest of the file.
    std::size_t start = dxf.find("ENTITIES");
    std::size_t end = dxf.find("ENDSEC", start);
    return start == std::string::npos ? std::string() : dxf.substr(start, end - start);
}

std::string fixture(const char* name) { return (arch::testing::dxfFixtureFolder() / name).string(); }

TEST_F(ArchHost, ScriptChangesARealDrawingAndTheSavedFileHasOnlyThatChange) {
    const std::string drawing = fixture("Leica_Disto_S910.dxf");
    ARCH_REQUIRE_FIXTURE(drawing);
    write("nothing.scr", "OK\n");
    write("change.scr", "ROOMLAYER\n");
    // The unchanged drawing is saved by archhost too, instead of comparing with the fixture
    // itself. Whatever reading and writing alter is then in both files, and what remains is the
    // work of ROOMLAYER.
    HostRun base = run("--load ArchHostTestApp.arx --script nothing.scr --save base.dxf '" + drawing + "'");
    HostRun changed = run("--load ArchHostTestApp.arx --script change.scr --save changed.dxf '" + drawing + "'");
    ASSERT_EQ(base.exitCode, 0) << base.err;
    ASSERT_EQ(changed.exitCode, 0) << changed.err;
    EXPECT_NE(changed.out.find("[app] loaddwg Leica_Disto_S910.dxf"), std::string::npos) << changed.out;
    const std::string before = read(dir_.path() / "base.dxf"), after = read(dir_.path() / "changed.dxf");
    EXPECT_EQ(before.find("ROOMS"), std::string::npos);
    EXPECT_NE(after.find("ROOMS"), std::string::npos);
    // Two empty strings would also be equal, so the comparison below proves something only if
    // there are entities.
    EXPECT_FALSE(entitiesOf(before).empty());
    EXPECT_EQ(entitiesOf(before), entitiesOf(after));
}

TEST_F(ArchHost, ScriptErrorsAreReportedWithTheirLinesAndNothingIsSaved) {
    write("script.scr", "ROOMLAYER\nBOGUS\nZOOM _W\nnowhere\n0,0 1,1\n");
    const std::string args = "--load ArchHostTestApp.arx --script script.scr --save out.dxf";
    HostRun r = run(args);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("script.scr:2: error: unknown command \"BOGUS\""), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("script.scr:4: error: Invalid point."), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("out.dxf was not saved"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir_.path() / "out.dxf"));

    HostRun anyway = run(args + " --save-on-error");
    EXPECT_EQ(anyway.exitCode, 1);
    EXPECT_NE(read(dir_.path() / "out.dxf").find("ROOMS"), std::string::npos);
}

TEST_F(ArchHost, DrawingIsSavedOverOnlyWhenAsked) {
    write("empty.scr", "");
    write("change.scr", "ROOMLAYER\n");
    // The drawing to work on is made by archhost itself, from an empty script. The runs after it
    // depend on it, so a failure here ends the test.
    ASSERT_EQ(run("--script empty.scr --save plan.dxf").exitCode, 0);
    const std::string original = read(dir_.path() / "plan.dxf");
    HostRun elsewhere = run("--load ArchHostTestApp.arx --script change.scr --save copy.dxf plan.dxf");
    EXPECT_EQ(elsewhere.exitCode, 0) << elsewhere.err;
    EXPECT_EQ(read(dir_.path() / "plan.dxf"), original);
    // --save-over takes no name of its own: the file written is the drawing that was opened,
    // plan.dxf.
    HostRun over = run("--load ArchHostTestApp.arx --script change.scr --save-over plan.dxf");
    EXPECT_EQ(over.exitCode, 0) << over.err;
    EXPECT_NE(read(dir_.path() / "plan.dxf").find("ROOMS"), std::string::npos);
}

// A drawing is found under the names the host's file system would take for it.
TEST_F(ArchHost, DrawingNamesAreResolvedAsTheHostResolvesThem) {
    // The layer WALLS marks this drawing: finding it in out.dxf shows that this file was really
    // opened and not a new, empty drawing saved.
    write("Plan.dxf", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\nWALLS\n 10\n0\n 20\n0\n 30\n0\n"
                      " 11\n5\n 21\n0\n 31\n0\n  0\nENDSEC\n  0\nEOF\n");
    // "C:" stands for this test's folder (archhost inherits the setting).
    ::setenv("ARCH_DRIVE_C", dir_.path().c_str(), 1);
    struct Case {
        const char* desc;
        const char* drawing;
        int exitCode;
        const char* error;
    };
    // The file is called Plan.dxf, so "plan.DXF" and "PLAN.dwt" differ from it in letter case as
    // well. The path with the drive letter is in single quotes because the shell would otherwise
    // take away its backslash.
    const Case cases[] = {
        {".dwg served by .dxf", "Plan.dwg", 0, ""},
        {"other letter case", "plan.DXF", 0, ""},
        {"drawing template served by .dxf", "PLAN.dwt", 0, ""},
        {"drive letter", "'C:\\plan.dxf'", 0, ""},
        {"missing file: exit 2 and a clear message", "Other.dwg", 2,
         "cannot open the drawing Other.dwg: no such file"},
    };
    // Use EXPECT and not ASSERT in this loop: an ASSERT would leave the test before the unsetenv
    // below, and ARCH_DRIVE_C would stay set for the later tests of this process.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        // The last case requires that no out.dxf exists, which holds only if the one saved by the
        // case before it is gone.
        fs::remove(dir_.path() / "out.dxf");
        HostRun r = run(std::string("--save out.dxf ") + c.drawing);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        if (c.exitCode == 0) {
            EXPECT_NE(entitiesOf(read(dir_.path() / "out.dxf")).find("WALLS"), std::string::npos);
        } else {
            EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
            EXPECT_FALSE(fs::exists(dir_.path() / "out.dxf"));
        }
    }
    ::unsetenv("ARCH_DRIVE_C");
}

TEST_F(ArchHost, EditorReactorOrderForEndedCancelledAndFailedCommands) {
    // The first PICK is cancelled by <Esc> on its own line, the second gets its point from the
    // next line. THROW and NOSUCH make the exit code 1.
    write("script.scr", "OK\nPICK <Esc>\nPICK\n1,2\nTHROW\nNOSUCH\n");
    HostRun r = run("--load ArchHostTestApp.arx --script script.scr");
    EXPECT_EQ(r.exitCode, 1);
    // As the search only moves forward, the second "commandWillStart PICK" has to be a second
    // notification, after the cancelled one.
    std::size_t at = 0;
    for (const char* step : {"[reactor] commandWillStart OK", "[reactor] commandEnded OK",
                             "[reactor] commandWillStart PICK", "[reactor] commandCancelled PICK",
                             "[reactor] commandWillStart PICK", "picked: 1,2", "[reactor] commandEnded PICK",
                             "[reactor] commandWillStart THROW", "[reactor] commandFailed THROW",
                             "[reactor] unknownCommand NOSUCH"}) {
        SCOPED_TRACE(step);
        std::size_t found = r.out.find(step, at);
        ASSERT_NE(found, std::string::npos) << r.out;
        at = found + 1;
    }
    // Only the escaped PICK may be told as cancelled, not the failed THROW or the ended commands.
    EXPECT_EQ(count(r.out, "commandCancelled"), 1u);
}

TEST_F(ArchHost, SentInputRunsWhenTheCommandHasEnded) {
    write("script.scr", "SENDLATER\nOK\n");
    HostRun r = run("--load ArchHostTestApp.arx --script script.scr");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::size_t at = 0;
    // The input that SENDLATER sends is ECHOWORD with its answer "sent". It must wait until
    // SENDLATER has ended, yet run before OK, the next line of the script.
    for (const char* step : {"Command: SENDLATER", "[reactor] commandEnded SENDLATER", "Command: ECHOWORD",
                             "word: sent", "Command: OK"}) {
        SCOPED_TRACE(step);
        std::size_t found = r.out.find(step, at);
        ASSERT_NE(found, std::string::npos) << r.out;
        at = found + 1;
    }
}

}  // namespace

// No module is loaded here. The rectangle 0,0 to 5,4 is moved by 2 and spans x 2 to 7. The
// crossing window from x 6 to 8 catches only its right corners, which go 1 further to x 8. LIST
// therefore shows an area of 6 x 4 = 24 and a corner at 8,0.
TEST_F(ArchHost, ScriptDrawsAndEditsWithTheHostsCommands) {
    write("script.scr",
          "RECTANG 0,0 5,4\n"
          "MOVE L <Enter> 0,0 @2,0\n"
          "STRETCH C 6,-1 8,5 <Enter> 0,0 @1,0\n"
          "LIST L <Enter>\n"
          "COPY L <Enter> 0,0 0,10 <Enter>\n"
          "U\n");
    HostRun r = run("--script script.scr --save out.dxf");
    EXPECT_EQ(r.exitCode, 0) << r.err << r.out;
    EXPECT_NE(r.out.find("Select objects:"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("area 24.0000"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("at point  X=8.0000  Y=0.0000"), std::string::npos) << r.out;
    const std::string dxf = read(dir_.path() / "out.dxf");
    // Counting starts at the entities, so the name in an earlier section does not matter. COPY
    // made a second polyline and U removed it, which leaves one.
    EXPECT_EQ(count(dxf.substr(dxf.find("ENTITIES")), "LWPOLYLINE"), 1u);  // the copy was taken back
}

// The [wall] lines give the wall's two ends after each step. MOVE by 1,0 gives 1,0 to 5,0; turning
// it 90 degrees about 1,0 gives 1,0 to 1,4. The stretch window holds only the end 1,4, which goes
// up 2 to 1,6. MOVEALL shifts the whole wall by 0,2 to 1,2 and 1,8, and these are the ends that
// EXPLODE finds.
TEST_F(ArchHost, AModulesEntityFollowsTheEditingCommandsThroughItsOwnMembers) {
    write("script.scr",
          "WALL\n"
          "MOVE L <Enter> 0,0 @1,0\n"
          "ROTATE L <Enter> 1,0 90\n"
          "STRETCH C 0,3 2,5 <Enter> 0,0 @0,2\n"
          "MOVEALL\n"
          "EXPLODE L <Enter>\n");
    HostRun r = run("--load ArchHostTestApp.arx --script script.scr");
    EXPECT_EQ(r.exitCode, 0) << r.err << r.out;
    for (const char* line : {"[wall] transformBy 1,0 5,0", "[wall] transformBy 1,0 1,4", "[wall] getStretchPoints 1,0 1,4",
                             "[wall] moveStretchPointsAt 1,0 1,6", "[wall] transformBy 1,2 1,8", "[wall] explode 1,2 1,8"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    // The module's MOVE runs inside its command, with the same notifications as a typed one.
    EXPECT_NE(r.out.find("[reactor] commandWillStart MOVEALL"), std::string::npos) << r.out;
    // The typed MOVE at the start of the script logged the same line, so the search begins at
    // MOVEALL's own start. The line break after MOVE keeps "MOVEALL" itself from matching.
    const auto inner = r.out.find("[reactor] commandWillStart MOVE\n", r.out.find("commandWillStart MOVEALL"));
    EXPECT_NE(inner, std::string::npos) << r.out;
    EXPECT_NE(r.out.find("move: 5100"), std::string::npos) << r.out;
}
