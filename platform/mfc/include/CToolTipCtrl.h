// Tooltips: texts registered for controls. Nothing is shown headless; the texts are kept so that
// tests can read them (GetToolText).
#pragma once

#include <map>
#include <string>

#include "CWnd.h"
#include "commctrl.h"

class CToolTipCtrl : public CWnd {
public:
    // A hidden child of the parent, so that it goes with the parent.
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);
    void Activate(BOOL bActivate) { active_ = bActivate; }
    BOOL IsActive() const { return active_; }
    // The text is a string id of the resource chain or a text.
    BOOL AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
    BOOL AddTool(CWnd* pWnd, LPCWSTR lpszText, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
    void RelayEvent(MSG*) {}
    // The text registered for a control; empty when none.
    std::wstring GetToolText(CWnd* pWnd) const;
    int GetToolCount() const { return static_cast<int>(tools_.size()); }

private:
    BOOL active_ = TRUE;
    std::map<HWND, std::wstring> tools_;
};
