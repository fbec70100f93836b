// The machine's fonts as EnumFontFamiliesExW hands them over: by face in any letter case, by
// character set or in all of them, raster fonts told apart, and the procedure's 0 ending the walk.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "wingdi.h"

namespace {

// Holds copies of what the procedure was shown, so the results can be read after the walk has
// ended.
struct Seen {
    std::wstring face;
    int charset;
    DWORD type;
    LONG height, descent;
};

// The lParam is the address of the caller's vector and must not be 0. Returning 1 asks for the
// next font.
int collect(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD type, LPARAM lParam) {
    auto* seen = reinterpret_cast<std::vector<Seen>*>(lParam);
    seen->push_back({font->lfFaceName, font->lfCharSet, type, metrics->tmHeight, metrics->tmDescent});
    return 1;
}

// Stores the font before stopping, so a walk with this procedure yields one entry, and its 0
// becomes the answer of the whole enumeration.
int firstOnly(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD type, LPARAM lParam) {
    collect(font, metrics, type, lParam);
    return 0;
}

std::vector<Seen> enumerate(const wchar_t* face, BYTE charset, FONTENUMPROCW proc = collect, int* answer = nullptr) {
    HDC dc = CreateCompatibleDC(nullptr);
    LOGFONTW wanted{};
    wanted.lfCharSet = charset;
    // The structure starts zeroed and at most LF_FACESIZE - 1 characters are copied, so the face
    // keeps its closing zero even when cut.
    std::wcsncpy(wanted.lfFaceName, face, LF_FACESIZE - 1);
    std::vector<Seen> seen;
    // The procedure runs during this call, so handing out the address of a local vector is enough.
    const int result = EnumFontFamiliesExW(dc, &wanted, proc, reinterpret_cast<LPARAM>(&seen), 0);
    if (answer != nullptr) *answer = result;
    DeleteDC(dc);
    return seen;
}

TEST(Fonts, EnumerationByFaceAndCharacterSet) {
    struct Case {
        const char* desc;
        const wchar_t* face;
        BYTE charset;
        std::size_t count;
        DWORD type;
        int answer;
    };
    const Case cases[] = {
        {"a TrueType face in every set", L"arial", DEFAULT_CHARSET, 6, TRUETYPE_FONTTYPE, 1},
        {"one set of it", L"Times New Roman", RUSSIAN_CHARSET, 1, TRUETYPE_FONTTYPE, 1},
        {"a set the face lacks", L"Tahoma", GREEK_CHARSET, 0, 0, 1},
        {"a raster face", L"MS Sans Serif", DEFAULT_CHARSET, 1, RASTER_FONTTYPE, 1},
        {"a face the machine lacks", L"romans", DEFAULT_CHARSET, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        // Starts at -1, which no procedure here returns, so an answer that was never set cannot
        // pass for a 0 or a 1.
        int answer = -1;
        const std::vector<Seen> seen = enumerate(c.face, c.charset, collect, &answer);
        EXPECT_EQ(seen.size(), c.count);
        EXPECT_EQ(answer, c.answer);
        // Rows that expect no fonts skip this loop, so their type of 0 is never compared. Their
        // answer is still 1: finding nothing is not the same as being stopped.
        for (const Seen& s : seen) {
            EXPECT_EQ(s.type, c.type);
            // The request leaves lfHeight at 0, so each font comes in the default size, a cell of
            // 16 with a descent of 3.
            EXPECT_EQ(s.height, 16);
            EXPECT_EQ(s.descent, 3);
        }
    }
    // Without a face every font comes; the procedure's 0 stops at the first.
    EXPECT_EQ(enumerate(L"", ANSI_CHARSET).size(), 7u);
    int answer = -1;
    // Arial alone would give six entries in DEFAULT_CHARSET, so a single one shows that the 0
    // ended the walk within the first face.
    const std::vector<Seen> first = enumerate(L"", DEFAULT_CHARSET, firstOnly, &answer);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].face, L"Arial");
    EXPECT_EQ(answer, 0);
    LOGFONTW wanted{};
    // Without a context the answer is 0 and the procedure must not run: collect would write
    // through the null lParam.
    EXPECT_EQ(EnumFontFamiliesExW(nullptr, &wanted, collect, 0, 0), 0);
}

TEST(Fonts, TheMetricsCarryTheCharacterSetAndTheKindOfFont) {
    HDC dc = CreateCompatibleDC(nullptr);
    struct Case {
        const wchar_t* face;
        BYTE charset;
        // TMPF_FIXED_PITCH means the reverse of its name: the bit is set for fonts of variable
        // pitch. So Arial carries it and the two Courier faces do not; Courier, a raster font,
        // also lacks the vector and TrueType bits.
        BYTE pitchAndFamily;
    } cases[] = {
        {L"Arial", EASTEUROPE_CHARSET, FF_SWISS | TMPF_FIXED_PITCH | TMPF_VECTOR | TMPF_TRUETYPE},
        {L"Courier New", ANSI_CHARSET, FF_MODERN | TMPF_VECTOR | TMPF_TRUETYPE},
        {L"Courier", ANSI_CHARSET, FF_MODERN},
    };
    for (const Case& c : cases) {
        LOGFONTW lf{};
        lf.lfHeight = -12;
        lf.lfCharSet = c.charset;
        std::wcsncpy(lf.lfFaceName, c.face, LF_FACESIZE - 1);
        HFONT font = CreateFontIndirectW(&lf);
        HGDIOBJ old = SelectObject(dc, font);
        TEXTMETRICW tm{};
        ASSERT_TRUE(GetTextMetricsW(dc, &tm));
        EXPECT_EQ(tm.tmCharSet, c.charset);
        EXPECT_EQ(tm.tmPitchAndFamily, c.pitchAndFamily);
        // Each round restores the old font first, so the one made in this round is free to be
        // deleted.
        SelectObject(dc, old);
        DeleteObject(font);
    }
    DeleteDC(dc);
}

}  // namespace
