/*
 * Converts a tree of registry keys to and from the text format of the registry editor. For
 * reading, decodeFile turns the bytes into wide characters and Parser goes through the lines: a
 * key line selects the current key, and the value lines after it fill that key. For writing,
 * formatKey walks the tree, valueLine picks the notation for each value, and the text ends up as
 * UTF-8. Text values are kept in memory as wchar_t units but written in hex form as UTF-16LE, so
 * both directions convert them, and the two sides must stay in step for a file to read back
 * unchanged.
 */
#include "registry_file.h"

#include <cstdint>
#include <cstring>
#include <cwchar>

#include "win/text.h"
#include "winreg.h"

namespace win::registry {

namespace {

// Shared by the parser's check and by formatRegFile, so a written file passes the check when read.
constexpr std::wstring_view kHeader = L"Windows Registry Editor Version 5.00";
constexpr std::size_t kMaxKeyNameLength = 255;

bool isTextType(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

// Excludes the surrogate range 0xD800 to 0xDFFF, whose values are no characters by themselves.
bool isValidScalar(std::uint32_t u) { return u <= 0x10FFFF && (u < 0xD800 || u > 0xDFFF); }

// Strips only spaces and tabs. The result is a view into the same text and lives no longer than
// it.
std::wstring_view trim(std::wstring_view s) {
    while (!s.empty() && (s.front() == L' ' || s.front() == L'\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == L' ' || s.back() == L'\t')) s.remove_suffix(1);
    return s;
}

// The file's characters: UTF-16LE when it starts with that byte-order mark, else UTF-8.
std::wstring decodeFile(std::string_view bytes) {
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        std::wstring out;
        std::uint32_t high = 0;
        // An odd byte at the end of the file is ignored.
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
            std::uint32_t u = static_cast<unsigned char>(bytes[i]) |
                              (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8);
            if (high && u >= 0xDC00 && u <= 0xDFFF) {
                // The high half was appended in the previous round, so it is replaced, not added
                // to. For D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                out.back() = static_cast<wchar_t>(0x10000 + ((high - 0xD800) << 10) + (u - 0xDC00));
                high = 0;
                continue;
            }
            // Remembers a high surrogate for one round only; without a low one right after it, it
            // stays in the text as a single unit.
            high = (u >= 0xD800 && u <= 0xDBFF) ? u : 0;
            out += static_cast<wchar_t>(u);
        }
        return out;
    }
    // The mark has to go, or the first line would not equal kHeader.
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    return fromUtf8(bytes);
}

// Gives the in-memory form of text data: sizeof(wchar_t) bytes per character in the machine's own
// byte order. This is not the form used in the file; see toUtf16.
std::vector<BYTE> unitsToBytes(std::wstring_view units) {
    std::vector<BYTE> data(units.size() * sizeof(wchar_t));
    if (!units.empty()) std::memcpy(data.data(), units.data(), data.size());
    return data;
}

std::wstring bytesToUnits(const std::vector<BYTE>& data) {
    // The division rounds down, so bytes at the end that do not fill a whole unit are left out.
    std::wstring units(data.size() / sizeof(wchar_t), L'\0');
    if (!units.empty()) std::memcpy(units.data(), data.data(), units.size() * sizeof(wchar_t));
    return units;
}

// UTF-16LE as the registry editor writes text in hex(1), hex(2) and hex(7).
std::vector<BYTE> toUtf16(std::wstring_view units) {
    std::vector<BYTE> out;
    auto put = [&out](std::uint32_t u) {
        out.push_back(static_cast<BYTE>(u & 0xFF));
        out.push_back(static_cast<BYTE>(u >> 8));
    };
    for (wchar_t wc : units) {
        auto u = static_cast<std::uint32_t>(wc);
        // A lone surrogate or a value above 0x10FFFF cannot be written as UTF-16, so U+FFFD takes
        // its place.
        if (!isValidScalar(u)) u = 0xFFFD;
        if (u >= 0x10000) {
            // Splits into two units: 0x1F600 becomes 0xF600, whose upper bits 0x3D give D83D and
            // lower ten bits 0x200 give DE00.
            u -= 0x10000;
            put(0xD800 + (u >> 10));
            put(0xDC00 + (u & 0x3FF));
        } else {
            put(u);
        }
    }
    return out;
}

// Reverse of toUtf16, joining surrogate pairs the same way as decodeFile. The parser has already
// refused an odd number of bytes.
std::wstring fromUtf16(const std::vector<BYTE>& bytes) {
    std::wstring out;
    std::uint32_t high = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        std::uint32_t u = bytes[i] | (static_cast<std::uint32_t>(bytes[i + 1]) << 8);
        if (high && u >= 0xDC00 && u <= 0xDFFF) {
            out.back() = static_cast<wchar_t>(0x10000 + ((high - 0xD800) << 10) + (u - 0xDC00));
            high = 0;
            continue;
        }
        high = (u >= 0xD800 && u <= 0xDBFF) ? u : 0;
        out += static_cast<wchar_t>(u);
    }
    return out;
}

// Returns -1 for anything but a hex digit; callers test for a negative result before using it.
int hexDigit(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

// Reads a quoted string starting at text[pos] == '"'; only \\ and \" are escapes. Leaves pos
// after the closing quote.
bool readQuoted(std::wstring_view text, std::size_t& pos, std::wstring& out, std::string& reason) {
    out.clear();
    // The first increment steps over the opening quote.
    for (++pos; pos < text.size(); ++pos) {
        wchar_t c = text[pos];
        if (c == L'"') {
            ++pos;
            return true;
        }
        if (c == L'\\') {
            if (pos + 1 < text.size() && (text[pos + 1] == L'\\' || text[pos + 1] == L'"')) {
                // Takes the escaped character itself, and the loop then steps past it, so an
                // escaped quote does not end the string.
                out += text[++pos];
                continue;
            }
            reason = "a backslash in a string must be written \\\\";
            return false;
        }
        out += c;
    }
    reason = "a string has no closing quote";
    return false;
}

bool readHexBytes(std::wstring_view text, std::vector<BYTE>& out, std::string& reason) {
    out.clear();
    text = trim(text);
    // No bytes at all is valid and gives a value with empty data.
    if (text.empty()) return true;
    std::size_t pos = 0;
    // The bound includes text.size() so that the empty piece after a trailing comma is still seen
    // and ends the loop below.
    while (pos <= text.size()) {
        std::size_t comma = text.find(L',', pos);
        bool last = comma == std::wstring_view::npos;
        std::wstring_view token = trim(text.substr(pos, last ? std::wstring_view::npos : comma - pos));
        if (token.empty() && last && pos > 0) break;  // a trailing comma
        // One digit is enough for a byte: "0a,1,ff" gives 0A, 01, FF. An empty piece between two
        // commas is an error.
        if (token.empty() || token.size() > 2 || hexDigit(token[0]) < 0 ||
            (token.size() == 2 && hexDigit(token[1]) < 0)) {
            reason = "hex data must be bytes such as 0a separated by commas";
            return false;
        }
        int v = hexDigit(token[0]);
        if (token.size() == 2) v = v * 16 + hexDigit(token[1]);
        out.push_back(static_cast<BYTE>(v));
        if (last) break;
        pos = comma + 1;
    }
    return true;
}

// Parses one file into the given tree and stops at the first error. It keeps a view of the root
// name and a reference to the root key, so both must outlive it, and its counters are never reset,
// so each file needs a new Parser.
class Parser {
public:
    Parser(std::wstring_view rootName, Key& root) : rootName_(rootName), root_(root) {}

    std::optional<ParseError> run(const std::wstring& text) {
        std::vector<std::wstring_view> lines;
        std::wstring_view all = text;
        while (!all.empty()) {
            std::size_t nl = all.find(L'\n');
            std::wstring_view line = all.substr(0, nl);
            // Accepts both CRLF and bare LF line ends.
            if (!line.empty() && line.back() == L'\r') line.remove_suffix(1);
            lines.push_back(line);
            all = nl == std::wstring_view::npos ? std::wstring_view() : all.substr(nl + 1);
        }
        bool header = false;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Lines count from 1. For a value that spans several lines, errors name its first
            // line, because valueLine moves only the index.
            line_ = static_cast<int>(i + 1);
            std::wstring_view t = trim(lines[i]);
            if (!header) {
                // Blank lines may precede the header, but nothing else may, not even a comment.
                if (t.empty()) continue;
                if (t != kHeader) return fail("the file does not start with \"Windows Registry Editor Version 5.00\"");
                header = true;
                continue;
            }
            if (t.empty() || t.front() == L';') continue;
            if (t.front() == L'[') {
                if (!keyLine(t)) return error_;
                continue;
            }
            // `i` goes by reference, so the loop resumes after any continuation lines that were
            // used up.
            if (!valueLine(t, lines, i)) return error_;
        }
        // Reached when the file is empty or holds only blank lines.
        if (!header) {
            line_ = 1;
            return fail("the file does not start with \"Windows Registry Editor Version 5.00\"");
        }
        return std::nullopt;
    }

private:
    // The returned optional always holds an error, so `!fail(...)` is always false; the bool
    // methods use it to record the error and return in one statement.
    std::optional<ParseError> fail(std::string reason) {
        error_ = ParseError{line_, std::move(reason)};
        return error_;
    }

    bool keyLine(std::wstring_view t) {
        if (t.size() < 2 || t.back() != L']') return !fail("a key line must be [path]");
        std::wstring_view inner = t.substr(1, t.size() - 2);
        if (!inner.empty() && inner.front() == L'-') return !fail("key deletions ([-...]) are not supported");
        std::vector<std::wstring_view> parts;
        std::size_t pos = 0;
        // Running up to and including inner.size() yields an empty last part for a path that ends
        // in a backslash, which is refused below. It also guarantees at least one part for
        // parts.front().
        while (pos <= inner.size()) {
            std::size_t next = inner.find(L'\\', pos);
            if (next == std::wstring_view::npos) next = inner.size();
            parts.push_back(inner.substr(pos, next - pos));
            pos = next + 1;
        }
        if (!equalNoCase(parts.front(), rootName_))
            return !fail("the key is not below " + toUtf8(rootName_));
        // The root does not count as a level: ROOT\A\B has three parts and depth 2.
        if (parts.size() - 1 > kMaxKeyDepth)
            return !fail("a key lies deeper than " + std::to_string(kMaxKeyDepth) + " levels");
        Key* key = &root_;
        for (std::size_t i = 1; i < parts.size(); ++i) {
            if (parts[i].empty()) return !fail("a key path has an empty name");
            if (parts[i].size() > kMaxKeyNameLength) return !fail("a key name is longer than 255 characters");
            bool created = false;
            // Missing parents are created on the way, and a key that exists already is reused, so
            // a second section for the same key adds to the first.
            key = &key->subkeyOrNew(parts[i], &created);
            // Only new keys are counted, so repeated paths do not use up the limit.
            if (created && ++keys_ > kMaxKeyCount)
                return !fail("the file holds more than " + std::to_string(kMaxKeyCount) + " keys");
        }
        // Set only after the whole path was accepted; the value lines that follow go to this key.
        current_ = key;
        return true;
    }

    // A value line; hex data may continue on the following lines after a trailing backslash,
    // which moves `index` on.
    bool valueLine(std::wstring_view t, const std::vector<std::wstring_view>& lines, std::size_t& index) {
        if (!current_) return !fail("a value stands before the first [key] line");
        Value value;
        std::size_t pos = 0;
        std::string reason;
        if (t.front() == L'@') {
            // The name stays empty, which marks the default value.
            pos = 1;
        } else if (t.front() == L'"') {
            if (!readQuoted(t, pos, value.name, reason)) return !fail(reason);
        } else {
            return !fail("a value line must be \"name\"=data or @=data");
        }
        std::wstring_view rest = trim(t.substr(pos));
        if (rest.empty() || rest.front() != L'=') return !fail("a value name must be followed by =");
        rest = trim(rest.substr(1));

        if (!rest.empty() && rest.front() == L'"') {
            std::wstring text;
            std::size_t p = 0;
            if (!readQuoted(rest, p, text, reason)) return !fail(reason);
            if (!trim(rest.substr(p)).empty()) return !fail("text follows the closing quote of a string");
            // The file leaves out the terminating zero but the stored data includes it;
            // isPlainString expects it when writing.
            text += L'\0';
            value.type = REG_SZ;
            value.data = unitsToBytes(text);
        } else if (rest.substr(0, 6) == L"dword:") {
            std::wstring_view digits = rest.substr(6);
            // At most 8 digits, so the sum below cannot overflow 32 bits.
            if (digits.empty() || digits.size() > 8) return !fail("a dword must have 1 to 8 hex digits");
            std::uint32_t v = 0;
            for (wchar_t c : digits) {
                int d = hexDigit(c);
                if (d < 0) return !fail("a dword must have 1 to 8 hex digits");
                v = v * 16 + static_cast<std::uint32_t>(d);
            }
            value.type = REG_DWORD;
            // Lowest byte first: dword:00000102 is stored as 02 01 00 00.
            value.data = {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16),
                          static_cast<BYTE>(v >> 24)};
        } else if (rest.substr(0, 3) == L"hex") {
            rest.remove_prefix(3);
            DWORD type = REG_BINARY;
            if (!rest.empty() && rest.front() == L'(') {
                std::size_t close = rest.find(L')');
                // `close` is the position of the bracket, so less than 2 means there are no digits
                // and more than 9 means over 8, too many for a DWORD.
                if (close == std::wstring_view::npos || close < 2 || close > 9) return !fail("hex(N) needs a type number");
                type = 0;
                for (wchar_t c : rest.substr(1, close - 1)) {
                    int d = hexDigit(c);
                    if (d < 0) return !fail("hex(N) needs a type number");
                    // The type number is hexadecimal, as valueLine writes it: hex(10) means type
                    // 16.
                    type = type * 16 + static_cast<DWORD>(d);
                }
                rest.remove_prefix(close + 1);
            }
            if (rest.empty() || rest.front() != L':') return !fail("hex data must follow hex: or hex(N):");
            std::wstring hex(rest.substr(1));
            // Joins the lines into one list of bytes. A backslash on the very last line stays in
            // the text and makes readHexBytes fail.
            while (!hex.empty() && hex.back() == L'\\' && index + 1 < lines.size()) {
                hex.pop_back();
                hex += trim(lines[++index]);
            }
            std::vector<BYTE> bytes;
            if (!readHexBytes(hex, bytes, reason)) return !fail(reason);
            if (isTextType(type)) {
                if (bytes.size() % 2) return !fail("text in hex form must have an even number of bytes");
                // From the file's UTF-16LE to wchar_t units, the form that values of these types
                // have in memory.
                bytes = unitsToBytes(fromUtf16(bytes));
            }
            value.type = type;
            value.data = std::move(bytes);
        } else if (rest == L"-") {
            return !fail("value deletions (=-) are not supported");
        } else {
            return !fail("value data must be \"text\", dword:, hex: or hex(N):");
        }
        // Reached only when the whole line was valid, so a bad line leaves no partial value in the
        // key.
        current_->setValue(std::move(value));
        return true;
    }

    std::wstring_view rootName_;
    Key& root_;
    // Null until the first key line, which is how valueLine detects a value that comes too early.
    Key* current_ = nullptr;
    std::size_t keys_ = 0;
    int line_ = 0;
    std::optional<ParseError> error_;
};

// Counterpart of readQuoted: it escapes the same two characters, so C:\Dir is written with a
// doubled backslash and reads back the same.
std::wstring quoted(std::wstring_view s) {
    std::wstring out = L"\"";
    for (wchar_t c : s) {
        if (c == L'\\' || c == L'"') out += L'\\';
        out += c;
    }
    return out + L"\"";
}

// A REG_SZ that reads back the same from a "..." string: whole units, one terminating zero at
// the end and none before, no line breaks or other control characters.
bool isPlainString(const Value& v) {
    // Also makes sure that there is at least one whole unit, so units.back() below is valid.
    if (v.type != REG_SZ || v.data.empty() || v.data.size() % sizeof(wchar_t)) return false;
    std::wstring units = bytesToUnits(v.data);
    if (units.back() != L'\0') return false;
    units.pop_back();
    for (wchar_t c : units)
        if (static_cast<std::uint32_t>(c) < 0x20 || !isValidScalar(static_cast<std::uint32_t>(c))) return false;
    return true;
}

void appendHex(std::wstring& line, const std::vector<BYTE>& bytes) {
    static const wchar_t* digits = L"0123456789abcdef";
    // Counts what is already on the line, so a long value name leaves less room for bytes. After
    // "a"=hex: the width starts at 8 and each byte adds 3, so the line breaks after 23 bytes, at
    // 77.
    std::size_t width = line.size();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        line += digits[bytes[i] >> 4];
        line += digits[bytes[i] & 0xF];
        width += 2;
        // No comma or line break follows the last byte.
        if (i + 1 == bytes.size()) break;
        line += L',';
        ++width;
        if (width >= 76) {
            // Breaks only after a comma, so no byte is split. The backslash is what the parser
            // looks for, and it trims the two spaces away.
            line += L"\\\r\n  ";
            width = 2;
        }
    }
}

std::wstring valueLine(const Value& v) {
    std::wstring line = v.name.empty() ? std::wstring(L"@") : quoted(v.name);
    line += L'=';
    if (isPlainString(v)) {
        std::wstring text = bytesToUnits(v.data);
        text.pop_back();
        return line + quoted(text);
    }
    // A REG_DWORD whose data is not 4 bytes long falls through to the hex form, which keeps its
    // exact bytes.
    if (v.type == REG_DWORD && v.data.size() == 4) {
        // The top byte is cast before the shift, because it would otherwise be an int and a byte
        // of 0x80 or more would reach the sign bit.
        std::uint32_t d = v.data[0] | (v.data[1] << 8) | (v.data[2] << 16) | (static_cast<std::uint32_t>(v.data[3]) << 24);
        wchar_t buf[16];
        // Always eight digits: 26 becomes dword:0000001a.
        std::swprintf(buf, 16, L"dword:%08x", d);
        return line + buf;
    }
    if (v.type == REG_BINARY) {
        line += L"hex:";
    } else {
        wchar_t buf[24];
        std::swprintf(buf, 24, L"hex(%x):", static_cast<unsigned>(v.type));
        line += buf;
    }
    // Text types go out as UTF-16LE, matching the conversion in Parser::valueLine; data of other
    // types is written byte for byte.
    appendHex(line, isTextType(v.type) ? toUtf16(bytesToUnits(v.data)) : v.data);
    return line;
}

// Writes a key before its subkeys. A key without values still gets its section, or it would be
// lost on the next read; only the root is left out when it has no values, since it exists anyway.
void formatKey(const Key& key, const std::wstring& path, bool isRoot, std::wstring& out) {
    if (!isRoot || !key.values.empty()) {
        out += L"[" + path + L"]\r\n";
        for (const auto& v : key.values) out += valueLine(v) + L"\r\n";
        out += L"\r\n";
    }
    for (const auto& sub : key.subkeys) formatKey(*sub, path + L"\\" + sub->name, false, out);
}

}  // namespace

// Returns nothing on success. The tree is filled while parsing, so after an error `root` may hold
// the part read so far. The decoded text is a temporary that lives until run returns, as the
// parser's line views require.
std::optional<ParseError> parseRegFile(std::string_view bytes, std::wstring_view rootName, Key& root) {
    return Parser(rootName, root).run(decodeFile(bytes));
}

// Starts with the header and a blank line. The text carries no byte-order mark of UTF-16, so
// decodeFile reads it back as UTF-8.
std::string formatRegFile(const Key& root, std::wstring_view rootName) {
    std::wstring out(kHeader);
    out += L"\r\n\r\n";
    formatKey(root, std::wstring(rootName), true, out);
    return toUtf8(out);
}

}  // namespace win::registry
