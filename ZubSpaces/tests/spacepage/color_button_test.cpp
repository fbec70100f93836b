// The colour button paints its client rectangle in the frame colour and the rectangle 2 pixels
// inside in the fill colour, into the device context of the owner-draw call.
#include "MyColorButton.h"
#include "acedcolor.h"
#include "gdi_objects.h"
#include "rxmfcapi.h"
#include "space_page_fixture.h"
#include "wingdi.h"

namespace {


TEST(CMyColorButton, PaintsFrameAndSwatch) {
    const COLORREF background = RGB(10, 20, 30);
    struct Case {
        const char* desc;
        int index;
        COLORREF frame, fill;
    };
    const Case cases[] = {
        {"colour 1: red in a black frame", 1, RGB(0, 0, 0), RGB(255, 0, 0)},
        {"by block: all background", 0, background, background},
        {"by layer: all background", 256, background, background},
        {"no colour of an area group goes to the palette", -1, RGB(0, 0, 0), acedGetRGB(-1)},
        {"a fresh button shows no colour", CMyColorButton().m_iFarbIndex, background, background},
    };
    CWnd* frame = CWnd::FromHandle(adsw_acadMainWnd());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        CMyColorButton button;
        ASSERT_TRUE(button.Create(L"", WS_CHILD | BS_OWNERDRAW, CRect(0, 0, 30, 20), frame, 1061));
        button.m_iFarbIndex = c.index;
        const HDC hdc = CreateCompatibleDC(nullptr);
        SetBkColor(hdc, background);
        DRAWITEMSTRUCT dis{};
        dis.hDC = hdc;
        dis.itemState = ODS_SELECTED | ODS_FOCUS;  // the state does not change the drawing
        button.DrawItem(&dis);
        const auto& ops = win::gdi::operations(hdc);
        ASSERT_EQ(ops.size(), 2u);
        EXPECT_EQ(ops[0].brush, c.frame);
        EXPECT_EQ(ops[0].rect.left, 0);
        EXPECT_EQ(ops[0].rect.right, 30);
        EXPECT_EQ(ops[1].brush, c.fill);
        EXPECT_EQ(ops[1].rect.left, 2);
        EXPECT_EQ(ops[1].rect.top, 2);
        EXPECT_EQ(ops[1].rect.right, 28);
        EXPECT_EQ(ops[1].rect.bottom, 18);
        DeleteDC(hdc);
        button.DestroyWindow();
    }
}

}  // namespace
