// The record lists of wall elements, faces and 2D lines, and the selection extension, on small
// drawings of lines and faces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AcDbPolyline.h"
#include "EedTestDrawing.h"
#include "IncReferences.h"
#include "JtLists.h"

namespace {

using eedtest::Items;
using eedtest::Name;

// Each test collects its wall records in walls_, which starts null, so the cleanup also works for
// tests that make none.
class JtListTest : public eedtest::ElementDrawing {
protected:
    void TearDown() override {
        // The records own chains of the drawing's data, so they are freed before the base class
        // takes down its part.
        free_WLIST(&walls_);
        eedtest::ElementDrawing::TearDown();
    }

    // A list of records of the lines, in order.
    WLIST* wallsOf(std::initializer_list<Name> lines) {
        // Records are appended to walls_ itself, so another call in the same test would extend the
        // same list.
        for (const Name& line : lines) EXPECT_EQ(app_WLIST(&walls_, line), RTNORM);
        return walls_;
    }

    // Returns the handles in the order of the set, so that tests can compare membership and order
    // at once. The length starts at 0, which gives an empty result if it is not filled in.
    static std::vector<std::wstring> setHandles(const ads_name set) {
        std::vector<std::wstring> out;
        Adesk::Int32 length = 0;
        acedSSLength(set, &length);
        for (Adesk::Int32 i = 0; i < length; ++i) {
            ads_name member;
            acedSSName(set, i, member);
            out.push_back(handleOf(member));
        }
        return out;
    }

    WLIST* walls_ = nullptr;
};

// Runs the same three calls with both settings: the repeated text is dropped for 0, leaving two
// records, and kept for 1, leaving three.
TEST(JtStringList, DuplicatesOnlyWhenAllowed) {
    for (int duplicates : {0, 1}) {
        STRLIST* list = nullptr;
        app_STRLIST(&list, L"MW2A", duplicates);
        app_STRLIST(&list, L"MW2A", duplicates);
        app_STRLIST(&list, L"M1", duplicates);
        int count = 0;
        for (const STRLIST* at = list; at != nullptr; at = at->next) ++count;
        EXPECT_EQ(count, duplicates ? 3 : 2);
        free_STRLIST(&list);
        EXPECT_EQ(list, nullptr);
    }
}

TEST_F(JtListTest, RecordKeepsMembershipsAndIsMadeOnce) {
    Name first = line(0, 0, 5, 0), second = line(5, 0, 5, 5), third = line(5, 5, 0, 0);
    // The lists overlap on purpose. In WA1 the second line stands between the other two, while in
    // R2 it comes first and so has no predecessor.
    ASSERT_EQ(make_ll(L"WA1", set({first, second, third})), RTNORM);
    ASSERT_EQ(make_ll(L"R2", set({second, third})), RTNORM);
    // Passing the same line twice checks that the second call succeeds without adding a record.
    WLIST* list = wallsOf({second, second});
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->next, nullptr);
    EXPECT_EQ(list->type, 0);
    EXPECT_EQ(std::wstring(list->handle), handleOf(second));
    EXPECT_EQ(std::wstring(list->layer), L"0");
    EXPECT_EQ(list->end[1], 5.0);
    const std::vector<std::wstring> fields = {list->wName, list->wPred, list->wSucc, list->rName, list->rPred,
                                              list->rSucc, list->qName, list->qPred, list->qSucc};
    // The Q fields show the defaults of a kind to which the line does not belong.
    const std::vector<std::wstring> expected = {L"WA1", handleOf(first), handleOf(third), L"R2", L"0",
                                                handleOf(third), L"X", L"0", L"0"};
    EXPECT_EQ(fields, expected);
}

TEST_F(JtListTest, NeighboursInLineAndRing) {
    Name a = line(0, 0, 1, 0), b = line(1, 0, 2, 0), c = line(2, 0, 3, 0);
    WLIST* list = wallsOf({a, b, c});
    WLIST* first = list;
    WLIST* middle = first->next;
    WLIST* last = middle->next;
    EXPECT_EQ(vorg_WLIST(list, first), nullptr);
    EXPECT_EQ(vorg_WLIST(list, last), middle);
    EXPECT_EQ(vorg_WLIST_R(list, first), last);
    EXPECT_EQ(nachf_WLIST(list, last), nullptr);
    EXPECT_EQ(nachf_WLIST_R(list, last), first);
    EXPECT_EQ(ssmemb_WLIST(list, middle), RTNORM);
    EXPECT_EQ(update_WLIST_pts(list), 3);

    // The three deletions cover the three places to which the pointer can move: from the middle
    // record back to the first, from the first on to the last, and from the only one left to null.
    WLIST* at = middle;
    del_WLIST_record(&walls_, &at);
    EXPECT_EQ(at, first);
    EXPECT_EQ(first->next, last);
    at = first;
    del_WLIST_record(&walls_, &at);
    EXPECT_EQ(walls_, last);
    EXPECT_EQ(at, last);
    del_WLIST_record(&walls_, &at);
    EXPECT_EQ(walls_, nullptr);
    EXPECT_EQ(at, nullptr);
}

TEST_F(JtListTest, InsertAfterAnEntityWithoutRecordChangesNothing) {
    // The outside line exists in the drawing but gets no record, so the first insertion has
    // nowhere to go.
    Name a = line(0, 0, 1, 0), b = line(1, 0, 2, 0), outside = line(9, 9, 8, 8), added = line(2, 0, 3, 0);
    WLIST* list = wallsOf({a, b});
    EXPECT_EQ(insert_WLIST(list, outside, added), RTNORM);
    EXPECT_EQ(list->next->next, nullptr);
    // The same entity can be inserted now, and the order becomes a, added, b.
    EXPECT_EQ(insert_WLIST(list, a, added), RTNORM);
    ASSERT_NE(list->next, nullptr);
    EXPECT_EQ(std::wstring(list->next->handle), handleOf(added));
    EXPECT_EQ(std::wstring(list->next->next->handle), handleOf(b));
}

TEST_F(JtListTest, TwoDRecordOfALineOnly) {
    Name poly;
    auto* pl = new AcDbPolyline;
    pl->addVertexAt(0, AcGePoint2d(0, 0));
    pl->addVertexAt(1, AcGePoint2d(4, 0));
    append(pl, poly.n);
    // A pointer that is not null and is not dereferenced; it shows that the failing call itself
    // sets the record to null.
    EN2D* record = reinterpret_cast<EN2D*>(1);
    // The polyline is turned away by its entity type.
    EXPECT_EQ(get_en2d_data(poly, &record), RTERROR);
    EXPECT_EQ(record, nullptr);
    Name wall = line(1, 2, 3, 4);
    ASSERT_EQ(get_en2d_data(wall, &record), RTNORM);
    EXPECT_EQ(std::wstring(record->handle), handleOf(wall));
    EXPECT_EQ(record->end[0], 3.0);
    EXPECT_EQ(std::wstring(record->layer), L"0");
    free_en2d_data(&record);
    EXPECT_EQ(record, nullptr);
}

TEST_F(JtListTest, ExtensionFollowsReferencesAndClearsDanglingHandles) {
    Name wall = line(0, 0, 1, 0), gone = face(), kept = face();
    // The handle is read while the face still exists, because the wall must name it after it has
    // been erased.
    const std::wstring goneHandle = handleOf(gone);
    erase(gone);
    // The wall names both the erased face and the existing one, and the existing one names the
    // wall in return.
    setElementData(wall, acutBuildList(1002, L"{", 1000, L"3D", 1005, goneHandle.c_str(), 1005,
                                       handleOf(kept).c_str(), 1002, L"}", RTNONE));
    setElementData(kept, acutBuildList(1002, L"{", 1000, L"3D_REF", 1005, handleOf(wall).c_str(), 1002, L"}", RTNONE));
    ads_name& s = set({wall});
    EXPECT_EQ(include_objects_3D_3DREF_LOE(s), RTNORM);
    EXPECT_EQ(setHandles(s), handles({wall, kept}));
    // The dangling handle is expected to become "0" in its place; the entry keeps its length and
    // the good handle its position.
    const Items expected = {{1002, L"{"}, {1000, L"3D"}, {1005, L"0"}, {1005, handleOf(kept)}, {1002, L"}"}};
    EXPECT_EQ(items(wall), expected);

    // Both already in the set and naming each other: nothing is added twice.
    EXPECT_EQ(include_objects_3D_3DREF_LOE(s), RTNORM);
    EXPECT_EQ(setHandles(s).size(), 2u);

    FDATA* faces = nullptr;
    zub::detail::ScopedChain data(My_entgetx(wall));
    // The "0" left in the entry leads to no entity, so only the existing face gets a record.
    ASSERT_EQ(get_3dobjects(data.get(), &faces), RTNORM);
    ASSERT_NE(faces, nullptr);
    EXPECT_EQ(faces->next, nullptr);
    // This handle comes from the face's own "3D_REF" entry, not from the wall that was searched.
    EXPECT_EQ(std::wstring(faces->handle2d), handleOf(wall));
    EXPECT_EQ(faces->mark, 1);
    EXPECT_EQ(faces->corner4[2], 1.0);  // corner 4 is the face's group 13
    free_FDATALIST(&faces);
}

}  // namespace
