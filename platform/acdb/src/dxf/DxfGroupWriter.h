// Writes the group stream of an ASCII DXF file: the group code right-aligned in three columns,
// the value on the next line, every line ending in CR LF (the line end of the host's own DXF
// files, which every reader accepts). Texts are UTF-8 with caret escapes (DxfText.h); reals in
// the shortest form that reads back to the same value (DxfNumber.h); handles in upper-case hex;
// binary chunks as hex pairs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace acdbdxf {

class GroupWriter {
public:
    explicit GroupWriter(int precision = 16) : m_precision(precision) {}

    void text(int code, std::wstring_view value);
    // An ASCII text as it stands (section and type names).
    void name(int code, std::string_view value);
    void real(int code, double value, int precision = -1);
    void integer(int code, std::int64_t value);
    void handle(int code, std::uint64_t value);
    // A handle text kept as read (for example an empty one).
    void handleText(int code, std::wstring_view value);
    void binary(int code, const unsigned char* bytes, std::size_t size);

    std::string_view data() const { return std::string_view(m_out.data(), m_used); }
    std::string take();

private:
    // The group code, then the value as it stands, each on its line.
    void line(int code, std::string_view value);
    // The group code, then the characters of an ASCII text as bytes ('?' for any other).
    void asciiLine(int code, std::wstring_view value);
    // Room for n more bytes at the end of the text; end() says how far they were used.
    char* room(std::size_t n) {
        if (m_used + n > m_out.size()) grow(n);
        return m_out.data() + m_used;
    }
    void grow(std::size_t n);
    void end(char* at) { m_used = static_cast<std::size_t>(at - m_out.data()); }

    std::string m_out;    // the text in its first m_used bytes, then room
    std::size_t m_used = 0;
    int m_precision;
};

}  // namespace acdbdxf
