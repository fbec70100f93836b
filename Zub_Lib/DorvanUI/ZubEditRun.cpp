// Opening a text file in Notepad.
#include "DorvanUI.h"

#include <string>

#include "messages.h"
#include "win/codepage.h"
#include "winlegacy.h"

// Starts Notepad on a file and focuses a Notepad window if one is found; a null name passes no
// file.
int ZUB_EditRun(const ACHAR* fileName) {
    const std::wstring commandLine = std::wstring(L"notepad ") + (fileName ? fileName : L"");
    if (WinExec(win::toCp1252(commandLine).c_str(), SW_SHOW) < 32) return 0;
    if (HWND editor = FindWindowW(L"Notepad", nullptr)) SetFocus(editor);
    return 1;
}
