/*
 * Turns cell styles into the numbered formats of xl/styles.xml. A style that is not among the
 * recent ones is looked up by hash; a new one is split into font, fill, border and number format,
 * each numbered in a table of its own, and the four numbers make up the format. Writing then puts
 * out each list in the order of its numbers. The numbers already count the fixed entries written
 * ahead of each list, so both sides have to change together.
 */
#include "StyleTable.h"

#include <functional>

namespace xl {

namespace {

constexpr int kFirstCustomNumberFormat = 164;  // below are the spreadsheet's built-in ones

// "FFRRGGBB" from 0x00BBGGRR.
void argb(XmlBuffer& out, Colour c) {
    out.raw("FF");
    out.rgb(c);
}

// Reached only for an edge that has a line, since write() closes the element of an empty edge
// before it asks for a name.
const char* lineName(int lineStyle) { return lineStyle == kLineDouble ? "double" : "thin"; }

}  // namespace

StyleTable::StyleTable() { formats_.reserve(64); }

// Spreads the keys over the table; keys that share a hash are still told apart by Key's equality.
// The flags take one bit each, so bold and italic together give 1 | 2 = 3. A field that equality
// ignores must not be mixed in, or equal keys would get different hashes.
std::size_t StyleTable::KeyHash::operator()(const Key& k) const {
    const CellStyle& s = k.style;
    std::size_t h = std::hash<std::wstring_view>()(s.fontName);
    // The shifts of `h` make the order of the values count, so the same edge at the left and at
    // the top normally hashes differently.
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(std::hash<double>()(s.fontSize));
    mix(s.fontColour);
    mix(std::size_t(s.bold) | std::size_t(s.italic) << 1 | std::size_t(s.filled) << 2 | std::size_t(s.locked) << 3 |
        std::size_t(k.quotePrefix) << 4);
    mix(s.fillColour);
    for (const BorderEdge* e : {&s.left, &s.top, &s.bottom, &s.right}) mix(std::size_t(e->lineStyle) * 31 + e->colour);
    mix(std::hash<std::wstring_view>()(s.numberFormat));
    return h;
}

template <class K>
int StyleTable::intern(std::map<K, int>& table, std::vector<const K*>& order, const K& key, int first) {
    // An existing key keeps its number; a new one gets `first` plus the keys so far, so the third
    // custom number format becomes 164 + 2 = 166. `order` may point at the keys because a std::map
    // never moves its nodes.
    auto [it, added] = table.try_emplace(key, first + int(order.size()));
    if (added) order.push_back(&it->first);
    return it->second;
}

int StyleTable::lookUp(const CellStyle& style, bool quotePrefix) {
    // The number is settled before the format is appended: with an empty list the first style gets
    // 1, and list_[i] is format i + 1.
    auto [it, added] = formats_.try_emplace(Key{style, quotePrefix}, int(list_.size()) + 1);
    if (added) {
        Format f{};
        f.font = intern(fonts_, fontList_, FontKey{style.fontName.str(), style.fontSize, style.fontColour, style.bold, style.italic}, 1);
        // Fills 0 and 1 are the fixed ones that write() puts first, so the first colour gets 2.
        f.fill = style.filled ? intern(fills_, fillList_, style.fillColour, 2) : 0;
        BorderKey border{};
        bool anyEdge = false;
        // The same order as `names` in write(), which reads the border by position.
        const BorderEdge* edges[] = {&style.left, &style.right, &style.top, &style.bottom};
        for (int i = 0; i < 4; ++i) {
            // An edge without a line keeps its zero entry whatever its colour, so such a colour
            // makes no second border.
            if (edges[i]->lineStyle == kLineNone) continue;
            border[i] = {edges[i]->lineStyle, edges[i]->colour};
            anyEdge = true;
        }
        f.border = anyEdge ? intern(borders_, borderList_, border, 1) : 0;
        f.numberFormat = style.numberFormat.empty()
                             ? 0
                             : intern(numberFormats_, numberFormatList_, style.numberFormat, kFirstCustomNumberFormat);
        f.locked = style.locked;
        f.quotePrefix = quotePrefix;
        list_.push_back(f);
    }
    // The entries are replaced in turn, so the ninth look-up overwrites the first. The pointer
    // goes to the key inside formats_, which stays in place when the table rehashes, and not to
    // the caller's style.
    recent_[nextRecent_] = {&it->first.style, quotePrefix, it->second};
    nextRecent_ = (nextRecent_ + 1) % recent_.size();
    return it->second;
}

// The elements follow the order the schema demands. Each count adds the fixed entries to the
// list's own: three fonts of the cells give count 4.
void StyleTable::write(XmlBuffer& out) const {
    out.raw("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">");
    if (!numberFormatList_.empty()) {
        out.raw("<numFmts count=\"");
        out.integer(long(numberFormatList_.size()));
        out.raw("\">");
        for (std::size_t i = 0; i < numberFormatList_.size(); ++i) {
            out.raw("<numFmt numFmtId=\"");
            out.integer(kFirstCustomNumberFormat + long(i));
            out.raw("\" formatCode=\"");
            out.attribute(*numberFormatList_[i]);
            out.raw("\"/>");
        }
        out.raw("</numFmts>");
    }
    out.raw("<fonts count=\"");
    out.integer(long(fontList_.size()) + 1);
    out.raw("\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font>");
    for (const FontKey* font : fontList_) {
        const auto& [name, size, colour, bold, italic] = *font;
        out.raw("<font>");
        if (bold) out.raw("<b/>");
        if (italic) out.raw("<i/>");
        out.raw("<sz val=\"");
        out.number(size);
        out.raw("\"/>");
        // Colour 0 gets no element, which leaves the text in its default colour.
        if (colour != 0) {
            out.raw("<color rgb=\"");
            argb(out, colour);
            out.raw("\"/>");
        }
        out.raw("<name val=\"");
        out.attribute(name);
        out.raw("\"/><family val=\"2\"/></font>");
    }
    out.raw("</fonts><fills count=\"");
    out.integer(long(fillList_.size()) + 2);
    out.raw("\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill>");
    // A solid pattern is painted in its foreground colour, so the fill's colour belongs in
    // fgColor.
    for (const Colour* fill : fillList_) {
        out.raw("<fill><patternFill patternType=\"solid\"><fgColor rgb=\"");
        argb(out, *fill);
        out.raw("\"/><bgColor indexed=\"64\"/></patternFill></fill>");
    }
    out.raw("</fills><borders count=\"");
    out.integer(long(borderList_.size()) + 1);
    out.raw("\"><border><left/><right/><top/><bottom/><diagonal/></border>");
    for (const BorderKey* border : borderList_) {
        out.raw("<border>");
        const char* names[] = {"left", "right", "top", "bottom"};
        for (int i = 0; i < 4; ++i) {
            const auto& [lineStyle, colour] = (*border)[i];
            out.raw('<');
            out.raw(names[i]);
            if (lineStyle == kLineNone) {
                out.raw("/>");
                continue;
            }
            out.raw(" style=\"");
            out.raw(lineName(lineStyle));
            if (colour == 0) {
                out.raw("\"><color auto=\"1\"/></");
            } else {
                out.raw("\"><color rgb=\"");
                argb(out, colour);
                out.raw("\"/></");
            }
            out.raw(names[i]);
            out.raw(">");
        }
        out.raw("<diagonal/></border>");
    }
    out.raw("</borders><cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
            "<cellXfs count=\"");
    out.integer(long(list_.size()) + 1);
    // This is format 0, which list_ does not hold.
    out.raw("\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>");
    for (const Format& f : list_) {
        out.raw("<xf numFmtId=\"");
        out.integer(f.numberFormat);
        out.raw("\" fontId=\"");
        out.integer(f.font);
        out.raw("\" fillId=\"");
        out.integer(f.fill);
        out.raw("\" borderId=\"");
        out.integer(f.border);
        out.raw("\" xfId=\"0\"");
        if (f.quotePrefix) out.raw(" quotePrefix=\"1\"");
        if (f.numberFormat != 0) out.raw(" applyNumberFormat=\"1\"");
        out.raw(" applyFont=\"1\"");
        if (f.fill != 0) out.raw(" applyFill=\"1\"");
        if (f.border != 0) out.raw(" applyBorder=\"1\"");
        // Cells are locked by default, so only an unlocked one needs the protection element and
        // thus a closing tag.
        if (f.locked) {
            out.raw("/>");
        } else {
            out.raw(" applyProtection=\"1\"><protection locked=\"0\"/></xf>");
        }
    }
    out.raw("</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
            "<dxfs count=\"0\"/><tableStyles count=\"0\" defaultTableStyle=\"TableStyleMedium9\" "
            "defaultPivotStyle=\"PivotStyleLight16\"/></styleSheet>");
}

}  // namespace xl
