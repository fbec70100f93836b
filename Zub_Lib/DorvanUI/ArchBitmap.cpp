/*
 * Turns a named bitmap resource into a device bitmap and stretches it over a window. DrawBitmap
 * asks LoadResourceBitmap for the bitmap and palette, which checks the resource's stated sizes
 * against its real length before reading the colour table or pixels. Between drawings the object
 * keeps only the resource name, so a changed name or resource module takes effect at the next
 * drawing.
 */
#include "ArchBitmap.h"

#include <optional>
#include <vector>

#include "afxres_chain.h"
#include "gdi_objects.h"
#include "winresource.h"

namespace {

// The colours of the bitmap's table: 2^bits up to 8 bits, else none; a colours-used count
// replaces that.
DWORD ColourCount(const BITMAPINFOHEADER& header) {
    // 4 bits give 16 colours, 8 bits give 256, 24 bits give none.
    DWORD colours = header.biBitCount < 9 ? (1u << header.biBitCount) : 0u;
    if (header.biClrUsed != 0) colours = header.biClrUsed;
    return colours;
}

// The bytes of the pixels of an uncompressed bitmap: rows padded to four bytes.
std::size_t PixelBytes(const BITMAPINFOHEADER& header) {
    const std::size_t width = header.biWidth > 0 ? static_cast<std::size_t>(header.biWidth) : 0;
    // A negative height marks a bitmap stored from the top down. It is widened before the sign
    // change, as the smallest 32-bit value has no positive counterpart.
    const std::size_t height = static_cast<std::size_t>(header.biHeight < 0 ? -static_cast<long long>(header.biHeight)
                                                                              : header.biHeight);
    // Ten pixels of 24 bits are 240 bits: (240 + 31) / 32 = 8 groups of four bytes, so 32 bytes a
    // row.
    return ((width * header.biBitCount + 31) / 32) * 4 * height;
}

// Reads the table without a length check, so the caller must have made sure that it lies inside
// the resource. The palette belongs to the caller.
HPALETTE MakePalette(const BITMAPINFOHEADER& header, DWORD colours) {
    if (colours == 0 || colours > 256) return nullptr;
    // Skips the size the header states, not the size of the struct, so longer header versions work
    // too.
    const auto* table = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(&header) + header.biSize);
    std::vector<BYTE> block(sizeof(LOGPALETTE) + colours * sizeof(PALETTEENTRY));
    auto* logical = reinterpret_cast<LOGPALETTE*>(block.data());
    logical->palVersion = 0x300;
    logical->palNumEntries = static_cast<WORD>(colours);
    for (DWORD i = 0; i < colours; ++i)
        logical->palPalEntry[i] = PALETTEENTRY{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
    return CreatePalette(logical);
}

}  // namespace

ArchBitmap::ArchBitmap() = default;

ArchBitmap::~ArchBitmap() = default;

void ArchBitmap::InitResName(LPCWSTR name) {
    if (name != nullptr && *name != L'\0') m_resName = name;
}

HBITMAP ArchBitmap::LoadResourceBitmap(HINSTANCE instance, HPALETTE* palette) const {
    // Cleared first, so that each early return leaves the caller without a palette to delete.
    if (palette != nullptr) *palette = nullptr;
    if (m_resName.IsEmpty()) return nullptr;
    HRSRC resource = FindResourceW(instance, m_resName, RT_BITMAP);
    if (resource == nullptr) return nullptr;
    const DWORD size = SizeofResource(instance, resource);
    const auto* header = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(instance, resource)));
    if (header == nullptr || size < sizeof(BITMAPINFOHEADER) || header->biSize < sizeof(BITMAPINFOHEADER) ||
        header->biBitCount == 0 || header->biBitCount > 32)
        return nullptr;
    const DWORD colours = ColourCount(*header);
    // The pixels follow the header and a table of four bytes per colour; a resource too short
    // for them is not read past its end.
    const std::size_t pixelOffset = header->biSize + static_cast<std::size_t>(colours) * sizeof(RGBQUAD);
    // For 100 by 50 pixels of 8 bits, 40 header bytes, 1024 table bytes and 5000 pixel bytes need
    // at least 6064.
    if (colours > 256 || pixelOffset + PixelBytes(*header) > size) return nullptr;

    HPALETTE made = MakePalette(*header, colours);
    HDC screen = GetDC(nullptr);
    HPALETTE previous = nullptr;
    if (made != nullptr) {
        // The palette must be in the screen context before CreateDIBitmap, which converts the
        // colours through that context.
        previous = SelectPalette(screen, made, FALSE);
        RealizePalette(screen);
    }
    HBITMAP bitmap = CreateDIBitmap(screen, header, CBM_INIT, reinterpret_cast<const BYTE*>(header) + pixelOffset,
                                    reinterpret_cast<const BITMAPINFO*>(header), DIB_RGB_COLORS);
    // Takes the new palette out of the context again, so it can be deleted or handed over.
    if (previous != nullptr) SelectPalette(screen, previous, FALSE);
    ReleaseDC(nullptr, screen);
    if (bitmap == nullptr) {
        if (made != nullptr) DeleteObject(made);
        return nullptr;
    }
    if (palette != nullptr) {
        *palette = made;
    } else if (made != nullptr) {
        DeleteObject(made);
    }
    return bitmap;
}

void ArchBitmap::DrawBitmap(CWnd* window, CDC* dc) const {
    if (window == nullptr || window->GetSafeHwnd() == nullptr) return;
    HPALETTE palette = nullptr;
    HBITMAP bitmap = LoadResourceBitmap(AfxGetResourceHandle(), &palette);
    CRect client;
    window->GetClientRect(&client);
    if (bitmap != nullptr) {
        // Filled only when no context was passed; it then lives to the end of this block and ends
        // the painting there.
        std::optional<CPaintDC> paint;
        CDC* target = dc;
        if (target == nullptr) target = &paint.emplace(window);
        CDC memory;
        memory.CreateCompatibleDC(target);
        SelectObject(memory, bitmap);
        if (palette != nullptr) {
            SelectPalette(memory, palette, FALSE);
            RealizePalette(memory);
            SelectPalette(*target, palette, FALSE);
            RealizePalette(*target);
        }
        BITMAP info{};
        GetObjectW(bitmap, sizeof(info), &info);
        StretchBlt(*target, 0, 0, client.Width(), client.Height(), memory, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
        // A bitmap cannot be deleted while it is selected into a context, so the memory context
        // goes first.
        memory.DeleteDC();
        DeleteObject(bitmap);
    }
    if (palette != nullptr) DeleteObject(palette);
}
