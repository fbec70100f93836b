// A small drawing for the tests of the ADS helpers: a new document made current, the command line
// captured, the report count at 0, and helpers that add entities and name them.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "AcApDocManager.h"
#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbEntity.h"
#include "AcDbLayerTable.h"
#include "AcDbObjectId.h"
#include "ZubReportRecorder.h"
#include "aced/documents.h"
#include "aced/output.h"
#include "acedads.h"
#include "win/ui_driver.h"

namespace zubtest {

struct RbDeleter {
    void operator()(resbuf* rb) const { acutRelRb(rb); }
};
using RbPtr = std::unique_ptr<resbuf, RbDeleter>;

class AdsDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        recordedReportCount() = 0;
        win::ui::inputQueue().clear();
        win::ui::clearTranscript();
        aced::output::setEcho(false);
        aced::output::clearCaptured();
        aced::documents::closeAll(false);
        ASSERT_EQ(aced::documents::newDrawing(doc_), Acad::eOk);
    }
    void TearDown() override {
        aced::documents::closeAll(false);
        aced::output::setEcho(true);
    }

    AcDbDatabase* db() const { return doc_->database(); }

    void makeLayer(const ACHAR* name) {
        AcDbLayerTable* table = nullptr;
        ASSERT_EQ(db()->getLayerTable(table, AcDb::kForWrite), Acad::eOk);
        if (!table->has(name)) {
            auto* record = new AcDbLayerTableRecord;
            record->setName(name);
            table->add(record);
            record->close();
        }
        table->close();
    }

    // Appends the entity to model space (on the layer, when one is given) and closes it.
    AcDbObjectId append(AcDbEntity* entity, const ACHAR* layer = nullptr) {
        if (layer != nullptr) {
            makeLayer(layer);
            entity->setLayer(layer);
        }
        AcDbBlockTableRecord* space = nullptr;
        EXPECT_EQ(acdbOpenObject(space, db()->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        AcDbObjectId id;
        EXPECT_EQ(space->appendAcDbEntity(id, entity), Acad::eOk);
        space->close();
        entity->close();
        return id;
    }

    static void nameOf(AcDbObjectId id, Adesk::LongPtr* out) {
        ads_name name = {0, 0};
        acdbGetAdsName(name, id);
        out[0] = name[0];
        out[1] = name[1];
    }

    static bool isHighlighted(AcDbObjectId id) {
        AcDbEntity* entity = nullptr;
        if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk) return false;
        const bool on = entity->isHighlighted();
        entity->close();
        return on;
    }

    AcApDocument* doc_ = nullptr;
};

}  // namespace zubtest
