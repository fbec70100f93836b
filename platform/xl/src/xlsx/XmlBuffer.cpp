/*
 * Builds XML as UTF-8 bytes in one growing block of memory. Text is escaped character by
 * character, with different rules for element text and for attributes, and characters that XML
 * cannot hold become "_xHHHH_" codes. Writers reserve the most they could need, store through a
 * bare pointer and set the size afterwards.
 */
#include "XmlBuffer.h"

#include <cstdint>
#include <cstring>

namespace xl {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

bool isHex(wchar_t c) { return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'F') || (c >= L'a' && c <= L'f'); }

// "_x0041_" in a text: a reader would take it for the escaped letter.
bool looksEscaped(std::wstring_view s, std::size_t at) {
    // The bound covers the closing underscore, the seventh character.
    return at + 6 < s.size() && s[at + 1] == L'x' && isHex(s[at + 2]) && isHex(s[at + 3]) && isHex(s[at + 4]) &&
           isHex(s[at + 5]) && s[at + 6] == L'_';
}

// Writes exactly four digits, highest first, so `code` must not exceed 0xFFFF.
char* escapeCode(char* p, std::uint32_t code) {
    *p++ = '_';
    *p++ = 'x';
    for (int shift = 12; shift >= 0; shift -= 4) *p++ = kHex[(code >> shift) & 0xF];
    *p++ = '_';
    return p;
}

char* copy(char* p, std::string_view s) { return p + s.copy(p, s.size()); }

}  // namespace

// Doubles until `n` more bytes fit: with 4000 of 4096 used, 7000 more lead to 16384.
void XmlBuffer::grow(std::size_t n) {
    std::size_t capacity = capacity_ < 4096 ? 4096 : capacity_;
    while (capacity - size_ < n) capacity *= 2;
    std::unique_ptr<char[]> data(new char[capacity]);  // left unset: only written bytes are read
    if (size_ > 0) std::memcpy(data.get(), data_.get(), size_);
    data_ = std::move(data);
    capacity_ = capacity;
}

void XmlBuffer::escaped(std::wstring_view s, bool attribute) {
    char* p = room(s.size() * 7);  // "_xHHHH_" is the longest form of one character
    for (std::size_t i = 0; i < s.size(); ++i) {
        auto c = std::uint32_t(s[i]);
        if (c < 0x80) {
            if (c >= 0x20 && c != '&' && c != '<' && c != '>' && c != '"' && c != '_') {
                *p++ = char(c);
            } else if (c == '&') {
                p = copy(p, "&amp;");
            } else if (c == '<') {
                p = copy(p, "&lt;");
            } else if (c == '>') {
                p = copy(p, "&gt;");
            } else if (c == '"') {
                p = attribute ? copy(p, "&quot;") : (*p++ = '"', p);
            } else if (c == '_') {
                // Escaping the underscore alone is enough: "_x0041_" becomes "_x005F_x0041_",
                // which reads back as the original text.
                p = !attribute && looksEscaped(s, i) ? escapeCode(p, '_') : (*p++ = '_', p);
            } else if (c == '\r') {
                p = copy(p, "&#13;");  // a bare one would be read as a line feed
            } else if (c == '\t' || c == '\n') {
                // A reader turns a bare tab or line feed in an attribute into a space.
                p = !attribute ? (*p++ = char(c), p) : copy(p, c == '\t' ? "&#9;" : "&#10;");
            } else {
                p = escapeCode(p, c);  // no XML 1.0 text can hold it
            }
            continue;
        }
        // UTF-8 has no form for surrogates or for values past the end of Unicode; the replacement
        // character stands in.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
        if (c == 0xFFFE || c == 0xFFFF) {
            p = escapeCode(p, c);
        } else if (c < 0x800) {
            *p++ = char(0xC0 | (c >> 6));
            *p++ = char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *p++ = char(0xE0 | (c >> 12));
            *p++ = char(0x80 | ((c >> 6) & 0x3F));
            *p++ = char(0x80 | (c & 0x3F));
        } else {
            *p++ = char(0xF0 | (c >> 18));
            *p++ = char(0x80 | ((c >> 12) & 0x3F));
            *p++ = char(0x80 | ((c >> 6) & 0x3F));
            *p++ = char(0x80 | (c & 0x3F));
        }
    }
    size_ = std::size_t(p - data_.get());
}

// Red sits in the lowest byte and is written first: 0x0000FF gives "FF0000".
void XmlBuffer::rgb(std::uint32_t bgr) {
    char* p = room(6);
    for (int shift = 0; shift < 24; shift += 8) {
        *p++ = kHex[(bgr >> (shift + 4)) & 0xF];
        *p++ = kHex[(bgr >> shift) & 0xF];
    }
    size_ += 6;
}

// The empty test must come first, as an empty text has no front or back to look at.
bool hasOuterSpace(std::wstring_view s) {
    auto space = [](wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r'; };
    return !s.empty() && (space(s.front()) || space(s.back()));
}

}  // namespace xl
