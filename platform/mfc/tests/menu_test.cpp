// Menus: states set before tracking, popup menus answered by "@menu", and the system menu.
#include "ui_fixture.h"

namespace {

class Menus : public UiTest {};

TEST_F(Menus, PopupMenuAnswers) {
    // One scripted answer, the value TrackPopupMenu must return, and whether the answer must count
    // as a failed run. A dismissed menu and a rejected answer both return 0, so the failure flag
    // tells them apart.
    struct Case {
        const wchar_t* events;
        UINT returned;
        bool failed;
    } cases[] = {
        {L"@menu 2003\n", 2003, false},
        {L"@menu \"Update\"\n", 2001, false},
        {L"@menu none\n", 0, false},
        {L"", 0, false},               // unanswered: dismissed
        {L"@menu 2002\n", 0, true},    // disabled
        {L"@menu 9999\n", 0, true},    // no such item
    };
    for (const auto& c : cases) {
        UiTest::reset();
        script(c.events);
        CMenu menu;
        ASSERT_TRUE(menu.LoadMenu(320));
        CMenu* popup = menu.GetSubMenu(0);
        ASSERT_NE(popup, nullptr);
        popup->CheckMenuItem(2003, MF_CHECKED | MF_BYCOMMAND);
        // TPM_RETURNCMD makes the call return the chosen command id, or 0 for no choice, instead
        // of posting it to a window. That is why a null owner will do here.
        EXPECT_EQ(popup->TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, 0, 0, nullptr), static_cast<BOOL>(c.returned))
            << win::toUtf8(c.events);
        EXPECT_EQ(win::ui::runFailed(), c.failed) << win::toUtf8(c.events);
        // The check mark set just before tracking must show in the record, whatever the answer
        // was.
        EXPECT_EQ(records("menu").back(), L"2001\"Update\" 2002\"Hidden\" disabled 2003\"Show all\" checked");
        // A rejected answer is used up as well, so it cannot reach a later menu.
        EXPECT_TRUE(win::ui::inputQueue().empty());
    }
}

class MenuWindow : public CDialog {
    DECLARE_MESSAGE_MAP()

public:
    MenuWindow() : CDialog(300) {}
    std::vector<UINT> commands;

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        // FALSE asks for the window's own copy of the system menu, which may be changed.
        CMenu* sys = GetSystemMenu(FALSE);
        sys->AppendMenu(MF_SEPARATOR);
        sys->AppendMenu(MF_STRING, 16, L"About...");
        return TRUE;
    }
    void OnSysCommand(UINT nID, LPARAM lParam) {
        // Windows uses the low four bits of the id internally, so they are masked off. An item id
        // must therefore be a multiple of 16 to survive the mask, as 16 does.
        if ((nID & 0xFFF0) == 16) {
            commands.push_back(16);
            CMenu popup;
            popup.CreatePopupMenu();
            popup.AppendMenu(MF_STRING, 40003, L"Sort");
            popup.TrackPopupMenu(TPM_LEFTALIGN, 0, 0, this);  // the choice comes as WM_COMMAND
            return;
        }
        CDialog::OnSysCommand(nID, lParam);
    }
    void OnSort() { commands.push_back(40003); }
};

BEGIN_MESSAGE_MAP(MenuWindow, CDialog)
ON_WM_SYSCOMMAND()
ON_COMMAND(40003, &MenuWindow::OnSort)
END_MESSAGE_MAP()

TEST_F(Menus, SystemMenuItemAndTrackedCommandReachTheWindow) {
    // The "@menu" answer is taken by the popup opened inside OnSysCommand. The close event then
    // goes to the base handler and ends the dialog with IDCANCEL.
    script(L"@dialog 300 sysmenu 16\n@menu 40003\n@dialog 300 close\n");
    MenuWindow dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.commands, (std::vector<UINT>{16, 40003}));
    EXPECT_FALSE(win::ui::runFailed()) << win::toUtf8(win::ui::runFailure());
}

}  // namespace
