// The objects of the spreadsheet's object model over the in-memory workbook.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>

#include "Dispatch.h"
#include "Instance.h"
#include "wingdi.h"
#include "win/paths.h"
#include "win/text.h"
#include "xl/Application.h"
#include "xl/DispIds.h"
#include "xl/Formula.h"
#include "xl/Xlsx.h"

namespace xl {

const CLSID CLSID_Application = {0x7C1E4A10, 0x52B3, 0x4D8E, {0x9A, 0x61, 0x3F, 0x0B, 0x2C, 0x84, 0xD1, 0x10}};
const CLSID CLSID_Application9 = {0x7C1E4A10, 0x52B3, 0x4D8E, {0x9A, 0x61, 0x3F, 0x0B, 0x2C, 0x84, 0xD1, 0x09}};

}  // namespace xl

namespace xl::automation {

namespace {

constexpr long kMaxCellsWritten = 1 << 20;

// A worksheet of a workbook, kept alive by the objects that reach it.
struct SheetRef {
    std::shared_ptr<Workbook> book;
    int index = 0;
    // The sheet is looked up by position on each use and no reference is kept, because the vector
    // may move its elements or shrink between two calls from the client.
    Worksheet& sheet() const {
        if (index >= int(book->sheets().size())) fail(L"the worksheet no longer exists");
        return book->sheets()[index];
    }
};

bool isPut(WORD flags) { return flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF); }

// The blocks a range object covers: mostly one, kept in place; a list only for names that join
// several.
class Ranges {
public:
    Ranges(RangeRef one) : one_(one) {}
    // The list must not be empty, since its front is read at once. The first block is copied
    // before the move, so front() works for one block and for several.
    Ranges(RangeList list) : one_(list.front()) {
        if (list.size() > 1) more_ = std::move(list);
    }
    // The pointers are worked out on each call and not stored, so a copied Ranges iterates over
    // its own block or list and not over that of its source. They hold only as long as this object
    // does.
    const RangeRef* begin() const { return more_.empty() ? &one_ : more_.data(); }
    const RangeRef* end() const { return more_.empty() ? &one_ + 1 : more_.data() + more_.size(); }
    const RangeRef& front() const { return one_; }

private:
    RangeRef one_;
    RangeList more_;
};

// A name as the Range member reads it; a single block is read without making a list.
Ranges parseRanges(std::wstring_view name) {
    // Only a name free of commas and semicolons takes the short way. An empty name goes to the
    // list parser too, which then decides what to make of it.
    if (!name.empty() && std::none_of(name.begin(), name.end(), [](wchar_t c) { return c == L',' || c == L';'; })) {
        auto range = parseRange(name);
        if (!range.ok()) fail(range.error());
        return range.value();
    }
    auto list = parseRangeList(name);
    if (!list.ok()) fail(list.error());
    return list.value();
}

// Pixels at 96 per inch become points at 72 per inch: 64 pixels are 48 points.
double columnPoints(const Worksheet& s, int column) { return columnPixels(s.columnWidth(column)) * 0.75; }

// A point box turned into a two-cell anchor: the cell that holds each corner and the pixels
// from that cell's top-left.
void anchor(const Worksheet& s, double left, double top, double width, double height, Picture& p) {
    // Walks over whole columns while they fit to the left of the position. With columns of 48
    // points, 100 passes two of them and gives column 3, start 96 and an offset of 4 points, about
    // 5.33 pixels. A position exactly on a boundary belongs to the next column with offset 0. At
    // the last column the walk stops and the rest stays in the offset.
    auto column = [&](double at, int& index, double& offset) {
        index = 1;
        double start = 0;
        while (start + columnPoints(s, index) <= at && index < kMaxColumn) start += columnPoints(s, index++);
        offset = (at - start) * 4.0 / 3.0;
    };
    auto row = [&](double at, int& index, double& offset) {
        double start = 0;
        index = s.rowAt(at, start);
        offset = (at - start) * 4.0 / 3.0;
    };
    column(left, p.from.column, p.fromX);
    row(top, p.from.row, p.fromY);
    column(left + width, p.to.column, p.toX);
    row(top + height, p.to.row, p.toY);
}

// The shown text of a cell, for measuring.
std::wstring shownText(const Cell& c) {
    if (auto* s = std::get_if<std::wstring>(&c.value)) return *s;
    if (auto* b = std::get_if<bool>(&c.value)) return *b ? L"TRUE" : L"FALSE";
    if (auto* n = std::get_if<double>(&c.value)) {
        // The percent format rounds to whole percents, so 0.256 is measured as "26%". Other number
        // formats are not applied: the number is measured with up to ten significant digits.
        if (c.style.numberFormat == L"0%") return std::to_wstring(long(std::lround(*n * 100))) + L"%";
        wchar_t text[64];
        std::swprintf(text, 64, L"%.10g", *n);
        return text;
    }
    return {};
}

// Goes through all cells of the sheet to find the widest text of one column. A widest text of 68
// pixels gives (68 + 7 - 5) / 7 = 10 characters; one of 60 gives 8.857, rounded to 8.86. The flag
// tells the caller whether the column had any text at all, since the returned width alone does not
// show it.
double autoFitWidth(const Worksheet& s, int column, bool& any) {
    LONG widest = 0;
    any = false;
    for (auto& [at, cell] : s.cells()) {
        if (at.second != column) continue;
        std::wstring text = shownText(cell);
        if (text.empty()) continue;
        any = true;
        LOGFONTW font{};
        // A negative height asks GDI for the character height without internal leading: 12 points
        // are 16 pixels, passed as -16.
        font.lfHeight = -LONG(std::lround(cell.style.fontSize * 96 / 72));
        font.lfWeight = cell.style.bold ? FW_BOLD : FW_NORMAL;
        // Cut to 31 characters, so that the zeroed array keeps its terminating null.
        std::wstring face = cell.style.fontName.str().substr(0, LF_FACESIZE - 1);
        std::copy(face.begin(), face.end(), font.lfFaceName);
        widest = std::max(widest, win::gdi::textWidth(font, text));
    }
    // Pixels with the cell's padding back to characters of the default font (7 px each, 5 px
    // of margin), in the hundredths a column width keeps.
    return std::max(0.0, std::floor((double(widest) + 7 - 5) / 7 * 100 + 0.5) / 100);
}

class Range;

// One side of a block as a whole, in contrast to Borders, whose puts reach the four edges of each
// cell. Both members can only be put.
class Border : public Object {
public:
    Border(SheetRef s, RangeRef r, int edge) : s_(std::move(s)), r_(r), edge_(edge) {}

    // The outer edge `edge` of every cell along that side of the range.
    template <class F>
    void forEdge(F apply) {
        Worksheet& sheet = s_.sheet();
        bool vertical = edge_ == kEdgeLeft || edge_ == kEdgeRight;
        // For the left edge of B2:D5 the fixed coordinate is column 2 and the loop runs over rows
        // 2 to 5; for the bottom edge it is row 5 and the loop runs over columns 2 to 4. Inner
        // cells are not touched.
        int fixed = edge_ == kEdgeLeft ? r_.first.column : edge_ == kEdgeRight ? r_.last.column
                  : edge_ == kEdgeTop  ? r_.first.row    : r_.last.row;
        int from = vertical ? r_.first.row : r_.first.column, to = vertical ? r_.last.row : r_.last.column;
        if (long(to - from) > kMaxCellsWritten) fail(L"the range is too large");
        const int edge = edge_;
        for (int i = from; i <= to; ++i)
            sheet.restyle(vertical ? CellRef{fixed, i} : CellRef{i, fixed}, [&](CellStyle& st) {
                apply(edge == kEdgeLeft ? st.left : edge == kEdgeRight ? st.right : edge == kEdgeTop ? st.top : st.bottom);
            });
        s_.book->setSaved(false);
    }

protected:
    void call(DISPID id, WORD flags, const Args& args, VARIANT*) override {
        if (!isPut(flags)) notFound();
        // Converted before any cell is visited, so a value of the wrong type fails with the sheet
        // unchanged.
        long v = integerOf(args.putValue());
        if (id == dispid::Color) forEdge([&](BorderEdge& e) { e.colour = Colour(v); });
        else if (id == dispid::LineStyle) forEdge([&](BorderEdge& e) { e.lineStyle = int(v); });
        else notFound();
    }

private:
    SheetRef s_;
    RangeRef r_;
    int edge_;
};

// Calls `f` with the sheet and each cell of every range in the list.
template <class F>
void forCells(const SheetRef& s, const Ranges& ranges, F f) {
    Worksheet& sheet = s.sheet();
    long total = 0;
    // The sizes are added up before the first write, so a range that is too large leaves the sheet
    // as it was. A1:B3 with D1:D4 counts 6 + 4 = 10. Cells shared by overlapping blocks are
    // counted, and visited, once for each block.
    for (const RangeRef& r : ranges) total += long(r.columns()) * r.rows();
    if (total > kMaxCellsWritten) fail(L"the range is too large");
    for (const RangeRef& r : ranges)
        for (int row = r.first.row; row <= r.last.row; ++row)
            for (int col = r.first.column; col <= r.last.column; ++col) f(sheet, CellRef{col, row});
    // The workbook counts as changed after the loop, even if the callback left each cell as it
    // found it.
    s.book->setSaved(false);
}

// Applies `change` to the style of every cell of every range in the list; with `unchanged`,
// to those whose style it does not find as the change would leave it.
template <class F>
void forStyles(const SheetRef& s, const Ranges& ranges, const F& change) {
    forCells(s, ranges, [&](Worksheet& sheet, CellRef at) { sheet.restyle(at, change); });
}
template <class F, class U>
void forStyles(const SheetRef& s, const Ranges& ranges, const F& change, const U& unchanged) {
    // The test must look at the same field that the change sets. If it held for a cell that still
    // needs the change, that cell could be passed over.
    forCells(s, ranges, [&](Worksheet& sheet, CellRef at) { sheet.restyle(at, change, unchanged); });
}

class Borders : public Object {
public:
    Borders(SheetRef s, Ranges r) : s_(std::move(s)), r_(std::move(r)) {}

protected:
    void call(DISPID id, WORD flags, const Args& args, VARIANT* result) override {
        if (id == dispid::Item) {
            int edge = int(args.integer(0));
            // The named edges must stay within kEdgeLeft to kEdgeRight for this check to work.
            // Border treats a value in that span that is neither left, right nor top as the bottom
            // edge.
            if (edge < kEdgeLeft || edge > kEdgeRight) fail(L"no such border edge");
            // A single edge is taken from the first block only, while the puts below cover all
            // blocks. The new object starts with one reference, which setObject hands to the
            // caller, so nothing is released here.
            return setObject(result, new Border(s_, r_.front(), edge));
        }
        if (!isPut(flags)) notFound();
        long v = integerOf(args.putValue());
        // Each cell gets all four edges, so the lines between the cells inside the range are set
        // as well as its outline.
        auto all = [&](auto apply) {
            forStyles(s_, r_, [&](CellStyle& st) {
                for (BorderEdge* e : {&st.left, &st.top, &st.bottom, &st.right}) apply(*e);
            });
        };
        if (id == dispid::Color) all([&](BorderEdge& e) { e.colour = Colour(v); });
        else if (id == dispid::LineStyle) all([&](BorderEdge& e) { e.lineStyle = int(v); });
        else notFound();
    }

private:
    SheetRef s_;
    Ranges r_;
};

class Interior : public Object {
public:
    Interior(SheetRef s, Ranges r) : s_(std::move(s)), r_(std::move(r)) {}

protected:
    void call(DISPID id, WORD flags, const Args& args, VARIANT*) override {
        if (id != dispid::Color || !isPut(flags)) notFound();
        long v = integerOf(args.putValue());
        forStyles(s_, r_, [&](CellStyle& st) {
            // The colour and the filled flag are separate, so both are set; a colour alone would
            // leave an unfilled cell marked as unfilled.
            st.filled = true;
            st.fillColour = Colour(v);
        });
    }

private:
    SheetRef s_;
    Ranges r_;
};

class Font : public Object {
public:
    Font(SheetRef s, Ranges r) : s_(std::move(s)), r_(std::move(r)) {}

protected:
    void call(DISPID id, WORD flags, const Args& args, VARIANT*) override {
        if (!isPut(flags)) notFound();
        // Refers to the caller's argument array, which lasts for the call. Each branch converts
        // the value once, ahead of the cell loop, so that a bad value changes no cell.
        const VARIANT& v = args.putValue();
        if (id == dispid::Color) {
            long c = integerOf(v);
            forStyles(s_, r_, [&](CellStyle& st) { st.fontColour = Colour(c); },
                      [&](const CellStyle& st) { return st.fontColour == Colour(c); });
        } else if (id == dispid::Size) {
            // Sizes are read as a double, so 10.5 points stay 10.5.
            double size = numberOf(v);
            if (size < 1 || size > 409) fail(L"a font size is between 1 and 409 points");
            forStyles(s_, r_, [&](CellStyle& st) { st.fontSize = size; },
                      [&](const CellStyle& st) { return st.fontSize == size; });
        } else if (id == dispid::Bold) {
            // Any number other than zero turns the style on; an automation True arrives here as
            // -1.
            bool on = integerOf(v) != 0;
            forStyles(s_, r_, [&](CellStyle& st) { st.bold = on; },
                      [&](const CellStyle& st) { return st.bold == on; });
        } else if (id == dispid::Italic) {
            bool on = integerOf(v) != 0;
            forStyles(s_, r_, [&](CellStyle& st) { st.italic = on; },
                      [&](const CellStyle& st) { return st.italic == on; });
        } else {
            notFound();
        }
    }

private:
    SheetRef s_;
    Ranges r_;
};

// Puts, Group, Columns and AutoFit work on all blocks of the range. Reading a value, a position or
// a size uses the first block alone.
class Range : public Object {
public:
    Range(SheetRef s, Ranges r) : s_(std::move(s)), r_(std::move(r)) {}

protected:
    void call(DISPID id, WORD flags, const Args& args, VARIANT* result) override {
        // Looked up before the member is chosen, so that even Row or Column, which need nothing
        // from the sheet, fail once it no longer exists.
        Worksheet& sheet = s_.sheet();
        const RangeRef& first = r_.front();
        switch (id) {
        case dispid::Value:
            if (isPut(flags)) return putValue(args.putValue(), false);
            return getValue(result);
        case dispid::Formula:
            if (isPut(flags)) return putValue(args.putValue(), true);
            return getValue(result);
        case dispid::Group:
            for (const RangeRef& r : r_) {
                // A block over all rows but not all columns means whole columns, such as A:C, and
                // is refused. The whole sheet passes and is grouped by rows, as is a part block:
                // A1:C3 groups rows 1 to 3.
                if (r.first.row == 1 && r.last.row == kMaxRow && !(r.first.column == 1 && r.last.column == kMaxColumn))
                    fail(L"columns cannot be grouped here");
                if (!sheet.groupRows(r.first.row, r.last.row)) fail(L"rows cannot be grouped deeper than 7 levels");
            }
            s_.book->setSaved(false);
            return setBool(result, true);
        case dispid::Left: {
            double x = 0;
            // Adds the widths of the columns before the block: a range starting in column C has A
            // and B to its left, and one in column A gives 0.
            for (int c = 1; c < first.first.column; ++c) x += columnPoints(sheet, c);
            return setNumber(result, x);
        }
        case dispid::Top:
            return setNumber(result, sheet.rowTop(first.first.row));
        case dispid::Width: {
            double w = 0;
            for (int c = first.first.column; c <= first.last.column; ++c) w += columnPoints(sheet, c);
            return setNumber(result, w);
        }
        case dispid::Height:
            // Measured from the top of the first row to the top of the row after the last: rows 2
            // to 4 give rowTop(5) - rowTop(2).
            return setNumber(result, sheet.rowTop(first.last.row + 1) - sheet.rowTop(first.first.row));
        case dispid::Locked:
            if (!isPut(flags)) notFound();
            {
                bool locked = integerOf(args.putValue()) != 0;
                forStyles(s_, r_, [&](CellStyle& st) { st.locked = locked; },
                          [&](const CellStyle& st) { return st.locked == locked; });
            }
            return;
        case dispid::Row: return setInteger(result, first.first.row);
        case dispid::Column: return setInteger(result, first.first.column);
        case dispid::Columns: {
            RangeList columns;
            // Keeps the columns of each block and widens it to the full height of the sheet, so
            // B2:C5 becomes columns B and C from row 1 to kMaxRow. A CellRef takes the column
            // first.
            for (const RangeRef& r : r_) columns.push_back({{r.first.column, 1}, {r.last.column, kMaxRow}});
            return setObject(result, new Range(s_, std::move(columns)));
        }
        case dispid::AutoFit:
            for (const RangeRef& r : r_) {
                // Each column costs a pass over all cells of the sheet, hence the limit. It
                // applies to each block by itself, so earlier blocks may have been fitted already
                // when a later one is refused.
                if (r.columns() > 1000) fail(L"too many columns to fit");
                for (int c = r.first.column; c <= r.last.column; ++c) {
                    bool any = false;
                    double width = autoFitWidth(sheet, c, any);
                    // A column without any text keeps its width; setting the result of
                    // autoFitWidth would shrink it to almost nothing.
                    if (any) sheet.setColumnWidth(c, width);
                }
            }
            s_.book->setSaved(false);
            return setBool(result, true);
        case dispid::Borders: return setObject(result, new Borders(s_, r_));
        case dispid::Interior: return setObject(result, new Interior(s_, r_));
        case dispid::Font: return setObject(result, new Font(s_, r_));
        default: notFound();
        }
    }

private:
    // A text that starts with "=" is stored as a formula, any other text goes through the sheet's
    // enter, and empty, boolean and numeric values are stored typed. In each case the whole range
    // receives the same content.
    void putValue(const VARIANT& v, bool formula) {
        if (v.vt == VT_BSTR) {
            // A view into the caller's string, which is enough because the cells are filled before
            // the call returns.
            const std::wstring_view text = v.bstrVal ? std::wstring_view(v.bstrVal, SysStringLen(v.bstrVal)) : std::wstring_view();
            std::wstring stored;
            if (!text.empty() && text.front() == L'=') {
                // Normalised once, before any cell is touched, so a formula that cannot be read
                // changes nothing. An empty stored text afterwards means that the input was no
                // formula.
                auto f = normaliseFormula(text);
                if (!f.ok()) fail(f.error());
                stored = f.value();
            }
            forCells(s_, r_, [&](Worksheet& sheet, CellRef at) {
                if (stored.empty()) {
                    sheet.enter(at, text);
                } else {
                    Cell& c = sheet.cellAt(at);
                    // Cleared before evaluating: if evaluateFormula gives no number, the cell is
                    // left without a value and does not show the old one beside the new formula.
                    c.value = std::monostate{};
                    c.quotePrefix = false;
                    c.formula = stored;
                    if (auto n = evaluateFormula(sheet, stored)) c.value = *n;
                }
            });
            (void)formula;
            return;
        }
        // The type of the argument picks the alternative of the cell's value: monostate, bool or
        // double. The formula has to go as well, or the cell would keep one that does not belong
        // to its new value.
        auto set = [&](auto value) {
            forCells(s_, r_, [&](Worksheet& sheet, CellRef at) {
                Cell& c = sheet.cellAt(at);
                c.value = value;
                c.formula.clear();
            });
        };
        if (v.vt == VT_EMPTY) return set(std::monostate{});
        // Must come before numberOf, which would turn True into the number -1.
        if (v.vt == VT_BOOL) return set(v.boolVal != 0);
        set(numberOf(v));
    }

    void getValue(VARIANT* result) {
        const Cell* c = s_.sheet().cell(r_.front().first);
        // Leaves the result as Invoke initialised it, VT_EMPTY, which is how a client sees an
        // empty cell. A stored cell without a value ends the same way, as none of the tests below
        // match.
        if (!c) return;
        if (auto* n = std::get_if<double>(&c->value)) return setNumber(result, *n);
        if (auto* b = std::get_if<bool>(&c->value)) return setBool(result, *b);
        if (auto* s = std::get_if<std::wstring>(&c->value)) return setText(result, *s);
    }

    SheetRef s_;
    Ranges r_;
};

// A picture of a sheet, by index.
struct PictureRef {
    // Finds its picture by position at each use, because appending to the list may move the
    // pictures in memory. The position stays right as long as pictures are only added at the end.
    SheetRef s;
    size_t index;
    Picture& picture() const {
        auto& pictures = s.sheet().pictures();
        if (index >= pictures.size()) fail(L"the picture no longer exists");
        return pictures[index];
    }
};

class ColorFormat : public Object {
public:
    explicit ColorFormat(PictureRef p) : p_(std::move(p)) {}

protected:
    void call(DISPID id, WORD flags, const Args& args, VARIANT*) override {
        if (id != dispid::RGB || !isPut(flags)) notFound();
        // Sets the colour only; whether the fill is shown is the separate flag that FillFormat
        // puts.
        p_.picture().fillColour = Colour(integerOf(args.putValue()));
    }

private:
    PictureRef p_;
};

class FillFormat : public Object {
public:
    explicit FillFormat(PictureRef p) : p_(std::move(p)) {}

protected:
    void call(DISPID id, WORD flags, const Args& args, VARIANT* result) override {
        // Shape, FillFormat and ColorFormat pass the same PictureRef along, so a put at the end of
        // the chain reaches the picture in the sheet and not a copy.
        if (id == dispid::ForeColor) return setObject(result, new ColorFormat(p_));
        if (id == dispid::FillVisible && isPut(flags)) {
            p_.picture().filled = integerOf(args.putValue()) != 0;
            return;
        }
        notFound();
    }

private:
    PictureRef p_;
};

class Shape : public Object {
public:
    explicit Shape(PictureRef p) : p_(std::move(p)) {}

protected:
    void call(DISPID id, WORD flags, const Args& args, VARIANT* result) override {
        if (id == dispid::Fill) return setObject(result, new FillFormat(p_));
        if (!isPut(flags)) notFound();
        if (id == dispid::Placement) p_.picture().placement = int(integerOf(args.putValue()));
        else if (id == dispid::Locked) p_.picture().locked = integerOf(args.putValue()) != 0;
        else notFound();
    }

private:
    PictureRef p_;
};

class Shapes : public Object {
public:
    explicit Shapes(SheetRef s) : s_(std::move(s)) {}

protected:
    void call(DISPID id, WORD, const Args& args, VARIANT* result) override {
        if (id != dispid::AddPicture) notFound();
        // Arguments used are the file at 0 and the left, top, width and height at 3 to 6, in
        // points; 1 and 2 are not read.
        std::wstring file = args.text(0);
        auto native = win::paths::toNative(file);
        std::ifstream in(native.value_or(""), std::ios::binary);
        if (!native || !in) fail(L"cannot find the picture file " + file);
        auto bytes = std::make_shared<std::vector<uint8_t>>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        size_t cut = file.find_last_of(L"\\/"), dot = file.rfind(L'.');
        // A dot counts only after the last separator: "pics.old\logo" has no extension,
        // "pics\logo.PNG" has one and ends up as "png". The format is taken from this alone, not
        // from the bytes.
        std::wstring ext = dot != std::wstring::npos && (cut == std::wstring::npos || dot > cut) ? file.substr(dot + 1) : L"";
        Picture p;
        p.bytes = std::move(bytes);
        for (wchar_t c : ext) p.extension.push_back(char(win::lowerChar(c)));
        if (p.extension.empty()) fail(L"unknown picture format " + file);
        Worksheet& sheet = s_.sheet();
        double w = args.number(5), h = args.number(6);
        if (w <= 0 || h <= 0) fail(L"a picture needs a width and a height");
        // A negative left or top is moved to 0 with the size kept: left -10 and width 50 cover 0
        // to 50.
        anchor(sheet, std::max(0.0, args.number(3)), std::max(0.0, args.number(4)), w, h, p);
        p.placement = 2;
        // The picture is added only after the file, format, size and position have been dealt
        // with, so a failed call leaves no partial picture behind.
        sheet.pictures().push_back(std::move(p));
        s_.book->setSaved(false);
        setObject(result, new Shape(PictureRef{s_, sheet.pictures().size() - 1}));
    }

private:
    SheetRef s_;
};

bool validSheetName(const std::wstring& name) {
    // A name of 31 characters passes, one of 32 does not.
    return !name.empty() && name.size() <= 31 && name.find_first_of(L":\\/?*[]") == std::wstring::npos;
}

class WorksheetObject : public Object {
public:
    explicit WorksheetObject(SheetRef s) : s_(std::move(s)) {}

protected:
    // Lets QueryInterface accept the worksheet's own interface id; it hands out the same IDispatch
    // pointer for it.
    const IID& ownIid() const override { return IID_Worksheet; }
    void call(DISPID id, WORD flags, const Args& args, VARIANT* result) override {
        switch (id) {
        case dispid::Name:
            if (!isPut(flags)) return setText(result, s_.sheet().name());
            {
                const VARIANT& v = args.putValue();
                if (v.vt != VT_BSTR) fail(L"a sheet name is a text", DISP_E_TYPEMISMATCH);
                // SysStringLen gives 0 for a null BSTR, so a null text becomes an empty name,
                // which validSheetName refuses.
                std::wstring name(v.bstrVal ? v.bstrVal : L"", SysStringLen(v.bstrVal));
                if (!validSheetName(name)) fail(L"the sheet name \"" + name + L"\" is not valid");
                // Names must differ by more than case. The sheet itself is left out of the
                // comparison, so "Data" can be renamed to "DATA".
                for (size_t i = 0; i < s_.book->sheets().size(); ++i)
                    if (int(i) != s_.index && win::equalNoCase(s_.book->sheets()[i].name(), name))
                        fail(L"the sheet name \"" + name + L"\" is already taken");
                s_.sheet().setName(name);
                s_.book->setSaved(false);
            }
            return;
        case dispid::Range: {
            if (args.missing(1)) return setObject(result, new Range(s_, parseRanges(args.view(0))));
            // Two arguments are the corners of a block: "A1" and "B3" are read as "A1:B3".
            return setObject(result, new Range(s_, parseRanges(args.text(0) + L":" + args.text(1))));
        }
        case dispid::Shapes: return setObject(result, new Shapes(s_));
        default: notFound();
        }
    }

private:
    SheetRef s_;
};

// Shares ownership of the workbook, so a client that still holds this object can use it after the
// instance has dropped the workbook from its list.
class WorkbookObject : public Object {
public:
    explicit WorkbookObject(std::shared_ptr<Workbook> b) : b_(std::move(b)) {}

protected:
    void call(DISPID id, WORD flags, const Args& args, VARIANT* result) override {
        switch (id) {
        case dispid::Saved:
            if (isPut(flags)) return b_->setSaved(integerOf(args.putValue()) != 0);
            return setBool(result, b_->saved());
        case dispid::SaveLinkValues:
            if (!isPut(flags)) return setBool(result, true);
            return;
        case dispid::Name: return setText(result, b_->name());
        case dispid::ActiveSheet:
            // Without an active sheet the client gets a null object and no error.
            return setObject(result, b_->active() ? new WorksheetObject(SheetRef{b_, b_->activeSheet()}) : nullptr);
        default: notFound();
        }
    }

private:
    std::shared_ptr<Workbook> b_;
};

// Holds the instance by plain pointer, so the instance must outlive this object and each client
// reference to it.
class WorkbooksObject : public Object {
public:
    explicit WorkbooksObject(Instance* app) : app_(app) {}

protected:
    void call(DISPID id, WORD, const Args& args, VARIANT* result) override {
        std::optional<std::wstring> failed;
        if (id == dispid::Add) {
            std::wstring templ;
            // A text names a template, a number must be kNewWorksheet, and a missing argument
            // leaves the template name empty.
            if (!args.missing(0) && args.at(0).vt == VT_BSTR) templ = args.text(0);
            else if (!args.missing(0) && args.integer(0) != kNewWorksheet) fail(L"no such kind of new workbook");
            failed = newWorkbook(*app_, templ);
        } else if (id == dispid::Open) {
            failed = openWorkbook(*app_, args.text(0));
        } else if (id == dispid::Count) {
            return setInteger(result, long(app_->books.size()));
        } else {
            notFound();
        }
        // Both routines return a text on failure and nothing on success. The line after this
        // relies on them having made the new or opened workbook the active one.
        if (failed) fail(*failed);
        setObject(result, new WorkbookObject(app_->books[size_t(app_->active)]));
    }

private:
    Instance* app_;
};

class ApplicationObject : public Object {
public:
    explicit ApplicationObject(Instance* app) : app_(app) {}

protected:
    const IID& ownIid() const override { return IID_Application; }
    void call(DISPID id, WORD flags, const Args& args, VARIANT* result) override {
        // Fetched anew for each call, as the active workbook may change between calls. It can be
        // null; the members that need it then return a null object.
        std::shared_ptr<Workbook> book = activeWorkbook(*app_);
        switch (id) {
        case dispid::Visible:
            if (isPut(flags)) app_->visible = integerOf(args.putValue()) != 0;
            else setBool(result, app_->visible);
            return;
        case dispid::Workbooks: return setObject(result, new WorkbooksObject(app_));
        case dispid::ActiveWorkbook: return setObject(result, book ? new WorkbookObject(book) : nullptr);
        case dispid::ActiveSheet:
            return setObject(result, book && book->active() ? new WorksheetObject(SheetRef{book, book->activeSheet()}) : nullptr);
        case dispid::ActiveCell: {
            if (!book || !book->active()) return setObject(result, nullptr);
            // The selection is copied into a range of one cell, so a later move of the selection
            // does not change a range already handed out.
            CellRef at = book->active()->selection();
            return setObject(result, new Range(SheetRef{book, book->activeSheet()}, RangeRef{at, at}));
        }
        default: notFound();
        }
    }

private:
    Instance* app_;
};

}  // namespace

IDispatch* newApplicationObject(Instance* app) { return new ApplicationObject(app); }

}  // namespace xl::automation
