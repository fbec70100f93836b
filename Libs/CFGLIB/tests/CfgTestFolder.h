// A temporary registry folder and C: drive for one test, with the product folders the definition
// files are looked up in: the project folder C:\Projekt (PLVXPRJ) and the installation folder
// C:\Plavex (PLAVEX) with its COMMON folder. Files are written and read as raw bytes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "ZubEnvDetail.h"
#include "ZubReg.h"
#include "ZubRegTestFolder.h"
#include "ZubReportRecorder.h"

class CfgTestFolder : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder.emplace();
        std::filesystem::create_directories(project());
        std::filesystem::create_directories(common());
        zub::detail::forgetLookupDirectories();
        zubtest::clearRecorded();
    }
    void TearDown() override {
        zub::detail::forgetLookupDirectories();
        m_folder.reset();
    }

    // Sets the project (PLVXPRJ) and installation (PLAVEX) folder values.
    static void setFolders(bool project = true, bool installation = true) {
        if (project) {
            ASSERT_EQ(SetPlavex14VarToUser(L"PLVXPRJ", L"C:\\Projekt"), 1);
        }
        if (installation) {
            ASSERT_EQ(SetPlavex14VarToUser(L"PLAVEX", L"C:\\Plavex"), 1);
        }
    }

    std::filesystem::path project() const { return m_folder->driveC() / "Projekt"; }
    std::filesystem::path common() const { return m_folder->driveC() / "Plavex" / "COMMON"; }

    static void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    static std::string readBytes(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The names in a folder, to show that no temporary file was left behind.
    static std::vector<std::string> namesIn(const std::filesystem::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::size_t reportCount() { return zubtest::recordedReports().size(); }

private:
    std::optional<ZubRegTestFolder> m_folder;
};
