// List views in report view: columns, rows of texts with item data, states, check boxes and small
// images, in a fixed pixel model: a 2-px client edge (WS_EX_CLIENTEDGE), a header of 19 px (none
// with LVS_NOCOLUMNHEADER), rows of 17 px, check boxes and small icons 16 px wide in column 0.
// Scrolling goes by whole rows vertically and by pixels horizontally (GetScrollPos(SB_HORZ) is
// the pixel offset, limited to the columns' width beyond the client width).
//
// A click (WM_LBUTTONDOWN) takes the focus, changes the selection (LVN_ITEMCHANGING, which may
// refuse, then LVN_ITEMCHANGED), toggles a check box hit in column 0, and sends NM_CLICK; the
// release does not reach the list (WM_LBUTTONUP handlers of list views see nothing). Label editing:
// LVN_BEGINLABELEDIT (non-zero refuses), an edit control, then LVN_ENDLABELEDIT with the text (null
// after Escape) while GetEditControl still returns the edit; a TRUE answer takes the text.
#pragma once

#include "CEdit.h"
#include "CImageList.h"
#include "CWnd.h"
#include "commctrl.h"

class CListCtrl : public CWnd {
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
        return CWnd::Create(WC_LISTVIEWW, L"", dwStyle, rect, pParentWnd, nID);
    }
    DWORD SetExtendedStyle(DWORD dwNewStyle);
    DWORD GetExtendedStyle() const;
    CImageList* SetImageList(CImageList* pImageList, int nImageListType);

    int InsertColumn(int nCol, LPCWSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1, int nSubItem = -1);
    BOOL DeleteColumn(int nCol);
    int GetColumnWidth(int nCol) const;
    BOOL SetColumnWidth(int nCol, int cx);

    int InsertItem(int nItem, LPCWSTR lpszItem);
    int InsertItem(int nItem, LPCWSTR lpszItem, int nImage);
    int InsertItem(const LVITEMW* pItem);
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();
    int GetItemCount() const;
    void SetItemCount(int nItems) { (void)nItems; }
    BOOL SetItemText(int nItem, int nSubItem, LPCWSTR lpszText);
    CString GetItemText(int nItem, int nSubItem) const;
    BOOL SetItemData(int nItem, DWORD_PTR dwData);
    DWORD_PTR GetItemData(int nItem) const;
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    UINT GetItemState(int nItem, UINT nMask) const;
    BOOL SetItem(const LVITEMW* pItem);
    BOOL GetItem(LVITEMW* pItem) const;
    BOOL SetCheck(int nItem, BOOL fCheck = TRUE);
    BOOL GetCheck(int nItem) const;
    int GetNextItem(int nItem, int nFlags) const;
    int GetSelectionMark() const { return GetNextItem(-1, LVNI_SELECTED); }
    int FindItem(const LVFINDINFOW* pFindInfo, int nStart = -1) const;
    BOOL SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData);

    BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;
    BOOL GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const;
    // The item under a client point; -1 when none (the subitem, when asked, is its column).
    int HitTest(CPoint pt, UINT* pFlags = nullptr) const;
    int SubItemHitTest(CPoint pt, int* pSubItem) const;
    int GetTopIndex() const;
    int GetCountPerPage() const;
    int GetScrollPos(int nBar) const;
    BOOL Scroll(CSize size);
    BOOL EnsureVisible(int nItem, BOOL bPartialOK);

    CEdit* EditLabel(int nItem);
    CEdit* GetEditControl() const;
};
