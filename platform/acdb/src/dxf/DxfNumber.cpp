#include "dxf/DxfNumber.h"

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

}  // namespace

std::string_view trimBlanks(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

char* formatReal(char* out, double value, int digits) {
    if (!std::isfinite(value)) {
        std::memcpy(out, "0.0", 3);
        return out + 3;
    }
    if (digits < 1) digits = 1;
    if (digits > 17) digits = 17;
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
