// What the window classes do by default (DefWindowProc), and the Windows calls on windows.
#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include "fileapi.h"
#include "win/text.h"
#include "window_tree.h"

using afx::core::find;
using afx::core::Kind;
using afx::core::Window;

namespace {

// These types change their own check state on a click; for the others buttonClicked only tells the
// parent.
bool isAutoButton(DWORD type) { return type == BS_AUTOCHECKBOX || type == BS_AUTO3STATE || type == BS_AUTORADIOBUTTON; }

bool isRadio(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }

// The radio buttons of the group `button` belongs to: from the previous WS_GROUP sibling (or the
// first) up to the next.
std::vector<HWND> radioGroup(const Window& button) {
    std::vector<HWND> group;
    Window* parent = find(button.parent);
    // Without a parent there are no siblings to compare, so the group stays empty and
    // buttonClicked leaves the check as it was.
    if (!parent) return group;
    const auto& sib = parent->children;
    auto it = std::find(sib.begin(), sib.end(), button.handle);
    if (it == sib.end()) return group;
    // The walk back stops at the nearest WS_GROUP sibling, the button itself included, or at the
    // front. It relies on the children list holding live handles only, because the result of find
    // is used without a test.
    auto start = it;
    while (start != sib.begin() && !(find(*start)->style & WS_GROUP)) --start;
    for (auto i = start; i != sib.end(); ++i) {
        // The start normally carries WS_GROUP itself, so only a later mark ends the group. With
        // radios A (marked), B and C (marked), a click on B gives A and B, and a click on C gives
        // C alone.
        if (i != start && (find(*i)->style & WS_GROUP)) break;
        Window* w = find(*i);
        // Other controls between the radio buttons are left out but do not end the group.
        if (w->kind == Kind::Button && isRadio(w->style & BS_TYPEMASK)) group.push_back(*i);
    }
    return group;
}

// The check state changes before the parent is told, so a BN_CLICKED handler that asks for it
// reads the new value. The notification comes last because the handler may destroy the window, and
// w must not be touched after that.
void buttonClicked(Window& w) {
    const DWORD type = w.style & BS_TYPEMASK;
    if (isAutoButton(type)) {
        // A plain check box that was set to indeterminate becomes checked. The three-state type
        // runs through 0, 1, 2 and back to 0: unchecked, checked, indeterminate.
        if (type == BS_AUTOCHECKBOX) w.check = w.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        else if (type == BS_AUTO3STATE) w.check = (w.check + 1) % 3;
        else {
            // The whole group is written, not just the button that was checked before, so the
            // clicked button ends up as the only checked one whatever the earlier states were.
            for (HWND h : radioGroup(w))
                if (Window* r = find(h)) r->check = h == w.handle ? BST_CHECKED : BST_UNCHECKED;
        }
    }
    afx::core::notifyParent(w.handle, BN_CLICKED);
}

// The sort bits of combo and list boxes belong to separate style sets, so the kind must pick the
// one to test.
bool sortedList(const Window& w) {
    return w.kind == Kind::ComboBox ? (w.style & CBS_SORT) != 0 : (w.style & LBS_SORT) != 0;
}

// With either style the selected flags of the items hold the selection; without them curSel alone
// does.
bool multiSelect(const Window& w) { return w.kind == Kind::ListBox && (w.style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)); }

bool startsWithNoCase(std::wstring_view text, std::wstring_view prefix) {
    return text.size() >= prefix.size() && win::equalNoCase(text.substr(0, prefix.size()), prefix);
}

// Search from the item after `start` (all items for -1), wrapping around.
LRESULT findItem(const Window& w, WPARAM start, LPARAM lParam, bool exact) {
    const auto* s = reinterpret_cast<const wchar_t*>(lParam);
    if (!s) return LB_ERR;
    const int n = static_cast<int>(w.items.size());
    // The cast through LONG_PTR brings back the sign of a start of -1, which then gives 0 as the
    // first item.
    const int first = static_cast<int>(static_cast<LONG_PTR>(start)) + 1;
    for (int k = 0; k < n; ++k) {
        // With 5 items and a start of 3 the order is 4, 0, 1, 2, 3: the start item itself is tried
        // last. The remainder also brings a start beyond the end back into the list.
        int i = ((first < 0 ? 0 : first) + k) % n;
        const auto& t = w.items[static_cast<std::size_t>(i)].text;
        if (exact ? win::equalNoCase(t, s) : startsWithNoCase(t, s)) return i;
    }
    return LB_ERR;
}

// An index from 0 to the item count inserts there, -2 asks for the place an added item gets, and
// any other value appends. The sort style counts for -2 only, so an insert at a given index can
// break the order of a sorted list. A null text is stored as an empty one.
LRESULT insertItem(Window& w, int index, const wchar_t* text) {
    afx::core::ListItem item{text ? text : L"", 0, false};
    int pos = index;
    if (index < 0 || index > static_cast<int>(w.items.size())) pos = static_cast<int>(w.items.size());
    if (index == -2) {  // an added item: sorted lists keep their order
        pos = static_cast<int>(w.items.size());
        if (sortedList(w)) {
            pos = 0;
            // Stops at the first item that compares greater, so an equal text goes behind those
            // already there: adding "b" to a, b, c gives position 2.
            while (pos < static_cast<int>(w.items.size()) &&
                   win::compareNoCase(w.items[static_cast<std::size_t>(pos)].text, item.text) <= 0)
                ++pos;
        }
    }
    w.items.insert(w.items.begin() + pos, std::move(item));
    // The items from pos on have moved back by one, and the selection follows its item: with
    // curSel 2, an insert at 1 makes it 3. An empty selection of -1 stays, since pos is at least
    // 0.
    if (w.curSel >= pos) ++w.curSel;
    return pos;
}

// An index outside the list clears the selection. The text of a combo box is overwritten to match,
// so clearing also empties it. No notification is sent from here; selectionKey sends its own.
void setSelection(Window& w, int index) {
    w.curSel = index >= 0 && index < static_cast<int>(w.items.size()) ? index : -1;
    if (w.kind == Kind::ComboBox)
        w.text = w.curSel >= 0 ? w.items[static_cast<std::size_t>(w.curSel)].text : std::wstring();
}

// The message carries no buffer size, so the caller must provide room for the text and its
// terminator, as AfxItemText does by asking for the length first. The returned length leaves the
// terminator out.
LRESULT copyText(const std::wstring& text, LPARAM lParam) {
    auto* buf = reinterpret_cast<wchar_t*>(lParam);
    if (!buf) return LB_ERR;
    std::wmemcpy(buf, text.c_str(), text.size() + 1);
    return static_cast<LRESULT>(text.size());
}

// CB_DIR: the plain read-write files of the wildcard's folder in name order. A drawing is kept as
// a DXF file (the drawing reader serves "x.dwg" from "x.dxf"), so "*.dwg" also lists "x.dxf"
// as "x.dwg" when there is no "x.dwg" of its own.
LRESULT addFolderFiles(Window& w, const wchar_t* wildcard) {
    if (wildcard == nullptr) return CB_ERR;
    const std::wstring pattern = wildcard;
    std::vector<std::wstring> names;
    // Returns false only when the search finds no entry at all; a search whose entries are all
    // filtered out still counts as read. The names of both searches gather in one list.
    const auto collect = [&names](const std::wstring& search, const std::wstring& newExtension) {
        WIN32_FIND_DATAW found{};
        HANDLE h = FindFirstFileW(search.c_str(), &found);
        if (h == INVALID_HANDLE_VALUE) return false;
        do {
            // The continue jumps to the loop condition, so FindNextFileW still moves on to the
            // next entry.
            if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) continue;
            std::wstring name = found.cFileName;
            // Cuts a dot and three letters, so "part.dxf" becomes "part.dwg". Names of four
            // characters or fewer keep their form.
            if (!newExtension.empty() && name.size() > 4) name = name.substr(0, name.size() - 4) + newExtension;
            // The comparison ignores case, so "Part.dwg" and a renamed "part.dxf" count as the
            // same name and the first one found stays.
            if (std::none_of(names.begin(), names.end(), [&](const std::wstring& n) { return win::equalNoCase(n, name); }))
                names.push_back(name);
        } while (FindNextFileW(h, &found));
        FindClose(h);
        return true;
    };
    // The pattern itself must be searched first: the real names are then in the list, and a
    // renamed drawing of the same name is dropped as a duplicate.
    bool read = collect(pattern, L"");
    if (pattern.size() >= 4 && win::equalNoCase(std::wstring_view(pattern).substr(pattern.size() - 4), L".dwg"))
        read = collect(pattern.substr(0, pattern.size() - 4) + L".dxf", L".dwg") || read;
    if (!read) return CB_ERR;
    // This order goes by character code, capitals before small letters. A box with CBS_SORT places
    // each name again by its own comparison in insertItem.
    std::sort(names.begin(), names.end());
    // Stays CB_ERR when the filters left no name. Otherwise the result is the position of the name
    // added last, which in a sorted box need not be the last item.
    LRESULT last = CB_ERR;
    for (const std::wstring& name : names) last = insertItem(w, -2, name.c_str());
    return last;
}

// Combo and list boxes share their item messages; `lb` tells which message family is used.
bool listMessage(Window& w, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& r) {
    const bool combo = w.kind == Kind::ComboBox;
    // Compares with the message of the window's own family only. An LB_ message sent to a combo
    // box therefore matches nothing here and goes back to DefWindowProc as not handled.
    auto is = [&](UINT cb, UINT lb) { return msg == (combo ? cb : lb); };
    // This is the count before the message is carried out; branches that change the list must ask
    // items.size() again.
    const int n = static_cast<int>(w.items.size());
    // What wParam means depends on the message: mostly an item index, but the size of the caller's
    // array for LB_GETSELITEMS. The cast keeps -1 negative.
    const int index = static_cast<int>(static_cast<LONG_PTR>(wParam));
    auto valid = [&] { return index >= 0 && index < n; };
    if (is(CB_ADDSTRING, LB_ADDSTRING)) r = insertItem(w, -2, reinterpret_cast<const wchar_t*>(lParam));
    else if (combo && msg == CB_DIR) r = addFolderFiles(w, reinterpret_cast<const wchar_t*>(lParam));
    else if (is(CB_INSERTSTRING, LB_INSERTSTRING)) r = insertItem(w, index, reinterpret_cast<const wchar_t*>(lParam));
    else if (is(CB_DELETESTRING, LB_DELETESTRING)) {
        if (!valid()) r = LB_ERR;
        else {
            // The erase comes before the selection is corrected. Removing the selected item clears
            // the selection, and removing an earlier one shifts it: with curSel 4, deleting item 1
            // makes it 3.
            w.items.erase(w.items.begin() + index);
            if (w.curSel == index) setSelection(w, -1);
            else if (w.curSel > index) --w.curSel;
            r = static_cast<LRESULT>(w.items.size());
        }
    } else if (is(CB_RESETCONTENT, LB_RESETCONTENT)) {
        w.items.clear();
        setSelection(w, -1);
        r = 0;
    } else if (is(CB_GETCOUNT, LB_GETCOUNT)) r = n;
    else if (is(CB_GETCURSEL, LB_GETCURSEL)) r = w.curSel;
    else if (is(CB_SETCURSEL, LB_SETCURSEL)) {
        setSelection(w, index);
        // An index of -1 clears the selection on request, while one out of range clears it as an
        // error. Both give -1, so the result does not tell them apart.
        r = w.curSel >= 0 || index == -1 ? w.curSel : LB_ERR;
    } else if (is(CB_GETITEMDATA, LB_GETITEMDATA)) r = valid() ? static_cast<LRESULT>(w.items[static_cast<std::size_t>(index)].data) : LB_ERR;
    else if (is(CB_SETITEMDATA, LB_SETITEMDATA)) {
        if (!valid()) r = LB_ERR;
        else {
            w.items[static_cast<std::size_t>(index)].data = static_cast<ULONG_PTR>(lParam);
            r = 0;
        }
    } else if (is(CB_GETLBTEXT, LB_GETTEXT)) r = valid() ? copyText(w.items[static_cast<std::size_t>(index)].text, lParam) : LB_ERR;
    else if (is(CB_GETLBTEXTLEN, LB_GETTEXTLEN)) r = valid() ? static_cast<LRESULT>(w.items[static_cast<std::size_t>(index)].text.size()) : LB_ERR;
    else if (is(CB_FINDSTRING, LB_FINDSTRING)) r = findItem(w, wParam, lParam, false);
    else if (is(CB_FINDSTRINGEXACT, LB_FINDSTRINGEXACT)) r = findItem(w, wParam, lParam, true);
    else if (is(CB_SELECTSTRING, LB_SELECTSTRING)) {
        // The match is by prefix, and the result is the index found. When nothing matches, the old
        // selection stays.
        r = findItem(w, wParam, lParam, false);
        if (r != LB_ERR) setSelection(w, static_cast<int>(r));
    } else if (!combo && msg == LB_SETSEL) {
        // wParam: select or not; lParam: the item, -1 for all.
        const int item = static_cast<int>(lParam);
        // A single-selection list keeps its state in curSel, so a wParam of 0 clears the selection
        // whichever item lParam names.
        if (!multiSelect(w)) {
            setSelection(w, wParam ? item : -1);
            r = 0;
        } else if (item == -1) {
            for (auto& it : w.items) it.selected = wParam != 0;
            r = 0;
        } else if (item < 0 || item >= n) r = LB_ERR;
        else {
            w.items[static_cast<std::size_t>(item)].selected = wParam != 0;
            // In a multiple-selection list curSel follows the item last touched, even when that
            // item was just deselected; the flags alone tell what is selected.
            w.curSel = item;
            r = 0;
        }
    } else if (!combo && msg == LB_GETSEL) {
        if (!valid()) r = LB_ERR;
        else r = multiSelect(w) ? w.items[static_cast<std::size_t>(index)].selected : w.curSel == index;
    } else if (!combo && msg == LB_GETSELCOUNT) {
        if (!multiSelect(w)) r = LB_ERR;
        else r = std::count_if(w.items.begin(), w.items.end(), [](const auto& i) { return i.selected; });
    } else if (!combo && msg == LB_GETSELITEMS) {
        if (!multiSelect(w)) r = LB_ERR;
        else {
            auto* out = reinterpret_cast<int*>(lParam);
            int k = 0;
            // Here index is the room in the caller's array. With items 1, 3 and 4 selected and
            // room for 2, the loop writes 1 and 3 and the result is 2.
            for (int i = 0; i < n && k < index; ++i)
                if (w.items[static_cast<std::size_t>(i)].selected) out[k++] = i;
            r = k;
        }
    } else return false;
    return true;
}

// Edit and combo boxes report focus changes without being asked; list boxes and buttons need
// LBS_NOTIFY or BS_NOTIFY in their style.
void focusNotify(const Window& w, bool gained) {
    switch (w.kind) {
    case Kind::Edit: afx::core::notifyParent(w.handle, gained ? EN_SETFOCUS : EN_KILLFOCUS); break;
    case Kind::ComboBox: afx::core::notifyParent(w.handle, gained ? CBN_SETFOCUS : CBN_KILLFOCUS); break;
    case Kind::ListBox:
        if (w.style & LBS_NOTIFY) afx::core::notifyParent(w.handle, gained ? LBN_SETFOCUS : LBN_KILLFOCUS);
        break;
    case Kind::Button:
        if (w.style & BS_NOTIFY) afx::core::notifyParent(w.handle, gained ? BN_SETFOCUS : BN_KILLFOCUS);
        break;
    default: break;
    }
}

LRESULT dialogCode(const Window& w) {
    switch (w.kind) {
    case Kind::Edit:
        // A label editor must claim all keys, or a dialog would take Enter and Escape for its own
        // buttons before DefWindowProc could end the edit with them.
        if (afx::core::isLabelEditor(w.handle)) return DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_WANTARROWS;
        // Both styles are needed: a multiline box without ES_WANTRETURN leaves Enter to the
        // dialog's default button.
        if ((w.style & ES_MULTILINE) && (w.style & ES_WANTRETURN)) return DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_WANTARROWS;
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case Kind::ComboBox:
    case Kind::ListBox:
    case Kind::ListView: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case Kind::Button: {
        DWORD type = w.style & BS_TYPEMASK;
        // The default and the plain push button answer differently so that a dialog can tell which
        // button holds the default mark and which could take it.
        if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (type == BS_PUSHBUTTON || type == BS_OWNERDRAW) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        if (isRadio(type)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
        return DLGC_BUTTON;
    }
    case Kind::Static: return DLGC_STATIC;
    default: return 0;
    }
}

// Arrow keys move the selection of combo and list boxes.
void selectionKey(Window& w, UINT vk) {
    int n = static_cast<int>(w.items.size());
    if (n == 0) return;
    int sel = w.curSel;
    // The moves stop at the ends and do not wrap. With nothing selected (-1), Down gives 0, and so
    // does Up, because max(0, -2) is 0.
    if (vk == VK_DOWN || vk == VK_RIGHT) sel = std::min(n - 1, sel + 1);
    else if (vk == VK_UP || vk == VK_LEFT) sel = std::max(0, sel - 1);
    else if (vk == VK_HOME) sel = 0;
    else if (vk == VK_END) sel = n - 1;
    else return;
    // A key that changes nothing, such as Down on the last item, must not send a selection change.
    if (sel == w.curSel) return;
    setSelection(w, sel);
    // Sent after the selection is stored, so the parent's handler reads the new item. Nothing may
    // use w after this call, since the handler can destroy the window.
    afx::core::notifyParent(w.handle, w.kind == Kind::ComboBox ? CBN_SELCHANGE : LBN_SELCHANGE);
}

}  // namespace

// Item, range and list view messages are offered first to the helper for the window's kind, and
// what it declines goes on to the switch. The helpers fill r only for messages they take, so it
// starts at 0.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = find(m_hWnd);
    // The object may have no window, or one that is already destroyed.
    if (!w) return 0;
    LRESULT r = 0;
    if ((w->kind == Kind::ComboBox || w->kind == Kind::ListBox) && listMessage(*w, message, wParam, lParam, r)) return r;
    // Generic covers more than spin buttons and progress bars; the helper checks the class name
    // and declines the rest.
    if (w->kind == Kind::Generic && afx::core::rangeControlMessage(*w, message, wParam, lParam, r)) return r;
    if (w->kind == Kind::ListView && afx::core::listViewMessage(*w, message, wParam, lParam, r)) return r;
    if (w->kind == Kind::Edit && message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE) &&
        afx::core::isLabelEditor(m_hWnd)) {
        // Escape passes true and Enter false. Returning at once matters because ending the edit
        // may remove this window, and w with it.
        afx::core::endLabelEdit(w->parent, wParam == VK_ESCAPE);
        return 0;
    }
    switch (message) {
    case WM_SETTEXT:
        w->text = lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"";
        if (w->kind == Kind::Edit) {
            // Text set by a call counts as unmodified, so the flag is cleared before the parent
            // hears of the change.
            w->modified = false;
            afx::core::notifyParent(m_hWnd, EN_UPDATE);
            // A handler of EN_UPDATE may have destroyed the window, so it is looked up again
            // before the second notification.
            if (find(m_hWnd)) afx::core::notifyParent(m_hWnd, EN_CHANGE);
        }
        return TRUE;
    case WM_GETTEXT: {
        auto* buf = reinterpret_cast<wchar_t*>(lParam);
        // A size of 0 must be turned away here, because wParam is unsigned and wParam - 1 would
        // wrap to a huge count.
        if (!buf || wParam == 0) return 0;
        // wParam includes the terminator: for "hello" and a size of 4, "hel" and a null are
        // written and 3 is returned.
        std::size_t n = std::min<std::size_t>(w->text.size(), wParam - 1);
        std::wmemcpy(buf, w->text.c_str(), n);
        buf[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_CLOSE:
        if (w->kind == Kind::Dialog) {
            // Closing a dialog is turned into a press of its Cancel button, so the dialog's own
            // handler decides what happens. A disabled Cancel button blocks the closing; a missing
            // one does not, and the command then goes out with a null control.
            HWND cancel = ::GetDlgItem(m_hWnd, IDCANCEL);
            if (cancel && !::IsWindowEnabled(cancel)) return 0;
            afx::core::send(m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        } else {
            afx::core::destroy(m_hWnd);
        }
        return 0;
    case WM_SYSCOMMAND:
        // Windows keeps the low four bits of wParam for its own use, so they are masked off before
        // the comparison.
        if ((wParam & 0xFFF0) == SC_CLOSE) afx::core::send(m_hWnd, WM_CLOSE, 0, 0);
        return 0;
    case WM_GETDLGCODE: return dialogCode(*w);
    case WM_SETFOCUS:
        focusNotify(*w, true);
        return 0;
    case WM_KILLFOCUS:
        focusNotify(*w, false);
        return 0;
    case WM_LBUTTONDOWN:
        // Labels and the dialog itself do not take the focus on a click. The last test avoids a
        // second round of focus messages for a window that already has it.
        if (w->kind != Kind::Static && w->kind != Kind::Dialog && afx::core::focus() != m_hWnd) afx::core::setFocus(m_hWnd);
        return 0;
    case WM_LBUTTONUP:
        if (w->kind == Kind::Button) buttonClicked(*w);
        return 0;
    case WM_KEYDOWN:
        if (w->kind == Kind::ComboBox || w->kind == Kind::ListBox) selectionKey(*w, static_cast<UINT>(wParam));
        else if (w->kind == Kind::Button && wParam == VK_SPACE) buttonClicked(*w);
        return 0;
    case BM_CLICK:
        // Sent as messages, not as a direct call of buttonClicked, so that the focus moves and
        // mouse handlers in a subclass run as for a real click.
        afx::core::send(m_hWnd, WM_LBUTTONDOWN, 0, 0);
        afx::core::send(m_hWnd, WM_LBUTTONUP, 0, 0);
        return 0;
    case BM_GETCHECK: return w->kind == Kind::Button ? w->check : 0;
    case BM_SETCHECK:
        if (w->kind == Kind::Button) {
            DWORD type = w->style & BS_TYPEMASK;
            int v = static_cast<int>(wParam);
            // A type without a third state cannot show it, so indeterminate is stored as checked.
            if (v == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE) v = BST_CHECKED;
            w->check = v;
        }
        return 0;
    case EM_SETSEL: {
        int len = static_cast<int>(w->text.size());
        int s = static_cast<int>(static_cast<LONG_PTR>(wParam));
        int e = static_cast<int>(lParam);
        if (s < 0) s = e = 0;  // -1 removes the selection
        // An end of -1 means the end of the text, so 0 and -1 select everything. Limits come
        // before ordering: in a text of length 5, a start of 4 and an end of 2 are stored as 2 and
        // 4.
        if (e < 0 || e > len) e = len;
        if (s > len) s = len;
        w->selStart = std::min(s, e);
        w->selEnd = std::max(s, e);
        return 0;
    }
    case EM_GETSEL:
        // The pointers receive the full positions, while the packed result has only 16 bits for
        // each.
        if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(w->selStart);
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(w->selEnd);
        return MAKELONG(w->selStart, w->selEnd);
    case EM_GETMODIFY: return w->modified;
    case EM_SETMODIFY: w->modified = wParam != 0; return 0;
    case EM_LIMITTEXT: w->limit = static_cast<int>(wParam); return 0;
    // A stored limit of 0 means none was set and is reported as 30000.
    case EM_GETLIMITTEXT: return w->limit ? w->limit : 30000;
    case EM_SETREADONLY:
        w->style = wParam ? (w->style | ES_READONLY) : (w->style & ~static_cast<DWORD>(ES_READONLY));
        return TRUE;
    // The id sits in the low word; DC_HASDEFID in the high word marks the answer as valid.
    case DM_GETDEFID: return w->kind == Kind::Dialog ? MAKELONG(w->defId, DC_HASDEFID) : 0;
    case DM_SETDEFID: w->defId = static_cast<int>(wParam); return TRUE;
    default: return 0;
    }
}

// ---- The Windows calls ------------------------------------------------------------------------

LRESULT SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) { return afx::core::send(hWnd, Msg, wParam, lParam); }

BOOL PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    if (!find(hWnd)) return FALSE;
    afx::core::post(hWnd, Msg, wParam, lParam);
    return TRUE;
}

BOOL IsWindow(HWND hWnd) { return find(hWnd) != nullptr; }

BOOL IsWindowVisible(HWND hWnd) {
    // A child shows only if its parents show too, so the climb goes on as long as the window is a
    // child. A window without WS_CHILD ends it, and the state of its owner does not count.
    for (Window* w = find(hWnd); w; w = (w->style & WS_CHILD) ? find(w->parent) : nullptr)
        if (!(w->style & WS_VISIBLE)) return FALSE;
    // The loop also ends at once for an unknown handle, which must not count as visible.
    return find(hWnd) != nullptr;
}

// Looks at the window's own flag only; a disabled parent does not change the answer.
BOOL IsWindowEnabled(HWND hWnd) {
    Window* w = find(hWnd);
    return w && !(w->style & WS_DISABLED);
}

// The result is the state before the call: non-zero if the window was disabled, not if the call
// worked.
BOOL EnableWindow(HWND hWnd, BOOL bEnable) {
    Window* w = find(hWnd);
    if (!w) return FALSE;
    BOOL wasDisabled = (w->style & WS_DISABLED) != 0;
    w->style = bEnable ? (w->style & ~static_cast<DWORD>(WS_DISABLED)) : (w->style | WS_DISABLED);
    // A disabled window must not keep the keyboard. The style is already changed here, so handlers
    // of the focus change see the window as disabled.
    if (!bEnable && afx::core::focus() == hWnd) afx::core::setFocus(nullptr);
    afx::core::send(hWnd, WM_ENABLE, bEnable, 0);
    return wasDisabled;
}

BOOL EnableScrollBar(HWND hWnd, UINT wSBflags, UINT wArrows) {
    Window* w = find(hWnd);
    // Only the two bars of the window can be addressed; the value 2, between SB_VERT and SB_BOTH,
    // names neither and is refused.
    if (!w || wSBflags > SB_BOTH || wSBflags == 2) return FALSE;
    // The state is kept per bar, not per arrow: any value other than ESB_DISABLE_BOTH clears the
    // flag.
    const bool disable = wArrows == ESB_DISABLE_BOTH;
    if (wSBflags == SB_HORZ || wSBflags == SB_BOTH) w->hScrollDisabled = disable;
    if (wSBflags == SB_VERT || wSBflags == SB_BOTH) w->vScrollDisabled = disable;
    return TRUE;
}

BOOL GetScrollBarInfo(HWND hWnd, LONG idObject, PSCROLLBARINFO psbi) {
    Window* w = find(hWnd);
    if (!w || !psbi || (idObject != OBJID_HSCROLL && idObject != OBJID_VSCROLL)) return FALSE;
    // Of the states only the first, for the bar as a whole, is filled in; the remaining fields
    // stay zero.
    const bool disabled = idObject == OBJID_HSCROLL ? w->hScrollDisabled : w->vScrollDisabled;
    *psbi = SCROLLBARINFO{};
    psbi->cbSize = sizeof(SCROLLBARINFO);
    psbi->rgstate[0] = disabled ? STATE_SYSTEM_UNAVAILABLE : 0;
    return TRUE;
}

BOOL ShowWindow(HWND hWnd, int nCmdShow) {
    Window* w = find(hWnd);
    if (!w) return FALSE;
    BOOL wasVisible = (w->style & WS_VISIBLE) != 0;
    // Every command except SW_HIDE counts as showing.
    bool show = nCmdShow != SW_HIDE;
    w->style = show ? (w->style | WS_VISIBLE) : (w->style & ~static_cast<DWORD>(WS_VISIBLE));
    // The message goes out only on a real change, and after the style is stored, so its handler
    // sees the new state.
    if (static_cast<bool>(wasVisible) != show) afx::core::send(hWnd, WM_SHOWWINDOW, show, 0);
    return wasVisible;
}

BOOL DestroyWindow(HWND hWnd) {
    if (!find(hWnd)) return FALSE;
    afx::core::destroy(hWnd);
    return TRUE;
}

// Searches direct children only and returns the first one with the id, so with duplicate ids the
// order of the children decides.
HWND GetDlgItem(HWND hDlg, int nIDDlgItem) {
    Window* d = find(hDlg);
    if (!d) return nullptr;
    for (HWND c : d->children)
        if (Window* w = find(c); w && w->id == nIDDlgItem) return c;
    return nullptr;
}

int GetDlgCtrlID(HWND hWnd) {
    Window* w = find(hWnd);
    return w ? w->id : 0;
}

HWND GetParent(HWND hWnd) {
    Window* w = find(hWnd);
    return w ? w->parent : nullptr;
}

HWND SetFocus(HWND hWnd) {
    HWND old = afx::core::focus();
    afx::core::setFocus(hWnd);
    return old;
}

HWND GetFocus() { return afx::core::focus(); }

// Goes through WM_SETTEXT, so a subclass can catch it and an edit box sends its change
// notifications. A null text is sent as an empty one.
BOOL SetWindowTextW(HWND hWnd, LPCWSTR lpString) {
    if (!find(hWnd)) return FALSE;
    return static_cast<BOOL>(afx::core::send(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString ? lpString : L"")));
}

int GetWindowTextW(HWND hWnd, LPWSTR lpString, int nMaxCount) {
    if (!find(hWnd)) {
        // Leaves the buffer as a valid empty string, so a caller that ignores the result does not
        // read old content.
        if (lpString && nMaxCount > 0) lpString[0] = 0;
        return 0;
    }
    return static_cast<int>(afx::core::send(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount), reinterpret_cast<LPARAM>(lpString)));
}

int GetWindowTextLengthW(HWND hWnd) {
    return find(hWnd) ? static_cast<int>(afx::core::send(hWnd, WM_GETTEXTLENGTH, 0, 0)) : 0;
}
