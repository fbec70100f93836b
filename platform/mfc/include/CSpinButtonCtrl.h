// Spin buttons. A click on an arrow (the driver's "spin <ctl> -1|+1") sends UDN_DELTAPOS to the
// parent with that delta; a zero answer lets the position move (clamped to the range, wrapped
// with UDS_WRAP) and a buddy edit shows it with UDS_SETBUDDYINT.
#pragma once

#include "CWnd.h"
#include "commctrl.h"

class CSpinButtonCtrl : public CWnd {
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
        return CWnd::Create(UPDOWN_CLASSW, L"", dwStyle, rect, pParentWnd, nID);
    }
    void SetRange(short nLower, short nUpper) { SetRange32(nLower, nUpper); }
    void SetRange32(int nLower, int nUpper) { ::SendMessageW(m_hWnd, UDM_SETRANGE32, static_cast<WPARAM>(nLower), nUpper); }
    void GetRange32(int& lower, int& upper) const {
        ::SendMessageW(m_hWnd, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
    }
    int SetPos(int nPos) { return static_cast<int>(::SendMessageW(m_hWnd, UDM_SETPOS32, 0, nPos)); }
    int GetPos() const { return static_cast<int>(::SendMessageW(m_hWnd, UDM_GETPOS32, 0, 0)); }
    CWnd* SetBuddy(CWnd* pWndBuddy) {
        return CWnd::FromHandle(reinterpret_cast<HWND>(
            ::SendMessageW(m_hWnd, UDM_SETBUDDY, reinterpret_cast<WPARAM>(pWndBuddy ? pWndBuddy->m_hWnd : nullptr), 0)));
    }
    CWnd* GetBuddy() const { return CWnd::FromHandle(reinterpret_cast<HWND>(::SendMessageW(m_hWnd, UDM_GETBUDDY, 0, 0))); }
};
