// The recording device context, the handle table and the fixed text metrics.
#include <gtest/gtest.h>

#include <cwchar>

#include "wingdi.h"

namespace {

LOGFONTW font(LONG height) {
    LOGFONTW f{};
    f.lfHeight = height;
    std::wcscpy(f.lfFaceName, L"Arial");
    return f;
}

TEST(Gdi, FixedMetricsFromTheFontHeight) {
    struct Case {
        LONG lfHeight;
        // Ascent and descent add up to the cell. The width is 189 hundredths of the cell, rounded
        // to the nearest pixel: 18.9 gives 19 for a cell of 10, 37.8 gives 38 for 20, and 30.24
        // gives 30 for 16.
        LONG cell, ascent, descent, widthOfWall;
    } cases[] = {
        {-8, 10, 8, 2, 19},     // character height 8 px: cell 10
        {20, 20, 16, 4, 38},   // cell height given
        {0, 16, 13, 3, 30},    // default
    };
    for (const auto& c : cases) {
        HDC dc = CreateCompatibleDC(nullptr);
        LOGFONTW lf = font(c.lfHeight);
        HFONT f = CreateFontIndirectW(&lf);
        HGDIOBJ old = SelectObject(dc, f);
        TEXTMETRICW tm;
        ASSERT_TRUE(GetTextMetricsW(dc, &tm));
        EXPECT_EQ(tm.tmHeight, c.cell) << c.lfHeight;
        EXPECT_EQ(tm.tmAscent, c.ascent) << c.lfHeight;
        EXPECT_EQ(tm.tmDescent, c.descent) << c.lfHeight;
        SIZE size;
        ASSERT_TRUE(GetTextExtentPoint32W(dc, L"Wall", 4, &size));
        // W 83 + a 50 + l 28 + l 28 = 189 hundredths of the cell height.
        EXPECT_EQ(size.cx, c.widthOfWall) << c.lfHeight;
        EXPECT_EQ(size.cy, c.cell);
        // Deleting is refused while the font is selected and leaves it usable; the same call
        // succeeds once the old font is back.
        EXPECT_FALSE(DeleteObject(f)) << "selected objects stay";
        SelectObject(dc, old);
        EXPECT_TRUE(DeleteObject(f));
        DeleteDC(dc);
    }
    EXPECT_EQ(GetDeviceCaps(nullptr, LOGPIXELSY), 96);
}

TEST(Gdi, RecordingKeepsEachCallWithItsState) {
    // Compared at the end: the brush is deleted and the stock pen was not created here, so the
    // count must return to this value.
    const int before = win::gdi::objectCount();
    // A made-up handle that serves here as the key under which the recording is found again.
    HWND window = reinterpret_cast<HWND>(0x99);
    HDC dc = win::gdi::beginRecording(window);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HPEN white = static_cast<HPEN>(GetStockObject(WHITE_PEN));
    RECT r{0, 0, 40, 20};
    FillRect(dc, &r, red);
    HGDIOBJ oldPen = SelectObject(dc, white);
    POINT ring[] = {{0, 0}, {10, 0}, {10, 10}};
    Polygon(dc, ring, 3);
    // Set after the polygon, so mode and colour are checked on the text operation only.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 255));
    RECT label{2, 2, 38, 18};
    // A length of -1 means the text runs to its closing zero.
    DrawTextW(dc, L"Office", -1, &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, oldPen);
    win::gdi::endRecording(dc);
    // The brush goes before the operations are read, so they must hold its colour and not its
    // handle.
    DeleteObject(red);

    const auto& ops = win::gdi::lastRecording(window);
    // Only the three drawing calls count; selecting objects and setting mode or colour add no
    // operation of their own.
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(ops[0].kind, "fill");
    EXPECT_EQ(ops[0].brush, RGB(255, 0, 0));
    EXPECT_EQ(ops[1].kind, "polygon");
    EXPECT_EQ(ops[1].pen, RGB(255, 255, 255));
    EXPECT_EQ(ops[1].points.size(), 3u);
    EXPECT_EQ(ops[2].kind, "text");
    EXPECT_EQ(ops[2].text, L"Office");
    EXPECT_EQ(ops[2].flags, static_cast<UINT>(DT_CENTER | DT_VCENTER | DT_SINGLELINE));
    EXPECT_EQ(ops[2].bkMode, TRANSPARENT);
    EXPECT_EQ(ops[2].textColor, RGB(0, 0, 255));
    EXPECT_EQ(ops[2].rect.right, 38);
    EXPECT_EQ(win::gdi::objectCount(), before);
}

}  // namespace
