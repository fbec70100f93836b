#include "typed_input.h"

#include <cwctype>

#include "aced/output.h"
#include "win/text.h"

namespace aced::detail {

namespace {

constexpr wchar_t kEscape = 27;

bool isSeparator(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r'; }

// The length of the separator at i: 2 for a CR LF line end, 1 for a blank, tab or a lone line
// end character, 0 for none.
std::size_t separatorAt(std::wstring_view text, std::size_t i) {
    if (i >= text.size() || !isSeparator(text[i])) return 0;
    return text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n' ? 2 : 1;
}

// A LISP text from the opening quote at pos; pos ends behind the closing one.
std::optional<std::wstring> lispString(std::wstring_view text, std::size_t& pos) {
    std::wstring value;
    for (++pos; pos < text.size(); ++pos) {
        wchar_t c = text[pos];
        if (c == L'"') {
            ++pos;
            return value;
        }
        if (c == L'\\' && pos + 1 < text.size()) {
            c = text[++pos];
            switch (c) {
            case L'n': c = L'\n'; break;
            case L'r': c = L'\r'; break;
            case L't': c = L'\t'; break;
            case L'e': c = kEscape; break;
            default: break;  // \\, \" and any other character stand for themselves
            }
        }
        value.push_back(c);
    }
    return std::nullopt;
}

bool isNumber(std::wstring_view atom) {
    if (atom.empty()) return false;
    const std::wstring s(atom);
    wchar_t* end = nullptr;
    std::wcstod(s.c_str(), &end);
    return end == s.c_str() + s.size();
}

}  // namespace

std::optional<std::vector<std::wstring>> lispCommandAnswers(std::wstring_view text, std::size_t& pos,
                                                            std::wstring& error) {
    // The end of the expression, for the caller to go on behind it whatever it holds.
    auto skipToEnd = [&] {
        int depth = 0;
        for (; pos < text.size(); ++pos) {
            if (text[pos] == L'"') {
                lispString(text, pos);
                --pos;
            } else if (text[pos] == L'(') {
                ++depth;
            } else if (text[pos] == L')' && --depth <= 0) {
                ++pos;
                return;
            }
        }
    };
    const std::size_t start = pos;
    auto refuse = [&](std::wstring why) -> std::optional<std::vector<std::wstring>> {
        error = std::move(why);
        pos = start;
        skipToEnd();
        return std::nullopt;
    };
    auto skipBlanks = [&] {
        while (pos < text.size() && isSeparator(text[pos])) ++pos;
    };
    auto atom = [&] {
        const std::size_t from = pos;
        while (pos < text.size() && !isSeparator(text[pos]) && text[pos] != L'(' && text[pos] != L')' && text[pos] != L'"')
            ++pos;
        return text.substr(from, pos - from);
    };

    ++pos;  // the "("
    skipBlanks();
    if (!win::equalNoCase(atom(), L"command")) return refuse(L"only (command ...) is run here");
    std::vector<std::wstring> answers;
    for (;;) {
        skipBlanks();
        if (pos >= text.size()) return refuse(L"the expression has no closing \")\"");
        const wchar_t c = text[pos];
        if (c == L')') {
            ++pos;
            return answers;
        }
        if (c == L'"') {
            std::optional<std::wstring> value = lispString(text, pos);
            if (!value) return refuse(L"a text of the expression has no closing quote");
            answers.push_back(std::move(*value));
        } else if (c == L'(') {
            return refuse(L"the items of (command ...) must be texts or numbers");
        } else {
            const std::wstring_view number = atom();
            if (!isNumber(number)) return refuse(L"the items of (command ...) must be texts or numbers");
            answers.emplace_back(number);
        }
    }
}

std::vector<std::wstring> typedAnswers(std::wstring_view text) {
    std::vector<std::wstring> answers;
    std::wstring current;
    bool quoted = false;  // an answer that starts with '"' runs to the next '"', blanks included
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (quoted) {
            if (c == L'"') quoted = false;
            else current.push_back(c);
        } else if (c == L'"' && current.empty()) {
            quoted = true;
        } else if (c == L'(' && current.empty()) {
            std::wstring error;
            if (auto items = lispCommandAnswers(text, i, error))
                answers.insert(answers.end(), items->begin(), items->end());
            else
                output::write(L"\n; error: " + error);
            // The blank or line end behind it is the Enter that ends the expression.
            i += separatorAt(text, i);
            --i;  // the loop steps on
        } else if (const std::size_t n = separatorAt(text, i); n > 0) {
            i += n - 1;
            answers.push_back(current);
            current.clear();
        } else if (c == kEscape) {
            current.clear();
            answers.push_back(L"<Esc>");
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) answers.push_back(current);
    return answers;
}

}  // namespace aced::detail
