// The protocol's model: rows and cells, alignment, groups, the gap after a picture, picture names
// and the template check.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLine.h"
#include "MakeExlProt.h"
#include "ZubSpacesUI.h"
#include "ZubSpacesUtil.h"
#include "arch_working_drawing.h"
#include "roombook_fixture.h"
#include "ZubReg.h"
#include "win/paths.h"
#include "win/ui_driver.h"

namespace {

namespace fs = std::filesystem;

// The rows of the protocol as "number:format" in list order.
std::vector<std::string> rowsOf(const ZUB_CExlProtokoll& p) {
    // List order is kept, not sorted, so a row number that occurs twice shows up twice and at its
    // own place; row 7 with format 0 reads "7:0".
    std::vector<std::string> rows;
    for (const ZUB_ExlZeile* row : p.getZeilen())
        rows.push_back(std::to_string(row->m_iZeile) + ":" + std::to_string(row->m_iFormat));
    return rows;
}

class ProtocolTest : public arch::testing::WorkingDrawing {
protected:
    void SetUp() override {
        // The base class builds the drawing first; clearing the transcript afterwards keeps boxes
        // from that step or from earlier tests out of what a test counts.
        WorkingDrawing::SetUp();
        win::ui::clearTranscript();
    }
};

// One scenario: the calls run in order on a new protocol, then its row list and its current row
// number are compared.
struct RowCase {
    const char* desc;
    std::vector<std::pair<int, int>> calls;  // (row, format); row -1 is neueZeile
    std::vector<std::string> rows;
    int current;
};

// A known number reuses its row object and changes its format, while a new row takes the current
// number plus one without looking for an existing one. After 5, 6, 7 and a return to 5, the next
// new row is therefore a second 6 at the end of the list.
TEST_F(ProtocolTest, RowsAreMadeAndFoundByNumber) {
    const RowCase cases[] = {
        {"the first new row after construction is 7", {{-1, 0}}, {"7:0"}, 7},
        {"two new rows after row 5", {{5, 0}, {-1, 0}, {-1, 0}}, {"5:0", "6:0", "7:0"}, 7},
        {"going back to row 5 changes its format and makes it current",
         {{5, 0}, {-1, 0}, {-1, 0}, {5, 1}}, {"5:1", "6:0", "7:0"}, 5},
        {"a new row after going back appends a second row 6",
         {{5, 0}, {-1, 0}, {-1, 0}, {5, 0}, {-1, 0}}, {"5:0", "6:0", "7:0", "6:0"}, 6},
        {"rows far below the sheet's end and below 0 are found again as well",
         {{2000000, 0}, {-1, 0}, {-3, 0}, {-1, 0}, {2000000, 1}, {-3, 1}, {-2, 1}},
         {"2000000:1", "2000001:0", "-3:1", "-2:1"}, -2},
    };
    // The current row is read through both getters, which must agree.
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.desc);
        ZUB_CExlProtokoll p(0);
        for (auto [row, format] : c.calls) p.setZeile(row, format);
        EXPECT_EQ(rowsOf(p), c.rows);
        EXPECT_EQ(p.getAktZeileNummer(), c.current);
        EXPECT_EQ(p.getAktZeile(), c.current);
    }
}

// Cells are placed by row number, and the search stops at the first match. The list is 5, 6, 7, 6
// with the last one current, so the cell lands at index 1 and index 3 stays empty.
TEST_F(ProtocolTest, CellsOfATwiceNumberedRowGoToTheFirstRowObject) {
    ZUB_CExlProtokoll p(0);
    p.setZeile(5, 0);
    p.neueZeile(0);
    p.neueZeile(0);
    p.setZeile(5, 0);
    p.neueZeile(0);  // the second row object 6
    EXPECT_EQ(p.setZelle(L"C", L"x", 10, 0), 1);
    ASSERT_EQ(p.getZeilen().size(), 4u);
    EXPECT_EQ(p.getZeilen()[1]->m_aZellen.size(), 1u);
    EXPECT_TRUE(p.getZeilen()[3]->m_aZellen.empty());
}

// Rows and cells of all protocols share their storage: a protocol that goes leaves the rows and
// cells of another as they are, also when its own are made and deleted in between.
TEST_F(ProtocolTest, RowsAndCellsOfOneProtocolOutliveAnother) {
    // Each row gets the same text in two different columns; using one column twice would leave a
    // single cell, as the second write replaces the first.
    const auto fill = [](ZUB_CExlProtokoll& p, int rows, const wchar_t* text) {
        for (int i = 0; i < rows; ++i) {
            p.neueZeile(0);
            p.setZelle(L"B", text, 10, 0);
            p.setZelle(L"C", text, 12, 1);
        }
    };
    // Checks that the numbers run from 7 without a gap, that each row has two cells, and that each
    // cell carries its row's number and the expected text. Storage mixed up between protocols
    // would break one of these.
    const auto intact = [](const ZUB_CExlProtokoll& p, size_t rows, const wchar_t* text) {
        if (p.getZeilen().size() != rows) return false;
        int number = 7;
        for (const ZUB_ExlZeile* row : p.getZeilen()) {
            if (row->m_iZeile != number++ || row->m_aZellen.size() != 2) return false;
            for (const ZUB_ExlZelle* cell : row->m_aZellen)
                if (cell->m_iZeile != row->m_iZeile || std::wstring(cell->m_cStrText) != text) return false;
        }
        return true;
    };
    // Held by pointer so that the test decides when the protocol is destroyed.
    auto kept = std::make_unique<ZUB_CExlProtokoll>(0);
    fill(*kept, 3000, L"kept");
    for (int round = 0; round < 3; ++round) {
        auto passing = std::make_unique<ZUB_CExlProtokoll>(0);
        fill(*passing, 2000, L"passing");
        EXPECT_TRUE(intact(*passing, 2000, L"passing"));
        // The passing protocol must be gone before the kept one grows, so that new rows are made
        // right after storage was given back.
        passing.reset();
        fill(*kept, 1000, L"kept");
        // 3000 rows from the start plus 1000 per round: 4000 in round 0, 6000 in round 2.
        ASSERT_TRUE(intact(*kept, 4000 + 1000 * size_t(round), L"kept")) << "round " << round;
    }
    kept.reset();
    ZUB_CExlProtokoll fresh(0);
    fill(fresh, 10, L"fresh");
    EXPECT_TRUE(intact(fresh, 10, L"fresh")) << "storage given back is taken anew";
}

// A cell is identified by its column, compared with case, within the row. Three writes thus leave
// two cells: "B" with the values of the second write, and "b".
TEST_F(ProtocolTest, ACellWrittenTwiceKeepsTheLastTextSizeAndFlags) {
    ZUB_CExlProtokoll p(0);
    p.neueZeile(0);
    EXPECT_EQ(p.setZelle(L"B", L"first", 12, 1), 1);
    EXPECT_EQ(p.setZelle(L"B", L"second", 10, 2), 1);
    EXPECT_EQ(p.setZelle(L"b", L"lower case is another column", 10, 0), 1);
    const ZUB_ExlZeile* row = p.getZeilen().front();
    ASSERT_EQ(row->m_aZellen.size(), 2u);
    const ZUB_ExlZelle* b = row->m_aZellen[0];
    EXPECT_EQ(std::wstring(b->m_cStrText), L"second");
    EXPECT_EQ(b->m_iSize, 10);
    EXPECT_EQ(b->m_iFlags, 2);
    // No alignment was given, so the cell still has its initial 0.
    EXPECT_EQ(b->m_iAusrichtung, 0);
    // The name joins the column and the row number; the first new row is 7, hence B7.
    EXPECT_EQ(std::wstring(b->getName()), L"B7");
    EXPECT_EQ(std::wstring(p.getZelle(L"B")), L"second");
    // An absent cell reads as an empty text, just as a cell holding an empty text would.
    EXPECT_EQ(std::wstring(p.getZelle(L"D")), L"");
}

// setZelle answers 1 when it stores the cell and 0 when it refuses. A null text is refused, but an
// empty one is stored.
TEST_F(ProtocolTest, CellsNeedAColumnATextAndARowObject) {
    struct Case {
        const char* desc;
        bool makeRow;
        int current;
        const wchar_t* column;
        const wchar_t* text;
        int result;
    };
    const Case cases[] = {
        {"no column", true, 7, nullptr, L"x", 0},
        {"no text", true, 7, L"B", nullptr, 0},
        {"the current row has no row object", false, 7, L"B", L"x", 0},
        {"a row below 1 keeps no cells", true, 0, L"B", L"x", 0},
        {"an empty text is a text", true, 7, L"B", L"", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        ZUB_CExlProtokoll p(0);
        // The row number of a case counts only when a row is made; otherwise the protocol has no
        // row objects at all.
        if (c.makeRow) p.setZeile(c.current, 0);
        EXPECT_EQ(p.setZelle(c.column, c.text, 10, 0), c.result);
        size_t cells = 0;
        for (const ZUB_ExlZeile* row : p.getZeilen()) cells += row->m_aZellen.size();
        // The result doubles as the expected number of cells: 1 after an accepted call, 0 after a
        // refused one.
        EXPECT_EQ(cells, size_t(c.result));
    }
}

// A whole number keeps its bare point, so 25.0 becomes "25.", and a third is cut to eight
// decimals. Integers get no point.
TEST_F(ProtocolTest, NumbersKeepTheirPointAndLoseTrailingZeros) {
    ZUB_CExlProtokoll p(0);
    p.neueZeile(0);
    const std::pair<double, const wchar_t*> cases[] = {{25.0, L"25."}, {0.8, L"0.8"}, {1.0 / 3.0, L"0.33333333"}};
    for (auto [value, text] : cases) {
        // Each pass writes to the same cell F of row 7, so the reading that follows sees the
        // latest value.
        p.setZelleDouble(L"F", value, 10, 1);
        EXPECT_EQ(std::wstring(p.getZelle(L"F")), text);
    }
    p.setZelleInt(L"F", -12, 10, 0);
    EXPECT_EQ(std::wstring(p.getZelle(L"F")), L"-12");
}

// Unlike setZelle, this search ignores the case of the column. Row -1 reaches the current row,
// here 7. The answer 1 means only that the row object exists, not that a cell was changed; 0 means
// there is no such row.
TEST_F(ProtocolTest, AlignmentGoesToTheFirstMatchingCellOfTheRow) {
    ZUB_CExlProtokoll p(0);
    p.neueZeile(0);
    p.setZelle(L"F", L"25.", 10, 1);
    EXPECT_EQ(p.setZellenAusrichtung(2, L"f", -1), 1) << "columns match ignoring case";
    EXPECT_EQ(p.getZeilen()[0]->m_aZellen[0]->m_iAusrichtung, 2);
    EXPECT_EQ(p.setZellenAusrichtung(1, L"E", 7), 1) << "a missing column answers 1";
    EXPECT_EQ(p.getZeilen()[0]->m_aZellen[0]->m_iAusrichtung, 2) << "and changes nothing";
    EXPECT_EQ(p.setZellenAusrichtung(1, L"F", 9), 0) << "a row without row object";
}

// Closing adds a row after the current one, with format 2 and the number of the group's first row.
// With the group opened at 7 and row 8 current, row 9 is added and its m_iGruppenStart is 7.
// Without a current row object nothing is added.
TEST_F(ProtocolTest, AGroupIsClosedOneRowOnFromTheCurrentRow) {
    ZUB_CExlProtokoll p(0);
    EXPECT_EQ(p.schliesseGruppe(7, 1), 0) << "no current row object";
    EXPECT_TRUE(p.getZeilen().empty());
    const int start = p.neueZeile(1);
    p.neueZeile(0);
    EXPECT_EQ(p.schliesseGruppe(start, 1), 1);
    EXPECT_EQ(rowsOf(p), (std::vector<std::string>{"7:1", "8:0", "9:2"}));
    EXPECT_EQ(p.getZeilen().back()->m_iGruppenStart, 7);
}

// The first row free for text is the picture's anchor plus 12. For an anchor at 20 that is 32:
// from row 25 seven rows are added, from 32 or 40 none.
TEST_F(ProtocolTest, NoTextIsWrittenBesideAPicture) {
    struct Case {
        const char* desc;
        int anchor, current, after;
    };
    const Case cases[] = {
        {"seven rows after a picture at 20 from row 25", 20, 25, 32},
        {"twelve rows below the picture already", 20, 32, 32},
        {"far below", 20, 40, 40},
        {"no picture", 0, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        ZUB_CExlProtokoll p(1);
        // A null id will do, since only the anchor row matters here.
        if (c.anchor > 0) p.addBildBlock(c.anchor, AcDbObjectId::kNull, 1);
        p.setZeile(c.current, 0);
        // Counted after the current row is made, so that the difference holds only the rows added
        // by the skip. Each skipped row gets an object of its own.
        const size_t before = p.getZeilen().size();
        p.ueberspringeBild();
        EXPECT_EQ(p.getAktZeileNummer(), c.after);
        EXPECT_EQ(p.getZeilen().size() - before, size_t(c.after - c.current));
    }
}

// The flag is read through a free function and not from the protocol, so one value serves the
// whole module and has to be set after the protocol is constructed.
TEST_F(ProtocolTest, TheTraceableSwitchIsCopiedIntoTheModuleWideFlag) {
    ZUB_CExlProtokoll p(0);
    EXPECT_EQ(ZUB_getExlNachvollziehbar(), 0) << "a new protocol switches it off";
    p.setExcelNachvollziehbareBerechnung(1);
    EXPECT_EQ(ZUB_getExlNachvollziehbar(), 1);
    p.setExcelNachvollziehbareBerechnung(0);
    EXPECT_EQ(ZUB_getExlNachvollziehbar(), 0);
}

// ---- pictures --------------------------------------------------------------------------------

TEST_F(ProtocolTest, SpreadsheetPicturesAreNumberedFilesInThePicturesFolder) {
    // Drive C: is the folder "c" of the test folder. The pictures folder is removed first, so that
    // addBild has to make it and finds no files from other tests.
    const fs::path pictures = roombook::tempFolder() / "c" / "Temp" / "Pictures";
    fs::remove_all(pictures);
    ZUB_CExlProtokoll p(0);
    // The number counts the protocol's pictures, not their rows: three share row 7 and the one at
    // row 14 becomes number 4. Its range runs from the anchor to ten rows below, 14 to 24.
    for (int i = 1; i <= 3; ++i) p.addBild(7);
    EXPECT_TRUE(fs::is_directory(pictures)) << "the folder is made";
    EXPECT_EQ(std::wstring(p.addBild(14)), L"C:\\Temp\\Pictures\\WflPic-4.Emf");
    const ZUB_CExlPicture* last = p.getBilder().back();
    EXPECT_EQ(std::wstring(last->m_cStrBereich), L"B14:B24");
    EXPECT_EQ(last->m_iAnkerZeile, 14);
}

TEST_F(ProtocolTest, AnOldPictureIsDeletedOrItsNameIsMadeLonger) {
    const fs::path pictures = roombook::tempFolder() / "c" / "Temp" / "Pictures";
    fs::remove_all(pictures);
    fs::create_directories(pictures);
    std::ofstream(pictures / "WflPic-1.Emf") << "old";
    // A folder cannot be deleted as a file: the name WflPic-2.Emf cannot be freed.
    fs::create_directories(pictures / "WflPic-2.Emf" / "inside");
    // The first longer name is taken as well, so "-2" is appended twice: WflPic-2, WflPic-2-2,
    // WflPic-2-2-2. The inner folder keeps each of them from being empty, and an empty folder
    // could be removed like a file.
    fs::create_directories(pictures / "WflPic-2-2.Emf" / "inside");
    ZUB_CExlProtokoll p(0);
    EXPECT_EQ(std::wstring(p.addBild(7)), L"C:\\Temp\\Pictures\\WflPic-1.Emf");
    // The old file goes as soon as the name is handed out, before a new picture is written.
    EXPECT_FALSE(fs::exists(pictures / "WflPic-1.Emf")) << "the old file is deleted";
    EXPECT_EQ(std::wstring(p.addBild(20)), L"C:\\Temp\\Pictures\\WflPic-2-2-2.Emf");
}

// Without PLVXTEMP the pictures go to a folder of the protocol's own in the temporary folder,
// never beside the modules; the files and the folders it made go with the protocol, while a
// file it did not write stays.
TEST_F(ProtocolTest, PicturesWithoutPlvxtempLiveInAFolderOfTheirOwnAndGoWithTheProtocol) {
    ASSERT_EQ(SetPlavex14VarToUser(L"PLVXTEMP", L""), 1);
    // Declared outside the block because it is checked after the protocol's destructor has run.
    fs::path folder;
    {
        ZUB_CExlProtokoll p(0);
        const std::wstring first(p.addBild(7));
        const std::wstring second(p.addBild(20));
        const auto native = win::paths::toNative(first);
        ASSERT_TRUE(native.has_value());
        folder = fs::path(*native).parent_path();
        EXPECT_EQ(folder.filename(), "Pictures");
        // The path is the temporary folder, the protocol's own folder, "Pictures", then the file;
        // two steps up from "Pictures" lead back to the temporary folder.
        EXPECT_EQ(folder.parent_path().parent_path(), fs::path(win::paths::tempFolder())) << first;
        EXPECT_EQ(fs::path(*native).filename(), "WflPic-1.Emf");
        // addBild only hands out names, so the test writes the files itself to give the destructor
        // something to delete.
        std::ofstream(*native) << "picture";
        std::ofstream(*win::paths::toNative(second)) << "picture";

        // Made while the first protocol is still alive, so both need a folder at the same time.
        ZUB_CExlProtokoll other(0);
        EXPECT_NE(std::wstring(other.addBild(7)), first) << "each protocol has its own folder";
    }
    EXPECT_FALSE(fs::exists(folder.parent_path())) << folder;

    // A file that is not one of its pictures keeps the folders.
    {
        ZUB_CExlProtokoll p(0);
        folder = fs::path(*win::paths::toNative(std::wstring(p.addBild(7)))).parent_path();
        std::ofstream(folder / "someone-else.txt") << "x";
    }
    EXPECT_TRUE(fs::exists(folder / "someone-else.txt"));
    // The protocol left its folders because of the foreign file, so the test removes them.
    fs::remove_all(folder.parent_path());
    // The setting outlasts the test and is made only once for the whole program, so it is put back
    // for the tests that expect C:\Temp.
    ASSERT_EQ(SetPlavex14VarToUser(L"PLVXTEMP", L"C:\\Temp"), 1);
}

// These pictures take the object's handle instead of a running number, with "-P" when the last
// argument is 1 and "-O" when it is 0. The range follows the same rule as for files: anchor 30
// gives B30:B40.
TEST_F(ProtocolTest, DrawingTablePicturesAreNamedByTheObjectsHandle) {
    const AcDbObjectId id = roombook::line(db.get());
    const std::wstring handle(ZUB_GetcStrHandle(id));

    ZUB_CExlProtokoll p(1);
    EXPECT_EQ(std::wstring(p.addBildBlock(9, id, 1)), handle + L"-P");
    EXPECT_EQ(std::wstring(p.addBildBlock(30, id, 0)), handle + L"-O");
    EXPECT_EQ(std::wstring(p.getBilder().back()->m_cStrBereich), L"B30:B40");
}

// ---- the template ----------------------------------------------------------------------------

TEST_F(ProtocolTest, AMissingTemplateIsReportedAndAnotherOneMayBeChosen) {
    const std::wstring missing = L"C:\\Nowhere\\Comprehensible Areas List.xlt";
    const fs::path chosen = roombook::tempFolder() / "c" / "Templates" / "Mine.xlt";
    // The content is no workbook; that the file exists is enough for the choice to be accepted.
    std::ofstream(chosen) << "x";
    // The path the protocol keeps and the one stored in the profile are checked separately, since
    // a choice has to reach both.
    struct Case {
        const char* desc;
        const wchar_t* answer;  // the file dialog's answer event
        std::wstring kept;
        std::vector<std::wstring> boxes;
        std::wstring stored;
    };
    const Case cases[] = {
        {"cancelled", L"file cancel", missing, {L"Excel-Template not found !\n'" + missing + L"'"}, missing},
        {"a file chosen",
         L"file \"C:\\Templates\\Mine.xlt\"",
         L"C:\\Templates\\Mine.xlt",
         {L"Excel-Template not found !\n'" + missing + L"'", L"New Excel-Template is: \n'C:\\Templates\\Mine.xlt'"},
         L"C:\\Templates\\Mine.xlt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        // Stored anew for each case, because choosing a file overwrites the profile's entry.
        roombook::setTemplate(1, missing);
        win::ui::clearTranscript();
        // The constructor itself opens the file dialog, so the answer must be queued before the
        // protocol is made.
        win::ui::inputQueue().pushEvent(c.answer);
        ZUB_CExlProtokoll p(0);
        EXPECT_EQ(std::wstring(p.getVorlage()), c.kept);
        EXPECT_EQ(roombook::messageBoxes(), c.boxes);
        EXPECT_EQ(std::wstring(theSpacesAppUI.getExcelTemplate(1)), c.stored);
        // An empty queue shows that the dialog did appear and took the answer.
        EXPECT_TRUE(win::ui::inputQueue().empty());
    }
    // Puts the valid template back for later tests and for the last check here.
    roombook::setTemplate(1, roombook::templatePath());
    win::ui::clearTranscript();
    ZUB_CExlProtokoll p(0);
    EXPECT_TRUE(roombook::messageBoxes().empty()) << "an existing template asks nothing";
}

}  // namespace
