// The editable list driven as a user would: clicks on cells, typing, Enter, Escape, Tab with the
// Shift keys, the drop-down list and column clicks.
#include "editable_list_fixture.h"
#include "ui_fixture.h"

using namespace optionstest;

namespace {

// Runs one dialog per test and collects what the "@probe" lines of its script saw. Tests that loop
// over cases make their own CellDialog for each, so that writes and settings do not carry over.
class EditableList : public UiTest {
protected:
    CellDialog dlg;
    std::vector<Probe> probes;
    // There is one handler for "probe". A ProbeEvents made inside a test takes the place of this
    // one, and its destructor clears the handler without bringing this one back. Being declared
    // last, it is destroyed before the dialog and the vector it uses.
    ProbeEvents events{[this] { probes.push_back(probe(dlg.m_list)); }};

    // The lines are handed over before DoModal, which returns only when the dialog has ended; each
    // script therefore has to finish with a line that closes it.
    void run(const std::wstring& lines) {
        script(lines.c_str());
        dlg.DoModal();
        EXPECT_FALSE(win::ui::runFailed()) << win::ui::runFailure().c_str();
    }
};

// Rows and columns count from 0 and 3601 is the list's control id: cell(1, 2) gives "@dialog 3600
// cell 3601 1 2 click" and a line end.
std::wstring cell(int row, int col, UINT dialog = 3600) {
    return L"@dialog " + std::to_wstring(dialog) + L" cell 3601 " + std::to_wstring(row) + L" " + std::to_wstring(col) + L" click\n";
}

TEST_F(EditableList, AClickOpensTheEditExactlyOverTheCellAndEnterWritesOnce) {
    run(cell(1, 2) + L"@probe\n@dialog 3600 type 0 \"Lobby\"\n@dialog 3600 key Enter\n@probe\n@dialog 3600 cancel\n");
    ASSERT_EQ(probes.size(), 2u);
    const Probe& open = probes[0];
    EXPECT_EQ(open.row, 1);
    EXPECT_EQ(open.col, 2);
    // Has to hold before the edges are compared, because probe() fills editRect only while the box
    // is open.
    ASSERT_TRUE(open.editOpen);
    // Columns 60 + 50 wide before the cell, row 1 below the 19-px header.
    EXPECT_EQ(open.editRect.left, 110);
    // Column C is 40 px wide, so 110 + 40 = 150. Vertically, row 1 starts at 19 + 17 = 36 and ends
    // at 36 + 17 = 53.
    EXPECT_EQ(open.editRect.right, 150);
    EXPECT_EQ(open.editRect.top, 36);
    EXPECT_EQ(open.editRect.bottom, 53);
    EXPECT_TRUE(open.hScrollDisabled && open.vScrollDisabled);
    const Probe& closed = probes[1];
    EXPECT_FALSE(closed.editOpen);
    EXPECT_FALSE(closed.hScrollDisabled || closed.vScrollDisabled);
    // Comparing the whole vector also proves that Enter and the closing of the box together caused
    // one write, not two.
    EXPECT_EQ(dlg.m_list.writes, std::vector<std::wstring>{L"1 2 Lobby"});
}

TEST_F(EditableList, TheCellGeometryMatchesWhereTheEditOpens) {
    int left = 0, right = 0, top = 0, bottom = 0;
    probes.clear();
    ProbeEvents corners{[&] {
        // Called while the box is open, so both rectangles are taken at the same scroll position.
        // The corners come as left, right, top, bottom and are put into RECT order for the
        // comparison below.
        dlg.m_list.getCellCorners(1, 2, left, right, top, bottom);
        probes.push_back(probe(dlg.m_list));
    }};
    run(cell(1, 2) + L"@probe\n@dialog 3600 cancel\n");
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_EQ(rectText(RECT{left, top, right, bottom}), rectText(probes[0].editRect));
}

struct LeaveCase {
    const char* desc;
    const wchar_t* lines;
};

TEST_F(EditableList, LeavingUntouchedOrWithEscapeWritesNothing) {
    // The click on cell 0 0 opens a second box there, so that case needs its own Escape before the
    // dialog is cancelled.
    const LeaveCase cases[] = {
        {"Enter without typing", L"@dialog 3600 key Enter\n"},
        {"Escape after typing", L"@dialog 3600 type 0 \"Lobby\"\n@dialog 3600 key Esc\n"},
        {"a click on another cell without typing", L"@dialog 3600 cell 3601 0 0 click\n@dialog 3600 key Esc\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        CellDialog d;
        script((cell(1, 2) + c.lines + L"@dialog 3600 cancel\n").c_str());
        d.DoModal();
        EXPECT_FALSE(win::ui::runFailed()) << win::ui::runFailure().c_str();
        EXPECT_TRUE(d.m_list.writes.empty());
        // The list's window is destroyed with the dialog, so its rows can be read only from a
        // probe; `writes` is a plain member and outlives the window.
        EXPECT_EQ(d.m_list.GetItemCount(), 0) << "window gone";
        win::ui::clearRunFailure();
    }
}

TEST_F(EditableList, AClickOutsideTheCellsSetsRowOrColumnToMinusOneAndOpensNothing) {
    // The point (30, 100) lies below y 70 but within column 0, giving -1 and 0; (250, 40) lies
    // within row 1 (36 to 53) but beyond x 220, giving 1 and -1.
    struct Case {
        const char* desc;
        int x, y;
        int row, col;
    };
    // Rows end at y 70 (header 19 + 3 x 17), columns at x 220.
    const Case cases[] = {
        {"below the last row", 30, 100, -1, 0},
        {"right of the last column", 250, 40, 1, -1},
        {"below and right", 300, 120, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        CellDialog d;
        Probe seen;
        ProbeEvents press{[&] {
            // SendMessage returns after the list has handled the press, so the probe on the next
            // line already sees its outcome.
            d.m_list.SendMessage(WM_LBUTTONDOWN, 0x0001 /* left button */, MAKELPARAM(c.x, c.y));
            seen = probe(d.m_list);
        }};
        // Clicking cell 0 1 first gives the list a valid current cell, so a -1 afterwards must
        // come from the press; Escape closes the box that this click opened.
        script((cell(0, 1) + L"@dialog 3600 key Esc\n@probe\n@dialog 3600 cancel\n").c_str());
        d.DoModal();
        EXPECT_FALSE(win::ui::runFailed()) << win::ui::runFailure().c_str();
        EXPECT_EQ(seen.row, c.row);
        EXPECT_EQ(seen.col, c.col);
        EXPECT_FALSE(seen.editOpen);
        EXPECT_FALSE(seen.comboOpen);
        EXPECT_TRUE(d.m_list.writes.empty());
    }
}

TEST_F(EditableList, NoBoxOpensWithoutARecordedClick) {
    // Neither call is expected to give -1, so a 0 afterwards shows that the probe ran and that the
    // box was refused.
    int edit = -1, combo = -1;
    ProbeEvents direct{[&] {
        CString text = L"x";
        // Sets the current cell by hand, without the mouse click that normally does so: a valid
        // row and column alone must not be enough to open a box.
        dlg.m_list.m_iAktZeile = 1;
        dlg.m_list.m_iAktSpalte = 1;
        edit = dlg.m_list.EditString(text);
        combo = dlg.m_list.SelectFromComboBox(text);
        probes.push_back(probe(dlg.m_list));
    }};
    run(L"@probe\n@dialog 3600 cancel\n");
    EXPECT_EQ(edit, 0);
    EXPECT_EQ(combo, 0);
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_FALSE(probes[0].editOpen || probes[0].comboOpen);
}

TEST_F(EditableList, TabMovesAsATable) {
    struct Case {
        const char* desc;
        int row, col;  // the clicked cell
        const wchar_t* chord;
        std::set<std::pair<int, int>> locked;
        int toRow, toCol;
        bool opens;
    };
    // A move along a row ends on the last cell tried even if it is locked: from 1 0 with columns 1
    // to 3 locked, Tab ends at 1 3 with no box. At a border with no further cell the position
    // stays where it was.
    const Case cases[] = {
        {"no Shift goes right", 1, 1, L"Tab", {}, 1, 2, true},
        {"left Shift goes left", 1, 1, L"LShift+Tab", {}, 1, 0, true},
        {"right Shift goes down", 1, 1, L"RShift+Tab", {}, 2, 1, true},
        {"both Shift keys go up", 1, 1, L"LShift+RShift+Tab", {}, 0, 1, true},
        {"a locked cell is skipped", 1, 1, L"Tab", {{1, 2}}, 1, 3, true},
        {"no wrap at the row end", 1, 3, L"Tab", {}, 1, 3, false},
        {"skipping stops at the row end", 1, 0, L"Tab", {{1, 1}, {1, 2}, {1, 3}}, 1, 3, false},
        {"skipping stops at column 0", 1, 1, L"LShift+Tab", {{1, 0}}, 1, 0, false},
        {"no row below the last", 2, 1, L"RShift+Tab", {}, 2, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        CellDialog d;
        // Must be set before DoModal, since DoTheClick looks up `locked` while the script runs.
        d.m_list.locked = c.locked;
        Probe seen;
        ProbeEvents look{[&] { seen = probe(d.m_list); }};
        script((cell(c.row, c.col) + L"@dialog 3600 key " + c.chord + L"\n@probe\n@dialog 3600 cancel\n").c_str());
        d.DoModal();
        EXPECT_FALSE(win::ui::runFailed()) << win::ui::runFailure().c_str();
        EXPECT_EQ(seen.row, c.toRow);
        EXPECT_EQ(seen.col, c.toCol);
        EXPECT_EQ(seen.editOpen, c.opens);
        if (c.opens) {
            // The box sits over the new cell.
            const int edges[] = {0, 60, 110, 150, 220};
            // For the step down to cell 2 1 this gives 19 + 34 = 53, so the box is 60,53 to
            // 110,70. `edges` has one entry more than there are columns, so toCol + 1 is valid for
            // column 3 as well.
            const int top = 19 + 17 * c.toRow;
            EXPECT_EQ(rectText(RECT{edges[c.toCol], top, edges[c.toCol + 1], top + 17}), rectText(seen.editRect));
        }
        EXPECT_TRUE(d.m_list.writes.empty());
        win::ui::clearRunFailure();
    }
}

TEST_F(EditableList, TabScrollsByOneCellNearTheEdges) {
    // Tab from column 2 leads to column 3 at x 150 to 220; scrolling by its 70 px brings it to 80
    // to 150. One row down from row 0 is y 36 to 53, within 20 px of the bottom at 60, so the list
    // moves up one row and the box opens at 19.
    struct Case {
        const char* desc;
        int row, col;
        const wchar_t* chord;
        int top, left;  // scroll positions after the step
        RECT box;       // where the box opens then
    };
    // A window of 150 x 60 px: two rows below the header, columns up to x 150 in view. Row 0
    // starts within 20 px of the top: that scroll has nowhere to go.
    const Case cases[] = {
        {"a column beyond the right side", 0, 2, L"Tab", 0, 70, {80, 19, 150, 36}},
        {"a row within 20 px of the bottom", 0, 0, L"RShift+Tab", 1, 0, {0, 19, 60, 36}},
        {"a cell in view does not scroll sideways", 0, 0, L"Tab", 0, 0, {60, 19, 110, 36}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        // Dialog 3610 holds the small list, and the script lines must name the same id.
        CellDialog d(3610);
        Probe seen;
        ProbeEvents look{[&] { seen = probe(d.m_list); }};
        script((cell(c.row, c.col, 3610) + L"@dialog 3610 key " + c.chord + L"\n@probe\n@dialog 3610 key Esc\n@dialog 3610 ok\n").c_str());
        d.DoModal();
        EXPECT_FALSE(win::ui::runFailed()) << win::ui::runFailure().c_str();
        EXPECT_EQ(seen.top, c.top);
        EXPECT_EQ(seen.left, c.left);
        ASSERT_TRUE(seen.editOpen);
        EXPECT_EQ(rectText(seen.editRect), rectText(c.box));
        win::ui::clearRunFailure();
    }
}

TEST_F(EditableList, DropDownWritesOnlyRealChoices) {
    // The numbers are the item data of the choices, which getIdFromCombobox hands back as ids.
    const std::vector<Choice> woods{{L"Oak", 11}, {L"Pine", 12}, {L"Birch", 13}};
    // `writes` and `ids` run in parallel, one entry of each per ChangeStringByRowCol call; an id
    // of 0 means that no choice was selected, as with the empty drop-down.
    struct Case {
        const char* desc;
        int row;
        std::vector<Choice> choices;
        const wchar_t* lines;
        std::vector<std::wstring> writes;
        std::vector<Adesk::IntPtr> ids;  // what getIdFromCombobox(-1) gave during the write
    };
    const Case cases[] = {
        {"the start text in other letter case writes nothing", 0, woods,
         L"@dialog 3600 select 0 \"Oak\"\n@dialog 3600 key Enter\n", {}, {}},
        {"a new choice is written with its id", 0, woods,
         L"@dialog 3600 select 0 \"Birch\"\n@dialog 3600 key Enter\n", {L"0 3 Birch"}, {13}},
        {"an empty start text writes the choice", 1, woods,
         L"@dialog 3600 select 0 \"Pine\"\n@dialog 3600 key Enter\n", {L"1 3 Pine"}, {12}},
        {"an empty start text writes even nothing", 1, {}, L"@dialog 3600 key Enter\n", {L"1 3 "}, {0}},
        {"Escape writes nothing", 2, woods, L"@dialog 3600 select 0 \"Oak\"\n@dialog 3600 key Esc\n", {}, {}},
        {"a click elsewhere keeps the choice", 2, woods,
         L"@dialog 3600 select 0 \"Oak\"\n@dialog 3600 cell 3601 0 0 click\n@dialog 3600 key Esc\n", {L"2 3 Oak"}, {11}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        CellDialog d;
        d.m_list.comboColumn = 3;
        d.m_list.choices = c.choices;
        std::vector<Probe> seen;
        ProbeEvents look{[&] { seen.push_back(probe(d.m_list)); }};
        // The lines of each case must close the drop-down themselves: while it is open, CellDialog
        // turns a cancel into an Escape for the list and stays open.
        script((cell(c.row, 3) + L"@probe\n" + c.lines + L"@probe\n@dialog 3600 cancel\n").c_str());
        d.DoModal();
        EXPECT_FALSE(win::ui::runFailed()) << win::ui::runFailure().c_str();
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_TRUE(seen[0].comboOpen);
        EXPECT_TRUE(seen[0].hScrollDisabled && seen[0].vScrollDisabled);
        // A pointer left in m_pComboInList would make CellDialog keep passing OK and Cancel to the
        // list.
        EXPECT_FALSE(seen[1].comboOpen) << "no drop-down is left registered";
        EXPECT_FALSE(seen[1].hScrollDisabled || seen[1].vScrollDisabled);
        EXPECT_EQ(d.m_list.writes, c.writes);
        EXPECT_EQ(d.m_list.chosenIds, c.ids);
        win::ui::clearRunFailure();
    }
}

TEST_F(EditableList, TabOutOfTheDropDownGoesOnInTheListAndItsReleaseOpensNothingMore) {
    dlg.m_list.comboColumn = 1;
    dlg.m_list.choices = {{L"12", 1}, {L"14", 2}};
    // Cell 0 1 starts as "12", so "14" is a real change and Tab writes it before moving on to
    // column 2, which is an ordinary edit cell.
    run(cell(0, 1) + L"@dialog 3600 select 0 \"14\"\n@dialog 3600 key Tab\n@probe\n@dialog 3600 key Esc\n@dialog 3600 cancel\n");
    EXPECT_EQ(dlg.m_list.writes, std::vector<std::wstring>{L"0 1 14"});
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_EQ(probes[0].row, 0);
    EXPECT_EQ(probes[0].col, 2);
    EXPECT_TRUE(probes[0].editOpen) << "the release of that Tab must not close the new box";
    EXPECT_FALSE(probes[0].comboOpen);
}

TEST_F(EditableList, TabInTheEditWritesAndOpensTheNextCell) {
    run(cell(0, 0) + L"@dialog 3600 type 0 \"Foyer\"\n@dialog 3600 key Tab\n@probe\n@dialog 3600 type 0 \"20\"\n"
                     L"@dialog 3600 key Tab\n@probe\n@dialog 3600 key Esc\n@dialog 3600 cancel\n");
    // The box in column 2 is left by Escape, so there is no third write.
    EXPECT_EQ(dlg.m_list.writes, (std::vector<std::wstring>{L"0 0 Foyer", L"0 1 20"}));
    ASSERT_EQ(probes.size(), 2u);
    EXPECT_EQ(probes[0].col, 1);
    EXPECT_EQ(probes[1].col, 2);
    EXPECT_TRUE(probes[1].editOpen);
}

TEST_F(EditableList, TwoClicksOnOneColumnReverseTheOrder) {
    // Both are static and shared by every list in the process, so the expected orders hold only
    // from these starting values.
    EXPECT_EQ(ZUB_CEditableListCtrl::m_iLastSort, 0);
    EXPECT_EQ(ZUB_CEditableListCtrl::m_iSortierung, 1);
    std::vector<std::vector<std::wstring>> orders;
    ProbeEvents look{[&] {
        std::vector<std::wstring> order;
        for (int r = 0; r < dlg.m_list.GetItemCount(); ++r) order.push_back(dlg.m_list.GetItemText(r, 0).GetString());
        orders.push_back(order);
    }};
    // Column 0 equals the initial m_iLastSort, so the first click already flips the direction to
    // -1 and sorts descending; the second flips it back to 1. The click on column 1 is a new
    // column and keeps 1. The numbers compare as text, so "12" comes before "5".
    run(L"@dialog 3600 header 3601 0\n@probe\n@dialog 3600 header 3601 0\n@probe\n@dialog 3600 header 3601 1\n@probe\n"
        L"@dialog 3600 cancel\n");
    ASSERT_EQ(orders.size(), 3u);
    EXPECT_EQ(orders[0], (std::vector<std::wstring>{L"Kitchen", L"Hall", L"Bath"}));
    EXPECT_EQ(orders[1], (std::vector<std::wstring>{L"Bath", L"Hall", L"Kitchen"}));
    // Another column sorts in the direction held at the moment: ascending by "12", "5", "8".
    EXPECT_EQ(orders[2], (std::vector<std::wstring>{L"Hall", L"Bath", L"Kitchen"}));
    // Puts the shared statics back for later tests, which would otherwise start with column 1 as
    // the last one sorted.
    ZUB_CEditableListCtrl::m_iLastSort = 0;
    ZUB_CEditableListCtrl::m_iSortierung = 1;
}

TEST_F(EditableList, RowsAreFoundAndSelectedByTheirId) {
    int found = -2, missing = -2;
    UINT selected = 0;
    // A non-null start value that is never dereferenced, so the null expected below can only come
    // from editCurrentLable.
    CEdit* label = reinterpret_cast<CEdit*>(1);
    ProbeEvents look{[&] {
        // FillList stores 1000 + row as item data, so id 1002 is row 2 and id 7 belongs to no row.
        found = dlg.m_list.getIndexFromId(fakeId(1002));
        missing = dlg.m_list.getIndexFromId(fakeId(7));
        dlg.m_list.selectFromId(fakeId(1002));
        dlg.m_list.selectFromId(fakeId(7));  // unknown: the selection stays
        selected = dlg.m_list.GetItemState(2, LVIS_SELECTED);
        label = dlg.m_list.editCurrentLable(fakeId(7));
    }};
    run(L"@probe\n@dialog 3600 cancel\n");
    EXPECT_EQ(found, 2);
    EXPECT_EQ(missing, -1);
    EXPECT_EQ(selected, static_cast<UINT>(LVIS_SELECTED));
    // The id is kept as the current one although no row carries it, while the selection stays on
    // row 2.
    EXPECT_EQ(dlg.m_list.m_idAktuell, fakeId(7));
    EXPECT_EQ(label, nullptr);
}

}  // namespace
