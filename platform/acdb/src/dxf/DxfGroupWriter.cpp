#include "dxf/DxfGroupWriter.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "dxf/DxfNumber.h"
#include "dxf/DxfText.h"

namespace acdbdxf {

char* GroupWriter::room(std::size_t n) {
    if (m_used + n > m_out.size()) m_out.resize(std::max(m_out.size() * 2, m_used + n + 4096));
    return m_out.data() + m_used;
}

std::string GroupWriter::take() {
    m_out.resize(m_used);
    m_used = 0;
    return std::move(m_out);
}

void GroupWriter::code(int code) {
    // Right-aligned in three columns.
    char* at = room(16);
    if (code >= 0 && code < 1000) {
        at[0] = code >= 100 ? static_cast<char>('0' + code / 100) : ' ';
        at[1] = code >= 10 ? static_cast<char>('0' + code / 10 % 10) : ' ';
        at[2] = static_cast<char>('0' + code % 10);
        at += 3;
    } else {
        char digits[8];
        const char* stop = std::to_chars(digits, digits + sizeof digits, code).ptr;
        const std::size_t width = static_cast<std::size_t>(stop - digits);
        for (std::size_t i = width; i < 3; ++i) *at++ = ' ';
        at = std::copy(static_cast<const char*>(digits), stop, at);
    }
    *at++ = '\r';
    *at++ = '\n';
    end(at);
}

void GroupWriter::line(std::string_view value) {
    char* at = room(value.size() + 2);
    std::memcpy(at, value.data(), value.size());
    at += value.size();
    *at++ = '\r';
    *at++ = '\n';
    end(at);
}

void GroupWriter::text(int c, std::wstring_view value) {
    code(c);
    // Printable ASCII without carets, the most texts, needs neither escapes nor encoding.
    for (wchar_t ch : value) {
        if (ch < 0x20 || ch >= 0x80 || ch == L'^') {
            line(encodeUtf8Value(value));
            return;
        }
    }
    asciiLine(value);
}

void GroupWriter::asciiLine(std::wstring_view value) {
    char* at = room(value.size() + 2);
    for (wchar_t ch : value) *at++ = static_cast<char>(ch < 0x80 ? ch : '?');
    *at++ = '\r';
    *at++ = '\n';
    end(at);
}

void GroupWriter::name(int c, std::string_view value) {
    code(c);
    line(value);
}

void GroupWriter::real(int c, double value, int precision) {
    code(c);
    // A precision asked for one value never goes beyond the file's.
    const int digits = precision > 0 && precision < m_precision ? precision : m_precision;
    char* at = formatReal(room(kRealTextSize + 2), value, digits);
    *at++ = '\r';
    *at++ = '\n';
    end(at);
}

void GroupWriter::integer(int c, std::int64_t value) {
    code(c);
    char* at = room(20 + 2);
    at = std::to_chars(at, at + 20, value).ptr;
    *at++ = '\r';
    *at++ = '\n';
    end(at);
}

void GroupWriter::handle(int c, std::uint64_t value) {
    code(c);
    char* at = room(16 + 2);
    char* stop = std::to_chars(at, at + 16, value, 16).ptr;
    for (; at != stop; ++at)
        if (*at >= 'a' && *at <= 'f') *at = static_cast<char>(*at - 'a' + 'A');
    *at++ = '\r';
    *at++ = '\n';
    end(at);
}

void GroupWriter::handleText(int c, std::wstring_view value) {
    code(c);
    asciiLine(value);
}

void GroupWriter::binary(int c, const unsigned char* bytes, std::size_t size) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    code(c);
    std::string hex;
    hex.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        hex.push_back(kHex[bytes[i] >> 4]);
        hex.push_back(kHex[bytes[i] & 0x0F]);
    }
    line(hex);
}

}  // namespace acdbdxf
