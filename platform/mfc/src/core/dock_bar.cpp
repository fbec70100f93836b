// The host's dockable control bar (CAdUiDockControlBar.h).
#include "CAdUiDockControlBar.h"

#include "window_tree.h"

BEGIN_MESSAGE_MAP(CAdUiDockControlBar, CWnd)
ON_WM_SIZE()
ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

BOOL CAdUiDockControlBar::Create(CWnd* pParent, LPCWSTR lpszTitle, UINT nID, DWORD dwStyle, const RECT& rect) {
    if (pParent == nullptr || pParent->m_hWnd == nullptr) return FALSE;
    // The alignment bits say where the bar may dock, so they are taken out of the window style and
    // handed to EnableDocking below.
    if (!CWnd::CreateEx(0, L"AcadDockControlBar", lpszTitle, (dwStyle & ~CBRS_ALIGN_ANY) | WS_CHILD, rect, pParent,
                        nID))
        return FALSE;
    // Sides chosen before Create take precedence over those in dwStyle.
    if (dockingSides() == 0) EnableDocking(dwStyle & CBRS_ALIGN_ANY);
    // Runs once the window exists, so an override can create child windows in it. If it fails, the
    // window is destroyed again. The SizeChanged call comes afterwards, so that this content
    // receives its first size.
    if (!CreateControlBar(nullptr)) {
        DestroyWindow();
        return FALSE;
    }
    CRect client;
    GetClientRect(&client);
    SizeChanged(&client, FALSE, 0);
    return TRUE;
}

void CAdUiDockControlBar::RestoreControlBar(UINT nDockBarID) {
    if (docked_ == 0) {
        const DWORD side = nDockBarID == AFX_IDW_DOCKBAR_LEFT    ? CBRS_ALIGN_LEFT
                         : nDockBarID == AFX_IDW_DOCKBAR_RIGHT   ? CBRS_ALIGN_RIGHT
                         : nDockBarID == AFX_IDW_DOCKBAR_TOP     ? CBRS_ALIGN_TOP
                         : nDockBarID == AFX_IDW_DOCKBAR_BOTTOM  ? CBRS_ALIGN_BOTTOM
                                                                 : 0;
        // An unknown dock bar id gives side 0 and never matches. A bar allowed only left and
        // right, restored to the top, stays undocked but is still shown.
        if (side & docking_) docked_ = nDockBarID;
    }
    ShowWindow(SW_SHOW);
}

// Searches only direct children of the main window and needs an exact title match. A hidden bar is
// passed over, so nullptr does not mean that no such bar exists.
CAdUiDockControlBar* CAdUiDockControlBar::findShown(const wchar_t* title) {
    CWnd* frame = AfxGetMainWnd();
    afx::core::Window* f = frame != nullptr ? afx::core::find(frame->m_hWnd) : nullptr;
    if (f == nullptr || title == nullptr) return nullptr;
    for (HWND child : f->children) {
        afx::core::Window* w = afx::core::find(child);
        auto* bar = w != nullptr ? dynamic_cast<CAdUiDockControlBar*>(w->object) : nullptr;
        if (bar != nullptr && (w->style & WS_VISIBLE) && w->text == title) return bar;
    }
    return nullptr;
}

BOOL CAdUiDockControlBar::CreateControlBar(void*) { return TRUE; }

void CAdUiDockControlBar::SizeChanged(CRect*, BOOL, int) {}

bool CAdUiDockControlBar::OnClosing() { return true; }

void CAdUiDockControlBar::OnSize(UINT, int cx, int cy) {
    CRect client(0, 0, cx, cy);
    SizeChanged(&client, FALSE, 0);
}

void CAdUiDockControlBar::OnSysCommand(UINT nID, LPARAM) {
    // Windows uses the low four bits of the command internally, so they are masked off before
    // comparing: 0xF063 becomes 0xF060, SC_CLOSE. A false from OnClosing keeps the bar open.
    if ((nID & 0xFFF0) == SC_CLOSE && OnClosing()) DestroyWindow();
}
