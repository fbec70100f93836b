/*
 * Lets script lines act as the user of the spreadsheet program and holds back what they save until
 * the run's outcome is known. startSpreadsheet installs one handler per "@xl-..." verb; the save
 * handler writes a staged file and records it in a list. finishWorkbooks then goes through that
 * list, renaming or removing the files, and stops the server.
 */
#include "spreadsheet_user.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "win/paths.h"
#include "win/text.h"
#include "win/ui_driver.h"
#include "xl/Application.h"

namespace archhost {

namespace {

namespace fs = std::filesystem;

fs::path g_output;

// A workbook the script saved: written beside its target under a hidden name, and renamed to the
// target only when the run's output is kept.
struct StagedBook {
    fs::path staged, target;
};
std::vector<StagedBook> g_staged;

// The text after the event's verb, trimmed, without surrounding quotes.
std::wstring argument(const win::ui::ScriptItem& event) {
    std::wstring text = event.text;
    size_t verb = text.find_first_of(L" \t");
    // A line with the verb alone gives an empty argument, which xl-save takes as "no file named".
    text = verb == std::wstring::npos ? L"" : text.substr(verb + 1);
    while (!text.empty() && (text.front() == L' ' || text.front() == L'\t')) text.erase(0, 1);
    while (!text.empty() && (text.back() == L' ' || text.back() == L'\t' || text.back() == L'\r')) text.pop_back();
    // Done after the trimming, so blanks inside the quotes stay: xl-open " a.xls" gives " a.xls"
    // with its blank. A single quote character is left alone.
    if (text.size() >= 2 && text.front() == L'"' && text.back() == L'"') text = text.substr(1, text.size() - 2);
    return text;
}

void note(const std::string& text) {
    std::fflush(stdout);
    std::fprintf(stderr, "archhost: %s\n", text.c_str());
    std::fflush(stderr);
}

// Runs a user action on the program (started when `start`), turning its failure into the event's.
template <class F>
void on(const wchar_t* verb, bool start, F action) {
    // The handler outlives this call and keeps `verb` as a bare pointer, so pass a string literal.
    win::ui::setEventHandler(verb, [verb, start, action](const win::ui::ScriptItem& event, std::wstring& error) {
        xl::Instance* app = xl::userInstance(start);
        if (!app) {
            error = std::wstring(L"@") + verb + L": the spreadsheet program is not running";
            return false;
        }
        // An action returns its error message, or nothing on success; the script then sees, for
        // example, "@xl-save: no workbook is open".
        if (auto failed = action(*app, argument(event))) {
            error = std::wstring(L"@") + verb + L": " + *failed;
            return false;
        }
        return true;
    });
}

}  // namespace

void startSpreadsheet(const std::string& outputFolder) {
    // main passes the parent path of the target, which is empty for a bare name such as
    // "plan.dxf".
    g_output = outputFolder.empty() ? std::filesystem::path(".") : std::filesystem::path(outputFolder);
    xl::registerServer();
    xl::registerInstallation(L"C:\\Program Files\\Microsoft Office\\OFFICE\\EXCEL.EXE");
    on(L"xl-new", true, [](xl::Instance& app, const std::wstring& file) { return xl::newWorkbook(app, file); });
    on(L"xl-open", true, [](xl::Instance& app, const std::wstring& file) { return xl::openWorkbook(app, file); });
    // Selecting and saving need a running program, so unlike xl-new and xl-open they do not start
    // one.
    on(L"xl-select", false, [](xl::Instance& app, const std::wstring& cell) { return xl::selectCell(app, cell); });
    on(L"xl-save", false, [](xl::Instance& app, const std::wstring& file) -> std::optional<std::wstring> {
        auto book = xl::activeWorkbook(app);
        if (!book) return std::wstring(L"no workbook is open");
        fs::path target = g_output / (win::toUtf8(book->name()) + ".xlsx");
        // A name that has no native form is used as a path as it stands.
        if (!file.empty()) target = win::paths::toNative(file).value_or(win::toUtf8(file));
        // In the target's own folder, so that the later rename stays on one file system. With
        // process id 4711, "out/plan.xlsx" is staged as "out/.plan.xlsx.archhost-4711"; the id
        // keeps hosts running side by side apart.
        const fs::path staged =
            target.parent_path() / ("." + target.filename().string() + ".archhost-" + std::to_string(::getpid()));
        if (auto failed = xl::saveActiveWorkbook(app, staged)) {
            std::error_code ec;
            fs::remove(staged, ec);
            std::wstring message = *failed;
            const std::wstring stagedName = staged.wstring();
            // The script's author knows the target, not the staged name, so the message names the
            // target.
            if (auto at = message.find(stagedName); at != std::wstring::npos)
                message.replace(at, stagedName.size(), target.wstring());
            return message;
        }
        g_staged.push_back({staged, target});
        return std::nullopt;
    });
}

bool finishWorkbooks(bool keep) {
    bool ok = true;
    for (const StagedBook& book : g_staged) {
        std::error_code ec;
        // Replaces an existing target. Without `keep` nothing is renamed and the staged file goes
        // to the removal below.
        if (keep) fs::rename(book.staged, book.target, ec);
        if (keep && !ec) {
            note("workbook saved as " + book.target.string());
            continue;
        }
        if (keep) {
            note("cannot save the workbook " + book.target.string() + ": " + ec.message());
            ok = false;
        }
        // Reuses `ec`, so the rename's message has to be noted before this.
        fs::remove(book.staged, ec);
    }
    if (!keep && !g_staged.empty()) note("the run failed: its workbooks were not saved (--save-on-error saves them)");
    g_staged.clear();
    if (keep) {
        std::vector<std::wstring> errors;
        for (const auto& file : xl::saveUnsavedWorkbooks(g_output, errors)) note("workbook saved as " + file.string());
        for (const auto& error : errors) note("cannot save a workbook: " + win::toUtf8(error));
        // Keeps a failure from the renames above even when these saves succeed.
        ok = ok && errors.empty();
    }
    stopSpreadsheet();
    return ok;
}

// main also calls this when run() is left, which covers the early returns that never reach
// finishWorkbooks.
void stopSpreadsheet() { xl::revokeServer(); }

}  // namespace archhost
