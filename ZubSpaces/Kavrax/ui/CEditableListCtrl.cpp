// The editable list with its in-cell edit box and drop-down list.
#include "CEditableListCtrl.h"

#include <new>

#include "PDB_Error.h"
#include "winkeys.h"

namespace {

// Item data holds an object id as its old-style integer. getIndexFromId searches with asOldId(),
// so rows and drop-down entries must be filled with that same form.
AcDbObjectId idFromData(DWORD_PTR data) {
    AcDbObjectId id;
    id.setFromOldId(static_cast<Adesk::IntPtr>(data));
    return id;
}

// GetKeyState sets the high bit of its 16-bit result while the key is down, which makes the value
// negative.
bool keyDown(int vk) { return GetKeyState(vk) < 0; }

// Rows and columns a column-width sum looks at when it meets no end.
constexpr int kMaxColumns = 255;
// A Tab target closer than this to the top or bottom scrolls the list.
constexpr int kScrollMargin = 20;

}  // namespace

// ---- in-cell edit box -----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CEditInListCtrl, CEdit)
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_CONTROL_REFLECT(EN_KILLFOCUS, &CEditInListCtrl::OnKillfocus)
END_MESSAGE_MAP()

BOOL CEditInListCtrl::CreateInList(ZUB_CEditableListCtrl* list, const RECT& rect) {
    // Refuses a second window: the box is a single member object, so the previous cell's window
    // has to be gone first.
    if (m_hWnd || !list) return FALSE;
    const DWORD style = WS_CHILD | WS_BORDER | ES_MULTILINE | ES_AUTOHSCROLL | ES_WANTRETURN | WS_TABSTOP;
    if (!Create(style, rect, list, 0)) return FALSE;
    SetWindowText(m_cStrText);
    m_pListCtrl = list;
    m_bAktiv = 1;
    // Set before SetFocus because, if a Tab press opened the box, its release will arrive here.
    m_bTabIgnorieren = 1;
    SetFocus();
    return TRUE;
}

// The window can go with its list (the sheet ends while a cell is edited): the box is then no
// longer open, so that the next click can open it again.
void CEditInListCtrl::PostNcDestroy() { m_bAktiv = 0; }

// A key press inside the box ends the grace period for the opening Tab, so the next Tab release
// counts as navigation.
void CEditInListCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    m_bTabIgnorieren = 0;
    if (m_pListCtrl && nChar == VK_RETURN) {
        m_pListCtrl->SetFocus();  // closes the box, which writes back a changed text
        return;
    }
    if (m_pListCtrl && nChar == VK_ESCAPE) {
        // With the modified flag cleared, OnKillfocus skips the write-back when SetFocus closes
        // the box.
        SetModify(FALSE);
        m_pListCtrl->SetFocus();
        return;
    }
    CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CEditInListCtrl::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // The release of the Tab whose press opened this box belongs to the previous cell.
    const int ignore = m_bTabIgnorieren;
    m_bTabIgnorieren = 0;
    if (nChar == VK_TAB && !ignore && m_pListCtrl) {
        // The order matters: moving the focus runs OnKillfocus, which writes the text and destroys
        // the window. Only then can tabPressed reopen this same member over the next cell, as
        // CreateInList refuses while a window exists.
        ZUB_CEditableListCtrl* list = m_pListCtrl;
        list->SetFocus();  // this window is gone afterwards; the member object stays
        list->tabPressed();
        return;
    }
    CEdit::OnKeyUp(nChar, nRepCnt, nFlags);
}

void CEditInListCtrl::OnKillfocus() {
    if (m_pListCtrl) {
        m_pListCtrl->enableScrollBars(true);
        // An untouched text is not written back, so merely passing through a cell changes nothing.
        if (GetModify()) {
            GetWindowText(m_cStrText);
            m_pListCtrl->ChangeStringByRowCol(m_iZeile, m_iSpalte, m_cStrText);
        }
    }
    m_bAktiv = 0;
    if (m_hWnd) DestroyWindow();
}

// ---- in-cell drop-down list -----------------------------------------------------------------

BEGIN_MESSAGE_MAP(CComboInListCtrl, CComboBox)
ON_WM_KEYDOWN()
ON_WM_KILLFOCUS()
ON_CONTROL_REFLECT(CBN_KILLFOCUS, &CComboInListCtrl::OnKillfocusReflect)
ON_CONTROL_REFLECT(CBN_SELCHANGE, &CComboInListCtrl::OnSelchange)
END_MESSAGE_MAP()

BOOL CComboInListCtrl::CreateInList(ZUB_CEditableListCtrl* list, const RECT& rect) {
    // WS_VISIBLE is left out: SelectFromComboBox shows the box only after it has been filled and
    // its entry selected.
    const DWORD style = WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_HASSTRINGS | CBS_NOINTEGRALHEIGHT;
    if (!list || !Create(style, rect, list, 0)) return FALSE;
    m_pListCtrl = list;
    SetFocus();
    return TRUE;
}

void CComboInListCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // The base class goes first, because the focus change below may delete this object.
    CComboBox::OnKeyDown(nChar, nRepCnt, nFlags);
    if (nChar != VK_RETURN && nChar != VK_ESCAPE) return;
    // Must be set before the focus moves, since OnKillfocusReflect reads it to decide whether to
    // write back.
    if (nChar == VK_ESCAPE) m_bAbbruch = 1;
    // Closes the box, which deletes itself: nothing of this object may be touched afterwards.
    if (m_pListCtrl) m_pListCtrl->SetFocus();
}

void CComboInListCtrl::OnKillFocus(CWnd* pNewWnd) {
    CComboBox::OnKillFocus(pNewWnd);  // raises CBN_KILLFOCUS, reflected to OnKillfocusReflect
    // Base-class destructors no longer reach this class's PostNcDestroy, so destroying the window
    // there does not delete the object a second time.
    delete this;
}

// The box went without losing the focus (its list's window was destroyed with it): it is no
// longer registered in the list and deletes itself all the same.
void CComboInListCtrl::PostNcDestroy() {
    if (m_pListCtrl && m_pListCtrl->m_pComboInList == this) m_pListCtrl->m_pComboInList = nullptr;
    delete this;
}

void CComboInListCtrl::OnKillfocusReflect() {
    ShowWindow(SW_HIDE);
    ZUB_CEditableListCtrl* list = m_pListCtrl;
    // The list's destructor clears this pointer in a box that is still registered, so there may be
    // nothing left to write to.
    if (!list) return;
    list->enableScrollBars(true);
    if (!m_bAbbruch) {
        GetWindowText(m_cStrText);
        // The same text in other letter case is no change; an empty start text always writes.
        const bool same = !m_cStrAlt.IsEmpty() && m_cStrAlt.CompareNoCase(m_cStrText) == 0;
        // The box is still registered in the list during this call, so a subclass can use
        // getIdFromCombobox to read the chosen entry's id.
        if (!same) list->ChangeStringByRowCol(m_iZeile, m_iSpalte, m_cStrText, 1);
    }
    // The write-back may have forwarded a Tab that opened a drop-down over the next cell. The
    // comparison keeps that newer box registered.
    if (list->m_pComboInList == this) list->m_pComboInList = nullptr;
    if (!m_bAbbruch && list->m_hWnd) list->Invalidate(TRUE);
}

void CComboInListCtrl::OnSelchange() {
    GetWindowText(m_cStrText);
    if (m_pListCtrl) m_pListCtrl->ComboBoxSelChange(GetCurSel(), m_cStrText);
}

// ---- the list -------------------------------------------------------------------------------

int ZUB_CEditableListCtrl::m_iLastSort = 0;
int ZUB_CEditableListCtrl::m_iSortierung = 1;

// The reflected entries let the list handle notifications that Windows addresses to its parent.
// The handlers pass them to virtuals, so a subclass can override those without a message map of
// its own.
BEGIN_MESSAGE_MAP(ZUB_CEditableListCtrl, CListCtrl)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_NOTIFY_REFLECT(NM_CLICK, &ZUB_CEditableListCtrl::OnClick)
ON_NOTIFY_REFLECT(LVN_BEGINLABELEDIT, &ZUB_CEditableListCtrl::OnBeginlabeledit)
ON_NOTIFY_REFLECT(LVN_ENDLABELEDIT, &ZUB_CEditableListCtrl::OnEndlabeledit)
ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, &ZUB_CEditableListCtrl::OnColumnclick)
ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, &ZUB_CEditableListCtrl::OnItemchanged)
END_MESSAGE_MAP()

ZUB_CEditableListCtrl::ZUB_CEditableListCtrl() = default;

ZUB_CEditableListCtrl::~ZUB_CEditableListCtrl() {
    // The boxes are children of the list: let them go while the list is still whole.
    if (m_hWnd) DestroyWindow();
    // A box still registered here must not reach back into the dying list; its methods test the
    // pointer before using it.
    if (m_pComboInList) m_pComboInList->m_pListCtrl = nullptr;
    delete m_pImageList;
    m_pImageList = nullptr;
}

int ZUB_CEditableListCtrl::ChangeStringByRowCol(int, int, CString) { return 0; }
// 1 marks the cell as accepted, so without an override Tab stops at each cell it reaches instead
// of skipping on.
int ZUB_CEditableListCtrl::DoTheClick(const int&) { return 1; }
int ZUB_CEditableListCtrl::FillComboBox(CComboBox&) { return -1; }
void ZUB_CEditableListCtrl::ComboBoxSelChange(const int&, const CString&) {}
void ZUB_CEditableListCtrl::AktuelleZeileHatGewechselt() {}
void ZUB_CEditableListCtrl::AktuelleSpalteHatGewechselt() {}
int ZUB_CEditableListCtrl::LoadImageList() { return 1; }
void ZUB_CEditableListCtrl::BeginLabelEdit(NMHDR*, LRESULT*) {}
void ZUB_CEditableListCtrl::Endlabeledit(NMHDR*, LRESULT*) {}
void ZUB_CEditableListCtrl::Columnclick(NMHDR*, LRESULT*) {}
void ZUB_CEditableListCtrl::Itemchanged(NMHDR*, LRESULT*) {}

// Apart from -1 the row is used as given, so the caller must pass an existing one, and a current
// row must be set before -1 is used.
int ZUB_CEditableListCtrl::getIdFromItem(AcDbObjectId& id, int row) {
    if (row == -1) row = m_iAktZeile;
    id = idFromData(GetItemData(row));
    return 1;
}

void ZUB_CEditableListCtrl::SelectStringInComboBox(const CString& text) {
    if (m_pComboInList) m_pComboInList->SelectString(-1, text);
}

// ---- mouse ----

void ZUB_CEditableListCtrl::recordScrollPos(int row) {
    // In report view the vertical scroll position counts rows, the horizontal one pixels.
    // Multiplying by the row height gives pixels for both: 5 rows of 18 px become 90. Without such
    // a row the height, and so the vertical value, is 0.
    CRect bounds;
    const int rowHeight = GetItemRect(row, &bounds, LVIR_BOUNDS) ? bounds.Height() : 0;
    m_iScrollPosX = GetScrollPos(SB_HORZ);
    m_iScrollPosY = GetScrollPos(SB_VERT) * rowHeight;
}

void ZUB_CEditableListCtrl::enableScrollBars(bool enable) {
    if (m_hWnd) EnableScrollBar(SB_BOTH, enable ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
}

// The press point and scroll position are recorded first because GetZeile and GetSpalte work from
// them. The current cell must be settled before the base call, as OnClick, raised from within it,
// acts on that cell.
void ZUB_CEditableListCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
    m_ptLButtonDown = point;
    recordScrollPos(0);
    const int row = GetZeile();
    if (row != m_iAktZeile) {
        m_iAktZeile = row;
        // At this moment m_iAktSpalte still holds the column of the previous cell.
        AktuelleZeileHatGewechselt();
    }
    const int col = GetSpalte();
    if (col != m_iAktSpalte) {
        m_iAktSpalte = col;
        AktuelleSpalteHatGewechselt();
    }
    CListCtrl::OnLButtonDown(nFlags, point);  // the list view reports NM_CLICK meanwhile
}

void ZUB_CEditableListCtrl::OnLButtonUp(UINT nFlags, CPoint point) {
    // Negative coordinates mean that no press is recorded; EditString and SelectFromComboBox then
    // answer 0.
    m_ptLButtonDown = CPoint(-1, -1);
    CListCtrl::OnLButtonUp(nFlags, point);
}

void ZUB_CEditableListCtrl::OnClick(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    // A press outside the cells left -1 in the row or column and is ignored. The argument 1 tells
    // a real click from a Tab move, which passes 0.
    if (m_iAktZeile >= 0 && m_iAktSpalte >= 0) DoTheClick(1);
}

void ZUB_CEditableListCtrl::OnBeginlabeledit(NMHDR* pNMHDR, LRESULT* pResult) { BeginLabelEdit(pNMHDR, pResult); }
void ZUB_CEditableListCtrl::OnEndlabeledit(NMHDR* pNMHDR, LRESULT* pResult) { Endlabeledit(pNMHDR, pResult); }
void ZUB_CEditableListCtrl::OnColumnclick(NMHDR* pNMHDR, LRESULT* pResult) { Columnclick(pNMHDR, pResult); }
void ZUB_CEditableListCtrl::OnItemchanged(NMHDR* pNMHDR, LRESULT* pResult) { Itemchanged(pNMHDR, pResult); }

// Takes the first row whose bottom edge reaches the press. With bottoms at 38 and 56, a press at y
// = 40 passes row 0 and gives row 1; below the last row the answer is -1.
int ZUB_CEditableListCtrl::GetZeile() {
    for (int row = 0; row < GetItemCount(); ++row) {
        CRect bounds;
        if (!GetItemRect(row, &bounds, LVIR_BOUNDS)) return -1;
        if (bounds.bottom >= m_ptLButtonDown.y) return row;
    }
    return -1;
}

// Adds up column widths until the sum passes the press, counted from the unscrolled left edge.
// With widths 100 and 60, a scroll of 30 and a press at x = 80, the position is 110: 100 is not
// past it, 160 is, so column 1. Beyond the last column widths add nothing and the loop ends with
// -1.
int ZUB_CEditableListCtrl::GetSpalte() {
    const int x = m_ptLButtonDown.x + m_iScrollPosX;
    int right = 0;
    for (int col = 0; col < kMaxColumns; ++col) {
        right += GetColumnWidth(col);
        if (right > x) return col;
    }
    return -1;
}

int ZUB_CEditableListCtrl::getCellCorners(const int& row, const int& col, int& left, int& right, int& top, int& bottom) {
    CRect label;
    if (!GetItemRect(row, &label, LVIR_LABEL)) return 0;
    // Refreshed here because the list may have scrolled since the last press.
    recordScrollPos(row);
    int before = 0, sum = 0;
    bool reached = false;
    // Widths are summed up to the wanted column and then shifted by the scroll position: with
    // widths 100 and 60 and a scroll of 30, column 1 spans 70 to 130. A negative column never
    // enters the loop, so it is not found.
    for (int c = 0; c <= m_iAnzSpalten && c <= col && c < kMaxColumns; ++c) {
        before = sum;
        sum += GetColumnWidth(c);
        reached = c == col && sum > before;
    }
    if (!reached) return 0;
    left = before - m_iScrollPosX;
    right = sum - m_iScrollPosX;
    top = label.top;
    bottom = label.bottom;
    return 1;
}

int ZUB_CEditableListCtrl::getCellCorners(const int& row, const int& col, RECT& rect) {
    int left = 0, right = 0, top = 0, bottom = 0;
    if (!getCellCorners(row, col, left, right, top, bottom)) return 0;
    rect = RECT{left, top, right, bottom};
    return 1;
}

// ---- boxes ----

int ZUB_CEditableListCtrl::EditString(CString& text) {
    if (m_ptLButtonDown.x < 0 || m_ptLButtonDown.y < 0) return 0;
    RECT cell{};
    if (!getCellCorners(m_iAktZeile, m_iAktSpalte, cell)) return 1;
    // Cell and text must be set before creation: CreateInList shows the text, and OnKillfocus
    // later writes to the stored cell, even if the current cell has moved on.
    m_EditInList.m_iZeile = m_iAktZeile;
    m_EditInList.m_iSpalte = m_iAktSpalte;
    m_EditInList.m_cStrText = text;
    // The box sits at fixed pixels over its cell, so the scroll bars stay off until it closes;
    // OnKillfocus turns them on again.
    enableScrollBars(false);
    if (!m_EditInList.CreateInList(this, cell)) {
        ZubInternalError(0, __FILE__, __LINE__);
        enableScrollBars(true);
        return 0;
    }
    m_EditInList.ShowWindow(SW_SHOW);
    m_EditInList.SetSel(0, -1);
    return 1;
}

int ZUB_CEditableListCtrl::SelectFromComboBox(CString& text) {
    if (m_ptLButtonDown.x < 0 || m_ptLButtonDown.y < 0) return 0;
    RECT cell{};
    if (!getCellCorners(m_iAktZeile, m_iAktSpalte, cell)) return 1;
    // The opened list may reach down by the height of the list window.
    CRect window;
    GetWindowRect(&window);
    cell.bottom = cell.top + window.Height();
    auto* box = new (std::nothrow) CComboInListCtrl;
    if (!box) return 0;
    // Registered before the window exists, so the box can be found, and can unregister itself,
    // from its first message on.
    m_pComboInList = box;
    box->m_iZeile = m_iAktZeile;
    box->m_iSpalte = m_iAktSpalte;
    box->m_cStrText = text;
    box->m_cStrAlt = text;
    enableScrollBars(false);
    if (!box->CreateInList(this, cell)) {
        ZubInternalError(0, __FILE__, __LINE__);
        delete box;
        m_pComboInList = nullptr;
        enableScrollBars(true);
        return 0;
    }
    FillComboBox(*box);
    SelectStringInComboBox(text);
    // Filling or selecting runs subclass code that may move the focus, and the box then deletes
    // itself. Only the registered pointer tells whether `box` still exists.
    if (m_pComboInList == box) box->ShowWindow(SW_SHOW);
    return 1;
}

// The unnamed last parameter only separates this overload from the virtual one. The text is
// written first because the forwarded Tab moves the current cell, and the window is tested again
// before each message since the preceding call may have closed it.
int ZUB_CEditableListCtrl::ChangeStringByRowCol(int row, int col, CString text, int) {
    const int result = ChangeStringByRowCol(row, col, text);
    if (m_hWnd && keyDown(VK_TAB)) SendMessage(WM_KEYUP, VK_TAB, 0);
    if (m_hWnd && keyDown(VK_RETURN)) SendMessage(WM_KEYUP, VK_RETURN, 0);
    return result;
}

int ZUB_CEditableListCtrl::getIdFromCombobox(AcDbObjectId& id, int index) {
    if (!m_pComboInList || !m_pComboInList->m_hWnd) return 0;
    if (index == -1) index = m_pComboInList->GetCurSel();
    // No selection (-1) or an index past the end gives a null id, and so the answer 0.
    id = index >= 0 && index < m_pComboInList->GetCount() ? idFromData(m_pComboInList->GetItemData(index)) : AcDbObjectId();
    return id.isNull() ? 0 : 1;
}

int ZUB_CEditableListCtrl::passSheetKey(int key) {
    if (!m_pComboInList || !m_hWnd) return 1;
    // SendMessage returns only after the key has been handled, so Enter or Escape has already
    // reached the drop-down when 0 is answered.
    SendMessage(WM_KEYDOWN, static_cast<WPARAM>(key), 0);
    return 0;
}

int ZUB_CEditableListCtrl::getIndexFromId(const AcDbObjectId& id) const {
    LVFINDINFOW find{};
    find.flags = LVFI_PARAM;
    find.lParam = static_cast<LPARAM>(id.asOldId());
    return FindItem(&find, -1);
}

void ZUB_CEditableListCtrl::selectFromId(const AcDbObjectId& id) {
    // The id is remembered even when no row carries it yet, so a later call with a null id can
    // still find the row.
    if (!id.isNull()) m_idAktuell = id;
    if (m_idAktuell.isNull()) return;
    const int index = getIndexFromId(m_idAktuell);
    if (index < 0) return;
    SetItemState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EnsureVisible(index, FALSE);
}

CEdit* ZUB_CEditableListCtrl::editLableAtIndex(int index) {
    if (index < 0) index = m_iAktZeile;
    if (index < 0) return nullptr;
    EnsureVisible(index, FALSE);
    // The list view edits a label only while it has the focus, so this has to come before
    // EditLabel. The returned edit control belongs to the list view; callers must not delete it.
    SetFocus();
    CEdit* edit = EditLabel(index);
    if (!edit) return nullptr;
    edit->SetFocus();
    edit->SetSel(0, -1);
    return edit;
}

CEdit* ZUB_CEditableListCtrl::editCurrentLable(const AcDbObjectId& id) {
    if (!id.isNull()) m_idAktuell = id;
    if (m_idAktuell.isNull()) return nullptr;
    const int index = getIndexFromId(m_idAktuell);
    return index < 0 ? nullptr : editLableAtIndex(index);
}

// ---- keys and Tab navigation ----

void ZUB_CEditableListCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // While a drop-down is registered, a Tab press is turned into a release, because the list
    // navigates on release; Enter and Escape go to the drop-down, which closes itself.
    if (m_pComboInList) {
        if (nChar == VK_TAB) SendMessage(WM_KEYUP, VK_TAB, 0);
        else if ((nChar == VK_RETURN || nChar == VK_ESCAPE) && m_pComboInList->m_hWnd)
            m_pComboInList->SendMessage(WM_KEYDOWN, nChar, 0);
    }
    // The messages sent above may have ended the list's window.
    if (m_hWnd) CListCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
}

void ZUB_CEditableListCtrl::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (nChar == VK_TAB) tabPressed();
    if (m_hWnd) CListCtrl::OnKeyUp(nChar, nRepCnt, nFlags);
}

void ZUB_CEditableListCtrl::tabPressed() {
    // Both counts start at 0, and nothing moves while they are 0, so a subclass must keep them in
    // step with its rows and columns.
    if (m_iAktZeile < 0 || m_iAktZeile >= m_iAnzZeilen || m_iAktSpalte < 0 || m_iAktSpalte >= m_iAnzSpalten) return;
    const bool left = keyDown(VK_LSHIFT), right = keyDown(VK_RSHIFT);
    tabPressed(left && right ? eUp : right ? eDown : left ? eLeft : eRight);
}

void ZUB_CEditableListCtrl::tabPressed(eDirection dir) {
    // The target is worked out in copies, so the current cell stays put when the target does not
    // exist.
    int row = m_iAktZeile, col = m_iAktSpalte;
    switch (dir) {
    case eLeft: --col; break;
    case eRight: ++col; break;
    case eUp: --row; break;
    case eDown: ++row; break;
    }
    int left = 0, right = 0, top = 0, bottom = 0;
    if (!getCellCorners(row, col, left, right, top, bottom)) return;
    CRect client;
    GetClientRect(&client);
    int stepX = 0, stepY = 0;
    if (left < 0) stepX = -1;
    if (right > client.Width()) stepX = 1;
    if (top < kScrollMargin) stepY = -1;
    if (bottom + kScrollMargin > client.Height()) stepY = 1;
    // Scrolls by the target cell's own size: in a client area 400 wide, a cell from 350 to 410
    // scrolls the list 60 px. If a cell sticks out on both sides, the right or bottom test wins.
    if (stepX || stepY) Scroll(CSize(stepX * (right - left), stepY * (bottom - top)));
    // Set before DoTheClick, which opens its box over the current cell. Unlike a mouse press, a
    // Tab move does not call the two virtuals that report a changed row or column.
    m_iAktZeile = row;
    m_iAktSpalte = col;
    // Each refusal steps on from the cell just refused: if column 2 of 4 answers 0, column 3 is
    // tried next. If that refuses too and no further column exists, getCellCorners fails and
    // column 3 stays current.
    if (DoTheClick(0) == 0 && col >= 1 && col < m_iAnzSpalten && row >= 0 && row < m_iAnzZeilen) tabPressed(dir);
}
