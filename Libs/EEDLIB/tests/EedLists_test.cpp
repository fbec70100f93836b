// The linked element lists in the extended data, on small drawings of lines.
#include <gtest/gtest.h>

#include <string>

#include "EedLists.h"
#include "EedTestDrawing.h"
#include "aced/output.h"

namespace {

using eedtest::Items;
using eedtest::Name;

class EedListTest : public eedtest::ElementDrawing {};

// Joins entries in the given order, so that a comparison covers an entity's whole data, including
// the order of its entries.
Items concat(std::initializer_list<Items> parts) {
    Items out;
    for (const Items& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace

// Each element stores the handles of its predecessor and successor, and "0" marks an open end.
TEST_F(EedListTest, MakeListLinksTheSetInOrder) {
    const Name a = line(0, 0, 1, 0), b = line(1, 0, 2, 0), c = line(2, 0, 3, 0);
    EXPECT_EQ(make_ll(L"WA1", set({a, b, c})), RTNORM);
    EXPECT_EQ(items(a), llEntry(L"WA1", L"0", handleOf(b)));
    EXPECT_EQ(items(b), llEntry(L"WA1", handleOf(a), handleOf(c)));
    EXPECT_EQ(items(c), llEntry(L"WA1", handleOf(b), L"0"));

    // A list of one element has "0" on both sides. An empty set is accepted and writes nothing.
    const Name lone = line(5, 5, 6, 5), untouched = line(7, 7, 8, 8);
    EXPECT_EQ(make_ll(L"R4", set({lone})), RTNORM);
    EXPECT_EQ(items(lone), llEntry(L"R4", L"0", L"0"));
    EXPECT_EQ(make_ll(L"R4", set({})), RTNORM);
    EXPECT_TRUE(items(untouched).empty());
}

// The first letter of the name gives the kind here: WA1 and WB2 are both of kind W, so an element
// holds one or the other.
TEST_F(EedListTest, RepeatedMakeWritesNothingAndAnotherNameOfTheKindRewritesInPlace) {
    const Name a = line(0, 0, 1, 0), b = line(1, 0, 2, 0);
    make_ll(L"WA1", set({a, b}));
    // A dangling handle in another entry shows whether the entity was written again.
    const Items dangling = {{1002, L"{"}, {1000, L"WINF"}, {1005, L"FFFFF"}, {1002, L"}"}};
    // The first entry equals what make_ll has just written for a, so the repeated call finds
    // nothing to change.
    setElementData(a, acutBuildList(1002, L"{", 1000, L"LL", 1000, L"WA1", 1005, L"0", 1005, handleOf(b).c_str(),
                                    1002, L"}", 1002, L"{", 1000, L"WINF", 1005, L"FFFFF", 1002, L"}", RTNONE));
    // Writing an entity turns handles without an entity into "0". That FFFFF still stands
    // therefore proves that a was not written.
    make_ll(L"WA1", set({a, b}));
    EXPECT_EQ(items(a), concat({llEntry(L"WA1", L"0", handleOf(b)), dangling}));

    // The reversed order makes a the last element, with b before it. Its entry keeps its place
    // ahead of WINF, and FFFFF has become "0" because this time the entity was written.
    make_ll(L"WB2", set({b, a}));
    EXPECT_EQ(items(a), concat({llEntry(L"WB2", handleOf(b), L"0"),
                                {{1002, L"{"}, {1000, L"WINF"}, {1005, L"0"}, {1002, L"}"}}}));
    EXPECT_EQ(items(b), llEntry(L"WB2", L"0", handleOf(a)));
}

// A list name is found by the kind it begins with, but WINF does not count as a list of kind W.
TEST_F(EedListTest, ListOfAKind) {
    const Name member = line(0, 0, 1, 0), winf = line(0, 1, 1, 1);
    setElementData(member, acutBuildList(1002, L"{", 1000, L"LL", 1000, L"R1", 1005, L"0", 1005, L"0", 1002, L"}",
                                         1002, L"{", 1000, L"LL", 1000, L"WA3", 1005, L"0", 1005, L"0", 1002, L"}",
                                         1002, L"{", 1000, L"LL", 1000, L"Q3", 1005, L"0", 1005, L"0", 1002, L"}",
                                         RTNONE));
    setElementData(winf, acutBuildList(1002, L"{", 1000, L"LL", 1000, L"WINF", 1005, L"0", 1005, L"0", 1002, L"}",
                                       RTNONE));
    // The buffer starts empty in each case, so the two RTERROR cases also show that a failed
    // search leaves the name alone.
    const struct {
        const Name* ent;
        const ACHAR* kind;
        int status;
        const ACHAR* name;
    } cases[] = {
        {&member, L"W", RTNORM, L"WA3"}, {&member, L"R", RTNORM, L"R1"}, {&member, L"Q", RTNORM, L"Q3"},
        {&member, L"X", RTERROR, L""},   {&winf, L"W", RTERROR, L""},
    };
    for (const auto& c : cases) {
        ACHAR name[20] = L"";
        EXPECT_EQ(get_lname(*c.ent, c.kind, name), c.status) << c.kind;
        EXPECT_EQ(std::wstring(name), c.name) << c.kind;
    }
    // The names come in the order of the entries, R1, WA3, Q3, which puts WA3 at index 1. Each
    // text is allocated for the caller, who releases it with free.
    ACHAR* names[kEedMaxListNames] = {};
    int count = 0;
    ASSERT_EQ(show_ll(member, names, &count), RTNORM);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(std::wstring(names[1]), L"WA3");
    for (int i = 0; i < count; ++i) std::free(names[i]);
}

// Mode 0 puts the set behind the reference and mode 1 in front of it. The set keeps its own order
// in both cases.
TEST_F(EedListTest, InsertAfterAndBeforeTheReference) {
    for (const int mode : {0, 1}) {
        const Name a = line(0, 0, 1, 0), b = line(1, 0, 2, 0), c = line(2, 0, 3, 0);
        const Name x = line(0, 5, 1, 5), y = line(1, 5, 2, 5);
        make_ll(L"WA1", set({a, b, c}));
        ASSERT_EQ(insert_obj_in_ll(L"WA1", set({x, y}), b, mode), RTNORM);
        // With b as reference in a, b, c, mode 0 gives a, b, x, y, c and mode 1 gives a, x, y, b,
        // c.
        const auto expected = mode == 0 ? handles({a, b, x, y, c}) : handles({a, x, y, b, c});
        // Successors and predecessors are stored separately, so a link wrong in one direction
        // shows only when the list is walked both ways.
        const auto read = bothWays(L"WA1", b);
        EXPECT_EQ(read.first, expected) << mode;
        EXPECT_EQ(read.second, expected) << mode;
    }
    const Name a = line(0, 0, 1, 0), b = line(1, 0, 2, 0);
    make_ll(L"WA1", set({a}));
    // Modes other than 0 and 1 are covered by this one value, which is refused.
    EXPECT_EQ(insert_obj_in_ll(L"WA1", set({b}), a, 2), RTERROR);
    EXPECT_EQ(insert_obj_in_ll(L"WA1", set({a}), a, 0), RTERROR);  // its own neighbour
    EXPECT_EQ(insert_obj_in_ll(L"WB9", set({b}), a, 0), RTERROR);  // not in the list
}

TEST_F(EedListTest, InsertingBeforeTheFirstWallElementHandsTheQMembershipOn) {
    // With another Q member beside the first wall element, and with the first wall element as the
    // only Q member.
    for (const bool alone : {false, true}) {
        const Name w1 = line(0, 0, 1, 0), w2 = line(1, 0, 2, 0), k = line(5, 5, 6, 6), n = line(-1, 0, 0, 0);
        make_ll(L"WA7", set({w1, w2}));
        if (alone) make_ll(L"Q7", set({w1}));
        else make_ll(L"Q7", set({k, w1}));
        // n becomes the first element of WA7, so it also has to take over the place of w1 in Q7.
        ASSERT_EQ(insert_obj_in_ll(L"WA7", set({n}), w1, 1), RTNORM);
        ACHAR name[20] = L"";
        EXPECT_EQ(get_lname(w1, L"Q", name), RTERROR) << alone;
        ASSERT_EQ(get_lname(n, L"Q", name), RTNORM) << alone;
        EXPECT_EQ(std::wstring(name), L"Q7");
        // n stands exactly where w1 stood: behind k when there is another member, otherwise alone
        // in the list.
        EXPECT_EQ(bothWays(L"Q7", n).first, alone ? handles({n}) : handles({k, n})) << alone;
        EXPECT_EQ(bothWays(L"WA7", w2).first, handles({n, w1, w2})) << alone;
    }
}

// Deleting b must join a and c in both directions and remove the whole entry from b, not just
// clear its handles.
TEST_F(EedListTest, DeleteRelinksTheNeighbours) {
    const Name a = line(0, 0, 1, 0), b = line(1, 0, 2, 0), c = line(2, 0, 3, 0), lone = line(9, 9, 8, 8);
    make_ll(L"R2", set({a, b, c}));
    make_ll(L"R3", set({lone}));
    EXPECT_EQ(delete_obj_from_ll(L"R2", b), RTNORM);
    EXPECT_TRUE(items(b).empty());
    const auto read = bothWays(L"R2", a);
    EXPECT_EQ(read.first, handles({a, c}));
    EXPECT_EQ(read.second, handles({a, c}));
    // The only element has no neighbours to relink, so nothing but its own entry goes.
    EXPECT_EQ(delete_obj_from_ll(L"R3", lone), RTNORM);
    EXPECT_TRUE(items(lone).empty());
    erase(b);
    EXPECT_EQ(delete_obj_from_ll(L"R2", b), RTNORM);  // erased: nothing to do
}

// w1 is in three lists, and each ends differently: WA5 closes up to w2, Q5 gets w2 in place of w1,
// and R9 vanishes with its only member.
TEST_F(EedListTest, RemovingTheFirstWallElementPassesItsQMembershipToItsSuccessor) {
    const Name w1 = line(0, 0, 1, 0), w2 = line(1, 0, 2, 0), k = line(5, 5, 6, 6);
    make_ll(L"WA5", set({w1, w2}));
    make_ll(L"Q5", set({w1, k}));
    make_ll(L"R9", set({w1}));
    EXPECT_EQ(del_linked_lists(w1), RTNORM);
    EXPECT_TRUE(items(w1).empty());
    // w2 comes before k because it takes over the position of w1 and is not appended at the end.
    EXPECT_EQ(bothWays(L"Q5", k).first, handles({w2, k}));
    EXPECT_EQ(bothWays(L"WA5", w2).first, handles({w2}));
}

// The three lines form a closed triangle, each starting where the one before ends. The stored data
// still has "0" at both ends, and get_pred_succ_R closes the ring by giving c as predecessor of a.
TEST_F(EedListTest, NeighboursInARing) {
    const Name a = line(0, 0, 1, 0), b = line(1, 0, 1, 1), c = line(1, 1, 0, 0);
    make_ll(L"R1", set({a, b, c}));
    ACHAR pred[20] = L"", succ[20] = L"";
    ASSERT_EQ(get_pred_succ_R(L"R1", a, pred, succ), RTNORM);
    EXPECT_EQ(std::wstring(pred), handleOf(c));
    EXPECT_EQ(std::wstring(succ), handleOf(b));
    ASSERT_EQ(get_pred_succ_R(L"R1", c, pred, succ), RTNORM);
    EXPECT_EQ(std::wstring(succ), handleOf(a));

    // These lines run straight on without returning to the start, so the first element has no
    // predecessor to find and the call fails.
    const Name d = line(0, 5, 1, 5), e = line(1, 5, 2, 5), f = line(2, 5, 3, 5);
    make_ll(L"R2", set({d, e, f}));
    EXPECT_EQ(get_pred_succ_R(L"R2", d, pred, succ), RTERROR);
}

// Erasing a leaves its handle in b, and reading the neighbours of b fails while that handle
// stands.
TEST_F(EedListTest, AnErasedNeighbourFailsUntilTheEntityIsWrittenAgain) {
    const Name a = line(0, 0, 1, 0), b = line(1, 0, 2, 0), c = line(2, 0, 3, 0);
    make_ll(L"R1", set({a, b}));
    erase(a);
    ACHAR pred[20], succ[20];
    EXPECT_EQ(get_pred_succ(L"R1", b, pred, succ), RTERROR);
    make_ll(L"Q1", set({b, c}));  // any write turns the erased handle into "0"
    EXPECT_EQ(get_pred_succ(L"R1", b, pred, succ), RTNORM);
    EXPECT_EQ(std::wstring(pred), L"0");
}

// Without an open end marked "0" a walk could circle for ever, so each of the three walks must
// give up with RTERROR.
TEST_F(EedListTest, AWalkAlongADamagedCyclicChainEnds) {
    const Name a = line(0, 0, 1, 0), b = line(1, 0, 2, 0), c = line(2, 0, 3, 0);
    make_ll(L"R1", set({a, b, c}));
    // The chain closes on itself: a's predecessor is c and c's successor is a.
    setElementData(a, eedtest::ElementDrawing::listData(L"R1", handleOf(c), handleOf(b)));
    setElementData(c, eedtest::ElementDrawing::listData(L"R1", handleOf(b), handleOf(a)));
    // Output of earlier steps is dropped, so the message checked at the end can come only from
    // these walks.
    aced::output::clearCaptured();
    ads_name end;
    EXPECT_EQ(goto_begin_of_list(b, end, L"R1"), RTERROR);
    EXPECT_EQ(goto_end_of_list(b, end, L"R1"), RTERROR);
    ads_name found;
    // The set is created by this test and not by the fixture, so it is freed here even though the
    // call fails.
    ASSERT_EQ(acedSSAdd(nullptr, nullptr, found), RTNORM);
    EXPECT_EQ(get_listelements(L"R1", b, found), RTERROR);
    acedSSFree(found);
    EXPECT_NE(aced::output::captured().find(L"Error in EED-list R1"), std::wstring::npos);
}

// The walk starts from c, the last element, yet the set must be filled from the first one on.
TEST_F(EedListTest, ListElementsFirstToLast) {
    const Name a = line(0, 0, 1, 0), b = line(1, 0, 2, 0), c = line(2, 0, 3, 0);
    make_ll(L"R1", set({a, b, c}));
    // This set belongs to the fixture, which frees it in TearDown, so it must not be freed here.
    ads_name& found = set({});
    ASSERT_EQ(get_listelements(L"R1", c, found), RTNORM);
    Adesk::Int32 n = 0;
    acedSSLength(found, &n);
    std::vector<std::wstring> order;
    for (Adesk::Int32 i = 0; i < n; ++i) {
        ads_name m;
        acedSSName(found, i, m);
        order.push_back(handleOf(m));
    }
    EXPECT_EQ(order, handles({a, b, c}));
}
