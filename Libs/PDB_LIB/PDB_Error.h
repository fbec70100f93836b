// The module's internal-error log and its message and question boxes.
//
// Log: after PDB_TraceInit, every report of a false condition appends one line to
// "<log directory>\<program name>.err", the log directory being PLVXTEMP when it names an existing
// path and "C:" otherwise (fixed by the first PDB_TraceInit). The first line after the trace is
// started is preceded by a banner. Before the trace is started, and when the file cannot be
// opened, reports are dropped silently.
//
// Boxes: titled with the product name (default "HOLDRAK AEC"), owned by the application's main
// window. The format is a wide printf format (%s a wide string; CString arguments are passed as
// their text); the formatted text is cut to 2047 characters. A null or empty format is reported
// and gives 0 without a box; otherwise the functions return 1 and store the answer (when
// `answer` is not null).
#pragma once

#include <string>

#include "windows.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

// ---- Where the settings come from ------------------------------------------------------------

// The log and the boxes read no settings of their own: the module that starts the trace tells
// them at start-up where its settings are. Any source left null counts as "not set".
struct PDB_SettingsSources {
    // The log directory (PLVXTEMP when it names an existing path), asked once, at the first
    // PDB_TraceInit; "C:" when it is empty, longer than 259 characters or not given.
    std::wstring (*logDirectory)() = nullptr;
    // Whether reports are echoed on the command line (PLVXECHO), asked at each report.
    bool (*echo)() = nullptr;
    // The product name that titles the boxes, asked when the boxes are set up; a null or empty
    // name keeps the title.
    const wchar_t* (*productName)() = nullptr;
};
DORVAN18_EXPORT void PDB_SetSettingsSources(const PDB_SettingsSources& sources);

// ---- Internal-error log ----------------------------------------------------------------------

// Starts the trace: 5100; -5001 (and nothing changed but the log directory) when a text is null or
// the program name has more than 80 characters. A leading drive ("C:Dorvan16") is dropped.
DORVAN18_EXPORT int PDB_TraceInit(LPCWSTR programName, LPCWSTR date, LPCWSTR version);
// Appends "File <name>, Line (<line>): internal error" when `condition` is 0. Only the part of the
// source path after its last backslash is written; "UNNAMED" for null.
DORVAN18_EXPORT void ZubInternalError(int condition, LPCWSTR sourceFile, int line);
// The same with the text in place of "internal error"; a null text writes nothing.
DORVAN18_EXPORT void ZubInternalErrorText(int condition, LPCWSTR sourceFile, int line, LPCWSTR text);
// Narrow source paths (__FILE__), converted as code page 1252.
DORVAN18_EXPORT void ZubInternalError(int condition, const char* sourceFile, int line);
DORVAN18_EXPORT void ZubInternalErrorText(int condition, const char* sourceFile, int line, LPCWSTR text);

// ---- Message boxes ---------------------------------------------------------------------------

// Prepares owner and title unless already prepared; 1.
DORVAN18_EXPORT int PDB_Er_Init();
// Sets the set-up flag (0 prepares again at the next box, 1 suppresses it); returns the value.
DORVAN18_EXPORT int SetPDB_ErrorInit(int value);
// Clears the set-up flag; 1.
DORVAN18_EXPORT int PDB_Er_Close();

namespace pdb::detail {

enum class BoxKind { Information, Error, YesNo, OkCancel, RetryCancel, YesNoHelp };

// Shows the formatted text in a box of the kind and stores the answer (1 or 0); 0 after a report
// when the format is null or empty.
DORVAN18_EXPORT int showBox(BoxKind kind, LPCWSTR format, const std::wstring& text, int* answer);

template <class... A>
std::wstring formatBoxText(LPCWSTR format, const A&... args) {
    if (format == nullptr || *format == 0) return {};
    return win::format(format, args...);
}

}  // namespace pdb::detail

// An OK box: information icon for kind 1, error icon otherwise.
template <class... A>
int PDB_Error(int kind, LPCWSTR format, const A&... args) {
    using pdb::detail::BoxKind;
    return pdb::detail::showBox(kind == 1 ? BoxKind::Information : BoxKind::Error, format,
                                pdb::detail::formatBoxText(format, args...), nullptr);
}

// Yes/No question; the answer is 1 for Yes, else 0.
template <class... A>
int PDB_Alter(int* answer, LPCWSTR format, const A&... args) {
    return pdb::detail::showBox(pdb::detail::BoxKind::YesNo, format,
                                pdb::detail::formatBoxText(format, args...), answer);
}

// OK/Cancel question; the answer is 1 for OK, else 0.
template <class... A>
int PDB_Alter_OkCancel(int* answer, LPCWSTR format, const A&... args) {
    return pdb::detail::showBox(pdb::detail::BoxKind::OkCancel, format,
                                pdb::detail::formatBoxText(format, args...), answer);
}

// Retry/Cancel question; the answer is 1 unless Cancel was chosen. Internal to the library.
template <class... A>
int PDB_Alter_RetryCancel(int* answer, LPCWSTR format, const A&... args) {
    return pdb::detail::showBox(pdb::detail::BoxKind::RetryCancel, format,
                                pdb::detail::formatBoxText(format, args...), answer);
}

// Yes/No question with a Help button whose callback does nothing; the answer is 1 for Yes. The
// pointer and the help context are not used.
template <class... A>
int PDB_AlterYesNoHelpContext(int* answer, void* /*unused*/, DWORD /*helpContext*/, LPCWSTR format,
                              const A&... args) {
    return pdb::detail::showBox(pdb::detail::BoxKind::YesNoHelp, format,
                                pdb::detail::formatBoxText(format, args...), answer);
}
