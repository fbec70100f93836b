// Focus, keys and the dialog manager.
#include <algorithm>

#include "window_tree.h"
#include "winkeys.h"

namespace afx::core {

namespace {

// The one focus handle shared by this code. It may name a destroyed window, so readers go through
// focus(), which clears a stale handle.
HWND& focusWindow() {
    static HWND h = nullptr;
    return h;
}

// A hidden or disabled child dialog fails this test too, which takes its whole subtree out of the
// tab order.
bool usable(const Window* w) { return w && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED); }

bool isContainer(const Window* w) { return w->kind == Kind::Dialog; }

// Tab stops of a dialog in tab order, descending into child dialogs (pages).
void collectTabStops(HWND parent, std::vector<HWND>& out) {
    Window* p = find(parent);
    if (!p) return;
    for (HWND c : p->children) {
        Window* w = find(c);
        if (!usable(w)) continue;
        if (isContainer(w)) collectTabStops(c, out);
        else if (w->style & WS_TABSTOP) out.push_back(c);
    }
}

// Walks up the parents, starting with the window itself, so a window counts as within itself.
bool isWithin(HWND h, HWND ancestor) {
    for (Window* w = find(h); w; w = find(w->parent))
        if (w->handle == ancestor) return true;
    return false;
}

}  // namespace

HWND focus() {
    if (!find(focusWindow())) focusWindow() = nullptr;
    return focusWindow();
}

// Stores the handle without WM_KILLFOCUS or WM_SETFOCUS and without checking that the window
// exists.
void setFocusQuietly(HWND hWnd) { focusWindow() = hWnd; }

void setFocus(HWND hWnd) {
    HWND old = focus();
    if (old == hWnd) return;
    if (hWnd && !find(hWnd)) return;
    // Stored before any message goes out, so a handler that asks for the focus already sees the
    // new window.
    focusWindow() = hWnd;
    if (old) send(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
    // A kill-focus handler may have moved the focus elsewhere or destroyed the new window.
    if (hWnd && focusWindow() == hWnd && find(hWnd)) send(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
}

HWND nextTabStop(HWND dialog, HWND from, bool previous) {
    std::vector<HWND> stops;
    collectTabStops(dialog, stops);
    if (stops.empty()) return nullptr;
    // Matches the stop that contains the focus, not just an equal handle: an editor inside a list
    // counts as that list.
    auto it = std::find_if(stops.begin(), stops.end(), [&](HWND s) { return isWithin(from, s); });
    if (it == stops.end()) return previous ? stops.back() : stops.front();
    std::size_t i = static_cast<std::size_t>(it - stops.begin());
    std::size_t n = stops.size();
    // Adding n keeps the unsigned index from wrapping below zero: with 3 stops, going back from 0
    // gives (0 + 3 - 1) % 3 = 2.
    return stops[previous ? (i + n - 1) % n : (i + 1) % n];
}

HWND firstTabStop(HWND dialog) {
    std::vector<HWND> stops;
    collectTabStops(dialog, stops);
    return stops.empty() ? nullptr : stops.front();
}

// Offers the message to the target's object and then to each parent up to the top-level window.
// TRUE means it was consumed, or its window vanished, and must not be dispatched.
BOOL preTranslate(MSG& msg) {
    HWND top = topLevelOf(msg.hwnd);
    for (HWND h = msg.hwnd; h;) {
        Window* w = find(h);
        if (!w) return TRUE;  // the window went away while the message was offered
        if (w->object && w->object->PreTranslateMessage(&msg)) return TRUE;
        if (h == top) break;
        // Looked up again because PreTranslateMessage may have destroyed the window w points to.
        Window* again = find(h);
        h = again ? again->parent : nullptr;
    }
    return FALSE;
}

BOOL dialogMessage(HWND dialog, MSG* msg) {
    if (msg->message != WM_KEYDOWN) return FALSE;
    const UINT vk = static_cast<UINT>(msg->wParam);
    if (vk != VK_TAB && vk != VK_RETURN && vk != VK_ESCAPE) return FALSE;
    HWND f = focus();
    // The focused control may claim the key for itself; FALSE then leaves the message to normal
    // dispatch. A focus outside the dialog is not asked.
    LRESULT code = f && isWithin(f, dialog) ? send(f, WM_GETDLGCODE, vk, reinterpret_cast<LPARAM>(msg)) : 0;
    if (code & DLGC_WANTALLKEYS) return FALSE;
    if (vk == VK_TAB) {
        if (code & DLGC_WANTTAB) return FALSE;
        HWND next = nextTabStop(dialog, f, win::keys::isDown(VK_SHIFT));
        if (next) {
            setFocus(next);
            if (Window* w = find(next); w && w->kind == Kind::Edit) send(next, EM_SETSEL, 0, -1);
        }
        return TRUE;
    }
    if (vk == VK_RETURN) {
        Window* d = find(dialog);
        // Enter falls back to the dialog's default id unless a push button has the focus.
        int id = d ? d->defId : IDOK;
        // A push button with the focus is the one Enter presses.
        if (Window* fw = find(f); fw && fw->kind == Kind::Button) {
            DWORD type = fw->style & BS_TYPEMASK;
            if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) id = fw->id;
        }
        HWND button = GetDlgItem(dialog, id);
        // A disabled button swallows the key: no command is sent, yet the message counts as
        // handled.
        if (button && !IsWindowEnabled(button)) return TRUE;
        send(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
        return TRUE;
    }
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    if (cancel && !IsWindowEnabled(cancel)) return TRUE;
    send(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
    return TRUE;
}

// Simulates a press and release. Modifiers stay down until both messages are done, so handlers
// that read the key state see them.
void pressKey(UINT vk, const std::vector<int>& modifiers) {
    for (int m : modifiers) win::keys::setDown(m, true);
    win::keys::setDown(static_cast<int>(vk), true);
    MSG down{focus(), WM_KEYDOWN, vk, 1, 0, {0, 0}};
    if (down.hwnd && !preTranslate(down) && find(down.hwnd)) send(down.hwnd, WM_KEYDOWN, vk, 1);
    // The release goes to the window that has the focus now.
    MSG up{focus(), WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001), 0, {0, 0}};
    if (up.hwnd && !preTranslate(up) && find(up.hwnd)) send(up.hwnd, WM_KEYUP, vk, up.lParam);
    win::keys::setDown(static_cast<int>(vk), false);
    for (int m : modifiers) win::keys::setDown(m, false);
}

}  // namespace afx::core
