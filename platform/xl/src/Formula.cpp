/*
 * Checks formulas and works out the simple ones, with one reader for both jobs. Normalising
 * rewrites the separators and runs the reader without a sheet, so only the syntax matters;
 * evaluating runs it with a sheet, whose cells then supply the numbers. Inside the reader each
 * precedence level calls the next tighter one and hands back an optional number. An empty number
 * means "not known here" and lets reading go on, while an error refuses the formula.
 */
#include "xl/Formula.h"

#include <cmath>
#include <cwctype>
#include <vector>

#include "xl/Workbook.h"

namespace xl {

namespace {

const wchar_t* const kFunctions[] = {L"SUM", L"MIN", L"MAX", L"AVERAGE", L"COUNT", L"ROUND", L"ABS",
                                      L"IF", L"AND", L"OR", L"NOT", L"CONCATENATE", L"TEXT", L"LEN",
                                      L"LEFT", L"RIGHT", L"MID", L"INT", L"SUMIF", L"COUNTIF", L"VALUE"};
// Names are compared in upper case, and each must be in kFunctions too, or the formula is refused
// first. A name added here without its own branch in call() would be worked out as MAX.
const wchar_t* const kEvaluated[] = {L"SUM", L"MIN", L"MAX", L"AVERAGE", L"COUNT"};

// A recursive-descent reader of one formula. With a sheet it also evaluates; a value it cannot
// give makes the result empty without refusing the formula.
class Reader {
public:
    Reader(std::wstring_view text, const Worksheet* sheet) : s_(text), sheet_(sheet) {}

    // Gives the reason of refusal, or nothing when the formula is good. `value` may be set even
    // when a reason is returned, so look at the reason first. The error is not reset, so a Reader
    // serves one formula.
    std::optional<std::wstring> run(std::optional<double>& value) {
        pos_ = 1;  // after "="
        value = expression();
        skipBlanks();
        if (!error_ && pos_ != s_.size()) fail(L"unexpected \"" + std::wstring(s_.substr(pos_)) + L"\"");
        return error_;
    }

private:
    using Value = std::optional<double>;

    void fail(std::wstring why) {
        // Reading goes on after an error, and later errors may only follow from the first, so the
        // first is kept.
        if (!error_) error_ = std::move(why);
    }
    void skipBlanks() {
        while (pos_ < s_.size() && s_[pos_] == L' ') ++pos_;
    }
    bool take(wchar_t c) {
        skipBlanks();
        if (pos_ < s_.size() && s_[pos_] == c) return ++pos_, true;
        return false;
    }
    wchar_t peek() {
        skipBlanks();
        // The 0 at the end of the text matches no operator, which ends the loops of the callers.
        return pos_ < s_.size() ? s_[pos_] : 0;
    }

    Value expression() {
        Value v = sum();
        for (wchar_t c; (c = peek()) == L'&' || c == L'=' || c == L'<' || c == L'>';) {
            ++pos_;
            // Takes the second character of "<=", ">=" and "<>".
            if (pos_ < s_.size() && (s_[pos_] == L'=' || s_[pos_] == L'>')) ++pos_;
            // The right side is read only to check its syntax; comparing and joining lie outside
            // the evaluated part, so the result becomes empty.
            sum();
            v.reset();
        }
        return v;
    }
    Value sum() {
        Value v = product();
        for (wchar_t c; (c = peek()) == L'+' || c == L'-';) {
            ++pos_;
            Value r = product();
            v = v && r ? Value(c == L'+' ? *v + *r : *v - *r) : std::nullopt;
        }
        return v;
    }
    Value product() {
        Value v = unary();
        for (wchar_t c; (c = peek()) == L'*' || c == L'/';) {
            ++pos_;
            Value r = unary();
            // Dividing by zero gives no value but is no error: "=6/0" is accepted and simply has
            // no cached result.
            v = v && r && (c == L'*' || *r != 0) ? Value(c == L'*' ? *v * *r : *v / *r) : std::nullopt;
        }
        return v;
    }
    Value unary() {
        if (take(L'-')) {
            Value v = unary();
            return v ? Value(-*v) : v;
        }
        if (take(L'+')) return unary();
        Value v = primary();
        if (take(L'^')) {
            Value r = primary();
            return v && r ? Value(std::pow(*v, *r)) : std::nullopt;
        }
        if (take(L'%')) return v ? Value(*v / 100) : v;
        return v;
    }

    // A number, a string, a parenthesised expression, a function call or a reference.
    Value primary() {
        wchar_t c = peek();
        if (c == L'(') {
            ++pos_;
            Value v = expression();
            if (!take(L')')) fail(L"missing \")\"");
            return v;
        }
        if (c == L'"') {
            // A doubled quote stands for a quote inside the text, so the search jumps past each
            // pair: in "a""b" it stops at the last quote.
            size_t end = s_.find(L'"', pos_ + 1);
            while (end != std::wstring_view::npos && end + 1 < s_.size() && s_[end + 1] == L'"') end = s_.find(L'"', end + 2);
            if (end == std::wstring_view::npos) return fail(L"unterminated text"), std::nullopt;
            pos_ = end + 1;
            return std::nullopt;
        }
        if ((c >= L'0' && c <= L'9') || c == L'.') {
            size_t start = pos_;
            while (pos_ < s_.size() && (std::iswdigit(s_[pos_]) || s_[pos_] == L'.')) ++pos_;
            if (pos_ < s_.size() && (s_[pos_] == L'E' || s_[pos_] == L'e')) {
                ++pos_;
                if (pos_ < s_.size() && (s_[pos_] == L'+' || s_[pos_] == L'-')) ++pos_;
                while (pos_ < s_.size() && std::iswdigit(s_[pos_])) ++pos_;
            }
            try {
                // std::stod throws on a lone "." and on a number too large for a double, such as
                // 1E999; both refuse the formula.
                return std::stod(std::wstring(s_.substr(start, pos_ - start)));
            } catch (...) {
                return fail(L"bad number"), std::nullopt;
            }
        }
        size_t start = pos_;
        while (pos_ < s_.size() && (std::iswalnum(s_[pos_]) || s_[pos_] == L'$' || s_[pos_] == L':' || s_[pos_] == L'.'))
            ++pos_;
        std::wstring_view word = s_.substr(start, pos_ - start);
        if (word.empty()) return fail(L"expected a value"), std::nullopt;
        // A blank before the parenthesis is allowed, since peek() skips it. `word` stays valid
        // because it is a view of the formula.
        if (peek() == L'(') return call(word);
        if (word == L"TRUE" || word == L"FALSE") return std::nullopt;
        std::vector<double> numbers;
        if (!range(word, numbers)) return std::nullopt;
        if (word.find(L':') != std::wstring_view::npos) return fail(L"a range is no value"), std::nullopt;
        // A cell without a number counts as 0. So does every cell when there is no sheet, which is
        // harmless to the check because no value, not even a zero divisor, causes an error.
        return numbers.empty() ? Value(0) : Value(numbers.front());
    }

    // Reads the reference `word`, adding the numbers of its cells when evaluating.
    bool range(std::wstring_view word, std::vector<double>& numbers) {
        auto r = parseRange(word);
        if (!r.ok()) return fail(r.error()), false;
        if (!sheet_) return true;
        const RangeRef& b = r.value();
        // The walk meets only cells the sheet keeps, so a large range costs no more than a small
        // one. Its keys are (row, column) and are swapped for CellRef. Texts, booleans and empty
        // cells add nothing; a formula cell adds its cached number and is not worked out again.
        for (auto& [at, cell] : sheet_->cells())
            if (b.contains({at.second, at.first}))
                if (auto* n = std::get_if<double>(&cell.value)) numbers.push_back(*n);
        return true;
    }

    Value call(std::wstring_view name) {
        std::wstring upper;
        for (wchar_t c : name) upper.push_back(wchar_t(std::towupper(c)));
        bool known = false, evaluated = false;
        for (const wchar_t* f : kFunctions) known |= upper == f;
        for (const wchar_t* f : kEvaluated) evaluated |= upper == f;
        if (!known) return fail(L"unknown function " + upper), std::nullopt;
        take(L'(');
        std::vector<double> numbers;
        bool all = true;
        if (!take(L')')) {
            do {
                skipBlanks();
                size_t start = pos_;
                while (pos_ < s_.size() && (std::iswalnum(s_[pos_]) || s_[pos_] == L'$' || s_[pos_] == L':')) ++pos_;
                std::wstring_view word = s_.substr(start, pos_ - start);
                wchar_t next = peek();
                // Looks ahead for an argument that is just a reference, the one place where a
                // range such as A1:B3 may stand. Its empty cells are left out, whereas in an
                // expression they count as 0: with A1 empty, COUNT(A1) is 0 but COUNT(A1+0) is 1.
                if (!word.empty() && !std::iswdigit(word.front()) && (next == L',' || next == L')') &&
                    word.find_first_of(L"0123456789") != std::wstring_view::npos) {
                    range(word, numbers);
                } else {
                    // Goes back to the start of the argument: in "A1+1" the look-ahead has already
                    // passed A1.
                    pos_ = start;
                    Value v = expression();
                    if (v) numbers.push_back(*v);
                    else all = false;
                }
            } while (take(L','));
            if (!take(L')')) fail(L"missing \")\" after the arguments of " + upper);
        }
        // The arguments have been read and checked by now, so a function outside kEvaluated is
        // accepted without a value. One argument of unknown value leaves the whole call unknown.
        if (!evaluated || !all || !sheet_) return std::nullopt;
        double total = 0;
        for (double n : numbers) total += n;
        if (upper == L"SUM") return total;
        if (upper == L"COUNT") return double(numbers.size());
        // With no numbers an average would divide by zero, so it has no value; MIN and MAX give 0.
        if (numbers.empty()) return upper == L"AVERAGE" ? std::nullopt : Value(0);
        if (upper == L"AVERAGE") return total / double(numbers.size());
        double best = numbers.front();
        for (double n : numbers) best = upper == L"MIN" ? std::min(best, n) : std::max(best, n);
        return best;
    }

    // A view, so the formula's text must outlive the Reader.
    std::wstring_view s_;
    // Null when only the syntax is checked.
    const Worksheet* sheet_;
    size_t pos_ = 0;
    std::optional<std::wstring> error_;
};

}  // namespace

Parsed<std::wstring> normaliseFormula(std::wstring_view formula) {
    if (formula.empty() || formula.front() != L'=') return Parsed<std::wstring>::fail(L"a formula begins with \"=\"");
    std::wstring out;
    bool inText = false;
    for (wchar_t c : formula) {
        // A doubled quote flips the flag twice and so leaves it as it was. `=SUM(A1;B1)&"a;b"`
        // becomes `=SUM(A1,B1)&"a;b"`.
        if (c == L'"') inText = !inText;
        out.push_back(!inText && c == L';' ? L',' : c);
    }
    std::optional<double> ignored;
    if (auto error = Reader(out, nullptr).run(ignored)) return Parsed<std::wstring>::fail(L"formula " + out + L": " + *error);
    return Parsed<std::wstring>::good(std::move(out));
}

std::optional<double> evaluateFormula(const Worksheet& sheet, std::wstring_view formula) {
    std::optional<double> value;
    // Expects the stored form: run() skips the first character unseen, taking it for the "=". A
    // refused formula gives no value, and its reason is dropped.
    if (formula.empty() || Reader(formula, &sheet).run(value)) return std::nullopt;
    return value;
}

}  // namespace xl
