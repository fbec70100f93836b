/*
 * Finds a file by name and hands back its path in the host's form. acedFindFile checks its
 * arguments, locate() does the search on native UTF-8 paths, and the answer is converted back
 * before it is copied out.
 */
#include "acedfindfile.h"

#include <cwchar>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "AcDbHostApplicationServices.h"
#include "adscodes.h"
#include "libloaderapi.h"
#include "win/paths.h"
#include "win/text.h"

namespace {

// `name` in `folder`, matched without regard to case.
std::optional<std::string> inFolder(const std::string& folder, const std::wstring& name) {
    // With the error code a folder that cannot be opened counts as empty instead of throwing.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (win::equalNoCase(win::fromUtf8(entry.path().filename().string()), name)) return entry.path().string();
    return std::nullopt;
}

std::optional<std::string> locate(const std::wstring& name) {
    std::error_code ec;
    // A name with a folder or drive part is tried only as given; a bare name goes to the host
    // application's search first and then to the module's folder.
    if (name.find_first_of(L"\\/:") != std::wstring::npos) {
        auto native = win::paths::toNative(name);
        if (native && std::filesystem::is_regular_file(*native, ec)) return native;
        return std::nullopt;
    }
    ACHAR support[4096] = {};
    if (acdbHostApplicationServices()->findFile(support, 4096, name.c_str()) == Acad::eOk)
        return win::toUtf8(support);
    return inFolder(win::moduleFolder(), name);
}

}  // namespace

int acedFindFile(const ACHAR* fname, ACHAR* result, size_t nBufLen) {
    if (fname == nullptr || *fname == 0 || result == nullptr) return RTERROR;
    const auto found = locate(fname);
    if (!found) return RTERROR;
    const std::wstring path = win::paths::fromNative(*found);
    // The terminator needs room too: a path of 10 characters takes a buffer of 11. On failure
    // result is left untouched.
    if (path.size() + 1 > nBufLen) return RTERROR;
    std::wmemcpy(result, path.c_str(), path.size() + 1);
    return RTNORM;
}
