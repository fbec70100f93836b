// The file dialogs and the folder chooser, answered by the UI driver.
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <string>

#include "commdlg.h"
#include "shlobj.h"
#include "win/paths.h"
#include "win/text.h"
#include "win/ui_driver.h"
#include "winuser.h"

namespace {

// Carries one scripted reply from takeAnswer to a dialog. The defaults mean cancel, so path counts
// only when chosen is true, and source serves the record alone.
struct Answer {
    bool chosen = false;
    std::wstring path;
    std::wstring source;
};

// The "@<verb> "<path>"" or "@<verb> cancel" event at the front of the queue, if any.
Answer takeAnswer(const wchar_t* verb, const std::wstring& title) {
    Answer a;
    std::wstring rest;
    auto event = win::ui::takeEvent(verb, &rest);
    if (!event) {
        a.source = L"unanswered";
        win::ui::record({0, win::toUtf8(verb), title, L"-> cancel (unanswered)"});
        return a;
    }
    // Only a positive line number names a script line; otherwise the record says the reply came
    // from the queue.
    a.source = event->line > 0 ? L"script " + std::to_wstring(event->line) : L"queue";
    // The length test keeps a single quote mark from serving as both ends. For "C:\a.txt" in its
    // quotes, 10 characters, the path is the 8 from index 1.
    if (rest.size() >= 2 && rest.front() == L'"' && rest.back() == L'"') {
        a.chosen = true;
        a.path = rest.substr(1, rest.size() - 2);
    } else if (!win::equalNoCase(rest, L"cancel")) {
        win::ui::reportError(L"@" + std::wstring(verb) + L" needs a path in double quotes or cancel, not \"" + rest + L"\"");
    }
    win::ui::record({0, win::toUtf8(verb), title, L"-> " + (a.chosen ? L"\"" + a.path + L"\"" : L"cancel") + L" (" + a.source + L")"});
    return a;
}

// The error_code overloads turn a file system failure into false instead of an exception, and a
// path without a native form counts as not existing.
bool exists(const std::wstring& windowsPath, bool folder) {
    auto native = win::paths::toNative(windowsPath);
    std::error_code ec;
    return native && (folder ? std::filesystem::is_directory(*native, ec) : std::filesystem::is_regular_file(*native, ec));
}

// Index just after the last slash, backslash or colon: 8 for C:\docs\a.txt, 2 for C:a.txt, 0 for a
// bare name.
std::size_t nameStart(const std::wstring& path) {
    std::size_t slash = path.find_last_of(L"\\/:");
    return slash == std::wstring::npos ? 0 : slash + 1;
}

// Tests the reply step by step and writes to the caller's structure only after the last test, so a
// FALSE return leaves its buffers untouched.
BOOL runFileDialog(LPOPENFILENAMEW ofn, bool save) {
    if (!ofn || ofn->lStructSize == 0 || !ofn->lpstrFile || ofn->nMaxFile == 0) return FALSE;
    std::wstring title = ofn->lpstrTitle ? ofn->lpstrTitle : (save ? L"Save As" : L"Open");
    Answer a = takeAnswer(L"file", title);
    if (!a.chosen) return FALSE;
    std::wstring path = a.path;
    std::size_t name = nameStart(path);
    // Only a dot in the name counts, so C:\v1.2\report with txt becomes C:\v1.2\report.txt. This
    // comes first because the checks below must see the final path.
    if (ofn->lpstrDefExt && *ofn->lpstrDefExt && path.find(L'.', name) == std::wstring::npos)
        path += L"." + std::wstring(ofn->lpstrDefExt);
    if ((ofn->Flags & OFN_FILEMUSTEXIST) && !exists(path, false)) {
        win::ui::reportError(L"the file dialog \"" + title + L"\" needs an existing file, \"" + path + L"\" is none");
        return FALSE;
    }
    // A bare name has no folder part to test.
    if ((ofn->Flags & OFN_PATHMUSTEXIST) && name > 0 && !exists(path.substr(0, name), true)) {
        win::ui::reportError(L"the file dialog \"" + title + L"\" needs an existing folder for \"" + path + L"\"");
        return FALSE;
    }
    if (save && (ofn->Flags & OFN_OVERWRITEPROMPT) && exists(path, false)) {
        std::wstring question = path.substr(name) + L" already exists.\nDo you want to replace it?";
        if (MessageBoxW(ofn->hwndOwner, question.c_str(), title.c_str(), MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
            return FALSE;
    }
    // The limit includes the terminator: a path of 13 characters needs room for 14.
    if (path.size() + 1 > ofn->nMaxFile) return FALSE;
    std::wmemcpy(ofn->lpstrFile, path.c_str(), path.size() + 1);
    ofn->nFileOffset = static_cast<WORD>(name);
    std::size_t dot = path.find_last_of(L'.');
    // One past the last dot of the name, 10 for C:\docs\a.txt; without such a dot, the index of
    // the terminator.
    ofn->nFileExtension = static_cast<WORD>(dot != std::wstring::npos && dot >= name ? dot + 1 : path.size());
    if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0) {
        // Unlike the full path, a title that is too long is cut, not refused.
        std::wstring t = path.substr(name).substr(0, ofn->nMaxFileTitle - 1);
        std::wmemcpy(ofn->lpstrFileTitle, t.c_str(), t.size() + 1);
    }
    return TRUE;
}

}  // namespace

BOOL GetOpenFileNameW(LPOPENFILENAMEW ofn) { return runFileDialog(ofn, false); }

BOOL GetSaveFileNameW(LPOPENFILENAMEW ofn) { return runFileDialog(ofn, true); }

PIDLIST_ABSOLUTE SHBrowseForFolderW(LPBROWSEINFOW lpbi) {
    if (!lpbi) return nullptr;
    if (lpbi->lpfn) lpbi->lpfn(nullptr, BFFM_INITIALIZED, 0, lpbi->lParam);
    Answer a = takeAnswer(L"folder", lpbi->lpszTitle ? lpbi->lpszTitle : L"");
    if (!a.chosen) return nullptr;
    std::wstring path = a.path;
    if (lpbi->pszDisplayName) {
        std::wstring trimmedPath = path;
        while (trimmedPath.size() > 1 && (trimmedPath.back() == L'\\' || trimmedPath.back() == L'/')) trimmedPath.pop_back();
        std::wstring display = trimmedPath.substr(nameStart(trimmedPath)).substr(0, MAX_PATH - 1);
        std::wmemcpy(lpbi->pszDisplayName, display.c_str(), display.size() + 1);
    }
    // The item list is the path itself, freed with CoTaskMemFree.
    auto* copy = static_cast<wchar_t*>(std::malloc((path.size() + 1) * sizeof(wchar_t)));
    if (!copy) return nullptr;
    std::wmemcpy(copy, path.c_str(), path.size() + 1);
    return reinterpret_cast<PIDLIST_ABSOLUTE>(copy);
}

BOOL SHGetPathFromIDListW(LPCITEMIDLIST pidl, LPWSTR pszPath) {
    if (!pidl || !pszPath) return FALSE;
    const auto* path = reinterpret_cast<const wchar_t*>(pidl);
    std::size_t n = std::wcslen(path);
    // The caller passes no buffer size, so MAX_PATH is taken as its room, terminator included.
    if (n >= MAX_PATH) return FALSE;
    std::wmemcpy(pszPath, path, n + 1);
    return TRUE;
}

void CoTaskMemFree(void* pv) { std::free(pv); }
