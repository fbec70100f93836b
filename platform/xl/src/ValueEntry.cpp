/*
 * Sorts what a user types into an empty, text, formula, Boolean or number entry. typedEntryView
 * tests for these in a fixed order and returns views into the typed characters, so its result must
 * not outlive them. typedEntry runs the same tests and hands the result on field by field as an
 * `Entry`.
 */
#include "xl/ValueEntry.h"

#include <cstdlib>
#include <cwctype>

#include "win/text.h"

namespace xl {

namespace {

std::wstring_view trimmed(std::wstring_view s) {
    while (!s.empty() && std::iswspace(s.front())) s.remove_prefix(1);
    while (!s.empty() && std::iswspace(s.back())) s.remove_suffix(1);
    return s;
}

bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// A number in the plain form [sign] digits [. digits] [e [sign] digits]; nothing else.
bool plainNumber(std::wstring_view s, double& out) {
    size_t i = 0, n = s.size();
    if (i < n && (s[i] == L'+' || s[i] == L'-')) ++i;
    size_t digits = 0;
    while (i < n && isDigit(s[i])) ++i, ++digits;
    if (i < n && s[i] == L'.') {
        ++i;
        while (i < n && isDigit(s[i])) ++i, ++digits;
    }
    // Digits on either side of the point are enough, so "5." and ".5" pass while "." and "+" do
    // not.
    if (digits == 0) return false;
    if (i < n && (s[i] == L'e' || s[i] == L'E')) {
        ++i;
        if (i < n && (s[i] == L'+' || s[i] == L'-')) ++i;
        size_t exp = 0;
        while (i < n && isDigit(s[i])) ++i, ++exp;
        if (exp == 0) return false;
    }
    if (i != n) return false;
    // Only ASCII characters passed the checks above.
    char small[64];
    std::string large;
    char* narrow = small;
    // 63 characters and the closing null still fit `small`; longer input goes to the string.
    if (n >= sizeof small) {
        large.resize(n);
        narrow = large.data();
    }
    for (size_t k = 0; k < n; ++k) narrow[k] = char(s[k]);
    narrow[n] = 0;
    out = std::strtod(narrow, nullptr);
    return true;
}

}  // namespace

EntryView typedEntryView(std::wstring_view typed) {
    EntryView e;
    if (typed.empty()) return e;
    // The apostrophe and the equals sign are looked for before trimming, so " =A1" with a leading
    // space ends up as text.
    if (typed.front() == L'\'') {
        e.kind = Entry::Kind::Text;
        e.text = typed.substr(1);
        e.quotePrefix = true;
        return e;
    }
    if (typed.front() == L'=') {
        e.kind = Entry::Kind::Formula;
        e.text = typed;
        return e;
    }
    std::wstring_view t = trimmed(typed);
    // Only a T or an F (any case) can begin TRUE or FALSE.
    const bool logical = !t.empty() && (t.front() == L'T' || t.front() == L't' || t.front() == L'F' || t.front() == L'f');
    if (logical && (win::equalNoCase(t, L"TRUE") || win::equalNoCase(t, L"FALSE"))) {
        e.kind = Entry::Kind::Boolean;
        e.boolean = win::equalNoCase(t, L"TRUE");
        return e;
    }
    // "50%" becomes 0.5 with `percent` set. "50 %" stays text, because the space left before the
    // sign is no digit.
    bool percent = !t.empty() && t.back() == L'%';
    if (percent) t.remove_suffix(1);
    if (double number; plainNumber(t, number)) {
        e.kind = Entry::Kind::Number;
        e.number = percent ? number / 100 : number;
        e.percent = percent;
        return e;
    }
    // Text keeps its outer spaces: the untrimmed input is taken, also when it is nothing but
    // spaces.
    e.kind = Entry::Kind::Text;
    e.text = typed;
    return e;
}

Entry typedEntry(std::wstring_view typed) {
    EntryView v = typedEntryView(typed);
    Entry e;
    e.kind = v.kind;
    e.number = v.number;
    e.boolean = v.boolean;
    e.text = v.text;
    e.quotePrefix = v.quotePrefix;
    e.percent = v.percent;
    return e;
}

}  // namespace xl
