// A temporary registry folder and C: drive for one test; both are restored at the end. The
// tests of the core libraries and of the modules that read their settings share it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "arch_fixtures.h"
#include "win/paths.h"
#include "winreg.h"

class ZubRegTestFolder {
public:
    ZubRegTestFolder() : m_folder("zubreg"), m_root(m_folder.path()) {
        std::filesystem::create_directories(m_root / "registry");
        std::filesystem::create_directories(m_root / "c");
        win::setRegistryFolder((m_root / "registry").string());
        win::paths::setDrive(L'C', (m_root / "c").string());
    }
    ~ZubRegTestFolder() {
        win::setRegistryFolder("");
        win::paths::setDrive(L'C', "");
    }
    ZubRegTestFolder(const ZubRegTestFolder&) = delete;
    ZubRegTestFolder& operator=(const ZubRegTestFolder&) = delete;

    const std::filesystem::path& root() const { return m_root; }
    std::filesystem::path driveC() const { return m_root / "c"; }

    // The text of a hive file after every change has been written.
    std::string hiveText(const char* hive) const {
        win::flushRegistry();
        std::ifstream in(m_root / "registry" / (std::string(hive) + ".reg"), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    const arch::testing::TempFolder m_folder;
    const std::filesystem::path m_root;
};
