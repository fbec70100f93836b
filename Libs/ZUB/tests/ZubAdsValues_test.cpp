// Texts, result-buffer chains and point arithmetic of the ADS helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "ZubAdsResbuf.h"
#include "ZubAdsString.h"
#include "ZubAdsVector.h"
#include "ZubReportRecorder.h"

namespace {

// Checks the helpers that work on plain values and need no drawing: copying and searching texts,
// walking and releasing result-buffer chains, and point arithmetic. HeapText frees the texts that
// strsave and zub_strjoin allocate, even when an assertion ends the test early. Chains are
// released through zub_relrb, which also clears the caller's pointer. Most of the rest is tables
// of inputs with expected results, chosen around the limits where an answer changes.
struct HeapText {
    ACHAR* text;
    ~HeapText() { std::free(text); }
};

TEST(ZubAdsString, CopiesAndCaseChanges) {
    EXPECT_EQ(strsave(nullptr), nullptr);
    const ACHAR source[] = L"Wand \u00e4";
    HeapText copy{strsave(source)};
    ASSERT_NE(copy.text, nullptr);
    EXPECT_NE(copy.text, source);
    EXPECT_STREQ(copy.text, source);

    EXPECT_EQ(strupper(nullptr), nullptr);
    // The case is changed in place and the same pointer comes back, so the argument must be
    // writable; that is why the copy is used and not a literal. The umlaut shows that letters
    // outside ASCII are converted too.
    EXPECT_EQ(strupper(copy.text), copy.text);
    EXPECT_STREQ(copy.text, L"WAND \u00c4");
    EXPECT_STREQ(strlower(copy.text), L"wand \u00e4");

    zubtest::recordedReportCount() = 0;
    // Room for four characters and the terminator: "abcd" fits exactly, while "abcde" would need
    // six places. Both the overlong and the null source are refused with -1 and reported, hence
    // the count of 2.
    ACHAR buffer[5];
    EXPECT_EQ(zub_strcpy_upper(buffer, L"abcd", 5), 1);
    EXPECT_STREQ(buffer, L"ABCD");
    EXPECT_EQ(zub_strcpy_upper(buffer, L"abcde", 5), -1);  // the terminator does not fit
    EXPECT_EQ(zub_strcpy_upper(buffer, nullptr, 5), -1);
    EXPECT_EQ(zubtest::recordedReportCount(), 2);
}

TEST(ZubAdsString, TableLookupAndJoin) {
    // The null slot at index 3 must be stepped over, as the search for "Kueche" runs through all
    // five entries. "Bad" stands at 1 and 4 and the first one wins. A null search text gives -1
    // and does not match the null slot.
    const ACHAR* table[] = {L"Flur", L"Bad", L"bad", nullptr, L"Bad"};
    EXPECT_EQ(compare_string(table, L"Bad", 5), 1);
    EXPECT_EQ(compare_string(table, L"bad", 5), 2);  // case-sensitive
    EXPECT_EQ(compare_string(table, L"Bad", 1), -1);  // only the first n entries count
    EXPECT_EQ(compare_string(table, L"Kueche", 5), -1);
    EXPECT_EQ(compare_string(table, nullptr, 5), -1);

    // The indices are taken in the given order up to the closing -1, so 2 and 0 give "bad", a
    // blank and "Flur". A list holding nothing but -1 gives a null pointer, not an empty text.
    const int chosen[] = {2, 0, -1};
    HeapText joined{zub_strjoin(table, chosen)};
    ASSERT_NE(joined.text, nullptr);
    EXPECT_STREQ(joined.text, L"bad Flur");
    const int none[] = {-1};
    EXPECT_EQ(zub_strjoin(table, none), nullptr);
}

TEST(ZubAdsString, EntfernePfadKeepsTheNameAfterTheLastBackslash) {
    struct Case {
        const char* desc;
        const ACHAR* path;
        const ACHAR* name;
    };
    const Case cases[] = {
        {"drive and folders", L"C:\\Plaene\\EG\\raum.dwg", L"raum.dwg"},
        {"no backslash: the text itself", L"raum.dwg", L"raum.dwg"},
        {"ends with a backslash", L"C:\\Plaene\\", L""},
        {"empty", L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        EXPECT_STREQ(EntfernePfad(c.path), c.name);
    }
    const ACHAR* plain = L"raum.dwg";
    // Pointers are compared here, not contents: without a backslash the argument itself is
    // returned. No copy is made, so the result must not be freed and lives no longer than the
    // input.
    EXPECT_EQ(EntfernePfad(plain), plain);
    EXPECT_EQ(EntfernePfad(static_cast<const ACHAR*>(nullptr)), nullptr);
}

TEST(ZubAdsResbuf, SkipLastAndRelease) {
    const ads_point start = {1, 2, 0};
    resbuf* chain = acutBuildList(2, L"TUER", 8, L"WAND", 10, start, 8, L"ZWEI", 0);
    ASSERT_NE(chain, nullptr);
    resbuf* layer = skip(chain, 8);
    ASSERT_NE(layer, nullptr);
    EXPECT_STREQ(layer->resval.rstring, L"WAND");
    // skip also tests the node it is given, so a search for the next match has to start at rbnext;
    // starting at the layer node again would return that same node.
    EXPECT_STREQ(skip(layer->rbnext, 8)->resval.rstring, L"ZWEI");  // starts with the given node
    EXPECT_EQ(skip(layer, 8), layer);
    EXPECT_EQ(skip(chain, 62), nullptr);
    EXPECT_EQ(skip(nullptr, 8), nullptr);
    EXPECT_STREQ(last_rb(chain)->resval.rstring, L"ZWEI");
    EXPECT_EQ(last_rb(nullptr), nullptr);

    EXPECT_EQ(zub_relrb(&chain), RTNORM);
    EXPECT_EQ(chain, nullptr);
    // The first call has set chain to null, and releasing a null chain still counts as success, so
    // a second release does no harm.
    EXPECT_EQ(zub_relrb(&chain), RTNORM);
}

TEST(ZubAdsResbuf, GroupCodeValueTypes) {
    struct Case {
        int code, dim, type;
    };
    // Code 16 appears with two dimensions because the second argument can change the answer: 3
    // gives RT3DPOINT, 7 gives RTPOINT. Codes without a value type, such as 1004, 100 and 80, give
    // RTNONE.
    const Case cases[] = {
        {0, 3, RTSTR},       {9, 3, RTSTR},        {999, 3, RTSTR},      {10, 3, RTPOINT},
        {15, 3, RTPOINT},    {16, 3, RT3DPOINT},   {16, 7, RTPOINT},     {19, 2, RT3DPOINT},
        {40, 3, RTREAL},     {50, 3, RTANG},       {70, 3, RTSHORT},     {210, 3, RT3DPOINT},
        {-1, 3, RTENAME},    {-2, 3, RTENAME},     {-3, 3, RTSHORT},     {1000, 3, RTSTR},
        {1005, 3, RTSTR},    {1004, 3, RTNONE},    {100, 3, RTNONE},     {80, 3, RTNONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(zub_group_type(c.code, c.dim), c.type);
    }
}

TEST(ZubAdsVector, SumsDifferencesAndTurnedOffsets) {
    const ads_point a = {1, 2, 3}, b = {0.5, -1, 4};
    ads_point out;
    EXPECT_EQ(vplus(a, b, out), RTNORM);
    EXPECT_DOUBLE_EQ(out[0], 1.5);
    EXPECT_DOUBLE_EQ(out[1], 1.0);
    EXPECT_DOUBLE_EQ(out[2], 7.0);
    EXPECT_EQ(vminus(a, b, out), RTNORM);
    EXPECT_DOUBLE_EQ(out[2], -1.0);
    // The offsets are passed as separate numbers: z is 3 + (-3) = 0 here, and 3 - (-3) = 6 in the
    // subtraction below.
    EXPECT_EQ(vplusr(a, 1, 1, -3, out), RTNORM);
    EXPECT_DOUBLE_EQ(out[0], 2.0);
    EXPECT_DOUBLE_EQ(out[2], 0.0);
    EXPECT_EQ(vminusr(a, 1, 1, -3, out), RTNORM);
    EXPECT_DOUBLE_EQ(out[2], 6.0);

    // (2, 1) in a system turned by 90 degrees about (10, 10, 5): the origin's z is kept.
    const ads_point origin = {10, 10, 5};
    // Turning (2, 1) by 90 degrees gives (-1, 2), and adding the origin gives (9, 12). A tolerance
    // is needed since the cosine of M_PI / 2 is not exactly zero in floating point.
    EXPECT_EQ(cootr(origin, M_PI / 2, 2, 1, out), RTNORM);
    EXPECT_NEAR(out[0], 9.0, 1e-12);
    EXPECT_NEAR(out[1], 12.0, 1e-12);
    EXPECT_DOUBLE_EQ(out[2], 5.0);
    // The output may be the origin itself.
    ads_point same = {10, 10, 5};
    cootr(same, 0.0, 2, 1, same);
    EXPECT_DOUBLE_EQ(same[0], 12.0);
    EXPECT_DOUBLE_EQ(same[1], 11.0);

    EXPECT_EQ(real_eq_EPS(1.0, 1.0 + 1e-6, 1e-5), 1);
    EXPECT_EQ(real_eq_EPS(1.0, 1.0 + 1e-5, 1e-5), 0);  // below eps, not at it
}

TEST(ZubAdsVector, BestScaleCodeSteps) {
    struct Case {
        double scale;
        int code;
    };
    // The code equals the number of steps 2.5, 5, 10, 20, 50, 100, 200, 500 and 1000 that the
    // scale has reached. For example, 99.9 has passed five of them and gives 5, while 100 gives 6.
    // A step counts from its exact value on; above 1000 the code stays 9, and a negative scale
    // gives 0.
    const Case cases[] = {{0.0, 0},    {2.49, 0},  {2.5, 1},   {4.99, 1},  {5, 2},      {10, 3},
                          {20, 4},     {50, 5},    {99.9, 5},  {100, 6},   {200, 7},    {500, 8},
                          {999.9, 8},  {1000, 9},  {5000, 9},  {-100, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        EXPECT_EQ(Best_MST_Code(c.scale), c.code);
    }
}

}  // namespace
