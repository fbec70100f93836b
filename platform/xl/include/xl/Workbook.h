// The in-memory workbook behind the spreadsheet automation: sheets of sparse cells with their
// styles, column widths, row heights and outline levels, and pictures anchored to cells. It is
// written as .xlsx by XlsxWriter and read back by XlsxReader.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <memory_resource>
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

class Worksheet {
public:
    explicit Worksheet(std::wstring name) : name_(std::move(name)), store_(std::make_unique<CellStore>()) {}
    Worksheet(const Worksheet& other);
    Worksheet& operator=(const Worksheet& other);
    Worksheet(Worksheet&&) noexcept = default;
    Worksheet& operator=(Worksheet&&) noexcept = default;

    const std::wstring& name() const { return name_; }
    void setName(std::wstring name) { name_ = std::move(name); }

    // Cells by (row, column), so a walk goes row by row. A cell once made stays for the sheet's
    // life, so the cells are carved from blocks that the sheet frees together: writing a cell
    // costs no allocation of its own.
    using CellMap = std::pmr::map<std::pair<int, int>, Cell>;
    const CellMap& cells() const { return store_->cells; }
    const Cell* cell(CellRef at) const;
    Cell& cellAt(CellRef at) { return store_->cells[{at.row, at.column}]; }
    // Writes a typed entry (see typedEntry); a formula gets no cached result here.
    void enter(CellRef at, std::wstring_view typed) { enter(cellAt(at), typed); }
    // The same into a cell of this sheet already at hand.
    static void enter(Cell& cell, std::wstring_view typed);

    double columnWidth(int column) const;
    void setColumnWidth(int column, double width) { widths_[column] = width; }
    const std::map<int, double>& columnWidths() const { return widths_; }
    double rowHeight(int row) const;
    void setRowHeight(int row, double height) { heights_[row] = height; }
    const std::map<int, double>& rowHeights() const { return heights_; }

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
    // The blocks and the cells made from them, held together so that moving a sheet keeps
    // every cell where it is.
    struct CellStore {
        std::pmr::monotonic_buffer_resource blocks;
        CellMap cells{&blocks};
    };

    std::wstring name_;
    std::unique_ptr<CellStore> store_;
    std::map<int, double> widths_, heights_;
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
    Worksheet* active() { return active_ < int(sheets_.size()) ? &sheets_[active_] : nullptr; }

    bool saved() const { return saved_; }
    void setSaved(bool saved) { saved_ = saved; }

private:
    std::wstring name_;
    std::vector<Worksheet> sheets_;
    int active_ = 0;
    bool saved_ = true;
};

}  // namespace xl
