// The process set-up of DorvanUI's tests: a temporary folder for the registry and drive C:, the
// build's module folder, Dorvan18 and DorvanUI loaded through the dynamic linker, and a new
// untitled drawing as the current document of each test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "AcApDocument.h"
#include "AcDbDatabase.h"
#include "wintypes.h"

namespace dorvanuitest {

namespace fs = std::filesystem;

// The temporary folder of this test process; its "c" folder is drive C:.
const fs::path& tempFolder();
// The Linux path of a file on drive C: ("plans/a.dxf").
fs::path onDriveC(const std::string& relative);
// The loaded DorvanUI.arx.
HMODULE dorvanUI();
// The text of Dorvan18's internal-error log ("" when there is none).
std::string errorLog();

// Writes a drawing whose USERI1 is `marker` as a DXF file.
void writeDrawing(const fs::path& file, int marker);

class DorvanUITest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    AcApDocument* doc() const { return doc_; }
    AcDbDatabase* db() const { return doc_->database(); }

private:
    AcApDocument* doc_ = nullptr;
};

// The bytes of a file (empty when it cannot be read), and a file written with them.
inline std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace dorvanuitest
