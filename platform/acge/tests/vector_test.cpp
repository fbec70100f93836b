/*
 * Checks vector angles, normalisation, direction predicates, perpendicular vectors and rotation,
 * and the tolerance behind point equality. Tables drive the angle and direction tests; the rest
 * work on a few values in place. Many results depend on a tolerance, either passed in or taken
 * from the global one, and the normalisation tests rely on the global one being at its default.
 * The last test changes that shared value, so it has to restore it before it ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "AcGePoint3d.h"
#include "AcGeVector2d.h"
#include "AcGeVector3d.h"

namespace {

constexpr double kPi = std::numbers::pi;

struct AngleCase {
    const char* desc;
    AcGeVector3d a, b;
    double angle;  // a.angleTo(b), [0, pi]
};

// Small angles are where a cosine fails: cos(1e-9) is about 1 - 5e-19, which rounds to 1 in a
// double, so acos would give 0. The obtuse row has dot product -1 and lengths 1 and sqrt(2), hence
// 3 * kPi / 4.
const AngleCase kAngleCases[] = {
    {"same direction", {1, 0, 0}, {2, 0, 0}, 0.0},
    {"right angle", {1, 0, 0}, {0, 3, 0}, kPi / 2},
    {"opposite", {1, 0, 0}, {-1, 0, 0}, kPi},
    {"opposite, nearly", {1, 0, 0}, {-1, 1e-9, 0}, kPi - 1e-9},
    {"nearly the same (acos would lose it)", {1, 0, 0}, {1, 1e-9, 0}, 1e-9},
    {"obtuse out of plane", {0, 0, 1}, {0, 1, -1}, 3 * kPi / 4},
    {"zero vector", {0, 0, 0}, {1, 0, 0}, 0.0},
};

TEST(AcGeVector3d_AngleTo, IsInZeroToPiWhateverTheOrder) {
    for (const auto& c : kAngleCases) {
        SCOPED_TRACE(c.desc);
        // Doubles near pi are about 4.4e-16 apart, so this bound allows only about two steps of
        // rounding there.
        EXPECT_NEAR(c.a.angleTo(c.b), c.angle, 1e-15);
        EXPECT_NEAR(c.b.angleTo(c.a), c.angle, 1e-15);
    }
}

// The side of ref on which a x b falls decides the sense. For x and -y the product is -z: against
// ref +z the angle is 2 * kPi - kPi / 2 = 3 * kPi / 2, against ref -z it is kPi / 2.
struct RefAngleCase {
    const char* desc;
    AcGeVector3d a, b, ref;
    double angle;  // a.angleTo(b, ref), [0, 2pi)
};

// In the hair row 2 * kPi - 1e-17 would round to 2 * kPi, which is outside the half-open range, so
// 0 is expected.
const RefAngleCase kRefAngleCases[] = {
    {"quarter turn counterclockwise about z", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, kPi / 2},
    {"quarter turn clockwise about z", {1, 0, 0}, {0, -1, 0}, {0, 0, 1}, 3 * kPi / 2},
    {"the same, seen from below", {1, 0, 0}, {0, -1, 0}, {0, 0, -1}, kPi / 2},
    {"half turn", {1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, kPi},
    {"no turn", {1, 0, 0}, {5, 0, 0}, {0, 0, 1}, 0.0},
    {"a hair clockwise stays below 2pi", {1, 0, 0}, {1, -1e-17, 0}, {0, 0, 1}, 0.0},
    {"a small turn clockwise", {1, 0, 0}, {1, -1e-6, 0}, {0, 0, 1}, 2 * kPi - 1e-6},
    {"reference not perpendicular to the plane", {1, 0, 0}, {0, 1, 0}, {0, 1, 1}, kPi / 2},
};

TEST(AcGeVector3d_AngleTo, WithReferenceIsInZeroToTwoPi) {
    for (const auto& c : kRefAngleCases) {
        SCOPED_TRACE(c.desc);
        const double a = c.a.angleTo(c.b, c.ref);
        EXPECT_NEAR(a, c.angle, 1e-12);
        EXPECT_GE(a, 0.0);
        // Strict, because a full turn has to come back as 0.
        EXPECT_LT(a, 2 * kPi);
    }
}

TEST(AcGeVector2d_Angle, AngleFromXAxisAndBetweenVectors) {
    // The angle from the x axis runs over the full turn, where atan2 would give -kPi / 2.
    EXPECT_DOUBLE_EQ(AcGeVector2d(0, -1).angle(), 3 * kPi / 2);
    EXPECT_DOUBLE_EQ(AcGeVector2d(-1, 0).angle(), kPi);
    EXPECT_EQ(AcGeVector2d(0, 0).angle(), 0.0);
    EXPECT_DOUBLE_EQ(AcGeVector2d(1, 0).angleTo(AcGeVector2d(0, -1)), kPi / 2);  // unsigned
}

TEST(AcGeVector3d_Normalize, ZeroVectorStaysAndReportsK0This) {
    // The lengths are 0, 1e-13 and about 7.1e-13, below the default equalVector of 1e-12, so each
    // counts as zero.
    const AcGeVector3d cases[] = {{0, 0, 0}, {1e-13, 0, 0}, {0, -5e-13, 5e-13}};
    for (const auto& v : cases) {
        AcGeVector3d w = v;
        // Starts as the opposite of the expected answer, so the check proves that normalize wrote
        // it.
        AcGe::ErrorCondition flag = AcGe::kOk;
        w.normalize(AcGeContext::gTol, flag);
        EXPECT_EQ(flag, AcGe::k0This);
        // Compared exactly: a refused vector keeps its components bit for bit.
        EXPECT_EQ(w.x, v.x);
        EXPECT_EQ(w.y, v.y);
        EXPECT_EQ(w.z, v.z);
        EXPECT_TRUE(v.normal().isEqualTo(v));
        EXPECT_TRUE(v.isZeroLength());
    }
    AcGeVector3d v(0, 3, 4);
    AcGe::ErrorCondition flag = AcGe::k0This;
    v.normalize(AcGeContext::gTol, flag);
    EXPECT_EQ(flag, AcGe::kOk);
    EXPECT_DOUBLE_EQ(v.y, 0.6);
    EXPECT_DOUBLE_EQ(v.z, 0.8);
    EXPECT_TRUE(v.isUnitLength());
}

TEST(AcGeVector2d_Normalize, ZeroVectorStaysAndReportsK0This) {
    AcGeVector2d v(0, 0);
    AcGe::ErrorCondition flag = AcGe::kOk;
    v.normalize(AcGeContext::gTol, flag);
    EXPECT_EQ(flag, AcGe::k0This);
    EXPECT_EQ(v.x, 0.0);
    EXPECT_EQ(v.y, 0.0);
}

TEST(AcGeVector3d_Normalize, FollowsTheToleranceGiven) {
    AcGeTol coarse;
    coarse.setEqualVector(1e-3);
    // Length 1e-4 is zero under 1e-3 but not under 1e-12. The refused first call leaves v as it
    // was, so the second can normalise the same vector.
    AcGeVector3d v(1e-4, 0, 0);
    AcGe::ErrorCondition flag = AcGe::kOk;
    v.normalize(coarse, flag);
    EXPECT_EQ(flag, AcGe::k0This);
    v.normalize(AcGeContext::gTol, flag);
    EXPECT_EQ(flag, AcGe::kOk);
    EXPECT_DOUBLE_EQ(v.x, 1.0);
}

struct DirectionCase {
    const char* desc;
    AcGeVector3d a, b;
    double tol;  // equalVector
    bool parallel, codirectional, perpendicular;
};

// The tolerance acts like a limit on the sine or cosine between the vectors, whatever their
// lengths: sin(0.05) is about 0.04998 and passes under 0.1, while 1e-6 passes under 1e-5 but not
// under 1e-12.
const DirectionCase kDirectionCases[] = {
    {"same direction, other length", {1, 1, 0}, {3, 3, 0}, 1e-12, true, true, false},
    {"opposite", {1, 1, 0}, {-2, -2, 0}, 1e-12, true, false, false},
    {"perpendicular", {1, 1, 0}, {-1, 1, 5e-13}, 1e-12, false, false, true},
    {"off by 1e-6 rad under the default", {1, 0, 0}, {1, 1e-6, 0}, 1e-12, false, false, false},
    {"off by 1e-6 rad under 1e-5", {1, 0, 0}, {1, 1e-6, 0}, 1e-5, true, true, false},
    {"off by 0.05 rad under 0.1", {1, 0, 0}, {std::cos(0.05), std::sin(0.05), 0}, 0.1, true, true, false},
    {"nearly perpendicular under 0.1", {1, 0, 0}, {0.05, 1, 0}, 0.1, false, false, true},
    {"zero vector: none of them", {0, 0, 0}, {1, 0, 0}, 1e-12, false, false, false},
};

TEST(AcGeVector3d_Directions, ParallelCodirectionalPerpendicular) {
    for (const auto& c : kDirectionCases) {
        SCOPED_TRACE(c.desc);
        AcGeTol tol;
        tol.setEqualVector(c.tol);
        EXPECT_EQ(c.a.isParallelTo(c.b, tol), c.parallel);
        EXPECT_EQ(c.b.isParallelTo(c.a, tol), c.parallel);
        EXPECT_EQ(c.a.isCodirectionalTo(c.b, tol), c.codirectional);
        EXPECT_EQ(c.a.isPerpendicularTo(c.b, tol), c.perpendicular);
    }
}

TEST(AcGeVector3d_PerpVector, FollowsTheArbitraryAxisRuleAndKeepsLength) {
    // The rule crosses world y with the vector when its unit x and y are both below 1/64
    // (0.015625), else world z. So 0.01 and 0.02 fall on either side of the switch.
    const AcGeVector3d cases[] = {{0, 0, 1}, {0, 0, -2}, {0.01, 0.01, 1}, {0.02, 0, 1}, {1, 2, 3}, {5, 0, 0}};
    for (const auto& v : cases) {
        const AcGeVector3d p = v.perpVector();
        EXPECT_NEAR(p.dotProduct(v), 0.0, 1e-12);
        EXPECT_NEAR(p.length(), v.length(), 1e-12);
    }
    EXPECT_TRUE(AcGeVector3d(0, 0, 1).perpVector().isEqualTo(AcGeVector3d::kXAxis));
    EXPECT_TRUE(AcGeVector3d(0, 0, -1).perpVector().isEqualTo(-AcGeVector3d::kXAxis));
    EXPECT_TRUE(AcGeVector3d(1, 0, 0).perpVector().isEqualTo(AcGeVector3d::kYAxis));
    EXPECT_TRUE(AcGeVector3d::kIdentity.perpVector().isZeroLength());
}

TEST(AcGeVector3d_RotateBy, TurnsCounterclockwiseAboutTheAxis) {
    // One vector is carried through the turns, x to y to z, so each step depends on the one
    // before.
    AcGeVector3d v = AcGeVector3d::kXAxis;
    v.rotateBy(kPi / 2, AcGeVector3d::kZAxis);
    EXPECT_TRUE(v.isEqualTo(AcGeVector3d::kYAxis));
    v.rotateBy(2 * kPi / 3, AcGeVector3d(1, 1, 1));  // a third of a turn about the diagonal: y -> z
    EXPECT_TRUE(v.isEqualTo(AcGeVector3d::kZAxis));
    // A zero axis defines no rotation, so the vector has to stay as it was.
    v.rotateBy(1.0, AcGeVector3d::kIdentity);
    EXPECT_TRUE(v.isEqualTo(AcGeVector3d::kZAxis));
}

TEST(AcGePoint3d_Equality, UsesEqualPointOfTheGlobalTolerance) {
    const AcGePoint3d p(1, 2, 3);
    // 0.9e-10 and 1.1e-10 bracket the default equalPoint of 1e-10.
    EXPECT_TRUE(p == AcGePoint3d(1 + 0.9e-10, 2, 3));
    EXPECT_FALSE(p == AcGePoint3d(1 + 1.1e-10, 2, 3));
    EXPECT_TRUE(p != AcGePoint3d(1, 2, 3.001));
    AcGeTol loose;
    loose.setEqualPoint(0.01);
    EXPECT_TRUE(p.isEqualTo(AcGePoint3d(1, 2, 3.005), loose));
    EXPECT_EQ(AcGeTol().equalPoint(), 1e-10);
    EXPECT_EQ(AcGeTol().equalVector(), 1e-12);
}

// gTol is process-wide state: a change shows in == everywhere until it is put back.
TEST(AcGeContext_GlobalTolerance, ChangesPointEquality) {
    const AcGeTol saved = AcGeContext::gTol;
    AcGeContext::gTol.setEqualPoint(1e-3);
    // Stored rather than checked here, so the global tolerance is back in place before an
    // expectation runs. 5e-4 is equal under 1e-3 only.
    const bool equal = AcGePoint3d(0, 0, 0) == AcGePoint3d(5e-4, 0, 0);
    AcGeContext::gTol = saved;
    EXPECT_TRUE(equal);
    EXPECT_FALSE(AcGePoint3d(0, 0, 0) == AcGePoint3d(5e-4, 0, 0));
}

}  // namespace
