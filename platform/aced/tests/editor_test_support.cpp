/*
 * Brings the editor's global state to a known start before each test, cleans up after it, and
 * filters the log that the recording reactors write. SetUp clears input, output and run failure,
 * then opens one new drawing and adds the reactors last, so the log starts without the events of
 * that setup. TearDown takes the reactors off before it closes the documents, so closing is not
 * logged either.
 */
#include "editor_test_support.h"

#include "accmd.h"
#include "win/text.h"

namespace {

constexpr const ACHAR* kTestGroup = L"EDITOR_TESTS";

}  // namespace

void EventLog::add(const std::string& event, const std::wstring& text) {
    lines.push_back(text.empty() ? event : event + " " + win::toUtf8(text));
}

std::vector<std::string> EventLog::only(const std::vector<std::string>& prefixes) const {
    std::vector<std::string> out;
    for (const auto& line : lines)
        for (const auto& p : prefixes)
            if (line.rfind(p, 0) == 0) {
                out.push_back(line);
                // One match is enough: without the break, a line that fits two prefixes would be
                // listed twice.
                break;
            }
    return out;
}

void EditorTest::SetUp() {
    win::ui::inputQueue().clear();
    win::ui::clearTranscript();
    win::ui::clearRunFailure();
    win::ui::setStrict(false);
    aced::input::reset();
    aced::output::setEcho(false);
    aced::output::clearCaptured();
    aced::input::setBadAnswerSink([this](const aced::input::BadAnswer& bad) { badAnswers_.push_back(bad); });
    aced::documents::closeAll(false);
    ASSERT_EQ(aced::documents::newDrawing(doc_), Acad::eOk);
    acedEditor->addReactor(&editorReactor_);
    acDocManager->addReactor(&docReactor_);
}

void EditorTest::TearDown() {
    acedEditor->removeReactor(&editorReactor_);
    acDocManager->removeReactor(&docReactor_);
    acedRegCmds->removeGroup(kTestGroup);
    acDocManager->enableDocumentActivation();
    aced::documents::closeAll(false);
    // The sink captured this, so it is replaced before the fixture is destroyed.
    aced::input::setBadAnswerSink({});
    win::ui::inputQueue().clear();
    win::ui::clearRunFailure();
    aced::output::setEcho(true);
}

std::vector<std::wstring> EditorTest::drainInput() {
    std::vector<std::wstring> tokens;
    auto& queue = win::ui::inputQueue();
    while (!queue.empty()) tokens.push_back(queue.take()->text);
    return tokens;
}

void EditorTest::addCommand(const ACHAR* name, void (*function)()) {
    acedRegCmds->addCommand(kTestGroup, name, name, ACRX_CMD_MODAL, function);
}
