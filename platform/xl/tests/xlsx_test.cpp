#include <gtest/gtest.h>

#include <fstream>

#include "arch_fixtures.h"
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
