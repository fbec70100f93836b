/*
 * Exercises the 3D transformation matrices, and the 2D ones more briefly: inversion, rotation,
 * mirroring, coordinate systems, classification and multiplication order. Matrices act on column
 * points from the left, so in a product the rightmost factor is applied first. Most checks move a
 * known point and compare its coordinates; the inverse is checked by round trips over a list of
 * differently built matrices. Singular input must be reported without overwriting the caller's
 * matrix.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "AcGeLine2d.h"
#include "AcGeLine3d.h"
#include "AcGeMatrix2d.h"
#include "AcGeMatrix3d.h"
#include "AcGePlane.h"
#include "AcGeScale3d.h"

namespace {

constexpr double kPi = std::numbers::pi;

// Compares each coordinate by itself with an absolute tolerance, so a failure names the axis that
// is off.
void expectPointNear(const AcGePoint3d& actual, const AcGePoint3d& expected, double tol = 1e-9) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

struct MatrixCase {
    const char* desc;
    AcGeMatrix3d m;
};

// Regular matrices of different make, from rigid motions to strong scaling and mirrors, with
// translations up to 2e6. They are built in a function, at the time of the call.
std::vector<MatrixCase> invertibleMatrices() {
    return {
        {"identity", AcGeMatrix3d::kIdentity},
        {"translation far away", AcGeMatrix3d::translation({1e6, -2e6, 350.0})},
        {"rotation about a tilted axis through a point", AcGeMatrix3d::rotation(0.7, {1, 2, 3}, {5, -1, 2})},
        {"uniform scaling about a point", AcGeMatrix3d::scaling(0.001, {100, 200, 0})},
        {"non-uniform scaling", AcGeMatrix3d::scaling(AcGeScale3d(2, 3, 0.5))},
        {"mirror in a plane", AcGeMatrix3d::mirroring(AcGePlane({1, 1, 1}, {1, -1, 0.5}))},
        {"half turn about a line", AcGeMatrix3d::mirroring(AcGeLine3d(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 1, 0)))},
        {"entity coordinate system of a tilted normal", AcGeMatrix3d::planeToWorld({0.3, -0.2, 0.9})},
        {"composed: scale, offset, rotate, move",
         AcGeMatrix3d::translation({10, 20, 0}) * AcGeMatrix3d::rotation(kPi / 6, AcGeVector3d::kZAxis) *
             AcGeMatrix3d::translation({-1, -2, 0}) * AcGeMatrix3d::scaling(50)},
    };
}

TEST(AcGeMatrix3d_Inverse, RoundTripGivesIdentity) {
    for (const auto& c : invertibleMatrices()) {
        SCOPED_TRACE(c.desc);
        const AcGeMatrix3d inv = c.m.inverse();
        EXPECT_FALSE(c.m.isSingular());
        // The two tolerances differ because the translations reach 2e6: rounding in those entries
        // is far larger than in the direction entries, which stay under the tighter 1e-9.
        AcGeTol tol;
        tol.setEqualVector(1e-9);
        tol.setEqualPoint(1e-6);
        EXPECT_TRUE((c.m * inv).isEqualTo(AcGeMatrix3d::kIdentity, tol));
        // Both orders are checked, since an error in the translation part can show on one side
        // more than on the other.
        EXPECT_TRUE((inv * c.m).isEqualTo(AcGeMatrix3d::kIdentity, tol));
        const AcGePoint3d p(3.5, -7.25, 12.0);
        expectPointNear(inv * (c.m * p), p, 1e-6);
        // A product is compared because the single determinants vary widely: scaling by 0.001
        // gives 1e-9, and its inverse 1e9.
        EXPECT_NEAR(c.m.det() * inv.det(), 1.0, 1e-9);
    }
}

TEST(AcGeMatrix3d_Inverse, SingularMatrixIsLeftAlone) {
    const AcGeMatrix3d flat = AcGeMatrix3d::scaling(AcGeScale3d(1, 1, 0));
    EXPECT_TRUE(flat.isSingular());
    EXPECT_EQ(flat.det(), 0.0);
    // With no way to report failure, the form without arguments returns the matrix itself when it
    // can't be inverted.
    EXPECT_TRUE(flat.inverse().isEqualTo(flat));
    AcGeMatrix3d out = AcGeMatrix3d::translation({1, 2, 3});
    // The two-argument form returns false and must leave out as it was, here the translation set
    // just before.
    EXPECT_FALSE(flat.inverse(out, 1e-12));
    EXPECT_TRUE(out.isEqualTo(AcGeMatrix3d::translation({1, 2, 3})));
    // A projection onto a plane has no inverse either.
    EXPECT_TRUE(AcGeMatrix3d::projection(AcGePlane::kXYPlane, {1, 1, 1}).isSingular());
}

TEST(AcGeMatrix3d_Inverse, LargeTranslationDoesNotMakeASmallScaleSingular) {
    // pivotScale skips the translation, so the pivots of 1e-4 are measured against the corner
    // entry 1. Measured against 1e7 they would have a ratio of 1e-11 and come close to looking
    // singular.
    const AcGeMatrix3d m = AcGeMatrix3d::translation({1e7, 1e7, 0}) * AcGeMatrix3d::scaling(1e-4);
    EXPECT_FALSE(m.isSingular());
    expectPointNear(m.inverse() * (m * AcGePoint3d(1, 2, 3)), {1, 2, 3}, 1e-6);
}

// A rotation by angle about an axis through center, and where it must take p.
struct RotationCase {
    const char* desc;
    double angle;
    AcGeVector3d axis;
    AcGePoint3d center, p, expected;
};

// Angles are counterclockwise seen against the axis direction, and axes need not be unit length.
// In the first row the offset (1, 0) from the centre turns into (0, 1), so (2, 1, 5) goes to (1,
// 2, 5). A zero axis gives no direction to turn about and leaves the point in place.
const RotationCase kRotationCases[] = {
    {"quarter turn about z through (1,1)", kPi / 2, {0, 0, 1}, {1, 1, 0}, {2, 1, 5}, {1, 2, 5}},
    {"half turn about z through (1,1)", kPi, {0, 0, 1}, {1, 1, 0}, {2, 1, 0}, {0, 1, 0}},
    {"clockwise about -z is counterclockwise about z", kPi / 2, {0, 0, -1}, {1, 1, 0}, {2, 1, 0}, {1, 0, 0}},
    {"the centre stays", 1.234, {1, 2, 3}, {4, 5, 6}, {4, 5, 6}, {4, 5, 6}},
    {"about x through (0,1,1)", kPi / 2, {1, 0, 0}, {0, 1, 1}, {7, 2, 1}, {7, 1, 2}},
    {"full turn", 2 * kPi, {0, 1, 0}, {3, 0, 0}, {5, 5, 5}, {5, 5, 5}},
    {"zero axis: nothing moves", 1.0, {0, 0, 0}, {1, 1, 1}, {5, 0, 0}, {5, 0, 0}},
};

TEST(AcGeMatrix3d_Rotation, AboutAnAxisThroughAPoint) {
    for (const auto& c : kRotationCases) {
        SCOPED_TRACE(c.desc);
        expectPointNear(AcGeMatrix3d::rotation(c.angle, c.axis, c.center) * c.p, c.expected, 1e-12);
        // rotateBy works on a copy, as the table is constant; it must agree with the matrix built
        // from the same arguments.
        AcGePoint3d q = c.p;
        expectPointNear(q.rotateBy(c.angle, c.axis, c.center), c.expected, 1e-12);
    }
}

// A plane normal of any length and the x direction expected for it; xAxis is made unit length
// before it is compared.
struct EcsCase {
    const char* desc;
    AcGeVector3d normal;
    AcGeVector3d xAxis;  // expected arbitrary-axis x direction
};

// The limit 1/64 = 0.015625 applies to the x and y parts of the unit normal. With both below it, x
// is world y cross N, otherwise world z cross N. 0.015 stays inside, while 0.016 is still about
// 0.015998 after normalizing and falls outside.
const EcsCase kEcsCases[] = {
    {"world z", {0, 0, 1}, {1, 0, 0}},
    {"world z, not unit length", {0, 0, 7}, {1, 0, 0}},
    {"minus z: Wy x N", {0, 0, -1}, {-1, 0, 0}},
    {"close to z, inside 1/64: Wy x N", {0.015, 0.015, 1}, AcGeVector3d(0, 1, 0).crossProduct({0.015, 0.015, 1})},
    {"close to z, outside 1/64 in x: Wz x N", {0.016, 0, 1}, AcGeVector3d(0, 0, 1).crossProduct({0.016, 0, 1})},
    {"world x: Wz x N", {1, 0, 0}, {0, 1, 0}},
    {"world y: Wz x N", {0, 1, 0}, {-1, 0, 0}},
    {"general", {1, 2, 3}, AcGeVector3d(0, 0, 1).crossProduct({1, 2, 3})},
};

TEST(AcGeMatrix3d_Ecs, ArbitraryAxisRule) {
    for (const auto& c : kEcsCases) {
        SCOPED_TRACE(c.desc);
        const AcGeMatrix3d m = AcGeMatrix3d::planeToWorld(c.normal);
        AcGePoint3d origin;
        AcGeVector3d x, y, z;
        m.getCoordSystem(origin, x, y, z);
        EXPECT_TRUE(origin.isEqualTo(AcGePoint3d::kOrigin));
        EXPECT_TRUE(z.isEqualTo(c.normal.normal()));
        EXPECT_TRUE(x.isEqualTo(c.xAxis.normal()));
        // Together with the determinant of 1 below, this fixes y as z cross x, so the system can't
        // come out mirrored.
        EXPECT_TRUE(y.isEqualTo(z.crossProduct(x)));
        EXPECT_TRUE(m.isUniScaledOrtho());
        EXPECT_NEAR(m.det(), 1.0, 1e-12);  // right-handed
        // The two directions of the conversion must cancel, including for normals that are not
        // unit length.
        EXPECT_TRUE((AcGeMatrix3d::worldToPlane(c.normal) * m).isEqualTo(AcGeMatrix3d::kIdentity));
    }
    EXPECT_TRUE(AcGeMatrix3d::planeToWorld(AcGeVector3d::kZAxis).isEqualTo(AcGeMatrix3d::kIdentity));
}

TEST(AcGeMatrix3d_AlignCoordSys, MapsCoordinatesOfOneSystemToTheOther) {
    const AcGePoint3d fromOrigin(1, 1, 0), toOrigin(10, 0, 5);
    const AcGeVector3d fx(0, 1, 0), fy(-1, 0, 0), fz(0, 0, 1);
    const AcGeVector3d tx(1, 0, 0), ty(0, 0, 1), tz(0, -1, 0);
    const AcGeMatrix3d m = AcGeMatrix3d::alignCoordSys(fromOrigin, fx, fy, fz, toOrigin, tx, ty, tz);
    // (2, 3, 4) in the first system is fromOrigin + 2 fx + 3 fy + 4 fz.
    const AcGePoint3d p = fromOrigin + fx * 2 + fy * 3 + fz * 4;
    // With these axes p is (-2, 3, 4), and it must land on (12, -4, 8): the same coordinates 2, 3,
    // 4 read in the second system.
    expectPointNear(m * p, toOrigin + tx * 2 + ty * 3 + tz * 4, 1e-12);
}

TEST(AcGeMatrix3d_Mirroring, PlanePointAndLine) {
    const AcGeMatrix3d inYz = AcGeMatrix3d::mirroring(AcGePlane({2, 0, 0}, AcGeVector3d::kXAxis));
    // The plane is x = 2, so x = 5 goes to 2 * 2 - 5 = -1 and the rest stays.
    expectPointNear(inYz * AcGePoint3d(5, 1, 1), {-1, 1, 1}, 1e-12);
    // A mirror in a plane keeps volumes but reverses handedness, hence -1.
    EXPECT_NEAR(inYz.det(), -1.0, 1e-12);
    expectPointNear(AcGeMatrix3d::mirroring(AcGePoint3d(1, 1, 1)) * AcGePoint3d(0, 0, 0), {2, 2, 2}, 1e-12);
    // About the y axis: x and z change sign, y stays.
    expectPointNear(AcGeMatrix3d::mirroring(AcGeLine3d::kYAxis) * AcGePoint3d(1, 2, 3), {-1, 2, -3}, 1e-12);
}

TEST(AcGeMatrix3d_Properties, ScaleTranslationAndOrthogonality) {
    const AcGeMatrix3d m = AcGeMatrix3d::translation({4, 5, 6}) * AcGeMatrix3d::rotation(0.3, {1, 1, 0}) *
                           AcGeMatrix3d::scaling(2.5);
    EXPECT_TRUE(m.isUniScaledOrtho());
    EXPECT_NEAR(m.scale(), 2.5, 1e-12);
    EXPECT_TRUE(m.translation().isEqualTo({4, 5, 6}));
    // The columns are still perpendicular but differ in length, which separates isScaledOrtho from
    // isUniScaledOrtho.
    const AcGeMatrix3d stretched = AcGeMatrix3d::scaling(AcGeScale3d(1, 2, 1));
    EXPECT_FALSE(stretched.isUniScaledOrtho());
    EXPECT_TRUE(stretched.isScaledOrtho());
    AcGeMatrix3d shear;
    // Leans the second column towards the first, so the two are no longer perpendicular.
    shear.entry[0][1] = 0.5;
    EXPECT_FALSE(shear.isScaledOrtho());
    // Both ways of access take the row first and the column second, like entry; the translation
    // sits in column 3.
    EXPECT_EQ(m(0, 3), m.entry[0][3]);
    EXPECT_EQ(m[1][2], m.entry[1][2]);
    EXPECT_TRUE(m.transpose().transpose().isEqualTo(m));
}

TEST(AcGeMatrix3d_Multiply, PreAndPostMultiplicationOrder) {
    const AcGeMatrix3d move = AcGeMatrix3d::translation({10, 0, 0});
    const AcGeMatrix3d turn = AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis);
    AcGeMatrix3d a = move;
    a.postMultBy(turn);  // turn first, then move
    // The point goes to (0, 1, 0) by the turn and then to (10, 1, 0) by the move.
    expectPointNear(a * AcGePoint3d(1, 0, 0), {10, 1, 0}, 1e-12);
    AcGeMatrix3d b = move;
    b.preMultBy(turn);  // move first, then turn
    // The point goes to (11, 0, 0) first, and the turn then swings the whole distance round to (0,
    // 11, 0).
    expectPointNear(b * AcGePoint3d(1, 0, 0), {0, 11, 0}, 1e-12);
    // Vectors ignore the translation.
    EXPECT_TRUE((a * AcGeVector3d(1, 0, 0)).isEqualTo({0, 1, 0}));
}

TEST(AcGeMatrix2d_Transformations, RotationMirrorAndInverse) {
    const AcGeMatrix2d r = AcGeMatrix2d::rotation(kPi / 2, {1, 1});
    // The offset (1, 0) from the centre (1, 1) turns into (0, 1), giving (1, 2).
    const AcGePoint2d p = r * AcGePoint2d(2, 1);
    EXPECT_NEAR(p.x, 1.0, 1e-12);
    EXPECT_NEAR(p.y, 2.0, 1e-12);
    const AcGeMatrix2d m = AcGeMatrix2d::mirroring(AcGeLine2d(AcGePoint2d(0, 0), AcGeVector2d(0, 1)));
    const AcGePoint2d q = m * AcGePoint2d(3, 4);
    EXPECT_NEAR(q.x, -3.0, 1e-12);
    EXPECT_NEAR(q.y, 4.0, 1e-12);
    EXPECT_NEAR(m.det(), -1.0, 1e-12);
    // Applied from right to left: scaling by 3, the turn about (1, 1), then the move. The inverse
    // has to undo the three together.
    const AcGeMatrix2d t = AcGeMatrix2d::translation({5, 6}) * r * AcGeMatrix2d::scaling(3);
    EXPECT_TRUE((t * t.inverse()).isEqualTo(AcGeMatrix2d::kIdentity));
    EXPECT_TRUE(AcGeMatrix2d::scaling(0).isSingular());
}

}  // namespace
