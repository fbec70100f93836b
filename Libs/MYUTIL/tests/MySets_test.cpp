// Selection-set operations and the deletion of an element with its 3D elements.
#include <vector>

#include "AcDbFace.h"
#include "AcDbLine.h"
#include "MyEntityAccess.h"
#include "MyEntityFixture.h"
#include "MySets.h"
#include "acedss.h"

namespace {

// Checks the set helpers by the order of their members, and entdel3d by which entities are left.
// Each test starts with four lines of equal geometry, told apart only by their entity names. Sets
// are built from indexes into lines_ and translated back into indexes, so an expected order is a
// short list of numbers.
class MySetsTest : public mytest::DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        for (ads_name& e : lines_) append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)), e);
    }

    // A new set of the lines at these places, in this order.
    void setOf(std::initializer_list<int> places, ads_name set) {
        ASSERT_EQ(acedSSAdd(nullptr, nullptr, set), RTNORM);
        // Passing the set as both source and result adds to it in place; with no places it stays a
        // valid empty set.
        for (int i : places) ASSERT_EQ(acedSSAdd(lines_[i], set, set), RTNORM);
    }

    // The places of the set's members among the lines.
    std::vector<int> placesOf(const ads_name set) {
        std::vector<int> places;
        Adesk::Int32 length = 0;
        acedSSLength(set, &length);
        for (Adesk::Int32 i = 0; i < length; ++i) {
            ads_name member;
            acedSSName(set, i, member);
            // A member that is none of the four lines adds nothing, so the result can be shorter
            // than the set.
            for (int k = 0; k < 4; ++k)
                if (entcmp(member, lines_[k]) == 0) places.push_back(k);
        }
        return places;
    }

    ads_name lines_[4];
};

}  // namespace

TEST_F(MySetsTest, OrderOfMembersAfterEachOperation) {
    ads_name set, other, target;
    setOf({0, 1, 2}, set);
    ASSERT_EQ(ssadd_vor(lines_[3], set), RTNORM);
    EXPECT_EQ(placesOf(set), (std::vector<int>{3, 0, 1, 2}));

    ASSERT_EQ(reverse_Set1(set), RTNORM);
    EXPECT_EQ(placesOf(set), (std::vector<int>{2, 1, 0, 3}));

    setOf({1, 3}, other);
    ASSERT_EQ(subtract_2_Sets(set, other), RTNORM);
    EXPECT_EQ(placesOf(set), (std::vector<int>{2, 0}));

    setOf({}, target);
    ASSERT_EQ(copy_Set(set, target), RTNORM);
    // Both calls append to target: the copy gives {2, 0}, then {1, 3} follows backwards as 3, 1.
    ASSERT_EQ(reverse_Set(other, target), RTNORM);
    EXPECT_EQ(placesOf(target), (std::vector<int>{2, 0, 3, 1}));
    ads_name last;
    ASSERT_EQ(get_last_enti(target, last), RTNORM);
    EXPECT_EQ(entcmp(last, lines_[1]), 0);

    ASSERT_EQ(init_Set(target), RTNORM);
    EXPECT_TRUE(placesOf(target).empty());
    EXPECT_EQ(get_last_enti(target, last), RTERROR);
    // Starts at 7 so that the 0 below must have been written by the call.
    Adesk::Int32 count = 7;
    EXPECT_EQ(My_sslength(target, &count), RTNORM);
    EXPECT_EQ(count, 0);
    for (ads_name* s : {&set, &other, &target}) acedSSFree(*s);
    EXPECT_EQ(My_sslength(set, &count), RTNORM) << "a freed set counts as empty";
    EXPECT_EQ(count, 0);
    EXPECT_EQ(zubtest::recordedReportCount(), 0);
}

TEST_F(MySetsTest, DeletingAnElementDeletesItsExisting3dElements) {
    ads_name face, gone;
    append(new AcDbFace(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(1, 0, 1), AcGePoint3d(0, 0, 1)), face);
    append(new AcDbFace(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(1, 0, 1), AcGePoint3d(0, 0, 1)), gone);
    // Read while the face still exists, as the record below needs the handle of an erased entity.
    const std::wstring goneHandle = handleOf(gone);
    erase(gone);
    // The erased face is named before the live one, so the deletion has to get past it to reach
    // the second handle.
    setElementData(lines_[0], acutBuildList(1002, L"{", 1000, L"3D", 1070, 2, 1005, goneHandle.c_str(), 1005,
                                            handleOf(face).c_str(), 1002, L"}", RTNONE));
    EXPECT_EQ(entdel3d(lines_[0]), RTNORM);
    EXPECT_EQ(existing_enti(lines_[0]), RTERROR);
    EXPECT_EQ(existing_enti(face), RTERROR);
    // Same geometry as the deleted line but outside its record, so it must survive.
    EXPECT_EQ(existing_enti(lines_[1]), RTNORM);
}
