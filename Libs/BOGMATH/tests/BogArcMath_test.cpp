// Arcs about a centre: bulges, lengths and the meeting points of lines and segments with circles
// and arcs.
#include "BogArcMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "ZubReportRecorder.h"
#include "adscodes.h"

namespace {

constexpr double kPi = std::numbers::pi;

struct Pt {
    double x, y;
};

// Compares in plan. The third coordinate is not looked at, so a test that cares about the height
// checks it by itself.
void expectPoint(const ads_point p, Pt expected) {
    EXPECT_NEAR(p[0], expected.x, 1e-9);
    EXPECT_NEAR(p[1], expected.y, 1e-9);
}

class ArcMathTest : public ::testing::Test {
protected:
    // The report count is shared between tests. Without this reset, reports left by an earlier
    // test would be added to the counts expected here.
    void SetUp() override { zubtest::recordedReportCount() = 0; }
    const ads_point origin_ = {0, 0, 0};
};

}  // namespace

TEST_F(ArcMathTest, BulgeAndLengthAboutACentre) {
    struct Case {
        const char* desc;
        ads_point p0, p1;
        int sense;
        double bulge, length;  // the length of the counter-clockwise arc p0 -> p1
    };
    // The bulge is the tangent of a quarter of the included angle, negative when clockwise. From
    // (1,0) counter-clockwise to (0,1) is 90 degrees, tan(22.5) = 0.4142; clockwise it is 270
    // degrees, so -tan(67.5) = -2.4142. BogenLaenge is given no sense, so the clockwise row still
    // expects pi / 2.
    const Case cases[] = {
        {"quarter, counter-clockwise", {1, 0, 0}, {0, 1, 0}, 0, std::tan(kPi / 8), kPi / 2},
        {"three quarters, clockwise", {1, 0, 0}, {0, 1, 0}, 1, -std::tan(3 * kPi / 8), kPi / 2},
        {"the other way round: three quarters", {0, 1, 0}, {1, 0, 0}, 0, std::tan(3 * kPi / 8), 3 * kPi / 2},
        {"half circle", {1, 0, 0}, {-1, 0, 0}, 0, 1.0, kPi},
        {"any non-zero sense is clockwise", {1, 0, 0}, {-1, 0, 0}, -7, -1.0, kPi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        double bulge = 0.0, length = 0.0;
        ASSERT_EQ(Bulge_DREHS(c.p0, c.p1, origin_, c.sense, &bulge), RTNORM);
        EXPECT_NEAR(bulge, c.bulge, 1e-9);
        ASSERT_EQ(BogenLaenge(c.p0, c.p1, origin_, &length), RTNORM);
        EXPECT_NEAR(length, c.length, 1e-9);
    }
    // Valid input must report nothing, so the 2 expected below belongs to the two failing calls
    // alone.
    EXPECT_EQ(zubtest::recordedReportCount(), 0);

    // Coincident end points have no chord; a zero radius no arc: each reported once.
    const ads_point p = {1, 0, 0};
    // 42.0 is a marker: neither failing call may write its output.
    double out = 42.0;
    EXPECT_EQ(Bulge_DREHS(p, p, origin_, 0, &out), RTERROR);
    EXPECT_EQ(BogenLaenge(origin_, p, origin_, &out), RTERROR);
    EXPECT_EQ(out, 42.0);
    EXPECT_EQ(zubtest::recordedReportCount(), 2);
}

TEST_F(ArcMathTest, LineMeetsTheUnitCircle) {
    struct Case {
        const char* desc;
        ads_point l0, l1;
        int count;
        Pt q1, q2;
    };
    // On touching, the count is 1 but both outputs get the same point. With two points, q1 is the
    // one nearer l1 in these rows. They all run towards growing coordinates, so they do not settle
    // the order for a line drawn the other way.
    const Case cases[] = {
        {"touching at the top", {-2, 1, 0}, {2, 1, 0}, 1, {0, 1}, {0, 1}},
        {"through the centre", {-2, 0, 0}, {2, 0, 0}, 2, {1, 0}, {-1, 0}},
        {"vertical through the centre", {0, -5, 0}, {0, 5, 0}, 2, {0, 1}, {0, -1}},
        {"sloped", {-2, -2, 0}, {2, 2, 0}, 2, {std::sqrt(0.5), std::sqrt(0.5)}, {-std::sqrt(0.5), -std::sqrt(0.5)}},
    };
    // The centre is raised to 3 while the lines lie at 0. The meeting point must therefore take
    // its height from the centre and not from the line.
    const ads_point centre = {0, 0, 3};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        ads_point q1 = {9, 9, 9}, q2 = {9, 9, 9};
        ASSERT_EQ(intersLinieKreis(centre, 1.0, c.l0, c.l1, q1, q2), c.count);
        expectPoint(q1, c.q1);
        expectPoint(q2, c.q2);
        EXPECT_EQ(q1[2], 3.0);  // at the height of the centre
    }
    // Lines that miss the circle leave the outputs alone, sloped or vertical.
    const ads_point far0 = {-2, 3, 0}, far1 = {2, 3, 0}, side0 = {1.5, 0, 0}, side1 = {1.5, 1, 0};
    // The 9s are markers that a call finding nothing must leave in place.
    ads_point q1 = {9, 9, 9}, q2 = {9, 9, 9};
    EXPECT_EQ(intersLinieKreis(centre, 1.0, far0, far1, q1, q2), 0);
    EXPECT_EQ(intersLinieKreis(centre, 1.0, side0, side1, q1, q2), 0);
    EXPECT_EQ(q1[0], 9.0);
    EXPECT_EQ(zubtest::recordedReportCount(), 0);
}

TEST_F(ArcMathTest, NearestMeetingPointToAReference) {
    const ads_point l0 = {-2, 0, 0}, l1 = {2, 0, 0};
    struct Case {
        const char* desc;
        ads_point reference;
        Pt expected;
    } const cases[] = {
        {"near the right end", {0.9, 0, 0}, {1, 0}},
        {"near the left end", {-0.9, 0, 0}, {-1, 0}},
        {"a tie takes the second", {0, 5, 0}, {-1, 0}},
    };
    // The reference picks between the points (1,0) and (-1,0). (0,5) is sqrt(26) away from both,
    // so the last row fixes which one wins when neither is nearer.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        ads_point p;
        ASSERT_EQ(intersLinieKreis2(origin_, 1.0, l0, l1, c.reference, p), RTNORM);
        expectPoint(p, c.expected);
    }
    // The line y = 4 misses the unit circle. intersLinieKreis answers a miss with a quiet 0,
    // whereas this function has a single point to deliver and so fails with a report.
    const ads_point m0 = {-2, 4, 0}, m1 = {2, 4, 0}, ref = {0, 0, 0};
    ads_point p;
    EXPECT_EQ(intersLinieKreis2(origin_, 1.0, m0, m1, ref, p), RTERROR);
    EXPECT_EQ(zubtest::recordedReportCount(), 1);
}

TEST_F(ArcMathTest, LineMeetsAnArcAboutItsCentre) {
    const ads_point a0 = {1, 0, 0}, a1 = {-1, 0, 0};
    const ads_point v0 = {0, -5, 0}, v1 = {0, 5, 0};
    struct Case {
        const char* desc;
        double r;
        ads_point l0, l1;
        int status, count;
        Pt p1, p2;
    };
    // The arc runs from (1,0) to (-1,0), and the sign of r chooses the side: positive gives the
    // counter-clockwise upper half, negative the lower. The vertical line cuts the circle at (0,1)
    // and (0,-1), but just one of them lies on the chosen half. Points beyond the expected count
    // are fillers and are not compared.
    const Case cases[] = {
        {"upper half, vertical line", 1.0, {0, -5, 0}, {0, 5, 0}, RTNORM, 1, {0, 1}, {0, 0}},
        {"negative r: the lower half", -1.0, {0, -5, 0}, {0, 5, 0}, RTNORM, 1, {0, -1}, {0, 0}},
        {"through both end points", 1.0, {-3, 0, 0}, {3, 0, 0}, RTNORM, 2, {1, 0}, {-1, 0}},
        {"touching the top once", 1.0, {-3, 1, 0}, {3, 1, 0}, RTNORM, 1, {0, 1}, {0, 0}},
        {"line below the upper half", 1.0, {-3, -0.5, 0}, {3, -0.5, 0}, RTERROR, 0, {0, 0}, {0, 0}},
        {"missing the circle", 1.0, {-3, 2, 0}, {3, 2, 0}, RTERROR, 0, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        ads_point p1 = {0, 0, 0}, p2 = {0, 0, 0};
        // Starting at -1 shows that the count is really written, also when it is 0 and the status
        // is RTERROR.
        int count = -1;
        EXPECT_EQ(intersBogenLinie(origin_, c.r, a0, a1, c.l0, c.l1, p1, p2, &count), c.status);
        EXPECT_EQ(count, c.count);
        if (c.count >= 1) expectPoint(p1, c.p1);
        if (c.count == 2) expectPoint(p2, c.p2);
    }
    // A line that misses the arc is an ordinary outcome: RTERROR without a report. The degenerate
    // arc below does report.
    EXPECT_EQ(zubtest::recordedReportCount(), 0);
    // A zero radius: the arc's start is the centre.
    ads_point p1, p2;
    int count = -1;
    // r is 1.0 here and still the call fails, because the arc's start coincides with the centre.
    EXPECT_EQ(intersBogenLinie(origin_, 1.0, origin_, a1, v0, v1, p1, p2, &count), RTERROR);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(zubtest::recordedReportCount(), 1);
}

TEST_F(ArcMathTest, SegmentMeetsABulgedArc) {
    const ads_point a0 = {1, 0, 0}, a1 = {-1, 0, 0};
    struct Case {
        const char* desc;
        ads_point l0, l1;
        double bulge;
        int count;
        Pt p1;
    };
    // Unlike intersBogenLinie, the line ends at its end points. In the first row its extension
    // would meet the arc at (0,1), but it stops at y = 0.5, so the count is 0.
    const Case cases[] = {
        {"segment ends below the arc", {0, -5, 0}, {0, 0.5, 0}, 1.0, 0, {0, 0}},
        {"segment crosses the arc", {0, -5, 0}, {0, 5, 0}, 1.0, 1, {0, 1}},
        {"lower half, clockwise", {0, -5, 0}, {0, 5, 0}, -1.0, 1, {0, -1}},
        {"segment beside the circle", {2, -5, 0}, {2, 5, 0}, 1.0, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        ads_point p1 = {9, 9, 0}, p2 = {9, 9, 0};
        // The radius passed is 123.0, yet the expected points lie on the circle of radius 1
        // through a0: the result must not depend on this argument. The call further down passes
        // 0.0 for the same reason.
        EXPECT_EQ(inters_strecke_arc(c.l0, c.l1, a0, a1, origin_, 123.0, c.bulge, p1, p2), c.count);
        if (c.count >= 1) expectPoint(p1, c.p1);
    }
    // A horizontal segment through the whole upper half circle meets it twice.
    const ads_point h0 = {-2, 0.5, 0}, h1 = {2, 0.5, 0};
    ads_point p1, p2;
    ASSERT_EQ(inters_strecke_arc(h0, h1, a0, a1, origin_, 0.0, 1.0, p1, p2), 2);
    // At y = 0.5 the unit circle has x = +-sqrt(1 - 0.25), about 0.866. Which of the two comes
    // first is left open, so the test checks the size and that the points mirror each other.
    EXPECT_NEAR(std::fabs(p1[0]), std::sqrt(0.75), 1e-9);
    EXPECT_NEAR(p1[0], -p2[0], 1e-9);
}

TEST_F(ArcMathTest, ArcMiddleAndPointBetween) {
    const ads_point p0 = {1, 0, 0}, p1 = {-1, 0, 0};
    ads_point m;
    // Bulge 1 is a half circle turning counter-clockwise from (1,0), so its middle is (0,1). Bulge
    // 0 is a straight segment, whose middle is that of the chord.
    ASSERT_EQ(bogen_mitte(p0, p1, 1.0, m), RTNORM);
    expectPoint(m, {0, 1});
    ASSERT_EQ(bogen_mitte(p0, p1, 0.0, m), RTNORM);
    expectPoint(m, {0, 0});

    struct Case {
        const char* desc;
        ads_point p, a, b;
        int between;
    } const cases[] = {
        {"middle", {1, 7, 0}, {0, 0, 0}, {2, 0, 0}, 1},  // only x counts
        {"at A", {0, 0, 0}, {0, 0, 0}, {2, 0, 0}, 0},
        {"at B", {2, 0, 0}, {0, 0, 0}, {2, 0, 0}, 0},
        {"beyond B", {3, 0, 0}, {0, 0, 0}, {2, 0, 0}, 0},
        {"vertical segment, by y", {0, 1, 0}, {0, 0, 0}, {0, 2, 0}, 1},
        {"vertical segment, below", {0, -1, 0}, {0, 0, 0}, {0, 2, 0}, 0},
        {"A = B", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0},
    };
    // Between means strictly between, so the end points give 0. One coordinate decides: x
    // normally, y when the segment is vertical. That is why (1,7) counts as between (0,0) and
    // (2,0) although it lies far off the segment.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        EXPECT_EQ(PunktZwischen(c.p, c.a, c.b), c.between);
    }
}
