#include "dxf/DxfGroupWriter.h"

#include <charconv>

#include "dxf/DxfNumber.h"
#include "dxf/DxfText.h"

namespace acdbdxf {

namespace {
constexpr std::string_view kLineEnd = "\r\n";
}

void GroupWriter::code(int code) {
    char buffer[16];
    auto res = std::to_chars(buffer, buffer + sizeof buffer, code);
    std::size_t width = static_cast<std::size_t>(res.ptr - buffer);
    if (width < 3) m_out.append(3 - width, ' ');
    m_out.append(buffer, res.ptr);
    m_out += kLineEnd;
}

void GroupWriter::line(std::string_view value) {
    m_out += value;
    m_out += kLineEnd;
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
    appendAscii(value);
    m_out += kLineEnd;
}

void GroupWriter::appendAscii(std::wstring_view value) {
    const std::size_t at = m_out.size();
    m_out.resize(at + value.size());
    char* out = m_out.data() + at;
    for (wchar_t ch : value) *out++ = static_cast<char>(ch < 0x80 ? ch : '?');
}

void GroupWriter::name(int c, std::string_view value) {
    code(c);
    line(value);
}

void GroupWriter::real(int c, double value, int precision) {
    code(c);
    // A precision asked for one value never goes beyond the file's.
    const int digits = precision > 0 && precision < m_precision ? precision : m_precision;
    char buffer[kRealTextSize];
    line(std::string_view(buffer, static_cast<std::size_t>(formatReal(buffer, value, digits) - buffer)));
}

void GroupWriter::integer(int c, std::int64_t value) {
    code(c);
    char buffer[32];
    auto res = std::to_chars(buffer, buffer + sizeof buffer, value);
    line(std::string_view(buffer, static_cast<std::size_t>(res.ptr - buffer)));
}

void GroupWriter::handle(int c, std::uint64_t value) {
    code(c);
    line(formatHex64(value));
}

void GroupWriter::handleText(int c, std::wstring_view value) {
    code(c);
    appendAscii(value);
    m_out += kLineEnd;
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
