// The program as a user starts it, its dialog driven by the UI script of ARCH_UI_SCRIPT.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "arch_fixtures.h"
#include "arch_program_run.h"
#include "lingvet_test_text.h"

namespace {

using arch::testing::runProgram;
using arch::testing::shellWord;

// Starts the real program in a temporary folder and judges it by exit code, both output streams
// and the files it leaves. gtest builds a new fixture for each test, so inputs written through
// write() must be set up inside the test itself. run() stores the script beside them and names it
// in ARCH_UI_SCRIPT; two tests call runProgram directly, to start without a script or with one
// that was never written.
class LingvetProgramTest : public ::testing::Test {
protected:
    void write(const std::string& name, const std::string& bytes) const { writeFile(folder_.path() / name, bytes); }
    std::string read(const std::string& name) const { return readFile(folder_.path() / name); }
    arch::testing::ProgramRun run(const std::string& script) const {
        write("ui.scr", script);
        return runProgram(folder_.path(), "Lingvet", "", "ARCH_UI_SCRIPT=" + shellWord(folder_.file("ui.scr")));
    }

    const arch::testing::TempFolder folder_{"lingvet-program"};
};

TEST_F(LingvetProgramTest, ConvertsTheTableNamedInTheDialog) {
    // A plain literal would end at its first NUL when turned into a string, so the NUL is added as
    // a counted one-character string.
    const std::u16string zero(1, u'\0');
    write("in.txt", utf16le(u"Raum\tRoom\tPi\u00E8ce\r\nT\u00FCr\r\n\u20AC\r\n\U0001F600\r\n\t a;b\\c \t\r\nx\t\ty\r\nab" +
                            zero + u"cd\r\nohne Zeilenende"));
    const auto r = run("@dialog 102 type 1000 \"in.txt\"\n@dialog 102 type 1013 \"out.csv\"\n@dialog 102 click 1\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Tabs become semicolons, outer blanks go, and text after a NUL is dropped up to the line end.
    // U+1F600 lies outside the 16-bit range, so its surrogates D83D and DE00 are written as two
    // escapes.
    EXPECT_EQ(read("out.csv"),
              "Raum;Room;Pi\\U+00E8ce\r\nT\\U+00FCr\r\n\\U+20AC\r\n\\U+D83D\\U+DE00\r\na;b\\c\r\nx;;y\r\nab\r\n"
              "ohne Zeilenende\r\n");
    EXPECT_EQ(r.out.find("] error"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("msgbox"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "");
}

TEST_F(LingvetProgramTest, WithoutEventsTheDialogIsCancelled) {
    write("in.txt", utf16le(u"Raum\r\n"));
    const auto r = runProgram(folder_.path(), "Lingvet", "");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("close \"Lingvet\" 102 IDCANCEL"), std::string::npos) << r.out;
    EXPECT_FALSE(std::filesystem::exists(folder_.path() / "in.csv"));
}

TEST_F(LingvetProgramTest, MessagesAreTitledWithTheProgramsName) {
    // The click comes with no file name typed; the cancel then ends the dialog that is still open.
    const auto r = run("@dialog 102 click 1\n@dialog 102 cancel\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("msgbox \"Kein Eingabe-Dateiname gewählt\" [OK] default OK -> OK (unanswered), caption \"Lingvet\""),
              std::string::npos)
        << r.out;
}

TEST_F(LingvetProgramTest, AScriptThatCannotBeReadStopsTheStart) {
    const auto r = runProgram(folder_.path(), "Lingvet", "", "ARCH_UI_SCRIPT=" + shellWord(folder_.file("fehlt.scr")));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("cannot read the UI script"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
}

}  // namespace
