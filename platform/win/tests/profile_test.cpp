/*
 * Runs the private profile (INI) calls on real files in a temporary folder mapped to drive X:, and
 * the code page 1252 conversion on its own. The fixture writes the same INI file afresh before
 * each test, so a test may alter it freely. Reading tests compare returned counts and buffers,
 * including the closing zeros, while writing tests compare the bytes of the file afterwards. Drive
 * mappings lie outside the fixture object, so TearDown has to set them again for the tests that
 * follow.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "arch_fixtures.h"
#include "win/codepage.h"
#include "win/paths.h"
#include "winbase.h"

namespace {

namespace fs = std::filesystem;

// An INI file in code page 1252, with mixed line ends, a comment, a duplicate section and a
// line that is no entry.
const std::string kFixture =
    "; settings of the user interface\r\n"
    "[Settings]\r\n"
    "  Product = vT  \r\n"
    "Quoted=\"  spaced  \"\r\n"
    "Empty=\r\n"
    "Umlaut=Gr\xFC\xDF" "e \x81\n"
    "Number=0x1F\r\n"
    "Negative=-5\r\n"
    "no entry here\r\n"
    "\r\n"
    "[second]\n"
    "a=1\r\n"
    "[SETTINGS]\r\n"
    "Product=not the first\r\n";

class Profile : public ::testing::Test {
protected:
    void SetUp() override {
        win::paths::setDrive(L'X', root_.path().string());
        write("Settings.ini", kFixture);
    }
    // Runs before root_ is destroyed, so no drive still points into the folder when it goes. C: is
    // mapped by BareFileNameIsInTheWindowsFolder alone, but is set here for every test.
    void TearDown() override {
        win::paths::setDrive(L'X', "");
        win::paths::setDrive(L'C', "");
    }

    void write(const std::string& name, const std::string& bytes) {
        // Binary mode keeps the mixed \r\n and \n of the fixture as they are. The temporary stream
        // closes at the end of the statement, so the file is complete before the next profile
        // call.
        std::ofstream(root_.path() / name, std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) {
        std::ifstream in(root_.path() / name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    const arch::testing::TempFolder root_{"profile-test"};
};

TEST_F(Profile, GetPrivateProfileStringReturnsWhatWindowsReturns) {
    using namespace std::string_literals;
    struct Case {
        const char* desc;
        const wchar_t* section;
        const wchar_t* key;
        const wchar_t* fallback;
        DWORD size;
        std::wstring text;  // the buffer up to the returned count, plus what ends it
        DWORD result;
    };
    // A list counts each name with its zero, but not the extra zero that ends the list: "Settings"
    // and "second" give 9 + 7 = 16. The six key names give 8 + 7 + 6 + 7 + 7 + 9 = 44. A cut
    // single value leaves room for one zero (size 5 returns 4), a cut list for two (size 12
    // returns 10). The s suffix keeps the zeros inside the literals.
    const Case cases[] = {
        {"value without the blanks around it", L"settings", L"PRODUCT", L"d", 64, L"vT\0"s, 2},
        {"quotes around a value are removed", L"Settings", L"Quoted", L"d", 64, L"  spaced  \0"s, 10},
        {"an empty value is not the default", L"Settings", L"Empty", L"d", 64, L"\0"s, 0},
        {"code page 1252, byte 0x81 kept as U+0081", L"Settings", L"Umlaut", L"d", 64, L"Grüße \u0081\0"s, 7},
        {"missing key: default without trailing blanks", L"Settings", L"Missing", L"dflt  ", 64, L"dflt\0"s, 4},
        {"missing section, null default", L"Nowhere", L"Product", nullptr, 64, L"\0"s, 0},
        {"a line without = is no key", L"Settings", L"no entry here", L"d", 64, L"d\0"s, 1},
        {"value cut to size - 1", L"Settings", L"Quoted", L"d", 5, L"  sp\0"s, 4},
        {"all section names, first spelling", nullptr, nullptr, L"d", 64, L"Settings\0second\0\0"s, 16},
        {"section names cut to size - 2", nullptr, nullptr, L"d", 12, L"Settings\0s\0\0"s, 10},
        {"key names of the first such section", L"SETTINGS", nullptr, L"d", 64,
         L"Product\0Quoted\0Empty\0Umlaut\0Number\0Negative\0\0"s, 44},
        {"keys of a missing section", L"Nowhere", nullptr, L"d", 64, L"\0\0"s, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        wchar_t buf[64];
        // Filled with a visible character so that a zero found later was written by the call and
        // not left over in the buffer.
        std::fill(std::begin(buf), std::end(buf), L'#');
        DWORD n = GetPrivateProfileStringW(c.section, c.key, c.fallback, buf, c.size, L"X:\\settings.INI");
        EXPECT_EQ(n, c.result);
        EXPECT_EQ(std::wstring(buf, c.text.size()), c.text);
    }

    wchar_t buf[16];
    // A file that does not exist acts like a missing key: the default is copied and its length
    // returned.
    EXPECT_EQ(GetPrivateProfileStringW(L"Settings", L"Product", L"vT", buf, 16, L"X:\\missing.ini"), 2u);
    EXPECT_STREQ(buf, L"vT");
}

TEST_F(Profile, SectionsAndNumbers) {
    using namespace std::string_literals;
    wchar_t buf[64];
    // The count of 4 is "a=1" plus its own zero; the fifth character compared is the zero that
    // ends the list.
    EXPECT_EQ(GetPrivateProfileSectionW(L"SECOND", buf, 64, L"X:\\Settings.ini"), 4u);
    EXPECT_EQ(std::wstring(buf, 5), L"a=1\0\0"s);
    // Size 10 leaves 8 characters before the two zeros. The entry has lost its leading blanks but
    // still has the one before the equals sign.
    EXPECT_EQ(GetPrivateProfileSectionW(L"Settings", buf, 10, L"X:\\Settings.ini"), 8u);
    EXPECT_EQ(std::wstring(buf, 10), L"Product \0\0"s);

    struct Case {
        const wchar_t* key;
        UINT result;
    };
    // 0x1F is read as hexadecimal, and -5 comes back wrapped into the unsigned result. A key whose
    // text is no number gives 0; the default 7 is for a missing key.
    const Case cases[] = {{L"Number", 31}, {L"Negative", static_cast<UINT>(-5)}, {L"Product", 0}, {L"Missing", 7}};
    for (const auto& c : cases)
        EXPECT_EQ(GetPrivateProfileIntW(L"Settings", c.key, 7, L"X:\\Settings.ini"), c.result);
}

TEST_F(Profile, WritingKeepsTheRestOfTheFile) {
    const wchar_t* file = L"X:\\Settings.ini";
    EXPECT_TRUE(WritePrivateProfileStringW(L"settings", L"PRODUCT", L"Größe", file));  // keeps "Product"
    EXPECT_TRUE(WritePrivateProfileStringW(L"Settings", L"New", L"1", file));          // before the blank line
    // A null value deletes the entry; on the next line a null key deletes the whole section with
    // its entries.
    EXPECT_TRUE(WritePrivateProfileStringW(L"Settings", L"Empty", nullptr, file));
    EXPECT_TRUE(WritePrivateProfileStringW(L"second", nullptr, nullptr, file));
    EXPECT_TRUE(WritePrivateProfileStringW(L"Added", L"k", L"v", file));
    EXPECT_TRUE(WritePrivateProfileStringW(L"Nowhere", L"k", nullptr, file));  // nothing to delete
    // The rewritten file ends every line with \r\n, also the Umlaut line that had a bare \n. The
    // second [SETTINGS] section stays untouched, and the failed deletion has not added a [Nowhere]
    // section.
    EXPECT_EQ(read("Settings.ini"),
              "; settings of the user interface\r\n"
              "[Settings]\r\n"
              "Product=Gr\xF6\xDF" "e\r\n"
              "Quoted=\"  spaced  \"\r\n"
              "Umlaut=Gr\xFC\xDF" "e \x81\r\n"
              "Number=0x1F\r\n"
              "Negative=-5\r\n"
              "no entry here\r\n"
              "New=1\r\n"
              "\r\n"
              "[SETTINGS]\r\n"
              "Product=not the first\r\n"
              "[Added]\r\n"
              "k=v\r\n");

    // The literal's own terminator supplies the second zero that ends the list. The section is
    // replaced, not merged, so k is gone afterwards while y can be read.
    EXPECT_TRUE(WritePrivateProfileSectionW(L"Added", L"x=1\0y=2\0", file));
    EXPECT_TRUE(WritePrivateProfileStringW(L"Settings", L"Product", L"vT", L"X:\\New.ini"));
    EXPECT_EQ(read("New.ini"), "[Settings]\r\nProduct=vT\r\n");
    wchar_t buf[16];
    EXPECT_EQ(GetPrivateProfileStringW(L"Added", L"y", L"", buf, 16, file), 1u);
    EXPECT_STREQ(buf, L"2");
    EXPECT_EQ(GetPrivateProfileStringW(L"Added", L"k", L"", buf, 16, file), 0u);

    // A missing file is created, as New.ini was, but a missing folder is not.
    EXPECT_FALSE(WritePrivateProfileStringW(L"S", L"k", L"v", L"X:\\Missing\\a.ini"));
    EXPECT_FALSE(fs::exists(root_.path() / "Missing"));
}

TEST_F(Profile, BareFileNameIsInTheWindowsFolder) {
    win::paths::setDrive(L'C', root_.path().string());
    // The folder has to exist first, because writing a profile does not create folders.
    fs::create_directories(root_.path() / "Windows");
    EXPECT_TRUE(WritePrivateProfileStringW(L"Settings", L"Version", L"R16.1", L"DorvanUi.ini"));
    EXPECT_EQ(read("Windows/DorvanUi.ini"), "[Settings]\r\nVersion=R16.1\r\n");
}

// Bytes that code page 1252 leaves unassigned, such as 0x81, must map to the code point of the
// same number, or the way back would lose them. A character outside the code page becomes a single
// question mark.
TEST(CodePage1252, EveryByteRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    std::wstring wide = win::fromCp1252(all);
    EXPECT_EQ(wide[0x80], L'€');
    EXPECT_EQ(wide[0x81], L'\u0081');
    EXPECT_EQ(wide[0x84], L'„');
    EXPECT_EQ(wide[0xFC], L'ü');
    EXPECT_EQ(win::toCp1252(wide), all);
    EXPECT_EQ(win::toCp1252(L"a\u4E2Db"), "a?b");
}

}  // namespace
