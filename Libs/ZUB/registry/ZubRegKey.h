// One open registry key, closed on every exit path.
//
// The holder is empty at construction. Open and Create close what it held first. Texts read and
// written are REG_SZ values counted with their terminating zero.
#pragma once

#include <string>
#include <vector>

#include "windows.h"
#include "winreg.h"

class ZubRegKey {
public:
    ZubRegKey() = default;
    ~ZubRegKey() { Close(); }
    ZubRegKey(const ZubRegKey&) = delete;
    ZubRegKey& operator=(const ZubRegKey&) = delete;

    // Opens an existing key for reading.
    [[nodiscard]] bool Open(HKEY root, const std::wstring& path);
    // Opens an existing key with full access, creating nothing (for deleting below it).
    [[nodiscard]] bool OpenForChange(HKEY root, const std::wstring& path);
    // Opens the key with full access, creating it and every missing key on its path.
    [[nodiscard]] bool Create(HKEY root, const std::wstring& path);
    void Close();
    bool IsOpen() const { return m_key != nullptr; }

    // The text of a string value; an empty name is the key's default value. False when the value
    // is missing or holds no text.
    [[nodiscard]] bool ReadString(const std::wstring& name, std::wstring& text) const;
    [[nodiscard]] bool WriteString(const std::wstring& name, const std::wstring& text) const;
    // The names of all subkeys (each up to 259 characters; empty names are skipped). False when
    // the list is empty.
    [[nodiscard]] bool EnumSubkeys(std::vector<std::wstring>& names) const;
    // Deletes a direct subkey; fails while that subkey has subkeys of its own.
    [[nodiscard]] bool DeleteSubkey(const std::wstring& name) const;

private:
    HKEY m_key = nullptr;
};
