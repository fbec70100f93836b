/*
 * Opens message boxes without a screen and checks the button they return and the record they leave
 * in a transcript. A box asks the handler first, then takes an answer event from the front of the
 * input queue, and otherwise closes by a default rule; an answer that fits no button is logged as
 * an error and fails a strict run. Further tests cover events handled outside a box, such as
 * expect and wait. Queue, transcript, handler and strictness are shared state, so the fixture
 * resets them before and after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "errhandlingapi.h"
#include "libloaderapi.h"
#include "win/msgbox_watch.h"
#include "win/text.h"
#include "win/ui_driver.h"
#include "winuser.h"
#include "arch_fixtures.h"

namespace {

namespace ui = win::ui;

class MessageBoxes : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }

    // Static and separate from SetUp so that a test running many cases can start each one afresh.
    // Strict is the starting point; lenient tests switch it off themselves. The transcript sink
    // and the watcher are not touched here, so a test that sets one has to remove it.
    static void reset() {
        ui::inputQueue().clear();
        ui::clearTranscript();
        ui::clearRunFailure();
        ui::setMessageBoxHandler({});
        ui::setStrict(true);
    }

    // Searches from the end for the newest record of a kind and gives null when there is none. The
    // result points into the transcript, so use it before another box or reset() changes that.
    static const ui::UiRecord* last(const std::string& kind) {
        const auto& t = ui::transcript();
        for (auto it = t.rbegin(); it != t.rend(); ++it)
            if (it->kind == kind) return &*it;
        return nullptr;
    }
};

// One box with its queued answers and the outcome. As the cases run strictly, error also says
// whether the run counts as failed.
struct BoxCase {
    const char* desc;
    UINT style;
    std::vector<const wchar_t*> answers;  // "@answer" events queued before the box
    int expected;
    const wchar_t* detail;  // the msgbox record's detail without caption and style
    bool error;             // the answer fits no button
};

// An unanswered box presses its default, with exceptions. Retry and TryAgain give way to Cancel,
// or to Abort where there is no Cancel, and Help gives way to the first button. A default beyond
// the last button counts as the first: MB_DEFBUTTON3 on a Yes/No box means Yes. A foreign answer
// ends with the same choice but is marked as an error.
const BoxCase kBoxCases[] = {
    {"OK box, unanswered", MB_OK, {}, IDOK, L"[OK] default OK -> OK (unanswered)", false},
    {"OK box answered OK", MB_OK | MB_ICONEXCLAMATION, {L"OK"}, IDOK, L"[OK] default OK -> OK (queue)", false},
    {"OK box answered Cancel: foreign", MB_OK, {L"Cancel"}, IDOK,
     L"[OK] default OK -> OK (default after error)", true},
    {"OK/Cancel answered Cancel", 0x21, {L"Cancel"}, IDCANCEL, L"[OK Cancel] default OK -> Cancel (queue)", false},
    {"OK/Cancel unanswered", 0x21, {}, IDOK, L"[OK Cancel] default OK -> OK (unanswered)", false},
    {"Yes/No with default No, unanswered", MB_YESNO | MB_DEFBUTTON2, {}, IDNO,
     L"[Yes No] default No -> No (unanswered)", false},
    {"Yes/No answered in lower case", 0x24, {L"yes"}, IDYES, L"[Yes No] default Yes -> Yes (queue)", false},
    {"Yes/No answered Retry: foreign", 0x24, {L"Retry"}, IDYES,
     L"[Yes No] default Yes -> Yes (default after error)", true},
    {"Yes/No answered with an unknown word", 0x24, {L"Maybe"}, IDYES,
     L"[Yes No] default Yes -> Yes (default after error)", true},
    {"Yes/No with a default beyond its buttons", MB_YESNO | MB_DEFBUTTON3, {}, IDYES,
     L"[Yes No] default Yes -> Yes (unanswered)", false},
    {"Yes/No/Cancel answered No", MB_YESNOCANCEL, {L"No"}, IDNO,
     L"[Yes No Cancel] default Yes -> No (queue)", false},
    {"Yes/No/Cancel default Cancel, unanswered", MB_YESNOCANCEL | MB_DEFBUTTON3, {}, IDCANCEL,
     L"[Yes No Cancel] default Cancel -> Cancel (unanswered)", false},
    {"Retry/Cancel unanswered: Retry becomes Cancel", 0x25, {}, IDCANCEL,
     L"[Retry Cancel] default Retry -> Cancel (unanswered)", false},
    {"Retry/Cancel answered Retry", 0x25, {L"Retry"}, IDRETRY, L"[Retry Cancel] default Retry -> Retry (queue)", false},
    {"Abort/Retry/Ignore default Retry, unanswered: no Cancel, so Abort", MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, {},
     IDABORT, L"[Abort Retry Ignore] default Retry -> Abort (unanswered)", false},
    {"Abort/Retry/Ignore answered Ignore", MB_ABORTRETRYIGNORE, {L"Ignore"}, IDIGNORE,
     L"[Abort Retry Ignore] default Abort -> Ignore (queue)", false},
    {"Cancel/Try again/Continue default Try again, unanswered", MB_CANCELTRYCONTINUE | MB_DEFBUTTON2, {}, IDCANCEL,
     L"[Cancel TryAgain Continue] default TryAgain -> Cancel (unanswered)", false},
    {"Help, Yes/No: Help then No", 0x4024, {L"Help", L"No"}, IDNO,
     L"[Yes No Help] default Yes -> Help (queue), No (queue)", false},
    {"Help, Yes/No: Help then nothing", 0x4024, {L"Help"}, IDYES,
     L"[Yes No Help] default Yes -> Help (queue), Yes (unanswered)", false},
    {"Help as the default is never taken unanswered", 0x4024 | MB_DEFBUTTON3, {}, IDYES,
     L"[Yes No Help] default Help -> Yes (unanswered)", false},
    {"Help on a box without Help: foreign", 0x24, {L"Help"}, IDYES,
     L"[Yes No] default Yes -> Yes (default after error)", true},
};

TEST_F(MessageBoxes, StylesAndAnswers) {
    for (const auto& c : kBoxCases) {
        SCOPED_TRACE(c.desc);
        // All cases run in one test, so records and a failed run from the previous case have to be
        // cleared here.
        reset();
        // Events are queued without the "@" that marks them in a script.
        for (const auto* a : c.answers) ui::inputQueue().pushEvent(std::wstring(L"answer ") + a);
        ui::inputQueue().pushToken(L"next");  // what follows the box stays in the queue

        EXPECT_EQ(MessageBoxW(nullptr, L"Question?", L"Title", c.style), c.expected);

        const ui::UiRecord* box = last("msgbox");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text, L"Question?");
        wchar_t tail[64];
        // The tail depends only on the style, so the table leaves it out: for MB_OK it reads
        // caption "Title", style 0x0.
        std::swprintf(tail, 64, L", caption \"Title\", style 0x%X", c.style);
        EXPECT_EQ(box->detail, std::wstring(c.detail) + tail);
        EXPECT_EQ(last("error") != nullptr, c.error);
        EXPECT_EQ(ui::runFailed(), c.error);  // strict run
        // The token must now be at the front: the box has used up its answers, foreign ones
        // included, and has taken nothing beyond them.
        ASSERT_NE(ui::inputQueue().peek(), nullptr);
        EXPECT_EQ(ui::inputQueue().peek()->text, L"next");
    }
}

TEST_F(MessageBoxes, TranscriptNamesTheScriptLine) {
    std::vector<std::string> lines;
    // The sink holds a reference to the local list, so it is removed before the list goes out of
    // scope.
    ui::setTranscriptSink([&lines](const std::string& line) { lines.push_back(line); });
    ui::inputQueue().loadScript(L"; a comment line\n@answer No\n");
    EXPECT_EQ(MessageBoxW(nullptr, L"Delete 'Office' ?", L"Kavrax", MB_YESNOCANCEL), IDNO);
    ui::setTranscriptSink({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "[ui] 1 msgbox \"Delete 'Office' ?\" [Yes No Cancel] default Yes -> No (script 2), "
                        "caption \"Kavrax\", style 0x3");
}

// The watcher sees every box once it is closed: whether a script line answered it, and the line
// that answered it or, unanswered, the line of the input taken last. The kind comes from the icon.
TEST_F(MessageBoxes, TheWatcherSeesEachBoxWithItsLineAndKind) {
    struct Seen {
        std::wstring kind;
        int pressed, line;
        bool answered;
    };
    std::vector<Seen> seen;
    // The watcher refers to the local list as well, and is removed once the last box has closed.
    ui::setMessageBoxWatcher([&seen](const ui::MessageBoxSeen& box) {
        seen.push_back({ui::messageBoxKind(box.box.style), box.pressed, box.line, box.answered});
    });
    // Lenient, so that the foreign answer below is logged without failing the run.
    ui::setStrict(false);
    ui::inputQueue().loadScript(L"PICK\n2,3\n");
    ui::inputQueue().take();
    ui::inputQueue().take();
    MessageBoxW(nullptr, L"a", L"t", MB_OK | MB_ICONWARNING);
    ui::inputQueue().pushEvent(L"answer No", 4);
    MessageBoxW(nullptr, L"b", L"t", MB_YESNO | MB_ICONQUESTION);
    ui::inputQueue().pushEvent(L"answer Maybe", 5);
    MessageBoxW(nullptr, L"c", L"t", MB_OK | MB_ICONERROR);  // a foreign answer: unanswered
    MessageBoxW(nullptr, L"d", L"t", MB_OK | MB_ICONINFORMATION);
    MessageBoxW(nullptr, L"e", L"t", MB_OK);
    ui::setMessageBoxWatcher({});
    const std::vector<std::tuple<std::wstring, int, int, bool>> expected = {
        {L"warning", IDOK, 2, false}, {L"question", IDNO, 4, true}, {L"error", IDOK, 5, false},
        {L"information", IDOK, 5, false}, {L"message", IDOK, 5, false}};
    // The loop indexes the expected list by position, so the sizes must agree before it runs.
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(std::make_tuple(seen[i].kind, seen[i].pressed, seen[i].line, seen[i].answered), expected[i]);
    }
}

TEST_F(MessageBoxes, LeavesOtherItemsAtTheFrontOfTheQueue) {
    // A box looks only at the front item. The dialog event there is not an answer, so the box does
    // not reach "answer No" behind it and takes its default, Yes.
    ui::inputQueue().pushEvent(L"dialog 149 ok");
    ui::inputQueue().pushEvent(L"answer No");
    EXPECT_EQ(MessageBoxW(nullptr, L"x", nullptr, MB_YESNO), IDYES);
    EXPECT_EQ(ui::inputQueue().peek()->text, L"dialog 149 ok");
    // A null caption is shown as "Error".
    EXPECT_NE(last("msgbox")->detail.find(L"(unanswered), caption \"Error\""), std::wstring::npos);
}

TEST_F(MessageBoxes, LenientRunLogsAForeignAnswerAndGoesOn) {
    ui::setStrict(false);
    ui::inputQueue().pushEvent(L"answer Retry");
    EXPECT_EQ(MessageBoxW(nullptr, L"Saved.", L"T", MB_OK), IDOK);
    ASSERT_NE(last("error"), nullptr);
    EXPECT_NE(last("error")->text.find(L"\"Retry\""), std::wstring::npos);
    EXPECT_FALSE(ui::runFailed());
    EXPECT_TRUE(ui::inputQueue().empty());  // the answer was meant for the box: it is used up
}

TEST_F(MessageBoxes, ReactiveHandlerIsAskedFirst) {
    std::vector<ui::MessageBoxInfo> seen;
    // Covers the three outcomes of a handler: no value passes the box on to the queue, a button of
    // the box is pressed, and IDRETRY, which a Yes/No box lacks, is foreign.
    ui::setMessageBoxHandler([&seen](const ui::MessageBoxInfo& box) -> std::optional<int> {
        seen.push_back(box);
        if (box.text == L"leave to the queue") return std::nullopt;
        if (box.text == L"foreign") return IDRETRY;
        return IDNO;
    });
    ui::inputQueue().pushEvent(L"answer Yes");
    // The handler decides this box, so the queued Yes stays where it is and serves the next one.
    EXPECT_EQ(MessageBoxW(nullptr, L"handled", L"T", MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_NE(last("msgbox")->detail.find(L"-> No (handler)"), std::wstring::npos);
    EXPECT_EQ(MessageBoxW(nullptr, L"leave to the queue", L"T", MB_YESNO), IDYES);  // takes the queued answer
    EXPECT_TRUE(ui::inputQueue().empty());
    // A foreign button from the handler is treated like a foreign queued answer: the default is
    // pressed and the strict run fails.
    EXPECT_EQ(MessageBoxW(nullptr, L"foreign", L"T", MB_YESNO), IDYES);
    EXPECT_TRUE(ui::runFailed());

    // The handler sees the boxes it passes on as well.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].caption, L"T");
    // Buttons come in their order on the box, so MB_DEFBUTTON2 makes the second one, No, the
    // default.
    EXPECT_EQ(seen[0].buttons, (std::vector<int>{IDYES, IDNO}));
    EXPECT_EQ(seen[0].defaultButton, IDNO);
    EXPECT_EQ(seen[0].style, static_cast<unsigned>(MB_YESNO | MB_DEFBUTTON2));
}

TEST_F(MessageBoxes, HandlerPressingHelpForeverIsStopped) {
    int calls = 0;
    // Help leaves the box open, so the handler is asked again after each press; without a limit
    // this one would go round forever.
    ui::setMessageBoxHandler([&calls](const ui::MessageBoxInfo& box) -> std::optional<int> {
        ++calls;
        EXPECT_LE(box.helpPresses, ui::kMaxHelpPresses);
        return IDHELP;
    });
    EXPECT_EQ(MessageBoxW(nullptr, L"help me", L"T", MB_YESNO | MB_HELP), IDYES);
    // The count of presses before each call runs from 0 up to the limit, which makes one call more
    // than the limit. The box then closes with its default, Yes, and the run counts as failed.
    EXPECT_EQ(calls, ui::kMaxHelpPresses + 1);
    EXPECT_TRUE(ui::runFailed());
}

// The callback is a plain function pointer and cannot carry a test's local variables, so what it
// receives is kept here.
int gHelpCalls = 0;
DWORD_PTR gHelpContext = 0;
int gHelpControl = 0;
void CALLBACK helpCallback(LPHELPINFO info) {
    ++gHelpCalls;
    gHelpContext = info->dwContextId;
    gHelpControl = info->iCtrlId;
}

TEST_F(MessageBoxes, IndirectBoxCallsHelpAndStaysOpen) {
    // The count outlives a test run within the same process, so it starts from zero here.
    gHelpCalls = 0;
    MSGBOXPARAMSW p{};
    p.cbSize = sizeof(p);
    p.lpszText = L"Keep the data?";
    p.lpszCaption = L"HOLDRAK AEC";
    p.dwStyle = 0x4024;
    p.dwContextHelpId = 131184;
    p.lpfnMsgBoxCallback = helpCallback;
    // Each Help calls the callback and keeps the box open; Yes closes it. The three answers end up
    // in one record, in the order they were given.
    ui::inputQueue().pushEvent(L"answer Help");
    ui::inputQueue().pushEvent(L"answer Help");
    ui::inputQueue().pushEvent(L"answer Yes");
    EXPECT_EQ(MessageBoxIndirectW(&p), IDYES);
    EXPECT_EQ(gHelpCalls, 2);
    EXPECT_EQ(gHelpContext, 131184u);
    EXPECT_EQ(gHelpControl, IDHELP);
    EXPECT_EQ(last("msgbox")->detail,
              L"[Yes No Help] default Yes -> Help (queue), Help (queue), Yes (queue), caption \"HOLDRAK AEC\", "
              L"style 0x4024");
}

TEST_F(MessageBoxes, BadCallsFailWithoutABox) {
    MSGBOXPARAMSW p{};
    // One byte short: the size is checked before a box is opened.
    p.cbSize = sizeof(p) - 1;
    p.lpszText = L"x";
    EXPECT_EQ(MessageBoxIndirectW(&p), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(MessageBoxIndirectW(nullptr), 0);
    // 7 names no known set of buttons. The result 0 is no button's number, so a caller can tell
    // failure from an answer.
    EXPECT_EQ(MessageBoxW(nullptr, L"x", L"T", 7), 0);
    EXPECT_TRUE(ui::transcript().empty());
}

TEST_F(MessageBoxes, IndirectBoxTakesTextsByIdFromItsModule) {
    win::setModuleFolder(arch::testing::moduleFolder().string());
    HMODULE m = LoadLibraryW(L"ArchResTest.Dll");
    ASSERT_NE(m, nullptr);
    MSGBOXPARAMSW p{};
    p.cbSize = sizeof(p);
    // Text and caption are numbers packed into pointers, not strings to read, so they have to be
    // looked up in this module. It stays loaded until the box has returned and its record has been
    // checked.
    p.hInstance = m;
    p.lpszText = MAKEINTRESOURCEW(1003);
    p.lpszCaption = MAKEINTRESOURCEW(1001);
    // The style was left at zero, which is a plain OK box.
    EXPECT_EQ(MessageBoxIndirectW(&p), IDOK);
    EXPECT_EQ(last("msgbox")->text, L"first, second");
    EXPECT_NE(last("msgbox")->detail.find(L"caption \"Hello\""), std::wstring::npos);
    FreeLibrary(m);
}

// ---- Events that reach the command loop ----------------------------------------------------

struct TopLevelCase {
    const char* desc;
    const wchar_t* event;
    bool ok;
    const wchar_t* errorPart;  // a part of the error message when it fails
};

// A pattern must cover the whole text and minds letter case, while the keyword before it does not.
// A star stands for any run of characters, line ends included: "*'Office'*line" runs from the
// first line of the box into the second.
const TopLevelCase kTopLevelCases[] = {
    {"whole text", L"expect msgbox \"Delete 'Office' ?\nsecond line\"", true, L""},
    {"star for the rest, across the line end", L"expect msgbox \"Delete*\"", true, L""},
    {"stars around a part", L"expect msgbox \"*'Office'*line\"", true, L""},
    {"keyword in any letter case", L"EXPECT msgbox \"*\"", true, L""},
    {"a part is not the whole text", L"expect msgbox \"Office\"", false, L"the last one was \"Delete 'Office'"},
    {"case matters", L"expect msgbox \"delete*\"", false, L"expected msgbox \"delete*\""},
    {"only the last record of the kind counts", L"expect msgbox \"First*\"", false, L"the last one was"},
    {"a kind without records", L"expect open \"*\"", false, L"there was none"},
    {"pattern missing", L"expect msgbox", false, L"@expect <kind>"},
    {"answer without a box", L"answer Yes", false, L"no message box is waiting"},
    {"wait without a number", L"wait soon", false, L"@wait needs a number"},
    {"unknown event", L"dialog 149 ok", false, L"nothing is waiting for \"@dialog 149 ok\""},
};

TEST_F(MessageBoxes, TopLevelEvents) {
    MessageBoxW(nullptr, L"First box", L"T", MB_OK);
    MessageBoxW(nullptr, L"Delete 'Office' ?\nsecond line", L"T", MB_YESNO);
    // The newest record is now of another kind, so an expectation about a msgbox has to look past
    // it to the last box. The first box is out of reach, which is why "First*" fails.
    ui::record({0, "error", L"not a box", {}});
    for (const auto& c : kTopLevelCases) {
        SCOPED_TRACE(c.desc);
        ui::ScriptItem item;
        item.kind = ui::ScriptItem::Kind::Event;
        item.text = c.event;
        // An arbitrary line number that each error message must repeat as "(script 7)".
        item.line = 7;
        std::wstring error;
        EXPECT_EQ(ui::handleTopLevelEvent(item, error), c.ok);
        if (!c.ok) {
            EXPECT_NE(error.find(c.errorPart), std::wstring::npos) << win::toUtf8(error);
            EXPECT_NE(error.find(L"(script 7)"), std::wstring::npos);
        }
    }
}

TEST_F(MessageBoxes, WaitAdvancesTheVirtualClock) {
    // The clock is shared and this test checks absolute values, so it has to start at zero.
    ui::resetClock();
    ui::ScriptItem item;
    item.kind = ui::ScriptItem::Kind::Event;
    std::wstring error;
    item.text = L"wait 250";
    EXPECT_TRUE(ui::handleTopLevelEvent(item, error));
    // Another letter case and extra blanks are accepted. The waits add up: 250 and 2000 give 2250.
    item.text = L"Wait   2000 ";
    EXPECT_TRUE(ui::handleTopLevelEvent(item, error));
    EXPECT_EQ(ui::clockMilliseconds(), 2250u);
    // A negative wait is refused and leaves the clock where it was.
    item.text = L"wait -5";
    EXPECT_FALSE(ui::handleTopLevelEvent(item, error));
    EXPECT_EQ(ui::clockMilliseconds(), 2250u);
}

}  // namespace
