#include "xl/Workbook.h"

namespace xl {

const Cell* Worksheet::cell(CellRef at) const {
    auto it = cells_.find({at.row, at.column});
    return it == cells_.end() ? nullptr : &it->second;
}

void Worksheet::enter(CellRef at, std::wstring_view typed) {
    Entry e = typedEntry(typed);
    Cell& c = cellAt(at);
    c.value = std::monostate{};
    c.formula.clear();
    c.quotePrefix = e.quotePrefix;
    switch (e.kind) {
    case Entry::Kind::Empty: break;
    case Entry::Kind::Number:
        c.value = e.number;
        if (e.percent) c.style.numberFormat = L"0%";
        break;
    case Entry::Kind::Boolean: c.value = e.boolean; break;
    case Entry::Kind::Text: c.value = e.text; break;
    case Entry::Kind::Formula: c.formula = e.text; break;
    }
}

double Worksheet::columnWidth(int column) const {
    auto it = widths_.find(column);
    return it == widths_.end() ? kDefaultColumnWidth : it->second;
}

double Worksheet::rowHeight(int row) const {
    auto it = heights_.find(row);
    return it == heights_.end() ? kDefaultRowHeight : it->second;
}

int Worksheet::rowLevel(int row) const {
    auto it = levels_.find(row);
    return it == levels_.end() ? 0 : it->second;
}

bool Worksheet::groupRows(int first, int last) {
    for (int r = first; r <= last; ++r)
        if (rowLevel(r) >= kMaxOutlineLevel) return false;
    for (int r = first; r <= last; ++r) levels_[r] = rowLevel(r) + 1;
    return true;
}

Worksheet& Workbook::addSheet(std::wstring name) { return sheets_.emplace_back(std::move(name)); }

}  // namespace xl
