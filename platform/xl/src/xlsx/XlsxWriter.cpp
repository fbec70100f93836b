// The writer over libxlsxwriter. Every written cell gets an explicit format that carries its
// whole style (the library cannot change the Normal style), interned so that equal styles share
// one format. libxlsxwriter takes no EMF pictures: each one goes in as a 1x1 placeholder PNG,
// distinct per picture content, scaled to its box; EmfMediaPatch then swaps the media.
#include <xlsxwriter.h>

#include <cmath>
#include <map>

#include "EmfMediaPatch.h"
#include "PlaceholderPng.h"
#include "win/text.h"
#include "xl/Xlsx.h"

namespace xl {

int columnPixels(double width) {
    if (width <= 0) return 0;
    if (width < 1) return int(width * 12 + 0.5);
    return int(width * 7 + 5);
}

int rowPixels(double height) { return int(std::lround(height * 4.0 / 3.0)); }

namespace {

lxw_color_t rgb(Colour c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

uint8_t borderStyle(int lineStyle) {
    if (lineStyle == kLineNone) return LXW_BORDER_NONE;
    return lineStyle == kLineDouble ? LXW_BORDER_DOUBLE : LXW_BORDER_THIN;
}

std::string key(const CellStyle& s) {
    std::string k = win::toUtf8(s.fontName) + '|' + std::to_string(s.fontSize) + '|' +
                    std::to_string(s.fontColour) + '|' + char('0' + s.bold) + char('0' + s.italic) +
                    char('0' + s.filled) + '|' + std::to_string(s.fillColour) + '|' +
                    win::toUtf8(s.numberFormat) + '|' + char('0' + s.locked);
    for (const BorderEdge* e : {&s.left, &s.top, &s.bottom, &s.right})
        k += '|' + std::to_string(e->lineStyle) + ',' + std::to_string(e->colour);
    return k;
}

class Formats {
public:
    explicit Formats(lxw_workbook* book) : book_(book) {}
    // Neighbouring cells mostly share their style: the last one is compared before a key is made.
    lxw_format* get(const CellStyle& s) {
        if (last_ != nullptr && lastStyle_ == s) return last_;
        lastStyle_ = s;
        return last_ = lookUp(s);
    }

private:
    lxw_format* lookUp(const CellStyle& s) {
        auto [it, added] = formats_.try_emplace(key(s), nullptr);
        if (!added) return it->second;
        lxw_format* f = workbook_add_format(book_);
        format_set_font_name(f, win::toUtf8(s.fontName).c_str());
        format_set_font_size(f, s.fontSize);
        if (s.fontColour != 0) format_set_font_color(f, rgb(s.fontColour));
        if (s.bold) format_set_bold(f);
        if (s.italic) format_set_italic(f);
        if (s.filled) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, rgb(s.fillColour));
        }
        auto edge = [&](const BorderEdge& e, void (*style)(lxw_format*, uint8_t),
                        void (*colour)(lxw_format*, lxw_color_t)) {
            if (e.lineStyle == kLineNone) return;
            style(f, borderStyle(e.lineStyle));
            if (e.colour != 0) colour(f, rgb(e.colour));
        };
        edge(s.left, format_set_left, format_set_left_color);
        edge(s.top, format_set_top, format_set_top_color);
        edge(s.bottom, format_set_bottom, format_set_bottom_color);
        edge(s.right, format_set_right, format_set_right_color);
        if (!s.numberFormat.empty()) format_set_num_format(f, win::toUtf8(s.numberFormat).c_str());
        if (!s.locked) format_set_unlocked(f);
        return it->second = f;
    }

    lxw_workbook* book_;
    std::map<std::string, lxw_format*> formats_;
    CellStyle lastStyle_;
    lxw_format* last_ = nullptr;
};

std::wstring lxwError(lxw_error e) { return win::fromUtf8(lxw_strerror(e)); }

// The picture's box in pixels: from its top-left anchor to its bottom-right anchor.
void pictureBox(const Worksheet& sheet, const Picture& p, double& width, double& height) {
    width = -p.fromX + p.toX;
    for (int c = p.from.column; c < p.to.column; ++c) width += columnPixels(sheet.columnWidth(c));
    height = -p.fromY + p.toY;
    for (int r = p.from.row; r < p.to.row; ++r) height += rowPixels(sheet.rowHeight(r));
}

lxw_error writeSheet(lxw_worksheet* ws, const Worksheet& sheet, Formats& formats,
                     std::vector<EmfMedia>& emfs, std::vector<PictureLook>& looks) {
    lxw_error err = LXW_NO_ERROR;
    for (auto& [column, width] : sheet.columnWidths())
        if ((err = worksheet_set_column(ws, column - 1, column - 1, width, nullptr))) return err;
    std::map<int, std::pair<double, int>> rows;  // height, level
    for (auto& [row, height] : sheet.rowHeights()) rows[row] = {height, sheet.rowLevel(row)};
    for (auto& [row, level] : sheet.rowLevels()) rows[row] = {sheet.rowHeight(row), level};
    for (auto& [row, hl] : rows) {
        lxw_row_col_options opt{};
        opt.level = uint8_t(hl.second);
        if ((err = worksheet_set_row_opt(ws, row - 1, hl.first, nullptr, &opt))) return err;
    }
    for (auto& [at, cell] : sheet.cells()) {
        lxw_row_t r = at.first - 1;
        lxw_col_t c = lxw_col_t(at.second - 1);
        lxw_format* f = formats.get(cell.style);
        if (!cell.formula.empty()) {
            std::string formula = win::toUtf8(cell.formula);
            if (auto* n = std::get_if<double>(&cell.value))
                err = worksheet_write_formula_num(ws, r, c, formula.c_str(), f, *n);
            else if (auto* s = std::get_if<std::wstring>(&cell.value))
                err = worksheet_write_formula_str(ws, r, c, formula.c_str(), f, win::toUtf8(*s).c_str());
            else
                err = worksheet_write_formula_str(ws, r, c, formula.c_str(), f, "");
        } else if (auto* n = std::get_if<double>(&cell.value)) {
            err = worksheet_write_number(ws, r, c, *n, f);
        } else if (auto* b = std::get_if<bool>(&cell.value)) {
            err = worksheet_write_boolean(ws, r, c, *b, f);
        } else if (auto* s = std::get_if<std::wstring>(&cell.value)) {
            err = worksheet_write_string(ws, r, c, win::toUtf8(*s).c_str(), f);
        } else {
            err = worksheet_write_blank(ws, r, c, f);
        }
        if (err) return err;
    }
    for (const Picture& p : sheet.pictures()) {
        if (!p.bytes) continue;
        double w = 0, h = 0;
        pictureBox(sheet, p, w, h);
        // Equal contents share one placeholder, so the library stores them once, as they are.
        size_t index = 0;
        while (index < emfs.size() && *emfs[index].bytes != *p.bytes) ++index;
        if (index == emfs.size()) emfs.push_back({p.bytes, p.extension, placeholderPng(index)});
        const std::vector<uint8_t>& png = emfs[index].placeholder;
        lxw_image_options opt{};
        opt.x_offset = int32_t(p.fromX);
        opt.y_offset = int32_t(p.fromY);
        opt.x_scale = std::max(w, 1.0);
        opt.y_scale = std::max(h, 1.0);
        opt.object_position = p.placement == 1 ? LXW_OBJECT_MOVE_AND_SIZE : LXW_OBJECT_MOVE_DONT_SIZE;
        err = worksheet_insert_image_buffer_opt(ws, p.from.row - 1, lxw_col_t(p.from.column - 1),
                                                png.data(), png.size(), &opt);
        if (err) return err;
        looks.push_back({p.filled, p.fillColour, p.locked});
    }
    return LXW_NO_ERROR;
}

}  // namespace

std::optional<std::wstring> writeXlsx(const Workbook& book, const std::filesystem::path& file) {
    std::filesystem::path temp = file;
    temp += ".partial";
    lxw_workbook_options options{};
    lxw_workbook* wb = workbook_new_opt(temp.c_str(), &options);
    if (!wb) return L"cannot create " + file.wstring();
    Formats formats(wb);
    std::vector<EmfMedia> media;
    std::vector<std::vector<PictureLook>> looks;  // per drawing: the sheets with pictures in order
    lxw_error err = LXW_NO_ERROR;
    for (const Worksheet& sheet : book.sheets()) {
        lxw_worksheet* ws = workbook_add_worksheet(wb, win::toUtf8(sheet.name()).c_str());
        if (!ws) {
            err = LXW_ERROR_SHEETNAME_ALREADY_USED;
            break;
        }
        std::vector<PictureLook> sheetLooks;
        if ((err = writeSheet(ws, sheet, formats, media, sheetLooks))) break;
        if (!sheetLooks.empty()) looks.push_back(std::move(sheetLooks));
    }
    if (!err && book.activeSheet() < int(book.sheets().size())) {
        lxw_worksheet* ws = workbook_get_worksheet_by_name(wb, win::toUtf8(book.sheets()[book.activeSheet()].name()).c_str());
        if (ws) worksheet_activate(ws);
    }
    lxw_error closed = workbook_close(wb);
    if (!err) err = closed;
    std::error_code ec;
    if (err) {
        std::filesystem::remove(temp, ec);
        return L"cannot write " + file.wstring() + L": " + lxwError(err);
    }
    if (auto failed = patchMedia(temp, media, looks)) {
        std::filesystem::remove(temp, ec);
        return failed;
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return L"cannot write " + file.wstring();
    }
    return std::nullopt;
}

}  // namespace xl
