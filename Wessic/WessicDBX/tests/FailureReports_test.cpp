// Failure paths of the wall and room-boundary helpers: each failure shows in the call's result
// alone, and the error logs of the process (the core library's, where the helpers the module calls
// would report) gain no line.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "AcDbHostApplicationServices.h"
#include "AecDbWall.h"
#include "AecDisplay.h"
#include "FindRooms.h"
#include "PDB_Error.h"
#include "WessicLayerKeys.h"
#include "WessicScales.h"
#include "arch_error_logs.h"
#include "arch_fixtures.h"
#include "arch_module_sandbox.h"
#include "finder_drawing.h"

namespace {

// Made on first use and kept until the process ends, so the suite's set-up and every count of
// reports see the same folder.
const std::filesystem::path& tempFolder() {
    static const arch::testing::TempFolder folder{"wessic-failures"};
    return folder.path();
}

// The count is a running total, so callers compare two readings instead of expecting zero.
std::size_t reportsSoFar() { return arch::testing::internalErrorLines(tempFolder() / "c"); }

class FailureReports : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The platform has to point at the temporary folder before tracing starts, since
        // reportsSoFar counts the log lines under that folder.
        arch::testing::pointPlatformAtTestFolder(tempFolder());
        ASSERT_EQ(PDB_TraceInit(L"WessicFailures", L"", L""), 5100);
    }

    // Centred walls of width 0.2 around the rectangle.
    void box(double x0, double y0, double x1, double y1) {
        const AcGePoint3d corners[] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
        for (int i = 0; i < 4; ++i) {
            AcDbObjectId id;
            // The modulo closes the loop: for i = 3 the wall runs from corner 3 back to corner 0.
            // A failed assertion leaves only this helper, not the test that called it.
            ASSERT_EQ(aecAddWall(&drawing.db, corners[i], corners[(i + 1) % 4], 0.2, 2.5, AecDbWall::kCenter, id, 0.0),
                      Acad::eOk);
            walls.append(id);
        }
    }

    FinderDrawing drawing;
    AcArray<AcDbObjectId> walls;
    AcArray<AcDbObjectId> cutOuts;
    // Shared by the cases and not emptied between them, so a room left behind by one case also
    // fails those after it.
    CRoomObArray rooms;
};

TEST_F(FailureReports, FailuresShowInTheResultAndAreNotLogged) {
    // The log is written in this process: a report of the core library lands there.
    const std::size_t start = reportsSoFar();
    // One deliberate report proves that the log is written and counted; without it, the zero
    // counts below would also pass with a dead log.
    ZubInternalError(0, L"FailureReports_test", __LINE__);
    ASSERT_EQ(reportsSoFar() - start, 1u) << "the core library's log is not being written";

    // The walls enclose a rectangle, so the first case cannot fail merely for want of walls.
    box(0, 0, 5, 4);
    AcArray<AcDbObjectId> none;
    struct Case {
        const char* desc;
        std::function<bool()> failed;
    };
    // The order matters: the third case erases the display set for good, so a case that needs the
    // finder to get past that point belongs before it. The lambdas run only in the loop below.
    const Case cases[] = {
        {"rooms found with a tolerance out of range",
         [&] { return getRoomsArray(walls, cutOuts, &rooms, 0.02) == 0; }},
        {"rooms found among no walls", [&] { return getRoomsArray(none, cutOuts, &rooms, 0.005) == 0; }},
        {"rooms found in a drawing without its plan display set",
         [&] {
             AcDbObjectId setId;
             AecDbDispSet* set = nullptr;
             // A set that cannot be found or opened makes the case fail, so a broken preparation
             // does not pass as the expected failure.
             if (aecDisplaySetId(&drawing.db, kAecSetPlanLow, setId) != Acad::eOk ||
                 aecOpenObject(set, setId, AcDb::kForWrite) != Acad::eOk)
                 return false;
             set->erase();
             set->close();
             return getRoomsArray(walls, cutOuts, &rooms, 0.005) == 0;
         }},
        {"a layer for an empty key", [&] { return ArchAddNewLayer(L"", &drawing.db) == 0; }},
        {"a configuration's scale without a working drawing",
         [&] {
             acdbHostApplicationServices()->setWorkingDatabase(nullptr);
             double scale = 0.0;
             // The result is kept until the working database is back, so that the fixture's
             // drawing is current again whatever the call returns.
             const int read = ArchGetScaleForGonfig(L"Plan 1-100", scale);
             acdbHostApplicationServices()->setWorkingDatabase(&drawing.db);
             return read == 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        // Counted afresh for each case, so a stray report is blamed on the case that made it and
        // the deliberate one above is left out.
        const std::size_t before = reportsSoFar();
        EXPECT_TRUE(c.failed());
        EXPECT_EQ(reportsSoFar() - before, 0u);
        EXPECT_EQ(rooms.GetSize(), 0);
    }
}

}  // namespace
