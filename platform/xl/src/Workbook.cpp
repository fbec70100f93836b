#include "xl/Workbook.h"

namespace xl {

Worksheet::Worksheet(const Worksheet& other)
    : name_(other.name_), store_(std::make_unique<CellStore>()), widths_(other.widths_), heights_(other.heights_),
      levels_(other.levels_), pictures_(other.pictures_), selection_(other.selection_) {
    store_->cells.insert(other.cells().begin(), other.cells().end());
}

Worksheet& Worksheet::operator=(const Worksheet& other) {
    if (this != &other) *this = Worksheet(other);
    return *this;
}

const Cell* Worksheet::cell(CellRef at) const {
    auto it = store_->cells.find({at.row, at.column});
    return it == store_->cells.end() ? nullptr : &it->second;
}

void Worksheet::enter(Cell& c, std::wstring_view typed) {
    Entry e = typedEntry(typed);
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
