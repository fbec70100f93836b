// The image information dialog of a tile from INFO.INI and INFO.SLB, the split of its message
// lists and the help call.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "PDB_Dialog.h"
#include "toolkit_session.h"
#include "aced/output.h"
#include "dcl/dialogs.h"
#include "winhelp.h"

namespace {

using namespace pdb_test;

// Checks the information dialog of a tile, the splitting of number lists and the help call. The
// fixture writes an INFO.INI whose dialog section leads from a tile key to a section with title,
// slide and message numbers, and does so before the toolkit starts. Each row then queues a choice,
// asks for one tile's information and checks the result, whether a dialog opened and which
// messages came. The list and help tests need no session.
class ImageInfo : public ::testing::Test {
protected:
    void SetUp() override {
        // The stream is a temporary, so the file is closed and complete at the end of this
        // statement.
        std::ofstream(folder().file("INFO.INI")) << "[zahl]\nwert=InfoWert\nleer=InfoLeer\nkomma=InfoKomma\n"
                                                    "[InfoWert]\nTitel=17\nSlide=bild\nMsg=16, 17\n"
                                                    "[InfoLeer]\nTitel=17\nSlide=bild\nMsg=\n"
                                                    "[InfoKomma]\nTitel=17\nSlide=bild\nMsg=,,\n";
        std::ofstream(folder().file("INFO.SLB")) << "slides";
        win::ui::inputQueue().clear();
        win::ui::clearTranscript();
        win::ui::setStrict(false);
        aced::output::setEcho(false);
        dcl::clearStartedDialogs();
        ASSERT_EQ(PDB_Init(L"t"), 1);
    }
    void TearDown() override {
        if (PDB_IsPDBStart()) PDB_Ende();
        win::ui::inputQueue().clear();
    }
};

TEST_F(ImageInfo, ShowsTheTermsOfATileAndNothingWithoutThem) {
    struct Case {
        const char* desc;
        const wchar_t* key;
        int result;
        bool dialog;
        std::vector<std::wstring> boxes;
    };
    // An empty Msg shows nothing and gives no message, whereas ",," still opens the dialog. A tile
    // without an entry is the one case here that reports itself in a message box.
    const Case cases[] = {
        {"two terms, the second chosen", L"wert", 1, true, {}},
        {"commas only: one empty entry", L"komma", 1, true, {}},
        {"empty term list", L"leer", 0, false, {}},
        {"tile without entry", L"nix", 0, false, {L"For the current tile there is non info available."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        win::ui::clearTranscript();
        dcl::clearStartedDialogs();
        // Value "1" is a position counted from 0, so it picks the second term.
        events({L"dcl key_lbListeBegriffe action value \"1\"", L"dcl ok_but action"});
        EXPECT_EQ(PDB_ImageInfo(L"zahl", c.key), c.result);
        EXPECT_EQ(!dcl::startedDialogs().empty(), c.dialog);
        EXPECT_EQ(boxes(), c.boxes);
        // Rows that open no dialog leave their events unused; left in the queue, they would reach
        // the next dialog.
        win::ui::inputQueue().clear();
        // The dialog's channel is free again.
        int16_t channel = -1;
        // Getting channel 0 again shows that the call gave its own channel back, also on the ways
        // out without a dialog.
        ASSERT_EQ(PDB_New_Begin(L"d", 1, &channel, nullptr), 1);
        EXPECT_EQ(channel, 0);
        PDB_New_End(channel);
    }
}

TEST(NumberLists, SplitAtCommasKeepingBlanks) {
    const struct {
        const wchar_t* text;
        int result;
        std::vector<std::wstring> parts;
    } cases[] = {
        {L"12, 15", 1, {L"12", L" 15"}}, {L",,", 0, {}}, {L"", 0, {}}, {L"7,", 1, {L"7"}}, {L",3,,4", 1, {L"3", L"4"}},
    };
    for (const auto& c : cases) {
        std::vector<std::wstring> parts;
        EXPECT_EQ(PDB_SplitNumberList(c.text, &parts), c.result);
        EXPECT_EQ(parts, c.parts);
    }
}

TEST(Help, CallsTheHelpEngineAndPassesItsAnswer) {
    win::help::clearCalls();
    EXPECT_NE(ZUB_Help(L"C:\\h\\a.hlp", 1, 42), 0);
    EXPECT_NE(ZUB_Help(L"C:\\h\\a.hlp", 3, 0), 0);
    // The answer set here stays in force for later calls, so it is set back to TRUE after the one
    // failing call.
    win::help::setResult(FALSE);
    EXPECT_EQ(ZUB_Help(L"C:\\h\\a.hlp", 1, 7), 0);
    win::help::setResult(TRUE);
    const auto& calls = win::help::calls();
    // The failed call is recorded too, which makes three. The size is asserted first because the
    // lines below index into the list.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].command, 1u);
    EXPECT_EQ(calls[0].data, 42u);
    EXPECT_EQ(calls[1].command, 3u);
    EXPECT_EQ(calls[2].file, L"C:\\h\\a.hlp");
}

}  // namespace
