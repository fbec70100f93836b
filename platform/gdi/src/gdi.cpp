// The handle table of drawing objects, the recording device contexts and the fixed metrics.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <variant>

#include <uemf.h>
#include <unistd.h>

#include "fileapi.h"
#include "gdi_detail.h"
#include "win/atomic_file.h"
#include "win/paths.h"
#include "wingdi.h"

namespace {

// Holds pens, brushes, fonts and device contexts in one process-wide table and turns drawing calls
// into recorded operations. Contexts start with stock objects selected; SelectObject swaps them,
// and a drawing call copies the current state into its operation, so later changes leave earlier
// records alone. Text sizes come from a fixed advance table. A context made by CreateEnhMetaFileW
// also appends EMF records for the calls that support them and gathers their bounds, and
// CloseEnhMetaFile completes the header and puts the finished file in place.
struct Pen {
    int style;
    int width;
    COLORREF color;
};
struct Brush {
    int style;
    COLORREF color;
};
using Object = std::variant<Pen, Brush, LOGFONTW>;

// The EMF a metafile context writes: libuemf's record buffer and handle table, the handles of
// our objects written into it, and the bounds drawn.
struct EmfFile {
    EMFTRACK* track = nullptr;
    EMFHANDLES* handles = nullptr;
    std::string path;
    std::string temp;  // written under a name of its own beside `path`, renamed over it when closed
    std::map<HGDIOBJ, uint32_t> written;
    bool drawn = false;
    RECT bounds{0, 0, -1, -1};
    ~EmfFile() {
        if (track) emf_free(&track);
        if (handles) emf_htable_free(&handles);
        if (!temp.empty()) ::unlink(temp.c_str());  // a picture never closed leaves nothing
    }
};

// The selected objects are held by handle, not by pointer. DeleteObject scans these three handles
// and refuses an object still in use.
struct Dc {
    std::unique_ptr<EmfFile> emf;
    HWND window = nullptr;
    HGDIOBJ pen, brush, font;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    POINT at{0, 0};
    std::vector<win::gdi::DrawOp> ops;
};

// Objects and contexts draw their handles from the same counter, so one number does not stand for
// both. Stock objects are listed in `stock` as well as in `objects`, which objectCount relies on.
struct Table {
    std::map<HGDIOBJ, Object> objects;
    std::map<int, HGDIOBJ> stock;
    std::map<HDC, std::unique_ptr<Dc>> dcs;
    std::map<HWND, std::vector<win::gdi::DrawOp>> last;
    std::uintptr_t next = 0x30000;
};

Table& table() {
    static Table t;
    return t;
}

struct Screen {
    int width = 1280, height = 1024, widthMm = 320, heightMm = 256;
};

Screen& screen() {
    static Screen s;
    return s;
}

HGDIOBJ add(Object o) {
    auto h = reinterpret_cast<HGDIOBJ>(table().next++);
    table().objects.emplace(h, std::move(o));
    return h;
}

LOGFONTW fontOf(const wchar_t* face, LONG height, LONG weight = FW_NORMAL) {
    LOGFONTW f{};
    f.lfHeight = height;
    f.lfWeight = weight;
    std::wcsncpy(f.lfFaceName, face, LF_FACESIZE - 1);
    return f;
}

// Stock objects are made on first request and then reused, so an index keeps giving the same
// handle and comparing handles is enough to recognise one. An unknown index gives null and leaves
// nothing behind.
HGDIOBJ stock(int i) {
    auto& s = table().stock;
    if (auto it = s.find(i); it != s.end()) return it->second;
    std::optional<Object> o;
    switch (i) {
    case WHITE_BRUSH: o = Brush{BS_SOLID, RGB(255, 255, 255)}; break;
    case LTGRAY_BRUSH: o = Brush{BS_SOLID, RGB(192, 192, 192)}; break;
    case GRAY_BRUSH: o = Brush{BS_SOLID, RGB(128, 128, 128)}; break;
    case DKGRAY_BRUSH: o = Brush{BS_SOLID, RGB(64, 64, 64)}; break;
    case BLACK_BRUSH: o = Brush{BS_SOLID, RGB(0, 0, 0)}; break;
    case NULL_BRUSH: o = Brush{BS_NULL, 0}; break;
    case WHITE_PEN: o = Pen{PS_SOLID, 1, RGB(255, 255, 255)}; break;
    case BLACK_PEN: o = Pen{PS_SOLID, 1, RGB(0, 0, 0)}; break;
    case NULL_PEN: o = Pen{PS_NULL, 0, 0}; break;
    case SYSTEM_FONT: o = fontOf(L"System", -16, FW_BOLD); break;
    case DEFAULT_GUI_FONT: o = fontOf(L"MS Shell Dlg", -11); break;
    case ANSI_VAR_FONT: o = fontOf(L"MS Sans Serif", -11); break;
    default: return nullptr;
    }
    HGDIOBJ h = add(*o);
    s[i] = h;
    return h;
}

bool isStock(HGDIOBJ h) {
    for (const auto& [i, s] : table().stock)
        if (s == h) return true;
    return false;
}

// Null for an unknown context. The pointer survives the creation of other contexts but dies when
// this one is erased from the table.
Dc* dcOf(HDC hdc) {
    auto it = table().dcs.find(hdc);
    return it == table().dcs.end() ? nullptr : it->second.get();
}

template <class T>
const T* get(HGDIOBJ h) {
    auto it = table().objects.find(h);
    return it == table().objects.end() ? nullptr : std::get_if<T>(&it->second);
}

// Snapshots the state as values rather than handles, so the operation still reads correctly after
// its pen or font has been deleted. Callers add the geometry and text.
win::gdi::DrawOp op(Dc& dc, const char* kind) {
    win::gdi::DrawOp o;
    o.kind = kind;
    if (const Pen* p = get<Pen>(dc.pen)) {
        o.pen = p->color;
        o.penNull = p->style == PS_NULL;
    }
    if (const Brush* b = get<Brush>(dc.brush)) {
        o.brush = b->color;
        o.brushNull = b->style == BS_NULL;
    }
    o.textColor = dc.textColor;
    o.bkColor = dc.bkColor;
    o.bkMode = dc.bkMode;
    if (const LOGFONTW* f = get<LOGFONTW>(dc.font)) {
        o.font = f->lfFaceName;
        o.fontHeight = win::gdi::fontCellHeight(*f);
    }
    return o;
}

// The reference points into the object table. It holds while the font is selected, because
// DeleteObject refuses selected objects.
const LOGFONTW& dcFont(Dc& dc) {
    if (const LOGFONTW* f = get<LOGFONTW>(dc.font)) return *f;
    return *get<LOGFONTW>(stock(SYSTEM_FONT));
}

// The three default objects are stock ones, so opening a context does not change objectCount.
HDC newDc(HWND window) {
    auto dc = std::make_unique<Dc>();
    dc->window = window;
    dc->pen = stock(BLACK_PEN);
    dc->brush = stock(WHITE_BRUSH);
    dc->font = stock(SYSTEM_FONT);
    auto h = reinterpret_cast<HDC>(table().next++);
    table().dcs.emplace(h, std::move(dc));
    return h;
}

// ---- metafile records ----------------------------------------------------------------------

void emfAppend(Dc& dc, char* record) {
    // The record is given away: the last argument tells libuemf to free it once it is copied into
    // the buffer. The setters answer null when they fail, and such a record is skipped.
    if (record) emf_append(reinterpret_cast<U_ENHMETARECORD*>(record), dc.emf->track, 1);
}

// A pen of width 0 still draws one pixel, hence the minimum of 1; a null pen adds nothing to the
// bounds.
int penWidth(const Dc& dc) {
    const Pen* p = get<Pen>(dc.pen);
    return p && p->style != PS_NULL ? std::max(p->width, 1) : 0;
}

// Widens the bounds by the rectangle, itself widened by half the pen's width.
void widen(Dc& dc, RECT r, bool withPen = true) {
    EmfFile& f = *dc.emf;
    int half = withPen ? penWidth(dc) / 2 : 0;
    // The corners may come in either order, as for a line drawn leftwards. A pen 3 wide adds 3 / 2
    // = 1 pixel on each side, a pen 1 wide adds none.
    r = {std::min(r.left, r.right) - half, std::min(r.top, r.bottom) - half, std::max(r.left, r.right) + half,
         std::max(r.top, r.bottom) + half};
    // The first rectangle replaces the empty bounds. Merged with their (0, 0) corner, a drawing at
    // (50, 50) would wrongly reach back to the origin.
    if (!f.drawn) f.bounds = r;
    f.bounds = {std::min(f.bounds.left, r.left), std::min(f.bounds.top, r.top), std::max(f.bounds.right, r.right),
                std::max(f.bounds.bottom, r.bottom)};
    f.drawn = true;
}

std::vector<uint16_t> utf16(std::wstring_view text) {
    std::vector<uint16_t> out;
    for (wchar_t c : text) {
        auto u = static_cast<uint32_t>(c);
        // Characters beyond 16 bits become a surrogate pair: U+1F600 leaves 0xF600, whose upper
        // bits give 0xD83D and lower ten bits 0xDE00. Values above the Unicode range become
        // 0xFFFD.
        if (u >= 0x10000 && u <= 0x10FFFF) {
            u -= 0x10000;
            out.push_back(uint16_t(0xD800 + (u >> 10)));
            out.push_back(uint16_t(0xDC00 + (u & 0x3FF)));
        } else {
            out.push_back(uint16_t(u > 0x10FFFF ? 0xFFFD : u));
        }
    }
    return out;
}

// Writes the object into the metafile the first time it is selected there.
void emfSelect(Dc& dc, HGDIOBJ h) {
    EmfFile& f = *dc.emf;
    // Stock objects need no creation record: the stock flag combined with the index names them to
    // the reader.
    for (const auto& [index, object] : table().stock)
        if (object == h) return emfAppend(dc, U_EMRSELECTOBJECT_set(U_STOCK_OBJECT | uint32_t(index)));
    auto it = f.written.find(h);
    if (it == f.written.end()) {
        uint32_t handle = 0;
        // The handle must be in the table, or `at` throws; SelectObject has checked this before
        // calling.
        const Object& o = table().objects.at(h);
        if (const Pen* p = std::get_if<Pen>(&o)) {
            U_LOGPEN pen = logpen_set(uint32_t(p->style), U_POINT{int16_t(p->width), 0},
                                      colorref_set(GetRValue(p->color), GetGValue(p->color), GetBValue(p->color)));
            emfAppend(dc, createpen_set(&handle, f.handles, pen));
        } else if (const LOGFONTW* lf = std::get_if<LOGFONTW>(&o)) {
            std::vector<uint16_t> face = utf16(std::wstring_view(lf->lfFaceName, std::wcslen(lf->lfFaceName)));
            // The face goes into a field of fixed size, so it is padded with zeros or cut to that
            // length, with the last unit kept zero.
            face.resize(U_LF_FACESIZE, 0);
            face.back() = 0;
            U_LOGFONT font = logfont_set(lf->lfHeight, lf->lfWidth, lf->lfEscapement, lf->lfOrientation, lf->lfWeight,
                                         lf->lfItalic, lf->lfUnderline, lf->lfStrikeOut, lf->lfCharSet, lf->lfOutPrecision,
                                         lf->lfClipPrecision, lf->lfQuality, lf->lfPitchAndFamily, face.data());
            emfAppend(dc, extcreatefontindirectw_set(&handle, f.handles, reinterpret_cast<const char*>(&font), nullptr));
        } else {
            return;  // brushes are not drawn into metafiles here
        }
        it = f.written.emplace(h, handle).first;
    }
    // The creation record goes out once, while this selection record is written again for later
    // selections of the same object.
    emfAppend(dc, selectobject_set(it->second, f.handles));
}

// A deleted object leaves every metafile it was written into.
void emfDelete(HGDIOBJ h) {
    // Called before the object leaves the table. The object is not selected anywhere by then,
    // since DeleteObject has already refused that case.
    for (auto& [hdc, dc] : table().dcs) {
        if (!dc->emf) continue;
        auto it = dc->emf->written.find(h);
        if (it == dc->emf->written.end()) continue;
        uint32_t handle = it->second;
        emfAppend(*dc, deleteobject_set(&handle, dc->emf->handles));
        dc->emf->written.erase(it);
    }
}

// Advances in hundredths of the cell height.
int advance(wchar_t c) {
    if (std::wcschr(L"il.,:;'|!", c)) return 28;
    if (c == L' ') return 28;
    if (std::wcschr(L"mwMW", c)) return 83;
    if (c >= L'A' && c <= L'Z') return 66;
    if (c >= L'0' && c <= L'9') return 55;
    return 50;
}

}  // namespace

namespace win::gdi {

LONG fontCellHeight(const LOGFONTW& font) {
    // A character height is 0.8 of the cell: -16 gives 20, and -11 gives 13.75, rounded to 14.
    if (font.lfHeight < 0) return static_cast<LONG>(std::lround(-font.lfHeight / 0.8));  // character height
    if (font.lfHeight > 0) return font.lfHeight;                                         // cell height
    return 16;
}

LONG textWidth(const LOGFONTW& font, std::wstring_view text) {
    long sum = 0;
    for (wchar_t c : text) sum += advance(c);
    // Rounding happens once, over the whole sum, so a string's width can differ from its
    // characters' widths added up. In a cell of 20, "il" is (56 * 20 + 50) / 100 = 11, while each
    // letter alone measures 6.
    return static_cast<LONG>((sum * fontCellHeight(font) + 50) / 100);
}

HDC beginRecording(HWND window) { return newDc(window); }

void endRecording(HDC hdc) {
    Dc* dc = dcOf(hdc);
    if (!dc) return;
    // The recording is stored before the context is erased, as the operations go with it. A
    // context without a window leaves no recording behind.
    if (dc->window) table().last[dc->window] = dc->ops;
    table().dcs.erase(hdc);
}

// The reference is into the context itself and ends with it; an unknown context gives an empty
// list.
const std::vector<DrawOp>& operations(HDC hdc) {
    static const std::vector<DrawOp> none;
    Dc* dc = dcOf(hdc);
    return dc ? dc->ops : none;
}

const std::vector<DrawOp>& lastRecording(HWND window) {
    static const std::vector<DrawOp> none;
    auto it = table().last.find(window);
    return it == table().last.end() ? none : it->second;
}

int objectCount() {
    return static_cast<int>(table().objects.size() - table().stock.size()) + detail::imageObjectCount();
}

namespace detail {

bool isDc(HDC hdc) { return dcOf(hdc) != nullptr; }

// For an unknown context the operation carries its kind and default state, and record then drops
// it, so callers need no check between the two.
DrawOp newOperation(HDC hdc, const char* kind) {
    Dc* dc = dcOf(hdc);
    if (!dc) {
        DrawOp none;
        none.kind = kind;
        return none;
    }
    return op(*dc, kind);
}

void record(HDC hdc, DrawOp operation) {
    if (Dc* dc = dcOf(hdc)) dc->ops.push_back(std::move(operation));
}

}  // namespace detail

}  // namespace win::gdi

HPEN CreatePen(int iStyle, int cWidth, COLORREF color) { return static_cast<HPEN>(add(Pen{iStyle, cWidth, color})); }

HBRUSH CreateSolidBrush(COLORREF color) { return static_cast<HBRUSH>(add(Brush{BS_SOLID, color})); }

HFONT CreateFontIndirectW(const LOGFONTW* lplf) { return lplf ? static_cast<HFONT>(add(*lplf)) : nullptr; }

HGDIOBJ GetStockObject(int i) { return stock(i); }

BOOL DeleteObject(HGDIOBJ ho) {
    // Deleting a stock object reports success but does nothing; null fails.
    if (!ho || isStock(ho)) return ho != nullptr;
    for (const auto& [h, dc] : table().dcs)
        if (dc->pen == ho || dc->brush == ho || dc->font == ho) return FALSE;
    // This table is asked first and the image table gets what it does not know, with its own rule
    // for objects in use.
    if (!table().objects.count(ho)) return win::gdi::detail::deleteImageObject(ho);
    emfDelete(ho);
    table().objects.erase(ho);
    return TRUE;
}

// Fonts are answered here and bitmaps by the image table. Pens and brushes give 0, as they are in
// neither group.
int GetObjectW(HGDIOBJ h, int c, void* pv) {
    const LOGFONTW* f = get<LOGFONTW>(h);
    if (!f) return win::gdi::detail::describeImageObject(h, c, pv);
    if (!pv) return sizeof(LOGFONTW);
    if (c < static_cast<int>(sizeof(LOGFONTW))) return 0;
    std::memcpy(pv, f, sizeof(LOGFONTW));
    return sizeof(LOGFONTW);
}

HDC CreateCompatibleDC(HDC) { return newDc(nullptr); }

// Discards the recording without keeping it as a window's last one. A metafile context dropped
// this way loses its temporary file too, so no picture appears.
BOOL DeleteDC(HDC hdc) { return table().dcs.erase(hdc) ? TRUE : FALSE; }

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) {
    Dc* dc = dcOf(hdc);
    auto it = table().objects.find(h);
    if (dc && it == table().objects.end() && win::gdi::detail::isImageObject(h))
        return win::gdi::detail::selectImageObject(hdc, h);
    if (!dc || it == table().objects.end()) return nullptr;
    // The kind of the object decides which selection it replaces, so the result is the earlier
    // object of that same kind, ready to be selected back.
    HGDIOBJ* slot = std::holds_alternative<Pen>(it->second)     ? &dc->pen
                    : std::holds_alternative<Brush>(it->second) ? &dc->brush
                                                                : &dc->font;
    HGDIOBJ old = *slot;
    *slot = h;
    if (dc->emf) emfSelect(*dc, h);
    return old;
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
    Dc* dc = dcOf(hdc);
    if (!dc) return 0xFFFFFFFF;
    return std::exchange(dc->textColor, color);
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
    Dc* dc = dcOf(hdc);
    if (!dc) return 0xFFFFFFFF;
    return std::exchange(dc->bkColor, color);
}

COLORREF GetBkColor(HDC hdc) {
    const Dc* dc = dcOf(hdc);
    return dc ? dc->bkColor : 0xFFFFFFFF;
}

int SetBkMode(HDC hdc, int mode) {
    Dc* dc = dcOf(hdc);
    if (!dc) return 0;
    if (dc->emf) emfAppend(*dc, U_EMRSETBKMODE_set(uint32_t(mode)));
    return std::exchange(dc->bkMode, mode);
}

int GetDeviceCaps(HDC, int index) {
    switch (index) {
    case LOGPIXELSX:
    // The resolution is fixed to suit the font heights and does not follow setScreen. The default
    // screen, 1280 pixels on 320 mm, would work out at about 101.6.
    case LOGPIXELSY: return 96;
    case HORZRES: return screen().width;
    case VERTRES: return screen().height;
    case HORZSIZE: return screen().widthMm;
    case VERTSIZE: return screen().heightMm;
    default: return 0;
    }
}

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT lppt) {
    Dc* dc = dcOf(hdc);
    if (!dc) return FALSE;
    if (lppt) *lppt = dc->at;
    dc->at = {x, y};
    // The metafile keeps a current position of its own, and its line records hold just the end
    // point, so moves have to be written as well.
    if (dc->emf) emfAppend(*dc, U_EMRMOVETOEX_set(point32_set(x, y)));
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
    Dc* dc = dcOf(hdc);
    if (!dc) return FALSE;
    auto o = op(*dc, "line");
    o.points = {dc->at, {x, y}};
    dc->ops.push_back(std::move(o));
    if (dc->emf) {
        emfAppend(*dc, U_EMRLINETO_set(point32_set(x, y)));
        widen(*dc, {dc->at.x, dc->at.y, x, y});
    }
    // The position moves last, because the operation and the bounds above both need the line's
    // starting point.
    dc->at = {x, y};
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    Dc* dc = dcOf(hdc);
    if (!dc) return FALSE;
    auto o = op(*dc, "rectangle");
    o.rect = {left, top, right, bottom};
    dc->ops.push_back(std::move(o));
    return TRUE;
}

DWORD GetSysColor(int nIndex) { return nIndex == COLOR_MENU ? RGB(240, 240, 240) : RGB(255, 255, 255); }

BOOL Polygon(HDC hdc, const POINT* apt, int cpt) {
    Dc* dc = dcOf(hdc);
    if (!dc || !apt || cpt < 2) return FALSE;
    auto o = op(*dc, "polygon");
    o.points.assign(apt, apt + cpt);
    dc->ops.push_back(std::move(o));
    return TRUE;
}

static int fillWith(HDC hdc, const RECT* lprc, HBRUSH hbr, const char* kind) {
    Dc* dc = dcOf(hdc);
    if (!dc || !lprc) return 0;
    auto o = op(*dc, kind);
    o.rect = *lprc;
    // The brush passed in overrides the selected one for this operation alone. If the handle is
    // null or not a brush, the context's selected brush stays in the record.
    if (const Brush* b = get<Brush>(hbr)) {
        o.brush = b->color;
        o.brushNull = b->style == BS_NULL;
    }
    dc->ops.push_back(std::move(o));
    return 1;
}

int FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr) { return fillWith(hDC, lprc, hbr, "fill"); }

int FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr) { return fillWith(hDC, lprc, hbr, "frame"); }

BOOL DrawFocusRect(HDC hDC, const RECT* lprc) {
    Dc* dc = dcOf(hDC);
    if (!dc || !lprc) return FALSE;
    auto o = op(*dc, "focus");
    o.rect = *lprc;
    dc->ops.push_back(std::move(o));
    return TRUE;
}

BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR lpString, int c) {
    Dc* dc = dcOf(hdc);
    if (!dc || !lpString) return FALSE;
    // The count is taken as given, not up to a terminator, and a negative count means empty text.
    // Empty text is still recorded but writes nothing to a metafile.
    std::wstring text(lpString, static_cast<std::size_t>(c < 0 ? 0 : c));
    auto o = op(*dc, "text");
    const LOGFONTW& f = dcFont(*dc);
    o.rect = {x, y, x + win::gdi::textWidth(f, text), y + win::gdi::fontCellHeight(f)};
    if (dc->emf && !text.empty()) {
        // Character advances from the metrics, so readers place each character as measured.
        std::vector<uint16_t> units = utf16(text);
        std::vector<uint32_t> dx;
        for (wchar_t ch : text) {
            uint32_t w = uint32_t(win::gdi::textWidth(f, std::wstring_view(&ch, 1)));
            dx.push_back(w);
            // There is one advance per UTF-16 unit. A character stored as a pair puts its full
            // width on the first unit and 0 on the second, which keeps the two arrays in step.
            if (static_cast<uint32_t>(ch) >= 0x10000) dx.push_back(0);
        }
        U_RECTL none{0, 0, -1, -1};
        char* emrtext = emrtext_set(point32_set(x, y), uint32_t(units.size()), 2, units.data(), U_ETO_NONE, none, dx.data());
        U_RECTL drawn{o.rect.left, o.rect.top, o.rect.right, o.rect.bottom};
        emfAppend(*dc, U_EMREXTTEXTOUTW_set(drawn, U_GM_COMPATIBLE, 1.0f, 1.0f, reinterpret_cast<PU_EMRTEXT>(emrtext)));
        // The text block has been copied into the record by now, and unlike the record it still
        // belongs to this method.
        std::free(emrtext);
        // Text is not stroked with the pen, so its box is not widened by the pen's width.
        widen(*dc, o.rect, false);
    }
    // The text is moved out last, since the measuring and the metafile record above still read it.
    o.text = std::move(text);
    dc->ops.push_back(std::move(o));
    return TRUE;
}

int DrawTextW(HDC hdc, LPCWSTR lpchText, int cchText, LPRECT lprc, UINT format) {
    Dc* dc = dcOf(hdc);
    if (!dc || !lpchText || !lprc) return 0;
    // A negative count means the text ends at its zero.
    std::wstring text = cchText < 0 ? std::wstring(lpchText) : std::wstring(lpchText, static_cast<std::size_t>(cchText));
    const LOGFONTW& f = dcFont(*dc);
    const LONG h = win::gdi::fontCellHeight(f);
    // Measuring returns before an operation is made, so it leaves no trace in the recording. The
    // text is measured as one line; the top left corner stays.
    if (format & DT_CALCRECT) {
        lprc->right = lprc->left + win::gdi::textWidth(f, text);
        lprc->bottom = lprc->top + h;
        return h;
    }
    auto o = op(*dc, "text");
    o.rect = *lprc;
    o.text = std::move(text);
    o.flags = format;
    dc->ops.push_back(std::move(o));
    return h;
}

BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR lpString, int c, SIZE* psizl) {
    Dc* dc = dcOf(hdc);
    if (!dc || !lpString || !psizl) return FALSE;
    const LOGFONTW& f = dcFont(*dc);
    psizl->cx = win::gdi::textWidth(f, std::wstring_view(lpString, static_cast<std::size_t>(c < 0 ? 0 : c)));
    psizl->cy = win::gdi::fontCellHeight(f);
    return TRUE;
}

BOOL GetTextMetricsW(HDC hdc, TEXTMETRICW* lptm) {
    Dc* dc = dcOf(hdc);
    if (!dc || !lptm) return FALSE;
    *lptm = win::gdi::fontMetrics(dcFont(*dc));
    return TRUE;
}

// ---- screen and metafiles ------------------------------------------------------------------

namespace win::gdi {

// Applies to later capability queries and to metafiles created afterwards; a metafile already open
// has the earlier size in its header.
void setScreen(int widthPixels, int heightPixels, int widthMm, int heightMm) {
    screen() = Screen{widthPixels, heightPixels, widthMm, heightMm};
}

}  // namespace win::gdi

// Each call opens a new context, even for the same window, and ReleaseDC ends it without keeping
// its recording as the window's last.
HDC GetDC(HWND window) { return newDc(window); }

int ReleaseDC(HWND, HDC hdc) {
    Dc* dc = dcOf(hdc);
    // A metafile context is refused here, because it has to end through CloseEnhMetaFile to become
    // a picture.
    if (!dc || dc->emf) return 0;
    table().dcs.erase(hdc);
    return 1;
}

BOOL AngleArc(HDC hdc, int x, int y, DWORD r, float startAngle, float sweepAngle) {
    Dc* dc = dcOf(hdc);
    if (!dc) return FALSE;
    // A line from the current position to the arc's start, then the arc; 0 degrees points right,
    // 90 up on the page, a positive sweep turns counter-clockwise on the page.
    const double pi = 3.14159265358979323846;
    // The sine is subtracted because y grows downwards. Around (100, 100) with radius 50, 0
    // degrees is (150, 100) and 90 degrees is (100, 50).
    auto at = [&](double degrees) {
        return POINT{LONG(std::lround(x + r * std::cos(degrees * pi / 180))), LONG(std::lround(y - r * std::sin(degrees * pi / 180)))};
    };
    POINT start = at(startAngle), end = at(double(startAngle) + sweepAngle);
    auto o = op(*dc, "line");
    o.points = {dc->at, start};
    dc->ops.push_back(o);
    if (dc->emf) {
        emfAppend(*dc, U_EMRANGLEARC_set(point32_set(x, y), uint32_t(r), startAngle, sweepAngle));
        widen(*dc, {dc->at.x, dc->at.y, start.x, start.y});
        // The arc's box: its ends and every axis point the sweep passes.
        RECT box{start.x, start.y, end.x, end.y};
        // Ordering the two angles lets a negative sweep use the same upward loop.
        double from = std::min<double>(startAngle, double(startAngle) + sweepAngle), to = std::max<double>(startAngle, double(startAngle) + sweepAngle);
        // Starts at the first multiple of 90 not below the lower angle. Around (100, 100) with
        // radius 50, a sweep from 45 to 135 has both ends at y 65, and the point at 90 degrees
        // lifts the box's top to 50.
        for (double a = std::ceil(from / 90) * 90; a <= to; a += 90) {
            POINT p = at(a);
            box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x), std::max(box.bottom, p.y)};
        }
        widen(*dc, box);
    }
    dc->at = end;
    return TRUE;
}

BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
    Dc* dc = dcOf(hdc);
    if (!dc) return FALSE;
    if (lppt) *lppt = {0, 0};
    // The origin goes into the metafile and nowhere else: recorded operations and bounds keep the
    // coordinates as the caller gave them.
    if (dc->emf) emfAppend(*dc, U_EMRSETWINDOWORGEX_set(point32_set(x, y)));
    return TRUE;
}

BOOL SetWindowExtEx(HDC hdc, int x, int y, SIZE* lpsz) {
    Dc* dc = dcOf(hdc);
    if (!dc) return FALSE;
    if (lpsz) *lpsz = {1, 1};
    if (dc->emf) emfAppend(*dc, U_EMRSETWINDOWEXTEX_set(sizel_set(x, y)));
    return TRUE;
}

HDC CreateEnhMetaFileW(HDC, LPCWSTR file, const RECT* frame, LPCWSTR description) {
    if (!file || !*file) return nullptr;
    auto native = win::paths::toNative(file);
    if (!native) return nullptr;
    auto emf = std::make_unique<EmfFile>();
    emf->path = *native;
    // A file of its own beside the picture is created here (libuemf opens it); the records reach
    // it when it is closed, and it then takes the picture's place whole.
    if (win::createTempBeside(emf->path, emf->temp)) return nullptr;
    // From here on a failure needs no cleanup of its own, as the EmfFile's destructor frees the
    // buffers and removes the temporary file.
    if (emf_start(emf->temp.c_str(), 4096, 4096, &emf->track) != 0 || emf_htable_create(128, 128, &emf->handles) != 0)
        return nullptr;
    // The description runs to its double zero.
    std::vector<uint16_t> text;
    if (description) {
        const wchar_t* end = description;
        while (end[0] || end[1]) ++end;
        // Both closing zeros are included: "App", zero, "Pic" and two zeros make 7 + 2 = 9 units.
        // A description without a double zero would be read past its end.
        text = utf16(std::wstring_view(description, size_t(end - description) + 2));
    }
    // These empty bounds are a placeholder, overwritten when the metafile is closed.
    U_RECTL bounds{0, 0, -1, -1};
    U_RECTL framed = frame ? U_RECTL{frame->left, frame->top, frame->right, frame->bottom} : U_RECTL{0, 0, 0, 0};
    auto& sc = screen();
    char* header = U_EMRHEADER_set(bounds, framed, nullptr, U_CBSTR(text.size()), text.empty() ? nullptr : text.data(),
                                   sizel_set(sc.width, sc.height), sizel_set(sc.widthMm, sc.heightMm), 0);
    if (!header) return nullptr;
    HDC hdc = newDc(nullptr);
    Dc* dc = dcOf(hdc);
    dc->emf = std::move(emf);
    // The header has to be the first record, since closing patches the bounds at a fixed place at
    // the start of the buffer.
    emfAppend(*dc, header);
    return hdc;
}

HENHMETAFILE CloseEnhMetaFile(HDC hdc) {
    Dc* dc = dcOf(hdc);
    if (!dc || !dc->emf) return nullptr;
    EmfFile& f = *dc->emf;
    // The end record comes after the drawing and before the buffer is written out.
    emfAppend(*dc, U_EMREOF_set(0, nullptr, f.track));
    // The bounds are known now: they follow the record type and size in the header.
    U_RECTL bounds{f.bounds.left, f.bounds.top, f.bounds.right, f.bounds.bottom};
    // The type and size take 4 bytes each, hence the offset of 8. This must precede emf_finish,
    // which writes the buffer to the file.
    std::memcpy(f.track->buf + 8, &bounds, sizeof bounds);
    bool ok = emf_finish(f.track, f.handles) == 0;
    if (ok) {
        ok = !win::replaceByTemp(f.temp, f.path);
        // An empty name keeps the destructor from unlinking. If emf_finish failed, the name is
        // still set and the destructor removes the unfinished file.
        f.temp.clear();  // renamed, or removed by the failed rename
    }
    // Destroys the EmfFile that `f` refers to, so nothing below may use it; the outcome is kept in
    // `ok`.
    table().dcs.erase(hdc);
    if (!ok) return nullptr;
    // The handle is a mere sign of success, shared by every closed picture. Deleting it just
    // checks that it is not null and leaves the file alone.
    static HENHMETAFILE__ closed{};
    return &closed;
}

BOOL DeleteEnhMetaFile(HENHMETAFILE metafile) { return metafile != nullptr; }
