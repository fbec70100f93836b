// Failure paths of the core libraries, each reported exactly once: the failing call gives its
// failure value, and the recorder that stands in for the error log counts its reports.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "AcDbLayerTable.h"
#include "CComboBox.h"
#include "PDB_Error.h"
#include "ZUB_CScale.h"
#include "ZubAdsFixture.h"
#include "ZubLayerRecords.h"
#include "ZubPlaneMath.h"
#include "ZubReportRecorder.h"
#include "ZubTestLayer.h"
#include "adscodes.h"
#include "detail/ZubCheck.h"

namespace {

// Fixture for the table of failure cases. It supplies the drawing and takes the layer maker out
// again afterwards, because SetLayerMaker sets state that outlives a single case.
class FailureReports : public zubtest::AdsDrawingTest {
protected:
    void TearDown() override {
        SetLayerMaker(nullptr);
        zubtest::AdsDrawingTest::TearDown();
    }
};

// ZUB_CHECK passes the condition through and reports only a false one, with its file and line.
TEST(ZubCheck, ReportsAFalseConditionOnceWithItsLine) {
    // This test has no fixture, so it clears both the stored reports and the count itself.
    zubtest::clearRecorded();
    zubtest::recordedReportCount() = 0;
    EXPECT_TRUE(ZUB_CHECK(2 > 1));
    EXPECT_EQ(zubtest::recordedReportCount(), 0);
    // Has to stay directly above the check it measures: the expected line is this one plus 1.
    const int line = __LINE__ + 1;
    EXPECT_FALSE(ZUB_CHECK(1 > 2));
    ASSERT_EQ(zubtest::recordedReports().size(), 1u);
    EXPECT_EQ(zubtest::recordedReports()[0].line, line);
    // Searched for as a part, since __FILE__ may include a path.
    EXPECT_NE(zubtest::recordedReports()[0].sourceFile.find(L"ZubFailureReports_test.cpp"), std::wstring::npos);
    // The given name replaces the source file in the report, and a null pointer counts as a false
    // condition.
    EXPECT_FALSE(ZUB_CHECK_AS(L"ZUBTEST", nullptr));
    ASSERT_EQ(zubtest::recordedReports().size(), 2u);
    EXPECT_EQ(zubtest::recordedReports()[1].sourceFile, L"ZUBTEST");
}

TEST_F(FailureReports, EachFailurePathReportsOnce) {
    // A name exactly as long as the limit is already too long.
    const std::wstring longName(kZubLayerNameLimit, L'L');
    // Shared by the arrange steps, which open the table for write, and the loop, which closes it.
    // It stands before the cases because their lambdas hold a reference to it.
    AcDbLayerTable* heldForWrite = nullptr;
    struct Case {
        const char* desc;
        std::function<void()> arrange;   // may be empty
        std::function<int()> call;
        int failure;                     // the failure value the call gives
    };
    const Case cases[] = {
        {"test_layer: no name", {}, [] { return test_layer(nullptr, 0); }, RTERROR},
        {"test_layer: a name of 261 characters", {}, [&] { return test_layer(longName.c_str(), 0); }, RTERROR},
        {"test_layer: the layer table is open for write elsewhere",
         [&] { ASSERT_EQ(db()->getLayerTable(heldForWrite, AcDb::kForWrite), Acad::eOk); },
         [] { return test_layer(L"NEW", 0); }, RTERROR},
        {"layer lookup: a missing layer without creation", {},
         [] {
             AcDbObjectId id;
             return ZUB_GetLayerIdFromLayerName(id, L"MISSING", 0);
         },
         0},
        {"layer lookup: the layer table is open for write elsewhere",
         [&] { ASSERT_EQ(db()->getLayerTable(heldForWrite, AcDb::kForWrite), Acad::eOk); },
         [] {
             AcDbObjectId id;
             return ZUB_GetLayerIdFromLayerName(id, L"HELD", 1);
         },
         0},
        {"layer lookup: no name", {},
         [] {
             AcDbObjectId id;
             return ZUB_GetLayerIdFromLayerName(id, nullptr, 1);
         },
         0},
        {"layer lookup: creation without a layer maker handed over", [] { SetLayerMaker(nullptr); },
         [] {
             AcDbObjectId id;
             return ZUB_GetLayerIdFromLayerName(id, L"UNMADE", 1);
         },
         0},
        {"layer lookup: the layer maker refuses the name", [] { SetLayerMaker(&test_layer); },
         [&] {
             // The maker is called with a name it refuses, and still only one report may come from
             // maker and lookup together.
             AcDbObjectId id;
             return ZUB_GetLayerIdFromLayerName(id, longName.c_str(), 1);
         },
         0},
        {"scale: text of an index outside the table", {},
         [] { return ZUB_CScale::getScaleText(static_cast<ZUB_CScale::eScales>(22)).IsEmpty() ? 0 : 1; }, 0},
        {"scale: no combo box to fill", {}, [] { return ZUB_CScale::fillComboBox<CComboBox>(nullptr); }, 0},
        {"plane maths: the direction between two points closer than the tolerance", {},
         [] {
             const ads_point p = {1, 1, 1}, near = {1 + 1e-6, 1, 1};
             // Starts as (1, 1, 1), so zeros prove that the function wrote the result. The points
             // are 1e-6 apart, and the lambda turns the zero vector into the expected 0.
             ads_point dir = {1, 1, 1};
             RichtungsVektor(p, near, dir);
             return dir[0] == 0.0 && dir[1] == 0.0 && dir[2] == 0.0 ? 0 : 1;
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        if (c.arrange) c.arrange();
        // Reset after the arrange step, so only reports of the call itself are counted.
        zubtest::recordedReportCount() = 0;
        EXPECT_EQ(c.call(), c.failure);
        EXPECT_EQ(zubtest::recordedReportCount(), 1);
        // The table must be closed before the next case, which would otherwise fail because of
        // this lock and not for its own reason.
        if (heldForWrite != nullptr) {
            heldForWrite->close();
            heldForWrite = nullptr;
        }
    }
}

}  // namespace
