/*
 * Exercises a growable list of short numbers by building small lists and then checking return
 * codes, count, capacity and contents. Calls that change a list are expected to return 1 when done
 * and 0 when refused, while reads and searches give -1 for no result. One helper fills a list by
 * appending and the other reads it back up to its count, so content checks never see spare
 * capacity.
 */
#include "ZUB_CPolygon.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "C3DTestRecords.h"

namespace {

ZUB_CPolygon make(std::initializer_list<short> entries) {
    ZUB_CPolygon p;
    for (short e : entries) p.AddNummerToEnd(e);
    return p;
}

std::vector<short> entries(const ZUB_CPolygon& p) {
    std::vector<short> out;
    for (short i = 0; i < p.GetPolygonCount(); ++i) out.push_back(p.ReadNummer(i));
    return out;
}

}  // namespace

TEST(ZUB_CPolygon, AppendingGrowsByOneEntryAtATime) {
    ZUB_CPolygon p;
    EXPECT_EQ(p.GetPolygonSize(), 0);
    ASSERT_EQ(p.AddNummerToEnd(4), 1);
    EXPECT_EQ(p.GetPolygonSize(), 1);
    for (short e : {5, 6, 7}) ASSERT_EQ(p.AddNummerToEnd(e), 1);
    EXPECT_EQ(p.GetPolygonCount(), 4);
    EXPECT_EQ(p.GetPolygonSize(), 4);
    EXPECT_EQ(entries(p), (std::vector<short>{4, 5, 6, 7}));

    // Reserved room is used up first: three appends leave the size at 3, and the fourth raises it
    // to 4 while the earlier entries stay.
    ZUB_CPolygon sized(3);
    for (short e : {1, 2, 3}) ASSERT_EQ(sized.AddNummerToEnd(e), 1);
    EXPECT_EQ(sized.GetPolygonSize(), 3);
    ASSERT_EQ(sized.AddNummerToEnd(9), 1);
    EXPECT_EQ(sized.GetPolygonSize(), 4);
    EXPECT_EQ(entries(sized), (std::vector<short>{1, 2, 3, 9}));
}

TEST(ZUB_CPolygon, EmptyArrayOfSizeZeroCannotGrow) {
    ZUB_CPolygon p;
    // Asking for size 0 is accepted but differs from a fresh list, which can take a first append;
    // here the append is refused.
    ASSERT_EQ(p.SetPolygonSize(0), 1);
    EXPECT_EQ(p.AddNummerToEnd(1), 0);
    EXPECT_EQ(p.GetPolygonCount(), 0);
}

TEST(ZUB_CPolygon, SetPolygonSizeRefusesASecondArray) {
    ZUB_CPolygon p = make({1, 2});
    EXPECT_EQ(p.SetPolygonSize(10), 0);
    EXPECT_EQ(p.GetPolygonSize(), 2);
    EXPECT_EQ(entries(p), (std::vector<short>{1, 2}));
    // The old array has to be dropped before a new size is accepted; the new one starts with count
    // 0.
    p.NullPolygonSize();
    EXPECT_EQ(p.ReadNummer(0), -1);
    ASSERT_EQ(p.SetPolygonSize(10), 1);
    EXPECT_EQ(p.GetPolygonCount(), 0);
}

TEST(ZUB_CPolygon, InsertAndDeleteMatchTable) {
    struct Case {
        const char* desc;
        int op;  // 0 before, 1 after, 2 delete
        short number;
        short position;
        int result;
        std::vector<short> expected;
    };
    // Positions count from 0 and must name an existing entry. Inserting 7 before position 2 of {1,
    // 2, 3} puts 7 at index 2 and moves 3 to index 3; position 3 equals the count and is refused.
    const Case cases[] = {
        {"insert before the first", 0, 7, 0, 1, {7, 1, 2, 3}},
        {"insert before the last", 0, 7, 2, 1, {1, 2, 7, 3}},
        {"insert after the last", 1, 7, 2, 1, {1, 2, 3, 7}},
        {"insert after the first", 1, 7, 0, 1, {1, 7, 2, 3}},
        {"insert after a position past the end", 1, 7, 3, 0, {1, 2, 3}},
        {"insert before a negative position", 0, 7, -1, 0, {1, 2, 3}},
        {"delete the first", 2, 0, 0, 1, {2, 3}},
        {"delete the middle", 2, 0, 1, 1, {1, 3}},
        {"delete the last", 2, 0, 2, 1, {1, 2}},
        {"delete past the capacity", 2, 0, 3, 0, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        ZUB_CPolygon p = make({1, 2, 3});
        int result = 0;
        if (c.op == 0) result = p.AppendNummerBefore(c.number, c.position);
        if (c.op == 1) result = p.AppendNummerAfter(c.number, c.position);
        if (c.op == 2) result = p.DeleteNummer(c.position);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(entries(p), c.expected);
    }
}

TEST(ZUB_CPolygon, DeletingBetweenCountAndCapacityChangesNothing) {
    ZUB_CPolygon p(5);
    for (short e : {1, 2, 3}) p.AddNummerToEnd(e);
    // Capacity is 5 and count 3, so index 4 is unused yet within range: the result 1 does not
    // prove that an entry was removed.
    EXPECT_EQ(p.DeleteNummer(4), 1);
    EXPECT_EQ(entries(p), (std::vector<short>{1, 2, 3}));
    EXPECT_EQ(p.DeleteNummer(5), 0);
}

TEST(ZUB_CPolygon, ReadFindAndChangeStayInRange) {
    ZUB_CPolygon p = make({4, 5, 4});
    EXPECT_EQ(p.ReadNummer(-1), -1);
    EXPECT_EQ(p.ReadNummer(3), -1);
    // The value 4 stands at indexes 0 and 2; the first match wins.
    EXPECT_EQ(p.FindNummer(4), 0);
    EXPECT_EQ(p.FindNummer(9), -1);
    EXPECT_EQ(p.ChangeNummer(8, 3), 0);
    EXPECT_EQ(p.ChangeNummer(8, 2), 1);
    EXPECT_EQ(entries(p), (std::vector<short>{4, 5, 8}));
    ZUB_CPolygon empty;
    EXPECT_EQ(empty.FindNummer(5000), -1);
    EXPECT_EQ(empty.ChangeNummer(1, 0), 0);
    // Even position 0 does not exist in an empty list, so the first entry has to come from
    // AddNummerToEnd.
    EXPECT_EQ(empty.AppendNummerBefore(1, 0), 0);
}

TEST(ZUB_CPolygon, CopyTakesCapacityEntriesAndCount) {
    ZUB_CPolygon source(6);
    for (short e : {3, 1, 2}) source.AddNummerToEnd(e);
    // The target starts with seven entries, more than the source's capacity of 6, so leftovers
    // would show after the copy.
    ZUB_CPolygon target = make({9, 9, 9, 9, 9, 9, 9});
    target = source;
    EXPECT_EQ(target.GetPolygonSize(), 6);
    EXPECT_EQ(entries(target), (std::vector<short>{3, 1, 2}));
    target = &target;  // assigning to itself keeps the entries
    EXPECT_EQ(entries(target), (std::vector<short>{3, 1, 2}));
}

TEST(ZUB_CPolygon, ArrayOfPolygons) {
    c3dtest::reset();
    ZUB_CPolygon* array = nullptr;
    ASSERT_EQ(AllocArrayOfPolygons(&array, 3), 1);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array[2].GetPolygonCount(), 0);
    array[1].AddNummerToEnd(5);
    DeleteArrayOfPolygons(&array);
    EXPECT_EQ(array, nullptr);
    // The first call set the pointer to null, so a repeated call must do nothing and report
    // nothing.
    DeleteArrayOfPolygons(&array);
    EXPECT_TRUE(c3dtest::reports().empty());
}
