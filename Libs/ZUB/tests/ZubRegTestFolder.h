// A temporary registry folder and C: drive for one test; both are restored at the end. The
// tests of the settings and log libraries share it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "win/paths.h"
#include "winreg.h"

class ZubRegTestFolder {
public:
    ZubRegTestFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_root = std::filesystem::temp_directory_path() /
                 ("zubreg-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root / "registry");
        std::filesystem::create_directories(m_root / "c");
        win::setRegistryFolder((m_root / "registry").string());
        win::paths::setDrive(L'C', (m_root / "c").string());
    }
    ~ZubRegTestFolder() {
        win::setRegistryFolder("");
        win::paths::setDrive(L'C', "");
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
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
    std::filesystem::path m_root;
};
