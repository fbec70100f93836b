// The UI driver's run state beside the queue: UI errors and the run failure, the virtual clock,
// and the events that reach the host's command loop with no window waiting.
#include "win/ui_driver.h"

#include <exception>

#include "win/failure_text.h"
#include "win/text.h"

namespace win::ui {

namespace {

// Holds at most one handler for a verb, whatever its letter case, because setEventHandler()
// replaces an existing entry.
struct RunState {
    bool failed = false;
    std::wstring failure;
    std::uint64_t clock = 0;
    std::vector<std::pair<std::wstring, EventHandler>> handlers;
    std::function<void()> beforeAnswer;
};

// Created at the first call, so it can be used while other static objects are still being set up.
RunState& run() {
    static RunState s;
    return s;
}

bool isBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// Splits off the first blank-separated word of `rest`.
std::wstring_view firstWord(std::wstring_view& rest) {
    std::size_t b = 0;
    while (b < rest.size() && isBlank(rest[b])) ++b;
    std::size_t e = b;
    while (e < rest.size() && !isBlank(rest[e])) ++e;
    std::wstring_view word = rest.substr(b, e - b);
    // The blanks after the word stay in `rest`, so callers trim it where they need to. The
    // returned word is a view of the caller's text and lives no longer than that text.
    rest.remove_prefix(e);
    return word;
}

std::wstring_view trimmed(std::wstring_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Whole-text match where "*" stands for any run of characters.
bool globMatch(std::wstring_view pattern, std::wstring_view text) {
    std::size_t p = 0, t = 0;
    std::size_t starP = std::wstring_view::npos, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == L'*') {
            // Remembers the star and first lets it stand for nothing.
            starP = p++;
            starT = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (starP != std::wstring_view::npos) {
            // On a mismatch the last star takes one more character and matching resumes after it.
            // For "a*c" and "abcc" the star grows to "b", then to "bc", and the final "c" matches.
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == L'*') ++p;
    return p == pattern.size();
}

}  // namespace

void reportError(std::wstring message) {
    // In strict mode the first error becomes the run's failure and later ones do not replace it;
    // the transcript gets them all.
    if (isStrict() && !run().failed) {
        run().failed = true;
        // Copied, because the message is moved into the transcript below.
        run().failure = message;
    }
    record({0, "error", std::move(message), {}});
}

bool runFailed() { return run().failed; }

const std::wstring& runFailure() { return run().failure; }

void clearRunFailure() {
    run().failed = false;
    run().failure.clear();
}

std::uint64_t clockMilliseconds() { return run().clock; }

void advanceClock(std::uint64_t milliseconds) { run().clock += milliseconds; }

void resetClock() { run().clock = 0; }

void setEventHandler(std::wstring verb, EventHandler handler) {
    auto& list = run().handlers;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (!equalNoCase(it->first, verb)) continue;
        // An empty handler removes the verb's entry. The return right after matters, since erase()
        // invalidates the iterator.
        if (handler) it->second = std::move(handler);
        else list.erase(it);
        return;
    }
    if (handler) list.emplace_back(std::move(verb), std::move(handler));
}

// Looks only at the front of the queue, so events are not taken out of order. When the front is
// something else, both the queue and `rest` are left alone.
std::optional<ScriptItem> takeEvent(std::wstring_view verb, std::wstring* rest) {
    const ScriptItem* front = inputQueue().peek();
    if (!front || front->kind != ScriptItem::Kind::Event) return std::nullopt;
    std::wstring_view text = front->text;
    if (!equalNoCase(firstWord(text), verb)) return std::nullopt;
    // Copied before take(), because the text is a view into the item still in the queue.
    if (rest) *rest = std::wstring(trimmed(text));
    return inputQueue().take();
}

void setBeforeAnswerHook(std::function<void()> hook) { run().beforeAnswer = std::move(hook); }

void beforeAnswer() {
    // Calling an empty std::function would throw, so having no hook is tested for.
    if (run().beforeAnswer) run().beforeAnswer();
}

// Registered handlers are asked first, so one can take over the built-in "expect", "wait" or
// "answer". A built-in that returns false has put the reason in `error`.
bool handleTopLevelEvent(const ScriptItem& event, std::wstring& error) {
    std::wstring_view rest = event.text;
    std::wstring_view verb = firstWord(rest);
    // Ends each message built here with its place, such as " (script 12)"; an event without a line
    // number gets no suffix.
    std::wstring at = event.line > 0 ? L" (script " + std::to_wstring(event.line) + L")" : L"";

    for (const auto& [name, handler] : run().handlers) {
        if (!equalNoCase(name, verb)) continue;
        EventHandler copy = handler;  // the handler may replace itself while it runs
        try {
            return copy(event, error);
        } catch (const std::exception& e) {
            // An exception from a handler becomes an ordinary script failure and does not unwind
            // the command loop.
            error = L"@" + event.text + L": " + failureText(e) + at;
            return false;
        }
    }

    if (equalNoCase(verb, L"expect")) {
        std::string kind = toUtf8(firstWord(rest));
        std::wstring_view body = trimmed(rest);
        // The pattern runs from the first quote to the last, so it may contain quotes itself. A
        // single quote makes both positions equal and is refused.
        std::size_t open = body.find(L'"');
        std::size_t close = body.rfind(L'"');
        if (kind.empty() || open == std::wstring_view::npos || close == open) {
            error = L"expected @expect <kind> \"<pattern>\"" + at;
            return false;
        }
        std::wstring_view pattern = body.substr(open + 1, close - open - 1);
        const auto& records = transcript();
        // Searches from the newest record, and only the latest one of that kind counts: an older
        // record that would match does not help.
        for (auto it = records.rbegin(); it != records.rend(); ++it) {
            if (it->kind != kind) continue;
            if (globMatch(pattern, it->text)) return true;
            error = L"expected " + fromUtf8(kind) + L" \"" + std::wstring(pattern) + L"\", the last one was \"" +
                    it->text + L"\"" + at;
            return false;
        }
        error = L"expected " + fromUtf8(kind) + L" \"" + std::wstring(pattern) + L"\", there was none" + at;
        return false;
    }

    if (equalNoCase(verb, L"wait")) {
        std::wstring_view amount = trimmed(rest);
        std::uint64_t ms = 0;
        // Twelve digits give at most 999999999999, so an accepted amount cannot overflow the sum
        // below.
        bool ok = !amount.empty() && amount.size() <= 12;
        for (wchar_t c : amount) {
            if (c < L'0' || c > L'9') {
                ok = false;
                break;
            }
            ms = ms * 10 + static_cast<std::uint64_t>(c - L'0');
        }
        if (!ok) {
            error = L"@wait needs a number of milliseconds, not \"" + std::wstring(amount) + L"\"" + at;
            return false;
        }
        // Only the virtual clock moves; the call returns without sleeping.
        advanceClock(ms);
        return true;
    }

    // An answer that gets this far was not taken by a message box, so the script and the program
    // are out of step.
    if (equalNoCase(verb, L"answer")) {
        error = L"no message box is waiting for \"@" + event.text + L"\"" + at;
        return false;
    }

    // An unknown verb is an error, so a misspelt event does not pass unnoticed.
    error = L"nothing is waiting for \"@" + event.text + L"\"" + at;
    return false;
}

}  // namespace win::ui
