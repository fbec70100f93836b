// The application object of a program and its start.
//
// A program defines one global object of a class derived from CWinApp; its constructor makes it
// the process's application (AfxGetApp). The program's start (AfxWinMain, called by the main()
// of the static library platmfcmain) then runs, as the original framework does:
//   1. the command line and the UI driver are set up: the arguments become m_lpCmdLine and what
//      ParseCommandLine parses; the UI transcript goes to stdout; the UI events ("@dialog ...",
//      "@file ...", "@wait ...", see win/ui_driver.h) come from the script file named by the
//      environment variable ARCH_UI_SCRIPT. Without it there are no events and every blocking
//      point does what it does unanswered (a dialog fires its due timers, then is cancelled).
//   2. InitInstance. FALSE (a dialog program that ran its dialog there): ExitInstance, and its
//      result is the exit code. TRUE: Run serves the main window until it is gone, then
//      ExitInstance.
//   3. windows still open are destroyed (logged as "left") and the registry is written.
// A script that cannot be read ends the program before InitInstance with exit code 2 and the
// reason on stderr; an exception out of the program's code ends it with exit code 3.
#pragma once

#include <string>
#include <vector>

#include "CImageList.h"  // LoadIcon is a name of the platform's wide API, as there
#include "CString.h"
#include "CWnd.h"
#include "wintypes.h"

// The command line as the framework's standard parsing sees it.
class CCommandLineInfo : public CObject {
public:
    enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppRegister, AppUnregister, FileNothing = -1 };

    ~CCommandLineInfo() override = default;

    // One parameter: `bFlag` when it began with "/" or "-" (which `pszParam` no longer holds),
    // `bLast` for the last one. The first parameter that is no flag is the file name and turns
    // the shell command into FileOpen; later ones and flags other than the standard ones change
    // nothing.
    virtual void ParseParam(LPCWSTR pszParam, BOOL bFlag, BOOL bLast);

    BOOL m_bShowSplash = TRUE;
    BOOL m_bRunEmbedded = FALSE;
    BOOL m_bRunAutomated = FALSE;
    int m_nShellCommand = FileNew;
    CString m_strFileName;
};

class CWinApp : public CCmdTarget {
public:
    // The new object is the process's application. A null name takes the program's file title.
    explicit CWinApp(LPCWSTR lpszAppName = nullptr);
    ~CWinApp() override;

    // The framework's default initialisation: nothing to do headless; TRUE.
    virtual BOOL InitInstance();
    // 0, the exit code of a program that ends normally.
    virtual int ExitInstance();
    // Serves the UI driver's events to the main window while it lives (as a modal loop does),
    // then ExitInstance.
    virtual int Run();

    // Hands every command-line parameter to `rCmdInfo.ParseParam` in their order.
    void ParseCommandLine(CCommandLineInfo& rCmdInfo);

    // Icon `nIDResource` of the module that holds the program's resources.
    HICON LoadIcon(UINT nIDResource) const;
    HICON LoadIcon(LPCWSTR lpszResourceName) const;

    CWnd* m_pMainWnd = nullptr;    // not owned
    LPCWSTR m_pszAppName = nullptr;
    LPCWSTR m_pszExeName = nullptr;
    HINSTANCE m_hInstance = nullptr;
    LPWSTR m_lpCmdLine = nullptr;  // the parameters after the program's name, as one line
    int m_nCmdShow = 1;            // SW_SHOWNORMAL

    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

private:
    friend int AfxWinMain(int argc, char** argv);
    std::wstring m_appName;
    std::wstring m_exeName;
    std::wstring m_cmdLine;
    std::vector<std::wstring> m_args;  // the parameters after the program's name
};

// The process's application; null when the program defines none.
CWinApp* AfxGetApp();

// The program's start (see above) with main()'s arguments (UTF-8); returns the exit code.
int AfxWinMain(int argc, char** argv);
