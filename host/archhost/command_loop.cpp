#include "command_loop.h"

#include <cstdio>

#include "aced/command_line.h"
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
    auto& queue = win::ui::inputQueue();
    while (auto item = queue.take()) {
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
        // repeat the last command, which scripts rarely mean).
        if (item->text.empty()) continue;
        if (isQuit(item->text)) break;
        aced::output::write(L"\nCommand: " + item->text);
        aced::CommandOutcome outcome = aced::runCommand(item->text);
        switch (outcome.status) {
        case aced::CommandOutcome::Status::Done:
            break;
        case aced::CommandOutcome::Status::Unknown:
            reportError(scriptName, item->line, L"unknown command \"" + outcome.name + L"\"");
            ++errors;
            break;
        case aced::CommandOutcome::Status::Failed:
            reportError(scriptName, item->line, L"command " + outcome.name + L" failed: " + outcome.message);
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
    return errors;
}

}  // namespace archhost
