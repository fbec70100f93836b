// The conversion of translation tables into translation CSV files.
#include <gtest/gtest.h>

#include <string>

#include "TranslationCsv.h"
#include "lingvet_test_text.h"

namespace {

// Both texts are std::string, so an input can carry the zero bytes that UTF-16 has in every ASCII
// character.
struct ConvertCase {
    const char* desc;
    std::string input;  // the file's bytes
    std::string csv;
};

const std::u16string kLongLine = u"Raum\t" + std::u16string(2000, u'x') + u"\tRoom\r\n";

// The inputs start with a byte-order mark unless utf16le gets false as its second argument. The
// case with the zero unit passes the length 11 because a plain literal would stop at the zero:
// "ab", the zero, "cd", CR LF, "ef", CR LF. Its first record keeps only "ab", yet the next line is
// still converted.
const ConvertCase kCases[] = {
    {"three columns, one of them with an accented letter", utf16le(u"Raum\tRoom\tPi\u00E8ce\r\n"),
     "Raum;Room;Pi\\U+00E8ce\r\n"},
    {"umlaut, last line without line end", utf16le(u"T\u00FCr"), "T\\U+00FCr\r\n"},
    {"euro sign", utf16le(u"\u20AC\r\n"), "\\U+20AC\r\n"},
    {"character outside the basic plane as its surrogate pair", utf16le(u"\U0001F600\r\n"), "\\U+D83D\\U+DE00\r\n"},
    {"leading and trailing tabs and blanks trimmed", utf16le(u"\t \tRaum\tRoom \t\r\n"), "Raum;Room\r\n"},
    {"inner empty fields kept", utf16le(u"a\t\tb\t\t\tc\r\n"), "a;;b;;;c\r\n"},
    {"semicolon and backslash unchanged, nothing quoted", utf16le(u"a;b\\c\"d\r\n"), "a;b\\c\"d\r\n"},
    {"a zero unit ends its record", utf16le(std::u16string(u"ab\0cd\r\nef\r\n", 11)), "ab\r\nef\r\n"},
    {"records in order, every one with CR LF", utf16le(u"eins\r\nzwei\r\ndrei"), "eins\r\nzwei\r\ndrei\r\n"},
    {"a blank line ends the conversion", utf16le(u"eins\r\n \t \r\nzwei\r\n"), "eins\r\n"},
    {"an empty first line gives an empty file", utf16le(u"\r\nzwei\r\n"), ""},
    {"a line feed without carriage return ends a line too", utf16le(u"eins\nzwei\n"), "eins\r\nzwei\r\n"},
    {"without byte-order mark the first character stays", utf16le(u"Raum\r\n", false), "Raum\r\n"},
    {"a byte-order mark later in the text is a character", utf16le(u"a\uFEFFb\r\n"), "a\\U+FEFFb\r\n"},
    {"a line of any length is one record", utf16le(kLongLine), "Raum;" + std::string(2000, 'x') + ";Room\r\n"},
    {"only the byte-order mark", utf16le(u""), ""},
    {"an empty file", "", ""},
    {"a last odd byte is dropped", utf16le(u"ab") + "c", "ab\r\n"},
    {"always four upper-case hexadecimal digits", utf16le(u"\u00ff\u0100\u7FFF\r\n"), "\\U+00FF\\U+0100\\U+7FFF\r\n"},
};

TEST(TranslationCsv, ConvertsTheTable) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.desc);
        const std::string csv = ConvertTranslationText(c.input);
        EXPECT_EQ(csv, c.csv);
        // Where char is signed, a byte of 0x80 or more is negative and fails the lower bound;
        // where it is unsigned, it fails the upper one.
        for (char b : csv) EXPECT_TRUE(b >= 0x01 && b <= 0x7F) << "byte " << int(static_cast<unsigned char>(b));

        // Fed a byte at a time (code units and lines split between reads), the result is the same.
        TranslationCsvConverter bytewise;
        // The result of feed is ignored on purpose: after an empty record it stays false, and the
        // remaining bytes must change nothing.
        for (char b : c.input) bytewise.feed(std::string_view(&b, 1));
        bytewise.finish();
        EXPECT_EQ(bytewise.csv(), c.csv);
    }
}

// Shows that the end is reported by the call that completes the empty record, and that it lasts.
TEST(TranslationCsv, StopsReadingAtTheFirstEmptyRecord) {
    TranslationCsvConverter converter;
    EXPECT_TRUE(converter.feed(utf16le(u"eins\r\n")));
    // The later pieces are built without a mark, since only the very first unit of the input may
    // be dropped as one. This piece is a line of CR LF alone, which trims to nothing.
    EXPECT_FALSE(converter.feed(utf16le(u"\r\n", false)));
    EXPECT_FALSE(converter.feed(utf16le(u"zwei\r\n", false)));
    converter.finish();
    // "zwei" came after the end and must not appear, even though finish was called.
    EXPECT_EQ(converter.csv(), "eins\r\n");
}

}  // namespace
