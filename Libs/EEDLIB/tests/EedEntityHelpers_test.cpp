// The deletion-list entries in the extended data, on a small drawing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AcApDocManager.h"
#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbLine.h"
#include "EedEntityHelpers.h"
#include "ZubReportRecorder.h"
#include "acedads.h"
#include "aced/documents.h"

namespace {

class EedHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The count is shared by the whole test program, so each test has to start it at 0.
        zubtest::recordedReportCount() = 0;
        aced::documents::closeAll(false);
        ASSERT_EQ(aced::documents::newDrawing(doc_), Acad::eOk);
    }
    void TearDown() override { aced::documents::closeAll(false); }

    // The drawing owns the entity once it is appended, so it is closed here and not deleted. An
    // ASSERT in this helper leaves only the helper, and the calling test runs on.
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

// Each call adds an entry of its own, even for a handle that is already listed.
TEST_F(EedHelperTest, DeletionListEntriesAppendToTheExtendedData) {
    ads_name wall, opening;
    appendTo(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)), wall);
    appendTo(new AcDbLine(AcGePoint3d(0, 1, 0), AcGePoint3d(1, 1, 0)), opening);
    AcDbObjectId openingId;
    ASSERT_EQ(acdbGetObjectId(openingId, opening), Acad::eOk);
    ACHAR handle[17] = {};
    openingId.handle().getIntoAsciiBuffer(handle, 17);

    ASSERT_EQ(SchreibLOE_REF_Eintrag(wall, handle), 1);
    // The same handle again is not merged with the first entry, which the counts below rely on.
    ASSERT_EQ(SchreibLOE_REF_Eintrag(wall, handle), 1);
    AcDbObjectId wallId;
    ASSERT_EQ(acdbGetObjectId(wallId, wall), Acad::eOk);
    AcDbEntity* ent = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(ent, wallId, AcDb::kForRead), Acad::eOk);
    resbuf* data = ent->xData(L"PLAVEX-ARCH");
    // xData hands out a chain of its own, so the entity can be closed before the items are read.
    // The chain is then freed with acutRelRb.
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

    // No entity of this drawing has the handle, so the call returns 0 and makes exactly one
    // report.
    EXPECT_EQ(SchreibLOE_REF_Eintrag(wall, L"FFFFF"), 0);
    EXPECT_EQ(zubtest::recordedReportCount(), 1);
}
