// A 3 x 4 editable list and the dialog that holds it, driven by script lines as a user would.
//
// Columns A..D are 60, 50, 40 and 70 px wide. Every cell opens an edit box, except the cells of
// `comboColumn` (a drop-down of `choices`) and the `locked` cells (DoTheClick answers 0). The
// dialog passes Enter and Escape to the list while its drop-down is open, as a page of the
// options sheet does. "@probe" lines record a snapshot of the list while the dialog runs.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "CEditableListCtrl.h"
#include "afxdlgs.h"
#include "ddx.h"
#include "win/ui_driver.h"

namespace optionstest {

inline AcDbObjectId fakeId(Adesk::IntPtr n) {
    AcDbObjectId id;
    id.setFromOldId(n);
    return id;
}

struct Choice {
    const wchar_t* text;
    Adesk::IntPtr data;
};

class CellList : public ZUB_CEditableListCtrl {
public:
    int comboColumn = -1;
    std::vector<Choice> choices;
    std::set<std::pair<int, int>> locked;
    std::vector<std::wstring> writes;      // "row col text" of each ChangeStringByRowCol
    std::vector<Adesk::IntPtr> chosenIds;  // getIdFromCombobox(-1) during each write (0: none)

    void InitColumns() override {
        const int widths[] = {60, 50, 40, 70};
        const wchar_t* names[] = {L"A", L"B", L"C", L"D"};
        for (int c = 0; c < 4; ++c) InsertColumn(c, names[c], LVCFMT_LEFT, widths[c]);
        m_iAnzSpalten = 4;
    }
    void FillList(const std::vector<std::vector<std::wstring>>& rows) {
        DeleteAllItems();
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            InsertItem(r, rows[static_cast<std::size_t>(r)][0].c_str());
            for (int c = 1; c < 4; ++c) SetItemText(r, c, rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)].c_str());
            SetItemData(r, static_cast<DWORD_PTR>(1000 + r));
            sortTexts[1000 + r] = rows[static_cast<std::size_t>(r)];
        }
        m_iAnzZeilen = static_cast<int>(rows.size());
    }
    int DoTheClick(const int&) override {
        if (m_EditInList.m_bAktiv) return 1;
        if (locked.count({m_iAktZeile, m_iAktSpalte})) return 0;
        CString text = GetItemText(m_iAktZeile, m_iAktSpalte);
        return m_iAktSpalte == comboColumn ? SelectFromComboBox(text) : EditString(text);
    }
    int FillComboBox(CComboBox& combo) override {
        for (const Choice& c : choices) combo.SetItemData(combo.AddString(c.text), static_cast<DWORD_PTR>(c.data));
        return 0;
    }
    int ChangeStringByRowCol(int row, int col, CString text) override {
        writes.push_back(std::to_wstring(row) + L" " + std::to_wstring(col) + L" " + text.GetString());
        AcDbObjectId id;
        chosenIds.push_back(getIdFromCombobox(id, -1) ? id.asOldId() : 0);
        SetItemText(row, col, text);
        return 1;
    }
    // Sorting by the clicked column with the shared statics.
    void Columnclick(NMHDR* pNMHDR, LRESULT* pResult) override {
        const int col = reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iSubItem;
        if (col == m_iLastSort) m_iSortierung = -m_iSortierung;
        m_iLastSort = col;
        SortItems(&CellList::compare, reinterpret_cast<DWORD_PTR>(this));
        *pResult = 0;
    }

private:
    // The rows' texts by item data: the list's own texts are not to be read while it sorts.
    std::map<LPARAM, std::vector<std::wstring>> sortTexts;
    static int CALLBACK compare(LPARAM a, LPARAM b, LPARAM self) {
        auto& texts = reinterpret_cast<CellList*>(self)->sortTexts;
        const auto col = static_cast<std::size_t>(m_iLastSort);
        return texts[a][col].compare(texts[b][col]) * m_iSortierung;
    }
};

class CellDialog : public CDialog {
public:
    explicit CellDialog(UINT id = 3600) : CDialog(id) {}
    CellList m_list;
    std::vector<std::vector<std::wstring>> rows{
        {L"Hall", L"12", L"", L"oak"}, {L"Kitchen", L"8", L"", L""}, {L"Bath", L"5", L"", L"Pine"}};

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, 3601, m_list); }
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        m_list.InitColumns();
        m_list.FillList(rows);
        return TRUE;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        const UINT id = LOWORD(wParam);
        if ((id == IDOK || id == IDCANCEL) && m_list.m_pComboInList) {
            m_list.SendMessage(WM_KEYDOWN, id == IDOK ? VK_RETURN : VK_ESCAPE, 0);
            return TRUE;
        }
        return CDialog::OnCommand(wParam, lParam);
    }
};

inline std::string rectText(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right) + "," + std::to_string(r.bottom);
}

// What a "@probe" line sees of the list.
struct Probe {
    int row = -2, col = -2;
    bool editOpen = false;
    RECT editRect{};
    bool comboOpen = false;
    bool hScrollDisabled = false, vScrollDisabled = false;
    int top = 0, left = 0;
};

inline bool scrollDisabled(HWND h, LONG bar) {
    SCROLLBARINFO info{};
    info.cbSize = sizeof(info);
    return ::GetScrollBarInfo(h, bar, &info) && (info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE);
}

inline Probe probe(CellList& list) {
    Probe p;
    p.row = list.m_iAktZeile;
    p.col = list.m_iAktSpalte;
    p.editOpen = list.m_EditInList.m_bAktiv && list.m_EditInList.m_hWnd;
    if (p.editOpen) {
        list.m_EditInList.GetWindowRect(&p.editRect);
        list.ScreenToClient(&p.editRect);
    }
    p.comboOpen = list.m_pComboInList != nullptr;
    p.hScrollDisabled = scrollDisabled(list.m_hWnd, OBJID_HSCROLL);
    p.vScrollDisabled = scrollDisabled(list.m_hWnd, OBJID_VSCROLL);
    p.top = list.GetTopIndex();
    p.left = list.GetScrollPos(SB_HORZ);
    return p;
}

// Registers "@probe" for the lifetime of the object: each line calls `onProbe`.
class ProbeEvents {
public:
    explicit ProbeEvents(std::function<void()> onProbe) {
        win::ui::setEventHandler(L"probe", [f = std::move(onProbe)](const win::ui::ScriptItem&, std::wstring&) {
            f();
            return true;
        });
    }
    ~ProbeEvents() { win::ui::setEventHandler(L"probe", {}); }
};

}  // namespace optionstest
