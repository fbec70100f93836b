/*
 * Turns a script's bytes into wide text, choosing UTF-16 or UTF-8 by the byte order mark and
 * taking UTF-8 when there is none. Both decoders refuse malformed input with an error and, unlike
 * fromUtf8(), never substitute a character, so a wrongly saved script is not run with altered
 * text. They count line feeds as they go, so that a bad character can be reported by its line.
 */
#include "win/script_text.h"

#include <cstdint>

namespace win {

namespace {

bool isSurrogate(std::uint32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

std::string atLine(int line, const std::string& why) { return "line " + std::to_string(line) + ": " + why; }

std::optional<std::wstring> fromUtf16(std::string_view bytes, bool bigEndian, std::string& error) {
    if (bytes.size() % 2 != 0) {
        error = "the UTF-16 text ends in half a character";
        return std::nullopt;
    }
    std::wstring out;
    out.reserve(bytes.size() / 2);
    int line = 1;
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        auto unit = [&](std::size_t at) {
            const auto a = std::uint32_t(static_cast<unsigned char>(bytes[at]));
            const auto b = std::uint32_t(static_cast<unsigned char>(bytes[at + 1]));
            return bigEndian ? (a << 8) | b : (b << 8) | a;
        };
        std::uint32_t c = unit(i);
        // i + 3 must be inside the text so that the second unit can be read whole.
        if (c >= 0xD800 && c <= 0xDBFF && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF) {
            // Each half carries 10 bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            i += 2;
        } else if (isSurrogate(c)) {
            error = atLine(line, "a UTF-16 surrogate without its pair");
            return std::nullopt;
        }
        if (c == L'\n') ++line;
        out += wchar_t(c);
    }
    return out;
}

std::optional<std::wstring> fromStrictUtf8(std::string_view bytes, std::string& error) {
    std::wstring out;
    out.reserve(bytes.size());
    int line = 1;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        // The lead byte's high bits give the length; 0 marks a byte that cannot start a character,
        // such as a lone 0x80.
        std::size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
        std::uint32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        bool valid = length != 0 && i + length <= bytes.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // The smallest code point each length may hold, indexed by length. It refuses overlong
        // forms: C0 80 decodes to 0, below 0x80.
        static constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (!valid || c < kLeast[length] || c > 0x10FFFF || isSurrogate(c)) {
            error = atLine(line, "not UTF-8 text (save the script as UTF-8 or UTF-16)");
            return std::nullopt;
        }
        if (c == '\n') ++line;
        out += wchar_t(c);
        i += length;
    }
    return out;
}

}  // namespace

std::optional<std::wstring> decodeScriptText(std::string_view bytes, std::string& error) {
    // The mark is cut off before decoding, so it never becomes a character of the script.
    if (bytes.substr(0, 2) == "\xFF\xFE") return fromUtf16(bytes.substr(2), false, error);
    if (bytes.substr(0, 2) == "\xFE\xFF") return fromUtf16(bytes.substr(2), true, error);
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    return fromStrictUtf8(bytes, error);
}

}  // namespace win
