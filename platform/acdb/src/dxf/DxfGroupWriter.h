// Writes the group stream of an ASCII DXF file: the group code right-aligned in three columns,
// the value on the next line, every line ending in CR LF (the line end of the host's own DXF
// files, which every reader accepts). Texts are UTF-8 with caret escapes (DxfText.h); reals in
// the shortest form that reads back to the same value (DxfNumber.h); handles in upper-case hex;
// binary chunks as hex pairs. The text grows in blocks that are never moved nor cleared first:
// a writer costs the bytes it writes, and joining writers copies each byte once.
#pragma once

#include <cstdint>
#include <memory>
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

    // The bytes written so far, and the text appended to `text`.
    std::size_t size() const;
    void appendTo(std::string& text) const;

private:
    // The group code, then the value as it stands, each on its line.
    void line(int code, std::string_view value);
    // The group code, then the characters of an ASCII text as bytes ('?' for any other).
    void asciiLine(int code, std::wstring_view value);
    // Room for n more bytes at the end of the text; end() says how far they were used.
    char* room(std::size_t n) {
        if (static_cast<std::size_t>(m_stop - m_at) < n) grow(n);
        return m_at;
    }
    // A new block with room for at least n bytes.
    void grow(std::size_t n);
    void end(char* at) { m_at = at; }

    struct Block {
        std::unique_ptr<char[]> bytes;
        std::size_t used = 0;   // of a full block; the last one's is m_at
    };
    std::vector<Block> m_blocks;   // the text, block after block
    char* m_at = nullptr;          // the end of the text in the last block
    char* m_stop = nullptr;        // the end of the last block
    int m_precision;
};

}  // namespace acdbdxf
