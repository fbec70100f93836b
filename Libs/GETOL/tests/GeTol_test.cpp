// Tolerance comparisons: numbers are equal up to and including the tolerance, points and vectors
// only strictly within it; midpoints of curves come from the middle of their parameter range.
#include <gtest/gtest.h>

#include <cmath>

#include "AcGeCircArc2d.h"
#include "AcGeCircArc3d.h"
#include "AcGeContext.h"
#include "AcGeLineSeg3d.h"
#include "GeTol.h"

namespace {

TEST(GeTol, NumbersAreEqualUpToAndIncludingTheTolerance) {
    EXPECT_TRUE(isEqual(1.0, 1.5, 0.5));    // exactly the tolerance apart
    EXPECT_FALSE(isEqual(1.0, 1.625, 0.5));
    EXPECT_TRUE(isEqual(2.0, 2.0, 0.0));    // identical numbers with no tolerance
    EXPECT_FALSE(isEqual(2.0, 2.0 + 1e-12, 0.0));
    EXPECT_TRUE(isEqual(1.0, 1.0 + 1e-9, numberTolerance()));
    EXPECT_FALSE(isEqual(1.0, 1.0 + 1e-7, numberTolerance()));
}

TEST(GeTol, PointsAndVectorsAreEqualOnlyStrictlyWithinTheTolerance) {
    struct Case {
        const char* desc;
        double distance, tolerance;
        bool equal;
    };
    const Case cases[] = {
        {"closer than the tolerance", 0.25, 0.5, true},
        {"exactly the tolerance apart", 0.5, 0.5, false},
        {"farther", 0.75, 0.5, false},
        {"identical, tolerance 0", 0.0, 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        EXPECT_EQ(isEqual(AcGePoint3d(1, 2, 3), AcGePoint3d(1, 2, 3 + c.distance), c.tolerance), c.equal);
        EXPECT_EQ(isEqual(AcGePoint2d(1, 2), AcGePoint2d(1 + c.distance, 2), c.tolerance), c.equal);
        EXPECT_EQ(isEqual(AcGeVector3d(0, 1, 0), AcGeVector3d(0, 1 + c.distance, 0), c.tolerance), c.equal);
        EXPECT_EQ(isEqual(AcGeVector2d(1, 0), AcGeVector2d(1, c.distance), c.tolerance), c.equal);
    }
    EXPECT_EQ(pointTolerance(), AcGeContext::gTol.equalPoint());
}

TEST(GeTol, MidpointsOfPointsAndCurves) {
    EXPECT_EQ(midPoint(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 4, -6)), AcGePoint3d(1, 2, -3));
    AcGePoint2d mid2d;
    midPoint(AcGePoint2d(-1, 1), AcGePoint2d(3, 5), mid2d);
    EXPECT_EQ(mid2d, AcGePoint2d(1, 3));

    // A closed circle starts and ends at its reference direction: the middle is opposite.
    const AcGeCircArc3d circle(AcGePoint3d(1, 2, 0), AcGeVector3d::kZAxis, 2.0);
    AcGePoint3d mid;
    midPoint(circle, mid);
    EXPECT_NEAR(mid.x, -1.0, 1e-12);
    EXPECT_NEAR(mid.y, 2.0, 1e-12);
    EXPECT_NE(mid, AcGePoint3d(1, 2, 0));

    const AcGeCircArc2d quarter(AcGePoint2d(0, 0), 1.0, 0.0, M_PI / 2);
    const AcGePoint2d arcMid = midPoint(quarter);
    EXPECT_NEAR(arcMid.x, std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(arcMid.y, std::sqrt(0.5), 1e-12);
    EXPECT_EQ(midPoint(AcGeLineSeg3d(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 2))), AcGePoint3d(2, 0, 1));
}

}  // namespace
