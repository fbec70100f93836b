// The protocol written into a workbook of the spreadsheet stand-in: sheet, template, values and
// fonts, pictures, row groups, the start at the selected cell, and the result of a failed run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "MakeExlProt.h"
#include "ZubMetaFile.h"
#include "aced/output.h"
#include "arch_working_drawing.h"
#include "roombook_fixture.h"
#include "win/ui_driver.h"
#include "xl/Application.h"
#include "xl/CellRef.h"

namespace {

// Fills a protocol object in memory, prints it with printToExcel, and reads the result back from
// the active workbook of the spreadsheet instance. Rows and cells have to be set before printing,
// because the print is what carries them over. Workbooks, captured command-line output and the
// server registration are shared between the tests, so counts are compared with a value taken just
// before the print, and whoever changes the registration restores it.
class OutputTest : public arch::testing::WorkingDrawing {
protected:
    void SetUp() override {
        WorkingDrawing::SetUp();
        // The template has to be registered before a protocol is printed, since the new workbook
        // is made from it. The captured output is emptied because some tests check that "Finished"
        // is absent, and a leftover from an earlier run would break them.
        roombook::setTemplate(1, roombook::templatePath());
        win::ui::clearTranscript();
        aced::output::clearCaptured();
    }

    // The workbook the last run filled.
    static std::shared_ptr<xl::Workbook> lastWorkbook() {
        xl::Instance* app = xl::userInstance(false);
        return app != nullptr ? xl::activeWorkbook(*app) : nullptr;
    }
    // The reference points into the book, so the caller has to hold the shared pointer for as long
    // as it uses the sheet.
    static const xl::Worksheet& sheetOf(const xl::Workbook& book) { return book.sheets()[size_t(book.activeSheet())]; }
    static const xl::Cell* cellOf(const xl::Workbook& book, const wchar_t* name) {
        return sheetOf(book).cell(xl::parseCell(name).value());
    }
    static size_t workbookCount() { return xl::workbooks().size(); }
};

TEST_F(OutputTest, TheWorkbookComesFromTheTemplateWithTheSheetAreaCalculation) {
    ZUB_CExlProtokoll p(0);
    p.neueZeile(0);
    p.setZelle(L"B", L"x", 10, 0);
    const size_t before = workbookCount();
    EXPECT_EQ(p.printToExcel(nullptr), 1);
    ASSERT_EQ(workbookCount(), before + 1);
    auto book = lastWorkbook();
    ASSERT_NE(book, nullptr);
    // rfind with position 0 tests only the beginning of the name, so a suffix after the template's
    // name does not matter.
    EXPECT_EQ(book->name().rfind(L"Comprehensible Areas List", 0), 0u) << "made from the template";
    EXPECT_EQ(sheetOf(*book).name(), L"Area calculation");
    EXPECT_NE(aced::output::captured().find(L"\nFinished"), std::wstring::npos);
}

// No row and no cell is set, so the print returns 0, leaves the workbook count alone and does not
// report an end.
TEST_F(OutputTest, AnEmptyProtocolIsRefusedByTheSpreadsheetLibrary) {
    ZUB_CExlProtokoll p(0);
    const size_t before = workbookCount();
    EXPECT_EQ(p.printToExcel(nullptr), 0);
    EXPECT_EQ(workbookCount(), before);
    EXPECT_EQ(aced::output::captured().find(L"Finished"), std::wstring::npos);
}

TEST_F(OutputTest, CellsKeepTheirValuesAndFormatted) {
    ZUB_CExlProtokoll p(0);
    // The first new row of a fresh protocol is row 7, which is why the cells are read back as B7
    // to F7. The last argument of the setters picks the font: 0 plain, 1 bold, 2 italic.
    p.neueZeile(0);
    p.setZelle(L"B", L"1.01", 12, 1);
    p.setZelle(L"C", L"Type:", 10, 0);
    p.setZelle(L"D", L"Partial space", 10, 2);
    p.setZelleDouble(L"F", 25.0, 10, 1);
    p.setZellenAusrichtung(2, L"F", -1);
    ASSERT_EQ(p.printToExcel(nullptr), 1);
    auto book = lastWorkbook();
    ASSERT_NE(book, nullptr);

    struct Case {
        const wchar_t* cell;
        std::variant<std::monostate, double, bool, std::wstring> value;
        double size;
        bool bold, italic;
    };
    const xl::CellStyle plain;
    const Case cases[] = {
        {L"B7", 1.01, 12, true, false},          // a heading; number texts are typed as numbers
        {L"C7", std::wstring(L"Type:"), plain.fontSize, false, false},
        {L"D7", std::wstring(L"Partial space"), 10, false, true},
        {L"F7", 25.0, 10, true, false},          // "25." keeps its point in the protocol
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cell, c.cell + wcslen(c.cell)));
        const xl::Cell* cell = cellOf(*book, c.cell);
        ASSERT_NE(cell, nullptr);
        // Comparing the variants checks the type as well as the value, so "1.01" left as text
        // would fail against the number 1.01.
        EXPECT_EQ(cell->value, c.value);
        EXPECT_EQ(cell->style.fontSize, c.size);
        EXPECT_EQ(cell->style.bold, c.bold);
        EXPECT_EQ(cell->style.italic, c.italic);
    }
}

TEST_F(OutputTest, GroupsSpanFromTheirStartToTheirEndRow) {
    ZUB_CExlProtokoll p(0);
    // neueZeile moves on from the row set here, so 11 gives 12 as the start of the group. Closing
    // after row 24 likewise makes 25 the last row, and both ends belong to the group.
    p.setZeile(11, 0);
    const int start = p.neueZeile(1);  // 12
    p.setZeile(24, 0);
    p.schliesseGruppe(start, 1);       // 25
    p.neueZeile(1);                    // 26: opened, never closed
    p.setZeile(30, 0);
    p.setZelle(L"B", L"after", 10, 0);
    ASSERT_EQ(p.printToExcel(nullptr), 1);
    ASSERT_EQ(p.getGruppen().size(), 2u);
    EXPECT_EQ(p.getGruppen()[0]->m_iLetzteZeile, 25);
    // A last row of 0 marks a group that was never closed; it stays in the list but gives no row
    // an outline level, so row 26 remains at 0.
    EXPECT_EQ(p.getGruppen()[1]->m_iLetzteZeile, 0);
    auto book = lastWorkbook();
    ASSERT_NE(book, nullptr);
    const xl::Worksheet& sheet = sheetOf(*book);
    for (int row : {11, 26, 27, 30}) EXPECT_EQ(sheet.rowLevel(row), 0) << row;
    for (int row : {12, 18, 25}) EXPECT_EQ(sheet.rowLevel(row), 1) << row;
}

TEST_F(OutputTest, PicturesAreAnchoredInColumnB) {
    ZUB_CExlProtokoll p(0);
    p.setZeile(13, 0);
    // addBild only hands out the path for a picture anchored at row 14. The file has to be written
    // there before the print.
    const CString path = p.addBild(14);
    {
        // The block ends the metafile object's life before printToExcel runs.
        ZubCMetaFile picture(path);
        picture.SetBackColor(0xFFFFFF);
        picture.AddElement(new ZubCLineMF(CPoint(0, 0), CPoint(1000, 500)));
        ASSERT_EQ(picture.CreatePicture(0), 1);
    }
    ASSERT_EQ(p.printToExcel(nullptr), 1);
    auto book = lastWorkbook();
    ASSERT_NE(book, nullptr);
    const auto& pictures = sheetOf(*book).pictures();
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].extension, "emf");
    EXPECT_EQ(xl::cellName(pictures[0].from), L"B14");
    EXPECT_EQ(xl::cellName(pictures[0].to), L"B24");
}

TEST_F(OutputTest, TheStartCellPutsTheProtocolsCellOnTheSelectedCell) {
    xl::Instance* app = xl::userInstance(true);
    ASSERT_NE(app, nullptr);
    ASSERT_FALSE(xl::newWorkbook(*app));
    ASSERT_FALSE(xl::selectCell(*app, L"E10"));
    ZUB_CExlProtokoll p(0);
    // Row 5, column 3 is the protocol's C5, and it lands on the selected E10. Everything shifts by
    // 5 rows and 2 columns, so D5 goes to F10. With the current row set to 4, neueZeile leads to
    // row 5.
    p.setStartZelle(5, 3);
    p.setAktZeile(4);
    p.neueZeile(0);
    p.setZelle(L"C", L"first", 10, 0);
    p.setZelle(L"D", L"second", 10, 0);
    const size_t before = workbookCount();
    ASSERT_EQ(p.printToExcel(nullptr), 1);
    EXPECT_EQ(workbookCount(), before) << "the open workbook is filled";
    auto book = lastWorkbook();
    ASSERT_NE(book, nullptr);
    ASSERT_NE(cellOf(*book, L"E10"), nullptr);
    EXPECT_EQ(cellOf(*book, L"E10")->value, (std::variant<std::monostate, double, bool, std::wstring>(std::wstring(L"first"))));
    ASSERT_NE(cellOf(*book, L"F10"), nullptr);
    // C5 has to stay empty, which shows that the cell was moved and not written twice.
    EXPECT_EQ(cellOf(*book, L"C5"), nullptr);
}

TEST_F(OutputTest, AFailedRunIsNotReportedAsFinished) {
    // Writing into the open workbook with no spreadsheet program running fails in the library.
    xl::revokeServer();
    ZUB_CExlProtokoll p(0);
    // The start cell is what directs the print to the open workbook; without it a new one would be
    // made from the template.
    p.setStartZelle(1, 1);
    p.neueZeile(0);
    p.setZelle(L"B", L"x", 10, 0);
    EXPECT_EQ(p.printToExcel(nullptr), 0);
    EXPECT_EQ(aced::output::captured().find(L"Finished"), std::wstring::npos);
    // Later tests need the server again. The checks above are EXPECT, so a failure still reaches
    // this line.
    xl::registerServer();
}

// The protocol is made with 1 here instead of 0. It holds a filled cell, so the refusal comes from
// that kind and not from an empty protocol.
TEST_F(OutputTest, ADrawingTableProtocolWritesNoWorkbook) {
    ZUB_CExlProtokoll p(1);
    p.neueZeile(0);
    p.setZelle(L"B", L"x", 10, 0);
    const size_t before = workbookCount();
    EXPECT_EQ(p.printToExcel(nullptr), 0);
    EXPECT_EQ(workbookCount(), before);
}

}  // namespace
