// rescomp: compiles a module's resource file into a C++ source holding its resource tables
// (winresource.h) and the exported function ArchModuleResources that hands them out.
//
//   rescomp <input.res.txt> <output.cpp> [--depfile <output.d>]
//
// The resource file is UTF-8 text, read line by line. ";" or "//" starts a comment (outside
// quotes); commas count as blanks. Keywords are upper case as shown.
//
//   #include "resource.h"      reads the header's "#define NAME <number>" lines, so ids may be
//                              given by name; the generated source includes the header too, so
//                              its names may also be used in styles. The path is relative to the
//                              resource file; a header not found there is only included.
//   #define NAME <number>      an id name for the rest of the file
//   LANGUAGE <primary> <sub>   language of the resources that follow (default 0, neutral)
//
//   STRINGTABLE
//     1001 "Directory of blocks not found !"
//     IDS_LONG "first part, " "second part"      adjacent texts are joined
//   END
//
//   DIALOG 129 "Caption" <x> <y> <cx> <cy>        dialog units
//     STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
//     EXSTYLE WS_EX_TOOLWINDOW
//     FONT 8 "MS Shell Dlg"
//     CONTROL IDOK BUTTON "OK" 129 7 50 14 BS_DEFPUSHBUTTON | WS_TABSTOP
//     CONTROL 1000 "SysListView32" "" 7 7 100 80 WS_BORDER | NOT WS_VISIBLE EXSTYLE WS_EX_CLIENTEDGE
//   END
//
//   MENU 301
//     POPUP "&Tree" [GRAYED] [DISABLED] [CHECKED]
//       ITEM 2001 "&Update" [GRAYED] [DISABLED] [CHECKED]
//       SEPARATOR
//     END
//   END
//
//   BITMAP 139 "logo.bmp"         a bitmap file (path relative to the resource file); the
//                                 resource holds the file without its 14-byte file header, so
//                                 that it begins with the bitmap's information header
//   ICON 124 "app.ico"            an icon file, kept whole
//
// Ids are numbers (decimal or 0x hex), names from #define lines, or the standard names IDOK,
// IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO, IDCLOSE, IDHELP and IDC_STATIC (-1).
// String ids are 1..65535 and unique per language; dialog and menu ids are unique in the file.
// Control classes: BUTTON, EDIT, STATIC, LISTBOX, COMBOBOX, SCROLLBAR, or any class name in
// quotes. A style is names and numbers joined by "|"; "NOT name" removes a flag. Control styles
// always start from WS_CHILD | WS_VISIBLE; a dialog without STYLE gets
// DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, without FONT 8 "MS Shell Dlg". Style names
// are resolved by the C++ compiler against winuser.h and the included headers; the generated
// source points its errors at the resource file's lines.
//
// Texts are in double quotes with the escapes \n \t \r \" \\ and \x followed by one to four hex
// digits (a UTF-16 code unit; the file itself may hold any UTF-8 text).
//
// Errors are printed as "<file>:<line>: error: <message>"; the tool then writes no output and
// exits with 1.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct CompileError {
    std::string message;
    int line;
};

[[noreturn]] void fail(int line, std::string message) { throw CompileError{std::move(message), line}; }

// ---- Text ----------------------------------------------------------------------------------

// UTF-8 to code points; invalid bytes are taken as Latin-1.
std::wstring decodeUtf8(const std::string& s) {
    std::wstring out;
    for (std::size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        // The leading bits give the length of the sequence: 110 means two bytes, 1110 three and
        // 11110 four. A byte that fits none of these, such as a stray continuation byte, gets
        // length 0 and is treated as invalid.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        // A sequence cut off by the end of the text is rejected before its missing bytes are read.
        bool ok = len > 0 && i + len <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) ok = false;
            // Each continuation byte adds six bits. For the bytes C3 A4 the lead byte leaves 3,
            // and 3 * 64 + 36 gives 228, the letter ä.
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out += static_cast<wchar_t>(c);
            // Just the one bad byte is consumed, so decoding resumes at the very next byte and a
            // valid character after it is kept.
            ++i;
            continue;
        }
        out += static_cast<wchar_t>(cp);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

bool isHexDigit(wchar_t c) {
    return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
}

// Expects a character accepted by isHexDigit; the last line takes whatever is left as an upper
// case letter.
int hexValue(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    return c - L'A' + 10;
}

// A wide C++ string literal for `text`; hex escapes end the literal piece so that a following
// hex digit is not taken into the escape.
std::string cppLiteral(const std::wstring& text) {
    std::string out = "L\"";
    bool afterHex = false;
    for (wchar_t c : text) {
        // A C++ hex escape takes in as many hex digits as follow. The text ä followed by b is
        // written as L"\xE4" L"b", since \xE4b would be a single other character. The compiler
        // joins the pieces, so the length stays the same.
        if (afterHex && isHexDigit(c)) out += "\" L\"";
        afterHex = false;
        if (c == L'"') out += "\\\"";
        else if (c == L'\\') out += "\\\\";
        else if (c == L'?') out += "\\?";  // no trigraphs, ever
        else if (c >= 0x20 && c < 0x7F) out += static_cast<char>(c);
        else {
            char buf[16];
            // Control characters are written as escapes as well, so a line feed becomes \xA and a
            // literal stays on one line of the output. The writer counts its lines on that basis.
            std::snprintf(buf, sizeof buf, "\\x%X", static_cast<unsigned>(c));
            out += buf;
            afterHex = true;
        }
    }
    return out + "\"";
}

// A file name of the resource file as a path; only plain ASCII names are taken.
std::optional<std::string> asciiName(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) {
        // Returning no value leaves the error message to the caller, which knows the line.
        if (c < 0x20 || c >= 0x7F) return std::nullopt;
        out += static_cast<char>(c);
    }
    return out;
}

// Makes a narrow C++ literal for the file names in the generated #line and #include directives.
std::string cString(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// ---- Tokens --------------------------------------------------------------------------------

struct Token {
    // Word is an unquoted run such as a keyword, number or name, Text is a quoted string, and Bar
    // is the | between style items. Keeping Text apart from Word lets the parser tell the class
    // name "Button" in quotes from the keyword BUTTON.
    enum class Kind { Word, Text, Bar };
    Kind kind;
    std::string word;   // Word: as written
    std::wstring text;  // Text: decoded
};

// Splits one line into tokens and fails on malformed text. Since it sees a single line, a quoted
// text cannot run on to the next one.
std::vector<Token> tokenize(const std::string& line, int lineNo) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == ',') {
            ++i;
            continue;
        }
        // This is reached at the start of a token, never within quotes, because a quoted text is
        // consumed whole further down.
        if (c == ';' || (c == '/' && i + 1 < line.size() && line[i + 1] == '/')) break;
        if (c == '|') {
            tokens.push_back({Token::Kind::Bar, "|", {}});
            ++i;
            continue;
        }
        if (c == '"') {
            std::size_t j = i + 1;
            std::string raw;
            bool closed = false;
            while (j < line.size()) {
                // A backslash is copied together with the character after it, so \" does not end
                // the text. The escapes are left undecoded in this pass, which just looks for the
                // closing quote.
                if (line[j] == '\\' && j + 1 < line.size()) {
                    raw += line[j];
                    raw += line[j + 1];
                    j += 2;
                    continue;
                }
                if (line[j] == '"') {
                    closed = true;
                    break;
                }
                raw += line[j++];
            }
            if (!closed) fail(lineNo, "text without its closing quote");
            // UTF-8 is decoded before the escapes. The value of an \x escape is thus added as a
            // finished character and cannot be mistaken for a byte of a UTF-8 sequence.
            std::wstring in = decodeUtf8(raw), out;
            for (std::size_t k = 0; k < in.size(); ++k) {
                if (in[k] != L'\\') {
                    out += in[k];
                    continue;
                }
                // There is a character after the backslash, because the first pass kept the two
                // together and a backslash at the end of the line leaves the text unclosed.
                wchar_t e = in[++k];
                switch (e) {
                case L'n': out += L'\n'; break;
                case L't': out += L'\t'; break;
                case L'r': out += L'\r'; break;
                case L'"': out += L'"'; break;
                case L'\\': out += L'\\'; break;
                case L'x': {
                    unsigned v = 0;
                    int digits = 0;
                    // Looks one character ahead and takes it if it is a hex digit, up to four. For
                    // \x41=A it reads 4 and 1, giving 4 * 16 + 1 = 65, and stops at the equals
                    // sign.
                    while (digits < 4 && k + 1 < in.size() && isHexDigit(in[k + 1])) {
                        v = v * 16 + static_cast<unsigned>(hexValue(in[++k]));
                        ++digits;
                    }
                    if (digits == 0) fail(lineNo, "\\x without hex digits");
                    out += static_cast<wchar_t>(v);
                    break;
                }
                default: fail(lineNo, std::string("unknown escape \\") + static_cast<char>(e));
                }
            }
            tokens.push_back({Token::Kind::Text, {}, out});
            // Moves past the closing quote. A text directly behind it, without a blank, starts a
            // new token.
            i = j + 1;
            continue;
        }
        std::size_t j = i;
        // A quote also ends a word, so a name and a quoted text need no blank between them.
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r' && line[j] != ',' &&
               line[j] != '|' && line[j] != '"' && line[j] != ';')
            ++j;
        tokens.push_back({Token::Kind::Word, line.substr(i, j - i), {}});
        i = j;
    }
    return tokens;
}

bool isIdentifier(const std::string& w) {
    if (w.empty() || !(std::isalpha(static_cast<unsigned char>(w[0])) || w[0] == '_')) return false;
    // The casts to unsigned char matter: the character tests are undefined for negative values,
    // which a plain char can hold for bytes above 127.
    return std::all_of(w.begin(), w.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// Accepts the number forms common in headers, such as 129, 0x81, (129), -1 and 10L. Anything else
// gives no value rather than an error, so a caller can go on to try the word as a name or skip the
// line.
std::optional<long> parseNumber(std::string w) {
    while (!w.empty() && (w.back() == 'L' || w.back() == 'l' || w.back() == 'U' || w.back() == 'u')) w.pop_back();
    if (w.size() >= 2 && w.front() == '(' && w.back() == ')') w = w.substr(1, w.size() - 2);
    if (w.empty()) return std::nullopt;
    bool negative = w[0] == '-';
    std::string digits = negative ? w.substr(1) : w;
    if (digits.empty()) return std::nullopt;
    int base = 10;
    // At least one digit must follow the prefix; a bare 0x stays in base 10 and fails at the x. A
    // leading zero does not mean octal, so 010 is ten.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits = digits.substr(2);
    }
    // Checked digit by digit because strtol would accept a valid beginning and ignore the rest,
    // turning 12ab into 12.
    for (char c : digits)
        if (!(base == 16 ? std::isxdigit(static_cast<unsigned char>(c)) : std::isdigit(static_cast<unsigned char>(c))))
            return std::nullopt;
    long v = std::strtol(digits.c_str(), nullptr, base);
    return negative ? -v : v;
}

// ---- Resources -----------------------------------------------------------------------------

struct Style {
    // Kept as source text, since the tool does not know the values of style names. They are copied
    // into the generated expression for the C++ compiler to evaluate.
    std::vector<std::string> set, cleared;  // names or numbers, as written
    // Line of the statement, used to point compiler errors back at it; 0 as long as no style was
    // read.
    int line = 0;
    // Tells a dialog with its own STYLE from one that gets the default, and catches a second STYLE
    // or EXSTYLE line.
    bool given = false;
};

struct StringItem {
    long id;
    std::wstring text;
};

// One STRINGTABLE block. Several blocks may share a language; they stay separate tables but may
// not repeat an id.
struct StringBlock {
    unsigned language;
    std::vector<StringItem> items;
};

struct Control {
    long id;
    std::wstring className, text;
    long x, y, cx, cy;
    Style style, exStyle;
};

struct Dialog {
    long id;
    unsigned language;
    std::wstring caption;
    long x, y, cx, cy;
    Style style, exStyle;
    // The font a dialog keeps when it has no FONT line.
    long pointSize = 8;
    std::wstring typeface = L"MS Shell Dlg";
    std::vector<Control> controls;
};

// An item, a separator or a popup, with child nodes under a popup. Popups and separators keep the
// id 0.
struct MenuNode {
    long id = 0;
    std::wstring text;
    std::vector<std::string> flags;
    bool popup = false;
    std::vector<MenuNode> items;
};

struct Menu {
    long id;
    unsigned language;
    std::vector<MenuNode> items;
};

// A resource kept as the bytes of a file: a bitmap (type 2) or an icon (type 3).
struct DataItem {
    long id;
    // Part of the key: a bitmap and an icon may have the same id, two bitmaps may not.
    unsigned type;
    unsigned language;
    std::vector<unsigned char> bytes;
};

// Everything read from one resource file, in file order. The parser fills it and generate reads it
// once parsing has succeeded.
struct Resources {
    std::vector<std::string> includes;  // absolute or as written
    std::vector<StringBlock> strings;
    std::vector<Dialog> dialogs;
    std::vector<Menu> menus;
    std::vector<DataItem> data;
};

// ---- Parser --------------------------------------------------------------------------------

class Parser {
public:
    // Keeps references to the resources and the dependency list, so both must outlive the parser.
    // Parsed blocks go straight into the resources, which means they are incomplete if run throws.
    Parser(fs::path file, Resources& out, std::vector<fs::path>& deps) : file_(std::move(file)), out_(out), deps_(deps) {
        static const std::pair<const char*, long> standard[] = {
            {"IDOK", 1}, {"IDCANCEL", 2}, {"IDABORT", 3}, {"IDRETRY", 4}, {"IDIGNORE", 5},
            {"IDYES", 6}, {"IDNO", 7},     {"IDCLOSE", 8}, {"IDHELP", 9},  {"IDC_STATIC", -1},
        };
        // The standard names share one map with the names from #define lines, so a later
        // definition of the same name replaces the value.
        for (const auto& [name, value] : standard) defines_[name] = value;
    }

    void run() {
        // Read in binary, so on a file with CR LF line ends the carriage return stays on the line.
        // The tokenizer and the blank line test skip it.
        std::ifstream in(file_, std::ios::binary);
        if (!in) fail(0, "cannot read the file");
        std::string line;
        while (std::getline(in, line)) {
            ++lineNo_;
            // Removes a UTF-8 byte order mark, which would otherwise become part of the first word
            // and make its keyword unknown.
            if (lineNo_ == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
            handleLine(line);
        }
        // At this point the line number is that of the last line read, so the message points at
        // the end of the file and not at the block that was left open.
        if (!blocks_.empty()) fail(lineNo_, "END missing at the end of the file");
    }

private:
    enum class Block { Strings, Dialog, Menu, Popup };

    fs::path file_;
    Resources& out_;
    std::vector<fs::path>& deps_;
    std::map<std::string, long> defines_;
    int lineNo_ = 0;
    unsigned language_ = 0;
    // Open blocks, innermost last. Strings, Dialog and Menu are opened from the top level alone,
    // so they are at the bottom of the stack, and just Popup can stand above a Menu.
    std::vector<Block> blocks_;
    std::vector<MenuNode*> popups_;  // open popups of the current menu, innermost last

    void handleLine(const std::string& raw) {
        std::size_t first = raw.find_first_not_of(" \t\r");
        if (first == std::string::npos) return;
        // Directives are handled before the block check, so a #define may also stand between the
        // lines of an open block.
        if (raw[first] == '#') {
            preprocessor(raw.substr(first));
            return;
        }
        std::vector<Token> t = tokenize(raw, lineNo_);
        if (t.empty()) return;
        if (t[0].kind != Token::Kind::Word) fail(lineNo_, "a line must start with a keyword or an id");
        const std::string& kw = t[0].word;
        // Tested before the line goes to its block, so END closes a block of whatever kind and
        // cannot serve as an id name at the start of a line.
        if (kw == "END") {
            if (t.size() > 1) fail(lineNo_, "END takes nothing after it");
            if (blocks_.empty()) fail(lineNo_, "END without an open block");
            // popups_ holds one entry for each Popup in blocks_, so both stacks must shrink
            // together. Otherwise the next item would land in a popup already closed.
            if (blocks_.back() == Block::Popup) popups_.pop_back();
            blocks_.pop_back();
            return;
        }
        if (blocks_.empty()) return topLevel(t);
        switch (blocks_.back()) {
        case Block::Strings: return stringLine(t);
        case Block::Dialog: return dialogLine(t);
        case Block::Menu:
        case Block::Popup: return menuLine(t);
        }
    }

    void preprocessor(const std::string& line) {
        std::istringstream s(line.substr(1));
        std::string directive;
        s >> directive;
        if (directive == "define") {
            std::string name, value;
            // Reads the name and the first word after it; a value must therefore be written
            // without blanks inside it.
            s >> name >> value;
            auto v = parseNumber(value);
            if (!isIdentifier(name) || !v) fail(lineNo_, "#define needs a name and a number");
            defines_[name] = *v;
            return;
        }
        if (directive == "include") {
            std::string rest;
            std::getline(s, rest);
            // Takes what lies between the first opening and the last closing mark. The check below
            // rejects a missing mark and an empty name, and a single quote character too, because
            // both searches then find the same position.
            std::size_t b = rest.find_first_of("\"<"), e = rest.find_last_of("\">");
            if (b == std::string::npos || e == std::string::npos || e <= b + 1) fail(lineNo_, "#include needs a file name");
            std::string name = rest.substr(b + 1, e - b - 1);
            fs::path header = file_.parent_path() / name;
            // Only a header in quotes that exists beside the resource file is read for ids. Its
            // path is made absolute because the generated source may lie in another folder, and it
            // is recorded as a dependency so that changed ids lead to a rebuild.
            if (rest[b] == '"' && fs::exists(header)) {
                header = fs::absolute(header).lexically_normal();
                readHeader(header);
                deps_.push_back(header);
                out_.includes.push_back(header.string());
            } else {
                out_.includes.push_back(name);
            }
            return;
        }
        if (directive == "pragma") return;
        fail(lineNo_, "unknown directive #" + directive);
    }

    // Takes the "#define NAME <number>" lines of a header; everything else in it is left alone.
    void readHeader(const fs::path& header) {
        std::ifstream in(header);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream s(line);
            std::string hash, name, value;
            s >> hash;
            // Joins a number sign standing apart from its directive, so "# define" is read like
            // "#define".
            if (hash == "#") s >> hash, hash = "#" + hash;
            if (hash != "#define") continue;
            s >> name >> value;
            // Lines without a plain number, such as include guards and macros with parameters, are
            // skipped without an error, unlike a #define in the resource file itself.
            if (auto v = parseNumber(value); v && isIdentifier(name)) defines_[name] = *v;
        }
    }

    // Resolves a number or a known name and checks it against the limits, which differ by use: 1
    // to 65535 for strings, dialogs and menus, from 0 for menu items and from -1 for controls.
    long id(const Token& t, long low, long high, const char* what) {
        if (t.kind != Token::Kind::Word) fail(lineNo_, std::string("expected ") + what);
        // Tried as a number first, so the name map is consulted just for words that are not
        // numbers.
        std::optional<long> v = parseNumber(t.word);
        if (!v) {
            auto it = defines_.find(t.word);
            if (it == defines_.end()) fail(lineNo_, "unknown id name " + t.word);
            v = it->second;
        }
        if (*v < low || *v > high)
            fail(lineNo_, std::string(what) + " " + std::to_string(*v) + " is outside " + std::to_string(low) + ".." +
                              std::to_string(high));
        return *v;
    }

    // For coordinates, font sizes and language numbers. Names from #define lines are not looked up
    // here, and the value must fit in 16 signed bits.
    long number(const Token& t, const char* what) {
        std::optional<long> v = t.kind == Token::Kind::Word ? parseNumber(t.word) : std::nullopt;
        if (!v) fail(lineNo_, std::string("expected a number for ") + what);
        if (*v < -32768 || *v > 32767) fail(lineNo_, std::string(what) + " is out of range");
        return *v;
    }

    // Checks the index as well as the kind, so a missing text gets the same message as a wrong
    // one. The result refers into the token list and is valid as long as that list.
    const std::wstring& text(const std::vector<Token>& t, std::size_t i, const char* what) {
        if (i >= t.size() || t[i].kind != Token::Kind::Text) fail(lineNo_, std::string("expected a quoted ") + what);
        return t[i].text;
    }

    // To be called before tokens are indexed directly; number and id take a token by reference and
    // cannot notice that it is missing.
    void need(const std::vector<Token>& t, std::size_t count, const char* form) {
        if (t.size() < count) fail(lineNo_, std::string("expected ") + form);
    }

    void noMore(const std::vector<Token>& t, std::size_t used) {
        if (t.size() > used) fail(lineNo_, "unexpected text after the statement");
    }

    // Style items from t[i] up to the end or the keyword `stop`; returns the index after them.
    std::size_t style(const std::vector<Token>& t, std::size_t i, Style& s, const char* stop) {
        // Recorded even when no style item follows. A control without styles thus still has a line
        // that its generated expression can point to.
        s.line = lineNo_;
        s.given = true;
        // expectItem is true at the start and after a bar, negate between NOT and its name.
        // Together they enforce the form: "A | NOT B" passes, "A B" and "| A" fail.
        bool expectItem = true, negate = false;
        for (; i < t.size(); ++i) {
            const Token& tok = t[i];
            if (tok.kind == Token::Kind::Word && stop && tok.word == stop) break;
            if (tok.kind == Token::Kind::Bar) {
                if (expectItem) fail(lineNo_, "misplaced | in a style");
                expectItem = true;
                continue;
            }
            if (tok.kind != Token::Kind::Word) fail(lineNo_, "a style holds names and numbers");
            if (tok.word == "NOT") {
                // NOT leaves expectItem as it is, so in "A NOT B" the missing bar is noticed when
                // B is reached.
                if (negate) fail(lineNo_, "NOT NOT in a style");
                negate = true;
                continue;
            }
            if (!expectItem) fail(lineNo_, "style items must be joined with |");
            if (!isIdentifier(tok.word) && !parseNumber(tok.word)) fail(lineNo_, "bad style item " + tok.word);
            (negate ? s.cleared : s.set).push_back(tok.word);
            negate = false;
            expectItem = false;
        }
        // Catches a NOT or a bar with nothing behind it. An entirely empty list passes, because a
        // control may have no style; callers that require one check for it themselves.
        if (negate || (expectItem && !(s.set.empty() && s.cleared.empty()))) fail(lineNo_, "incomplete style");
        return i;
    }

    void topLevel(const std::vector<Token>& t) {
        const std::string& kw = t[0].word;
        if (kw == "LANGUAGE") {
            need(t, 3, "LANGUAGE <primary> <sub>");
            noMore(t, 3);
            long primary = number(t[1], "the primary language"), sub = number(t[2], "the sublanguage");
            // Ten bits for the primary language and six for the sublanguage, so the combined id
            // fits in 16 bits. LANGUAGE 7 1 gives (1 << 10) | 7, which is 0x0407.
            if (primary < 0 || primary > 0x3FF || sub < 0 || sub > 0x3F) fail(lineNo_, "language out of range");
            language_ = static_cast<unsigned>((sub << 10) | primary);
            return;
        }
        if (kw == "STRINGTABLE") {
            noMore(t, 1);
            // The block is added while still empty, and its lines append to the last entry.
            // Nothing else can add a block before its END.
            out_.strings.push_back({language_, {}});
            blocks_.push_back(Block::Strings);
            return;
        }
        if (kw == "DIALOG") {
            need(t, 7, "DIALOG <id> \"caption\" <x> <y> <cx> <cy>");
            noMore(t, 7);
            Dialog d;
            d.id = id(t[1], 1, 65535, "dialog id");
            for (const auto& other : out_.dialogs)
                if (other.id == d.id) fail(lineNo_, "dialog " + std::to_string(d.id) + " is defined twice");
            d.language = language_;
            d.caption = text(t, 2, "caption");
            d.x = number(t[3], "x");
            d.y = number(t[4], "y");
            d.cx = number(t[5], "cx");
            d.cy = number(t[6], "cy");
            // dialogLine works on the last dialog in the list, so the dialog must be stored before
            // its block is opened.
            out_.dialogs.push_back(std::move(d));
            blocks_.push_back(Block::Dialog);
            return;
        }
        if (kw == "MENU") {
            need(t, 2, "MENU <id>");
            noMore(t, 2);
            Menu m{id(t[1], 1, 65535, "menu id"), language_, {}};
            for (const auto& other : out_.menus)
                if (other.id == m.id) fail(lineNo_, "menu " + std::to_string(m.id) + " is defined twice");
            out_.menus.push_back(std::move(m));
            blocks_.push_back(Block::Menu);
            return;
        }
        if (kw == "BITMAP" || kw == "ICON") {
            need(t, 3, "BITMAP|ICON <id> \"file\"");
            noMore(t, 3);
            const unsigned type = kw == "BITMAP" ? 2u : 3u;
            DataItem item{id(t[1], 1, 65535, "resource id"), type, language_, {}};
            for (const auto& other : out_.data)
                if (other.id == item.id && other.type == type)
                    fail(lineNo_, kw + " " + std::to_string(item.id) + " is defined twice");
            const auto name = asciiName(text(t, 2, "file name"));
            if (!name || name->empty()) fail(lineNo_, "the file name must be plain ASCII");
            // Made absolute so that the dependency list does not depend on the folder the build
            // runs in.
            const fs::path path = fs::absolute(file_.parent_path() / *name).lexically_normal();
            std::ifstream in(path, std::ios::binary);
            if (!in) fail(lineNo_, "cannot read " + path.string());
            item.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            if (type == 2) {
                // A bitmap file: "BM", its size and the offset of the pixels, then the DIB.
                if (item.bytes.size() < 14 + 40 || item.bytes[0] != 'B' || item.bytes[1] != 'M')
                    fail(lineNo_, path.filename().string() + " is no bitmap file");
                // Removes the file header. The size check above asked for at least 54 bytes, 14
                // for this header and 40 for the information header, so the erase stays within the
                // data and a full information header remains.
                item.bytes.erase(item.bytes.begin(), item.bytes.begin() + 14);
            }
            // Recorded after the file was read and accepted; a change to the image then triggers a
            // new run.
            deps_.push_back(path);
            out_.data.push_back(std::move(item));
            return;
        }
        fail(lineNo_, "unknown statement " + kw);
    }

    void stringLine(const std::vector<Token>& t) {
        need(t, 2, "<id> \"text\"");
        // Accepts numbers and names, so 1 and 0x1 are the same id and the second one is reported
        // as a duplicate.
        StringItem item{id(t[0], 1, 65535, "string id"), {}};
        // Joins the adjacent texts without adding a blank between them.
        for (std::size_t i = 1; i < t.size(); ++i) item.text += text(t, i, "text");
        // A string id may appear once per language.
        for (const auto& block : out_.strings)
            if (block.language == language_)
                for (const auto& other : block.items)
                    if (other.id == item.id) fail(lineNo_, "string " + std::to_string(item.id) + " is defined twice");
        // The duplicate check above includes the open block, which is already in the list, so the
        // item is added after it. The language cannot change within the block, as LANGUAGE is
        // understood at the top level alone.
        out_.strings.back().items.push_back(std::move(item));
    }

    void dialogLine(const std::vector<Token>& t) {
        Dialog& d = out_.dialogs.back();
        const std::string& kw = t[0].word;
        if (kw == "STYLE" || kw == "EXSTYLE") {
            // Both keywords share the code below and differ just in the field they fill. A second
            // line of the same kind is refused, because style would add to the first.
            Style& s = kw == "STYLE" ? d.style : d.exStyle;
            if (s.given) fail(lineNo_, kw + " is given twice");
            style(t, 1, s, nullptr);
            if (s.set.empty() && s.cleared.empty()) fail(lineNo_, kw + " needs a style");
            return;
        }
        if (kw == "FONT") {
            need(t, 3, "FONT <size> \"typeface\"");
            noMore(t, 3);
            d.pointSize = number(t[1], "the font size");
            d.typeface = text(t, 2, "typeface");
            return;
        }
        if (kw == "CONTROL") {
            need(t, 8, "CONTROL <id> <class> \"text\" <x> <y> <cx> <cy> [style] [EXSTYLE style]");
            Control c;
            c.id = id(t[1], -1, 65535, "control id");
            // A quoted class name is passed on unchecked, which allows window classes the tool
            // does not know; an unquoted one must be in the list.
            if (t[2].kind == Token::Kind::Text) c.className = t[2].text;
            else c.className = className(t[2].word);
            c.text = text(t, 3, "control text");
            c.x = number(t[4], "x");
            c.y = number(t[5], "y");
            c.cx = number(t[6], "cx");
            c.cy = number(t[7], "cy");
            // The style starts at the ninth token and runs to EXSTYLE or the end of the line. The
            // returned index then shows which: if it is less than the token count, it is the
            // position of EXSTYLE and the extended style follows it.
            std::size_t i = style(t, 8, c.style, "EXSTYLE");
            if (i < t.size()) {
                style(t, i + 1, c.exStyle, nullptr);
                if (c.exStyle.set.empty() && c.exStyle.cleared.empty()) fail(lineNo_, "EXSTYLE needs a style");
            }
            d.controls.push_back(std::move(c));
            return;
        }
        fail(lineNo_, "unknown dialog statement " + kw);
    }

    // Maps the keyword to the name under which Windows registers the control class.
    std::wstring className(const std::string& word) {
        static const std::map<std::string, std::wstring> known = {
            {"BUTTON", L"Button"},   {"EDIT", L"Edit"},         {"STATIC", L"Static"},
            {"LISTBOX", L"ListBox"}, {"COMBOBOX", L"ComboBox"}, {"SCROLLBAR", L"ScrollBar"},
        };
        auto it = known.find(word);
        if (it == known.end()) fail(lineNo_, "unknown control class " + word + " (quote other class names)");
        return it->second;
    }

    // Translates the keywords to flag names of winuser.h, which the C++ compiler resolves later.
    // INACTIVE gives the same flag as DISABLED.
    std::vector<std::string> menuFlags(const std::vector<Token>& t, std::size_t from) {
        static const std::map<std::string, std::string> known = {
            {"GRAYED", "MF_GRAYED"}, {"DISABLED", "MF_DISABLED"}, {"INACTIVE", "MF_DISABLED"},
            {"CHECKED", "MF_CHECKED"}, {"MENUBREAK", "MF_MENUBREAK"}, {"MENUBARBREAK", "MF_MENUBARBREAK"},
            {"HELP", "MF_HELP"},
        };
        std::vector<std::string> flags;
        for (std::size_t i = from; i < t.size(); ++i) {
            auto it = t[i].kind == Token::Kind::Word ? known.find(t[i].word) : known.end();
            if (it == known.end()) fail(lineNo_, "unknown menu flag");
            flags.push_back(it->second);
        }
        return flags;
    }

    void menuLine(const std::vector<Token>& t) {
        // New entries go into the innermost open popup, or into the menu itself if none is open.
        std::vector<MenuNode>& items = popups_.empty() ? out_.menus.back().items : popups_.back()->items;
        const std::string& kw = t[0].word;
        MenuNode node;
        if (kw == "ITEM") {
            need(t, 3, "ITEM <id> \"text\" [flags]");
            node.id = id(t[1], 0, 65535, "menu item id");
            node.text = text(t, 2, "item text");
            node.flags = menuFlags(t, 3);
        } else if (kw == "SEPARATOR") {
            noMore(t, 1);
            node.flags = {"MF_SEPARATOR"};
        } else if (kw == "POPUP") {
            need(t, 2, "POPUP \"text\" [flags]");
            node.text = text(t, 1, "popup text");
            node.flags = menuFlags(t, 2);
            // Put in front of the flags the line gave, so a popup marked CHECKED becomes MF_POPUP
            // | MF_CHECKED.
            node.flags.insert(node.flags.begin(), "MF_POPUP");
            node.popup = true;
        } else {
            fail(lineNo_, "unknown menu statement " + kw);
        }
        items.push_back(std::move(node));
        if (items.back().popup) {
            // The address stays valid while the popup is open: new entries go into its own list,
            // and the list holding it cannot grow until END has removed this pointer. Adding to an
            // outer list earlier could move the nodes and leave the pointer dangling.
            popups_.push_back(&items.back());
            blocks_.push_back(Block::Popup);
        }
    }
};

// ---- Output --------------------------------------------------------------------------------

class Writer {
public:
    Writer(std::string source, std::string output) : source_(std::move(source)), output_(std::move(output)) {}

    // An entry must be exactly one line of output, because lineFromSource derives line numbers
    // from the number of entries.
    void line(const std::string& s) { lines_.push_back(s); }

    // Points the compiler at the resource file's line for the next generated line, then back.
    void lineFromSource(int sourceLine, const std::string& s) {
        // A #line directive sets the number of the line that follows it, so the generated line
        // takes on the line of the resource statement.
        lines_.push_back("#line " + std::to_string(sourceLine) + " " + cString(source_));
        lines_.push_back(s);
        lines_.push_back("#line " + std::to_string(lines_.size() + 2) + " " + cString(output_));
    }

    std::string text() const {
        std::string all;
        for (const auto& l : lines_) all += l + "\n";
        return all;
    }

private:
    std::string source_, output_;
    std::vector<std::string> lines_;
};

// Joins the base and the added items with |, then removes the cleared ones. Because removal comes
// last, the position of NOT does not matter. A visible control with "SS_ICON | NOT WS_VISIBLE"
// becomes static_cast<DWORD>(WS_CHILD | WS_VISIBLE | SS_ICON) & ~static_cast<DWORD>(WS_VISIBLE).
std::string styleExpression(const Style& s, const std::string& base) {
    std::string set = base;
    for (const auto& item : s.set) set += (set.empty() ? "" : " | ") + item;
    // With no base and no items the expression is a plain 0, as an empty cast would not compile.
    if (set.empty()) set = "0";
    std::string expr = "static_cast<DWORD>(" + set + ")";
    for (const auto& item : s.cleared) expr += " & ~static_cast<DWORD>(" + item + ")";
    return expr;
}

std::string hexLanguage(unsigned language) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%04X", language);
    return buf;
}

// Emits the arrays of a menu level (children first) and returns the array's name.
std::string emitMenuItems(Writer& w, const std::vector<MenuNode>& items, const std::string& name) {
    std::vector<std::string> childArrays;
    // The arrays of the children must be declared before the rows that name them. Array names
    // follow the position in the tree, so the children of the third entry of kMenu0 are in
    // kMenu0_2, and no two arrays share a name.
    for (std::size_t i = 0; i < items.size(); ++i)
        childArrays.push_back(items[i].items.empty() ? "" : emitMenuItems(w, items[i].items, name + "_" + std::to_string(i)));
    w.line("const win::res::MenuItem " + name + "[] = {");
    for (std::size_t i = 0; i < items.size(); ++i) {
        const MenuNode& n = items[i];
        std::string flags;
        for (const auto& f : n.flags) flags += (flags.empty() ? "" : " | ") + f;
        // An item without flags is written as MF_STRING, so the cast always has an operand.
        if (flags.empty()) flags = "MF_STRING";
        std::string children = childArrays[i].empty() ? "nullptr, 0" : childArrays[i] + ", " + std::to_string(n.items.size());
        w.line("    {" + std::to_string(n.id) + ", " + cppLiteral(n.text) + ", static_cast<UINT>(" + flags + "), " + children + "},");
    }
    w.line("};");
    return name;
}

std::string generate(const Resources& r, const fs::path& input, const fs::path& output) {
    // The writer needs both names, since its #line directives switch between the resource file and
    // the generated one.
    Writer w(fs::absolute(input).lexically_normal().string(), output.string());
    w.line("// Generated by rescomp from " + input.filename().string() + ". Edit the resource file, not this one.");
    w.line("#include \"winresource.h\"");
    w.line("#include \"winuser.h\"");
    for (const auto& inc : r.includes) w.line("#include " + cString(inc));
    w.line("");
    w.line("namespace {");
    w.line("");

    std::vector<std::string> tables;
    for (std::size_t b = 0; b < r.strings.size(); ++b) {
        std::vector<StringItem> items = r.strings[b].items;
        // Sorts a copy, so the entries of a table come out in ascending order of id however the
        // file lists them.
        std::sort(items.begin(), items.end(), [](const StringItem& x, const StringItem& y) { return x.id < y.id; });
        // C++ has no empty arrays, so an empty block gets no table. The number of tables can
        // therefore be smaller than the number of blocks, and the names may skip a number.
        if (items.empty()) continue;
        std::string name = "kStrings" + std::to_string(b);
        w.line("const win::res::StringEntry " + name + "[] = {");
        for (const auto& item : items)
            w.line("    {" + std::to_string(item.id) + ", " + cppLiteral(item.text) + ", " + std::to_string(item.text.size()) + "},");
        w.line("};");
        // Rows are added in the order of the blocks. This order carries meaning: when an id is in
        // several tables, the first one is expected to win.
        tables.push_back("    {" + hexLanguage(r.strings[b].language) + ", " + name + ", " + std::to_string(items.size()) + "},");
    }
    if (!tables.empty()) {
        w.line("const win::res::StringTable kStringTables[] = {");
        for (const auto& t : tables) w.line(t);
        w.line("};");
    }

    for (std::size_t d = 0; d < r.dialogs.size(); ++d) {
        const Dialog& dlg = r.dialogs[d];
        // A dialog without controls gets no array; its row below then holds nullptr and a count of
        // 0.
        if (dlg.controls.empty()) continue;
        w.line("const win::res::DialogControl kDialog" + std::to_string(d) + "Controls[] = {");
        for (const auto& c : dlg.controls) {
            std::string head = "    {" + std::to_string(c.id) + ", " + cppLiteral(c.className) + ", " + cppLiteral(c.text) +
                               ", " + std::to_string(c.x) + ", " + std::to_string(c.y) + ", " + std::to_string(c.cx) +
                               ", " + std::to_string(c.cy) + ",";
            w.line(head);
            // Only the line with the style expressions is tied to the resource file, since a
            // misspelt style name is the sort of mistake that first shows up in the C++ compiler.
            w.lineFromSource(c.style.line ? c.style.line : 1,
                             "     " + styleExpression(c.style, "WS_CHILD | WS_VISIBLE") + ", " +
                                 styleExpression(c.exStyle, "") + "},");
        }
        w.line("};");
    }
    if (!r.dialogs.empty()) {
        w.line("const win::res::DialogTemplate kDialogs[] = {");
        for (std::size_t d = 0; d < r.dialogs.size(); ++d) {
            const Dialog& dlg = r.dialogs[d];
            w.line("    {" + std::to_string(dlg.id) + ", " + hexLanguage(dlg.language) + ", " + cppLiteral(dlg.caption) + ", " +
                   std::to_string(dlg.x) + ", " + std::to_string(dlg.y) + ", " + std::to_string(dlg.cx) + ", " +
                   std::to_string(dlg.cy) + ",");
            // A STYLE line replaces the default set; it is not combined with it. For a control the
            // base is part of the expression in both cases.
            std::string style = dlg.style.given ? styleExpression(dlg.style, "")
                                                : styleExpression(dlg.style, "DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU");
            std::string ex = styleExpression(dlg.exStyle, "");
            // Both expressions share one generated line, so an error in either is reported at the
            // STYLE line if there is one, otherwise at the EXSTYLE line. The value 0 means neither
            // was given and the line needs no redirection.
            int at = dlg.style.given ? dlg.style.line : dlg.exStyle.line;
            std::string styles = "     " + style + ", " + ex + ",";
            if (at) w.lineFromSource(at, styles);
            else w.line(styles);
            std::string controls = dlg.controls.empty() ? "nullptr" : "kDialog" + std::to_string(d) + "Controls";
            w.line("     " + std::to_string(dlg.pointSize) + ", " + cppLiteral(dlg.typeface) + ", " + controls + ", " +
                   std::to_string(dlg.controls.size()) + "},");
        }
        w.line("};");
    }

    std::vector<std::string> menuRows;
    for (std::size_t m = 0; m < r.menus.size(); ++m) {
        const Menu& menu = r.menus[m];
        // This call writes the item arrays at once, while the menu rows are collected and written
        // afterwards. The arrays thus come before the kMenus table that refers to them.
        std::string items = menu.items.empty() ? "nullptr" : emitMenuItems(w, menu.items, "kMenu" + std::to_string(m));
        menuRows.push_back("    {" + std::to_string(menu.id) + ", " + hexLanguage(menu.language) + ", " + items + ", " +
                           std::to_string(menu.items.size()) + "},");
    }
    if (!menuRows.empty()) {
        w.line("const win::res::MenuResource kMenus[] = {");
        for (const auto& row : menuRows) w.line(row);
        w.line("};");
    }

    for (std::size_t d = 0; d < r.data.size(); ++d) {
        const DataItem& item = r.data[d];
        std::string row;
        w.line("const unsigned char kData" + std::to_string(d) + "[] = {");
        for (std::size_t i = 0; i < item.bytes.size(); ++i) {
            row += std::to_string(item.bytes[i]) + ",";
            // Starts a new output line once a row is longer than 90 characters, and writes the
            // last, shorter row when the bytes run out.
            if (row.size() > 90 || i + 1 == item.bytes.size()) {
                w.line("    " + row);
                row.clear();
            }
        }
        w.line("};");
    }
    if (!r.data.empty()) {
        w.line("const win::res::DataResource kDataResources[] = {");
        for (std::size_t d = 0; d < r.data.size(); ++d)
            w.line("    {" + std::to_string(r.data[d].id) + ", " + std::to_string(r.data[d].type) + ", " +
                   hexLanguage(r.data[d].language) + ", kData" + std::to_string(d) + ", " +
                   std::to_string(r.data[d].bytes.size()) + "},");
        w.line("};");
    }

    // Gives the pointer and count for a table, or a null pointer and 0 where the file has no such
    // resource and so no array of that name was written.
    auto ref = [](bool any, const char* name, std::size_t count) {
        return any ? std::string(name) + ", " + std::to_string(count) : std::string("nullptr, 0");
    };
    w.line("");
    // The values are positional, so their order must match the fields of win::res::ResourceTable:
    // the version, then strings, dialogs, menus and data.
    w.line("const win::res::ResourceTable kTable = {");
    w.line("    win::res::kResourceTableVersion,");
    w.line("    " + ref(!tables.empty(), "kStringTables", tables.size()) + ",");
    w.line("    " + ref(!r.dialogs.empty(), "kDialogs", r.dialogs.size()) + ",");
    w.line("    " + ref(!r.menus.empty(), "kMenus", r.menus.size()) + ",");
    w.line("    " + ref(!r.data.empty(), "kDataResources", r.data.size()) + ",");
    w.line("};");
    w.line("");
    w.line("}  // namespace");
    w.line("");
    // extern "C" keeps the name unmangled and the visibility attribute exports it even if the
    // module hides its symbols by default, so that it can be looked up by name at run time. The
    // table it returns is static data of the module and is gone once the module is unloaded.
    w.line("extern \"C\" __attribute__((visibility(\"default\"))) const win::res::ResourceTable* ArchModuleResources() {");
    w.line("    return &kTable;");
    w.line("}");
    return w.text();
}

std::string depPath(const fs::path& p) {
    std::string out;
    for (char c : p.string()) {
        if (c == ' ' || c == '#') out += '\\';
        if (c == '$') out += '$';
        out += c;
    }
    return out;
}

// Leaves a file with the same content untouched. Its time stamp then stays old, and a build that
// goes by time stamps does not recompile what depends on it.
bool writeIfChanged(const fs::path& path, const std::string& content) {
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::ostringstream old;
            old << in.rdbuf();
            // Equal content counts as success. A file that cannot be opened for reading, for
            // example because it does not exist yet, goes on to be written.
            if (old.str() == content) return true;
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string depfile;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--depfile" && i + 1 < args.size()) {
            depfile = args[i + 1];
            // Removes the option and its value, so that the two remaining arguments are the input
            // and the output wherever the option stood.
            args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
            break;
        }
    }
    if (args.size() != 2) {
        std::cerr << "usage: rescomp <input.res.txt> <output.cpp> [--depfile <file>]\n";
        return 2;
    }
    fs::path input = args[0], output = args[1];
    Resources resources;
    // The list starts with the resource file itself; the parser adds the headers and image files
    // it reads.
    std::vector<fs::path> deps{fs::absolute(input).lexically_normal()};
    try {
        // Parsing finishes before anything is written, so an error in the input leaves an existing
        // output as it was.
        Parser(input, resources, deps).run();
    } catch (const CompileError& e) {
        std::cerr << input.string() << ":" << e.line << ": error: " << e.message << "\n";
        return 1;
    }
    if (!writeIfChanged(output, generate(resources, input, output))) {
        std::cerr << output.string() << ": error: cannot write the file\n";
        return 1;
    }
    // Written last, after the output. It is a single rule naming the output as target, followed by
    // the files that were read, such as "out.cpp: /src/in.res.txt /src/ids.h".
    if (!depfile.empty()) {
        std::string d = depPath(output) + ":";
        for (const auto& p : deps) d += " " + depPath(p);
        if (!writeIfChanged(depfile, d + "\n")) {
            std::cerr << depfile << ": error: cannot write the file\n";
            return 1;
        }
    }
    return 0;
}
