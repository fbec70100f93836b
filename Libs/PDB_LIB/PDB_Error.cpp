/*
 * Appends internal-error reports to a log file and shows message boxes. Both parts keep their
 * state in function-local statics shared by the whole process and draw settings from the callbacks
 * handed to PDB_SetSettingsSources. Reports are dropped until PDB_TraceInit has succeeded once;
 * after that they go through report, which puts a banner before the first entry that follows an
 * initialisation. Boxes go through showBox, which prepares shared parameters on first use and
 * turns the pressed button into 1 or 0.
 */
#include "PDB_Error.h"

#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "acedprint.h"
#include "adscodes.h"
#include "win/codepage.h"
#include "win/paths.h"

namespace {

// A longer directory is not cut but replaced by C: as a whole.
constexpr std::size_t kDirectoryMax = 259;
constexpr std::size_t kProgramMax = 80;
constexpr std::size_t kVersionMax = 49;
constexpr std::size_t kBoxTextMax = 2047;

struct TraceState {
    std::wstring logDirectory;
    bool directoryFixed = false;
    std::wstring programName;
    std::wstring version;
    std::wstring date;
    // Set by the first report and then kept: after a later PDB_TraceInit with another name,
    // entries still go to the first program's log.
    std::wstring logBaseName;
    bool active = false;
    bool bannerPending = false;
};

PDB_SettingsSources& sources() {
    static PDB_SettingsSources given;
    return given;
}

TraceState& trace() {
    static TraceState state;
    return state;
}

struct BoxState {
    int setUp = 0;
    HWND owner = nullptr;
    std::wstring title = L"HOLDRAK AEC";
    // lpszCaption points into title, so title must not change without setting it again. cbSize
    // stays 0 until PDB_Er_Init has run, which showBox uses as a test.
    MSGBOXPARAMSW params{};
};

BoxState& boxes() {
    static BoxState state;
    return state;
}

// The file part of a source path: after its last backslash; "UNNAMED" for null.
std::wstring filePart(LPCWSTR sourceFile) {
    if (!sourceFile) return L"UNNAMED";
    const std::wstring path = sourceFile;
    const auto cut = path.rfind(L'\\');
    return cut == std::wstring::npos ? path : path.substr(cut + 1);
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Writes a text as the original's text mode did: code page 1252, "\n" as CR LF.
void writeText(std::FILE* file, const std::wstring& text) {
    std::string bytes;
    for (const char c : win::toCp1252(text)) {
        // The log is opened in binary mode, so the CR has to be added by hand.
        if (c == '\n') bytes += '\r';
        bytes += c;
    }
    std::fwrite(bytes.data(), 1, bytes.size(), file);
}

void echoOnCommandLine(const std::wstring& line) {
    // Passed as an argument, so a percent sign in the text is not read as a format.
    if (sources().echo != nullptr && sources().echo()) acutPrintf(L"%s", line.c_str());
}

void report(LPCWSTR sourceFile, int line, LPCWSTR text) {
    auto& t = trace();
    if (!t.active) return;
    if (t.logBaseName.empty()) t.logBaseName = t.programName.substr(0, kProgramMax);
    const std::wstring logFile = t.logDirectory + L"\\" + t.logBaseName + L".err";
    const auto native = win::paths::toNative(logFile);
    if (!native) return;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(native->c_str(), "ab"));
    if (!file) return;
    // Cleared only once the file is open: if opening fails, the banner stays pending for the next
    // report.
    if (t.bannerPending) {
        const std::time_t now = std::time(nullptr);
        const char* stamp = std::ctime(&now);  // ends with its own line end
        writeText(file.get(), L"\n\n  ----------------- 'Holdrak Module'-Trace  ------------------\n");
        writeText(file.get(), win::format(L"                %S", stamp ? stamp : "\n"));
        writeText(file.get(), win::format(L"  Programm '%s',    Version '%s',   Datum '%s' :\n\n",
                                          t.programName.c_str(), t.version.c_str(), t.date.c_str()));
        t.bannerPending = false;
    }
    const std::wstring name = filePart(sourceFile);
    const wchar_t* what = text ? text : L"internal error";
    writeText(file.get(), win::format(L"File %s, Line (%d): %s\n", name.c_str(), line, what));
    // Closes the file before the echo, so the entry is handed over to the system by then.
    file.reset();
    echoOnCommandLine(win::format(L"\n File %s, Line (%d): %s", name.c_str(), line, what));
}

std::wstring fromNarrow(const char* text) { return text ? win::fromCp1252(text) : std::wstring(); }

// The help button's callback: there is no help topic behind it.
void CALLBACK noHelp(LPHELPINFO) {}

UINT styleOf(pdb::detail::BoxKind kind) {
    using pdb::detail::BoxKind;
    switch (kind) {
        case BoxKind::Information: return MB_OK | MB_ICONINFORMATION;          // 0x40
        case BoxKind::Error: return MB_OK | MB_ICONERROR;                      // 0x10
        case BoxKind::YesNo: return MB_YESNO | MB_ICONQUESTION;                // 0x24
        case BoxKind::OkCancel: return MB_OKCANCEL | MB_ICONQUESTION;          // 0x21
        case BoxKind::RetryCancel: return MB_RETRYCANCEL | MB_ICONQUESTION;    // 0x25
        case BoxKind::YesNoHelp: return MB_HELP | MB_YESNO | MB_ICONQUESTION;  // 0x4024
    }
    return MB_OK;
}

int answerOf(pdb::detail::BoxKind kind, int pressed) {
    using pdb::detail::BoxKind;
    switch (kind) {
        case BoxKind::YesNo:
        case BoxKind::YesNoHelp: return pressed == IDYES ? 1 : 0;
        case BoxKind::OkCancel: return pressed == IDOK ? 1 : 0;
        // Any result but Cancel counts as retry, including the 0 of a box that failed to open; the
        // other kinds need their positive button and give 0 in that case.
        case BoxKind::RetryCancel: return pressed == IDCANCEL ? 0 : 1;
        default: return pressed == IDOK ? 1 : 0;
    }
}

}  // namespace

void PDB_SetSettingsSources(const PDB_SettingsSources& given) { sources() = given; }

// ---- Internal-error log ----------------------------------------------------------------------

int PDB_TraceInit(LPCWSTR programName, LPCWSTR date, LPCWSTR version) {
    auto& t = trace();
    // The directory is fetched once, even when the arguments are refused below. A source set later
    // has no effect on it.
    if (!t.directoryFixed) {
        const std::wstring temp = sources().logDirectory ? sources().logDirectory() : std::wstring();
        t.logDirectory = (temp.empty() || temp.size() > kDirectoryMax) ? L"C:" : temp;
        t.directoryFixed = true;
    }
    if (!programName || !date || !version) return RTERROR;
    std::wstring program = programName;
    // Measured with the drive still on: C: plus 80 characters makes 82 and is refused.
    if (program.size() > kProgramMax) return RTERROR;
    if (program.size() >= 3 && program[1] == L':') program.erase(0, 2);
    t.programName = std::move(program);
    t.version = std::wstring(version).substr(0, kVersionMax);
    t.date = std::wstring(date).substr(0, kVersionMax);
    t.active = true;
    t.bannerPending = true;
    return RTNORM;
}

void ZubInternalError(int condition, LPCWSTR sourceFile, int line) {
    // Works like an assertion: the condition is what should hold, and only 0 is logged.
    if (condition != 0) return;
    report(sourceFile, line, nullptr);
}

void ZubInternalErrorText(int condition, LPCWSTR sourceFile, int line, LPCWSTR text) {
    // Without a text nothing is logged, while ZubInternalError falls back to "internal error".
    if (condition != 0 || !text) return;
    report(sourceFile, line, text);
}

void ZubInternalError(int condition, const char* sourceFile, int line) {
    if (condition != 0) return;
    const std::wstring wide = fromNarrow(sourceFile);
    // A null name is passed on as null, so that the log says UNNAMED; the converted string would
    // be empty.
    report(sourceFile ? wide.c_str() : nullptr, line, nullptr);
}

void ZubInternalErrorText(int condition, const char* sourceFile, int line, LPCWSTR text) {
    if (condition != 0 || !text) return;
    const std::wstring wide = fromNarrow(sourceFile);
    report(sourceFile ? wide.c_str() : nullptr, line, text);
}

// ---- Message boxes ---------------------------------------------------------------------------

int PDB_Er_Init() {
    auto& b = boxes();
    if (b.setUp == 1) return 1;
    // The platform's application object has no main window: boxes are shown without an owner.
    b.owner = nullptr;
    const wchar_t* product = sources().productName ? sources().productName() : nullptr;
    if (product && *product)
        b.title = product[0] == L'\\' ? product + 1 : product;
    b.params = MSGBOXPARAMSW{};
    b.params.cbSize = sizeof(MSGBOXPARAMSW);
    b.params.hwndOwner = b.owner;
    b.params.lpszCaption = b.title.c_str();
    b.params.lpfnMsgBoxCallback = noHelp;
    b.params.dwLanguageId = 0;  // the user's default language
    b.setUp = 1;
    return 1;
}

int SetPDB_ErrorInit(int value) {
    // 0 makes the next box run the set-up again; any other value keeps showBox from running it.
    boxes().setUp = value;
    return value;
}

int PDB_Er_Close() {
    boxes().setUp = 0;
    return 1;
}

namespace pdb::detail {

int showBox(BoxKind kind, LPCWSTR format, const std::wstring& text, int* answer) {
    // The text arrives already formatted; the format is only checked for being present. Without
    // one an internal error is logged, answer stays untouched and 0 comes back.
    if (!format || !*format) {
        ZubInternalError(0, L"Pdb_Err14", __LINE__);
        return 0;
    }
    auto& b = boxes();
    if (b.setUp == 0) PDB_Er_Init();
    const std::wstring shown = text.substr(0, kBoxTextMax);
    // A copy, so that the pointer to the local text doesn't stay behind in the shared parameters.
    MSGBOXPARAMSW params = b.params;
    if (params.cbSize == 0) {  // set-up suppressed before any was made
        params.cbSize = sizeof(MSGBOXPARAMSW);
        params.lpszCaption = b.title.c_str();
        params.lpfnMsgBoxCallback = noHelp;
    }
    params.lpszText = shown.c_str();
    params.dwStyle = styleOf(kind);
    const int pressed = MessageBoxIndirectW(&params);
    if (answer) *answer = answerOf(kind, pressed);
    // 1 tells that the box call was made, whichever button was pressed; the choice is in answer.
    return 1;
}

}  // namespace pdb::detail
