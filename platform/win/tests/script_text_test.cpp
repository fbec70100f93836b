/*
 * Tests the way from the bytes of a script file to text and on to queue items. Valid input in
 * UTF-8 or UTF-16 must decode to the same text with or without a UTF-8 mark, and malformed input
 * must be refused with a reason. The last test sends mutated bytes through the decoder and, where
 * they decode, through the input queue.
 */
#include <gtest/gtest.h>

#include <string>

#include "arch_fuzz.h"
#include "win/script_text.h"
#include "win/ui_driver.h"

namespace {

// Encodes the text with its byte order mark in front. Code units are split as they are, without a
// check for surrogate pairs, so a test can append a broken half.
std::string utf16(const std::u16string& text, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t c : text) {
        const char high = char(c >> 8), low = char(c & 0xFF);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    }
    return out;
}

TEST(ScriptText, ReadsUtf8AndUtf16WithTheirMarks) {
    const std::wstring expected = L"LINE\n0,0\n\"Räume 😀\"\n";
    const std::u16string text = u"LINE\n0,0\n\"Räume 😀\"\n";
    const std::string utf8 = "LINE\n0,0\n\"R\xC3\xA4ume \xF0\x9F\x98\x80\"\n";
    // The four inputs are plain UTF-8, marked UTF-8, and UTF-16 in both byte orders. The emoji
    // takes four bytes in UTF-8 and a surrogate pair in UTF-16.
    for (const std::string& bytes : {utf8, "\xEF\xBB\xBF" + utf8, utf16(text, false), utf16(text, true)}) {
        std::string error;
        auto decoded = win::decodeScriptText(bytes, error);
        ASSERT_TRUE(decoded) << error;
        EXPECT_EQ(*decoded, expected);
    }
}

TEST(ScriptText, RefusesWhatIsNoTextOfItsEncodingNamingTheLine) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // The lone surrogate is given with an explicit length of 2 because its first byte is zero and
    // would end a C string.
    const Case cases[] = {
        {"Latin-1 byte", "LINE\n\"R\xE4ume\"\n", "line 2: not UTF-8"},
        {"cut sequence at the end", "LINE\n\xC3", "line 2: not UTF-8"},
        {"overlong slash", "\xC0\xAF\n", "line 1: not UTF-8"},
        {"encoded surrogate", "A\nB\n\xED\xA0\x80", "line 3: not UTF-8"},
        {"lone UTF-16 surrogate", utf16(u"A\nB", false) + std::string("\x00\xD8", 2), "line 2: a UTF-16 surrogate"},
        {"half a UTF-16 character", utf16(u"AB", false) + "C", "half a character"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(win::decodeScriptText(c.bytes, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

// Mutants of a script through the decoder and the script reader: read or refused, never more.
TEST(ScriptText, SurvivesMutatedScripts) {
    const std::string sample = "; rooms\nAECSTARTUP\n-LAYER\nS\n\"A-Räume\"\n\n@answer Yes\n@xl-new \"C:\\\\T.xltx\"\nLINE 0,0 @1,0 <Esc>\n";
    const int mutants = arch::testing::fuzzMutants(300);
    for (int i = 0; i < mutants; ++i) {
        // Every third mutant starts from UTF-8 text behind a UTF-16 mark, which sends it down the
        // UTF-16 path.
        const std::string bytes = arch::testing::mutate(i % 3 == 0 ? "\xFF\xFE" + sample : sample, i, {"\"", "@", "\xFF\xFE"});
        std::string error;
        auto text = win::decodeScriptText(bytes, error);
        if (!text) {
            EXPECT_EQ(error.empty(), false) << "mutant " << i;
            continue;
        }
        win::ui::InputQueue queue;
        queue.loadScript(*text);
        // Draining the queue checks that take comes to an end on whatever the script turned into.
        while (queue.take()) {
        }
    }
}

}  // namespace
