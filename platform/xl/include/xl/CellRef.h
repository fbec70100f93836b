// A1 names of cells, ranges and lists of ranges, as the spreadsheet's Range member reads them.
// Columns run from A to XFD (1 to 16384), rows from 1 to 1048576; "$" signs are ignored; a range
// may name its corners in any order ("D5:B2" is B2:D5), whole rows ("12:25") or whole columns
// ("A:E"); a list joins ranges with "," or ";". Anything else is an error, reported as a text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace xl {

inline constexpr int kMaxColumn = 16384;
inline constexpr int kMaxRow = 1048576;

// One cell, both numbers 1-based.
struct CellRef {
    int column = 1;
    int row = 1;
    bool operator==(const CellRef&) const = default;
};

// A block from its top-left to its bottom-right cell. Whole rows span every column, whole
// columns every row.
struct RangeRef {
    CellRef first;
    CellRef last;
    bool operator==(const RangeRef&) const = default;
    int columns() const { return last.column - first.column + 1; }
    int rows() const { return last.row - first.row + 1; }
    bool contains(CellRef c) const {
        return c.column >= first.column && c.column <= last.column && c.row >= first.row && c.row <= last.row;
    }
};

using RangeList = std::vector<RangeRef>;

// A parse result: the value or why the text is no name.
template <class T>
struct Parsed {
    std::variant<T, std::wstring> result;
    static Parsed good(T value) { return {std::variant<T, std::wstring>(std::in_place_index<0>, std::move(value))}; }
    static Parsed fail(std::wstring why) { return {std::variant<T, std::wstring>(std::in_place_index<1>, std::move(why))}; }
    bool ok() const { return result.index() == 0; }
    const T& value() const { return std::get<0>(result); }
    const std::wstring& error() const { return std::get<1>(result); }
};

// Column letters (any case, 1 to 3 letters, at most XFD) to the 1-based column number.
std::optional<int> columnNumber(std::wstring_view letters);
// The 1-based column number as upper-case letters; empty outside 1 to 16384.
std::wstring columnLetters(int column);

Parsed<CellRef> parseCell(std::wstring_view text);
Parsed<RangeRef> parseRange(std::wstring_view text);
Parsed<RangeList> parseRangeList(std::wstring_view text);

// "B7" for a cell; "B2:D5" for a block.
std::wstring cellName(CellRef cell);
std::wstring rangeName(const RangeRef& range);

}  // namespace xl
