// File utilities on a temporary drive C: text files as lists of lines, attributes, paths and
// drives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "ZubFileUtils.h"
#include "ZubRegTestFolder.h"
#include "aced/documents.h"
#include "fileapi.h"

namespace {

namespace fs = std::filesystem;

class FileUtilsTest : public ::testing::Test {
protected:
    // The long-name setting and the drive table outlive a test, so the changes made by
    // CompressedPath and DrivesReadyAndWritable are undone here for all tests of the fixture.
    void TearDown() override {
        SetToLongNamePermit(1);
        win::setDriveType(L'R', DRIVE_UNKNOWN);
    }
    // Binary mode keeps the bytes as given, so the line ends in a case are exactly those the
    // library reads.
    void write(const char* name, const std::string& bytes) {
        std::ofstream(folder.driveC() / name, std::ios::binary) << bytes;
    }
    // Reads in binary mode too, so that carriage returns written by the library stay visible in
    // the comparison. A missing file gives an empty string, which is why deletion is checked with
    // fs::exists instead.
    std::string read(const char* name) const {
        std::ifstream in(folder.driveC() / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // A set makes two listings comparable, since directory_iterator gives its entries in no fixed
    // order.
    std::set<std::string> namesOnC() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.driveC()))
            names.insert(entry.path().filename().string());
        return names;
    }
    static std::vector<std::wstring> items(const CStringList& list) {
        std::vector<std::wstring> out;
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) out.emplace_back(list.GetNext(pos).GetString());
        return out;
    }
    // Clears the list first, so a list can be filled again without keeping entries of an earlier
    // case.
    static void fill(CStringList& list, std::initializer_list<const wchar_t*> texts) {
        list.RemoveAll();
        for (const wchar_t* t : texts) list.AddTail(CString(t));
    }

    ZubRegTestFolder folder;
};

// The result tells whether at least one line was read. A file starting with an empty line
// therefore gives 0 and no lines, just like an empty file, although a line with text follows.
TEST_F(FileUtilsTest, ReadStopsAtTheFirstEmptyLine) {
    struct Case {
        const char* desc;
        std::string bytes;
        int result;
        std::vector<std::wstring> lines;
    };
    const Case cases[] = {
        {"empty line in the middle", "A\r\nB\r\n\r\nC\r\n", 1, {L"A", L"B"}},
        {"last line without a line end", "A\r\nB", 1, {L"A", L"B"}},
        {"empty file", "", 0, {}},
        {"starts with an empty line", "\r\nA\r\n", 0, {}},
        {"code page 1252", "Gr\xF6\xDF" "e\r\n", 1, {L"Gr\u00F6\u00DFe"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        write("list.txt", c.bytes);
        CStringList list;
        // The old entry has to be gone in all cases, also in those with result 0: once the file
        // can be opened, the list is replaced. The path in capitals also has to find list.txt.
        fill(list, {L"old"});
        EXPECT_EQ(ZubReadTextFile(L"C:\\LIST.TXT", list), c.result);
        EXPECT_EQ(items(list), c.lines);
    }
}

// Counterpart to the empty file above: both give 0, but if nothing could be opened the caller's
// list keeps its content.
TEST_F(FileUtilsTest, ReadOfAMissingFileKeepsTheList) {
    CStringList list;
    fill(list, {L"old"});
    EXPECT_EQ(ZubReadTextFile(L"C:\\missing.txt", list), 0);
    EXPECT_EQ(ZubReadTextFile(nullptr, list), 0);
    EXPECT_EQ(items(list), std::vector<std::wstring>{L"old"});
}

// An empty string ends the output as an empty line ends the input, so B after it is not written. A
// line that already ends in a newline gets one line end: "A\n" becomes A, CR, LF.
TEST_F(FileUtilsTest, WriteEndsEveryLineAndStopsAtAnEmptyString) {
    struct Case {
        const char* desc;
        std::initializer_list<const wchar_t*> lines;
        std::string bytes;
    };
    const Case cases[] = {
        {"two lines", {L"A", L"B"}, "A\r\nB\r\n"},
        {"empty string ends the file", {L"A", L"", L"B"}, "A\r\n"},
        {"line end kept, not doubled", {L"A\n", L"B"}, "A\r\nB\r\n"},
        {"empty list", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        // The old content is longer than the expected output, so bytes left over from it would
        // show. The empty list has to leave an empty file and still counts as success.
        write("out.txt", "previous content\r\n");
        CStringList list;
        fill(list, c.lines);
        EXPECT_EQ(ZubWriteTextFile(L"C:\\out.txt", list), 1);
        EXPECT_EQ(read("out.txt"), c.bytes);
    }
    CStringList list;
    fill(list, {L"A"});
    EXPECT_EQ(ZubWriteTextFile(L"C:\\no such folder\\out.txt", list), 0);
    EXPECT_EQ(ZubWriteTextFile(nullptr, list), 0);
}

TEST_F(FileUtilsTest, AttributesForWritingAndReadOnly) {
    write("f.txt", "x");
    const wchar_t* path = L"C:\\f.txt";
    ASSERT_TRUE(SetFileAttributesW(path, FILE_ATTRIBUTE_ARCHIVE));
    // A file that is writable already gives 1, and its attributes are not touched; the archive
    // flag is still there afterwards.
    EXPECT_EQ(ZUB_SetAttribToWrite(path), 1);
    EXPECT_EQ(GetFileAttributesW(path), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));  // unchanged

    ASSERT_TRUE(SetFileAttributesW(path, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));
    // Here the attributes are really set, and they are replaced as a whole: the hidden flag
    // disappears together with the read-only flag, leaving only the normal attribute.
    EXPECT_NE(ZUB_SetAttribToWrite(path), 0);
    EXPECT_EQ(GetFileAttributesW(path), static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));

    EXPECT_NE(ZUB_SetAttribReadOnly(path), 0);
    EXPECT_EQ(GetFileAttributesW(path), static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    // The second call finds the file read-only already and reports success with 1.
    EXPECT_EQ(ZUB_SetAttribReadOnly(path), 1);
    ASSERT_TRUE(SetFileAttributesW(path, FILE_ATTRIBUTE_NORMAL));

    // Regression (ReadOnlyOfAMissingFileIsNoSuccess): a missing file is not read-only already.
    EXPECT_EQ(ZUB_SetAttribReadOnly(L"C:\\missing.txt"), 0);
    EXPECT_EQ(ZUB_SetAttribToWrite(L"C:\\missing.txt"), 0);
    EXPECT_EQ(ZUB_SetAttribReadOnly(nullptr), 0);
    EXPECT_EQ(ZUB_SetAttribToWrite(nullptr), 0);
}

// The last argument 1 forbids overwriting, so the same copy works once and fails the second time.
// Deleting B.TXT and asking for C:\plans show that names are matched without regard to case. An
// existing file does not count as a directory.
TEST_F(FileUtilsTest, CopyDeleteAndDirectories) {
    write("a.txt", "a");
    EXPECT_NE(ZUB_CopyFile(L"C:\\a.txt", L"C:\\b.txt", 1), 0);
    EXPECT_EQ(ZUB_CopyFile(L"C:\\a.txt", L"C:\\b.txt", 1), 0);
    EXPECT_EQ(read("b.txt"), "a");
    EXPECT_NE(ZUB_DeleteFile(L"C:\\B.TXT"), 0);
    EXPECT_FALSE(fs::exists(folder.driveC() / "b.txt"));

    fs::create_directories(folder.driveC() / "Plans");
    EXPECT_EQ(ZUB_ExistDirectory(L"C:\\plans"), 1);
    EXPECT_EQ(ZUB_ExistDirectory(L"C:\\a.txt"), 0);
    EXPECT_EQ(ZUB_ExistDirectory(L"C:\\missing"), 0);
    EXPECT_EQ(ZUB_ExistDirectory(nullptr), 0);
}

TEST_F(FileUtilsTest, CompressedPath) {
    const wchar_t* path = L"C:\\Program Files\\Arch";  // 21 characters
    wchar_t buffer[64];
    EXPECT_EQ(IsLongNamePermit(), 1);
    // The size counts the terminating null: 21 characters do not fit into 21 places, but they do
    // into 22.
    EXPECT_EQ(ZUB_GetCompressedPath(path, buffer, 21), 0);
    EXPECT_EQ(ZUB_GetCompressedPath(path, buffer, 22), 1);
    EXPECT_STREQ(buffer, path);
    EXPECT_EQ(ZUB_GetCompressedPath(nullptr, buffer, 22), 0);
    EXPECT_EQ(ZUB_GetCompressedPath(path, nullptr, 22), 0);
    EXPECT_EQ(ZUB_GetCompressedPath(path, buffer, 0), 0);

    // Without long names the system's short form is taken (this system has none: the path).
    fs::create_directories(folder.driveC() / "Program Files" / "Arch");
    // The folders are created before the switch because the short form is asked from the file
    // system. The size limit applies on this way as well, as the last call with 21 shows.
    SetToLongNamePermit(0);
    EXPECT_EQ(IsLongNamePermit(), 0);
    EXPECT_EQ(ZUB_GetCompressedPath(path, buffer, 64), 1);
    EXPECT_STREQ(buffer, path);
    EXPECT_EQ(ZUB_GetCompressedPath(path, buffer, 21), 0);
}

// With 6 places the first path of 4 characters fits, but a separator and the second path do not.
// The result is 0, and the buffer keeps the complete first path without a trailing semicolon, not
// a path cut in the middle.
TEST_F(FileUtilsTest, CompressedPathListStopsBeforeWhatDoesNotFit) {
    wchar_t buffer[64];
    EXPECT_EQ(ZUB_GetCompressedPathList(L"C:\\a;C:\\b", buffer, 64), 1);
    EXPECT_STREQ(buffer, L"C:\\a;C:\\b");
    EXPECT_EQ(ZUB_GetCompressedPathList(L"C:\\a;C:\\b", buffer, 6), 0);
    EXPECT_STREQ(buffer, L"C:\\a");
}

// The result takes the spelling of the folders on disk, not that of the argument. A missing part,
// a wildcard and a buffer without room for the terminating null all give 0.
TEST_F(FileUtilsTest, LongPathNameTakesTheNamesAsStored) {
    fs::create_directories(folder.driveC() / "Program Files" / "Arch");
    wchar_t buffer[64];
    EXPECT_EQ(ZUB_GetLongPathName(L"C:\\PROGRAM FILES\\arch", buffer, 64), 1);
    EXPECT_STREQ(buffer, L"C:\\Program Files\\Arch");
    EXPECT_EQ(ZUB_GetLongPathName(L"C:\\PROGRAM FILES\\arch", buffer, 21), 0);
    EXPECT_EQ(ZUB_GetLongPathName(L"C:\\missing\\arch", buffer, 64), 0);
    EXPECT_EQ(ZUB_GetLongPathName(L"C:\\Prog*", buffer, 64), 0);
}

TEST_F(FileUtilsTest, DrivesReadyAndWritable) {
    EXPECT_EQ(DriveNotReady(L'C'), 0);
    EXPECT_EQ(DriveNotReady(L'Q'), 1);  // not in the drive table
    // R is entered in the drive table but has no folder behind it, unlike Q, which is not in the
    // table at all. Both count as not ready.
    win::setDriveType(L'R', DRIVE_REMOVABLE);  // no folder: no medium
    EXPECT_EQ(DriveNotReady(L'R'), 1);
    EXPECT_GT(ZUB_GetDiskFreeSpace(L'C'), 0.0);

    // Regression (DriveWriteTestKeepsExistingFiles): the probe never touches a file that existed.
    write("12345678.xyz", "keep");
    // The listing is taken after the file to be kept was written. Comparing it after both calls
    // shows that the write test leaves no file of its own behind.
    const std::set<std::string> before = namesOnC();
    EXPECT_EQ(ZUB_DriveNotWritable(L'C'), 0);
    EXPECT_EQ(ZUB_DriveNotWritable(L'c'), 0);
    EXPECT_EQ(namesOnC(), before);
    EXPECT_EQ(read("12345678.xyz"), "keep");
    // A character that is no drive letter and a letter without a drive both count as not writable.
    EXPECT_EQ(ZUB_DriveNotWritable(L'1'), 1);
    EXPECT_EQ(ZUB_DriveNotWritable(L'Q'), 1);
}

TEST_F(FileUtilsTest, CurrentDirectoryFitsOrNot) {
    wchar_t buffer[4096];
    EXPECT_EQ(ZUB_GetCurrentDirectory(buffer, 4096), 1);
    // One place holds only the terminating null, so no directory can fit.
    EXPECT_EQ(ZUB_GetCurrentDirectory(buffer, 1), 0);
}

// Only the id of a block record gives a name; the layer table's id and the null id give an empty
// text. Without a working database even the valid model space id gives nothing.
TEST_F(FileUtilsTest, BlockNamesOfTheWorkingDatabase) {
    AcDbDatabase db(true, true);
    acdbHostApplicationServices()->setWorkingDatabase(&db);
    EXPECT_EQ(std::wstring(ZUB_GetBlockNameFromId(db.modelSpaceId()).GetString()), L"*Model_Space");
    EXPECT_TRUE(ZUB_GetBlockNameFromId(db.layerTableId()).IsEmpty());
    EXPECT_TRUE(ZUB_GetBlockNameFromId(AcDbObjectId::kNull).IsEmpty());
    // The host has to let go of the database before db is destroyed at the end of the test, or it
    // would keep a pointer to a dead object.
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    EXPECT_TRUE(ZUB_GetBlockNameFromId(db.modelSpaceId()).IsEmpty());
}

TEST_F(FileUtilsTest, FolderOfTheCurrentDrawing) {
    fs::create_directories(folder.driveC() / "Plan~Set");
    AcApDocument* doc = nullptr;
    ASSERT_EQ(aced::documents::newDrawing(doc), Acad::eOk);
    ASSERT_EQ(aced::documents::saveDrawing(doc, L"C:\\PLAN~SET\\floor.dxf"), Acad::eOk);
    CString dwgFolder;
    // Argument 0 returns the folder as spelled when the drawing was saved, argument 1 as the
    // folder is stored on disk. Both end with a backslash.
    EXPECT_EQ(ZUB_GetCurrentDwgFolder(dwgFolder, 0), 1);
    EXPECT_EQ(std::wstring(dwgFolder.GetString()), L"C:\\PLAN~SET\\");
    EXPECT_EQ(ZUB_GetCurrentDwgFolder(dwgFolder, 1), 1);
    EXPECT_EQ(std::wstring(dwgFolder.GetString()), L"C:\\Plan~Set\\");
    // The drawing belongs to the application and not to the fixture, so it has to be closed here
    // to keep it out of later tests.
    aced::documents::closeAll(false);
}

}  // namespace
