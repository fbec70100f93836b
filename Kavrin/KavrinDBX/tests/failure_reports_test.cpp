// Failure paths of the room objects, each reported exactly once, in the log of the module where it
// failed: the failing call gives its failure value and the logs gain one line.
#include <gtest/gtest.h>

#include <functional>

#include "AcDbBlockTable.h"
#include "AcDbLine.h"
#include "AcDbObjectPointer.h"
#include "AecGe.h"
#include "QuorvelSpace.h"
#include "QuorvelSpaceGroup.h"
#include "ZUB_CAecGeometry.h"
#include "ZubSpacesApp.h"
#include "arch_error_logs.h"
#include "room_fixture.h"

namespace {

// The internal-error lines so far in the process's error logs: the module's own log "Kavrax" and
// the core library's, where the helpers the module calls report.
std::size_t reportsSoFar() { return arch::testing::internalErrorLines(kavraxtest::tempFolder() / "c"); }

class FailureReports : public kavraxtest::RoomDrawing {
protected:
    // Model space held open for write, so that nothing can be appended to it.
    void holdModelSpace() {
        AcDbBlockTable* table = nullptr;
        ASSERT_EQ(db->getBlockTable(table, AcDb::kForRead), Acad::eOk);
        AcDbBlockTableRecord* record = nullptr;
        ASSERT_EQ(table->getAt(L"*Model_Space", record, AcDb::kForWrite), Acad::eOk);
        table->close();
        modelSpace.acquire(record);
    }
    AcDbObjectPointer<AcDbBlockTableRecord> modelSpace;
};

TEST_F(FailureReports, EachFailurePathReportsOnce) {
    const AecGeProfile square(AecGeRing(kavraxtest::rectangle(0, 0, 4, 3)));
    AcDbObjectId line;
    {
        auto* entity = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
        ASSERT_EQ(InDenModelSpace(line, entity, db.get()), 1);
        entity->close();
    }
    struct Case {
        const char* desc;
        bool holdModelSpace;
        std::function<int()> call;
        int failure;
    };
    const Case cases[] = {
        {"a room whose append fails (deleted by the append, not again by the room)", true,
         [] { return (new QuorvelSpace())->Initialisierung(L"ZUB_RAUM"); }, 0},
        {"a hierarchy node whose append fails", true,
         [] { return (new QuorvelSpaceGroup())->Initialisierung(L"ZUB_HIER"); }, 0},
        {"a space whose append fails", true,
         [&] { return makeSpace(square, AcGeMatrix3d::kIdentity, db.get()).space.isNull() ? 0 : 1; }, 0},
        {"the parent of what is no room", false,
         [&] {
             AcDbObjectId parent;
             return GetAppFromDbx().FindParent(line, parent);
         },
         0},
        {"whether what is no room has a parent", false, [&] { return GetAppFromDbx().hasParent(line); }, 0},
        {"the owner of an object among ids that are no rooms", false,
         [&] {
             AcDbObjectId owner;
             AcDbObjectIdArray ids;
             ids.append(line);
             GetAppFromDbx().FindByIdInArray(ids, line, owner, 0);
             return owner.isNull() ? 0 : 1;
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        if (c.holdModelSpace) holdModelSpace();
        const std::size_t before = reportsSoFar();
        EXPECT_EQ(c.call(), c.failure);
        modelSpace.close();
        EXPECT_EQ(reportsSoFar() - before, 1u);
    }
}

}  // namespace
