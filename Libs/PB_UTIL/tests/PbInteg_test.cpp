// Tracing rooms of the older element model: rings of wall lines around a start element threaded
// into a new room list, the choice at junctions, refused starts and open chains.
#include <string>
#include <vector>

#include "AcDbLine.h"
#include "AcDbPolyline.h"
#include "MyEntityFixture.h"
#include "PbEedLists.h"
#include "PbEedWalk.h"
#include "PbIntegLists.h"
#include "aced/output.h"
#include "acedads.h"
#include "acedss.h"
#include "acedsysvar.h"
#include "win/ui_driver.h"

namespace {

// Fixture for tracing rooms in a drawing. Walls are lines on layer MW2A or polylines on M_2B, and
// the system variable USERI3 holds the number of the last room. trace() runs integ_in_lists from
// one wall and turns the resulting set into letters, so that a test can compare the order of the
// walls as a short string.
class PbIntegTest : public mytest::DrawingTest {
protected:
    // The base set-up comes first, since the layers and the counter need the drawing. With the
    // counter at 7 the next traced room is R8.
    void SetUp() override {
        DrawingTest::SetUp();
        win::ui::inputQueue().clear();
        aced::output::clearCaptured();
        addLayer(L"MW2A");
        addLayer(L"M_2B");
        setCounter(7);
    }
    // Clears the queue so that a scripted key left unread cannot reach a later test.
    void TearDown() override {
        win::ui::inputQueue().clear();
        DrawingTest::TearDown();
    }
    // ads_name is an array, which can be neither returned by value nor stored in a vector; the
    // struct makes both possible.
    struct Name {
        ads_name n;
    };
    Name line(double x1, double y1, double x2, double y2) {
        Name out;
        auto* l = new AcDbLine(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0));
        l->setLayer(L"MW2A");
        append(l, out.n);
        return out;
    }
    // A polyline of two vertices; the bulge belongs to the first one and bends the single segment
    // between them.
    Name arcWall(double x1, double y1, double x2, double y2, double bulge) {
        Name out;
        auto* pl = new AcDbPolyline;
        pl->addVertexAt(0, AcGePoint2d(x1, y1), bulge);
        pl->addVertexAt(1, AcGePoint2d(x2, y2));
        pl->setLayer(L"M_2B");
        append(pl, out.n);
        return out;
    }
    static void markBreak(const Name& e) {
        setElementData(e.n, acutBuildList(1002, L"{", 1000, L"BRUCH", 1002, L"}", RTNONE));
    }
    // ASSERT_EQ returns from the function without a value, so this helper has to be void.
    static void setCounter(short value) {
        resbuf rb{};
        rb.restype = RTSHORT;
        rb.resval.rint = value;
        ASSERT_EQ(acedSetVar(L"USERI3", &rb), RTNORM);
    }
    static short counter() {
        resbuf rb{};
        EXPECT_EQ(acedGetVar(L"USERI3", &rb), RTNORM);
        return rb.resval.rint;
    }
    // The members as letters of their index in `all` ("?" for others).
    static std::string order(const ads_name set, const std::vector<Name>& all) {
        std::string out;
        Adesk::Int32 n = 0;
        acedSSLength(set, &n);
        for (Adesk::Int32 i = 0; i < n; ++i) {
            ads_name m;
            acedSSName(set, i, m);
            // An element outside `all` shows up as '?' instead of being dropped, so an unexpected
            // wall makes the comparison fail.
            char c = '?';
            for (std::size_t k = 0; k < all.size(); ++k)
                if (all[k].n[0] == m[0] && all[k].n[1] == m[1]) c = static_cast<char>('a' + k);
            out += c;
        }
        return out;
    }
    // integ_in_lists from the start; the order of the traced set.
    static int trace(const Name& start, const std::vector<Name>& all, std::string& traced) {
        ads_name set, ent = {start.n[0], start.n[1]};
        // Creates an empty set for the trace to fill. Its order has to be read before the set is
        // freed, and it is read after a failure too, which lets tests see how far an open chain
        // got.
        acedSSAdd(nullptr, nullptr, set);
        const int result = integ_in_lists(ent, set);
        traced = order(set, all);
        acedSSFree(set);
        return result;
    }
    // The 4 x 3 ring a (0,0)-(4,0), b (4,0)-(4,3), c (4,3)-(0,3), d (0,3)-(0,0).
    std::vector<Name> ring() { return {line(0, 0, 4, 0), line(4, 0, 4, 3), line(4, 3, 0, 3), line(0, 3, 0, 0)}; }
};

}  // namespace

TEST_F(PbIntegTest, RingTracedFromAnyStartTowardsItsFirstPoint) {
    const std::vector<Name> all = ring();
    // The trace leaves each wall at its first point. From a that is (0,0), where d ends; d leads
    // to (0,3) and c, c to (4,3) and b, which gives "adcb".
    const struct {
        int start;
        const char* order;
    } cases[] = {{0, "adcb"}, {1, "badc"}, {2, "cbad"}, {3, "dcba"}};
    // The counter is not reset between the cases, so the four traces take the numbers 8 to 11 and
    // the last room is R11.
    short expected = 7;
    for (const auto& c : cases) {
        std::string traced;
        EXPECT_EQ(trace(all[static_cast<std::size_t>(c.start)], all, traced), RTNORM) << c.start;
        EXPECT_EQ(traced, c.order) << "start " << c.start;
        EXPECT_EQ(counter(), ++expected) << "one more room each time";
    }
    // Each trace replaced the former room record: every wall is in the last list only.
    ACHAR name[20] = {};
    for (const Name& w : all) {
        ASSERT_EQ(pb_rl_in_obj(name, w.n), RTNORM);
        EXPECT_EQ(std::wstring(name), L"R11");
        // The first call removes the R11 record; the second must fail, which shows that the three
        // earlier traces left no record behind.
        EXPECT_EQ(pb_del_ll_from_obj(L"R*", w.n), RTNORM);
        EXPECT_EQ(pb_del_ll_from_obj(L"R*", w.n), RTERROR) << "one room record";
    }
}

TEST_F(PbIntegTest, RoomListOfAWallWithoutOneIsTracedAndThreadedInTracingOrder) {
    const std::vector<Name> all = ring();
    ACHAR name[20] = {};
    // The wall has no room list yet, so asking for its name traces the ring and takes the next
    // number, 7 + 1 = 8.
    ASSERT_EQ(pb_rl_in_obj(name, all[2].n), RTNORM);
    EXPECT_EQ(std::wstring(name), L"R8");
    EXPECT_EQ(counter(), 8);
    ads_name set;
    acedSSAdd(nullptr, nullptr, set);
    // The walk is asked for through a, yet it yields the list from its head c, where the trace
    // began.
    ASSERT_EQ(pb_get_listelements(L"R8", all[0].n, set), RTNORM);
    EXPECT_EQ(order(set, all), "cbad") << "the list walks in tracing order";
    acedSSFree(set);
    EXPECT_EQ(pb_rl_in_obj(name, all[0].n), RTNORM);
    EXPECT_EQ(counter(), 8) << "a wall with a room list is not traced again";
}

TEST_F(PbIntegTest, BrokenRoomListIsTracedUnderTheNextNumber) {
    const std::vector<Name> all = ring();
    ads_name set;
    acedSSAdd(nullptr, nullptr, set);
    for (const Name& w : all) acedSSAdd(w.n, set, set);
    // Builds R3 by hand from the set a, b, c, d, so a is the head and d the tail. No trace is
    // involved and the counter stays at 7.
    ASSERT_EQ(pb_make_ll(L"R3", set), RTNORM);
    acedSSFree(set);
    // Make the list cyclic: the tail's successor is the head.
    ACHAR head[20] = {};
    ASSERT_EQ(pb_get_handle(all[0].n, head), RTNORM);
    ACHAR tail[20] = {};
    ASSERT_EQ(pb_get_handle(all[3].n, tail), RTNORM);
    // With d pointing back to a, following the successors would not come to an end.
    ASSERT_EQ(pb_mod_succ(L"R3", tail, head), RTNORM);
    acedSSAdd(nullptr, nullptr, set);
    // The call still succeeds: the ring is traced anew from c, the wall passed in, which explains
    // both the order "cbad" and the counter going from 7 to 8.
    EXPECT_EQ(pb_get_listelements(L"R3", all[2].n, set), RTNORM);
    EXPECT_EQ(order(set, all), "cbad");
    acedSSFree(set);
    EXPECT_EQ(counter(), 8);
    ACHAR name[20] = {};
    ASSERT_EQ(pb_rl_in_obj(name, all[0].n), RTNORM);
    EXPECT_EQ(std::wstring(name), L"R8") << "the broken record was replaced";
}

TEST_F(PbIntegTest, AtAJunctionTheContinuingBranchElseTheLongest) {
    // The ring with a long stub (4,0)-(9,0) that ends: the shorter branch that continues wins.
    std::vector<Name> all = ring();
    // The stub is 5 long and wall a is 4, both meeting at (4,0), the first point of b. Length
    // alone would choose the stub, but a leads on to d.
    all.push_back(line(4, 0, 9, 0));
    std::string traced;
    EXPECT_EQ(trace(all[1], all, traced), RTNORM);
    EXPECT_EQ(traced, "badc");

    // The choice among candidates at one joint (0,10): f (0,10)-(1,10) ends, g (0,10)-(0,13) ends
    // and is longer, h (0,10)-(-2,10) continues with one wall, i (0,10)-(0,7) continues with two.
    const Name f = line(0, 10, 1, 10), g = line(0, 10, 0, 13), h = line(0, 10, -2, 10), i = line(0, 10, 0, 7);
    // The stub already has index 4, so these four land at 5 to 8 and order() gives them the same
    // letters as their variable names.
    all.insert(all.end(), {f, g, h, i});
    // These three walls are not put into `all`. They lie at the far ends of h and i and make those
    // two continue.
    line(-2, 10, -2, 12);
    line(0, 7, 1, 7);
    line(0, 7, -1, 7);
    const ads_point joint = {0, 10, 0};
    // The lengths are f 1, g 3, h 2 and i 3. h wins over the longer g because it continues;
    // between f and g, which both end, length decides. Reversed pairs show that the order in the
    // set does not matter.
    const struct {
        std::vector<Name> candidates;
        char chosen;
    } cases[] = {{{f, g}, 'g'}, {{g, f}, 'g'}, {{f, g, h}, 'h'}, {{h, g, f}, 'h'}, {{f, i}, 'i'}, {{i, g}, 'i'}};
    for (const auto& c : cases) {
        ads_name set, chosen = {0, 0};
        acedSSAdd(nullptr, nullptr, set);
        for (const Name& m : c.candidates) acedSSAdd(m.n, set, set);
        EXPECT_EQ(integ_choose_among(set, chosen, joint), RTNORM);
        acedSSFree(set);
        // Makes a new set holding just the chosen wall, so that order() can name it by its letter.
        acedSSAdd(chosen, nullptr, set);
        EXPECT_EQ(order(set, all), std::string(1, c.chosen)) << order(set, all);
        acedSSFree(set);
    }
}

TEST_F(PbIntegTest, BreakMarkedWallsAreNeverTakenNorStarted) {
    // The ring is 2 x 2 with an arc wall as its right side, so the trace has to handle a polyline
    // between two lines.
    const std::vector<Name> all = {line(0, 0, 2, 0), arcWall(2, 0, 2, 2, 0.5), line(2, 2, 0, 2), line(0, 2, 0, 0)};
    std::string traced;
    ASSERT_EQ(trace(all[0], all, traced), RTNORM) << "an arc wall closes the ring";
    EXPECT_EQ(traced, "adcb");
    markBreak(all[1]);
    // The successful trace above raised the counter to 8; it is set back so that the failing one
    // can be shown to leave it alone.
    setCounter(7);
    EXPECT_EQ(trace(all[0], all, traced), RTERROR) << "the marked arc wall is passed over";
    EXPECT_EQ(counter(), 7);
    markBreak(all[2]);
    // The start itself is refused, so the set stays empty. In the trace before, an unmarked start
    // had been accepted and the ring broke further on.
    EXPECT_EQ(trace(all[2], all, traced), RTERROR) << "a marked line is no wall to start from";
    EXPECT_EQ(traced, "");
}

TEST_F(PbIntegTest, OpenChainOrBreakKeyFailsAndWritesNothing) {
    // The ring without its left side. From a the first point (0,0) is a dead end at once; from c
    // the trace passes b and a before it stops at the same point.
    const std::vector<Name> all = {line(0, 0, 4, 0), line(4, 0, 4, 3), line(4, 3, 0, 3)};
    std::string traced;
    EXPECT_EQ(trace(all[0], all, traced), RTERROR);
    EXPECT_EQ(traced, "a") << "nothing continues at the start's first point";
    EXPECT_EQ(trace(all[2], all, traced), RTERROR);
    EXPECT_EQ(traced, "cba");
    EXPECT_EQ(counter(), 7);
    ACHAR name[20] = {};
    // The failed trace from c had already passed over b, so b shows that records are not written
    // before the ring is closed.
    EXPECT_EQ(pb_first_list_of_family(name, all[1].n, L'R'), RTERROR) << "no record was written";

    const std::vector<Name> closed = ring();
    // The Break key is queued before the trace begins, and the captured output is emptied so that
    // the message found afterwards comes from this trace.
    win::ui::inputQueue().loadScript(L"<Break>\n");
    aced::output::clearCaptured();
    EXPECT_EQ(trace(closed[0], closed, traced), RTERROR);
    EXPECT_NE(aced::output::captured().find(L"\nProgramm killed by User"), std::wstring::npos);
    EXPECT_EQ(counter(), 7);
}
