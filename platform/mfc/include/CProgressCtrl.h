// Progress bars: a range (0 to 100 by default) and a position inside it.
#pragma once

#include "CWnd.h"
#include "commctrl.h"

// Turns each call into a message to the control's window, which holds the range and position; the
// object adds no state, so Create or attaching must come first.
class CProgressCtrl : public CWnd {
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
        return CWnd::Create(PROGRESS_CLASSW, L"", dwStyle, rect, pParentWnd, nID);
    }
    // Both limits widen with their sign: -5 stays -5.
    void SetRange(short nLower, short nUpper) { SetRange32(nLower, nUpper); }
    void SetRange32(int nLower, int nUpper) { ::SendMessageW(m_hWnd, PBM_SETRANGE32, static_cast<WPARAM>(nLower), nUpper); }
    int SetPos(int nPos) { return static_cast<int>(::SendMessageW(m_hWnd, PBM_SETPOS, static_cast<WPARAM>(nPos), 0)); }
    int GetPos() const { return static_cast<int>(::SendMessageW(m_hWnd, PBM_GETPOS, 0, 0)); }
};
