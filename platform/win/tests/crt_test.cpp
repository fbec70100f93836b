/*
 * Compares the wide and narrow C runtime functions with the results the Microsoft runtime gives,
 * where these differ from the standard library of other platforms. Formatting is driven by a table
 * of closures; numbers, random values, case conversion, path splitting and bounded copies follow
 * in tests of their own. The tests change process or thread state such as the locale, errno and
 * the random seed, so the order of the steps within a test matters.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <clocale>
#include <functional>
#include <limits>
#include <string>
#include <thread>

#include "wincrt.h"
#include "win/text.h"

namespace {

// A string class as the system's own: printf takes it by its GetString().
struct WideHolder {
    std::wstring text;
    // The pointer lasts as long as the holder. A temporary passed to win::format lives until the
    // whole call expression is done.
    const wchar_t* GetString() const { return text.c_str(); }
};

struct FormatCase {
    const char* desc;
    const wchar_t* expected;
    // A closure, because every row passes its own number and types of arguments.
    std::function<std::wstring()> run;
};

// Infinity is printed as the digits 1.#INF, filled up with zeros to the precision. Rounding them
// to one place even raises "#" to the next character, which gives the "1.$" in the table.
const double kInf = std::numeric_limits<double>::infinity();
// The sign decides the text: positive gives 1.#QNAN, negative 1.#IND.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Some rows need a second look. In %05.3d the precision switches the zero flag off, so 7 gives two
// blanks and 007. A width of -4 passed for * means left-aligned in 4. %hu keeps the low 16 bits,
// so 65537 gives 1. 0.125 is an exact tie and rounds up to 0.13, but 2.675 is stored slightly
// below the tie and gives 2.67.
const FormatCase kFormatCases[] = {
    // Strings and characters: %s is wide, %S narrow (code page 1252).
    {"%s takes a wide string", L"[abc]", [] { return win::format(L"[%s]", L"abc"); }},
    {"%S takes a narrow string", L"[abc]", [] { return win::format(L"[%S]", "abc"); }},
    {"%S reads code page 1252", L"\u00e4\u20ac", [] { return win::format(L"%S", "\xe4\x80"); }},
    {"%hs is narrow, %ls and %ws wide", L"a b c",
     [] { return win::format(L"%hs %ls %ws", "a", L"b", L"c"); }},
    {"%c wide, %C narrow", L"\u00df/A", [] { return win::format(L"%c/%C", L'\u00df', 'A'); }},
    {"null string", L"(null)", [] { return win::format(L"%s", static_cast<const wchar_t*>(nullptr)); }},
    {"string precision and widths", L"ab|   ab|ab   |", [] { return win::format(L"%.2s|%5s|%-5s|", L"abc", L"ab", L"ab"); }},
    {"class argument by GetString()", L"x=room", [] { return win::format(L"x=%s", WideHolder{L"room"}); }},
    {"log line", L"File ZubReg.cpp, Line (2294): internal error\n",
     [] { return win::format(L"File %s, Line (%d): internal error\n", L"ZubReg.cpp", 2294); }},
    // Integers.
    {"es=%X", L"es=FF", [] { return win::format(L"es=%X", 255); }},
    {"%%.%dlf builds a format", L"%.3lf", [] { return win::format(L"%%.%dlf", 3); }},
    {"flags on integers", L" 5|+5|5     |-0042|00042|  007|  007",
     [] { return win::format(L"% d|%+d|%-6d|%05d|%.5d|%5.3d|%05.3d", 5, 5, 5, -42, 42, 7, 7); }},
    {"%I64d, %I64u, %I64x", L"-9000000000 18446744073709551615 ffffffffffffffff",
     [] { return win::format(L"%I64d %I64u %I64x", -9000000000LL, ULLONG_MAX, ULLONG_MAX); }},
    {"%ld and %lu are 32 bits", L"-1 4294967295", [] { return win::format(L"%ld %lu", -1L, 0xFFFFFFFFUL); }},
    {"%hd and %hu are 16 bits", L"-1 1", [] { return win::format(L"%hd %hu", 65535, 65537); }},
    {"alternate forms", L"0xff 010 0 0XAB", [] { return win::format(L"%#x %#o %#X %#X", 255, 8, 0, 171); }},
    {"* width and precision", L"   42|7   |7   |3.14",
     [] { return win::format(L"%*d|%-*d|%*d|%.*f", 5, 42, 4, 7, -4, 7, 2, 3.14159); }},
    {"%p has 16 upper-case digits", L"00000000000ABCDE",
     [] { return win::format(L"%p", reinterpret_cast<void*>(0xABCDE)); }},
    {"%% and unknown conversions", L"100% y", [] { return win::format(L"100%% %y"); }},
    // Floating point: "." always, three-digit exponents, 17 digits, half-up rounding.
    {"%lf", L"1.500000", [] { return win::format(L"%lf", 1.5); }},
    {"M 1:%.3lf", L"M 1:100.000", [] { return win::format(L"M 1:%.3lf", 100.0); }},
    {"%5.3lf, %8.3f, %08.3f, %+.1f", L"1.500|  -1.500|-001.500|+2.0",
     [] { return win::format(L"%5.3lf|%8.3f|%08.3f|%+.1f", 1.5, -1.5, -1.5, 2.0); }},
    {"%e has three exponent digits", L"1.000000e+003 1.500000E-010 0.000000e+000 1.00e+100",
     [] { return win::format(L"%e %E %e %.2e", 1000.0, 1.5e-10, 0.0, 1e100); }},
    {"%g", L"1e+010 0.0001 1e-005 100000 1e+006 1.23457e+008 0.5 0",
     [] { return win::format(L"%g %g %g %g %g %g %g %g", 1e10, 0.0001, 0.00001, 100000.0, 1e6, 123456789.0, 0.5, 0.0); }},
    {"%#g keeps zeros, %.0f and %#.0f", L"1.00000 3 3.", [] { return win::format(L"%#g %.0f %#.0f", 1.0, 2.5, 3.0); }},
    {"ties round half up", L"0.13 0.3 1.063 -0.13", [] { return win::format(L"%.2f %.1f %.3f %.2f", 0.125, 0.25, 1.0625, -0.125); }},
    {"binary values below a tie round down", L"2.67", [] { return win::format(L"%.2f", 2.675); }},
    {"digits after the 17th print as 0", L"0.10000000000000001000 1180591620717411300000.000000",
     [] { return win::format(L"%.20f %f", 0.1, 1180591620717411303424.0); }},
    {"rounding carries into a new digit", L"10.00 1.0e+001 0.01 0.00",
     [] { return win::format(L"%.2f %.1e %.2f %.2f", 9.999, 9.96, 0.006, 0.0004); }},
    {"infinity", L"1.#INF00 -1.#INF00 1.$ 1.#INF00e+000 1.#INF",
     [] { return win::format(L"%f %f %.1f %e %g", kInf, -kInf, kInf, kInf, kInf); }},
    {"NaN", L"1.#QNAN0 -1.#IND00", [] { return win::format(L"%f %f", kNaN, -kNaN); }},
    {"float arguments are promoted", L"0.250", [] { return win::format(L"%.3f", 0.25f); }},
};

TEST(CrtFormat, MatchesTheOriginalResults) {
    for (const auto& c : kFormatCases) {
        // Names the failing row, since the loop uses one check for them all.
        SCOPED_TRACE(c.desc);
        EXPECT_EQ(c.run(), c.expected);
    }
}

TEST(CrtFormat, IgnoresTheProcessLocale) {
    // The name of the same locale differs between systems, so the first one accepted is used.
    const char* german[] = {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "German"};
    // Copied into a string, as a later setlocale call may overwrite the text it returned.
    std::string before = std::setlocale(LC_NUMERIC, nullptr);
    const char* chosen = nullptr;
    for (const char* name : german)
        if (std::setlocale(LC_NUMERIC, name)) {
            chosen = name;
            break;
        }
    if (!chosen) GTEST_SKIP() << "no German locale installed";
    // German uses a decimal comma, so a reader that followed the locale would stop at the point
    // and return 1.
    double value = _wtof(L"1.5");
    std::wstring text = win::format(L"%.2f", 1.5);
    wchar_t* end = nullptr;
    double viaWcstod = wcstod(L"2.5", &end);
    // The locale is process-wide, so it is put back before the checks; the results were stored
    // above for that reason.
    std::setlocale(LC_NUMERIC, before.c_str());
    EXPECT_EQ(value, 1.5);
    EXPECT_EQ(text, L"1.50");
    EXPECT_EQ(viaWcstod, 2.5);
}

TEST(CrtFormat, BufferFunctionsFollowTheirFamilies) {
    wchar_t buf[8];
    // _snwprintf: an exact fit has no terminator; a longer text is cut and gives -1.
    std::wmemset(buf, L'#', 8);
    EXPECT_EQ(_snwprintf(buf, 4, L"%s", L"abcd"), 4);
    // The mark is untouched, which proves that nothing was written beyond the count of 4.
    EXPECT_EQ(buf[4], L'#');
    EXPECT_EQ(_snwprintf(buf, 4, L"%d", 123456), -1);
    // Built with an explicit length, because the four characters have no terminator after them.
    EXPECT_EQ(std::wstring(buf, 4), L"1234");
    // The original's two-argument swprintf and the standard form.
    EXPECT_EQ(swprintf(buf, L"%s-%S", L"a", "b"), 3);
    EXPECT_STREQ(buf, L"a-b");
    // Here the count includes the terminator: three characters are kept, and the cut is reported
    // as -1.
    EXPECT_EQ(swprintf(buf, 4, L"%d", 123456), -1);
    EXPECT_STREQ(buf, L"123");
    // Secure forms: too long empties the buffer; _TRUNCATE keeps what fits.
    EXPECT_EQ(swprintf_s(buf, L"%s", L"12345678"), -1);
    EXPECT_STREQ(buf, L"");
    // 2.25 is an exact tie and rounds up; rounding to even would give 2.2.
    EXPECT_EQ(swprintf_s(buf, L"%.1f", 2.25), 3);
    EXPECT_STREQ(buf, L"2.3");
    // Seven characters and the terminator fill the buffer, and the cut still returns -1.
    EXPECT_EQ(_snwprintf_s(buf, _TRUNCATE, L"%s", L"123456789"), -1);
    EXPECT_STREQ(buf, L"1234567");
    // The count of 3 takes effect before the buffer size of 8 does.
    EXPECT_EQ(_snwprintf_s(buf, 8, 3, L"%s", L"12345"), -1);
    EXPECT_STREQ(buf, L"123");
}

// Turns variable arguments into the va_list that _vsnwprintf expects.
int callVsnwprintf(wchar_t* buf, std::size_t count, const wchar_t* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    int n = _vsnwprintf(buf, count, fmt, args);
    va_end(args);
    return n;
}

TEST(CrtFormat, VaListCoreAndLongTexts) {
    wchar_t buf[16];
    EXPECT_EQ(callVsnwprintf(buf, 16, L"%s=%I64d", L"n", 7LL), 3);
    EXPECT_STREQ(buf, L"n=7");
    std::wstring longText(3000, L'x');
    // 3000 letters and the two brackets; a result cut at a fixed buffer size would be shorter.
    EXPECT_EQ(win::format(L"<%s>", longText.c_str()).size(), 3002u);
}

TEST(CrtRand, FollowsTheOriginalGenerator) {
    EXPECT_EQ(RAND_MAX, 0x7fff);
    srand(15256);
    // The generator computes state * 214013 + 2531011 in 32 bits and returns bits 16 to 30. From
    // 15256 the state becomes 3267513339; shifted right by 16 that is 49858, and its low 15 bits
    // are 17090.
    const int expected[] = {17090, 14335, 25582, 12447, 16066, 18084};
    for (int v : expected) EXPECT_EQ(rand(), v);
    // std::rand is the same generator; a fresh thread starts from seed 1.
    std::srand(1);
    EXPECT_EQ(std::rand(), 41);
    int first = 0;
    // Joined at once, so first is written before it is read.
    std::thread([&] { first = rand(); }).join();
    EXPECT_EQ(first, 41);
    // The second value after seed 1: the draw in the other thread did not advance this thread's
    // sequence.
    EXPECT_EQ(rand(), 18467);
}

struct NumberCase {
    const wchar_t* text;
    double value;
    std::ptrdiff_t consumed;  // characters wcstod uses
};

TEST(CrtNumbers, ReadsNumbersAsTheOriginal) {
    // "D" is taken as an exponent letter like "e", so 2.5D-1 is 0.25. An exponent without digits
    // is given back: "1e+" uses one character. Hexadecimal and "inf" are not recognized, so "0x10"
    // stops after the zero.
    const NumberCase cases[] = {
        {L"1.5", 1.5, 3},        {L"  -2.25xyz", -2.25, 7}, {L"1,5", 1.0, 1},
        {L"1e3", 1000.0, 3},     {L"1d3", 1000.0, 3},       {L"2.5D-1", 0.25, 6},
        {L"1e", 1.0, 1},         {L"1e+", 1.0, 1},          {L".5", 0.5, 2},
        {L"+3.", 3.0, 3},        {L"\t\n 7", 7.0, 4},       {L"abc", 0.0, 0},
        {L"", 0.0, 0},           {L"  .", 0.0, 0},          {L"inf", 0.0, 0},
        {L"0x10", 0.0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(win::toUtf8(c.text));
        EXPECT_EQ(_wtof(c.text), c.value);
        wchar_t* end = nullptr;
        EXPECT_EQ(wcstod(c.text, &end), c.value);
        // When no number is found the end is the start of the text, even if blanks came first, as
        // in "  .".
        EXPECT_EQ(end - c.text, c.consumed);
    }
    EXPECT_EQ(atof(" 12.5e1x"), 125.0);
    // A success does not reset errno, so an older error could pass for this one.
    errno = 0;
    EXPECT_EQ(_wtof(L"1e999"), HUGE_VAL);
    EXPECT_EQ(errno, ERANGE);
}

TEST(CrtNumbers, IntegersClampToTheOriginalRanges) {
    EXPECT_EQ(_wtoi(L" -17x"), -17);
    EXPECT_EQ(_wtoi(L"abc"), 0);
    // One above INT_MAX stays at the limit instead of wrapping round to a negative number.
    EXPECT_EQ(_wtoi(L"2147483648"), INT_MAX);
    EXPECT_EQ(_wtoi(L"-2147483648"), INT_MIN);
    EXPECT_EQ(_wtoi(L"-99999999999999999999999"), INT_MIN);
    EXPECT_EQ(_wtol(L"4294967296"), 2147483647L);  // the original's long has 32 bits
    EXPECT_EQ(_wtoi64(L"9223372036854775808"), LLONG_MAX);
    EXPECT_EQ(_wtoi64(L"-9223372036854775808"), LLONG_MIN);
    EXPECT_EQ(_wtoi64(L"+12345678901"), 12345678901LL);

    // Enough for 64 binary digits, a sign and the terminator.
    wchar_t buf[72];
    EXPECT_STREQ(_itow(-42, buf, 10), L"-42");
    // Only base 10 writes a minus sign; other bases show the bit pattern as unsigned.
    EXPECT_STREQ(_itow(-1, buf, 16), L"ffffffff");
    EXPECT_STREQ(_itow(255, buf, 2), L"11111111");
    // Eight digits, even on platforms where long has 64 bits.
    EXPECT_STREQ(_ltow(-1L, buf, 16), L"ffffffff");
    EXPECT_STREQ(_i64tow(-1LL, buf, 16), L"ffffffffffffffff");
    // The smallest value has no positive counterpart, so simply negating it would overflow.
    EXPECT_STREQ(_i64tow(LLONG_MIN, buf, 10), L"-9223372036854775808");
    EXPECT_STREQ(_ui64tow(35, buf, 36), L"z");
}

TEST(CrtStrings, CaseInsensitiveComparisonLowersBothSides) {
    EXPECT_EQ(_wcsicmp(L"ABC", L"abc"), 0);
    EXPECT_LT(_wcsicmp(L"_", L"A"), 0);  // lowered: "_" (0x5F) sorts before "a", not after "A"
    // Equal up to the end of the shorter text, which then sorts first.
    EXPECT_LT(_wcsicmp(L"abc", L"ABCD"), 0);
    EXPECT_EQ(_wcsicmp(L"\u00c4pfel", L"\u00e4PFEL"), 0);
    EXPECT_EQ(_wcsnicmp(L"abcX", L"ABCy", 3), 0);
    EXPECT_NE(_wcsnicmp(L"abcX", L"ABCy", 4), 0);
    // A null pointer gives an error value instead of being read.
    EXPECT_EQ(_wcsicmp(nullptr, L"a"), _NLSCMPERROR);
    EXPECT_EQ(_stricmp("Wall", "WALL"), 0);

    wchar_t text[] = L"Stra\u00dfe \u00e4\u00f6\u00fc";
    // The sharp s stays, so the text keeps its length. All three calls change the same array in
    // place, each working on the result of the one before.
    EXPECT_STREQ(_wcsupr(text), L"STRA\u00dfE \u00c4\u00d6\u00dc");
    EXPECT_STREQ(_wcslwr(text), L"stra\u00dfe \u00e4\u00f6\u00fc");
    EXPECT_STREQ(_wcsrev(text), L"\u00fc\u00f6\u00e4 e\u00dfarts");
}

TEST(CrtStrings, SplitsAndMakesPaths) {
    struct SplitCase { const wchar_t* path; const wchar_t* drive; const wchar_t* dir; const wchar_t* name; const wchar_t* ext; };
    // The extension starts at the last dot of the final path part: name.tar.gz gives .gz, a dot in
    // a folder name does not count, and .hidden is all extension with an empty name. Both slash
    // directions separate folders.
    const SplitCase cases[] = {
        {L"C:\\dir\\sub\\name.tar.gz", L"C:", L"\\dir\\sub\\", L"name.tar", L".gz"},
        {L"name", L"", L"", L"name", L""},
        {L"dir/file.", L"", L"dir/", L"file", L"."},
        {L".\\.hidden", L"", L".\\", L"", L".hidden"},
        {L"D:rel.dwg", L"D:", L"", L"rel", L".dwg"},
        {L"C:\\a.b\\c", L"C:", L"\\a.b\\", L"c", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(win::toUtf8(c.path));
        // _wsplitpath is told no sizes, so each buffer must have the full limit for its part.
        wchar_t drive[_MAX_DRIVE], dir[_MAX_DIR], name[_MAX_FNAME], ext[_MAX_EXT];
        _wsplitpath(c.path, drive, dir, name, ext);
        EXPECT_STREQ(drive, c.drive);
        EXPECT_STREQ(dir, c.dir);
        EXPECT_STREQ(name, c.name);
        EXPECT_STREQ(ext, c.ext);
    }
    wchar_t path[_MAX_PATH];
    // The missing colon, the backslash after the folder and the dot are filled in.
    _wmakepath(path, L"C", L"\\dir", L"name", L"txt");
    EXPECT_STREQ(path, L"C:\\dir\\name.txt");
    // The result needs 15 characters and a terminator; when it does not fit, the buffer is
    // emptied.
    EXPECT_EQ(_wmakepath_s(path, 5, L"C:", L"\\dir\\", L"name", L".txt"), ERANGE);
    EXPECT_STREQ(path, L"");
}

TEST(CrtStrings, BoundedCopies) {
    // The size of 4 is taken from the array type in the calls below, leaving room for three
    // characters.
    wchar_t buf[4];
    EXPECT_EQ(wcscpy_s(buf, L"abc"), 0);
    EXPECT_STREQ(buf, L"abc");
    EXPECT_EQ(wcscpy_s(buf, L"abcd"), ERANGE);
    EXPECT_STREQ(buf, L"");
    // Cutting was asked for, so STRUNCATE reports it and the part that fits is kept.
    EXPECT_EQ(wcsncpy_s(buf, L"abcdef", _TRUNCATE), STRUNCATE);
    EXPECT_STREQ(buf, L"abc");
    // The count of 2 is met in full, so this is a success and not a cut.
    EXPECT_EQ(wcsncpy_s(buf, L"abcdef", 2), 0);
    EXPECT_STREQ(buf, L"ab");
    EXPECT_EQ(wcscat_s(buf, L"c"), 0);
    EXPECT_STREQ(buf, L"abc");
    // One character too many empties the whole buffer, including the text that was there before.
    EXPECT_EQ(wcscat_s(buf, L"d"), ERANGE);
    EXPECT_STREQ(buf, L"");
}

}  // namespace
