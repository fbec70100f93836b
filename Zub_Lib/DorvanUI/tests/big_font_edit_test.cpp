// The edit that paints its own text in a large font.
#include <string>

#include "CBigFontEdit.h"
#include "dorvanui_fixture.h"
#include "gdi_objects.h"

namespace dorvanuitest {
namespace {

// Gives each test a parent window and a child edit of its own. A test sets the members of the edit
// directly and then looks at what one paint draws.
class BigFontEdit : public DorvanUITest {
protected:
    void SetUp() override {
        DorvanUITest::SetUp();
        ASSERT_TRUE(parent_.Create(L"Static", L"dialog", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 300}, nullptr, 0));
        ASSERT_TRUE(edit_.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 200, 60}, &parent_, 1001));
    }
    void TearDown() override {
        // The child goes before its parent, and the base fixture is closed last because it was set
        // up first.
        edit_.DestroyWindow();
        parent_.DestroyWindow();
        DorvanUITest::TearDown();
    }
    // Sends WM_PAINT itself and reads the drawing recorded for the window. Only the text
    // operations are kept, in the order drawn, so fills and other steps cannot disturb the counts
    // in the tests.
    std::vector<win::gdi::DrawOp> paintedTexts() {
        edit_.SendMessage(WM_PAINT, 0, 0);
        std::vector<win::gdi::DrawOp> texts;
        for (const auto& op : win::gdi::lastRecording(edit_.GetSafeHwnd()))
            if (op.kind == "text") texts.push_back(op);
        return texts;
    }

    CWnd parent_;
    CBigFontEdit edit_;
};

// The strips touch without a gap: the first runs from 2 to 19, the second from 19 to 36.
TEST_F(BigFontEdit, TwoLinesDrawInStripsOf17PixelsAt96Dpi) {
    edit_.m_text = L"A\nB";
    const auto texts = paintedTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, L"A");
    EXPECT_EQ(texts[1].text, L"B");
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(texts[i].rect.left, 2);
        EXPECT_EQ(texts[i].rect.top, 2 + 17 * i);
        EXPECT_EQ(texts[i].rect.bottom, 2 + 17 * (i + 1));
        EXPECT_EQ(texts[i].textColor, 0xFFFFFFu);
        EXPECT_EQ(texts[i].bkMode, TRANSPARENT);
    }
    // A negative lfHeight asks for the height of the characters, not of the cell.
    EXPECT_EQ(edit_.m_font.lfHeight, -13);
}

// With a line feed in front there is no division into strips: one operation carries the whole
// text, line feeds included. With m_singleLine set, the rectangle starts at 0 instead of the 2
// used for strips.
TEST_F(BigFontEdit, LeadingLineFeedDrawsTheWholeTextOnceAndOneLineIsCentred) {
    edit_.m_text = L"\nA\nB";
    auto texts = paintedTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, L"\nA\nB");
    edit_.m_singleLine = 1;
    edit_.m_text = L"Titel";
    texts = paintedTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].flags, static_cast<UINT>(DT_CENTER | DT_VCENTER));
    EXPECT_EQ(texts[0].rect.left, 0);
}

// Tests both ends of the accepted range, -9 to 0: the neighbours -10 and 1 must already fail.
TEST_F(BigFontEdit, FitTestIsExact) {
    struct Case {
        int difference;
        bool fits;
    };
    for (const Case c : {Case{-9, true}, Case{-10, false}, Case{0, true}, Case{1, false}, Case{-5, true}})
        EXPECT_EQ(fitsWidth(c.difference), c.fits) << c.difference;
}

// Checks that the fitting ends and still returns a text when no width can succeed, and that it
// leaves a fitting line alone.
TEST_F(BigFontEdit, FittingEndsWhenNothingFits) {
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    LOGFONTW font = edit_.m_font;
    CFont selected;
    selected.CreateFontIndirect(&font);
    dc.SelectObject(&selected);
    // Counted after the test's own font and device context exist, so a difference later can only
    // come from objects that fitLine made and did not release.
    const int before = win::gdi::objectCount();
    // No width can fit a line into a strip of 0 pixels: the fitting gives up.
    const std::wstring drawn = CBigFontEdit::fitLine(dc, L"Raum 1", 0, font);
    EXPECT_FALSE(drawn.empty());
    // The changed width shows that the fitting did try other fonts before it gave up.
    EXPECT_NE(font.lfWidth, 0);
    EXPECT_EQ(win::gdi::objectCount(), before);
    // A line that fits already is left as it is, in its font.
    LOGFONTW untouched = edit_.m_font;
    // The strip is made from the measured width plus 5 pixels, so the case holds whatever the font
    // measures.
    const int width = win::gdi::textWidth(untouched, L"Raum 1");
    EXPECT_EQ(CBigFontEdit::fitLine(dc, L"Raum 1", width + 5, untouched), L"Raum 1");
    EXPECT_EQ(untouched.lfWidth, 0);
    dc.DeleteDC();
}

}  // namespace
}  // namespace dorvanuitest
