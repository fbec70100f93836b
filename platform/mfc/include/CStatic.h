// Static controls: texts, icons and frames.
#pragma once

#include "CWnd.h"

// Makes a "Static" window, but keeps the icon handle in this object rather than in the window.
class CStatic : public CWnd {
public:
    BOOL Create(LPCWSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xffff) {
        return CWnd::Create(L"Static", lpszText, dwStyle, rect, pParentWnd, nID);
    }
    // Returns the previous icon, null at first; neither handle is destroyed here.
    HICON SetIcon(HICON hIcon) {
        HICON old = icon_;
        icon_ = hIcon;
        return old;
    }
    HICON GetIcon() const { return icon_; }

private:
    HICON icon_ = nullptr;
};
