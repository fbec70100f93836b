// The "@dialog" events of the UI driver, the keep-focus step before a prompt takes an answer,
// timers delivered as WM_TIMER, and the windows left at the end of a script.
#include <optional>

#include "CListCtrl.h"
#include "CPropertySheet.h"
#include "CTreeCtrl.h"
#include "afx_ui.h"
#include "win/text.h"
#include "win/ui_driver.h"
#include "window_tree.h"
#include "winkeys.h"
#include "wintimers.h"

namespace afx::core {
// The number of live windows (window_tree.cpp).
int liveWindows();
}  // namespace afx::core

using afx::core::find;
using afx::core::Kind;
using afx::core::Window;

namespace {

// Carries out scripted user actions on the program's dialogs. dialogEvent splits an event into
// words, finds the dialog and usually a control in it, and turns the verb into mouse, key, command
// or notification messages. These run the program's handlers before the call returns, and a
// handler may close the window being driven, which is why handles are looked up again between
// steps. Failure comes back as false with a text in error. A static object registers the event
// handler, the step before a prompt and the timer delivery.
struct Word {
    std::wstring text;
    // Decides how a word is read: for a dialog, a control or a page, a quoted word is a caption
    // and an unquoted one an id or a keyword.
    bool quoted = false;
};

// Splits at spaces and tabs, and keeps blanks inside double quotes. The text top click "Save as"
// gives top, click and the quoted word Save as. A quote opens a quoted word only at the start of a
// word, and there is no escape for a quote inside one.
std::vector<Word> words(std::wstring_view s) {
    std::vector<Word> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == L' ' || s[i] == L'\t')) ++i;
        if (i >= s.size()) break;
        if (s[i] == L'"') {
            std::size_t close = s.find(L'"', i + 1);
            // An unclosed quote takes the rest of the text; i then ends up one past the size,
            // which stops the loop.
            if (close == std::wstring_view::npos) close = s.size();
            out.push_back({std::wstring(s.substr(i + 1, close - i - 1)), true});
            i = close + 1;
        } else {
            std::size_t e = i;
            while (e < s.size() && s[e] != L' ' && s[e] != L'\t') ++e;
            out.push_back({std::wstring(s.substr(i, e - i)), false});
            i = e;
        }
    }
    return out;
}

// Reads unsigned decimal digits and nothing else, so "-1", "+1" and "0x10" give no value.
std::optional<int> number(const std::wstring& s) {
    // Nine digits reach at most 999999999, which fits an int, so the sum below cannot overflow.
    if (s.empty() || s.size() > 9) return std::nullopt;
    int v = 0;
    for (wchar_t c : s) {
        if (c < L'0' || c > L'9') return std::nullopt;
        v = v * 10 + (c - L'0');
    }
    return v;
}

// Tries the standard button names first, in any case, and then a plain number.
std::optional<int> controlId(const std::wstring& s) {
    struct Named {
        const wchar_t* name;
        int id;
    };
    static const Named names[] = {{L"IDOK", IDOK},   {L"IDCANCEL", IDCANCEL}, {L"IDYES", IDYES},
                                  {L"IDNO", IDNO},   {L"IDHELP", IDHELP},     {L"IDCLOSE", IDCLOSE},
                                  {L"IDABORT", IDABORT}, {L"IDRETRY", IDRETRY}, {L"IDIGNORE", IDIGNORE}};
    for (const auto& n : names)
        if (win::equalNoCase(s, n.name)) return n.id;
    return number(s);
}

// Null when the window has no permanent CWnd or that object is not a property sheet, so it also
// serves as the test for one.
CPropertySheet* sheetOf(HWND h) { return dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(h)); }

// Goes through the visible top-level dialogs from the last listed to the first, so the later one
// wins when two match. A quoted target must equal the caption exactly; the unquoted words top and
// sheet take the first dialog or the first property sheet met.
HWND findTarget(const Word& target, std::wstring& error) {
    auto tops = afx::core::topLevelWindows();
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        Window* w = find(*it);
        if (!w || w->kind != Kind::Dialog || !(w->style & WS_VISIBLE)) continue;
        if (target.quoted) {
            if (w->text == target.text) return *it;
        } else if (win::equalNoCase(target.text, L"top")) {
            return *it;
        } else if (win::equalNoCase(target.text, L"sheet")) {
            if (sheetOf(*it)) return *it;
        } else if (auto id = number(target.text)) {
            // The dialog's own template id is tried before those of its pages. When a page
            // matches, its own handle is returned, and the verb then works on the page instead of
            // the sheet.
            if (w->templateId == static_cast<UINT>(*id)) return *it;
            // A page of an open sheet by its template id.
            for (HWND c : w->children)
                if (Window* p = find(c); p && p->kind == Kind::Dialog && p->templateId == static_cast<UINT>(*id) &&
                                         (p->style & WS_VISIBLE))
                    return c;
        }
    }
    error = L"no open dialog " + std::wstring(target.quoted ? L"\"" + target.text + L"\"" : target.text);
    return nullptr;
}

// The control by id or caption, searched in the visible child dialogs (a sheet's active page)
// first, then in the dialog itself.
HWND findControlIn(HWND dlg, const Word& ctl) {
    Window* d = find(dlg);
    if (!d) return nullptr;
    // Because pages are searched first, an id used both on the visible page and on the sheet
    // resolves to the one on the page.
    for (HWND c : d->children) {
        Window* w = find(c);
        if (w && w->kind == Kind::Dialog && (w->style & WS_VISIBLE))
            if (HWND h = findControlIn(c, ctl)) return h;
    }
    for (HWND c : d->children) {
        Window* w = find(c);
        // A tool tip is its owner's popup on the platform, never one of the dialog's controls.
        if (!w || w->kind == Kind::Dialog || w->className == L"tooltips_class32") continue;
        if (ctl.quoted) {
            // Captions name buttons and labels; what is typed into a field is no caption.
            if ((w->kind == Kind::Button || w->kind == Kind::Static) &&
                win::equalNoCase(afx::core::plainCaption(w->text), afx::core::plainCaption(ctl.text)))
                return c;
        } else if (auto id = controlId(ctl.text); id && w->id == *id) {
            return c;
        }
    }
    // Controls that live inside a control (the in-cell editor of a list, id 0) by their id.
    if (!ctl.quoted)
        if (auto id = controlId(ctl.text))
            for (HWND c : d->children) {
                Window* w = find(c);
                if (!w || w->kind == Kind::Dialog) continue;
                for (HWND g : w->children)
                    if (Window* x = find(g); x && x->kind != Kind::Dialog && x->id == *id) return g;
            }
    return nullptr;
}

// Adds to findControlIn the condition that a user could reach the control. One that is both hidden
// and disabled is reported as hidden.
HWND findControl(HWND dlg, const Word& ctl, std::wstring& error) {
    HWND h = findControlIn(dlg, ctl);
    if (!h) {
        error = L"dialog " + afx::core::dialogName(dlg) + L" has no control " +
                (ctl.quoted ? L"\"" + ctl.text + L"\"" : ctl.text);
        return nullptr;
    }
    if (!::IsWindowVisible(h) || !::IsWindowEnabled(h)) {
        error = L"control " + (ctl.quoted ? L"\"" + ctl.text + L"\"" : ctl.text) + L" of dialog " +
                afx::core::dialogName(dlg) + L" is " + (::IsWindowVisible(h) ? L"disabled" : L"hidden");
        return nullptr;
    }
    return h;
}

// Gives client coordinates, hence half the size without the window's position: a rect from 10,20
// to 110,44 yields 50,12. The window must be alive.
LPARAM centre(HWND h) {
    Window* w = find(h);
    return MAKELPARAM((w->rect.right - w->rect.left) / 2, (w->rect.bottom - w->rect.top) / 2);
}

// A press and release at a client point. A list view takes the release with the press: its
// WM_LBUTTONUP handlers see nothing.
void clickAt(HWND h, LPARAM at, UINT down = WM_LBUTTONDOWN) {
    afx::core::send(h, down, down == WM_RBUTTONDOWN ? 0x0002 : 0x0001, at);
    // Looked up again because the handler of the press may have destroyed the window. A release
    // follows a plain left press only; right presses and double clicks are sent without one.
    Window* w = find(h);
    if (w && w->kind != Kind::ListView && down == WM_LBUTTONDOWN) afx::core::send(h, WM_LBUTTONUP, 0, at);
}

void click(HWND h) { clickAt(h, centre(h)); }

// The cast is unchecked, so callers must have made sure that h is a list view, as dialogEvent does
// by its kind.
CListCtrl* listOf(HWND h) { return static_cast<CListCtrl*>(CWnd::FromHandle(h)); }

// Rows count from zero: in a list of 3 items, 2 is the last valid row and 3 is refused. index is
// written only on success.
bool listRow(HWND h, const Word& row, int& index, std::wstring& error) {
    auto n = number(row.text);
    if (!n || *n >= listOf(h)->GetItemCount()) {
        error = L"the list has no row " + row.text;
        return false;
    }
    index = *n;
    return true;
}

// "cell <row> <col> click|dblclick|rclick": the mouse at the cell's centre, scrolled into view.
bool cellEvent(HWND h, const std::vector<Word>& w, std::wstring& error) {
    int row = 0;
    // In the word list passed here the control is w[2], so "top cell 1001 2 1 dblclick" has row 2
    // in w[3], column 1 in w[4] and the action in w[5]. With fewer than six words col stays empty,
    // and the short circuit below keeps w[3] from being read.
    auto col = w.size() >= 6 ? number(w[4].text) : std::nullopt;
    if (!col || !listRow(h, w[3], row, error)) {
        // listRow leaves its own message when the row is bad; an empty error means that the words
        // themselves did not fit.
        if (error.empty()) error = L"cell needs a row, a column and click, dblclick or rclick";
        return false;
    }
    CListCtrl* list = listOf(h);
    // Scrolling comes before the rectangle is read, because it changes where the cell lies.
    list->EnsureVisible(row, FALSE);
    CRect r;
    if (!list->GetSubItemRect(row, *col, LVIR_BOUNDS, r)) {
        error = L"the list has no column " + w[4].text;
        return false;
    }
    LPARAM at = MAKELPARAM(r.CenterPoint().x, r.CenterPoint().y);
    const std::wstring& how = w[5].text;
    if (win::equalNoCase(how, L"rclick")) clickAt(h, at, WM_RBUTTONDOWN);
    else {
        clickAt(h, at);
        if (win::equalNoCase(how, L"dblclick") && find(h)) clickAt(h, at, WM_LBUTTONDBLCLK);
    }
    return true;
}


// Reaches the state by clicking instead of setting it, so the control gets mouse messages at each
// step. A box that cycles unchecked, checked, mixed goes from checked to off in two clicks.
bool checkTo(HWND h, const std::wstring& state, std::wstring& error) {
    int want = win::equalNoCase(state, L"on") ? BST_CHECKED
             : win::equalNoCase(state, L"off") ? BST_UNCHECKED
             : win::equalNoCase(state, L"mixed") ? BST_INDETERMINATE : -1;
    if (want < 0) {
        error = L"check needs on, off or mixed, not \"" + state + L"\"";
        return false;
    }
    // Three clicks cover a full cycle of a three-state box. The state is tested before each click,
    // so a box already in the wanted state is not touched.
    for (int i = 0; i < 3 && find(h); ++i) {
        if (::SendMessageW(h, BM_GETCHECK, 0, 0) == want) return true;
        click(h);
    }
    // The loop ends right after its third click, so the outcome of that click is tested here. On
    // failure the box stays as the clicks left it.
    if (find(h) && ::SendMessageW(h, BM_GETCHECK, 0, 0) == want) return true;
    error = L"the check box cannot reach the state " + state;
    return false;
}

// Replaces the whole text instead of inserting at the caret. The caller must pass a live window.
bool typeText(HWND h, const std::wstring& text, std::wstring& error) {
    Window* w = find(h);
    if (w->kind != Kind::Edit && w->kind != Kind::ComboBox) {
        error = L"type needs an edit or a combo box";
        return false;
    }
    afx::core::setFocus(h);
    // Moving the focus runs handlers that may close the window; that counts as success, not as an
    // error of the script.
    if (!find(h)) return true;
    if (w->kind == Kind::Edit) {
        ::SetWindowTextW(h, text.c_str());
        // The edit is marked as changed and its caret put at the end after the text is set, if the
        // window still exists by then.
        if (Window* again = find(h)) {
            again->modified = true;
            again->selStart = again->selEnd = static_cast<int>(text.size());
        }
    } else {
        w->text = text;
        // Typed text belongs to no list entry, so the combo box's current selection is dropped
        // before the parent is told.
        w->curSel = -1;
        afx::core::notifyParent(h, CBN_EDITUPDATE);
        if (find(h)) afx::core::notifyParent(h, CBN_EDITCHANGE);
    }
    return true;
}

// Applies the items in order, so those before a missing one stay selected when the call fails. In
// a single-selection list or a combo box the last item named is the one that remains.
bool selectItems(HWND h, const std::vector<Word>& items, std::wstring& error) {
    Window* w = find(h);
    if (w->kind != Kind::ComboBox && w->kind != Kind::ListBox) {
        error = L"select needs a combo or list box";
        return false;
    }
    afx::core::setFocus(h);
    for (const Word& item : items) {
        w = find(h);
        if (!w) return true;
        int index = -1;
        // An unquoted #2 is the third item by position, while a quoted "#2" is searched as text. A
        // lone # is also searched as text, because a position needs more than one character.
        if (!item.quoted && item.text.size() > 1 && item.text[0] == L'#') {
            auto n = number(item.text.substr(1));
            index = n ? *n : -1;
        } else {
            for (std::size_t i = 0; i < w->items.size() && index < 0; ++i)
                if (win::equalNoCase(w->items[i].text, item.text)) index = static_cast<int>(i);
        }
        if (index < 0 || index >= static_cast<int>(w->items.size())) {
            error = L"the list has no item " + (item.quoted ? L"\"" + item.text + L"\"" : item.text);
            return false;
        }
        const bool multi = w->kind == Kind::ListBox && (w->style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL));
        if (w->kind == Kind::ComboBox) {
            ::SendMessageW(h, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
            // CB_SETCURSEL does not notify the parent by itself on Windows, so the notifications
            // are sent here.
            afx::core::notifyParent(h, CBN_SELCHANGE);
            if (find(h)) afx::core::notifyParent(h, CBN_SELENDOK);
        } else {
            // In a multiple-selection list the item is toggled, so naming a selected one takes it
            // out of the selection.
            if (multi) ::SendMessageW(h, LB_SETSEL, !w->items[static_cast<std::size_t>(index)].selected, index);
            else ::SendMessageW(h, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
            if (w->style & LBS_NOTIFY) afx::core::notifyParent(h, LBN_SELCHANGE);
        }
    }
    return true;
}

// "Tab", "LShift+Tab", "RShift+Tab", "Enter", "Esc", "F1", "Shift+F10", ...
bool pressChord(const std::wstring& chord, std::wstring& error) {
    struct Named {
        const wchar_t* name;
        int vk;
    };
    static const Named keys[] = {{L"Tab", VK_TAB},     {L"Enter", VK_RETURN}, {L"Esc", VK_ESCAPE}, {L"Escape", VK_ESCAPE},
                                 {L"F1", VK_F1},       {L"F2", VK_F2},        {L"F10", VK_F10},    {L"Space", VK_SPACE},
                                 {L"Up", VK_UP},       {L"Down", VK_DOWN},    {L"Left", VK_LEFT},  {L"Right", VK_RIGHT},
                                 {L"Home", VK_HOME},   {L"End", VK_END},      {L"Delete", VK_DELETE}, {L"Apps", VK_APPS}};
    // Plain Shift and Ctrl stand for the left-hand keys.
    static const Named mods[] = {{L"LShift", VK_LSHIFT}, {L"RShift", VK_RSHIFT}, {L"Shift", VK_LSHIFT},
                                 {L"Ctrl", VK_LCONTROL}, {L"LCtrl", VK_LCONTROL}, {L"RCtrl", VK_RCONTROL}};
    std::vector<int> modifiers;
    std::wstring_view rest = chord;
    // Parts before a plus must be modifiers, and the last part must be a key. "LShift+Tab" first
    // cuts off LShift at position 6 and stores it, then finds no plus in "Tab" and presses it with
    // that modifier. A chord ending in a plus leaves an empty part and fails as an unknown key.
    for (;;) {
        std::size_t plus = rest.find(L'+');
        std::wstring_view part = rest.substr(0, plus);
        if (plus == std::wstring_view::npos) {
            for (const auto& k : keys) {
                if (!win::equalNoCase(part, k.name)) continue;
                afx::core::pressKey(static_cast<UINT>(k.vk), modifiers);
                return true;
            }
            error = L"unknown key \"" + std::wstring(part) + L"\"";
            return false;
        }
        bool found = false;
        for (const auto& m : mods) {
            if (win::equalNoCase(part, m.name)) {
                modifiers.push_back(m.vk);
                found = true;
                break;
            }
        }
        if (!found) {
            error = L"unknown modifier \"" + std::wstring(part) + L"\"";
            return false;
        }
        rest.remove_prefix(plus + 1);
    }
}

// Returns false only for a button that exists but is disabled or hidden.
bool pressButton(HWND dlg, int id) {
    HWND button = ::GetDlgItem(dlg, id);
    if (button && (!::IsWindowEnabled(button) || !::IsWindowVisible(button))) return false;
    if (button) {
        // The focus moves first, as with a real click, so the control being left loses it before
        // the button is pressed.
        afx::core::setFocus(button);
        click(button);
    } else {
        // Without such a button the dialog gets the command directly, so a dialog lacking an OK
        // button can still be sent IDOK.
        afx::core::send(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    }
    return true;
}

// Accepts #n as a position from zero, a quoted word as the exact caption, or a number as the
// page's template id. With three pages, #2 is the last and #3 fails. index may hold an unusable
// value after a failure, so read it only when the result is true.
bool pageOf(CPropertySheet* sheet, const Word& which, int& index) {
    if (!which.quoted && which.text.size() > 1 && which.text[0] == L'#') {
        auto n = number(which.text.substr(1));
        index = n ? *n : -1;
        return n && *n < sheet->GetPageCount();
    }
    for (int i = 0; i < sheet->GetPageCount(); ++i) {
        CPropertyPage* p = sheet->GetPage(i);
        if (which.quoted ? p->PageCaption() == which.text : number(which.text) && p->TemplateId() == static_cast<UINT>(*number(which.text))) {
            index = i;
            return true;
        }
    }
    return false;
}

// The verbs are tried in turn, in any case. True means that the action was carried out, not that
// the program accepted it: a vetoed tree selection, for instance, also returns true.
bool dialogEvent(const win::ui::ScriptItem& event, std::wstring& error) {
    std::vector<Word> w = words(event.text);
    const std::wstring at = event.line > 0 ? L" (script " + std::to_wstring(event.line) + L")" : L"";
    // Appends the script line, when there is one, to the message. The message is taken by value
    // because callers pass error itself, which is then overwritten.
    auto fail = [&](std::wstring message) {
        error = std::move(message) + at;
        return false;
    };
    if (w.size() < 3) return fail(L"expected @dialog <target> <verb> ...");
    HWND dlg = findTarget(w[1], error);
    if (!dlg) return fail(error);
    const std::wstring& verb = w[2].text;
    // Counts all the words, including the first one and the target, so need(4) asks for one
    // argument after the verb and need(5) for two.
    auto need = [&](std::size_t n) { return w.size() >= n; };
    if (win::equalNoCase(verb, L"click")) {
        if (!need(4)) return fail(L"click needs a control");
        HWND h = findControl(dlg, w[3], error);
        if (!h) return fail(error);
        click(h);
        return true;
    }
    if (win::equalNoCase(verb, L"check")) {
        if (!need(5)) return fail(L"check needs a control and on, off or mixed");
        HWND h = findControl(dlg, w[3], error);
        if (!h || !checkTo(h, w[4].text, error)) return fail(error);
        return true;
    }
    if (win::equalNoCase(verb, L"type")) {
        if (!need(5)) return fail(L"type needs a control and a text");
        HWND h = findControl(dlg, w[3], error);
        if (!h || !typeText(h, w[4].text, error)) return fail(error);
        return true;
    }
    if (win::equalNoCase(verb, L"select")) {
        if (!need(5)) return fail(L"select needs a control and an item");
        HWND h = findControl(dlg, w[3], error);
        if (!h || !selectItems(h, std::vector<Word>(w.begin() + 4, w.end()), error)) return fail(error);
        return true;
    }
    if (win::equalNoCase(verb, L"cell") || win::equalNoCase(verb, L"label") || win::equalNoCase(verb, L"itemcheck") ||
        win::equalNoCase(verb, L"header")) {
        // The control is looked up only if its word exists; the next line uses the same test to
        // choose between the two messages.
        HWND h = need(4) ? findControl(dlg, w[3], error) : nullptr;
        if (!h) return fail(need(4) ? error : verb + L" needs a list");
        if (find(h)->kind != Kind::ListView) return fail(verb + L" needs a list view");
        std::vector<Word> args(w.begin() + 1, w.end());  // args[2] is the control, args[3] on
        CListCtrl* list = listOf(h);
        int row = 0;
        if (win::equalNoCase(verb, L"cell")) {
            if (!cellEvent(h, args, error)) return fail(error);
            return true;
        }
        if (win::equalNoCase(verb, L"header")) {
            auto col = need(5) ? number(w[4].text) : std::nullopt;
            if (!col) return fail(L"header needs a column");
            // Sends the parent the column notification directly, without a mouse message to the
            // list. iItem is -1 because a column header belongs to no row. The column number is
            // not compared with the number of columns.
            NMLISTVIEW nm{};
            nm.hdr = NMHDR{h, static_cast<UINT_PTR>(find(h)->id), LVN_COLUMNCLICK};
            nm.iItem = -1;
            nm.iSubItem = *col;
            afx::core::send(find(h)->parent, WM_NOTIFY, static_cast<WPARAM>(find(h)->id), reinterpret_cast<LPARAM>(&nm));
            return true;
        }
        if (!need(6) || !listRow(h, w[4], row, error)) return fail(error.empty() ? verb + L" needs a row and a value" : error);
        if (win::equalNoCase(verb, L"itemcheck")) {
            bool on = win::equalNoCase(w[5].text, L"on");
            if (!on && !win::equalNoCase(w[5].text, L"off")) return fail(L"itemcheck needs on or off");
            if (!(list->GetExtendedStyle() & LVS_EX_CHECKBOXES)) return fail(L"the list has no check boxes");
            // Clicks only when the state has to change, since a click toggles the box.
            if (list->GetCheck(row) != on) {
                list->EnsureVisible(row, FALSE);
                CRect r;
                list->GetSubItemRect(row, 0, LVIR_BOUNDS, r);
                // Aims near the left edge of the row at half its height: bounds starting at x 0
                // and running from y 40 to 56 give the point 8,48.
                clickAt(h, MAKELPARAM(r.left + 8, r.CenterPoint().y));
            }
            return true;
        }
        // label: F2 on the row, the text typed, Enter (Escape with "esc").
        afx::core::setFocus(h);
        list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        // Null when editing does not start, for example because a handler vetoed it; there is then
        // no edit control to fill.
        CEdit* edit = list->EditLabel(row);
        if (!edit) return fail(L"the list refused to edit the label of row " + w[4].text);
        ::SetWindowTextW(edit->m_hWnd, w[5].text.c_str());
        bool escape = need(7) && win::equalNoCase(w[6].text, L"esc");
        afx::core::pressKey(escape ? VK_ESCAPE : VK_RETURN, {});
        return true;
    }
    if (win::equalNoCase(verb, L"tree")) {
        if (!need(6)) return fail(L"tree needs a control, select, dblclick or rclick, and a path");
        HWND h = findControl(dlg, w[3], error);
        if (!h) return fail(error);
        if (find(h)->className != WC_TREEVIEWW) return fail(L"tree needs a tree view");
        auto* tree = static_cast<CTreeCtrl*>(CWnd::FromHandle(h));
        // The path is resolved before the focus moves. If a focus handler deletes the item,
        // selectTreeItem refuses the stale handle.
        HTREEITEM item = tree->FindPath(w[5].text);
        if (!item) return fail(L"the tree has no item \"" + w[5].text + L"\"");
        afx::core::setFocus(h);
        const std::wstring& how = w[4].text;
        if (!win::equalNoCase(how, L"select") && !win::equalNoCase(how, L"dblclick") && !win::equalNoCase(how, L"rclick"))
            return fail(L"tree needs select, dblclick or rclick");
        tree->EnsureVisible(item);
        // A right click does not change the selection; a veto of TVN_SELCHANGING keeps it too.
        if (win::equalNoCase(how, L"rclick")) {
            afx::core::treeRightClick(h);
            return true;
        }
        // The result is ignored on purpose of the rule above: after a veto the event still
        // succeeds, and a double click is still sent if the tree exists.
        afx::core::selectTreeItem(h, item, TVC_BYMOUSE);
        if (win::equalNoCase(how, L"dblclick") && find(h)) afx::core::treeDoubleClick(h);
        return true;
    }
    if (win::equalNoCase(verb, L"at")) {
        // The mouse pressed and released at a client point of the control (painted views);
        // "dbl" adds the double click.
        if (!need(5)) return fail(L"at needs a control and a point x,y");
        HWND h = findControl(dlg, w[3], error);
        if (!h) return fail(error);
        const std::wstring& xy = w[4].text;
        const std::size_t comma = xy.find(L',');
        // "120,45" has its comma at position 3 and gives x 120 and y 45. number accepts no blanks
        // or signs, so a space after the comma or a negative coordinate is refused.
        const auto x = comma == std::wstring::npos ? std::nullopt : number(xy.substr(0, comma));
        const auto y = comma == std::wstring::npos ? std::nullopt : number(xy.substr(comma + 1));
        if (!x || !y) return fail(L"at needs a point x,y, not \"" + xy + L"\"");
        const LPARAM point = MAKELPARAM(*x, *y);
        clickAt(h, point);
        if (need(6) && win::equalNoCase(w[5].text, L"dbl") && find(h)) clickAt(h, point, WM_LBUTTONDBLCLK);
        return true;
    }
    if (win::equalNoCase(verb, L"spin")) {
        // The step is compared as text because number takes no sign.
        if (!need(5) || (w[4].text != L"-1" && w[4].text != L"+1" && w[4].text != L"1"))
            return fail(L"spin needs a control and -1 or +1");
        HWND h = findControl(dlg, w[3], error);
        if (!h) return fail(error);
        if (find(h)->className != UPDOWN_CLASSW) return fail(L"spin needs a spin button");
        afx::core::spin(h, w[4].text == L"-1" ? -1 : 1);
        return true;
    }
    if (win::equalNoCase(verb, L"key")) {
        if (!need(4)) return fail(L"key needs a key");
        HWND f = afx::core::focus();
        bool inside = false;
        // Climbs from the focused window through its parents to see whether it lies in the dialog.
        // If so the focus stays on that control and the key goes there; otherwise the dialog gets
        // the focus first.
        for (Window* x = find(f); x; x = find(x->parent)) inside = inside || x->handle == dlg;
        if (!inside) afx::core::setFocus(dlg);
        if (!pressChord(w[3].text, error)) return fail(error);
        return true;
    }
    if (win::equalNoCase(verb, L"ok") || win::equalNoCase(verb, L"cancel") || win::equalNoCase(verb, L"apply")) {
        int id = win::equalNoCase(verb, L"ok") ? IDOK : win::equalNoCase(verb, L"cancel") ? IDCANCEL : ID_APPLY_NOW;
        if (!pressButton(dlg, id)) return fail(L"the " + verb + L" button of dialog " + afx::core::dialogName(dlg) + L" is disabled");
        return true;
    }
    if (win::equalNoCase(verb, L"close")) {
        afx::core::send(dlg, WM_SYSCOMMAND, SC_CLOSE, 0);
        return true;
    }
    if (win::equalNoCase(verb, L"sysmenu")) {
        // The command id has to be written in decimal, since number rejects hexadecimal.
        auto id = need(4) ? number(w[3].text) : std::nullopt;
        if (!id) return fail(L"sysmenu needs a command id");
        afx::core::send(dlg, WM_SYSCOMMAND, static_cast<WPARAM>(*id), 0);
        return true;
    }
    if (win::equalNoCase(verb, L"page")) {
        CPropertySheet* sheet = sheetOf(dlg);
        if (!sheet) return fail(L"dialog " + afx::core::dialogName(dlg) + L" is no property sheet");
        int index = -1;
        if (!need(4) || !pageOf(sheet, w[3], index)) return fail(L"the sheet has no page " + (need(4) ? w[3].text : L""));
        sheet->PressTab(index);
        return true;
    }
    return fail(L"unknown dialog verb \"" + verb + L"\"");
}

// A prompt is about to take a typed answer: the modeless window with the focus is asked whether
// it keeps it, then the focus moves to the drawing (kill-focus handlers store typed values).
void beforeAnswer() {
    // Pending messages and painting come first, because their handlers may still move the focus or
    // close the window that has it.
    afx::core::deliverPosted();
    afx::core::paintPending();
    HWND f = afx::core::focus();
    if (!f) return;
    HWND top = afx::core::topLevelOf(f);
    Window* t = find(top);
    // Modal dialogs, hidden windows and windows of other kinds keep the focus and are not asked.
    if (!t || t->modal || t->kind != Kind::Dialog || !(t->style & WS_VISIBLE)) return;
    // The reply goes only into the record; the focus moves whatever the window answers.
    LRESULT keep = afx::core::send(top, WM_ACAD_KEEPFOCUS, 0, 0);
    // The window may have closed itself while answering, in which case nothing is recorded.
    if (Window* again = find(top))
        win::ui::record({0, "keepfocus", again->text, afx::core::dialogName(top) + L" -> " + std::to_wstring(keep)});
    CWnd* frame = AfxGetMainWnd();
    afx::core::setFocus(frame ? frame->m_hWnd : nullptr);
}

// The constructor of the static object below makes the registrations during static initialisation,
// so no other code has to call it. The timer id travels as the WPARAM of WM_TIMER, and a zero
// LPARAM means no timer procedure.
struct Registrar {
    Registrar() {
        win::ui::setEventHandler(L"dialog", dialogEvent);
        win::ui::setBeforeAnswerHook(beforeAnswer);
        win::timers::setDeliverer([](HWND h, UINT_PTR id) { afx::core::send(h, WM_TIMER, id, 0); });
    }
} registrar;

}  // namespace

namespace afx::ui {

int destroyRemainingWindows() {
    int n = 0;
    for (HWND h : afx::core::topLevelWindows()) {
        Window* w = find(h);
        // Destroying one window can take others with it, so each handle is checked when its turn
        // comes, and those already gone are not counted. Frame windows are left standing.
        if (!w || w->kind == Kind::Frame) continue;
        // Recorded before the destruction, while the caption and the name can still be read.
        win::ui::record({0, "left", w->text, afx::core::dialogName(h) + L" destroyed at the end of the script"});
        afx::core::destroy(h);
        ++n;
    }
    return n;
}

void setMessageSpy(std::function<void(HWND, UINT, WPARAM, LPARAM)> spy) { afx::core::setSpy(std::move(spy)); }

// Of several windows with the same template id, the last listed wins. Unlike findTarget it checks
// neither visibility nor kind, so a hidden dialog is found too.
HWND findDialog(UINT id) {
    auto tops = afx::core::topLevelWindows();
    for (auto it = tops.rbegin(); it != tops.rend(); ++it)
        if (Window* w = find(*it); w && w->templateId == id) return *it;
    return nullptr;
}

int windowCount() { return afx::core::liveWindows(); }

}  // namespace afx::ui
