/*
 * Checks a 3D segment that keeps, beside its two end points, a host line used to decide whether a
 * point lies on its infinite extension. SetLine and the two-point constructor set both, whereas
 * SetPoint2 and ReadLine change end points without updating the host line, and several tests pin
 * down that difference. The geometry tests work on values in memory. The reading tests share a
 * fixture that opens a new drawing, create an entity in it, read it back by name and look at which
 * message came up and where.
 */
#include "ZUB_CStrLine3D.h"

#include <gtest/gtest.h>

#include "AcApDocManager.h"
#include "aced/documents.h"
#include "aced/output.h"
#include "acedads.h"
#include "win/ui_driver.h"

#include "C3DTestRecords.h"
#include "ZubDrawingFixture.h"

// Reaches the offset, which only the line's own offset by a distance calls.
class ZUB_CStrLine3DTestAccess {
public:
    static ZUB_CStrLine3D OffSetMain(const ZUB_CStrLine3D& line, double dist, const ZUB_CPoint3D& ref) {
        return line.OffSetMain(dist, ref);
    }
};

namespace {

// The fourth argument is the point's own tolerance; 1e-12 makes comparisons with these points
// practically exact.
ZUB_CPoint3D P(double x, double y, double z) { return ZUB_CPoint3D(x, y, z, 1e-12); }

// Compares coordinates with a fixed 1e-9, so the tolerance stored in either point has no
// influence.
void ExpectPoint(const ZUB_CPoint3D& got, const ZUB_CPoint3D& expected) {
    EXPECT_NEAR(got.GetX(), expected.GetX(), 1e-9);
    EXPECT_NEAR(got.GetY(), expected.GetY(), 1e-9);
    EXPECT_NEAR(got.GetZ(), expected.GetZ(), 1e-9);
}

TEST(ZUB_CStrLine3D_State, DefaultLineIsUnset) {
    const ZUB_CStrLine3D line;
    ZUB_CPoint3D p = P(0, 0, 0);
    EXPECT_EQ(line.GetPoint1() == P(0, 0, 0), 1);
    EXPECT_EQ(line.CenterPoint() == P(0, 0, 0), 1);
    EXPECT_EQ(line.PointRepose(p), 0);
    EXPECT_EQ(line.PointLocated(p), 0);
    // An unset line answers distance 0 for (1, 1, 1), so a zero distance alone does not mean that
    // the point is on the line.
    EXPECT_EQ(line.DistanceToPoint(P(1, 1, 1)), 0);
}

struct LocatedCase {
    const char* desc;
    ZUB_CPoint3D p;
    int located;
};

TEST(ZUB_CStrLine3D_PointLocated, OnTheSegmentOnly) {
    ZUB_CStrLine3D line;
    line.SetLine(P(0, 0, 0), P(2, 0, 0));
    // Both end points count as on the segment. The tolerance comes from the tested point: a point
    // 0.001 off the line passes because it carries 0.01.
    const LocatedCase cases[] = {
        {"middle", P(1, 0, 0), 1},
        {"end point", P(2, 0, 0), 1},
        {"start point", P(0, 0, 0), 1},
        {"beyond the end", P(3, 0, 0), 0},
        {"before the start", P(-1, 0, 0), 0},
        {"beside the line", P(1, 1, 0), 0},
        {"within a coarse tolerance of the line", ZUB_CPoint3D(1, 0.001, 0, 0.01), 1},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.desc);
        EXPECT_EQ(line.PointLocated(c.p), c.located);
    }
    ExpectPoint(line.CenterPoint(), P(1, 0, 0));
}

TEST(ZUB_CStrLine3D_State, SetPointLeavesTheHostLine) {
    ZUB_CStrLine3D line(P(0, 0, 0), P(2, 0, 0));
    // Only the end point changes: the centre follows to (0, 2.5, 0), but PointRepose still answers
    // for the x axis and rejects (0, 4, 0), which is on the new segment.
    line.SetPoint2(P(0, 5, 0));
    ExpectPoint(line.CenterPoint(), P(0, 2.5, 0));
    EXPECT_EQ(line.PointRepose(P(7, 0, 0)), 1);  // still the old line along x
    EXPECT_EQ(line.PointRepose(P(0, 4, 0)), 0);

    line += P(0, 0, 1);  // moving goes through SetLine again
    EXPECT_EQ(line.PointRepose(P(0, 4, 1)), 1);
    ExpectPoint(line.GetPoint2(), P(0, 5, 1));
    // The copy takes the host line along. (0, 9, 1) is beyond the end at y = 5 and still accepted,
    // since PointRepose ignores the segment's limits.
    const ZUB_CStrLine3D copy(line);
    EXPECT_EQ(copy.PointRepose(P(0, 9, 1)), 1);
    EXPECT_NEAR(copy.DistanceToPoint(P(3, 0, 1)), 3, 1e-12);
}

struct SideCase {
    const char* desc;
    ZUB_CPoint3D a, b, p;
    double distance;
};

// Positive means left of the direction from a to b, seen in plan. In the third case the line runs
// along +y, so x = -1 is 1 to the left whatever the z values. When a and b share x and y there is
// no plan direction, and the result is 0.
const SideCase kSideCases[] = {
    {"left of the x axis", P(0, 0, 0), P(1, 0, 0), P(5, 2, 0), 2},
    {"right of the x axis", P(0, 0, 0), P(1, 0, 0), P(5, -2, 0), -2},
    {"z plays no part", P(0, 0, 3), P(0, 4, -3), P(-1, 9, 7), 1},
    {"points coincide in x and y", P(1, 1, 0), P(1, 1, 5), P(4, 4, 0), 0},
};

TEST(ZUB_CStrLine3D_Distance, SignedInThePlan) {
    for (const auto& c : kSideCases) {
        SCOPED_TRACE(c.desc);
        EXPECT_NEAR(ZUB_CStrLine3D(c.a, c.b).DistanceNormalWithinSign(c.p), c.distance, 1e-12);
    }
}

TEST(ZUB_CStrLine3D_Intersection, InfiniteLinesAndSegments) {
    ZUB_CStrLine3D l1(P(0, 0, 0), P(1, 0, 0));
    ZUB_CStrLine3D l2(P(5, -1, 0), P(5, 1, 0));
    // The tolerance of 0.5 is set so the test can see that the intersection overwrites the
    // coordinates but keeps the tolerance of the output point.
    ZUB_CPoint3D x(0, 0, 0, 0.5);
    int on2 = -1;
    ASSERT_EQ(IntersectionPoint(l1, l2, x, &on2), 1);
    ExpectPoint(x, P(5, 0, 0));
    EXPECT_EQ(x.GetEps(), 0.5);
    EXPECT_EQ(on2, 1);
    EXPECT_EQ(IntersectionPointCross(l1, l2, x), 0);  // (5,0,0) is off the first segment

    ZUB_CStrLine3D l3(P(0.5, -1, 0), P(0.5, 1, 0));
    EXPECT_EQ(IntersectionPointCross(l1, l3, x), 1);
    ExpectPoint(x, P(0.5, 0, 0));

    ZUB_CStrLine3D parallel(P(0, 1, 0), P(1, 1, 0));
    ZUB_CPoint3D untouched = P(9, 9, 9);
    // On failure the output point keeps its old value while the flag is still written, as 0.
    EXPECT_EQ(IntersectionPoint(l1, parallel, untouched, &on2), 0);
    EXPECT_EQ(on2, 0);
    ExpectPoint(untouched, P(9, 9, 9));

    int on = -1;
    // The third argument is a direction, not a second point: going down from (3, 2, 0) meets the x
    // axis at x = 3, whereas a line through (3, 2, 0) and (0, -1, 0) would meet it at x = 1.
    EXPECT_EQ(IntersectionPointRay(l1, P(3, 2, 0), P(0, -1, 0), x, &on), 1);
    ExpectPoint(x, P(3, 0, 0));
    EXPECT_EQ(on, 0);  // off l1's segment
    EXPECT_EQ(IntersectionPointRay(ZUB_CStrLine3D(), P(3, 2, 0), P(0, -1, 0), x, &on), 0);
}

struct OverlapCase {
    const char* desc;
    ZUB_CPoint3D c, d;
    int result;
    ZUB_CPoint3D s, e;
};

TEST(ZUB_CStrLine3D_StretchStretch, OverlapOfCollinearSegments) {
    ZUB_CStrLine3D first(P(0, 0, 0), P(10, 0, 0));
    // The overlap runs from the later start to the earlier end: 0..10 with 2..15 gives 2..10. The
    // second segment must run in the same direction as the first, so 15..2 gives 0 despite
    // covering the same stretch. Touching at 10 leaves no length and also counts as no overlap.
    const OverlapCase cases[] = {
        {"overlap at the end", P(2, 0, 0), P(15, 0, 0), 1, P(2, 0, 0), P(10, 0, 0)},
        {"inside", P(2, 0, 0), P(5, 0, 0), 1, P(2, 0, 0), P(5, 0, 0)},
        {"covering", P(-3, 0, 0), P(15, 0, 0), 1, P(0, 0, 0), P(10, 0, 0)},
        {"reversed", P(15, 0, 0), P(2, 0, 0), 0, {}, {}},
        {"beyond", P(12, 0, 0), P(15, 0, 0), 0, {}, {}},
        {"touching only", P(10, 0, 0), P(15, 0, 0), 0, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        ZUB_CStrLine3D second(c.c, c.d);
        ZUB_CPoint3D s, e;
        ASSERT_EQ(StretchStretch(first, second, s, e), c.result);
        if (c.result == 1) {
            ExpectPoint(s, c.s);
            ExpectPoint(e, c.e);
        }
    }
    // A segment without length has no direction to compare, so it is refused as well.
    ZUB_CStrLine3D dot(P(1, 1, 1), P(1, 1, 1));
    ZUB_CPoint3D s, e;
    EXPECT_EQ(StretchStretch(dot, first, s, e), 0);
    ZUB_CStrLine3D unset;
    EXPECT_EQ(StretchStretch(first, unset, s, e), 0);
}

TEST(ZUB_CStrLine3D_Offset, MovesToTheRightOfTheDirection) {
    const ZUB_CStrLine3D line(P(0, 0, 0), P(10, 0, 0));
    // The shift matches the direction crossed with the reference: (1, 0, 0) x (0, 0, 1) = (0, -1,
    // 0), times the distance 1.
    const ZUB_CStrLine3D moved = ZUB_CStrLine3DTestAccess::OffSetMain(line, 1, P(0, 0, 1));
    ExpectPoint(moved.GetPoint1(), P(0, -1, 0));
    ExpectPoint(moved.GetPoint2(), P(10, -1, 0));
    const ZUB_CStrLine3D none = ZUB_CStrLine3DTestAccess::OffSetMain(ZUB_CStrLine3D(), 1, P(0, 0, 1));
    ZUB_CPoint3D p = P(0, 0, 0);
    EXPECT_EQ(none.PointLocated(p), 0);  // an unset line
}

// A new drawing made current with a clean command line, for reading entities.
class ZUB_CStrLine3D_Read : public ::testing::Test {
protected:
    void SetUp() override {
        // The message texts are supplied here, so the tests can tell by the text which message was
        // raised.
        c3dtest::reset({{39213, L"Not a line."}, {39220, L"Cannot read the entity."}, {39224, L"Select a line: "}});
        AcApDocument* doc = nullptr;
        ASSERT_EQ(zubtest::NewQuietDrawing(doc), Acad::eOk);
    }
    void TearDown() override { zubtest::CloseQuietDrawing(); }

    // Takes over the list and releases it once the entity is made, so callers can pass the result
    // of acutBuildList directly. It returns void because ASSERT_EQ leaves with a plain return.
    static void make(resbuf* list) {
        ASSERT_EQ(acdbEntMake(list), RTNORM);
        acutRelRb(list);
    }
};

TEST_F(ZUB_CStrLine3D_Read, LineByName) {
    ads_point a = {1, 2, 0}, b = {4, 6, 0};
    // Group 10 is the start point and group 11 the end point; the closing 0 ends the argument
    // list.
    make(acutBuildList(RTDXF0, L"LINE", 10, a, 11, b, 0));
    ads_name name;
    ASSERT_EQ(acdbEntLast(name), RTNORM);
    ZUB_CStrLine3D line;
    ASSERT_EQ(line.ReadLine(name), 1);
    ExpectPoint(line.GetPoint1(), P(1, 2, 0));
    ExpectPoint(line.GetPoint2(), P(4, 6, 0));
    ExpectPoint(line.CenterPoint(), P(2.5, 4, 0));
    // The centre is on the segment, yet the answer is 0: on-line checks need SetLine after a read.
    EXPECT_EQ(line.PointRepose(P(2.5, 4, 0)), 0);  // reading leaves the host line unset
    EXPECT_TRUE(c3dtest::boxes().empty());
}

TEST_F(ZUB_CStrLine3D_Read, CircleIsRefusedWithItsCentreKept) {
    ads_point centre = {3, 3, 0};
    make(acutBuildList(RTDXF0, L"CIRCLE", 10, centre, 40, 1.0, 0));
    ads_name name;
    ASSERT_EQ(acdbEntLast(name), RTNORM);
    ZUB_CStrLine3D line;
    EXPECT_EQ(line.ReadLine(name), 0);
    ASSERT_EQ(c3dtest::boxes().size(), 1u);
    EXPECT_EQ(c3dtest::boxes()[0], L"Not a line.");
    // A refused read still alters the line: the circle's centre, also stored under group 10, has
    // already become the first point.
    ExpectPoint(line.GetPoint1(), P(3, 3, 0));
}

TEST_F(ZUB_CStrLine3D_Read, UnreadableNameIsPrinted) {
    ads_name bogus = {0, 0};
    ZUB_CStrLine3D line;
    EXPECT_EQ(line.ReadLine(bogus), 0);
    // This failure goes to the command line and raises no box, unlike an entity of the wrong type.
    EXPECT_NE(aced::output::captured().find(L"Cannot read the entity."), std::wstring::npos);
    EXPECT_TRUE(c3dtest::boxes().empty());
}

TEST_F(ZUB_CStrLine3D_Read, PickCancelled) {
    // The key press has to be queued before ReadLine asks for a pick; Escape then makes it return
    // 0.
    win::ui::inputQueue().loadScript(L"<Esc>\n");
    ZUB_CStrLine3D line;
    EXPECT_EQ(line.ReadLine(), 0);
}

}  // namespace
