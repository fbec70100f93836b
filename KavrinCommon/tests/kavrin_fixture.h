// The process set-up of the in-process tests of KavrinCommon18: a temporary folder for the
// registry and drive C:, the build's module folder, no support folder, and Dorvan18 and
// KavrinCommon18 loaded through the dynamic linker as the host loads them. Each test gets a
// working drawing of its own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"

namespace kavrintest {

// The folder of the test modules (outside the host's module folder).
inline std::filesystem::path testModuleFolder() { return KAVRIN_TEST_MODULE_DIR; }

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

}  // namespace kavrintest
