// Combo boxes. Everything is a CB_ message, so a plain CWnd* of the control works as well.
// FindString finds the first item that starts with the text (any letter case), searching after
// nStartAfter (-1: from the start) and wrapping around. Dir adds the names (with extension) of the
// read-write files that match a wildcard path, drawings kept as DXF files included under their
// drawing name; the index of the last name added, CB_ERR when the folder cannot be read.
#pragma once

#include "CWnd.h"

class CComboBox : public CWnd {
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
        return CWnd::Create(L"ComboBox", L"", dwStyle, rect, pParentWnd, nID);
    }
    int AddString(LPCWSTR s) { return msg(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s)); }
    int Dir(UINT attr, LPCWSTR lpszWildCard) { return msg(CB_DIR, static_cast<WPARAM>(attr), reinterpret_cast<LPARAM>(lpszWildCard)); }
    int InsertString(int nIndex, LPCWSTR s) { return msg(CB_INSERTSTRING, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(s)); }
    int DeleteString(UINT nIndex) { return msg(CB_DELETESTRING, nIndex, 0); }
    void ResetContent() { msg(CB_RESETCONTENT, 0, 0); }
    int GetCount() const { return msg(CB_GETCOUNT, 0, 0); }
    int GetCurSel() const { return msg(CB_GETCURSEL, 0, 0); }
    int SetCurSel(int nSelect) { return msg(CB_SETCURSEL, static_cast<WPARAM>(nSelect), 0); }
    DWORD_PTR GetItemData(int nIndex) const { return static_cast<DWORD_PTR>(msgL(CB_GETITEMDATA, static_cast<WPARAM>(nIndex), 0)); }
    int SetItemData(int nIndex, DWORD_PTR data) { return msg(CB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(data)); }
    int FindString(int nStartAfter, LPCWSTR s) const { return msg(CB_FINDSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(s)); }
    int FindStringExact(int nStartAfter, LPCWSTR s) const { return msg(CB_FINDSTRINGEXACT, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(s)); }
    int SelectString(int nStartAfter, LPCWSTR s) { return msg(CB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(s)); }
    int GetLBTextLen(int nIndex) const { return msg(CB_GETLBTEXTLEN, static_cast<WPARAM>(nIndex), 0); }
    int GetLBText(int nIndex, LPWSTR buf) const { return msg(CB_GETLBTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(buf)); }
    void GetLBText(int nIndex, CString& s) const { s = AfxItemText(m_hWnd, CB_GETLBTEXTLEN, CB_GETLBTEXT, nIndex); }

private:
    int msg(UINT m, WPARAM w, LPARAM l) const { return static_cast<int>(::SendMessageW(m_hWnd, m, w, l)); }
    LRESULT msgL(UINT m, WPARAM w, LPARAM l) const { return ::SendMessageW(m_hWnd, m, w, l); }
};
