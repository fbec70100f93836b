// The search behind the file-picking lists.
#include "ZubFilelistWalk.h"

#include <cwchar>

#include "PDB_Error.h"
#include "ZubFilelist.h"
#include "ZubPathParts.h"
#include "errhandlingapi.h"
#include "winerror.h"

namespace dorvanui::filelist {

namespace {
// Builds the search pattern of a listing and passes the matches that qualify to a callback. An
// empty pattern means failure, so callers must test for it before calling WalkMatches.
constexpr std::size_t kMaxPattern = 259;
constexpr std::size_t kRootPatternLength = 6;  // "C:\*.*"
}  // namespace

std::wstring SearchPattern(const wchar_t* path, bool folders, const wchar_t* source) {
    if (path == nullptr) {
        ZubInternalError(0, source, __LINE__);
        return std::wstring();
    }
    if (!folders) {
        if (std::wcslen(path) <= kMaxPattern) return path;
        ZubInternalError(0, source, __LINE__);
        return std::wstring();
    }
    wchar_t pattern[MAX_PATH] = {};
    if (!MakePath(path, nullptr, L"*", L"*", pattern, MAX_PATH)) {
        ZubInternalError(0, source, __LINE__);
        return std::wstring();
    }
    return pattern;
}

// Judged by length alone: "C:\*.*" has 6 characters and gives false, "C:\A\*.*" has 8 and gives
// true.
bool BelowRoot(const wchar_t* path) { return path != nullptr && std::wcslen(path) > kRootPatternLength; }

void WalkMatches(const std::wstring& pattern, bool folders, bool keepParent, const wchar_t* source,
                 const std::function<void(const WIN32_FIND_DATAW&)>& take) {
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        if (GetLastError() != ERROR_FILE_NOT_FOUND) ZubInternalErrorText(0, source, __LINE__, pattern.c_str());
        return;
    }
    do {
        const bool isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        // In this loop, continue jumps to the FindNextFileW condition, so a skipped name still
        // moves the search on.
        if (std::wcscmp(found.cFileName, L".") == 0) continue;
        if (!keepParent && std::wcscmp(found.cFileName, L"..") == 0) continue;
        if (isFolder == folders) take(found);
    } while (FindNextFileW(search, &found));
    // The error code is read before FindClose, which could change it.
    if (GetLastError() != ERROR_NO_MORE_FILES) ZubInternalErrorText(0, source, __LINE__, pattern.c_str());
    FindClose(search);
}

}  // namespace dorvanui::filelist
