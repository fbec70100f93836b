/*
 * Turns the byte values of a DXF file into wide text and wide text back into UTF-8 values. A
 * decoder is picked first, from the code page name or as UTF-8, and then serves any number of
 * values, since decoding does not change it. Decoding takes two steps: the bytes become
 * characters, then the backslash and caret escapes among those characters are resolved. Encoding
 * goes the other way for control characters and carets. Code pages that iconv does not offer fall
 * back to code page 1252.
 */
#include "dxf/DxfText.h"

#include <iconv.h>

#include <cctype>
#include <cerrno>
#include <vector>

#include "win/codepage.h"
#include "win/text.h"

namespace acdbdxf {

namespace {

std::string upper(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    return out;
}

// The iconv name of a $DWGCODEPAGE value; empty for code page 1252 (converted without iconv).
std::string iconvNameOf(std::string_view dwgCodePage) {
    std::string name = upper(dwgCodePage);
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
    // Gives the rest of the name only when it is all digits: "ANSI_932" yields "932" and so
    // "CP932", while "ANSI_" or "ANSI_93X" yields an empty text and the next prefix is tried.
    auto digitsAfter = [&](std::string_view prefix) -> std::string {
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return {};
        std::string rest = name.substr(prefix.size());
        for (char c : rest)
            if (!std::isdigit(static_cast<unsigned char>(c))) return {};
        return rest;
    };
    if (name.empty() || name == "ANSI_1252" || name == "ASCII") return {};
    if (std::string n = digitsAfter("ANSI_"); !n.empty()) return "CP" + n;
    if (std::string n = digitsAfter("DOS"); !n.empty()) return "CP" + n;
    if (std::string n = digitsAfter("ISO8859-"); !n.empty()) return "ISO-8859-" + n;
    if (name == "UTF8" || name == "UTF-8") return "UTF-8";
    if (name == "MAC-ROMAN") return "MACINTOSH";
    if (name == "BIG5") return "BIG5";
    if (name == "GB2312") return "GB2312";
    if (name == "KSC5601" || name == "JOHAB") return "CP949";
    return {};
}

// Opens a converter only to learn whether iconv knows the name, so that forCodePage can settle on
// code page 1252 before a text is decoded.
bool iconvAvailable(const std::string& name) {
    iconv_t cd = iconv_open("WCHAR_T", name.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    iconv_close(cd);
    return true;
}

int hexValue(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

// Code page bytes to wide text through iconv; a byte that does not convert is taken as code
// page 1252 on its own, so nothing is lost and nothing stops the reading.
std::wstring iconvDecode(const std::string& name, std::string_view bytes) {
    std::wstring out;
    iconv_t cd = iconv_open("WCHAR_T", name.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return win::fromCp1252(bytes);
    std::vector<char> input(bytes.begin(), bytes.end());
    char* in = input.data();
    size_t inLeft = input.size();
    std::vector<wchar_t> buffer(input.size() + 4);
    // iconv moves in and inLeft past what it converted, so each round resumes at the first byte
    // not yet taken. What a round produced is appended before its result is looked at, which keeps
    // the characters ahead of a bad byte.
    while (inLeft > 0) {
        char* outPtr = reinterpret_cast<char*>(buffer.data());
        size_t outLeft = buffer.size() * sizeof(wchar_t);
        size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        std::size_t produced = (buffer.size() * sizeof(wchar_t) - outLeft) / sizeof(wchar_t);
        out.append(buffer.data(), produced);
        if (rc != static_cast<size_t>(-1)) break;
        // The output buffer was full: it has been emptied into out, and the next round fills it
        // again from the start.
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL: take one byte as it stands and go on.
        out.push_back(win::fromCp1252(static_cast<unsigned char>(*in)));
        ++in;
        --inLeft;
        // Puts the converter back into its initial state, so that the bytes after the bad one are
        // not read in a state left over from before it.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return out;
}

}  // namespace

TextDecoder TextDecoder::utf8() {
    TextDecoder d;
    d.m_kind = Kind::kUtf8;
    return d;
}

// A new decoder starts as code page 1252, so returning it untouched is the fallback for empty,
// unknown and unavailable names. UTF-8 gets its own kind and does not go through iconv.
TextDecoder TextDecoder::forCodePage(std::string_view dwgCodePage) {
    TextDecoder d;
    std::string name = iconvNameOf(dwgCodePage);
    if (name == "UTF-8") return utf8();
    if (name.empty() || !iconvAvailable(name)) return d;
    d.m_kind = Kind::kIconv;
    d.m_iconvName = name;
    return d;
}

std::wstring TextDecoder::decodeBytes(std::string_view bytes) const {
    // Bytes below 0x80 are widened one to one whatever the kind, so a text made only of them needs
    // no converter.
    bool ascii = true;
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) { ascii = false; break; }
    if (ascii) return std::wstring(bytes.begin(), bytes.end());
    switch (m_kind) {
    case Kind::kUtf8: {
        // Stray bytes that are no UTF-8 are taken as Latin-1 (win::fromUtf8).
        return win::fromUtf8(bytes);
    }
    case Kind::kCp1252: return win::fromCp1252(bytes);
    case Kind::kIconv: return iconvDecode(m_iconvName, bytes);
    }
    return {};
}

std::wstring TextDecoder::decode(std::string_view bytes) const {
    std::wstring text = decodeBytes(bytes);
    // Most texts hold no escape: they are kept as decoded rather than copied once more.
    if (text.find_first_of(L"\\^") == std::wstring::npos) return text;
    return resolveEscapes(text);
}

// Works in one pass and does not look again at what it put out: "^ J" becomes a caret followed by
// J, not a line feed.
std::wstring resolveEscapes(std::wstring_view text) {
    if (text.find(L'\\') == std::wstring_view::npos && text.find(L'^') == std::wstring_view::npos)
        return std::wstring(text);
    std::wstring out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        wchar_t c = text[i];
        // The escape takes seven characters, so the last hex digit at i + 6 must lie inside the
        // text. For "\U+00E9" the value is 0xE9; i moves on by 6 and the loop adds one more. With
        // a digit that is not hex, the backslash is copied as it stands and the rest follows as
        // ordinary text.
        if (c == L'\\' && i + 6 < text.size() && (text[i + 1] == L'U' || text[i + 1] == L'u') &&
            text[i + 2] == L'+') {
            int value = 0;
            bool ok = true;
            for (std::size_t k = 0; k < 4; ++k) {
                int h = hexValue(text[i + 3 + k]);
                if (h < 0) { ok = false; break; }
                value = value * 16 + h;
            }
            if (ok) {
                out.push_back(static_cast<wchar_t>(value));
                i += 6;
                continue;
            }
        }
        if (c == L'^' && i + 1 < text.size()) {
            wchar_t next = text[i + 1];
            if (next == L' ') {
                out.push_back(L'^');
                ++i;
                continue;
            }
            // The range 0x40 to 0x5F maps onto the control characters 0 to 0x1F: "^J" is 0x4A -
            // 0x40 = 0x0A. Before another character, or at the end of the text, the caret stays.
            if (next >= 0x40 && next <= 0x5F) {
                out.push_back(static_cast<wchar_t>(next - 0x40));
                ++i;
                continue;
            }
        }
        out.push_back(c);
    }
    return out;
}

std::string encodeUtf8Value(std::wstring_view text) {
    bool plain = true;
    for (wchar_t c : text)
        if (c < 0x20 || c == L'^') { plain = false; break; }
    if (plain) return win::toUtf8(text);
    std::wstring escaped;
    escaped.reserve(text.size() + 4);
    for (wchar_t c : text) {
        if (c == L'^') {
            escaped += L"^ ";
        } else if (c < 0x20) {
            escaped.push_back(L'^');
            // The reverse of resolveEscapes: a tab, 0x09, is written as a caret and 0x49, "^I".
            escaped.push_back(static_cast<wchar_t>(c + 0x40));
        } else {
            escaped.push_back(c);
        }
    }
    return win::toUtf8(escaped);
}

}  // namespace acdbdxf
