// Numbers of DXF files: reals written in the shortest form that reads back to the same value,
// and lenient parsing of the number lines other programs write.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace acdbdxf {

// The shortest decimal text (at most `significantDigits`, 1-17, digits) that reads back as
// `value`; when none reads back exactly, the value rounded to that many digits. Always with a
// decimal point or an exponent ("1.0", "0.25", "1e+20"), so that readers see a real. Not-a-number
// and infinities are written as 0.0: no reader accepts them.
std::string formatReal(double value, int significantDigits = 16);
// The same text written to `out`, which has room for kRealTextSize characters; returns its end.
constexpr std::size_t kRealTextSize = 40;
char* formatReal(char* out, double value, int significantDigits);

// Parses a real: leading and trailing blanks allowed, a leading '+' allowed, '.' as the decimal
// point whatever the locale. std::nullopt when the text is no number or does not fit a double.
std::optional<double> parseReal(std::string_view text);

// Parses an integer in [minValue, maxValue]; blanks around it allowed. A real with an integral
// value ("1.0") is accepted, as some writers put them into integer groups. std::nullopt when the
// text is no number or out of range.
std::optional<std::int64_t> parseInteger(std::string_view text, std::int64_t minValue,
                                         std::int64_t maxValue);

// Hexadecimal texts (handles, binary chunks).
std::optional<std::uint64_t> parseHex64(std::string_view text);
std::string formatHex64(std::uint64_t value);

// Blanks (spaces, tabs, CR, LF) cut from both ends. Inline: asked for nearly every number read.
inline std::string_view trimBlanks(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace acdbdxf
