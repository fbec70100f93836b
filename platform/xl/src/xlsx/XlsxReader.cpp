// The reader: minizip's unzip over the package, pugixml over its parts.
#include <minizip/unzip.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <fstream>
#include <map>

#include "win/text.h"
#include "xl/Xlsx.h"

namespace xl {

namespace {

using Parts = std::map<std::string, std::string>;

std::optional<Parts> readPackage(const std::filesystem::path& file) {
    unzFile zip = unzOpen64(file.c_str());
    if (!zip) return std::nullopt;
    Parts parts;
    bool ok = unzGoToFirstFile(zip) == UNZ_OK;
    while (ok) {
        char name[512];
        unz_file_info64 info;
        ok = unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) == UNZ_OK &&
             unzOpenCurrentFile(zip) == UNZ_OK;
        if (!ok) break;
        std::string data(info.uncompressed_size, '\0');
        int read = data.empty() ? 0 : unzReadCurrentFile(zip, data.data(), unsigned(data.size()));
        // Closing checks the part's CRC: a damaged part fails the whole file.
        const bool intact = unzCloseCurrentFile(zip) == UNZ_OK;
        if (!(ok = intact && read == int(data.size()))) break;
        parts[name] = std::move(data);
        int next = unzGoToNextFile(zip);
        if (next == UNZ_END_OF_LIST_OF_FILE) break;
        ok = next == UNZ_OK;
    }
    unzClose(zip);
    if (!ok) return std::nullopt;
    return parts;
}

// A text made only of white space is kept: a cell may hold one.
bool loadXml(const Parts& parts, const std::string& name, pugi::xml_document& doc) {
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

// "a/b/../c" resolved against the folder of `base` ("xl/workbook.xml").
std::string resolve(const std::string& base, std::string target) {
    if (!target.empty() && target.front() == '/') return target.substr(1);
    std::string folder = base.substr(0, base.rfind('/') + 1);
    while (target.rfind("../", 0) == 0) {
        target.erase(0, 3);
        folder.erase(folder.size() - 1);
        folder.erase(folder.rfind('/') + 1);
    }
    return folder + target;
}

std::map<std::string, std::string> relationships(const Parts& parts, const std::string& part) {
    std::map<std::string, std::string> out;
    std::string rels = part.substr(0, part.rfind('/') + 1) + "_rels/" + part.substr(part.rfind('/') + 1) + ".rels";
    pugi::xml_document doc;
    if (!loadXml(parts, rels, doc)) return out;
    for (auto r : doc.child("Relationships").children("Relationship"))
        out[r.attribute("Id").value()] = resolve(part, r.attribute("Target").value());
    return out;
}

// 0x00BBGGRR from "AARRGGBB".
Colour colour(pugi::xml_node c) {
    const char* argb = c.attribute("rgb").value();
    if (std::strlen(argb) != 8) return 0;
    unsigned long v = std::strtoul(argb + 2, nullptr, 16);
    return Colour(((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF));
}

int lineStyle(pugi::xml_node edge) {
    std::string style = edge.attribute("style").value();
    if (style.empty()) return kLineNone;
    return style == "double" ? kLineDouble : kLineContinuous;
}

// The cell formats: each one's style and whether it marks its text with a quote prefix.
struct Formats {
    std::vector<CellStyle> styles;
    std::vector<bool> quotePrefix;
};

Formats readStyles(const Parts& parts) {
    Formats out;
    std::vector<CellStyle>& styles = out.styles;
    pugi::xml_document doc;
    if (!loadXml(parts, "xl/styles.xml", doc)) return out;
    auto sheet = doc.child("styleSheet");
    std::map<int, std::wstring> formats;
    for (auto f : sheet.child("numFmts").children("numFmt"))
        formats[f.attribute("numFmtId").as_int()] = wide(f.attribute("formatCode").value());
    formats[9] = L"0%";
    formats[10] = L"0.00%";
    std::vector<pugi::xml_node> fonts, fills, borders;
    for (auto n : sheet.child("fonts").children("font")) fonts.push_back(n);
    for (auto n : sheet.child("fills").children("fill")) fills.push_back(n);
    for (auto n : sheet.child("borders").children("border")) borders.push_back(n);
    for (auto xf : sheet.child("cellXfs").children("xf")) {
        CellStyle s;
        size_t font = xf.attribute("fontId").as_uint(), fill = xf.attribute("fillId").as_uint(),
               border = xf.attribute("borderId").as_uint();
        if (font < fonts.size()) {
            auto f = fonts[font];
            if (auto n = f.child("name")) s.fontName = wide(n.attribute("val").value());
            if (auto n = f.child("sz")) s.fontSize = n.attribute("val").as_double();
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
        for (auto t : si.select_nodes(".//t")) text += cellText(t.node().text().get());
        strings.push_back(text);
    }
    return strings;
}

void readPictures(const Parts& parts, const std::string& drawing, Worksheet& sheet) {
    pugi::xml_document doc;
    if (!loadXml(parts, drawing, doc)) return;
    auto rels = relationships(parts, drawing);
    for (auto anchor : doc.first_child().children()) {
        if (std::string(anchor.name()) != "xdr:twoCellAnchor") continue;
        auto blip = anchor.select_node(".//a:blip").node();
        auto media = rels.find(blip.attribute("r:embed").value());
        if (media == rels.end() || !parts.count(media->second)) continue;
        const std::string& data = parts.at(media->second);
        Picture p;
        p.bytes = std::make_shared<const std::vector<uint8_t>>(data.begin(), data.end());
        p.extension = media->second.substr(media->second.rfind('.') + 1);
        auto corner = [](pugi::xml_node n, CellRef& at, double& x, double& y) {
            at = {n.child("xdr:col").text().as_int() + 1, n.child("xdr:row").text().as_int() + 1};
            x = n.child("xdr:colOff").text().as_double() / 9525;  // EMU per pixel
            y = n.child("xdr:rowOff").text().as_double() / 9525;
        };
        corner(anchor.child("xdr:from"), p.from, p.fromX, p.fromY);
        corner(anchor.child("xdr:to"), p.to, p.toX, p.toY);
        if (auto fill = anchor.child("xdr:pic").child("xdr:spPr").child("a:solidFill").child("a:srgbClr")) {
            unsigned long v = std::strtoul(fill.attribute("val").value(), nullptr, 16);
            p.filled = true;
            p.fillColour = Colour(((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF));
        }
        p.locked = anchor.child("xdr:clientData").attribute("fLocksWithSheet").as_bool(true);
        std::string editAs = anchor.attribute("editAs").value();
        p.placement = editAs.empty() || editAs == "twoCell" ? 1 : 2;
        sheet.pictures().push_back(std::move(p));
    }
}

void readSheet(const Parts& parts, const std::string& part, const std::vector<std::wstring>& strings,
               const Formats& formats, Worksheet& sheet) {
    pugi::xml_document doc;
    if (!loadXml(parts, part, doc)) return;
    auto ws = doc.child("worksheet");
    for (auto col : ws.child("cols").children("col"))
        if (col.attribute("customWidth").as_bool() || col.attribute("width"))
            for (int c = col.attribute("min").as_int(); c <= col.attribute("max").as_int() && c <= kMaxColumn; ++c)
                sheet.setColumnWidth(c, col.attribute("width").as_double());
    for (auto row : ws.child("sheetData").children("row")) {
        int r = row.attribute("r").as_int();
        if (row.attribute("customHeight").as_bool()) sheet.setRowHeight(r, row.attribute("ht").as_double());
        if (int level = row.attribute("outlineLevel").as_int()) sheet.setRowLevel(r, level);
        for (auto c : row.children("c")) {
            auto at = parseCell(wide(c.attribute("r").value()));
            if (!at.ok()) continue;
            Cell& cell = sheet.cellAt(at.value());
            size_t style = c.attribute("s").as_uint();
            if (style < formats.styles.size()) {
                cell.style = formats.styles[style];
                cell.quotePrefix = formats.quotePrefix[style];
            }
            std::string type = c.attribute("t").value();
            auto v = c.child("v");
            if (auto f = c.child("f")) cell.formula = L"=" + cellText(f.text().get());
            if (type == "s") {
                size_t i = v.text().as_uint();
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
    for (auto d : ws.children("drawing"))
        if (auto it = rels.find(d.attribute("r:id").value()); it != rels.end()) readPictures(parts, it->second, sheet);
}

}  // namespace

Parsed<Workbook> readXlsx(const std::filesystem::path& file) {
    char magic[4] = {};
    std::ifstream(file, std::ios::binary).read(magic, 4);
    if (std::memcmp(magic, "\xD0\xCF\x11\xE0", 4) == 0)
        return Parsed<Workbook>::fail(L"template format not supported: " + file.wstring());
    auto parts = readPackage(file);
    pugi::xml_document doc;
    if (!parts || !loadXml(*parts, "xl/workbook.xml", doc))
        return Parsed<Workbook>::fail(L"cannot read " + file.wstring());
    Workbook book(file.stem().wstring());
    auto strings = readStrings(*parts);
    auto styles = readStyles(*parts);
    auto rels = relationships(*parts, "xl/workbook.xml");
    auto wb = doc.child("workbook");
    for (auto s : wb.child("sheets").children("sheet")) {
        Worksheet& sheet = book.addSheet(wide(s.attribute("name").value()));
        if (auto it = rels.find(s.attribute("r:id").value()); it != rels.end())
            readSheet(*parts, it->second, strings, styles, sheet);
    }
    if (book.sheets().empty()) return Parsed<Workbook>::fail(L"no worksheet in " + file.wstring());
    int active = wb.child("bookViews").child("workbookView").attribute("activeTab").as_int();
    book.setActiveSheet(active < int(book.sheets().size()) ? active : 0);
    return Parsed<Workbook>::good(std::move(book));
}

}  // namespace xl
