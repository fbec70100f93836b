// A test's spreadsheet world: its own registry and drive C:, ZubExcel18 loaded and started as
// the spaces application does, and the spreadsheet stand-in serving automation.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "ZubRegTestFolder.h"
#include "libloaderapi.h"
#include "ole2.h"
#include "win/ui_driver.h"
#include "xl/Application.h"
#include "arch_fixtures.h"

class ExcelRunTest : public ::testing::Test {
protected:
    // `install`: register both ProgIDs as an installation does.
    void start(bool install = true) {
        win::setModuleFolder(arch::testing::moduleFolder().string());
        win::ui::clearTranscript();
        xl::registerServer();
        if (install) xl::registerInstallation(L"C:\\Program Files\\Microsoft Office\\OFFICE\\EXCEL.EXE");
        module_ = LoadLibraryW(L"ZubExcel18.dll");
        ASSERT_NE(module_, nullptr);
        auto init = reinterpret_cast<void (*)()>(GetProcAddress(module_, MAKEINTRESOURCEA(101)));
        ASSERT_NE(init, nullptr);
        init();
    }
    void TearDown() override {
        xl::revokeServer();
        if (module_) FreeLibrary(module_);
    }

    // The message boxes shown so far.
    static std::vector<std::wstring> boxes() {
        std::vector<std::wstring> texts;
        for (const auto& r : win::ui::transcript())
            if (r.kind == "msgbox") texts.push_back(r.text);
        return texts;
    }

    // Registers the ProgID "Excel.Application<suffix>" for `clsid`, with its server entry.
    static void registerOnly(const wchar_t* suffix, const CLSID& clsid) {
        wchar_t text[40];
        StringFromGUID2(clsid, text, 40);
        auto set = [](const std::wstring& key, const std::wstring& value) {
            HKEY h = nullptr;
            RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr);
            if (!value.empty())
                RegSetValueExW(h, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                               DWORD((value.size() + 1) * sizeof(wchar_t)));
            RegCloseKey(h);
        };
        set(std::wstring(L"Excel.Application") + suffix + L"\\CLSID", text);
        set(std::wstring(L"Wow6432Node\\CLSID\\") + text + L"\\LocalServer32",
            L"C:\\Program Files\\Microsoft Office\\OFFICE\\EXCEL.EXE /automation");
    }

    ZubRegTestFolder reg_;
    HMODULE module_ = nullptr;
};
