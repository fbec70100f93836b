/*
 * Watches a run for trouble that modules report themselves. The constructor records the error
 * logs' lengths and installs a message box watcher, which prints each box and counts errors and
 * warnings while the script runs. At the end the logs are measured again, and the growth together
 * with the counts gives the summary line and the answer main turns into its exit code.
 */
#include "run_report.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <utility>

#include "win/msgbox_watch.h"
#include "win/paths.h"
#include "win/text.h"
#include "win/ui_driver.h"

namespace archhost {

namespace {

namespace fs = std::filesystem;

void printLine(const std::string& text) {
    // Flushing stdout first keeps the two streams in order when both go to one terminal or file.
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
}

// A box's text on one line: its line ends become blanks, blanks at its ends go.
std::string oneLine(const std::wstring& text) {
    std::wstring line;
    // Each character is replaced singly, so "Bad wall\r\nNo. 3\n" becomes "Bad wall  No. 3" with
    // two blanks inside.
    for (wchar_t c : text) line += c == L'\r' || c == L'\n' ? L' ' : c;
    const auto first = line.find_first_not_of(L' ');
    if (first == std::wstring::npos) return {};
    return win::toUtf8(line.substr(first, line.find_last_not_of(L' ') - first + 1));
}

// The lengths of the error logs ("*.err", any letter case) in the folder.
std::map<std::string, std::uintmax_t> logSizes(const std::string& folder) {
    std::map<std::string, std::uintmax_t> sizes;
    std::error_code ec;
    if (folder.empty()) return sizes;
    // With `ec` a folder that cannot be opened gives an empty range instead of an exception.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        std::string ext = entry.path().extension().string();
        for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::error_code sizeError;
        if (ext == ".err" && entry.is_regular_file(sizeError)) {
            const auto size = entry.file_size(sizeError);
            if (!sizeError) sizes[entry.path().string()] = size;
        }
    }
    return sizes;
}

// The reports in the log after `from` bytes: each report is one line "File <source>, Line ...".
int reportsAfter(const std::string& path, std::uintmax_t from) {
    // Binary, so that `from`, a file size in bytes, is also the right offset to seek to.
    std::ifstream in(path, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from));
    int reports = 0;
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("File ")) ++reports;
    return reports;
}

std::string counted(int n, const std::string& one, const std::string& more) {
    return std::to_string(n) + " " + (n == 1 ? one : more);
}

}  // namespace

RunReport::RunReport(std::string scriptName, bool strict)
    : scriptName_(std::move(scriptName)), logFolder_(win::paths::toNative(L"C:\\").value_or("")) {
    logSizes_ = logSizes(logFolder_);
    // The watcher holds `this`, so the report must stay at its address (it cannot be copied) and
    // the destructor takes the watcher away.
    win::ui::setMessageBoxWatcher([this, strict](const win::ui::MessageBoxSeen& seen) {
        const std::wstring kind = win::ui::messageBoxKind(seen.box.style);
        if (kind == L"error") ++errorBoxes_;
        if (kind == L"warning") ++warningBoxes_;
        printLine(scriptName_ + ":" + std::to_string(seen.line) + ": " + win::toUtf8(kind) + ": " + oneLine(seen.box.text));
        // The box is printed in either mode; strict adds a UI error.
        if (strict && !seen.answered)
            win::ui::reportError(L"the message box \"" + win::fromUtf8(oneLine(seen.box.text)) +
                                 L"\" was not answered by an @answer line");
    });
}

RunReport::~RunReport() { win::ui::setMessageBoxWatcher({}); }

std::map<std::string, int> RunReport::loggedReports() const {
    std::map<std::string, int> added;
    for (const auto& [path, size] : logSizes(logFolder_)) {
        const auto before = logSizes_.find(path);
        // Only the part added since the start counts: a log grown from 500 to 620 bytes is read
        // from 500. A new log, or one now shorter than at the start and so written afresh, is read
        // from 0.
        const std::uintmax_t from = before == logSizes_.end() || before->second > size ? 0 : before->second;
        if (size == from) continue;
        if (const int reports = reportsAfter(path, from); reports > 0) added[path] = reports;
    }
    return added;
}

// Reads the logs anew on each call, unless a box count already decides.
bool RunReport::anyReported() const { return errorBoxes_ > 0 || warningBoxes_ > 0 || !loggedReports().empty(); }

void RunReport::printSummary() const {
    const auto logged = loggedReports();
    if (errorBoxes_ == 0 && warningBoxes_ == 0 && logged.empty()) return;
    std::string text = "archhost: the modules showed " + counted(errorBoxes_, "error box", "error boxes") + " and " +
                       counted(warningBoxes_, "warning box", "warning boxes");
    int reports = 0;
    std::string logs;
    for (const auto& [path, n] : logged) {
        reports += n;
        // The first log opens the bracket and later ones add a comma, as in " (a.err: 2, b.err:
        // 1"; the closing bracket follows below only if there was a log.
        logs += (logs.empty() ? " (" : ", ") + path + ": " + std::to_string(n);
    }
    text += ", and logged " + counted(reports, "internal error", "internal errors") + (logs.empty() ? "" : logs + ")");
    printLine(text);
}

}  // namespace archhost
