/*
 * Exercises the lookup of environment values and support files, the INI wrappers and the umlaut
 * conversion against a temporary drive C. The fixture clears the remembered lookup directories
 * before and after each test, because they would otherwise carry over from one test to the next.
 * Lookup tests first create files with touch and store values with setEnv, then call the library;
 * the order matters, since a directory found once stays in use until the cache is cleared. The
 * host's own search is steered separately, through an environment variable that SupportFolder sets
 * and restores.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "ZubEnv.h"
#include "ZubEnvDetail.h"
#include "ZubReg.h"
#include "ZubRegTestFolder.h"

namespace {

namespace fs = std::filesystem;

// Points the host's support-file search at a folder for one test.
class SupportFolder {
public:
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // may become invalid once the variable changes.
    explicit SupportFolder(const fs::path& folder) {
        if (const char* old = std::getenv("ARCH_SUPPORT_DIR")) m_old = old;
        setenv("ARCH_SUPPORT_DIR", folder.c_str(), 1);
    }
    // Restores the former state exactly: a variable that was not set before is removed again
    // instead of being left with an empty text.
    ~SupportFolder() {
        if (m_old)
            setenv("ARCH_SUPPORT_DIR", m_old->c_str(), 1);
        else
            unsetenv("ARCH_SUPPORT_DIR");
    }

private:
    // No value means that the variable was not set at all, which is different from a variable set
    // to an empty text.
    std::optional<std::string> m_old;
};

class ZubEnvTest : public ::testing::Test {
protected:
    // Product and priority are reset here because HostSearchFirstForAProductWithPriorityZero
    // changes both and does not put them back itself.
    void SetUp() override {
        zub::detail::forgetLookupDirectories();
        SetPlavexOtherProduct(nullptr);
        SetPriority(1);
    }
    void TearDown() override { zub::detail::forgetLookupDirectories(); }

    // A file below drive C, given in Linux form relative to the drive folder.
    void touch(const fs::path& relative) {
        // An ofstream creates the file but no folders, so the parent folders have to be made
        // first.
        fs::create_directories((folder.driveC() / relative).parent_path());
        std::ofstream(folder.driveC() / relative) << "x";
    }
    static void setEnv(const wchar_t* name, const wchar_t* value) {
        // ASSERT_EQ returns only from this helper. A failed store marks the test as failed, but
        // the calling test goes on with its next statement.
        ASSERT_EQ(SetPlavex14VarToUser(name, value), 1);
    }

    // As a member it is built before SetUp and destroyed after TearDown, so the temporary drive
    // exists while both of them run.
    ZubRegTestFolder folder;
};

// One stored value and what CM_Getenv has to return for it. With mustExist 1 a value naming a
// missing directory becomes an empty text; with 0 it comes back as stored.
struct GetenvCase {
    const char* desc;
    const wchar_t* value;
    int mustExist;
    const wchar_t* expected;
};
const GetenvCase kGetenvCases[] = {
    {"missing directory with the existence test", L"C:\\Fehlt", 1, L""},
    {"missing directory without the test", L"C:\\Fehlt", 0, L"C:\\Fehlt"},
    {"existing directory with the test", L"C:\\Temp", 1, L"C:\\Temp"},
    {"empty value with the test", L"", 1, L""},
};

// Only C:\Temp is created, so C:\Fehlt fails the existence test. The value is stored as PLVXTEMP
// and read as plvxtemp, which also shows that case does not matter in the name. Unknown and null
// names give an empty text, not a null pointer.
TEST_F(ZubEnvTest, GetenvOfPlvxtemp) {
    fs::create_directories(folder.driveC() / "Temp");
    for (const auto& c : kGetenvCases) {
        SCOPED_TRACE(c.desc);
        setEnv(L"PLVXTEMP", c.value);
        EXPECT_STREQ(CM_Getenv(L"plvxtemp", c.mustExist), c.expected);
    }
    EXPECT_STREQ(temp_findfile(), L"") << "the last value was empty";
    setEnv(L"PLVXTEMP", L"C:\\Temp");
    EXPECT_STREQ(temp_findfile(), L"C:\\Temp");
    EXPECT_STREQ(CM_Getenv(L"UNBEKANNT", 0), L"");
    EXPECT_STREQ(CM_Getenv(nullptr, 0), L"");
}

// The limit lies between 259 and 260 characters, as for a buffer of 260 that needs one place for
// the terminating null. A longer text is refused as a whole, not cut, whether or not existence is
// tested.
TEST_F(ZubEnvTest, GetenvRefusesTextsLongerThanItsBuffer) {
    const std::wstring fits(259, L'a');
    const std::wstring tooLong(260, L'b');
    setEnv(L"USER", fits.c_str());
    EXPECT_EQ(std::wstring(CM_Getenv(L"USER", 0)), fits);
    setEnv(L"USER", tooLong.c_str());
    EXPECT_STREQ(CM_Getenv(L"USER", 0), L"");
    EXPECT_STREQ(CM_Getenv(L"USER", 1), L"");
}

// The same file name lies in two subfolders of the product, and the one in Kataloge has to be
// returned. A missing file and an empty name both give an empty text.
TEST_F(ZubEnvTest, FindsFileOnlyInProductSubfolder) {
    touch("Holdrak/Kataloge/moebel.txt");
    touch("Holdrak/Beispiel/moebel.txt");
    setEnv(L"PLAVEX", L"C:\\Holdrak");
    EXPECT_STREQ(plvx_findfile(L"moebel.txt"), L"C:\\Holdrak\\Kataloge\\moebel.txt");
    EXPECT_STREQ(CM_Getenv(L"PLAVEX", 1), L"C:\\Holdrak");
    EXPECT_STREQ(plvx_findfile(L"fehlt.txt"), L"");
    EXPECT_STREQ(plvx_findfile(L""), L"");
}

TEST_F(ZubEnvTest, ProjectDirectoryComesFirstThenItsSiblingFolders) {
    touch("Holdrak/Support/a.dcl");
    touch("Projekte/Haus/a.dcl");
    touch("Projekte/Bib/b.sld");
    setEnv(L"PLAVEX", L"C:\\Holdrak");
    setEnv(L"PLVXPRJ", L"C:\\Projekte\\Haus");
    EXPECT_STREQ(ZUB_FindDcl(L"a.dcl"), L"C:\\Projekte\\Haus\\a.dcl");
    EXPECT_STREQ(ZUB_FindSld(L"b.sld"), L"C:\\Projekte\\Bib\\b.sld");
}

TEST_F(ZubEnvTest, DirectoriesAreCachedOnFirstSuccess) {
    fs::create_directories(folder.driveC() / "Eins");
    fs::create_directories(folder.driveC() / "Zwei");
    setEnv(L"PLVXPRJ", L"C:\\Eins");
    // The file is not found, but the search has resolved PLVXPRJ to C:\Eins and remembered it. The
    // new value set afterwards is therefore ignored, although C:\Zwei exists too.
    EXPECT_STREQ(plvx_findfile(L"x.txt"), L"");
    setEnv(L"PLVXPRJ", L"C:\\Zwei");
    EXPECT_STREQ(CM_Getenv(L"PLVXPRJ", 1), L"C:\\Eins");
}

TEST_F(ZubEnvTest, WithoutDirectoriesOnlyTheHostSearchIsAsked) {
    touch("support/acad.dcl");
    touch("Holdrak/Support/nur.dcl");  // not set as PLAVEX: must not be found
    SupportFolder support(folder.driveC() / "support");
    // SupportFolder hands over a Linux path, yet the result is expected in drive form, as
    // C:\support\acad.dcl.
    EXPECT_STREQ(plvx_findfile(L"acad.dcl"), L"C:\\support\\acad.dcl");
    EXPECT_STREQ(plvx_findfile(L"nur.dcl"), L"");
}

TEST_F(ZubEnvTest, HostSearchFirstForAProductWithPriorityZero) {
    touch("support/a.dcl");
    touch("Holdrak/a.dcl");
    setEnv(L"PLAVEX", L"C:\\Holdrak");
    SupportFolder support(folder.driveC() / "support");
    // With priority 1 and no other product the product folder wins over the host's search. The
    // same file is asked for again after the switch, so only product and priority can explain the
    // new answer.
    EXPECT_STREQ(plvx_findfile(L"a.dcl"), L"C:\\Holdrak\\a.dcl");
    SetPlavexOtherProduct(L"Holdrak Raum");
    SetPriority(0);
    EXPECT_STREQ(plvx_findfile(L"a.dcl"), L"C:\\support\\a.dcl");
}

TEST_F(ZubEnvTest, ArchCfgAndDwtOfTheProject) {
    touch("Projekte/Haus/arch.cfg");
    setEnv(L"PLVXPRJ", L"C:\\Projekte\\Haus");
    // Argument 0 gives an empty text even though arch.cfg exists in the project; only argument 1
    // returns its path.
    EXPECT_STREQ(ZUB_GetArchCfg(0), L"");
    EXPECT_STREQ(ZUB_GetArchCfg(1), L"C:\\Projekte\\Haus\\arch.cfg");
    EXPECT_STREQ(ZUB_GetArchDwg(1), L"") << "no arch.dwt in the project";
}

TEST_F(ZubEnvTest, ProductNameOfTheMachine) {
    // The variable starts with a text to show that a failed query clears it instead of leaving the
    // old content.
    CString name = L"old";
    EXPECT_EQ(GetAcadProductFromLocal(name), 0);
    EXPECT_STREQ(name, L"");
    ASSERT_EQ(SetPlavex14VarToLocal(L"ProductName", L"Holdrak BD"), 1);
    EXPECT_EQ(GetAcadProductFromLocal(name), 1);
    EXPECT_STREQ(name, L"Holdrak BD");
}

// ---- INI files and umlauts -------------------------------------------------------------------

TEST_F(ZubEnvTest, IniTextWithDosUmlautComesBackWithWindowsCode) {
    // "Gr\x81n" in the DOS code page: byte 129 is ü there.
    std::ofstream(folder.driveC() / "farben.ini", std::ios::binary) << "[Farben]\r\nName=Gr\x81n\r\n";
    // The string call returns the number of characters without the terminating null: G, r, ü and n
    // make 4. Byte 129 of the file has to arrive as character 252.
    wchar_t buffer[64] = {};
    EXPECT_EQ(ZUB_GetPrivateProfileString(L"Farben", L"Name", L"", buffer, 64, L"C:\\farben.ini"), 4u);
    EXPECT_EQ(std::wstring(buffer), std::wstring(L"Gr") + wchar_t(252) + L"n");

    wchar_t section[64] = {};
    // Unlike the string call, the section call returns 1 for success and not a length; a missing
    // section gives 0.
    EXPECT_EQ(ZUB_GetPrivateProfileSection(L"Farben", section, 64, L"C:\\farben.ini"), 1);
    EXPECT_EQ(std::wstring(section), std::wstring(L"Name=Gr") + wchar_t(252) + L"n");
    EXPECT_EQ(ZUB_GetPrivateProfileSection(L"Fehlt", section, 64, L"C:\\farben.ini"), 0);
}

TEST_F(ZubEnvTest, IniWrappersRefuseNullFileAndStayInactive) {
    wchar_t buffer[8] = {};
    EXPECT_EQ(ZUB_GetPrivateProfileString(L"a", L"b", L"", buffer, 8, nullptr), 0u);
    EXPECT_EQ(ZUB_GetPrivateProfileSection(L"a", buffer, 8, nullptr), 0);
    EXPECT_EQ(ZUB_WritePrivateProfileString(L"a", L"b", L"c", nullptr), 0);
    EXPECT_EQ(ZUB_WritePrivateProfileSection(L"a", L"b=c\0", nullptr), 0);
    // ZUB_InitIni and ZUB_CloseIni report success, but the active flag stays 0 in between. Reading
    // and writing below work without it.
    EXPECT_EQ(ZUB_InitIni(), 1);
    EXPECT_EQ(ZUB_IsIniActiv(), 0);
    EXPECT_EQ(ZUB_CloseIni(), 1);

    ASSERT_TRUE(ZUB_WritePrivateProfileString(L"Raum", L"Hoehe", L"2.50", L"C:\\raum.ini"));
    EXPECT_EQ(ZUB_GetPrivateProfileString(L"Raum", L"Hoehe", L"", buffer, 8, L"C:\\raum.ini"), 4u);
    EXPECT_STREQ(buffer, L"2.50");
}

struct UmlautCase {
    const char* desc;
    void (*convert)(LPWSTR, int);
    int force;
    // False means that the call has to leave the text exactly as it was.
    bool changes;
};
const UmlautCase kUmlautCases[] = {
    {"DOS to Windows on Windows", UmlauteDosToWin, 0, true},
    {"Windows to DOS on Windows, not forced", UmlauteWinToDos, 0, false},
    {"Windows to DOS on Windows, forced", UmlauteWinToDos, 1, true},
};

TEST_F(ZubEnvTest, UmlautConversions) {
    // The table's expectations hold for this platform value, so the test stops at once if another
    // one is reported.
    ASSERT_EQ(ZUB_IsAcadWinPlatform(), 2);
    // Both texts match position by position, for example 129 with 252 and 225 with 223. The final
    // x has the same code in both and must pass through unchanged.
    const std::wstring dos = {142, 153, 154, 132, 148, 129, 225, L'x'};
    const std::wstring win = {196, 214, 220, 228, 246, 252, 223, L'x'};
    for (const auto& c : kUmlautCases) {
        SCOPED_TRACE(c.desc);
        const bool toWin = c.convert == UmlauteDosToWin;
        std::wstring text = toWin ? dos : win;
        c.convert(text.data(), c.force);
        // The start text follows the direction of the conversion. Forced Windows to DOS starts
        // with win and expects dos; without force it starts with win and expects win again.
        EXPECT_EQ(text, c.changes ? (toWin ? win : dos) : (toWin ? dos : win));
    }
    std::wstring text = dos;
    ZUB_ChangePlatformSymbols(text.data());
    EXPECT_EQ(text, win);
}

}  // namespace
