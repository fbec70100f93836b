// Owner-drawn buttons draw into a recording device context when the dialog is idle: through the
// button's own DrawItem when it has a class, else through the parent's WM_DRAWITEM handler.
#include "ui_fixture.h"

namespace {

class ColourButton : public CButton {
public:
    COLORREF colour = RGB(0, 128, 0);

protected:
    // Fills the whole rectangle black, shrinks it by 2 pixels a side and fills again, which leaves
    // the frame. With the text this makes the three operations the test expects.
    void DrawItem(LPDRAWITEMSTRUCT dis) override {
        CDC* dc = CDC::FromHandle(dis->hDC);
        CRect r(dis->rcItem);
        dc->FillSolidRect(&r, RGB(0, 0, 0));  // 2-px black frame
        r.DeflateRect(2, 2);
        dc->FillSolidRect(&r, colour);
        LOGFONTW lf{};
        // A negative height asks for a character height instead of a cell height. The recording is
        // expected to report 10 for it.
        lf.lfHeight = -8;
        CFont font;
        font.CreateFontIndirect(&lf);
        CFont* old = dc->SelectObject(&font);
        dc->SetBkMode(TRANSPARENT);
        dc->DrawText(CString(L"3"), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        // The local font is destroyed on return, so the old one must be selected back before that.
        dc->SelectObject(old);
    }
};

class ColourDialog : public CDialog {
    DECLARE_MESSAGE_MAP()

public:
    ColourDialog() : CDialog(330) {}
    ColourButton m_button;
    // Kept as raw handles because the windows are gone after DoModal, while the recordings are
    // still looked up by handle.
    HWND subclassed = nullptr, plain = nullptr;
    int parentDraws = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, 3301, m_button); }
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        subclassed = m_button.m_hWnd;
        // Button 3302 is not attached to a class with its own DrawItem, so its drawing falls to
        // the parent's handler.
        plain = GetDlgItem(3302)->m_hWnd;
        return TRUE;
    }
    void OnDrawItem(int id, LPDRAWITEMSTRUCT dis) {
        if (id != 3302) return;
        ++parentDraws;
        ::FillRect(dis->hDC, &dis->rcItem, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    }
};

BEGIN_MESSAGE_MAP(ColourDialog, CDialog)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

TEST_F(UiTest, OwnerDrawnButtonsDrawIntoTheRecordingContext) {
    script(L"@dialog 330 ok\n");
    ColourDialog dlg;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    const auto& ops = win::gdi::lastRecording(dlg.subclassed);
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(ops[0].kind, "fill");
    EXPECT_EQ(ops[0].brush, RGB(0, 0, 0));
    EXPECT_EQ(ops[0].rect.right, 60);  // 40 dialog units
    EXPECT_EQ(ops[1].brush, RGB(0, 128, 0));
    // The coloured fill starts at 2, inside the frame.
    EXPECT_EQ(ops[1].rect.left, 2);
    EXPECT_EQ(ops[2].kind, "text");
    EXPECT_EQ(ops[2].text, L"3");
    EXPECT_EQ(ops[2].fontHeight, 10);
    EXPECT_EQ(ops[2].bkMode, TRANSPARENT);
    // The parent drew the plain button exactly once.
    EXPECT_EQ(dlg.parentDraws, 1);
    ASSERT_EQ(win::gdi::lastRecording(dlg.plain).size(), 1u);
    // The stock grey brush is 128 in all three channels.
    EXPECT_EQ(win::gdi::lastRecording(dlg.plain)[0].brush, RGB(128, 128, 128));
}

}  // namespace
