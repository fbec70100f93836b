// The path arithmetic of the file-picking lists.
#include "ZubPathParts.h"

#include <cwchar>
#include <string>

#include "PDB_Error.h"
#include "ZubFileUtils.h"
#include "ZubFilelist.h"
#include "ZubWinDrives.h"
#include "fileapi.h"

namespace {

constexpr const wchar_t* kSource = L"FLIST";
constexpr std::size_t kMaxName = 19;
constexpr std::size_t kMaxExtension = 3;
constexpr std::size_t kMaxEntry = 259;

// Copies the text when it fits with its terminator; else an empty buffer and false.
bool copyOut(const std::wstring& text, wchar_t* buffer, int size) {
    if (buffer == nullptr || size <= 0) return false;
    // The terminator needs a place too: 19 characters fit from a size of 20 on.
    if (text.size() >= static_cast<std::size_t>(size)) {
        buffer[0] = L'\0';
        return false;
    }
    std::wmemcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

// The last name of the path: the text after its last backslash.
std::wstring lastName(const std::wstring& path) {
    // Without a backslash the whole text comes back, a drive prefix included; after a trailing
    // backslash the name is empty.
    const auto slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// Drive, ":", folder (one backslash counts as empty), "\", name, "." and extension.
std::wstring joinPath(wchar_t drive, std::wstring folder, const std::wstring& name, const std::wstring& extension) {
    // The folder brings its leading backslash and no trailing one: C, "\Data", "plan" and "dwg"
    // give "C:\Data\plan.dwg". The "." is written even when the extension is empty.
    if (folder == L"\\") folder.clear();
    return std::wstring(1, drive) + L":" + folder + L"\\" + name + L"." + extension;
}

// The folder of a search path up to its last backslash, without the drive; "" at the root.
std::wstring folderOf(const std::wstring& path) {
    const auto first = path.find(L'\\');
    const auto last = path.find_last_of(L'\\');
    // "C:\Data\Sub\*.dwg" gives "\Data\Sub"; in "C:\*.dwg" the first backslash is also the last,
    // so the folder is empty.
    if (first == std::wstring::npos || first == last) return std::wstring();
    return path.substr(first, last - first);
}

// The name and extension of a search path's last name, split at its last ".".
void nameAndExtension(const std::wstring& path, std::wstring& name, std::wstring& extension) {
    const std::wstring last = lastName(path);
    // Only the last "." splits: "a.b.dwg" becomes "a.b" and "dwg".
    const auto dot = last.find_last_of(L'.');
    name = dot == std::wstring::npos ? last : last.substr(0, dot);
    extension = dot == std::wstring::npos ? std::wstring() : last.substr(dot + 1);
}

}  // namespace

wchar_t GetPathDrive(const wchar_t* path) {
    // The test for an empty text comes first so that the second character is read only when there
    // is a first.
    if (path != nullptr && path[0] != L'\0' && path[1] == L':') return path[0];
    wchar_t current[MAX_PATH] = {};
    const DWORD length = GetCurrentDirectoryW(MAX_PATH, current);
    // A length of 0 is a failed call, and one of MAX_PATH or more means the buffer was too small.
    // A network folder without a drive letter gives 0 as well.
    return length > 1 && length < MAX_PATH && current[1] == L':' ? current[0] : L'\0';
}

// For "C:\Data\a.dwg" the result is "\Data" with the flag and "\Data\a.dwg" without it; "C:a.dwg"
// without the flag gives "a.dwg".
int GetPathFolder(const wchar_t* path, int toLastSeparator, wchar_t* folder, int size) {
    if (path == nullptr) return 0;
    const std::wstring text(path);
    const auto first = text.find(L'\\');
    std::wstring result;
    if (toLastSeparator) {
        if (first == std::wstring::npos) {
            ZubInternalError(0, kSource, __LINE__);
            return 0;
        }
        const auto last = text.find_last_of(L'\\');
        result = first == last ? std::wstring(L"\\") : text.substr(first, last - first);
    } else if (first != std::wstring::npos) {
        result = text.substr(first);
    } else {
        const auto colon = text.find(L':');
        result = colon == std::wstring::npos ? text : text.substr(colon + 1);
    }
    if (copyOut(result, folder, size)) return 1;
    ZubInternalError(0, kSource, __LINE__);
    return 0;
}

int GetPathName(const wchar_t* path, wchar_t* name, int size) {
    if (path == nullptr) return 0;
    std::wstring stem, extension;
    nameAndExtension(path, stem, extension);
    // The length limit is tested first, so a name that is too long is refused even when the buffer
    // could hold it.
    if (stem.size() <= kMaxName && copyOut(stem, name, size)) return 1;
    ZubInternalError(0, kSource, __LINE__);
    // copyOut was not called for an overlong name, so the buffer has to be emptied here.
    if (name != nullptr && size > 0) name[0] = L'\0';
    return 0;
}

int GetPathExtension(const wchar_t* path, wchar_t* extension, int size) {
    if (path == nullptr) return 0;
    std::wstring stem, ext;
    nameAndExtension(path, stem, ext);
    if (ext.size() <= kMaxExtension && copyOut(ext, extension, size)) return 1;
    ZubInternalError(0, kSource, __LINE__);
    // As in GetPathName, an overlong extension never reached copyOut.
    if (extension != nullptr && size > 0) extension[0] = L'\0';
    return 0;
}

int MakePath(const wchar_t* path, const wchar_t* drive, const wchar_t* name, const wchar_t* extension, wchar_t* result,
             int size) {
    // A drive alone is enough; without a path the result lies in that drive's root.
    if (path == nullptr && (drive == nullptr || drive[0] == L'\0')) return 0;
    const wchar_t letter = drive != nullptr && drive[0] != L'\0' ? drive[0] : GetPathDrive(path);
    std::wstring ext = extension ? extension : L"";
    // Only an extension without "." is held to the limit: "*.dwg" is cut to "dwg" and ".html"
    // passes as "html", while a plain "html" is refused.
    if (ext.find(L'.') != std::wstring::npos) {
        ext = ext.substr(ext.find_last_of(L'.') + 1);
    } else if (ext.size() > kMaxExtension) {
        ZubInternalError(0, kSource, __LINE__);
        return 0;
    }
    const std::wstring folder = path ? folderOf(path) : std::wstring();
    // The whole text is put together before the buffer is written, so `result` may be the same
    // buffer as `path`; on failure that buffer is emptied.
    if (copyOut(joinPath(letter, folder, name ? name : L"", ext), result, size)) return 1;
    ZubInternalError(0, kSource, __LINE__);
    return 0;
}

int MakeFolderPath(wchar_t drive, const wchar_t* folder, wchar_t* result, int size) {
    // No separator is added, so the folder must begin with its own backslash. A null folder gives
    // just the drive and ":".
    return copyOut(std::wstring(1, drive) + L":" + (folder ? folder : L""), result, size) ? 1 : 0;
}

int ChangePathFolder(wchar_t* path, int size, const wchar_t* entry) {
    if (path == nullptr) return 0;
    if (entry == nullptr || entry[0] == L'\0') return 1;
    // Serves as the source of the parts and as the backup for the failure below, since `path` is
    // overwritten in place.
    const std::wstring text(path);
    std::wstring folder = folderOf(text), name, extension;
    nameAndExtension(text, name, extension);
    if (std::wcscmp(entry, kFilelistRootMarker) == 0) {
        folder.clear();
    } else if (std::wcscmp(entry, L"..") == 0) {
        // "\Data\Sub" becomes "\Data", and "\Data" becomes empty, which joinPath writes as the
        // root. An empty folder stays empty.
        const auto slash = folder.find_last_of(L'\\');
        folder = slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash);
    } else {
        folder += std::wstring(L"\\") + entry;
    }
    if (copyOut(joinPath(GetPathDrive(path), folder, name, extension), path, size)) return 1;
    // copyOut has emptied the buffer at this point; the old path is put back so that the caller
    // keeps its search path.
    copyOut(text, path, size);
    ZubInternalError(0, kSource, __LINE__);
    return 0;
}

int ChangePathByEntry(wchar_t* path, int size, const wchar_t* entry) {
    if (path == nullptr || entry == nullptr) return 0;
    // Drive entries are recognised first; only what DriveOfEntry does not take for one is treated
    // as a folder name.
    if (const wchar_t letter = DriveOfEntry(entry)) {
        if (DriveNotReady(letter)) {
            ZubInternalErrorText(0, kSource, __LINE__, entry);
            return 0;
        }
        // Name and extension survive the change of drive, the folder does not: "C:\Data\*.dwg"
        // with drive D gives "D:\*.dwg".
        const std::wstring text(path);
        std::wstring name, extension;
        nameAndExtension(text, name, extension);
        if (copyOut(joinPath(letter, std::wstring(), name, extension), path, size)) return 1;
        copyOut(text, path, size);
        ZubInternalError(0, kSource, __LINE__);
        return 0;
    }
    if (std::wcslen(entry) > kMaxEntry) {
        ZubInternalError(0, kSource, __LINE__);
        return 0;
    }
    return ChangePathFolder(path, size, entry);
}

int CopyFileTo(const wchar_t* target, const wchar_t* source) {
    // ZUB_CopyFile takes the source first, the reverse of this function's order. A null on either
    // side is reported like a failed copy.
    if (target != nullptr && source != nullptr && ZUB_CopyFile(source, target, 0) != 0) return 1;
    ZubInternalError(0, kSource, __LINE__);
    return 0;
}
