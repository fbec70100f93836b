/*
 * Splits script text into tokens and "@" events, hands them out in order and keeps a numbered
 * transcript of what the user interface did. loadScript appends to the queue, and callers then
 * look with peek and remove with take or takeRestOfLine. Taken items stay in the vector before
 * front_ until the queue runs empty or pushFront drops them. Queue, strict flag, transcript and
 * sink live in one process-wide state without a lock, while the last script line is held apart so
 * that clearing the queue does not lose it.
 */
#include "win/ui_driver.h"

#include <cwctype>

#include "win/msgbox_watch.h"
#include "win/text.h"

namespace win::ui {

namespace {

struct DriverState {
    InputQueue queue;
    bool strict = false;
    std::vector<UiRecord> transcript;
    std::function<void(const std::string&)> sink;
    int sequence = 0;
};

DriverState& state() {
    static DriverState s;
    return s;
}

int& lastLine() {
    static int line = 0;
    return line;
}

// The carriage return counts as blank, so scripts with Windows line ends are trimmed properly.
bool isBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r'; }

// Cuts a ";" comment that is not inside double quotes.
std::wstring_view withoutComment(std::wstring_view line) {
    // For example, "a;b" c ; note is cut at the second semicolon. After a quote that is not
    // closed, no semicolon starts a comment.
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == L'"') quoted = !quoted;
        else if (line[i] == L';' && !quoted) return line.substr(0, i);
    }
    return line;
}

std::wstring trimmed(std::wstring_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    return std::wstring(s.substr(b, e - b));
}

}  // namespace

void InputQueue::loadScript(std::wstring_view text) {
    int lineNo = 0;
    std::size_t pos = 0;
    // The last line sets pos to size + 1, which ends the loop. Text ending in a newline therefore
    // yields one more empty line, which is skipped.
    while (pos <= text.size()) {
        std::size_t nl = text.find(L'\n', pos);
        std::wstring_view raw = text.substr(pos, nl == std::wstring_view::npos ? std::wstring_view::npos : nl - pos);
        pos = nl == std::wstring_view::npos ? text.size() + 1 : nl + 1;
        // Counted before blank lines are skipped, so the numbers match the script as written.
        ++lineNo;
        std::wstring line = trimmed(withoutComment(raw));
        if (line.empty()) continue;
        // "@answer Yes" is a UI event; "@1,0", "@2<90" or a lone "@" is a relative point typed
        // at a prompt, so only "@" followed by a letter starts an event.
        if (line.front() == L'@' && line.size() > 1 && std::iswalpha(static_cast<wint_t>(line[1]))) {
            // The event loses its "@" but keeps its quotes; it is not split into tokens here.
            pushEvent(trimmed(std::wstring_view(line).substr(1)), lineNo);
            continue;
        }
        std::size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && isBlank(line[i])) ++i;
            if (i >= line.size()) break;
            ScriptItem item;
            item.line = lineNo;
            if (line[i] == L'"') {
                std::size_t close = line.find(L'"', i + 1);
                // Without a closing quote the token takes the rest of the line. Then i ends up at
                // size + 1, which the bounds tests of the loops allow for.
                if (close == std::wstring::npos) close = line.size();
                item.text = line.substr(i + 1, close - i - 1);
                // Lets take tell a quoted "<Esc>", which is plain text, from the key.
                item.quoted = true;
                i = close + 1;
            } else {
                std::size_t end = i;
                while (end < line.size() && !isBlank(line[end])) ++end;
                item.text = line.substr(i, end - i);
                i = end;
            }
            // An unquoted <Enter> becomes an empty token, as an empty answer would be.
            if (!item.quoted && equalNoCase(item.text, L"<Enter>")) item.text.clear();
            items_.push_back(std::move(item));
        }
    }
}

void InputQueue::pushToken(std::wstring text, int line) {
    ScriptItem item;
    item.text = std::move(text);
    item.line = line;
    items_.push_back(std::move(item));
}

void InputQueue::pushEvent(std::wstring text, int line) {
    ScriptItem item;
    item.kind = ScriptItem::Kind::Event;
    item.text = std::move(text);
    item.line = line;
    items_.push_back(std::move(item));
}

void InputQueue::pushBack(ScriptItem item) { items_.push_back(std::move(item)); }

void InputQueue::pushFront(std::vector<ScriptItem> items) {
    // Drops the items already taken, so that the new ones land directly before the next unread
    // one.
    items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(front_));
    front_ = 0;
    items_.insert(items_.begin(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
}

std::vector<ScriptItem> InputQueue::takeAll() {
    std::vector<ScriptItem> rest(std::make_move_iterator(items_.begin() + static_cast<std::ptrdiff_t>(front_)),
                                 std::make_move_iterator(items_.end()));
    clear();
    return rest;
}

void InputQueue::clear() {
    items_.clear();
    front_ = 0;
}


bool InputQueue::empty() const { return front_ >= items_.size(); }

const ScriptItem* InputQueue::peek() const { return empty() ? nullptr : &items_[front_]; }

std::optional<ScriptItem> InputQueue::take() {
    if (empty()) {
        // Asking an empty queue counts as a cancel, like an unquoted <Esc> or <Break> below.
        ++cancels_;
        return std::nullopt;
    }
    ScriptItem item = std::move(items_[front_++]);
    // Items without a script line leave the last known line as it is.
    if (item.line > 0) lastLine() = item.line;
    if (item.kind == ScriptItem::Kind::Token && !item.quoted &&
        (equalNoCase(item.text, L"<Esc>") || equalNoCase(item.text, L"<Break>")))
        ++cancels_;
    if (front_ == items_.size()) clear();  // keeps the queue small across long runs
    return item;
}

std::optional<ScriptItem> InputQueue::takeRestOfLine() {
    auto first = take();
    if (!first || first->kind != ScriptItem::Kind::Token || first->line == 0) return first;
    // Tokens are joined by one space, so a   "b" becomes a b: wider gaps and quotes are lost. The
    // peeked pointer must not be used after take, which may clear the vector.
    while (const ScriptItem* next = peek()) {
        if (next->kind != ScriptItem::Kind::Token || next->line != first->line) break;
        first->text += L' ';
        first->text += take()->text;
    }
    return first;
}

InputQueue& inputQueue() { return state().queue; }

int lastTakenLine() { return lastLine(); }

void setStrict(bool strict) { state().strict = strict; }
bool isStrict() { return state().strict; }

void setTranscriptSink(std::function<void(const std::string& line)> sink) { state().sink = std::move(sink); }

const std::vector<UiRecord>& transcript() { return state().transcript; }

// Numbering starts again at 1; the sink and the queue are kept.
void clearTranscript() {
    state().transcript.clear();
    state().sequence = 0;
}

void record(UiRecord rec) {
    auto& s = state();
    // Replaces whatever number the caller put in.
    rec.sequence = ++s.sequence;
    if (s.sink) {
        // A third record from a timer reads: [ui] 3 timer id 1 at 600 ms. Empty parts are left
        // out.
        std::string line = "[ui] " + std::to_string(rec.sequence) + " " + rec.kind;
        if (!rec.text.empty()) line += " \"" + toUtf8(rec.text) + "\"";
        if (!rec.detail.empty()) line += " " + toUtf8(rec.detail);
        s.sink(line);
    }
    s.transcript.push_back(std::move(rec));
}

}  // namespace win::ui
