// The folder choosers: the folders-only open dialog and the shell's folder browser.
#include <string>

#include "CChooseDirAV.h"
#include "ZubFolderChoosers.h"
#include "dorvanui_fixture.h"
#include "fileapi.h"
#include "win/ui_driver.h"

namespace dorvanuitest {
namespace {

// Each test starts with C:\Start as the current folder, which differs from the folders the dialogs
// choose. A dialog that moved the current folder and didn't put it back would therefore be
// noticed.
class FolderChooser : public DorvanUITest {
protected:
    void SetUp() override {
        DorvanUITest::SetUp();
        for (const char* folder : {"Data", "Other", "Start"}) fs::create_directories(onDriveC(folder));
        wchar_t saved[MAX_PATH] = {};
        ::GetCurrentDirectoryW(MAX_PATH, saved);
        // The current folder belongs to the process, so TearDown has to restore it for the tests
        // that follow.
        saved_ = saved;
        ASSERT_TRUE(::SetCurrentDirectoryW(L"C:\\Start"));
        logBefore_ = errorLog();
    }
    void TearDown() override {
        ::SetCurrentDirectoryW(saved_.c_str());
        DorvanUITest::TearDown();
    }
    static std::wstring currentFolder() {
        wchar_t now[MAX_PATH] = {};
        ::GetCurrentDirectoryW(MAX_PATH, now);
        return now;
    }
    // The details of the transcript's file-dialog records, in order.
    static std::wstring fileRecords() {
        // Message boxes and other kinds of record are skipped, so the tests can search for what
        // the dialog itself reported.
        std::wstring all;
        for (const auto& r : win::ui::transcript())
            if (r.kind == "file") all += r.detail + L"\n";
        return all;
    }

    std::wstring saved_;
    std::string logBefore_;  // what earlier tests of the program logged
};

TEST_F(FolderChooser, OpensInAnExistingStartFolderAndPutsTheCurrentFolderBack) {
    // The answer must be queued before the call, since the dialog is modal and takes its input
    // while the call runs.
    win::ui::inputQueue().loadScript(L"@folder \"C:\\Other\"\n");
    CString result = L"unchanged";
    EXPECT_EQ(ZUB_OpenDirAV(L"C:\\Data", result, nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(std::wstring(result.GetString()), L"C:\\Other");
    EXPECT_NE(fileRecords().find(L"opens in \"C:\\Data\""), std::wstring::npos) << fileRecords();
    EXPECT_EQ(currentFolder(), L"C:\\Start");
    EXPECT_EQ(errorLog(), logBefore_) << "nothing logged";
}

// Cancelling gives 0 and leaves the caller's string as it was, which the preset "unchanged" makes
// visible. The missing start folder causes neither a message in the log nor a failure.
TEST_F(FolderChooser, MissingStartFolderOpensInTheCurrentFolderSilently) {
    win::ui::inputQueue().loadScript(L"@folder cancel\n");
    CString result = L"unchanged";
    EXPECT_EQ(ZUB_OpenDirAV(L"C:\\Missing", result, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(std::wstring(result.GetString()), L"unchanged");
    EXPECT_NE(fileRecords().find(L"opens in \"C:\\Start\""), std::wstring::npos) << fileRecords();
    EXPECT_EQ(currentFolder(), L"C:\\Start");
    EXPECT_EQ(errorLog(), logBefore_) << "nothing logged";
}

// The dialog takes the three answers in one run. "Computer" has no path and C:\Missing doesn't
// exist, so OK is refused for both and only the third answer closes it. The result is therefore
// C:\Data.
TEST_F(FolderChooser, OkOnAPlaceWithoutAFolderKeepsTheDialogOpen) {
    win::ui::inputQueue().loadScript(L"@folder \"Computer\"\n@folder \"C:\\Missing\"\n@folder \"C:\\Data\"\n");
    CString result;
    EXPECT_EQ(ZUB_OpenDirAV(L"", result, nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(std::wstring(result.GetString()), L"C:\\Data");
    const std::wstring records = fileRecords();
    EXPECT_NE(records.find(L"OK refused at \"Computer\""), std::wstring::npos) << records;
    EXPECT_NE(records.find(L"OK refused at \"C:\\Missing\""), std::wstring::npos) << records;
    EXPECT_EQ(currentFolder(), L"C:\\Start");
}

// Null and empty texts both mean the default, and each of the three is decided on its own: the
// last row gives only the name, and the title and the look-in text stay German.
TEST_F(FolderChooser, DialogShowsFoldersOnlyWithGermanTextsUnlessGiven) {
    struct Case {
        const char* desc;
        LPCWSTR title, name, lookIn;
        LPCWSTR wantTitle, wantName, wantLookIn;
    };
    const Case cases[] = {
        {"defaults for null", nullptr, nullptr, nullptr, L"Ordner bestimmen", L"Ordner:", L"Suchen in:"},
        {"defaults for empty", L"", L"", L"", L"Ordner bestimmen", L"Ordner:", L"Suchen in:"},
        {"given texts", L"Choose", L"Folder:", L"Look in:", L"Choose", L"Folder:", L"Look in:"},
        {"one given", nullptr, L"Pfad:", nullptr, L"Ordner bestimmen", L"Pfad:", L"Suchen in:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        win::ui::inputQueue().loadScript(L"@folder \"C:\\Data\"\n");
        CChooseDirAV dialog(nullptr);
        // The texts have to be set before DoModal, which applies them while the dialog is built.
        dialog.setTexts(c.title, c.name, c.lookIn);
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.caption(), c.wantTitle);
        EXPECT_EQ(dialog.control(stc3).text, c.wantName);
        EXPECT_EQ(dialog.control(stc4).text, c.wantLookIn);
        for (int id : {stc2, cmb1, lst1, pshHelp}) EXPECT_TRUE(dialog.control(id).hidden) << id;
        EXPECT_FALSE(dialog.control(edt1).hidden);
        EXPECT_TRUE(dialog.control(edt1).readOnly);
        // The edit field is read-only and merely shows the chosen folder, so the focus goes to the
        // list.
        EXPECT_EQ(dialog.control(edt1).text, L"C:\\Data");
        EXPECT_EQ(dialog.focusControl(), lst2);
        // Masking first lets further flags be set; only the bits in the mask are required.
        EXPECT_EQ(dialog.m_ofn.Flags & 0x80926u, 0x80926u);
    }
}

// A drive root keeps its backslash, and "C:" is given one, because without it the name would mean
// the current folder of that drive. The two long rows mark the limit: 257 characters and a
// backslash, 258 in all, are still trimmed, while one character more is returned unchanged.
TEST_F(FolderChooser, BrowserPreselectsTheStartFolderWithoutATrailingBackslash) {
    struct Case {
        std::wstring given, want;
    };
    const Case cases[] = {
        {L"", L""},
        {L"C:", L"C:\\"},
        {L"C:\\", L"C:\\"},
        {L"C:\\Data\\", L"C:\\Data"},
        {L"C:\\Data", L"C:\\Data"},
        {std::wstring(257, L'x') + L"\\", std::wstring(257, L'x')},
        {std::wstring(258, L'x') + L"\\", std::wstring(258, L'x') + L"\\"},
    };
    for (const auto& c : cases) EXPECT_EQ(preselectedFolder(c.given), c.want) << c.given.size();
}

// An empty result is the only sign that nothing was chosen. Cancelling doesn't fall back to the
// start folder even when that exists, and a missing start folder doesn't prevent a choice.
TEST_F(FolderChooser, BrowserGivesTheChosenFolderOrNothing) {
    struct Case {
        const char* desc;
        LPCWSTR start;
        const wchar_t* script;
        std::wstring want;
    };
    const Case cases[] = {
        {"chosen", L"C:\\", L"@folder \"C:\\Data\"\n", L"C:\\Data"},
        {"cancelled with a valid start", L"C:\\Data", L"@folder cancel\n", L""},
        {"missing start, chosen", L"C:\\Missing", L"@folder \"C:\\Other\"\n", L"C:\\Other"},
        {"no start, unanswered", nullptr, L"", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        // Emptied for each row, so an answer left over from one case can't be taken by the next.
        win::ui::inputQueue().clear();
        win::ui::inputQueue().loadScript(c.script);
        EXPECT_EQ(std::wstring(AVSelectDirectory(c.start, nullptr).GetString()), c.want);
    }
}

}  // namespace
}  // namespace dorvanuitest
