// Texts of DXF files: the byte encodings of the versions and the escapes inside texts.
//
// Files before AC1021 hold 8-bit texts in the code page named by $DWGCODEPAGE ("ANSI_1252",
// "dos850", "dos932", ...); characters outside it are written as \U+XXXX. From AC1021 on,
// texts are UTF-8. In every version a control character is written as a caret and the
// character 0x40 above it ("^J" for a line feed, "^I" for a tab), and a caret itself as "^ ",
// so that a text never breaks the line structure of the file.
#pragma once

#include <string>
#include <string_view>

namespace acdbdxf {

class TextDecoder {
public:
    // UTF-8; bytes that are not valid UTF-8 are taken one by one as Latin-1.
    static TextDecoder utf8();
    // The code page of a $DWGCODEPAGE value. Names are compared without regard to case; an
    // empty, unknown or unavailable code page reads as ANSI_1252, the code page of most old
    // files.
    static TextDecoder forCodePage(std::string_view dwgCodePage);

    // The bytes of one value as text, with \U+XXXX and caret escapes resolved.
    std::wstring decode(std::string_view bytes) const;
    // Only the byte encoding (no escapes): for names compared as they stand.
    std::wstring decodeBytes(std::string_view bytes) const;

    bool isUtf8() const { return m_kind == Kind::kUtf8; }

private:
    enum class Kind { kUtf8, kCp1252, kIconv };
    Kind m_kind = Kind::kCp1252;
    std::string m_iconvName;   // for kIconv: the name iconv knows the code page by
};

// Resolves \U+XXXX (four hex digits) and the caret escapes of a decoded text.
std::wstring resolveEscapes(std::wstring_view text);

// The text as written to a UTF-8 file: control characters as caret escapes, the caret as "^ ".
std::string encodeUtf8Value(std::wstring_view text);

}  // namespace acdbdxf
