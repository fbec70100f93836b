// Making folder paths, level by level.
#include <cwchar>
#include <string>

#include "DorvanUI.h"
#include "PDB_Error.h"
#include "ZubFileUtils.h"
#include "fileapi.h"

namespace {

constexpr const wchar_t* kSource = L"MKDIR";
constexpr UINT kDriveNotReachable = 20226;
constexpr UINT kFolderNotMade = 20025;

// The end of the walk: 1 with the keep flag, else whether the folder became the current one.
int finish(const wchar_t* path, int keepCurrentFolder) {
    if (keepCurrentFolder) return 1;
    return SetCurrentDirectoryW(path) ? 1 : 0;
}

// The next separator at or after `from`: a backslash or a slash, whichever comes first.
std::size_t nextSeparator(const std::wstring& path, std::size_t from) { return path.find_first_of(L"\\/", from); }

}  // namespace

int ZUB_MakeDir(ACHAR* path, int keepCurrentFolder) {
    if (path == nullptr) return 0;
    if (ZUB_ExistDirectory(path)) return finish(path, keepCurrentFolder);
    std::wstring walk(path);
    // Only a path that begins with a drive letter has a drive to check; a path below a folder the
    // drive table does not map ("\tmp\...") is made from its root.
    bool drive = walk.size() > 1 && walk[1] == L':';
    for (std::size_t cut = nextSeparator(walk, 0);; cut = nextSeparator(walk, cut + 1)) {
        const std::wstring partial = walk.substr(0, cut);
        if (drive) {
            // The first piece is the drive; its root must be there before anything is made.
            drive = false;
            const wchar_t root[] = {walk.empty() ? L'\0' : walk[0], L':', L'\\', L'\0'};
            if (!ZUB_ExistDirectory(root)) {
                ZubInternalErrorText(0, kSource, __LINE__, root);
                PDB_Error(0, ZUB_GetMessage(kDriveNotReachable), root);
                return 0;
            }
        } else if (!partial.empty() && !ZUB_ExistDirectory(partial.c_str()) &&
                   !CreateDirectoryW(partial.c_str(), nullptr)) {
            ZubInternalErrorText(0, kSource, __LINE__, partial.c_str());
            PDB_Error(0, ZUB_GetMessage(kFolderNotMade), partial.c_str());
            return 0;
        }
        if (cut == std::wstring::npos) break;
        // Each cut comes back as a backslash, also where the caller wrote a slash.
        walk[cut] = L'\\';
        path[cut] = L'\\';
    }
    return finish(path, keepCurrentFolder);
}

int ZUB_MakeDir(const CString& path, int keepCurrentFolder) {
    std::wstring copy(static_cast<LPCWSTR>(path));
    return ZUB_MakeDir(copy.data(), keepCurrentFolder);
}
