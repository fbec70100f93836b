// Window messages, notification codes and the structures that come with them.
#pragma once

#include "wintypes.h"
#include "winkeys.h"
#include "winuser.h"

// ---- Window messages ------------------------------------------------------------------------
#define WM_NULL 0x0000
// These are the numbers Windows itself uses. Message map entries and senders compare them as plain
// UINT values, so two messages must not share a number within one window.
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_ERASEBKGND 0x0014
#define WM_ICONERASEBKGND 0x0027
#define WM_QUERYDRAGICON 0x0037
#define WM_SHOWWINDOW 0x0018
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_DRAWITEM 0x002B
#define WM_MEASUREITEM 0x002C
#define WM_NOTIFY 0x004E
#define WM_HELP 0x0053
#define WM_CONTEXTMENU 0x007B
#define WM_NCDESTROY 0x0082
#define WM_GETDLGCODE 0x0087
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
// From here up to WM_APP the meaning depends on the window class. The dialog manager uses the
// first two values below (0x0400 and 0x0401), so the same numbers sent to another kind of window
// may mean something else.
#define WM_USER 0x0400
#define WM_APP 0x8000

// The host's question to a modeless window whether it keeps the focus (answer non-zero: yes).
#define WM_ACAD_KEEPFOCUS 0x7101

// Messages reflected back to the control that sent them (ON_NOTIFY_REFLECT, ...).
#define WM_REFLECT_BASE 0xBC00

// ---- Dialog manager ---------------------------------------------------------------------------
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
// Stands in the high word of the DM_GETDEFID answer when there is a default button, with its id in
// the low word: id 1 gives 0x534B0001.
#define DC_HASDEFID 0x534B

#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
// The same bit as DLGC_WANTMESSAGE, so an answer holding 0x0004 cannot tell the two apart.
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

// ---- System commands ------------------------------------------------------------------------
#define SC_SIZE 0xF000
// Windows uses the low four bits of the WM_SYSCOMMAND wParam itself, so mask it before comparing:
// 0xF012 & 0xFFF0 is 0xF010, SC_MOVE. ON_WM_SYSCOMMAND passes the value on unmasked.
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030
#define SC_CLOSE 0xF060
#define SC_RESTORE 0xF120

// ---- ShowWindow -----------------------------------------------------------------------------
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOW 5
#define SW_SHOWNA 8
#define SW_RESTORE 9

// ---- Buttons --------------------------------------------------------------------------------
#define BN_CLICKED 0
#define BN_DOUBLECLICKED 5
#define BN_SETFOCUS 6
#define BN_KILLFOCUS 7
#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BM_GETSTATE 0x00F2
#define BM_SETSTATE 0x00F3
#define BM_SETSTYLE 0x00F4
#define BM_CLICK 0x00F5
// The check state takes the low two bits and BST_FOCUS is a separate flag. A state of 0x0009 is a
// checked button with the focus, so mask with 3 before comparing with BST_CHECKED.
#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001
#define BST_INDETERMINATE 0x0002
#define BST_FOCUS 0x0008

// ---- Edits ----------------------------------------------------------------------------------
#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
// Control notifications travel in the high word of the WM_COMMAND wParam, with the control id in
// the low word: EN_CHANGE from control 1001 arrives as 0x030003E9.
#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400
#define EM_GETSEL 0x00B0
#define EM_SETSEL 0x00B1
#define EM_GETMODIFY 0x00B8
#define EM_SETMODIFY 0x00B9
#define EM_LIMITTEXT 0x00C5
#define EM_SETREADONLY 0x00CF
#define EM_GETLIMITTEXT 0x00D5

// ---- Combo boxes ----------------------------------------------------------------------------
#define CB_ERR (-1)
#define CB_ERRSPACE (-2)
#define CBN_SELCHANGE 1
#define CBN_DBLCLK 2
#define CBN_SETFOCUS 3
#define CBN_KILLFOCUS 4
#define CBN_EDITCHANGE 5
#define CBN_EDITUPDATE 6
#define CBN_DROPDOWN 7
#define CBN_CLOSEUP 8
#define CBN_SELENDOK 9
#define CBN_SELENDCANCEL 10
#define CB_GETEDITSEL 0x0140
#define CB_LIMITTEXT 0x0141
#define CB_SETEDITSEL 0x0142
#define CB_ADDSTRING 0x0143
#define CB_DELETESTRING 0x0144
#define CB_DIR 0x0145
#define CB_GETCOUNT 0x0146
#define CB_GETCURSEL 0x0147
// The message carries no buffer size. The caller asks CB_GETLBTEXTLEN first and provides one
// character more for the ending zero.
#define CB_GETLBTEXT 0x0148
#define CB_GETLBTEXTLEN 0x0149
#define CB_INSERTSTRING 0x014A
#define CB_RESETCONTENT 0x014B
// Matches the beginning of an item, so "Lay" finds "Layer1"; CB_FINDSTRINGEXACT wants the whole
// text. The search starts after the index in wParam, and -1 covers the list from its first item.
#define CB_FINDSTRING 0x014C
#define CB_SELECTSTRING 0x014D
#define CB_SETCURSEL 0x014E
#define CB_SHOWDROPDOWN 0x014F
#define CB_GETITEMDATA 0x0150
#define CB_SETITEMDATA 0x0151
#define CB_GETDROPPEDSTATE 0x0157
#define CB_FINDSTRINGEXACT 0x0158
// CB_DIR: the files of a folder matching a wildcard; DDL_READWRITE lists plain read-write files.
#define DDL_READWRITE 0x0000

// ---- List boxes -----------------------------------------------------------------------------
#define LB_OKAY 0
#define LB_ERR (-1)
#define LB_ERRSPACE (-2)
#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2
#define LBN_SELCANCEL 3
// List box and combo box codes overlap without agreeing: 4 is LBN_SETFOCUS here but CBN_KILLFOCUS
// for a combo box. A code means something only together with the kind of control.
#define LBN_SETFOCUS 4
#define LBN_KILLFOCUS 5
#define LB_ADDSTRING 0x0180
#define LB_INSERTSTRING 0x0181
#define LB_DELETESTRING 0x0182
#define LB_RESETCONTENT 0x0184
// Takes the flag in wParam and the item index in lParam, the other way round from messages that
// put the index in wParam.
#define LB_SETSEL 0x0185
#define LB_SETCURSEL 0x0186
#define LB_GETSEL 0x0187
#define LB_GETCURSEL 0x0188
#define LB_GETTEXT 0x0189
#define LB_GETTEXTLEN 0x018A
#define LB_GETCOUNT 0x018B
#define LB_SELECTSTRING 0x018C
#define LB_GETSELCOUNT 0x0190
#define LB_GETSELITEMS 0x0191
#define LB_GETITEMDATA 0x0199
#define LB_SETITEMDATA 0x019A
#define LB_FINDSTRING 0x018F
#define LB_FINDSTRINGEXACT 0x01A2

// ---- Common notifications -------------------------------------------------------------------
struct NMHDR {
    // Larger notification structures begin with these same three fields, so a handler can read
    // lParam as an NMHDR and cast it further once the code is known.
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};
using LPNMHDR = NMHDR*;

// Unsigned, so the codes below wrap around: NM_CLICK is 0xFFFFFFFE. Keep them in a UINT when
// comparing.
#define NM_FIRST 0U
#define NM_CLICK (NM_FIRST - 2U)
#define NM_DBLCLK (NM_FIRST - 3U)
#define NM_RETURN (NM_FIRST - 4U)
#define NM_RCLICK (NM_FIRST - 5U)
#define NM_SETFOCUS (NM_FIRST - 7U)
#define NM_KILLFOCUS (NM_FIRST - 8U)

// ---- Owner draw -----------------------------------------------------------------------------
#define ODT_MENU 1
#define ODT_LISTBOX 2
#define ODT_COMBOBOX 3
#define ODT_BUTTON 4
#define ODT_STATIC 5
#define ODA_DRAWENTIRE 0x0001
#define ODA_SELECT 0x0002
#define ODA_FOCUS 0x0004
// The ODS_ values are bits that occur together, such as 0x0011 for a selected item with the focus.
// Test them with &, not with ==.
#define ODS_SELECTED 0x0001
#define ODS_GRAYED 0x0002
#define ODS_DISABLED 0x0004
#define ODS_CHECKED 0x0008
#define ODS_FOCUS 0x0010
#define ODS_DEFAULT 0x0020

// Reaches the handler by address in lParam of WM_DRAWITEM. The hDC is lent for the duration of the
// call, so the handler must not delete it and should leave its selected objects as it found them.
struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    ULONG_PTR itemData;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

// Works in both directions: the sender fills in the type, ids and item data, and the handler
// answers by writing itemWidth and itemHeight. There is no device context in it.
struct MEASUREITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemWidth;
    UINT itemHeight;
    ULONG_PTR itemData;
};
using LPMEASUREITEMSTRUCT = MEASUREITEMSTRUCT*;

// ---- Messages -------------------------------------------------------------------------------
struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
using LPMSG = MSG*;

// The step through DWORD keeps the upper half of a 64-bit value zero. Low word 1 and high word
// 0x8000 give 0x80000001; widened directly from a LONG, the sign would fill the upper bits.
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
// The cast to short restores the sign: a low word of 0xFFFB is -5, where LOWORD alone would give
// 65531. Needed for points left of or above the origin.
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))

// ---- The Windows calls on windows -----------------------------------------------------------
// Handles of destroyed windows are never given out again: calls on them fail.
LRESULT SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// Queued and delivered when the UI is next idle (a modal loop or prompt reads the queue).
BOOL PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
BOOL IsWindow(HWND hWnd);
BOOL IsWindowVisible(HWND hWnd);
BOOL IsWindowEnabled(HWND hWnd);
BOOL EnableWindow(HWND hWnd, BOOL bEnable);
// Scroll bars: only their enabled state is kept. wSBflags SB_HORZ, SB_VERT or SB_BOTH; wArrows
// ESB_ENABLE_BOTH or ESB_DISABLE_BOTH. GetScrollBarInfo answers OBJID_HSCROLL and OBJID_VSCROLL
// with STATE_SYSTEM_UNAVAILABLE in rgstate[0] while the bar is disabled.
#ifndef SB_HORZ
#define SB_HORZ 0
#define SB_VERT 1
#endif
// A value of its own, not a combination of flags: SB_HORZ | SB_VERT gives 1, which is SB_VERT
// alone.
#define SB_BOTH 3
#define ESB_ENABLE_BOTH 0x0000
#define ESB_DISABLE_BOTH 0x0003
#define OBJID_HSCROLL ((LONG)0xFFFFFFFA)
#define OBJID_VSCROLL ((LONG)0xFFFFFFFB)
#define STATE_SYSTEM_UNAVAILABLE 0x00000001
struct SCROLLBARINFO {
    // By the Windows convention the caller sets this to sizeof(SCROLLBARINFO) before the call.
    DWORD cbSize;
    RECT rcScrollBar;
    int dxyLineButton;
    int xyThumbTop;
    int xyThumbBottom;
    int reserved;
    DWORD rgstate[6];
};
using PSCROLLBARINFO = SCROLLBARINFO*;
BOOL EnableScrollBar(HWND hWnd, UINT wSBflags, UINT wArrows);
BOOL GetScrollBarInfo(HWND hWnd, LONG idObject, PSCROLLBARINFO psbi);
BOOL ShowWindow(HWND hWnd, int nCmdShow);
BOOL DestroyWindow(HWND hWnd);
HWND GetDlgItem(HWND hDlg, int nIDDlgItem);
int GetDlgCtrlID(HWND hWnd);
HWND GetParent(HWND hWnd);
HWND SetFocus(HWND hWnd);
HWND GetFocus();
BOOL SetWindowTextW(HWND hWnd, LPCWSTR lpString);
// nMaxCount includes the ending zero, while GetWindowTextLengthW does not count it, so a buffer
// for the whole text needs that length plus one.
int GetWindowTextW(HWND hWnd, LPWSTR lpString, int nMaxCount);
int GetWindowTextLengthW(HWND hWnd);
// Plain text replacement: a member function named SendMessage is renamed as well. Files that
// declare such a member and files that call it must both see these macros, or the names no longer
// match.
#define SendMessage SendMessageW
#define PostMessage PostMessageW
#define SetWindowText SetWindowTextW
#define GetWindowText GetWindowTextW
#define GetWindowTextLength GetWindowTextLengthW
