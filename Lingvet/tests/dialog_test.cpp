// The converter's dialog: its checks, the file choice, the folder of the chosen file, writing
// the output and the about box.
#include <string>
#include <vector>

#include "CMenu.h"
#include "lingvet_dialog_fixture.h"
#include "lingvet_test_text.h"

namespace {

const std::wstring kNoInput = L"Kein Eingabe-Dateiname gewählt";
const std::wstring kNoOutput = L"Kein Ausgabe-Dateiname gewählt";
const std::wstring kSameNames = L"Eingabe und Ausgabedatei dürfen nicht identisch sein!";
const std::wstring kCannotOpen = L"Datei konnte nicht geöffnet werden!";

// The table has two lines with one accented letter each, so a correct output shows two escapes as
// well as the tabs turned into semicolons.
const std::string kTable = utf16le(u"Raum\tRoom\tPi\u00E8ce\r\nT\u00FCr\tDoor\r\n");
const std::string kCsv = "Raum;Room;Pi\\U+00E8ce\r\nT\\U+00FCr;Door\r\n";

// One session walks through the four refusals and then succeeds. Each click on button 1 (OK) finds
// the next fault: both boxes empty, the output box empty, the same name in other letter case, a
// missing input. The last click finds valid names and ends the dialog with IDOK.
TEST_F(LingvetDialogTest, ChecksInOrderAndStaysOpenUntilTheConversion) {
    write("in.txt", kTable);
    EXPECT_EQ(run(LR"(
        @dialog 102 click 1
        @dialog 102 type 1000 "C:\in.txt"
        @dialog 102 click 1
        @dialog 102 type 1013 "c:\IN.TXT"
        @dialog 102 click 1
        @dialog 102 type 1000 "C:\fehlt.txt"
        @dialog 102 type 1013 "C:\out.csv"
        @dialog 102 click 1
        @dialog 102 type 1000 "C:\in.txt"
        @dialog 102 click 1
    )"),
              IDOK);
    // The order of the boxes proves the order of the checks; a successful conversion adds no fifth
    // box.
    EXPECT_EQ(records("msgbox"), (std::vector<std::wstring>{kNoInput, kNoOutput, kSameNames, kCannotOpen}));
    for (const auto& detail : records("msgbox", true)) EXPECT_NE(detail.find(L"[OK]"), std::wstring::npos) << win::toUtf8(detail);
    // 0x30 is MB_ICONEXCLAMATION; MB_OK adds nothing to it as its value is 0.
    for (const auto& detail : records("msgbox", true)) EXPECT_NE(detail.find(L"style 0x30"), std::wstring::npos) << win::toUtf8(detail);
    EXPECT_EQ(read("out.csv"), kCsv);
}

TEST_F(LingvetDialogTest, AFailedConversionWritesNothing) {
    struct Case {
        const char* desc;
        const wchar_t* input;
        const wchar_t* output;
        // For the missing folder this is the folder itself, which shows that a failed write does
        // not create it.
        const char* outputFile;  // below drive C:, must not appear
    };
    const Case cases[] = {
        {"input missing", LR"(C:\fehlt.txt)", LR"(C:\out.csv)", "out.csv"},
        {"output in a folder that does not exist", LR"(C:\in.txt)", LR"(C:\nirgends\out.csv)", "nirgends"},
        {"output on a drive that does not exist", LR"(C:\in.txt)", LR"(Q:\out.csv)", "out.csv"},
    };
    write("in.txt", kTable);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        // Starts each case with an empty transcript; otherwise the message of the case before
        // would be counted too.
        reset();
        // The failure leaves the dialog open, so the script has to cancel it, and IDCANCEL is the
        // expected result.
        EXPECT_EQ(run(std::wstring(L"@dialog 102 type 1000 \"") + c.input + L"\"\n@dialog 102 type 1013 \"" + c.output +
                      L"\"\n@dialog 102 click 1\n@dialog 102 cancel\n"),
                  IDCANCEL);
        EXPECT_EQ(records("msgbox"), std::vector<std::wstring>{kCannotOpen});
        EXPECT_FALSE(exists(c.outputFile));
        // The input must survive every failure byte for byte.
        EXPECT_EQ(read("in.txt"), kTable);
    }
}

// The output name follows from the last dot of the chosen name. A name without a dot proposes
// nothing, so the box shows what the dialog held before: empty at first, or "texte.csv" from an
// earlier choice.
TEST_F(LingvetDialogTest, ChoosingTheInputProposesTheOutputName) {
    struct Case {
        const char* desc;
        // An entry may hold further events: the case with two choices clicks button 1012 again
        // between its two answers.
        std::wstring choices;  // the "@file" answers, one a line
        const wchar_t* input;
        const wchar_t* output;
    };
    const Case cases[] = {
        {"text file", L"@file \"C:\\daten\\texte.txt\"", L"texte.txt", L"texte.csv"},
        {"only the last dot counts", L"@file \"C:\\daten\\a.b.txt\"", L"a.b.txt", L"a.b.csv"},
        {"a name without dot at the first choice", L"@file \"C:\\daten\\ohne\"", L"ohne", L""},
        {"a name without dot keeps the output of the choice before",
         L"@file \"C:\\daten\\texte.txt\"\n@dialog 102 click 1012\n@file \"C:\\daten\\ohne\"", L"ohne", L"texte.csv"},
        {"cancelled: nothing changes", L"@file cancel", L"", L""},
    };
    for (const char* name : {"daten/texte.txt", "daten/a.b.txt", "daten/ohne"}) write(name, kTable);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        reset();
        std::wstring input, output;
        // The boxes exist only while the dialog is open, so their texts are copied out by the
        // probe and compared after the run.
        onProbe([&](HWND dialog) {
            input = boxText(dialog, IDC_INPUT_FILE);
            output = boxText(dialog, IDC_OUTPUT_FILE);
        });
        EXPECT_EQ(run(L"@dialog 102 click 1012\n" + c.choices + L"\n@probe\n@dialog 102 cancel\n"), IDCANCEL);
        EXPECT_EQ(input, c.input);
        EXPECT_EQ(output, c.output);
    }
}

// The dialog joins the folder of the chosen file to a bare output name, while a name with a folder
// is used as it stands. Reading the file back from the expected place tells the two apart.
TEST_F(LingvetDialogTest, NamesWithoutAFolderAreInTheChosenFolder) {
    struct Case {
        const char* desc;
        const wchar_t* output;   // typed after the choice; empty: the proposed name
        const char* written;     // below drive C:
    };
    const Case cases[] = {
        {"the proposed name", L"", "daten/texte.csv"},
        {"a typed name without folder", L"liste.csv", "daten/liste.csv"},
        {"a typed name with a folder of its own", LR"(C:\anders\liste.csv)", "anders/liste.csv"},
    };
    write("daten/texte.txt", kTable);
    // The folder has to exist beforehand, because writing into a missing one fails.
    std::filesystem::create_directories(folder_.path() / "anders");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        reset();
        std::wstring script = L"@dialog 102 click 1012\n@file \"C:\\daten\\texte.txt\"\n";
        // Typing comes after the choice, since choosing a file sets the output box anew.
        if (*c.output) script += std::wstring(L"@dialog 102 type 1013 \"") + c.output + L"\"\n";
        EXPECT_EQ(run(script + L"@dialog 102 click 1\n"), IDOK);
        EXPECT_TRUE(records("msgbox").empty());
        EXPECT_EQ(read(c.written), kCsv);
        // Removes the output so that a later case cannot find a file left by this one.
        std::filesystem::remove(folder_.path() / c.written);
    }
}

// For "liste.csv" the proposed output is again "liste.csv", so OK without any typing meets the
// check for equal names, and the table must remain unchanged.
TEST_F(LingvetDialogTest, AChosenCsvInputIsRefusedAsItsOwnOutput) {
    write("daten/liste.csv", kTable);
    EXPECT_EQ(run(L"@dialog 102 click 1012\n@file \"C:\\daten\\liste.csv\"\n@dialog 102 click 1\n@dialog 102 cancel\n"),
              IDCANCEL);
    EXPECT_EQ(records("msgbox"), std::vector<std::wstring>{kSameNames});
    EXPECT_EQ(read("daten/liste.csv"), kTable);
}

// Checks the item that OnInitDialog appends and the masking in OnSysCommand: commands 16 and 19
// both open the about box, as 19 & 0xFFF0 is 16.
TEST_F(LingvetDialogTest, TheSystemMenuOpensTheAboutBox) {
    std::vector<UINT> ids;
    std::wstring text;
    onProbe([&](HWND dialog) {
        // FALSE asks for the window's own copy of the system menu, the one the dialog has added
        // to.
        HMENU menu = ::GetSystemMenu(dialog, FALSE);
        const int n = ::GetMenuItemCount(menu);
        for (int i = 0; i < n; ++i) ids.push_back(::GetMenuItemID(menu, i));
        wchar_t buffer[64] = L"";
        ::GetMenuStringW(menu, IDM_ABOUTBOX, buffer, 64, MF_BYCOMMAND);
        text = buffer;
    });
    // The low four bits of the command do not count.
    EXPECT_EQ(run(L"@probe\n@dialog 102 sysmenu 16\n@dialog 100 ok\n@dialog 102 sysmenu 19\n@dialog 100 ok\n"
                  L"@dialog 102 cancel\n"),
              IDCANCEL);
    // Must stop the test here if it fails: the next checks read the last two entries.
    ASSERT_GE(ids.size(), 2u);
    EXPECT_EQ(ids.back(), 16u);
    EXPECT_EQ(ids[ids.size() - 2], 0u) << "a separator before the item";
    EXPECT_EQ(text, L"&Info über Lingvet...");
    // The converter's dialog opens once and the about box twice, once for each command.
    EXPECT_EQ(records("open"), (std::vector<std::wstring>{L"Lingvet", L"Info über Lingvet", L"Info über Lingvet"}));
}

}  // namespace
