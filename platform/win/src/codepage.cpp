/*
 * Converts between Windows-1252 bytes and wide characters. One table covers the 32 bytes that
 * differ from Latin-1: decoding indexes it and encoding searches it. The string forms go through
 * the single-character forms, so the result has as many elements as the input.
 */
#include "win/codepage.h"

#include <array>

namespace win {

namespace {

// Bytes 0x80 to 0x9F; the rest of the code page equals Latin-1.
constexpr std::array<wchar_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

wchar_t fromCp1252(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
    return static_cast<wchar_t>(byte);
}

std::optional<unsigned char> toCp1252(wchar_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
    // The position gives the byte: 0x20AC at index 0 becomes 0x80. Entries such as 0x0081 stand
    // for themselves and survive a round trip, but 0x0080 is not in the table and gives no byte.
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == c) return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

std::wstring fromCp1252(std::string_view bytes) {
    std::wstring out;
    out.reserve(bytes.size());
    for (char b : bytes) out += fromCp1252(static_cast<unsigned char>(b));
    return out;
}

std::string toCp1252(std::wstring_view text, char replacement) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        auto b = toCp1252(c);
        out += b ? static_cast<char>(*b) : replacement;
    }
    return out;
}

}  // namespace win
