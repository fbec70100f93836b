// A default drawing as the working database for one test, a clean report list, and small
// helpers to build and inspect it. The working database is reset at the end.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbObjectReactor.h"
#include "ZubReportRecorder.h"

class ZubWorkingDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        zubtest::recordedReports().clear();
        db = std::make_unique<AcDbDatabase>(true, true);
        acdbHostApplicationServices()->setWorkingDatabase(db.get());
    }
    void TearDown() override {
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
        db.reset();
    }

    // Appends the entity to model space and closes it; its id.
    AcDbObjectId addToModelSpace(AcDbEntity* entity) {
        AcDbBlockTableRecord* space = nullptr;
        EXPECT_EQ(acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        AcDbObjectId id;
        EXPECT_EQ(space->appendAcDbEntity(id, entity), Acad::eOk);
        entity->close();
        space->close();
        return id;
    }

    // Whether nobody holds the object open: a write open succeeds.
    static bool isClosed(AcDbObjectId id) {
        AcDbObject* obj = nullptr;
        if (acdbOpenAcDbObject(obj, id, AcDb::kForWrite, true) != Acad::eOk) return false;
        obj->close();
        return true;
    }

    static std::size_t reportCount() { return zubtest::recordedReports().size(); }

    std::unique_ptr<AcDbDatabase> db;
};

// Hears whether the object it watches is modified or deleted.
class WatchingReactor : public AcDbObjectReactor {
public:
    void openedForModify(const AcDbObject*) override { ++modifies; }
    void goodbye(const AcDbObject*) override { ++goodbyes; }
    int modifies = 0;
    int goodbyes = 0;
};
