// Folder making, file lists and project files.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DorvanUI.h"
#include "ZUB_CPrctsCurrFile.h"
#include "ZUB_CProjectFile.h"
#include "ZubFilelist.h"
#include "ZubWinDrives.h"
#include "DorvanUIResources.h"
#include "dorvanui_fixture.h"
#include "fileapi.h"
#include "win/paths.h"
#include "win/text.h"
#include "win/ui_driver.h"
#include "winlegacy.h"

namespace {

using namespace dorvanuitest;

// The names are copied, so the result stays valid after FilelistClose has freed the entries.
std::vector<std::wstring> names(const FilelistEntry* list) {
    std::vector<std::wstring> out;
    for (; list != nullptr; list = list->next) out.emplace_back(list->name);
    return out;
}

// Searches from the newest record backwards and passes over other kinds, so a message box is found
// even when something else was recorded after it.
std::wstring lastMessage() {
    for (auto it = win::ui::transcript().rbegin(); it != win::ui::transcript().rend(); ++it)
        if (it->kind == "msgbox") return it->text;
    return L"";
}

// The classes under test are linked into this program: their texts come from the English
// library loaded for this copy of the language switch.
class FilesTest : public DorvanUITest {
protected:
    void SetUp() override {
        DorvanUITest::SetUp();
        BuildLanguageTable(dorvanUI());
        ASSERT_EQ(LoadOwnLanguageLibrary(9), 1);
    }
};

TEST_F(FilesTest, MakeDirMakesEveryLevelAndTurnsSlashesIntoBackslashes) {
    // The path must be a writable array because ZUB_MakeDir changes it in place: "C:/mk/a/b" comes
    // back with backslashes.
    wchar_t path[] = L"C:/mk/a/b";
    wchar_t before[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, before);
    EXPECT_EQ(ZUB_MakeDir(path, 1), 1);
    EXPECT_STREQ(path, L"C:\\mk\\a\\b");
    EXPECT_TRUE(fs::is_directory(onDriveC("mk/a/b")));
    wchar_t after[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, after);
    EXPECT_STREQ(after, before) << "the keep flag keeps the current folder";

    wchar_t existing[] = L"C:\\mk\\a";
    EXPECT_EQ(ZUB_MakeDir(existing, 1), 1);
    wchar_t deeper[] = L"C:\\mk\\c\\d";
    // With the flag at 0 the new folder becomes the current one. That setting belongs to the whole
    // process, so the old folder is put back at the end of the test.
    EXPECT_EQ(ZUB_MakeDir(deeper, 0), 1);
    GetCurrentDirectoryW(MAX_PATH, after);
    EXPECT_EQ(_wcsicmp(after, L"C:\\mk\\c\\d"), 0) << win::toUtf8(after);
    SetCurrentDirectoryW(before);
}

// The drive is checked before any folder is made, and the message names the root "Q:\", not the
// full path. A null path gives 0 as well.
TEST_F(FilesTest, MakeDirOnAMissingDriveNamesItsRootAndMakesNothing) {
    wchar_t path[] = L"Q:\\a\\b";
    EXPECT_EQ(ZUB_MakeDir(path, 1), 0);
    EXPECT_EQ(lastMessage(), L"Das Laufwerk \"Q:\\\" konnte nicht erreicht werden!");
    wchar_t* none = nullptr;
    EXPECT_EQ(ZUB_MakeDir(none, 1), 0);
}

TEST_F(FilesTest, FolderListsHaveTheRootMarkerBelowARootAndTheOtherDrivesLast) {
    fs::create_directories(onDriveC("list/Beta"));
    fs::create_directories(onDriveC("list/alpha"));
    writeFile(onDriveC("list/file.txt"), "x");
    const fs::path d = tempFolder() / "drive-d";
    fs::create_directories(d);
    // The second drive exists only for this test. It has to be taken away again at the end, or
    // later folder lists in the same process would show it too.
    win::paths::setDrive(L'D', d.string());

    FilelistEntry* list = nullptr;
    ASSERT_EQ(FilelistOpen(&list, L"C:\\list\\*.*", kFilelistFolders), 1);
    // Folders are sorted without regard to case: by character code "Beta" would come before
    // "alpha". The marker and ".." stand in front, the other drive comes last, and file.txt is
    // left out because only folders were asked for.
    EXPECT_EQ(names(list), (std::vector<std::wstring>{L"\\", L"..", L"alpha", L"Beta", L"<D:>"}));
    // FilelistOpen refuses a pointer that isn't null, which keeps a list still in use from being
    // lost. FilelistClose sets it back to null, so the same variable can be used for the next
    // list.
    EXPECT_EQ(FilelistOpen(&list, L"C:\\list\\*.*", kFilelistFolders), 0) << "the list must be empty";
    FilelistClose(&list);
    EXPECT_EQ(list, nullptr);

    ASSERT_EQ(FilelistOpen(&list, L"C:\\*.*", kFilelistFolders), 1);
    ASSERT_NE(list, nullptr);
    EXPECT_STRNE(list->name, L"\\") << "no marker at the root";
    FilelistClose(&list);

    // The simple form gives the matching folders alone, without marker, parent or drives.
    ASSERT_EQ(FilelistOpenSimple(&list, L"C:\\list\\*.*", kFilelistFolders), 1);
    EXPECT_EQ(names(list), (std::vector<std::wstring>{L"alpha", L"Beta"}));
    FilelistClose(&list);
    ASSERT_EQ(FilelistOpen(&list, L"C:\\list\\*.txt", 0), 1);
    EXPECT_EQ(names(list), (std::vector<std::wstring>{L"file.txt"}));
    FilelistClose(&list);

    // With volume names asked for, drives from C on show theirs.
    win::setVolumeName(L'D', L"DATA");
    // The first argument switches volume names on until ZUB_ExitMsg, after which the text is
    // "<D:>" again. The flag of DriveEntryText decides only whether a blank stands before the tab.
    ZUB_InitMsg(1, 0);
    EXPECT_EQ(DriveEntryText(L'D', false), L"D: \t[DATA]");
    EXPECT_EQ(DriveEntryText(L'D', true), L"D:\t[DATA]");
    ZUB_ExitMsg();
    EXPECT_EQ(DriveEntryText(L'D', false), L"<D:>");
    win::setVolumeName(L'D', L"");
    win::paths::setDrive(L'D', "");
}

// The constructor alone decides what happens to the file, and the three folders show its cases:
// none there, one without its section header, and one with nothing in it worth keeping. The inner
// blocks end each object before its file is looked at.
TEST_F(FilesTest, ProjectFileIsMadeRepairedOrRemoved) {
    fs::create_directories(onDriveC("projects/new"));
    {
        ZUB_CProjectFile project(L"C:\\Projects\\New");
        EXPECT_STREQ(project.GetPath(), L"c:\\projects\\new\\project.pvx");
        EXPECT_EQ(project.ReadFile(), 1);
        EXPECT_STREQ(project.m_template, L"Arch.Dwt");
    }
    const std::string made = readFile(onDriveC("projects/new/project.pvx"));
    EXPECT_NE(made.find("[PLAVEX Project]"), std::string::npos) << made;
    EXPECT_NE(made.find("Projektbezeichnung="), std::string::npos) << made;
    EXPECT_NE(made.find("Vorgabezeichnung=Arch.Dwt"), std::string::npos) << made;

    writeFile(onDriveC("projects/bare/project.pvx"), "Projektbezeichnung=Haus\r\nVorgabezeichnung=Haus.dwt\r\n");
    { ZUB_CProjectFile project(L"C:\\projects\\bare"); }
    // The header was added without a call to ReadFile, and the values already in the file were
    // kept.
    const std::string repaired = readFile(onDriveC("projects/bare/project.pvx"));
    EXPECT_NE(repaired.find("[PLAVEX Project]"), std::string::npos) << repaired;
    EXPECT_NE(repaired.find("Vorgabezeichnung=Haus.dwt"), std::string::npos) << repaired;

    writeFile(onDriveC("projects/empty/project.pvx"), "[PLAVEX Project]\r\nProjektbezeichnung=\r\n");
    {
        ZUB_CProjectFile project(L"C:\\projects\\empty");
        EXPECT_FALSE(fs::exists(onDriveC("projects/empty/project.pvx"))) << "removed on opening";
    }

    // A missing folder is reported in a message box with the path as it was given, and the object
    // stays invalid.
    ZUB_CProjectFile missing(L"C:\\projects\\gone");
    EXPECT_EQ(missing.IsValid(), 0);
    EXPECT_EQ(lastMessage(), L"Das Verzeichnis \"C:\\projects\\gone\" existiert nicht oder ist nicht verfügbar!");
}

// The file maps a user to a project folder. anna's folder doesn't exist, so ReadFile gives 0 and
// an empty folder although the object is valid, but her line stays in the file. The missing header
// is put in behind the leading comment, ahead of the first entry. bert's folder exists because the
// file itself was written there.
TEST_F(FilesTest, CurrentProjectFileGetsItsHeaderAndForgetsMissingFolders) {
    writeFile(onDriveC("user/current.pvx"), "; projects\r\nanna=C:\\gone\r\nbert=C:\\user\r\n");
    {
        ZUB_CPrctsCurrFile current(L"anna", L"C:\\user");
        EXPECT_EQ(current.IsValid(), 1);
        EXPECT_EQ(current.ReadFile(), 0);
        EXPECT_STREQ(current.m_projectFolder, L"");
    }
    EXPECT_EQ(readFile(onDriveC("user/current.pvx")),
              "; projects\r\n[PLAVEX Current]\r\nanna=C:\\gone\r\nbert=C:\\user\r\n");
    ZUB_CPrctsCurrFile bert(L"bert", L"C:\\user");
    EXPECT_EQ(bert.ReadFile(), 1);
    EXPECT_STREQ(bert.m_projectFolder, L"C:\\user");

    // Without the folder that should hold the file the object isn't even valid, unlike the case of
    // a missing project folder above.
    ZUB_CPrctsCurrFile nowhere(L"anna", L"C:\\nowhere");
    EXPECT_EQ(nowhere.IsValid(), 0);
    EXPECT_EQ(nowhere.ReadFile(), 0);
}

}  // namespace
