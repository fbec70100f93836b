/*
 * Pins down how CString behaves at its edges: positions outside the text, empty and null
 * arguments, and conversion from narrow text. Many tests change one string step by step, so an
 * expected value depends on the calls above it and the order of lines matters. Return values are
 * checked beside the text, because members report different things: a count of changes, a new
 * length or a position.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "CException.h"
#include "CString.h"
#include "afx_test_support.h"
#include "win/text.h"

namespace {

// The result is computed while the table is built, so all the calls have run before the first
// check.
struct PartCase {
    const char* desc;
    CString result;
    const wchar_t* expected;
};

TEST(CString, PartsClampPositionsOutOfRange) {
    const CString s(L"abcdef");
    // A negative start in Mid moves to 0 and the count stays whole: Mid(-2, 3) gives "abc", not
    // "a".
    const PartCase cases[] = {
        {"Left beyond the end", s.Left(10), L"abcdef"},
        {"Left negative", s.Left(-1), L""},
        {"Right beyond the end", s.Right(7), L"abcdef"},
        {"Right negative", s.Right(-3), L""},
        {"Right inside", s.Right(2), L"ef"},
        {"Mid from a negative start", s.Mid(-2, 3), L"abc"},
        {"Mid count beyond the end", s.Mid(4, 10), L"ef"},
        {"Mid start at the end", s.Mid(6), L""},
        {"Mid start beyond the end", s.Mid(9, 2), L""},
        {"Mid negative count", s.Mid(1, -1), L""},
        {"Mid rest", s.Mid(2), L"cdef"},
        {"SpanIncluding", CString(L"123abc").SpanIncluding(L"0123456789"), L"123"},
        {"SpanExcluding", CString(L"key=value").SpanExcluding(L"=;"), L"key"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        EXPECT_STREQ(c.result, c.expected);
    }
}

TEST(CString, FindAnswersMinusOneOutsideTheString) {
    // The dots are at 1 and 3 and the length is 5.
    const CString s(L"a.b.c");
    EXPECT_EQ(s.Find(L'.'), 1);
    EXPECT_EQ(s.Find(L'.', 2), 3);
    EXPECT_EQ(s.Find(L'.', 5), -1);   // start at the length: no character left
    // A negative start finds nothing; unlike in Mid, it isn't moved to 0.
    EXPECT_EQ(s.Find(L'.', -1), -1);
    EXPECT_EQ(s.Find(L"b.c", 0), 2);
    EXPECT_EQ(s.Find(L"", 5), 5);     // a substring may start at the length
    EXPECT_EQ(s.Find(L"c", 6), -1);
    EXPECT_EQ(s.Find(static_cast<LPCWSTR>(nullptr)), -1);
    EXPECT_EQ(s.ReverseFind(L'.'), 3);
    EXPECT_EQ(s.ReverseFind(L'x'), -1);
    // The answer is the first place in the string that holds one of the characters: "b" at 2,
    // although "c" is named first.
    EXPECT_EQ(s.FindOneOf(L"cb"), 2);
    EXPECT_EQ(s.FindOneOf(L"xyz"), -1);
}

TEST(CString, TrimTakesBlanksOrTheGivenSet) {
    CString a(L" \t\r\nroom 1 \n");
    EXPECT_STREQ(a.Trim(), L"room 1");
    CString b(L"xxyroomyx");
    EXPECT_STREQ(b.TrimLeft(L"xy"), L"roomyx");
    // Trimming changes the string itself, so this starts from "roomyx". Only "x" is in the set,
    // and the "y" before it stops the trim.
    EXPECT_STREQ(b.TrimRight(L'x'), L"roomy");
    CString c(L"--a-b--");
    EXPECT_STREQ(c.Trim(L'-'), L"a-b");
    CString d(L"  keep  ");
    EXPECT_STREQ(d.Trim(L""), L"  keep  ");  // an empty set trims nothing
    CString e(L"   ");
    EXPECT_STREQ(e.TrimLeft(), L"");
}

TEST(CString, TokenizeSkipsRunsOfDelimitersAndEndsWithMinusOne) {
    const CString s(L";a,,b;c;");
    int pos = 0;
    std::vector<std::wstring> tokens;
    // The loop tests the position, not the token. After "c" it isn't -1 yet; the next call finds
    // only the last delimiter and sets it.
    for (CString t = s.Tokenize(L",;", pos); pos != -1; t = s.Tokenize(L",;", pos)) tokens.push_back(t.GetString());
    EXPECT_EQ(tokens, (std::vector<std::wstring>{L"a", L"b", L"c"}));

    pos = 0;
    EXPECT_STREQ(CString(L",,,").Tokenize(L",", pos), L"");
    EXPECT_EQ(pos, -1);
    pos = 2;  // without delimiters: the rest, and the position stays
    EXPECT_STREQ(CString(L"abcd").Tokenize(L"", pos), L"cd");
    EXPECT_EQ(pos, 2);
}

TEST(CString, ChangingMembers) {
    CString s(L"a-b-c");
    EXPECT_EQ(s.Replace(L'-', L'+'), 2);
    // Replacing a character with itself counts as no change.
    EXPECT_EQ(s.Replace(L'+', L'+'), 0);
    EXPECT_EQ(s.Replace(L"+", L"--"), 2);
    EXPECT_STREQ(s, L"a--b--c");
    EXPECT_EQ(s.Replace(L"", L"x"), 0);
    // A null replacement deletes each match.
    EXPECT_EQ(s.Replace(L"--", nullptr), 2);
    EXPECT_STREQ(s, L"abc");
    // Insert moves the position into range, -5 to the front and 99 to the end, and returns the new
    // length.
    EXPECT_EQ(s.Insert(-5, L'<'), 4);
    EXPECT_EQ(s.Insert(99, L">"), 5);
    EXPECT_STREQ(s, L"<abc>");
    // Only "<" is left, and the result is the remaining length, not the number deleted.
    EXPECT_EQ(s.Delete(1, 99), 1);
    EXPECT_EQ(s.Delete(5), 1);  // beyond the end: nothing
    EXPECT_EQ(s.Remove(L'<'), 1);
    EXPECT_TRUE(s.IsEmpty());

    CString u(L"Gr\u00f6\u00dfe");
    // The sharp s has no single upper-case letter in this mapping and stays as it is.
    EXPECT_STREQ(u.MakeUpper(), L"GR\u00d6\u00dfE");
    EXPECT_STREQ(u.MakeLower(), L"gr\u00f6\u00dfe");
    EXPECT_STREQ(u.MakeReverse(), L"e\u00df\u00f6rg");
}

TEST(CString, IndexOutOfRangeThrows) {
    CString s(L"ab");
    EXPECT_EQ(s.GetAt(2), L'\0');  // the terminator may be read
    EXPECT_EQ(s[1], L'b');
    EXPECT_TRUE(throwsAfx<CInvalidArgException>([&] { s.GetAt(3); }));
    // Index 2 is the terminator: GetAt may read it, but SetAt may not write it.
    EXPECT_TRUE(throwsAfx<CInvalidArgException>([&] { s.SetAt(2, L'x'); }));
    s.SetAt(0, L'x');
    EXPECT_STREQ(s, L"xb");
}

TEST(CString, FormatUsesTheOriginalWidePrintf) {
    CString name(L"Wall");
    CString s;
    // In this wide format %s takes wide text and %S narrow text. 1LL << 40 needs the 64-bit %I64d.
    s.Format(L"%s: %S %.3lf %I64d", name, "narrow", 1.5, 1LL << 40);
    EXPECT_STREQ(s, L"Wall: narrow 1.500 1099511627776");
    s.AppendFormat(L" %e", 1000.0);
    // The exponent has three digits, as in older Microsoft runtimes; standard C would print e+03.
    EXPECT_STREQ(s, L"Wall: narrow 1.500 1099511627776 1.000000e+003");

    std::wstring longText(1500, L'x');
    s.Format(L"[%s|%5000d]", longText.c_str(), 7);  // grows beyond any fixed buffer
    // The 3 counts the two brackets and the bar. The width of 5000 pads on the left, so the text
    // ends in "7]".
    EXPECT_EQ(s.GetLength(), 1500 + 5000 + 3);
    EXPECT_EQ(s.Right(2), CString(L"7]"));
}

TEST(CString, NarrowTextsAreCodePage1252) {
    EXPECT_STREQ(CString("Gr\xf6\xdf" "e \x80"), L"Gr\u00f6\u00dfe \u20ac");
    EXPECT_STREQ(CString("abcdef", 3), L"abc");
    CString s(L"x");
    s += "\xe4";
    s += 'y';
    EXPECT_STREQ(s, L"x\u00e4y");
    EXPECT_STREQ(CString(L'-', 3), L"---");
    EXPECT_STREQ(CString(static_cast<LPCWSTR>(nullptr)), L"");
}

TEST(CString, ComparisonsAndOperators) {
    CString a(L"Raum"), b(L"raum");
    EXPECT_NE(a, b);
    EXPECT_EQ(a.CompareNoCase(b), 0);
    EXPECT_LT(a.Compare(b), 0);  // ordinal: upper case first
    EXPECT_TRUE(a == L"Raum");
    // A literal on the left needs an operator outside the class, so both orders are tested.
    EXPECT_TRUE(L"Raum" == a);
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(L"A" < a);
    EXPECT_TRUE(CString(L"x") == L'x');
    EXPECT_STREQ(a + L"-" + b + L'!', L"Raum-raum!");
    EXPECT_STREQ(L'<' + a, L"<Raum");

    // The map orders its keys with operator<, so "a" comes first although it is listed second.
    std::map<CString, int> sorted{{L"b", 2}, {L"a", 1}};
    EXPECT_EQ(sorted.begin()->first, CString(L"a"));
}

TEST(CString, BufferAccess) {
    CString s(L"abc");
    wchar_t* p = s.GetBuffer(10);
    EXPECT_STREQ(p, L"abc");              // the contents are kept
    wcscpy(p, L"0123456789");             // 10 characters and the terminator fit
    s.ReleaseBuffer();
    EXPECT_EQ(s.GetLength(), 10);
    // The buffer is requested again because a pointer from GetBuffer mustn't be used after
    // ReleaseBuffer.
    p = s.GetBuffer(20);
    p[4] = L'\0';
    s.ReleaseBuffer();                    // -1: up to the first terminator
    EXPECT_STREQ(s, L"0123");
    s.GetBufferSetLength(2);
    EXPECT_STREQ(s, L"01");
    // An explicit length cuts there without looking for a terminator.
    s.ReleaseBuffer(1);
    EXPECT_STREQ(s, L"0");
}

TEST(CString, LoadStringOfAMissingIdKeepsTheText) {
    CString s(L"keep");
    // This relies on no searched module having a string with this id. The failed load returns
    // FALSE and doesn't clear the text.
    EXPECT_FALSE(s.LoadString(65000));
    EXPECT_STREQ(s, L"keep");
}

}  // namespace
