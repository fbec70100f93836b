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

    const std::string& data() const { return m_out; }
    std::string take() { return std::move(m_out); }

private:
    void code(int code);
    void line(std::string_view value);
    // The characters of an ASCII text as bytes ('?' for any other).
    void appendAscii(std::wstring_view value);

    std::string m_out;
    int m_precision;
};

}  // namespace acdbdxf
