/*
 * Exercises the pointer lists, the string list and the growable arrays through their public calls
 * and compares the resulting order, sizes and failures. The fixture's items carry a number for
 * checking the order and a pointer to a shared death counter, so a test can show that a collection
 * deleted none of them. List contents are read by two helper walks, one from each end, because a
 * wrong link may show in one direction only. Misuse is checked through throwsAfx, which also
 * deletes the exception it catches.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CException.h"
#include "afx_test_support.h"
#include "collArray.h"
#include "collList.h"

namespace {

// An element that counts its destructions: the collections must never delete their pointers.
struct Item : CObject {
    Item(int v, int* deaths) : value(v), deaths(deaths) {}
    ~Item() override { ++*deaths; }
    int value;
    int* deaths;
};

// GetNext returns the element at pos and moves pos on; after the tail pos is null and the loop
// ends. An empty list starts with null and gives an empty vector. The cast holds only for lists
// filled with Item objects.
std::vector<int> forward(const CObList& list) {
    std::vector<int> out;
    for (POSITION pos = list.GetHeadPosition(); pos;) out.push_back(static_cast<Item*>(list.GetNext(pos))->value);
    return out;
}

std::vector<int> backward(const CObList& list) {
    std::vector<int> out;
    for (POSITION pos = list.GetTailPosition(); pos;) out.push_back(static_cast<Item*>(list.GetPrev(pos))->value);
    return out;
}

class ObList : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 5; ++i) items.push_back(new Item(i, &deaths));
    }
    // The fixture owns the items. They are freed after the test body, so deaths is still 0 when a
    // test checks it.
    void TearDown() override {
        for (Item* item : items) delete item;
    }
    std::vector<Item*> items;
    int deaths = 0;
};

TEST_F(ObList, PositionWalksAndRemovalDuringTheWalk) {
    CObList list;
    for (Item* item : items) list.AddTail(item);
    EXPECT_EQ(forward(list), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(backward(list), (std::vector<int>{4, 3, 2, 1, 0}));

    // Remove the odd elements while walking: only the removed position becomes invalid.
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        // GetNext has already moved pos to the following node when the removal happens, so the
        // saved position is the one to remove and pos stays usable.
        POSITION here = pos;
        if (static_cast<Item*>(list.GetNext(pos))->value % 2) list.RemoveAt(here);
    }
    EXPECT_EQ(forward(list), (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(backward(list), (std::vector<int>{4, 2, 0}));
    // The ends of 0 2 4 go, and 2 is left as head and tail at once.
    list.RemoveAt(list.GetHeadPosition());
    list.RemoveAt(list.GetTailPosition());
    EXPECT_EQ(forward(list), (std::vector<int>{2}));
    EXPECT_EQ(list.GetCount(), 1);
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    EXPECT_EQ(deaths, 0);  // the list never owns its elements
}

TEST_F(ObList, InsertFindAndRemoveAtTheEnds) {
    CObList list;
    POSITION p2 = list.AddTail(items[2]);
    list.InsertBefore(p2, items[1]);
    list.InsertAfter(p2, items[3]);
    list.InsertBefore(nullptr, items[0]);  // null: at the head
    list.InsertAfter(nullptr, items[4]);   // null: at the tail
    EXPECT_EQ(forward(list), (std::vector<int>{0, 1, 2, 3, 4}));

    // The list is now 0 1 2 3 4 2. A search with a start position begins behind it: after the
    // first 2 it finds the tail, after the tail nothing.
    list.AddTail(items[2]);
    POSITION first = list.Find(items[2]);
    EXPECT_EQ(first, p2);
    POSITION second = list.Find(items[2], first);
    EXPECT_EQ(second, list.GetTailPosition());
    EXPECT_EQ(list.Find(items[2], second), nullptr);
    EXPECT_EQ(list.FindIndex(3), list.Find(items[3]));
    // Six elements have the indices 0 to 5, so 6 is the first one past the end.
    EXPECT_EQ(list.FindIndex(6), nullptr);
    EXPECT_EQ(list.FindIndex(-1), nullptr);

    // The second 2 becomes 0, which gives 0 1 2 3 4 0; both ends then return items[0].
    list.SetAt(second, items[0]);
    EXPECT_EQ(list.GetTail(), items[0]);
    EXPECT_EQ(list.RemoveHead(), items[0]);
    EXPECT_EQ(list.RemoveTail(), items[0]);
    EXPECT_EQ(forward(list), (std::vector<int>{1, 2, 3, 4}));

    CObList other;
    other.AddTail(items[0]);
    other.AddTail(items[4]);
    list.AddHead(&other);  // copies, in the other list's order
    list.AddTail(&other);
    EXPECT_EQ(forward(list), (std::vector<int>{0, 4, 1, 2, 3, 4, 0, 4}));
    EXPECT_EQ(other.GetCount(), 2);
}

TEST_F(ObList, MisuseThrowsInvalidArgument) {
    CObList list;
    EXPECT_TRUE(throwsAfx<CInvalidArgException>([&] { list.RemoveHead(); }));
    EXPECT_TRUE(throwsAfx<CInvalidArgException>([&] { list.GetTail(); }));
    // GetNext changes the position it is given, so the null has to be a variable.
    POSITION none = nullptr;
    EXPECT_TRUE(throwsAfx<CInvalidArgException>([&] { list.GetNext(none); }));
    EXPECT_TRUE(throwsAfx<CInvalidArgException>([&] { list.RemoveAt(nullptr); }));
}

TEST(StringList, FindsByTextAndKeepsOrder) {
    CStringList list;
    list.AddTail(L"B");
    list.AddHead("A");
    list.AddTail(CString(L"C"));
    POSITION pos = list.Find(L"B");
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(list.GetAt(pos), CString(L"B"));
    // The search compares case: the list holds B, not b.
    EXPECT_EQ(list.Find(L"b"), nullptr);
    std::wstring joined;
    for (pos = list.GetHeadPosition(); pos;) joined += list.GetNext(pos).GetString();
    EXPECT_EQ(joined, L"ABC");
}

TEST(Arrays, GrowWithZeroElementsAndCheckIndices) {
    CObArray array;
    int deaths = 0;
    Item a(1, &deaths), b(2, &deaths);
    EXPECT_EQ(array.Add(&a), 0);
    array.SetSize(3);
    EXPECT_EQ(array.GetSize(), 3);
    EXPECT_EQ(array.GetUpperBound(), 2);
    EXPECT_EQ(array[2], nullptr);
    // Index 5 lies past the three elements, so the size becomes 6 and the slots 3 and 4 are null.
    array.SetAtGrow(5, &b);
    EXPECT_EQ(array.GetSize(), 6);
    EXPECT_EQ(array.GetAt(4), nullptr);
    // The size goes from 6 to 8 with null slots 6 and 7, then two entries for a follow at 8 and 9.
    array.InsertAt(8, &a, 2);  // beyond the end: grows to the index first
    EXPECT_EQ(array.GetSize(), 10);
    EXPECT_EQ(array[7], nullptr);
    EXPECT_EQ(array[9], &a);
    array.InsertAt(0, &b);
    EXPECT_EQ(array[0], &b);
    EXPECT_EQ(array[1], &a);
    // Eleven elements less the nine from index 1 leave b and the last a.
    array.RemoveAt(1, 9);
    EXPECT_EQ(array.GetSize(), 2);
    // Index 1 is valid, but two elements from there would run past the size of 2.
    EXPECT_TRUE(throwsAfx<CInvalidArgException>([&] { array.RemoveAt(1, 2); }));
    EXPECT_TRUE(throwsAfx<CInvalidArgException>([&] { array.GetAt(2); }));
    EXPECT_TRUE(throwsAfx<CInvalidArgException>([&] { array[-1]; }));
    EXPECT_TRUE(throwsAfx<CInvalidArgException>([&] { array.SetSize(-1); }));
    array.RemoveAll();
    EXPECT_EQ(deaths, 0);
}

TEST(Arrays, CopyAppendAndValueArrays) {
    CStringArray names;
    names.Add(L"Wand");
    // The hex escape ends before r, which is no hex digit. The narrow byte must arrive as the wide
    // letter U+00FC, compared below.
    names.Add("T\xfcr");
    CStringArray more;
    more.Add(L"Fenster");
    // The result is the index of the first appended element: two names were there before.
    EXPECT_EQ(names.Append(more), 2);
    EXPECT_TRUE(throwsAfx<CInvalidArgException>([&] { names.Append(names); }));
    more.Copy(names);
    // Writing into the copy must leave the source alone, so names[0] is still Wand.
    more.ElementAt(0) = L"Decke";
    EXPECT_EQ(names[0], CString(L"Wand"));
    EXPECT_EQ(more.GetSize(), 3);
    EXPECT_EQ(more[1], CString(L"T\u00fcr"));
    names.SetSize(4);
    EXPECT_TRUE(names[3].IsEmpty());
    names.InsertAt(1, &more);
    EXPECT_EQ(names.GetSize(), 7);
    EXPECT_EQ(names[1], CString(L"Decke"));

    CUIntArray faces;
    faces.SetSize(2);
    faces.Add(7u);
    EXPECT_EQ(faces[0], 0u);
    EXPECT_EQ(faces[2], 7u);
}

}  // namespace
