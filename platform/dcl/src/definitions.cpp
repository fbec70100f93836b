// The reader of dialog-definition files: a small tokenizer and a recursive descent over
// definitions, tiles and attributes.
#include "dcl/definitions.h"

#include <array>
#include <cwctype>

namespace dcl {

namespace {

// Turns the text of a definition file into a tree of tiles, looking one token ahead. Reader::read
// fetches the first token and then loops over the definitions; tile() calls itself for nested
// tiles, and next() skips blanks and comments before it builds the token the parser tests.
// Position, line count and current token are shared by these methods, so the order of the next()
// calls keeps them in step. A fault is thrown as a finished message and becomes an empty result in
// one place, in read.
constexpr std::array<std::wstring_view, 16> kTileTypes = {
    L"dialog",       L"text",   L"button", L"toggle",    L"radio_button", L"edit_box",
    L"list_box",     L"image",  L"image_button", L"slider", L"row",       L"column",
    L"boxed_row",    L"boxed_column", L"radio_row", L"radio_column"};

bool isTileType(std::wstring_view type) {
    for (auto t : kTileTypes)
        if (t == type) return true;
    return false;
}

// Quoted text has its own kind, so it can stand as a value but not as a name, a tile type or
// punctuation. A Symbol token holds exactly one character, which is why the tests on it look at
// text[0].
struct Token {
    enum class Kind { Word, Text, Symbol, End };
    Kind kind = Kind::End;
    std::wstring text;
    int line = 0;
};

class Reader {
public:
    explicit Reader(std::wstring_view text) : text_(text) {}

    // The first fault drops the definitions read before it, so the caller gets the complete list
    // or nothing. A text with only blanks and comments is no fault and gives an empty list.
    std::optional<std::vector<DialogDefinition>> read(std::wstring& error) {
        std::vector<DialogDefinition> out;
        try {
            next();
            while (token_.kind != Token::Kind::End) {
                DialogDefinition d;
                d.name = expectWord(L"a definition name");
                expectSymbol(L':');
                d.root = tile();
                out.push_back(std::move(d));
            }
        } catch (const std::wstring& message) {
            error = message;
            return std::nullopt;
        }
        return out;
    }

private:
    // Throws a std::wstring because that is the type read() catches. The line reported is that of
    // the current token.
    [[noreturn]] void fail(const std::wstring& what) const {
        throw L"line " + std::to_wstring(token_.line) + L": " + what;
    }

    std::wstring expectWord(const wchar_t* what) {
        if (token_.kind != Token::Kind::Word) fail(std::wstring(L"expected ") + what);
        std::wstring w = token_.text;
        next();
        return w;
    }

    void expectSymbol(wchar_t c) {
        if (token_.kind != Token::Kind::Symbol || token_.text[0] != c) fail(std::wstring(L"expected \"") + c + L"\"");
        next();
    }

    bool atSymbol(wchar_t c) const { return token_.kind == Token::Kind::Symbol && token_.text[0] == c; }

    // After the ":": type "{" body "}".
    TileDefinition tile() {
        TileDefinition t;
        // Taken before expectWord, which moves on to the next token and possibly to a later line.
        t.line = token_.line;
        t.type = expectWord(L"a tile type");
        if (!isTileType(t.type)) fail(L"unknown tile type \"" + t.type + L"\"");
        expectSymbol(L'{');
        while (!atSymbol(L'}')) {
            if (token_.kind == Token::Kind::End) fail(L"missing \"}\"");
            if (atSymbol(L':')) {
                // The recursive call consumes the child's own closing brace, so the loop goes on
                // with whatever follows the child.
                next();
                t.children.push_back(tile());
                continue;
            }
            std::wstring name = expectWord(L"an attribute or a tile");
            if (atSymbol(L';')) {
                // A word followed directly by ";" is a reference. The accepted one, spacer, is
                // skipped and leaves no child behind.
                if (name != L"spacer") fail(L"unknown tile \"" + name + L"\"");
                next();
                continue;
            }
            expectSymbol(L'=');
            if (token_.kind != Token::Kind::Word && token_.kind != Token::Kind::Text) fail(L"expected a value");
            // An attribute given twice keeps its last value.
            t.attributes[name] = token_.text;
            next();
            expectSymbol(L';');
        }
        next();
        return t;
    }

    void next() {
        skipBlanks();
        // The reset makes the token an End, so returning at the end of the text needs no further
        // assignment.
        token_ = {};
        token_.line = line_;
        if (pos_ >= text_.size()) return;
        wchar_t c = text_[pos_];
        if (c == L'"') {
            ++pos_;
            std::wstring s;
            while (pos_ < text_.size() && text_[pos_] != L'"') {
                wchar_t ch = text_[pos_++];
                // Tested before escapes are resolved: a raw line end fails, while a backslash
                // followed by n still puts a line end into the text.
                if (ch == L'\n') fail(L"a text runs past the end of its line");
                if (ch == L'\\' && pos_ < text_.size()) {
                    wchar_t e = text_[pos_++];
                    // An escaped character other than n and t stands for itself, so A \"b\" is
                    // read as A "b" and the escaped quotes do not end the text.
                    ch = e == L'n' ? L'\n' : e == L't' ? L'\t' : e;
                }
                s += ch;
            }
            if (pos_ >= text_.size()) fail(L"a text has no closing quote");
            ++pos_;
            token_.kind = Token::Kind::Text;
            token_.text = std::move(s);
            return;
        }
        if (std::iswalnum(c) || c == L'_' || c == L'.' || c == L'-' || c == L'+') {
            std::size_t start = pos_;
            while (pos_ < text_.size() && (std::iswalnum(text_[pos_]) || text_[pos_] == L'_' || text_[pos_] == L'.' ||
                                           text_[pos_] == L'-' || text_[pos_] == L'+'))
                ++pos_;
            token_.kind = Token::Kind::Word;
            token_.text = std::wstring(text_.substr(start, pos_ - start));
            return;
        }
        if (c == L':' || c == L'{' || c == L'}' || c == L'=' || c == L';') {
            ++pos_;
            token_.kind = Token::Kind::Symbol;
            token_.text = std::wstring(1, c);
            return;
        }
        fail(std::wstring(L"unexpected character \"") + c + L"\"");
    }

    void skipBlanks() {
        while (pos_ < text_.size()) {
            wchar_t c = text_[pos_];
            if (c == L'\n') {
                ++line_;
                ++pos_;
            } else if (std::iswspace(c) || c == 0xFEFF) {
                ++pos_;
            } else if (text_.substr(pos_, 2) == L"//") {
                while (pos_ < text_.size() && text_[pos_] != L'\n') ++pos_;
            } else if (text_.substr(pos_, 2) == L"/*") {
                std::size_t end = text_.find(L"*/", pos_ + 2);
                std::size_t stop = end == std::wstring_view::npos ? text_.size() : end + 2;
                // Line ends inside the comment count too, otherwise later tokens would report
                // lines that are too small.
                for (std::size_t i = pos_; i < stop; ++i)
                    if (text_[i] == L'\n') ++line_;
                if (end == std::wstring_view::npos) {
                    pos_ = stop;
                    // The previous token is still current here, so its line has to be replaced
                    // before fail() uses it.
                    token_.line = line_;
                    fail(L"a comment has no end");
                }
                pos_ = stop;
            } else {
                return;
            }
        }
    }

    std::wstring_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    Token token_;
};

}  // namespace

const std::wstring* TileDefinition::attribute(std::wstring_view name) const {
    auto it = attributes.find(std::wstring(name));
    return it == attributes.end() ? nullptr : &it->second;
}

std::optional<std::vector<DialogDefinition>> readDefinitions(std::wstring_view text, std::wstring& error) {
    return Reader(text).read(error);
}

}  // namespace dcl
