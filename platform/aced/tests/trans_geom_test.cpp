// acutPolar, acutAngle, acutDistance and acdbInters.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "acutgeom.h"

namespace {

// Checks the geometry helpers for polar points, angles, distances and line intersections against
// worked values. Polar points and angles use only x and y, while distances and intersections work
// in space. Rounding is treated with care: most results are compared within a small tolerance, and
// there are cases just below the x axis, just past a segment's end and far from the origin.
constexpr double kPi = std::numbers::pi;

TEST(AcutPolar, MovesInXYAndKeepsZ) {
    const ads_point base{1, 2, 7};
    ads_point p;
    acutPolar(base, kPi / 2, 3, p);
    // The cosine of a rounded pi/2 is not exactly 0, hence the tolerance. From (1, 2), 3 units
    // north is (1, 5); z is carried over, so it is compared exactly.
    EXPECT_NEAR(p[0], 1.0, 1e-15);
    EXPECT_NEAR(p[1], 5.0, 1e-15);
    EXPECT_EQ(p[2], 7.0);
    ads_point q{1, 2, 7};
    // Base and result are one array, so acutPolar may not overwrite a coordinate that it still has
    // to read.
    acutPolar(q, kPi, 2, q);  // in place
    EXPECT_NEAR(q[0], -1.0, 1e-15);
    EXPECT_NEAR(q[1], 2.0, 1e-15);
}

TEST(AcutAngle, CountsCounterClockwiseInXYWithinAFullTurn) {
    struct Case {
        const char* desc;
        ads_point to;
        double angle;
    };
    // The z values 5 and -5 are there to be ignored. Without any XY direction the angle is defined
    // as 0.
    const Case cases[] = {
        {"east", {1, 0, 0}, 0.0},
        {"north", {0, 1, 5}, kPi / 2},
        {"west", {-1, 0, 0}, kPi},
        {"south", {0, -1, -5}, 3 * kPi / 2},
        {"south-east", {1, -1, 0}, 7 * kPi / 4},
        {"straight up has no XY direction", {0, 0, 1}, 0.0},
        {"the same point", {0, 0, 0}, 0.0},
    };
    const ads_point origin{0, 0, 0};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        EXPECT_NEAR(acutAngle(origin, c.to), c.angle, 1e-15);
    }
}

TEST(AcutAngle, JustBelowTheXAxisStaysBelowAFullTurn) {
    const ads_point origin{0, 0, 0};
    // Adding a full turn to -1e-20 rounds to exactly 2 pi in a double, which is outside the
    // half-open range. Such a result has to come out as 0.
    for (double dy : {-1e-20, -1e-17, -1e-12, -1e-6}) {
        SCOPED_TRACE(dy);
        const ads_point to{1, dy, 0};
        const double a = acutAngle(origin, to);
        EXPECT_GE(a, 0.0);
        EXPECT_LT(a, 2 * kPi);
        // remainder() maps the angle to -pi .. pi, so that 0 and a value just under 2 pi both
        // compare as close to dy.
        EXPECT_NEAR(std::remainder(a, 2 * kPi), dy, 1e-15);  // the direction is right
    }
}

TEST(AcutDistance, MeasuresInSpace) {
    const ads_point a{1, 1, 1}, b{2, 3, 3};
    // The differences are 1, 2 and 2, so the length is the root of 9.
    EXPECT_DOUBLE_EQ(acutDistance(a, b), 3.0);
    EXPECT_DOUBLE_EQ(acutDistance(b, a), 3.0);
    EXPECT_DOUBLE_EQ(acutDistance(a, a), 0.0);
}

// With teston 1 the point must lie on both segments; with 0 the lines have no ends. The point in
// at counts only when status is RTNORM.
struct IntersCase {
    const char* desc;
    ads_point from1, to1, from2, to2;
    int teston;
    int status;
    ads_point at;
};

// Collinear lines have no single common point, so they give RTNONE even where they overlap. In the
// tilted plane both segments have their middle at (1, 1, 1). The nearly parallel pair is only 1e-6
// apart at x 0 but still meets at x 1, so the test for parallel lines must not be too coarse.
const IntersCase kIntersCases[] = {
    {"crossing segments", {0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}, 1, RTNORM, {1, 1, 0}},
    {"touching at end points", {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 5, 0}, 1, RTNORM, {1, 0, 0}},
    {"T-junction on the middle of a segment", {0, 0, 0}, {4, 0, 0}, {2, 0, 0}, {2, 3, 0}, 1, RTNORM, {2, 0, 0}},
    {"outside a segment, tested", {0, 0, 0}, {1, 0, 0}, {3, -1, 0}, {3, 1, 0}, 1, RTNONE, {0, 0, 0}},
    {"outside a segment, lines unbounded", {0, 0, 0}, {1, 0, 0}, {3, -1, 0}, {3, 1, 0}, 0, RTNORM, {3, 0, 0}},
    {"just short of the end", {0, 0, 0}, {1, 0, 0}, {1.000001, -1, 0}, {1.000001, 1, 0}, 1, RTNONE, {0, 0, 0}},
    {"parallel", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, 0, RTNONE, {0, 0, 0}},
    {"collinear and overlapping", {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {3, 0, 0}, 0, RTNONE, {0, 0, 0}},
    {"skew lines in space", {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 1}, 0, RTNONE, {0, 0, 0}},
    {"crossing in a tilted plane", {0, 0, 0}, {2, 2, 2}, {0, 2, 2}, {2, 0, 0}, 1, RTNORM, {1, 1, 1}},
    {"a line that is a point", {1, 1, 0}, {1, 1, 0}, {0, 0, 0}, {2, 2, 0}, 0, RTNONE, {0, 0, 0}},
    {"far from the origin, touching", {1e6, 1e6, 0}, {1e6 + 1, 1e6, 0}, {1e6 + 1, 1e6, 0}, {1e6 + 1, 1e6 + 1, 0}, 1, RTNORM,
     {1e6 + 1, 1e6, 0}},
    {"nearly parallel lines still meet", {0, 0, 0}, {1, 0, 0}, {0, 1e-6, 0}, {1, 0, 0}, 0, RTNORM, {1, 0, 0}},
};

TEST(AcdbInters, MatchesTable) {
    for (const auto& c : kIntersCases) {
        SCOPED_TRACE(c.desc);
        // No row expects -99, so a call that reports success without writing the point fails the
        // comparison.
        ads_point at{-99, -99, -99};
        ASSERT_EQ(acdbInters(c.from1, c.to1, c.from2, c.to2, c.teston, at), c.status);
        if (c.status == RTNORM) {
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(at[i], c.at[i], 1e-9);
        }
        // The order of the two lines does not matter.
        ads_point swapped;
        ASSERT_EQ(acdbInters(c.from2, c.to2, c.from1, c.to1, c.teston, swapped), c.status);
        if (c.status == RTNORM) {
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(swapped[i], c.at[i], 1e-9);
        }
    }
}

}  // namespace
