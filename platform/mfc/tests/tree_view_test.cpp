// Tree views: items by path, selection with the parent's veto, right and double clicks.
#include "afxcmn.h"
#include "ui_fixture.h"

namespace {

// Collects the handlers' entries in the order they run.
std::vector<std::string> gLog;

class TreeDialog : public CDialog {
    DECLARE_MESSAGE_MAP()

public:
    TreeDialog() : CDialog(360) {}
    CTreeCtrl m_tree;
    std::wstring selectedAtOk;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, 3601, m_tree); }
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        HTREEITEM market = m_tree.InsertItem(L"Market");
        // The item data identifies an item in the selection notification: 1 for "Ground floor", 2
        // for "Locked".
        m_tree.SetItemData(m_tree.InsertItem(L"Ground floor", market), 1);
        m_tree.SetItemData(m_tree.InsertItem(L"Locked", market), 2);
        // TVI_FIRST places the item ahead of its two siblings although it is inserted last.
        m_tree.InsertItem(L"First", market, TVI_FIRST);
        m_tree.Expand(market, TVE_EXPAND);
        return TRUE;
    }
    // A nonzero result vetoes the change. The attempt is logged first, so a vetoed selection
    // leaves "changing" without "changed".
    void OnSelChanging(NMHDR* hdr, LRESULT* result) {
        auto* nm = reinterpret_cast<NMTREEVIEW*>(hdr);
        CString text = m_tree.GetItemText(nm->itemNew.hItem);
        gLog.push_back("changing " + win::toUtf8(text.GetString()));
        *result = text == L"Locked";
    }
    void OnSelChanged(NMHDR* hdr, LRESULT*) {
        auto* nm = reinterpret_cast<NMTREEVIEW*>(hdr);
        // The lParam in the notification is the item data set in OnInitDialog.
        gLog.push_back("changed " + std::to_string(nm->itemNew.lParam));
    }
    // A result of 0 lets the default handling go on, and WM_CONTEXTMENU follows from it.
    void OnRightClick(NMHDR*, LRESULT* result) {
        gLog.push_back("rclick");
        *result = 0;
    }
    void OnDoubleClick(NMHDR*, LRESULT*) { gLog.push_back("dblclick"); }
    // The pointer comparison works because m_tree is the object attached to the control's window.
    void OnContextMenu(CWnd* pWnd, CPoint) { gLog.push_back(pWnd == &m_tree ? "contextmenu tree" : "contextmenu"); }
    void OnOK() override {
        // Must be read before the base call ends the dialog and its tree.
        selectedAtOk = m_tree.GetItemText(m_tree.GetSelectedItem()).GetString();
        CDialog::OnOK();
    }
};

BEGIN_MESSAGE_MAP(TreeDialog, CDialog)
ON_NOTIFY(TVN_SELCHANGING, 3601, &TreeDialog::OnSelChanging)
ON_NOTIFY(TVN_SELCHANGED, 3601, &TreeDialog::OnSelChanged)
ON_NOTIFY(NM_RCLICK, 3601, &TreeDialog::OnRightClick)
ON_NOTIFY(NM_DBLCLK, 3601, &TreeDialog::OnDoubleClick)
ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

TEST_F(UiTest, TreeSelectionVetoAndClicks) {
    // This test uses UiTest directly, whose set-up knows nothing of this log, so it is cleared
    // here.
    gLog.clear();
    script(L"@dialog 360 tree 3601 select \"Market/Ground floor\"\n"
           L"@dialog 360 tree 3601 select \"Market/Locked\"\n"
           L"@dialog 360 tree 3601 rclick \"Market/First\"\n"
           L"@dialog 360 tree 3601 dblclick \"Market/Ground floor\"\n"
           L"@dialog 360 ok\n");
    TreeDialog dlg;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // The right click on "First" does not change the selection. "Ground floor" is therefore still
    // selected at the double click, which adds no "changing" entry.
    EXPECT_EQ(gLog, (std::vector<std::string>{"changing Ground floor", "changed 1", "changing Locked", "rclick",
                                              "contextmenu tree", "dblclick"}));
    EXPECT_EQ(dlg.selectedAtOk, L"Ground floor");
    EXPECT_FALSE(win::ui::runFailed()) << win::toUtf8(win::ui::runFailure());
}

TEST_F(UiTest, TreeWalksItsItemsInOrder) {
    class Walk : public TreeDialog {
    public:
        std::vector<std::wstring> order;
        BOOL OnInitDialog() override {
            TreeDialog::OnInitDialog();
            HTREEITEM root = m_tree.GetRootItem();
            order.push_back(m_tree.GetItemText(root).GetString());
            // GetNextSiblingItem returns null after the last child, which ends the walk. It stays
            // on one level and does not go down into children.
            for (HTREEITEM h = m_tree.GetChildItem(root); h; h = m_tree.GetNextSiblingItem(h))
                order.push_back(m_tree.GetItemText(h).GetString());
            // The item is removed after the walk, so "Locked" is still in the list of names. The
            // count then drops from 4 to 3, the root included.
            m_tree.DeleteItem(m_tree.FindPath(L"Market/Locked"));
            order.push_back(std::to_wstring(m_tree.GetCount()));
            order.push_back(m_tree.ItemHasChildren(root) ? L"children" : L"none");
            return TRUE;
        }
    } dlg;
    script(L"@dialog 360 ok\n");
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // "First" comes before "Ground floor" because of its insert position, not because of sorting.
    EXPECT_EQ(dlg.order, (std::vector<std::wstring>{L"Market", L"First", L"Ground floor", L"Locked", L"3", L"children"}));
}

}  // namespace
