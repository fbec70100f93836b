// The window tree: records behind handles, creation from templates, destruction, dispatch and
// posted messages.
#include "window_tree.h"

#include <algorithm>
#include <deque>
#include <map>

#include "CButton.h"
#include "CComboBox.h"
#include "CEdit.h"
#include "CListBox.h"
#include "CListCtrl.h"
#include "CProgressCtrl.h"
#include "CSpinButtonCtrl.h"
#include "CStatic.h"
#include "CTreeCtrl.h"
#include "win/text.h"
#include "win/ui_driver.h"
#include "wintimers.h"

namespace afx::core {

void dropSystemMenu(HWND hWnd);

namespace {

// This is process-wide state reached through tree(). The map owns the records, while topLevel and
// each window's children hold bare handles, so both lists must change together with the map.
struct Tree {
    std::map<HWND, std::shared_ptr<Window>> windows;
    std::vector<HWND> topLevel;
    // create takes this value and steps it, and nothing here hands a number back, so a stale
    // handle misses in the map instead of meeting a newer window.
    std::uintptr_t nextHandle = 0x10000;
    std::deque<MSG> posted;
    std::function<void(HWND, UINT, WPARAM, LPARAM)> spy;
};

Tree& tree() {
    static Tree t;
    return t;
}

// Matching ignores case. A class outside the table, such as ScrollBar, becomes Kind::Generic.
Kind kindOf(const std::wstring& className) {
    struct Entry {
        const wchar_t* name;
        Kind kind;
    };
    static const Entry kinds[] = {{L"Button", Kind::Button}, {L"Edit", Kind::Edit},         {L"Static", Kind::Static},
                                  {L"ComboBox", Kind::ComboBox}, {L"ListBox", Kind::ListBox}, {L"#32770", Kind::Dialog},
                                  {L"AfxMDIFrame", Kind::Frame}, {L"SysListView32", Kind::ListView}};
    for (const auto& e : kinds)
        if (win::equalNoCase(className, e.name)) return e.kind;
    return Kind::Generic;
}

// Gives the listed classes one spelling, so "BUTTON" is stored as "Button"; other names keep the
// caller's spelling.
std::wstring canonicalClass(const std::wstring& className) {
    static const wchar_t* names[] = {L"Button", L"Edit", L"Static", L"ComboBox", L"ListBox", L"ScrollBar"};
    for (const wchar_t* n : names)
        if (win::equalNoCase(className, n)) return n;
    return className;
}

// Wraps make_unique so that each instance has the same signature; that lets the table below hold
// them as plain function pointers.
template <class T>
std::unique_ptr<CWnd> makeObject() {
    return std::make_unique<T>();
}

}  // namespace

std::unique_ptr<CWnd> makePlainObject(const std::wstring& className) {
    struct Entry {
        const wchar_t* name;
        std::unique_ptr<CWnd> (*make)();
    };
    static const Entry controls[] = {
        {L"Button", &makeObject<CButton>},
        {L"Edit", &makeObject<CEdit>},
        {L"Static", &makeObject<CStatic>},
        {L"ComboBox", &makeObject<CComboBox>},
        {L"ListBox", &makeObject<CListBox>},
        {WC_LISTVIEWW, &makeObject<CListCtrl>},
        {WC_TREEVIEWW, &makeObject<CTreeCtrl>},
        {UPDOWN_CLASSW, &makeObject<CSpinButtonCtrl>},
        {PROGRESS_CLASSW, &makeObject<CProgressCtrl>},
    };
    for (const auto& c : controls)
        if (win::equalNoCase(className, c.name)) return c.make();
    return std::make_unique<CWnd>();
}

// The product comes before the division, which drops the fraction: 5 units across give 30 / 4 = 7
// pixels, and 5 units down give 65 / 8 = 8.
int dluToPixelsX(int x) { return x * 6 / 4; }
int dluToPixelsY(int y) { return y * 13 / 8; }

// A window marked destroying counts as gone here, although its record is still in the map. The
// pointer is borrowed and ends with the record, so look the handle up again after anything that
// may destroy the window.
Window* find(HWND hWnd) {
    if (!hWnd) return nullptr;
    auto it = tree().windows.find(hWnd);
    if (it == tree().windows.end() || it->second->destroying) return nullptr;
    return it->second.get();
}

HWND create(const std::wstring& className, const std::wstring& text, DWORD style, DWORD exStyle, const RECT& rect,
            HWND parent, int id, CWnd* object) {
    auto& t = tree();
    Window* parentRec = find(parent);
    // A parent that is given but unknown or going fails the call before anything is registered. A
    // null parent makes a top-level window.
    if (parent && !parentRec) return nullptr;
    auto w = std::make_shared<Window>();
    w->handle = reinterpret_cast<HWND>(t.nextHandle++);
    w->className = canonicalClass(className);
    w->kind = kindOf(w->className);
    w->text = text;
    w->style = style;
    w->exStyle = exStyle;
    w->rect = rect;
    w->id = id;
    w->parent = parent;
    if (w->kind == Kind::Button && (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) w->check = BST_UNCHECKED;
    // A caller's object is only pointed to and must outlive the window or be detached. Otherwise
    // the record owns the object through plain.
    if (object) {
        w->object = object;
    } else {
        w->plain = makePlainObject(w->className);
        w->object = w->plain.get();
    }
    w->object->m_hWnd = w->handle;
    HWND h = w->handle;
    t.windows.emplace(h, w);
    if (parentRec) parentRec->children.push_back(h);
    else t.topLevel.push_back(h);
    return h;
}

HWND createFromTemplate(const win::res::DialogTemplate& tmpl, HWND parent, CWnd* object, bool child) {
    DWORD style = tmpl.style;
    // An embedded dialog loses its popup, caption and system menu bits. WS_CHILD is what lets
    // topLevelOf climb past it.
    if (child) style = (style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU)) | WS_CHILD;
    // The far edges are converted from the sum, not from the size, so neighbours that touch in
    // dialog units touch in pixels. With x = 1 and cx = 1 the right edge is 2 * 6 / 4 = 3; adding
    // two converted values would give 2.
    RECT r{dluToPixelsX(tmpl.x), dluToPixelsY(tmpl.y), dluToPixelsX(tmpl.x + tmpl.cx), dluToPixelsY(tmpl.y + tmpl.cy)};
    // Top-level dialogs are owned, not children: they stay in the top-level list.
    HWND dlg = create(L"#32770", tmpl.caption ? tmpl.caption : L"", style & ~WS_VISIBLE, tmpl.exStyle, r,
                      child ? parent : nullptr, 0, object);
    if (!dlg) return nullptr;
    // The record lives on the heap behind a shared_ptr, so d stays valid while the controls are
    // added to the map.
    Window* d = find(dlg);
    d->templateId = tmpl.id;
    for (std::size_t i = 0; i < tmpl.controlCount; ++i) {
        const auto& c = tmpl.controls[i];
        RECT cr{dluToPixelsX(c.x), dluToPixelsY(c.y), dluToPixelsX(c.x + c.cx), dluToPixelsY(c.y + c.cy)};
        HWND h = create(c.className ? c.className : L"Static", c.text ? c.text : L"", c.style, c.exStyle, cr, dlg, c.id,
                        nullptr);
        Window* w = find(h);
        // The last default push button in the template wins; without one, defId keeps IDOK.
        if (w->kind == Kind::Button && (c.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) d->defId = c.id;
    }
    return dlg;
}

std::vector<HWND> topLevelWindows() {
    std::vector<HWND> out;
    for (HWND h : tree().topLevel)
        if (find(h)) out.push_back(h);
    return out;
}

// Climbs only while the window has WS_CHILD, so a popup with a parent is its own top. If a parent
// can't be found, the last window reached is the answer.
HWND topLevelOf(HWND hWnd) {
    Window* w = find(hWnd);
    while (w && w->parent && (w->style & WS_CHILD)) {
        Window* p = find(w->parent);
        if (!p) break;
        w = p;
    }
    return w ? w->handle : nullptr;
}

void destroy(HWND hWnd) {
    Window* w = find(hWnd);
    if (!w) return;
    auto keep = tree().windows[hWnd];  // the record outlives its own handlers
    // The flag is cleared first, so a nested destroy can't write a second close record. The
    // snapshot comes before the children go and can still show them.
    if (keep->modeless) {
        keep->modeless = false;
        recordSnapshot(hWnd, L"close");
        recordClose(hWnd, keep->result);
    }
    // Focus inside the window goes nowhere (the window with it is going).
    for (HWND f = focus(); f; f = find(f) ? find(f)->parent : nullptr) {
        // The walk climbs from the focus window through its parents, so it also catches focus held
        // by a descendant.
        if (f == hWnd) {
            setFocusQuietly(nullptr);
            break;
        }
    }
    // Sent before the window is marked, so its handler can still look up the window and its
    // children.
    send(hWnd, WM_DESTROY, 0, 0);
    w->destroying = true;
    // A copy, because each child's destroy removes itself from the parent's own list during the
    // loop.
    std::vector<HWND> children = w->children;
    for (HWND c : children) {
        // If the flag stayed set, find would hide this window and the child would skip taking
        // itself off the list.
        keep->destroying = false;  // children see a live parent while they go
        destroy(c);
        keep->destroying = true;
    }
    win::timers::killAll(hWnd);
    dropSystemMenu(hWnd);
    if (Window* p = find(keep->parent)) {
        auto& siblings = p->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), hWnd), siblings.end());
    }
    auto& top = tree().topLevel;
    top.erase(std::remove(top.begin(), top.end(), hWnd), top.end());
    CWnd* object = keep->object;
    // The link is cut before PostNcDestroy, so a message sent from there to this handle finds no
    // object and returns 0.
    keep->object = nullptr;
    if (object && object->m_hWnd == hWnd) {
        object->m_hWnd = nullptr;
        // PostNcDestroy may delete the object, so object isn't touched afterwards. A plain object
        // belongs to the record and doesn't get the call.
        if (object != keep->plain.get()) object->PostNcDestroy();
    }
    tree().windows.erase(hWnd);
}

// Looks in the map itself, not through find, so a window being destroyed still gets messages until
// its object is cut off. The shared_ptr keeps the record alive if the handler destroys the window.
LRESULT send(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto it = tree().windows.find(hWnd);
    if (it == tree().windows.end()) return 0;
    std::shared_ptr<Window> keep = it->second;
    if (!keep->object) return 0;
    if (tree().spy) tree().spy(hWnd, message, wParam, lParam);
    return keep->object->WindowProc(message, wParam, lParam);
}

void notifyParent(HWND control, UINT code) {
    Window* w = find(control);
    if (!w || !w->parent) return;
    // The id goes in the low word and the code in the high word: id 5 with code 2 gives 0x20005.
    send(w->parent, WM_COMMAND, MAKEWPARAM(w->id, code), reinterpret_cast<LPARAM>(control));
}

// The handle isn't checked here; deliverPosted does that when the message's turn comes.
void post(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    tree().posted.push_back(MSG{hWnd, message, wParam, lParam, 0, {0, 0}});
}

void deliverPosted() {
    // Messages posted while delivering wait for the next round.
    std::deque<MSG> now;
    now.swap(tree().posted);
    // The check is made for each message, because an earlier one may have destroyed a later one's
    // window; that message is then dropped.
    for (const MSG& m : now)
        if (find(m.hwnd)) send(m.hwnd, m.message, m.wParam, m.lParam);
}

void noWindow(const char* call) {
    win::ui::record({0, "error", L"CWnd::" + win::fromUtf8(call) + L" called without a window", {}});
}

// "&Save" gives "Save" and "A && B" gives "A & B". A single ampersand at the end is dropped.
std::wstring plainCaption(std::wstring_view text) {
    std::wstring out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'&') {
            if (i + 1 < text.size() && text[i + 1] == L'&') out.push_back(L'&'), ++i;
            continue;
        }
        out.push_back(text[i]);
    }
    return out;
}

void setSpy(std::function<void(HWND, UINT, WPARAM, LPARAM)> spy) { tree().spy = std::move(spy); }

}  // namespace afx::core

namespace afx::core {

int liveWindows() {
    int n = 0;
    for (const auto& [h, w] : tree().windows)
        if (!w->destroying) ++n;
    return n;
}

}  // namespace afx::core
