// Messages and notifications of the common controls: spin buttons and progress bars (list views
// and trees are not built yet).
#pragma once

#include "commctrl_init.h"
#include "messages.h"

// Defines the class names, styles, messages and structures through which dialogs talk to spin
// buttons, progress bars, list views and tree views. Commands go to a control as messages offset
// from WM_USER, while its notifications carry codes counted down from a base per control family.
// Each notification structure begins with the common NMHDR, whose code tells a handler which
// larger structure it may cast to.
#define UPDOWN_CLASSW L"msctls_updown32"
#define PROGRESS_CLASSW L"msctls_progress32"
#define TOOLTIPS_CLASSW L"tooltips_class32"

// Unsigned wraparound stands in for negative codes: UDN_DELTAPOS is -722 stored as 4294966574, so
// compare it as UINT.
#define UDN_FIRST (0U - 721U)
#define UDN_DELTAPOS (UDN_FIRST - 1)
#define UDS_WRAP 0x0001
#define UDS_SETBUDDYINT 0x0002
#define UDS_ALIGNRIGHT 0x0004
#define UDS_AUTOBUDDY 0x0010
#define UDS_ARROWKEYS 0x0020
#define UDS_HORZ 0x0040
#define UDM_SETRANGE32 (WM_USER + 111)
#define UDM_GETRANGE32 (WM_USER + 112)
#define UDM_SETPOS32 (WM_USER + 113)
#define UDM_GETPOS32 (WM_USER + 114)
#define UDM_SETBUDDY (WM_USER + 105)
#define UDM_GETBUDDY (WM_USER + 106)

// On the platform this arrives before the position changes: iPos is the current value and iDelta
// the proposed step.
struct NMUPDOWN {
    NMHDR hdr;
    int iPos;
    int iDelta;
};
using LPNMUPDOWN = NMUPDOWN*;

#define PBM_SETRANGE (WM_USER + 1)
#define PBM_SETPOS (WM_USER + 2)
// Takes the limits as two full integers, where PBM_SETRANGE packs both into 16-bit halves of one
// parameter.
#define PBM_SETRANGE32 (WM_USER + 6)
#define PBM_GETPOS (WM_USER + 8)

// ---- List views (report view) ----------------------------------------------------------------
#define WC_LISTVIEWW L"SysListView32"
#define LVS_REPORT 0x0001
#define LVS_SINGLESEL 0x0004
#define LVS_SHOWSELALWAYS 0x0008
#define LVS_EDITLABELS 0x0200
#define LVS_NOCOLUMNHEADER 0x4000
#define LVS_EX_GRIDLINES 0x00000001
#define LVS_EX_CHECKBOXES 0x00000004
#define LVS_EX_FULLROWSELECT 0x00000020

#define LVIF_TEXT 0x0001
#define LVIF_IMAGE 0x0002
#define LVIF_PARAM 0x0004
#define LVIF_STATE 0x0008
#define LVIS_FOCUSED 0x0001
#define LVIS_SELECTED 0x0002
#define LVIS_STATEIMAGEMASK 0xF000
// Shifts a state image index into bits 12 to 15: index 2 becomes 0x2000. Indices above 15 fall
// outside LVIS_STATEIMAGEMASK.
#define INDEXTOSTATEIMAGEMASK(i) ((UINT)(i) << 12)
#define LVNI_ALL 0x0000
#define LVNI_FOCUSED 0x0001
#define LVNI_SELECTED 0x0002
#define LVIR_BOUNDS 0
#define LVIR_ICON 1
#define LVIR_LABEL 2
#define LVFI_PARAM 0x0001
#define LVFI_STRING 0x0002
#define LVCFMT_LEFT 0x0000
#define LVCFMT_RIGHT 0x0001
#define LVCFMT_CENTER 0x0002
#define LVSIL_NORMAL 0
#define LVSIL_SMALL 1
#define LVSIL_STATE 2
#ifndef SB_HORZ
#define SB_HORZ 0
#define SB_VERT 1
#endif

#define LVN_FIRST (0U - 100U)
#define LVN_ITEMCHANGING (LVN_FIRST - 0)
#define LVN_ITEMCHANGED (LVN_FIRST - 1)
#define LVN_COLUMNCLICK (LVN_FIRST - 8)
#define LVN_BEGINLABELEDITW (LVN_FIRST - 75)
#define LVN_ENDLABELEDITW (LVN_FIRST - 76)
#define LVN_BEGINLABELEDIT LVN_BEGINLABELEDITW
#define LVN_ENDLABELEDIT LVN_ENDLABELEDITW

struct LVITEMW {
    // LVIF_ bits naming the fields that take part.
    UINT mask;
    int iItem;
    int iSubItem;
    UINT state;
    // Selects which bits of state count, so one flag can change without disturbing the others.
    UINT stateMask;
    LPWSTR pszText;
    // Capacity of pszText in characters; it matters when text is being fetched into the buffer.
    int cchTextMax;
    int iImage;
    LPARAM lParam;
};
using LVITEM = LVITEMW;

struct NMLISTVIEW {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    // LVIF_ bits of what changed; for LVIF_STATE, comparing uOldState with uNewState shows which
    // flags flipped.
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
};
using LPNMLISTVIEW = NMLISTVIEW*;

// The item notifications of clicks: the list-view notification and the keys held.
struct NMITEMACTIVATE : NMLISTVIEW {
    UINT uKeyFlags;
};
using LPNMITEMACTIVATE = NMITEMACTIVATE*;

struct NMLVDISPINFOW {
    NMHDR hdr;
    LVITEMW item;
};
using NMLVDISPINFO = NMLVDISPINFOW;

struct LVFINDINFOW {
    // LVFI_ bits choose the search key: psz for LVFI_STRING, lParam for LVFI_PARAM.
    UINT flags;
    LPCWSTR psz;
    LPARAM lParam;
};
using LVFINDINFO = LVFINDINFOW;

using PFNLVCOMPARE = int(CALLBACK*)(LPARAM, LPARAM, LPARAM);

// ---- Tree views -------------------------------------------------------------------------------
#define WC_TREEVIEWW L"SysTreeView32"
#define TVS_HASBUTTONS 0x0001
#define TVS_HASLINES 0x0002
#define TVS_LINESATROOT 0x0004
#define TVS_EDITLABELS 0x0008
#define TVS_DISABLEDRAGDROP 0x0010
#define TVS_SHOWSELALWAYS 0x0020

// Left incomplete so that item handles are opaque yet distinct from other pointer types.
struct _TREEITEM;
using HTREEITEM = _TREEITEM*;
// The TVI_ values are markers for insertion places, not addresses, and must never be dereferenced.
#define TVI_ROOT (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x10000)))
#define TVI_FIRST (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFF)))
#define TVI_LAST (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFE)))

#define TVIF_TEXT 0x0001
#define TVIF_IMAGE 0x0002
#define TVIF_PARAM 0x0004
#define TVIF_STATE 0x0008
#define TVIF_HANDLE 0x0010
#define TVIF_SELECTEDIMAGE 0x0020
#define TVIS_SELECTED 0x0002
#define TVIS_EXPANDED 0x0020
#define TVE_COLLAPSE 0x0001
#define TVE_EXPAND 0x0002
// Equals both other bits together (1 | 2 = 3), so compare the whole value rather than testing one
// bit.
#define TVE_TOGGLE 0x0003
#define TVGN_CARET 0x0009
#define TVSIL_NORMAL 0
#define TVC_UNKNOWN 0x0000
#define TVC_BYMOUSE 0x0001

#define TVN_FIRST (0U - 400U)
#define TVN_SELCHANGINGW (TVN_FIRST - 50)
#define TVN_SELCHANGEDW (TVN_FIRST - 51)
#define TVN_SELCHANGING TVN_SELCHANGINGW
#define TVN_SELCHANGED TVN_SELCHANGEDW

struct TVITEMW {
    UINT mask;
    HTREEITEM hItem;
    UINT state;
    UINT stateMask;
    LPWSTR pszText;
    int cchTextMax;
    int iImage;
    int iSelectedImage;
    int cChildren;
    LPARAM lParam;
};
using TVITEM = TVITEMW;

struct NMTREEVIEWW {
    NMHDR hdr;
    UINT action;
    // For selection changes, itemOld describes the item losing the selection and itemNew the one
    // gaining it.
    TVITEMW itemOld;
    TVITEMW itemNew;
    POINT ptDrag;
};
using NMTREEVIEW = NMTREEVIEWW;
using LPNMTREEVIEW = NMTREEVIEWW*;
