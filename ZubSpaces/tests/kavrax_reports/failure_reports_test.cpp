// Failure paths of the spaces application, each reported exactly once in the error logs (the
// application's own and those of the modules it calls), or not at all where the user is told:
// the failing call gives its failure value and the logs gain that many lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "AcDbBlockTable.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbObjectPointer.h"
#include "AecDbSpace.h"
#include "AecGe.h"
#include "FindRooms.h"
#include "MakeExlProt.h"
#include "QuorvelSpace.h"
#include "QuorvelSpaceSketch.h"
#include "ZUB_CAecGeometry.h"
#include "ZUB_CCheckableArea.h"
#include "ZubSpacesApp.h"
#include "ZubSpacesRoomFinder.h"
#include "ZubSpacesUI.h"
#include "arch_error_logs.h"
#include "arch_fixtures.h"
#include "arch_modules_loaded.h"
#include "arch_working_drawing.h"
#include "roombook_drawing.h"
#include "rxdlinker.h"
#include "win/ui_driver.h"

namespace {

const std::filesystem::path& tempFolder() {
    static const arch::testing::TempFolder folder{"kavrax-reports-test"};
    return folder.path();
}

const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new arch::testing::ModulesLoaded(tempFolder, {L"Dorvan18.dbx", L"Kavrax.arx"}));

// The internal-error lines so far in the error logs on drive C:.
std::size_t reportsSoFar() { return arch::testing::internalErrorLines(tempFolder() / "c"); }

class KavraxFailureReports : public arch::testing::WorkingDrawing {
protected:
    void SetUp() override {
        WorkingDrawing::SetUp();
        ASSERT_EQ(CZubAecSpacesApp::initStandardDictEntries(db.get()), 1);
    }

    // The traceable evaluation of the room, opened for write, in the mode.
    static int evaluate(const AcDbObjectId& id, int mode) {
        AcDbObjectPointer<QuorvelSpace> room(id, AcDb::kForWrite);
        if (room.openStatus() != Acad::eOk) return -1;
        return evaluateTraceable(room.object(), mode).result;
    }
};

TEST_F(KavraxFailureReports, EachFailurePathReportsOnce) {
    // A room with its area sketch, whose sketch is then held open for write.
    const AcDbObjectId sketched = roombook::roomOver(db.get(), 0, 0, 4, 3, L"S1");
    ASSERT_FALSE(sketched.isNull());
    ASSERT_EQ(evaluate(sketched, 1), 1);
    AcDbObjectId sketch;
    {
        AcDbObjectPointer<QuorvelSpace> room(sketched, AcDb::kForRead);
        ASSERT_EQ(room.openStatus(), Acad::eOk);
        sketch = room->getObjectIdMember(QuorvelSpace::kIdSketch);
    }
    ASSERT_FALSE(sketch.isNull());
    AcDbObjectPointer<QuorvelSpaceSketch> heldSketch;
    // A room without a sketch yet, evaluated while model space is held open for write.
    const AcDbObjectId unsketched = roombook::roomOver(db.get(), 5, 0, 9, 3, L"S2");
    ASSERT_FALSE(unsketched.isNull());
    AcDbObjectPointer<AcDbBlockTableRecord> heldModelSpace;
    const auto holdModelSpace = [&] {
        heldModelSpace.open(db->modelSpaceId(), AcDb::kForWrite);
        ASSERT_EQ(heldModelSpace.openStatus(), Acad::eOk);
    };
    // An AEC space of no room yet, for the polyline road's room.
    AcDbObjectId freeSpace;
    ASSERT_EQ(aecAddSpace(db.get(), AecGeProfile(AecGeRing({{0, 5}, {4, 5}, {4, 8}, {0, 8}})), L"S", 2.5, false, freeSpace),
              Acad::eOk);

    struct Case {
        const char* desc;
        std::function<void()> arrange;  // may be empty
        std::function<int()> call;
        int result;  // what the failing call gives
        std::size_t reports;
    };
    const Case cases[] = {
        {"the traceable evaluation of a room whose sketch is open elsewhere",
         [&] {
             heldSketch.open(sketch, AcDb::kForWrite);
             ASSERT_EQ(heldSketch.openStatus(), Acad::eOk);
         },
         [&] { return evaluate(sketched, 1); }, 0, 1},
        {"the traceable evaluation of a room whose new sketch cannot be appended (reported by the append)",
         holdModelSpace,
         [&] { return evaluate(unsketched, 1); }, 0, 1},
        {"the room-book row of an object that cannot be opened", {},
         [] {
             ZUB_CExlProtokoll protocol(0);
             AcDbObjectIdArray blocks;
             return protocol.protokolliereRaum(AcDbObjectId::kNull, blocks, false);
         },
         0, 1},
        {"the polyline road's room, which the append refuses (reported by the append)", holdModelSpace,
         [&] {
             ZUB_CAecGeometry geometry(freeSpace);
             return makeRoom(geometry).isNull() ? 0 : 1;
         },
         0, 1},
        {"the room views of no drawing", [] { acdbHostApplicationServices()->setWorkingDatabase(nullptr); },
         [&] {
             theSpacesAppUI.CreateDwfFile();
             acdbHostApplicationServices()->setWorkingDatabase(db.get());
             return 0;
         },
         0, 1},
        // The column widths are measured on probe texts appended to model space: the one cell's
        // probe and the table's reference are refused, each reported by the append. The table's
        // block is made, so the call ends as done.
        {"the room-book table drawn into a drawing whose model space is held open",
         holdModelSpace,
         [] {
             ZUB_CExlProtokoll protocol(1);  // the table in the drawing
             protocol.neueZeile(0);
             protocol.setZelle(L"A", L"R1", 10, 0);
             // The table's dialog: a new block, then no insertion point (the origin).
             win::ui::inputQueue().loadScript(L"@dialog 150 type 1135 \"ROOMTABLE\"\n@dialog 150 ok\n");
             return protocol.printToExcel(L"");
         },
         1, 2},
        {"the polyline road of a drawing without closed polylines: nothing to find, no report", {},
         [&] {
             CRoomObArray rooms;
             return findRooms(rooms, true, db.get()) ? 1 : 0;
         },
         0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        if (c.arrange) c.arrange();
        const std::size_t before = reportsSoFar();
        EXPECT_EQ(c.call(), c.result);
        heldSketch.close();
        heldModelSpace.close();
        EXPECT_EQ(reportsSoFar() - before, c.reports);
    }
}

}  // namespace
