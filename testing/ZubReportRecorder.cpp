// Defines every function of the error-log object of PDB_LIB, so that the archive member of the
// real log is never linked into a test that uses this recorder.
#include "ZubReportRecorder.h"

#include "PDB_Error.h"

namespace zubtest {

std::vector<RecordedReport>& recordedReports() {
    // Built on the first call, so a report made while another file's static objects are being set
    // up still finds a live list.
    static std::vector<RecordedReport> reports;
    return reports;
}

int& recordedReportCount() {
    static int count = 0;
    return count;
}

std::vector<std::wstring>& recordedBoxes() {
    static std::vector<std::wstring> boxes;
    return boxes;
}

int& boxAnswer() {
    static int answer = 1;
    return answer;
}

// The count is left alone: after two reports and a clear the list is empty but the count is still
// 2.
void clearRecorded() {
    recordedReports().clear();
    recordedBoxes().clear();
    boxAnswer() = 1;
}

}  // namespace zubtest

namespace {

std::wstring widen(const char* text) {
    std::wstring wide;
    // Each byte becomes one character. Without the unsigned cast a byte such as 0xE9 could be
    // sign-extended instead of giving 0x00E9. A null pointer gives an empty string.
    for (const char* c = text; c != nullptr && *c != 0; ++c) wide.push_back(static_cast<unsigned char>(*c));
    return wide;
}

void record(int condition, std::wstring sourceFile, int line, LPCWSTR text) {
    // A nonzero condition means the check held, so neither the count nor the list changes.
    if (condition != 0) return;
    ++zubtest::recordedReportCount();
    zubtest::recordedReports().push_back({std::move(sourceFile), line, text != nullptr ? text : L""});
}

}  // namespace

void PDB_SetSettingsSources(const PDB_SettingsSources&) {}
int PDB_TraceInit(LPCWSTR, LPCWSTR, LPCWSTR) { return 1; }

void ZubInternalError(int condition, LPCWSTR sourceFile, int line) {
    // A null name is replaced here because std::wstring must not be built from a null pointer; the
    // narrow overloads leave that to widen.
    record(condition, sourceFile != nullptr ? sourceFile : L"", line, nullptr);
}

void ZubInternalErrorText(int condition, LPCWSTR sourceFile, int line, LPCWSTR text) {
    record(condition, sourceFile != nullptr ? sourceFile : L"", line, text);
}

void ZubInternalError(int condition, const char* sourceFile, int line) {
    record(condition, widen(sourceFile), line, nullptr);
}

void ZubInternalErrorText(int condition, const char* sourceFile, int line, LPCWSTR text) {
    record(condition, widen(sourceFile), line, text);
}

int PDB_Er_Init() { return 1; }
int SetPDB_ErrorInit(int value) { return value; }
int PDB_Er_Close() { return 1; }

int pdb::detail::showBox(BoxKind, LPCWSTR format, const std::wstring& text, int* answer) {
    // A missing format is itself recorded as a report; no box is kept and *answer stays untouched.
    if (format == nullptr || *format == 0) {
        ZubInternalError(0, L"Pdb_Err14", __LINE__);
        return 0;
    }
    zubtest::recordedBoxes().push_back(text);
    if (answer != nullptr) *answer = zubtest::boxAnswer();
    return 1;
}
