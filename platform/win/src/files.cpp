/*
 * Serves the Windows calls for files, folders, searches, path texts and drives with POSIX calls. A
 * call typically turns the caller's path into a native one, does its work there, and translates a
 * failing errno into the thread's last error. Attributes without a Linux counterpart go through
 * one process-wide store, which copying, moving and deleting must keep in step with the files. A
 * search is read completely when it starts and then lives in a table under its handle until it is
 * closed. Drive calls combine types set from outside with the folder that stands for the drive.
 */
#include "fileapi.h"
#include "winlegacy.h"
#include "win/ui_driver.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "errhandlingapi.h"
#include "win/paths.h"
#include "win/text.h"
#include "winerror.h"

namespace {

// Attributes that have no Linux counterpart and are kept beside the file.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_TEMPORARY;
// Linux lets ordinary programs write extended attributes in the "user." namespace. Records already
// on disk are found by this exact name, so changing it would lose them.
constexpr const char* kAttributeName = "user.archrooms.attributes";

// Returns FALSE so that a caller can set the error and leave in one statement.
BOOL fail(DWORD code) {
    SetLastError(code);
    return FALSE;
}

// Null and empty paths give no value, just as a path that can't be mapped does; a caller that
// reports them differently has to look at its argument again.
std::optional<std::string> nativePath(LPCWSTR path) {
    if (!path || !*path) return std::nullopt;
    return win::paths::toNative(path);
}

// Trailing slashes are dropped first, so "/a/b/" gives "/a". A bare name gives "." and both "/a"
// and "/" give "/", which means the result is never empty.
std::string parentOf(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    auto slash = p.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : p.substr(0, slash);
}

bool isFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The Windows error for an errno of a call on `path`.
DWORD errorOf(int e, const std::string& path) {
    switch (e) {
    // Windows tells a missing file from a missing folder on the way to it. For "/x/a.txt" the
    // answer is "file not found" if "/x" is a folder, else "path not found".
    case ENOENT: return isFolder(parentOf(path)) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENOSPC: return ERROR_DISK_FULL;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case EBUSY: return ERROR_SHARING_VIOLATION;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EINVAL: return ERROR_INVALID_NAME;
    default: return ERROR_ACCESS_DENIED;
    }
}

// Must follow the failed call directly, as any call in between may change errno. The path matters
// too: it decides between the two "not found" errors.
BOOL failErrno(const std::string& path) { return fail(errorOf(errno, path)); }

// Kept attributes: in an extended attribute of the file, or, where the file system has none,
// in memory by device and inode.
class AttributeStore {
public:
    // A record in memory is newer than the file's: it was made when the file refused one.
    std::optional<DWORD> get(const std::string& path, const struct stat& st) {
        {
            std::lock_guard lock(mutex_);
            auto it = memory_.find({st.st_dev, st.st_ino});
            if (it != memory_.end()) return it->second;
        }
        char buf[16] = {};
        // One byte is held back from the read, so the zeroed buffer still ends in a zero for
        // strtoul. The 15 characters left are enough for the ten digits of the largest DWORD.
        ssize_t n = ::getxattr(path.c_str(), kAttributeName, buf, sizeof buf - 1);
        if (n > 0) return static_cast<DWORD>(std::strtoul(buf, nullptr, 10));
        return std::nullopt;
    }

    // The bits are stored as decimal text, which get parses. A successful write also drops the
    // record in memory; otherwise that older one would keep hiding the new value, since get looks
    // there first.
    void set(const std::string& path, const struct stat& st, DWORD bits) {
        std::string text = std::to_string(bits);
        bool onDisk = ::setxattr(path.c_str(), kAttributeName, text.data(), text.size(), 0) == 0;
        std::lock_guard lock(mutex_);
        if (onDisk) memory_.erase({st.st_dev, st.st_ino});
        else memory_[{st.st_dev, st.st_ino}] = bits;
    }

    // The file is gone: its inode may come back for another file.
    void forget(const struct stat& st) {
        std::lock_guard lock(mutex_);
        memory_.erase({st.st_dev, st.st_ino});
    }

private:
    // Guards the map alone; the calls on the file's extended attribute run outside the lock.
    std::mutex mutex_;
    std::map<std::pair<dev_t, ino_t>, DWORD> memory_;
};

AttributeStore& attributeStore() {
    static AttributeStore store;
    return store;
}

// Builds the Windows attributes from the file mode and the kept record. Read-only comes from the
// owner's write bit for files, but from the record for folders. A file without a record counts as
// marked for archiving, while a record of 0 means that the mark was cleared. NORMAL stands alone:
// it is given when no other bit is set.
DWORD attributesOf(const std::string& path, const struct stat& st) {
    bool folder = S_ISDIR(st.st_mode);
    DWORD a = folder ? FILE_ATTRIBUTE_DIRECTORY : 0;
    if (auto kept = attributeStore().get(path, st)) a |= *kept;
    else if (!folder) a |= FILE_ATTRIBUTE_ARCHIVE;
    if (!folder && !(st.st_mode & S_IWUSR)) a |= FILE_ATTRIBUTE_READONLY;
    return a ? a : FILE_ATTRIBUTE_NORMAL;
}

// The Unix epoch lies 11644473600 seconds after 1601, so a time of 0 becomes 116444736000000000
// ticks, split into its low and high halves.
FILETIME fileTime(const struct timespec& t) {
    // 100-nanosecond intervals since 1601-01-01.
    auto ticks = (static_cast<ULONGLONG>(t.tv_sec) + 11644473600ULL) * 10000000ULL +
                 static_cast<ULONGLONG>(t.tv_nsec) / 100;
    return {static_cast<DWORD>(ticks & 0xFFFFFFFF), static_cast<DWORD>(ticks >> 32)};
}

// Copies a path into a caller's buffer: its length, or the size needed with the zero.
DWORD copyOut(const std::wstring& text, LPWSTR buffer, DWORD size) {
    if (!buffer || size < text.size() + 1) return static_cast<DWORD>(text.size() + 1);
    std::wmemmove(buffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
}

// Empty parts are kept: "\a\" gives "", "a" and "". An empty text gives one empty part, since the
// loop also runs with pos at the end.
std::vector<std::wstring> splitAtBackslashes(const std::wstring& text) {
    std::vector<std::wstring> parts;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t next = text.find(L'\\', pos);
        if (next == std::wstring::npos) next = text.size();
        parts.push_back(text.substr(pos, next - pos));
        pos = next + 1;
    }
    return parts;
}

std::wstring currentDirectory() {
    std::vector<char> buf(PATH_MAX);
    if (!::getcwd(buf.data(), buf.size())) return L".";
    return win::paths::fromNative(buf.data());
}

// Copies the data, then the mode and the times of the source. The caller checks beforehand that
// the two paths are not the same file, because opening the target empties it.
bool copyContents(const std::string& from, const std::string& to, const struct stat& st) {
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    // Created for the owner alone; the source's mode is set once the data is there.
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0) {
        int e = errno;
        ::close(in);
        errno = e;
        return false;
    }
    std::array<char, 65536> buf;
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(in, buf.data(), buf.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        // A write may take fewer bytes than asked, so it continues from the part done. An
        // interrupted call is repeated and is no error.
        for (ssize_t done = 0; done < n && ok;) {
            ssize_t w = ::write(out, buf.data() + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) ok = false;
            else done += w;
        }
        if (!ok) break;
    }
    // Holds the errno of a failed read or write over the cleanup calls, which may overwrite it
    // before the caller translates it.
    int e = errno;
    ::fchmod(out, st.st_mode & 07777);
    // The times are set after the last write, since writing would renew the modification time.
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(out, times);
    if (::close(out) != 0) ok = false;
    ::close(in);
    errno = e;
    return ok;
}

// The copy carries the source's attributes, with the archive mark of a newly written file.
void copyAttributes(const std::string& from, const struct stat& fromSt, const std::string& to) {
    // The target is looked up anew because the store may file its record under the target's own
    // device and inode, which a fresh copy has just received.
    struct stat toSt {};
    if (::stat(to.c_str(), &toSt) != 0) return;
    auto kept = attributeStore().get(from, fromSt);
    attributeStore().set(to, toSt, (kept ? *kept : 0) | FILE_ATTRIBUTE_ARCHIVE);
}

// ---- searches ----------------------------------------------------------------------------

bool globNoCase(std::wstring_view pattern, std::wstring_view name) {
    std::size_t p = 0, n = 0, starP = std::wstring_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == L'*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == L'?' || win::upperChar(pattern[p]) == win::upperChar(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::wstring_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == L'*') ++p;
    return p == pattern.size();
}

bool matchesPattern(std::wstring_view pattern, std::wstring_view name) {
    if (globNoCase(pattern, name)) return true;
    bool hasDot = name.find(L'.') != std::wstring_view::npos;
    // "name.*" and "*.*" also match names without an extension; "name." only those.
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == L".*" &&
        globNoCase(pattern.substr(0, pattern.size() - 2), name))
        return true;
    // "plan." matches "plan" but not "plan.txt", whose dot rules it out here.
    if (!pattern.empty() && pattern.back() == L'.' && !hasDot)
        return globNoCase(pattern.substr(0, pattern.size() - 1), name);
    return false;
}

// A snapshot of the matches with the index of the next one to hand out; later changes in the
// folder don't show in it.
struct FindSearch {
    std::vector<WIN32_FIND_DATAW> matches;
    std::size_t next = 0;
};

// Owns the running searches. The handle is the address of the search itself, which stays put while
// the map holds its pointer, so handles of open searches are distinct.
class FindTable {
public:
    HANDLE add(std::unique_ptr<FindSearch> search) {
        std::lock_guard lock(mutex_);
        // Taken before the move, after which the pointer is empty.
        HANDLE h = search.get();
        searches_.emplace(h, std::move(search));
        return h;
    }
    // Runs `f` on the search of the handle; false when there is none.
    template <class F>
    bool with(HANDLE h, F f) {
        std::lock_guard lock(mutex_);
        auto it = searches_.find(h);
        if (it == searches_.end()) return false;
        // Runs under the lock, so another thread can't close the search meanwhile. The function
        // passed in must not call the table again, as the mutex is not recursive.
        f(*it->second);
        return true;
    }
    bool remove(HANDLE h) {
        std::lock_guard lock(mutex_);
        return searches_.erase(h) != 0;
    }

private:
    std::mutex mutex_;
    std::map<HANDLE, std::unique_ptr<FindSearch>> searches_;
};

FindTable& findTable() {
    static FindTable table;
    return table;
}

WIN32_FIND_DATAW findData(const std::wstring& name, const std::string& path, const struct stat& st) {
    WIN32_FIND_DATAW d{};
    d.dwFileAttributes = attributesOf(path, st);
    d.ftCreationTime = fileTime(st.st_ctim);
    d.ftLastAccessTime = fileTime(st.st_atim);
    d.ftLastWriteTime = fileTime(st.st_mtim);
    // Folders keep a size of 0. A file's size is split into halves: 5 GiB (5368709120) gives 1
    // high and 1073741824 low.
    if (!S_ISDIR(st.st_mode)) {
        auto size = static_cast<ULONGLONG>(st.st_size);
        d.nFileSizeHigh = static_cast<DWORD>(size >> 32);
        d.nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFF);
    }
    // A longer name is cut so that the zero still fits into the MAX_PATH characters of the record.
    std::size_t n = std::min<std::size_t>(name.size(), MAX_PATH - 1);
    std::wmemcpy(d.cFileName, name.c_str(), n);
    d.cFileName[n] = L'\0';
    return d;
}

// ---- drives ------------------------------------------------------------------------------

class DriveTypes {
public:
    void set(int index, UINT type) {
        std::lock_guard lock(mutex_);
        types_[static_cast<std::size_t>(index)] = type;
    }
    UINT get(int index) {
        std::lock_guard lock(mutex_);
        return types_[static_cast<std::size_t>(index)];
    }

private:
    std::mutex mutex_;
    // By letter, A at 0 to Z at 25. A 0 means that no type was set, and GetDriveTypeW then judges
    // by the folder. Indexes aren't checked here, so callers pass what driveIndex accepted.
    std::array<UINT, 26> types_{};
};

DriveTypes& driveTypes() {
    static DriveTypes types;
    return types;
}

// Either case is accepted: "c" and "C" give 2. Anything outside A to Z gives -1.
int driveIndex(wchar_t letter) {
    wchar_t up = win::upperChar(letter);
    return (up >= L'A' && up <= L'Z') ? static_cast<int>(up - L'A') : -1;
}

// The drive of a root path "X:\" or "X:"; null stands for the current directory's drive.
std::optional<wchar_t> driveOfRoot(LPCWSTR root) {
    // The first three characters of the current directory are its root if it is on a drive. "c:"
    // and "c:/" both give "C", while "C:\plans" is longer than a root and gives nothing.
    std::wstring r = root ? std::wstring(root) : currentDirectory().substr(0, 3);
    if (r.size() < 2 || r[1] != L':' || driveIndex(r[0]) < 0) return std::nullopt;
    if (r.size() > 3 || (r.size() == 3 && r[2] != L'\\' && r[2] != L'/')) return std::nullopt;
    return win::upperChar(r[0]);
}

// The folder of a drive that is ready, else the error of a call that needs the medium.
std::optional<std::string> readyDriveFolder(LPCWSTR root, DWORD& error) {
    auto letter = driveOfRoot(root);
    if (!letter) {
        error = root ? ERROR_DIR_NOT_ROOT : ERROR_INVALID_DRIVE;
        return std::nullopt;
    }
    auto folder = win::paths::driveFolder(*letter);
    if (folder && isFolder(*folder)) return folder;
    UINT type = driveTypes().get(driveIndex(*letter));
    error = (type == DRIVE_REMOVABLE || type == DRIVE_CDROM) ? ERROR_NOT_READY : ERROR_PATH_NOT_FOUND;
    return std::nullopt;
}

}  // namespace

// ---- attributes and files ----------------------------------------------------------------

// Drawings are kept as DXF files: a ".dwg" or ".dwt" name without a file of its own is served by
// the DXF file with ".dxf" in place of its extension, as the drawing reader serves it, so a
// module that asks whether a drawing exists before it reads it finds it.
namespace {
// "plan.DWG" leads to "plan.dxf" in the same folder. This only builds the path; the caller has to
// check that the file exists.
std::optional<std::string> drawingStandIn(std::wstring_view name) {
    if (name.size() < 4) return std::nullopt;
    const std::wstring_view ext = name.substr(name.size() - 4);
    if (!win::equalNoCase(ext, L".dwg") && !win::equalNoCase(ext, L".dwt")) return std::nullopt;
    return win::paths::toNative(std::wstring(name.substr(0, name.size() - 4)) + L".dxf");
}
}  // namespace

DWORD GetFileAttributesW(LPCWSTR fileName) {
    auto path = nativePath(fileName);
    if (!path) {
        SetLastError(fileName && *fileName ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_PARAMETER);
        return INVALID_FILE_ATTRIBUTES;
    }
    struct stat st {};
    if (::stat(path->c_str(), &st) != 0) {
        // Kept because the second stat overwrites errno, and a failure must be reported for the
        // name that was asked for.
        const int missing = errno;
        if (auto dxf = missing == ENOENT ? drawingStandIn(fileName) : std::nullopt;
            dxf && ::stat(dxf->c_str(), &st) == 0 && S_ISREG(st.st_mode))
            return attributesOf(*dxf, st);
        SetLastError(errorOf(missing, *path));
        return INVALID_FILE_ATTRIBUTES;
    }
    return attributesOf(*path, st);
}

BOOL SetFileAttributesW(LPCWSTR fileName, DWORD attributes) {
    auto path = nativePath(fileName);
    if (!path) return fail(ERROR_PATH_NOT_FOUND);
    struct stat st {};
    if (::stat(path->c_str(), &st) != 0) return failErrno(*path);
    // Other bits are dropped without an error; read-only is handled on its own below, through the
    // mode or the folder's record.
    DWORD kept = attributes & kKeptAttributes;
    if (S_ISDIR(st.st_mode)) {
        // Windows ignores read-only on folders for their contents; it is only remembered.
        attributeStore().set(*path, st, kept | (attributes & FILE_ATTRIBUTE_READONLY));
        return TRUE;
    }
    // The extended attribute needs a writable file: it is written while the file still is.
    bool readOnly = attributes & FILE_ATTRIBUTE_READONLY;
    mode_t mode = st.st_mode & 07777;
    // Read-only removes the write bits of owner, group and others; clearing it gives back the
    // owner's alone. So 0664 becomes 0444 and then 0644.
    mode_t wanted = readOnly ? (mode & ~static_cast<mode_t>(0222)) : (mode | S_IWUSR);
    // The record is written before chmod when the file turns read-only, and after it when the file
    // turns writable. In the other order the extended attribute could be refused and the record
    // would stay in memory.
    if (readOnly) attributeStore().set(*path, st, kept);
    if (wanted != mode && ::chmod(path->c_str(), wanted) != 0) return failErrno(*path);
    if (!readOnly) attributeStore().set(*path, st, kept);
    return TRUE;
}

BOOL CopyFileW(LPCWSTR existingFileName, LPCWSTR newFileName, BOOL failIfExists) {
    auto from = nativePath(existingFileName);
    auto to = nativePath(newFileName);
    if (!from || !to) return fail(ERROR_PATH_NOT_FOUND);
    struct stat fromSt {};
    if (::stat(from->c_str(), &fromSt) != 0) return failErrno(*from);
    if (S_ISDIR(fromSt.st_mode)) return fail(ERROR_ACCESS_DENIED);
    struct stat toSt {};
    if (::stat(to->c_str(), &toSt) == 0) {
        if (failIfExists) return fail(ERROR_FILE_EXISTS);
        if (S_ISDIR(toSt.st_mode)) return fail(ERROR_ACCESS_DENIED);
        // Two names can lead to one file, through a link for example. Copying would then empty the
        // source on opening the target, so device and inode are compared first.
        if (toSt.st_dev == fromSt.st_dev && toSt.st_ino == fromSt.st_ino) return fail(ERROR_SHARING_VIOLATION);
        // Windows refuses to overwrite read-only and hidden files, and hidden is known only from
        // the kept record.
        if (attributesOf(*to, toSt) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN)) return fail(ERROR_ACCESS_DENIED);
    }
    if (!copyContents(*from, *to, fromSt)) return failErrno(*to);
    copyAttributes(*from, fromSt, *to);
    return TRUE;
}

BOOL DeleteFileW(LPCWSTR fileName) {
    auto path = nativePath(fileName);
    if (!path) return fail(ERROR_PATH_NOT_FOUND);
    struct stat st {};
    // lstat looks at a link itself, so a link to a folder can be deleted here and its target
    // stays.
    if (::lstat(path->c_str(), &st) != 0) return failErrno(*path);
    if (S_ISDIR(st.st_mode)) return fail(ERROR_ACCESS_DENIED);
    // Has to be checked explicitly, because on Linux unlink depends on the rights to the folder
    // and not on the file's own write bit. Links are exempt, as their mode says nothing of that
    // kind.
    if (!S_ISLNK(st.st_mode) && (attributesOf(*path, st) & FILE_ATTRIBUTE_READONLY)) return fail(ERROR_ACCESS_DENIED);
    if (::unlink(path->c_str()) != 0) return failErrno(*path);
    // Uses the data read before the unlink, since the path no longer leads to the file.
    attributeStore().forget(st);
    return TRUE;
}

// Renames in place where possible and never overwrites another file. Within one file system the
// inode stays, and with it the kept attributes, so nothing has to be carried over.
BOOL MoveFileW(LPCWSTR existingFileName, LPCWSTR newFileName) {
    auto from = nativePath(existingFileName);
    auto to = nativePath(newFileName);
    if (!from || !to) return fail(ERROR_PATH_NOT_FOUND);
    struct stat fromSt {};
    if (::lstat(from->c_str(), &fromSt) != 0) return failErrno(*from);
    struct stat toSt {};
    if (::lstat(to->c_str(), &toSt) == 0) {
        if (toSt.st_dev != fromSt.st_dev || toSt.st_ino != fromSt.st_ino) return fail(ERROR_ALREADY_EXISTS);
        // The target resolved to the source itself: a new letter case of the same name. Take
        // the last name as the caller spelt it.
        std::wstring target = newFileName;
        auto cut = target.find_last_of(L"\\/");
        std::wstring leaf = cut == std::wstring::npos ? target : target.substr(cut + 1);
        // Moving "plan.dxf" to "Plan.dxf" can resolve to the existing "plan.dxf", and renaming
        // that to itself would change nothing. The folder is taken from the resolved path and the
        // last name from the caller's text.
        std::string respelt = parentOf(*to) + "/" + win::toUtf8(leaf);
        if (respelt == *from) return TRUE;
        to = respelt;
    }
    if (::rename(from->c_str(), to->c_str()) == 0) return TRUE;
    // Only a rename refused for crossing file systems goes on to the copy, and folders are not
    // copied.
    if (errno != EXDEV || S_ISDIR(fromSt.st_mode)) return failErrno(*to);
    // Another file system: copy, then remove the original, as Windows moves across volumes.
    if (!copyContents(*from, *to, fromSt)) return failErrno(*to);
    copyAttributes(*from, fromSt, *to);
    // The original goes last, so a failed copy leaves it in place. Its record in the store goes
    // with it, as the copy has its own.
    if (::unlink(from->c_str()) != 0) return failErrno(*from);
    attributeStore().forget(fromSt);
    return TRUE;
}

BOOL CreateDirectoryW(LPCWSTR pathName, LPSECURITY_ATTRIBUTES) {
    auto path = nativePath(pathName);
    if (!path) return fail(ERROR_PATH_NOT_FOUND);
    // The process's umask narrows these rights. An existing name is reported as
    // ERROR_ALREADY_EXISTS, and a missing parent as ERROR_PATH_NOT_FOUND.
    if (::mkdir(path->c_str(), 0777) != 0) return failErrno(*path);
    return TRUE;
}

BOOL RemoveDirectoryW(LPCWSTR pathName) {
    auto path = nativePath(pathName);
    if (!path) return fail(ERROR_PATH_NOT_FOUND);
    struct stat st {};
    if (::lstat(path->c_str(), &st) != 0) return failErrno(*path);
    // The check uses lstat's data, so a link to a folder is refused here as not being a folder.
    if (!S_ISDIR(st.st_mode)) return fail(ERROR_DIRECTORY);
    if (attributesOf(*path, st) & FILE_ATTRIBUTE_READONLY) return fail(ERROR_ACCESS_DENIED);
    // POSIX allows EEXIST as well as ENOTEMPTY for a folder with entries, and errorOf would turn
    // EEXIST into "already exists".
    if (::rmdir(path->c_str()) != 0) return fail(errno == EEXIST ? ERROR_DIR_NOT_EMPTY : errorOf(errno, *path));
    attributeStore().forget(st);
    return TRUE;
}

// ---- searches ----------------------------------------------------------------------------

HANDLE FindFirstFileW(LPCWSTR fileName, LPWIN32_FIND_DATAW findFileData) {
    if (!fileName || !*fileName || !findFileData) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::wstring wanted = fileName;
    auto cut = wanted.find_last_of(L"\\/");
    std::wstring folder, pattern;
    if (cut != std::wstring::npos) {
        // A root keeps its separator: "C:\*.dwg" searches "C:\" and "\*" searches "\". In
        // "C:\plans\*.dwg" the separator is dropped and the folder is "C:\plans".
        folder = wanted.substr(0, cut == 0 || (cut == 2 && wanted[1] == L':') ? cut + 1 : cut);
        pattern = wanted.substr(cut + 1);
    } else if (wanted.size() >= 2 && wanted[1] == L':') {
        folder = wanted.substr(0, 2);
        pattern = wanted.substr(2);
    } else {
        pattern = wanted;
    }
    auto dir = folder.empty() ? std::optional<std::string>(".") : win::paths::toNative(folder);
    DIR* d = dir ? ::opendir(dir->c_str()) : nullptr;
    if (!d) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // A drive's root has no "." and "..".
    std::wstring windowsFolder = win::paths::fromNative(*dir);
    bool driveRoot = windowsFolder.size() == 3 && windowsFolder[1] == L':';

    auto search = std::make_unique<FindSearch>();
    std::vector<std::pair<std::wstring, WIN32_FIND_DATAW>> found;
    while (dirent* e = ::readdir(d)) {
        std::string entry = e->d_name;
        bool dots = entry == "." || entry == "..";
        if (dots && driveRoot) continue;
        std::wstring name = win::fromUtf8(entry);
        std::string full = *dir + "/" + entry;
        auto shortName = win::paths::shortNameOf(full);
        // A path that ends in a separator has an empty pattern and finds nothing. A match on the
        // short name is enough, even if the long name doesn't fit the pattern.
        if (pattern.empty() || !(matchesPattern(pattern, name) || (shortName && matchesPattern(pattern, *shortName))))
            continue;
        struct stat st {};
        // An entry that can't be examined is left out, such as a link whose target is gone or a
        // file deleted since it was listed.
        if (::stat(full.c_str(), &st) != 0) continue;
        found.emplace_back(name, findData(name, full, st));
        // 13 characters are an 8.3 name, 8 + 1 + 3, with its zero.
        if (shortName) wcsncpy(found.back().second.cAlternateFileName, shortName->c_str(), 13);
    }
    ::closedir(d);
    // readdir promises no order, so the matches are sorted: "." and ".." first, then by name
    // without regard to case. Names that differ only in case are put in order by their exact
    // characters, which keeps the result the same from run to run.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        bool aDots = a.first == L"." || a.first == L"..";
        bool bDots = b.first == L"." || b.first == L"..";
        if (aDots != bDots) return aDots;
        int c = win::compareNoCase(a.first, b.first);
        return c != 0 ? c < 0 : a.first < b.first;
    });
    if (found.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    for (auto& f : found) search->matches.push_back(f.second);
    *findFileData = search->matches[0];
    // The first match has been handed out already.
    search->next = 1;
    return findTable().add(std::move(search));
}

BOOL FindNextFileW(HANDLE findFile, LPWIN32_FIND_DATAW findFileData) {
    if (!findFileData) return fail(ERROR_INVALID_PARAMETER);
    bool more = false;
    // Tells two failures apart: an unknown handle, for which the function passed in doesn't run,
    // and a search at its end, which leaves the caller's record unchanged.
    if (!findTable().with(findFile, [&](FindSearch& s) {
            if (s.next < s.matches.size()) {
                *findFileData = s.matches[s.next++];
                more = true;
            }
        }))
        return fail(ERROR_INVALID_HANDLE);
    return more ? TRUE : fail(ERROR_NO_MORE_FILES);
}

BOOL FindClose(HANDLE findFile) { return findTable().remove(findFile) ? TRUE : fail(ERROR_INVALID_HANDLE); }

// ---- path texts ----------------------------------------------------------------------------

DWORD GetShortPathNameW(LPCWSTR longPath, LPWSTR shortPath, DWORD bufferLength) {
    auto path = nativePath(longPath);
    if (!path) {
        SetLastError(longPath && *longPath ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_PARAMETER);
        return 0;
    }
    struct stat st {};
    if (::stat(path->c_str(), &st) != 0) {
        SetLastError(errorOf(errno, *path));
        return 0;
    }
    // The path comes back as the caller wrote it, once the file is known to exist.
    return copyOut(longPath, shortPath, bufferLength);
}

// Works on the text alone and doesn't ask whether the file exists. The path is cut into a fixed
// prefix and a rest, whose "." and ".." parts are then resolved. With the current directory
// "C:\plans", "..\a.dwg" gives the prefix "C:" and the rest "\plans\..\a.dwg", and the result is
// "C:\a.dwg".
DWORD GetFullPathNameW(LPCWSTR fileName, DWORD bufferLength, LPWSTR buffer, LPWSTR* filePart) {
    if (!fileName || !*fileName) {
        SetLastError(ERROR_INVALID_NAME);
        return 0;
    }
    std::wstring in = fileName;
    std::replace(in.begin(), in.end(), L'/', L'\\');
    std::wstring cwd = currentDirectory();
    bool hasDrive = in.size() >= 2 && in[1] == L':' && driveIndex(in[0]) >= 0;
    std::wstring prefix;  // kept as it is: "X:", "\\server\share" or nothing
    std::wstring rest;    // the part below it, to be normalised
    if (in.rfind(L"\\\\", 0) == 0) {
        std::size_t server = in.find(L'\\', 2);
        // If there is no separator after the server or the share, the position is npos, so the
        // whole text becomes the prefix and the rest stays empty.
        std::size_t share = server == std::wstring::npos ? server : in.find(L'\\', server + 1);
        prefix = in.substr(0, share);
        rest = share == std::wstring::npos ? L"" : in.substr(share);
    } else if (hasDrive) {
        prefix = in.substr(0, 2);
        rest = in.substr(2);
        if (rest.empty() || rest[0] != L'\\') {
            // "X:name" is relative to the current directory when that is on drive X.
            bool sameDrive = cwd.size() >= 2 && cwd[1] == L':' && win::upperChar(cwd[0]) == win::upperChar(in[0]);
            // In "C:\plans", "C:a.dwg" becomes "\plans\a.dwg" below C:, while "D:a.dwg" starts at
            // the root of D:.
            rest = (sameDrive ? cwd.substr(2) : std::wstring()) + L"\\" + rest;
        }
    } else if (!in.empty() && in[0] == L'\\') {
        if (cwd.size() >= 2 && cwd[1] == L':') prefix = cwd.substr(0, 2);
        rest = in;
    } else {
        bool cwdDrive = cwd.size() >= 2 && cwd[1] == L':';
        prefix = cwdDrive ? cwd.substr(0, 2) : L"";
        rest = (cwdDrive ? cwd.substr(2) : cwd) + L"\\" + in;
    }
    // Remembered now, because the empty last part that marks a closing backslash is dropped in the
    // loop.
    bool trailing = !in.empty() && in.back() == L'\\';
    std::vector<std::wstring> parts;
    for (const auto& part : splitAtBackslashes(rest)) {
        if (part.empty() || part == L".") continue;
        if (part == L"..") {
            // At the top ".." has no effect, so a path can't climb above its drive or share.
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::wstring full = prefix;
    for (const auto& p : parts) full += L"\\" + p;
    // Without parts the result is a root and needs its backslash: "C:\a\.." gives "C:\", not "C:",
    // which would mean the current folder on that drive.
    if (parts.empty() || trailing) full += L"\\";
    DWORD n = copyOut(full, buffer, bufferLength);
    // The length equals the text's only if copyOut has filled the buffer; otherwise a pointer into
    // it would lead to nothing. A path ending in a backslash has no file part and gives null.
    if (filePart && buffer && n == full.size()) {
        auto lastSlash = full.find_last_of(L'\\');
        *filePart = (full.back() == L'\\') ? nullptr : buffer + (lastSlash == std::wstring::npos ? 0 : lastSlash + 1);
    }
    return n;
}

DWORD GetCurrentDirectoryW(DWORD bufferLength, LPWSTR buffer) {
    return copyOut(currentDirectory(), buffer, bufferLength);
}

BOOL SetCurrentDirectoryW(LPCWSTR pathName) {
    auto path = nativePath(pathName);
    if (!path) return fail(ERROR_PATH_NOT_FOUND);
    // The working directory belongs to the whole process, so this also changes how other threads'
    // relative paths resolve.
    if (::chdir(path->c_str()) != 0) return failErrno(*path);
    return TRUE;
}

DWORD GetTempPathW(DWORD bufferLength, LPWSTR buffer) {
    std::wstring temp = win::paths::fromNative(win::paths::tempFolder());
    // Callers append a file name directly, so the result must end in a backslash.
    if (temp.empty() || temp.back() != L'\\') temp += L'\\';
    return copyOut(temp, buffer, bufferLength);
}

// With a number in the low 16 bits of unique, the name is only put together, neither checked nor
// created. With 0 there, a free name is searched for and its file created empty. The result is the
// number used, and 0 means failure.
UINT GetTempFileNameW(LPCWSTR pathName, LPCWSTR prefixString, UINT unique, LPWSTR tempFileName) {
    if (!pathName || !prefixString || !tempFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::wstring folder = *pathName ? pathName : L".";
    auto dir = win::paths::toNative(folder);
    if (!dir || !isFolder(*dir)) {
        SetLastError(ERROR_DIRECTORY);
        return 0;
    }
    if (folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
    std::wstring prefix = std::wstring(prefixString).substr(0, 3);
    auto nameFor = [&](UINT number) {
        // Numbers stay within 0xFFFF here, so four digits and the zero fit.
        wchar_t hex[8];
        std::swprintf(hex, 8, L"%X", number);
        return folder + prefix + hex + L".TMP";
    };
    auto hand = [&](const std::wstring& name, UINT number) -> UINT {
        // The caller's buffer is taken to hold MAX_PATH characters, including the zero.
        if (name.size() >= MAX_PATH) {
            SetLastError(ERROR_BUFFER_OVERFLOW);
            return 0;
        }
        std::wmemcpy(tempFileName, name.c_str(), name.size() + 1);
        return number;
    };
    if (unique & 0xFFFF) return hand(nameFor(unique & 0xFFFF), unique & 0xFFFF);

    // Numbers are tried from a per-process start until a name is free; the file is created so
    // that the name stays taken.
    static std::mutex mutex;
    static UINT counter = 0;
    std::lock_guard lock(mutex);
    // Starting from the process id makes it less likely that two processes try the same names. The
    // counter moves the start on with each call, and the lock keeps threads from sharing one.
    UINT start = (static_cast<UINT>(::getpid()) + counter++) % 0xFFFF;
    for (UINT i = 0; i < 0xFFFF; ++i) {
        // Runs from 1 to 0xFFFF and leaves out 0, the failure result. A start of 1234 first tries
        // 1235, which gives "4D3" in the name.
        UINT number = (start + i) % 0xFFFF + 1;
        std::wstring name = nameFor(number);
        auto path = win::paths::toNative(name);
        if (!path) break;
        // O_EXCL makes testing and taking the name one step, so another process can't get in
        // between. EEXIST moves on to the next number; any other error ends the search, as further
        // numbers would hardly help.
        int fd = ::open(path->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            // Skips the numbers just found taken, so the next call begins right after the one
            // returned.
            counter += i;
            return hand(name, number);
        }
        if (errno != EEXIST) {
            SetLastError(errorOf(errno, *path));
            return 0;
        }
    }
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}

// ---- drives ------------------------------------------------------------------------------

UINT GetDriveTypeW(LPCWSTR rootPathName) {
    auto letter = driveOfRoot(rootPathName);
    // Null asks for the current directory's drive; if that directory is on no drive, it counts as
    // a fixed disk.
    if (!letter) return rootPathName ? DRIVE_NO_ROOT_DIR : DRIVE_FIXED;
    // A type that was set wins even if the drive has no folder, so an empty removable drive still
    // reports its type.
    if (UINT type = driveTypes().get(driveIndex(*letter))) return type;
    auto folder = win::paths::driveFolder(*letter);
    return folder && isFolder(*folder) ? DRIVE_FIXED : DRIVE_NO_ROOT_DIR;
}

BOOL GetDiskFreeSpaceW(LPCWSTR rootPathName, LPDWORD sectorsPerCluster, LPDWORD bytesPerSector,
                       LPDWORD numberOfFreeClusters, LPDWORD totalNumberOfClusters) {
    DWORD error = 0;
    std::optional<std::string> folder;
    if (!rootPathName && !driveOfRoot(nullptr)) folder = ".";  // the current directory is on no drive
    else folder = readyDriveFolder(rootPathName, error);
    if (!folder) return fail(error);
    struct statvfs sv {};
    if (::statvfs(folder->c_str(), &sv) != 0) return failErrno(*folder);
    constexpr ULONGLONG kCluster = 4096;
    auto clusters = [&](ULONGLONG blocks) {
        // Converts the file system's blocks to clusters of 4096 bytes: 1000000 blocks of 1024
        // bytes give 250000. Larger counts stop at the highest DWORD instead of wrapping to a
        // small number.
        return static_cast<DWORD>(std::min<ULONGLONG>(blocks * sv.f_frsize / kCluster, 0xFFFFFFFFULL));
    };
    // 8 sectors of 512 bytes make the 4096 of kCluster; the three values have to change together,
    // or a caller's product gives the wrong size.
    if (sectorsPerCluster) *sectorsPerCluster = 8;
    if (bytesPerSector) *bytesPerSector = 512;
    // f_bavail leaves out the blocks reserved for privileged users, so this is what an ordinary
    // program can use.
    if (numberOfFreeClusters) *numberOfFreeClusters = clusters(sv.f_bavail);
    if (totalNumberOfClusters) *totalNumberOfClusters = clusters(sv.f_blocks);
    return TRUE;
}

BOOL GetVolumeInformationW(LPCWSTR rootPathName, LPWSTR volumeNameBuffer, DWORD volumeNameSize,
                           LPDWORD volumeSerialNumber, LPDWORD maximumComponentLength, LPDWORD fileSystemFlags,
                           LPWSTR fileSystemNameBuffer, DWORD fileSystemNameSize) {
    DWORD error = 0;
    auto folder = readyDriveFolder(rootPathName, error);
    if (!folder) return fail(error);
    struct statvfs sv {};
    if (::statvfs(folder->c_str(), &sv) != 0) return failErrno(*folder);
    // A fixed answer that doesn't depend on the real file system below the folder.
    const std::wstring fileSystem = L"NTFS";
    const auto letter = driveOfRoot(rootPathName);
    const std::wstring volume = letter ? win::volumeNameOf(*letter) : std::wstring();
    // Both buffers are checked before either is written, so this failure leaves them unchanged.
    // Each size has to include the zero: "NTFS" needs 5.
    if ((volumeNameBuffer && volumeNameSize < volume.size() + 1) ||
        (fileSystemNameBuffer && fileSystemNameSize < fileSystem.size() + 1))
        return fail(ERROR_INSUFFICIENT_BUFFER);
    if (volumeNameBuffer) std::wmemcpy(volumeNameBuffer, volume.c_str(), volume.size() + 1);
    if (fileSystemNameBuffer) std::wmemcpy(fileSystemNameBuffer, fileSystem.c_str(), fileSystem.size() + 1);
    auto fsid = static_cast<ULONGLONG>(sv.f_fsid);
    // Folds the upper half of the identifier into the lower one, so both count in the 32-bit
    // number.
    if (volumeSerialNumber) *volumeSerialNumber = static_cast<DWORD>(fsid ^ (fsid >> 32));
    if (maximumComponentLength) *maximumComponentLength = 255;
    if (fileSystemFlags) *fileSystemFlags = FILE_CASE_PRESERVED_NAMES | FILE_UNICODE_ON_DISK | FILE_PERSISTENT_ACLS;
    return TRUE;
}

// Nothing waits: the run's virtual clock moves on by the time asked for.
void Sleep(DWORD milliseconds) { win::ui::advanceClock(milliseconds); }

namespace win {

void setDriveType(wchar_t letter, UINT type) {
    int i = driveIndex(letter);
    // Letters outside A to Z are ignored. Setting 0 removes a type, and the drive is judged by its
    // folder again.
    if (i >= 0) driveTypes().set(i, type);
}

}  // namespace win
