// File dialogs and the folder chooser answered by "@file" and "@folder" events.
#include <gtest/gtest.h>

#include <fstream>

#include "arch_fixtures.h"
#include "commdlg.h"
#include "shlobj.h"
#include "win/paths.h"
#include "win/text.h"
#include "win/ui_driver.h"

namespace {

// Gives each test an empty queue, a clean transcript and a folder holding one real drawing,
// plan.dwg.
class CommonDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        win::ui::inputQueue().clear();
        win::ui::clearTranscript();
        win::ui::clearRunFailure();
        // The strict flag is process-wide, so TearDown switches it off again for the tests that
        // follow.
        win::ui::setStrict(true);
        // The file must exist for the must-exist and the overwrite cases to have something to
        // find.
        std::ofstream(dir_.path() / "plan.dwg") << "x";
        // The dialogs are given paths in Windows form, while the folder itself is a native path.
        folder_ = win::paths::fromNative(dir_.path().string());
    }
    void TearDown() override {
        win::ui::inputQueue().clear();
        win::ui::clearRunFailure();
        win::ui::setStrict(false);
    }
    // Runs an open or save dialog with the flags on the queued events; the result and the path.
    std::pair<BOOL, std::wstring> choose(const std::wstring& events, DWORD flags, bool save = false) {
        // Adds to the queue, so the one before must have been used up; the test checks that after
        // each case.
        win::ui::inputQueue().loadScript(events);
        wchar_t file[MAX_PATH] = L"";
        OPENFILENAMEW ofn{};
        ofn.lStructSize = sizeof(ofn);
        ofn.lpstrFile = file;
        ofn.nMaxFile = MAX_PATH;
        // Given without a dot. It turns the typed name "plan" into plan.dwg.
        ofn.lpstrDefExt = L"dwg";
        ofn.Flags = flags;
        BOOL ok = save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
        // The buffer is copied into the string up to its terminator before it goes out of scope.
        return {ok, file};
    }
    arch::testing::TempFolder dir_{"common-dialogs"};
    std::wstring folder_;
};

TEST_F(CommonDialogs, FileDialogAnswers) {
    const std::wstring plan = folder_ + L"\\plan.dwg";
    struct Case {
        std::wstring events;
        DWORD flags;
        bool save;
        BOOL ok;
        std::wstring path;
        // Whether the run must be marked as failed. Naming a missing file does that; cancelling,
        // giving no answer or declining to overwrite only returns FALSE.
        bool failed;
    } cases[] = {
        {L"@file \"" + plan + L"\"\n", OFN_FILEMUSTEXIST, false, TRUE, plan, false},
        {L"@file \"" + folder_ + L"\\plan\"\n", OFN_FILEMUSTEXIST, false, TRUE, plan, false},  // default extension
        {L"@file cancel\n", 0, false, FALSE, L"", false},
        {L"", 0, false, FALSE, L"", false},                                                   // unanswered
        {L"@file \"" + folder_ + L"\\none.dwg\"\n", OFN_FILEMUSTEXIST, false, FALSE, L"", true},
        {L"@file \"" + plan + L"\"\n", OFN_OVERWRITEPROMPT, true, FALSE, L"", false},       // replace? No
        {L"@file \"" + plan + L"\"\n@answer Yes\n", OFN_OVERWRITEPROMPT, true, TRUE, plan, false},
    };
    for (const auto& c : cases) {
        // A failure recorded in one case would otherwise still be set in the next.
        win::ui::clearRunFailure();
        auto [ok, path] = choose(c.events, c.flags, c.save);
        EXPECT_EQ(ok, c.ok) << win::toUtf8(c.events);
        if (c.ok) {
            EXPECT_EQ(path, c.path);
        }
        EXPECT_EQ(win::ui::runFailed(), c.failed) << win::toUtf8(c.events);
        // Each event must have been consumed, including the "@answer" to the overwrite question.
        EXPECT_TRUE(win::ui::inputQueue().empty());
    }
}

TEST_F(CommonDialogs, FolderChooserGivesThePathOrNothing) {
    // Two events for three calls: the first chooses, the second cancels and the third finds the
    // queue empty.
    win::ui::inputQueue().loadScript(L"@folder \"" + folder_ + L"\"\n@folder cancel\n");
    wchar_t display[MAX_PATH] = L"";
    BROWSEINFOW bi{};
    bi.pszDisplayName = display;
    bi.ulFlags = BIF_RETURNONLYFSDIRS;
    PIDLIST_ABSOLUTE pidl = SHBrowseForFolderW(&bi);
    // A null here would make the calls below meaningless, so the test stops. The list belongs to
    // the caller, who frees it with CoTaskMemFree.
    ASSERT_NE(pidl, nullptr);
    wchar_t path[MAX_PATH];
    EXPECT_TRUE(SHGetPathFromIDListW(pidl, path));
    EXPECT_EQ(std::wstring(path), folder_);
    // The display name is only the last part of the path.
    EXPECT_EQ(std::wstring(display), dir_.path().filename().wstring());
    CoTaskMemFree(pidl);
    EXPECT_EQ(SHBrowseForFolderW(&bi), nullptr);
    EXPECT_EQ(SHBrowseForFolderW(&bi), nullptr) << "unanswered: cancelled";
}

}  // namespace
