// Bitmaps and palettes: a table of their own beside the pens, brushes and fonts, with what each
// device context has selected of them.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "gdi_detail.h"
#include "wingdi.h"

namespace {

// Keeps bitmaps and palettes as plain data in one handle table and notes, per device context,
// which of them is selected. The creation calls add entries, lookups go by handle and kind, and
// DeleteObject passes on handles its own table does not hold. Nothing is painted: selecting a
// palette or stretching a bitmap adds an operation to the context's recording, so the context must
// exist first. The selections sit in a map beside the contexts and are not dropped with them, so
// bitmap deletion asks isDc whether a selecting context still lives.
struct Bitmap {
    LONG width = 0, height = 0;
    WORD bitCount = 0;
    LONG stride = 0;
    std::vector<BYTE> bits;
};
using Palette = std::vector<PALETTEENTRY>;
using Image = std::variant<Bitmap, Palette>;

struct Selection {
    HGDIOBJ bitmap = nullptr;
    HPALETTE palette = nullptr;
};

struct Images {
    std::map<HGDIOBJ, Image> objects;
    std::map<HDC, Selection> selected;
    std::uintptr_t next = 0x50000;
};

Images& images() {
    static Images i;
    return i;
}

// Answers null for an unknown handle and for one of the other kind, so a palette handle passed as
// a bitmap is refused like a missing one. The pointer stays good until that entry is erased, since
// map nodes do not move.
template <class T>
const T* find(HGDIOBJ h) {
    auto it = images().objects.find(h);
    return it == images().objects.end() ? nullptr : std::get_if<T>(&it->second);
}

HGDIOBJ add(Image image) {
    auto h = reinterpret_cast<HGDIOBJ>(images().next++);
    images().objects.emplace(h, std::move(image));
    return h;
}

bool isBitCount(WORD bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32; }

}  // namespace

namespace win::gdi::detail {

bool isImageObject(HGDIOBJ h) { return images().objects.count(h) != 0; }

// The first bitmap selected into a context answers null, because a context starts with none. A
// palette handle is refused here; palettes go through SelectPalette.
HGDIOBJ selectImageObject(HDC hdc, HGDIOBJ h) {
    if (!isDc(hdc) || !find<Bitmap>(h)) return nullptr;
    return std::exchange(images().selected[hdc].bitmap, h);
}

BOOL deleteImageObject(HGDIOBJ h) {
    auto it = images().objects.find(h);
    if (it == images().objects.end()) return FALSE;
    // A bitmap selected into a context stays, as on the platform.
    for (const auto& [dc, selection] : images().selected)
        if (selection.bitmap == h && isDc(dc)) return FALSE;
    images().objects.erase(it);
    // A selected palette does not block its deletion, unlike a bitmap. Its selections are cleared
    // instead, and RealizePalette then answers 0 for those contexts.
    for (auto& [dc, selection] : images().selected)
        if (selection.palette == h) selection.palette = nullptr;
    return TRUE;
}

// Without a buffer the result is the size to provide; a buffer too small is left untouched and
// gives 0. Palettes also give 0, and bmBits is null because the pixels are read through
// GetBitmapBits.
int describeImageObject(HGDIOBJ h, int size, void* out) {
    const Bitmap* b = find<Bitmap>(h);
    if (!b) return 0;
    if (!out) return sizeof(BITMAP);
    if (size < static_cast<int>(sizeof(BITMAP))) return 0;
    BITMAP info{0, b->width, b->height, b->stride, 1, b->bitCount, nullptr};
    std::memcpy(out, &info, sizeof info);
    return sizeof(BITMAP);
}

int imageObjectCount() { return static_cast<int>(images().objects.size()); }

}  // namespace win::gdi::detail

HPALETTE CreatePalette(const LOGPALETTE* plpal) {
    if (!plpal || plpal->palVersion != 0x300 || plpal->palNumEntries == 0 || plpal->palNumEntries > 256) return nullptr;
    // The entries are copied, so the caller may free its LOGPALETTE afterwards.
    Palette entries(plpal->palPalEntry, plpal->palPalEntry + plpal->palNumEntries);
    return static_cast<HPALETTE>(add(std::move(entries)));
}

HPALETTE SelectPalette(HDC hdc, HPALETTE hPal, BOOL) {
    const Palette* palette = find<Palette>(hPal);
    if (!win::gdi::detail::isDc(hdc) || !palette) return nullptr;
    auto o = win::gdi::detail::newOperation(hdc, "palette");
    o.flags = static_cast<UINT>(palette->size());
    win::gdi::detail::record(hdc, std::move(o));
    return std::exchange(images().selected[hdc].palette, hPal);
}

UINT RealizePalette(HDC hdc) {
    if (!win::gdi::detail::isDc(hdc)) return GDI_ERROR;
    const Palette* palette = find<Palette>(images().selected[hdc].palette);
    return palette ? static_cast<UINT>(palette->size()) : 0;
}

UINT GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT nEntries, PALETTEENTRY* pPalEntries) {
    const Palette* palette = find<Palette>(hpal);
    if (!palette) return 0;
    if (!pPalEntries) return static_cast<UINT>(palette->size());
    // This check must come before the subtraction below, which is unsigned and would wrap. With
    // 256 entries, a start of 250 and 10 wanted, 6 are copied.
    if (iStart >= palette->size()) return 0;
    const UINT n = std::min<UINT>(nEntries, static_cast<UINT>(palette->size()) - iStart);
    std::copy_n(palette->begin() + iStart, n, pPalEntries);
    return n;
}

HBITMAP CreateDIBitmap(HDC, const BITMAPINFOHEADER* pbmih, DWORD flInit, const void* pjBits, const BITMAPINFO*, UINT) {
    if (!pbmih || pbmih->biWidth <= 0 || pbmih->biHeight == 0 || !isBitCount(pbmih->biBitCount)) return nullptr;
    Bitmap b;
    b.width = pbmih->biWidth;
    // A negative height, which marks rows stored from the top, is kept as its amount; the row
    // order itself is not remembered.
    b.height = pbmih->biHeight < 0 ? -pbmih->biHeight : pbmih->biHeight;
    b.bitCount = pbmih->biBitCount;
    // Rows are rounded up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32
    // = 4 units, so 16 bytes.
    b.stride = ((b.width * b.bitCount + 31) / 32) * 4;
    b.bits.assign(static_cast<std::size_t>(b.stride) * static_cast<std::size_t>(b.height), 0);
    // The source must hold stride times height bytes, row padding included. Without CBM_INIT the
    // pixels stay zero.
    if ((flInit & CBM_INIT) && pjBits) std::memcpy(b.bits.data(), pjBits, b.bits.size());
    return static_cast<HBITMAP>(add(std::move(b)));
}

LONG GetBitmapBits(HBITMAP hbit, LONG cb, void* lpvBits) {
    const Bitmap* b = find<Bitmap>(hbit);
    // A negative count has to be turned away before the cast to size_t, where it would become
    // huge.
    if (!b || !lpvBits || cb <= 0) return 0;
    const auto n = std::min<std::size_t>(static_cast<std::size_t>(cb), b->bits.size());
    std::memcpy(lpvBits, b->bits.data(), n);
    return static_cast<LONG>(n);
}

BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc, int wSrc,
                int hSrc, DWORD rop) {
    if (!win::gdi::detail::isDc(hdcDest) || !win::gdi::detail::isDc(hdcSrc)) return FALSE;
    auto o = win::gdi::detail::newOperation(hdcDest, "stretch");
    o.rect = {xDest, yDest, xDest + wDest, yDest + hDest};
    o.points = {{xSrc, ySrc}, {wSrc, hSrc}};
    o.flags = rop;
    // The size recorded is that of the bitmap in the source context, not in the target.
    if (const Bitmap* b = find<Bitmap>(images().selected[hdcSrc].bitmap))
        o.text = std::to_wstring(b->width) + L"x" + std::to_wstring(b->height);
    win::gdi::detail::record(hdcDest, std::move(o));
    return TRUE;
}
