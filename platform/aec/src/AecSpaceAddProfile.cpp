/*
 * Keeps the space command's settings in the registry of the current user. Each entry point first
 * resolves the path of the settings key through the current profile, then opens or creates that
 * key and works on its values. The two writers make what is missing on the way, while the reader
 * falls back to an empty string when the path, the key or the value cannot be had.
 */
#include "AecSpaceAddProfile.h"

#include <optional>

#include "aced/profile.h"
#include "windows.h"

namespace aecprofile {

namespace {

using aced::profile::Key;
using aced::profile::readText;
using aced::profile::writeText;

// RegCreateKeyExW opens a key that exists and makes missing parent keys too, so one call serves
// first and later runs.
bool create(Key& key, const std::wstring& path) {
    return RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                           nullptr, &key.handle, nullptr) == ERROR_SUCCESS;
}

bool has(HKEY key, const wchar_t* name) { return RegQueryValueExW(key, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS; }

// Reads (or, with `make`, makes) the current product and profile; the path of the settings key.
std::optional<std::wstring> settingsPath(bool make) {
    const std::optional<std::wstring> profile = aced::profile::currentProfileKey(make);
    if (!profile) return std::nullopt;
    return *profile + L"\\Dialogs\\AecArchX60-SpaceAdd";
}

}  // namespace

bool provideSpaceAddSettings() {
    const std::optional<std::wstring> path = settingsPath(true);
    Key key;
    if (!path || !create(key, *path)) return false;
    struct Number {
        const wchar_t* name;
        DWORD value;
    };
    for (const Number& n : {Number{L"Associative", 1}, Number{L"CreateType", 3}, Number{L"GeometryType", 0},
                            Number{L"AllowOverlapping", 0}}) {
        // Only presence is tested, so an existing value stays whatever its data or type. A failure
        // further on returns false but leaves the values already written.
        if (has(key.handle, n.name)) continue;
        if (RegSetValueExW(key.handle, n.name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&n.value), sizeof n.value) !=
            ERROR_SUCCESS)
            return false;
    }
    return has(key.handle, L"SpaceTagName") || writeText(key.handle, L"SpaceTagName", L"");
}

std::wstring spaceTagName() {
    const std::optional<std::wstring> path = settingsPath(false);
    Key key;
    if (!path || RegOpenKeyExW(HKEY_CURRENT_USER, path->c_str(), 0, KEY_READ, &key.handle) != ERROR_SUCCESS) return {};
    return readText(key.handle, L"SpaceTagName").value_or(L"");
}

bool setSpaceTagName(const std::wstring& name) {
    const std::optional<std::wstring> path = settingsPath(true);
    Key key;
    return path && create(key, *path) && writeText(key.handle, L"SpaceTagName", name);
}

}  // namespace aecprofile
