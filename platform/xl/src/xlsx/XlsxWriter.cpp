// The writer: each part of the package built as XML text and deflated into a zip in memory,
// which then replaces the file. Cells go out row by row in one pass; texts are shared strings;
// every cell gets a format carrying its whole style; pictures keep their own bytes (EMF among
// them) and their two-cell anchors.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string_view>
#include <unordered_map>

#include "SharedStrings.h"
#include "StyleTable.h"
#include "XmlBuffer.h"
#include "ZipPackage.h"
#include "win/text.h"
#include "xl/Xlsx.h"

namespace xl {

// Pixels on screen for a column `width` characters wide. From 1 character up, each takes 7 pixels
// plus 5 of padding, cut to a whole number: 8.43 gives 64.01, so 64. Below 1 the padding shrinks
// with the width, at 12 pixels a character, so both branches give 12 at width 1. Zero and negative
// widths give 0.
int columnPixels(double width) {
    if (width <= 0) return 0;
    if (width < 1) return int(width * 12 + 0.5);
    return int(width * 7 + 5);
}

// Points to pixels at 96 dots per inch, rounded to the nearest: 15 points give 20 pixels.
int rowPixels(double height) { return int(std::lround(height * 4.0 / 3.0)); }

namespace {

constexpr std::string_view kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr std::string_view kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view kRelations = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr std::string_view kPackageRelations = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr std::string_view kOfficeType = "application/vnd.openxmlformats-officedocument.";
// Drawings measure in EMU, 914400 to the inch; at 96 pixels to the inch that makes 9525 a pixel.
constexpr long long kEmuPerPixel = 9525;

// Pixels from the sheet's edge to the start of a column or row, for the widths or heights
// given (the rest at their default).
class PixelRuler {
public:
    // `extra_[k]` is the running sum of how far the first k + 1 listed sizes stray from the
    // standard. The map hands its keys over in ascending order, which the binary search in
    // before() relies on.
    PixelRuler(const std::map<int, double>& sizes, double standard, int (*pixels)(double))
        : standard_(pixels(standard)) {
        long long extra = 0;
        for (const auto& [at, size] : sizes) {
            at_.push_back(at);
            extra += pixels(size) - standard_;
            extra_.push_back(extra);
        }
    }
    // Prices every earlier column or row at the standard, then corrects by the running sum of the
    // listed ones strictly before `index`. With rows of 20 pixels and row 2 at 40, before(2) is 20
    // and before(3) is 2 * 20 + 20 = 60.
    long long before(int index) const {
        const auto n = std::lower_bound(at_.begin(), at_.end(), index) - at_.begin();
        return (long long)(index - 1) * standard_ + (n > 0 ? extra_[size_t(n - 1)] : 0);
    }

private:
    long long standard_;
    std::vector<int> at_;
    std::vector<long long> extra_;
};

// The width written for `width` characters: the spreadsheet keeps it with the cell padding,
// in 1/256 of a character.
double storedWidth(double width) {
    if (width <= 0) return 0;
    const double pixels = width < 1 ? int(width * 12 + 0.5) : int(width * 7 + 0.5) + 5;
    return int(pixels / 7 * 256) / 256.0;
}

// Gives the reason a name is refused, or nothing when it may be used. `earlier` holds the names of
// the sheets before this one, so the second of two equal names is the one reported.
std::optional<std::wstring> sheetNameProblem(const std::wstring& name, const std::vector<std::wstring>& earlier) {
    if (name.empty() || name.size() > 31 || name.find_first_of(L":\\/?*[]") != std::wstring::npos ||
        name.front() == L'\'' || name.back() == L'\'')
        return L"the sheet name \"" + name + L"\" is not valid";
    // Names are compared without regard to case: "Data" and "DATA" count as the same sheet.
    auto folded = [](const std::wstring& s) {
        std::wstring f;
        for (wchar_t c : s) f += win::lowerChar(c);
        return f;
    };
    for (const std::wstring& other : earlier)
        if (folded(other) == folded(name)) return L"the sheet name \"" + name + L"\" is used twice";
    return std::nullopt;
}

// A picture's media file: pictures of equal contents share one.
struct Media {
    // Points into the workbook, whose bytes are read only when the media parts are written at the
    // end of package(); the book must stay alive and unchanged until then.
    const Picture* first;
    std::string extension;  // "emf"
    std::string name;       // "image1.emf"
};

// The extension of a media part: the picture's own, kept to letters and digits, which part
// names and content types can carry as they are.
std::string mediaExtension(const std::string& extension) {
    std::string out;
    for (char c : extension)
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out += c;
    return out.empty() ? "bin" : out;
}

// Takes the result of mediaExtension(). Extensions without a case of their own go straight into
// the type, as "png" becomes "image/png".
std::string mediaType(const std::string& extension) {
    if (extension == "emf") return "image/x-emf";
    if (extension == "wmf") return "image/x-wmf";
    if (extension == "jpg" || extension == "jpeg") return "image/jpeg";
    if (extension == "bin") return "application/octet-stream";
    return "image/" + extension;
}

struct PictureMedia {
    std::vector<Media> media;
    std::vector<std::vector<int>> bySheet;  // each picture's media index, -1 for one without bytes
};

// Gives each picture an index into `media`, adding an entry only for contents not seen before.
// `bySheet` runs parallel to the book's sheets, and each inner list to that sheet's pictures, so
// both can be looked up by position; a picture without bytes keeps its place with -1.
PictureMedia collectMedia(const Workbook& book) {
    PictureMedia out;
    std::unordered_multimap<std::size_t, int> byHash;
    for (const Worksheet& sheet : book.sheets()) {
        std::vector<int>& indexes = out.bySheet.emplace_back();
        for (const Picture& p : sheet.pictures()) {
            if (!p.bytes) {
                indexes.push_back(-1);
                continue;
            }
            const std::string_view bytes(reinterpret_cast<const char*>(p.bytes->data()), p.bytes->size());
            const std::size_t hash = std::hash<std::string_view>()(bytes);
            int found = -1;
            // Equal hashes only nominate candidates; the bytes decide, since different contents
            // can share a hash. Comparing the pointers first spares reading the bytes when two
            // pictures hold the same block. The extension must match as well, because it settles
            // the part's name and content type.
            for (auto [it, end] = byHash.equal_range(hash); it != end && found < 0; ++it) {
                const Picture& other = *out.media[size_t(it->second)].first;
                if (other.extension == p.extension && (other.bytes == p.bytes || *other.bytes == *p.bytes))
                    found = it->second;
            }
            if (found < 0) {
                found = int(out.media.size());
                const std::string extension = mediaExtension(p.extension);
                // Part numbers start at 1 while indexes start at 0: the entry at index 0 becomes
                // "image1.emf".
                out.media.push_back({&p, extension, "image" + std::to_string(found + 1) + "." + extension});
                byHash.emplace(hash, found);
            }
            indexes.push_back(found);
        }
    }
    return out;
}

// The start of a part's relationships.
void relationshipsHead(XmlBuffer& out) {
    out.raw(kHead);
    out.raw("<Relationships xmlns=\"");
    out.raw(kPackageRelations);
    out.raw("\">");
}

// `type` and `target` go out unescaped, so callers must pass text that needs no escaping in an
// attribute.
void relationship(XmlBuffer& out, int id, std::string_view type, std::string_view target) {
    out.raw("<Relationship Id=\"rId");
    out.integer(id);
    out.raw("\" Type=\"");
    out.raw(type);
    out.raw("\" Target=\"");
    out.raw(target);
    out.raw("\"/>");
}

// Declares the type of the parts in the package. `drawings` must equal the number of drawing parts
// that package() goes on to write, as they are listed here by number alone.
void contentTypes(ZipPackage& zip, const Workbook& book, const PictureMedia& pictures, int drawings) {
    XmlBuffer x;
    x.raw(kHead);
    x.raw("<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
          "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
          "<Default Extension=\"xml\" ContentType=\"application/xml\"/>");
    // Gathers each extension once, since the content types may hold only one default for it
    // however many pictures use it.
    std::map<std::string, bool> extensions;
    for (const Media& m : pictures.media) extensions[m.extension] = true;
    for (const auto& [extension, _] : extensions) {
        x.raw("<Default Extension=\"");
        x.raw(extension);
        x.raw("\" ContentType=\"");
        x.raw(mediaType(extension));
        x.raw("\"/>");
    }
    auto override = [&x](std::string_view part, std::string_view type) {
        x.raw("<Override PartName=\"/");
        x.raw(part);
        x.raw("\" ContentType=\"");
        x.raw(kOfficeType);
        x.raw(type);
        x.raw("\"/>");
    };
    override("xl/workbook.xml", "spreadsheetml.sheet.main+xml");
    override("xl/styles.xml", "spreadsheetml.styles+xml");
    override("xl/sharedStrings.xml", "spreadsheetml.sharedStrings+xml");
    // At least one sheet is declared: a book without sheets is written with a single empty one.
    for (std::size_t i = 1; i <= std::max<std::size_t>(book.sheets().size(), 1); ++i)
        override("xl/worksheets/sheet" + std::to_string(i) + ".xml", "spreadsheetml.worksheet+xml");
    for (int i = 1; i <= drawings; ++i) override("xl/drawings/drawing" + std::to_string(i) + ".xml", "drawing+xml");
    x.raw("</Types>");
    zip.add("[Content_Types].xml", x.view());
}

// Writes the package's root relationships, the workbook part and the workbook's own relationships.
// The ids tie the last two together: sheet i has rId i, then come the styles and the shared
// strings. With three sheets these are rId1 to rId3, rId4 and rId5.
void workbookParts(ZipPackage& zip, const Workbook& book) {
    XmlBuffer x;
    relationshipsHead(x);
    relationship(x, 1, "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument",
                 "xl/workbook.xml");
    x.raw("</Relationships>");
    zip.add("_rels/.rels", x.view());

    const int sheets = std::max(int(book.sheets().size()), 1);
    // An active sheet out of range falls back to the first. package() applies the same rule, so
    // that the active tab and the sheet marked as selected agree.
    const int active = book.activeSheet() >= 0 && book.activeSheet() < sheets ? book.activeSheet() : 0;
    x.clear();
    x.raw(kHead);
    x.raw("<workbook xmlns=\"");
    x.raw(kMain);
    x.raw("\" xmlns:r=\"");
    x.raw(kRelations);
    x.raw("\"><workbookPr/><bookViews><workbookView");
    if (active > 0) {
        x.raw(" activeTab=\"");
        x.integer(active);
        x.raw("\"");
    }
    x.raw("/></bookViews><sheets>");
    for (int i = 0; i < sheets; ++i) {
        x.raw("<sheet name=\"");
        x.attribute(book.sheets().empty() ? L"Sheet1" : std::wstring_view(book.sheets()[size_t(i)].name()));
        x.raw("\" sheetId=\"");
        x.integer(i + 1);
        x.raw("\" r:id=\"rId");
        x.integer(i + 1);
        x.raw("\"/>");
    }
    // The cached results of formulas the workbook could not work out are empty: have them
    // calculated when the file is opened.
    x.raw("</sheets><calcPr calcId=\"124519\" fullCalcOnLoad=\"1\"/></workbook>");
    zip.add("xl/workbook.xml", x.view());

    x.clear();
    relationshipsHead(x);
    const std::string type = std::string(kRelations) + "/";
    for (int i = 1; i <= sheets; ++i)
        relationship(x, i, type + "worksheet", "worksheets/sheet" + std::to_string(i) + ".xml");
    relationship(x, sheets + 1, type + "styles", "styles.xml");
    relationship(x, sheets + 2, type + "sharedStrings", "sharedStrings.xml");
    x.raw("</Relationships>");
    zip.add("xl/_rels/workbook.xml.rels", x.view());
}

// The rows that carry a height or an outline level, merged with the rows of the cells.
class RowMarks {
public:
    // Keeps references to the sheet's maps and a cursor into each. The cursors only move forward,
    // so open() must be called with ascending rows, and with 0 last.
    explicit RowMarks(const Worksheet& sheet)
        : heights_(sheet.rowHeights()), levels_(sheet.rowLevels()), height_(heights_.begin()), level_(levels_.begin()) {}

    // Writes the rows before `row` that carry marks but no cells; then opens `row` with its
    // marks, unless `row` is 0 (the end of the sheet).
    void open(XmlBuffer& x, int row) {
        for (;;) {
            // The nearest row with a mark in either map; a map that is used up counts as kMaxRow +
            // 1, which ends the loop once both are done. With heights on rows 2 and 5, open(x, 5)
            // writes row 2 as an empty element, stops, and leaves row 5's height for the opening
            // tag below.
            int next = std::min(height_ != heights_.end() ? height_->first : kMaxRow + 1,
                                level_ != levels_.end() ? level_->first : kMaxRow + 1);
            if (next > kMaxRow || (row != 0 && next >= row)) break;
            if (marks(x, next)) x.raw("/>");
        }
        if (row == 0) return;
        // No mark worth writing, so the start tag has yet to be begun; otherwise marks() has left
        // it open for the closing bracket below.
        if (!marks(x, row)) {
            x.raw("<row r=\"");
            x.integer(row);
            x.raw('"');
        }
        x.raw('>');
    }

private:
    // Writes "<row r=.. ht=.. outlineLevel=.." for `row` when it has a mark other than the
    // defaults, and moves past its marks.
    bool marks(XmlBuffer& x, int row) {
        double height = kDefaultRowHeight;
        int level = 0;
        // Both cursors step on before the early return. A mark equal to the default writes nothing
        // but must still be passed, or the loop in open() would meet the same row for ever.
        if (height_ != heights_.end() && height_->first == row) height = (height_++)->second;
        if (level_ != levels_.end() && level_->first == row) level = (level_++)->second;
        if (row < 1 || (height == kDefaultRowHeight && level == 0)) return false;
        x.raw("<row r=\"");
        x.integer(row);
        x.raw('"');
        if (height != kDefaultRowHeight) {
            x.raw(" ht=\"");
            x.number(height);
            x.raw("\" customHeight=\"1\"");
        }
        if (level != 0) {
            x.raw(" outlineLevel=\"");
            x.integer(std::clamp(level, 0, kMaxOutlineLevel));
            x.raw('"');
        }
        return true;
    }

    const std::map<int, double>& heights_;
    const std::map<int, int>& levels_;
    std::map<int, double>::const_iterator height_;
    std::map<int, int>::const_iterator level_;
};

struct UsedRange {
    // Starts inside out, so the first cell added sets all four bounds. `lastRow` still at 0 means
    // that no cell was added, which sheetHead() tests for.
    int firstRow = kMaxRow + 1, lastRow = 0, firstColumn = kMaxColumn + 1, lastColumn = 0;
    void add(int row, int column) {
        firstRow = std::min(firstRow, row);
        lastRow = std::max(lastRow, row);
        firstColumn = std::min(firstColumn, column);
        lastColumn = std::max(lastColumn, column);
    }
};

// The rest of a number's cell, with its formula when it has one. The file holds no infinite
// or undefined numbers: they show as an error.
void numberCell(XmlBuffer& x, double n, std::wstring_view formula) {
    const bool finite = std::isfinite(n);
    x.raw(finite ? ">" : " t=\"e\">");
    if (!formula.empty()) {
        x.raw("<f>");
        x.text(formula);
        x.raw("</f>");
    }
    x.raw("<v>");
    if (finite) {
        x.number(n);
    } else {
        x.raw("#NUM!");
    }
    x.raw("</v></c>");
}

// The cells of the sheet, row by row, into `x`; gives false with `why` for a cell outside the
// sheet.
bool sheetData(XmlBuffer& x, const Worksheet& sheet, StyleTable& styles, SharedStrings& strings, UsedRange& used,
               std::wstring& why) {
    RowMarks marks(sheet);
    int row = 0;
    for (const auto& [at, cell] : sheet.cells()) {
        if (at.first < 1 || at.first > kMaxRow || at.second < 1 || at.second > kMaxColumn) {
            why = L"a cell lies outside the sheet \"" + sheet.name() + L"\"";
            return false;
        }
        if (at.first != row) {
            if (row != 0) x.raw("</row>");
            row = at.first;
            // Also writes the rows skipped since the last cell that have a height or level but no
            // cells.
            marks.open(x, row);
        }
        used.add(row, at.second);
        x.raw("<c r=\"");
        x.cellName(at.second, row);
        x.raw("\" s=\"");
        x.integer(styles.index(cell.style, cell.quotePrefix));
        x.raw('"');
        const auto& value = cell.value;
        if (!cell.formula.empty()) {
            // The file holds formulas without their equals sign: "=A1+1" is stored as "A1+1".
            const std::wstring_view formula = std::wstring_view(cell.formula).substr(cell.formula.front() == L'=' ? 1 : 0);
            if (const auto* n = std::get_if<double>(&value)) {
                numberCell(x, *n, formula);
                continue;
            }
            if (const auto* b = std::get_if<bool>(&value)) {
                x.raw(" t=\"b\"><f>");
                x.text(formula);
                x.raw(*b ? "</f><v>1" : "</f><v>0");
            } else {
                // The text result of a formula stands in the cell itself, not in the shared
                // strings. A formula without a result takes this branch too, with an empty value
                // until it is calculated on opening.
                x.raw(" t=\"str\"><f>");
                x.text(formula);
                x.raw("</f><v>");
                if (const auto* s = std::get_if<std::wstring>(&value)) x.text(*s);
            }
            x.raw("</v></c>");
        } else if (const auto* n = std::get_if<double>(&value)) {
            numberCell(x, *n, {});
        } else if (const auto* s = std::get_if<std::wstring>(&value); s && !s->empty()) {
            x.raw(" t=\"s\"><v>");
            // The cell holds the text's index in the shared strings, not the text.
            x.integer(strings.index(*s));
            x.raw("</v></c>");
        } else if (const auto* b = std::get_if<bool>(&value)) {
            x.raw(*b ? " t=\"b\"><v>1</v></c>" : " t=\"b\"><v>0</v></c>");
        } else {
            x.raw("/>");  // empty, an empty text among them, with its style
        }
    }
    // Closes the last row of cells, then writes the marked rows below it, such as a row 10 with a
    // height when the cells end at row 7.
    if (row != 0) x.raw("</row>");
    marks.open(x, 0);
    return true;
}

// Writes everything before the rows. It comes first in the part but needs `used`, so it is built
// after sheetData() and in a buffer of its own.
void sheetHead(XmlBuffer& x, const Worksheet& sheet, bool active, const UsedRange& used) {
    x.raw(kHead);
    x.raw("<worksheet xmlns=\"");
    x.raw(kMain);
    x.raw("\" xmlns:r=\"");
    x.raw(kRelations);
    x.raw("\"><dimension ref=\"");
    // A sheet without cells gives "A1", a single cell "B2", and anything larger a range such as
    // "B2:D5".
    if (used.lastRow == 0) {
        x.raw("A1");
    } else {
        x.cellName(used.firstColumn, used.firstRow);
        if (used.firstRow != used.lastRow || used.firstColumn != used.lastColumn) {
            x.raw(':');
            x.cellName(used.lastColumn, used.lastRow);
        }
    }
    x.raw("\"/><sheetViews><sheetView");
    if (active) x.raw(" tabSelected=\"1\"");
    x.raw(" workbookViewId=\"0\"");
    const CellRef at = sheet.selection();
    // A default or out-of-range selection is left out, and the reader then picks its own.
    if (!(at == CellRef{}) && at.column >= 1 && at.column <= kMaxColumn && at.row >= 1 && at.row <= kMaxRow) {
        x.raw("><selection activeCell=\"");
        x.cellName(at.column, at.row);
        x.raw("\" sqref=\"");
        x.cellName(at.column, at.row);
        x.raw("\"/></sheetView>");
    } else {
        x.raw("/>");
    }
    // RowMarks writes no height for rows at kDefaultRowHeight, so those rows take the one given
    // here: the two must change together.
    x.raw("</sheetViews><sheetFormatPr defaultRowHeight=\"15\"");
    int deepest = 0;
    for (const auto& [row, level] : sheet.rowLevels()) deepest = std::max(deepest, level);
    if (deepest > 0) {
        x.raw(" outlineLevelRow=\"");
        x.integer(std::min(deepest, kMaxOutlineLevel));
        x.raw('"');
    }
    x.raw("/>");
    bool anyColumn = false;
    for (const auto& [column, width] : sheet.columnWidths()) {
        if (column < 1 || column > kMaxColumn) continue;
        // The enclosing element opens with the first column actually written, since the format
        // does not allow it to be empty.
        x.raw(anyColumn ? "<col min=\"" : "<cols><col min=\"");
        anyColumn = true;
        x.integer(column);
        x.raw("\" max=\"");
        x.integer(column);
        x.raw("\" width=\"");
        x.number(storedWidth(width));
        x.raw(width != kDefaultColumnWidth ? "\" customWidth=\"1\"/>" : "\"/>");
    }
    if (anyColumn) x.raw("</cols>");
    x.raw("<sheetData>");
}

void sheetTail(XmlBuffer& x, bool hasDrawing) {
    x.raw("</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>");
    // The format fixes the order of these elements. The id is the one package() gives to the
    // sheet's only relationship, its drawing.
    if (hasDrawing) x.raw("<drawing r:id=\"rId1\"/>");
    x.raw("</worksheet>");
}

// The file counts columns and rows from 0, the workbook from 1, so column 2 is written as 1.
// Offsets are pixels within that cell: 2.5 pixels make 23812.5 EMU, rounded to 23813.
void anchorCorner(XmlBuffer& x, const char* corner, CellRef at, double dx, double dy) {
    x.raw("<xdr:");
    x.raw(corner);
    x.raw("><xdr:col>");
    x.integer(at.column - 1);
    x.raw("</xdr:col><xdr:colOff>");
    x.integer(std::llround(dx * kEmuPerPixel));
    x.raw("</xdr:colOff><xdr:row>");
    x.integer(at.row - 1);
    x.raw("</xdr:row><xdr:rowOff>");
    x.integer(std::llround(dy * kEmuPerPixel));
    x.raw("</xdr:rowOff></xdr:");
    x.raw(corner);
    x.raw(">");
}

// The drawing of a sheet's pictures and its relationships to their media.
void drawingParts(ZipPackage& zip, int number, const Worksheet& sheet, const std::vector<int>& mediaOf,
             const std::vector<Media>& media) {
    const PixelRuler columns(sheet.columnWidths(), kDefaultColumnWidth, columnPixels);
    const PixelRuler rows(sheet.rowHeights(), kDefaultRowHeight, rowPixels);
    std::map<int, int> relationOf;  // media index -> rId
    XmlBuffer x;
    x.raw(kHead);
    x.raw("<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
          "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">");
    int shown = 0;
    for (std::size_t i = 0; i < sheet.pictures().size(); ++i) {
        if (mediaOf[i] < 0) continue;
        const Picture& p = sheet.pictures()[i];
        // A media file gets its id at first use and keeps it: pictures with media 4, 4 and 7 get
        // rId1, rId1 and rId2. The size is read before the insertion, hence the + 1.
        const int relation = relationOf.try_emplace(mediaOf[i], int(relationOf.size()) + 1).first->second;
        ++shown;
        // Without the attribute a picture moves and resizes with its cells, the format's default;
        // "oneCell" lets it move but keep its size.
        x.raw(p.placement == 1 ? "<xdr:twoCellAnchor>" : "<xdr:twoCellAnchor editAs=\"oneCell\">");
        anchorCorner(x, "from", p.from, p.fromX, p.fromY);
        anchorCorner(x, "to", p.to, p.toX, p.toY);
        x.raw("<xdr:pic><xdr:nvPicPr><xdr:cNvPr id=\"");
        // Shape ids must differ within a drawing; they count the pictures shown, from 2, while the
        // names count from 1.
        x.integer(shown + 1);
        x.raw("\" name=\"Picture ");
        x.integer(shown);
        x.raw("\"/><xdr:cNvPicPr><a:picLocks noChangeAspect=\"1\"/></xdr:cNvPicPr></xdr:nvPicPr><xdr:blipFill>"
              "<a:blip xmlns:r=\"");
        x.raw(kRelations);
        x.raw("\" r:embed=\"rId");
        x.integer(relation);
        x.raw("\"/><a:stretch><a:fillRect/></a:stretch></xdr:blipFill><xdr:spPr><a:xfrm><a:off x=\"");
        // The same box as the anchors, now measured from the sheet's corner. With columns of 64
        // pixels, a picture 10 pixels into column 3 starts at 2 * 64 + 10 = 138 pixels, or 1314450
        // EMU.
        const double left = double(columns.before(p.from.column)) + p.fromX;
        const double top = double(rows.before(p.from.row)) + p.fromY;
        const double width = double(columns.before(p.to.column)) + p.toX - left;
        const double height = double(rows.before(p.to.row)) + p.toY - top;
        x.integer(std::llround(left * kEmuPerPixel));
        x.raw("\" y=\"");
        x.integer(std::llround(top * kEmuPerPixel));
        x.raw("\"/><a:ext cx=\"");
        // The format takes no negative extent, so a "to" corner before the "from" corner gives 0.
        x.integer(std::llround(std::max(width, 0.0) * kEmuPerPixel));
        x.raw("\" cy=\"");
        x.integer(std::llround(std::max(height, 0.0) * kEmuPerPixel));
        x.raw("\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom>");
        if (p.filled) {
            x.raw("<a:solidFill><a:srgbClr val=\"");  // the colour behind the picture
            x.rgb(p.fillColour);
            x.raw("\"/></a:solidFill>");
        }
        x.raw(p.locked ? "</xdr:spPr></xdr:pic><xdr:clientData/></xdr:twoCellAnchor>"
                       : "</xdr:spPr></xdr:pic><xdr:clientData fLocksWithSheet=\"0\"/></xdr:twoCellAnchor>");
    }
    x.raw("</xdr:wsDr>");
    const std::string name = "drawing" + std::to_string(number) + ".xml";
    zip.add("xl/drawings/" + name, x.view());

    x.clear();
    relationshipsHead(x);
    const std::string image = std::string(kRelations) + "/image";
    // One relationship for each media file used on this sheet, however many pictures show it.
    for (const auto& [index, relation] : relationOf) relationship(x, relation, image, "../media/" + media[size_t(index)].name);
    x.raw("</Relationships>");
    zip.add("xl/drawings/_rels/" + name + ".rels", x.view());
}

// The one test for whether a sheet gets a drawing. The count for the content types and the
// numbering in package() both use it, which keeps them in step.
bool hasShownPicture(const std::vector<int>& mediaOf) {
    return std::any_of(mediaOf.begin(), mediaOf.end(), [](int m) { return m >= 0; });
}

// The whole package of `book` into `zip`; gives the reason when the book cannot be written.
std::optional<std::wstring> package(ZipPackage& zip, const Workbook& book) {
    std::vector<std::wstring> names;
    for (const Worksheet& sheet : book.sheets()) {
        // Names and picture anchors are checked before any part is built; cells are checked only
        // as sheetData() reaches them.
        if (auto problem = sheetNameProblem(sheet.name(), names)) return problem;
        names.push_back(sheet.name());
    }
    auto inSheet = [](CellRef at) { return at.column >= 1 && at.column <= kMaxColumn && at.row >= 1 && at.row <= kMaxRow; };
    for (const Worksheet& sheet : book.sheets())
        for (const Picture& p : sheet.pictures())
            if (p.bytes && !(inSheet(p.from) && inSheet(p.to)))
                return L"a picture lies outside the sheet \"" + sheet.name() + L"\"";
    const PictureMedia pictures = collectMedia(book);
    int drawings = 0;
    for (const std::vector<int>& mediaOf : pictures.bySheet) drawings += hasShownPicture(mediaOf);
    contentTypes(zip, book, pictures, drawings);
    workbookParts(zip, book);

    // Shared by all sheets and filled while their cells are written, so their own parts can be
    // written only after the last sheet.
    StyleTable styles;
    SharedStrings strings;
    XmlBuffer head, body;
    const int active = book.activeSheet() >= 0 && book.activeSheet() < int(book.sheets().size()) ? book.activeSheet() : 0;
    int drawing = 0;
    for (std::size_t i = 0; i < book.sheets().size(); ++i) {
        const Worksheet& sheet = book.sheets()[i];
        const std::vector<int>& mediaOf = pictures.bySheet[i];
        const bool hasDrawing = hasShownPicture(mediaOf);
        UsedRange used;
        std::wstring why;
        head.clear();
        body.clear();
        body.reserve(sheet.cells().size() * 48);  // about what a cell takes
        if (!sheetData(body, sheet, styles, strings, used, why)) return why;
        sheetHead(head, sheet, int(i) == active, used);
        sheetTail(body, hasDrawing);
        const std::string part = "sheet" + std::to_string(i + 1) + ".xml";
        zip.begin("xl/worksheets/" + part);
        zip.write(head.view());
        zip.write(body.view());
        if (!hasDrawing) continue;
        // Drawings are numbered by the sheets that have one: if only sheets 1 and 3 show pictures,
        // they get drawing1 and drawing2.
        ++drawing;
        head.clear();
        relationshipsHead(head);
        relationship(head, 1, std::string(kRelations) + "/drawing", "../drawings/drawing" + std::to_string(drawing) + ".xml");
        head.raw("</Relationships>");
        zip.add("xl/worksheets/_rels/" + part + ".rels", head.view());
        drawingParts(zip, drawing, sheet, mediaOf, pictures.media);
    }
    // A workbook must have a sheet, so an empty book gets the "Sheet1" that contentTypes() and
    // workbookParts() have already announced.
    if (book.sheets().empty()) {
        head.clear();
        body.clear();
        sheetHead(head, Worksheet(L"Sheet1"), true, UsedRange{});
        sheetTail(body, false);
        zip.begin("xl/worksheets/sheet1.xml");
        zip.write(head.view());
        zip.write(body.view());
    }
    for (const Media& m : pictures.media)
        zip.add("xl/media/" + m.name, std::string_view(reinterpret_cast<const char*>(m.first->bytes->data()), m.first->bytes->size()));
    head.clear();
    styles.write(head);
    zip.add("xl/styles.xml", head.view());
    strings.write(zip);
    return std::nullopt;
}

}  // namespace

// Gives nothing on success, otherwise a message naming the file. The package is finished in memory
// before the file is touched.
std::optional<std::wstring> writeXlsx(const Workbook& book, const std::filesystem::path& file) {
    ZipPackage zip;
    if (auto problem = package(zip, book)) return L"cannot write " + file.wstring() + L": " + *problem;
    // Replaced whole, so that a failure leaves an earlier file as it was.
    if (!zip.save(file)) return L"cannot write " + file.wstring();
    return std::nullopt;
}

}  // namespace xl
