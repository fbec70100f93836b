/*
 * Checks table elements and the table that holds them without any spreadsheet program. The element
 * tests cover when an element counts as valid, which defaults the style elements have and how Move
 * rewrites names and formula arguments. Further tests cover the conversion between column letters
 * and indexes, and the table's ownership of its elements, which it deletes when it ends.
 */
#include <gtest/gtest.h>

#include "ZubExcelTable.h"

namespace {

TEST(ExcelTableElement, NamesUpToNineteenCharactersAndGivenValuesMakeItValid) {
    const wchar_t* nineteen = L"ABCDEFGHIJKLMNOPQRS";
    const wchar_t* twenty = L"ABCDEFGHIJKLMNOPQRST";
    struct Case {
        const wchar_t* name;
        const wchar_t* value;
        int valid;
        const wchar_t* storedName;
    };
    // An element is valid with a name of 1 to 19 characters and a value that is not null; an empty
    // value is enough. A name that is too long is dropped, not cut.
    const Case cases[] = {
        {nineteen, L"x", 1, nineteen},
        {twenty, L"x", 0, L""},
        {L"B7", L"", 1, L"B7"},
        {L"B7", nullptr, 0, L"B7"},
        {L"", L"x", 0, L""},
        {nullptr, L"x", 0, L""},
    };
    for (const Case& c : cases) {
        ZubCExcelTableElement e(c.name, c.value, eZubExcelValue);
        EXPECT_EQ(e.IsInit(), c.valid) << (c.name ? c.name : L"(null)");
        EXPECT_STREQ(e.GetName(), c.storedName);
    }
    ZubCExcelTableElement e(L"B7", L"text", eZubExcelValue);
    // Null empties the value but does not take back the validity that the constructor found, where
    // the same null would have prevented it.
    e.SetValue(nullptr);
    EXPECT_STREQ(e.GetValue(), L"");
    EXPECT_EQ(e.IsInit(), 1);  // stays valid
    // A name that is too long is refused here and the old one stays, while the constructor leaves
    // it empty.
    e.SetName(twenty);
    EXPECT_STREQ(e.GetName(), L"B7");
}

TEST(ExcelTableElement, StyleElementsWithoutValue) {
    ZubCExcelStElementFont font(L"A1");
    ZubCExcelStElementInterior interior(L"A1:B2");
    // A value given as null makes the border invalid, though it still reports its kind. The font
    // and interior above have the default value "Null" and are valid.
    ZubCExcelStElementBorder border(L"A1:B2", nullptr, 1, eZubExcelBrdAll);
    EXPECT_EQ(font.IsInit(), 1);
    EXPECT_STREQ(font.GetValue(), L"Null");
    EXPECT_TRUE(font.IsStyle() && font.IsFont());
    EXPECT_EQ(interior.IsInit(), 1);
    EXPECT_TRUE(interior.IsInterior());
    EXPECT_EQ(interior.GetColor(), 0xFF0000u);
    EXPECT_EQ(border.IsInit(), 0);
    EXPECT_TRUE(border.IsBorder());
    ZubCExcelStElementBorder plain;
    EXPECT_EQ(plain.GetBorderDirs(), eZubExcelBrdAll);
    EXPECT_EQ(plain.GetOutsidesOnly(), 1);
    ZubCExcelPictureElement picture(L"B5", L"Null");
    EXPECT_TRUE(picture.IsPicture());
    EXPECT_EQ(picture.GetFillColor(), 0xFFFFFFu);
}

TEST(ExcelTableElement, MoveShiftsNamesAndFormulaArguments) {
    struct Case {
        const wchar_t* name;
        const wchar_t* value;
        eZubExcelValues kind;
        int columns, rows;
        const wchar_t* movedName;
        const wchar_t* movedValue;
    };
    // Z9 moved by one column goes from index 25 to 26, which is AA. Each cell in a list or range
    // moves by itself, and one that cannot be read or would leave the sheet stays. Rewriting
    // happens even for a move by 0: b5 becomes B5, and the rows 5:9 become A5:A9. In formulas only
    // plain cells and ranges inside SUM brackets move, so =B5*C5 stays as it is.
    const Case cases[] = {
        {L"Z9", L"x", eZubExcelValue, 1, 0, L"AA9", L"x"},
        {L"AZ3", L"x", eZubExcelValue, 1, 0, L"BA3", L"x"},
        {L"B9", L"x", eZubExcelValue, 0, 1, L"B10", L"x"},
        {L"b5", L"x", eZubExcelValue, 0, 0, L"B5", L"x"},
        {L"B0", L"x", eZubExcelValue, 0, 4, L"B0", L"x"},
        {L"B5:C7", L"x", eZubExcelValue, 1, 2, L"C7:D9", L"x"},
        {L"A1;B2,C3", L"x", eZubExcelValue, 2, 3, L"C4;D5,E6", L"x"},
        {L"5:9", L"", eZubExcelGroup, 0, 0, L"A5:A9", L""},
        {L"B", L"x", eZubExcelValue, 1, 0, L"C", L"x"},
        {L"$B$5", L"x", eZubExcelValue, 1, 1, L"$B$5", L"x"},  // unreadable letters stay
        {L"A5", L"x", eZubExcelValue, -1, 0, L"A5", L"x"},     // no column before A
        {L"B4", L"=SUM(B9:B10)", eZubExcelFormula, 0, 1, L"B5", L"=SUM(B10:B11)"},
        {L"B4", L"=SUM(B9;B99:B100)", eZubExcelFormula, 0, 1, L"B5", L"=SUM(B10;B100:B101)"},
        {L"B4", L"=SUM(A1;A2)+SUM(B1;B2)", eZubExcelFormula, 1, 0, L"C4", L"=SUM(B1;B2)+SUM(C1;C2)"},
        {L"B4", L"=B5*C5", eZubExcelFormula, 1, 1, L"C5", L"=B5*C5"},
        {L"B4", L"=SUM(B5*C5)", eZubExcelFormula, 1, 1, L"C5", L"=SUM(B5*C5)"},
        {L"B4", L"=B5*C5", eZubExcelValue, 1, 1, L"C5", L"=B5*C5"},
        // Names and values short and long together, also when a move makes them longer.
        {L"A1;B2,C3:D4", L"12345678901", eZubExcelValue, 0, 0, L"A1;B2,C3:D4", L"12345678901"},
        {L"A1;B2,C3;D4", L"123456789012", eZubExcelValue, 0, 1000, L"A1001;B1002,C1003;D1004", L"123456789012"},
        {L"B4", L"=SUM(B9)", eZubExcelFormula, 0, 9991, L"B9995", L"=SUM(B10000)"},
        {L"B4", L"=SUM(B9;C9)", eZubExcelFormula, 0, 99990, L"B99994", L"=SUM(B99999;C99999)"},
    };
    for (const Case& c : cases) {
        ZubCExcelTableElement e(c.name, c.value, c.kind);
        e.Move(c.columns, c.rows);
        EXPECT_STREQ(e.GetName(), c.movedName) << c.name;
        EXPECT_STREQ(e.GetValue(), c.movedValue) << c.value;
    }
}

TEST(ExcelTableElement, ColumnLettersAreBijectiveBase26) {
    // Letters count from 1 to 26 with no zero digit, and the index is one less: AA is 26 + 1 - 1 =
    // 26, ZZ is 26 * 26 + 26 - 1 = 701.
    for (auto [letters, index] : {std::pair{L"A", 0}, {L"Z", 25}, {L"AA", 26}, {L"AZ", 51}, {L"BA", 52}, {L"ZZ", 701}, {L"AAA", 702}}) {
        EXPECT_EQ(ZubColumnIndex(letters), index) << letters;
        EXPECT_EQ(ZubColumnLetters(index), CString(letters));
    }
    // Empty letters give 0, the index of A, so a caller must test for them separately; too many
    // letters or a digit give -1.
    EXPECT_EQ(ZubColumnIndex(L""), 0);
    EXPECT_EQ(ZubColumnIndex(L"ABCDEFGHIJ"), -1);
    EXPECT_EQ(ZubColumnIndex(L"A1"), -1);
}

// Counts the elements destroyed.
int destroyed = 0;
struct Counted : ZubCExcelTableElement {
    using ZubCExcelTableElement::ZubCExcelTableElement;
    // Counts because the base destructor is virtual, so the table's delete through a base pointer
    // reaches it.
    ~Counted() override { ++destroyed; }
};

TEST(ExcelTable, OwnsItsElementsAndKeepsAGivenSheetName) {
    destroyed = 0;
    {
        ZubCExcelTable table;
        EXPECT_EQ(table.AddValue(nullptr), 0);
        EXPECT_EQ(table.AddValue(new Counted(L"A1", L"x", eZubExcelValue)), 1);
        EXPECT_EQ(table.AddValue(new Counted(L"A2", nullptr, eZubExcelValue)), 1);  // no check here
        EXPECT_EQ(table.m_ListValues.GetCount(), 2);
        table.SetTableName(L"Rooms");
        // Neither an empty nor a null name replaces the one already given.
        table.SetTableName(L"");
        table.SetTableName(nullptr);
        EXPECT_STREQ(table.GetTableName(), L"Rooms");
    }
    // Both elements went with the table, the invalid one included.
    EXPECT_EQ(destroyed, 2);
}

}  // namespace
