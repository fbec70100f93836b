/*
 * Turns A1 text into 1-based cell numbers and back. Parsing goes down in layers: a list is split
 * at its separators, each piece at its first ":", and each side is read as a corner that may lack
 * its letters or its digits. The layer above the corner decides whether a missing part is allowed.
 * The first failure ends the parse, and its text is passed up unchanged.
 */
#include "xl/CellRef.h"

#include <algorithm>

namespace xl {

namespace {

bool isLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }
bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

std::wstring quoted(std::wstring_view text) { return L"\"" + std::wstring(text) + L"\""; }

// One corner: optional "$", letters, optional "$", digits. Either part may be missing (whole
// rows or columns), which the caller decides about.
struct Corner {
    std::optional<int> column;
    std::optional<int> row;
};

// An empty field of `out` means that part was not written: "$5" gives row 5 and no column, as the
// first "$" step takes the sign although no letters follow.
std::optional<std::wstring> parseCorner(std::wstring_view text, Corner& out) {
    size_t i = 0;
    if (i < text.size() && text[i] == L'$') ++i;
    size_t letters = i;
    while (i < text.size() && isLetter(text[i])) ++i;
    std::wstring_view col = text.substr(letters, i - letters);
    if (i < text.size() && text[i] == L'$') ++i;
    size_t digits = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    std::wstring_view row = text.substr(digits, i - digits);
    // Refuses leftovers, as in "A1B", and a text that names nothing, as in "$".
    if (i != text.size() || (col.empty() && row.empty())) return L"no cell name: " + quoted(text);
    if (!col.empty()) {
        out.column = columnNumber(col);
        if (!out.column) return L"column out of range: " + quoted(text);
    }
    if (!row.empty()) {
        // Seven digits are the length of 1048576; the limit keeps `n` at 9999999 or less, so the
        // loop below cannot overflow an int. Leading zeros count towards it.
        if (row.size() > 7) return L"row out of range: " + quoted(text);
        int n = 0;
        for (wchar_t d : row) n = n * 10 + (d - L'0');
        if (n < 1 || n > kMaxRow) return L"row out of range: " + quoted(text);
        out.row = n;
    }
    return std::nullopt;
}

}  // namespace

std::optional<int> columnNumber(std::wstring_view letters) {
    if (letters.empty() || letters.size() > 3) return std::nullopt;
    int n = 0;
    for (wchar_t c : letters) {
        if (!isLetter(c)) return std::nullopt;
        // The letters are digits from 1 to 26 with no zero: "XFD" is (24 * 26 + 6) * 26 + 4 =
        // 16384. Three letters can reach 18278, hence the check after the loop.
        n = n * 26 + ((c >= L'a' ? c - L'a' : c - L'A') + 1);  // ASCII letters only, see isLetter
    }
    if (n > kMaxColumn) return std::nullopt;
    return n;
}

std::wstring columnLetters(int column) {
    if (column < 1 || column > kMaxColumn) return {};
    std::wstring out;
    // The `- 1` allows for the missing zero digit: 28 gives B (27 % 26 = 1), then 27 / 26 = 1
    // gives A, so "AB".
    for (int n = column; n > 0; n = (n - 1) / 26) out.insert(out.begin(), wchar_t(L'A' + (n - 1) % 26));
    return out;
}

Parsed<CellRef> parseCell(std::wstring_view text) {
    Corner c;
    if (auto err = parseCorner(text, c)) return {*err};
    // "A" and "12" are good corners but not cells.
    if (!c.column || !c.row) return {L"no cell name: " + quoted(text)};
    return {CellRef{*c.column, *c.row}};
}

Parsed<RangeRef> parseRange(std::wstring_view text) {
    size_t colon = text.find(L':');
    if (colon == std::wstring_view::npos) {
        auto cell = parseCell(text);
        if (!cell.ok()) return {cell.error()};
        return {RangeRef{cell.value(), cell.value()}};
    }
    Corner a, b;
    if (auto err = parseCorner(text.substr(0, colon), a)) return {*err};
    if (auto err = parseCorner(text.substr(colon + 1), b)) return {*err};
    // Both corners must be of one form: cells, whole rows or whole columns.
    bool cells = a.column && a.row && b.column && b.row;
    bool rows = !a.column && !b.column && a.row && b.row;
    bool columns = !a.row && !b.row && a.column && b.column;
    if (!cells && !rows && !columns) return {L"no range name: " + quoted(text)};
    bool byColumn = cells || columns, byRow = cells || rows;
    // An axis that was not written spans the whole sheet: "12:25" gets columns 1 to 16384.
    int c1 = byColumn ? *a.column : 1, c2 = byColumn ? *b.column : kMaxColumn;
    int r1 = byRow ? *a.row : 1, r2 = byRow ? *b.row : kMaxRow;
    // Each axis is sorted by itself, so "B5:D2" becomes B2:D5.
    return {RangeRef{{std::min(c1, c2), std::min(r1, r2)}, {std::max(c1, c2), std::max(r1, r2)}}};
}

Parsed<RangeList> parseRangeList(std::wstring_view text) {
    if (text.empty()) return {std::wstring(L"empty range name")};
    RangeList list;
    size_t start = 0;
    while (true) {
        size_t sep = text.find_first_of(L",;", start);
        // A separator at the end leaves an empty last piece, which parseRange refuses, so "A1,"
        // fails as a whole.
        auto range = parseRange(text.substr(start, sep == std::wstring_view::npos ? sep : sep - start));
        if (!range.ok()) return {range.error()};
        list.push_back(range.value());
        if (sep == std::wstring_view::npos) break;
        start = sep + 1;
    }
    return {std::move(list)};
}

std::wstring cellName(CellRef cell) { return columnLetters(cell.column) + std::to_wstring(cell.row); }

// Whole rows are written with their corner cells: "12:25" comes back as "A12:XFD25".
std::wstring rangeName(const RangeRef& range) {
    if (range.first == range.last) return cellName(range.first);
    return cellName(range.first) + L":" + cellName(range.last);
}

}  // namespace xl
