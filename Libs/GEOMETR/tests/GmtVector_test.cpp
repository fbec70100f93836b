// The vector library's tolerances, lines and arcs.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "GmtVector.h"
#include "ZubReportRecorder.h"

namespace {

constexpr double kPi = std::numbers::pi;

// Puts the library into its unstarted state around each test and empties the recorded reports
// beforehand. The tests call GMT_Anfang themselves, because the first one needs to see the zero
// tolerances.
class GmtTest : public ::testing::Test {
protected:
    void SetUp() override {
        GMT_Ende();
        zubtest::clearRecorded();
    }
    void TearDown() override { GMT_Ende(); }
};

void expectPoint(const double* actual, double x, double y, double z) {
    EXPECT_NEAR(actual[0], x, 1e-9);
    EXPECT_NEAR(actual[1], y, 1e-9);
    EXPECT_NEAR(actual[2], z, 1e-9);
}

// The length 1e-6 lies below the started component tolerance of 1e-4 but is not an exact 0, so the
// answer flips with the state. The doubled calls show that repeating a start or an end succeeds,
// and that one end undoes two starts.
TEST_F(GmtTest, ToleranceHoldsOnlyWhileStarted) {
    const double small[3] = {1e-6, 0.0, 0.0};
    const double zero[3] = {0.0, 0.0, 0.0};
    EXPECT_EQ(S_Null(small), 0);
    EXPECT_EQ(S_Null(zero), 1);
    ASSERT_EQ(GMT_Anfang(), 1);
    EXPECT_EQ(GMT_Anfang(), 1);
    EXPECT_EQ(S_Null(small), 1);
    EXPECT_EQ(GMT_Ende(), 1);
    EXPECT_EQ(GMT_Ende(), 1);
    EXPECT_EQ(S_Null(small), 0);
}

TEST_F(GmtTest, CollinearWithinComponentTolerance) {
    GMT_Anfang();
    const double x[3] = {1.0, 0.0, 0.0};
    struct Case {
        double other[3];
        int expected;
    };
    // A y of 0.00005 is within 1e-4 and passes as equal, while 0.001 stays outside even after
    // scaling to length 1. The null vector counts as collinear with anything.
    const Case cases[] = {
        {{-2.0, 0.0, 0.0}, 1}, {{1.0, 0.00005, 0.0}, 1}, {{1.0, 0.001, 0.0}, 0}, {{0.0, 0.0, 0.0}, 1}, {{0.0, 3.0, 0.0}, 0}};
    for (const auto& c : cases) EXPECT_EQ(S_Koll(x, c.other), c.expected) << c.other[1];
    // S_Koll divides by its own lengths and not through S_Nrmls, so the null vector among the
    // cases leaves no report.
    EXPECT_EQ(zubtest::recordedReports().size(), 0u);
}

TEST_F(GmtTest, NullVectorsAreReported) {
    GMT_Anfang();
    const double zero[3] = {0.0, 0.0, 0.0};
    double out[3];
    EXPECT_EQ(S_Nrmls(zero, out), 0);
    EXPECT_EQ(S_Vekt(zero, zero, out), 0);
    EXPECT_EQ(S_Mult(zero, 0.0, out), 0);
    // Each of the three failing calls adds exactly one report.
    EXPECT_EQ(zubtest::recordedReports().size(), 3u);
    const double v[3] = {3.0, 4.0, 0.0};
    ASSERT_EQ(S_Nrmls(v, out), 1);
    expectPoint(out, 0.6, 0.8, 0.0);
}

TEST_F(GmtTest, IntersectionOfXAxisWithLines) {
    GMT_Anfang();
    const double origin[3] = {0.0, 0.0, 0.0};
    const double xAxis[3] = {1.0, 0.0, 0.0};
    struct Case {
        double b[3], c[3];
        int result, flag;
    };
    // Along B to C the crossing lies at t = 0.5 in the first case and at t = -0.5 in the second:
    // there the lines still meet, but the segment flag is 0.
    const Case cases[] = {
        {{2.0, -1.0, 0.0}, {2.0, 1.0, 0.0}, 1, 1},
        {{2.0, 1.0, 0.0}, {2.0, 3.0, 0.0}, 1, 0},
        {{0.0, 1.0, 0.0}, {5.0, 1.0, 0.0}, 0, 0},   // parallel
        {{2.0, 1.0, 1.0}, {2.0, 3.0, 1.0}, 0, 0},   // skew
    };
    for (const auto& c : cases) {
        double point[3] = {9.0, 9.0, 9.0};
        // The odd start value shows that the flag is written on the failing paths too.
        int flag = 7;
        EXPECT_EQ(A_Schnt_Punkt(origin, xAxis, c.b, c.c, point, &flag), c.result) << c.b[1] << " " << c.b[2];
        EXPECT_EQ(flag, c.flag);
        if (c.result == 1) expectPoint(point, 2.0, 0.0, 0.0);
    }
}

TEST_F(GmtTest, DistanceFromLineIsZeroOnTheLineAndAtItsStart) {
    GMT_Anfang();
    const double a[3] = {0.1, 0.1, 0.0};
    const double b[3] = {0.7, 0.7, 0.0};
    const double onLine[3] = {0.3, 0.3, 0.0};
    const double beside[3] = {0.0, 1.0, 0.0};
    EXPECT_EQ(A_Abst_Ger(a, b, a), 0.0);
    const double onLineDistance = A_Abst_Ger(a, b, onLine);
    EXPECT_FALSE(std::isnan(onLineDistance));
    // The bound is wider than elsewhere because the square root magnifies rounding: an error near
    // 1e-16 in the squared sine becomes one near 1e-8 in the distance.
    EXPECT_NEAR(onLineDistance, 0.0, 1e-6);
    // The line is y = x, and (0,1) lies 1/sqrt(2) away from it.
    EXPECT_NEAR(A_Abst_Ger(a, b, beside), std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(A_Abst_Ger(a, a, beside), std::hypot(0.1, 0.9), 1e-9);  // no line: distance to A
    EXPECT_EQ(A_Punkt_Abschnitt(onLine, a, b), 1);
    // This point is on the line but about 1.13 from A, while B is only about 0.85 away, so only
    // the segment test refuses it.
    const double beyond[3] = {0.9, 0.9, 0.0};
    EXPECT_EQ(A_Punkt_Gerade(beyond, a, b), 1);
    EXPECT_EQ(A_Punkt_Abschnitt(beyond, a, b), 0);
}

TEST_F(GmtTest, BulgesAndArcs) {
    GMT_Anfang();
    EXPECT_NEAR(K_Angel_Blg(1.0), kPi, 1e-12);
    const double centre[3] = {0.0, 0.0, 0.0};
    const double east[3] = {1.0, 0.0, 0.0};
    const double north[3] = {0.0, 1.0, 0.0};
    const double west[3] = {-1.0, 0.0, 0.0};
    const double south[3] = {0.0, -1.0, 0.0};
    // East to west is a half circle either way, so the middle point alone decides the sign of the
    // bulge.
    EXPECT_NEAR(K_Blg_Punkt4(centre, east, north, west), 1.0, 1e-9);
    EXPECT_NEAR(K_Blg_Punkt4(centre, east, south, west), -1.0, 1e-9);
    double middle[3];
    expectPoint(K_Arc_Mitte(centre, east, west, 1, middle), 0.0, 1.0, 0.0);
    EXPECT_EQ(K_Point_Bgn(centre, 3.0 * kPi / 2.0, kPi / 2.0, east), 1);   // range across 0
    EXPECT_EQ(K_Point_Bgn(centre, 3.0 * kPi / 2.0, kPi / 2.0, west), 0);
}

TEST_F(GmtTest, SegmentAgainstCircle) {
    GMT_Anfang();
    const double centre[3] = {0.0, 0.0, 0.0};
    const double outside[3] = {-2.0, 0.0, 0.0};
    const double inside[3] = {0.5, 0.0, 0.0};
    double out1[3], out2[3];
    ASSERT_EQ(K_Linie_Kr(1.0, centre, outside, inside, out1, out2), 1);
    expectPoint(out1, -1.0, 0.0, 0.0);
    // The second crossing would be at t = 1.2, past the inner end, so its output keeps the null
    // vector although the call returns 1.
    expectPoint(out2, 0.0, 0.0, 0.0);
    const double far1[3] = {-2.0, 5.0, 0.0};
    const double far2[3] = {2.0, 5.0, 0.0};
    // The line passes at distance 5 from a circle of radius 1; the discriminant is 0.25 - 1.75 and
    // so negative.
    EXPECT_EQ(K_Linie_Kr(1.0, centre, far1, far2, out1, out2), 0);
    EXPECT_EQ(K_Linie_Kr(1.0, centre, inside, inside, out1, out2), 0);  // no length
}

}  // namespace
