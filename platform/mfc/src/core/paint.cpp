// Painting when the UI is idle: invalid windows get WM_PAINT; owner-drawn buttons are drawn by
// their parent (WM_DRAWITEM, reflected to the button's DrawItem when it has a C++ class).
#include "window_tree.h"
#include "wingdi.h"

namespace afx::core {

namespace {

void drawOwnerButton(Window& w) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = static_cast<UINT>(w.id);
    dis.itemAction = ODA_DRAWENTIRE;
    if (w.style & WS_DISABLED) dis.itemState |= ODS_DISABLED;
    if (focus() == w.handle) dis.itemState |= ODS_FOCUS;
    if (w.check == BST_CHECKED) dis.itemState |= ODS_CHECKED;
    dis.hwndItem = w.handle;
    dis.rcItem = RECT{0, 0, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top};
    dis.hDC = win::gdi::beginRecording(w.handle);
    send(w.parent, WM_DRAWITEM, static_cast<WPARAM>(w.id), reinterpret_cast<LPARAM>(&dis));
    win::gdi::endRecording(dis.hDC);
}

void paintTree(HWND h) {
    Window* w = find(h);
    if (!w || !(w->style & WS_VISIBLE)) return;
    if (w->needsPaint) {
        w->needsPaint = false;
        if (w->kind == Kind::Button && (w->style & BS_TYPEMASK) == BS_OWNERDRAW && w->parent) drawOwnerButton(*w);
        else send(h, WM_PAINT, 0, 0);
    }
    if (Window* again = find(h)) {
        std::vector<HWND> children = again->children;
        for (HWND c : children) paintTree(c);
    }
}

}  // namespace

void paintWindow(HWND h) { paintTree(h); }

void paintPending() {
    for (HWND h : topLevelWindows()) paintTree(h);
}

}  // namespace afx::core
