// The docking bar: made as a child of the main frame with its own controls, docked on the sides
// it allows, addressed by scripts through its title, Shift+F10 offered to it first, and closed
// only when it agrees.
#include "CAdUiDockControlBar.h"
#include "afxcmn.h"
#include "ui_fixture.h"
#include "winkeys.h"

namespace {

std::vector<std::string> gLog;

// A bar with one check box, whose overrides log their calls. The two switches let a test make the
// creation fail or refuse the closing.
class LogBar : public CAdUiDockControlBar {
    DECLARE_MESSAGE_MAP()

public:
    bool makeControls = true;
    bool mayClose = true;
    CButton box;

protected:
    // Runs while the bar is being created. A false result makes Create fail and leaves the bar
    // without a window.
    BOOL CreateControlBar(void*) override {
        return makeControls && box.Create(L"Box", BS_AUTOCHECKBOX | WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                                          RECT{0, 0, 80, 20}, this, 10);
    }
    void SizeChanged(CRect* rect, BOOL, int) override {
        gLog.push_back("size " + std::to_string(rect->Width()) + "x" + std::to_string(rect->Height()));
    }
    bool OnClosing() override {
        gLog.push_back("closing");
        return mayClose;
    }
    BOOL PreTranslateMessage(MSG* msg) override {
        // A negative state means Shift is down. Returning TRUE consumes the key, so the base class
        // does not see it.
        if (msg->message == WM_KEYDOWN && msg->wParam == VK_F10 && GetKeyState(VK_SHIFT) < 0) {
            gLog.push_back("shift+f10");
            return TRUE;
        }
        return CAdUiDockControlBar::PreTranslateMessage(msg);
    }
    // An automatic check box has already changed its state when the click is reported, so the log
    // shows the new state.
    void OnBox() { gLog.push_back(box.GetCheck() ? "box on" : "box off"); }
};

BEGIN_MESSAGE_MAP(LogBar, CAdUiDockControlBar)
ON_BN_CLICKED(10, &LogBar::OnBox)
END_MESSAGE_MAP()

class DockBarTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        gLog.clear();
        // The bars are children of this frame, so it has to exist before a test creates one.
        frame.CreateEx(0, L"AfxMDIFrame", L"Frame", WS_OVERLAPPED | WS_VISIBLE, RECT{0, 0, 800, 600}, nullptr, 0);
        AfxSetMainWnd(&frame);
    }
    void TearDown() override {
        // The bar goes before its parent. A test may have closed it already, in which case it has
        // no window.
        if (bar.m_hWnd) bar.DestroyWindow();
        frame.DestroyWindow();
        AfxSetMainWnd(nullptr);
        UiTest::TearDown();
    }
    // Passes one event, written without the @ of a script, to the driver and returns whether it
    // was accepted; the error text is dropped.
    bool run(const wchar_t* line) {
        std::wstring error;
        return win::ui::handleTopLevelEvent({win::ui::ScriptItem::Kind::Event, line, 0, false}, error);
    }
    CFrameWnd frame;
    LogBar bar;
};

TEST_F(DockBarTest, MadeWithItsControlsDockedOnAnAllowedSideAndDrivenByTitle) {
    ASSERT_TRUE(bar.Create(&frame, L"Tools", 0, WS_CHILD | WS_VISIBLE, RECT{0, 0, 320, 220}));
    EXPECT_EQ(joined(gLog), "size 320x220");
    bar.EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
    bar.RestoreControlBar(AFX_IDW_DOCKBAR_TOP);
    EXPECT_EQ(bar.dockedSide(), 0u) << "the bar may not dock on top";
    bar.RestoreControlBar(AFX_IDW_DOCKBAR_LEFT);
    EXPECT_EQ(bar.dockedSide(), static_cast<UINT>(AFX_IDW_DOCKBAR_LEFT));
    EXPECT_EQ(CAdUiDockControlBar::findShown(L"Tools"), &bar);

    // Drops the size entry, so the final comparison sees only what the events caused.
    gLog.clear();
    EXPECT_TRUE(run(L"dialog dock \"Tools\" click 10"));
    EXPECT_TRUE(run(L"dialog dock \"Tools\" key Shift+F10"));
    EXPECT_FALSE(run(L"dialog dock \"Other\" click 10"));
    bar.ShowWindow(SW_HIDE);
    EXPECT_FALSE(run(L"dialog dock \"Tools\" click 10")) << "a hidden bar takes no events";
    // The box was clicked once: neither the wrong title nor the hidden bar led to an entry.
    EXPECT_EQ(joined(gLog), "box on shift+f10");
}

TEST_F(DockBarTest, CloseAsksTheBarAndFailedControlsLeaveNoBar) {
    ASSERT_TRUE(bar.Create(&frame, L"Tools"));
    bar.mayClose = false;
    EXPECT_TRUE(run(L"dialog dock \"Tools\" close"));
    // The close event itself succeeds although the bar refused, so the result does not tell
    // whether the bar is gone; the window handle does.
    EXPECT_NE(bar.m_hWnd, nullptr);
    bar.mayClose = true;
    EXPECT_TRUE(run(L"dialog dock \"Tools\" close"));
    EXPECT_EQ(bar.m_hWnd, nullptr);

    LogBar failing;
    failing.makeControls = false;
    EXPECT_FALSE(failing.Create(&frame, L"Failing"));
    EXPECT_EQ(failing.m_hWnd, nullptr);
}

}  // namespace
