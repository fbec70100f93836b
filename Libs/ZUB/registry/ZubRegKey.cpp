/*
 * Wraps the Win32 registry calls around a single key handle and turns their status codes into
 * bool. One of the three opening methods has to succeed before reading, writing, listing or
 * deleting does anything; with no key held those return false without touching the registry. The
 * access right is fixed at opening: a key from Open is read-only, so writing or deleting needs
 * OpenForChange or Create.
 */
#include "ZubRegKey.h"

// Since the old key is closed before the new one is tried, a failed call leaves the holder empty,
// not on its previous key.
bool ZubRegKey::Open(HKEY root, const std::wstring& path) {
    Close();
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    m_key = key;
    return true;
}

bool ZubRegKey::OpenForChange(HKEY root, const std::wstring& path) {
    Close();
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return false;
    m_key = key;
    return true;
}

bool ZubRegKey::Create(HKEY root, const std::wstring& path) {
    Close();
    HKEY key = nullptr;
    if (RegCreateKeyExW(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    m_key = key;
    return true;
}

void ZubRegKey::Close() {
    if (!m_key) return;
    RegCloseKey(m_key);
    m_key = nullptr;
}

bool ZubRegKey::ReadString(const std::wstring& name, std::wstring& text) const {
    if (!m_key) return false;
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(m_key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return false;
    if (type != REG_SZ && type != REG_EXPAND_SZ) return false;
    // The first query gave only type and size. "R18.0" stored with its zero is 12 bytes, so the
    // buffer gets 7 characters; the second query returns 12 bytes, the resize leaves 6 and the cut
    // at the zero leaves 5.
    std::wstring buffer(size / sizeof(wchar_t) + 1, L'\0');
    DWORD got = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    if (RegQueryValueExW(m_key, name.c_str(), nullptr, &type, reinterpret_cast<LPBYTE>(buffer.data()),
                         &got) != ERROR_SUCCESS)
        return false;
    buffer.resize(got / sizeof(wchar_t));
    // The stored text may or may not count its terminating zero: cut at the first one.
    if (auto zero = buffer.find(L'\0'); zero != std::wstring::npos) buffer.resize(zero);
    // Assigned only here, so every failing return leaves the caller's text as it was.
    text = std::move(buffer);
    return true;
}

bool ZubRegKey::WriteString(const std::wstring& name, const std::wstring& text) const {
    if (!m_key) return false;
    const auto bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(m_key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          bytes) == ERROR_SUCCESS;
}

bool ZubRegKey::EnumSubkeys(std::vector<std::wstring>& names) const {
    names.clear();
    if (!m_key) return false;
    for (DWORD index = 0;; ++index) {
        wchar_t name[260] = {};
        DWORD length = 260;
        const LSTATUS status =
            RegEnumKeyExW(m_key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS) break;
        if (status == ERROR_MORE_DATA) continue;  // a name longer than 259 characters is skipped
        if (status != ERROR_SUCCESS) break;
        if (length > 0) names.emplace_back(name, length);
    }
    return !names.empty();
}

// The empty name is refused here and never reaches RegDeleteKeyW.
bool ZubRegKey::DeleteSubkey(const std::wstring& name) const {
    if (!m_key || name.empty()) return false;
    return RegDeleteKeyW(m_key, name.c_str()) == ERROR_SUCCESS;
}
