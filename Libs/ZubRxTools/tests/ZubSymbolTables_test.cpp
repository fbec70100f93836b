// Name tests on the symbol tables of the working database and the record count.
#include <gtest/gtest.h>

#include "AcDbLayerTable.h"
#include "ZubSymbolTables.h"
#include "ZubWorkingDrawing.h"

namespace {

using SymbolTablesTest = ZubWorkingDrawing;

// Names are found without regard to letter case: the queries "*model_space", "STANDARD" and "acad"
// must each give 1, while a name the new drawing lacks gives 0.
TEST_F(SymbolTablesTest, NamesOfTheDefaultDrawing) {
    struct Case {
        const char* desc;
        int (*test)(const wchar_t*);
        const wchar_t* name;
        int result;
    };
    const Case cases[] = {
        {"model space", ZUB_IsBlockInBlockTable, L"*model_space", 1},
        {"missing block", ZUB_IsBlockInBlockTable, L"DOOR", 0},
        {"standard style", ZUB_IsStyleInStylesTable, L"STANDARD", 1},
        {"missing style", ZUB_IsStyleInStylesTable, L"ROMANS", 0},
        {"layer 0", ZUB_IsLayerInLayerTable, L"0", 1},
        {"missing layer", ZUB_IsLayerInLayerTable, L"WALLS", 0},
        {"application ACAD", ZUB_IsRegAppInRegAppTable, L"acad", 1},
        {"missing application", ZUB_IsRegAppInRegAppTable, L"ARCH", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        EXPECT_EQ(c.test(c.name), c.result);
    }
    // A name that is missing is an ordinary answer of 0, so it must add nothing to the report
    // list.
    EXPECT_EQ(reportCount(), 0u);
    // Fails if a lookup left the layer table open, because the write open in isClosed would then
    // be refused.
    EXPECT_TRUE(isClosed(db->layerTableId()));
}

TEST_F(SymbolTablesTest, BadNamesAndNoDrawingAreReported) {
    EXPECT_EQ(ZUB_IsLayerInLayerTable(L""), 0);
    EXPECT_EQ(ZUB_IsBlockInBlockTable(nullptr), 0);
    EXPECT_EQ(reportCount(), 2u);
    // Clears only the host's pointer; the fixture still owns the database. A style that was found
    // before must now give 0 and the third report.
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    EXPECT_EQ(ZUB_IsStyleInStylesTable(L"STANDARD"), 0);
    EXPECT_EQ(reportCount(), 3u);
}

TEST_F(SymbolTablesTest, RecordCountSkipsErasedRecords) {
    AcDbLayerTable* table = nullptr;
    ASSERT_EQ(db->getLayerTable(table, AcDb::kForWrite), Acad::eOk);
    // Starts at a value no count can have, so that the check for 1 proves the function wrote it.
    int count = -1;
    EXPECT_EQ(ZUB_GetNumberOfRecords(table, count), 1);
    EXPECT_EQ(count, 1);
    AcDbLayerTableRecord* rec = new AcDbLayerTableRecord();
    rec->setName(L"GONE");
    ASSERT_EQ(table->add(rec), Acad::eOk);
    EXPECT_EQ(ZUB_GetNumberOfRecords(table, count), 1);
    EXPECT_EQ(count, 2);
    rec->erase();
    // The record stays open after add, which is what lets it be erased here; it has to be closed
    // by hand.
    rec->close();
    EXPECT_EQ(ZUB_GetNumberOfRecords(table, count), 1);
    EXPECT_EQ(count, 1);
    table->close();
    // A null table gives 0 and the only report of this test.
    EXPECT_EQ(ZUB_GetNumberOfRecords(nullptr, count), 0);
    EXPECT_EQ(reportCount(), 1u);
}

}  // namespace
