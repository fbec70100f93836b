// The reader: minizip's unzip over the package, pugixml over its parts.
#include <minizip/unzip.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <variant>
#include <vector>

#include "win/path_names.h"
#include "win/text.h"
#include "xl/Xlsx.h"

namespace xl {

namespace {

using Parts = std::map<std::string, std::string>;

// What a package may hold: templates are a few hundred kilobytes; these bounds only keep a
// damaged or hostile file from taking the machine's memory.
constexpr std::uint64_t kMaxPartSize = std::uint64_t(128) << 20;
// Measured on the unpacked sizes; two parts of the largest allowed size fill it exactly.
constexpr std::uint64_t kMaxPackageSize = std::uint64_t(256) << 20;
// A limit of its own, since empty parts add nothing to the total size.
constexpr std::size_t kMaxParts = 10000;

// Why a package cannot be used; the reader stops at the first.
struct Damage {
    // A clause without a full stop, which readXlsx() puts behind "is damaged: ".
    std::string why;
};

// Holds the result or the reason there is none; callers ask for Damage first and only then take
// alternative 0.
template <class T>
using Read = std::variant<T, Damage>;

// The parts of the zip at `file`, each read to its declared size and no further, every size
// checked against the limits before anything is allocated.
Read<Parts> readPackage(const std::filesystem::path& file) {
    unzFile zip = unzOpen64(file.c_str());
    if (!zip) return Damage{"it is no zip package"};
    Parts parts;
    std::uint64_t total = 0;
    std::optional<Damage> damage;
    for (int at = unzGoToFirstFile(zip); !damage; at = unzGoToNextFile(zip)) {
        if (at == UNZ_END_OF_LIST_OF_FILE) break;
        char name[512];
        unz_file_info64 info;
        // The end of the list has a status of its own, handled above, so any other status but
        // UNZ_OK means a broken directory.
        if (at != UNZ_OK || unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
            damage = Damage{"its list of parts cannot be read"};
            break;
        }
        if (parts.size() >= kMaxParts) {
            damage = Damage{"it has more than " + std::to_string(kMaxParts) + " parts"};
            break;
        }
        // The first test also keeps the sum in the second from wrapping. A part of 60 MB is
        // refused after 200 MB of others, although it is within its own limit.
        if (info.uncompressed_size > kMaxPartSize || total + info.uncompressed_size > kMaxPackageSize) {
            damage = Damage{std::string("the part ") + name + " is larger than a template may be (" +
                            std::to_string(info.uncompressed_size) + " bytes)"};
            break;
        }
        if (unzOpenCurrentFile(zip) != UNZ_OK) {
            damage = Damage{std::string("the part ") + name + " cannot be opened"};
            break;
        }
        std::string data(info.uncompressed_size, '\0');
        const int read = data.empty() ? 0 : unzReadCurrentFile(zip, data.data(), unsigned(data.size()));
        // One byte more than declared shows a part that inflates past its stated size.
        char extra;
        const bool past = unzReadCurrentFile(zip, &extra, 1) > 0;
        // Closing checks the part's CRC: a damaged part fails the whole file.
        const bool intact = unzCloseCurrentFile(zip) == UNZ_OK;
        // A short read gives another count than the declared size and a failed one a negative
        // number. The cast to int holds because a part has at most 2^27 bytes.
        if (!intact || past || read != int(data.size())) {
            damage = Damage{std::string("the part ") + name + " is damaged"};
            break;
        }
        total += data.size();
        // A later part of the same name replaces the earlier one, though both count towards the
        // total.
        parts[name] = std::move(data);
    }
    unzClose(zip);
    if (damage) return *damage;
    return parts;
}

// A text made only of white space is kept: a cell may hold one.
bool loadXml(const Parts& parts, const std::string& name, pugi::xml_document& doc) {
    // A missing part and unreadable XML both give false; a caller that has to tell them apart
    // looks into `parts` first, as readSheet() does.
    auto it = parts.find(name);
    return it != parts.end() &&
           doc.load_buffer(it->second.data(), it->second.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
}

std::wstring wide(const char* s) { return win::fromUtf8(s); }

bool isHex(wchar_t c) { return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'F') || (c >= L'a' && c <= L'f'); }

// A cell's text, formula or cached result: "_xHHHH_" stands for the character HHHH (control
// characters that XML cannot hold, and "_x005F_" for a "_" that starts such a form).
std::wstring cellText(const char* s) {
    std::wstring text = wide(s);
    std::size_t at = text.find(L"_x");
    if (at == std::wstring::npos) return text;
    std::wstring out;
    std::size_t from = 0;
    // In "a_x000D_b" the form starts at 1 and its closing "_" is at 7: "a" and the character 0x0D
    // are appended, and copying resumes at 8. The search moves on by one character, so it can hit
    // the "_" that closed the last form; `at < from` passes over that hit. Thus "_x005F_x000D_"
    // gives the literal text "_x000D_" and is not decoded twice.
    for (; at != std::wstring::npos; at = text.find(L"_x", at + 1)) {
        if (at < from || at + 6 >= text.size() || text[at + 6] != L'_' ||
            !std::all_of(text.begin() + long(at) + 2, text.begin() + long(at) + 6, isHex))
            continue;
        out.append(text, from, at - from);
        out += wchar_t(std::wcstoul(text.substr(at + 2, 4).c_str(), nullptr, 16));
        from = at + 7;
    }
    out.append(text, from, std::wstring::npos);
    return out;
}

// "a/b/../c" resolved against the folder of `base` ("xl/workbook.xml"); nothing when the target
// climbs above the package's root.
std::optional<std::string> resolve(const std::string& base, const std::string& target) {
    std::vector<std::string> names;
    // A target with a leading slash counts from the package's root, so the base folder is left
    // out. Otherwise "../media/image1.png" in xl/drawings/drawing1.xml leads to
    // xl/media/image1.png.
    if (target.empty() || target.front() != '/')
        (void)win::paths::appendPathNames(names, base.substr(0, base.rfind('/') + 1));
    if (!win::paths::appendPathNames(names, target)) return std::nullopt;
    return win::paths::joinPathNames(names);
}

// The targets of `part`'s relationships by their ids. A target outside the package is damage;
// one that names no part is left to the caller, which knows whether the part matters.
Read<std::map<std::string, std::string>> relationships(const Parts& parts, const std::string& part) {
    std::map<std::string, std::string> out;
    // "xl/workbook.xml" has its relationships in "xl/_rels/workbook.xml.rels". For a name without
    // a slash, rfind gives npos and npos + 1 is 0, so the folder is empty and the whole name is
    // kept.
    std::string rels = part.substr(0, part.rfind('/') + 1) + "_rels/" + part.substr(part.rfind('/') + 1) + ".rels";
    pugi::xml_document doc;
    // A part without relationships is normal, so this gives an empty map and no damage.
    if (!loadXml(parts, rels, doc)) return out;
    for (auto r : doc.child("Relationships").children("Relationship")) {
        // An external target, such as a web link, names no part and must not be resolved as a
        // path.
        if (std::string(r.attribute("TargetMode").value()) == "External") continue;
        auto target = resolve(part, r.attribute("Target").value());
        if (!target) return Damage{"the relationship " + std::string(r.attribute("Id").value()) + " of " + part +
                                   " points outside the package"};
        out[r.attribute("Id").value()] = *target;
    }
    return out;
}

// 0x00BBGGRR from "AARRGGBB".
Colour colour(pugi::xml_node c) {
    // The alpha digits are skipped and red and blue change places: "FF112233" gives 0x332211. A
    // missing node, or a colour given by theme or index, has no eight digits here and becomes 0.
    const char* argb = c.attribute("rgb").value();
    if (std::strlen(argb) != 8) return 0;
    unsigned long v = std::strtoul(argb + 2, nullptr, 16);
    return Colour(((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF));
}

int lineStyle(pugi::xml_node edge) {
    std::string style = edge.attribute("style").value();
    if (style.empty()) return kLineNone;
    // Every line but a double one, dashed and thick ones included, becomes a continuous line.
    return style == "double" ? kLineDouble : kLineContinuous;
}

// The cell formats: each one's style and whether it marks its text with a quote prefix.
struct Formats {
    // Both lists have one entry per <xf>, in file order, because a cell names its format by
    // position.
    std::vector<CellStyle> styles;
    std::vector<bool> quotePrefix;
};

Formats readStyles(const Parts& parts) {
    Formats out;
    std::vector<CellStyle>& styles = out.styles;
    pugi::xml_document doc;
    // Without a readable style part the lists stay empty, and cells keep the style they start
    // with.
    if (!loadXml(parts, "xl/styles.xml", doc)) return out;
    auto sheet = doc.child("styleSheet");
    std::map<int, std::wstring> formats;
    for (auto f : sheet.child("numFmts").children("numFmt"))
        formats[f.attribute("numFmtId").as_int()] = wide(f.attribute("formatCode").value());
    // Built-in formats are known by id alone and have no <numFmt>, so these two get their codes
    // here; they also win over an entry of the file with the same id. An id that is not in the map
    // leaves the number format at its default.
    formats[9] = L"0%";
    formats[10] = L"0.00%";
    std::vector<pugi::xml_node> fonts, fills, borders;
    for (auto n : sheet.child("fonts").children("font")) fonts.push_back(n);
    for (auto n : sheet.child("fills").children("fill")) fills.push_back(n);
    for (auto n : sheet.child("borders").children("border")) borders.push_back(n);
    for (auto xf : sheet.child("cellXfs").children("xf")) {
        CellStyle s;
        // A missing id reads as 0, the first entry; an id past the end of its list leaves that
        // part of the style at its default.
        size_t font = xf.attribute("fontId").as_uint(), fill = xf.attribute("fillId").as_uint(),
               border = xf.attribute("borderId").as_uint();
        if (font < fonts.size()) {
            auto f = fonts[font];
            if (auto n = f.child("name")) s.fontName = wide(n.attribute("val").value());
            if (auto n = f.child("sz")) s.fontSize = n.attribute("val").as_double();
            // The element alone switches bold on, since its `val` defaults to true; <b val="0"/>
            // switches it off.
            s.bold = bool(f.child("b")) && f.child("b").attribute("val").as_bool(true);
            s.italic = bool(f.child("i")) && f.child("i").attribute("val").as_bool(true);
            if (auto c = f.child("color")) s.fontColour = colour(c);
        }
        if (fill < fills.size()) {
            auto p = fills[fill].child("patternFill");
            if (std::string(p.attribute("patternType").value()) == "solid") {
                s.filled = true;
                s.fillColour = colour(p.child("fgColor"));
            }
        }
        if (border < borders.size()) {
            auto b = borders[border];
            for (auto [name, edge] : {std::pair{"left", &s.left}, {"top", &s.top}, {"bottom", &s.bottom}, {"right", &s.right}}) {
                // An edge that the file leaves out is a null node, which reads as no line and
                // colour 0.
                edge->lineStyle = lineStyle(b.child(name));
                edge->colour = colour(b.child(name).child("color"));
            }
        }
        if (auto it = formats.find(xf.attribute("numFmtId").as_int()); it != formats.end()) s.numberFormat = it->second;
        if (auto p = xf.child("protection")) s.locked = p.attribute("locked").as_bool(true);
        styles.push_back(s);
        out.quotePrefix.push_back(xf.attribute("quotePrefix").as_bool());
    }
    return out;
}

std::vector<std::wstring> readStrings(const Parts& parts) {
    std::vector<std::wstring> strings;
    pugi::xml_document doc;
    if (!loadXml(parts, "xl/sharedStrings.xml", doc)) return strings;
    for (auto si : doc.child("sst").children("si")) {
        std::wstring text;
        // Formatted text is split into runs with a <t> each; joined they give the whole text,
        // without its formatting.
        for (auto t : si.select_nodes(".//t")) text += cellText(t.node().text().get());
        // Added even when it is empty, as cells refer to a text by its position.
        strings.push_back(text);
    }
    return strings;
}

// A number of the file within [low, high]; nothing when it lies outside (or is no number).
template <class T>
std::optional<T> inRange(double v, T low, T high) {
    // Comparisons with NaN are false, so the negated form refuses it where `v < low || v > high`
    // would let it through. The test comes before the conversion because turning a double that
    // does not fit into an int is undefined. A fraction is cut off for an integer T: 2.7 gives 2.
    if (!(v >= double(low) && v <= double(high))) return std::nullopt;
    return T(v);
}

template <class Source, class T>
std::optional<T> within(const Source& source, T low, T high) {
    // A missing attribute or text becomes NaN and is refused, so callers report an absent value
    // like one out of range.
    return inRange(source.as_double(std::numeric_limits<double>::quiet_NaN()), low, high);
}

// Appends the drawing's pictures to `sheet` in file order. A drawing that cannot be loaded adds
// none and is no damage; a relationship that leaves the package or an anchor off the sheet is.
std::optional<Damage> readPictures(const Parts& parts, const std::string& drawing, Worksheet& sheet) {
    pugi::xml_document doc;
    if (!loadXml(parts, drawing, doc)) return std::nullopt;
    auto rels = relationships(parts, drawing);
    if (auto* damage = std::get_if<Damage>(&rels)) return *damage;
    const auto& targets = std::get<0>(rels);
    for (auto anchor : doc.first_child().children()) {
        // pugixml knows no namespaces, so the prefix is part of the name that is compared.
        if (std::string(anchor.name()) != "xdr:twoCellAnchor") continue;
        auto blip = anchor.select_node(".//a:blip").node();
        auto media = targets.find(blip.attribute("r:embed").value());
        // An anchor whose image is not a part of the package is passed over without an error.
        if (media == targets.end() || !parts.count(media->second)) continue;
        const std::string& data = parts.at(media->second);
        Picture p;
        p.bytes = std::make_shared<const std::vector<uint8_t>>(data.begin(), data.end());
        p.extension = media->second.substr(media->second.rfind('.') + 1);
        // The file counts columns and rows from 0 and CellRef from 1, so column 0 becomes 1 and
        // the highest index allowed is kMaxColumn - 1. The outputs are set only when all four
        // numbers are good.
        auto corner = [](pugi::xml_node n, CellRef& at, double& x, double& y) {
            auto col = within(n.child("xdr:col").text(), 0, kMaxColumn - 1);
            auto row = within(n.child("xdr:row").text(), 0, kMaxRow - 1);
            auto colOff = within(n.child("xdr:colOff").text(), 0.0, 1e9);
            auto rowOff = within(n.child("xdr:rowOff").text(), 0.0, 1e9);
            if (!col || !row || !colOff || !rowOff) return false;
            at = {*col + 1, *row + 1};
            // An inch has 914400 EMU and 96 pixels, which makes 9525; an offset of 19050 is 2
            // pixels.
            x = *colOff / 9525;  // EMU per pixel
            y = *rowOff / 9525;
            return true;
        };
        if (!corner(anchor.child("xdr:from"), p.from, p.fromX, p.fromY) ||
            !corner(anchor.child("xdr:to"), p.to, p.toX, p.toY))
            return Damage{"a picture of " + drawing + " is anchored outside the sheet"};
        // Here the value has six digits and no alpha, so none are skipped: "FF0000" becomes
        // 0x0000FF.
        if (auto fill = anchor.child("xdr:pic").child("xdr:spPr").child("a:solidFill").child("a:srgbClr")) {
            unsigned long v = std::strtoul(fill.attribute("val").value(), nullptr, 16);
            p.filled = true;
            p.fillColour = Colour(((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF));
        }
        p.locked = anchor.child("xdr:clientData").attribute("fLocksWithSheet").as_bool(true);
        std::string editAs = anchor.attribute("editAs").value();
        // A missing `editAs` means "twoCell", the format's default; "oneCell" and "absolute" both
        // become 2.
        p.placement = editAs.empty() || editAs == "twoCell" ? 1 : 2;
        sheet.pictures().push_back(std::move(p));
    }
    return std::nullopt;
}

// Fills `sheet` with the column widths, then the rows with their cells, then the pictures. Damage
// found midway leaves the sheet partly filled; readBook() then returns no book at all.
std::optional<Damage> readSheet(const Parts& parts, const std::string& part, const std::vector<std::wstring>& strings,
                                const Formats& formats, Worksheet& sheet) {
    pugi::xml_document doc;
    if (!parts.count(part)) return Damage{"the sheet " + part + " is missing"};
    if (!loadXml(parts, part, doc)) return Damage{"the sheet " + part + " is no readable XML"};
    auto ws = doc.child("worksheet");
    for (auto col : ws.child("cols").children("col")) {
        // An entry with neither attribute has no width to set. One marked as custom but without a
        // width goes on and fails the range check below.
        if (!col.attribute("customWidth").as_bool() && !col.attribute("width")) continue;
        auto first = within(col.attribute("min"), 1, kMaxColumn), last = within(col.attribute("max"), 1, kMaxColumn);
        auto width = within(col.attribute("width"), 0.0, 255.0);
        if (!first || !last || !width || *first > *last) return Damage{"a column width of " + part + " is out of range"};
        // Both ends belong to the range: min 2 and max 4 set columns 2, 3 and 4.
        for (int c = *first; c <= *last; ++c) sheet.setColumnWidth(c, *width);
    }
    for (auto row : ws.child("sheetData").children("row")) {
        // A row without a number is refused as well, since nothing here counts rows by their
        // order.
        auto r = within(row.attribute("r"), 1, kMaxRow);
        if (!r) return Damage{"a row of " + part + " is numbered out of range"};
        // Only a height set by hand is taken over; any other `ht` is ignored and not checked.
        if (row.attribute("customHeight").as_bool()) {
            auto height = within(row.attribute("ht"), 0.0, 409.5);
            if (!height) return Damage{"the height of row " + std::to_string(*r) + " of " + part + " is out of range"};
            sheet.setRowHeight(*r, *height);
        }
        if (row.attribute("outlineLevel")) {
            auto level = within(row.attribute("outlineLevel"), 0, 7);
            if (!level) return Damage{"the outline level of row " + std::to_string(*r) + " of " + part + " is out of range"};
            // Level 0 means that the row is in no outline group, so nothing is set.
            if (*level) sheet.setRowLevel(*r, *level);
        }
        for (auto c : row.children("c")) {
            auto at = parseCell(wide(c.attribute("r").value()));
            // A cell whose reference cannot be parsed is skipped, while a bad row number fails the
            // whole file.
            if (!at.ok()) continue;
            Cell& cell = sheet.cellAt(at.value());
            size_t style = c.attribute("s").as_uint();
            // A cell without `s` uses format 0; a number past the last format leaves the cell's
            // style as it was.
            if (style < formats.styles.size()) {
                cell.style = formats.styles[style];
                cell.quotePrefix = formats.quotePrefix[style];
            }
            std::string type = c.attribute("t").value();
            auto v = c.child("v");
            // The file stores formulas without their sign, so SUM(A1:A2) becomes =SUM(A1:A2). The
            // cached result in <v> is still read below as the cell's value.
            if (auto f = c.child("f")) cell.formula = L"=" + cellText(f.text().get());
            if (type == "s") {
                size_t i = v.text().as_uint();
                // An index past the last shared text leaves the cell without a value.
                if (i < strings.size()) cell.value = strings[i];
            } else if (type == "inlineStr") {
                cell.value = cellText(c.child("is").child("t").text().get());
            } else if (type == "str") {
                cell.value = cellText(v.text().get());
            } else if (type == "b") {
                cell.value = v.text().as_int() != 0;
            } else if (v) {
                cell.value = v.text().as_double();
            }
        }
    }
    auto rels = relationships(parts, part);
    if (auto* damage = std::get_if<Damage>(&rels)) return *damage;
    // A drawing whose id has no relationship is passed over.
    for (auto d : ws.children("drawing"))
        if (auto it = std::get<0>(rels).find(d.attribute("r:id").value()); it != std::get<0>(rels).end())
            if (auto damage = readPictures(parts, it->second, sheet)) return damage;
    return std::nullopt;
}

// Unpacks the whole file first, then reads the texts and styles ahead of the sheets, whose cells
// refer to both by position. The first damage ends the reading, and the book built so far is
// dropped.
Read<Workbook> readBook(const std::filesystem::path& file) {
    auto package = readPackage(file);
    if (auto* damage = std::get_if<Damage>(&package)) return *damage;
    const Parts& parts = std::get<0>(package);
    pugi::xml_document doc;
    if (!loadXml(parts, "xl/workbook.xml", doc)) return Damage{"it has no readable xl/workbook.xml"};
    Workbook book(file.stem().wstring());
    auto strings = readStrings(parts);
    auto styles = readStyles(parts);
    auto rels = relationships(parts, "xl/workbook.xml");
    if (auto* damage = std::get_if<Damage>(&rels)) return *damage;
    auto wb = doc.child("workbook");
    // The sheets come in the order of this list, not by part name; activeTab counts in the same
    // order.
    for (auto s : wb.child("sheets").children("sheet")) {
        Worksheet& sheet = book.addSheet(wide(s.attribute("name").value()));
        auto it = std::get<0>(rels).find(s.attribute("r:id").value());
        if (it == std::get<0>(rels).end()) return Damage{"the sheet " + std::string(s.attribute("name").value()) + " has no part"};
        if (auto damage = readSheet(parts, it->second, strings, styles, sheet)) return *damage;
    }
    // Has to come before the active sheet is checked: without sheets the upper bound there would
    // be -1.
    if (book.sheets().empty()) return Damage{"it has no worksheet"};
    auto tab = wb.child("bookViews").child("workbookView").attribute("activeTab");
    // No activeTab means the first sheet; with three sheets 0 to 2 are accepted.
    auto active = tab ? within(tab, 0, int(book.sheets().size()) - 1) : std::optional<int>(0);
    if (!active) return Damage{"its active sheet (" + std::string(tab.value()) + ") is not one of its sheets"};
    book.setActiveSheet(*active);
    return book;
}

}  // namespace

Parsed<Workbook> readXlsx(const std::filesystem::path& file, std::wstring_view kind) {
    // Stays zero when the file cannot be opened, so that case falls through to the checks below.
    char magic[4] = {};
    std::ifstream(file, std::ios::binary).read(magic, 4);
    // Another file format is recognised by its first bytes and gets its own message; the zip
    // reader would only call it damaged.
    if (std::memcmp(magic, "\xD0\xCF\x11\xE0", 4) == 0)
        return Parsed<Workbook>::fail(L"template format not supported: " + file.wstring());
    std::error_code ec;
    // The error_code overload reports failure as false and does not throw; a folder is refused
    // here too.
    if (!std::filesystem::is_regular_file(file, ec)) return Parsed<Workbook>::fail(L"cannot read " + file.wstring());
    auto book = readBook(file);
    if (auto* damage = std::get_if<Damage>(&book))
        return Parsed<Workbook>::fail(L"the " + std::wstring(kind) + L" " + file.wstring() + L" is damaged: " + wide(damage->why.c_str()));
    return Parsed<Workbook>::good(std::move(std::get<0>(book)));
}

}  // namespace xl
