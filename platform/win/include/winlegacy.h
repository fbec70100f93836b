// Older Windows calls that the user-interface library uses for its file utilities: starting a
// program by command line, finding a top-level window by class, the drive mask, the Windows
// folder and the DOS packing of file times.
//
// Nothing here runs another program: WinExec records the start in the UI transcript (kind
// "process", the command line as text, detail "started") and answers as a successful start.
// No window of another program exists in a headless run, so FindWindowW finds none.
#pragma once

#include "wintypes.h"

#ifndef SW_SHOW
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOW 5
#endif

// 33 (a start result of 32 or more means success) for a non-empty command line; 0 for a null
// or empty one (recorded as "not started: empty command line").
UINT WinExec(LPCSTR commandLine, UINT showCommand);
// Null: the headless run has no windows of other programs.
HWND FindWindowW(LPCWSTR className, LPCWSTR windowName);
// Bit n set for every drive letter 'A' + n that the drive table maps; 0 when none is mapped.
DWORD GetLogicalDrives();
// "C:\Windows" (the folder the INI functions use for names without a folder): its length
// without the terminator, or the size needed with it when the buffer is too small.
UINT GetWindowsDirectoryW(LPWSTR buffer, UINT size);
// The file time (100 ns steps since 1601, UTC) as DOS date and time: date bits 15-9 the year
// from 1980, 8-5 the month, 4-0 the day; time bits 15-11 hours, 10-5 minutes, 4-0 seconds / 2.
// FALSE (ERROR_INVALID_PARAMETER) for times before 1980 or after 2107.
BOOL FileTimeToDosDateTime(const FILETIME* fileTime, WORD* fatDate, WORD* fatTime);

#define FindWindow FindWindowW
#define GetWindowsDirectory GetWindowsDirectoryW

#include <string>

namespace win {

// The volume name that GetVolumeInformationW gives for the drive (empty at the start; an empty
// name removes it). Letters outside A to Z are ignored.
void setVolumeName(wchar_t letter, const std::wstring& name);
std::wstring volumeNameOf(wchar_t letter);

}  // namespace win
