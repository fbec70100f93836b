// The registry of the set-up program's tests: hive files written as the registry editor would,
// and what HKEY_CURRENT_USER holds afterwards, read back through the registry functions.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "ZubRegTestFolder.h"
#include "win/text.h"
#include "winreg.h"

class PellmoorRegistryTest : public ::testing::Test {
protected:
    static constexpr const wchar_t* kKey = L"Software\\Holdrak\\X";

    // Writes a hive file: the registry editor's header, then `body`.
    void hive(const char* root, const std::string& body) const {
        std::ofstream(registry_.root() / "registry" / (std::string(root) + ".reg"), std::ios::binary)
            << "Windows Registry Editor Version 5.00\r\n\r\n" << body;
    }
    void machine(const std::string& body) const { hive("HKEY_LOCAL_MACHINE", body); }
    void user(const std::string& body) const { hive("HKEY_CURRENT_USER", body); }

    static bool userKey(const std::wstring& path) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
        RegCloseKey(key);
        return true;
    }
    // The values of a key of HKEY_CURRENT_USER in enumeration order, as "name=text" for texts
    // (the default value as "@"), "name=dword:<decimal>" for numbers, "name=type <n>" otherwise.
    static std::vector<std::wstring> userValues(const std::wstring& path) {
        std::vector<std::wstring> out;
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return out;
        for (DWORD i = 0;; ++i) {
            wchar_t name[1024];
            DWORD nameLength = 1024, type = 0, size = sizeof(BYTE) * 4096;
            BYTE data[4096];
            if (RegEnumValueW(key, i, name, &nameLength, nullptr, &type, data, &size) != ERROR_SUCCESS) break;
            std::wstring entry = nameLength ? std::wstring(name, nameLength) : L"@";
            if (type == REG_SZ) {
                entry += L"=";
                entry += std::wstring(reinterpret_cast<const wchar_t*>(data), size / sizeof(wchar_t)).c_str();
            } else if (type == REG_DWORD)
                entry += L"=dword:" + std::to_wstring(*reinterpret_cast<const DWORD*>(data));
            else
                entry += L"=type " + std::to_wstring(type);
            out.push_back(entry);
        }
        RegCloseKey(key);
        return out;
    }
    // The stored size in bytes of a value of HKEY_CURRENT_USER; 0 when missing.
    static DWORD userValueSize(const std::wstring& path, const wchar_t* name) {
        HKEY key = nullptr;
        DWORD size = 0;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
        if (RegQueryValueExW(key, name, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS) size = 0;
        RegCloseKey(key);
        return size;
    }
    static std::vector<std::wstring> userSubkeys(const std::wstring& path) {
        std::vector<std::wstring> out;
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return out;
        for (DWORD i = 0;; ++i) {
            wchar_t name[256];
            DWORD length = 256;
            if (RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
            out.emplace_back(name, length);
        }
        RegCloseKey(key);
        return out;
    }

    const ZubRegTestFolder registry_;
};
