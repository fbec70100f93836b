#include "command_loop.h"

#include <cstdio>
#include <optional>

#include "aced/command_exec.h"
#include "afx_ui.h"
#include "aced/input.h"
#include "aced/output.h"
#include "win/text.h"
#include "win/ui_driver.h"

namespace archhost {

namespace {

void reportError(const std::string& scriptName, int line, const std::wstring& message) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s:%d: error: %s\n", scriptName.c_str(), line, win::toUtf8(message).c_str());
    std::fflush(stderr);
}

bool isQuit(std::wstring_view token) {
    while (!token.empty() && (token.front() == L'_' || token.front() == L'.')) token.remove_prefix(1);
    return win::equalNoCase(token, L"QUIT");
}

}  // namespace

int runCommandLoop(const std::string& scriptName) {
    int errors = 0;
    // Answers that a prompt refuses are script errors too; the prompt asks again.
    aced::input::setBadAnswerSink([&](const aced::input::BadAnswer& bad) {
        reportError(scriptName, bad.line, bad.message + L" (answer \"" + bad.answer + L"\")");
        ++errors;
    });
    auto& queue = win::ui::inputQueue();
    for (;;) {
        // A host command that a module's acedCommand left waiting takes the next answers.
        if (aced::continueWaitingCommand()) continue;
        std::optional<win::ui::ScriptItem> item = queue.take();
        if (!item) break;
        if (item->kind == win::ui::ScriptItem::Kind::Event) {
            std::wstring error;
            if (!win::ui::handleTopLevelEvent(*item, error)) {
                win::ui::reportError(error);  // the transcript's "error" record; fails a strict run
                reportError(scriptName, item->line, error);
                ++errors;
                if (win::ui::runFailed()) break;
            }
            continue;
        }
        // An empty answer at the command prompt does nothing here (the original host would
        // repeat the last command, which scripts rarely mean); neither does an Esc.
        if (item->text.empty() || (!item->quoted && win::equalNoCase(item->text, L"<Esc>"))) continue;
        if (isQuit(item->text)) break;
        aced::output::write(L"\nCommand: " + item->text);
        const aced::CommandResult result = aced::runTypedCommand(item->text);
        switch (result.status) {
        case aced::CommandResult::Status::Ended:
        case aced::CommandResult::Status::Cancelled:
            break;
        case aced::CommandResult::Status::Unknown:
            reportError(scriptName, item->line, L"unknown command \"" + result.name + L"\"");
            ++errors;
            break;
        case aced::CommandResult::Status::Failed:
            if (win::ui::runFailed()) break;  // reported once below
            reportError(scriptName, item->line, L"command " + result.name + L" failed: " + result.message);
            ++errors;
            break;
        }
        // A strict run stops at the first UI event that could not be served.
        if (win::ui::runFailed()) {
            reportError(scriptName, item->line, L"the run failed: " + win::ui::runFailure());
            ++errors;
            break;
        }
    }
    aced::input::setBadAnswerSink({});
    afx::ui::destroyRemainingWindows();  // windows no command closed, logged
    return errors;
}

}  // namespace archhost
