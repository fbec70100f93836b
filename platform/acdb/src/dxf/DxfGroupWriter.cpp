/*
 * Builds the text of an ASCII DXF file in memory, two lines per group. The public methods share
 * one pattern: room() reserves space for the longest form the value can take, putCode writes the
 * code line, the value is written straight behind it, and end() moves the end of the text to the
 * last byte used. When the block is too small, grow() starts another, so a group never spans two
 * blocks. appendTo() joins the blocks in order.
 */
#include "dxf/DxfGroupWriter.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "dxf/DxfNumber.h"
#include "dxf/DxfText.h"

namespace acdbdxf {

namespace {

constexpr std::size_t kCodeRoom = 8 + 2;   // the widest code and its line end

// The group code right-aligned in three columns, and its line end.
char* putCode(char* at, int code) {
    // Codes up to 999 are set digit by digit: 0 becomes two blanks and "0", 40 becomes a blank and
    // "40", 370 fills the columns.
    if (code >= 0 && code < 1000) {
        at[0] = code >= 100 ? static_cast<char>('0' + code / 100) : ' ';
        at[1] = code >= 10 ? static_cast<char>('0' + code / 10 % 10) : ' ';
        at[2] = static_cast<char>('0' + code % 10);
        at += 3;
    } else {
        // Eight characters hold any 16-bit code; the longest, -32768, takes six.
        char digits[8];
        const char* stop = std::to_chars(digits, digits + sizeof digits, code).ptr;
        const std::size_t width = static_cast<std::size_t>(stop - digits);
        for (std::size_t i = width; i < 3; ++i) *at++ = ' ';
        at = std::copy(static_cast<const char*>(digits), stop, at);
    }
    *at++ = '\r';
    *at++ = '\n';
    return at;
}

char* putLineEnd(char* at) {
    *at++ = '\r';
    *at++ = '\n';
    return at;
}

// A caret is excluded because it begins an escape in the file and has to be escaped itself;
// control characters would break the line structure.
bool isPlainAscii(std::wstring_view value) {
    for (wchar_t ch : value)
        if (ch < 0x20 || ch >= 0x80 || ch == L'^') return false;
    return true;
}

}  // namespace

void GroupWriter::grow(std::size_t n) {
    // Blocks of 64 KiB doubling to 4 MiB: small files stay small, large ones take few blocks.
    constexpr std::size_t kFirst = 64 * 1024, kLargest = 4 * 1024 * 1024;
    std::size_t size = kFirst;
    if (!m_blocks.empty()) {
        Block& last = m_blocks.back();
        // Must be noted before m_at moves to the new block, since size() and appendTo() rely on it
        // for all blocks but the last. The unused rest of the old block is left out of the text.
        last.used = static_cast<std::size_t>(m_at - last.bytes.get());
        size = std::min(kLargest, 2 * static_cast<std::size_t>(m_stop - last.bytes.get()));
    }
    // A single value larger than the planned block, such as a long binary chunk, gets a block of
    // just its size.
    size = std::max(size, n);
    m_blocks.push_back(Block{std::make_unique_for_overwrite<char[]>(size), 0});
    m_at = m_blocks.back().bytes.get();
    m_stop = m_at + size;
}

std::size_t GroupWriter::size() const {
    std::size_t total = 0;
    for (std::size_t i = 0; i + 1 < m_blocks.size(); ++i) total += m_blocks[i].used;
    if (!m_blocks.empty()) total += static_cast<std::size_t>(m_at - m_blocks.back().bytes.get());
    return total;
}

void GroupWriter::appendTo(std::string& text) const {
    for (std::size_t i = 0; i < m_blocks.size(); ++i) {
        const char* begin = m_blocks[i].bytes.get();
        // The last block's `used` is still 0 while it is being filled, so its length comes from
        // m_at.
        text.append(begin, i + 1 < m_blocks.size() ? m_blocks[i].used : static_cast<std::size_t>(m_at - begin));
    }
}

// The value is copied unchanged, so it must not contain a line break: the reader would take what
// follows for the next group code.
void GroupWriter::line(int code, std::string_view value) {
    char* at = putCode(room(kCodeRoom + value.size() + 2), code);
    std::memcpy(at, value.data(), value.size());
    end(putLineEnd(at + value.size()));
}

void GroupWriter::text(int c, std::wstring_view value) {
    // Printable ASCII without carets, the most texts, needs neither escapes nor encoding.
    if (isPlainAscii(value)) asciiLine(c, value);
    else line(c, encodeUtf8Value(value));
}

// Each character becomes one byte, so the number of characters is the exact room needed.
void GroupWriter::asciiLine(int code, std::wstring_view value) {
    char* at = putCode(room(kCodeRoom + value.size() + 2), code);
    for (wchar_t ch : value) *at++ = static_cast<char>(ch < 0x80 ? ch : '?');
    end(putLineEnd(at));
}

void GroupWriter::name(int c, std::string_view value) { line(c, value); }

void GroupWriter::real(int c, double value, int precision) {
    // A precision asked for one value never goes beyond the file's.
    const int digits = precision > 0 && precision < m_precision ? precision : m_precision;
    char* at = putCode(room(kCodeRoom + kRealTextSize + 2), c);
    end(putLineEnd(formatReal(at, value, digits)));
}

void GroupWriter::integer(int c, std::int64_t value) {
    // The longest 64-bit value, -9223372036854775808, has 20 characters, so the conversion cannot
    // run out of room.
    char* at = putCode(room(kCodeRoom + 20 + 2), c);
    end(putLineEnd(std::to_chars(at, at + 20, value).ptr));
}

void GroupWriter::handle(int c, std::uint64_t value) {
    // 64 bits are at most 16 hex digits. std::to_chars writes them in lower case, so the letters
    // are raised afterwards in place.
    char* at = putCode(room(kCodeRoom + 16 + 2), c);
    char* stop = std::to_chars(at, at + 16, value, 16).ptr;
    for (; at != stop; ++at)
        if (*at >= 'a' && *at <= 'f') *at = static_cast<char>(*at - 'a' + 'A');
    end(putLineEnd(stop));
}

void GroupWriter::handleText(int c, std::wstring_view value) { asciiLine(c, value); }

// Two digits per byte, the high half first: 0x1F is written as "1F". With size 0 the value line is
// empty.
void GroupWriter::binary(int c, const unsigned char* bytes, std::size_t size) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    char* at = putCode(room(kCodeRoom + size * 2 + 2), c);
    for (std::size_t i = 0; i < size; ++i) {
        *at++ = kHex[bytes[i] >> 4];
        *at++ = kHex[bytes[i] & 0x0F];
    }
    end(putLineEnd(at));
}

}  // namespace acdbdxf
