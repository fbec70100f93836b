/*
 * Exercises the Windows file, directory, path and volume calls on a temporary folder that stands
 * for drive X:, and compares results, last-error codes and names with fixed expectations. The
 * fixture maps the drive before a test and unmaps it afterwards. A test usually builds its
 * starting state with native calls, acts through X: paths, then checks through the same Windows
 * calls or by reading the folder natively. The drive mapping, the short names and the current
 * directory outlast a single call, so steps within a test depend on those before them, and an
 * error code is read straight after the call that failed.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "arch_fixtures.h"
#include "errhandlingapi.h"
#include "fileapi.h"
#include "win/paths.h"
#include "win/text.h"
#include "winerror.h"

namespace {

namespace fs = std::filesystem;

// A drive X: on a temporary folder, with the current directory restored afterwards.
class Files : public ::testing::Test {
protected:
    // The current directory is saved as a native path, so it can be restored without the drive
    // mapping.
    void SetUp() override {
        win::paths::setDrive(L'X', root_.path().string());
        savedCwd_ = fs::current_path();
    }
    // Runs before root_ is destroyed, so the process has left the temporary folder by the time
    // that goes. R: is reset here although one test alone sets it, which covers that test even
    // when an assertion ends it early.
    void TearDown() override {
        fs::current_path(savedCwd_);
        win::paths::setDrive(L'X', "");
        win::setDriveType(L'R', DRIVE_UNKNOWN);
    }

    // Takes a native path below root_ with forward slashes, and makes the parent folders first
    // because a stream cannot create them. The unnamed stream closes at the end of its statement,
    // so the content is written out before the next call looks at the file.
    void makeFile(const std::string& relative, const std::string& content = "x") {
        fs::create_directories((root_.path() / relative).parent_path());
        std::ofstream(root_.path() / relative, std::ios::binary) << content;
    }
    // Reads natively, past the calls under test, so a copy or move is checked independently of
    // them. A missing file gives an empty string, just as an empty one does.
    std::string contentOf(const std::string& relative) {
        std::ifstream in(root_.path() / relative, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // gtest builds a new fixture object for each test, so the tests get separate folders and do
    // not see one another's files.
    const arch::testing::TempFolder root_{"files-test"};
    fs::path savedCwd_;
};

// Keeps the names in the order the search delivers them, so comparing the result checks the order
// too. The error is written only when the search cannot start; otherwise the caller's value stays.
std::vector<std::wstring> findAll(const wchar_t* pattern, DWORD* error = nullptr) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data{};
    HANDLE h = FindFirstFileW(pattern, &data);
    if (h == INVALID_HANDLE_VALUE) {
        if (error) *error = GetLastError();
        return names;
    }
    // FindFirstFileW has already filled in the first match, so it is stored before the next one is
    // asked for; testing first would lose it.
    do names.emplace_back(data.cFileName);
    while (FindNextFileW(h, &data));
    // A false result ends the loop for whatever reason; this code tells a finished listing from a
    // failed one. It is read before FindClose, which could change it.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(h));
    return names;
}

TEST_F(Files, FindFirstFileMatchesWildcardsWithoutRegardToCase) {
    for (const char* f : {"Work/Plan.DWG", "Work/plan2.dwg", "Work/Notes.txt", "Work/README", "Work/a.b.c"}) makeFile(f);
    fs::create_directories(root_.path() / "Work" / "Sub");

    using Names = std::vector<std::wstring>;
    struct Case {
        const char* desc;
        const wchar_t* pattern;
        Names expected;
    };
    // The question mark needs a character to stand for: PLAN?.dwg takes the 2 of plan2.dwg but
    // finds nothing between "Plan" and the dot in Plan.DWG. The expected order ignores case too,
    // which puts a.b.c before Notes.txt and README before Sub.
    const Case cases[] = {
        {"extension in another case", L"X:\\work\\*.DWG", {L"Plan.DWG", L"plan2.dwg"}},
        {"question mark is one character", L"X:\\Work\\PLAN?.dwg", {L"plan2.dwg"}},
        {"star lists all, dots first", L"X:\\Work\\*", {L".", L"..", L"a.b.c", L"Notes.txt", L"Plan.DWG", L"plan2.dwg", L"README", L"Sub"}},
        {"star dot star also matches names without a dot", L"X:\\Work\\*.*",
         {L".", L"..", L"a.b.c", L"Notes.txt", L"Plan.DWG", L"plan2.dwg", L"README", L"Sub"}},
        {"trailing dot: names without extension", L"X:\\Work\\*.", {L".", L"..", L"README", L"Sub"}},
        {"name.* matches the bare name", L"X:\\Work\\readme.*", {L"README"}},
        {"plain name in another case", L"X:\\WORK\\notes.TXT", {L"Notes.txt"}},
        {"a drive root has no dot entries", L"X:\\*", {L"Work"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        EXPECT_EQ(findAll(c.pattern), c.expected);
    }

    // An existing folder without a match and a missing folder fail alike but with different codes,
    // which callers can tell apart.
    DWORD error = 0;
    EXPECT_TRUE(findAll(L"X:\\Work\\x*", &error).empty());
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_TRUE(findAll(L"X:\\Nowhere\\*", &error).empty());
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

    WIN32_FIND_DATAW data{};
    // Without a wildcard the search answers the folder itself rather than its contents, and in the
    // spelling it has on disk.
    HANDLE h = FindFirstFileW(L"X:\\Work\\sub", &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cFileName, L"Sub");
    EXPECT_EQ(data.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    FindClose(h);
    // The first close retires the handle, so closing it again is reported as an error.
    EXPECT_FALSE(FindClose(h));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(Files, AttributesFollowWindowsRules) {
    makeFile("Data/plan.dwg", "content");
    const wchar_t* file = L"X:\\DATA\\Plan.dwg";
    // Nothing has set attributes yet: a plain file then reads as archive, a folder as directory.
    EXPECT_EQ(GetFileAttributesW(file), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
    EXPECT_EQ(GetFileAttributesW(L"X:\\data"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));

    // Setting replaces the whole set and does not add to it: the archive bit seen above is gone
    // afterwards.
    ASSERT_TRUE(SetFileAttributesW(file, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(GetFileAttributesW(file), static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));
    // A read-only file is neither deleted nor overwritten, whatever the process may do.
    EXPECT_FALSE(DeleteFileW(file));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    makeFile("other.dwg", "other");
    // FALSE permits overwriting, so the refusal can only come from the read-only target, whose
    // content must stay as it was.
    EXPECT_FALSE(CopyFileW(L"X:\\other.dwg", file, FALSE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(contentOf("Data/plan.dwg"), "content");

    // Lifts the read-only bit, which is what lets the deletion below succeed. The file now reads
    // as normal, not as archive as it did before any attributes were set.
    ASSERT_TRUE(SetFileAttributesW(file, FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetFileAttributesW(file), static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(DeleteFileW(file));

    EXPECT_EQ(GetFileAttributesW(file), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // Here the folder is missing and not just the file, hence the other error code.
    EXPECT_EQ(GetFileAttributesW(L"X:\\Missing\\plan.dwg"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(GetFileAttributesW(L"Q:\\plan.dwg"), INVALID_FILE_ATTRIBUTES);  // no such drive
}

// Drawings are DXF files: a .dwg or .dwt name without a file of its own is served by the .dxf file
// beside it, as the drawing reader serves it; other names are not.
TEST_F(Files, ADrawingNameIsServedByItsDxfFile) {
    makeFile("Blocks/Stamp.DXF");
    EXPECT_EQ(GetFileAttributesW(L"X:\\Blocks\\stamp.dwg"), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
    EXPECT_EQ(GetFileAttributesW(L"X:\\Blocks\\Stamp.DWT"), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
    // Other.dwg has no Other.dxf beside it, and Stamp.txt is no drawing name although Stamp.DXF is
    // there, so both are reported missing.
    EXPECT_EQ(GetFileAttributesW(L"X:\\Blocks\\Other.dwg"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(GetFileAttributesW(L"X:\\Blocks\\Stamp.txt"), INVALID_FILE_ATTRIBUTES);
}

// One long sequence on the same folder: each step relies on the files and folders the earlier ones
// left, so steps cannot be reordered or dropped on their own.
TEST_F(Files, CopyMoveAndDeleteWithWindowsResults) {
    makeFile("Work/source.txt", "source");
    makeFile("Work/target.txt", "target");
    ASSERT_TRUE(SetFileAttributesW(L"X:\\Work\\source.txt", FILE_ATTRIBUTE_HIDDEN));

    // TRUE forbids replacing an existing target, and the target is found although its case
    // differs. With FALSE the same call replaces the content under the existing native name
    // target.txt.
    EXPECT_FALSE(CopyFileW(L"X:\\work\\SOURCE.TXT", L"X:\\Work\\Target.txt", TRUE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    EXPECT_EQ(contentOf("Work/target.txt"), "target");
    EXPECT_TRUE(CopyFileW(L"X:\\work\\SOURCE.TXT", L"X:\\Work\\Target.txt", FALSE));
    EXPECT_EQ(contentOf("Work/target.txt"), "source");
    // The copy takes over the hidden attribute and gains the archive bit, which the source does
    // not have.
    EXPECT_TRUE(CopyFileW(L"X:\\Work\\source.txt", L"X:\\Work\\Copy.txt", TRUE));
    EXPECT_EQ(GetFileAttributesW(L"X:\\Work\\Copy.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    EXPECT_FALSE(CopyFileW(L"X:\\Work\\none.txt", L"X:\\Work\\x.txt", FALSE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

    EXPECT_FALSE(MoveFileW(L"X:\\Work\\Copy.txt", L"X:\\Work\\target.txt"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // Looked up without regard to case, the new name finds the file itself; that must not count as
    // an existing target, unlike target.txt just above.
    EXPECT_TRUE(MoveFileW(L"X:\\Work\\copy.txt", L"X:\\Work\\COPY.TXT"));  // letter case alone
    EXPECT_TRUE(fs::exists(root_.path() / "Work" / "COPY.TXT"));
    EXPECT_FALSE(fs::exists(root_.path() / "Work" / "Copy.txt"));
    EXPECT_TRUE(MoveFileW(L"X:\\Work\\COPY.TXT", L"X:\\Moved.txt"));
    EXPECT_EQ(contentOf("Moved.txt"), "source");

    EXPECT_TRUE(CreateDirectoryW(L"X:\\Work\\New", nullptr));
    EXPECT_FALSE(CreateDirectoryW(L"X:\\work\\new", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_FALSE(CreateDirectoryW(L"X:\\Missing\\New", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    // Work still holds two files and the folder New, so it cannot be removed.
    EXPECT_FALSE(RemoveDirectoryW(L"X:\\Work"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
    EXPECT_FALSE(DeleteFileW(L"X:\\Work\\New"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // A folder moves with what it holds; an existing folder is no target.
    EXPECT_TRUE(CopyFileW(L"X:\\Work\\source.txt", L"X:\\Work\\New\\inner.txt", TRUE));
    // Other is empty, and the move onto it is refused all the same.
    EXPECT_TRUE(CreateDirectoryW(L"X:\\Other", nullptr));
    EXPECT_FALSE(MoveFileW(L"X:\\Work\\New", L"X:\\other"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // Moved away and back, so that the clean-up below finds the folder under New again.
    EXPECT_TRUE(MoveFileW(L"X:\\work\\new", L"X:\\Work\\Neu"));
    EXPECT_EQ(contentOf("Work/Neu/inner.txt"), "source");
    EXPECT_TRUE(MoveFileW(L"X:\\Work\\Neu", L"X:\\Work\\New"));
    // The file has to go first, since a folder is removed only when empty.
    EXPECT_TRUE(DeleteFileW(L"X:\\Work\\New\\inner.txt"));
    EXPECT_TRUE(RemoveDirectoryW(L"X:\\Other"));
    EXPECT_TRUE(RemoveDirectoryW(L"X:\\WORK\\NEW"));
    EXPECT_TRUE(DeleteFileW(L"X:\\moved.TXT"));
    EXPECT_FALSE(DeleteFileW(L"X:\\moved.TXT"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(Files, PathTextsAndTheCurrentDirectory) {
    fs::create_directories(root_.path() / "Work");
    // The folder is entered as WORK but read back as Work, the spelling on disk. The length, 7,
    // leaves out the terminating zero.
    ASSERT_TRUE(SetCurrentDirectoryW(L"X:\\WORK"));
    wchar_t buf[MAX_PATH];
    EXPECT_EQ(GetCurrentDirectoryW(MAX_PATH, buf), 7u);
    EXPECT_STREQ(buf, L"X:\\Work");

    struct Case {
        const wchar_t* in;
        const wchar_t* full;
        const wchar_t* filePart;  // null: none
    };
    const Case cases[] = {
        {L"plan.dwg", L"X:\\Work\\plan.dwg", L"plan.dwg"},
        {L"..\\up.dwg", L"X:\\up.dwg", L"up.dwg"},
        {L"\\top\\a.dwg", L"X:\\top\\a.dwg", L"a.dwg"},
        {L"X:\\a\\.\\b\\..\\c", L"X:\\a\\c", L"c"},
        {L"Y:/other/file", L"Y:\\other\\file", L"file"},
        {L"sub\\", L"X:\\Work\\sub\\", nullptr},
        {L"X:\\..\\..", L"X:\\", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.in, c.in + std::wcslen(c.in)));
        LPWSTR part = nullptr;
        DWORD n = GetFullPathNameW(c.in, MAX_PATH, buf, &part);
        EXPECT_EQ(n, std::wcslen(c.full));
        EXPECT_STREQ(buf, c.full);
        if (c.filePart) EXPECT_STREQ(part, c.filePart);
        else EXPECT_EQ(part, nullptr);
    }
    // Too small a buffer: the size needed with the terminating zero.
    EXPECT_EQ(GetFullPathNameW(L"plan.dwg", 4, buf, nullptr), 17u);

    EXPECT_GT(GetTempPathW(MAX_PATH, buf), 0u);
    EXPECT_EQ(std::wstring(buf).back(), L'\\');

    // The path must exist. A folder for which no short name was set answers its long path.
    EXPECT_EQ(GetShortPathNameW(L"X:\\Work\\none.dwg", buf, MAX_PATH), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(GetShortPathNameW(L"X:\\Work", buf, MAX_PATH), 7u);
    EXPECT_STREQ(buf, L"X:\\Work");

    // Number 0 asks for a free number and creates the file. Of the prefix, only the first three
    // letters enter the name: zubfile gives zub.
    UINT unique = GetTempFileNameW(L"X:\\Work", L"zubfile", 0, buf);
    ASSERT_NE(unique, 0u);
    std::wstring name = buf;
    EXPECT_EQ(name.rfind(L"X:\\Work\\zub", 0), 0u);
    EXPECT_EQ(name.substr(name.size() - 4), L".TMP");
    EXPECT_EQ(GetFileAttributesW(buf), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));  // created
    // The first file still exists, so its number is taken and a second call has to choose another.
    EXPECT_NE(GetTempFileNameW(L"X:\\Work", L"zub", 0, buf), unique);
    // A given number is returned as it is and written in upper-case hexadecimal: 0x1f gives
    // a1F.TMP.
    EXPECT_EQ(GetTempFileNameW(L"X:\\Work", L"a", 0x1f, buf), 0x1fu);
    EXPECT_STREQ(buf, L"X:\\Work\\a1F.TMP");
    EXPECT_EQ(GetFileAttributesW(buf), INVALID_FILE_ATTRIBUTES);  // a given number creates nothing
}

// ".." in a drive-letter path stops at the drive's root, as on Windows: no path leaves the
// drive's folder, whatever a drawing or a script names.
TEST_F(Files, DriveLetterPathsStayInsideTheirDriveFolder) {
    makeFile("Work/a.txt", "inside");
    const std::string root = root_.path().string();
    struct Case {
        const wchar_t* path;
        std::string native;
    };
    // In the second case the first ".." undoes Work and the other two, already at the root, are
    // dropped, which leaves etc/passwd below the drive's folder. Names that exist take their
    // spelling from disk, as A.TXT becomes a.txt; names that do not are kept as written.
    const Case cases[] = {
        {L"X:\\..\\..\\x", root + "/x"},
        {L"X:\\Work\\..\\..\\..\\etc\\passwd", root + "/etc/passwd"},
        {L"x:..\\work\\.\\A.TXT", root + "/Work/a.txt"},
        {L"X:\\Work\\Sub\\..\\a.txt", root + "/Work/a.txt"},
        {L"X:\\..", root},
    };
    for (const Case& c : cases) EXPECT_EQ(win::paths::toNative(c.path), c.native) << win::toUtf8(c.path);
}

TEST_F(Files, DrivesAndVolumes) {
    // The letter may stand with or without its backslash. An unmapped letter and a folder below
    // the root both count as no root.
    EXPECT_EQ(GetDriveTypeW(L"X:\\"), static_cast<UINT>(DRIVE_FIXED));
    EXPECT_EQ(GetDriveTypeW(L"x:"), static_cast<UINT>(DRIVE_FIXED));
    EXPECT_EQ(GetDriveTypeW(L"Q:\\"), static_cast<UINT>(DRIVE_NO_ROOT_DIR));
    EXPECT_EQ(GetDriveTypeW(L"X:\\Work\\"), static_cast<UINT>(DRIVE_NO_ROOT_DIR));

    wchar_t label[MAX_PATH], fileSystem[MAX_PATH];
    DWORD serial = 0, longest = 0, flags = 0;
    ASSERT_TRUE(GetVolumeInformationW(L"X:\\", label, MAX_PATH, &serial, &longest, &flags, fileSystem, MAX_PATH));
    EXPECT_EQ(longest, 255u);
    EXPECT_STREQ(fileSystem, L"NTFS");
    DWORD sectors = 0, bytes = 0, freeClusters = 0, clusters = 0;
    ASSERT_TRUE(GetDiskFreeSpaceW(L"X:\\", &sectors, &bytes, &freeClusters, &clusters));
    // Sectors per cluster times bytes per sector is the cluster size; only the product is fixed,
    // not how it is divided. The cluster counts are merely bounded, so the test does not depend on
    // how full the disk is.
    EXPECT_EQ(sectors * bytes, 4096u);
    EXPECT_GT(clusters, 0u);
    EXPECT_LE(freeClusters, clusters);

    // A removable drive with no medium: known type, but its volume cannot be read.
    win::setDriveType(L'R', DRIVE_REMOVABLE);
    EXPECT_EQ(GetDriveTypeW(L"R:\\"), static_cast<UINT>(DRIVE_REMOVABLE));
    EXPECT_FALSE(GetVolumeInformationW(L"R:\\", label, MAX_PATH, &serial, &longest, &flags, fileSystem, MAX_PATH));
    EXPECT_EQ(GetLastError(), 21u);  // ERROR_NOT_READY
}

}  // namespace

namespace {

// A folder's names are looked up without regard to case after it was first listed: what is
// made, removed or renamed in it afterwards, by us or by anyone, is found (or no longer found).
TEST_F(Files, NamesWithoutRegardToCaseFollowTheFolderAfterItWasListed) {
    makeFile("Pictures/Room1.EMF");
    // Treats any failure as not found, whatever its error code.
    const auto found = [](const wchar_t* path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; };
    EXPECT_TRUE(found(L"X:\\PICTURES\\room1.emf"));
    EXPECT_FALSE(found(L"X:\\PICTURES\\room2.emf"));  // listed now, and missing
    makeFile("Pictures/Room2.Emf");
    EXPECT_TRUE(found(L"X:\\pictures\\ROOM2.EMF"));
    // Renamed natively, so the Windows calls get no notice of it and have to detect the change in
    // the folder themselves.
    fs::rename(root_.path() / "Pictures" / "Room1.EMF", root_.path() / "Pictures" / "Hall.emf");
    EXPECT_FALSE(found(L"X:\\pictures\\room1.emf"));
    EXPECT_TRUE(found(L"X:\\pictures\\HALL.EMF"));
    fs::remove(root_.path() / "Pictures" / "Room2.Emf");
    EXPECT_FALSE(found(L"X:\\pictures\\room2.emf"));
    // A folder made anew under the same name is listed anew.
    fs::remove_all(root_.path() / "Pictures");
    // The new folder also differs in case from the old one, and Hall.emf, known from the old one,
    // must not be found in it.
    makeFile("PICTURES/Stair.emf");
    EXPECT_TRUE(found(L"X:\\Pictures\\STAIR.EMF"));
    EXPECT_FALSE(found(L"X:\\Pictures\\hall.emf"));
}

TEST_F(Files, ShortNamesResolveInPathsAndSearchesWhereGiven) {
    makeFile("Program Files/Microsoft Office/OFFICE/EXCEL.EXE");
    // A short name is attached to a full long path, with or without a closing backslash. The
    // second long path lies inside the first, so the lookup below has to resolve two short parts
    // in a row, one of them in lower case.
    win::paths::setShortName(L"X:\\Program Files", L"PROGRA~1");
    win::paths::setShortName(L"X:\\Program Files\\Microsoft Office\\", L"MICROS~1");
    EXPECT_NE(GetFileAttributesW(L"X:\\progra~1\\MICROS~1\\OFFICE\\EXCEL.EXE"), INVALID_FILE_ATTRIBUTES);
    WIN32_FIND_DATAW data{};
    // The search takes the short path but answers the long name, with the short one in the
    // alternate field.
    HANDLE h = FindFirstFileW(L"X:\\PROGRA~1\\MICROS~1", &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(std::wstring(data.cFileName), L"Microsoft Office");
    EXPECT_EQ(std::wstring(data.cAlternateFileName), L"MICROS~1");
    FindClose(h);
    EXPECT_EQ(findAll(L"X:\\PROGRA~2"), std::vector<std::wstring>{});  // no such short name
    // TearDown does not drop short names, so the test does. The same path then fails, as no folder
    // really bears those names.
    win::paths::clearShortNames();
    EXPECT_EQ(GetFileAttributesW(L"X:\\PROGRA~1\\MICROS~1\\OFFICE\\EXCEL.EXE"), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
