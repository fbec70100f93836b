// Drawing, headless: pens, brushes and fonts live in a handle table; a device context records
// what is drawn into it (fills, lines, polygons, texts with their rectangle, flags, colours and
// font) instead of painting. Text is measured with fixed metrics (see GetTextMetricsW), so
// layouts are the same on every machine.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "wintypes.h"

using HGDIOBJ = void*;

#define RGB(r, g, b) ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) ((BYTE)(rgb))
#define GetGValue(rgb) ((BYTE)(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) ((BYTE)((rgb) >> 16))

#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_NULL 5
#define BS_SOLID 0
#define BS_NULL 1
#define TRANSPARENT 1
#define OPAQUE 2

#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define SYSTEM_FONT 13
#define DEFAULT_GUI_FONT 17
#define ANSI_VAR_FONT 12

#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10

// DrawText flags.
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_NOCLIP 0x00000100
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_END_ELLIPSIS 0x00008000

#define LF_FACESIZE 32
#define FW_NORMAL 400
#define FW_BOLD 700

struct LOGFONTW {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    WCHAR lfFaceName[LF_FACESIZE];
};
using LOGFONT = LOGFONTW;
using LPLOGFONTW = LOGFONTW*;

struct TEXTMETRICW {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    BYTE tmPitchAndFamily;  // TMPF_ bits and the family
    BYTE tmCharSet;
};
using TEXTMETRIC = TEXTMETRICW;

// Character sets, pitch and families, and the kinds of fonts that EnumFontFamiliesExW reports.
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define GREEK_CHARSET 161
#define TURKISH_CHARSET 162
#define BALTIC_CHARSET 186
#define RUSSIAN_CHARSET 204
#define EASTEUROPE_CHARSET 238
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_DECORATIVE 0x50
#define TMPF_FIXED_PITCH 0x01  // set for a font of variable pitch
#define TMPF_VECTOR 0x02
#define TMPF_TRUETYPE 0x04
#define RASTER_FONTTYPE 0x0001
#define DEVICE_FONTTYPE 0x0002
#define TRUETYPE_FONTTYPE 0x0004

HPEN CreatePen(int iStyle, int cWidth, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
HFONT CreateFontIndirectW(const LOGFONTW* lplf);
HGDIOBJ GetStockObject(int i);
// Stock objects are never deleted; an object selected into a device context is not either.
BOOL DeleteObject(HGDIOBJ ho);
int GetObjectW(HGDIOBJ h, int c, void* pv);  // LOGFONTW of a font

// A recording device context of no window (CreateCompatibleDC) and its end.
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h);
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF SetBkColor(HDC hdc, COLORREF color);
// The background colour of the context (white until set); 0xFFFFFFFF for no context.
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetDeviceCaps(HDC hdc, int index);
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT lppt);
BOOL LineTo(HDC hdc, int x, int y);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL Polygon(HDC hdc, const POINT* apt, int cpt);
// System colours: COLOR_MENU is light grey (240, 240, 240); any other index is white.
#define COLOR_MENU 4
DWORD GetSysColor(int nIndex);
int FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr);
int FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr);
BOOL DrawFocusRect(HDC hDC, const RECT* lprc);
BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR lpString, int c);
// The height of the text drawn (DT_CALCRECT: the rectangle is set to the text's extent instead).
int DrawTextW(HDC hdc, LPCWSTR lpchText, int cchText, LPRECT lprc, UINT format);
BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR lpString, int c, SIZE* psizl);
BOOL GetTextMetricsW(HDC hdc, TEXTMETRICW* lptm);

// The fonts of the machine, one regular style per face and character set (see
// win::gdi::installedFonts): each whose face equals the LOGFONT's face (letter case ignored; an
// empty face names every face) and whose character set is the LOGFONT's (DEFAULT_CHARSET: any)
// is handed to the procedure with its LOGFONT, its metrics and its kind, until the procedure
// answers 0. The result is the procedure's last answer; 1 when no font matched, 0 without a
// device context or procedure.
using FONTENUMPROCW = int (*)(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD fontType, LPARAM lParam);
int EnumFontFamiliesExW(HDC hdc, LPLOGFONTW lpLogfont, FONTENUMPROCW lpProc, LPARAM lParam, DWORD dwFlags);

// The screen: GetDC(nullptr) gives a context of it, measured like the others; its capabilities
// are those of win::gdi::setScreen.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC hdc);
BOOL AngleArc(HDC hdc, int x, int y, DWORD r, float startAngle, float sweepAngle);
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
BOOL SetWindowExtEx(HDC hdc, int x, int y, SIZE* lpsz);

// Enhanced metafiles. CreateEnhMetaFileW opens a device context that writes what is drawn into
// it (lines, arcs, texts, pens, fonts, background mode, window origin and extent) as EMF records
// to `file` (a Windows path) when CloseEnhMetaFile is called; `frame` is in hundredths of a
// millimetre, `description` is the application and picture name, each ended by a zero, with a
// second zero at the end. Bounds are the pixels drawn, widened by half the pen's width; a picture
// without drawing has the bounds (0, 0, -1, -1). Objects created for the context are written
// when first selected into it; stock objects are selected by their stock numbers.
struct HENHMETAFILE__ {
    int unused;
};
using HENHMETAFILE = HENHMETAFILE__*;
HDC CreateEnhMetaFileW(HDC reference, LPCWSTR file, const RECT* frame, LPCWSTR description);
HENHMETAFILE CloseEnhMetaFile(HDC hdc);
BOOL DeleteEnhMetaFile(HENHMETAFILE metafile);
#define CreateEnhMetaFile CreateEnhMetaFileW

#define CreateFontIndirect CreateFontIndirectW
#define GetObject GetObjectW
#define TextOut TextOutW
#define DrawText DrawTextW
#define GetTextExtentPoint32 GetTextExtentPoint32W
#define GetTextMetrics GetTextMetricsW
#define EnumFontFamiliesEx EnumFontFamiliesExW

namespace win::gdi {

// One recorded drawing call, with the state it was drawn with.
struct DrawOp {
    std::string kind;  // "fill", "frame", "rectangle", "line", "polygon", "text", "focus"
    RECT rect{};
    std::vector<POINT> points;
    std::wstring text;
    UINT flags = 0;
    COLORREF pen = 0, brush = 0, textColor = 0, bkColor = 0;
    bool penNull = false, brushNull = false;
    int bkMode = OPAQUE;
    std::wstring font;
    LONG fontHeight = 0;
};

// A recording device context for a window (its paint or owner draw); the window's last finished
// recording is kept until the next one ends.
HDC beginRecording(HWND window);
void endRecording(HDC hdc);
const std::vector<DrawOp>& operations(HDC hdc);
const std::vector<DrawOp>& lastRecording(HWND window);
// The screen's size in pixels and millimetres (GetDeviceCaps HORZRES, VERTRES, HORZSIZE,
// VERTSIZE); by default 1280 x 1024 pixels on 320 x 256 mm, 0.25 mm per pixel.
void setScreen(int widthPixels, int heightPixels, int widthMm, int heightMm);

// Live objects in the handle table (stock objects not counted), for leak checks.
int objectCount();

// The fixed text metrics: the cell height of a font (from its LOGFONT height at 96 dpi), the
// ascent 0.8 of it, and one advance table scaled to the height.
LONG fontCellHeight(const LOGFONTW& font);
LONG textWidth(const LOGFONTW& font, std::wstring_view text);
// The metrics of a font under that model (GetTextMetricsW of a context that has it selected).
TEXTMETRICW fontMetrics(const LOGFONTW& font);

// A font the machine has: its face, whether it is a raster font (else TrueType), its pitch and
// family and the character sets it comes in.
struct InstalledFont {
    const wchar_t* face;
    bool raster;
    BYTE pitchAndFamily;
    std::vector<BYTE> charsets;
};
// Arial, Courier New, Times New Roman and Tahoma (TrueType, in the ANSI, Central European,
// Cyrillic, Greek, Turkish and Baltic sets; Tahoma in ANSI only), Symbol (TrueType, the symbol
// set), and MS Sans Serif, Courier and System (raster, ANSI). Enumerated fonts are 16 pixels
// high (the cell) with the average width of the metrics.
const std::vector<InstalledFont>& installedFonts();

}  // namespace win::gdi

#include "wingdi_bitmap.h"
