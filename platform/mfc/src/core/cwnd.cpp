// CCmdTarget and CWnd: message maps, dispatch with reflection, and the window calls.
#include <algorithm>
#include <cwchar>
#include <vector>

#include "CMenu.h"
#include "ddx.h"
#include "window_tree.h"
#include "wintimers.h"

using afx::core::find;

namespace {

// The message being handled, kept so that Default can pass it on with its first parameters.
struct CurrentMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// A stack, because a handler may send further messages before it returns; the innermost one is on
// top. All windows share it.
std::vector<CurrentMessage>& currentMessages() {
    static std::vector<CurrentMessage> stack;
    return stack;
}

// Returns a reference, so AfxGetMainWnd and AfxSetMainWnd work on the same variable.
CWnd*& mainWnd() {
    static CWnd* w = nullptr;
    return w;
}

}  // namespace

// ---- Message maps ---------------------------------------------------------------------------

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    // The entry with a null pfn ends the table; each map needs one, or the search in
    // AfxDispatchMessageMap would run past the array. The null base function in the map ends the
    // chain.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

// Searches the map of the object's own class first, then those of its base classes, so an entry in
// a subclass goes before one inherited. A handler that returns FALSE does not end the search:
// later entries and base maps still get their chance.
BOOL AfxDispatchMessageMap(CCmdTarget* target, UINT message, UINT code, UINT id, WPARAM wParam, LPARAM lParam,
                           LRESULT* result) {
    for (const AFX_MSGMAP* map = target->GetMessageMap(); map;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e) {
            // Ordinary messages are looked up with code 0, so their entries must have 0 there as
            // well.
            if (e->nMessage != message || e->nCode != code) continue;
            // One entry may cover a range of ids: 100 to 110 takes 105. Reflected messages have
            // other numbers than WM_COMMAND and WM_NOTIFY, so this test does not apply to them.
            if ((message == WM_COMMAND || message == WM_NOTIFY) && (id < e->nID || id > e->nLastID)) continue;
            LRESULT local = 0;
            // Handlers may write a result without checking the pointer; local takes it when the
            // caller wants none.
            if (e->pfn(target, wParam, lParam, result ? result : &local)) return TRUE;
        }
    }
    return FALSE;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void*, void*) {
    // The control's handle is not known at this point, so command handlers get an lParam of 0.
    return AfxDispatchMessageMap(this, WM_COMMAND, static_cast<UINT>(nCode), nID, MAKEWPARAM(nID, nCode), 0, nullptr);
}

// CWnd's own map is empty: its handlers are reached through the ON_WM_* entries of subclasses.
const AFX_MSGMAP* CWnd::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {&CCmdTarget::GetThisMessageMap, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CWnd::GetMessageMap() const { return GetThisMessageMap(); }

// ---- Life -----------------------------------------------------------------------------------

CWnd::CWnd() = default;

CWnd::~CWnd() {
    // Only a window that still belongs to this object is destroyed; one that was detached, or
    // attached to another object, lives on. The derived parts are already gone here, so virtual
    // calls made during the destruction reach CWnd's versions.
    if (m_hWnd && find(m_hWnd) && find(m_hWnd)->object == this) {
        HWND h = m_hWnd;
        afx::core::destroy(h);
    }
}

// May return the plain object that the window keeps for itself; use FromHandlePermanent to find
// out whether a program's own object is attached.
CWnd* CWnd::FromHandle(HWND hWnd) {
    afx::core::Window* w = find(hWnd);
    return w ? w->object : nullptr;
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    afx::core::Window* w = find(hWnd);
    return w && w->object != w->plain.get() ? w->object : nullptr;
}

BOOL CWnd::Attach(HWND hWnd) {
    afx::core::Window* w = find(hWnd);
    // One object holds one window at most, and a window has one attached object at most. A plain
    // object does not count as attached and may be replaced.
    if (!w || m_hWnd) return FALSE;
    if (w->object && w->object != w->plain.get()) return FALSE;
    w->object = this;
    m_hWnd = hWnd;
    return TRUE;
}

HWND CWnd::Detach() {
    HWND h = m_hWnd;
    if (afx::core::Window* w = find(h); w && w->object == this) {
        // The window lives on and goes back to its plain object, made now if it never had one, so
        // that messages still find an object. The handle is stored in it before it takes over.
        if (!w->plain) w->plain = afx::core::makePlainObject(w->className);
        w->plain->m_hWnd = h;
        w->object = w->plain.get();
    }
    // Cleared even when the window is already gone, so the object can be attached again.
    m_hWnd = nullptr;
    return h;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
    if (!Attach(hWnd)) return FALSE;
    // Called after Attach, so that an override can already use m_hWnd.
    PreSubclassWindow();
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    if (!pParent || !pParent->m_hWnd) return FALSE;
    HWND h = ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID));
    return h ? SubclassWindow(h) : FALSE;
}

HWND CWnd::UnsubclassWindow() { return Detach(); }

void CWnd::PreSubclassWindow() {}

void CWnd::PostNcDestroy() {}

BOOL CWnd::Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, void*) {
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID) {
    // An object that still holds a window must be detached or destroyed first.
    if (m_hWnd) return FALSE;
    HWND parent = pParentWnd ? pParentWnd->m_hWnd : nullptr;
    // A child needs a living parent. For other windows the parent is not checked, and null is
    // passed on in its place.
    if ((dwStyle & WS_CHILD) && !find(parent)) return FALSE;
    HWND h = afx::core::create(lpszClassName ? lpszClassName : L"", lpszWindowName ? lpszWindowName : L"", dwStyle,
                               dwExStyle, rect, (dwStyle & WS_CHILD) ? parent : nullptr, static_cast<int>(nID), this);
    if (!h) return FALSE;
    afx::core::send(h, WM_CREATE, 0, 0);
    return TRUE;
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd) {
        afx::core::noWindow("DestroyWindow");
        return FALSE;
    }
    afx::core::destroy(m_hWnd);
    return TRUE;
}

// ---- Dispatch -------------------------------------------------------------------------------

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The entry must be in place before the handlers run, as Default reads it, and must be removed
    // on the way out so that the outer message is on top again.
    currentMessages().push_back({m_hWnd, message, wParam, lParam});
    LRESULT result = 0;
    // The default action runs only when no handler took the message; a handler that wants it as
    // well calls Default itself.
    if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
    currentMessages().pop_back();
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // Commands and notifications return from their own branches, because the map search at the end
    // passes no id or code and could not match their entries.
    if (message == WM_COMMAND) {
        if (OnCommand(wParam, lParam)) {
            *pResult = 1;
            return TRUE;
        }
        return FALSE;
    }
    if (message == WM_NOTIFY) {
        LRESULT r = 0;
        if (OnNotify(wParam, lParam, &r)) {
            *pResult = r;
            return TRUE;
        }
        return FALSE;
    }
    if (message == WM_DRAWITEM || message == WM_MEASUREITEM) {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        // WM_DRAWITEM names the control in its structure; WM_MEASUREITEM gives only the id, so the
        // child is looked up.
        HWND child = message == WM_DRAWITEM && dis ? dis->hwndItem : ::GetDlgItem(m_hWnd, static_cast<int>(wParam));
        // If the control does not draw itself, the message goes on to the window's own map.
        if (child && ReflectChildNotify(child, message, wParam, lParam, pResult)) return TRUE;
    }
    return AfxDispatchMessageMap(this, message, 0, 0, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // Only a control with an attached object can answer for itself; for a plain one the parent
    // handles the message.
    CWnd* c = FromHandlePermanent(child);
    return c ? c->OnChildNotify(message, wParam, lParam, pResult) : FALSE;
}

// The offset WM_REFLECT_BASE keeps the entries a control has for its own notifications apart from
// those it has as a parent of other controls. The notification code picks the entry, and no id is
// needed, since the control is the sender.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message == WM_COMMAND)
        return AfxDispatchMessageMap(this, WM_REFLECT_BASE + WM_COMMAND, HIWORD(wParam), 0, wParam, lParam, pResult);
    if (message == WM_NOTIFY) {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        return AfxDispatchMessageMap(this, WM_REFLECT_BASE + WM_NOTIFY, hdr->code, 0, wParam, lParam, pResult);
    }
    return FALSE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    HWND control = reinterpret_cast<HWND>(lParam);
    const UINT id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    // The control is asked first, and the parent's command map sees only what it declines. The
    // pointer is null for commands that come from no control, such as menu items.
    if (control && ReflectChildNotify(control, WM_COMMAND, wParam, lParam, nullptr)) return TRUE;
    return OnCmdMsg(id, code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (!hdr) return FALSE;
    // As with commands, the sending control has the first chance. The parent's map is then
    // searched by code and by the sender's id.
    if (hdr->hwndFrom && ReflectChildNotify(hdr->hwndFrom, WM_NOTIFY, wParam, lParam, pResult)) return TRUE;
    return AfxDispatchMessageMap(this, WM_NOTIFY, hdr->code, static_cast<UINT>(hdr->idFrom), wParam, lParam, pResult);
}

LRESULT CWnd::Default() {
    const auto& stack = currentMessages();
    // Outside of message handling there is nothing to repeat.
    if (stack.empty()) return 0;
    // A copy, not a reference: the default action may send messages that grow the vector and move
    // its elements.
    const CurrentMessage m = stack.back();
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

void CWnd::DoDataExchange(CDataExchange*) {}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
    if (!m_hWnd) {
        afx::core::noWindow("UpdateData");
        return FALSE;
    }
    CDataExchange dx(this, bSaveAndValidate);
    // A check that fails in DoDataExchange throws and so skips the remaining fields; fields
    // already transferred keep their new values. The exception comes as a pointer and must be
    // released with Delete.
    try {
        DoDataExchange(&dx);
    } catch (CUserException* e) {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

// These base handlers pass on the message on top of the stack, not their own arguments. An
// override that calls its base with changed values still gets the default action for the original
// ones.
void CWnd::OnClose() { Default(); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
BOOL CWnd::OnHelpInfo(HELPINFO*) { return static_cast<BOOL>(Default()); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }

// ---- Window calls ---------------------------------------------------------------------------

#define NEED_WINDOW(call, fail)              \
    if (!m_hWnd || !find(m_hWnd)) {          \
        afx::core::noWindow(call);           \
        return fail;                         \
    }

BOOL CWnd::ShowWindow(int nCmdShow) {
    // The macro reports a call without a living window and returns the second argument, which is
    // left empty in void methods. After it, the result of find(m_hWnd) can be used without a test.
    NEED_WINDOW("ShowWindow", FALSE)
    return ::ShowWindow(m_hWnd, nCmdShow);
}

// Plain queries have no such guard; without a window they answer FALSE or 0 and nothing is
// reported.
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }

BOOL CWnd::EnableWindow(BOOL bEnable) {
    NEED_WINDOW("EnableWindow", FALSE)
    return ::EnableWindow(m_hWnd, bEnable);
}

BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }

BOOL CWnd::EnableScrollBar(int nSBFlags, UINT nArrowFlags) {
    NEED_WINDOW("EnableScrollBar", FALSE)
    return ::EnableScrollBar(m_hWnd, static_cast<UINT>(nSBFlags), nArrowFlags);
}

void CWnd::SetWindowText(LPCWSTR lpszString) {
    NEED_WINDOW("SetWindowText", )
    ::SetWindowTextW(m_hWnd, lpszString);
}

int CWnd::GetWindowText(LPWSTR lpszStringBuf, int nMaxCount) const {
    NEED_WINDOW("GetWindowText", 0)
    return ::GetWindowTextW(m_hWnd, lpszStringBuf, nMaxCount);
}

// The length leaves out the terminator, hence the extra element of the buffer.
void CWnd::GetWindowText(CString& rString) const {
    NEED_WINDOW("GetWindowText", )
    std::vector<wchar_t> buf(static_cast<std::size_t>(::GetWindowTextLengthW(m_hWnd)) + 1);
    ::GetWindowTextW(m_hWnd, buf.data(), static_cast<int>(buf.size()));
    rString = buf.data();
}

int CWnd::GetWindowTextLength() const { return ::GetWindowTextLengthW(m_hWnd); }

DWORD CWnd::GetStyle() const {
    auto* w = find(m_hWnd);
    return w ? w->style : 0;
}

DWORD CWnd::GetExStyle() const {
    auto* w = find(m_hWnd);
    return w ? w->exStyle : 0;
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT) {
    NEED_WINDOW("ModifyStyle", FALSE)
    auto* w = find(m_hWnd);
    DWORD before = w->style;
    // Bits are removed first and added second, so a bit in both masks ends up set. Changing
    // WS_DISABLED or WS_VISIBLE this way sends no message, unlike EnableWindow and ShowWindow.
    w->style = (w->style & ~dwRemove) | dwAdd;
    return before != w->style;
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT) {
    NEED_WINDOW("ModifyStyleEx", FALSE)
    auto* w = find(m_hWnd);
    DWORD before = w->exStyle;
    w->exStyle = (w->exStyle & ~dwRemove) | dwAdd;
    return before != w->exStyle;
}

// The result may be a plain object, so cast it to a control class only if an object of that class
// is attached.
CWnd* CWnd::GetDlgItem(int nID) const {
    NEED_WINDOW("GetDlgItem", nullptr)
    return FromHandle(::GetDlgItem(m_hWnd, nID));
}

int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }

void CWnd::SetDlgItemText(int nID, LPCWSTR lpszString) {
    NEED_WINDOW("SetDlgItemText", )
    ::SetWindowTextW(::GetDlgItem(m_hWnd, nID), lpszString);
}

int CWnd::GetDlgItemText(int nID, CString& rString) const {
    NEED_WINDOW("GetDlgItemText", 0)
    rString.Empty();
    // The string was emptied above, so a missing control gives an empty text and a length of 0.
    if (CWnd* item = GetDlgItem(nID)) item->GetWindowText(rString);
    return rString.GetLength();
}

int CWnd::GetDlgItemText(int nID, LPWSTR lpStr, int nMaxCount) const {
    NEED_WINDOW("GetDlgItemText", 0)
    return ::GetWindowTextW(::GetDlgItem(m_hWnd, nID), lpStr, nMaxCount);
}

void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned) {
    // The same bits are read in two ways: 4294967295 is written as -1 when signed.
    std::wstring text = bSigned ? std::to_wstring(static_cast<int>(nValue)) : std::to_wstring(nValue);
    SetDlgItemText(nID, text.c_str());
}

UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const {
    CString text;
    GetDlgItemText(nID, text);
    const wchar_t* s = text.GetString();
    wchar_t* end = nullptr;
    long long v = std::wcstoll(s, &end, 10);
    // If end has not moved, there were no digits. A negative number is refused when an unsigned
    // one is wanted.
    bool ok = end != s && (bSigned || v >= 0);
    while (ok && end && *end == L' ') ++end;
    // Only spaces may follow the number: "12 " gives 12, while "12a" and an empty text fail.
    ok = ok && end && *end == 0;
    if (lpTrans) *lpTrans = ok;
    // Failure also gives 0, so only lpTrans tells it from a real zero.
    return ok ? static_cast<UINT>(v) : 0;
}

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck) {
    NEED_WINDOW("CheckDlgButton", )
    ::SendMessageW(::GetDlgItem(m_hWnd, nIDButton), BM_SETCHECK, nCheck, 0);
}

UINT CWnd::IsDlgButtonChecked(int nIDButton) const {
    NEED_WINDOW("IsDlgButtonChecked", 0)
    return static_cast<UINT>(::SendMessageW(::GetDlgItem(m_hWnd, nIDButton), BM_GETCHECK, 0, 0));
}

// Writes each id from the first to the last, so the buttons need consecutive ids. If
// nIDCheckButton lies outside the range, they all end up unchecked.
void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
    NEED_WINDOW("CheckRadioButton", )
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
        ::SendMessageW(::GetDlgItem(m_hWnd, id), BM_SETCHECK, id == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED, 0);
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const {
    NEED_WINDOW("GetNextDlgTabItem", nullptr)
    return FromHandle(afx::core::nextTabStop(m_hWnd, pWndCtl ? pWndCtl->m_hWnd : nullptr, bPrevious));
}

void CWnd::GetClientRect(LPRECT lpRect) const {
    NEED_WINDOW("GetClientRect", )
    auto* w = find(m_hWnd);
    // The edge takes 2 on each side, so a window 100 wide has a client width of 96. Very small
    // windows give 0, not a negative size.
    int edge = (w->exStyle & WS_EX_CLIENTEDGE) ? 2 : 0;
    *lpRect = RECT{0, 0, std::max<LONG>(0, w->rect.right - w->rect.left - 2 * edge),
                   std::max<LONG>(0, w->rect.bottom - w->rect.top - 2 * edge)};
}

// Screen coordinates: the sum of the origins of the window and its parents.
static POINT screenOrigin(HWND h) {
    POINT p{0, 0};
    // Each rect is relative to the parent: a child at (10, 20) in a window at (100, 50) has its
    // origin at (110, 70). An unknown handle gives (0, 0).
    for (auto* w = find(h); w; w = find(w->parent)) {
        p.x += w->rect.left;
        p.y += w->rect.top;
    }
    return p;
}

void CWnd::GetWindowRect(LPRECT lpRect) const {
    NEED_WINDOW("GetWindowRect", )
    auto* w = find(m_hWnd);
    // The position comes from the whole chain of parents, the size from the window's own rect, in
    // which the offset cancels out.
    POINT o = screenOrigin(m_hWnd);
    *lpRect = RECT{o.x, o.y, o.x + w->rect.right - w->rect.left, o.y + w->rect.bottom - w->rect.top};
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL) {
    NEED_WINDOW("MoveWindow", )
    const RECT before = find(m_hWnd)->rect;
    // Stored before the messages go out, so that their handlers read the new rect.
    find(m_hWnd)->rect = RECT{x, y, x + nWidth, y + nHeight};
    SendMessage(WM_SIZE, 0, MAKELPARAM(nWidth, nHeight));
    // WM_SIZE is sent on each call, WM_MOVE only when the corner has changed. The test uses the
    // copy taken beforehand, as the stored rect is already overwritten.
    if (before.left != x || before.top != y) SendMessage(WM_MOVE, 0, MAKELPARAM(x, y));
}

BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const {
    NEED_WINDOW("GetWindowPlacement", FALSE)
    if (lpwndpl == nullptr) return FALSE;
    *lpwndpl = WINDOWPLACEMENT{sizeof(WINDOWPLACEMENT), 0, 1, POINT{-1, -1}, POINT{-1, -1}, find(m_hWnd)->rect};
    return TRUE;
}

BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl) {
    NEED_WINDOW("SetWindowPlacement", FALSE)
    if (lpwndpl == nullptr) return FALSE;
    // Only the normal position is used; the show command and the other points are ignored.
    MoveWindow(&lpwndpl->rcNormalPosition);
    return TRUE;
}

void CWnd::MoveWindow(LPCRECT r, BOOL bRepaint) { MoveWindow(r->left, r->top, r->right - r->left, r->bottom - r->top, bRepaint); }

// Moves a point or rectangle by the window's screen origin (sign +1) or back (-1).
static void shift(HWND h, LONG* xs[], LONG* ys[], int n, int sign) {
    // The arrays of pointers let points and rectangles share this code. With an origin of (110,
    // 70), client point (5, 5) becomes (115, 75), and sign -1 takes it back.
    POINT o = screenOrigin(h);
    for (int i = 0; i < n; ++i) {
        *xs[i] += sign * o.x;
        *ys[i] += sign * o.y;
    }
}

void CWnd::ClientToScreen(LPPOINT p) const {
    LONG* xs[] = {&p->x};
    LONG* ys[] = {&p->y};
    shift(m_hWnd, xs, ys, 1, +1);
}

void CWnd::ScreenToClient(LPPOINT p) const {
    LONG* xs[] = {&p->x};
    LONG* ys[] = {&p->y};
    shift(m_hWnd, xs, ys, 1, -1);
}

void CWnd::ClientToScreen(LPRECT r) const {
    // Both corners move by the same amount, so the size of the rectangle stays.
    LONG* xs[] = {&r->left, &r->right};
    LONG* ys[] = {&r->top, &r->bottom};
    shift(m_hWnd, xs, ys, 2, +1);
}

void CWnd::ScreenToClient(LPRECT r) const {
    LONG* xs[] = {&r->left, &r->right};
    LONG* ys[] = {&r->top, &r->bottom};
    shift(m_hWnd, xs, ys, 2, -1);
}

void CWnd::CenterWindow(CWnd*) { NEED_WINDOW("CenterWindow", ) }

// Only marks the window; nothing is painted until later, for example by UpdateWindow.
void CWnd::Invalidate(BOOL) {
    NEED_WINDOW("Invalidate", )
    find(m_hWnd)->needsPaint = true;
}

void CWnd::UpdateWindow() {
    NEED_WINDOW("UpdateWindow", )
    afx::core::paintWindow(m_hWnd);
}

BOOL CWnd::RedrawWindow(LPCRECT, void*, UINT) {
    NEED_WINDOW("RedrawWindow", FALSE)
    return TRUE;
}

CWnd* CWnd::SetFocus() {
    // Returns the object that had the focus before, or null if no window had it.
    NEED_WINDOW("SetFocus", nullptr)
    return FromHandle(::SetFocus(m_hWnd));
}

CWnd* CWnd::GetFocus() { return FromHandle(afx::core::focus()); }

CWnd* CWnd::GetParent() const {
    auto* w = find(m_hWnd);
    return w ? FromHandle(w->parent) : nullptr;
}

CWnd* CWnd::GetTopLevelParent() const { return FromHandle(afx::core::topLevelOf(m_hWnd)); }

BOOL CWnd::IsChild(const CWnd* pWnd) const {
    if (!pWnd) return FALSE;
    // Climbs from pWnd towards the top, so descendants at any depth count. The test looks at the
    // parent, so a window is not its own child.
    for (auto* w = find(pWnd->m_hWnd); w; w = find(w->parent))
        if (w->parent == m_hWnd) return TRUE;
    return FALSE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    NEED_WINDOW("SendMessage", 0)
    return afx::core::send(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    NEED_WINDOW("PostMessage", FALSE)
    return ::PostMessageW(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) {
    NEED_WINDOW("SendDlgItemMessage", 0)
    return ::SendMessageW(::GetDlgItem(m_hWnd, nID), message, wParam, lParam);
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void (*lpfnTimer)(HWND, UINT, UINT_PTR, DWORD)) {
    NEED_WINDOW("SetTimer", 0)
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) {
    NEED_WINDOW("KillTimer", FALSE)
    return ::KillTimer(m_hWnd, nIDEvent);
}

int CWnd::MessageBox(LPCWSTR lpszText, LPCWSTR lpszCaption, UINT nType) {
    // Works without a window too: a null handle gives a message box without an owner.
    return ::MessageBoxW(m_hWnd, lpszText, lpszCaption, nType);
}

HICON CWnd::SetIcon(HICON hIcon, BOOL) {
    NEED_WINDOW("SetIcon", nullptr)
    return hIcon;
}

CWnd* AfxGetMainWnd() { return mainWnd(); }
void AfxSetMainWnd(CWnd* pWnd) { mainWnd() = pWnd; }

CMenu* CWnd::GetSystemMenu(BOOL bRevert) const {
    NEED_WINDOW("GetSystemMenu", nullptr)
    return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert));
}

// Combo and list boxes share this by passing their own pair of messages. The length must be asked
// first, as the text message writes without knowing the buffer size.
CString AfxItemText(HWND control, UINT lengthMessage, UINT textMessage, int index) {
    LRESULT n = ::SendMessageW(control, lengthMessage, static_cast<WPARAM>(index), 0);
    // A bad index gives a negative length, which must not reach the buffer size below.
    if (n < 0) return CString();
    std::vector<wchar_t> buf(static_cast<std::size_t>(n) + 1, L'\0');
    ::SendMessageW(control, textMessage, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buf.data()));
    return CString(buf.data());
}
