// Property sheets on three spy pages: the order of initialisation, activation, page changes,
// OK, Apply, Cancel and EndDialog, as message sequences.
#include "ui_fixture.h"

namespace {

// Shared by the sheet and its pages, so their calls appear in one common order. Page entries start
// with the page's index and a colon.
std::vector<std::string> gLog;

// The logging overrides write their entry before they decide or call the base class, so a refused
// call shows in the log too.
class SpyPage : public CPropertyPage {
    DECLARE_MESSAGE_MAP()

public:
    SpyPage(int index, UINT id, int editId) : CPropertyPage(id), index_(index), editId_(editId) {}

    bool refuseKill = false;
    bool refuseApply = false;
    int endCode = 0;       // EndDialog with this code when "end" is typed
    bool closeOnType = false;

protected:
    void log(const char* what) { gLog.push_back(std::to_string(index_) + ":" + what); }
    BOOL OnInitDialog() override {
        log("Init");
        return CPropertyPage::OnInitDialog();
    }
    BOOL OnSetActive() override {
        log("SetActive");
        return CPropertyPage::OnSetActive();
    }
    BOOL OnKillActive() override {
        log("KillActive");
        // FALSE keeps this page active and stops the change or the OK that asked for it.
        return refuseKill ? FALSE : CPropertyPage::OnKillActive();
    }
    BOOL OnApply() override {
        log("Apply");
        return refuseApply ? FALSE : CPropertyPage::OnApply();
    }
    void OnReset() override { log("Reset"); }
    BOOL OnQueryCancel() override {
        log("QueryCancel");
        return TRUE;
    }
    // Runs on each change of the edit and compares its whole text, so the typed words act as
    // commands from the script. All three edit ids lead here, and editId_ picks the one on this
    // page.
    void OnEditChange() {
        CString text;
        GetDlgItemText(editId_, text);
        // An endCode of 0 means the page was not told to end the sheet, so typing "end" then does
        // nothing.
        if (text == L"end" && endCode) GetSheet()->EndDialog(endCode);
        if (text == L"mod") SetModified();
        if (text == L"close") CancelToClose();
    }

private:
    int index_;
    int editId_;
};

BEGIN_MESSAGE_MAP(SpyPage, CPropertyPage)
ON_CONTROL(EN_CHANGE, 3101, &SpyPage::OnEditChange)
ON_CONTROL(EN_CHANGE, 3111, &SpyPage::OnEditChange)
ON_CONTROL(EN_CHANGE, 3121, &SpyPage::OnEditChange)
END_MESSAGE_MAP()

class SpySheet : public CPropertySheet {
public:
    SpySheet() : CPropertySheet(300u, nullptr, 0) {
        // The pages are members and so are fully built before this body runs. The sheet keeps
        // pointers to them, and the order of the calls sets their indexes.
        AddPage(&p0);
        AddPage(&p1);
        AddPage(&p2);
    }
    SpyPage p0{0, 310, 3101}, p1{1, 311, 3111}, p2{2, 312, 3121};
    int startPage = 0;
    bool keepOnOk = false;

protected:
    BOOL OnInitDialog() override {
        gLog.push_back("Sheet:Init");
        BOOL r = CPropertySheet::OnInitDialog();
        // Runs after the base call, when page 0 is already initialised and active. Choosing
        // another page therefore logs a KillActive for page 0 first.
        if (startPage) SetActivePage(startPage);
        return r;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (LOWORD(wParam) == IDOK) {
            gLog.push_back("Sheet:OK");
            // Returning TRUE without the base call marks the command as handled, so no page is
            // asked and the sheet stays open.
            if (keepOnOk) return TRUE;
        }
        return CPropertySheet::OnCommand(wParam, lParam);
    }
};

class Sheets : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        gLog.clear();
    }
    // Joins the entries with single spaces, so a test can compare the whole sequence with one
    // string.
    static std::string log() {
        std::string s;
        for (const auto& e : gLog) s += (s.empty() ? "" : " ") + e;
        return s;
    }
};

TEST_F(Sheets, StartPageTwoStillInitialisesPageZeroFirstInEveryShowing) {
    SpySheet sheet;
    sheet.startPage = 2;
    script(L"@dialog sheet ok\n@dialog sheet cancel\n");
    EXPECT_EQ(sheet.DoModal(), IDOK);
    // Page 1 is never shown and gets no window, so it has no entry, not even for Apply.
    EXPECT_EQ(log(), "0:Init 0:SetActive Sheet:Init 0:KillActive 2:Init 2:SetActive "
                     "Sheet:OK 2:KillActive 0:Apply 2:Apply");
    gLog.clear();
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    // The second showing builds the windows again, so the Init entries return. The active page
    // alone is asked about cancelling, then the pages that have windows are reset.
    EXPECT_EQ(log(), "0:Init 0:SetActive Sheet:Init 0:KillActive 2:Init 2:SetActive 2:QueryCancel 0:Reset 2:Reset");
    EXPECT_EQ(sheet.GetSafeHwnd(), nullptr);
}

TEST_F(Sheets, RefusedPageChangeKeepsThePage) {
    SpySheet sheet;
    sheet.p0.refuseKill = true;
    // Both changes are refused by page 0, which gives two KillActive entries and no Init for
    // another page.
    script(L"@dialog sheet page #1\n@dialog sheet page \"Third\"\n@dialog sheet cancel\n");
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(log(), "0:Init 0:SetActive Sheet:Init 0:KillActive 0:KillActive 0:QueryCancel 0:Reset");
}

TEST_F(Sheets, OkAppliesEveryPageWithAWindowInOrderAndFalseKeepsTheSheet) {
    SpySheet sheet;
    sheet.p2.refuseApply = true;
    script(L"@dialog sheet page 312\n@dialog sheet page 311\n@dialog sheet ok\n@dialog sheet cancel\n");
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    // The pages were visited in the order 0, 2, 1, yet Apply goes by index. Page 2 refuses last,
    // so the sheet stays open and the cancel event ends it.
    EXPECT_EQ(log(), "0:Init 0:SetActive Sheet:Init 0:KillActive 2:Init 2:SetActive 2:KillActive 1:Init 1:SetActive "
                     "Sheet:OK 1:KillActive 0:Apply 1:Apply 2:Apply 1:QueryCancel 0:Reset 1:Reset 2:Reset");
}

TEST_F(Sheets, EndDialogFromAPageSkipsKillActiveAndApply) {
    SpySheet sheet;
    // The code 1086 must come back from DoModal unchanged.
    sheet.p1.endCode = 1086;
    script(L"@dialog sheet page #1\n@dialog sheet type 3111 \"end\"\n");
    EXPECT_EQ(sheet.DoModal(), 1086);
    EXPECT_EQ(log(), "0:Init 0:SetActive Sheet:Init 0:KillActive 1:Init 1:SetActive");
}

TEST_F(Sheets, OnCommandSeesOkFirst) {
    SpySheet sheet;
    sheet.keepOnOk = true;
    script(L"@dialog sheet ok\n@dialog sheet cancel\n");
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    // OnCommand swallowed the OK, so no KillActive or Apply follows it and the sheet is still
    // there to cancel.
    EXPECT_EQ(log(), "0:Init 0:SetActive Sheet:Init Sheet:OK 0:QueryCancel 0:Reset");
}

TEST_F(Sheets, ModifiedPageEnablesApplyAndCancelToCloseDisablesCancel) {
    SpySheet sheet;
    script(L"@dialog sheet apply\n"             // disabled: fails
           L"@dialog sheet type 3101 \"mod\"\n"
           L"@dialog sheet apply\n"
           L"@dialog sheet apply\n"             // disabled again after applying
           L"@dialog sheet type 3101 \"close\"\n"
           L"@dialog sheet cancel\n"            // disabled: fails
           L"@dialog sheet click \"Close\"\n");
    // Three of the scripted events are meant to fail, and the sheet must go on to the remaining
    // ones.
    win::ui::setStrict(false);
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(records("error").size(), 3u) << win::toUtf8(records("error").back());
    // The Apply button logs KillActive and Apply without "Sheet:OK". The button named "Close" is
    // the OK button under a new caption, so it logs all three and returns IDOK.
    EXPECT_EQ(log(), "0:Init 0:SetActive Sheet:Init 0:KillActive 0:Apply Sheet:OK 0:KillActive 0:Apply");
}

TEST_F(Sheets, PageAddedWhileShownGetsItsWindowOnActivation) {
    class GrowingSheet : public SpySheet {
    public:
        // Uses the same template and edit id as p2, but index 3, so the log shows which of the two
        // was activated.
        SpyPage extra{3, 312, 3121};
        BOOL OnInitDialog() override {
            BOOL r = SpySheet::OnInitDialog();
            // Page 0 is active here and p2 has no window yet. The new page takes over position 2,
            // which "page #2" then selects, and the count stays at 3.
            RemovePage(&p2);
            AddPage(&extra);
            return r;
        }
    } sheet;
    script(L"@dialog sheet page #2\n@dialog sheet ok\n");
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(sheet.GetPageCount(), 3);
    EXPECT_EQ(log(), "0:Init 0:SetActive Sheet:Init 0:KillActive 3:Init 3:SetActive Sheet:OK 3:KillActive 0:Apply 3:Apply");
}

}  // namespace
