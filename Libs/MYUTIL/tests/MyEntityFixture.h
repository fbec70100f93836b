// A new working drawing for the tests of the element model's helpers, with entities appended to
// model space and extended data of "PLAVEX-ARCH" written on them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "AcApDocManager.h"
#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbEntity.h"
#include "AcDbLayerTable.h"
#include "AcDbObjectPointer.h"
#include "ZubReportRecorder.h"
#include "aced/documents.h"
#include "acedads.h"

namespace mytest {

class DrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        zubtest::recordedReportCount() = 0;
        aced::documents::closeAll(false);
        ASSERT_EQ(aced::documents::newDrawing(doc_), Acad::eOk);
    }
    void TearDown() override { aced::documents::closeAll(false); }

    AcDbDatabase* db() const { return doc_->database(); }

    // Appends the entity to model space (the test hands it over) and gives its ADS name.
    void append(AcDbEntity* ent, ads_name name) {
        AcDbObjectPointer<AcDbBlockTableRecord> space(db()->modelSpaceId(), AcDb::kForWrite);
        ASSERT_EQ(space.openStatus(), Acad::eOk);
        AcDbObjectId id;
        ASSERT_EQ(space->appendAcDbEntity(id, ent), Acad::eOk);
        ent->close();
        ads_name out = {0, 0};
        ASSERT_EQ(acdbGetAdsName(out, id), Acad::eOk);
        name[0] = out[0];
        name[1] = out[1];
    }

    void addLayer(const ACHAR* layerName) {
        AcDbLayerTable* table = nullptr;
        ASSERT_EQ(db()->getLayerTable(table, AcDb::kForWrite), Acad::eOk);
        auto* rec = new AcDbLayerTableRecord;
        rec->setName(layerName);
        ASSERT_EQ(table->add(rec), Acad::eOk);
        rec->close();
        table->close();
    }

    static std::wstring handleOf(const ads_name name) {
        AcDbObjectId id;
        if (acdbGetObjectId(id, name) != Acad::eOk) return L"";
        ACHAR text[17] = {};
        id.handle().getIntoAsciiBuffer(text, 17);
        return text;
    }

    // Writes the items (after the application name) as the entity's data of "PLAVEX-ARCH".
    static void setElementData(const ads_name name, resbuf* items) {
        acdbRegApp(L"PLAVEX-ARCH");
        resbuf* data = acutBuildList(1001, L"PLAVEX-ARCH", RTNONE);
        data->rbnext = items;
        AcDbObjectId id;
        ASSERT_EQ(acdbGetObjectId(id, name), Acad::eOk);
        AcDbObjectPointer<AcDbEntity> ent(id, AcDb::kForWrite);
        ASSERT_EQ(ent.openStatus(), Acad::eOk);
        EXPECT_EQ(ent->setXData(data), Acad::eOk);
        acutRelRb(data);
    }

    static void erase(const ads_name name) { ASSERT_EQ(acdbEntDel(name), RTNORM); }

    AcApDocument* doc_ = nullptr;
};

}  // namespace mytest
