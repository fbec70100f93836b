// The records of the element lists in the extended data, on small drawings of lines.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "AcDbLine.h"
#include "MyEntityAccess.h"
#include "MyEntityFixture.h"
#include "PbEedLists.h"
#include "acedss.h"
#include "detail/ZubScopedChain.h"
#include "win/ui_driver.h"

namespace {

using Items = std::vector<std::pair<int, std::wstring>>;

// Checks the linked lists that drawing elements keep in their extended data. A record "LL" on each
// member holds the list's name and the handles of its predecessor and successor, with "0" where
// there is none. Tests make lines, join them with pb_make_ll in the order of a set, call the
// function under test and compare items() with records composed by ll, winf and joined. The sets
// stay in sets_ until TearDown frees them.
class PbEedListTest : public mytest::DrawingTest {
protected:
    void TearDown() override {
        for (auto& s : sets_) acedSSFree(s.n);
        // Drops input that a test left unread, such as a user break, before the next test runs.
        win::ui::inputQueue().loadScript(L"");
        mytest::DrawingTest::TearDown();
    }
    // An ads_name is an array, which can be neither returned nor kept in a vector; the struct
    // makes both possible.
    struct Name {
        ads_name n = {0, 0};
    };
    Name line(double y) {
        Name name;
        append(new AcDbLine(AcGePoint3d(0, y, 0), AcGePoint3d(1, y, 0)), name.n);
        return name;
    }
    // Returns a reference into sets_, which a growing vector would make invalid. Tests therefore
    // reserve room for 8 sets before the first call.
    ads_name& set(std::initializer_list<const Name*> members) {
        sets_.emplace_back();
        ads_name& s = sets_.back().n;
        // The set is made empty first, so set({}) is a valid set without members, not a null name.
        EXPECT_EQ(acedSSAdd(nullptr, nullptr, s), RTNORM);
        for (const Name* m : members) {
            ads_name result;
            EXPECT_EQ(acedSSAdd(m->n, s, result), RTNORM);
        }
        return s;
    }
    // The items after the application's 1001 item, and whether the -3 marker stands before it.
    static Items items(const Name& ent, bool* marked = nullptr) {
        // The scoped chain releases the list on return, so the texts are copied into out.
        zub::detail::ScopedChain data(My_entgetx(ent.n));
        Items out;
        bool inApp = false, marker = false;
        for (const resbuf* rb = data.get(); rb != nullptr; rb = rb->rbnext) {
            if (rb->restype == -3) marker = true;
            if (rb->restype == 1001) inApp = true;
            else if (inApp) out.emplace_back(rb->restype, rb->restype >= 1000 ? rb->resval.rstring : L"?");
        }
        if (marked != nullptr) *marked = marker;
        return out;
    }
    static Items ll(const std::wstring& name, const std::wstring& pred, const std::wstring& succ) {
        return {{1002, L"{"}, {1000, L"LL"}, {1000, name}, {1005, pred}, {1005, succ}, {1002, L"}"}};
    }
    static Items winf(const std::wstring& handle) {
        return {{1002, L"{"}, {1000, L"WINF"}, {1005, handle}, {1002, L"}"}};
    }
    static Items joined(Items a, const Items& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
    std::wstring h(const Name& n) const { return handleOf(n.n); }

    std::vector<Name> sets_;
};

}  // namespace

TEST_F(PbEedListTest, MakeListAppendsRecordsAfterTheExistingOnes) {
    sets_.reserve(8);
    const Name a = line(0), b = line(1), lone = line(2), untouched = line(3);
    // An older record, to show that the new one is added behind it and does not replace it.
    setElementData(a.n, acutBuildList(1002, L"{", 1000, L"WINF", 1005, L"0", 1002, L"}", RTNONE));
    ASSERT_EQ(pb_make_ll(L"R7", set({&a, &b})), RTNORM);
    // The order of the set is the order of the list: a has no predecessor and b as successor, and
    // b has the reverse.
    EXPECT_EQ(items(a), joined(winf(L"0"), ll(L"R7", L"0", h(b))));
    bool marked = false;
    EXPECT_EQ(items(b, &marked), ll(L"R7", h(a), L"0"));
    EXPECT_TRUE(marked);
    ASSERT_EQ(pb_make_ll(L"R8", set({&lone})), RTNORM);
    EXPECT_EQ(items(lone), ll(L"R8", L"0", L"0"));
    // A set without members is a success that writes nothing; a name of 20 characters is refused.
    EXPECT_EQ(pb_make_ll(L"R9", set({})), RTNORM);
    EXPECT_TRUE(items(untouched).empty());
    EXPECT_EQ(pb_make_ll(std::wstring(20, L'R').c_str(), set({&untouched})), RTERROR);
}

TEST_F(PbEedListTest, AnyWriteClearsHandlesOfErasedElements) {
    sets_.reserve(8);
    const Name a = line(0), gone = line(1), b = line(2);
    pb_make_ll(L"W1", set({&gone, &a}));
    // Read before the erase, while the line can still be asked for its handle.
    const std::wstring goneHandle = h(gone);
    erase(gone.n);
    // The erased member's handle: nothing to change.
    EXPECT_EQ(pb_mod_pred(L"W1", goneHandle.c_str(), L"0"), RTNORM);
    EXPECT_EQ(items(a), ll(L"W1", goneHandle, L"0"));
    // This call is only meant to add a WINF record, but the write also turns the dead predecessor
    // handle in W1 into "0". The last argument, 1, shows up as the item "C".
    ASSERT_EQ(pb_add_winf_to_obj(a.n, h(b).c_str(), 1), RTNORM);
    EXPECT_EQ(items(a), joined(ll(L"W1", L"0", L"0"),
                                      {{1002, L"{"}, {1000, L"WINF"}, {1005, h(b)}, {1000, L"C"}, {1002, L"}"}}));
    // Renaming an absent list fails but still writes the entity back.
    setElementData(b.n, acutBuildList(1002, L"{", 1000, L"LL", 1000, L"R2", 1005, goneHandle.c_str(), 1005, L"0",
                                      1002, L"}", RTNONE));
    EXPECT_EQ(pb_rename_ll_in_obj(L"R5", L"R6", b.n), RTERROR);
    EXPECT_EQ(items(b), ll(L"R2", L"0", L"0"));
    // The dead handle is already gone, so this rename changes nothing but the name.
    EXPECT_EQ(pb_rename_ll_in_obj(L"R2", L"R6", b.n), RTNORM);
    EXPECT_EQ(items(b), ll(L"R6", L"0", L"0"));
}

TEST_F(PbEedListTest, UnlinkingTheHeadUpdatesOnlyItsSuccessor) {
    sets_.reserve(8);
    const Name a = line(0), b = line(1), c = line(2), lone = line(3);
    pb_make_ll(L"R3", set({&a, &b, &c}));
    // Taking out the head a makes b the new head, with predecessor "0". The record of c names only
    // b and must stay as it is.
    ASSERT_EQ(pb_unlink_ll_elem(L"R3", a.n), RTNORM);
    EXPECT_TRUE(items(a).empty());
    EXPECT_EQ(items(b), ll(L"R3", L"0", h(c)));
    EXPECT_EQ(items(c), ll(L"R3", h(b), L"0"));
    pb_make_ll(L"R4", set({&lone}));
    // The only member of a list has no neighbours to update; its own record just goes.
    EXPECT_EQ(pb_unlink_ll_elem(L"R4", lone.n), RTNORM);
    EXPECT_TRUE(items(lone).empty());
    erase(lone.n);
    // An erased element has nothing left to unlink, which counts as success.
    EXPECT_EQ(pb_unlink_ll_elem(L"R4", lone.n), RTNORM);
}

TEST_F(PbEedListTest, NeighboursFamiliesAndTheUserBreak) {
    sets_.reserve(8);
    const Name a = line(0), b = line(1), bare = line(2);
    // The two lists join a and b in opposite order, so the answer shows which record was read: in
    // R1 b follows a, in WA2 b comes before a.
    pb_make_ll(L"R1", set({&a, &b}));
    pb_make_ll(L"WA2", set({&b, &a}));
    ACHAR pred[20] = L"", succ[20] = L"", name[20] = L"";
    EXPECT_EQ(pb_get_pred_succ(L"*", a.n, pred, succ), RTNORM);  // the earlier record
    EXPECT_EQ(std::wstring(succ), h(b));
    EXPECT_EQ(pb_get_pred_succ(L"W*", a.n, pred, succ), RTNORM);
    EXPECT_EQ(std::wstring(pred), h(b));
    // The waiting break makes the lookup return -5002, although the record R1 exists. It is used
    // up by that call, so the next one fails with plain RTERROR because no name matches.
    win::ui::inputQueue().loadScript(L"<Break>");
    EXPECT_EQ(pb_get_pred_succ(L"R1", a.n, pred, succ), -5002);
    EXPECT_EQ(pb_get_pred_succ(L"Q*", a.n, pred, succ), RTERROR);

    const struct {
        int (*lookup)(ACHAR*, const ads_name);
        const Name* ent;
        int status;
        const ACHAR* name;
    } cases[] = {
        {pb_rl_in_obj, &a, RTNORM, L"R1"},   {pb_wl_in_obj, &a, RTNORM, L"WA2"}, {pb_ql_in_obj, &a, RTERROR, L""},
        {pb_rl_in_obj, &bare, RTERROR, L""},  // room tracing is not available: nothing written
    };
    for (const auto& c : cases) {
        // Cleared for each case, so a failing lookup must leave the text empty.
        name[0] = L'\0';
        EXPECT_EQ(c.lookup(name, c.ent->n), c.status) << c.name;
        EXPECT_EQ(std::wstring(name), c.name);
    }
    EXPECT_TRUE(items(bare).empty());
}

TEST_F(PbEedListTest, NamesAndHandlesLongerThanTheirBuffersFail) {
    const Name a = line(0);
    const std::wstring longName = L"W" + std::wstring(24, L'X');
    // The name has 25 characters and both it and the 24 character handle exceed the buffers of 20.
    // The pattern W* does match the name, so it is the length that makes the calls fail, and
    // nothing is written, not even a cut-off text.
    setElementData(a.n, acutBuildList(1002, L"{", 1000, L"LL", 1000, longName.c_str(), 1005,
                                      std::wstring(24, L'A').c_str(), 1005, L"0", 1002, L"}", RTNONE));
    ACHAR pred[20] = L"", succ[20] = L"", name[20] = L"";
    EXPECT_EQ(pb_wl_in_obj(name, a.n), RTERROR);
    EXPECT_EQ(std::wstring(name), L"");
    EXPECT_EQ(pb_get_pred_succ(L"W*", a.n, pred, succ), RTERROR);
    EXPECT_EQ(std::wstring(pred), L"");
}

TEST_F(PbEedListTest, RecordTestsAndDeletions) {
    sets_.reserve(8);
    const Name a = line(0), b = line(1);
    // Three records in a fixed order, WINF, R1 and W2, since several checks below depend on which
    // one comes first.
    setElementData(a.n, acutBuildList(1002, L"{", 1000, L"WINF", 1005, L"0", 1002, L"}", 1002, L"{", 1000, L"LL", 1000,
                                      L"R1", 1005, L"0", 1005, L"0", 1002, L"}", 1002, L"{", 1000, L"LL", 1000, L"W2",
                                      1005, L"0", 1005, L"0", 1002, L"}", RTNONE));
    const struct {
        int (*test)(const ACHAR*, const ads_name);
        const ACHAR* pattern;
        int status;
    } cases[] = {
        {pb_ll_name_match, L"L*", RTNORM},  // the second record's "LL" is compared as well
        {pb_ll_name_match, L"Q*", RTERROR}, {pb_ll_name_exist, L"W2", RTNORM}, {pb_ll_name_exist, L"W*", RTERROR},
    };
    for (const auto& c : cases) EXPECT_EQ(c.test(c.pattern, a.n), c.status) << c.pattern;
    // Only the name at the head of a record counts. The "0" does occur in the data, but as a
    // handle, so it is not found.
    EXPECT_EQ(pb_list_name_exist(a.n, L"LL"), RTNORM);
    EXPECT_EQ(pb_list_name_exist(a.n, L"0"), RTERROR);
    ads_name found;
    EXPECT_EQ(pb_list_name_exist_in_set(set({&a, &b}), L"WINF", found), RTNORM);
    EXPECT_EQ(handleOf(found), h(a));

    // One call removes one record, the first of that name: R1 goes and W2 stays.
    ASSERT_EQ(pb_del_list_from_obj(L"LL", a.n), RTNORM);
    EXPECT_EQ(items(a), joined(winf(L"0"), ll(L"W2", L"0", L"0")));
    EXPECT_EQ(pb_del_list_from_obj(L"R*", a.n), RTERROR);

    // A name that matches only as a pattern gets a record of its own; an exact one is replaced.
    ASSERT_EQ(pb_set_named_handle(a.n, L"W*", h(b).c_str()), RTNORM);
    ASSERT_EQ(pb_set_named_handle(a.n, L"WINF", h(b).c_str()), RTNORM);
    EXPECT_EQ(items(a), joined(joined(winf(h(b)), ll(L"W2", L"0", L"0")),
                                      {{1002, L"{"}, {1000, L"W*"}, {1005, h(b)}, {1002, L"}"}}));
    // Here the name is a pattern, and "*" takes every list record that is left, so the match below
    // finds none.
    EXPECT_EQ(pb_del_ll_from_set(L"*", set({&a})), RTNORM);
    EXPECT_EQ(pb_ll_name_match(L"*", a.n), RTERROR);
}
