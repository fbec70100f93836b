// The run's single input queue and the UI driver's entry points.
//
// Everything a user would type or click comes from one queue: the host fills it from the command
// script, a test fills it directly. The host's command loop takes command names from it, prompts
// take their answers, and every blocking UI point (message box, modal dialog, file dialog, menu)
// looks at the front of the queue for a UI event meant for it.
//
// Script text: ";" starts a comment that runs to the end of the line (not inside double quotes).
// A line whose first non-blank character is "@" is one UI event ("@answer Yes"). Other lines are
// split at blanks into tokens, each one answer as if typed and ended with Enter; a token in double
// quotes keeps its blanks (the quotes are removed). "<Enter>" (or "") is an empty answer, "<Esc>"
// cancels. Blank lines carry nothing.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win::ui {

struct ScriptItem {
    enum class Kind { Token, Event };
    Kind kind = Kind::Token;
    std::wstring text;   // the token (quotes removed) or the whole event line without its "@"
    int line = 0;        // 1-based line in the script; 0 for items pushed by a test
    bool quoted = false; // the token was written in double quotes
};

class InputQueue {
public:
    // Appends the items of a script text. Items keep their line numbers.
    void loadScript(std::wstring_view text);
    void pushToken(std::wstring text, int line = 0);
    void pushEvent(std::wstring text, int line = 0);  // text without the leading "@"
    void clear();

    bool empty() const;
    const ScriptItem* peek() const;
    std::optional<ScriptItem> take();
    // For prompts that accept blanks: the remaining tokens of the front item's script line,
    // joined with single blanks, as one token. Behaves like take() for items of line 0.
    std::optional<ScriptItem> takeRestOfLine();

private:
    std::vector<ScriptItem> items_;
    std::size_t front_ = 0;
};

// The queue of this process.
InputQueue& inputQueue();

// When strict, a UI event that nothing can take fails the run; when lenient (the host's default)
// it is logged as an error and skipped. Tests run strict.
void setStrict(bool strict);
bool isStrict();

// One line of the UI transcript ("[ui] 13 msgbox ...") and what it recorded.
struct UiRecord {
    int sequence = 0;
    std::string kind;     // "msgbox", "open", "close", "error", ...
    std::wstring text;    // the message box text, the dialog caption, ...
    std::wstring detail;  // buttons, answer and where it came from
};

// Records are printed through the sink (the host prints them to its log) and kept for tests.
void setTranscriptSink(std::function<void(const std::string& line)> sink);
const std::vector<UiRecord>& transcript();
void clearTranscript();
void record(UiRecord record);

// A UI event that reached the host's command loop with no window waiting for it: "@expect" is
// checked against the transcript, "@wait" advances the virtual clock; any other event has no
// target. Returns false with a message when the event fails (no target, expectation not met).
bool handleTopLevelEvent(const ScriptItem& event, std::wstring& error);

}  // namespace win::ui
