// Files, attributes, paths and drives.
#include "ZubFileUtils.h"

#include <cwchar>
#include <string>
#include <vector>

#include "PDB_Error.h"
#include "fileapi.h"
#include "windows.h"

namespace {

// The short form of a path has at most this many characters.
constexpr DWORD kShortPathLimit = 520;

// Both readers test only for 0, so a non-zero value of either sign counts as permitted.
// IsLongNamePermit gives back the stored number unchanged.
int g_longNamePermit = 1;

// Copies `text` into `buffer` when it is shorter than `length`.
int copyWhenFits(const std::wstring& text, LPWSTR buffer, int length) {
    // The terminator needs a place of its own: with a length of 8, a text of 7 characters fits and
    // one of 8 is refused. A refusal leaves the buffer untouched. A negative length would become a
    // huge size in the cast, so callers rule it out first.
    if (text.size() >= static_cast<std::size_t>(length)) return 0;
    std::wmemcpy(buffer, text.c_str(), text.size() + 1);
    return 1;
}

// The closing backslash is needed: "C:" alone means the current directory of that drive, and the
// volume functions expect a root such as "C:\".
std::wstring driveRoot(wchar_t drive) { return std::wstring{drive, L':', L'\\'}; }

bool isDriveLetter(wchar_t drive) {
    return (drive >= L'A' && drive <= L'Z') || (drive >= L'a' && drive <= L'z');
}

}  // namespace

void ZUB_Sleep(DWORD milliseconds) { Sleep(milliseconds); }

int ZUB_CopyFile(LPCWSTR source, LPCWSTR target, int failIfExists) {
    return CopyFileW(source, target, failIfExists);
}

int ZUB_DeleteFile(LPCWSTR path) { return DeleteFileW(path); }

int ZUB_ExistDirectory(LPCWSTR path) {
    if (path == nullptr) return 0;
    const DWORD attributes = GetFileAttributesW(path);
    // A missing path gives a value with every bit set, the directory bit included, so it has to be
    // ruled out before the bit is tested.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

int ZUB_SetAttribToWrite(LPCWSTR path) {
    if (path == nullptr) return 0;
    const DWORD attributes = GetFileAttributesW(path);
    // A missing file matches neither value and falls through to the call below, which then fails.
    // The comparison is exact: a file that is both archive and hidden is reset too and loses both
    // attributes.
    if (attributes == FILE_ATTRIBUTE_ARCHIVE || attributes == FILE_ATTRIBUTE_NORMAL) return 1;
    return SetFileAttributesW(path, FILE_ATTRIBUTE_NORMAL);
}

int ZUB_SetAttribReadOnly(LPCWSTR path) {
    if (path == nullptr) return 0;
    const DWORD attributes = GetFileAttributesW(path);
    // INVALID_FILE_ATTRIBUTES has every bit set: a missing file is not "read-only already".
    if (attributes == INVALID_FILE_ATTRIBUTES) return 0;
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) return 1;
    return SetFileAttributesW(path, FILE_ATTRIBUTE_READONLY);
}

int IsLongNamePermit() { return g_longNamePermit; }

void SetToLongNamePermit(int permit) { g_longNamePermit = permit; }

int ZUB_GetCompressedPath(LPCWSTR path, LPWSTR buffer, int length) {
    if (path == nullptr || buffer == nullptr || length <= 0) return 0;
    if (g_longNamePermit != 0) return copyWhenFits(path, buffer, length);
    std::vector<wchar_t> shortPath(kShortPathLimit, L'\0');
    const DWORD size = GetShortPathNameW(path, shortPath.data(), kShortPathLimit);
    // When the buffer is too small the system returns the size it needs instead of copying, so a
    // size at or above the limit is a failure just as 0 is.
    if (size == 0 || size >= kShortPathLimit) return 0;
    return copyWhenFits(std::wstring(shortPath.data(), size), buffer, length);
}

int ZUB_GetCompressedPathList(LPCWSTR pathList, LPWSTR buffer, int length) {
    if (pathList == nullptr || buffer == nullptr || length <= 0) return 0;
    if (g_longNamePermit != 0) {
        // A list that does not fit as a whole goes on to the loop below, which copies the elements
        // unchanged but drops empty ones. So "A;;B" with a length of 4 fails here, yet comes out
        // as "A;B" with result 1.
        if (copyWhenFits(pathList, buffer, length) == 1) return 1;
    }
    std::wstring result;
    const std::wstring list(pathList);
    std::size_t start = 0;
    bool complete = true;
    while (start <= list.size()) {
        std::size_t end = list.find(L';', start);
        if (end == std::wstring::npos) end = list.size();
        const std::wstring element = list.substr(start, end - start);
        std::vector<wchar_t> compressed(kShortPathLimit, L'\0');
        if (!element.empty()) {
            // The intermediate buffer limits a single element to 519 characters, even while long
            // names are permitted; a longer one ends the list here.
            if (ZUB_GetCompressedPath(element.c_str(), compressed.data(), kShortPathLimit) == 0) {
                complete = false;
                break;
            }
            const std::wstring joined =
                result.empty() ? std::wstring(compressed.data()) : result + L";" + compressed.data();
            // Tested before the element is taken, so the result holds whole elements only and the
            // final copy cannot fail. With a length of 10, "C:\A;C:\B;C:\C" stops at "C:\A;C:\B"
            // (9 characters) and returns 0.
            if (joined.size() >= static_cast<std::size_t>(length)) {
                complete = false;
                break;
            }
            result = joined;
        }
        if (end == list.size()) break;
        start = end + 1;
    }
    // Also written after an early stop, so the caller gets the elements taken so far, or an empty
    // text when the first one failed.
    copyWhenFits(result, buffer, length);
    return complete ? 1 : 0;
}

int ZUB_GetLongPathName(LPCWSTR path, LPWSTR buffer, int length) {
    if (path == nullptr || buffer == nullptr || length <= 0) return 0;
    std::wstring text(path);
    for (wchar_t& c : text)
        if (c == L'/') c = L'\\';
    // The directory search would expand a wildcard and put the name of some matching file in its
    // place.
    if (text.find_first_of(L"*?") != std::wstring::npos) return 0;
    // The part that stays as it is: a drive ("X:\" or "X:") or a share ("\\server\share\").
    std::size_t rootLength = 0;
    if (text.size() >= 2 && text[1] == L':') {
        // "C:\Temp" keeps 3 characters; the drive-relative "C:Temp" keeps 2, so that no separator
        // is slipped in and its meaning stays.
        rootLength = text.size() >= 3 && text[2] == L'\\' ? 3 : 2;
    } else if (text.rfind(L"\\\\", 0) == 0) {
        const std::size_t server = text.find(L'\\', 2);
        const std::size_t share = server == std::wstring::npos ? server : text.find(L'\\', server + 1);
        // For "\\srv\data\dir" the separators after server and share are at 5 and 10, so the root
        // has 11 characters. Without a separator after the share the whole text is root and is
        // returned without a search.
        rootLength = share == std::wstring::npos ? text.size() : share + 1;
    }
    const std::wstring root = text.substr(0, rootLength);
    std::vector<std::wstring> parts;
    for (std::size_t start = rootLength; start < text.size();) {
        std::size_t end = text.find(L'\\', start);
        if (end == std::wstring::npos) end = text.size();
        // Repeated separators leave no empty component, so "a\\b" and "a\b" give the same parts.
        if (end > start) parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    const bool trailingSlash = !parts.empty() && text.back() == L'\\';
    // From the leaf up: each prefix of the path is searched, and its last name takes the form
    // the directory holds.
    for (std::size_t n = parts.size(); n > 0; --n) {
        // The prefix is built only from components not yet replaced, so every search uses the
        // caller's own spelling of the parent directories.
        std::wstring prefix = root;
        for (std::size_t i = 0; i < n; ++i) prefix += (i > 0 ? L"\\" : L"") + parts[i];
        // The system resolves these before it searches and would return the name of another
        // directory; putting that in their place would change the path.
        if (parts[n - 1] == L"." || parts[n - 1] == L"..") continue;
        WIN32_FIND_DATAW found{};
        HANDLE search = FindFirstFileW(prefix.c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return 0;
        FindClose(search);
        parts[n - 1] = found.cFileName;
    }
    std::wstring result = root;
    for (std::size_t i = 0; i < parts.size(); ++i) result += (i > 0 ? L"\\" : L"") + parts[i];
    if (trailingSlash) result += L'\\';
    return copyWhenFits(result, buffer, length);
}

int ZUB_GetCurrentDirectory(LPWSTR buffer, int length) {
    if (buffer == nullptr || length <= 0) return 0;
    // On a buffer that is too small the return value is the needed size with terminator. "C:\Temp"
    // has 7 characters: a length of 7 returns 8 and fails, a length of 8 returns 7 and succeeds.
    const DWORD size = GetCurrentDirectoryW(static_cast<DWORD>(length), buffer);
    return size != 0 && size < static_cast<DWORD>(length) ? 1 : 0;
}

int DriveNotReady(wchar_t drive) {
    const std::wstring root = driveRoot(drive);
    switch (GetDriveTypeW(root.c_str())) {
        case DRIVE_REMOVABLE:
        case DRIVE_FIXED:
        case DRIVE_REMOTE:
        case DRIVE_CDROM:
        case DRIVE_RAMDISK:
            break;
        default:
            return 1;
    }
    wchar_t volumeName[MAX_PATH + 1] = {};
    wchar_t fileSystem[MAX_PATH + 1] = {};
    DWORD serial = 0, maxComponent = 0, flags = 0;
    // The drive type is known even without a medium in the drive; reading the volume information
    // is what fails then.
    if (!GetVolumeInformationW(root.c_str(), volumeName, MAX_PATH + 1, &serial, &maxComponent,
                               &flags, fileSystem, MAX_PATH + 1))
        return 1;
    return 0;
}

int ZUB_DriveNotWritable(wchar_t drive) {
    if (!isDriveLetter(drive)) return 1;
    const std::wstring root = driveRoot(drive);
    // A fresh name, created by the system itself: no file that existed can be hit.
    wchar_t probe[MAX_PATH] = {};
    if (GetTempFileNameW(root.c_str(), L"zub", 0, probe) == 0) return 1;
    // With the number 0 the name function has already created the file, so it must be removed
    // here. The result of the deletion does not affect the answer.
    DeleteFileW(probe);
    return 0;
}

double ZUB_GetDiskFreeSpace(wchar_t drive) {
    const std::wstring root = driveRoot(drive);
    DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, totalClusters = 0;
    if (!GetDiskFreeSpaceW(root.c_str(), &sectorsPerCluster, &bytesPerSector, &freeClusters,
                           &totalClusters)) {
        ZubInternalErrorText(0, __FILE__, __LINE__, root.c_str());
        return 0.0;
    }
    // The cast comes first so that the whole product is computed in floating point: 20,000,000
    // clusters of 8 sectors of 512 bytes are 81,920,000,000 bytes, far beyond a DWORD.
    return static_cast<double>(freeClusters) * sectorsPerCluster * bytesPerSector;
}
