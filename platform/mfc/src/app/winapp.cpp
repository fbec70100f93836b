// The application object, the command line and the program's start (CWinApp.h).
#include "CWinApp.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iterator>

#include "CException.h"
#include "CImageList.h"
#include "afx_ui.h"
#include "afxres_chain.h"
#include "core/window_tree.h"
#include "win/failure_text.h"
#include "win/script_text.h"
#include "win/text.h"
#include "win/ui_driver.h"
#include "winreg.h"

namespace {

// The static inside the function is ready whenever it is first used, so a global application
// object can register itself before main, whatever the order in which globals are constructed.
CWinApp*& currentApp() {
    static CWinApp* app = nullptr;
    return app;
}

// The program's file name without folder and extension.
std::wstring fileTitle(const std::wstring& path) {
    std::wstring title = path;
    // The folder goes first, so a dot in a folder name is not taken for the extension. A leading
    // dot is kept: "tool.exe" gives "tool", ".tool" stays.
    if (auto slash = title.find_last_of(L"\\/"); slash != std::wstring::npos) title.erase(0, slash + 1);
    if (auto dot = title.find_last_of(L'.'); dot != std::wstring::npos && dot > 0) title.erase(dot);
    return title;
}

// The parameters as one command line: blanks separate them, a parameter that is empty or holds
// a blank is quoted (its own quotes escaped), as the platform's argument splitting reads it back.
std::wstring commandLine(const std::vector<std::wstring>& args) {
    std::wstring line;
    for (const auto& a : args) {
        if (!line.empty()) line += L' ';
        // The parameters a, b c and an empty one become: a "b c" "". Without the quotes the empty
        // one would vanish.
        if (!a.empty() && a.find_first_of(L" \t\"") == std::wstring::npos) {
            line += a;
            continue;
        }
        line += L'"';
        for (wchar_t c : a) {
            if (c == L'"') line += L'\\';
            line += c;
        }
        line += L'"';
    }
    return line;
}

void note(const std::wstring& program, const std::string& text) {
    // Flushing stdout first keeps earlier output ahead of the message when both streams go to the
    // same place.
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", win::toUtf8(program).c_str(), text.c_str());
    std::fflush(stderr);
}

// Loads the UI script named by ARCH_UI_SCRIPT into the input queue; false with the reason.
bool loadUiScript(std::string& error) {
    const char* path = std::getenv("ARCH_UI_SCRIPT");
    // A variable that is unset or empty means no script, which is not an error.
    if (!path || !*path) return true;
    std::ifstream in(path, std::ios::binary);
    std::string bytes;
    if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in || in.bad()) {
        error = std::string("cannot read the UI script ") + path;
        return false;
    }
    std::string why;
    auto text = win::decodeScriptText(bytes, why);
    if (!text) {
        error = std::string("cannot read the UI script ") + path + ", " + why;
        return false;
    }
    win::ui::inputQueue().loadScript(*text);
    return true;
}

}  // namespace

// ---- CCommandLineInfo -------------------------------------------------------------------------

void CCommandLineInfo::ParseParam(LPCWSTR pszParam, BOOL bFlag, BOOL) {
    // The first parameter that is not a flag becomes the file to open; flags and later names are
    // ignored. For "/q a.txt b.txt" that is a.txt.
    if (bFlag || !pszParam || !m_strFileName.IsEmpty()) return;
    m_strFileName = pszParam;
    m_nShellCommand = FileOpen;
}

// ---- CWinApp ------------------------------------------------------------------------------------

CWinApp::CWinApp(LPCWSTR lpszAppName) {
    if (lpszAppName) {
        m_appName = lpszAppName;
        // Points into m_appName, so changing that string later would leave this pointer stale.
        m_pszAppName = m_appName.c_str();
    }
    // The object constructed last is the one AfxGetApp returns.
    currentApp() = this;
}

CWinApp::~CWinApp() {
    // An object that has already been replaced must not clear the entry of its successor.
    if (currentApp() == this) currentApp() = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return 0; }

int CWinApp::Run() {
    // Without a living main window there is nothing to wait for, and the program goes straight to
    // ExitInstance.
    if (m_pMainWnd && afx::core::find(m_pMainWnd->m_hWnd)) {
        HWND main = m_pMainWnd->m_hWnd;
        afx::core::runModal(main);
        // The window may have been destroyed during the loop, so its saved handle is looked up
        // again before it is destroyed here.
        if (afx::core::find(main)) afx::core::destroy(main);
    }
    return ExitInstance();
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo) {
    for (std::size_t i = 0; i < m_args.size(); ++i) {
        const std::wstring& param = m_args[i];
        const BOOL last = i + 1 == m_args.size();
        // The leading '/' or '-' is removed before the call: "-x" arrives as "x" with the flag
        // set.
        const bool flag = !param.empty() && (param[0] == L'/' || param[0] == L'-');
        rCmdInfo.ParseParam(flag ? param.c_str() + 1 : param.c_str(), flag, last);
    }
}

HICON CWinApp::LoadIcon(UINT nIDResource) const { return LoadIcon(MAKEINTRESOURCEW(nIDResource)); }

HICON CWinApp::LoadIcon(LPCWSTR lpszResourceName) const {
    return ::LoadIconW(AfxGetResourceHandle(), lpszResourceName);
}

CWinApp* AfxGetApp() { return currentApp(); }

// ---- The program's start ------------------------------------------------------------------------

int AfxWinMain(int argc, char** argv) {
    CWinApp* app = AfxGetApp();
    const std::wstring program = fileTitle(argc > 0 && argv[0] ? win::fromUtf8(argv[0]) : L"program");
    if (!app) {
        note(program, "the program defines no application object");
        return 1;
    }
    app->m_args.clear();
    for (int i = 1; i < argc; ++i) app->m_args.push_back(win::fromUtf8(argv[i] ? argv[i] : ""));
    app->m_cmdLine = commandLine(app->m_args);
    // The raw pointers refer to strings held by the application object, so each string must have
    // its final value before its pointer is taken.
    app->m_lpCmdLine = app->m_cmdLine.data();
    app->m_exeName = program;
    app->m_pszExeName = app->m_exeName.c_str();
    // A name given to the constructor takes precedence over the file title.
    if (!app->m_pszAppName) {
        app->m_appName = program;
        app->m_pszAppName = app->m_appName.c_str();
    }
    app->m_hInstance = AfxGetInstanceHandle();

    // Installed before the script is loaded and InitInstance runs, so transcript lines from either
    // reach stdout. Each line is flushed at once.
    win::ui::setTranscriptSink([](const std::string& line) {
        std::fputs((line + "\n").c_str(), stdout);
        std::fflush(stdout);
    });
    std::string error;
    if (!loadUiScript(error)) {
        note(program, error);
        // Exit codes set here: 1 for no application object, 2 for an unreadable script, 3 for an
        // exception. Otherwise the code comes from Run or ExitInstance.
        return 2;
    }

    int code = 0;
    try {
        if (app->InitInstance()) {
            code = app->Run();
        } else {
            // When InitInstance declines, Run is skipped, but a window it already created is
            // destroyed before ExitInstance is called.
            if (app->m_pMainWnd && afx::core::find(app->m_pMainWnd->m_hWnd)) app->m_pMainWnd->DestroyWindow();
            code = app->ExitInstance();
        }
    } catch (CException* e) {
        note(program, "stopped by an exception of the class library");
        // Library exceptions are thrown by pointer, so this handler has to release the object.
        e->Delete();
        code = 3;
    } catch (const std::exception& e) {
        note(program, "stopped: " + win::toUtf8(win::failureText(e)));
        code = 3;
    } catch (...) {
        note(program, "stopped by an unknown exception");
        code = 3;
    }
    // The handlers above do not return, so this cleanup also follows an exception. Windows go
    // first, so registry values written while they close are still included in the flush.
    afx::ui::destroyRemainingWindows();
    win::flushRegistry();
    return code;
}
