// The group stream of a DXF file: (group code, value) pairs read from ASCII or binary DXF.
//
// ASCII DXF: a group code line and a value line, lines ending in LF, CR LF or CR, blanks around
// numbers allowed. Binary DXF: the sentinel "AutoCAD Binary DXF\r\n\x1a\0", then group codes of
// two bytes (one byte before R13, 255 escaping a two-byte code), values little-endian: reals
// 8 bytes, 16/32/64-bit integers, booleans 1 byte, binary chunks a length byte and the bytes,
// texts ending in a zero byte.
//
// Values are typed by group code (AcDbDxf::valueTypeOf): each coordinate of a point is a real
// group of its own here; handles and ids are hexadecimal texts. A group code that is not a
// number, a value that does not fit its type and a file that ends inside a group stop the
// stream with an error that names the line (binary: the byte offset).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "acadstrc.h"
#include "dxf/DxfText.h"

namespace acdbdxf {

// How a group's value is kept in a file.
enum class FileValueKind { kText, kReal, kInt16, kInt32, kInt64, kBool, kBinary, kHandle };

FileValueKind fileValueKindOf(int groupCode);

// The texts (and binary chunks) of the groups of one file, in blocks that never move: a view
// into the pool stays valid as long as the pool lives (moving the pool keeps it valid too).
class TextPool {
public:
    // A lasting copy of the text.
    std::wstring_view keep(std::wstring_view text);
    // Room for n characters that the caller fills.
    wchar_t* allocate(std::size_t n);
    // A lasting copy of the bytes.
    std::span<const unsigned char> keep(std::span<const unsigned char> bytes);

private:
    std::vector<std::unique_ptr<wchar_t[]>> m_blocks;
    std::vector<std::unique_ptr<unsigned char[]>> m_byteBlocks;   // one per binary chunk
    wchar_t* m_free = nullptr;
    std::size_t m_left = 0;
};

// A plain value (its texts and bytes are views into the file's TextPool): copying a group
// copies a few words. A file holds a group per line pair, so the number, the integer and the
// bytes share their room: only the one of the group's kind holds its value.
struct FileGroup {
    int code = 0;
    FileValueKind kind = FileValueKind::kText;
    std::wstring_view text;                    // texts; handles and ids as upper-case hex
    union {
        std::span<const unsigned char> bytes{};   // kBinary; all zero (0.0 and 0) for the others
        double real;                               // kReal
        std::int64_t integer;                      // kInt16, kInt32, kInt64, kBool
    };
    long line = 0;                             // the group code's line (binary files: byte offset)

    bool isInteger() const {
        return kind == FileValueKind::kInt16 || kind == FileValueKind::kInt32 ||
               kind == FileValueKind::kInt64 || kind == FileValueKind::kBool;
    }
};

struct DxfError {
    Acad::ErrorStatus status = Acad::eOk;
    std::wstring message;
    explicit operator bool() const { return status != Acad::eOk; }
};

class GroupReader {
public:
    // The whole content of a file; the texts of its groups are kept in `texts`.
    GroupReader(std::string data, TextPool& texts);

    bool isBinary() const { return m_binary; }
    // Decoding of the texts that follow (set once the header names version and code page).
    void setDecoder(const TextDecoder& decoder) { m_decoder = decoder; }
    const TextDecoder& decoder() const { return m_decoder; }

    // The next group; false at the end of the data or on an error (see error()).
    bool next(FileGroup& group);
    bool atEnd();

    const DxfError& error() const { return m_error; }
    // "line 12" or "byte 340": where the reading is now, for messages.
    std::wstring position() const;
    std::wstring positionOf(const FileGroup& group) const;

private:
    bool nextAscii(FileGroup& group);
    bool nextBinary(FileGroup& group);
    bool fail(Acad::ErrorStatus status, long line, const std::wstring& what);
    bool convertAscii(FileGroup& group, std::string_view value, long valueLine);
    // The decoded text of a value, in the pool.
    std::wstring_view keepText(std::string_view bytes);
    // A handle's hex digits in upper case, in the pool; empty when the value is no handle.
    std::wstring_view keepHandle(std::string_view bytes);

    std::string m_data;
    TextPool& m_texts;
    std::wstring m_decoded;           // room for a text being decoded
    std::vector<unsigned char> m_chunk;   // room for a binary chunk being decoded
    std::size_t m_pos = 0;
    long m_line = 0;                  // lines read so far (ASCII)
    bool m_binary = false;
    bool m_twoByteCodes = true;
    TextDecoder m_decoder;
    DxfError m_error;
};

}  // namespace acdbdxf
