// List views in report view: rows, columns, the pixel model, clicks and label editing.
#include <algorithm>
#include <numeric>
#include <utility>

#include "CListCtrl.h"
#include "window_tree.h"

namespace afx::core {

namespace {

// The pixel model in one place: hit testing, item rectangles, paging and scrolling derive from
// these sizes, so clicks and rectangles agree only while they share them.
constexpr int kHeaderHeight = 19;
constexpr int kRowHeight = 17;
constexpr int kBoxWidth = 16;  // check box, small icon

}  // namespace

// Everything a list view remembers beyond its Window. The Window holds it through a shared_ptr,
// and state() creates it on first use. Both the message code and the CListCtrl methods work on
// this one object.
struct ListViewState {
    struct Column {
        std::wstring text;
        int format = LVCFMT_LEFT;
        int width = 0;
    };
    struct Row {
        // Indexed by column, with the item's label at 0. Inserting or deleting a column edits this
        // vector in every row to keep it in step.
        std::vector<std::wstring> texts;
        LPARAM data = 0;
        // LVIS_ bits together with the state image index, which doubles as the check mark: image 1
        // is unchecked, image 2 checked.
        UINT state = 0;
        int image = -1;
    };
    std::vector<Column> columns;
    std::vector<Row> rows;
    DWORD exStyle = 0;
    // Only the pointer is kept and nothing here frees the list, so it has to outlive its use by
    // the control.
    CImageList* smallImages = nullptr;
    // Index of the first visible row; vertical scrolling moves by whole rows, unlike the
    // horizontal position.
    int top = 0;
    int left = 0;  // horizontal scroll position in pixels
    HWND edit = nullptr;
    // Set to -1 as soon as an edit begins to end, while edit still names the control. That
    // difference stops a focus loss from ending the edit twice.
    int editRow = -1;
};

namespace {

// Null for a missing window or another kind of control. Any message sent to the parent can destroy
// the list, so callers fetch the state again after each send instead of keeping the pointer.
ListViewState* state(HWND h) {
    Window* w = find(h);
    if (!w || w->kind != Kind::ListView) return nullptr;
    if (!w->listView) w->listView = std::make_shared<ListViewState>();
    return w->listView.get();
}

int headerHeight(const Window& w) { return (w.style & LVS_NOCOLUMNHEADER) ? 0 : kHeaderHeight; }

int clientHeight(const Window& w) {
    // The edge takes 2 pixels on each side, so a client-edge list 204 high has a client height of
    // 200.
    int edge = (w.exStyle & WS_EX_CLIENTEDGE) ? 2 : 0;
    return w.rect.bottom - w.rect.top - 2 * edge;
}

int clientWidth(const Window& w) {
    int edge = (w.exStyle & WS_EX_CLIENTEDGE) ? 2 : 0;
    return w.rect.right - w.rect.left - 2 * edge;
}

// Counts only rows that fit completely: a client height of 200 under a header gives (200 - 19) /
// 17 = 10. A list smaller than its header gives 0, not a negative count.
int perPage(const Window& w) { return std::max(0, (clientHeight(w) - headerHeight(w)) / kRowHeight); }

// Sums the widths of the columns before col, unscrolled. Passing the column count gives the total
// width, which scrolling and the full row rectangle rely on.
int columnLeft(const ListViewState& lv, int col) {
    int x = 0;
    for (int c = 0; c < col && c < static_cast<int>(lv.columns.size()); ++c) x += lv.columns[static_cast<std::size_t>(c)].width;
    return x;
}

// Column 0's label starts after the check box and the small icon.
int labelIndent(const ListViewState& lv) {
    return ((lv.exStyle & LVS_EX_CHECKBOXES) ? kBoxWidth : 0) + (lv.smallImages ? kBoxWidth : 0);
}

// Sends synchronously to the parent, so nm may live on the caller's stack. A missing list yields
// 0, which looks like consent; callers must check the list again themselves.
LRESULT notify(HWND list, UINT code, NMLISTVIEW& nm) {
    Window* w = find(list);
    if (!w) return 0;
    nm.hdr = NMHDR{list, static_cast<UINT_PTR>(w->id), code};
    return send(w->parent, WM_NOTIFY, static_cast<WPARAM>(w->id), reinterpret_cast<LPARAM>(&nm));
}

// Changes the state bits of `mask` of a row with LVN_ITEMCHANGING (non-zero refuses) and
// LVN_ITEMCHANGED. False when refused or the list went away.
bool changeState(HWND list, int row, UINT newState, UINT mask) {
    ListViewState* lv = state(list);
    if (!lv || row < 0 || row >= static_cast<int>(lv->rows.size())) return false;
    UINT old = lv->rows[static_cast<std::size_t>(row)].state;
    // Bits outside the mask survive. Checking a selected, focused, unchecked row: old 0x1003, mask
    // 0xF000 and new 0x2000 give 0x2003.
    UINT next = (old & ~mask) | (newState & mask);
    // No change means success without notifications, so setting the same state repeatedly does not
    // disturb the parent.
    if (next == old) return true;
    NMLISTVIEW nm{};
    nm.iItem = row;
    nm.uNewState = next;
    nm.uOldState = old;
    nm.uChanged = LVIF_STATE;
    nm.lParam = lv->rows[static_cast<std::size_t>(row)].data;
    if (notify(list, LVN_ITEMCHANGING, nm)) return false;
    // The handler may have destroyed the list or deleted rows, so both are checked again before
    // the write.
    lv = state(list);
    if (!lv || row >= static_cast<int>(lv->rows.size())) return false;
    lv->rows[static_cast<std::size_t>(row)].state = next;
    // Sent after the new state is stored, so a handler that reads the item sees the changed value.
    notify(list, LVN_ITEMCHANGED, nm);
    return true;
}

// The row and column at a client point; -1 when none.
std::pair<int, int> hit(const Window& w, const ListViewState& lv, POINT p) {
    int row = -1, col = -1;
    // Rows start below the header. At y = 56 the remainder is 37, and 37 / 17 = 2 selects the
    // third visible row; a point on the header has no row.
    const int y = p.y - headerHeight(w);
    if (y >= 0) {
        int r = lv.top + y / kRowHeight;
        if (r < static_cast<int>(lv.rows.size())) row = r;
    }
    int x = -lv.left;
    for (int c = 0; c < static_cast<int>(lv.columns.size()); ++c) {
        int width = lv.columns[static_cast<std::size_t>(c)].width;
        // The right edge is exclusive, so neighbouring columns do not overlap and a column of
        // width 0 is never hit.
        if (p.x >= x && p.x < x + width) col = c;
        x += width;
    }
    // Right of the last column there is no row either, even if y lies on one. The reverse does not
    // hold: below the last row, the column is still reported.
    if (col < 0) row = -1;
    return {row, col};
}

// Handles a press in order: focus, selection, check box, then the NM_ notification to the parent.
// Each step can run foreign handlers that destroy the list, hence the copied handle and the
// repeated lookups.
void click(Window& w, POINT p, UINT code) {
    HWND list = w.handle;
    if (focus() != list) setFocus(list);
    ListViewState* lv = state(list);
    if (!lv) return;
    auto [row, col] = hit(w, *lv, p);
    // A right click leaves the selection alone and only reports the row it hit.
    if (row >= 0 && code != NM_RCLICK) {
        // Clears the other rows before selecting the hit one, so the parent hears of the
        // deselections first. A refusal or a vanished list stops the clearing.
        for (int r = 0; r < static_cast<int>(lv->rows.size()); ++r)
            if (r != row && !changeState(list, r, 0, LVIS_SELECTED | LVIS_FOCUSED)) break;
        changeState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        lv = state(list);
        // Only a single click toggles. The second press of a double click arrives as NM_DBLCLK, so
        // it does not undo the toggle made by the first.
        if (lv && code == NM_CLICK && (lv->exStyle & LVS_EX_CHECKBOXES) && col == 0 && p.x < kBoxWidth) {
            UINT checked = (lv->rows[static_cast<std::size_t>(row)].state & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2);
            changeState(list, row, INDEXTOSTATEIMAGEMASK(checked ? 1 : 2), LVIS_STATEIMAGEMASK);
        }
    }
    if (!find(list)) return;
    NMITEMACTIVATE nm{};
    nm.hdr = NMHDR{list, static_cast<UINT_PTR>(w.id), code};
    nm.iItem = row;
    // A miss is reported as subitem 0; iItem = -1 is what tells the parent that nothing was hit.
    nm.iSubItem = col < 0 ? 0 : col;
    nm.ptAction = p;
    send(w.parent, WM_NOTIFY, static_cast<WPARAM>(w.id), reinterpret_cast<LPARAM>(&nm));
}

}  // namespace

// Returns true when the list has dealt with the message, with result left at 0; false hands the
// message back to the caller.
bool listViewMessage(Window& w, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    result = 0;
    switch (message) {
    case WM_LBUTTONDOWN: click(w, p, NM_CLICK); return true;
    case WM_LBUTTONDBLCLK: click(w, p, NM_DBLCLK); return true;
    case WM_RBUTTONDOWN: click(w, p, NM_RCLICK); return true;
    case WM_LBUTTONUP: return true;  // the list took the release with the press
    case WM_COMMAND:
        // Its label editor lost the focus: the editing ends and keeps the text.
        if (HIWORD(wParam) == EN_KILLFOCUS && w.listView && w.listView->editRow >= 0 &&
            reinterpret_cast<HWND>(lParam) == w.listView->edit)
            endLabelEdit(w.handle, false);
        return true;
    default: return false;
    }
}

// Recognises the editor through its parent list, so an ordinary edit control, or an editor already
// released by endLabelEdit, gives false.
bool isLabelEditor(HWND edit) {
    Window* e = find(edit);
    if (!e || !e->parent) return false;
    Window* p = find(e->parent);
    return p && p->kind == Kind::ListView && p->listView && p->listView->edit == edit;
}

// Asks the parent through LVN_ENDLABELEDITW and stores the text only if it answers non-zero. A
// cancel sends a null text and changes nothing. Without an editor the call does nothing.
void endLabelEdit(HWND list, bool cancel) {
    ListViewState* lv = state(list);
    if (!lv || !lv->edit) return;
    HWND edit = lv->edit;
    const int row = lv->editRow;
    // Copied now because the notification may destroy the editor; a missing editor gives an empty
    // text.
    std::wstring text = find(edit) ? find(edit)->text : std::wstring();
    NMLVDISPINFOW info{};
    Window* w = find(list);
    info.hdr = NMHDR{list, static_cast<UINT_PTR>(w->id), LVN_ENDLABELEDITW};
    info.item.mask = LVIF_TEXT;
    info.item.iItem = row;
    info.item.pszText = cancel ? nullptr : text.data();
    info.item.lParam = row >= 0 && row < static_cast<int>(lv->rows.size()) ? lv->rows[static_cast<std::size_t>(row)].data : 0;
    // Ended only once, even when the notification moves the focus.
    lv->editRow = -1;
    LRESULT take = send(w->parent, WM_NOTIFY, static_cast<WPARAM>(w->id), reinterpret_cast<LPARAM>(&info));
    // The parent's handler may have destroyed the list or removed rows, so state and row range are
    // checked afresh before the text is stored.
    lv = state(list);
    if (!lv) return;
    if (take && !cancel && row >= 0 && row < static_cast<int>(lv->rows.size()))
        lv->rows[static_cast<std::size_t>(row)].texts[0] = text;
    // Cleared before the editor is destroyed, so messages sent during the destruction no longer
    // find an active label editor.
    lv->edit = nullptr;
    if (find(edit)) destroy(edit);
    // If the editor had the focus, destroying it leaves none, and the list takes it back. A focus
    // that has moved elsewhere stays there.
    if (find(list) && !focus()) setFocus(list);
}

}  // namespace afx::core

using afx::core::ListViewState;

namespace {

// The guard of the CListCtrl methods: a destroyed window or another kind of control gives null,
// which they turn into 0, FALSE, -1 or an empty result.
ListViewState* lvOf(HWND h) { return afx::core::find(h) ? afx::core::state(h) : nullptr; }

}  // namespace

DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle) {
    auto* lv = lvOf(m_hWnd);
    if (!lv) return 0;
    // Stores the new style as a whole and returns the previous one; bits missing from dwNewStyle
    // are cleared.
    return std::exchange(lv->exStyle, dwNewStyle);
}

DWORD CListCtrl::GetExtendedStyle() const {
    auto* lv = lvOf(m_hWnd);
    return lv ? lv->exStyle : 0;
}

CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
    auto* lv = lvOf(m_hWnd);
    // Only the small image list is kept; a request for another type returns null and changes
    // nothing.
    if (!lv || nImageListType != LVSIL_SMALL) return nullptr;
    return std::exchange(lv->smallImages, pImageList);
}

int CListCtrl::InsertColumn(int nCol, LPCWSTR lpszColumnHeading, int nFormat, int nWidth, int) {
    auto* lv = lvOf(m_hWnd);
    if (!lv || nCol < 0) return -1;
    // An index past the end appends: 99 in a list of 3 columns becomes 3, and that is the value
    // returned.
    nCol = std::min(nCol, static_cast<int>(lv->columns.size()));
    lv->columns.insert(lv->columns.begin() + nCol, {lpszColumnHeading ? lpszColumnHeading : L"", nFormat, std::max(0, nWidth)});
    // Every existing row gets an empty text at the same position, so later columns keep their
    // texts. Rows with fewer texts get it at their end.
    for (auto& r : lv->rows) r.texts.insert(r.texts.begin() + std::min<std::size_t>(static_cast<std::size_t>(nCol), r.texts.size()), L"");
    return nCol;
}

BOOL CListCtrl::DeleteColumn(int nCol) {
    auto* lv = lvOf(m_hWnd);
    if (!lv || nCol < 0 || nCol >= static_cast<int>(lv->columns.size())) return FALSE;
    lv->columns.erase(lv->columns.begin() + nCol);
    // Removes the column's text from each row too; otherwise the texts to its right would show
    // under the wrong headings.
    for (auto& r : lv->rows)
        if (nCol < static_cast<int>(r.texts.size())) r.texts.erase(r.texts.begin() + nCol);
    return TRUE;
}

int CListCtrl::GetColumnWidth(int nCol) const {
    auto* lv = lvOf(m_hWnd);
    return lv && nCol >= 0 && nCol < static_cast<int>(lv->columns.size()) ? lv->columns[static_cast<std::size_t>(nCol)].width : 0;
}

BOOL CListCtrl::SetColumnWidth(int nCol, int cx) {
    auto* lv = lvOf(m_hWnd);
    if (!lv || nCol < 0 || nCol >= static_cast<int>(lv->columns.size())) return FALSE;
    lv->columns[static_cast<std::size_t>(nCol)].width = std::max(0, cx);
    return TRUE;
}

int CListCtrl::InsertItem(int nItem, LPCWSTR lpszItem) { return InsertItem(nItem, lpszItem, -1); }

int CListCtrl::InsertItem(int nItem, LPCWSTR lpszItem, int nImage) {
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = nItem;
    item.pszText = const_cast<LPWSTR>(lpszItem);
    item.iImage = nImage;
    return InsertItem(&item);
}

// The other overloads end up here. Fields count only if their mask bit is set, and rows are added
// without notifying the parent. Returns the actual index, or -1.
int CListCtrl::InsertItem(const LVITEMW* pItem) {
    auto* lv = lvOf(m_hWnd);
    if (!lv || !pItem || pItem->iItem < 0) return -1;
    ListViewState::Row row;
    // At least one text even without columns, since the label at index 0 is read directly by
    // searching and label editing.
    row.texts.assign(std::max<std::size_t>(1, lv->columns.size()), L"");
    if ((pItem->mask & LVIF_TEXT) && pItem->pszText) row.texts[0] = pItem->pszText;
    if (pItem->mask & LVIF_PARAM) row.data = pItem->lParam;
    if (pItem->mask & LVIF_IMAGE) row.image = pItem->iImage;
    if (pItem->mask & LVIF_STATE) row.state = pItem->state & pItem->stateMask;
    // With check boxes on, a row without a state image starts unchecked instead of having no box
    // state at all.
    if ((lv->exStyle & LVS_EX_CHECKBOXES) && !(row.state & LVIS_STATEIMAGEMASK)) row.state |= INDEXTOSTATEIMAGEMASK(1);
    // A large index appends, so callers can pass the item count or any higher number to add at the
    // end.
    int at = std::min(pItem->iItem, static_cast<int>(lv->rows.size()));
    lv->rows.insert(lv->rows.begin() + at, std::move(row));
    return at;
}

BOOL CListCtrl::DeleteItem(int nItem) {
    auto* lv = lvOf(m_hWnd);
    if (!lv || nItem < 0 || nItem >= static_cast<int>(lv->rows.size())) return FALSE;
    lv->rows.erase(lv->rows.begin() + nItem);
    // Keeps the first visible row in range: deleting from 5 rows with top at 4 leaves 4 rows and
    // top at 3. An empty list ends at 0.
    lv->top = std::clamp(lv->top, 0, std::max(0, static_cast<int>(lv->rows.size()) - 1));
    return TRUE;
}

BOOL CListCtrl::DeleteAllItems() {
    auto* lv = lvOf(m_hWnd);
    if (!lv) return FALSE;
    lv->rows.clear();
    lv->top = 0;
    lv->left = 0;
    return TRUE;
}

int CListCtrl::GetItemCount() const {
    auto* lv = lvOf(m_hWnd);
    return lv ? static_cast<int>(lv->rows.size()) : 0;
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCWSTR lpszText) {
    auto* lv = lvOf(m_hWnd);
    if (!lv || nItem < 0 || nItem >= static_cast<int>(lv->rows.size()) || nSubItem < 0) return FALSE;
    auto& texts = lv->rows[static_cast<std::size_t>(nItem)].texts;
    // The limit comes from the columns, but never drops below 1, so the label can be set before
    // any column exists.
    if (nSubItem >= static_cast<int>(std::max<std::size_t>(1, lv->columns.size()))) return FALSE;
    if (nSubItem >= static_cast<int>(texts.size())) texts.resize(static_cast<std::size_t>(nSubItem) + 1);
    texts[static_cast<std::size_t>(nSubItem)] = lpszText ? lpszText : L"";
    return TRUE;
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
    auto* lv = lvOf(m_hWnd);
    if (!lv || nItem < 0 || nItem >= static_cast<int>(lv->rows.size()) || nSubItem < 0) return CString();
    const auto& texts = lv->rows[static_cast<std::size_t>(nItem)].texts;
    return nSubItem < static_cast<int>(texts.size()) ? CString(texts[static_cast<std::size_t>(nSubItem)].c_str()) : CString();
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData) {
    auto* lv = lvOf(m_hWnd);
    if (!lv || nItem < 0 || nItem >= static_cast<int>(lv->rows.size())) return FALSE;
    lv->rows[static_cast<std::size_t>(nItem)].data = static_cast<LPARAM>(dwData);
    return TRUE;
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const {
    auto* lv = lvOf(m_hWnd);
    return lv && nItem >= 0 && nItem < static_cast<int>(lv->rows.size())
               ? static_cast<DWORD_PTR>(lv->rows[static_cast<std::size_t>(nItem)].data)
               : 0;
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
    if (nItem == -1) {
        BOOL all = TRUE;
        // SetItemState stands before &&, so every row is tried even after one refused. The count
        // is read on each pass because a handler may delete rows.
        for (int i = 0; i < GetItemCount(); ++i) all = SetItemState(i, nState, nMask) && all;
        return all;
    }
    return afx::core::changeState(m_hWnd, nItem, nState, nMask) ? TRUE : FALSE;
}

UINT CListCtrl::GetItemState(int nItem, UINT nMask) const {
    auto* lv = lvOf(m_hWnd);
    return lv && nItem >= 0 && nItem < static_cast<int>(lv->rows.size()) ? lv->rows[static_cast<std::size_t>(nItem)].state & nMask : 0;
}

BOOL CListCtrl::SetItem(const LVITEMW* pItem) {
    auto* lv = lvOf(m_hWnd);
    if (!lv || !pItem || pItem->iItem < 0 || pItem->iItem >= static_cast<int>(lv->rows.size())) return FALSE;
    auto& row = lv->rows[static_cast<std::size_t>(pItem->iItem)];
    if ((pItem->mask & LVIF_TEXT) && !SetItemText(pItem->iItem, pItem->iSubItem, pItem->pszText)) return FALSE;
    if (pItem->mask & LVIF_PARAM) row.data = pItem->lParam;
    if (pItem->mask & LVIF_IMAGE) row.image = pItem->iImage;
    // State comes last because it notifies the parent, whose handler may change the rows and leave
    // the reference above dangling. A refusal returns FALSE although the text, data and image are
    // already stored.
    if (pItem->mask & LVIF_STATE) return SetItemState(pItem->iItem, pItem->state, pItem->stateMask);
    return TRUE;
}

BOOL CListCtrl::GetItem(LVITEMW* pItem) const {
    auto* lv = lvOf(m_hWnd);
    if (!lv || !pItem || pItem->iItem < 0 || pItem->iItem >= static_cast<int>(lv->rows.size())) return FALSE;
    const auto& row = lv->rows[static_cast<std::size_t>(pItem->iItem)];
    if ((pItem->mask & LVIF_TEXT) && pItem->pszText && pItem->cchTextMax > 0) {
        CString t = GetItemText(pItem->iItem, pItem->iSubItem);
        std::wstring s(t.GetString());
        // Leaves room for the terminator: with cchTextMax 4, "Hello" is returned as "Hel" plus a
        // null.
        s = s.substr(0, static_cast<std::size_t>(pItem->cchTextMax - 1));
        std::copy(s.begin(), s.end(), pItem->pszText);
        pItem->pszText[s.size()] = 0;
    }
    if (pItem->mask & LVIF_PARAM) pItem->lParam = row.data;
    if (pItem->mask & LVIF_IMAGE) pItem->iImage = row.image;
    if (pItem->mask & LVIF_STATE) pItem->state = row.state & pItem->stateMask;
    return TRUE;
}

BOOL CListCtrl::SetCheck(int nItem, BOOL fCheck) {
    // Goes through the normal state change, so the parent is notified and can refuse the check.
    return SetItemState(nItem, INDEXTOSTATEIMAGEMASK(fCheck ? 2 : 1), LVIS_STATEIMAGEMASK);
}

BOOL CListCtrl::GetCheck(int nItem) const {
    return GetItemState(nItem, LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2);
}

// Searches after nItem, so -1 starts at the first row. Given both flags, a row must be selected
// and focused; with neither, the next row is returned.
int CListCtrl::GetNextItem(int nItem, int nFlags) const {
    auto* lv = lvOf(m_hWnd);
    if (!lv) return -1;
    for (int i = nItem + 1; i < static_cast<int>(lv->rows.size()); ++i) {
        UINT s = lv->rows[static_cast<std::size_t>(i)].state;
        if ((nFlags & LVNI_SELECTED) && !(s & LVIS_SELECTED)) continue;
        if ((nFlags & LVNI_FOCUSED) && !(s & LVIS_FOCUSED)) continue;
        return i;
    }
    return -1;
}

int CListCtrl::FindItem(const LVFINDINFOW* pFindInfo, int nStart) const {
    auto* lv = lvOf(m_hWnd);
    if (!lv || !pFindInfo) return -1;
    for (int i = nStart + 1; i < static_cast<int>(lv->rows.size()); ++i) {
        const auto& row = lv->rows[static_cast<std::size_t>(i)];
        if ((pFindInfo->flags & LVFI_PARAM) && row.data == pFindInfo->lParam) return i;
        // Strings must match the label exactly, including case. With both flags set, either match
        // is enough.
        if ((pFindInfo->flags & LVFI_STRING) && pFindInfo->psz && row.texts[0] == pFindInfo->psz) return i;
    }
    return -1;
}

BOOL CListCtrl::SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData) {
    auto* lv = lvOf(m_hWnd);
    if (!lv || !pfnCompare) return FALSE;
    // The callback receives the rows' data values, not their indexes, so the data must be set
    // before sorting. Whole rows move with their state and image, and equal rows keep their order.
    std::stable_sort(lv->rows.begin(), lv->rows.end(), [&](const auto& a, const auto& b) {
        return pfnCompare(a.data, b.data, static_cast<LPARAM>(dwData)) < 0;
    });
    return TRUE;
}

BOOL CListCtrl::GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const {
    auto* w = afx::core::find(m_hWnd);
    auto* lv = lvOf(m_hWnd);
    if (!lv || iItem < 0 || iItem >= static_cast<int>(lv->rows.size()) || iSubItem < 0 ||
        iSubItem >= static_cast<int>(std::max<std::size_t>(1, lv->columns.size())))
        return FALSE;
    // Relative to the scrolled view: with top 2 and a header, item 5 starts at 19 + 3 * 17 = 70.
    // Rows above the view get smaller, even negative, values.
    const int top = afx::core::headerHeight(*w) + (iItem - lv->top) * afx::core::kRowHeight;
    const int left = afx::core::columnLeft(*lv, iSubItem) - lv->left;
    const int width = lv->columns.empty() ? 0 : lv->columns[static_cast<std::size_t>(iSubItem)].width;
    ref = CRect(left, top, left + width, top + afx::core::kRowHeight);
    // Skips the check box and the icon, 32 pixels when both are present, so a label editor does
    // not cover them.
    if (iSubItem == 0 && nArea == LVIR_LABEL) ref.left += afx::core::labelIndent(*lv);
    return TRUE;
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const {
    CRect r;
    if (!lpRect || !GetSubItemRect(nItem, 0, static_cast<int>(nCode), r)) return FALSE;
    if (nCode == LVIR_BOUNDS) {
        auto* lv = lvOf(m_hWnd);
        // The rectangle so far covers column 0 only; the bounds of an item span all columns.
        r.right = r.left + afx::core::columnLeft(*lv, static_cast<int>(lv->columns.size()));
    }
    *lpRect = r;
    return TRUE;
}

int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const {
    int sub = 0;
    int row = SubItemHitTest(pt, &sub);
    if (pFlags) *pFlags = row >= 0 ? 0x0004 /* LVHT_ONITEMLABEL */ : 0x0001 /* LVHT_NOWHERE */;
    return row;
}

int CListCtrl::SubItemHitTest(CPoint pt, int* pSubItem) const {
    auto* w = afx::core::find(m_hWnd);
    auto* lv = lvOf(m_hWnd);
    if (!lv) return -1;
    auto [row, col] = afx::core::hit(*w, *lv, pt);
    // The column is written even when no row was hit, and is -1 if there is none.
    if (pSubItem) *pSubItem = col;
    return row;
}

int CListCtrl::GetTopIndex() const {
    auto* lv = lvOf(m_hWnd);
    return lv ? lv->top : 0;
}

int CListCtrl::GetCountPerPage() const {
    auto* w = afx::core::find(m_hWnd);
    return w ? afx::core::perPage(*w) : 0;
}

int CListCtrl::GetScrollPos(int nBar) const {
    auto* lv = lvOf(m_hWnd);
    if (!lv) return 0;
    return nBar == SB_VERT ? lv->top : nBar == SB_HORZ ? lv->left : 0;
}

BOOL CListCtrl::Scroll(CSize size) {
    auto* w = afx::core::find(m_hWnd);
    auto* lv = lvOf(m_hWnd);
    if (!lv) return FALSE;
    // Stops with the last page full: 50 rows with 10 to a page allow a top of at most 40.
    int maxTop = std::max(0, static_cast<int>(lv->rows.size()) - afx::core::perPage(*w));
    // Whole rows, rounded toward the direction of the scroll.
    int rows = size.cy / afx::core::kRowHeight + (size.cy % afx::core::kRowHeight > 0 ? 1 : 0) -
               (size.cy % afx::core::kRowHeight < 0 ? 1 : 0);
    // A cy of 20 pixels moves 1 + 1 = 2 rows and -20 moves -2, so even a small scroll has an
    // effect.
    lv->top = std::clamp(lv->top + rows, 0, maxTop);
    const int maxLeft = std::max(0, afx::core::columnLeft(*lv, static_cast<int>(lv->columns.size())) - afx::core::clientWidth(*w));
    lv->left = std::clamp(lv->left + size.cx, 0, maxLeft);
    return TRUE;
}

BOOL CListCtrl::EnsureVisible(int nItem, BOOL) {
    auto* w = afx::core::find(m_hWnd);
    auto* lv = lvOf(m_hWnd);
    if (!lv || nItem < 0 || nItem >= static_cast<int>(lv->rows.size())) return FALSE;
    // Treated as at least one row, so that a very low list can still bring the item to its top.
    int page = std::max(1, afx::core::perPage(*w));
    if (nItem < lv->top) lv->top = nItem;
    else if (nItem >= lv->top + page) lv->top = nItem - page + 1;
    return TRUE;
}

// Starts editing after the parent has agreed to LVN_BEGINLABELEDITW. Needs LVS_EDITLABELS and a
// valid row, otherwise null. An edit already running is ended first and offers its text to the
// parent.
CEdit* CListCtrl::EditLabel(int nItem) {
    auto* w = afx::core::find(m_hWnd);
    auto* lv = lvOf(m_hWnd);
    if (!lv || !(w->style & LVS_EDITLABELS) || nItem < 0 || nItem >= static_cast<int>(lv->rows.size())) return nullptr;
    if (lv->edit) afx::core::endLabelEdit(m_hWnd, false);
    lv = lvOf(m_hWnd);
    if (!lv) return nullptr;
    // Done before the rectangle is taken, since the editor is placed at the row's scrolled
    // position.
    EnsureVisible(nItem, FALSE);
    std::wstring text = lv->rows[static_cast<std::size_t>(nItem)].texts[0];
    NMLVDISPINFOW info{};
    info.hdr = NMHDR{m_hWnd, static_cast<UINT_PTR>(w->id), LVN_BEGINLABELEDITW};
    info.item.mask = LVIF_TEXT;
    info.item.iItem = nItem;
    info.item.pszText = text.data();
    info.item.lParam = lv->rows[static_cast<std::size_t>(nItem)].data;
    // A non-zero answer forbids the edit; nothing has been created by then.
    if (afx::core::send(w->parent, WM_NOTIFY, static_cast<WPARAM>(w->id), reinterpret_cast<LPARAM>(&info))) return nullptr;
    lv = lvOf(m_hWnd);
    if (!lv) return nullptr;
    CRect r;
    GetSubItemRect(nItem, 0, LVIR_LABEL, r);
    HWND edit = afx::core::create(L"Edit", text, WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 0, r, m_hWnd, 1, nullptr);
    // Recorded before the focus moves, because a later EN_KILLFOCUS is only recognised by this
    // handle and row.
    lv->edit = edit;
    lv->editRow = nItem;
    afx::core::setFocus(edit);
    ::SendMessageW(edit, EM_SETSEL, 0, -1);
    return GetEditControl();
}

CEdit* CListCtrl::GetEditControl() const {
    auto* lv = lvOf(m_hWnd);
    return lv && lv->edit ? static_cast<CEdit*>(CWnd::FromHandle(lv->edit)) : nullptr;
}
