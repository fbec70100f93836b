// Taking answers from the input queue, refusing bad ones, keywords and the prompt state.
#include "aced/input.h"
#include "aced/command_exec.h"

#include "acedprint.h"
#include "input_detail.h"
#include "win/text.h"
#include "win/ui_driver.h"

namespace aced::input {

namespace {

// Feeds prompts from the scripted input queue and keeps what one prompt leaves for the next.
// take() serves window events until an answer comes up, then echoes and records it; a caller that
// cannot use the answer passes it to refuse() and calls take() again. Restrictions set before a
// prompt are handed over once by takeRestrictions(), while the keyword result and the last point
// stay until they are replaced or reset. All of this state sits in one static object, so prompts
// share it.
struct PromptState {
    int pendingFlags = 0;
    std::wstring pendingKeywords;
    std::optional<std::wstring> keywordResult;
    // In world coordinates, so it keeps its place when the UCS changes between prompts.
    AcGePoint3d lastPoint;
    std::function<void(const BadAnswer&)> sink;
};

PromptState& state() {
    static PromptState s;
    return s;
}

// Command-line output goes through acedPrompt, as the host's prompts print.
void print(std::wstring_view text) { acedPrompt(std::wstring(text).c_str()); }

bool isBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// Digits and punctuation have no lower-case form and so do not count as capitals.
bool isCapital(wchar_t c) { return win::upperChar(c) == c && win::lowerChar(c) != c; }

// The prompt as the transcript shows it: without the line ends around it.
std::wstring promptForLog(std::wstring_view prompt) {
    // For example "\nSpecify second point: " is logged as "Specify second point:".
    while (!prompt.empty() && (prompt.front() == L'\n' || prompt.front() == L'\r' || isBlank(prompt.front())))
        prompt.remove_prefix(1);
    while (!prompt.empty() && (prompt.back() == L'\n' || prompt.back() == L'\r' || isBlank(prompt.back())))
        prompt.remove_suffix(1);
    return std::wstring(prompt);
}

std::wstring source(int line) { return line > 0 ? L"(script " + std::to_wstring(line) + L")" : L"(queue)"; }

// Each way out of take() passes through here, so every answer leaves exactly one "prompt" record.
// The answer's text is echoed on the command line; `shown` goes only to the record.
Answer finish(std::wstring_view prompt, Answer answer, std::wstring_view shown) {
    switch (answer.kind) {
    case Answer::Kind::Text: print(answer.text); break;
    case Answer::Kind::Empty: break;
    case Answer::Kind::Cancel: print(L"*Cancel*"); break;
    }
    win::ui::UiRecord rec;
    rec.kind = "prompt";
    rec.text = promptForLog(prompt);
    rec.detail = L"-> " + std::wstring(shown);
    win::ui::record(std::move(rec));
    return answer;
}

void tell(const BadAnswer& bad) {
    win::ui::UiRecord rec;
    rec.kind = "input";
    rec.text = bad.message;
    rec.detail = L"answer \"" + bad.answer + L"\" " + source(bad.line);
    win::ui::record(std::move(rec));
    // The record is written before the sink runs; without a sink the record is all that remains.
    if (state().sink) state().sink(bad);
}

}  // namespace

// With `wholeLine` the rest of the script line is joined into one answer, so that text with blanks
// arrives whole.
Answer take(std::wstring_view prompt, bool wholeLine) {
    // Input sent by a window whose event this prompt serves reaches this prompt first.
    aced::InputWaitScope waiting;
    if (!prompt.empty()) print(prompt);
    auto& queue = win::ui::inputQueue();
    for (;;) {
        const win::ui::ScriptItem* front = queue.peek();
        if (front == nullptr) {
            (void)queue.take();  // counts as a cancel: the script ended while input was awaited
            return finish(prompt, Answer{}, L"cancel (script ended)");
        }
        if (front->kind == win::ui::ScriptItem::Kind::Event) {
            // Events for windows that the prompt does not own: served as the command loop would.
            win::ui::ScriptItem event = *queue.take();
            std::wstring error;
            // An event that fails is reported and passed to the sink, but the prompt goes on
            // waiting unless the whole run has failed.
            if (!win::ui::handleTopLevelEvent(event, error)) {
                win::ui::reportError(error);
                tell(BadAnswer{event.line, L"@" + event.text, error});
                if (win::ui::runFailed()) {
                    return finish(prompt, Answer{Answer::Kind::Cancel, {}, event.line, false},
                                  L"cancel (the run failed)");
                }
            }
            continue;
        }
        // An open modeless window stores what was typed into it before the answer is used.
        win::ui::beforeAnswer();
        // Serving the windows may have changed the queue, so the earlier pointer cannot be relied
        // on. If the queue is now empty or starts with an event, the loop begins again.
        front = queue.peek();
        if (front == nullptr || front->kind == win::ui::ScriptItem::Kind::Event) continue;
        const bool cancel = win::equalNoCase(front->text, L"<Esc>") || win::equalNoCase(front->text, kBreakToken);
        // A quoted "<Esc>" or "<Break>" is ordinary text.
        if (cancel && !front->quoted) {
            win::ui::ScriptItem item = *queue.take();  // take() counts an "<Esc>" as a cancel
            return finish(prompt, Answer{Answer::Kind::Cancel, {}, item.line, false},
                          item.text + L" " + source(item.line));
        }
        // An empty item is an Enter of its own and must not swallow what follows it on the line.
        const bool joinLine = wholeLine && !front->text.empty();
        win::ui::ScriptItem item = joinLine ? *queue.takeRestOfLine() : *queue.take();
        Answer answer;
        answer.line = item.line;
        answer.quoted = item.quoted;
        if (item.text.empty()) {  // "<Enter>" or ""
            answer.kind = Answer::Kind::Empty;
            return finish(prompt, std::move(answer), L"<Enter> " + source(item.line));
        }
        answer.kind = Answer::Kind::Text;
        answer.text = item.text;
        std::wstring shown = L"\"" + item.text + L"\" " + source(item.line);
        return finish(prompt, std::move(answer), shown);
    }
}

// Does not ask again; the caller's loop does that with its next take().
void refuse(const Answer& answer, std::wstring_view message) {
    print(L"\n" + std::wstring(message));
    tell(BadAnswer{answer.line, answer.text, std::wstring(message)});
}

void setBadAnswerSink(std::function<void(const BadAnswer&)> sink) { state().sink = std::move(sink); }

// ---- Keywords ----------------------------------------------------------------------------

Keywords::Keywords(std::wstring_view list) {
    // Splits at blanks. A lone "_" ends the local words, and what follows are the global ones,
    // paired with the local words by position: "Ja Nein _ Yes No" pairs Ja with Yes and Nein with
    // No.
    bool global = false;
    std::size_t i = 0;
    while (i < list.size()) {
        while (i < list.size() && isBlank(list[i])) ++i;
        std::size_t end = i;
        while (end < list.size() && !isBlank(list[end])) ++end;
        if (end == i) break;
        std::wstring_view token = list.substr(i, end - i);
        i = end;
        if (token == L"_") {
            global = true;
            continue;
        }
        (global ? global_ : local_).push_back(parseWord(token));
    }
}

Keywords::Word Keywords::parseWord(std::wstring_view text) {
    Word w;
    const std::size_t comma = text.find(L',');
    if (comma != std::wstring_view::npos) {
        // "LTYPE,LT": the abbreviation is written out after the comma.
        w.word = text.substr(0, comma);
        w.abbrev = text.substr(comma + 1);
        // For "LTYPE,LT" two characters are required, so "LT", "LTY" and longer beginnings match.
        // With nothing after the comma the full word is needed.
        w.required = w.abbrev.empty() ? w.word.size() : w.abbrev.size();
        if (w.abbrev.empty()) w.abbrev = w.word;
        return w;
    }
    w.word = text;
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (!isCapital(text[k])) continue;
        w.abbrev.push_back(text[k]);
        // Ends up just past the last capital. "eXit" gives the abbreviation "X" and 2 required
        // characters: "x", "ex" and "exi" match, "e" does not.
        w.required = k + 1;
    }
    if (w.abbrev.empty()) {
        // Without capitals the whole keyword must be typed.
        w.abbrev = w.word;
        w.required = w.word.size();
    }
    return w;
}

bool Keywords::matches(const Word& w, std::wstring_view typed) {
    if (typed.empty()) return false;
    if (win::equalNoCase(typed, w.abbrev)) return true;
    // Otherwise the typed text must be a beginning of the word, long enough to take in its last
    // capital and no longer than the word.
    return typed.size() >= w.required && typed.size() <= w.word.size() &&
           win::equalNoCase(typed, std::wstring_view(w.word).substr(0, typed.size()));
}

std::optional<std::size_t> Keywords::find(const std::vector<Word>& words, std::wstring_view typed) {
    // Full words are tried before abbreviations. With "All A", typing "a" must give "A" and not
    // the abbreviation of "All". Within each pass the first in the list wins.
    for (std::size_t k = 0; k < words.size(); ++k)
        if (win::equalNoCase(words[k].word, typed)) return k;
    for (std::size_t k = 0; k < words.size(); ++k)
        if (matches(words[k], typed)) return k;
    return std::nullopt;
}

std::optional<std::wstring> Keywords::match(std::wstring_view typed) const {
    // A leading "_" asks for a global word. A lone "_" is too short for that and is looked up as
    // it stands.
    if (typed.size() > 1 && typed.front() == L'_') {
        std::wstring_view name = typed.substr(1);
        // Without a global list the local words serve as the global ones.
        if (global_.empty()) {
            if (auto k = find(local_, name)) return local_[*k].word;
            return std::nullopt;
        }
        if (auto k = find(global_, name)) return global_[*k].word;
        return std::nullopt;
    }
    auto k = find(local_, typed);
    if (!k) return std::nullopt;
    // The caller gets the global word at the same position, so "Ja" answers "Yes" in the list
    // above. A local word with no partner is returned itself.
    return *k < global_.size() ? global_[*k].word : local_[*k].word;
}

// ---- Prompt state ------------------------------------------------------------------------

void setRestrictions(int flags, std::wstring_view keywordList) {
    // Replaces whatever an earlier call left untaken.
    state().pendingFlags = flags;
    state().pendingKeywords = keywordList;
}

Restrictions takeRestrictions() {
    PromptState& s = state();
    // The keywords are parsed before the text is cleared. Clearing makes the restrictions count
    // for one prompt only.
    Restrictions r{s.pendingFlags, Keywords(s.pendingKeywords)};
    s.pendingFlags = 0;
    s.pendingKeywords.clear();
    return r;
}

void setKeywordResult(std::wstring text) { state().keywordResult = std::move(text); }
const std::optional<std::wstring>& keywordResult() { return state().keywordResult; }

AcGePoint3d lastPoint() { return state().lastPoint; }
void setLastPoint(const AcGePoint3d& wcsPoint) { state().lastPoint = wcsPoint; }

// The sink for bad answers is kept; it belongs to whoever set it and not to a prompt.
void reset() {
    PromptState& s = state();
    s.pendingFlags = 0;
    s.pendingKeywords.clear();
    s.keywordResult.reset();
    s.lastPoint = AcGePoint3d::kOrigin;
}

}  // namespace aced::input
