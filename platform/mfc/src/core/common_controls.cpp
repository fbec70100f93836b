// Spin buttons, progress bars, tooltips, icons and image lists.
#include <algorithm>
#include <map>

#include "CImageList.h"
#include "CToolTipCtrl.h"
#include "afxres_chain.h"
#include "win/ui_driver.h"
#include "window_tree.h"

namespace afx::core {

// The window procedure of spin buttons and progress bars (called by DefWindowProc).
bool rangeControlMessage(Window& w, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // The class name decides, since DefWindowProc offers each generic window here; on false the
    // message goes on to its switch.
    const bool spin = w.className == UPDOWN_CLASSW;
    if (!spin && w.className != PROGRESS_CLASSW) return false;
    // A range may run backwards, for example from 100 to 0, and std::clamp needs the lower bound
    // first.
    auto clamp = [&](int v) {
        int lo = std::min(w.rangeLow, w.rangeHigh), hi = std::max(w.rangeLow, w.rangeHigh);
        return std::clamp(v, lo, hi);
    };
    switch (message) {
    case UDM_SETRANGE32:
    case PBM_SETRANGE32:
        w.rangeLow = static_cast<int>(static_cast<LONG_PTR>(wParam));
        w.rangeHigh = static_cast<int>(lParam);
        w.position = clamp(w.position);
        result = 0;
        return true;
    case PBM_SETRANGE:
        w.rangeLow = LOWORD(lParam);
        w.rangeHigh = HIWORD(lParam);
        w.position = clamp(w.position);
        return true;
    case UDM_GETRANGE32:
        if (wParam) *reinterpret_cast<int*>(wParam) = w.rangeLow;
        if (lParam) *reinterpret_cast<int*>(lParam) = w.rangeHigh;
        return true;
    case UDM_SETPOS32:
    case PBM_SETPOS: {
        int old = w.position;
        // The progress bar message carries the position in wParam, the spin button message in
        // lParam. Both return the position before the change.
        w.position = clamp(static_cast<int>(message == PBM_SETPOS ? static_cast<LONG_PTR>(wParam) : lParam));
        // The buddy shows the clamped value. An edit box as buddy also sends EN_UPDATE and
        // EN_CHANGE to its parent.
        if (spin && w.buddy && (w.style & UDS_SETBUDDYINT)) ::SetWindowTextW(w.buddy, std::to_wstring(w.position).c_str());
        result = old;
        return true;
    }
    case UDM_GETPOS32:
    case PBM_GETPOS: result = w.position; return true;
    case UDM_SETBUDDY:
        result = reinterpret_cast<LRESULT>(w.buddy);
        w.buddy = reinterpret_cast<HWND>(wParam);
        return true;
    case UDM_GETBUDDY: result = reinterpret_cast<LRESULT>(w.buddy); return true;
    default: return false;
    }
}

// A click on an arrow of a spin button: UDN_DELTAPOS, then the move unless the parent refused.
void spin(HWND h, int delta) {
    Window* w = find(h);
    if (!w) return;
    NMUPDOWN nm{};
    nm.hdr = NMHDR{h, static_cast<UINT_PTR>(w->id), UDN_DELTAPOS};
    nm.iPos = w->position;
    nm.iDelta = delta;
    // The parent may refuse with a non-zero result, or change nm.iDelta, which is read again
    // below.
    LRESULT refused = send(w->parent, WM_NOTIFY, static_cast<WPARAM>(w->id), reinterpret_cast<LPARAM>(&nm));
    // The handler may have destroyed the spin button, so the old pointer cannot be used.
    w = find(h);
    if (!w || refused) return;
    int lo = std::min(w->rangeLow, w->rangeHigh), hi = std::max(w->rangeLow, w->rangeHigh);
    // A backward range turns the arrows round: from 100 to 0, position 40 and delta 1 give 39.
    int next = w->position + (w->rangeLow <= w->rangeHigh ? nm.iDelta : -nm.iDelta);
    // In a range of 0 to 10, 11 wraps to 0 and -1 to 10. Without UDS_WRAP the clamp below stops at
    // the end.
    if (w->style & UDS_WRAP) next = next > hi ? lo : next < lo ? hi : next;
    ::SendMessageW(h, UDM_SETPOS32, 0, std::clamp(next, lo, hi));
}

}  // namespace afx::core

// ---- Tooltips ---------------------------------------------------------------------------------

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle) {
    if (!pParentWnd || !pParentWnd->m_hWnd) return FALSE;
    // The tooltip becomes a child and starts hidden, whatever dwStyle says.
    return CWnd::Create(TOOLTIPS_CLASSW, L"", (dwStyle | WS_CHILD) & ~static_cast<DWORD>(WS_VISIBLE), RECT{0, 0, 0, 0},
                        pParentWnd, 0);
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
    wchar_t buf[512];
    // A string that cannot be loaded registers the tool with an empty text.
    if (AfxLoadString(nIDText, buf, 512) == 0) buf[0] = 0;
    return AddTool(pWnd, buf, lpRectTool, nIDTool);
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCWSTR lpszText, LPCRECT, UINT_PTR) {
    if (!m_hWnd || !pWnd || !pWnd->m_hWnd) return FALSE;
    // There is one text per window, so adding the same window again replaces it. The rectangle and
    // the tool id are not used.
    tools_[pWnd->m_hWnd] = lpszText ? lpszText : L"";
    return TRUE;
}

std::wstring CToolTipCtrl::GetToolText(CWnd* pWnd) const {
    if (!pWnd) return {};
    auto it = tools_.find(pWnd->m_hWnd);
    return it == tools_.end() ? std::wstring() : it->second;
}

// ---- Icons and image lists --------------------------------------------------------------------

namespace {

struct Icon {
    HINSTANCE module;
    UINT id;
};

std::map<HICON, Icon>& icons() {
    static std::map<HICON, Icon> table;
    return table;
}

}  // namespace

HICON LoadIconW(HINSTANCE hInstance, LPCWSTR lpIconName) {
    // Icons are known by number only; a real name string is refused.
    if (!IS_INTRESOURCE(lpIconName)) return nullptr;
    const UINT id = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpIconName));
    // Loading the same icon twice must give the same handle, which also keeps the table from
    // growing.
    for (const auto& [h, icon] : icons())
        if (icon.module == hInstance && icon.id == id) return h;
    // The table size serves as the next number: 0x40000, then 0x40001. Handles stay unique only
    // because entries are never removed.
    auto h = reinterpret_cast<HICON>(0x40000 + icons().size());
    icons()[h] = Icon{hInstance, id};
    return h;
}

UINT IconResourceId(HICON hIcon) {
    auto it = icons().find(hIcon);
    return it == icons().end() ? 0 : it->second.id;
}

// Tells whether the handle is known but keeps the entry, since LoadIconW shares handles and
// numbers them by table size.
BOOL DestroyIcon(HICON hIcon) { return icons().count(hIcon) ? TRUE : FALSE; }

BOOL CImageList::Create(int cx, int cy, UINT, int, int) {
    // An existing list must be deleted first; its size cannot be changed by creating it again.
    if (created_ || cx <= 0 || cy <= 0) return FALSE;
    created_ = true;
    cx_ = cx;
    cy_ = cy;
    return TRUE;
}

BOOL CImageList::DeleteImageList() {
    if (!created_) return FALSE;
    created_ = false;
    // The list drops its handles without destroying the icons.
    icons_.clear();
    return TRUE;
}

int CImageList::Add(HICON hIcon) {
    // A handle that LoadIconW did not give out has id 0 and is refused.
    if (!created_ || !IconResourceId(hIcon)) return -1;
    icons_.push_back(hIcon);
    return static_cast<int>(icons_.size()) - 1;
}

HICON CImageList::ExtractIcon(int nImage) const {
    return created_ && nImage >= 0 && nImage < static_cast<int>(icons_.size()) ? icons_[static_cast<std::size_t>(nImage)] : nullptr;
}

BOOL CImageList::GetImageSize(int& cx, int& cy) const {
    if (!created_) return FALSE;
    cx = cx_;
    cy = cy_;
    return TRUE;
}
