/*
 * Reads numbers out of wide text and writes them back through from_chars and to_chars, which
 * ignore the C locale. scanNumber measures the longest number at a position and converts just that
 * stretch, so callers can go on with a unit suffix behind it; parseNumber builds on it and insists
 * that nothing is left over. The formatters report failure as an empty string and share one
 * clean-up step for negative zero.
 */
#include "geom_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace aced::detail {

namespace {

bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

std::size_t digitsFrom(std::wstring_view text, std::size_t pos) {
    std::size_t end = pos;
    while (end < text.size() && isDigit(text[end])) ++end;
    return end - pos;
}

std::wstring widen(const char* begin, const char* end) { return std::wstring(begin, end); }

// A minus sign in front of a text that shows only zeros is dropped ("-0.0000" -> "0.0000").
std::wstring withoutNegativeZero(std::wstring text) {
    if (text.empty() || text.front() != L'-') return text;
    // The exponent is left out of the test, since its sign and digits say nothing about the
    // mantissa: "-0.00E+00" becomes "0.00E+00". Without an exponent the whole text is tested.
    const std::size_t mantissaEnd = std::min(text.find_first_of(L"Ee"), text.size());
    const bool allZero = std::all_of(text.begin() + 1, text.begin() + mantissaEnd,
                                     [](wchar_t c) { return c == L'0' || c == L'.'; });
    if (allZero) text.erase(0, 1);
    return text;
}

}  // namespace

std::optional<double> scanNumber(std::wstring_view text, std::size_t& pos) {
    std::size_t i = pos;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) ++i;
    const std::size_t intDigits = digitsFrom(text, i);
    i += intDigits;
    std::size_t fracDigits = 0;
    if (i < text.size() && text[i] == L'.') {
        fracDigits = digitsFrom(text, i + 1);
        // A point needs a digit on at least one side: "5." and ".5" are taken whole, a lone "." is
        // not a number.
        if (intDigits > 0 || fracDigits > 0) i += 1 + fracDigits;
    }
    if (intDigits == 0 && fracDigits == 0) return std::nullopt;
    if (i < text.size() && (text[i] == L'e' || text[i] == L'E')) {
        std::size_t e = i + 1;
        if (e < text.size() && (text[e] == L'+' || text[e] == L'-')) ++e;
        const std::size_t expDigits = digitsFrom(text, e);
        // An "e" without digits behind it is not part of the number: "2e" gives 2 and leaves pos
        // at the "e".
        if (expDigits > 0) i = e + expDigits;
    }
    // The characters are all ASCII: narrow them for from_chars, which ignores the C locale.
    std::string narrow;
    narrow.reserve(i - pos);
    for (std::size_t k = pos; k < i; ++k) narrow.push_back(static_cast<char>(text[k]));
    const char* first = narrow.data();
    if (*first == '+') ++first;  // from_chars takes no plus sign
    double value = 0.0;
    auto [ptr, ec] = std::from_chars(first, narrow.data() + narrow.size(), value);
    // A value too large for a double, such as "1e999", counts as no number, and pos has not moved
    // yet.
    if (ec == std::errc::result_out_of_range) return std::nullopt;
    if (ec != std::errc() || ptr != narrow.data() + narrow.size()) return std::nullopt;
    pos = i;
    return value;
}

std::optional<double> parseNumber(std::wstring_view text) {
    text = trimBlanks(text);
    std::size_t pos = 0;
    auto value = scanNumber(text, pos);
    if (!value || pos != text.size()) return std::nullopt;
    return value;
}

std::wstring formatFixed(double value, int prec) {
    // The largest double has 309 digits before the point, so with a sign, the point and 16
    // decimals 327 characters are enough. A precision that overflows the buffer gives an empty
    // string.
    char buffer[400];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, prec);
    if (ec != std::errc()) return L"";
    return withoutNegativeZero(widen(buffer, ptr));
}

std::wstring formatScientific(double value, int prec) {
    char buffer[64];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, prec);
    if (ec != std::errc()) return L"";
    std::wstring text = widen(buffer, ptr);
    std::replace(text.begin(), text.end(), L'e', L'E');
    return withoutNegativeZero(std::move(text));
}

// The result is a view into the caller's characters and must not outlive them; text of blanks
// alone comes back empty.
std::wstring_view trimBlanks(std::wstring_view text) {
    while (!text.empty() && (text.front() == L' ' || text.front() == L'\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == L' ' || text.back() == L'\t')) text.remove_suffix(1);
    return text;
}

}  // namespace aced::detail
