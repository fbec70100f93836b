/*
 * Checks the trace log that internal errors are written to and the message boxes for errors and
 * questions. The log tests start the trace, report errors and compare the file's text, including
 * its line ends. The box tests put a handler in place of the user, which notes text, caption and
 * style and returns a chosen button. Trace and box set-up are both kept for the whole process, so
 * each fixture renews its own before a test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "PDB_Error.h"
#include "ZubRegTestFolder.h"
#include "afx.h"
#include "win/ui_driver.h"

namespace {

namespace fs = std::filesystem;

// The log starts in "C:" (no PLVXTEMP in the test registry), which each test maps to its own
// folder. The trace is process-wide: every test starts it afresh, which makes the banner pending.
class TraceLogTest : public ::testing::Test {
protected:
    // The part after "C:" serves twice: as the file name "Dorvan16.err" and as the program name in
    // the banner. Success is 5100, refusal -5001.
    void SetUp() override { ASSERT_EQ(PDB_TraceInit(L"C:Dorvan16", L"17.12.2026", L"18.0"), 5100); }

    fs::path logFile() const { return folder.driveC() / "Dorvan16.err"; }
    // Binary mode keeps the "\r\n" pairs for comparison. A missing file gives an empty string.
    std::string logText() const {
        std::ifstream in(logFile(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // As a member it is built before SetUp runs, so the trace already starts in this test's
    // folder.
    ZubRegTestFolder folder;
};

// The trailing blanks are the indent of the time stamp, which follows on the same line and changes
// with each run; that is why the banner is compared in two pieces.
const char kBanner[] = "\r\n\r\n  ----------------- 'Holdrak Module'-Trace  ------------------\r\n                ";
const char kProgramLine[] = "  Programm 'Dorvan16',    Version '18.0',   Datum '17.12.2026' :\r\n\r\n";

TEST_F(TraceLogTest, FirstReportWritesBannerLaterOnesAppendLines) {
    // The path is cut after its last backslash, so the log names just "ZubReg". This first report
    // also writes the banner, and the second adds only its line.
    ZubInternalError(0, L"..\\..\\Libs\\ZUB\\ZubReg", 2294);
    ZubInternalError(0, L"Pdb_Err14", 7);

    const std::string log = logText();
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    ASSERT_EQ(log.rfind(kBanner, 0), 0u) << log;
    // The banner's second line is the time-to-text conversion: 24 characters and its line end.
    const std::size_t afterStamp = sizeof(kBanner) - 1 + 24;
    // Guards the substr calls below, which throw if the start lies beyond the end.
    ASSERT_GT(log.size(), afterStamp + 2);
    EXPECT_EQ(log.substr(afterStamp, 2), "\r\n");
    EXPECT_EQ(log.substr(afterStamp + 2),
              std::string(kProgramLine) +
                  "File ZubReg, Line (2294): internal error\r\n"
                  "File Pdb_Err14, Line (7): internal error\r\n");
}

// A report is written only if the condition is 0 and the text is not null. Reports that are
// dropped leave the banner pending, and the first real one below writes it.
TEST_F(TraceLogTest, TrueConditionsAndNullTextsWriteNothing) {
    ZubInternalError(1, L"ZubReg", 1);
    ZubInternalErrorText(0, L"ZubReg", 2, nullptr);
    ZubInternalErrorText(1, L"ZubReg", 3, L"Text");
    EXPECT_FALSE(fs::exists(logFile())) << "not even the banner";

    ZubInternalErrorText(0, L"C:\\src\\ZubReg", 2241, L"Listen\\Moebel");
    // The cast picks the overload for wide names; a bare nullptr would fit the narrow one of the
    // next call as well. A null name is logged as UNNAMED.
    ZubInternalError(0, static_cast<const wchar_t*>(nullptr), 4);
    // Forward slashes are not treated as separators, so this path stays whole.
    ZubInternalError(0, "src/C3D/Poly.cpp", 5);
    const std::string log = logText();
    // Skips banner, time stamp and program line, leaving just the report lines.
    const auto lines = log.substr(log.find(kProgramLine) + sizeof(kProgramLine) - 1);
    EXPECT_EQ(lines,
              "File ZubReg, Line (2241): Listen\\Moebel\r\n"
              "File UNNAMED, Line (4): internal error\r\n"
              "File src/C3D/Poly.cpp, Line (5): internal error\r\n");
}

// A name of 81 characters and a null date are both refused. The report afterwards must still go to
// the log of SetUp, under its program name.
TEST_F(TraceLogTest, RefusedTraceInitChangesNothing) {
    const std::wstring tooLong(81, L'p');
    EXPECT_EQ(PDB_TraceInit(tooLong.c_str(), L"d", L"v"), -5001);
    EXPECT_EQ(PDB_TraceInit(L"Dorvan16", nullptr, L"v"), -5001);
    ZubInternalError(0, L"ZubReg", 9);
    const std::string log = logText();
    EXPECT_NE(log.find(kProgramLine), std::string::npos) << "still the trace of SetUp: " << log;
    EXPECT_NE(log.find("File ZubReg, Line (9): internal error"), std::string::npos);
    EXPECT_EQ(log.find("pppp"), std::string::npos);
}

// ---- Boxes -----------------------------------------------------------------------------------

// The product name the boxes are told to ask for.
const wchar_t* g_productName = nullptr;

// Answers every box with one button and keeps what the box showed.
class BoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_productName = nullptr;
        PDB_SettingsSources sources;
        // Reads the variable at each call, so a test can change the name between two boxes.
        sources.productName = [] { return g_productName; };
        PDB_SetSettingsSources(sources);
        // Drops a set-up left by an earlier test, so the next box asks the source installed above.
        PDB_Er_Close();
        // The handler holds `this`, so TearDown has to remove it before the fixture is destroyed.
        win::ui::setMessageBoxHandler([this](const win::ui::MessageBoxInfo& info) -> std::optional<int> {
            shown = info;
            ++count;
            return press;
        });
    }
    void TearDown() override {
        win::ui::setMessageBoxHandler({});
        PDB_SetSettingsSources({});
        PDB_Er_Close();
    }

    int press = IDOK;
    int count = 0;
    win::ui::MessageBoxInfo shown;
    ZubRegTestFolder folder;
};

TEST_F(BoxTest, AlterAnsweredNoGivesZeroAndReturnsOne) {
    press = IDNO;
    // Starts at neither 0 nor 1, so the 0 below must have been written by the call. The return
    // value says that the box was shown, not which button was pressed.
    int answer = 5;
    EXPECT_EQ(PDB_Alter(&answer, L"Raum %s l\u00f6schen?", CString(L"R 1.02")), 1);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(shown.text, L"Raum R 1.02 l\u00f6schen?");
    EXPECT_EQ(shown.caption, L"HOLDRAK AEC");
    EXPECT_EQ(shown.style, 0x24u);
}

TEST_F(BoxTest, AlterAnsweredNoFromTheInputQueue) {
    // Without a handler the box takes its answer from the input queue, and the empty queue at the
    // end proves the event was used up.
    win::ui::setMessageBoxHandler({});
    win::ui::inputQueue().clear();
    win::ui::inputQueue().pushEvent(L"answer No");
    int answer = 5;
    EXPECT_EQ(PDB_Alter(&answer, L"Weiter?"), 1);
    EXPECT_EQ(answer, 0);
    EXPECT_TRUE(win::ui::inputQueue().empty());
}

struct BoxCase {
    const char* desc;
    // A plain function pointer, so the table's lambdas cannot capture and get the answer's address
    // as argument.
    int (*show)(int* answer);
    int press;
    unsigned style;
    int answer;
};
// Styles are Win32 flags: 0x20 is the question icon, to which 4 adds Yes/No, 1 OK/Cancel and 5
// Retry/Cancel, so yes/no gives 0x24. The Help button adds 0x4000. PDB_Error has no answer, so its
// rows keep the initial -1.
const BoxCase kBoxCases[] = {
    {"error, kind 1", [](int*) { return PDB_Error(1, L"Info %d", 1); }, IDOK, 0x40, -1},
    {"error, other kind", [](int*) { return PDB_Error(0, L"Fehler"); }, IDOK, 0x10, -1},
    {"yes/no, Yes", [](int* a) { return PDB_Alter(a, L"?"); }, IDYES, 0x24, 1},
    {"ok/cancel, OK", [](int* a) { return PDB_Alter_OkCancel(a, L"?"); }, IDOK, 0x21, 1},
    {"ok/cancel, Cancel", [](int* a) { return PDB_Alter_OkCancel(a, L"?"); }, IDCANCEL, 0x21, 0},
    {"retry/cancel, Retry", [](int* a) { return PDB_Alter_RetryCancel(a, L"?"); }, IDRETRY, 0x25, 1},
    {"retry/cancel, Cancel", [](int* a) { return PDB_Alter_RetryCancel(a, L"?"); }, IDCANCEL, 0x25, 0},
    {"yes/no/help, Yes",
     [](int* a) { return PDB_AlterYesNoHelpContext(a, nullptr, 17, L"?"); }, IDYES, 0x4024, 1},
    {"yes/no/help, No",
     [](int* a) { return PDB_AlterYesNoHelpContext(a, nullptr, 17, L"?"); }, IDNO, 0x4024, 0},
};

TEST_F(BoxTest, StylesAndAnswers) {
    for (const auto& c : kBoxCases) {
        SCOPED_TRACE(c.desc);
        press = c.press;
        int answer = -1;
        EXPECT_EQ(c.show(&answer), 1);
        EXPECT_EQ(shown.style, c.style);
        EXPECT_EQ(answer, c.answer);
    }
}

TEST_F(BoxTest, HelpCallsTheEmptyCallbackAndAsksAgain) {
    int presses = 0;
    // Replaces the fixture's handler: the first box is answered with Help, the second with Yes.
    // With a null callback Help does nothing but bring the question up again, so two presses are
    // counted.
    win::ui::setMessageBoxHandler([&](const win::ui::MessageBoxInfo&) -> std::optional<int> {
        return ++presses == 1 ? IDHELP : IDYES;
    });
    int answer = 0;
    EXPECT_EQ(PDB_AlterYesNoHelpContext(&answer, nullptr, 0, L"Hilfe?"), 1);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(presses, 2);
}

// Both a null and an empty format return 0 before any box, and the answer keeps its old value.
TEST_F(BoxTest, MissingFormatShowsNothing) {
    int answer = 3;
    EXPECT_EQ(PDB_Alter(&answer, nullptr), 0);
    EXPECT_EQ(PDB_Error(1, L""), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(answer, 3);
}

TEST_F(BoxTest, TitleFollowsTheProductAtSetUp) {
    EXPECT_EQ(PDB_Error(1, L"a"), 1);
    EXPECT_EQ(shown.caption, L"HOLDRAK AEC");
    // The caption was fixed by the first box, so the new name has no effect until PDB_Er_Close
    // makes the next box set up again.
    g_productName = L"Holdrak Raum";
    EXPECT_EQ(PDB_Error(1, L"b"), 1);
    EXPECT_EQ(shown.caption, L"HOLDRAK AEC") << "set-up is made once";
    EXPECT_EQ(PDB_Er_Close(), 1);
    EXPECT_EQ(PDB_Error(1, L"c"), 1);
    EXPECT_EQ(shown.caption, L"Holdrak Raum");
    g_productName = nullptr;
    EXPECT_EQ(SetPDB_ErrorInit(0), 0);
    EXPECT_EQ(PDB_Error(1, L"d"), 1);
    EXPECT_EQ(shown.caption, L"Holdrak Raum") << "an empty product name keeps the title";
}

TEST_F(BoxTest, LongTextIsCut) {
    const std::wstring longText(5000, L'w');
    // Of 5000 characters the box keeps 2047.
    EXPECT_EQ(PDB_Error(0, L"%s", longText.c_str()), 1);
    EXPECT_EQ(shown.text.size(), 2047u);
}

}  // namespace
