#include <gtest/gtest.h>

#include <fstream>

#include "arch_fixtures.h"
#include "win/text.h"
#include "xl/Xlsx.h"
#include "xlsx_readback.h"

namespace {

using xl::testing::countOf;
using xl::testing::lineOf;

std::shared_ptr<const std::vector<uint8_t>> bytes(const std::string& s) {
    return std::make_shared<const std::vector<uint8_t>>(s.begin(), s.end());
}


TEST(XlsxWriter, WritesValuesStylesOutlineAndWidths) {
    arch::testing::TempFolder dir("xl-writer");
    xl::Workbook book(L"Book1");
    xl::Worksheet& s = book.addSheet(L"Räume");
    s.enter({1, 1}, L"Room");
    s.enter({2, 2}, L"12.5");
    s.enter({1, 3}, L"'007");
    s.enter({2, 3}, L"TRUE");
    s.enter({3, 3}, L"50%");
    s.cellAt({2, 4}).formula = L"=SUM(B2:B3)";
    s.cellAt({2, 4}).value = 12.5;
    xl::CellStyle& a1 = s.cellAt({1, 1}).style;
    a1.bold = true;
    a1.fontSize = 12;
    s.cellAt({3, 5}).style.bottom = {xl::kLineDouble, 0};
    s.cellAt({2, 5}).style.locked = false;
    s.cellAt({4, 4}).style.filled = true;
    s.cellAt({4, 4}).style.fillColour = 0xFF0000;  // blue in 0x00BBGGRR
    s.groupRows(5, 9);
    s.setColumnWidth(2, 20);
    auto file = dir.path() / "out.xlsx";
    ASSERT_EQ(xl::writeXlsx(book, file), std::nullopt);

    auto lines = xl::testing::readBack(file);
    EXPECT_EQ(lineOf(lines, "active"), "active Räume");
    EXPECT_NE(lineOf(lines, "cell Räume!A1 str 'Room' font=Calibri,12.0,1,0"), "");
    EXPECT_NE(lineOf(lines, "cell Räume!B2 float 12.5"), "");
    EXPECT_NE(lineOf(lines, "cell Räume!A3 str '007'"), "");
    EXPECT_NE(lineOf(lines, "cell Räume!B3 bool True"), "");
    EXPECT_NE(lineOf(lines, "cell Räume!C3 float 0.5").find("format=0%"), std::string::npos);
    EXPECT_NE(lineOf(lines, "cell Räume!B4 str '=SUM(B2:B3)'"), "");
    EXPECT_NE(lineOf(lines, "cell Räume!C5").find("border=none,none,double,none"), std::string::npos);
    EXPECT_NE(lineOf(lines, "cell Räume!B5").find("locked=0"), std::string::npos);
    EXPECT_NE(lineOf(lines, "cell Räume!D4").find("fill=FF0000FF"), std::string::npos);
    for (int r = 5; r <= 9; ++r) EXPECT_EQ(lineOf(lines, "level Räume!" + std::to_string(r)), "level Räume!" + std::to_string(r) + " 1");
    EXPECT_EQ(lineOf(lines, "level Räume!10"), "");
    EXPECT_EQ(lineOf(lines, "width Räume!B"), "width Räume!B 20.7109");
}

TEST(XlsxWriter, StoresEachDistinctEmfOnceAndNoPng) {
    arch::testing::TempFolder dir("xl-writer");
    xl::Workbook book(L"Book1");
    xl::Worksheet& s = book.addSheet(L"Sheet1");
    auto first = bytes(std::string("\x01\0\0\0 first emf", 15));
    auto second = bytes(std::string("\x01\0\0\0 second emf", 16));
    for (auto [row, content] : {std::pair{2, first}, {14, second}, {30, first}}) {
        xl::Picture p;
        p.bytes = content;
        p.extension = "emf";
        p.from = {2, row};
        p.to = {2, row + 10};
        p.fromX = p.fromY = 1;
        p.toX = p.toY = 19;
        p.placement = 1;
        s.pictures().push_back(p);
    }
    auto file = dir.path() / "pictures.xlsx";
    ASSERT_EQ(xl::writeXlsx(book, file), std::nullopt);
    auto lines = xl::testing::readBack(file);
    EXPECT_EQ(countOf(lines, "media xl/media/"), 2);
    EXPECT_EQ(countOf(lines, "media xl/media/image1.emf") + countOf(lines, "media xl/media/image2.emf"), 2);
    EXPECT_EQ(lineOf(lines, "media").find(".png"), std::string::npos);
}

TEST(XlsxWriter, ReportsAFolderItCannotWriteIn) {
    arch::testing::TempFolder dir("xl-writer");
    xl::Workbook book(L"Book1");
    book.addSheet(L"Sheet1");
    auto error = xl::writeXlsx(book, dir.path() / "missing" / "out.xlsx");
    ASSERT_TRUE(error.has_value());
}

}  // namespace

namespace {

TEST(XlsxReader, ReadsBackWhatTheWriterWrote) {
    arch::testing::TempFolder dir("xl-reader");
    xl::Workbook book(L"Book1");
    book.addSheet(L"Cover");
    xl::Worksheet& s = book.addSheet(L"Räume");
    book.setActiveSheet(1);
    s.enter({1, 1}, L"Room");
    s.enter({2, 2}, L"12.5");
    s.enter({2, 3}, L"FALSE");
    s.enter({3, 3}, L"50%");
    s.cellAt({2, 4}).formula = L"=SUM(B2:B3)";
    s.cellAt({2, 4}).value = 12.5;
    xl::CellStyle& st = s.cellAt({1, 1}).style;
    st.bold = st.italic = true;
    st.fontSize = 12;
    st.fontColour = 0x0000FF;
    st.filled = true;
    st.fillColour = 0xFF0000;
    st.left = {xl::kLineDouble, 0x00FF00};
    st.right = {xl::kLineContinuous, 0};
    st.locked = false;
    s.groupRows(5, 9);
    s.groupRows(6, 7);
    s.setColumnWidth(3, 12.5);
    s.setRowHeight(2, 30);
    xl::Picture p;
    p.bytes = bytes("EMF bytes");
    p.extension = "emf";
    p.from = {2, 5};
    p.to = {3, 6};
    p.fromX = p.fromY = 1;
    p.toX = p.toY = 2;
    p.placement = 1;
    p.filled = true;
    p.fillColour = 0x00FFFF;  // yellow
    p.locked = false;
    s.pictures().push_back(p);
    // A template keeps its old binary name but holds a package: it is known by its content.
    auto file = dir.path() / "Spaces List Short.xlt";
    ASSERT_EQ(xl::writeXlsx(book, file), std::nullopt);

    auto read = xl::readXlsx(file);
    ASSERT_TRUE(read.ok()) << win::toUtf8(read.error());
    const xl::Workbook& back = read.value();
    ASSERT_EQ(back.sheets().size(), 2u);
    EXPECT_EQ(back.activeSheet(), 1);
    const xl::Worksheet& t = back.sheets()[1];
    EXPECT_EQ(t.name(), L"Räume");
    ASSERT_EQ(t.cells().size(), s.cells().size());
    for (auto& [at, cell] : s.cells()) {
        const xl::Cell* c = t.cell({at.second, at.first});
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->value, cell.value) << at.first << "," << at.second;
        EXPECT_EQ(c->formula, cell.formula);
        EXPECT_EQ(c->style, cell.style) << at.first << "," << at.second;
    }
    EXPECT_EQ(t.rowLevels(), s.rowLevels());
    EXPECT_NEAR(t.columnWidth(3), 12.5, 1);  // the file keeps the width with the cell padding
    EXPECT_EQ(t.rowHeight(2), 30);
    ASSERT_EQ(t.pictures().size(), 1u);
    const xl::Picture& q = t.pictures()[0];
    EXPECT_EQ(*q.bytes, *p.bytes);
    EXPECT_EQ(q.extension, "emf");
    EXPECT_EQ(q.from, p.from);
    EXPECT_EQ(q.placement, 1);
    EXPECT_TRUE(q.filled);
    EXPECT_EQ(q.fillColour, 0x00FFFFu);
    EXPECT_FALSE(q.locked);
}

TEST(XlsxReader, RefusesALegacyBinaryWorkbookAndWhatIsNoPackage) {
    arch::testing::TempFolder dir("xl-reader");
    auto binary = dir.path() / "Spaces List.xlt";
    std::ofstream(binary, std::ios::binary) << std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 rest", 13);
    auto read = xl::readXlsx(binary);
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.error().find(L"template format not supported"), std::wstring::npos);
    auto text = dir.path() / "plain.xlsx";
    std::ofstream(text) << "no zip";
    EXPECT_FALSE(xl::readXlsx(text).ok());
    EXPECT_FALSE(xl::readXlsx(dir.path() / "missing.xlsx").ok());
}

}  // namespace
