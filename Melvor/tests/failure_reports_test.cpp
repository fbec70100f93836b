// Failure paths of the application's drawing helpers, with Melvor loaded as the host loads it:
// each gives its failure value; an internal failure (a table, model space or the group
// dictionary of the drawing that must open and does not) is reported exactly once in the
// module's error log, a failure that comes from the caller's name or the drawing's content is not
// logged.
#include <gtest/gtest.h>

#include <functional>

#include "AcDbBlockTable.h"
#include "AcDbLine.h"
#include "AcDbObjectPointer.h"
#include "MelvorDrawingUtils.h"
#include "MelvorRackHatch.h"
#include "arch_error_logs.h"
#include "arch_fixtures.h"
#include "arch_modules_loaded.h"
#include "arch_working_drawing.h"
#include "rxdlinker.h"

namespace {

const std::filesystem::path& tempFolder() {
    static const arch::testing::TempFolder folder{"melvor-failures"};
    return folder.path();
}

const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new arch::testing::ModulesLoaded(tempFolder, {L"Dorvan18.dbx", L"Melvor.arx"}));

// The internal-error lines so far in the process's error logs (Melvor's own among them).
std::size_t reportsSoFar() { return arch::testing::internalErrorLines(tempFolder() / "c"); }

using FailureReports = arch::testing::WorkingDrawing;

TEST_F(FailureReports, InternalFailuresAreReportedOnceAndTheCallersAreNot) {
    AcDbObjectId line;
    {
        AcDbObjectPointer<AcDbBlockTableRecord> model(db->modelSpaceId(), AcDb::kForWrite);
        ASSERT_EQ(model.openStatus(), Acad::eOk);
        auto* entity = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
        ASSERT_EQ(model->appendAcDbEntity(line, entity), Acad::eOk);
        entity->close();
    }
    AcDbObjectPointer<AcDbObject> held;
    struct Case {
        const char* desc;
        AcDbObjectId holdForWrite;  // null: nothing held
        std::function<int()> call;
        int failure;
        std::size_t reports;
    };
    const auto found = [](const AcDbObjectId& id) { return id.isNull() ? 0 : 1; };
    const Case cases[] = {
        // The caller's name or the drawing's content: nothing to report.
        {"a layer without a name", {}, [&] { return found(ensureLayer(L"", 1, nullptr, false, db.get())); }, 0, 0},
        {"a text style the drawing lacks", {}, [&] { return found(getTextStyleId(db.get(), L"Missing")); }, 0, 0},
        {"the group of an entity in no group", {},
         [&] {
             AcDbObjectId group;
             return findGroupOfEntity(line, group) ? 1 : 0;
         },
         0, 0},
        {"the polylines of a layer that has none", {},
         [&] {
             AcDbObjectIdArray ids;
             return collectPolylinesOnLayer(db.get(), db->clayer(), ids);
         },
         0, 0},
        // Internal failures: one report each.
        {"a layer while the layer table cannot be opened", db->layerTableId(),
         [&] { return found(ensureLayer(L"NEW", 1, nullptr, false, db.get())); }, 0, 1},
        {"a text style while the text style table cannot be opened", db->textStyleTableId(),
         [&] { return found(getTextStyleId(db.get(), L"Standard")); }, 0, 1},
        {"the polylines of a layer while model space cannot be opened", db->modelSpaceId(),
         [&] {
             AcDbObjectIdArray ids;
             return collectPolylinesOnLayer(db.get(), db->clayer(), ids);
         },
         0, 1},
        {"the group of an entity while the group dictionary cannot be opened", db->groupDictionaryId(),
         [&] {
             AcDbObjectId group;
             return findGroupOfEntity(line, group) ? 1 : 0;
         },
         0, 1},
        {"a rack group while the group dictionary cannot be opened", db->groupDictionaryId(),
         [&] {
             AcDbObjectIdArray racks;
             racks.append(line);
             AcDbObjectId group;
             return createRackGroup(racks, AcDbObjectIdArray(), group) ? 1 : 0;
         },
         0, 1},
    };
    const std::size_t ownBefore = arch::testing::internalErrorLinesOf(tempFolder() / "c" / "Melvor.err");
    std::size_t internal = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        internal += c.reports;
        if (!c.holdForWrite.isNull()) {
            ASSERT_EQ(held.open(c.holdForWrite, AcDb::kForWrite), Acad::eOk);
        }
        const std::size_t before = reportsSoFar();
        EXPECT_EQ(c.call(), c.failure);
        held.close();
        EXPECT_EQ(reportsSoFar() - before, c.reports);
    }
    // Every report is the module's own.
    EXPECT_EQ(arch::testing::internalErrorLinesOf(tempFolder() / "c" / "Melvor.err") - ownBefore, internal);
}

}  // namespace
