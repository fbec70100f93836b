// Message maps: a class lists the messages it handles between BEGIN_MESSAGE_MAP and
// END_MESSAGE_MAP; lookup walks from the class's map to its base's map. Handlers are member
// functions named as `&Class::Member` (the ON_WM_* entries use the fixed handler names).
#pragma once

#include "messages.h"

// Names alone are enough here, because the thunks are only compiled where a map is written. That
// source file needs the full definitions of its class, of CCmdTarget and of whatever the chosen
// entries use, such as CWnd and CPoint.
class CCmdTarget;
class CWnd;
class CPoint;

// One entry: the message, the notification code, the id range and a thunk that calls the
// handler. The thunk returns FALSE when the handler declined (the *_EX entries), so that lookup
// goes on.
struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    // Stays 0 in entries that have no notification code, such as plain window messages and
    // commands.
    UINT nCode;
    // The range includes both ends; an entry for a single control holds the same id twice. Window
    // message and reflected entries leave both at 0.
    UINT nID;
    UINT nLastID;
    // Null only in the closing entry written by END_MESSAGE_MAP. The handler's answer goes through
    // result, while the return value says whether the message was handled.
    BOOL (*pfn)(CCmdTarget* target, WPARAM wParam, LPARAM lParam, LRESULT* result);
};

struct AFX_MSGMAP {
    // A function and not a pointer to the map: each map is a local static built on first use, so
    // maps in different source files do not depend on the order of initialisation.
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    // No count is stored; a walk over the entries must stop at the one whose fields are all zero.
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// The static function gives the map of the named class and is what a derived map links to; the
// virtual one gives the map of the object's actual class, where lookup begins. The macro ends in
// "private:", so members declared after it are private unless another access label follows.
#define DECLARE_MESSAGE_MAP()                           \
protected:                                              \
    static const AFX_MSGMAP* GetThisMessageMap();       \
    virtual const AFX_MSGMAP* GetMessageMap() const;    \
                                                        \
private:

// Opens a function and an array that END_MESSAGE_MAP closes, so only entry macros may stand in
// between. Each of them brings its own comma. ThisClass is the alias through which the thunks
// reach the handlers.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                       \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                \
        using ThisClass = theClass;                                                  \
        using TheBaseClass = baseClass;                                              \
        static_assert(sizeof(ThisClass) > 0);                                        \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

// Adds the closing entry, then ties the array to the base class's map. Both are static, so the
// returned pointer stays valid for the whole run. The base class must have a GetThisMessageMap of
// its own or inherit one.
#define END_MESSAGE_MAP()                                                                \
    {0, 0, 0, 0, nullptr}};                                                              \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
    return &messageMap;                                                                  \
    }

// Unchecked cast: the target really has to be a ThisClass. That holds as long as a map is reached
// through the object's own GetMessageMap.
#define AFX_THIS(t) static_cast<ThisClass*>(t)
// The lambda captures nothing, which lets it convert to the plain function pointer in pfn. The
// handler gets in as macro text, so it must be a constant such as &Class::Member. The entry bodies
// rely on these parameter names.
#define AFX_THUNK [](CCmdTarget * t, WPARAM wParam, LPARAM lParam, LRESULT * result) -> BOOL

// ---- Commands and control notifications (WM_COMMAND) -----------------------------------------
#define ON_COMMAND(id, fn) \
    {WM_COMMAND, 0, (UINT)(id), (UINT)(id), AFX_THUNK { (void)wParam, (void)lParam, (void)result; (AFX_THIS(t)->*(fn))(); return TRUE; }},
// One handler serves several ids and learns which one from the low word of wParam: with the range
// 100 to 109, a wParam of 0x00000067 calls it with 103.
#define ON_COMMAND_RANGE(id, idLast, fn) \
    {WM_COMMAND, 0, (UINT)(id), (UINT)(idLast), AFX_THUNK { (void)lParam, (void)result; (AFX_THIS(t)->*(fn))(LOWORD(wParam)); return TRUE; }},
#define ON_CONTROL(code, id, fn) \
    {WM_COMMAND, (UINT)(code), (UINT)(id), (UINT)(id), AFX_THUNK { (void)wParam, (void)lParam, (void)result; (AFX_THIS(t)->*(fn))(); return TRUE; }},
// The high word of wParam holds the notification code, so only the low word is passed on as the
// id.
#define ON_CONTROL_RANGE(code, id, idLast, fn) \
    {WM_COMMAND, (UINT)(code), (UINT)(id), (UINT)(idLast), AFX_THUNK { (void)lParam, (void)result; (AFX_THIS(t)->*(fn))(LOWORD(wParam)); return TRUE; }},
// BN_CLICKED is 0, so this produces the same message, code and id as ON_COMMAND. Having both for
// one id in a map means two entries for the same event.
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
#define ON_BN_SETFOCUS(id, fn) ON_CONTROL(BN_SETFOCUS, id, fn)
#define ON_BN_KILLFOCUS(id, fn) ON_CONTROL(BN_KILLFOCUS, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_UPDATE(id, fn) ON_CONTROL(EN_UPDATE, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_CBN_SETFOCUS(id, fn) ON_CONTROL(CBN_SETFOCUS, id, fn)
#define ON_CBN_KILLFOCUS(id, fn) ON_CONTROL(CBN_KILLFOCUS, id, fn)
#define ON_CBN_EDITCHANGE(id, fn) ON_CONTROL(CBN_EDITCHANGE, id, fn)
#define ON_CBN_DBLCLK(id, fn) ON_CONTROL(CBN_DBLCLK, id, fn)
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
// Same number as CBN_KILLFOCUS: used by mistake for a combo box, this entry would compile and run
// its handler when the focus leaves.
#define ON_LBN_SETFOCUS(id, fn) ON_CONTROL(LBN_SETFOCUS, id, fn)
#define ON_LBN_KILLFOCUS(id, fn) ON_CONTROL(LBN_KILLFOCUS, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)

// ---- Notifications (WM_NOTIFY): handler(NMHDR*, LRESULT*) ------------------------------------
#define ON_NOTIFY(code, id, fn) \
    {WM_NOTIFY, (UINT)(code), (UINT)(id), (UINT)(id), AFX_THUNK { (void)wParam; (AFX_THIS(t)->*(fn))(reinterpret_cast<NMHDR*>(lParam), result); return TRUE; }},
// WM_NOTIFY carries the id in wParam alone, since the code is in the NMHDR, so it is passed whole
// and not cut to a word as in ON_CONTROL_RANGE.
#define ON_NOTIFY_RANGE(code, id, idLast, fn) \
    {WM_NOTIFY, (UINT)(code), (UINT)(id), (UINT)(idLast), AFX_THUNK { (AFX_THIS(t)->*(fn))((UINT)wParam, reinterpret_cast<NMHDR*>(lParam), result); return TRUE; }},

// ---- Reflected to the control that sent them --------------------------------------------------
#define ON_NOTIFY_REFLECT(code, fn) \
    {WM_REFLECT_BASE + WM_NOTIFY, (UINT)(code), 0, 0, AFX_THUNK { (void)wParam; (AFX_THIS(t)->*(fn))(reinterpret_cast<NMHDR*>(lParam), result); return TRUE; }},
// The handler must return a BOOL, which becomes the thunk's answer; the form without _EX always
// reports the message as handled. The ids are 0 because the control receives its own notification.
#define ON_NOTIFY_REFLECT_EX(code, fn) \
    {WM_REFLECT_BASE + WM_NOTIFY, (UINT)(code), 0, 0, AFX_THUNK { (void)wParam; return (AFX_THIS(t)->*(fn))(reinterpret_cast<NMHDR*>(lParam), result); }},
// Listed under 0xBD11 (0xBC00 + 0x0111), so a reflected command cannot be mistaken for a
// WM_COMMAND coming from a child of the control.
#define ON_CONTROL_REFLECT(code, fn) \
    {WM_REFLECT_BASE + WM_COMMAND, (UINT)(code), 0, 0, AFX_THUNK { (void)wParam, (void)lParam, (void)result; (AFX_THIS(t)->*(fn))(); return TRUE; }},
#define ON_CONTROL_REFLECT_EX(code, fn) \
    {WM_REFLECT_BASE + WM_COMMAND, (UINT)(code), 0, 0, AFX_THUNK { (void)wParam, (void)lParam, (void)result; return (AFX_THIS(t)->*(fn))(); }},

// ---- Any message: LRESULT handler(WPARAM, LPARAM) -------------------------------------------
#define ON_MESSAGE(message, fn) \
    {(UINT)(message), 0, 0, 0, AFX_THUNK { *result = (AFX_THIS(t)->*(fn))(wParam, lParam); return TRUE; }},

// ---- Window messages with the fixed handler names --------------------------------------------
#define ON_WM_CLOSE() {WM_CLOSE, 0, 0, 0, AFX_THUNK { (void)wParam, (void)lParam, (void)result; AFX_THIS(t)->OnClose(); return TRUE; }},
// The thunk does not write *result, so whatever the caller put there beforehand stays the answer.
// The same goes for the other entries that mark result as unused.
#define ON_WM_DESTROY() {WM_DESTROY, 0, 0, 0, AFX_THUNK { (void)wParam, (void)lParam, (void)result; AFX_THIS(t)->OnDestroy(); return TRUE; }},
#define ON_WM_PAINT() {WM_PAINT, 0, 0, 0, AFX_THUNK { (void)wParam, (void)lParam, (void)result; AFX_THIS(t)->OnPaint(); return TRUE; }},
#define ON_WM_TIMER() {WM_TIMER, 0, 0, 0, AFX_THUNK { (void)lParam, (void)result; AFX_THIS(t)->OnTimer((UINT_PTR)wParam); return TRUE; }},
// Here the handler's return value matters: the icon handle goes back to the sender through
// *result.
#define ON_WM_QUERYDRAGICON() {WM_QUERYDRAGICON, 0, 0, 0, AFX_THUNK { (void)wParam, (void)lParam; *result = reinterpret_cast<LRESULT>(AFX_THIS(t)->OnQueryDragIcon()); return TRUE; }},
#define ON_WM_SYSCOMMAND() {WM_SYSCOMMAND, 0, 0, 0, AFX_THUNK { (void)result; AFX_THIS(t)->OnSysCommand((UINT)wParam, lParam); return TRUE; }},
#define ON_WM_HELPINFO() {WM_HELP, 0, 0, 0, AFX_THUNK { (void)wParam; *result = AFX_THIS(t)->OnHelpInfo(reinterpret_cast<HELPINFO*>(lParam)); return TRUE; }},
// wParam names the other window of the change: the one losing the focus here, the one gaining it
// in ON_WM_KILLFOCUS.
#define ON_WM_SETFOCUS() {WM_SETFOCUS, 0, 0, 0, AFX_THUNK { (void)lParam, (void)result; AFX_THIS(t)->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))); return TRUE; }},
#define ON_WM_KILLFOCUS() {WM_KILLFOCUS, 0, 0, 0, AFX_THUNK { (void)lParam, (void)result; AFX_THIS(t)->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))); return TRUE; }},
// The low word of lParam is the repeat count, the high word the key flags.
#define ON_WM_KEYDOWN() {WM_KEYDOWN, 0, 0, 0, AFX_THUNK { (void)result; AFX_THIS(t)->OnKeyDown((UINT)wParam, LOWORD(lParam), HIWORD(lParam)); return TRUE; }},
#define ON_WM_KEYUP() {WM_KEYUP, 0, 0, 0, AFX_THUNK { (void)result; AFX_THIS(t)->OnKeyUp((UINT)wParam, LOWORD(lParam), HIWORD(lParam)); return TRUE; }},
#define ON_WM_CHAR() {WM_CHAR, 0, 0, 0, AFX_THUNK { (void)result; AFX_THIS(t)->OnChar((UINT)wParam, LOWORD(lParam), HIWORD(lParam)); return TRUE; }},
#define ON_WM_LBUTTONDOWN() {WM_LBUTTONDOWN, 0, 0, 0, AFX_THUNK { (void)result; AFX_THIS(t)->OnLButtonDown((UINT)wParam, CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))); return TRUE; }},
// A width and height cannot be negative, so the words are taken unsigned; ON_WM_MOVE reads them
// signed, because a window can lie left of or above the origin.
#define ON_WM_SIZE() {WM_SIZE, 0, 0, 0, AFX_THUNK { (void)result; AFX_THIS(t)->OnSize((UINT)wParam, LOWORD(lParam), HIWORD(lParam)); return TRUE; }},
#define ON_WM_MOVE() {WM_MOVE, 0, 0, 0, AFX_THUNK { (void)wParam, (void)result; AFX_THIS(t)->OnMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return TRUE; }},
#define ON_WM_LBUTTONUP() {WM_LBUTTONUP, 0, 0, 0, AFX_THUNK { (void)result; AFX_THIS(t)->OnLButtonUp((UINT)wParam, CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))); return TRUE; }},
#define ON_WM_LBUTTONDBLCLK() {WM_LBUTTONDBLCLK, 0, 0, 0, AFX_THUNK { (void)result; AFX_THIS(t)->OnLButtonDblClk((UINT)wParam, CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))); return TRUE; }},
#define ON_WM_RBUTTONDOWN() {WM_RBUTTONDOWN, 0, 0, 0, AFX_THUNK { (void)result; AFX_THIS(t)->OnRButtonDown((UINT)wParam, CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))); return TRUE; }},
#define ON_WM_DRAWITEM() {WM_DRAWITEM, 0, 0, 0, AFX_THUNK { (void)result; AFX_THIS(t)->OnDrawItem((int)wParam, reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)); return TRUE; }},
// When the menu is asked for by keyboard, Windows sends -1 as lParam; the signed reading turns
// that into the point (-1, -1), which a handler can test for.
#define ON_WM_CONTEXTMENU() {WM_CONTEXTMENU, 0, 0, 0, AFX_THUNK { (void)result; AFX_THIS(t)->OnContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))); return TRUE; }},
