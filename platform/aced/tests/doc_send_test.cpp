// Input sent to a document with sendStringToExecute: cut into answers as typed, held while a
// command runs and put in front of the script when it ends.
#include "aced/command_exec.h"
#include "editor_test_support.h"

namespace {

// Sends text to a document and checks how it is cut into answers and where those land in the input
// queue. Outside a command the answers go straight to the front. While a command runs they are
// held back until it ends, unless a prompt is waiting, which gets them at once. The shared command
// sends two answers and then takes one from the queue, storing it here; what it got shows whether
// the text was held.
std::vector<std::wstring> seenInCommand;

void sendsAndReads() {
    acDocManager->sendStringToExecute(curDoc(), L"ECHO1 ECHO2\n");
    seenInCommand.clear();
    // An empty queue gives no item, and the list then stays empty.
    if (auto item = win::ui::inputQueue().take()) seenInCommand.push_back(item->text);
}

using SentInput = EditorTest;

TEST_F(SentInput, TextIsCutIntoAnswersAsTyped) {
    struct Case { const char* desc; const wchar_t* text; std::vector<std::wstring> answers; };
    // A blank or line end closes an answer, and one with nothing before it is Enter. The path in
    // the (command ...) case is escaped twice, for C++ and for the expression: the sent text has
    // two backslashes at each place and the answer has one. Other expressions are skipped whole
    // and reading goes on behind them, while an unclosed one swallows the rest.
    const Case cases[] = {
        {"blank ends an answer", L"_QSAVE ", {L"_QSAVE"}},
        {"second blank is Enter", L"ARCH_MODIFY_SPACE  ", {L"ARCH_MODIFY_SPACE", L""}},
        {"line end alone is Enter", L"\n", {L""}},
        {"format with a name", L"_NA Office\n", {L"_NA", L"Office"}},
        {"escape cancels what was typed", L"ZOOM\x1b", {L"<Esc>"}},
        {"text without a separator", L"REGEN", {L"REGEN"}},
        {"quoted answer keeps its blanks", L"_-XREF _R \"Markt A\" \n", {L"_-XREF", L"_R", L"Markt A", L""}},
        {"(command ...) gives its items", L"(command \"_SCRIPT\" \"C:\\\\Temp\\\\plot.scr\")\n",
         {L"_SCRIPT", L"C:\\Temp\\plot.scr"}},
        {"escaped quote, Enter and a number", L"(COMMAND \"_-LAYER\" \"a\\\"b\" \"\" 1.5) X", {L"_-LAYER", L"a\"b", L"", L"1.5", L"X"}},
        {"another form is not run", L"(setq a \"x\") NEXT", {L"NEXT"}},
        {"nested expression is not run", L"(command (getvar \"DWGNAME\")) NEXT", {L"NEXT"}},
        {"unclosed text ends the input", L"(command \"A) NEXT", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        win::ui::inputQueue().clear();
        ASSERT_EQ(acDocManager->sendStringToExecute(doc(), c.text), Acad::eOk);
        EXPECT_EQ(drainInput(), c.answers);
    }
    EXPECT_EQ(acDocManager->sendStringToExecute(nullptr, L"X"), Acad::eInvalidInput);
    EXPECT_EQ(acDocManager->sendStringToExecute(doc(), nullptr), Acad::eInvalidInput);
}

TEST_F(SentInput, OutsideACommandItIsTheNextInput) {
    script(L"LATER");
    acDocManager->sendStringToExecute(doc(), L"FIRST SECOND ");
    // Sent text goes ahead of script input that was queued earlier.
    EXPECT_EQ(drainInput(), (std::vector<std::wstring>{L"FIRST", L"SECOND", L"LATER"}));
}

TEST_F(SentInput, RunsAfterTheCurrentCommand) {
    addCommand(L"SENDS", sendsAndReads);
    script(L"SCRIPTED\nLATER");
    aced::runTypedCommand(L"SENDS");
    // The command reads SCRIPTED although it sent ECHO1 first, because the sent text is held while
    // it runs.
    EXPECT_EQ(seenInCommand, (std::vector<std::wstring>{L"SCRIPTED"}));
    // Nothing is left pending: the held text has moved to the queue, in front of LATER.
    EXPECT_EQ(acDocManager->inputPending(doc()), 0);
    EXPECT_EQ(drainInput(), (std::vector<std::wstring>{L"ECHO1", L"ECHO2", L"LATER"}));
}

TEST_F(SentInput, WaitingPromptTakesItAtOnce) {
    addCommand(L"SENDS", [] {
        // With this scope alive the same steps read ECHO1 instead, and SCRIPTED is pushed behind
        // ECHO2.
        aced::InputWaitScope waiting;  // as a prompt serving a modeless window's event
        sendsAndReads();
    });
    script(L"SCRIPTED");
    aced::runTypedCommand(L"SENDS");
    EXPECT_EQ(seenInCommand, (std::vector<std::wstring>{L"ECHO1"}));
    EXPECT_EQ(drainInput(), (std::vector<std::wstring>{L"ECHO2", L"SCRIPTED"}));
}

TEST_F(SentInput, SendingActivatesTheDocument) {
    AcApDocument* second = nullptr;
    ASSERT_EQ(aced::documents::newDrawing(second), Acad::eOk);
    // With false the current document stays; the default, used below, switches to the target.
    acDocManager->sendStringToExecute(doc(), L"X ", false);
    EXPECT_EQ(curDoc(), second);
    acDocManager->sendStringToExecute(doc(), L"X ");
    EXPECT_EQ(curDoc(), doc());
}

}  // namespace
