// List views: the pixel model, find and sort, clicks (the release stays with the list) and label
// editing.
#include "afxcmn.h"
#include "ui_fixture.h"

namespace {

// The dialog's notification handlers append here in the order they run, so a test can compare a
// whole sequence at once. SetUp empties it before each test.
std::vector<std::string> gLog;

// Records what reaches the window's own mouse handlers, as opposed to the notifications that go to
// the parent.
class SpyList : public CListCtrl {
    DECLARE_MESSAGE_MAP()

public:
    int releases = 0;
    CPoint lastDown;

protected:
    // The point is stored before the base call, so it is already set when the base class handles
    // the press and the parent's handlers run.
    void OnLButtonDown(UINT nFlags, CPoint point) {
        lastDown = point;
        CListCtrl::OnLButtonDown(nFlags, point);
    }
    // Counts without calling the base class. The click test expects 0: the list takes the release
    // itself while it handles the press.
    void OnLButtonUp(UINT, CPoint) { ++releases; }
};

BEGIN_MESSAGE_MAP(SpyList, CListCtrl)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

int CALLBACK descending(LPARAM a, LPARAM b, LPARAM) { return a > b ? -1 : a < b ? 1 : 0; }

// Ten rows "R0" to "R9" with areas 0 to 90 and item data 100 to 109. The handlers write to gLog or
// to the public fields, which stay readable after DoModal has destroyed the windows.
class RowsDialog : public CDialog {
    DECLARE_MESSAGE_MAP()

public:
    RowsDialog() : CDialog(350) {}
    SpyList m_list;
    bool refuseEdit = false;
    bool editAliveAtEnd = false;
    std::wstring endText = L"?";
    std::wstring row1AtOk;
    int focusAtOk = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, 3501, m_list); }
    BOOL OnInitDialog() override {
        // The base call runs DoDataExchange, which attaches m_list to control 3501. Before it,
        // m_list has no window to fill.
        CDialog::OnInitDialog();
        m_list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
        m_list.InsertColumn(0, L"Room", LVCFMT_LEFT, 100);
        m_list.InsertColumn(1, L"Area", LVCFMT_RIGHT, 80);
        for (int i = 0; i < 10; ++i) {
            m_list.InsertItem(i, (L"R" + std::to_wstring(i)).c_str());
            m_list.SetItemText(i, 1, std::to_wstring(10 * i).c_str());
            m_list.SetItemData(i, static_cast<DWORD_PTR>(100 + i));
        }
        return TRUE;
    }
    void OnItemChanging(NMHDR* hdr, LRESULT* result) {
        auto* nm = reinterpret_cast<NMLISTVIEW*>(hdr);
        // Logs the step from unselected to selected alone, so the row that loses the selection
        // leaves no entry.
        if (nm->uNewState & LVIS_SELECTED && !(nm->uOldState & LVIS_SELECTED)) gLog.push_back("changing " + std::to_string(nm->iItem));
        *result = 0;
    }
    void OnItemChanged(NMHDR* hdr, LRESULT*) {
        auto* nm = reinterpret_cast<NMLISTVIEW*>(hdr);
        // The state image bits hold the check box, so a difference between old and new there means
        // it was toggled. This is tested first, and one notification adds at most one entry.
        if ((nm->uNewState ^ nm->uOldState) & LVIS_STATEIMAGEMASK) gLog.push_back("check " + std::to_string(nm->iItem));
        else if (nm->uNewState & LVIS_SELECTED && !(nm->uOldState & LVIS_SELECTED)) gLog.push_back("changed " + std::to_string(nm->iItem));
    }
    void OnClick(NMHDR* hdr, LRESULT*) {
        auto* nm = reinterpret_cast<NMITEMACTIVATE*>(hdr);
        // The suffix shows that the list already has the focus by the time the click is reported.
        gLog.push_back("click " + std::to_string(nm->iItem) + " " + std::to_string(nm->iSubItem) +
                       (GetFocus() == &m_list ? " focused" : ""));
    }
    // A nonzero result refuses the edit, so true cancels it before the edit control can be used.
    void OnBeginEdit(NMHDR*, LRESULT* result) { *result = refuseEdit; }
    void OnEndEdit(NMHDR* hdr, LRESULT* result) {
        auto* info = reinterpret_cast<NMLVDISPINFO*>(hdr);
        // The edit control must still exist during this notification, because a handler may want
        // to read it.
        editAliveAtEnd = m_list.GetEditControl() != nullptr;
        // A null text means that editing was cancelled. It is stored as "<null>" to tell it from
        // an empty label and from the initial "?".
        endText = info->item.pszText ? info->item.pszText : L"<null>";
        *result = TRUE;
    }
    void OnOK() override {
        // Read before the base call ends the dialog, while the list still has its rows. By now an
        // accepted label has been stored.
        row1AtOk = m_list.GetItemText(1, 0).GetString();
        CDialog::OnOK();
    }
};

BEGIN_MESSAGE_MAP(RowsDialog, CDialog)
ON_NOTIFY(LVN_ITEMCHANGING, 3501, &RowsDialog::OnItemChanging)
ON_NOTIFY(LVN_ITEMCHANGED, 3501, &RowsDialog::OnItemChanged)
ON_NOTIFY(NM_CLICK, 3501, &RowsDialog::OnClick)
ON_NOTIFY(LVN_BEGINLABELEDIT, 3501, &RowsDialog::OnBeginEdit)
ON_NOTIFY(LVN_ENDLABELEDIT, 3501, &RowsDialog::OnEndEdit)
END_MESSAGE_MAP()

class ListViews : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        gLog.clear();
    }
};

TEST_F(ListViews, PixelGeometryScrollFindAndSort) {
    // The measurements are taken in OnInitDialog, while the list window exists, and compared after
    // DoModal.
    class GeometryDialog : public RowsDialog {
    public:
        CRect bounds, label, after;
        int perPage = 0, scrollPos = 0, found = 0, widthArea = 0, topAfterScroll = 0;
        DWORD_PTR firstAfterSort = 0;
        BOOL OnInitDialog() override {
            RowsDialog::OnInitDialog();
            m_list.GetItemRect(0, &bounds, LVIR_BOUNDS);
            m_list.GetItemRect(0, &label, LVIR_LABEL);
            perPage = m_list.GetCountPerPage();
            // Four rows fit on a page, so showing row 5 makes row 2 the top one. Row 5 then starts
            // at 19 + 3 * 17 = 70.
            m_list.EnsureVisible(5, FALSE);
            scrollPos = m_list.GetScrollPos(SB_VERT);
            m_list.GetItemRect(5, &after, LVIR_BOUNDS);
            // Minus 17 pixels is one row up, so the top row goes from 2 to 1.
            m_list.Scroll(CSize(0, -17));
            topAfterScroll = m_list.GetTopIndex();
            // The search goes by item data: 107 is 100 + 7, hence row 7.
            LVFINDINFO find{LVFI_PARAM, nullptr, 107};
            found = m_list.FindItem(&find);
            widthArea = m_list.GetColumnWidth(1);
            // The callback receives the item data of two rows, not their indexes. Descending order
            // brings 109, from the former row 9, to the top.
            m_list.SortItems(descending, 0);
            firstAfterSort = m_list.GetItemData(0);
            return TRUE;
        }
    } dlg;
    script(L"@dialog 350 ok\n");
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.bounds, CRect(0, 19, 180, 36));   // below the 19-px header, 17-px rows
    EXPECT_EQ(dlg.label, CRect(16, 19, 100, 36));   // after the check box
    EXPECT_EQ(dlg.perPage, 4);                      // (104 - 2 * 2 - 19) / 17
    EXPECT_EQ(dlg.scrollPos, 2);
    EXPECT_EQ(dlg.after, CRect(0, 70, 180, 87));
    EXPECT_EQ(dlg.topAfterScroll, 1);
    EXPECT_EQ(dlg.found, 7);
    EXPECT_EQ(dlg.widthArea, 80);
    EXPECT_EQ(dlg.firstAfterSort, 109u);
}

TEST_F(ListViews, SidewaysScrollShiftsCellsAndScrollBarsKeepTheirState) {
    class SidewaysDialog : public RowsDialog {
    public:
        int pos = -1, clamped = -1, leftOfColumn1 = -1, hitColumn = -1;
        bool bothDisabled = false, horzStillDisabled = false, vertEnabled = false;
        // The first rgstate element describes the scroll bar as a whole. A failed query also
        // yields false.
        static bool disabled(HWND h, LONG bar) {
            SCROLLBARINFO info{};
            info.cbSize = sizeof(info);
            return ::GetScrollBarInfo(h, bar, &info) && (info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE);
        }
        BOOL OnInitDialog() override {
            RowsDialog::OnInitDialog();
            m_list.SetColumnWidth(1, 300);  // 400 px of columns in a client area 296 px wide
            m_list.Scroll(CSize(60, 0));
            pos = m_list.GetScrollPos(SB_HORZ);
            CRect cell;
            // Column 1 starts at 100, after the first column. Scrolled by 60, its left edge is at
            // 40.
            m_list.GetSubItemRect(0, 1, LVIR_BOUNDS, cell);
            leftOfColumn1 = cell.left;
            // The hit test takes client coordinates: x = 45 is 105 in the unscrolled row, just
            // inside column 1, and y = 30 lies in row 0.
            m_list.SubItemHitTest(CPoint(45, 30), &hitColumn);
            // The position would become 560 but stops at 400 - 296 = 104, where the last column
            // meets the right edge.
            m_list.Scroll(CSize(500, 0));
            clamped = m_list.GetScrollPos(SB_HORZ);
            m_list.EnableScrollBar(SB_BOTH, ESB_DISABLE_BOTH);
            bothDisabled = disabled(m_list.m_hWnd, OBJID_HSCROLL) && disabled(m_list.m_hWnd, OBJID_VSCROLL);
            // Enables one bar alone, to show that the two states are kept apart and the horizontal
            // bar stays disabled.
            m_list.EnableScrollBar(SB_VERT, ESB_ENABLE_BOTH);
            horzStillDisabled = disabled(m_list.m_hWnd, OBJID_HSCROLL);
            vertEnabled = !disabled(m_list.m_hWnd, OBJID_VSCROLL);
            return TRUE;
        }
    } dlg;
    script(L"@dialog 350 ok\n");
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.pos, 60);
    EXPECT_EQ(dlg.leftOfColumn1, 40);
    EXPECT_EQ(dlg.hitColumn, 1);
    EXPECT_EQ(dlg.clamped, 104);
    EXPECT_TRUE(dlg.bothDisabled);
    EXPECT_TRUE(dlg.horzStillDisabled);
    EXPECT_TRUE(dlg.vertEnabled);
}

TEST_F(ListViews, ClickSelectsAndNotifiesButTheReleaseStaysWithTheList) {
    // The header click has no handler in this dialog, so it must add nothing to the log.
    script(L"@dialog 350 cell 3501 2 1 click\n@dialog 350 itemcheck 3501 3 on\n@dialog 350 header 3501 1\n@dialog 350 ok\n");
    RowsDialog dlg;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // Checking row 3 also selects it, because the event is a real click on the check box. That is
    // why "changing" and "changed" come before "check".
    EXPECT_EQ(gLog, (std::vector<std::string>{"changing 2", "changed 2", "click 2 1 focused", "changing 3", "changed 3",
                                              "check 3", "click 3 0 focused"}));
    EXPECT_EQ(dlg.m_list.releases, 0);
    // The last press is the one on row 3: 8 pixels in, left of the label that starts at 16, and 8
    // pixels below the top of the row.
    EXPECT_EQ(dlg.m_list.lastDown, CPoint(8, 19 + 3 * 17 + 8));
}

TEST_F(ListViews, LabelEditingKeepsTheEditAliveUntilTheEndNotification) {
    struct Case {
        const wchar_t* event;
        const wchar_t* endText;
        const wchar_t* row1;
    } cases[] = {
        {L"@dialog 350 label 3501 1 \"Office\"\n", L"Office", L"Office"},
        {L"@dialog 350 label 3501 1 \"Office\" esc\n", L"<null>", L"R1"},
    };
    for (const auto& c : cases) {
        // Clears what the previous case left behind, since all cases share one fixture.
        UiTest::reset();
        script(c.event);
        win::ui::inputQueue().pushEvent(L"dialog 350 ok");
        RowsDialog dlg;
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.endText, c.endText);
        EXPECT_TRUE(dlg.editAliveAtEnd);
        EXPECT_EQ(dlg.row1AtOk, c.row1);
        EXPECT_FALSE(win::ui::runFailed()) << win::toUtf8(win::ui::runFailure());
    }
    UiTest::reset();
    script(L"@dialog 350 label 3501 1 \"Office\"\n@dialog 350 ok\n");
    RowsDialog refusing;
    refusing.refuseEdit = true;
    refusing.DoModal();
    // With the edit refused there is nothing to type into, so the script's label event fails the
    // run. That failure is expected and is cleared afterwards.
    EXPECT_TRUE(win::ui::runFailed());
    win::ui::clearRunFailure();
}

}  // namespace
