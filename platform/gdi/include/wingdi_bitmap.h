// Bitmaps and palettes, headless: a device-dependent bitmap keeps its size, bit count and pixel
// bytes; a palette keeps its entries. Selecting a palette into a recording device context records
// a "palette" operation (flags: the number of entries); StretchBlt records a "stretch" operation
// (rect: the target; points: the source origin, then the source width and height; flags: the
// raster operation; text: the width and height of the bitmap selected into the source context,
// as "<width>x<height>", empty without one).
#pragma once

#include "wintypes.h"

struct HPALETTE__ {
    int unused;
};
using HPALETTE = HPALETTE__*;

#define BI_RGB 0L
#define CBM_INIT 0x04L
#define DIB_RGB_COLORS 0
#define SRCCOPY 0x00CC0020u

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
using LPBITMAPINFOHEADER = BITMAPINFOHEADER*;

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};
using LPBITMAPINFO = BITMAPINFO*;

struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};

struct LOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1];  // palNumEntries entries follow in the same block
};
using LPLOGPALETTE = LOGPALETTE*;

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    void* bmBits;
};

// A palette of the entries (1 to 256); null for none or a version other than 0x300.
HPALETTE CreatePalette(const LOGPALETTE* plpal);
// Selects the palette into the context; the palette selected before, or null.
HPALETTE SelectPalette(HDC hdc, HPALETTE hPal, BOOL bForceBkgd);
// The number of entries of the selected palette (GDI_ERROR without a context).
UINT RealizePalette(HDC hdc);
// Copies up to nEntries entries from iStart; the number copied. Null entries: the palette's size.
UINT GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT nEntries, PALETTEENTRY* pPalEntries);

// A bitmap of the header's size; with CBM_INIT its pixels are copied from `pjBits`, rows of the
// header's bit count padded to 4 bytes, as many rows as the height's amount. Null for a missing
// header, a width or height of 0, or a bit count other than 1, 4, 8, 16, 24 or 32.
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* pbmih, DWORD flInit, const void* pjBits,
                       const BITMAPINFO* pbmi, UINT iUsage);
// Copies up to cb bytes of the pixels; the number copied.
LONG GetBitmapBits(HBITMAP hbit, LONG cb, void* lpvBits);
BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc, int wSrc,
                int hSrc, DWORD rop);

#define GDI_ERROR 0xFFFFFFFFu
