// Selection sets: members in order and once, removal, the limit of 128 open sets.
#include "acedss.h"
#include "ads_fixture.h"

namespace {

// Checks selection sets from creation to release: order of members, uniqueness, removal, stale
// names, the limit on open sets and the pick-first set. members() reads a set into ids for
// comparison. freeSetCount() uses up the sets the host still grants and keeps their names, so
// freeAll() has to follow it or no set is left for later calls. Names are stored as std::array
// because an ads_name is a plain array, which a vector cannot hold.
std::vector<AcDbObjectId> members(const ads_name ss) {
    std::vector<AcDbObjectId> out;
    Adesk::Int32 n = 0;
    if (acedSSLength(ss, &n) != RTNORM) return out;
    for (Adesk::Int32 i = 0; i < n; ++i) {
        ads_name e;
        acedSSName(ss, i, e);
        AcDbObjectId id;
        acdbGetObjectId(id, e);
        out.push_back(id);
    }
    return out;
}

// Makes empty sets until the host refuses: their number (the census of the sets still free).
int freeSetCount(std::vector<std::array<Adesk::LongPtr, 2>>& made) {
    // The bound of 200 ends the loop even when the host never refuses, and such a result still
    // differs from the expected 128.
    ads_name ss;
    while (made.size() < 200 && acedSSAdd(nullptr, nullptr, ss) == RTNORM) made.push_back({ss[0], ss[1]});
    return static_cast<int>(made.size());
}

void freeAll(std::vector<std::array<Adesk::LongPtr, 2>>& made) {
    for (auto& n : made) {
        ads_name ss = {n[0], n[1]};
        acedSSFree(ss);
    }
    // freeSetCount returns the size of this vector, so stale names would be counted in the next
    // census.
    made.clear();
}

}  // namespace

TEST_F(AdsTest, SetsKeepTheOrderOfAdditionAndEachEntityOnce) {
    const AcDbObjectId a = line(0, 0, 1, 0), b = line(0, 1, 1, 1), c = line(0, 2, 1, 2);
    ads_name na, nb, nc, ss;
    nameOf(a, na);
    nameOf(b, nb);
    nameOf(c, nc);
    ASSERT_EQ(acedSSAdd(nullptr, nullptr, ss), RTNORM);
    // Starts at -1, so the 0 below must have been written by the call.
    Adesk::Int32 n = -1;
    ASSERT_EQ(acedSSLength(ss, &n), RTNORM);
    EXPECT_EQ(n, 0);
    // Adding nc a second time succeeds but changes nothing: c keeps its first place and the order
    // is c, a, b. The same name serves as input and result, so the set grows in place.
    for (auto* e : {nc, na, nc, nb}) ASSERT_EQ(acedSSAdd(e, ss, ss), RTNORM);
    EXPECT_EQ(members(ss), (std::vector<AcDbObjectId>{c, a, b}));

    EXPECT_EQ(acedSSMemb(na, ss), RTNORM);
    ASSERT_EQ(acedSSDel(na, ss), RTNORM);
    EXPECT_EQ(acedSSMemb(na, ss), RTERROR);
    EXPECT_EQ(acedSSDel(na, ss), RTERROR);
    EXPECT_EQ(members(ss), (std::vector<AcDbObjectId>{c, b}));

    ads_name e;
    // Two members are left, so the valid indexes are 0 and 1 and 2 is the first one past the end.
    EXPECT_EQ(acedSSName(ss, 2, e), RTERROR);
    EXPECT_EQ(acedSSName(ss, -1, e), RTERROR);

    ads_name single;
    // An entity without a set starts a new set with that one member.
    ASSERT_EQ(acedSSAdd(na, nullptr, single), RTNORM);
    EXPECT_EQ(members(single), (std::vector<AcDbObjectId>{a}));

    ASSERT_EQ(acedSSFree(ss), RTNORM);
    ASSERT_EQ(acedSSFree(single), RTNORM);
    // A freed name is dead: freeing it again or asking its length fails instead of reaching
    // another set.
    EXPECT_EQ(acedSSFree(ss), RTERROR);
    EXPECT_EQ(acedSSLength(ss, &n), RTERROR);
    EXPECT_EQ(errnoValue(), AdsErrno::kInvalidSelectionSet);
    ads_name zero = {0, 0};
    EXPECT_EQ(acedSSLength(zero, &n), RTERROR);
    // ss was freed above, so overwriting its name loses no open set.
    EXPECT_EQ(acedSSAdd(zero, na, ss), RTNORM) << "a null entity makes an empty set";
    acedSSFree(ss);
}

TEST_F(AdsTest, AtMost128SetsAreOpenAtOnce) {
    // Gives mode "X" something to find, so its failure below comes from the limit and not from an
    // empty drawing.
    line(0, 0, 1, 0);
    std::vector<std::array<Adesk::LongPtr, 2>> made;
    EXPECT_EQ(freeSetCount(made), 128);
    EXPECT_EQ(errnoValue(), AdsErrno::kTooManySelectionSets);
    ads_name more;
    EXPECT_EQ(acedSSGet(L"X", nullptr, nullptr, nullptr, more), RTERROR);

    // One freed set makes room for exactly one more: 127 stay open, the selection takes the last
    // place, and the next acedSSAdd is refused.
    ads_name one = {made.back()[0], made.back()[1]};
    ASSERT_EQ(acedSSFree(one), RTNORM);
    made.pop_back();
    EXPECT_EQ(acedSSGet(L"X", nullptr, nullptr, nullptr, more), RTNORM);
    EXPECT_EQ(acedSSAdd(nullptr, nullptr, more), RTERROR);
    acedSSFree(more);
    freeAll(made);

    // Freed sets come back: the census counts 128 again.
    EXPECT_EQ(freeSetCount(made), 128);
    freeAll(made);
}

TEST_F(AdsTest, PickFirstSetIsGivenToModeIAndToTheCommandsIds) {
    const AcDbObjectId a = line(0, 0, 1, 0), b = line(0, 1, 1, 1);
    ads_name na, nb, ss;
    nameOf(a, na);
    nameOf(b, nb);
    ads_name none;
    EXPECT_EQ(acedSSGet(L"_I", nullptr, nullptr, nullptr, none), RTERROR);
    AcDbObjectIdArray ids;
    EXPECT_EQ(acedGetCurrentSelectionSet(ids), Acad::eInvalidInput);

    ASSERT_EQ(acedSSAdd(nb, nullptr, ss), RTNORM);
    ASSERT_EQ(acedSSAdd(na, ss, ss), RTNORM);
    ASSERT_EQ(acedSSSetFirst(ss, nullptr), RTNORM);
    // Freed before anything is read back, which shows that the pick-first selection does not
    // depend on the caller's set.
    acedSSFree(ss);

    ads_name first;
    ASSERT_EQ(acedSSGet(L"I", nullptr, nullptr, nullptr, first), RTNORM);
    // b was added first, so the order of addition survives the way through the pick-first set.
    EXPECT_EQ(members(first), (std::vector<AcDbObjectId>{b, a}));
    acedSSFree(first);
    ASSERT_EQ(acedGetCurrentSelectionSet(ids), Acad::eOk);
    ASSERT_EQ(ids.length(), 2);
    EXPECT_EQ(ids[0], b);

    resbuf* gset = nullptr;
    resbuf* pset = nullptr;
    ASSERT_EQ(acedSSGetFirst(&gset, &pset), RTNORM);
    EXPECT_EQ(gset->restype, RTNONE);
    ASSERT_EQ(pset->restype, RTPICKS);
    EXPECT_EQ(members(pset->resval.rlname).size(), 2u);
    // The set is a resource apart from the list that carries its name, so it is freed first, while
    // the name can still be read.
    acedSSFree(pset->resval.rlname);
    acutRelRb(gset);
    acutRelRb(pset);
    ASSERT_EQ(acedSSSetFirst(nullptr, nullptr), RTNORM);
    EXPECT_EQ(acedSSGet(L"I", nullptr, nullptr, nullptr, none), RTERROR);
}
