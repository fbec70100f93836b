// Point wrappers on AcGePoint3d: polar point, distance and angle.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "ZubRxPoint.h"

TEST(ZubRxPoint, PolarDistanceAndAngle) {
    const double pi = std::numbers::pi;
    AcGePoint3d out;
    RxPolar(AcGePoint3d(1, 1, 4), pi / 2, 2.0, out);
    EXPECT_NEAR(out.x, 1.0, 1e-12);
    EXPECT_NEAR(out.y, 3.0, 1e-12);
    EXPECT_EQ(out.z, 4.0);  // z is kept
    EXPECT_EQ(RxDistance(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 3, 6)), 7.0);

    struct Case {
        AcGePoint3d q;
        double angle;
    } const cases[] = {
        {{0, 1, 0}, pi / 2}, {{-1, 0, 0}, pi}, {{0, -1, 0}, 3 * pi / 2},
        {{1, -1e-7, 0}, 0.0},  // just below the X axis: within 1e-5 of 2pi
        {{0, 0, 5}, 0.0},
    };
    for (const Case& c : cases) EXPECT_NEAR(RxAngle(AcGePoint3d(0, 0, 0), c.q), c.angle, 1e-12) << c.angle;
}
