// The in-memory workbook behind the spreadsheet automation: sheets of sparse cells with their
// styles, column widths, row heights and outline levels, and pictures anchored to cells. It is
// written as .xlsx by XlsxWriter and read back by XlsxReader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "xl/CellRef.h"
#include "xl/ValueEntry.h"

namespace xl {

using Colour = std::uint32_t;  // 0x00BBGGRR

// Line styles of a border edge, by the spreadsheet's own numbers.
inline constexpr int kLineNone = 0;
inline constexpr int kLineContinuous = 1;
inline constexpr int kLineDouble = -4119;

struct BorderEdge {
    int lineStyle = kLineNone;
    Colour colour = 0;
    bool operator==(const BorderEdge&) const = default;
};

// A font's name, shared between the styles that carry it: every cell has a style, and copying
// or defaulting one must not copy the name's text.
class FontName {
public:
    FontName() : text_(standard()) {}
    FontName(std::wstring text) : text_(std::make_shared<const std::wstring>(std::move(text))) {}
    FontName(const wchar_t* text) : FontName(std::wstring(text)) {}
    const std::wstring& str() const { return *text_; }
    operator std::wstring_view() const { return *text_; }
    bool operator==(const FontName& other) const { return text_ == other.text_ || *text_ == *other.text_; }

private:
    static const std::shared_ptr<const std::wstring>& standard() {
        static const auto calibri = std::make_shared<const std::wstring>(L"Calibri");
        return calibri;
    }
    std::shared_ptr<const std::wstring> text_;
};

struct CellStyle {
    FontName fontName;
    double fontSize = 11;
    Colour fontColour = 0;
    bool bold = false;
    bool italic = false;
    bool filled = false;  // a solid fill of fillColour
    Colour fillColour = 0xFFFFFF;
    BorderEdge left, top, bottom, right;
    std::wstring numberFormat;  // empty: General
    bool locked = true;
    bool operator==(const CellStyle&) const = default;
};

struct Cell {
    std::variant<std::monostate, double, bool, std::wstring> value;
    std::wstring formula;  // with its "="; value then holds the cached result
    bool quotePrefix = false;
    CellStyle style;
};

// A picture kept in the workbook, anchored from the top-left of one cell to the bottom-right of
// another, with offsets in pixels inside those cells.
struct Picture {
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    std::string extension;  // "emf", "png", ...
    CellRef from, to;
    double fromX = 0, fromY = 0, toX = 0, toY = 0;  // pixels
    bool filled = false;
    Colour fillColour = 0xFFFFFF;
    int placement = 2;  // 1 move and size with the cells
    bool locked = true;
};

inline constexpr double kDefaultColumnWidth = 8.43;  // characters
inline constexpr double kDefaultRowHeight = 15;      // points
inline constexpr int kMaxOutlineLevel = 7;

// The cells of a sheet by (row, column), walked row by row as (row, column) -> Cell pairs.
// Most cells are kept compact: a value (a number, a boolean or a text kept once however many
// cells hold it) and the index of a style shared by every cell that looks the same, in slots
// sorted by row and column. A cell that is reached as a `Cell` to be changed in place, or that
// holds a formula or a long text, becomes a full `Cell`. A walk hands out each cell as a `Cell`
// that stays at its address, unchanged, as long as the sheet does: compact cells of the same
// content and style share one. Walking a sheet and cell() change what the sheet keeps, so one
// sheet is read by one thread at a time, as it is written.
class CellMap {
public:
    using key_type = std::pair<int, int>;
    // One cell of a walk: `first` is (row, column), `second` the cell.
    struct value_type {
        std::pair<int, int> first;
        const Cell& second;
    };

    CellMap();
    CellMap(const CellMap& other);
    CellMap& operator=(const CellMap&) = delete;
    ~CellMap();

    class const_iterator {
    public:
        using value_type = CellMap::value_type;
        using reference = const value_type&;
        using pointer = const value_type*;
        using difference_type = std::ptrdiff_t;
        using iterator_category = std::input_iterator_tag;

        const_iterator() = default;
        const_iterator(const const_iterator& other) : map_(other.map_), chunk_(other.chunk_), slot_(other.slot_) {}
        const_iterator& operator=(const const_iterator& other);
        reference operator*() const;
        pointer operator->() const { return &**this; }
        const_iterator& operator++();
        bool operator==(const const_iterator& other) const { return chunk_ == other.chunk_ && slot_ == other.slot_; }

    private:
        friend class CellMap;
        const_iterator(const CellMap* map, size_t chunk, size_t slot) : map_(map), chunk_(chunk), slot_(slot) {}
        const CellMap* map_ = nullptr;
        size_t chunk_ = 0, slot_ = 0;
        mutable std::optional<value_type> entry_;  // the cell at (chunk_, slot_) once asked for
    };

    const_iterator begin() const { return const_iterator(this, 0, 0); }
    const_iterator end() const;
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

private:
    friend class Worksheet;
    struct Slot;
    struct Store;

    // The slot of a cell, made (empty, standard style) when missing and `make` is set.
    Slot* find(key_type at, bool make);
    // The cell as a full `Cell` at a fixed address.
    Cell& full(Slot& slot);
    // The cell as a walk hands it out.
    const Cell& shown(const Slot& slot) const;
    void enter(Slot& slot, std::wstring_view typed);
    const CellStyle& styleOf(const Slot& slot) const;
    void restyle(Slot& slot, void (*change)(CellStyle&, const void*), const void* context);

    // Consecutive runs of slots in row-major order, each with room for a fixed number, carved
    // from blocks of slots that the map frees together.
    struct Run {
        Slot* slots;
        std::uint32_t count;
    };

    std::unique_ptr<Store> store_;
    std::vector<Run> chunks_;
    size_t size_ = 0;
    size_t lastChunk_ = 0, lastSlot_ = 0;  // the slot found last
};

class Worksheet {
public:
    explicit Worksheet(std::wstring name) : name_(std::move(name)), cells_(std::make_unique<CellMap>()) {}
    Worksheet(const Worksheet& other);
    Worksheet& operator=(const Worksheet& other);
    Worksheet(Worksheet&&) noexcept = default;
    Worksheet& operator=(Worksheet&&) noexcept = default;

    const std::wstring& name() const { return name_; }
    void setName(std::wstring name) { name_ = std::move(name); }

    // Cells by (row, column), so a walk goes row by row. A cell once made stays for the sheet's
    // life; the `Cell` that cell() and cellAt() give stays at its address as long.
    const CellMap& cells() const { return *cells_; }
    const Cell* cell(CellRef at) const;
    Cell& cellAt(CellRef at);
    // Writes a typed entry (see typedEntry); a formula gets no cached result here.
    void enter(CellRef at, std::wstring_view typed);
    // The same into a cell of this sheet already at hand.
    static void enter(Cell& cell, std::wstring_view typed);
    // Changes the style of one cell (made when missing); with `unchanged`, only when that does
    // not find the cell's style as the change would leave it.
    template <class F>
    void restyle(CellRef at, const F& change) {
        restyle(at, change, [](const CellStyle&) { return false; });
    }
    template <class F, class U>
    void restyle(CellRef at, const F& change, const U& unchanged) {
        CellMap::Slot& slot = *cells_->find({at.row, at.column}, true);
        if (unchanged(cells_->styleOf(slot))) return;
        cells_->restyle(slot, [](CellStyle& style, const void* f) { (*static_cast<const F*>(f))(style); }, &change);
    }

    double columnWidth(int column) const;
    void setColumnWidth(int column, double width) { widths_[column] = width; }
    const std::map<int, double>& columnWidths() const { return widths_; }
    double rowHeight(int row) const;
    void setRowHeight(int row, double height);
    const std::map<int, double>& rowHeights() const { return heights_; }
    // The points from the sheet's top to the top of `row`.
    double rowTop(int row) const;
    // The row that holds the point `at` points below the sheet's top (the last row for a point
    // beyond them all), with that row's top in `top`.
    int rowAt(double at, double& top) const;

    int rowLevel(int row) const;
    void setRowLevel(int row, int level) { levels_[row] = level; }
    const std::map<int, int>& rowLevels() const { return levels_; }
    // Every row from first to last one outline level deeper; false, changing nothing, when a
    // row would go past level 7.
    bool groupRows(int first, int last);

    std::vector<Picture>& pictures() { return pictures_; }
    const std::vector<Picture>& pictures() const { return pictures_; }

    CellRef selection() const { return selection_; }
    void select(CellRef cell) { selection_ = cell; }

private:
    std::wstring name_;
    // Held apart, so that moving a sheet keeps every cell where it is.
    std::unique_ptr<CellMap> cells_;
    std::map<int, double> widths_, heights_;
    // What the rows of their own height add to the default height, summed up to each of them in
    // row order; right for the rows above `stale_` (a height set higher up cuts them back there).
    mutable std::vector<std::pair<int, double>> heightSums_;
    mutable int stale_ = kMaxRow + 1;
    std::map<int, int> levels_;
    std::vector<Picture> pictures_;
    CellRef selection_;
};

class Workbook {
public:
    explicit Workbook(std::wstring name) : name_(std::move(name)) {}

    const std::wstring& name() const { return name_; }
    void setName(std::wstring name) { name_ = std::move(name); }

    std::vector<Worksheet>& sheets() { return sheets_; }
    const std::vector<Worksheet>& sheets() const { return sheets_; }
    Worksheet& addSheet(std::wstring name);
    int activeSheet() const { return active_; }
    void setActiveSheet(int index) { active_ = index; }
    Worksheet* active() { return active_ >= 0 && active_ < int(sheets_.size()) ? &sheets_[active_] : nullptr; }

    bool saved() const { return saved_; }
    void setSaved(bool saved) { saved_ = saved; }

private:
    std::wstring name_;
    std::vector<Worksheet> sheets_;
    int active_ = 0;
    bool saved_ = true;
};

}  // namespace xl
