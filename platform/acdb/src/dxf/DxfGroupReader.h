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
#include <string>
#include <vector>

#include "acadstrc.h"
#include "dxf/DxfText.h"

namespace acdbdxf {

// How a group's value is kept in a file.
enum class FileValueKind { kText, kReal, kInt16, kInt32, kInt64, kBool, kBinary, kHandle };

FileValueKind fileValueKindOf(int groupCode);

struct FileGroup {
    int code = 0;
    FileValueKind kind = FileValueKind::kText;
    std::wstring text;                 // texts; handles and ids as upper-case hex
    double real = 0.0;
    std::int64_t integer = 0;          // integers and booleans
    std::vector<unsigned char> bytes;  // binary chunks
    long line = 0;                     // the group code's line (binary files: byte offset)
};

struct DxfError {
    Acad::ErrorStatus status = Acad::eOk;
    std::wstring message;
    explicit operator bool() const { return status != Acad::eOk; }
};

class GroupReader {
public:
    // The whole content of a file.
    explicit GroupReader(std::string data);

    bool isBinary() const { return m_binary; }
    // Decoding of the texts that follow (set once the header names version and code page).
    void setDecoder(const TextDecoder& decoder) { m_decoder = decoder; }
    const TextDecoder& decoder() const { return m_decoder; }

    // The next group; false at the end of the data or on an error (see error()).
    bool next(FileGroup& group);
    // Makes the group just read the next one again (one deep).
    void pushBack();
    bool atEnd();

    const DxfError& error() const { return m_error; }
    // "line 12" or "byte 340": where the reading is now, for messages.
    std::wstring position() const;
    std::wstring positionOf(const FileGroup& group) const;

private:
    bool nextAscii(FileGroup& group);
    bool nextBinary(FileGroup& group);
    bool readLine(std::string_view& line);
    bool fail(Acad::ErrorStatus status, long line, const std::wstring& what);
    bool convertAscii(FileGroup& group, std::string_view value, long valueLine);

    std::string m_data;
    std::size_t m_pos = 0;
    long m_line = 0;                  // lines read so far (ASCII)
    bool m_binary = false;
    bool m_twoByteCodes = true;
    TextDecoder m_decoder;
    DxfError m_error;
    std::size_t m_lastPos = 0;        // where the group just read started
    long m_lastLine = 0;
    bool m_haveLast = false;
};

}  // namespace acdbdxf
