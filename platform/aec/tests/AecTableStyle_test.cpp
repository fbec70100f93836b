// Table styles and schedule tables: what a save keeps, the host's table command refusing a style
// the drawing lacks, and the yes/no overrides of styles.
#include <gtest/gtest.h>

#include <string>

#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbDxfFile.h"
#include "AcDbObjectPointer.h"
#include "AecDbBase.h"
#include "AecDbWall.h"
#include "AecPropertySets.h"
#include "aec_dxf_round_trip.h"
#include "archhost_fixture.h"

namespace {

TEST(AecTableStyle, StylesAndTablesSurviveASave) {
    AcDbDatabase db(true, true);
    AcDbObjectId styleId, dictionaryId, tableId;
    ASSERT_EQ(aecProvideTableStyles(&db, dictionaryId), Acad::eOk);
    ASSERT_EQ(aecAddTableStyle(&db, L"CostCenterTable", styleId), Acad::eOk);
    AcDbObjectId again;
    // Style names are compared without regard to case.
    EXPECT_EQ(aecAddTableStyle(&db, L"costcentertable", again), Acad::eDuplicateKey);
    // Providing the dictionary a second time returns the existing one, so callers need not check
    // for it first.
    ASSERT_EQ(aecProvideTableStyles(&db, again), Acad::eOk);
    EXPECT_EQ(again, dictionaryId);
    // Created with new and handed over by aecPostToDatabase; the test does not delete it.
    auto* table = new AecDbScheduleTable();
    table->setStyle(styleId);
    // A negative row count is refused. The count of 3 set next is the one looked for after the
    // save.
    EXPECT_EQ(table->setRows(-1), Acad::eInvalidInput);
    table->setRows(3);
    ASSERT_EQ(aecPostToDatabase(table, &db, tableId), Acad::eOk);

    AcDbDatabase back(false, true);
    const std::string saved = aectest::stableDxfRoundTrip(db, back);
    EXPECT_NE(saved.find("AEC_SCHEDULE_TABLE"), std::string::npos);
    AcDbObjectId found;
    ASSERT_EQ(aecFindStyle(&back, kAecTableStyles, L"CostCenterTable", found), Acad::eOk);
    AcDbObjectPointer<AecDbTableStyle> style(found, AcDb::kForRead);
    EXPECT_EQ(style.openStatus(), Acad::eOk);
    AcDbBlockTable* blocks = nullptr;
    ASSERT_EQ(back.getBlockTable(blocks, AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecord* model = nullptr;
    blocks->getAt(L"*Model_Space", model, AcDb::kForRead);
    // The block table can be closed here because the model space record was opened as an object of
    // its own.
    blocks->close();
    int tables = 0;
    for (const AcDbObjectId& id : model->entityIds()) {
        AcDbObjectPointer<AecDbScheduleTable> read(id, AcDb::kForRead);
        // The typed pointer opens only schedule tables, so other entities in model space are
        // passed over. The counter checked after the loop keeps the test from passing when no
        // table was found at all.
        if (read.openStatus() != Acad::eOk) continue;
        ++tables;
        EXPECT_EQ(read->rows(), 3);
        // Compared with the id found in the new drawing, not with styleId, which belongs to the
        // first one. This shows that the table's reference was resolved again on reading.
        EXPECT_EQ(read->styleId(), found);
    }
    model->close();
    EXPECT_EQ(tables, 1);
}

TEST(AecTableStyle, StyleOverridesAreMadeOnceAndSetAfterwards) {
    AcDbDatabase db(true, true);
    AcDbObjectId styleId;
    ASSERT_EQ(aecProvideStyle(&db, kAecWallStyles, L"Blinds", AecDbWallStyle::desc(), styleId), Acad::eOk);
    bool value = true;
    // An override that was never set is reported as missing, not as false, so callers can tell
    // "no" from "not stated".
    EXPECT_EQ(aecGetStyleOverride(styleId, L"SpaceBoundary", value), Acad::eKeyNotFound);
    EXPECT_EQ(aecSetStyleOverride(styleId, L"", true), Acad::eInvalidInput);
    // The first pass creates the override and the second changes it. Reading back false after true
    // shows that the later value replaced the earlier one.
    for (const bool set : {true, false}) {
        ASSERT_EQ(aecSetStyleOverride(styleId, L"SpaceBoundary", set), Acad::eOk);
        ASSERT_EQ(aecGetStyleOverride(styleId, L"SpaceBoundary", value), Acad::eOk);
        EXPECT_EQ(value, set);
    }
    // Asking for another name still fails: overrides are kept by name within the style.
    EXPECT_EQ(aecGetStyleOverride(styleId, L"Other", value), Acad::eKeyNotFound);
}

class AecTableCommand : public arch::testing::ArchHostFixture {
protected:
    AecTableCommand() : ArchHostFixture("aec-table") {}
};

TEST_F(AecTableCommand, AStyleTheDrawingLacksFailsTheCommand) {
    // The second line of the script is the style name that the expected message repeats. Nothing
    // in this run creates that style.
    write("run.scr", "-AecTableAdd\nCostCenterTable\n*\n_N\n_N\n_Y\n_Y\n_ALL\n\n");
    const HostRun r = run("--script run.scr");
    // The exit code and the message are checked separately, so the failure must reach both the
    // calling process and the user.
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.out.find("No table style named \"CostCenterTable\"."), std::string::npos) << r.out;
}

}  // namespace
