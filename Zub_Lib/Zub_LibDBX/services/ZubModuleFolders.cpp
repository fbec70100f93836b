/*
 * Decides which files may be loaded as modules, by turning a name into a full path inside a short
 * list of folders. moduleFolders builds that list, findInModuleFolders matches a name against it,
 * and ZubLoadLibraryFromModuleFolders loads the match. Folders are held in resolved form
 * throughout, so plain string comparison is enough to tell whether two are the same.
 */
#include "ZubModuleFolders.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "ZubEnv.h"
#include "errhandlingapi.h"
#include "libloaderapi.h"
#include "win/paths.h"
#include "win/text.h"
#include "winerror.h"

namespace fs = std::filesystem;

namespace {

// The folder as the file system resolves it; empty when it is no existing folder.
std::string resolvedFolder(const std::string& folder) {
    if (folder.empty()) return {};
    std::error_code ec;
    // Resolves links and dot segments, so different spellings of one folder give the same text.
    fs::path real = fs::canonical(folder, ec);
    if (ec || !fs::is_directory(real, ec)) return {};
    return real.string();
}

void addFolder(std::vector<std::string>& folders, const std::string& folder) {
    std::string real = resolvedFolder(folder);
    // The first occurrence keeps its place, which matters because the list order is the search
    // order.
    if (real.empty() || std::find(folders.begin(), folders.end(), real) != folders.end()) return;
    folders.push_back(std::move(real));
}

// The folder of Dorvan18 itself (the module that holds this function).
std::string ownFolder() {
    // The address of a function in this module identifies the module, whatever file name it was
    // loaded under.
    HMODULE self = win::moduleOfAddress(reinterpret_cast<const void*>(&ownFolder));
    if (self == nullptr) return {};
    wchar_t path[1024] = {};
    if (GetModuleFileNameW(self, path, 1024) == 0) return {};
    auto native = win::paths::toNative(path);
    return native ? fs::path(*native).parent_path().string() : std::string();
}

bool isUncPath(std::wstring_view name) {
    return name.size() >= 2 && (name[0] == L'\\' || name[0] == L'/') && (name[1] == L'\\' || name[1] == L'/');
}

// The entry of `folder` named `name`, the exact spelling first, then without regard to case.
std::optional<std::string> entryOf(const std::string& folder, const std::wstring& name) {
    std::error_code ec;
    const std::string exact = win::toUtf8(name);
    if (fs::is_regular_file(fs::path(folder) / exact, ec)) return (fs::path(folder) / exact).string();
    // The exact name missed, so "ABC.DLL" can still match a file "abc.dll" on a case-sensitive
    // file system. An unreadable folder ends the loop at once through the error code.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        if (win::equalNoCase(win::fromUtf8(entry.path().filename().string()), name))
            return entry.path().string();
    }
    return std::nullopt;
}

}  // namespace

namespace zub {

// Built afresh on each call, so a changed PLAVEX value or a newly created folder counts at the
// next lookup.
std::vector<std::string> moduleFolders() {
    std::vector<std::string> folders;
    addFolder(folders, win::moduleFolder());
    const std::string own = ownFolder();
    addFolder(folders, own);
    if (!own.empty()) addFolder(folders, (fs::path(own) / "Support").string());
    const LPCWSTR plavex = CM_Getenv(L"PLAVEX", 1);
    const std::wstring product = plavex != nullptr ? plavex : L"";
    if (!product.empty()) {
        if (auto native = win::paths::toNative(product)) {
            addFolder(folders, *native);
            addFolder(folders, (fs::path(*native) / "Support").string());
            if (auto support = win::paths::toNative(product + L"\\Support")) addFolder(folders, *support);
        }
    }
    return folders;
}

std::optional<std::string> findInModuleFolders(const wchar_t* fileName) {
    if (fileName == nullptr || *fileName == L'\0') return std::nullopt;
    const std::wstring name(fileName);
    if (isUncPath(name)) return std::nullopt;
    const std::vector<std::string> folders = moduleFolders();

    if (name.find_first_of(L"\\/:") == std::wstring::npos) {
        for (const auto& folder : folders)
            if (auto found = entryOf(folder, name)) return found;
        return std::nullopt;
    }
    // A name with a folder: only an absolute path into one of the folders. A relative one
    // would be resolved against the current folder.
    auto native = win::paths::toNative(name);
    if (!native || !fs::path(*native).is_absolute()) return std::nullopt;
    const fs::path path(*native);
    const std::string folder = resolvedFolder(path.parent_path().string());
    // The parent must itself be a listed folder; a file in a subfolder of one is refused.
    if (folder.empty() || std::find(folders.begin(), folders.end(), folder) == folders.end())
        return std::nullopt;
    return entryOf(folder, win::fromUtf8(path.filename().string()));
}

}  // namespace zub

HMODULE ZubLoadLibraryFromModuleFolders(const wchar_t* fileName) {
    auto path = zub::findInModuleFolders(fileName);
    if (!path) {
        // Lets a caller that reads GetLastError see an ordinary "module not found", as after a
        // failed LoadLibraryW.
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    return LoadLibraryW(win::fromUtf8(*path).c_str());
}
