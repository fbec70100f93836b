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

#include "wingdi.h"

namespace {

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

struct Dc {
    HWND window = nullptr;
    HGDIOBJ pen, brush, font;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    POINT at{0, 0};
    std::vector<win::gdi::DrawOp> ops;
};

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

Dc* dcOf(HDC hdc) {
    auto it = table().dcs.find(hdc);
    return it == table().dcs.end() ? nullptr : it->second.get();
}

template <class T>
const T* get(HGDIOBJ h) {
    auto it = table().objects.find(h);
    return it == table().objects.end() ? nullptr : std::get_if<T>(&it->second);
}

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

const LOGFONTW& dcFont(Dc& dc) {
    if (const LOGFONTW* f = get<LOGFONTW>(dc.font)) return *f;
    return *get<LOGFONTW>(stock(SYSTEM_FONT));
}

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
    if (font.lfHeight < 0) return static_cast<LONG>(std::lround(-font.lfHeight / 0.8));  // character height
    if (font.lfHeight > 0) return font.lfHeight;                                         // cell height
    return 16;
}

LONG textWidth(const LOGFONTW& font, std::wstring_view text) {
    long sum = 0;
    for (wchar_t c : text) sum += advance(c);
    return static_cast<LONG>((sum * fontCellHeight(font) + 50) / 100);
}

HDC beginRecording(HWND window) { return newDc(window); }

void endRecording(HDC hdc) {
    Dc* dc = dcOf(hdc);
    if (!dc) return;
    if (dc->window) table().last[dc->window] = dc->ops;
    table().dcs.erase(hdc);
}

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

int objectCount() { return static_cast<int>(table().objects.size() - table().stock.size()); }

}  // namespace win::gdi

HPEN CreatePen(int iStyle, int cWidth, COLORREF color) { return static_cast<HPEN>(add(Pen{iStyle, cWidth, color})); }

HBRUSH CreateSolidBrush(COLORREF color) { return static_cast<HBRUSH>(add(Brush{BS_SOLID, color})); }

HFONT CreateFontIndirectW(const LOGFONTW* lplf) { return lplf ? static_cast<HFONT>(add(*lplf)) : nullptr; }

HGDIOBJ GetStockObject(int i) { return stock(i); }

BOOL DeleteObject(HGDIOBJ ho) {
    if (!ho || isStock(ho)) return ho != nullptr;
    for (const auto& [h, dc] : table().dcs)
        if (dc->pen == ho || dc->brush == ho || dc->font == ho) return FALSE;
    return table().objects.erase(ho) ? TRUE : FALSE;
}

int GetObjectW(HGDIOBJ h, int c, void* pv) {
    const LOGFONTW* f = get<LOGFONTW>(h);
    if (!f) return 0;
    if (!pv) return sizeof(LOGFONTW);
    if (c < static_cast<int>(sizeof(LOGFONTW))) return 0;
    std::memcpy(pv, f, sizeof(LOGFONTW));
    return sizeof(LOGFONTW);
}

HDC CreateCompatibleDC(HDC) { return newDc(nullptr); }

BOOL DeleteDC(HDC hdc) { return table().dcs.erase(hdc) ? TRUE : FALSE; }

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) {
    Dc* dc = dcOf(hdc);
    auto it = table().objects.find(h);
    if (!dc || it == table().objects.end()) return nullptr;
    HGDIOBJ* slot = std::holds_alternative<Pen>(it->second)     ? &dc->pen
                    : std::holds_alternative<Brush>(it->second) ? &dc->brush
                                                                : &dc->font;
    HGDIOBJ old = *slot;
    *slot = h;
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

int SetBkMode(HDC hdc, int mode) {
    Dc* dc = dcOf(hdc);
    if (!dc) return 0;
    return std::exchange(dc->bkMode, mode);
}

int GetDeviceCaps(HDC, int index) {
    switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case HORZRES: return 1920;
    case VERTRES: return 1080;
    case HORZSIZE: return 508;  // millimetres of 1920 pixels at 96 dpi
    case VERTSIZE: return 286;
    default: return 0;
    }
}

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT lppt) {
    Dc* dc = dcOf(hdc);
    if (!dc) return FALSE;
    if (lppt) *lppt = dc->at;
    dc->at = {x, y};
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
    Dc* dc = dcOf(hdc);
    if (!dc) return FALSE;
    auto o = op(*dc, "line");
    o.points = {dc->at, {x, y}};
    dc->ops.push_back(std::move(o));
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
    std::wstring text(lpString, static_cast<std::size_t>(c < 0 ? 0 : c));
    auto o = op(*dc, "text");
    const LOGFONTW& f = dcFont(*dc);
    o.rect = {x, y, x + win::gdi::textWidth(f, text), y + win::gdi::fontCellHeight(f)};
    o.text = std::move(text);
    dc->ops.push_back(std::move(o));
    return TRUE;
}

int DrawTextW(HDC hdc, LPCWSTR lpchText, int cchText, LPRECT lprc, UINT format) {
    Dc* dc = dcOf(hdc);
    if (!dc || !lpchText || !lprc) return 0;
    std::wstring text = cchText < 0 ? std::wstring(lpchText) : std::wstring(lpchText, static_cast<std::size_t>(cchText));
    const LOGFONTW& f = dcFont(*dc);
    const LONG h = win::gdi::fontCellHeight(f);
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
    const LOGFONTW& f = dcFont(*dc);
    const LONG h = win::gdi::fontCellHeight(f);
    *lptm = TEXTMETRICW{};
    lptm->tmHeight = h;
    lptm->tmAscent = static_cast<LONG>(std::lround(0.8 * h));
    lptm->tmDescent = h - lptm->tmAscent;
    lptm->tmInternalLeading = f.lfHeight < 0 ? h + f.lfHeight : 0;
    lptm->tmExternalLeading = 0;
    lptm->tmAveCharWidth = static_cast<LONG>((50 * h + 50) / 100);
    lptm->tmMaxCharWidth = static_cast<LONG>((83 * h + 50) / 100);
    lptm->tmWeight = f.lfWeight;
    return TRUE;
}
