// The host's current profile and its support path.
#include "aced/profile.h"

#include "libloaderapi.h"
#include "rxregsvc.h"
#include "win/paths.h"
#include "windows.h"

namespace aced::profile {

namespace {

// Finds the registry key of the host's current profile for this user and, when asked, makes what
// is missing on the way. The path runs from the release key through the product named in CurVer to
// the Profiles key and the profile name kept there; a plain lookup gives nothing at the first gap.
// provideSupportPath() goes through the same steps in making mode and then sees to the support
// folders under the profile.
constexpr const wchar_t* kRelease = L"Software\\Autodesk\\AutoCAD\\R18.0";

bool open(Key& key, const std::wstring& path, bool make) {
    // Creating also opens a key that exists already, with write access, which valueOrMade() needs.
    // A plain lookup asks for read access only.
    if (make)
        return RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                               nullptr, &key.handle, nullptr) == ERROR_SUCCESS;
    return RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key.handle) == ERROR_SUCCESS;
}

// The value, made from `fallback` when it is missing or empty and `make` is set.
std::optional<std::wstring> valueOrMade(HKEY key, const wchar_t* name, const wchar_t* fallback, bool make) {
    std::optional<std::wstring> value = readText(key, name);
    // A value that exists and is not empty is never overwritten, so a user's own setting survives.
    if ((!value || value->empty()) && make) {
        value = fallback;
        if (!writeText(key, name, *value)) return std::nullopt;
    }
    if (!value || value->empty()) return std::nullopt;
    return value;
}

// The product the host runs as: the last part of its own key ("ACAD-8001:409"), so that the
// profile made at a first start is the one found under that key.
std::wstring runningProduct() {
    const std::wstring key = acrxProductKey();
    // Without a backslash find_last_of gives npos, and adding 1 wraps to 0, so the whole key is
    // kept.
    return key.substr(key.find_last_of(L'\\') + 1);
}

}  // namespace

std::optional<std::wstring> currentProfileKey(bool make) {
    Key release;
    if (!open(release, kRelease, make)) return std::nullopt;
    const auto product = valueOrMade(release.handle, L"CurVer", runningProduct().c_str(), make);
    if (!product) return std::nullopt;
    const std::wstring profiles = std::wstring(kRelease) + L"\\" + *product + L"\\Profiles";
    Key key;
    if (!open(key, profiles, make)) return std::nullopt;
    const auto profile = valueOrMade(key.handle, L"", L"<<Unnamed Profile>>", make);
    if (!profile) return std::nullopt;
    // With the defaults this ends in "R18.0\ACAD-8001:409\Profiles\<<Unnamed Profile>>". The key
    // itself is neither opened nor made here.
    return profiles + L"\\" + *profile;
}

bool provideSupportPath() {
    const auto profile = currentProfileKey(true);
    Key general;
    if (!profile || !open(general, *profile + L"\\General", true)) return false;
    const std::wstring folder = win::paths::fromNative(win::moduleFolder());
    // For a module in C:\Host the fallback is "C:\Host;C:\Host\Support".
    return valueOrMade(general.handle, L"ACAD", (folder + L";" + folder + L"\\Support").c_str(), true).has_value();
}

std::optional<std::wstring> readText(HKEY key, const wchar_t* name) {
    DWORD type = 0, size = 0;
    // The first call passes no buffer and only asks for the type and the size in bytes.
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ) return std::nullopt;
    // One spare character, since a value may be stored without its terminator. "abc" stored with
    // one is four characters: the buffer gets five, is cut to four, and the loop below trims it to
    // three.
    std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(text.data()), &size) != ERROR_SUCCESS)
        return std::nullopt;
    text.resize(size / sizeof(wchar_t));
    while (!text.empty() && text.back() == L'\0') text.pop_back();
    return text;
}

bool writeText(HKEY key, const wchar_t* name, const std::wstring& text) {
    // The size is in bytes and includes the terminator.
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

}  // namespace aced::profile
