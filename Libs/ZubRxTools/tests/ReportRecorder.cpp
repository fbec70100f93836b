/*
 * Appends the source file and line of a failed check to one function-static list that tests read
 * and clear, so reports pile up across calls until a test empties them. A failed check is one
 * whose condition is 0.
 */
#include "ReportRecorder.h"

#include "PDB_Error.h"

namespace zubtest {

std::vector<Report>& reports() {
    static std::vector<Report> all;
    return all;
}

}  // namespace zubtest

namespace {

std::wstring widen(const char* text) {
    // Each char is widened on its own, with no decoding.
    return text != nullptr ? std::wstring(text, text + std::char_traits<char>::length(text)) : L"UNNAMED";
}

}  // namespace

__attribute__((weak)) void ZubInternalError(int condition, LPCWSTR sourceFile, int line) {
    if (condition == 0) zubtest::reports().push_back({sourceFile != nullptr ? sourceFile : L"UNNAMED", line});
}

__attribute__((weak)) void ZubInternalErrorText(int condition, LPCWSTR sourceFile, int line, LPCWSTR text) {
    // A null text suppresses the report, and the text itself is not kept.
    if (condition == 0 && text != nullptr)
        zubtest::reports().push_back({sourceFile != nullptr ? sourceFile : L"UNNAMED", line});
}

__attribute__((weak)) void ZubInternalError(int condition, const char* sourceFile, int line) {
    if (condition == 0) zubtest::reports().push_back({widen(sourceFile), line});
}

__attribute__((weak)) void ZubInternalErrorText(int condition, const char* sourceFile, int line, LPCWSTR text) {
    if (condition == 0 && text != nullptr) zubtest::reports().push_back({widen(sourceFile), line});
}
