// The machinery behind the host's prompts (acedinput.h), for the platform's other prompts
// (entity picks, selection sets, ...) and for the host program: taking one answer from the input
// queue, refusing a bad answer, the acedInitGet restrictions and keywords, the last point.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AcGePoint3d.h"

namespace aced::input {

// One answer as a prompt sees it.
struct Answer {
    enum class Kind {
        Text,    // a typed text (text holds it)
        Empty,   // Enter
        Cancel,  // "<Esc>", "<Break>", the end of the script, or a failed strict run
    };
    Kind kind = Kind::Cancel;
    std::wstring text;
    int line = 0;         // the script line, 0 for input pushed by a test or none at all
    bool quoted = false;  // the token was written in double quotes
};

// Prints the prompt (when not null or empty) and takes one answer from the input queue:
// "@expect" and "@wait" lines in front of it are served (other events are reported as having no
// target and skipped, see acedinput.h), then one token is taken with InputQueue::take() (so a
// cancel counts in cancelCount()), or with takeRestOfLine() when wholeLine. A script line of "@"
// followed by something other than a letter ("@", "@1,0", "@2<90") is not an event but a typed
// relative point: it is the answer, as one text. The answer is echoed
// after the prompt ("*Cancel*" for a cancel) and recorded in the UI transcript as kind "prompt".
[[nodiscard]] Answer take(std::wstring_view prompt, bool wholeLine = false);

// A bad answer: prints "\n" + message on the command line, records a transcript record of kind
// "input" and hands the report to the sink, so that the host can count it as a script error with
// its line. The prompt then asks again.
struct BadAnswer {
    int line = 0;
    std::wstring answer;
    std::wstring message;
};
void refuse(const Answer& answer, std::wstring_view message);
// The host's receiver of bad answers; an empty function removes it.
void setBadAnswerSink(std::function<void(const BadAnswer&)> sink);

// A keyword list of acedInitGet (see there for the syntax and the matching).
class Keywords {
public:
    Keywords() = default;
    explicit Keywords(std::wstring_view list);

    bool empty() const { return local_.empty(); }
    // The keyword to hand back for a typed text, or nothing when it matches none.
    std::optional<std::wstring> match(std::wstring_view typed) const;

private:
    struct Word {
        std::wstring word;    // as written
        std::wstring abbrev;  // what must be typed at least
        std::size_t required = 0;  // a longer typed start must reach this far into the word
    };
    static Word parseWord(std::wstring_view text);
    static bool matches(const Word& w, std::wstring_view typed);
    static std::optional<std::size_t> find(const std::vector<Word>& words, std::wstring_view typed);

    std::vector<Word> local_;
    std::vector<Word> global_;
};

// The acedInitGet settings for the next prompt. take() hands them over and clears them (a prompt
// takes them when it starts, whatever it then answers).
struct Restrictions {
    int flags = 0;
    Keywords keywords;
};
void setRestrictions(int flags, std::wstring_view keywordList);
[[nodiscard]] Restrictions takeRestrictions();

// What acedGetInput gives: set by a prompt that returns RTKWORD.
void setKeywordResult(std::wstring text);
const std::optional<std::wstring>& keywordResult();

// The last point entered (LASTPOINT), in WCS coordinates; the origin at the start.
AcGePoint3d lastPoint();
void setLastPoint(const AcGePoint3d& wcsPoint);

// Clears the restrictions, the keyword result and the last point (a new run, a test).
void reset();

}  // namespace aced::input
