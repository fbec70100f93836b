// The FM definitions list of the FM-Data page: which editor each cell opens by the field's kind,
// what the drop-downs offer, what an edit stores, the renaming rules and the column sort.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CFmExtensionElement.h"
#include "CFmExtensionList.h"
#include "FmExtDefineListCtrl.h"
#include "QuorvelSpacePrefs.h"
#include "ZubSpacesApp.h"
#include "fm_list_fixture.h"

namespace {

using fmlisttest::add;

using List = CFmExtDefineListCtrl;


// Tests the static functions of the definitions list directly on fields, with no dialog open: the
// editor chosen for a cell, the drop-down texts, storing, renaming and comparing. Fields come from
// semicolon-separated lines through add and live in a list local to each test, so no test sees
// another's fields. The fixture first fills a drawing with the standard entries, which supply the
// attribute tags that the operand columns offer after the fields. choices copies a CStringArray
// into a vector, so that whole answers can be compared at once.
std::vector<std::wstring> choices(const CFmExtensionElement& field, int col) {
    CStringArray texts;
    List::choicesOf(field, col, texts);
    std::vector<std::wstring> out;
    for (INT_PTR i = 0; i < texts.GetSize(); ++i) out.emplace_back(texts[i].GetString());
    return out;
}

using FmDefineList = fmlisttest::FmListDrawing;

TEST_F(FmDefineList, EditorsByKindAndColumn) {
    constexpr auto N = List::kNoEditor, E = List::kEditBox, D = List::kDropDown;
    struct Case {
        // Both numbers matter, since one kind can give different editors. Types 61 and 62 of kind
        // 5 differ only in column 11, and type 206 of kind 7 has an edit box in column 6 where 204
        // has none.
        int ui, type;
        List::eEditor editors[List::kColumns];  // columns 0 to 14
    } cases[] = {
        {4, -1, {N, E, D, D, N, N, N, N, N, E, E, N, N, D, E}},  // Automatic Value
        {6, 50, {N, E, D, D, N, N, N, N, N, E, E, N, E, D, E}},  // Smallest Rectangle
        {1, 0, {N, E, D, D, E, E, E, D, E, E, E, E, N, D, E}},   // Mouse Click
        {2, 2, {N, E, D, D, E, E, E, D, E, E, E, N, E, D, E}},   // Edit Field, floating point
        {5, 61, {N, E, D, D, D, N, N, N, N, E, E, E, N, D, E}},  // From Reference-List
        {5, 62, {N, E, D, D, D, N, N, N, N, E, E, N, N, D, E}},
        {7, 200, {N, E, D, D, D, D, N, N, N, E, E, N, E, D, E}},
        {7, 206, {N, E, D, D, D, E, E, N, N, E, E, N, N, D, E}},
        {7, 204, {N, E, D, D, D, E, N, N, N, E, E, N, N, D, E}},
        {8, 208, {N, E, D, D, E, E, E, D, E, E, E, N, N, D, E}},
    };
    for (const Case& c : cases)
        for (int col = 0; col < List::kColumns; ++col)
            EXPECT_EQ(List::editorOf(col, c.ui, c.type), c.editors[col]) << "kind " << c.ui << " type " << c.type << " column " << col;
}

TEST_F(FmDefineList, OperandsNeverTheFieldNorOneThatDependsOnIt) {
    CFmExtensionList list;
    add(list, L"A;;;2;3;;;;0;;;;;;1;");
    CFmExtensionElement* sum = add(list, L"SUM;;;7;200;A;B;;0;;;;;;1;");
    // The operand is written "sum" in lower case, yet TWICE still counts as depending on SUM, so
    // the search for dependants must ignore letter case.
    add(list, L"TWICE;;;7;200;sum;A;;0;;;;;;1;");
    add(list, L"B;;;2;3;;;;0;;;;;;1;");
    std::vector<std::wstring> offered = choices(*sum, 4);
    CStringArray tags;
    QuorvelSpacePrefs::getCStringArrayMember(QuorvelSpacePrefs::kAttributeTags, tags, db.get());
    // Makes sure that the drawing really supplies tags; with none, the size check below would
    // prove nothing about them.
    ASSERT_GT(tags.GetSize(), 3);
    // Fields come before the tags and in list order: B is second although it was added after
    // TWICE.
    EXPECT_EQ(std::vector<std::wstring>(offered.begin(), offered.begin() + 2), (std::vector<std::wstring>{L"A", L"B"}));
    // Two fields plus one entry per tag: with four tags the size must be six, so SUM or TWICE
    // slipping in further down would show.
    EXPECT_EQ(offered.size(), 2u + static_cast<std::size_t>(tags.GetSize()));
    EXPECT_EQ(choices(*sum, 5), offered);
    EXPECT_EQ(choices(*sum, 3).size(), 8u) << "the calculator's eight operations";
    EXPECT_EQ(choices(*sum, 2).size(), 8u) << "UI kinds 1 to 8";
    // Kind 9 lies outside 1 to 8, so the type column has nothing to offer.
    sum->m_ui = 9;
    EXPECT_TRUE(choices(*sum, 3).empty());
}

TEST_F(FmDefineList, RenamingRefusesNamesInUse) {
    CFmExtensionList list;
    CFmExtensionElement* area = add(list, L"AREA;;;2;3;;;;0;;;;;;1;");
    add(list, L"WIDTH;;;2;3;;;;0;;;;;;1;");
    struct Case {
        const wchar_t* typed;
        int result;
        const wchar_t* name;
    } cases[] = {
        {L"width", 0, L"AREA"},  {L"Area", 1, L"AREA"},   {L"nummer", 0, L"AREA"},
        {L"ZIMMER", 0, L"AREA"}, {L"area2", 2, L"AREA2"},
    };
    // The cases share one field and build on each other: the first four must leave AREA as it is,
    // and only the last renames it. 0 is a refusal, 1 the field's own name in other letter case, 2
    // a new name, stored in capitals.
    for (const Case& c : cases) {
        EXPECT_EQ(List::rename(list, *area, c.typed), c.result) << c.typed;
        EXPECT_STREQ(area->m_name.GetString(), c.name) << c.typed;
    }
    // Read once after all cases, so it shows that the list ends up marked as modified, not which
    // call did it.
    EXPECT_EQ(list.getbIsModified(), 1);
}

TEST_F(FmDefineList, EditsStoreTheirColumns) {
    CFmExtensionList list;
    // The line starts with 2 digits, validation 0 and display 0, so the first value stored in each
    // of these columns is a real change.
    CFmExtensionElement* field = add(list, L"F;;;2;2;;;;0;;;;;2;0;");
    List::storeCell(*field, 12, L"");
    EXPECT_EQ(field->m_nFloating, -1) << "an empty Number of Digits";
    // Leading digits count and the rest is dropped: "3x" gives 3.
    List::storeCell(*field, 12, L"3x");
    EXPECT_EQ(field->m_nFloating, 3);
    List::storeCell(*field, 7, L"!! required !!");
    EXPECT_EQ(field->m_validation, 2);
    // An unknown text sets 0 and does not keep the 2 stored just before.
    List::storeCell(*field, 7, L"anything");
    EXPECT_EQ(field->m_validation, 0);
    List::storeCell(*field, 13, L"ATTRIBUTE");
    EXPECT_EQ(field->m_display, 1);
    EXPECT_STREQ(List::cellText(*field, 13).GetString(), L"Attribute");
    // A new kind also replaces the type, because type 2 belonged to the old kind: kind 2 with type
    // 2 becomes kind 6 with type 50.
    List::storeCell(*field, 2, L"Smallest Rectangle");
    EXPECT_EQ(field->m_ui, 6);
    EXPECT_EQ(field->m_type, 50);
    EXPECT_STREQ(List::cellText(*field, 3).GetString(), L"Minimum Length");
}

TEST_F(FmDefineList, ColumnsCompareAsTextOrNumber) {
    CFmExtensionList list;
    CFmExtensionElement* a = add(list, L"b;x;;2;3;;;;1;;;;;10;1;");
    CFmExtensionElement* b = add(list, L"a;y;;1;3;;;;0;;;;;9;1;");
    EXPECT_EQ(List::compare(*a, *b, 0), 1);
    EXPECT_EQ(List::compare(*a, *b, 1), -1);
    // Kinds compare by number, 2 after 1; their names, Edit Field and Mouse Click, would sort the
    // other way round.
    EXPECT_EQ(List::compare(*a, *b, 2), 1);
    EXPECT_EQ(List::compare(*a, *b, 7), 1);
    EXPECT_EQ(List::compare(*a, *b, 12), 1) << "10 after 9 as numbers";
    EXPECT_EQ(List::compare(*a, *a, 3), 0);
}

}  // namespace
