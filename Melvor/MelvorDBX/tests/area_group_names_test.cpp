// Translation of area-group names by the table file area_group_names.txt.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "AreaGroupNames.h"
#include "AcDbDictionary.h"
#include "ZubDrawingLanguage.h"
#include "ZubPlvxDict.h"
#include "arch_fixtures.h"
#include "arch_working_drawing.h"

namespace {

namespace fs = std::filesystem;

const fs::path& namesFolder() {
    static const arch::testing::TempFolder folder{"melvor-area-names-test"};
    return folder.path();
}

// Writes the text as UTF-16 little-endian, with a byte-order mark unless told otherwise.
std::wstring tableFile(const std::string& fileName, const std::u16string& text, bool mark = true) {
    const fs::path path = namesFolder() / fileName;
    std::ofstream out(path, std::ios::binary);
    const std::u16string all = (mark ? u"\uFEFF" : u"") + text;
    for (char16_t unit : all) out.put(static_cast<char>(unit & 0xFF)).put(static_cast<char>(unit >> 8));
    return path.wstring();
}

CStringArray& linesOf(const std::u16string& text, CStringArray& lines, bool mark = true) {
    EXPECT_TRUE(readAreaGroupNames(tableFile("table.txt", text, mark).c_str(), lines));
    return lines;
}

constexpr int kEnglish = 0, kGerman = 1, kFrench = 2;

const std::u16string kTable = u"Name\tRAUMART_deu\tRAUMART_enu\r\nKueche\tKueche\tKitchen\r\n"
                              u"B\u00FCro\tB\u00FCro\tOffice\r\nLager\tLager\t\r\n\r\nFlur\tFlur\tHall\r\n";

TEST(AreaGroupNames, LinesAreEscapedTrimmedAndEndAtTheFirstEmptyOne) {
    CStringArray lines;
    linesOf(kTable, lines);
    ASSERT_EQ(lines.GetSize(), 4);
    EXPECT_EQ(std::wstring(lines[0].GetString()), L"Name;RAUMART_deu;RAUMART_enu");
    EXPECT_EQ(std::wstring(lines[2].GetString()), L"B\\U+00FCro;B\\U+00FCro;Office");
    CStringArray unmarked;
    linesOf(u"XName\tRAUMART_enu\r\n", unmarked, false);
    EXPECT_EQ(std::wstring(unmarked[0].GetString()), L"Name;RAUMART_enu");
    EXPECT_FALSE(readAreaGroupNames((namesFolder() / "missing.txt").wstring().c_str(), unmarked));
}

TEST(AreaGroupNames, TranslatesByTheCurrentLanguageColumn) {
    CStringArray lines;
    linesOf(kTable, lines);
    struct Case {
        int current, base;
        const wchar_t* name;
        bool result;
        const wchar_t* translated;
    };
    const Case cases[] = {
        {kEnglish, kGerman, L"Kueche", true, L"Kitchen"},
        {kGerman, kGerman, L"Kueche", true, L"Kueche"},
        {kEnglish, kGerman, L"B\\U+00FCro", true, L"Office"},
        {kEnglish, kGerman, L"B\u00FCro", true, L"B\u00FCro"},  // the unescaped name matches no row
        {kEnglish, kGerman, L"kueche", true, L"kueche"},        // names compare with case
        {kEnglish, kGerman, L"Lager", true, L""},
        {kEnglish, kGerman, L"Flur", true, L"Flur"},            // behind the empty line
        {kFrench, kGerman, L"Kueche", false, L"Kueche"},
        {11, kGerman, L"Kueche", false, L"Kueche"},
    };
    for (const Case& c : cases) {
        CString translated = L"stale";
        EXPECT_EQ(translateByTable(lines, c.current, c.base, c.name, translated), c.result) << c.current << c.name;
        EXPECT_EQ(std::wstring(translated.GetString()), c.translated) << c.current << c.name;
    }
}

TEST(AreaGroupNames, ShortTablesAndOpenHeaders) {
    CStringArray headerOnly;
    linesOf(u"Name\tRAUMART_enu\r\n", headerOnly);
    CString translated;
    EXPECT_FALSE(translateByTable(headerOnly, kEnglish, kGerman, L"Kueche", translated));
    // A header ending with a separator: the empty field after it ends the search.
    CStringArray open;
    linesOf(u"Name\tRAUMART_deu\t\r\nKueche\tKueche\r\n", open);
    EXPECT_FALSE(translateByTable(open, kEnglish, kGerman, L"Kueche", translated));
    EXPECT_EQ(std::wstring(translated.GetString()), L"Kueche");
}

class AreaGroupNamesModule : public arch::testing::WorkingDrawing {};

// The module's table: not found means false and a new search at the next call; a drawing made
// in German and switched to English translates.
TEST_F(AreaGroupNamesModule, FoundByTheHostSearchAndUsedForTheDrawingLanguage) {
    ::setenv("ARCH_SUPPORT_DIR", namesFolder().string().c_str(), 1);
    fs::remove(namesFolder() / "area_group_names.txt");
    CString translated;
    EXPECT_FALSE(translateAreaGroupName(L"Kueche", translated));
    tableFile("area_group_names.txt", kTable);
    // A drawing made in German: its language settings come from a German host.
    AcDbDictionary* languages = getPlvxDict(L"ARCH_LONG_TEXT", AcDb::kForWrite, db.get());
    ASSERT_NE(languages, nullptr);
    languages->close();
    ZubReadLanguageSettings(db.get(), 0x0407);
    setCurLang(kEnglish, db.get());
    int base = -1;
    ASSERT_EQ(getCurLangIndex(base, db.get()), kEnglish);
    ASSERT_EQ(base, kGerman);
    EXPECT_TRUE(translateAreaGroupName(L"Kueche", translated));
    EXPECT_EQ(std::wstring(translated.GetString()), L"Kitchen");
}

}  // namespace
