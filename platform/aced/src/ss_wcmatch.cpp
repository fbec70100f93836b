// The host's wildcard matching (acutWcMatch), also behind the text tests of selection filters.
#include <cwctype>
#include <string_view>
#include <vector>

#include "acedads.h"
#include "ads_detail.h"
#include "win/text.h"

namespace {

// The case test also admits letters that iswalpha rejects in the current C locale but that have
// distinct upper and lower forms.
bool isLetter(wchar_t c) { return std::iswalpha(static_cast<wint_t>(c)) || win::upperChar(c) != win::lowerChar(c); }
bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Matches one alternative against the whole text. It keeps only a view of the pattern, so the
// characters must outlive the object.
class Pattern {
public:
    Pattern(std::wstring_view pattern, bool ignoreCase) : p_(pattern), ignoreCase_(ignoreCase) {}

    // Plain backtracking over "*": each "*" resumes one character further when the rest fails.
    bool matches(std::wstring_view text) const {
        std::size_t ti = 0, pi = 0;
        // The last "*" seen and the text position it currently reaches; npos means no "*" yet.
        // With "a*c" on "abcc" the star first takes nothing, then "b", then "bc", after which the
        // final "c" ends both text and pattern.
        std::size_t starPi = std::wstring_view::npos, starTi = 0;
        while (ti < text.size()) {
            // Must come before element(), which would compare "*" as an ordinary character. An
            // escaped "*" does not get here, because element() consumes the backquote and the star
            // together.
            if (pi < p_.size() && p_[pi] == L'*') {
                starPi = pi++;
                starTi = ti;
                continue;
            }
            std::size_t length = 0;
            if (pi < p_.size() && element(pi, text[ti], length)) {
                pi += length;
                ++ti;
                continue;
            }
            if (starPi == std::wstring_view::npos) return false;
            // Only the latest "*" needs retrying, since it can absorb whatever an earlier one
            // might have taken.
            pi = starPi + 1;
            ti = ++starTi;
        }
        while (pi < p_.size() && p_[pi] == L'*') ++pi;
        // Anything but stars left in the pattern is a failure: "ab?" does not match "ab".
        return pi == p_.size();
    }

private:
    wchar_t fold(wchar_t c) const { return ignoreCase_ ? win::upperChar(c) : c; }

    // Whether the pattern element at pi matches c; length is the element's length in the pattern.
    bool element(std::size_t pi, wchar_t c, std::size_t& length) const {
        const wchar_t e = p_[pi];
        length = 1;
        switch (e) {
        case L'#': return isDigit(c);
        case L'@': return isLetter(c);
        case L'.': return !isDigit(c) && !isLetter(c);
        case L'?': return true;
        case L'`':
            // The escaped character is compared literally and uses up two pattern positions. A
            // backquote at the very end stands for itself.
            if (pi + 1 < p_.size()) {
                length = 2;
                return fold(p_[pi + 1]) == fold(c);
            }
            return c == L'`';
        case L'[': {
            std::size_t close = 0;
            // A "[" that is never closed is an ordinary character of length 1. For "[abc]" at
            // position 0, close is 4 and the length 5.
            if (bracketEnd(pi, close)) {
                length = close - pi + 1;
                return inBracket(pi + 1, close, c);
            }
            return c == L'[';
        }
        default: return fold(e) == fold(c);
        }
    }

    // The "]" that closes the bracket at open; a "]" right after "[" or "[~" is a member.
    bool bracketEnd(std::size_t open, std::size_t& close) const {
        std::size_t i = open + 1;
        if (i < p_.size() && p_[i] == L'~') ++i;
        if (i < p_.size() && p_[i] == L']') ++i;
        for (; i < p_.size(); ++i) {
            // Steps over the escaped character, so an escaped "]" does not close the bracket.
            if (p_[i] == L'`') {
                ++i;
                continue;
            }
            if (p_[i] == L']') {
                close = i;
                return true;
            }
        }
        return false;
    }

    bool inBracket(std::size_t begin, std::size_t end, wchar_t c) const {
        bool negate = false;
        if (begin < end && p_[begin] == L'~' && end - begin > 1) {
            negate = true;
            ++begin;
        }
        bool found = false;
        const wchar_t fc = fold(c);
        for (std::size_t i = begin; i < end;) {
            wchar_t lo = p_[i];
            if (lo == L'`' && i + 1 < end) lo = p_[++i];
            ++i;
            wchar_t hi = lo;
            // A "-" forms a range only when another member follows it inside the bracket: "[a-c]"
            // is a range, while "[a-]" matches "a" or "-".
            if (i + 1 < end && p_[i] == L'-') {
                hi = p_[i + 1];
                i += 2;
            }
            if (c >= lo && c <= hi) found = true;
            // Both ends are folded along with the character, so "B" falls within "[a-c]" when case
            // is ignored.
            if (ignoreCase_ && fc >= win::upperChar(lo) && fc <= win::upperChar(hi)) found = true;
        }
        return found != negate;
    }

    std::wstring_view p_;
    bool ignoreCase_;
};

// The patterns of a list separated by "," (not inside brackets, not after "`").
std::vector<std::wstring_view> alternatives(std::wstring_view pattern) {
    // The parts are views into pattern and live no longer than it does. "a,[b,c]" gives "a" and
    // "[b,c]"; an empty pattern gives one empty part, which matches only empty text.
    std::vector<std::wstring_view> out;
    std::size_t start = 0;
    bool inBracket = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const wchar_t c = pattern[i];
        if (c == L'`') {
            // Skips the escaped character, so it can neither separate patterns nor open or close a
            // bracket.
            ++i;
        } else if (c == L'[' && !inBracket) {
            inBracket = true;
        } else if (c == L']' && inBracket) {
            inBracket = false;
        } else if (c == L',' && !inBracket) {
            out.push_back(pattern.substr(start, i - start));
            start = i + 1;
        }
    }
    out.push_back(pattern.substr(start));
    return out;
}

}  // namespace

namespace aced::ads {

// One accepting alternative is enough, and a leading "~" reverses only its own alternative. With
// "~a*,ab", "bc" passes by the first and "ab" by the second, while "ac" fails both.
bool wildcardMatch(std::wstring_view text, std::wstring_view pattern, bool ignoreCase) {
    for (std::wstring_view alt : alternatives(pattern)) {
        const bool negate = !alt.empty() && alt.front() == L'~';
        if (negate) alt.remove_prefix(1);
        if (Pattern(alt, ignoreCase).matches(text) != negate) return true;
    }
    return false;
}

}  // namespace aced::ads

int acutWcMatch(const ACHAR* string, const ACHAR* pattern) {
    if (string == nullptr || pattern == nullptr) return RTERROR;
    return aced::ads::wildcardMatch(string, pattern, false) ? RTNORM : RTERROR;
}
