// Spin buttons, progress bars, tooltips and image lists.
#include "afxcmn.h"
#include "ui_fixture.h"

namespace {

// Shows dialog 340 with a spin button, its buddy 3401 and a progress bar. The plain members keep
// what the controls reported, because the test looks at them after DoModal, when the windows are
// gone.
class ControlsDialog : public CDialog {
    DECLARE_MESSAGE_MAP()

public:
    ControlsDialog() : CDialog(340) {}
    CSpinButtonCtrl m_spin;
    CProgressCtrl m_progress;
    CToolTipCtrl m_tips;
    std::vector<int> deltas;
    int progressAtOk = -1;
    std::wstring tip;
    CString buddyText;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Control(pDX, 3402, m_spin);
        DDX_Control(pDX, 3403, m_progress);
    }
    BOOL OnInitDialog() override {
        // The base call runs the data exchange, which attaches m_spin and m_progress to their
        // windows; the calls below need that.
        CDialog::OnInitDialog();
        m_spin.SetBuddy(GetDlgItem(3401));
        m_spin.SetRange32(0, 3);
        m_spin.SetPos(1);
        m_progress.SetRange(0, 100);
        m_progress.SetPos(140);  // clamped
        // The tooltip is no item of the template, so it is created by hand with the dialog as its
        // parent.
        m_tips.Create(this);
        m_tips.AddTool(GetDlgItem(3401), L"Number of the room");
        m_tips.Activate(TRUE);
        return TRUE;
    }
    // iDelta -1 is the next entry in the callers' reading; here: refuse to go past 2.
    void OnDeltaPos(NMHDR* hdr, LRESULT* result) {
        // iPos is the position before the step. A nonzero result refuses the step: from 2, +1
        // would give 3, which the range allows but this handler does not.
        auto* nm = reinterpret_cast<NMUPDOWN*>(hdr);
        // Recorded before the decision, so the refused step appears in deltas too.
        deltas.push_back(nm->iDelta);
        *result = nm->iPos + nm->iDelta > 2;
    }
    // The controls are read before the base call, which ends the dialog.
    void OnOK() override {
        progressAtOk = m_progress.GetPos();
        tip = m_tips.GetToolText(GetDlgItem(3401));
        GetDlgItemText(3401, buddyText);
        CDialog::OnOK();
    }
};

BEGIN_MESSAGE_MAP(ControlsDialog, CDialog)
ON_NOTIFY(UDN_DELTAPOS, 3402, &ControlsDialog::OnDeltaPos)
END_MESSAGE_MAP()

TEST_F(UiTest, SpinProgressAndTooltips) {
    script(L"@dialog 340 spin 3402 -1\n@dialog 340 spin 3402 +1\n@dialog 340 spin 3402 +1\n@dialog 340 spin 3402 +1\n"
           L"@dialog 340 ok\n");
    ControlsDialog dlg;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.deltas, (std::vector<int>{-1, 1, 1, 1}));
    EXPECT_EQ(dlg.buddyText, CString(L"2")) << "1 - 1 + 1 + 1, the last step refused";
    EXPECT_EQ(dlg.progressAtOk, 100);
    EXPECT_EQ(dlg.tip, L"Number of the room");
}

// "at": the mouse pressed and released at a client point of a control, doubled with "dbl"; a
// point that is not "x,y" is refused.
TEST_F(UiTest, AtClicksAClientPoint) {
    std::vector<std::pair<UINT, LPARAM>> mouse;
    afx::ui::setMessageSpy([&](HWND h, UINT message, WPARAM, LPARAM lParam) {
        // The range test works because the down, up and double-click messages of the left button
        // have consecutive numbers.
        if (message >= WM_LBUTTONDOWN && message <= WM_LBUTTONDBLCLK && GetDlgCtrlID(h) == 3401)
            mouse.emplace_back(message, lParam);
    });
    script(L"@dialog 340 at 3401 5,6\n@dialog 340 at 3401 7,2 dbl\n@dialog 340 ok\n");
    ControlsDialog dlg;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_FALSE(win::ui::runFailed()) << win::ui::runFailure().c_str();
    // The doubled click is a down and an up, then the double-click message with no further up.
    // MAKELPARAM puts x in the low word and y in the high word.
    const std::vector<std::pair<UINT, LPARAM>> expected = {
        {WM_LBUTTONDOWN, MAKELPARAM(5, 6)}, {WM_LBUTTONUP, MAKELPARAM(5, 6)}, {WM_LBUTTONDOWN, MAKELPARAM(7, 2)},
        {WM_LBUTTONUP, MAKELPARAM(7, 2)},   {WM_LBUTTONDBLCLK, MAKELPARAM(7, 2)}};
    EXPECT_EQ(mouse, expected);
    // The spy refers to the local vector, so it is removed before that goes away.
    afx::ui::setMessageSpy({});

    script(L"@dialog 340 at 3401 5\n");
    ControlsDialog refused;
    refused.DoModal();
    EXPECT_TRUE(win::ui::runFailed());
    EXPECT_NE(win::ui::runFailure().find(L"at needs a point x,y"), std::wstring::npos) << win::ui::runFailure().c_str();
}

TEST_F(UiTest, ImageListsHoldIconsById) {
    CImageList list;
    EXPECT_EQ(list.Add(LoadIconW(nullptr, MAKEINTRESOURCEW(42))), -1) << "not created";
    ASSERT_TRUE(list.Create(16, 16, ILC_COLOR8 | ILC_MASK, 2, 2));
    EXPECT_EQ(list.Add(LoadIconW(nullptr, MAKEINTRESOURCEW(42))), 0);
    EXPECT_EQ(list.Add(LoadIconW(nullptr, MAKEINTRESOURCEW(43))), 1);
    // A null icon is refused and leaves the count at 2.
    EXPECT_EQ(list.Add(nullptr), -1);
    EXPECT_EQ(list.GetImageCount(), 2);
    EXPECT_EQ(IconResourceId(list.ExtractIcon(1)), 43u);
    // Loading the same id again gives the handle the list returns for it.
    EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(42)), list.ExtractIcon(0));
}

}  // namespace
