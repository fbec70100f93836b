// The definition reader and the headless dialogs: nesting, closing a dialog below the top one,
// the "@dcl" events and the exhausted script.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "adsdlg.h"
#include "arch_fixtures.h"
#include "dcl/definitions.h"
#include "dcl/dialogs.h"
#include "win/paths.h"
#include "win/text.h"
#include "win/ui_driver.h"

namespace {

// Exercises the definition reader on literal texts and the dialogs through their ads_ functions,
// with no user present. The fixture writes a definition file to a temporary folder and loads it; a
// test then makes a dialog, attaches actions, queues events and calls ads_start_dialog, which
// works through the queue before it returns. Events therefore have to be queued before the start,
// and checks on a running dialog have to sit inside an action. Input queue, transcript and
// recorded calls outlive a test, so SetUp clears them.
struct ReaderCase {
    const char* desc;
    const wchar_t* text;
    const wchar_t* error;  // nullptr: read
};

TEST(DclReader, ReadsTheSubsetAndNamesTheLineOfAFault) {
    const ReaderCase cases[] = {
        {"nested tiles, comments, words and numbers",
         L"// demo\nd : dialog { label = \"A \\\"b\\\"\"; /* x\n y */ : row { : toggle { key = \"t\"; width = 10.5; "
         L"is_default = true; } spacer; } }",
         nullptr},
        {"two definitions", L"a : dialog { } b : dialog { : text { key = \"x\"; } }", nullptr},
        {"unknown tile type", L"d : dialog {\n : popup_menu { } }", L"line 2: unknown tile type \"popup_menu\""},
        {"unknown reference", L"d : dialog {\n\n ok_cancel; }", L"line 3: unknown tile \"ok_cancel\""},
        {"missing semicolon", L"d : dialog { key = \"k\" }", L"line 1: expected \";\""},
        {"open text", L"d : dialog { label = \"abc; }", L"line 1: a text has no closing quote"},
        {"text over a line end", L"d : dialog { label = \"abc;\n }", L"line 1: a text runs past the end of its line"},
        {"missing brace", L"d : dialog { : text { }", L"line 1: missing \"}\""},
        {"open comment", L"d : dialog { }\n/* never closed", L"line 2: a comment has no end"},
    };
    // The error is compared as a whole, so both line number and wording are fixed. Similar cases
    // take different paths: an unclosed text that reaches the end of the input lacks its quote,
    // while one that meets a line end first runs past its line.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        std::wstring error;
        auto defs = dcl::readDefinitions(c.text, error);
        if (!c.error) {
            ASSERT_TRUE(defs.has_value()) << win::toUtf8(error);
        } else {
            EXPECT_FALSE(defs.has_value());
            EXPECT_EQ(error, c.error);
        }
    }
    std::wstring error;
    auto defs = dcl::readDefinitions(L"d : dialog { label = \"A \\\"b\\\"\"; : row { : toggle { key = \"t\"; } } }", error);
    ASSERT_TRUE(defs);
    ASSERT_EQ(defs->size(), 1u);
    EXPECT_EQ(*(*defs)[0].root.attribute(L"label"), L"A \"b\"");
    // The row is the dialog's first child and the toggle the row's first, so the reader keeps the
    // nesting that the dialogs later flatten.
    EXPECT_EQ((*defs)[0].root.children[0].children[0].type, L"toggle");
}

// In "outer" the default and cancel tiles are marked and sit in a row without a key, so finding
// them shows that nested tiles are collected. "inner" has no default tile, and its cancel tile is
// recognised by its key alone.
const char* kFile =
    "outer : dialog { label = \"Outer\";\n"
    "  : toggle { key = \"mit\"; }\n"
    "  : button { key = \"deeper\"; }\n"
    "  : edit_box { key = \"name\"; value = \"abc\"; }\n"
    "  : image_button { key = \"pic\"; width = 10; height = 2; }\n"
    "  : list_box { key = \"lst\"; }\n"
    "  : row { : button { key = \"ok_but\"; is_default = true; } : button { key = \"cn_but\"; is_cancel = true; } }\n"
    "}\n"
    "inner : dialog { : button { key = \"close_outer\"; } : button { key = \"cancel\"; } }\n";

class DclDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        win::paths::setDrive(L'C', folder_.path().string());
        // The stream is a temporary that closes at the end of this statement, so the content is on
        // disk before the load below. The load asks for T.DCL, so on a case-sensitive file system
        // the fixture also depends on a path lookup that ignores case.
        std::ofstream(folder_.file("t.dcl")) << kFile;
        win::ui::inputQueue().clear();
        win::ui::clearTranscript();
        win::ui::clearRunFailure();
        win::ui::setStrict(false);
        dcl::clearStartedDialogs();
        ASSERT_EQ(ads_load_dialog(L"C:\\T.DCL", &id_), RTNORM);
        calls().clear();
    }
    void TearDown() override {
        // Also destroys dialogs that a failed assertion left made but not started.
        ads_unload_dialog(id_);
        win::ui::inputQueue().clear();
    }

    struct Call {
        std::wstring tile, value;
        int reason;
        long x, y;
    };
    // Static, because an action is a plain function and has no fixture object to write to.
    static std::vector<Call>& calls() {
        static std::vector<Call> c;
        return c;
    }
    static void recordCall(ads_callback_packet* p) {
        // Copies the texts, since the packet and its buffers are gone once the action returns.
        calls().push_back({static_cast<const ACHAR*>(p->tile), p->value, p->reason, p->x, p->y});
    }

    arch::testing::TempFolder folder_{"dcl-test"};
    int id_ = -1;
};

TEST_F(DclDialogs, EventsReachTheTopDialogsTiles) {
    ads_hdlg h = nullptr;
    ASSERT_EQ(ads_new_dialog(L"outer", id_, NULLCB, &h), RTNORM);
    for (const wchar_t* key : {L"mit", L"name", L"pic"}) ads_action_tile(h, key, recordCall);
    short cx = 0, cy = 0;
    ASSERT_EQ(ads_dimensions_tile(h, L"pic", &cx, &cy), RTNORM);
    EXPECT_EQ(cx, 10 * dcl::kPixelsPerWidth);
    EXPECT_EQ(cy, 2 * dcl::kPixelsPerHeight);
    // Four events but three recorded calls: the last one, "dcl ok", goes to ok_but, which has no
    // action and closes the dialog instead. The quoted "x y" shows that a blank inside quotes does
    // not split the value.
    for (const wchar_t* e : {L"dcl mit action value \"1\"", L"dcl pic action reason 4 at 7,3",
                             L"dcl name type \"x y\" leave", L"dcl ok"})
        win::ui::inputQueue().pushEvent(e);
    int status = -1;
    ASSERT_EQ(ads_start_dialog(h, &status), RTNORM);
    EXPECT_EQ(status, DLGOK);  // ok_but without action closes with 1
    ASSERT_EQ(calls().size(), 3u);
    EXPECT_EQ(calls()[0].value, L"1");
    EXPECT_EQ(calls()[0].reason, CBR_SELECT);
    EXPECT_EQ(calls()[1].reason, CBR_DOUBLE_CLICK);
    EXPECT_EQ(calls()[1].x, 7);
    EXPECT_EQ(calls()[1].y, 3);
    EXPECT_EQ(calls()[2].value, L"x y");
    EXPECT_EQ(calls()[2].reason, CBR_LOST_FOCUS);
    // The handle dies with its loop.
    EXPECT_EQ(ads_set_tile(h, L"mit", L"0"), RTERROR);
}

// The inner dialog closes the outer one (below it) and then itself: the outer loop ends as soon as
// it resumes, without taking the next event.
ads_hdlg g_outer = nullptr;
// Globals, because the actions are a plain function and a lambda without captures, which is what
// converts to a function pointer.
int g_innerStatus = -1;
int g_fileId = -1;

// Runs as an action of the outer dialog, so the inner loop is nested in the outer one and this
// function returns only after the inner dialog has closed.
void openInner(ads_callback_packet*) {
    ads_hdlg inner = nullptr;
    ASSERT_EQ(ads_new_dialog(L"inner", g_fileId, NULLCB, &inner), RTNORM);
    ads_action_tile(inner, L"close_outer", [](ads_callback_packet* p) {
        ads_done_dialog(g_outer, 12);
        ads_done_dialog(p->dialog, 12);
    });
    // A dialog that is made but not started does not count as running.
    EXPECT_EQ(dcl::runningDialogs(), (std::vector<std::wstring>{L"outer"}));
    ads_start_dialog(inner, &g_innerStatus);
}

TEST_F(DclDialogs, ADialogClosedBelowTheTopEndsWhenItsLoopResumes) {
    g_fileId = id_;
    ASSERT_EQ(ads_new_dialog(L"outer", id_, NULLCB, &g_outer), RTNORM);
    ads_action_tile(g_outer, L"deeper", openInner);
    // The outer loop takes the first event and the inner loop the second, which marks both dialogs
    // done. The third has to stay in the queue: the outer loop tests its done flag before it looks
    // at the queue again.
    for (const wchar_t* e : {L"dcl deeper action", L"dcl close_outer action", L"dcl ok"})
        win::ui::inputQueue().pushEvent(e);
    int status = -1;
    ASSERT_EQ(ads_start_dialog(g_outer, &status), RTNORM);
    EXPECT_EQ(g_innerStatus, 12);
    EXPECT_EQ(status, 12);
    EXPECT_EQ(win::ui::inputQueue().peek()->text, L"dcl ok");  // left for whoever comes next
    EXPECT_EQ(dcl::startedDialogs(), (std::vector<std::wstring>{L"outer", L"inner"}));
    EXPECT_TRUE(dcl::runningDialogs().empty());
}

// The queue is empty from the start, so the loop cancels at once. The first case shows that the
// status set by the cancel tile's action is kept, the second that the tile closes the dialog
// without one.
TEST_F(DclDialogs, AnExhaustedScriptCancelsThroughTheCancelTile) {
    struct Case {
        const char* desc;
        bool cancelAction;
        int status;
    };
    const Case cases[] = {
        {"cancel tile with an action that closes with 7", true, 7},
        {"cancel tile without action", false, DLGCANCEL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        ads_hdlg h = nullptr;
        // Made anew for each case, since the dialog is destroyed when its loop ends.
        ASSERT_EQ(ads_new_dialog(L"outer", id_, NULLCB, &h), RTNORM);
        if (c.cancelAction) ads_action_tile(h, L"cn_but", [](ads_callback_packet* p) { ads_done_dialog(p->dialog, 7); });
        int status = -1;
        ASSERT_EQ(ads_start_dialog(h, &status), RTNORM);
        EXPECT_EQ(status, c.status);
    }
}

TEST_F(DclDialogs, TilesImagesAndListsKeepWhatTheCallerSent) {
    ads_hdlg h = nullptr;
    ASSERT_EQ(ads_new_dialog(L"outer", id_, NULLCB, &h), RTNORM);
    // The checks run inside the action because topTile sees running dialogs only. The view of
    // "pic" is finished with before "lst" is asked for, as the next topTile call overwrites the
    // same copy.
    ads_action_tile(h, L"ok_but", [](ads_callback_packet* p) {
        const dcl::TileView* pic = dcl::topTile(L"pic");
        ASSERT_NE(pic, nullptr);
        ASSERT_EQ(pic->paintings.size(), 1u);
        ASSERT_EQ(pic->paintings[0].size(), 3u);
        EXPECT_EQ(pic->paintings[0][0].colour, BGLCOLOR);
        EXPECT_EQ(pic->paintings[0][2].slide, L"lib(x)");
        const dcl::TileView* lst = dcl::topTile(L"lst");
        EXPECT_EQ(lst->items, (std::vector<std::wstring>{L"a", L"B", L"c"}));
        const dcl::TileView* name = dcl::topTile(L"name");
        EXPECT_TRUE(name->focused);
        EXPECT_TRUE(name->textSelected);
        EXPECT_FALSE(dcl::topTile(L"mit")->enabled);
        ads_done_dialog(p->dialog, 1);
    });
    ASSERT_EQ(ads_start_image(h, L"pic"), RTNORM);
    ads_fill_image(0, 0, 60, 26, BGLCOLOR);
    ads_vector_image(0, 0, 0, 25, 3);
    ads_slide_image(0, 0, 60, 26, L"lib(x)");
    ASSERT_EQ(ads_end_image(), RTNORM);
    EXPECT_EQ(ads_fill_image(0, 0, 1, 1, 1), RTERROR);  // no image open
    ads_start_list(h, L"lst", LIST_NEW, 0);
    for (const wchar_t* item : {L"a", L"b", L"c"}) ads_add_list(item);
    ads_end_list();
    // Changing from index 1 replaces "b" and leaves its neighbours alone, which gives the a, B, c
    // checked in the action.
    ads_start_list(h, L"lst", LIST_CHANGE, 1);
    ads_add_list(L"B");
    ads_end_list();
    ads_mode_tile(h, L"name", MODE_SETFOCUS);
    ads_mode_tile(h, L"name", MODE_SETSEL);
    ads_mode_tile(h, L"mit", MODE_DISABLE);
    ACHAR buffer[3];
    ASSERT_EQ(ads_get_tile(h, L"name", buffer, 3), RTNORM);
    EXPECT_EQ(std::wstring(buffer), L"ab");  // cut to the buffer
    // The refused event has to leave the dialog open. If its error had marked the run as failed,
    // the loop would have cancelled before it reached "dcl ok", and the status would not be 1.
    win::ui::inputQueue().pushEvent(L"dcl mit action");  // disabled: refused, then ok
    win::ui::inputQueue().pushEvent(L"dcl ok");
    int status = -1;
    ASSERT_EQ(ads_start_dialog(h, &status), RTNORM);
    EXPECT_EQ(status, 1);
    bool refused = false;
    for (const auto& r : win::ui::transcript())
        if (r.kind == "error" && r.text.find(L"disabled") != std::wstring::npos) refused = true;
    EXPECT_TRUE(refused);
}

TEST_F(DclDialogs, UnreadableFilesGiveNoId) {
    std::ofstream(folder_.file("bad.dcl")) << "d : dialog { : popup_menu { } }";
    for (const wchar_t* path : {L"C:\\bad.dcl", L"C:\\missing.dcl"}) {
        // Starts at 5 so that the -1 expected below has to come from the failed load.
        int id = 5;
        EXPECT_EQ(ads_load_dialog(path, &id), RTERROR);
        EXPECT_EQ(id, -1);
    }
    ads_hdlg h = nullptr;
    // The file id is valid here, so the failure comes from the dialog name alone.
    EXPECT_EQ(ads_new_dialog(L"nosuch", id_, NULLCB, &h), RTERROR);
}

}  // namespace
