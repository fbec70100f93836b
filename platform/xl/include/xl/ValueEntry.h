// What a text typed into a cell becomes, as in an English spreadsheet program without dates or
// locale: "" empties the cell, a leading "'" keeps the rest as text (with the quote-prefix flag),
// a leading "=" is a formula, TRUE/FALSE (any case) a boolean, a plain number (sign, digits, "."
// fraction, exponent, optional "%" meaning hundredths) a number, anything else text. So "1.10"
// is the number 1.1 and "1,5" stays text.
#pragma once

#include <string>
#include <string_view>

namespace xl {

struct Entry {
    enum class Kind { Empty, Number, Boolean, Text, Formula };
    Kind kind = Kind::Empty;
    double number = 0;
    bool boolean = false;
    std::wstring text;         // the text, or the formula with its "="
    bool quotePrefix = false;  // the text was typed after a "'"
    bool percent = false;      // the number was typed with "%"
};

Entry typedEntry(std::wstring_view typed);

// The same without copying: the text, or the formula with its "=", is a part of `typed`.
struct EntryView {
    Entry::Kind kind = Entry::Kind::Empty;
    double number = 0;
    bool boolean = false;
    std::wstring_view text;
    bool quotePrefix = false;
    bool percent = false;
};

EntryView typedEntryView(std::wstring_view typed);

}  // namespace xl
