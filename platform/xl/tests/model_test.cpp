/*
 * Tests the workbook model directly, with no automation in between: cell names, typed entries,
 * cell storage, outline levels, row positions and formulas. Much of it runs tables of inputs with
 * their expected results. Cell storage and row tops are instead compared with a slow, obvious
 * reference, a std::map of cells and a plain sum of heights, so that a faster implementation may
 * change without changing the answers. Mind the order of coordinates: a CellRef is column then
 * row, while the keys of a walk over cells are row then column.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "xl/CellRef.h"
#include "xl/Formula.h"
#include "xl/ValueEntry.h"
#include "xl/Workbook.h"

namespace {

using xl::CellRef;
using xl::RangeRef;

TEST(CellNames, ReadTheNamesTheRangeMemberTakes) {
    struct Case {
        const wchar_t* name;
        RangeRef range;
    };
    // Ranges are inclusive corners. Dollar signs and letter case do not matter, D5:B2 is put in
    // order as B2:D5, and whole rows or columns are stretched to the sheet's limits of 16384
    // columns and 1048576 rows.
    const Case cases[] = {
        {L"B7", {{2, 7}, {2, 7}}},
        {L"$B$7", {{2, 7}, {2, 7}}},
        {L"aa9", {{27, 9}, {27, 9}}},
        {L"XFD1048576", {{16384, 1048576}, {16384, 1048576}}},
        {L"B14:B24", {{2, 14}, {2, 24}}},
        {L"D5:B2", {{2, 2}, {4, 5}}},
        {L"12:25", {{1, 12}, {16384, 25}}},
        {L"A:E", {{1, 1}, {5, 1048576}}},
    };
    for (const Case& c : cases) {
        auto parsed = xl::parseRange(c.name);
        ASSERT_TRUE(parsed.ok()) << c.name;
        EXPECT_EQ(parsed.value(), c.range) << c.name;
    }
}

TEST(CellNames, RefuseWhatIsNoName) {
    // XFE and row 1048577 are each one past the limit. A lone "B" or "1" is no whole column or row
    // without its colon, the two sides of a colon must be of one kind, and a separator must be
    // followed by another range.
    for (const wchar_t* bad : {L"A0", L"XFE1", L"[3", L"", L"A1048577", L"B", L"1", L"A1:B", L"5:A", L"A1,"})
        EXPECT_FALSE(xl::parseRangeList(bad).ok()) << bad;
}

TEST(CellNames, ListsJoinRangesWithCommaOrSemicolon) {
    // Both separators may be mixed in one list, and the ranges keep their written order.
    auto list = xl::parseRangeList(L"A1;B2,C3:D4");
    ASSERT_TRUE(list.ok());
    ASSERT_EQ(list.value().size(), 3u);
    EXPECT_EQ(xl::rangeName(list.value()[2]), L"C3:D4");
}

TEST(CellNames, ColumnLettersAreBijectiveBase26) {
    // There is no zero digit, so Z is 26 and AA is 27; ZZ is 26 * 26 + 26 = 702, and XFD is 24 *
    // 676 + 6 * 26 + 4 = 16384.
    for (auto [letters, number] : {std::pair{L"A", 1}, {L"Z", 26}, {L"AA", 27}, {L"AZ", 52}, {L"ZZ", 702}, {L"XFD", 16384}}) {
        EXPECT_EQ(xl::columnNumber(letters), number);
        EXPECT_EQ(xl::columnLetters(number), letters);
    }
    // One past the last column gives an empty text rather than XFE.
    EXPECT_EQ(xl::columnLetters(16385), L"");
}

TEST(TypedEntry, FollowsAnEnglishSpreadsheet) {
    using K = xl::Entry::Kind;
    struct Case {
        const wchar_t* typed;
        K kind;
        double number;
        const wchar_t* text;
    };
    // The number column is compared only for numbers and the text column only for texts and
    // formulas; elsewhere they are fillers. Spaces around a number are dropped but kept in a text,
    // and a decimal comma makes "1,5" a text.
    const Case cases[] = {
        {L"25", K::Number, 25, L""},
        {L"1.10", K::Number, 1.1, L""},
        {L" -2.5e3 ", K::Number, -2500, L""},
        {L"50%", K::Number, 0.5, L""},
        {L"'007", K::Text, 0, L"007"},
        {L"1,5", K::Text, 0, L"1,5"},
        {L"0.8 x 20 = ", K::Text, 0, L"0.8 x 20 = "},
        {L"=SUM(B2:B3)", K::Formula, 0, L"=SUM(B2:B3)"},
        {L"", K::Empty, 0, L""},
        {L"true", K::Boolean, 0, L""},
        {L"1.", K::Number, 1, L""},
        {L"e5", K::Text, 0, L"e5"},
    };
    for (const Case& c : cases) {
        xl::Entry e = xl::typedEntry(c.typed);
        EXPECT_EQ(e.kind, c.kind) << c.typed;
        if (c.kind == K::Number) {
            EXPECT_DOUBLE_EQ(e.number, c.number) << c.typed;
        }
        if (c.kind == K::Text || c.kind == K::Formula) {
            EXPECT_EQ(e.text, c.text);
        }
    }
    // The marks an entry leaves besides its value: the apostrophe is gone from the text but
    // remembered, and 50% is stored as 0.5 with a flag.
    EXPECT_TRUE(xl::typedEntry(L"'007").quotePrefix);
    EXPECT_TRUE(xl::typedEntry(L"TRUE").boolean);
    EXPECT_TRUE(xl::typedEntry(L"50%").percent);
}

// The sheet keeps most cells compact and makes them up as cells for a walk; writing them in any
// order, styling them and reaching them as cells must give what a plain map of cells would.
TEST(Cells, AnyOrderOfWritingWalksRowByRowWithEveryValueAndStyle) {
    xl::Worksheet sheet(L"S");
    // Keyed by row and then column, so that iterating the map gives the same order as the sheet's
    // walk.
    std::map<std::pair<int, int>, std::pair<xl::Cell, bool>> expected;  // cell, reached as a cell
    unsigned state = 7;
    // A fixed seed makes each run write the same sequence. The unsigned arithmetic wraps by
    // design, and the lowest 8 bits are dropped because they repeat soonest in such a generator.
    auto next = [&state] { return state = state * 1103515245u + 12345u, (state >> 8) % 40; };
    for (int i = 0; i < 4000; ++i) {
        // Columns 1 to 40 and every third row from 1 to 118 make 1600 places for 4000 writes, so
        // many cells are written, styled and overwritten repeatedly. Braces evaluate left to
        // right, which keeps the sequence the same with any compiler.
        const CellRef at{int(next()) + 1, int(next()) * 3 + 1};
        xl::Cell& want = expected[{at.row, at.column}].first;
        // An entry replaces value, formula and quote mark but leaves the style alone; styling
        // leaves the value alone. Styling an untouched place still creates a cell, as the map does
        // here.
        switch (i % 5) {
        case 0:
            sheet.enter(at, L"text " + std::to_wstring(i));
            want.value = L"text " + std::to_wstring(i), want.formula.clear(), want.quotePrefix = false;
            break;
        case 1:
            sheet.enter(at, std::to_wstring(i) + L".5");
            want.value = i + 0.5, want.formula.clear(), want.quotePrefix = false;
            break;
        case 2:
            sheet.restyle(at, [](xl::CellStyle& st) { st.bold = true, st.fontSize = 12; });
            want.style.bold = true, want.style.fontSize = 12;
            break;
        case 3:
            sheet.enter(at, L"'007");
            want.value = L"007", want.formula.clear(), want.quotePrefix = true;
            break;
        case 4:
            sheet.cellAt(at).style.italic = true;
            want.style.italic = true;
            expected[{at.row, at.column}].second = true;
            break;
        }
    }
    // Must hold before the walk below, which steps through both containers together and would
    // otherwise run past the end of the map.
    ASSERT_EQ(sheet.cells().size(), expected.size());
    auto want = expected.begin();
    for (const auto& [at, cell] : sheet.cells()) {
        ASSERT_EQ(at, want->first);
        EXPECT_EQ(cell.value, want->second.first.value) << at.first << "," << at.second;
        EXPECT_EQ(cell.quotePrefix, want->second.first.quotePrefix);
        EXPECT_EQ(cell.style, want->second.first.style) << at.first << "," << at.second;
        ++want;
    }
    // What a walk hands out stays where it is, unchanged, after the walk moved on: a writer
    // may keep the address of a style or a text to compare it with later cells.
    std::vector<std::pair<const xl::Cell*, xl::Cell>> seen;
    for (const auto& [at, cell] : sheet.cells()) seen.emplace_back(&cell, cell);
    // A second full walk, to disturb any storage that the first one might have lent out.
    for (const auto& [at, cell] : sheet.cells()) (void)cell;
    for (const auto& [kept, copy] : seen) {
        EXPECT_EQ(kept->value, copy.value);
        EXPECT_EQ(kept->style, copy.style);
    }
    const xl::Cell* c = sheet.cell({1, 1});
    EXPECT_EQ(c != nullptr, expected.count({1, 1}) == 1);
    // Column 41 lies just outside the places written; looking a cell up must not create it.
    EXPECT_EQ(sheet.cell({41, 1}), nullptr);
}

TEST(Cells, ReachedAsCellsStayPutAndSheetCopiesAreApart) {
    xl::Worksheet sheet(L"S");
    sheet.enter({2, 7}, L"Area:");
    xl::Cell& held = sheet.cellAt({2, 7});
    // Nearly 3000 further cells make the storage grow while `held` is out, and the reference has
    // to survive that.
    for (int row = 1; row < 3000; ++row) sheet.enter({1, row}, L"row " + std::to_wstring(row));
    held.style.bold = true;
    // Typed through the sheet, yet it must show through `held`. A percent entry sets the number
    // format to 0% and keeps the bold set before.
    sheet.enter({2, 7}, L"50%");
    EXPECT_EQ(&sheet.cellAt({2, 7}), &held);
    EXPECT_EQ(std::get<double>(held.value), 0.5);
    EXPECT_EQ(held.style.numberFormat, L"0%");
    EXPECT_TRUE(held.style.bold);

    const std::wstring longText(5000, L'x');
    sheet.enter({3, 1}, longText);
    sheet.enter({3, 2}, L"=SUM(B7:B8)");
    sheet.enter({3, 3}, L"25%");
    sheet.enter({3, 4}, L"Fl\u00e4che \u20ac 5");  // beyond U+00FF
    sheet.enter({3, 5}, L"Gr\u00f6\u00dfe");
    // The copy is taken with a long text, a formula, a percentage and non-ASCII texts in place;
    // the later change to the original must not reach it.
    xl::Worksheet copy = sheet;
    sheet.enter({3, 1}, L"changed");
    EXPECT_EQ(std::get<std::wstring>(copy.cell({3, 1})->value), longText);
    EXPECT_EQ(copy.cell({3, 2})->formula, L"=SUM(B7:B8)");
    EXPECT_EQ(copy.cell({3, 3})->style.numberFormat, L"0%");
    std::vector<std::wstring> texts;
    for (const auto& [at, cell] : copy.cells())
        if (at.second == 3 && at.first >= 4) texts.push_back(std::get<std::wstring>(cell.value));
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"Fl\u00e4che \u20ac 5", L"Gr\u00f6\u00dfe"}));
    // Retyping B-side content replaces a cell and adds none, so the counts stay equal.
    EXPECT_EQ(copy.cells().size(), sheet.cells().size());
    EXPECT_EQ(std::get<std::wstring>(sheet.cell({3, 1})->value), L"changed");
}

TEST(Outline, GroupsNestToLevelSevenAndNoDeeper) {
    xl::Worksheet sheet(L"S");
    for (int i = 0; i < 7; ++i) ASSERT_TRUE(sheet.groupRows(5, 9));
    EXPECT_TRUE(sheet.groupRows(10, 12));
    EXPECT_FALSE(sheet.groupRows(9, 10));  // row 9 would reach level 8
    EXPECT_EQ(sheet.rowLevel(9), 7);
    EXPECT_EQ(sheet.rowLevel(10), 1);  // the refused group changed nothing
}

// Row tops against the plain sum of the heights above, with heights set out of order, changed
// after a query, and in a copy; the row at a point is the one whose bottom lies below it.
TEST(RowTops, AreTheSumOfTheHeightsAboveAndFindTheirRow) {
    xl::Worksheet sheet(L"S");
    // Reads the original sheet's heights even when a copy is being checked, so that check also
    // proves the heights were copied.
    const auto summed = [&](int row) {
        double top = 0;
        for (int r = 1; r < row; ++r) top += sheet.rowHeight(r);
        return top;
    };
    const auto check = [&](const xl::Worksheet& s, const char* when) {
        for (int row : {1, 2, 3, 4, 5, 9, 10, 11, 40, 41, 20000})
            EXPECT_DOUBLE_EQ(s.rowTop(row), summed(row)) << when << " row " << row;
        // Both sides of a border are tried: at default heights 14.99 is still row 1, while 15.0
        // already belongs to row 2.
        for (const double at : {0.0, 14.99, 15.0, 30.0, 30.5, summed(10), summed(40) - 0.01, 300000.0}) {
            int want = 1;
            double start = 0;
            while (start + s.rowHeight(want) <= at) start += s.rowHeight(want++);
            // Starts at a value no row can have, so a call that leaves it unset fails even for row
            // 1, whose top is 0.
            double top = -1;
            EXPECT_EQ(s.rowAt(at, top), want) << when << " at " << at;
            EXPECT_DOUBLE_EQ(top, start) << when << " at " << at;
        }
    };
    check(sheet, "default heights");
    sheet.setRowHeight(10, 40);
    sheet.setRowHeight(3, 0.5);  // row 4 starts half a point below row 3's top
    sheet.setRowHeight(39, 12.75);
    check(sheet, "set out of order");
    // A row of no height can never be found: its bottom is its top, so the point 15.0 now belongs
    // to row 3.
    sheet.setRowHeight(2, 0);
    sheet.setRowHeight(10, 20);
    check(sheet, "changed after a query");
    const xl::Worksheet copy(sheet);
    check(copy, "copied");
    double top = 0;
    EXPECT_EQ(sheet.rowAt(1e12, top), xl::kMaxRow);  // beyond every row: the last one
}

}  // namespace

namespace {

TEST(Formulas, AreTakenInEnglishSyntaxOrRefused) {
    struct Case {
        const wchar_t* typed;
        const wchar_t* stored;  // nullptr: refused
    };
    // Semicolons between arguments become commas, but not those inside a quoted text, and function
    // names keep their case. Refused are unbalanced brackets, an unknown function, an impossible
    // cell and a formula without its equals sign.
    const Case cases[] = {
        {L"=SUM(B2:B3)", L"=SUM(B2:B3)"},
        {L"=SUM(A1;A2)+sum(B1;B2)", L"=SUM(A1,A2)+sum(B1,B2)"},
        {L"=B5*C5", L"=B5*C5"},
        {L"=IF(A1>1;\"a;b\";2)", L"=IF(A1>1,\"a;b\",2)"},
        {L"=SUM(B2:B3", nullptr},
        {L"=FOO(B2)", nullptr},
        {L"=A0+1", nullptr},
        {L"=SUM(B2:B3))", nullptr},
        {L"SUM(B2)", nullptr},
    };
    for (const Case& c : cases) {
        auto f = xl::normaliseFormula(c.typed);
        if (c.stored) {
            ASSERT_TRUE(f.ok()) << f.error();
            EXPECT_EQ(f.value(), c.stored);
        } else {
            EXPECT_FALSE(f.ok()) << c.typed;
        }
    }
}

TEST(Formulas, EvaluateTheCachedResult) {
    xl::Worksheet s(L"S");
    s.enter({2, 2}, L"12.5");
    s.enter({2, 3}, L"7.5");
    s.enter({3, 3}, L"text");
    EXPECT_EQ(xl::evaluateFormula(s, L"=SUM(B2:B3)"), 20);
    // The text in C3 is passed over, so the maximum is 12.5 and the result 12.5 * 2 - 1 = 24.
    EXPECT_EQ(xl::evaluateFormula(s, L"=MAX(B2:C3)*2-1"), 24);
    EXPECT_EQ(xl::evaluateFormula(s, L"=AVERAGE(B2,B3)"), 10);
    // Only the two numbers count; the text and the empty cells do not.
    EXPECT_EQ(xl::evaluateFormula(s, L"=COUNT(A1:C3)"), 2);
    // Where no number results, the evaluator returns nothing instead of an infinity or an error
    // value.
    EXPECT_EQ(xl::evaluateFormula(s, L"=B2/0"), std::nullopt);
    EXPECT_EQ(xl::evaluateFormula(s, L"=LEN(C3)"), std::nullopt);
}

}  // namespace
