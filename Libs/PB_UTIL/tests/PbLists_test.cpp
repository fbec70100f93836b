// Structure lists, general helpers on numbers and texts, and the point predicates.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cwchar>
#include <numbers>
#include <string>
#include <vector>

#include "PbAllgem.h"
#include "PbPointPredicates.h"
#include "PbStructLists.h"
#include "ZubReportRecorder.h"

namespace {

// Copies the texts of a list into a vector, from the head along the next pointers. The copies
// outlive the list, and a null head gives an empty vector.
std::vector<std::wstring> textsOf(const LISTE_STRING* list) {
    std::vector<std::wstring> texts;
    for (; list != nullptr; list = list->next) texts.emplace_back(list->text);
    return texts;
}

// Builds a list in the given order. The caller has to release it, or insert it into another list
// that is released.
LISTE_STRING* listOf(std::initializer_list<const wchar_t*> texts) {
    LISTE_STRING* list = nullptr;
    for (const wchar_t* t : texts) pb_append_liste_string(&list, t);
    return list;
}

}  // namespace

TEST(PbStructLists, AppendInsertAndRelease) {
    // A null head stands for the empty list. The functions that may change the head take its
    // address, so the first append can set it.
    LISTE_STRING* list = nullptr;
    ASSERT_EQ(pb_append_liste_string(&list, L"b"), RTNORM);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->next, nullptr);
    pb_append_liste_string(&list, L"c");
    pb_append_liste_string_front(&list, L"a");
    EXPECT_EQ(textsOf(list), (std::vector<std::wstring>{L"a", L"b", L"c"}));

    LISTE_STRING* second = listOf({L"x", L"y"});
    // Since nothing was linked, `second` is still a separate list and can be inserted by the next
    // call.
    pb_insert_liste_string(list->next->next, second);  // the last record: nothing is linked
    EXPECT_EQ(textsOf(list).size(), 3u);
    // The records of `second` now hang between a and b and are released with `list`; releasing
    // `second` as well would free them twice.
    pb_insert_liste_string(list, second);
    EXPECT_EQ(textsOf(list), (std::vector<std::wstring>{L"a", L"x", L"y", L"b", L"c"}));
    // Removes x, the record after the one passed in. The next call removes a itself and has to
    // move the head, hence the address.
    pb_del_next_liste_string(list);
    pb_del_first_liste_string(&list);
    EXPECT_EQ(textsOf(list), (std::vector<std::wstring>{L"y", L"b", L"c"}));
    EXPECT_EQ(pb_release_liste_string(&list), RTNORM);
    EXPECT_EQ(list, nullptr);

    LISTE_STRING* one = listOf({L"only"});
    // Deleting the one remaining record sets the head to null, so the variable again stands for an
    // empty list.
    pb_del_first_liste_string(&one);
    EXPECT_EQ(one, nullptr);

    LISTE_REAL* reals = nullptr;
    pb_append_liste_real(&reals, 1);
    pb_append_liste_real(&reals, 2);
    // Adding at the front makes the new record the head: 0.5 comes before 1 and 2.
    pb_append_liste_real_front(&reals, 0.5);
    std::vector<double> values;
    for (const LISTE_REAL* r = reals; r != nullptr; r = r->next) values.push_back(r->value);
    EXPECT_EQ(values, (std::vector<double>{0.5, 1, 2}));
    pb_release_liste_real(&reals);
    EXPECT_EQ(reals, nullptr);

    LISTE_HANDLE* handles = nullptr;
    zubtest::recordedReportCount() = 0;
    // 19 characters are accepted. One more is refused with a report, and the list keeps its single
    // record instead of gaining a shortened one.
    EXPECT_EQ(pb_append_liste_handle_front(&handles, std::wstring(19, L'A').c_str()), RTNORM);
    EXPECT_EQ(pb_append_liste_handle_front(&handles, std::wstring(20, L'B').c_str()), RTERROR);
    EXPECT_EQ(zubtest::recordedReportCount(), 1);
    EXPECT_EQ(std::wstring(handles->text), std::wstring(19, L'A'));
    EXPECT_EQ(handles->next, nullptr);
    // The handle was stored in capitals and is found by small letters.
    EXPECT_EQ(pb_string_in_handle_list(std::wstring(19, L'a').c_str(), handles), RTNORM);
    pb_release_liste_handle(&handles);

    resbuf* chain = nullptr;
    // Each handle goes in front of the former chain, so 1F, added last, is its head. 1005 is the
    // group code for a handle in extended data.
    pb_append_rb_handle_front(&chain, L"2A");
    pb_append_rb_handle_front(&chain, L"1F");
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->restype, 1005);
    EXPECT_EQ(std::wstring(chain->resval.rstring), L"1F");
    EXPECT_EQ(pb_string_in_rb_chain(L"2a", chain), RTNORM);
    EXPECT_EQ(pb_string_in_rb_chain(L"3a", chain), RTERROR);
    // Frees the whole chain from its head, including the record added first.
    acutRelRb(chain);
}

TEST(PbAllgem, NumbersAnglesAndRounding) {
    const double turn = 2 * std::numbers::pi;
    // One full turn is added to the values that are not above 0, and it is added once: 0 becomes 2
    // pi, and -7 becomes about -0.717. A positive angle is left alone.
    struct Angle {
        double in, out;
    } angles[] = {{-0.1, turn - 0.1}, {-7, turn - 7}, {0, turn}, {0.5, 0.5}};
    for (const Angle& a : angles) {
        double value = a.in;
        pb_winkel_pos(&value);
        EXPECT_DOUBLE_EQ(value, a.out) << a.in;
    }
    // Halves are rounded upwards, not away from zero: 2.375 gives 2.38, but -2.375 gives -2.37.
    struct Round {
        double in;
        int decimals;
        double out;
    } rounds[] = {{2.375, 2, 2.38}, {-2.375, 2, -2.37}, {1234.5, 0, 1235}, {0.004, 2, 0.0}};
    for (const Round& r : rounds) {
        double value = r.in;
        pb_runde_wert(&value, r.decimals);
        EXPECT_NEAR(value, r.out, 1e-12) << r.in;
    }
    const ads_point a = {0, 0, 0}, b = {3, 4, 12};
    double distance = 0;
    // The height difference of 12 is ignored: the root of 9 + 16 is 5.
    pb_abstand_horizontal(a, b, &distance);
    EXPECT_DOUBLE_EQ(distance, 5);

    double parts[2] = {};
    // The results are running ends and not the sizes of the parts: two equal parts of 10 give 5
    // and 10.
    ASSERT_EQ(pb_divide_weighted(2, 1, 1, parts, 10), RTNORM);
    EXPECT_DOUBLE_EQ(parts[0], 5);
    EXPECT_DOUBLE_EQ(parts[1], 10);
    ASSERT_EQ(pb_divide_weighted(2, 0, 2, parts, 10), RTNORM);
    // The first part ends at 10/3, so the second is 20/3, twice as large. The last end is the full
    // length of 10.
    EXPECT_NEAR(parts[0], 10.0 / 3, 1e-12);
    EXPECT_DOUBLE_EQ(parts[1], 10);
    EXPECT_EQ(pb_divide_weighted(0, 1, 1, parts, 10), RTERROR);
    EXPECT_EQ(pb_divide_weighted(2, -0.75, 0.25, parts, 10), RTERROR) << "weights that sum to 0";
}

TEST(PbAllgem, TextChecksAndComparisons) {
    // Digits pass both checks and a single dot passes the one for reals, even when it stands
    // alone. A sign or a second dot fails, and the empty text passes both, so callers have to test
    // for it separately.
    struct Check {
        const wchar_t* text;
        int real, integer;
    } checks[] = {{L"12.5", RTNORM, RTERROR}, {L".", RTNORM, RTERROR}, {L"", RTNORM, RTNORM}, {L"12", RTNORM, RTNORM},
                  {L"1.2.3", RTERROR, RTERROR}, {L"-1", RTERROR, RTERROR}};
    for (const Check& c : checks) {
        EXPECT_EQ(pb_is_real_string(c.text), c.real) << std::wcslen(c.text);
        EXPECT_EQ(pb_is_int_string(c.text), c.integer);
    }
    EXPECT_EQ(pb_my_strcmp(L"abc", L"ABC"), 0);
    // A text that is the beginning of the other compares as smaller.
    EXPECT_EQ(pb_my_strcmp(L"abc", L"abcd"), -1);
    // The umlauts of code page 437: a, o, u with 132, 148, 129 upper-case to 142, 153, 154.
    const wchar_t lower[] = {132, 148, 129, L'x', 153, 0};
    // Room for the five characters and the terminator. The copy is needed because pb_my_struppr
    // changes its argument in place, and `lower` is compared again below.
    wchar_t text[6];
    std::wcscpy(text, lower);
    pb_my_struppr(text);
    const wchar_t upper[] = {142, 153, 154, L'X', 153, 0};
    EXPECT_EQ(std::wstring(text), std::wstring(upper)) << "153 is upper case already and stays";
    EXPECT_EQ(pb_my_strcmp(lower, upper), 0);

    // RTNORM means that the second text is smaller than the first, so the arguments read in the
    // opposite order to the usual "less".
    EXPECT_EQ(pb_string_less(L"b", L"A"), RTNORM) << "the second is smaller";
    EXPECT_EQ(pb_string_less(L"A", L"b"), RTERROR);
    EXPECT_EQ(pb_string_less(L"a", L"A"), RTERROR) << "equal when upper-cased";
    // "a" would normally sort before "ab", but the comparison finds no difference within the
    // common length and reports none.
    EXPECT_EQ(pb_string_less(L"ab", L"a"), RTERROR) << "one begins the other";

    LISTE_STRING* list = listOf({L"b", L"A", L"a"});
    // "A" and "a" count as equal and keep the order they had, while b moves behind them. The head
    // changes, so its address is passed.
    pb_sort_liste_string(&list);
    EXPECT_EQ(textsOf(list), (std::vector<std::wstring>{L"A", L"a", L"b"}));
    EXPECT_EQ(pb_string_in_stringkette(L"B", list), RTNORM);
    EXPECT_EQ(pb_string_in_stringkette(L"c", list), RTERROR);
    pb_release_liste_string(&list);
    LISTE_STRING* empty = nullptr;
    EXPECT_EQ(pb_sort_liste_string(&empty), RTNORM);
}

TEST(PbAllgem, TextCutsNamesAndPaddings) {
    // The name runs from the last backslash or colon to the first dot after it. In
    // "C:\\my.dir\\name.tar.gz" the folder's dot plays no part and both endings are dropped. A
    // path ending in a backslash leaves an empty name.
    struct Base {
        const wchar_t* path;
        const wchar_t* name;
    } bases[] = {{L"C:\\dir\\name.ext", L"name"}, {L"C:\\dir\\name", L"name"}, {L"C:\\my.dir\\name.tar.gz", L"name"},
                 {L"C:name.x", L"name"}, {L"name", L"name"}, {L"C:\\dir\\", L""}};
    for (const Base& b : bases) {
        // The name replaces the path in the same buffer, so each literal is copied into a writable
        // one first.
        wchar_t path[64];
        std::wcscpy(path, b.path);
        pb_base_name(path);
        EXPECT_EQ(std::wstring(path), b.name);
    }
    wchar_t target[32];
    // The width counts the terminator: 5 leaves four characters, two blanks and "ab". Longer texts
    // keep their first four, whichever side is padded.
    pb_pad_left(L"ab", target, 5);
    EXPECT_EQ(std::wstring(target), L"  ab");
    pb_pad_right(L"ab", target, 5);
    EXPECT_EQ(std::wstring(target), L"ab  ");
    pb_pad_left(L"abcdef", target, 5);
    EXPECT_EQ(std::wstring(target), L"abcd");
    pb_pad_right(L"abcdef", target, 5);
    EXPECT_EQ(std::wstring(target), L"abcd");

    std::wcscpy(target, L"untouched");
    // The position equals the length of "abc", so nothing follows it. The target then keeps its
    // old content and is not emptied.
    pb_string_after(L"abc", target, 3);
    EXPECT_EQ(std::wstring(target), L"untouched");
    pb_string_after(L"abcdef", target, 2);
    EXPECT_EQ(std::wstring(target), L"cdef");
    wchar_t head[16] = L"h", tail[16];
    // The first two characters replace the old content of head, and the rest goes to tail.
    pb_split_string(L"abcdef", head, tail, 2);
    EXPECT_EQ(std::wstring(head), L"ab");
    EXPECT_EQ(std::wstring(tail), L"cdef");
}

TEST(PbPointPredicates, SamePointsAndPointsOnSegments) {
    const ads_point o = {0, 0, 0};
    // The tolerance is 0.00001 and the comparison is strict: 0.000009 is still equal, 0.00001 is
    // not. The third case differs just in height, which pb_points_equal ignores.
    struct Case {
        double x, y, z;
        int equal, alsoZ;
    } cases[] = {{0.000009, 0, 0, RTNORM, RTNORM}, {0.00001, 0, 0, RTERROR, RTERROR}, {0, 0, 5, RTNORM, RTERROR}};
    for (const Case& c : cases) {
        const ads_point p = {c.x, c.y, c.z};
        EXPECT_EQ(pb_points_equal(o, p), c.equal) << c.x << " " << c.z;
        EXPECT_EQ(pb_points_equal_also_z(o, p), c.alsoZ);
    }
    const ads_point near = {0.5, 0, 0};
    EXPECT_EQ(pb_points_equal_tol(o, near, 0.6), RTNORM);
    EXPECT_EQ(pb_points_equal_tol(o, near, 0.5), RTERROR) << "strict";

    const ads_point a = {0, 0, 0}, b = {10, 0, 0};
    // Points lie at height 3 and the segment at 0, so height is ignored. Across the segment 0.005
    // is accepted and 0.01 is not; past its end 0.000005 is accepted and 1 is not.
    struct OnLine {
        double x, y;
        int result;
    } points[] = {{5, 0.005, RTNORM}, {5, 0.01, RTERROR}, {10.000005, 0, RTNORM}, {11, 0, RTERROR}, {0, 0, RTNORM}};
    for (const OnLine& p : points) {
        const ads_point q = {p.x, p.y, 3};
        EXPECT_EQ(pb_point_lies_on_line(a, b, q), p.result) << p.x << "," << p.y;
    }
}

TEST(PbPointPredicates, GaussAreaAndOrientation) {
    // The area comes out positive in both directions; the direction is told by the orientation, -1
    // for counter-clockwise and 1 for clockwise. Two points are accepted with area 0 and
    // orientation -1, so -1 alone does not prove a real ring.
    struct Case {
        const char* desc;
        std::vector<std::array<double, 3>> points;
        double area;
        int orientation;
    } cases[] = {
        {"rectangle counter-clockwise", {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}}, 12, -1},
        {"rectangle clockwise", {{0, 3, 0}, {4, 3, 0}, {4, 0, 0}, {0, 0, 0}}, 12, 1},
        {"triangle counter-clockwise", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 0.5, -1},
        {"triangle clockwise", {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, 0.5, 1},
        {"two points", {{0, 0, 0}, {1, 1, 0}}, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        // ads_point is an array and cannot be assigned as a whole, so the coordinates are copied
        // one by one.
        std::vector<ads_point> points(c.points.size());
        for (std::size_t i = 0; i < c.points.size(); ++i)
            for (int k = 0; k < 3; ++k) points[i][k] = c.points[i][k];
        int orientation = 0;
        // An area cannot be -1, so a call that left the variable unset would be noticed.
        double area = -1;
        EXPECT_EQ(pb_get_area_gauss(points.data(), static_cast<int>(points.size()), &orientation, &area), RTNORM);
        EXPECT_DOUBLE_EQ(area, c.area);
        EXPECT_EQ(orientation, c.orientation);
    }
    const ads_point one[1] = {{1, 1, 0}};
    int orientation = 0;
    double area = -1;
    // One point is refused, yet the area is still written: it changes from -1 to 0.
    EXPECT_EQ(pb_get_area_gauss(one, 1, &orientation, &area), RTERROR);
    EXPECT_EQ(area, 0);
}
