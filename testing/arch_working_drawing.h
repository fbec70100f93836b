// A test fixture that gives each test a new default drawing as the working database, reset at
// the end, for tests that load the system's modules in process.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"

namespace arch::testing {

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

}  // namespace arch::testing
