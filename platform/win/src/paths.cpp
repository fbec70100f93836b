#include "win/paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <array>
#include <cstdlib>
#include <map>
#include <mutex>
#include <vector>

#include "win/path_names.h"
#include "folder_names.h"
#include "win/text.h"

namespace win::paths {

namespace {

struct DriveTable {
    std::array<std::string, 26> folders;
    std::string defaultC;
    // Short names: native folder -> (upper-case short name, long name).
    std::map<std::string, std::map<std::wstring, std::string>> shortNames;
};

DriveTable& table() {
    static DriveTable t;
    return t;
}

int driveIndex(wchar_t letter) {
    wchar_t up = upperChar(letter);
    return (up >= L'A' && up <= L'Z') ? static_cast<int>(up - L'A') : -1;
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Finds the entry of `dir` whose name equals `name` without regard to case; the exact spelling wins.
std::optional<std::string> findEntryNoCase(const std::string& dir, const std::string& name) {
    if (exists(dir + "/" + name)) return name;
    // Each folder is listed once into an index that follows its changes, not for every name.
    std::optional<std::string> found = indexedEntryNoCase(dir, name);
    if (!found) found = longNameOf(dir, name);
    return found;
}

std::wstring upper(std::wstring_view s) {
    std::wstring out;
    for (wchar_t c : s) out.push_back(upperChar(c));
    return out;
}

// The part of a drive-letter path after "X:" with "." and ".." taken out, as Windows does: ".."
// at the drive's root stays there, so that no path climbs out of the drive's folder.
std::string withinDrive(const std::string& rest) {
    std::vector<std::string> names;
    (void)appendPathNames(names, rest);
    std::string out = joinPathNames(names);
    if (!out.empty() && rest.back() == '/') out += '/';
    return out;
}

}  // namespace

bool appendPathNames(std::vector<std::string>& names, std::string_view path) {
    bool within = true;
    for (std::size_t from = 0; from <= path.size();) {
        std::size_t to = path.find('/', from);
        if (to == std::string_view::npos) to = path.size();
        const std::string_view name = path.substr(from, to - from);
        from = to + 1;
        if (name.empty() || name == ".") continue;
        if (name != "..") names.emplace_back(name);
        else if (names.empty()) within = false;
        else names.pop_back();
    }
    return within;
}

std::string joinPathNames(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) out += (out.empty() ? "" : "/") + name;
    return out;
}

void setShortName(std::wstring_view longPath, std::wstring_view shortName) {
    std::wstring path(longPath);
    while (!path.empty() && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
    auto cut = path.find_last_of(L"\\/");
    if (cut == std::wstring::npos) return;
    auto folder = toNative(path.substr(0, cut + 1));
    if (!folder) return;
    while (folder->size() > 1 && folder->back() == '/') folder->pop_back();
    table().shortNames[*folder][upper(shortName)] = toUtf8(path.substr(cut + 1));
}

std::optional<std::string> longNameOf(const std::string& nativeFolder, const std::string& shortName) {
    std::string folder = nativeFolder;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    auto f = table().shortNames.find(folder);
    if (f == table().shortNames.end()) return std::nullopt;
    auto n = f->second.find(upper(fromUtf8(shortName)));
    if (n == f->second.end() || !exists(folder + "/" + n->second)) return std::nullopt;
    return n->second;
}

std::optional<std::wstring> shortNameOf(const std::string& nativePath) {
    auto cut = nativePath.rfind('/');
    if (cut == std::string::npos) return std::nullopt;
    auto f = table().shortNames.find(nativePath.substr(0, cut));
    if (f == table().shortNames.end()) return std::nullopt;
    std::wstring name = fromUtf8(nativePath.substr(cut + 1));
    for (auto& [shortName, longName] : f->second)
        if (equalNoCase(fromUtf8(longName), name)) return shortName;
    return std::nullopt;
}

void clearShortNames() { table().shortNames.clear(); }

void setDrive(wchar_t letter, const std::string& folder) {
    int i = driveIndex(letter);
    if (i >= 0) table().folders[static_cast<std::size_t>(i)] = folder;
}

void setDefaultDriveRoot(const std::string& folder) { table().defaultC = folder; }

std::optional<std::string> driveFolder(wchar_t letter) {
    int i = driveIndex(letter);
    if (i < 0) return std::nullopt;
    const std::string& f = table().folders[static_cast<std::size_t>(i)];
    if (!f.empty()) return f;
    if (i != 2) return std::nullopt;
    if (!table().defaultC.empty()) return table().defaultC;
    if (const char* env = std::getenv("ARCH_DRIVE_C"); env && *env) return std::string(env);
    std::string root = tempFolder() + "/arch-drive-c";
    ::mkdir(root.c_str(), 0755);
    return root;
}

std::string tempFolder() {
    const char* t = std::getenv("TMPDIR");
    std::string dir = (t && *t) ? t : "/tmp";
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

std::optional<std::string> toNative(std::wstring_view windowsPath) {
    std::string utf8 = toUtf8(windowsPath);
    for (char& c : utf8)
        if (c == '\\') c = '/';

    std::string base;   // folder the remaining components are resolved in
    std::string rest = utf8;
    if (utf8.size() >= 2 && utf8[1] == ':' && driveIndex(static_cast<wchar_t>(utf8[0])) >= 0) {
        auto folder = driveFolder(static_cast<wchar_t>(utf8[0]));
        if (!folder) return std::nullopt;
        base = *folder;
        rest = withinDrive(utf8.substr(2));
        if (rest.empty()) return base;
    } else if (!utf8.empty() && utf8.front() == '/') {
        base = "/";
        rest.assign(utf8, 1, std::string::npos);
    }

    // Resolve each component case-insensitively while the path so far exists.
    std::string result = base;
    bool resolving = true;
    std::size_t pos = 0;
    while (pos <= rest.size()) {
        std::size_t next = rest.find('/', pos);
        std::string comp = rest.substr(pos, next == std::string::npos ? std::string::npos : next - pos);
        pos = next == std::string::npos ? rest.size() + 1 : next + 1;
        if (comp.empty()) continue;
        std::string dir = result.empty() ? "." : result;
        if (resolving && comp != "." && comp != "..") {
            if (auto real = findEntryNoCase(dir, comp)) comp = *real;
            else resolving = false;
        }
        if (result.empty()) result = comp;
        else if (result.back() == '/') result += comp;
        else result += "/" + comp;
    }
    if (result.empty()) result = base.empty() ? "." : base;
    if (!utf8.empty() && utf8.back() == '/' && result.back() != '/') result += '/';
    return result;
}

std::wstring fromNative(const std::string& nativePath) {
    for (int i = 0; i < 26; ++i) {
        auto folder = driveFolder(static_cast<wchar_t>(L'A' + i));
        if (!folder || folder->empty()) continue;
        std::string f = *folder;
        while (f.size() > 1 && f.back() == '/') f.pop_back();
        if (nativePath == f || (nativePath.size() > f.size() && nativePath.compare(0, f.size(), f) == 0 &&
                                nativePath[f.size()] == '/')) {
            std::wstring rest = fromUtf8(nativePath.substr(f.size()));
            for (auto& c : rest)
                if (c == L'/') c = L'\\';
            std::wstring out;
            out += static_cast<wchar_t>(L'A' + i);
            out += L':';
            return out + (rest.empty() ? L"\\" : rest);
        }
    }
    std::wstring out = fromUtf8(nativePath);
    for (auto& c : out)
        if (c == L'/') c = L'\\';
    return out;
}

}  // namespace win::paths
