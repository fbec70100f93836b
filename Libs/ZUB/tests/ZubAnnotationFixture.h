// A working drawing, a temporary registry and C: drive with a product folder "C:\Holdrak"
// (PLAVEX) for the tests of texts, text styles and block insertion.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "ZubResStringDouble.h"
#include "ZubEnvDetail.h"
#include "ZubReg.h"
#include "ZubRegTestFolder.h"
#include "ZubReportRecorder.h"

class ZubAnnotationTest : public ::testing::Test {
protected:
    void SetUp() override {
        zub::detail::forgetLookupDirectories();
        SetPlavexOtherProduct(nullptr);
        SetPriority(1);
        std::filesystem::create_directories(folder.driveC() / "Holdrak" / "Support");
        ASSERT_EQ(SetPlavex14VarToUser(L"PLAVEX", L"C:\\Holdrak"), 1);
        db = std::make_unique<AcDbDatabase>(true, true);
        acdbHostApplicationServices()->setWorkingDatabase(db.get());
        zubtest::clearRecorded();
        zubtest::recordedReportCount() = 0;
        zubtest::recordedBoxes().clear();
        zubtest::resourceTexts() = {{16071, L"The block drawing %s cannot be found."}};
    }
    void TearDown() override {
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
        db.reset();
        zub::detail::forgetLookupDirectories();
    }

    // An empty file below drive C, given in Linux form relative to the drive folder.
    void touch(const std::filesystem::path& relative) {
        std::filesystem::create_directories((folder.driveC() / relative).parent_path());
        std::ofstream(folder.driveC() / relative) << "x";
    }

    // The entities of model space, in order.
    std::vector<AcDbObjectId> modelSpaceEntities() const {
        std::vector<AcDbObjectId> ids;
        AcDbBlockTableRecord* space = nullptr;
        if (acdbOpenObject(space, db->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return ids;
        ids = space->entityIds();
        space->close();
        return ids;
    }

    ZubRegTestFolder folder;
    std::unique_ptr<AcDbDatabase> db;
};
