/*
 * Turns the bytes of a DXF file into a stream of typed FileGroup values, one per call of next().
 * The constructor looks at the first bytes to choose between ASCII and binary and sets the
 * starting position. Each call then reads a group code, looks up its value kind in a table and
 * converts the value by that kind. Texts and binary chunks are copied into the caller's TextPool,
 * so a group stays usable after the reader is gone, as long as the pool lives. The first error is
 * recorded and ends the stream.
 */
#include "dxf/DxfGroupReader.h"

#include <array>
#include <cstring>
#include <type_traits>

#include "dxf/DxfNumber.h"
#include "dxfcodes.h"

namespace acdbdxf {

namespace {

constexpr char kBinarySentinel[] = "AutoCAD Binary DXF\r\n\x1a";   // and a zero byte
// The 21 characters above and the zero byte that ends the sentinel.
constexpr std::size_t kBinarySentinelSize = 22;

// The y and z codes of points (20-39, 120-139, 220-239, 1020-1039): reals of their own in a
// file, folded into the point of the x code everywhere else.
bool isCoordinateTail(int code) {
    return (code >= 20 && code <= 39) || (code >= 120 && code <= 139) ||
           (code >= 220 && code <= 239) || (code >= 1020 && code <= 1039);
}

std::wstring widen(std::string_view text) { return std::wstring(text.begin(), text.end()); }

// A group code of plain digits, as nearly every file writes them; empty for any other text
// (the general parser decides about those).
std::optional<std::int64_t> plainCode(std::string_view text) {
    // Four digits are enough for the codes met in practice, and they keep the sum below at 9999 or
    // less, so no overflow check is needed.
    if (text.empty() || text.size() > 4) return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

constexpr std::size_t kPoolBlock = std::size_t(1) << 16;   // characters

// The line that starts at `pos` (without its LF, CR LF or CR); `pos` moves past its end. False
// at the end of the data.
inline bool scanLine(std::string_view data, std::size_t& pos, std::string_view& line) {
    // For "0\r\nSECTION" with `pos` 0 the loop stops at 1, the line is "0", and CR LF is skipped
    // as one line end, so `pos` becomes 3. The last line counts even without a line end, while a
    // line end at the very end of the data does not add an empty line. The line is a view into
    // `data`, not a copy.
    const std::size_t size = data.size();
    if (pos >= size) return false;
    const char* const p = data.data();
    std::size_t end = pos;
    // Most bytes are above CR: one test each, the line ends looked at only below it.
    while (end < size) {
        const unsigned char c = static_cast<unsigned char>(p[end]);
        if (c <= '\r' && (c == '\n' || c == '\r')) break;
        ++end;
    }
    line = std::string_view(p + pos, end - pos);
    if (end < size) {
        if (p[end] == '\r' && end + 1 < size && p[end + 1] == '\n') ++end;
        ++end;
    }
    pos = end;
    return true;
}

// The value kind of every group code up to this one from a table.
constexpr int kKindTableSize = 1072;

}  // namespace

// The characters come back uninitialised, and the caller must fill all n of them. When a short
// text does not fit, the rest of the current block is given up and a new block begins; filled
// blocks are never resized, which is what keeps the earlier views valid.
wchar_t* TextPool::allocate(std::size_t n) {
    if (n > m_left) {
        // A long text gets a block of its own; the current block keeps serving short ones.
        if (n > kPoolBlock / 4) {
            // Here m_free and m_left stay as they are, so a text of 20000 characters (above the
            // limit of 16384) does not waste what is left of the current block.
            m_blocks.push_back(std::make_unique_for_overwrite<wchar_t[]>(n));
            return m_blocks.back().get();
        }
        m_blocks.push_back(std::make_unique_for_overwrite<wchar_t[]>(kPoolBlock));
        m_free = m_blocks.back().get();
        m_left = kPoolBlock;
    }
    wchar_t* at = m_free;
    m_free += n;
    m_left -= n;
    return at;
}

std::wstring_view TextPool::keep(std::wstring_view text) {
    if (text.empty()) return {};
    wchar_t* at = allocate(text.size());
    std::copy(text.begin(), text.end(), at);
    return std::wstring_view(at, text.size());
}

// Each chunk has an allocation of its own, and the moving of the unique_ptr inside the vector
// leaves the bytes where they are. An empty chunk takes no memory.
std::span<const unsigned char> TextPool::keep(std::span<const unsigned char> bytes) {
    if (bytes.empty()) return {};
    m_byteBlocks.push_back(std::make_unique_for_overwrite<unsigned char[]>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), m_byteBlocks.back().get());
    return std::span<const unsigned char>(m_byteBlocks.back().get(), bytes.size());
}

// Groups are copied freely by value. A member that owns memory, such as a std::wstring, would
// break that, and this stops the build when one is added.
static_assert(std::is_trivially_copyable_v<FileGroup>);

namespace {

// The coordinate tails have to be tested before valueTypeOf is asked, because here group 20 or 30
// is a real of its own. Point types also become kReal, since the file gives just the x under the
// point's code. Types without a better match are kept as text.
FileValueKind kindByType(int code) {
    if (isCoordinateTail(code)) return FileValueKind::kReal;
    switch (AcDbDxf::valueTypeOf(code)) {
    case AcDbDxf::ValueType::kPoint3d:
    case AcDbDxf::ValueType::kPoint2d:
    case AcDbDxf::ValueType::kReal: return FileValueKind::kReal;
    case AcDbDxf::ValueType::kInt16: return FileValueKind::kInt16;
    case AcDbDxf::ValueType::kInt32: return FileValueKind::kInt32;
    case AcDbDxf::ValueType::kInt64: return FileValueKind::kInt64;
    case AcDbDxf::ValueType::kBool: return FileValueKind::kBool;
    case AcDbDxf::ValueType::kBinary: return FileValueKind::kBinary;
    case AcDbDxf::ValueType::kHandle:
    case AcDbDxf::ValueType::kObjectId: return FileValueKind::kHandle;
    case AcDbDxf::ValueType::kText:
    case AcDbDxf::ValueType::kNone:
    case AcDbDxf::ValueType::kUnknown: return FileValueKind::kText;
    }
    return FileValueKind::kText;
}

// Filled once during the start-up initialisation of the program, so that kindOf costs an index
// instead of a call and a switch for each group read.
const std::array<FileValueKind, kKindTableSize> kindTable = [] {
    std::array<FileValueKind, kKindTableSize> kinds{};
    for (int c = 0; c < kKindTableSize; ++c) kinds[static_cast<std::size_t>(c)] = kindByType(c);
    return kinds;
}();

inline FileValueKind kindOf(int code) {
    // Negative codes and codes from 1072 up would index outside the table; they take the slower
    // path with the same rule.
    if (code >= 0 && code < kKindTableSize) return kindTable[static_cast<std::size_t>(code)];
    return kindByType(code);
}

}  // namespace

FileValueKind fileValueKindOf(int code) { return kindOf(code); }

// The reader owns the data but just refers to the pool, which must outlive it.
GroupReader::GroupReader(std::string data, TextPool& texts) : m_data(std::move(data)), m_texts(texts) {
    // The size test comes first, so that the comparison and the index of the last sentinel byte
    // stay inside the data. A shorter file is read as ASCII.
    if (m_data.size() >= kBinarySentinelSize &&
        std::memcmp(m_data.data(), kBinarySentinel, kBinarySentinelSize - 1) == 0 &&
        m_data[kBinarySentinelSize - 1] == '\0') {
        m_binary = true;
        m_pos = kBinarySentinelSize;
        // "0 SECTION" comes first: with two-byte codes the byte after the code's first byte is
        // the code's second (zero) byte, with one-byte codes it is the 'S' of the text.
        m_twoByteCodes = !(m_data.size() > m_pos + 1 && m_data[m_pos + 1] == 'S');
    } else if (m_data.size() >= 3 && static_cast<unsigned char>(m_data[0]) == 0xEF &&
               static_cast<unsigned char>(m_data[1]) == 0xBB &&
               static_cast<unsigned char>(m_data[2]) == 0xBF) {
        m_pos = 3;   // a UTF-8 byte order mark some writers put first
    }
}

std::wstring GroupReader::position() const {
    if (m_binary) return L"byte " + std::to_wstring(m_pos);
    return L"line " + std::to_wstring(m_line);
}

// Names the place where the group began, whereas position() tells how far the reading has come.
std::wstring GroupReader::positionOf(const FileGroup& group) const {
    return (m_binary ? L"byte " : L"line ") + std::to_wstring(group.line);
}

// Keeps the first error and drops later ones, so the message names the original cause. The result
// is false in either case, which lets callers write `return fail(...)`.
bool GroupReader::fail(Acad::ErrorStatus status, long line, const std::wstring& what) {
    if (!m_error) {
        m_error.status = status;
        m_error.message = (m_binary ? L"byte " : L"line ") + std::to_wstring(line) + L": " + what;
    }
    return false;
}

// The position does not move here. In a binary file every byte counts, so the end is simply the
// end of the data.
bool GroupReader::atEnd() {
    if (m_binary) return m_pos >= m_data.size();
    // Only blank lines left counts as the end.
    for (std::size_t i = m_pos; i < m_data.size(); ++i) {
        char c = m_data[i];
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\x1a') return false;
    }
    return true;
}

bool GroupReader::next(FileGroup& group) {
    // After an error the position may lie inside a group, so reading on would take values for
    // codes.
    if (m_error) return false;
    return m_binary ? nextBinary(group) : nextAscii(group);
}

bool GroupReader::nextAscii(FileGroup& group) {
    std::string_view codeLine;
    if (!scanLine(m_data, m_pos, codeLine)) return false;
    const long codeLineNo = ++m_line;
    std::string_view codeText = trimBlanks(codeLine);
    if (codeText.empty() && atEnd()) return false;   // blank lines at the end of the file
    std::optional<std::int64_t> code = plainCode(codeText);
    // Reached for longer, signed or otherwise unusual codes, for example "-5" or "00010". The
    // limits are those of a 16-bit code, as in binary files.
    if (!code) code = parseInteger(codeText, -32768, 32767);
    // A code written with a decimal point is refused even when the parser finds a number in it.
    if (!code || codeText.find('.') != std::string_view::npos)
        return fail(Acad::eInvalidDxfCode, codeLineNo,
                    L"the group code \"" + widen(codeText) + L"\" is not a number");
    std::string_view value;
    if (!scanLine(m_data, m_pos, value))
        return fail(Acad::eEndOfFile, codeLineNo,
                    L"the file ends after group code " + std::to_wstring(*code) +
                        L" without its value");
    ++m_line;
    // The caller may pass the same group again and again; the reset clears the text and the number
    // left from the group before.
    group = FileGroup();
    group.code = static_cast<int>(*code);
    group.line = codeLineNo;
    group.kind = kindOf(group.code);
    return convertAscii(group, value, m_line);
}

// Fills the member that belongs to group.kind, which must be set before. On a value that does not
// fit, the error is recorded and the group must not be used.
bool GroupReader::convertAscii(FileGroup& group, std::string_view value, long valueLine) {
    auto bad = [&](const wchar_t* type) {
        return fail(Acad::eInvalidResBuf, valueLine,
                    L"the value \"" + m_decoder.decodeBytes(trimBlanks(value)) + L"\" of group " +
                        std::to_wstring(group.code) + L" is not " + type);
    };
    switch (group.kind) {
    case FileValueKind::kText:
        group.text = keepText(value);
        return true;
    case FileValueKind::kHandle:
        group.text = keepHandle(value);
        return true;
    case FileValueKind::kReal: {
        std::optional<double> real = parseReal(value);
        if (!real) return bad(L"a real number");
        group.real = *real;
        return true;
    }
    case FileValueKind::kInt16: {
        // 16-bit groups hold flags and colours: values written unsigned (up to 65535) are
        // taken as the same 16 bits.
        std::optional<std::int64_t> v = parseInteger(value, -32768, 65535);
        if (!v) return bad(L"a 16-bit integer");
        // The detour over the unsigned type keeps the low 16 bits: 65535 becomes -1 and 40000
        // becomes -25536, while -1 stays -1.
        group.integer = static_cast<std::int16_t>(static_cast<std::uint16_t>(*v));
        return true;
    }
    case FileValueKind::kInt32: {
        std::optional<std::int64_t> v = parseInteger(value, INT32_MIN, UINT32_MAX);
        if (!v) return bad(L"a 32-bit integer");
        // As with 16 bits, the unsigned spelling is accepted: 4294967295 becomes -1.
        group.integer = static_cast<std::int32_t>(static_cast<std::uint32_t>(*v));
        return true;
    }
    case FileValueKind::kInt64: {
        std::optional<std::int64_t> v = parseInteger(value, INT64_MIN, INT64_MAX);
        if (!v) return bad(L"a 64-bit integer");
        group.integer = *v;
        return true;
    }
    case FileValueKind::kBool: {
        std::optional<std::int64_t> v = parseInteger(value, -32768, 65535);
        if (!v) return bad(L"a boolean");
        group.integer = *v != 0 ? 1 : 0;
        return true;
    }
    case FileValueKind::kBinary: {
        std::string_view hex = trimBlanks(value);
        // Two digits make a byte, so "0AFF" gives 0x0A and 0xFF, and an odd count leaves half a
        // byte over.
        if (hex.size() % 2 != 0) return bad(L"binary data (hexadecimal pairs)");
        m_chunk.clear();
        for (std::size_t i = 0; i < hex.size(); i += 2) {
            std::optional<std::uint64_t> byte = parseHex64(hex.substr(i, 2));
            if (!byte) return bad(L"binary data (hexadecimal pairs)");
            m_chunk.push_back(static_cast<unsigned char>(*byte));
        }
        // m_chunk is reused for the next chunk, so the bytes have to be copied into the pool
        // before the group can refer to them.
        group.bytes = m_texts.keep(m_chunk);
        return true;
    }
    }
    return true;
}

// Blanks around a text are part of it and are not trimmed here, unlike those around numbers and
// handles.
std::wstring_view GroupReader::keepText(std::string_view bytes) {
    // Plain ASCII without escapes, the most texts of a file, goes straight into the pool.
    bool plain = true;
    // Bytes from 0x80 up depend on the decoder set at this moment, and a backslash or caret may
    // begin an escape; one such character sends the whole text through the decoder.
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80 || c == '\\' || c == '^') {
            plain = false;
            break;
        }
    }
    if (!plain) {
        m_decoded = m_decoder.decode(bytes);
        // m_decoded is overwritten by the next decoded text, hence the copy.
        return m_texts.keep(m_decoded);
    }
    if (bytes.empty()) return {};
    wchar_t* at = m_texts.allocate(bytes.size());
    std::copy(bytes.begin(), bytes.end(), at);
    return std::wstring_view(at, bytes.size());
}

// Upper case gives handles one spelling: "1a2f" is kept as "1A2F". Leading zeros stay.
std::wstring_view GroupReader::keepHandle(std::string_view bytes) {
    // A value that is no handle (some writers put names here) refers to nothing.
    std::string_view hex = trimBlanks(bytes);
    if (hex.empty() || !parseHex64(hex)) return {};
    wchar_t* at = m_texts.allocate(hex.size());
    for (std::size_t i = 0; i < hex.size(); ++i) {
        const char c = hex[i];
        at[i] = static_cast<wchar_t>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c);
    }
    return std::wstring_view(at, hex.size());
}

// Reads one group at m_pos. Each read first checks that enough bytes are left; when they are not,
// the error names the offset where the group began. The values are copied byte for byte, which
// relies on a little-endian host, and with memcpy because a value may start at any address.
bool GroupReader::nextBinary(FileGroup& group) {
    if (m_pos >= m_data.size()) return false;
    long start = static_cast<long>(m_pos);
    auto need = [&](std::size_t n) { return m_pos + n <= m_data.size(); };
    auto truncated = [&](int code) {
        return fail(Acad::eEndOfFile, start,
                    L"the file ends inside group " + std::to_wstring(code));
    };
    auto getBytes = [&](void* dest, std::size_t n) {
        std::memcpy(dest, m_data.data() + m_pos, n);
        m_pos += n;
    };
    int code = 0;
    if (m_twoByteCodes) {
        if (!need(2)) return truncated(0);
        std::int16_t c16 = 0;
        getBytes(&c16, 2);
        code = c16;
    } else {
        // The check at the top of the method guarantees this one byte.
        unsigned char c8 = static_cast<unsigned char>(m_data[m_pos++]);
        code = c8;
        // For codes that do not fit one byte: FF 2D 04 gives 0x042D, which is 1069.
        if (c8 == 255) {
            if (!need(2)) return truncated(255);
            std::int16_t c16 = 0;
            getBytes(&c16, 2);
            code = c16;
        }
    }
    group = FileGroup();
    group.code = code;
    group.line = start;
    group.kind = kindOf(code);
    switch (group.kind) {
    case FileValueKind::kText:
    case FileValueKind::kHandle: {
        std::size_t end = m_data.find('\0', m_pos);
        // Without the closing zero byte the text has no known end, so it is an error rather than a
        // text up to the end of the data.
        if (end == std::string::npos) return truncated(code);
        std::string_view bytes = std::string_view(m_data).substr(m_pos, end - m_pos);
        m_pos = end + 1;
        group.text = group.kind == FileValueKind::kText ? keepText(bytes) : keepHandle(bytes);
        return true;
    }
    case FileValueKind::kReal:
        if (!need(8)) return truncated(code);
        getBytes(&group.real, 8);
        return true;
    case FileValueKind::kInt16: {
        if (!need(2)) return truncated(code);
        std::int16_t v = 0;
        getBytes(&v, 2);
        group.integer = v;
        return true;
    }
    case FileValueKind::kInt32: {
        if (!need(4)) return truncated(code);
        std::int32_t v = 0;
        getBytes(&v, 4);
        group.integer = v;
        return true;
    }
    case FileValueKind::kInt64: {
        if (!need(8)) return truncated(code);
        std::int64_t v = 0;
        getBytes(&v, 8);
        group.integer = v;
        return true;
    }
    case FileValueKind::kBool:
        if (!need(1)) return truncated(code);
        group.integer = m_data[m_pos++] != 0 ? 1 : 0;
        return true;
    case FileValueKind::kBinary: {
        if (!need(1)) return truncated(code);
        // The length is an unsigned byte, so a chunk has at most 255 bytes. Without the cast,
        // lengths from 128 up could turn negative where char is signed.
        std::size_t n = static_cast<unsigned char>(m_data[m_pos++]);
        if (!need(n)) return truncated(code);
        group.bytes = m_texts.keep(std::span<const unsigned char>(
            reinterpret_cast<const unsigned char*>(m_data.data()) + m_pos, n));
        m_pos += n;
        return true;
    }
    }
    return true;
}

}  // namespace acdbdxf
