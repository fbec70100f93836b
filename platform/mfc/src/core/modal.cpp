// The modal loop, EndDialog and the dialog records of the transcript.
#include "window_tree.h"

#include "win/text.h"
#include "win/ui_driver.h"
#include "winkeys.h"
#include "wintimers.h"

namespace afx::core {

namespace {

// Timer rounds a dialog may run without any event before it counts as unanswered.
constexpr int kMaxTimerRounds = 1000;
// Limit on Escape presses in a row without a script event in between. runModal sets its count back
// to zero after each event it takes, so a dialog that keeps getting input never reaches the limit.
constexpr int kMaxCancels = 3;

// Results from IDOK (1) to IDNO (7) are written as constants: a button name "Cancel" becomes
// "IDCANCEL". Other results, and those without a button name, are written as plain numbers.
std::wstring resultName(int result) {
    std::wstring name = win::ui::buttonName(result);
    if (!name.empty() && result >= IDOK && result <= IDNO) {
        for (auto& c : name) c = win::upperChar(c);
        return L"ID" + name;
    }
    return std::to_wstring(result);
}

// Builds one control's entry in a fixed order: id, class, hidden, disabled, check or selection,
// then text. A disabled edit field with id 12 that holds abc gives: 12 Edit disabled "abc".
std::wstring controlState(const Window& w) {
    std::wstring s = std::to_wstring(w.id) + L" " + w.className;
    if (!(w.style & WS_VISIBLE)) s += L" hidden";
    if (w.style & WS_DISABLED) s += L" disabled";
    switch (w.kind) {
    case Kind::Button: {
        DWORD type = w.style & BS_TYPEMASK;
        // These button types hold no check state, so the value is written only for the others,
        // such as check boxes and radio buttons.
        if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON && type != BS_OWNERDRAW && type != BS_GROUPBOX)
            s += L" check " + std::to_wstring(w.check);
        break;
    }
    case Kind::ComboBox:
    case Kind::ListBox:
        s += L" sel " + std::to_wstring(w.curSel);
        break;
    default: break;
    }
    // A combo box shows the text of its selected item. The range test matters because curSel can
    // be negative; the window text is used then. A list box shows its index only.
    if (w.kind == Kind::ComboBox && w.curSel >= 0 && w.curSel < static_cast<int>(w.items.size()))
        s += L" \"" + w.items[static_cast<std::size_t>(w.curSel)].text + L"\"";
    else if (!w.text.empty() && w.kind != Kind::ListBox)
        s += L" \"" + w.text + L"\"";
    return s;
}

// Flattens nested dialogs into the same list, so the controls of a property page appear beside the
// buttons of its sheet. The dialog window itself gets no entry.
void collectSnapshot(HWND parent, std::wstring& out) {
    Window* p = find(parent);
    if (!p) return;
    for (HWND c : p->children) {
        Window* w = find(c);
        if (!w) continue;
        if (w->kind == Kind::Dialog) {
            collectSnapshot(c, out);
            continue;
        }
        // Labels without a positive id are left out of the snapshot.
        if (w->id <= 0 && w->kind == Kind::Static) continue;
        if (!out.empty()) out += L"; ";
        out += controlState(*w);
    }
}

}  // namespace

// The template id names the dialog; a dialog with id 0 is named by its quoted caption.
std::wstring dialogName(HWND dialog) {
    Window* w = find(dialog);
    if (!w) return L"?";
    return w->templateId ? std::to_wstring(w->templateId) : L"\"" + w->text + L"\"";
}

void recordOpen(HWND dialog, const wchar_t* how) {
    Window* w = find(dialog);
    if (!w) return;
    win::ui::record({0, "open", w->text, std::wstring(how) + L" " + dialogName(dialog)});
}

void recordSnapshot(HWND dialog, const wchar_t* when) {
    Window* w = find(dialog);
    if (!w) return;
    std::wstring controls;
    collectSnapshot(dialog, controls);
    win::ui::record({0, "snapshot", w->text, std::wstring(when) + L" " + dialogName(dialog) + L": " + controls});
}

void recordClose(HWND dialog, int result) {
    Window* w = find(dialog);
    if (!w) return;
    win::ui::record({0, "close", w->text, dialogName(dialog) + L" " + resultName(result)});
}

// Only stores the result and sets the flag; the window is not destroyed here. A modal dialog stays
// until runModal sees the flag after the running handler returns. A modeless one has no such loop
// and is hidden at once.
void endDialog(HWND dialog, int result) {
    Window* w = find(dialog);
    if (!w) return;
    w->result = result;
    w->ending = true;
    if (!w->modal) ShowWindow(dialog, SW_HIDE);
}

int runModal(HWND dialog) {
    Window* d = find(dialog);
    if (!d) return -1;
    d->modal = true;
    d->ending = false;
    int cancels = 0;
    int timerRounds = 0;
    bool strayAnswer = false;
    auto& queue = win::ui::inputQueue();
    // Looks the window up afresh each time, because a handler may have destroyed it and a kept
    // pointer would dangle.
    auto open = [&] {
        Window* w = find(dialog);
        return w && !w->ending;
    };
    // Remembers the result when the window goes away inside a handler.
    int lastResult = IDCANCEL;
    // Each round delivers posted messages and paints, then takes one step: a script event if one
    // is next, else a due timer, else an Escape press.
    while (open()) {
        deliverPosted();
        paintPending();
        // Posted messages and painting run handlers that may have ended the dialog, so no input
        // may be taken before this check.
        if (!open()) break;
        if (win::ui::runFailed()) {
            endDialog(dialog, IDCANCEL);
            break;
        }
        const win::ui::ScriptItem* front = queue.peek();
        if (front && front->kind == win::ui::ScriptItem::Kind::Event && !strayAnswer) {
            // Copied out of the queue before handling, since the handler may open another dialog
            // whose loop reads the same queue.
            win::ui::ScriptItem event = *queue.take();
            std::wstring error;
            if (!win::ui::handleTopLevelEvent(event, error)) win::ui::reportError(error);
            cancels = 0;
            timerRounds = 0;
            if (Window* w = find(dialog)) lastResult = w->result;
            continue;
        }
        if (front && front->kind == win::ui::ScriptItem::Kind::Token && !strayAnswer) {
            // A prompt answer while the dialog waits: the dialog is cancelled, the answer stays.
            strayAnswer = true;
            win::ui::reportError(L"the answer \"" + front->text + L"\"" +
                                 (front->line > 0 ? L" (script " + std::to_wstring(front->line) + L")" : L"") +
                                 L" came while dialog " + dialogName(dialog) + L" waits");
        }
        if (!strayAnswer && timerRounds < kMaxTimerRounds) {
            if (auto due = win::timers::nextDue()) {
                std::uint64_t now = win::ui::clockMilliseconds();
                // The clock is moved rather than waited for: at 500 with a timer due at 750 it
                // advances by 250. Counting the rounds keeps a repeating timer from holding the
                // dialog open for good.
                if (*due > now) win::ui::advanceClock(*due - now);
                win::timers::fireDue();
                ++timerRounds;
                continue;
            }
        }
        if (cancels >= kMaxCancels) {
            win::ui::reportError(L"UI stuck: dialog " + dialogName(dialog) + L" is still open after " +
                                 std::to_wstring(kMaxCancels) + L" cancels");
            endDialog(dialog, IDCANCEL);
            break;
        }
        ++cancels;
        win::ui::record({0, "unanswered", find(dialog)->text, dialogName(dialog) + L" Escape"});
        HWND f = focus();
        bool inside = false;
        // Climbs from the focused window through its parents. If the dialog is not among them, it
        // gets the focus before Escape is pressed.
        for (Window* w = find(f); w; w = find(w->parent))
            if (w->handle == dialog) inside = true;
        if (!inside) setFocus(dialog);
        pressKey(VK_ESCAPE, {});
    }
    if (Window* w = find(dialog)) {
        w->modal = false;
        return w->result;
    }
    return lastResult;
}

}  // namespace afx::core
