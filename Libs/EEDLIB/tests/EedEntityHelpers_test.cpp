// Entity helpers on a small drawing: types, end points, layers and deletion-list entries.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AcApDocManager.h"
#include "AcDbArc.h"
#include "AcDbBlockTable.h"
#include "AcDbCircle.h"
#include "AcDbDatabase.h"
#include "AcDbFace.h"
#include "AcDbLayerTable.h"
#include "AcDbLine.h"
#include "AcDbPolyline.h"
#include "EedEntityHelpers.h"
#include "ZubReportRecorder.h"
#include "acedads.h"
#include "aced/documents.h"

namespace {

class EedHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        zubtest::recordedReportCount() = 0;
        aced::documents::closeAll(false);
        ASSERT_EQ(aced::documents::newDrawing(doc_), Acad::eOk);
    }
    void TearDown() override { aced::documents::closeAll(false); }

    void appendTo(AcDbEntity* ent, ads_name name) {
        AcDbBlockTableRecord* btr = nullptr;
        ASSERT_EQ(acdbOpenObject(btr, doc_->database()->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        AcDbObjectId id;
        ASSERT_EQ(btr->appendAcDbEntity(id, ent), Acad::eOk);
        btr->close();
        ent->close();
        ads_name out = {0, 0};
        ASSERT_EQ(acdbGetAdsName(out, id), Acad::eOk);
        name[0] = out[0];
        name[1] = out[1];
    }

    AcApDocument* doc_ = nullptr;
};

}  // namespace

TEST_F(EedHelperTest, TypesAndEndPoints) {
    struct Case {
        AcDbEntity* ent;
        int status, type;
        bool hasPoints;
    } cases[] = {
        {new AcDbLine(AcGePoint3d(1, 2, 3), AcGePoint3d(4, 5, 6)), RTNORM, 0, true},
        {new AcDbFace(AcGePoint3d(1, 2, 3), AcGePoint3d(4, 5, 6), AcGePoint3d(7, 7, 7), AcGePoint3d(0, 9, 0)),
         RTNORM, 1, true},
        {new AcDbPolyline, RTNORM, 2, false},
        {new AcDbArc(AcGePoint3d(0, 0, 0), 1, 0, 1), RTNORM, 3, false},
        {new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1), RTERROR, 99, false},
    };
    for (Case& c : cases) {
        ads_name name;
        appendTo(c.ent, name);
        int type = -1;
        EXPECT_EQ(get_TYPE(name, &type), c.status) << c.type;
        EXPECT_EQ(type, c.type);
        ads_point start = {-1, -1, -1}, end = {-1, -1, -1};
        EXPECT_EQ(get_ApEp(name, start, end), c.status);
        if (c.hasPoints) {
            EXPECT_EQ(start[0], 1);
            EXPECT_EQ(start[2], 3);
            EXPECT_EQ(end[1], 5);
        } else {
            EXPECT_EQ(start[0], -1);
            EXPECT_EQ(end[0], -1);
        }
    }
    const ads_name none = {0, 0};
    int type = -1;
    EXPECT_EQ(get_TYPE(none, &type), RTERROR);
    EXPECT_EQ(type, 99);
}

TEST_F(EedHelperTest, LayerAndNameCopy) {
    AcDbLayerTable* table = nullptr;
    ASSERT_EQ(doc_->database()->getLayerTable(table, AcDb::kForWrite), Acad::eOk);
    auto* rec = new AcDbLayerTableRecord;
    rec->setName(L"WALLS");
    ASSERT_EQ(table->add(rec), Acad::eOk);
    rec->close();
    table->close();
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    line->setLayer(L"WALLS");
    ads_name name, copy = {0, 0};
    appendTo(line, name);
    ACHAR layer[256] = {};
    EXPECT_EQ(get_Layer(name, layer), RTNORM);
    EXPECT_EQ(std::wstring(layer), L"WALLS");
    EXPECT_EQ(copy_entity(name, copy), RTNORM);
    EXPECT_EQ(copy[0], name[0]);
    EXPECT_EQ(copy[1], name[1]);
    const ads_name none = {0, 0};
    EXPECT_EQ(get_Layer(none, layer), RTERROR);
}

TEST_F(EedHelperTest, WorldToUcsWithTheWorldAsUcs) {
    ads_point p = {1, 2, 3};
    EXPECT_EQ(trans_WCS_UCS(p), RTNORM);
    EXPECT_EQ(p[0], 1);
    EXPECT_EQ(p[2], 3);
}

TEST_F(EedHelperTest, DeletionListEntriesAppendToTheExtendedData) {
    ads_name wall, opening;
    appendTo(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)), wall);
    appendTo(new AcDbLine(AcGePoint3d(0, 1, 0), AcGePoint3d(1, 1, 0)), opening);
    AcDbObjectId openingId;
    ASSERT_EQ(acdbGetObjectId(openingId, opening), Acad::eOk);
    ACHAR handle[17] = {};
    openingId.handle().getIntoAsciiBuffer(handle, 17);

    ASSERT_EQ(SchreibLOE_REF_Eintrag(wall, handle), 1);
    ASSERT_EQ(SchreibLOE_REF_Eintrag(wall, handle), 1);
    AcDbObjectId wallId;
    ASSERT_EQ(acdbGetObjectId(wallId, wall), Acad::eOk);
    AcDbEntity* ent = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(ent, wallId, AcDb::kForRead), Acad::eOk);
    resbuf* data = ent->xData(L"PLAVEX-ARCH");
    ent->close();
    ASSERT_NE(data, nullptr);
    int entries = 0;
    int codes = 0;
    for (resbuf* rb = data; rb; rb = rb->rbnext) {
        ++codes;
        if (rb->restype == 1005) {
            ++entries;
            EXPECT_EQ(std::wstring(rb->resval.rstring), std::wstring(handle));
        }
    }
    acutRelRb(data);
    EXPECT_EQ(entries, 2);
    EXPECT_EQ(codes, 1 + 2 * 4);  // 1001, then { LOE_REF handle } twice
    EXPECT_EQ(zubtest::recordedReportCount(), 0);

    EXPECT_EQ(SchreibLOE_REF_Eintrag(wall, L"FFFFF"), 0);
    EXPECT_EQ(zubtest::recordedReportCount(), 1);
}
