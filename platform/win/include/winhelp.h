// The help viewer: calls are recorded, not shown.
#pragma once

#include <string>
#include <vector>

#include "wintypes.h"

#define HELP_CONTEXT 0x0001L
#define HELP_QUIT 0x0002L
#define HELP_INDEX 0x0003L
#define HELP_CONTENTS 0x0003L
#define HELP_HELPONHELP 0x0004L
#define HELP_FINDER 0x000BL

// Records the call (a "help" record in the UI transcript: file, command and data) and returns the
// result set for tests (TRUE by default).
BOOL WinHelpW(HWND hWndMain, LPCWSTR lpszHelp, UINT uCommand, ULONG_PTR dwData);
#define WinHelp WinHelpW

namespace win::help {

struct Call {
    std::wstring file;
    UINT command = 0;
    ULONG_PTR data = 0;
};
const std::vector<Call>& calls();
void clearCalls();
void setResult(BOOL result);

}  // namespace win::help
