/*
 * Checks writeXlsx and readXlsx by building workbooks in memory, writing them into a temporary
 * folder and comparing what comes back. There are two ways back: readXlsx gives cells, styles and
 * pictures to set against the workbook still in memory, while readBack has openpyxl print lines of
 * facts that lineOf and countOf find by prefix, so a mistake the writer and reader share can still
 * show. writeXlsx returns nullopt on success and an error text otherwise, so a test checks that
 * before it reads the file. Cell references are column first and count from 1, whereas the keys of
 * cells() are row first, which is why loops over them swap the two.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "arch_fixtures.h"
#include "win/text.h"
#include "xl/Xlsx.h"
#include "xlsx_readback.h"

namespace {

using xl::testing::countOf;
using xl::testing::lineOf;

// Copies by the string's length, so zero bytes inside survive if the string was built with one.
// The shared pointer lets several pictures hold the same content.
std::shared_ptr<const std::vector<uint8_t>> bytes(const std::string& s) {
    return std::make_shared<const std::vector<uint8_t>>(s.begin(), s.end());
}


TEST(XlsxWriter, WritesValuesStylesOutlineAndWidths) {
    arch::testing::TempFolder dir("xl-writer");
    xl::Workbook book(L"Book1");
    xl::Worksheet& s = book.addSheet(L"Räume");
    // enter takes text as a user types it: "12.5" becomes a number, "TRUE" a boolean, "50%" the
    // number 0.5 with format 0%, and a leading apostrophe keeps 007 as text with its zeros.
    s.enter({1, 1}, L"Room");
    s.enter({2, 2}, L"12.5");
    s.enter({1, 3}, L"'007");
    s.enter({2, 3}, L"TRUE");
    s.enter({3, 3}, L"50%");
    // Formula and result are separate fields, so the test sets both.
    s.cellAt({2, 4}).formula = L"=SUM(B2:B3)";
    s.cellAt({2, 4}).value = 12.5;
    xl::CellStyle& a1 = s.cellAt({1, 1}).style;
    a1.bold = true;
    a1.fontSize = 12;
    // C5, B5 and D4 get a style but no value; the checks below expect them in the file all the
    // same.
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
    // Lines are matched by prefix, so this pins the value and font and leaves the rest of the line
    // open. The font name is not set above, so Calibri is the default.
    EXPECT_NE(lineOf(lines, "cell Räume!A1 str 'Room' font=Calibri,12.0,1,0"), "");
    EXPECT_NE(lineOf(lines, "cell Räume!B2 float 12.5"), "");
    EXPECT_NE(lineOf(lines, "cell Räume!A3 str '007'"), "");
    EXPECT_NE(lineOf(lines, "cell Räume!B3 bool True"), "");
    EXPECT_NE(lineOf(lines, "cell Räume!C3 float 0.5").find("format=0%"), std::string::npos);
    EXPECT_NE(lineOf(lines, "cell Räume!B4 str '=SUM(B2:B3)'"), "");
    EXPECT_NE(lineOf(lines, "cell Räume!C5").find("border=none,none,double,none"), std::string::npos);
    EXPECT_NE(lineOf(lines, "cell Räume!B5").find("locked=0"), std::string::npos);
    // openpyxl gives colours as alpha, red, green, blue, so 0xFF0000 in 0x00BBGGRR order comes
    // back reversed behind an opaque alpha as FF0000FF.
    EXPECT_NE(lineOf(lines, "cell Räume!D4").find("fill=FF0000FF"), std::string::npos);
    // Both ends of the group count: rows 5 and 9 have level 1, and row 10 has no line at all.
    for (int r = 5; r <= 9; ++r) EXPECT_EQ(lineOf(lines, "level Räume!" + std::to_string(r)), "level Räume!" + std::to_string(r) + " 1");
    EXPECT_EQ(lineOf(lines, "level Räume!10"), "");
    // The file's width includes cell padding. At 7 pixels a digit and 5 of padding, 20 characters
    // take 145 pixels; 145 / 7 is 20.714, and cut to a multiple of 1/256 that is 20.7109.
    EXPECT_EQ(lineOf(lines, "width Räume!B"), "width Räume!B 20.7109");
}

TEST(XlsxWriter, StoresEachDistinctEmfOnceAndNoPng) {
    arch::testing::TempFolder dir("xl-writer");
    xl::Workbook book(L"Book1");
    xl::Worksheet& s = book.addSheet(L"Sheet1");
    // The explicit length is needed because the content has zero bytes, at which a string built
    // from the bare literal would stop.
    auto first = bytes(std::string("\x01\0\0\0 first emf", 15));
    auto second = bytes(std::string("\x01\0\0\0 second emf", 16));
    // The first and third pictures share one buffer, so three pictures must give two media parts.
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
    // Two media in all, and both are among these two names, so the numbering has no gap and there
    // is no room for a picture of another kind.
    EXPECT_EQ(countOf(lines, "media xl/media/image1.emf") + countOf(lines, "media xl/media/image2.emf"), 2);
    EXPECT_EQ(lineOf(lines, "media").find(".png"), std::string::npos);
}

TEST(XlsxWriter, KeepsEveryCharacterOfTextsAndSheetNames) {
    arch::testing::TempFolder dir("xl-writer");
    xl::Workbook book(L"Book1");
    book.addSheet(L"Q&A <\"1\"> _x0041_");
    book.addSheet(L"Empty");
    // Taken once both sheets exist, so adding the second cannot have moved what the reference
    // points to.
    xl::Worksheet& s = book.sheets()[0];
    // Each text meets a rule of XML or of the format. Control characters are not allowed in XML
    // 1.0 and are stored as escapes such as _x0001_, so a typed _x0041_ must be escaped itself or
    // it reads back as "A". A parser turns a bare CR LF into LF, and spaces at the ends need to be
    // marked as kept.
    const std::wstring texts[] = {
        L"a & b < c > d",
        L"\"q\" 'a' ]]>",
        L"control \x01\x08\x0B\x1F end",
        L"_x0041_ stays _x005F_ as typed",  // would read as escapes
        L" padded ",
        L"   ",  // white space only
        L"cr\r\nlf\ttab",
        L"R\u00e4ume \u20ac \U0001D11E",
    };
    int row = 1;
    // Set directly rather than through enter, which would interpret the text as typed input.
    for (const std::wstring& text : texts) s.cellAt({1, row++}).value = text;
    s.cellAt({2, 1}).formula = L"=A1&\"<_x0041_>\"";
    // The text result of a formula carries markup and a control character too, so it needs the
    // same care as a plain text.
    s.cellAt({2, 1}).value = std::wstring(L"a & b < c > d<\x01>");
    s.enter({3, 1}, L"'007");
    xl::Cell& blank = book.sheets()[1].cellAt({1, 1});  // an empty text is an empty cell
    blank.value = std::wstring();
    // The style gives the otherwise empty cell something to keep, so it must be in the file
    // although its value reads back as none.
    blank.style.bold = true;
    auto file = dir.path() / "texts.xlsx";
    ASSERT_EQ(xl::writeXlsx(book, file), std::nullopt);

    auto read = xl::readXlsx(file);
    ASSERT_TRUE(read.ok()) << win::toUtf8(read.error());
    const xl::Worksheet& t = read.value().sheets()[0];
    EXPECT_EQ(t.name(), s.name());
    for (auto& [at, cell] : s.cells()) {
        // The key is row then column, the reference column then row.
        const xl::Cell* c = t.cell({at.second, at.first});
        ASSERT_NE(c, nullptr) << at.first << "," << at.second;
        EXPECT_EQ(c->value, cell.value) << at.first << "," << at.second;
        EXPECT_EQ(c->formula, cell.formula);
        EXPECT_EQ(c->quotePrefix, cell.quotePrefix) << at.first << "," << at.second;
    }
    const xl::Cell* empty = read.value().sheets()[1].cell({1, 1});
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(empty->value));
    EXPECT_TRUE(empty->style.bold);

    auto lines = xl::testing::readBack(file);
    const std::string sheet = "Q&A <\"1\"> _x0041_";
    EXPECT_EQ(lineOf(lines, "sheet "), "sheet " + sheet);
    // The space after the closing quote belongs to the match and shows that the text ends there.
    EXPECT_NE(lineOf(lines, "cell " + sheet + "!A1 str 'a & b < c > d' "), "");
    EXPECT_NE(lineOf(lines, "cell " + sheet + "!A6 str '   ' "), "");
    EXPECT_NE(lineOf(lines, "cell " + sheet + "!A5 str ' padded ' "), "");
    EXPECT_NE(lineOf(lines, "cell " + sheet + "!C1 str '007' ").find("quote=1"), std::string::npos);
    // A2 contains apostrophes but was not entered with a leading one, so the quote mark must stay
    // off.
    EXPECT_NE(lineOf(lines, "cell " + sheet + "!A2 ").find("quote=0"), std::string::npos);
}

TEST(XlsxWriter, NumbersReadBackExactly) {
    arch::testing::TempFolder dir("xl-writer");
    xl::Workbook book(L"Book1");
    xl::Worksheet& s = book.addSheet(L"Sheet1");
    // The values sit at the edges of what a double holds: 0.1 + 0.2 needs 17 significant digits,
    // 5e-324 is the smallest positive double, the 1.79e308 entry the largest, and 9007199254740991
    // is 2^53 - 1.
    const struct {
        double value;
        const char* python;  // how openpyxl gives it back
    } numbers[] = {
        {0.1 + 0.2, "0.30000000000000004"}, {1.0 / 3, "0.3333333333333333"}, {25, "25"},
        {-12.5, "-12.5"},  {1e300, "1e+300"}, {-1.5e-300, "-1.5e-300"}, {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"}, {123456789012.345, "123456789012.345"},
        {1e21, "1e+21"}, {0.000001, "1e-06"}, {9007199254740991, "9007199254740991"},
    };
    int row = 1;
    for (const auto& n : numbers) s.cellAt({1, row++}).value = n.value;
    s.cellAt({2, 1}).formula = L"=A1";
    s.cellAt({2, 1}).value = 0.1 + 0.2;
    s.cellAt({3, 1}).value = 1.0 / 0.0;  // no such number in the file: shown as an error
    // With a formula the cell keeps it, and openpyxl shows the formula instead of the error.
    s.cellAt({3, 2}).formula = L"=1/0";
    s.cellAt({3, 2}).value = -1.0 / 0.0;
    s.setRowHeight(0, 20);  // rows no sheet has are left out
    s.setRowLevel(-1, 1);
    auto file = dir.path() / "numbers.xlsx";
    ASSERT_EQ(xl::writeXlsx(book, file), std::nullopt);

    auto read = xl::readXlsx(file);
    ASSERT_TRUE(read.ok());
    const xl::Worksheet& t = read.value().sheets()[0];
    row = 1;
    for (const auto& n : numbers) {
        const xl::Cell* c = t.cell({1, row++});
        ASSERT_NE(c, nullptr);
        // Compared without tolerance: the number must come back as the very same double.
        EXPECT_EQ(c->value, (std::variant<std::monostate, double, bool, std::wstring>(n.value))) << n.python;
    }
    ASSERT_NE(t.cell({2, 1}), nullptr);
    EXPECT_EQ(std::get<double>(t.cell({2, 1})->value), 0.1 + 0.2);

    auto lines = xl::testing::readBack(file);
    row = 1;
    for (const auto& n : numbers) {
        std::string expected = "cell Sheet1!A" + std::to_string(row++) + " ";
        // openpyxl gives an int when the number is written without point or exponent, so "25" is
        // an int and "1e+21" a float. The space added after the number below keeps 25 from
        // matching a longer one.
        expected += std::string(n.python).find_first_of(".e") == std::string::npos ? "int " : "float ";
        EXPECT_NE(lineOf(lines, expected + n.python + " "), "") << expected << n.python;
    }
    EXPECT_NE(lineOf(lines, "cell Sheet1!C1 str '#NUM!' "), "");
    EXPECT_NE(lineOf(lines, "cell Sheet1!C2 str '=1/0' "), "");
}

TEST(XlsxWriter, PicturesOfSeveralSheetsKeepTheirAnchorsMediaAndLooks) {
    arch::testing::TempFolder dir("xl-writer");
    xl::Workbook book(L"Book1");
    auto emf = bytes(std::string("\x01\0\0\0 emf", 8));
    auto png = bytes("\x89PNG not really");
    // The offsets 2, 3, 30 and 4 all differ, so a swap of two of them would show in the
    // comparison.
    auto picture = [](std::shared_ptr<const std::vector<uint8_t>> content, const char* extension, xl::CellRef from,
                      xl::CellRef to) {
        xl::Picture p;
        p.bytes = std::move(content);
        p.extension = extension;
        p.from = from;
        p.to = to;
        p.fromX = 2;
        p.fromY = 3;
        p.toX = 30;
        p.toY = 4;
        return p;
    };
    xl::Worksheet& first = book.addSheet(L"First");
    first.pictures().push_back(picture(emf, "emf", {2, 14}, {2, 24}));
    first.pictures()[0].placement = 2;
    first.pictures()[0].locked = false;
    book.addSheet(L"Plain").enter({1, 1}, L"no pictures");
    xl::Worksheet& third = book.addSheet(L"Third");
    third.setColumnWidth(1, 20);
    third.setRowHeight(2, 30);
    third.pictures().push_back(picture(png, "png", {3, 5}, {4, 9}));
    third.pictures().push_back(picture(emf, "emf", {1, 1}, {2, 3}));
    third.pictures()[1].filled = true;
    third.pictures()[1].fillColour = 0x00FFFF;
    third.pictures()[1].placement = 1;
    third.pictures().push_back(picture(nullptr, "emf", {1, 1}, {1, 1}));  // no bytes: left out
    third.pictures().push_back(picture(bytes("jpeg"), "jp&g", {5, 5}, {6, 6}));  // a part name of letters
    third.select({3, 5});
    book.setActiveSheet(2);
    auto file = dir.path() / "pictures.xlsx";
    ASSERT_EQ(xl::writeXlsx(book, file), std::nullopt);

    auto read = xl::readXlsx(file);
    ASSERT_TRUE(read.ok());
    const auto& sheets = read.value().sheets();
    ASSERT_EQ(sheets.size(), 3u);
    EXPECT_EQ(read.value().activeSheet(), 2);
    EXPECT_TRUE(sheets[1].pictures().empty());
    for (int index : {0, 2}) {
        const auto& written = book.sheets()[size_t(index)].pictures();
        const auto& back = sheets[size_t(index)].pictures();
        // The third sheet was given four pictures; the one without bytes is left out, so three
        // come back.
        ASSERT_EQ(back.size(), index == 0 ? 1u : 3u);
        // Stops after two because the dropped picture shifts the rest: the third one read is the
        // fourth one written, and its extension has changed.
        for (size_t i = 0; i < 2 && i < back.size(); ++i) {
            const xl::Picture &p = written[i], &q = back[i];
            EXPECT_EQ(*q.bytes, *p.bytes);
            EXPECT_EQ(q.extension, p.extension);
            EXPECT_EQ(q.from, p.from);
            EXPECT_EQ(q.to, p.to);
            EXPECT_EQ(std::tuple(q.fromX, q.fromY, q.toX, q.toY), std::tuple(p.fromX, p.fromY, p.toX, p.toY));
            // A picture that is not filled keeps no fill colour and reads back as white, whatever
            // the field held when written.
            EXPECT_EQ(std::tuple(q.placement, q.filled, q.fillColour, q.locked),
                      std::tuple(p.placement, p.filled, p.filled ? p.fillColour : 0xFFFFFFu, p.locked));
        }
    }

    auto lines = xl::testing::readBack(file);
    // Four pictures with bytes make three media, because the EMF on the first and third sheets is
    // stored once for the whole workbook.
    EXPECT_EQ(countOf(lines, "media "), 3);
    // The ampersand is dropped from "jp&g", and the number is 3 because the EMF and the PNG came
    // first.
    EXPECT_EQ(countOf(lines, "media xl/media/image3.jpg"), 1);
    // Anchors in the file count from 0, so {2, 14} becomes 1,13. Offsets are in EMU, 9525 to a
    // pixel: 2 and 3 pixels give 19050 and 28575, 30 and 4 give 285750 and 38100. Placement 2
    // comes out as oneCell, and placement 1 below as twoCell.
    EXPECT_EQ(lineOf(lines, "picture xl/drawings/drawing1.xml"),
              "picture xl/drawings/drawing1.xml 1,13+19050,28575 1,23+285750,38100 oneCell xl/media/image1.emf");
    // The third sheet has the second drawing because the sheet between has no pictures and gets
    // none.
    EXPECT_EQ(countOf(lines, "picture xl/drawings/drawing2.xml"), 3);
    EXPECT_EQ(lineOf(lines, "picture xl/drawings/drawing2.xml 0,0"),
              "picture xl/drawings/drawing2.xml 0,0+19050,28575 1,2+285750,38100 twoCell xl/media/image1.emf");
    EXPECT_NE(lineOf(lines, "picture xl/drawings/drawing2.xml 2,4").find("xl/media/image2.png"), std::string::npos);
    EXPECT_EQ(lineOf(lines, "active"), "active Third");
    EXPECT_EQ(lineOf(lines, "selection Third!"), "selection Third!C5");
}

TEST(XlsxWriter, RefusesWhatNoSpreadsheetHoldsAndKeepsTheEarlierFile) {
    arch::testing::TempFolder dir("xl-writer");
    auto file = dir.path() / "kept.xlsx";
    xl::Workbook good(L"Book1");
    good.addSheet(L"Rooms").enter({1, 1}, L"kept");
    ASSERT_EQ(xl::writeXlsx(good, file), std::nullopt);
    const auto before = std::filesystem::file_size(file);
    // One fault per row, the other fields being valid, so a refusal cannot come from elsewhere.
    // The long name has 33 characters.
    const struct {
        std::wstring first, second;
        xl::CellRef cell;
    } cases[] = {
        {L"Rooms", L"ROOMS", {1, 1}},            // one name twice, case aside
        {L"a/b", L"Other", {1, 1}},              // a character a sheet name cannot hold
        {L"", L"Other", {1, 1}},                 // no name
        {L"'quoted'", L"Other", {1, 1}},         // apostrophes around it
        {L"This name is longer than 31 chars", L"Other", {1, 1}},
        {L"Rooms", L"Other", {1, 0}},            // a cell above the first row
        {L"Rooms", L"Other", {xl::kMaxColumn + 1, 1}},
    };
    for (const auto& c : cases) {
        xl::Workbook bad(L"Book1");
        bad.addSheet(c.first);
        // cellAt takes the position as it is; the range is judged when the workbook is written.
        bad.addSheet(c.second).cellAt(c.cell).value = 1.0;
        // Aims at the file already there, so a refused write has the chance to spoil it.
        auto error = xl::writeXlsx(bad, file);
        ASSERT_TRUE(error.has_value()) << win::toUtf8(c.first);
        EXPECT_NE(error->find(L"cannot write"), std::wstring::npos);
    }
    xl::Workbook picture(L"Book1");
    xl::Picture outside;
    outside.bytes = bytes("emf");
    outside.extension = "emf";
    // Columns count from 1, so column 0 lies outside the sheet.
    outside.from = {0, 1};
    picture.addSheet(L"Rooms").pictures().push_back(outside);
    EXPECT_TRUE(xl::writeXlsx(picture, file).has_value());
    // The same size is a first sign that the file was left alone; reading "kept" back from it
    // confirms the content.
    EXPECT_EQ(std::filesystem::file_size(file), before);
    auto read = xl::readXlsx(file);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value().sheets()[0].cell({1, 1})->value, (std::variant<std::monostate, double, bool, std::wstring>(L"kept")));
    // The {} is the end iterator, so this counts the folder's entries; a temporary file left by a
    // refused write would make it more than one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);  // nothing left beside it
}

TEST(XlsxWriter, LargeSheetReadsBackWhole) {
    arch::testing::TempFolder dir("xl-writer");
    xl::Workbook book(L"Book1");
    xl::Worksheet& s = book.addSheet(L"Area calculation");
    // Enough cells for a sheet part of several MiB (deflated in slices), texts repeated and new.
    for (int row = 1; row <= 30000; ++row) {
        // Column B gives 30000 different texts, column C just two that repeat: "Area:" on
        // multiples of 3 and "Type:" elsewhere.
        s.cellAt({2, row}).value = L"Room " + std::to_wstring(row);
        s.cellAt({3, row}).value = std::wstring(row % 3 ? L"Type:" : L"Area:");
        s.cellAt({6, row}).value = row * 0.25;
        s.cellAt({6, row}).style.bold = row % 7 == 0;
        // Three sizes, with and without bold, make six distinct styles shared among 30000 cells.
        s.cellAt({6, row}).style.fontSize = 10 + row % 3;
        // Row 50 groups rows 30 to 50, row 100 groups 80 to 100, so the groups never touch.
        if (row % 50 == 0) s.groupRows(row - 20, row);
    }
    auto file = dir.path() / "large.xlsx";
    ASSERT_EQ(xl::writeXlsx(book, file), std::nullopt);
    auto read = xl::readXlsx(file);
    ASSERT_TRUE(read.ok());
    const xl::Worksheet& t = read.value().sheets()[0];
    // Must hold before the loop, which steps through both maps side by side and would otherwise
    // run past the shorter one. Comparing the keys then shows that no cell moved.
    ASSERT_EQ(t.cells().size(), s.cells().size());
    auto back = t.cells().begin();
    for (auto& [at, cell] : s.cells()) {
        ASSERT_EQ(back->first, at);
        EXPECT_EQ(back->second.value, cell.value);
        EXPECT_EQ(back->second.style, cell.style);
        ++back;
    }
    EXPECT_EQ(t.rowLevels(), s.rowLevels());
}

TEST(XlsxWriter, ReportsAFolderItCannotWriteIn) {
    arch::testing::TempFolder dir("xl-writer");
    xl::Workbook book(L"Book1");
    book.addSheet(L"Sheet1");
    // The parent folder does not exist; the writer is expected to return an error rather than
    // create it.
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
    // Lies inside the group above, so rows 6 and 7 are grouped twice and the levels compared below
    // are not all the same.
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
    // The padding is about 5 / 7 = 0.71 of a character, which the tolerance of 1 covers.
    EXPECT_NEAR(t.columnWidth(3), 12.5, 1);  // the file keeps the width with the cell padding
    EXPECT_EQ(t.rowHeight(2), 30);
    ASSERT_EQ(t.pictures().size(), 1u);
    const xl::Picture& q = t.pictures()[0];
    EXPECT_EQ(*q.bytes, *p.bytes);
    EXPECT_EQ(q.extension, "emf");
    EXPECT_EQ(q.from, p.from);
    EXPECT_EQ(q.placement, 1);
    EXPECT_TRUE(q.filled);
    // Filled, so the colour must survive; an unfilled picture would read back as white.
    EXPECT_EQ(q.fillColour, 0x00FFFFu);
    EXPECT_FALSE(q.locked);
}

// Three inputs that must end in an error, not a crash: an old binary workbook, a text file named
// .xlsx and a path with no file.
TEST(XlsxReader, RefusesALegacyBinaryWorkbookAndWhatIsNoPackage) {
    arch::testing::TempFolder dir("xl-reader");
    auto binary = dir.path() / "Spaces List.xlt";
    // These eight bytes are the signature of the OLE compound file that holds old binary
    // workbooks. The extension is the .xlt accepted in the test above, so the content has to
    // decide.
    std::ofstream(binary, std::ios::binary) << std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 rest", 13);
    auto read = xl::readXlsx(binary);
    ASSERT_FALSE(read.ok());
    // This case must name its reason, so that a user learns the format is the problem; for the two
    // below any error will do.
    EXPECT_NE(read.error().find(L"template format not supported"), std::wstring::npos);
    auto text = dir.path() / "plain.xlsx";
    std::ofstream(text) << "no zip";
    EXPECT_FALSE(xl::readXlsx(text).ok());
    EXPECT_FALSE(xl::readXlsx(dir.path() / "missing.xlsx").ok());
}

}  // namespace
