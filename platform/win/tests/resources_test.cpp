/*
 * Checks how strings, dialogs, menus and resource handles are looked up in a loaded module, and
 * how the resource compiler reports errors and resolves id names. The first group of tests loads a
 * small resource module for each test and queries it through the Windows calls and the win::res
 * functions. The second group writes a resource text into a temporary folder, runs the compiler as
 * a separate process, and reads its exit code, messages and generated source back. The expected
 * values mirror the test module's resource file, so the two must change together.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "arch_fixtures.h"
#include "errhandlingapi.h"
#include "libloaderapi.h"
#include "winresource.h"
#include "winuser.h"

#include "res/ArchResTest.h"

namespace {

namespace fs = std::filesystem;

// Holds one reference to the test module for the length of a test. A test that frees the module
// itself must set module_ to null, or TearDown would release it a second time.
class Resources : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is set before the load because the module is named without a path.
        win::setModuleFolder(arch::testing::moduleFolder().string());
        module_ = LoadLibraryW(L"ArchResTest.Dll");
        ASSERT_NE(module_, nullptr);
    }
    void TearDown() override {
        // GoogleTest runs TearDown even after a failed ASSERT in SetUp, so the handle can be null
        // here.
        if (module_) FreeLibrary(module_);
    }
    HMODULE module_ = nullptr;
};

// One string lookup and its expected text. The expected length is taken from the text itself, so a
// row needs no separate count.
struct StringCase {
    const char* desc;
    UINT id;
    const wchar_t* text;  // null: missing
};

// The escape row shows both ways an escape ends: \x41 stops at the equals sign and gives A, while
// the last one stops after four digits, leaving the b as a letter of its own. The empty string and
// the unknown id share the null text because a caller gets the same answer for both.
const StringCase kStringCases[] = {
    {"plain", IDS_HELLO, L"Hello"},
    {"escapes; a \\x escape ends after four digits",
     IDS_ESCAPES, L"Tab\there\nquote \" backslash \\ x41=A, umlaut \u00e4, four digits \u00e4b"},
    {"adjacent texts joined", IDS_JOINED, L"first, second"},
    {"UTF-8 in the file", 7, L"\u00dcn\u00efc\u00f6d\u00e9 from UTF-8"},
    {"only in the second string table", IDS_GERMAN_ONLY, L"Nur deutsch"},
    {"an empty string counts as missing", 8, nullptr},
    {"missing id", 4711, nullptr},
};

TEST_F(Resources, LoadStringById) {
    for (const auto& c : kStringCases) {
        SCOPED_TRACE(c.desc);
        // The buffer starts with other text so that the check for an empty string proves the
        // failed call wrote a terminator.
        wchar_t buffer[128] = L"garbage";
        int n = LoadStringW(module_, c.id, buffer, 128);
        if (!c.text) {
            EXPECT_EQ(n, 0);
            EXPECT_STREQ(buffer, L"");
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
            continue;
        }
        EXPECT_EQ(n, static_cast<int>(std::wcslen(c.text)));
        EXPECT_STREQ(buffer, c.text);
    }
}

// The size argument decides the behaviour: it counts the terminator, so 3 leaves room for two
// characters and 1 for none. Size 0 asks for a pointer to the stored text in place of a copy.
TEST_F(Resources, LoadStringTruncatesOrHandsOutThePointer) {
    wchar_t small[3];
    EXPECT_EQ(LoadStringW(module_, IDS_HELLO, small, 3), 2);
    EXPECT_STREQ(small, L"He");
    wchar_t one[1] = {L'x'};
    EXPECT_EQ(LoadStringW(module_, IDS_HELLO, one, 1), 0);
    EXPECT_EQ(one[0], L'\0');

    const wchar_t* direct = nullptr;
    // With size 0 the buffer argument is really the address of a pointer, hence the cast. The
    // result is the full length: "first, " has 7 characters and "second" has 6, together 13.
    EXPECT_EQ(LoadStringW(module_, IDS_JOINED, reinterpret_cast<LPWSTR>(&direct), 0), 13);
    ASSERT_NE(direct, nullptr);
    // The string is built from pointer and length, so this check does not depend on a terminator
    // after the text.
    EXPECT_EQ(std::wstring(direct, 13), L"first, second");
    // A null buffer with a size other than 0 has nowhere to put the text or the pointer, and the
    // result is 0.
    EXPECT_EQ(LoadStringW(module_, IDS_HELLO, nullptr, 10), 0);
}

// A language id holds the sublanguage above the lowest ten bits, so MAKELANGID(9, 1) is 0x0409 and
// MAKELANGID(7, 1) is 0x0407. Id 1001 stands in both tables and must come from the first, while an
// id missing there is still found in the second.
TEST_F(Resources, FirstStringTableWinsAndKnowsItsLanguage) {
    auto hello = win::res::findString(module_, IDS_HELLO);  // also "Hallo" in the German table
    ASSERT_TRUE(hello);
    EXPECT_EQ(hello->text, L"Hello");
    EXPECT_EQ(hello->language, MAKELANGID(9, 1));
    auto german = win::res::findString(module_, IDS_GERMAN_ONLY);
    ASSERT_TRUE(german);
    EXPECT_EQ(german->language, MAKELANGID(7, 1));
}

// A null module means the running program. Id 1001 exists in both the program and the test module
// with different texts, and ids 1003 and 501 exist in just one of them, so a lookup that strayed
// into another module's table would show up here.
TEST_F(Resources, EachModuleSeesOnlyItsOwnTable) {
    wchar_t buffer[64];
    // The program's own table (built into this test program).
    EXPECT_EQ(LoadStringW(nullptr, 501, buffer, 64), 16);
    EXPECT_STREQ(buffer, L"from the program");
    EXPECT_EQ(LoadStringW(nullptr, IDS_HELLO, buffer, 64), 14);
    EXPECT_STREQ(buffer, L"program's 1001");
    EXPECT_EQ(LoadStringW(nullptr, IDS_JOINED, buffer, 64), 0);
    EXPECT_EQ(LoadStringW(module_, 501, buffer, 64), 0);
    // A module without resources, and a platform library the program links.
    HMODULE plain = LoadLibraryW(L"ArchTestModule.Dll");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(win::res::moduleResources(plain), nullptr);
    EXPECT_EQ(LoadStringW(plain, 501, buffer, 64), 0);
    FreeLibrary(plain);
    // The library is already loaded, so its handle is fetched without taking a reference and needs
    // no FreeLibrary.
    EXPECT_EQ(win::res::moduleResources(GetModuleHandleW(L"libplatwin.so")), nullptr);
}

// Loading the same module again yields the same handle and adds a reference. Two calls of
// FreeLibrary are therefore needed before the module is gone, one for the load here and one for
// the load in SetUp.
TEST_F(Resources, FreedModuleHasNoResources) {
    HMODULE again = LoadLibraryW(L"ArchResTest.Dll");
    ASSERT_EQ(again, module_);
    FreeLibrary(again);
    FreeLibrary(module_);
    HMODULE gone = module_;
    // Cleared so that TearDown does not free the module again; the old handle value lives on in
    // "gone" just for the lookup below.
    module_ = nullptr;
    wchar_t buffer[16];
    EXPECT_EQ(LoadStringW(gone, IDS_HELLO, buffer, 16), 0);
}

TEST_F(Resources, DialogTemplateById) {
    const win::res::DialogTemplate* d = win::res::findDialog(module_, IDD_LANGUAGE);
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->caption, L"Language");
    EXPECT_EQ(d->cx, 186);
    EXPECT_EQ(d->cy, 95);
    EXPECT_EQ(d->style, static_cast<DWORD>(DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU));  // default
    EXPECT_EQ(d->pointSize, 9);
    EXPECT_STREQ(d->typeface, L"Segoe UI");
    // An ASSERT, since the controls are indexed up to 4 below and a shorter array would be read
    // past its end.
    ASSERT_EQ(d->controlCount, 5u);

    const auto& radio = d->controls[0];
    EXPECT_EQ(radio.id, IDC_LANG_FIRST);
    EXPECT_STREQ(radio.className, L"Button");
    EXPECT_STREQ(radio.text, L"&German");
    EXPECT_EQ(radio.style, static_cast<DWORD>(WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
    EXPECT_EQ(d->controls[2].id, IDOK);
    EXPECT_EQ(d->controls[2].x, 129);
    const auto& icon = d->controls[3];
    // Control ids may be -1, the value the resource compiler gives to IDC_STATIC; dialog and menu
    // ids start at 1.
    EXPECT_EQ(icon.id, -1);
    EXPECT_EQ(icon.style, static_cast<DWORD>(WS_CHILD | SS_ICON));  // NOT WS_VISIBLE
    const auto& list = d->controls[4];
    EXPECT_STREQ(list.className, L"SysListView32");
    EXPECT_EQ(list.style, static_cast<DWORD>(WS_CHILD | WS_VISIBLE | WS_BORDER | 1));
    EXPECT_EQ(list.exStyle, static_cast<DWORD>(WS_EX_CLIENTEDGE));

    // Dialog 130 covers the opposite defaults: its own style replaces the default set completely,
    // so WS_SYSMENU and DS_MODALFRAME are absent, while the typeface falls back to the default. A
    // dialog without controls is still found.
    const win::res::DialogTemplate* empty = win::res::findDialog(module_, 130);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->style, static_cast<DWORD>(WS_POPUP | WS_CAPTION));
    EXPECT_EQ(empty->controlCount, 0u);
    EXPECT_STREQ(empty->typeface, L"MS Shell Dlg");
    EXPECT_EQ(win::res::findDialog(module_, 131), nullptr);
}

// Walks the tree level by level, asserting the item count before each level is indexed. A popup
// carries MF_POPUP beside its own flags, so the checked submenu has MF_POPUP and MF_CHECKED
// together.
TEST_F(Resources, MenuById) {
    const win::res::MenuResource* m = win::res::findMenu(module_, IDR_TREE_MENU);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->itemCount, 1u);
    const auto& popup = m->items[0];
    EXPECT_STREQ(popup.text, L"&Tree");
    EXPECT_EQ(popup.flags, static_cast<UINT>(MF_POPUP));
    ASSERT_EQ(popup.itemCount, 4u);
    EXPECT_EQ(popup.items[0].id, 2001u);
    EXPECT_EQ(popup.items[1].flags, static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(popup.items[2].flags, static_cast<UINT>(MF_SEPARATOR));
    const auto& more = popup.items[3];
    EXPECT_EQ(more.flags, static_cast<UINT>(MF_POPUP | MF_CHECKED));
    ASSERT_EQ(more.itemCount, 1u);
    EXPECT_EQ(more.items[0].id, 40003u);
    EXPECT_EQ(more.items[0].flags, static_cast<UINT>(MF_CHECKED | MF_DISABLED));
    EXPECT_EQ(win::res::findMenu(module_, 302), nullptr);
}

// A resource handle is the address of the record itself, which is why it can be compared with what
// findDialog and findMenu return. The text "#301" is the Windows spelling of the numeric id 301.
TEST_F(Resources, FindResourceLeadsToTheRecords) {
    HRSRC r = FindResourceW(module_, MAKEINTRESOURCEW(IDD_LANGUAGE), RT_DIALOG);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(LockResource(LoadResource(module_, r)), win::res::findDialog(module_, IDD_LANGUAGE));
    EXPECT_EQ(FindResourceW(module_, L"#301", RT_MENU), reinterpret_cast<HRSRC>(const_cast<win::res::MenuResource*>(
                                                             win::res::findMenu(module_, IDR_TREE_MENU))));
    EXPECT_EQ(FindResourceW(module_, MAKEINTRESOURCEW(999), RT_DIALOG), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_EQ(FindResourceW(module_, L"LANGUAGE", RT_DIALOG), nullptr);
    // Strings are not reachable through FindResourceW. The error differs from that of a missing
    // id: here the type is unknown, above it was the name.
    EXPECT_EQ(FindResourceW(module_, MAKEINTRESOURCEW(1), RT_STRING), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
}

// ---- The resource compiler's errors --------------------------------------------------------

class ResourceCompiler : public ::testing::Test {
protected:
    // Runs the compiler on `text`; returns its exit code and leaves its messages in `messages`.
    int compile(const std::string& text, std::string& messages) {
        // The unnamed stream is destroyed at the end of this statement, which closes the file
        // before the compiler reads it.
        std::ofstream(dir_.path() / "in.res.txt") << text;
        // The folder is shared by the runs of one test, so an output left by an earlier run would
        // otherwise be mistaken for one of this run.
        fs::remove(dir_.path() / "out.cpp");
        std::string cmd = "\"" + (arch::testing::programFolder().parent_path() / "tools" / "rescomp").string() + "\" \"" + dir_.file("in.res.txt") + "\" \"" +
                          dir_.file("out.cpp") + "\" 2> \"" + dir_.file("err.txt") + "\"";
        int status = std::system(cmd.c_str());
        std::ifstream err(dir_.path() / "err.txt");
        std::stringstream s;
        s << err.rdbuf();
        messages = s.str();
        // The value from std::system is a wait status, not an exit code. If the compiler was ended
        // by a signal the result is -1, which matches neither of the codes the tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    const arch::testing::TempFolder dir_{"archres"};
};

struct CompilerCase {
    const char* desc;
    const char* text;
    const char* message;  // expected in the error output, with the line
};

const CompilerCase kCompilerCases[] = {
    {"unknown escape", "STRINGTABLE\n 1 \"a\\q\"\nEND\n", ":2: error: unknown escape \\q"},
    {"\\x without digits", "STRINGTABLE\n 1 \"\\xg\"\nEND\n", ":2: error: \\x without hex digits"},
    {"open quote", "STRINGTABLE\n 1 \"abc\nEND\n", ":2: error: text without its closing quote"},
    {"duplicate string id", "STRINGTABLE\n 1 \"a\"\n 0x1 \"b\"\nEND\n", ":3: error: string 1 is defined twice"},
    {"same id in two blocks of one language", "STRINGTABLE\n 1 \"a\"\nEND\nSTRINGTABLE\n 1 \"b\"\nEND\n",
     ":5: error: string 1 is defined twice"},
    {"string id out of range", "STRINGTABLE\n 65536 \"a\"\nEND\n", ":2: error: string id 65536 is outside"},
    {"unknown id name", "STRINGTABLE\n IDS_NOPE \"a\"\nEND\n", ":2: error: unknown id name IDS_NOPE"},
    {"block not closed", "MENU 3\n POPUP \"a\"\n  ITEM 1 \"x\"\n END\n", ":4: error: END missing"},
    {"stray END", "END\n", ":1: error: END without an open block"},
    {"short dialog line", "DIALOG 5 \"x\" 1 2 3\n", ":1: error: expected DIALOG"},
    {"duplicate dialog", "DIALOG 5 \"x\" 1 2 3 4\nEND\nDIALOG 5 \"y\" 1 2 3 4\nEND\n",
     ":3: error: dialog 5 is defined twice"},
    {"unknown class", "DIALOG 5 \"x\" 1 2 3 4\n CONTROL 1 WIDGET \"\" 1 2 3 4\nEND\n", ":2: error: unknown control class"},
    {"dangling bar", "DIALOG 5 \"x\" 1 2 3 4\n CONTROL 1 BUTTON \"\" 1 2 3 4 WS_GROUP |\nEND\n",
     ":2: error: incomplete style"},
    {"unknown statement", "ACCELERATORS 5\n", ":1: error: unknown statement ACCELERATORS"},
    {"missing bitmap file", "BITMAP 5 \"x.bmp\"\n", ":1: error: cannot read"},
    {"a bitmap file that is none", "BITMAP 5 \"in.res.txt\"\n", ":1: error: in.res.txt is no bitmap file"},
    {"unknown menu flag", "MENU 3\n ITEM 1 \"x\" BOLD\nEND\n", ":2: error: unknown menu flag"},
};

// Exit code 1 stands for an error in the input, as opposed to 2 for a wrong command line. The
// output must be absent too, so that a build cannot go on with a half-made source.
TEST_F(ResourceCompiler, ReportsErrorsWithTheirLine) {
    for (const auto& c : kCompilerCases) {
        SCOPED_TRACE(c.desc);
        std::string messages;
        EXPECT_EQ(compile(c.text, messages), 1);
        EXPECT_NE(messages.find(c.message), std::string::npos) << messages;
        EXPECT_FALSE(fs::exists(dir_.path() / "out.cpp"));
    }
}

TEST_F(ResourceCompiler, TakesIdsFromAnIncludedHeader) {
    // Covers the spellings a header may use: a blank after the number sign, and a value in
    // parentheses, where 0x81 is 129. The last define has no number and must be passed over
    // without an error.
    std::ofstream(dir_.path() / "ids.h") << "#pragma once\n#define IDS_A 17\n# define IDD_B (0x81)\n#define NOT_AN_ID foo\n";
    std::string messages;
    ASSERT_EQ(compile("#include \"ids.h\"\nSTRINGTABLE\n IDS_A \"a\"\nEND\nDIALOG IDD_B \"b\" 0 0 1 1\nEND\n", messages), 0)
        << messages;
    std::ifstream out(dir_.path() / "out.cpp");
    std::stringstream s;
    s << out.rdbuf();
    // The fields are the id, the text and its length. In the dialog row below, 0x0000 is the
    // neutral language used when no LANGUAGE line was given.
    EXPECT_NE(s.str().find("{17, L\"a\", 1}"), std::string::npos);
    EXPECT_NE(s.str().find("{129, 0x0000, L\"b\""), std::string::npos);
    EXPECT_NE(s.str().find("ids.h\""), std::string::npos);  // the header is included for style names
}

}  // namespace
