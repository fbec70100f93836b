// The process set-up of the in-process tests of KavraxDBX: a temporary folder for the registry
// and drive C:, the build's module folder, and Dorvan18 and KavraxDBX loaded through the dynamic
// linker as the host loads them (KavraxDBX brings its required modules and peers). Each test
// gets a working drawing of its own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"

namespace kavraxtest {

// The test process's temporary folder (registry, drive C:).
const std::filesystem::path& tempFolder();
// The text of the module's error log "Kavrax" so far; empty when nothing was reported.
std::string kavraxLog();

// A new default drawing as the working database, reset at the end.
class WorkingDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        db = std::make_unique<AcDbDatabase>(true, true);
        acdbHostApplicationServices()->setWorkingDatabase(db.get());
    }
    void TearDown() override {
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
        db.reset();
    }

    std::unique_ptr<AcDbDatabase> db;
};

}  // namespace kavraxtest
