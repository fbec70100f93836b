/*
 * Exercises circles and arcs from construction to output: arcs from bulges, middle points,
 * intersections with lines, flattening into polylines, angle helpers and reading entities from a
 * drawing. Expected points are worked out from centre, radius and angles and compared within a
 * small tolerance, because the results pass through trigonometric functions. The base fixture
 * fixes the clock that seeds the zero point, the marker standing in for a missing intersection, so
 * that it can be predicted. It also loads the message texts, since unset values show up as message
 * boxes while internal errors show up as reports. The reading tests add a current drawing on top
 * of this.
 */
#include "ZUB_CArc.h"
#include "ZUB_CCircle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "AcApDocManager.h"
#include "aced/documents.h"
#include "aced/output.h"
#include "acedads.h"
#include "win/ui_driver.h"
#include "wincrt.h"

#include "C3DTestRecords.h"
#include "ZubDrawingFixture.h"
#include "ZUB_CPoly3D.h"
#include "ZUB_CStrLine3D.h"

namespace {

constexpr double kPi = std::numbers::pi;

ZUB_CPoint3D P(double x, double y, double z = 0.0) { return ZUB_CPoint3D(x, y, z, 1e-12); }

void ExpectPoint(const ZUB_CPoint3D& got, const ZUB_CPoint3D& expected, double tol = 1e-9) {
    EXPECT_NEAR(got.GetX(), expected.GetX(), tol);
    EXPECT_NEAR(got.GetY(), expected.GetY(), tol);
    EXPECT_NEAR(got.GetZ(), expected.GetZ(), tol);
}

// Angles near 2pi and near 0 name the same direction.
void ExpectAngle(double got, double expected) {
    // The difference is brought into one turn and the shorter way round is taken: 2pi - 1e-12
    // against 0 gives 1e-12, not nearly 2pi.
    double d = std::fmod(std::fabs(got - expected), 2.0 * kPi);
    EXPECT_NEAR(std::min(d, 2.0 * kPi - d), 0.0, 1e-9) << "got " << got << ", expected " << expected;
}

std::vector<ZUB_CPoint3D> Points(ZUB_CPoly3D& poly) {
    std::vector<ZUB_CPoint3D> all;
    for (int i = 0; i < poly.GetCount(); ++i) {
        ZUB_CPoint3D p;
        poly.ReadPoint(p, static_cast<unsigned>(i));
        all.push_back(p);
    }
    return all;
}

// Points on the unit circle around c at the given angles.
std::vector<ZUB_CPoint3D> AtAngles(const ZUB_CPoint3D& c, double r, std::initializer_list<double> angles) {
    // Each point lies at distance r from c, at c's height: centre (1, 1), r = 2 and angle 0 give
    // (3, 1).
    std::vector<ZUB_CPoint3D> all;
    for (const double a : angles) all.push_back(P(c.GetX() + r * std::cos(a), c.GetY() + r * std::sin(a), c.GetZ()));
    return all;
}

void ExpectPoints(const std::vector<ZUB_CPoint3D>& got, const std::vector<ZUB_CPoint3D>& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectPoint(got[i], expected[i]);
    }
}

class CircleTest : public ::testing::Test {
protected:
    static long long fixedSeconds() { return 1234567; }
    void SetUp() override {
        c3dtest::reset({{39209, L"Radius not set."}, {39211, L"Start angle not set."}, {39212, L"End angle not set."}});
        // The clock belongs to the class and not to one object, so it must be set before a test
        // builds circles, and TearDown has to take it out again for the tests that follow.
        ZUB_CCircle::SetSeedClock(&fixedSeconds);
    }
    void TearDown() override { ZUB_CCircle::SetSeedClock(nullptr); }
};

TEST_F(CircleTest, ZeroPointComesFromTheInjectedClock) {
    // Repeats the expected draw by hand: seeded with the same seconds, the first number is spread
    // from 0..32767 over -100000..100000 and used for all three coordinates.
    srand(1234567);
    const double r = -100000.0 + rand() / 32767.0 * 200000.0;
    const ZUB_CCircle a;
    const ZUB_CArc b(P(0, 0), 1.0, 0.0, 1.0);
    ZUB_CPoint3D za;
    ZUB_CPoint3D zb;
    a.SetPointZero(za);
    b.SetPointZero(zb);
    ExpectPoint(za, P(r, r, r));
    EXPECT_EQ(b.IsPointZero(za), 1);  // built within the same second: the same marker
    EXPECT_EQ(a.IsPointZero(P(r, r, r + 1e-6)), 0);
}

TEST_F(CircleTest, RadiusFlagOnlyForARealRadius) {
    ZUB_CPoly3D out;
    // A radius of 1e-13 counts as not set, so flattening stops with the message box and not with a
    // report.
    ZUB_CCircle tiny(1e-13, P(0, 0));
    EXPECT_EQ(tiny.ChangeToPolyline(out, 1, 4), 0);
    ASSERT_EQ(c3dtest::boxes().size(), 1u);
    EXPECT_EQ(c3dtest::boxes()[0], L"Radius not set.");
    ZUB_CCircle noCentre(2.0);
    EXPECT_EQ(noCentre.ChangeToPolyline(out, 1, 4), 0);  // centre missing: an internal error
    ASSERT_EQ(c3dtest::reports().size(), 1u);
    EXPECT_EQ(c3dtest::reports()[0].sourceFile, L"CCIRCLE");
}

// The bulge is the tangent of a quarter of the sweep, positive when the arc runs counter-clockwise
// from start to end. The stored angles always run counter-clockwise, so a negative bulge swaps
// them: from (0, 0) over the top to (2, 0) is kept as 0 to pi.
struct BulgeCase {
    const char* desc;
    ZUB_CPoint3D start, end;
    double bulge;
    ZUB_CPoint3D centre;
    double radius, startAngle, endAngle;
    ZUB_CPoint3D middle;  // ArcCenterPoint
};

TEST_F(CircleTest, ArcFromBulge) {
    const double quarter = std::tan(kPi / 8.0);
    // In the fourth row the ends have different heights, 3 and 7, and both centre and middle take
    // the start's 3. In the last row the bulge is above 1, which puts the centre on the arc's side
    // of the chord.
    const BulgeCase cases[] = {
        {"half circle below the chord", P(0, 0), P(2, 0), 1.0, P(1, 0), 1.0, kPi, 0.0, P(1, -1)},
        {"half circle above the chord", P(0, 0), P(2, 0), -1.0, P(1, 0), 1.0, 0.0, kPi, P(1, 1)},
        {"quarter counter-clockwise", P(1, 0), P(0, 1), quarter, P(0, 0), 1.0, 0.0, kPi / 2,
         P(std::sqrt(0.5), std::sqrt(0.5))},
        {"worked at the start's height", P(0, 0, 3), P(2, 0, 7), 1.0, P(1, 0, 3), 1.0, kPi, 0.0, P(1, -1, 3)},
        {"three-quarter arc", P(1, 0), P(0, -1), std::tan(3 * kPi / 8), P(0, 0), 1.0, 0.0, 3 * kPi / 2,
         P(-std::sqrt(0.5), std::sqrt(0.5))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        const ZUB_CArc arc(c.start, c.end, c.bulge);
        ExpectPoint(arc.GetPoint(), c.centre);
        EXPECT_NEAR(arc.GetRadius(), c.radius, 1e-9);
        ExpectAngle(arc.GetStartAngle(), c.startAngle);
        ExpectAngle(arc.GetEndAngle(), c.endAngle);
        ZUB_CPoint3D middle;
        ASSERT_EQ(arc.ArcCenterPoint(middle), 1);
        ExpectPoint(middle, c.middle);
    }
    EXPECT_TRUE(c3dtest::reports().empty());
}

TEST_F(CircleTest, ArcFromZeroBulgeSetsNothing) {
    // A bulge of 0 is a straight segment, so radius and angles stay unset. The start angle is the
    // first one missed, and the single box shows that the check stops there.
    const ZUB_CArc arc(P(0, 0), P(2, 0), 0.0);
    ZUB_CPoint3D out;
    EXPECT_EQ(arc.ArcCenterPoint(out), 0);
    ASSERT_EQ(c3dtest::boxes().size(), 1u);
    EXPECT_EQ(c3dtest::boxes()[0], L"Start angle not set.");
    EXPECT_EQ(arc.GetRadius(), 0.0);
}

TEST_F(CircleTest, ArcCenterPointAcrossZeroAndFullTurn) {
    ZUB_CPoint3D out;
    // The start angle is greater than the end angle, so the arc passes through 0 and its middle is
    // at angle 0. The plain mean, pi, would give the opposite point (-2, 0).
    const ZUB_CArc acrossZero(P(0, 0), 2.0, 3 * kPi / 2, kPi / 2);
    ASSERT_EQ(acrossZero.ArcCenterPoint(out), 1);
    ExpectPoint(out, P(2, 0));
    // Equal angles mean a full turn, so the middle lies half a turn on, at 5pi/4.
    const ZUB_CArc fullTurn(P(0, 0), 2.0, kPi / 4, kPi / 4);
    ASSERT_EQ(fullTurn.ArcCenterPoint(out), 1);
    ExpectPoint(out, P(-std::sqrt(2.0), -std::sqrt(2.0)));
}

TEST_F(CircleTest, LineIntersections) {
    ZUB_CCircle circle(1.0, P(0, 0));
    ZUB_CPoint3D p1;
    ZUB_CPoint3D p2;
    // The line is unbounded: both hits lie outside the given segment.
    ASSERT_EQ(circle.InterCircleStrNoInside(ZUB_CStrLine3D(P(-0.1, 0), P(0.1, 0)), p1, p2), 1);
    // The hits come in the direction in which the line runs, here from left to right.
    ExpectPoint(p1, P(-1, 0));
    ExpectPoint(p2, P(1, 0));
    // A miss overwrites both outputs with the zero point, so the hits of the previous call don't
    // linger in them.
    EXPECT_EQ(circle.InterCircleStrNoInside(ZUB_CStrLine3D(P(-2, 2), P(2, 2)), p1, p2), 0);
    EXPECT_EQ(circle.IsPointZero(p1) && circle.IsPointZero(p2), 1);

    ZUB_CArc upper(P(0, 0), 1.0, 0.0, kPi);
    // A line that meets the circle only below, outside the upper half.
    EXPECT_EQ(upper.InterArcStrNoInside(ZUB_CStrLine3D(P(-2, -0.5), P(2, -0.5)), p1, p2), 0);
    EXPECT_EQ(upper.IsPointZero(p1), 1);
    EXPECT_EQ(upper.IsPointZero(p2), 1);
    // The tangent at the top touches once.
    ASSERT_EQ(upper.InterArcStrNoInside(ZUB_CStrLine3D(P(-2, 1), P(2, 1)), p1, p2), 1);
    ExpectPoint(p1, P(0, 1));
    // A tangent fills both outputs with the same point; the return value doesn't tell one hit from
    // two.
    EXPECT_EQ(p1 == p2, 1);
    // One hit on the arc, the other replaced by the zero point.
    ASSERT_EQ(upper.InterArcStrNoInside(ZUB_CStrLine3D(P(0.5, -2), P(0.5, 2)), p1, p2), 1);
    // The dropped hit keeps its place: the line runs upwards, so the lower hit is p1 and becomes
    // the zero point. A caller has to test each output with IsPointZero even when the call returns
    // 1.
    EXPECT_EQ(upper.IsPointZero(p1), 1);
    ExpectPoint(p2, P(0.5, std::sqrt(0.75)));
}

TEST_F(CircleTest, CircleToPolyline) {
    ZUB_CCircle circle(2.0, P(1, 1));
    ZUB_CPoly3D out;
    EXPECT_EQ(circle.ChangeToPolyline(out, 1, 0), 0);  // the default count is 0
    EXPECT_EQ(c3dtest::reports().size(), 1u);

    // Four segments give four points, not five: the closed flag supplies the last side.
    ASSERT_EQ(circle.ChangeToPolyline(out, 1, 4), 1);
    ExpectPoints(Points(out), AtAngles(P(1, 1), 2.0, {0, kPi / 2, kPi, 3 * kPi / 2}));
    EXPECT_EQ(out.GetPolyFlags(), kPolyClosed);

    // Direction 0 also starts at angle 0, written as 2pi, but runs clockwise. The reused polyline
    // holds four points again, so the old ones were replaced.
    ASSERT_EQ(circle.ChangeToPolyline(out, 0, 4), 1);
    ExpectPoints(Points(out), AtAngles(P(1, 1), 2.0, {2 * kPi, 3 * kPi / 2, kPi, kPi / 2}));
}

struct FlattenCase {
    const char* desc;
    double start, end, sweep;
    int segments;
    std::vector<double> angles;  // of the points on the unit circle, in order
};

TEST_F(CircleTest, ArcToPolylineAddsQuarterPoints) {
    // The regular steps number the segments times the arc's share of a full turn, plus one: 4 / 2
    // + 1 = 3 steps of pi/3, 8 / 4 + 1 = 3 steps of pi/6 and 36 / 2 + 1 = 19 steps of pi/19.
    // Multiples of pi/2 inside the arc are then added.
    const FlattenCase cases[] = {
        {"half arc, 4 per circle", 0.0, kPi, kPi, 4, {0, kPi / 3, kPi / 2, 2 * kPi / 3, kPi}},
        {"across angle 0", 7 * kPi / 4, kPi / 4, kPi / 2, 8, {7 * kPi / 4, 23 * kPi / 12, 0, kPi / 12, kPi / 4}},
        {"regular point next to a quarter point dropped", 0.0, kPi, kPi, 36, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        ZUB_CArc arc(P(0, 0), 1.0, c.start, c.end);
        ZUB_CPoly3D out;
        ASSERT_EQ(arc.ChangeArcToPolyline(out, 1, c.sweep, c.segments), 1);
        EXPECT_EQ(out.GetPolyFlags(), 0);
        const auto got = Points(out);
        if (!c.angles.empty()) {
            std::vector<ZUB_CPoint3D> expected;
            for (const double a : c.angles) expected.push_back(P(std::cos(a), std::sin(a)));
            ExpectPoints(got, expected);
            continue;
        }
        // 20 regular points and the quarter point, less the point at 10pi/19 beside it.
        ASSERT_EQ(got.size(), 20u);
        // Both 9pi/19 and 10pi/19 lie half a step from pi/2, but just the later one gives way. The
        // quarter point thus takes index 10 and the point at 11pi/19 keeps index 11.
        ExpectPoint(got[10], P(0, 1));
        ExpectPoint(got[11], P(std::cos(11 * kPi / 19), std::sin(11 * kPi / 19)));
    }
}

TEST_F(CircleTest, HalfArcFromBulgeFlattenedBothWays) {
    // This arc is the lower half around (1, 0), from pi to 2pi, so the added quarter point is the
    // lowest one, at 3pi/2.
    ZUB_CArc arc(P(0, 0), P(2, 0), 1.0);
    ZUB_CPoly3D forward;
    ASSERT_EQ(arc.ChangeArcToPolyline(forward, 1, kPi, 4), 1);
    const auto expected = AtAngles(P(1, 0), 1.0, {kPi, 4 * kPi / 3, 3 * kPi / 2, 5 * kPi / 3, 2 * kPi});
    ExpectPoints(Points(forward), expected);
    // Direction 0 runs the same points from the end back to the start.
    ZUB_CPoly3D backward;
    ASSERT_EQ(arc.ChangeArcToPolyline(backward, 0, kPi, 4), 1);
    ExpectPoints(Points(backward), std::vector<ZUB_CPoint3D>(expected.rbegin(), expected.rend()));
}

TEST(ZUB_CCircle_Angles, FreeFunctions) {
    EXPECT_NEAR(AngleGradToRadians(180.0), kPi, 1e-15);
    EXPECT_NEAR(AngleRadiansToGrad(kPi / 2), 90.0, 1e-12);
    // Straight down is 3pi/2 and not -pi/2: this function gives directions as positive angles,
    // whereas the three-point one below returns signed turns.
    EXPECT_NEAR(AngleForTwoPoints(P(1, 1), P(1, 0)), 3 * kPi / 2, 1e-12);
    // The first point is the apex; the turn from the second to the third is positive when
    // counter-clockwise seen from above.
    EXPECT_NEAR(AngleForThreePoints(P(0, 0, 0), P(1, 0, 0), P(0, 1, 0)), kPi / 2, 1e-12);
    EXPECT_NEAR(AngleForThreePoints(P(0, 0, 0), P(0, 1, 0), P(1, 0, 0)), -kPi / 2, 1e-12);
    // A turn in a vertical plane takes its sign from x.
    EXPECT_NEAR(AngleForThreePoints(P(0, 0, 0), P(0, 1, 0), P(0, 0, 1)), -kPi / 2, 1e-12);
    EXPECT_NEAR(BulgeToAngle(-1.0), -kPi, 1e-15);
}

// A new drawing made current with a clean command line, for reading entities.
class CircleReadTest : public CircleTest {
protected:
    void SetUp() override {
        CircleTest::SetUp();
        // Replaces the texts loaded by the base SetUp, so it must come after that call, whose
        // reset would otherwise bring back the other set.
        c3dtest::messages() = {{39213, L"Not a circle or arc."}, {39220, L"Cannot read the entity."}};
        AcApDocument* doc = nullptr;
        ASSERT_EQ(zubtest::NewQuietDrawing(doc), Acad::eOk);
    }
    void TearDown() override {
        zubtest::CloseQuietDrawing();
        CircleTest::TearDown();
    }
    static void make(resbuf* list, ads_name name) {
        ASSERT_EQ(acdbEntMake(list), RTNORM);
        // The list is used up here, so callers can pass the result of acutBuildList directly. The
        // name is then that of the entity just appended.
        acutRelRb(list);
        ASSERT_EQ(acdbEntLast(name), RTNORM);
    }
};

TEST_F(CircleReadTest, CircleAndArcByName) {
    ads_point centre = {3, 4, 0};
    ads_name circleName;
    make(acutBuildList(RTDXF0, L"CIRCLE", 10, centre, 40, 2.5, 0), circleName);
    ZUB_CCircle circle;
    ASSERT_EQ(circle.ReadCircle(circleName), 1);
    ExpectPoint(circle.GetPoint(), P(3, 4));
    EXPECT_DOUBLE_EQ(circle.GetRadius(), 2.5);

    ads_name arcName;
    // Codes 50 and 51 take the angles in radians here, matching what GetStartAngle and GetEndAngle
    // return.
    make(acutBuildList(RTDXF0, L"ARC", 10, centre, 40, 1.5, 50, kPi / 2, 51, kPi, 0), arcName);
    ZUB_CArc arc;
    ASSERT_EQ(arc.ReadArc(arcName), 1);
    EXPECT_DOUBLE_EQ(arc.GetRadius(), 1.5);
    EXPECT_NEAR(arc.GetStartAngle(), kPi / 2, 1e-12);
    EXPECT_NEAR(arc.GetEndAngle(), kPi, 1e-12);

    // A circle is no arc: refused, with what was read kept.
    ZUB_CArc notArc;
    // The circle's data is stored before the missing angles lead to the refusal, so a result of 0
    // does not mean an untouched object.
    EXPECT_EQ(notArc.ReadArc(circleName), 0);
    ASSERT_EQ(c3dtest::boxes().size(), 1u);
    EXPECT_EQ(c3dtest::boxes()[0], L"Not a circle or arc.");
    EXPECT_DOUBLE_EQ(notArc.GetRadius(), 2.5);
}

TEST_F(CircleReadTest, PickRetriesUntilCancelled) {
    // The scripted Escape must be queued before ReadCircle asks for a pick.
    win::ui::inputQueue().loadScript(L"<Esc>\n");
    ZUB_CCircle circle;
    EXPECT_EQ(circle.ReadCircle(), 0);
    ads_name bogus = {0, 0};
    EXPECT_EQ(circle.ReadCircle(bogus), 0);
    EXPECT_NE(aced::output::captured().find(L"Cannot read the entity."), std::wstring::npos);
}

}  // namespace
