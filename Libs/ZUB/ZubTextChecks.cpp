/*
 * Judges and edits short wide texts, mostly in place, and asks a yes/no question on the console.
 * The number checks share checkNumber, which lets swscanf do the parsing and counts the items it
 * reads. The trimming helpers shorten the caller's buffer and need no extra room, while
 * AppendLineFeed and CapitalizeCopy rely on the caller to provide enough. Nothing is kept between
 * calls.
 */
#include "ZubTextChecks.h"

#include <cwchar>
#include <cwctype>
#include <string>

namespace {

// Whether the text is one number of the pattern's kind and nothing else ("%d %c" must read
// exactly one item, "%d " one).
template <class Number>
int checkNumber(const ACHAR* text, Number* value, int allowEmpty, const wchar_t* withRest, const wchar_t* alone) {
    if (text == nullptr) return 0;
    if (allowEmpty && CheckEmpty(text)) {
        *value = 0;
        return 1;
    }
    wchar_t rest = 0;
    // The blank in the pattern skips white space after the number, so a second item is read only
    // when something else follows. "12 " reads one item and passes; "12a" reads two and "abc"
    // none, and both are refused.
    if (std::swscanf(text, withRest, value, &rest) != 1) return 0;
    return std::swscanf(text, alone, value) == 1 ? 1 : 0;
}

void trimEnd(std::wstring& s) {
    while (!s.empty() && s.back() == L' ') s.pop_back();
}

}  // namespace

int CheckEmpty(const ACHAR* text) {
    if (text == nullptr) return 1;
    wchar_t c = 0;
    // The leading blank in the pattern swallows all white space, tabs and line feeds included, so
    // a character is read only when a visible one exists.
    return std::swscanf(text, L" %lc", &c) == 1 ? 0 : 1;
}

int CheckInt(const ACHAR* text, int* value, int allowEmpty) {
    return checkNumber(text, value, allowEmpty, L"%d %lc", L"%d ");
}

int CheckFloat(const ACHAR* text, float* value, int allowEmpty) {
    return checkNumber(text, value, allowEmpty, L"%f %lc", L"%f ");
}

void CutTrailingBlanks(ACHAR* text, int n) {
    if (text == nullptr || n < 1) return;
    // The end is written only when the text reaches that far, so a shorter text's buffer is not
    // touched beyond its terminator. With n = 5, "ab   cd" becomes "ab  " here and "ab" after the
    // loop.
    if (static_cast<int>(std::wcslen(text)) > n - 1) text[n - 1] = 0;
    for (std::size_t length = std::wcslen(text); length > 0 && text[length - 1] == L' '; --length) text[length - 1] = 0;
}

int AskYesNo(const ACHAR* question, ACHAR defaultLetter) {
    std::wprintf(L"%ls J/N <%lc>: ", question != nullptr ? question : L"", static_cast<wint_t>(defaultLetter));
    for (;;) {
        const wint_t c = std::getwchar();
        // Without this exit a closed input would keep the loop running for ever. The default
        // letter decides: N or n gives 0, any other letter 1.
        if (c == WEOF) return (defaultLetter == L'N' || defaultLetter == L'n') ? 0 : 1;
        ACHAR letter = static_cast<ACHAR>(c);
        if (letter == L'\r' || letter == L'\n') letter = defaultLetter;
        if (letter == L'N' || letter == L'n') return 0;
        if (letter == L'J' || letter == L'j') return 1;
    }
}

const ACHAR* StrStrNoCase(const ACHAR* text, const ACHAR* key, const ACHAR** found) {
    if (found != nullptr) *found = nullptr;
    if (text == nullptr || key == nullptr || *key == 0) return nullptr;
    // For the key "ab" in "xAcab" the upper-case search stops at "Ac", which fails; from there on
    // no "A" is left, so the lower-case search finds "ab" at index 3.
    const std::size_t keyLength = std::wcslen(key);
    const wchar_t upper = static_cast<wchar_t>(std::towupper(key[0]));
    const wchar_t lower = static_cast<wchar_t>(std::towlower(key[0]));
    const ACHAR* position = text;
    for (;;) {
        const ACHAR* candidate = std::wcschr(position, upper);
        if (candidate == nullptr) candidate = std::wcschr(position, lower);
        if (candidate == nullptr) return nullptr;
        // A remainder shorter than the key cannot match, and the test keeps the comparison from
        // reading past the terminator.
        if (std::wcslen(candidate) >= keyLength) {
            bool same = true;
            for (std::size_t i = 0; same && i < keyLength; ++i) same = std::towupper(candidate[i]) == std::towupper(key[i]);
            if (same) {
                if (found != nullptr) *found = candidate;
                return candidate;
            }
        }
        position = candidate + 1;
    }
}

void TrimBlanks(ACHAR* text) {
    if (text == nullptr) return;
    std::wstring s(text);
    trimEnd(s);
    // A text of blanks alone is already empty after trimEnd; the search then finds nothing and
    // zero characters are erased. The result is never longer than the input, so copying it back
    // fits.
    s.erase(0, s.find_first_not_of(L' ') == std::wstring::npos ? s.size() : s.find_first_not_of(L' '));
    std::wcscpy(text, s.c_str());
}

void TrimBlanksAndLineFeed(ACHAR* text) {
    if (text == nullptr) return;
    const std::size_t length = std::wcslen(text);
    // The line feed goes first because trimEnd stops at it: in "ab  \n" the blanks before it would
    // otherwise stay.
    if (length > 0 && text[length - 1] == L'\n') text[length - 1] = 0;
    TrimBlanks(text);
}

void RemoveAllBlanks(ACHAR* text) {
    if (text == nullptr) return;
    // The write position never overtakes the read position, so the text can be compacted in its
    // own buffer.
    ACHAR* out = text;
    for (const ACHAR* in = text; *in != 0; ++in)
        if (*in != L' ') *out++ = *in;
    *out = 0;
}

// The buffer must have room for one more character besides the terminator.
void AppendLineFeed(ACHAR* text) {
    if (text != nullptr) std::wcscat(text, L"\n");
}

void CapitalizeCopy(const ACHAR* text, ACHAR* buffer, int n) {
    if (text == nullptr || buffer == nullptr || n < 0) return;
    std::wcsncpy(buffer, text, static_cast<std::size_t>(n));
    // wcsncpy writes no terminator when the text has n characters or more, so it is set here; the
    // buffer therefore needs n + 1 elements. "hELLO" with n = 3 gives "Hel".
    buffer[n] = 0;
    for (ACHAR* c = buffer; *c != 0; ++c)
        *c = static_cast<ACHAR>(c == buffer ? std::towupper(*c) : std::towlower(*c));
}

ACHAR* ReadTextLine(std::FILE* file, ACHAR* buffer, int n) {
    ACHAR* read = std::fgetws(buffer, n, file);
    if (read != nullptr) {
        // The line feed is absent when the line was longer than the buffer or the file ends
        // without one. With n = 4, "abcdef\n" arrives as "abc", "def" and then an empty text.
        const std::size_t length = std::wcslen(buffer);
        if (length > 0 && buffer[length - 1] == L'\n') buffer[length - 1] = 0;
    }
    return read;
}

void CutAtSemicolon(const ACHAR* first, ACHAR* second) {
    if (first == nullptr || second == nullptr) return;
    if (std::wcslen(first) == std::wcslen(second)) {
        *second = 0;
        return;
    }
    // Source and target overlap, which wmemmove allows, and the extra element carries the
    // terminator along: "a;bc" becomes "bc".
    if (const ACHAR* semicolon = std::wcschr(second, L';')) std::wmemmove(second, semicolon + 1, std::wcslen(semicolon + 1) + 1);
}

int HasTab(const ACHAR* text) { return text != nullptr && std::wcschr(text, L'\t') != nullptr ? 1 : 0; }
