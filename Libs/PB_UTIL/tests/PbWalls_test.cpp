// Walking element lists, element predicates and splitting, and wall elements with their lists,
// on small drawings of lines threaded into lists.
#include <string>
#include <vector>

#include "AcDbArc.h"
#include "AcDbCircle.h"
#include "AcDbLine.h"
#include "AcDbPolyline.h"
#include "MyEntityFixture.h"
#include "PbAllgem.h"
#include "PbEedLists.h"
#include "PbEedWalk.h"
#include "PbElementPredicates.h"
#include "PbEntityKinds.h"
#include "PbObjectChange.h"
#include "PbObjectRead.h"
#include "PbWallElements.h"
#include "acedads.h"
#include "acedss.h"
#include "acedsysvar.h"

namespace {

// Fixture for drawings of elements that are threaded into named lists. Sets are compared as
// vectors of handles, so both membership and order are checked.
class PbWallsTest : public mytest::DrawingTest {
protected:
    void line(double x1, double y1, double x2, double y2, ads_name name, const ACHAR* layer = L"MW2A") {
        if (!hasLayer(layer)) addLayer(layer);
        auto* l = new AcDbLine(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0));
        l->setLayer(layer);
        append(l, name);
    }
    // Also records the name, so the first question about a layer answers false and the caller adds
    // it, and later ones answer true. Layer "0" is true from the start, as every drawing has it.
    bool hasLayer(const ACHAR* layer) {
        for (const auto& l : layers_)
            if (l == layer) return true;
        layers_.emplace_back(layer);
        return std::wstring(layer) == L"0";
    }
    // Threads the list through the entities in their order.
    static void thread(const ACHAR* listName, std::initializer_list<const ads_name*> members) {
        // pb_make_ll takes the order of the list from the order in the set. A failing ASSERT
        // leaves only this helper, and the calling test goes on.
        ads_name set;
        acedSSAdd(nullptr, nullptr, set);
        for (const ads_name* m : members) acedSSAdd(*m, set, set);
        ASSERT_EQ(pb_make_ll(listName, set), RTNORM);
        acedSSFree(set);
    }
    static std::vector<std::wstring> handlesIn(const ads_name set) {
        std::vector<std::wstring> out;
        Adesk::Int32 n = 0;
        acedSSLength(set, &n);
        for (Adesk::Int32 i = 0; i < n; ++i) {
            ads_name m;
            acedSSName(set, i, m);
            out.push_back(handleOf(m));
        }
        return out;
    }
    static std::vector<std::wstring> handles(std::initializer_list<const ads_name*> members) {
        std::vector<std::wstring> out;
        for (const ads_name* m : members) out.push_back(handleOf(*m));
        return out;
    }
    static ads_name* setOf(std::initializer_list<const ads_name*> members, ads_name set) {
        acedSSAdd(nullptr, nullptr, set);
        for (const ads_name* m : members) acedSSAdd(*m, set, set);
        // The array parameter has decayed to a pointer to its first element; the cast gives back a
        // pointer to the whole name. It points to the caller's own storage, so setOf can stand
        // inside a call, and the caller still frees the set.
        return reinterpret_cast<ads_name*>(set);
    }
    std::vector<std::wstring> layers_;
};

}  // namespace

TEST_F(PbWallsTest, WalkingARingFromAnyMember) {
    ads_name l1, l2, l3, l4, one;
    line(0, 0, 4, 0, l1);
    line(4, 0, 4, 3, l2);
    line(4, 3, 0, 3, l3);
    line(0, 3, 0, 0, l4);
    line(9, 9, 10, 9, one);
    thread(L"R7", {&l1, &l2, &l3, &l4});
    thread(L"R8", {&one});
    // l1 is the head, l3 in the middle and l4 the tail: wherever the walk starts, the set is
    // filled from the head on.
    for (const ads_name* start : {&l1, &l3, &l4}) {
        ads_name set;
        acedSSAdd(nullptr, nullptr, set);
        ASSERT_EQ(pb_get_listelements(L"R7", *start, set), RTNORM);
        EXPECT_EQ(handlesIn(set), handles({&l1, &l2, &l3, &l4}));
        acedSSFree(set);
    }
    ads_name set;
    acedSSAdd(nullptr, nullptr, set);
    ASSERT_EQ(pb_get_listelements(L"R8", one, set), RTNORM);
    EXPECT_EQ(handlesIn(set), handles({&one}));
    acedSSFree(set);

    ads_name head, tail;
    ASSERT_EQ(pb_get_list_head(l3, head, L"R7"), RTNORM);
    EXPECT_EQ(handleOf(head), handleOf(l1));
    ASSERT_EQ(pb_get_list_tail(l2, tail, L"R7"), RTNORM);
    EXPECT_EQ(handleOf(tail), handleOf(l4));

    // Two heads of one list in a set: the later one in set order.
    thread(L"R9", {&l2});
    // A second call with the same name on another element makes a separate list, so l2 and l4 are
    // each the head of a list R9.
    thread(L"R9", {&l4});
    ads_name two;
    setOf({&l1, &l2, &l4, &one}, two);
    ASSERT_EQ(pb_get_list_head_in_set(two, head, L"R9"), RTNORM);
    EXPECT_EQ(handleOf(head), handleOf(l4));
    EXPECT_EQ(pb_get_list_head_in_set(two, head, L"R5"), RTERROR) << "no member carries the list";
    acedSSFree(two);
}

TEST_F(PbWallsTest, BrokenListsFallBackWithoutNewLists) {
    ads_name a, b, c, d;
    line(0, 0, 1, 0, a);
    line(1, 0, 2, 0, b);
    line(2, 0, 3, 0, c);
    line(5, 5, 6, 5, d);
    // A ring whose tail's successor is its head.
    setElementData(a, acutBuildList(1002, L"{", 1000, L"LL", 1000, L"R1", 1005, handleOf(c).c_str(), 1005,
                                    handleOf(b).c_str(), 1002, L"}", RTNONE));
    // After the list name come the predecessor's handle and then the successor's: b lies between a
    // and c.
    setElementData(b, acutBuildList(1002, L"{", 1000, L"LL", 1000, L"R1", 1005, handleOf(a).c_str(), 1005,
                                    handleOf(c).c_str(), 1002, L"}", RTNONE));
    setElementData(c, acutBuildList(1002, L"{", 1000, L"LL", 1000, L"R1", 1005, handleOf(b).c_str(), 1005,
                                    handleOf(a).c_str(), 1002, L"}", RTNONE));
    resbuf rb{};
    ASSERT_EQ(acedGetVar(L"USERI3", &rb), RTNORM);
    // Remembered to show that the failing calls below leave this variable as it was.
    const short before = rb.resval.rint;
    ads_name set;
    acedSSAdd(nullptr, nullptr, set);
    // Every member has a predecessor, so there is no head to start from; the walk has to give up
    // instead of circling.
    EXPECT_EQ(pb_get_listelements(L"R1", b, set), RTERROR);
    EXPECT_TRUE(handlesIn(set).empty()) << "the set is emptied for the integration";
    acedSSFree(set);
    ads_name head;
    EXPECT_EQ(pb_get_list_head(b, head, L"R1"), RTERROR) << "a cycle of predecessors";

    // A neighbour that carries no room list fails the check, and gets none from it.
    thread(L"R2", {&d});
    // d becomes a member of R2 with no predecessor and with a as its successor, though a itself
    // carries no record of R2.
    setElementData(d, acutBuildList(1002, L"{", 1000, L"LL", 1000, L"R2", 1005, L"0", 1005, handleOf(a).c_str(),
                                    1002, L"}", RTNONE));
    thread(L"W1", {&a});
    EXPECT_EQ(pb_check_rl_neighbours(d), RTERROR);
    ACHAR name[20] = {};
    // Asks a for its first list of the family R; R1 from the ring above must still be the answer.
    EXPECT_EQ(pb_first_list_of_family(name, a, L'R'), RTNORM);
    EXPECT_EQ(std::wstring(name), L"R1") << "no list was added to the neighbour";
    ASSERT_EQ(acedGetVar(L"USERI3", &rb), RTNORM);
    EXPECT_EQ(rb.resval.rint, before);

    // An erased neighbour.
    thread(L"R3", {&b, &c});
    // b's record still names c after the erasing, so the walk reaches an element that is gone.
    erase(c);
    acedSSAdd(nullptr, nullptr, set);
    EXPECT_EQ(pb_get_listelements(L"R3", b, set), RTERROR);
    acedSSFree(set);
}

TEST_F(PbWallsTest, WallElementsByLayerRecordAndBulge) {
    ads_name onM, broken, lower, straight, arc, arcBroken;
    line(0, 0, 1, 0, onM, L"MW2A");
    line(0, 1, 1, 1, broken, L"MW2A");
    setElementData(broken, acutBuildList(1002, L"{", 1000, L"BRUCH", 1002, L"}", RTNONE));
    line(0, 2, 1, 2, lower, L"mauer");
    addLayer(L"M_2A");
    const auto poly = [&](double bulge, ads_name name) {
        auto* pl = new AcDbPolyline;
        pl->addVertexAt(0, AcGePoint2d(0, 5), bulge);
        pl->addVertexAt(1, AcGePoint2d(2, 5));
        pl->setLayer(L"M_2A");
        append(pl, name);
    };
    poly(0.0, straight);
    poly(0.5, arc);
    poly(0.5, arcBroken);
    setElementData(arcBroken, acutBuildList(1002, L"{", 1000, L"BRUCH", 1002, L"}", RTNONE));
    // BRUCH rules out a line but not an arc polyline, and a polyline counts only when its segment
    // is curved. For lines the layer matters too: MW2A passes, mauer does not.
    const struct Case {
        const char* desc;
        const ads_name* ent;
        int wall;
    } cases[] = {
        {"line on M", &onM, RTNORM}, {"with BRUCH", &broken, RTERROR}, {"on m", &lower, RTERROR},
        {"straight polyline", &straight, RTERROR}, {"arc polyline", &arc, RTNORM},
        {"arc polyline with BRUCH", &arcBroken, RTNORM},
    };
    for (const Case& c : cases) EXPECT_EQ(pb_elem_is_wall(*c.ent), c.wall) << c.desc;
}

TEST_F(PbWallsTest, ElementOrderNearestAndChains) {
    ads_name a, b, backwards, far;
    line(0, 0, 1, 0, a);
    line(1, 0, 2, 0, b);
    line(2, 0, 1, 0, backwards);
    line(7, 7, 8, 8, far);
    // Mode 0 asks only that the two elements touch at an end. Mode 1 also wants the second to
    // start where the first ends: backwards runs from (2,0) to (1,0), so it meets a with its end
    // and fails.
    const struct Case {
        const ads_name* second;
        int mode0, mode1;
    } cases[] = {{&b, RTNORM, RTNORM}, {&backwards, RTNORM, RTERROR}};
    for (const Case& c : cases) {
        EXPECT_EQ(pb_check_elem_order(a, *c.second, 0), c.mode0);
        EXPECT_EQ(pb_check_elem_order(a, *c.second, 1), c.mode1);
    }
    ads_name single, pair, found;
    const ads_point p = {6.5, 6.5, 0};
    // A set of one element is refused. With two, far wins: its start (7,7) is about 0.71 from the
    // point, while a is more than 8 away.
    EXPECT_EQ(pb_get_elem_nearest_point(p, *setOf({&a}, single), found), RTERROR);
    ASSERT_EQ(pb_get_elem_nearest_point(p, *setOf({&a, &far}, pair), found), RTNORM);
    EXPECT_EQ(handleOf(found), handleOf(far));
    EXPECT_EQ(pb_set_is_closed_chain(pair), RTERROR);
    acedSSFree(single);
    acedSSFree(pair);
}

TEST_F(PbWallsTest, OrientingAWallListReversesOnlyTheBackwardElement) {
    ads_name w1, w2, w3;
    line(0, 0, 1, 0, w1);
    line(2, 0, 1, 0, w2);
    line(2, 0, 3, 0, w3);
    thread(L"WA1", {&w1, &w2, &w3});
    // The second run starts from a list already in order and must leave it so; reversing w2 once
    // more would make it run from 2 to 1 again.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ads_name set, scratch = {0, 0};
        // Only w1 is in the set; w2 and w3 are reached through list WA1.
        setOf({&w1}, set);
        ASSERT_EQ(pb_orient_wall_lists(set, scratch), RTNORM);
        acedSSFree(set);
        const struct Expect {
            const ads_name* ent;
            double x1, x2;
        } expected[] = {{&w1, 0, 1}, {&w2, 1, 2}, {&w3, 2, 3}};
        for (const Expect& e : expected) {
            ads_point s, t;
            ASSERT_EQ(pb_read_ap_ep_line(*e.ent, s, t), RTNORM);
            EXPECT_DOUBLE_EQ(s[0], e.x1);
            EXPECT_DOUBLE_EQ(t[0], e.x2);
        }
    }
}

TEST_F(PbWallsTest, CrossReferenceListOfTheSideHeads) {
    ads_name a1, a2, b1, b2;
    line(0, 0, 1, 0, a1);
    line(1, 0, 2, 0, a2);
    line(0, 1, 1, 1, b1);
    line(1, 1, 2, 1, b2);
    thread(L"WA5", {&a1, &a2});
    thread(L"WB5", {&b1, &b2});
    ASSERT_EQ(pb_change_color_from_obj(a2, 3), RTNORM);
    ads_name walls, all;
    // a2 is not the head of WA5, so the call has to find a1 from it.
    setOf({&a2}, walls);
    setOf({&a1, &a2, &b1, &b2}, all);
    ASSERT_EQ(pb_make_cross_ref_lists(walls, all), RTNORM);
    int color = 0;
    pb_read_color_from_obj(a2, &color);
    EXPECT_EQ(color, 3) << "the element's own colour comes back";
    ads_name members;
    acedSSAdd(nullptr, nullptr, members);
    // Q5 shares the number of the two wall lists and holds their heads, a1 and b1, not the element
    // that was passed in.
    ASSERT_EQ(pb_get_listelements(L"Q5", a1, members), RTNORM);
    EXPECT_EQ(handlesIn(members), handles({&a1, &b1}));
    acedSSFree(members);
    acedSSAdd(nullptr, nullptr, members);
    // a2 is no member of Q5 itself, so its references have to be found through its wall list.
    ASSERT_EQ(pb_get_cross_ref_elems(a2, members), RTNORM);
    EXPECT_EQ(handlesIn(members), handles({&a1, &b1}));
    acedSSFree(members);
    acedSSFree(walls);
    acedSSFree(all);
}

TEST_F(PbWallsTest, MeetingCollinearAndParallelElements) {
    ads_name a, corner, gap, onTop, continuation, beside;
    line(0, 0, 2, 0, a);
    line(2, 0, 2, 3, corner);
    // Starts 0.0001 beyond a's end, which is already too far to count as the same point.
    line(2.0001, 0, 3, 1, gap);
    line(2, 0, 0, 0, onTop);
    // Apart from a and running the other way, but on the same infinite line. beside is parallel
    // too, yet lies 1 above it.
    line(5, 0, 3, 0, continuation);
    line(0, 1, 2, 1, beside);
    EXPECT_EQ(pb_two_elems_same_point(a, corner), RTNORM);
    EXPECT_EQ(pb_two_elems_same_point(a, gap), RTERROR);
    ads_point shared;
    ASSERT_EQ(pb_two_elems_same_point_p(a, onTop, shared), RTNORM);
    EXPECT_DOUBLE_EQ(shared[0], 2) << "a's end point, the last match";
    EXPECT_EQ(pb_two_elems_kolinear(a, continuation), RTNORM);
    EXPECT_EQ(pb_two_elems_kolinear(a, beside), RTERROR);
    // The result here is 0 or -1, so it must not be compared with RTNORM or RTERROR.
    EXPECT_EQ(pb_elems_parallel(a, beside), 0);
    EXPECT_EQ(pb_elems_parallel(a, corner), -1);
    // All three points have x = 1, where a slope of dy over dx doesn't exist, and p3 lies on the
    // other side of p1 from p2.
    const ads_point p1 = {1, 0, 0}, p2 = {1, 5, 0}, p3 = {1, -2, 0};
    EXPECT_EQ(pb_tre_points_kolinear(p1, p2, p3), RTNORM);
}

TEST_F(PbWallsTest, SplittingLinesAndArcs) {
    ads_name ln, circle, first = {0, 0}, second = {0, 0};
    line(0, 0, 4, 0, ln);
    append(new AcDbCircle(AcGePoint3d(9, 9, 0), AcGeVector3d::kZAxis, 1), circle);
    // Splitting at the very start is allowed: the first piece has length 0, the second the full 4.
    const ads_point start = {0, 0, 0};
    ASSERT_EQ(pb_split_elem_at_point(ln, first, second, start), RTNORM);
    double l1 = -1, l2 = -1;
    pb_read_length_line(first, &l1);
    pb_read_length_line(second, &l2);
    EXPECT_DOUBLE_EQ(l1, 0);
    EXPECT_DOUBLE_EQ(l2, 4);
    EXPECT_EQ(pb_get_el_of_enti(ln), RTERROR) << "the line is erased";

    // A point off the line changes nothing and sets no output.
    ads_name other, untouched = {0, 0};
    line(0, 5, 4, 5, other);
    const ads_point off = {2, 6, 0};
    EXPECT_EQ(pb_split_elem_at_point(other, untouched, untouched, off), RTERROR);
    EXPECT_EQ(untouched[0], 0);
    EXPECT_EQ(pb_get_el_of_enti(other), PB_LINE);

    // A circle isn't split, yet the result is RTNORM. A caller has to look at the outputs to know
    // whether pieces were made.
    EXPECT_EQ(pb_split_elem_at_point(circle, untouched, untouched, start), RTNORM);
    EXPECT_EQ(untouched[0], 0);
    EXPECT_EQ(pb_get_el_of_enti(circle), PB_CIRCLE);
}
