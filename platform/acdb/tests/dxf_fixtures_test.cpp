// Plain DXF drawings of other programs open, keep their model-space entity counts across a save
// and a reopen, and a second save writes the same bytes as the first.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "AcDbDxfFile.h"
#include "arch_fixtures.h"
#include "dbmain.h"

namespace {

namespace fs = std::filesystem;

fs::path fixtureFolder() { return arch::testing::dxfFixtureFolder(); }

// Opens the model-space record for reading, counts its ids that are not erased and closes it
// again. A failed open gives -1, which equals no expected count, so it shows up as a failed
// comparison.
int modelSpaceCount(AcDbDatabase& db) {
    AcDbBlockTableRecord* ms = nullptr;
    if (acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead) != Acad::eOk) return -1;
    int n = 0;
    for (AcDbObjectId id : ms->entityIds())
        if (!id.isErased()) ++n;
    ms->close();
    return n;
}

struct FixtureCase {
    const char* file;
    int modelSpaceEntities;
};

// The counts of the folder's README.
const FixtureCase kFixtures[] = {
    {"3dface.dxf", 71},
    {"AC1003_LINE_Example.dxf", 22},
    {"ASCII_R12.dxf", 3},
    {"Leica_Disto_S910.dxf", 32},
    {"MODEL.dxf", 1},
    {"Minimal_DXF_AC1009.dxf", 0},
    {"Minimal_DXF_AC1021.dxf", 0},
    {"POLI-ALL210_12.DXF", 31},
    {"R12_with_trash_beyond_EOF.dxf", 1},
    {"bin_dxf_r2000.dxf", 1},
    {"cc_dxflib.dxf", 1},
    {"clockwise_arcs_hatch.dxf", 1},
    {"duplicate_handles.dxf", 145},
    {"dxf_unicode.dxf", 0},
    {"empty_handles.dxf", 8},
    {"insert_bricscad_level_1.dxf", 24},
    {"multi_insert_with_attribs.dxf", 1},
    {"small_r13.dxf", 16},
    {"small_r14.dxf", 0},
    {"text_alignments.dxf", 58},
};

TEST(DxfFixtures, OpenSaveReopenKeepsModelSpaceCounts) {
    const fs::path folder = fixtureFolder();
    ARCH_REQUIRE_FIXTURE(folder);
    for (const FixtureCase& c : kFixtures) {
        SCOPED_TRACE(c.file);
        const fs::path path = folder / c.file;
        // A missing drawing is recorded as a failure, but the loop goes on, so one absent file
        // does not hide the results of the others.
        if (!fs::exists(path)) {
            ADD_FAILURE() << "missing fixture";
            continue;
        }
        // The false asks for no default drawing, so what is counted comes from the file read into
        // the database.
        AcDbDatabase db(false, true);
        std::wstring message;
        ASSERT_EQ(acdbReadDxfFile(&db, path.wstring().c_str(), &message), Acad::eOk)
            << std::string(message.begin(), message.end());
        // This count checks the reader alone; the same check on the reopened database shows
        // whether saving lost or added entities.
        EXPECT_EQ(modelSpaceCount(db), c.modelSpaceEntities);

        std::string first;
        ASSERT_EQ(acdbWriteDxfData(&db, first, 16, &message), Acad::eOk);
        AcDbDatabase again(false, true);
        ASSERT_EQ(acdbReadDxfData(&again, first, &message), Acad::eOk)
            << std::string(message.begin(), message.end());
        EXPECT_EQ(modelSpaceCount(again), c.modelSpaceEntities);
        std::string second;
        ASSERT_EQ(acdbWriteDxfData(&again, second, 16, &message), Acad::eOk);
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole drawings, as
        // EXPECT_EQ on the strings would.
        EXPECT_TRUE(first == second) << "the second save differs from the first";
    }
}

}  // namespace
