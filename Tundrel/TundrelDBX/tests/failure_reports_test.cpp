// Failure paths of the product dictionaries, the label settings and the numbering: each gives its
// failure value; an internal failure (an object of the drawing that must open and does not, an
// impossible kind) is reported exactly once in the module's error log, a failure that comes from
// the drawing's data or the user's choice is not logged.
#include <gtest/gtest.h>

#include <functional>

#include "AcDbDictionary.h"
#include "AcDbObjectPointer.h"
#include "AcDbXrecord.h"
#include "AecDbOpening.h"
#include "ArchPosNr.h"
#include "ArchPosNumbering.h"
#include "BDP_Settings.h"
#include "PlvxDict.h"
#include "arch_error_logs.h"
#include "tundrel_fixture.h"

namespace {

std::size_t reportsSoFar() { return arch::testing::internalErrorLines(tundreltest::tempFolder() / "c"); }

class FailureReports : public tundreltest::WorkingDrawing {
protected:
    // The named-object dictionary held open for write, so that nothing else can open it.
    void holdNamedObjects() {
        AcDbDictionary* named = nullptr;
        ASSERT_EQ(db->getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
        held.acquire(named);
    }
    // The product dictionary `name`, made and held open for write.
    void holdProductDictionary(const ACHAR* name) {
        AcDbDictionary* made = getPlvxDict(name, true, db.get());
        ASSERT_NE(made, nullptr);
        held.acquire(made);
    }
    AcDbObjectPointer<AcDbDictionary> held;
};

TEST_F(FailureReports, InternalFailuresAreReportedOnceAndTheDrawingsAreNot) {
    const AcDbObjectId opening = tundreltest::addTestOpening(db.get(), tundreltest::addTestWall(db.get()), false, 1.0);
    // An entry "BDP_TUE" of the product dictionary that is an extended record, not a dictionary.
    {
        AcDbDictionary* arch = nullptr;
        AcDbDictionary* scratch = getPlvxDict(L"SCRATCH", true, db.get());
        ASSERT_NE(scratch, nullptr);
        scratch->close();
        AcDbObjectId archId;
        {
            AcDbObjectPointer<AcDbDictionary> named(db->namedObjectsDictionaryId(), AcDb::kForRead);
            ASSERT_EQ(named->getAt(L"ARCH", archId), Acad::eOk);
        }
        ASSERT_EQ(acdbOpenObject(arch, archId, AcDb::kForWrite), Acad::eOk);
        auto* record = new AcDbXrecord();
        AcDbObjectId recordId;
        ASSERT_EQ(arch->setAt(L"BDP_TUE", record, recordId), Acad::eOk);
        record->close();
        arch->close();
    }
    struct Case {
        const char* desc;
        std::function<void()> arrange;  // may be empty
        std::function<int()> call;
        int failure;
        std::size_t reports;
    };
    const Case cases[] = {
        // The drawing's own data: nothing to report.
        {"a property-set definition the drawing lacks", {},
         [&] {
             AcDbObjectId def;
             return findPropertySetDef(db.get(), L"Missing", def) ? 1 : 0;
         },
         0, 0},
        {"a product dictionary the drawing lacks", {},
         [&] { return getPlvxDict(L"BDP_FEN", false, db.get()) == nullptr ? 0 : 1; }, 0, 0},
        {"a product entry that is no dictionary", {},
         [&] { return getPlvxDict(L"BDP_TUE", false, db.get()) == nullptr ? 0 : 1; }, 0, 0},
        {"a number in a drawing without numbering", {},
         [&] {
             AcDbObjectPointer<AecDbOpenFiller> filler(opening, AcDb::kForRead);
             AcDbObjectId entry;
             return NumberOpening(filler, PosNrSettings(), entry);
         },
         -1, 0},
        // Internal failures: one report each.
        {"a product dictionary while the named-object dictionary cannot be opened", [&] { holdNamedObjects(); },
         [&] { return getPlvxDict(L"BDP_FEN", false, db.get()) == nullptr ? 0 : 1; }, 0, 1},
        {"a property-set definition while the named-object dictionary cannot be opened", [&] { holdNamedObjects(); },
         [&] {
             AcDbObjectId def;
             return findPropertySetDef(db.get(), L"Fenster", def) ? 1 : 0;
         },
         0, 1},
        {"the label settings of a kind that is no opening kind", {},
         [&] { return BDP_Settings().ReadFromDict(3, db.get()) ? 1 : 0; }, 0, 1},
        {"the label settings of a kind that is no opening kind, written", {},
         [&] { return BDP_Settings().WriteToDict(-1, db.get()) ? 1 : 0; }, 0, 1},
        {"a number while the numbering dictionary is open elsewhere", [&] { holdProductDictionary(L"POS_NR_DICT"); },
         [&] {
             AcDbObjectPointer<AecDbOpenFiller> filler(opening, AcDb::kForRead);
             AcDbObjectId entry;
             return NumberOpening(filler, PosNrSettings(), entry);
         },
         -1, 1},
    };
    const std::filesystem::path ownLog = tundreltest::tempFolder() / "c" / "TundrelDBX60.err";
    const std::size_t ownBefore = arch::testing::internalErrorLinesOf(ownLog);
    std::size_t internal = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        internal += c.reports;
        if (c.arrange) c.arrange();
        const std::size_t before = reportsSoFar();
        EXPECT_EQ(c.call(), c.failure);
        held.close();
        EXPECT_EQ(reportsSoFar() - before, c.reports);
    }
    // Every report is the module's own.
    EXPECT_EQ(arch::testing::internalErrorLinesOf(ownLog) - ownBefore, internal);
}

}  // namespace
