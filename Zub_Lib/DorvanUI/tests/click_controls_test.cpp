// The click edit with its "..." button, and the list control that keeps the mouse point.
#include <algorithm>
#include <string>
#include <vector>

#include "ZubCEdit.h"
#include "ZubClickControls.h"
#include "dorvanui_fixture.h"
#include "win/ui_driver.h"
#include "winkeys.h"

namespace dorvanuitest {
namespace {

// The three choosers stand for the three outcomes of a choice: a new text, an empty one, and the
// text that is there already.
LPCWSTR chooseFixed(LPCWSTR, CWnd*) { return L"C:\\Chosen"; }
LPCWSTR chooseNothing(LPCWSTR, CWnd*) { return L""; }
LPCWSTR chooseSame(LPCWSTR current, CWnd*) { return current; }

// The fixture for all tests here: an edit with the text `C:\Old` in a parent window, and a
// simulated clock, so that the time between clicks is exact and no test has to wait.
class ClickControls : public DorvanUITest {
protected:
    void SetUp() override {
        DorvanUITest::SetUp();
        // The tests give releaseAt fixed seconds such as 1 and 2, which needs a clock that starts
        // afresh each time.
        win::ui::resetClock();
        ASSERT_TRUE(parent_.Create(L"Static", L"dialog", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 300}, nullptr, 0));
        ASSERT_TRUE(edit_.Create(WS_CHILD | WS_VISIBLE, RECT{10, 10, 210, 32}, &parent_, 1001));
        edit_.SetWindowText(L"C:\\Old");
    }
    void TearDown() override {
        edit_.DestroyWindow();
        parent_.DestroyWindow();
        DorvanUITest::TearDown();
    }
    // The handle is tested first, since the button may not have been created yet.
    bool buttonShown() const { return edit_.m_button.GetSafeHwnd() && edit_.m_button.IsWindowVisible(); }
    // Moves the clock to the given second and releases the mouse button there. The clock never
    // goes back: a second already past sends the release at the present time, and the comparison
    // keeps the unsigned difference from wrapping.
    void releaseAt(std::uint64_t second) {
        const std::uint64_t now = win::ui::clockMilliseconds();
        if (second * 1000 > now) win::ui::advanceClock(second * 1000 - now);
        edit_.SendMessage(WM_LBUTTONUP, 0, 0);
    }
    std::wstring text() const {
        CString t;
        edit_.GetWindowText(t);
        return t.GetString();
    }

    CWnd parent_;
    CEditWithClick edit_;
};

// The limit of two seconds is included: releases at 20 and 22 show the button, at 20 and 23 they
// do not.
TEST_F(ClickControls, TwoReleasesWithinTwoSecondsShowTheButton) {
    struct Case {
        const char* desc;
        std::uint64_t apart;
        bool shown;
    };
    const Case cases[] = {
        {"same second", 0, true},
        {"one second apart", 1, true},
        {"two seconds apart", 2, true},
        {"three seconds apart", 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        // A pair first, so that no single release is pending.
        const std::uint64_t start = win::ui::clockMilliseconds() / 1000 + 10;
        releaseAt(start);
        releaseAt(start);
        // The pair above has shown the button; hidden again, it can only be visible later through
        // the releases under test.
        edit_.m_button.ShowWindow(SW_HIDE);
        // Ten seconds after the first pair, far beyond the limit, so this release cannot join an
        // earlier one.
        releaseAt(start + 10);
        releaseAt(start + 10 + c.apart);
        EXPECT_EQ(buttonShown(), c.shown);
        releaseAt(start + 20);
    }
}

// A pair uses up both of its releases. The one at second 2 comes only a second after the pair,
// within the limit, and would show the button at once if the last release still counted.
TEST_F(ClickControls, AThirdReleaseRightAfterAPairStartsANewPair) {
    releaseAt(1);
    releaseAt(1);
    ASSERT_TRUE(buttonShown());
    edit_.m_button.ShowWindow(SW_HIDE);
    releaseAt(2);
    EXPECT_FALSE(buttonShown());
    releaseAt(2);
    EXPECT_TRUE(buttonShown());
    EXPECT_EQ(edit_.m_button.GetDlgCtrlID(), static_cast<int>(kFloatingButtonId));
    CString caption;
    edit_.m_button.GetWindowText(caption);
    EXPECT_EQ(std::wstring(caption.GetString()), L"...");
    // Showing the button also moves the focus to it.
    EXPECT_EQ(CWnd::GetFocus(), &edit_.m_button);
}

// With m_buttonEnabled at 0, neither a double click nor a pair of releases shows the button.
TEST_F(ClickControls, DisabledButtonNeverShows) {
    edit_.m_buttonEnabled = 0;
    edit_.SendMessage(WM_LBUTTONDBLCLK, 0, 0);
    releaseAt(1);
    releaseAt(1);
    EXPECT_FALSE(buttonShown());
    edit_.m_buttonEnabled = 1;
    // The same message now works, which proves that the flag alone held the button back.
    edit_.SendMessage(WM_LBUTTONDBLCLK, 0, 0);
    EXPECT_TRUE(buttonShown());
}

// The left edge is the client width less 30, but not below -1: 200 gives 170, 30 gives 0, 29 gives
// -1, and 20 also gives -1 instead of -10. The other three edges lie one pixel inside the client
// area.
TEST_F(ClickControls, ButtonSitsOverTheRightEndOfTheClientArea) {
    struct Case {
        CRect client, want;
    };
    const Case cases[] = {
        {CRect(0, 0, 20, 18), CRect(-1, 1, 19, 17)},
        {CRect(0, 0, 29, 18), CRect(-1, 1, 28, 17)},
        {CRect(0, 0, 30, 18), CRect(0, 1, 29, 17)},
        {CRect(0, 0, 200, 22), CRect(170, 1, 199, 21)},
    };
    for (const auto& c : cases) {
        const CRect got = CEditWithClick::buttonRect(c.client);
        EXPECT_EQ(got, c.want) << c.client.Width();
    }
}

// Without a chooser the button opens the folder browser, which takes its answer from the script.
// Only a choice that is neither empty nor equal to the present text changes the edit and sets its
// modified mark.
TEST_F(ClickControls, ButtonPutsTheChosenTextIntoTheEdit) {
    struct Case {
        const char* desc;
        ZubChooserCallback chooser;
        const wchar_t* script;
        std::wstring want;
        bool modified;
    };
    const Case cases[] = {
        {"the owner's chooser", &chooseFixed, L"", L"C:\\Chosen", true},
        {"an empty choice changes nothing", &chooseNothing, L"", L"C:\\Old", false},
        {"the same text changes nothing", &chooseSame, L"", L"C:\\Old", false},
        {"the folder browser", nullptr, L"@folder \"C:\\Data\"\n", L"C:\\Data", true},
        {"the folder browser cancelled", nullptr, L"@folder cancel\n", L"C:\\Old", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        edit_.SetWindowText(L"C:\\Old");
        // Cleared before each case, so the mark read afterwards comes from the button alone.
        edit_.SetModify(FALSE);
        edit_.m_chooser = c.chooser;
        // Answers left over from one case must not reach the dialog of the next.
        win::ui::inputQueue().clear();
        win::ui::inputQueue().loadScript(c.script);
        // A double click shows the button without any regard to the clock; the release on the
        // button then starts the choice.
        edit_.SendMessage(WM_LBUTTONDBLCLK, 0, 0);
        ASSERT_TRUE(buttonShown());
        edit_.m_button.SendMessage(WM_LBUTTONUP, 0, 0);
        EXPECT_EQ(text(), c.want);
        EXPECT_EQ(edit_.GetModify() != FALSE, c.modified);
        // The focus is tested only after a change; for the other cases the test leaves it open.
        if (c.modified) {
            EXPECT_EQ(CWnd::GetFocus(), &edit_);
        }
    }
}

// The first Escape clears the modified mark and gives the focus to the parent.
TEST_F(ClickControls, EscapeInAFreshEditClearsTheMarkAndMovesTheFocusOnce) {
    edit_.SetModify(TRUE);
    edit_.SetFocus();
    edit_.SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(edit_.GetModify());
    EXPECT_EQ(CWnd::GetFocus(), &parent_);
    // Builds the same state again. This time Escape must leave both the mark and the focus alone,
    // so the effect comes once only.
    edit_.SetModify(TRUE);
    edit_.SetFocus();
    edit_.SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(edit_.GetModify());
    EXPECT_EQ(CWnd::GetFocus(), &edit_);
}

// A choice removes the selected `C:\A`, adds the new text and selects it, so the number of entries
// stays at two. An empty or cancelled choice keeps both the entries and the selection.
TEST_F(ClickControls, ComboButtonReplacesTheSelectedEntry) {
    struct Case {
        const char* desc;
        ZubChooserCallback chooser;
        const wchar_t* script;
        std::vector<std::wstring> want;
        std::wstring selected;
    };
    const Case cases[] = {
        {"the owner's chooser", &chooseFixed, L"", {L"C:\\B", L"C:\\Chosen"}, L"C:\\Chosen"},
        {"an empty choice keeps the entries", &chooseNothing, L"", {L"C:\\A", L"C:\\B"}, L"C:\\A"},
        {"the folder dialog", nullptr, L"@folder \"C:\\Data\"\n", {L"C:\\B", L"C:\\Data"}, L"C:\\Data"},
        {"the folder dialog cancelled", nullptr, L"@folder cancel\n", {L"C:\\A", L"C:\\B"}, L"C:\\A"},
    };
    // The scripted answer names `C:\Data`, so that folder is made on the fixture's drive C
    // beforehand.
    fs::create_directories(onDriveC("Data"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        // A new combo for each case, so neither replaced entries nor a button already shown carry
        // over.
        CComboWithClick combo;
        ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, RECT{0, 40, 200, 200}, &parent_, 1003));
        combo.AddString(L"C:\\A");
        combo.AddString(L"C:\\B");
        combo.SetCurSel(0);
        combo.m_chooser = c.chooser;
        win::ui::inputQueue().clear();
        win::ui::inputQueue().loadScript(c.script);
        combo.SendMessage(WM_LBUTTONDBLCLK, 0, 0);
        ASSERT_TRUE(combo.m_button.GetSafeHwnd() && combo.m_button.IsWindowVisible());
        combo.m_button.SendMessage(WM_LBUTTONUP, 0, 0);
        std::vector<std::wstring> entries;
        for (int i = 0; i < combo.GetCount(); ++i) {
            CString t;
            combo.GetLBText(i, t);
            entries.push_back(t.GetString());
        }
        // Sorted because the place of the new entry is not part of the test; the wanted lists are
        // written in sorted order.
        std::sort(entries.begin(), entries.end());
        EXPECT_EQ(entries, c.want);
        CString selected;
        combo.GetLBText(combo.GetCurSel(), selected);
        EXPECT_EQ(std::wstring(selected.GetString()), c.selected);
        combo.DestroyWindow();
    }
}

TEST_F(ClickControls, ListKeepsTheLastMousePoint) {
    CListCtrlMouseMove list;
    // Asked before the window exists: the point must be (0, 0) from construction on.
    EXPECT_EQ(list.GetCurrentPoint(), CPoint(0, 0));
    ASSERT_TRUE(list.Create(WS_CHILD | LVS_REPORT, RECT{0, 0, 200, 100}, &parent_, 1002));
    list.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(15, 40));
    // Both coordinates differ from those of the first move, so a point that was kept or only half
    // replaced would be noticed.
    list.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(17, 3));
    EXPECT_EQ(list.GetCurrentPoint(), CPoint(17, 3));
    list.DestroyWindow();
}

}  // namespace
}  // namespace dorvanuitest

namespace dorvanuitest {
namespace {

// Tests both directions between the window text and m_text: a change in the window is copied to
// the member, and taking the focus writes the member back to the window.
TEST_F(ClickControls, MirroringEditKeepsItsTextAndShowsItOnFocus) {
    ZubCEdit mirror;
    ASSERT_TRUE(mirror.Create(WS_CHILD | WS_VISIBLE, RECT{0, 40, 200, 60}, &parent_, 1004));
    mirror.SetWindowText(L"Flur");
    // An edit's EN_CHANGE goes to its parent, which reflects it back to the control; the test
    // sends the reflected message directly.
    mirror.SendMessage(WM_REFLECT_BASE + WM_COMMAND, MAKEWPARAM(1004, EN_CHANGE), 0);
    EXPECT_EQ(std::wstring(mirror.m_text.GetString()), L"Flur");
    // Only the member changes here and the window still holds `Flur`, so the text read below must
    // have been written when the focus came.
    mirror.m_text = L"Küche";
    mirror.SetFocus();
    CString shown;
    mirror.GetWindowText(shown);
    EXPECT_EQ(std::wstring(shown.GetString()), L"Küche");
    mirror.DestroyWindow();
}

}  // namespace
}  // namespace dorvanuitest
