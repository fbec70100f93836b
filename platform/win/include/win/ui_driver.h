// The run's single input queue and the UI driver's entry points.
//
// Everything a user would type or click comes from one queue: the host fills it from the command
// script, a test fills it directly. The host's command loop takes command names from it, prompts
// take their answers, and every blocking UI point (message box, modal dialog, file dialog, menu)
// looks at the front of the queue for a UI event meant for it.
//
// Script text: ";" starts a comment that runs to the end of the line (not inside double quotes).
// A line whose first non-blank character is "@" followed by a letter is one UI event
// ("@answer Yes"); "@1,0" and "@2<90" are relative points, ordinary tokens. Other lines are
// split at blanks into tokens, each one answer as if typed and ended with Enter; a token in double
// quotes keeps its blanks (the quotes are removed). "<Enter>" (or "") is an empty answer, "<Esc>"
// cancels, "<Break>" interrupts a running operation. Blank lines carry nothing.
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
    void pushBack(ScriptItem item);
    // Puts items before the front, in their order (input a command sends ahead of the script).
    void pushFront(std::vector<ScriptItem> items);
    // Takes every remaining item out as it is; nothing counts as cancelled input.
    std::vector<ScriptItem> takeAll();
    void clear();

    bool empty() const;
    const ScriptItem* peek() const;
    std::optional<ScriptItem> take();
    // For prompts that accept blanks: the remaining tokens of the front item's script line,
    // joined with single blanks, as one token. Behaves like take() for items of line 0.
    std::optional<ScriptItem> takeRestOfLine();

    // How often input was cancelled: an "<Esc>" or "<Break>" token taken, or a take() from an empty queue (the
    // script ended while something waited for input). The command loop compares it before and
    // after a command to tell a cancelled command from one that ended.
    int cancelCount() const { return cancels_; }

private:
    std::vector<ScriptItem> items_;
    std::size_t front_ = 0;
    int cancels_ = 0;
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

// ---- Message boxes, UI errors and the virtual clock -----------------------------------------

#include <cstdint>

namespace win::ui {

// A message box as the driver sees it (winuser.h: MessageBoxW, MessageBoxIndirectW).
//
// Who answers, in this order:
//  1. the reactive handler, when a test has set one: it may return the id of a button;
//  2. the front item of the input queue, when it is the event "answer <Button>" (Button: Yes, No,
//     OK, Cancel, Retry, Help, Abort, Ignore, TryAgain, Continue; any letter case);
//  3. nobody: the default button (MB_DEFBUTTONn when the box has that many buttons, else the
//     first); an unanswered Retry or Try Again becomes Cancel (Abort when the box has no Cancel),
//     so that "try again" loops end; an unanswered Help default becomes the first button.
// An answer that names no button of the box is consumed and reported as a UI error (see
// reportError): the box then takes its default as if unanswered. Help calls the box's help
// callback and the box asks again; more than kMaxHelpPresses presses are a UI error.
//
// The box leaves one transcript record of kind "msgbox": its text, and as detail the buttons, the
// default, the answers and where they came from, the caption and the style:
//   [Yes No Cancel] default Yes -> No (script 41), caption "Kavrax", style 0x23
//   [OK] default OK -> OK (unanswered), caption "Error", style 0x0
//   [Yes No Help] default Yes -> Help (queue), Yes (handler), caption "HOLDRAK AEC", style 0x4024
struct MessageBoxInfo {
    std::wstring text;
    std::wstring caption;
    unsigned style = 0;
    std::vector<int> buttons;      // ids in the order shown (IDHELP last)
    int defaultButton = 0;         // the box's default button, before the unanswered rules
    std::uintptr_t contextHelpId = 0;
    int helpPresses = 0;           // Help pressed so far on this box
};

inline constexpr int kMaxHelpPresses = 100;

// Returns the id of the button to press, or std::nullopt to leave the box to the queue.
using MessageBoxHandler = std::function<std::optional<int>(const MessageBoxInfo&)>;
// Sets the reactive handler; an empty function removes it.
void setMessageBoxHandler(MessageBoxHandler handler);

// The button names used in scripts and transcripts ("Yes", "OK", "TryAgain", ...); an empty text
// for an id that is no button. buttonFromName gives 0 for an unknown name.
std::wstring buttonName(int id);
int buttonFromName(std::wstring_view name);

// A UI event that cannot be served (an answer that fits no button, ...): recorded as a transcript
// record of kind "error" with the message. In a strict run it also fails the run: the first
// failure's message is kept until clearRunFailure, and the host (or test) checks runFailed()
// after each item it hands out and stops the script. The UI code itself goes on with its
// unanswered behaviour, so a failed run still ends cleanly.
void reportError(std::wstring message);
bool runFailed();
const std::wstring& runFailure();
void clearRunFailure();

// The run's virtual clock, in milliseconds from the start of the run. Nothing sleeps: "@wait",
// and later Sleep and timers, move it forward.
std::uint64_t clockMilliseconds();
void advanceClock(std::uint64_t milliseconds);
void resetClock();

// handleTopLevelEvent (above) serves:
//   "expect <kind> \"<pattern>\"": the last transcript record of that kind must match the
//       pattern. The pattern covers the record's whole text; "*" stands for any run of characters
//       (also none, also line ends), every other character for itself, case included. So
//       "*Office*" tests for a part of the text. Fails when no record of the kind exists.
//   "wait <ms>": advances the virtual clock by a whole number of milliseconds.
//   "answer ...": fails with "no message box is waiting".
// Anything else fails as an event without a target. Keywords are matched in any letter case.
// A failed event is not recorded here: the caller reports the message (reportError) once.

// Higher layers serve more events: the window library registers "dialog", "menu", ... A handler
// gets the whole event and returns false with a message when the event fails. handleTopLevelEvent
// asks the handler of the event's first word (any letter case) before its own verbs. An empty
// function removes the handler.
using EventHandler = std::function<bool(const ScriptItem& event, std::wstring& error)>;

// Takes the front item of the queue when it is the event `verb` (first word, any letter case) and
// returns it; leaves the queue alone otherwise. `rest` receives the text after the verb, trimmed.
std::optional<ScriptItem> takeEvent(std::wstring_view verb, std::wstring* rest = nullptr);
void setEventHandler(std::wstring verb, EventHandler handler);

// Called by a prompt just before it takes a typed answer from the queue, so that an open
// modeless window can store what was typed into it (keep-focus query, then the focus moves to
// the drawing) before the answer is used. Set by the window library; empty by default.
void setBeforeAnswerHook(std::function<void()> hook);
void beforeAnswer();

}  // namespace win::ui
