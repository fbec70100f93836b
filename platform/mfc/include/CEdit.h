// Edit controls.
#pragma once

#include "CWnd.h"

// Wraps an "Edit" window: apart from Create, the calls turn into EM_ messages to m_hWnd, so
// selection, modified flag and text limit live in the control, not in this object.
class CEdit : public CWnd {
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
        return CWnd::Create(L"Edit", L"", dwStyle, rect, pParentWnd, nID);
    }
    // Passing 0 and -1 selects the whole text; the third argument has no effect.
    void SetSel(int nStartChar, int nEndChar, BOOL = FALSE) { ::SendMessageW(m_hWnd, EM_SETSEL, static_cast<WPARAM>(nStartChar), nEndChar); }
    void GetSel(int& nStartChar, int& nEndChar) const {
        // The positions come back through two DWORDs because the message's return value packs them
        // into 16 bits each, too few beyond 65535.
        DWORD s = 0, e = 0;
        ::SendMessageW(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
        nStartChar = static_cast<int>(s);
        nEndChar = static_cast<int>(e);
    }
    BOOL GetModify() const { return static_cast<BOOL>(::SendMessageW(m_hWnd, EM_GETMODIFY, 0, 0)); }
    void SetModify(BOOL bModified = TRUE) { ::SendMessageW(m_hWnd, EM_SETMODIFY, static_cast<WPARAM>(bModified), 0); }
    void SetLimitText(UINT nMax) { ::SendMessageW(m_hWnd, EM_LIMITTEXT, nMax, 0); }
    void LimitText(int nChars = 0) { SetLimitText(static_cast<UINT>(nChars)); }
    BOOL SetReadOnly(BOOL bReadOnly = TRUE) { return static_cast<BOOL>(::SendMessageW(m_hWnd, EM_SETREADONLY, static_cast<WPARAM>(bReadOnly), 0)); }
};
