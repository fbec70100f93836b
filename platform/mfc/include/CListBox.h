// List boxes, single or multiple selection. Everything is an LB_ message, so a plain CWnd* of the
// control works as well.
#pragma once

#include <string>

#include "CWnd.h"

// Drives a "ListBox" window by LB_ messages to m_hWnd; items, their data and the selection stay in
// the control. Results that fit an int pass through msg, and errors arrive there as negative LB_
// codes.
class CListBox : public CWnd {
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
        return CWnd::Create(L"ListBox", L"", dwStyle, rect, pParentWnd, nID);
    }
    // Use the returned index for SetItemData: with LBS_SORT the text may land anywhere, not just
    // at the end.
    int AddString(LPCWSTR s) { return msg(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s)); }
    int InsertString(int nIndex, LPCWSTR s) { return msg(LB_INSERTSTRING, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(s)); }
    int DeleteString(UINT nIndex) { return msg(LB_DELETESTRING, nIndex, 0); }
    void ResetContent() { msg(LB_RESETCONTENT, 0, 0); }
    int GetCount() const { return msg(LB_GETCOUNT, 0, 0); }
    int GetCurSel() const { return msg(LB_GETCURSEL, 0, 0); }
    int SetCurSel(int nSelect) { return msg(LB_SETCURSEL, static_cast<WPARAM>(nSelect), 0); }
    int GetSel(int nIndex) const { return msg(LB_GETSEL, static_cast<WPARAM>(nIndex), 0); }
    // The flag travels as WPARAM and the index as LPARAM, the reverse of what GetSel's index might
    // suggest; index -1 addresses all items of a multiple-selection list.
    int SetSel(int nIndex, BOOL bSelect = TRUE) { return msg(LB_SETSEL, static_cast<WPARAM>(bSelect), nIndex); }
    int GetSelCount() const { return msg(LB_GETSELCOUNT, 0, 0); }
    int GetSelItems(int nMaxItems, int* rgIndex) const { return msg(LB_GETSELITEMS, static_cast<WPARAM>(nMaxItems), reinterpret_cast<LPARAM>(rgIndex)); }
    // Sent directly because msg narrows to int: item data 0x100000010, possible for a 64-bit
    // pointer, would come back as 0x10.
    DWORD_PTR GetItemData(int nIndex) const { return static_cast<DWORD_PTR>(::SendMessageW(m_hWnd, LB_GETITEMDATA, static_cast<WPARAM>(nIndex), 0)); }
    int SetItemData(int nIndex, DWORD_PTR data) { return msg(LB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(data)); }
    int FindString(int nStartAfter, LPCWSTR s) const { return msg(LB_FINDSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(s)); }
    int FindStringExact(int nStartAfter, LPCWSTR s) const { return msg(LB_FINDSTRINGEXACT, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(s)); }
    int SelectString(int nStartAfter, LPCWSTR s) { return msg(LB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(s)); }
    int GetTextLen(int nIndex) const { return msg(LB_GETTEXTLEN, static_cast<WPARAM>(nIndex), 0); }
    // No buffer size is passed, so buf needs room for GetTextLen(nIndex) + 1 characters.
    int GetText(int nIndex, LPWSTR buf) const { return msg(LB_GETTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(buf)); }
    void GetText(int nIndex, CString& s) const { s = AfxItemText(m_hWnd, LB_GETTEXTLEN, LB_GETTEXT, nIndex); }

private:
    int msg(UINT m, WPARAM w, LPARAM l) const { return static_cast<int>(::SendMessageW(m_hWnd, m, w, l)); }
};
