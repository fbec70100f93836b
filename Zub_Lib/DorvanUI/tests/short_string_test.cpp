// Texts cut to a column's width.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "ZubShortString.h"
#include "gdi_objects.h"

namespace dorvanuitest {
namespace {

// Checks that MakeShortString hands back a fitting text as the same pointer and cuts a wider one,
// ending it in three dots. The fixture selects a font into a memory device context and keeps its
// LOGFONTW, so that width measures with the same font. The columns of the cutting tests are mostly
// built from these measurements, not from fixed pixel numbers.
class ShortString : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dc_.CreateCompatibleDC(nullptr));
        LOGFONTW lf{};
        // A negative height asks for the character height; a positive one would mean the cell
        // height.
        lf.lfHeight = -13;
        std::wcscpy(lf.lfFaceName, L"MS Sans Serif");
        ASSERT_TRUE(font_.CreateFontIndirect(&lf));
        dc_.SelectObject(&font_);
        lf_ = lf;
    }
    // font_ is declared after dc_ and is destroyed first, so the context goes here, before the
    // font selected into it.
    void TearDown() override { dc_.DeleteDC(); }
    int width(const std::wstring& text) const { return win::gdi::textWidth(lf_, text); }

    CDC dc_;
    CFont font_;
    LOGFONTW lf_{};
};

TEST_F(ShortString, NullEmptyAndFittingTextsComeBackAsTheyAre) {
    EXPECT_EQ(MakeShortString(&dc_, nullptr, 100, 0), nullptr);
    const wchar_t* empty = L"";
    // The offset of 5 already exceeds the column of 0, yet an empty text is not cut.
    EXPECT_EQ(MakeShortString(&dc_, empty, 0, 5), empty);
    const wchar_t* text = L"Raumstempel";
    // Width plus offset exactly the column: the same pointer.
    EXPECT_EQ(MakeShortString(&dc_, text, width(text) + 4, 4), text);
}

TEST_F(ShortString, TooWideTextsAreCutToTheLongestFittingLengthWithDots) {
    const std::wstring text = L"Raumstempel";
    const int dots = width(L"...");
    struct Case {
        const char* desc;
        int column;
        int offset;
    };
    // The first column is one pixel too narrow: width + 4 is needed and width + 3 is given. The
    // other two leave the same room for characters, half the text's width, once dots and offset
    // are taken off.
    const Case cases[] = {
        {"one pixel short", width(text) + 3, 4},
        {"half the width", width(text) / 2 + dots, 0},
        {"with an offset", width(text) / 2 + dots + 10, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        const wchar_t* result = MakeShortString(&dc_, text.c_str(), c.column, c.offset);
        ASSERT_NE(result, text.c_str());
        const std::wstring got = result;
        ASSERT_GE(got.size(), 4u);
        ASSERT_EQ(got.substr(got.size() - 3), L"...");
        const std::wstring kept = got.substr(0, got.size() - 3);
        EXPECT_EQ(text.compare(0, kept.size(), kept), 0);
        EXPECT_LE(width(kept) + c.offset + dots, c.column);
        // One more character would overrun the column, so the cut is the longest possible. With a
        // single character dropped, one more would give the whole text, which needs no dots.
        if (kept.size() + 1 < text.size()) {
            EXPECT_GT(width(text.substr(0, kept.size() + 1)) + c.offset + dots, c.column);
        }
    }
}

TEST_F(ShortString, NarrowColumnKeepsTheFirstCharacter) {
    EXPECT_EQ(std::wstring(MakeShortString(&dc_, L"Wand", 1, 0)), L"W...");
    EXPECT_EQ(std::wstring(MakeShortString(&dc_, L"Wand", 0, 50)), L"W...");
}

TEST_F(ShortString, TextLongerThanTheBufferStaysWithinIt) {
    const std::wstring text(2000, L'x');
    // One pixel short of 2000 characters, so the buffer sets the limit here and not the column.
    const std::wstring narrow = MakeShortString(&dc_, text.c_str(), width(text) - 1, 0);
    // The 1 counts the terminating null: text, dots and null fill the buffer exactly.
    EXPECT_EQ(static_cast<int>(narrow.size()) + 1, kShortStringBuffer);
    EXPECT_EQ(narrow.substr(narrow.size() - 3), L"...");
    EXPECT_EQ(narrow.find_first_not_of(L'x'), narrow.size() - 3);
}

}  // namespace
}  // namespace dorvanuitest
