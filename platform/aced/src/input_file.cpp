// The host's file prompt and the user-break test.
#include <cstdlib>
#include <cwchar>
#include <optional>
#include <string>
#include <string_view>

#include "acedinput.h"
#include "input_detail.h"
#include "win/text.h"
#include "win/ui_driver.h"

namespace {

// Answers the host's file dialog from the scripted input queue. acedGetFileD() serves "expect" and
// "wait" events until it meets a "file" event or a typed token, records the outcome, completes the
// extension and hands the path back in the caller's resbuf. acedUsrBrk() looks at the same queue,
// but takes an item from it only when that item is a break.
constexpr int kAnyExtension = 4;  // acedGetFileD flag: keep the path's extension as typed

std::wstring_view trimmed(std::wstring_view s) {
    while (!s.empty() && (s.front() == L' ' || s.front() == L'\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == L' ' || s.back() == L'\t')) s.remove_suffix(1);
    return s;
}

// The verb of an event line ("file", "expect", ...) and what follows it.
std::wstring_view eventVerb(std::wstring_view event, std::wstring_view& rest) {
    event = trimmed(event);
    std::size_t end = 0;
    while (end < event.size() && event[end] != L' ' && event[end] != L'\t') ++end;
    // Both views point into the event's own text and are valid only as long as the queue item they
    // came from.
    rest = trimmed(event.substr(end));
    return event.substr(0, end);
}

// The answer of an "@file" line: the path, or nothing for "cancel".
std::optional<std::wstring> fileEventAnswer(std::wstring_view rest) {
    // Quotes make any text a path, so "cancel" in quotes is a file of that name. Without a closing
    // quote the rest of the line is taken; text after a closing quote is ignored.
    if (rest.size() >= 1 && rest.front() == L'"') {
        const std::size_t close = rest.find(L'"', 1);
        return std::wstring(rest.substr(1, close == std::wstring_view::npos ? std::wstring_view::npos : close - 1));
    }
    // A bare "@file" counts as a cancel too.
    if (rest.empty() || win::equalNoCase(rest, L"cancel")) return std::nullopt;
    return std::wstring(rest);
}

// Adds the first extension of the dialog's list ("Dwg;Dwt;DBf") to a path without one.
std::wstring withExtension(std::wstring path, const ACHAR* ext, int flags) {
    if ((flags & kAnyExtension) != 0 || ext == nullptr || *ext == L'\0') return path;
    const std::size_t nameStart = path.find_last_of(L"\\/:");
    const std::size_t dot = path.rfind(L'.');
    // Only a dot after the last separator marks an extension: "C:\v1.2\plan" still gets one, while
    // "plan.bak" is left alone.
    if (dot != std::wstring::npos && (nameStart == std::wstring::npos || dot > nameStart)) return path;
    std::wstring_view first(ext);
    // With the list "Dwg;Dwt;DBf" the path "plan" becomes "plan.Dwg". A dot written in front of
    // the extension is dropped, so it is not doubled.
    first = trimmed(first.substr(0, first.find(L';')));
    if (!first.empty() && first.front() == L'.') first.remove_prefix(1);
    if (first.empty()) return path;
    return path + L"." + std::wstring(first);
}

void recordAnswer(const ACHAR* title, std::wstring detail) {
    win::ui::UiRecord rec;
    rec.kind = "filedlg";
    rec.text = title != nullptr ? title : L"";
    rec.detail = L"-> " + detail;
    win::ui::record(std::move(rec));
}

std::wstring source(int line) { return line > 0 ? L"(script " + std::to_wstring(line) + L")" : L"(queue)"; }

// Quoted text is never a control token, so a path may be spelled like one.
bool isToken(const win::ui::ScriptItem& item, std::wstring_view text) {
    return item.kind == win::ui::ScriptItem::Kind::Token && !item.quoted && win::equalNoCase(item.text, text);
}

}  // namespace

int acedGetFileD(const ACHAR* title, const ACHAR* defawlt, const ACHAR* ext, int flags,
                 resbuf* result) {
    // Tested before the queue is touched, so a bad call does not use up an answer.
    if (result == nullptr) return RTERROR;
    auto& queue = win::ui::inputQueue();
    std::optional<std::wstring> chosen;
    for (;;) {
        const win::ui::ScriptItem* front = queue.peek();
        if (front == nullptr) {
            recordAnswer(title, L"cancel (unanswered)");
            return RTCAN;
        }
        if (front->kind == win::ui::ScriptItem::Kind::Event) {
            std::wstring_view rest;
            const std::wstring_view verb = eventVerb(front->text, rest);
            // These belong to the script and not to the dialog. A failing one is reported, and the
            // dialog goes on looking for its answer.
            if (win::equalNoCase(verb, L"expect") || win::equalNoCase(verb, L"wait")) {
                win::ui::ScriptItem event = *queue.take();
                std::wstring error;
                if (!win::ui::handleTopLevelEvent(event, error)) win::ui::reportError(error);
                continue;
            }
            // The event stays in the queue for whatever comes next; only the dialog gives up.
            if (!win::equalNoCase(verb, L"file")) {
                // An event for something else: the dialog gets no answer and is cancelled.
                recordAnswer(title, L"cancel (unanswered)");
                return RTCAN;
            }
            // The path is copied and the line number read before take() removes the item that
            // `rest` and `front` point into.
            chosen = fileEventAnswer(rest);
            const int line = front->line;
            (void)queue.take();
            if (!chosen) {
                recordAnswer(title, L"cancel " + source(line));
                return RTCAN;
            }
            recordAnswer(title, L"\"" + *chosen + L"\" " + source(line));
            break;
        }
        // A token: a path typed at the command line, Enter for the default, Esc.
        win::ui::ScriptItem item = *queue.take();  // take() counts an "<Esc>" as a cancel
        // Enter chooses the default path; without a default there is nothing to choose, so it
        // cancels.
        if (isToken(item, L"<Esc>") || isToken(item, aced::input::kBreakToken) ||
            (item.text.empty() && (defawlt == nullptr || *defawlt == L'\0'))) {
            recordAnswer(title, L"cancel " + source(item.line));
            return RTCAN;
        }
        chosen = item.text.empty() ? std::wstring(defawlt) : item.text;
        recordAnswer(title, L"\"" + *chosen + L"\" " + source(item.line));
        break;
    }

    // The default path gets an extension in the same way as a typed one.
    const std::wstring path = withExtension(*chosen, ext, flags);
    // Allocated with malloc, because the string passes to the caller's resbuf and an older one is
    // freed with free() below.
    auto* text = static_cast<ACHAR*>(std::malloc((path.size() + 1) * sizeof(ACHAR)));
    if (text == nullptr) return RTERROR;
    std::wmemcpy(text, path.c_str(), path.size() + 1);
    // A string from an earlier call is released first. This reads restype and rstring, so the
    // caller must pass an initialised resbuf whose string came from malloc.
    if (result->restype == RTSTR && result->resval.rstring != nullptr) std::free(result->resval.rstring);
    result->restype = RTSTR;
    result->resval.rstring = text;
    return RTNORM;
}

int acedUsrBrk() {
    auto& queue = win::ui::inputQueue();
    const win::ui::ScriptItem* front = queue.peek();
    // Any other item is left in place, so polling for a break does not eat input meant for the
    // next prompt.
    if (front == nullptr || !isToken(*front, aced::input::kBreakToken)) return 0;
    (void)queue.take();
    return 1;
}
