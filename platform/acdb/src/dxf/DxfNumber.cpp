#include "dxf/DxfNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace acdbdxf {

namespace {

// Significant digits of a number text made by std::to_chars (sign, point and exponent aside).
int significantDigits(std::string_view text) {
    std::size_t end = text.find_first_of("eE");
    if (end == std::string_view::npos) end = text.size();
    int count = 0;
    bool leading = true;
    for (std::size_t i = 0; i < end; ++i) {
        char c = text[i];
        if (c < '0' || c > '9') continue;
        if (leading && c == '0') continue;
        leading = false;
        ++count;
    }
    return count;
}

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// Integral values (the most coordinates of drawings), formatted from their digits: the same
// text as the general path gives, made without it. Null when the value is not one of them, or
// when the exponent form would be the shorter text.
char* formatIntegral(char* out, double value, int digits) {
    if (value != std::trunc(value) || std::fabs(value) >= 1e15 || (value == 0 && std::signbit(value)))
        return nullptr;
    char buffer[24];
    char* end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int64_t>(value)).ptr;
    const char* first = buffer[0] == '-' ? buffer + 1 : buffer;
    const int count = static_cast<int>(end - first);
    int trailingZeros = 0;
    while (trailingZeros < count - 1 && end[-1 - trailingZeros] == '0') ++trailingZeros;
    const int mantissa = count - trailingZeros;
    // "1e+06" against "1000000": the exponent form has the mantissa digits, a point when there
    // are more than one, and four characters of exponent (below 1e15 it has two digits).
    const int exponentForm = mantissa + (mantissa > 1 ? 1 : 0) + 4;
    if (count > exponentForm || count > digits) return nullptr;
    out = std::copy(static_cast<const char*>(buffer), static_cast<const char*>(end), out);
    *out++ = '.';
    *out++ = '0';
    return out;
}

// Plain decimals of at most 15 digits ("705.25", "-0.5"), read exactly as the general path
// reads them: both the digits and the power of ten are exact doubles, so one division rounds
// once. Empty when the text is none of them.
std::optional<double> parseShortDecimal(std::string_view text) {
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) ++i;
    std::int64_t mantissa = 0;
    int count = 0, fraction = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            if (++count > 15) return std::nullopt;
            mantissa = mantissa * 10 + (c - '0');
            if (point) ++fraction;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (count == 0) return std::nullopt;
    const double value = static_cast<double>(mantissa) / kPowersOfTen[fraction];
    return negative ? -value : value;
}

}  // namespace

char* formatReal(char* out, double value, int digits) {
    if (!std::isfinite(value)) {
        std::memcpy(out, "0.0", 3);
        return out + 3;
    }
    if (digits < 1) digits = 1;
    if (digits > 17) digits = 17;
    if (char* end = formatIntegral(out, value, digits)) return end;
    char* end = std::to_chars(out, out + kRealTextSize, value).ptr;
    // A text no longer than the digits allowed cannot hold more significant digits than that.
    if (end - out > digits && significantDigits(std::string_view(out, static_cast<std::size_t>(end - out))) > digits)
        end = std::to_chars(out, out + kRealTextSize, value, std::chars_format::general, digits).ptr;
    bool marked = false;
    for (const char* c = out; c != end && !marked; ++c) marked = *c == '.' || *c == 'e' || *c == 'E' || *c == 'n';
    if (!marked) {
        *end++ = '.';
        *end++ = '0';
    }
    return end;
}

std::string formatReal(double value, int digits) {
    char buffer[kRealTextSize];
    return std::string(buffer, formatReal(buffer, value, digits));
}

std::optional<double> parseReal(std::string_view text) {
    text = trimBlanks(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    if (std::optional<double> value = parseShortDecimal(text)) return value;
    double value = 0.0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<std::int64_t> parseInteger(std::string_view text, std::int64_t minValue,
                                         std::int64_t maxValue) {
    text = trimBlanks(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    if (res.ec != std::errc() || res.ptr != text.data() + text.size()) {
        std::optional<double> real = parseReal(text);
        if (!real || std::floor(*real) != *real || std::fabs(*real) > 9.2e18) return std::nullopt;
        value = static_cast<std::int64_t>(*real);
    }
    if (value < minValue || value > maxValue) return std::nullopt;
    return value;
}

std::optional<std::uint64_t> parseHex64(std::string_view text) {
    text = trimBlanks(text);
    if (text.empty() || text.size() > 16) return std::nullopt;
    std::uint64_t value = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string formatHex64(std::uint64_t value) {
    char buffer[20];
    auto res = std::to_chars(buffer, buffer + sizeof buffer, value, 16);
    std::string text(buffer, res.ptr);
    for (char& c : text)
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

}  // namespace acdbdxf
