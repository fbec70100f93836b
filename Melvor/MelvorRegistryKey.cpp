// The registry-key holder of the space commands.
#include "MelvorRegistryKey.h"

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include "rxregsvc.h"
#include "winerror.h"

// Owns at most one open registry key and closes it on destruction or before another key is opened.
// The value methods work on that key and return false while none is open. A key from openRead has
// read access only, so the setters need one from create. The free function at the end uses such a
// holder to build the path of the current profile.
CRegistryKey::~CRegistryKey() { close(); }

void CRegistryKey::close() {
    if (m_key == nullptr) return;
    RegCloseKey(m_key);
    // Reset to null so that a second close, such as the one in the destructor, does nothing.
    m_key = nullptr;
}

bool CRegistryKey::openRead(HKEY root, const wchar_t* subKey) {
    close();
    return RegOpenKeyExW(root, subKey, 0, KEY_READ, &m_key) == ERROR_SUCCESS;
}

bool CRegistryKey::create(HKEY root, const wchar_t* subKey) {
    close();
    return RegCreateKeyExW(root, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &m_key,
                           nullptr) == ERROR_SUCCESS;
}

bool CRegistryKey::setString(const wchar_t* value, const wchar_t* name) {
    if (m_key == nullptr || value == nullptr) return false;
    // The size counts bytes with the null: "abc" gives (3 + 1) * 2 = 8 with the two-byte wchar_t
    // of Windows.
    const auto bytes = static_cast<DWORD>((std::wcslen(value) + 1) * sizeof(wchar_t));
    return RegSetValueExW(m_key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), bytes) == ERROR_SUCCESS;
}

bool CRegistryKey::getString(CString& out, const wchar_t* name) {
    out.Empty();
    if (m_key == nullptr) return false;
    DWORD size = 0;
    // A query without a buffer only reports the size of the value in bytes.
    if (RegQueryValueExW(m_key, name, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS) return false;
    // One more character than stored, so that a value without its null still ends in one.
    std::vector<wchar_t> text(size / sizeof(wchar_t) + 1, L'\0');
    // The spare character is kept out of the read. For 8 stored bytes the buffer has 5 elements, 8
    // bytes may be read, and the null below goes to index 4.
    DWORD got = static_cast<DWORD>((text.size() - 1) * sizeof(wchar_t));
    if (RegQueryValueExW(m_key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text.data()), &got) != ERROR_SUCCESS)
        return false;
    text[std::min<size_t>(got / sizeof(wchar_t), text.size() - 1)] = L'\0';
    out = text.data();
    return true;
}

bool CRegistryKey::getDword(DWORD& out, const wchar_t* name) {
    if (m_key == nullptr) return false;
    DWORD value = 0;
    DWORD size = 0;
    // The size is checked before reading, and out is written only after both calls succeed, so a
    // default the caller put there survives a failure.
    if (RegQueryValueExW(m_key, name, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS || size != sizeof(DWORD))
        return false;
    if (RegQueryValueExW(m_key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS)
        return false;
    out = value;
    return true;
}

bool CRegistryKey::setDword(DWORD value, const wchar_t* name) {
    if (m_key == nullptr) return false;
    return RegSetValueExW(m_key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value)) ==
           ERROR_SUCCESS;
}

CString currentProfileKeyPath() {
    CString profilesPath;
    profilesPath.Format(L"%s\\Profiles", acrxProductKey());
    CRegistryKey profiles;
    CString profile;
    // A missing key, a missing default value and an empty one all give the empty path, so a caller
    // does not get a path that ends in a backslash.
    if (!profiles.openRead(HKEY_CURRENT_USER, profilesPath) || !profiles.getString(profile, nullptr) ||
        profile.IsEmpty())
        return CString();
    CString path;
    path.Format(L"%s\\%s", profilesPath.GetString(), profile.GetString());
    return path;
}
