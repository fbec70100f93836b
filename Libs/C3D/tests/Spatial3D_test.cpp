// Plane, segment, triangle and quadrilateral tests in 3D on ADS points.
#include "Spatial3D.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "AcDbBlockTable.h"
#include "AcDbCircle.h"
#include "AcDbDatabase.h"
#include "C3DTestRecords.h"
#include "ZubDrawingFixture.h"

namespace {

// The recorded reports outlive a single test, so they are cleared before each one; otherwise the
// counts checked below would include earlier tests' reports.
class Spatial3DTest : public ::testing::Test {
protected:
    void SetUp() override { c3dtest::reset(); }
};

// The 1e-9 here is much finer than the tolerances under test, so a result that is merely within
// those tolerances does not pass unnoticed.
void expectPoint(const ads_point p, double x, double y, double z) {
    EXPECT_NEAR(p[0], x, 1e-9);
    EXPECT_NEAR(p[1], y, 1e-9);
    EXPECT_NEAR(p[2], z, 1e-9);
}

void expectPoint(const AcGePoint3d& p, double x, double y, double z) {
    const ads_point q = {p.x, p.y, p.z};
    expectPoint(q, x, y, z);
}

// The unit square in z = 0.
const ads_point kS0 = {0, 0, 0}, kS1 = {1, 0, 0}, kS2 = {1, 1, 0}, kS3 = {0, 1, 0};

}  // namespace

TEST_F(Spatial3DTest, PlanesThroughPointsAndFaces) {
    // Values of 9 cannot come out of these planes, so a coefficient that was never written would
    // show.
    double a = 9, b = 9, c = 9, d = 9;
    ASSERT_EQ(EbeneAus3Punkten(kS0, kS1, kS3, &a, &b, &c, &d), 1);
    // Exact comparison works because the input is whole numbers; d comes out as negative zero,
    // which compares equal to 0.
    EXPECT_EQ((std::array<double, 4>{a, b, c, d}), (std::array<double, 4>{0, 0, 1, 0}));
    // Differs from kS1 by 1e-6 in y, below the 1e-5 under which two points coincide.
    const ads_point nearly = {1, 0.000001, 0};
    EXPECT_EQ(EbeneAus3Punkten(kS0, kS1, nearly, &a, &b, &c, &d), 0);
    EXPECT_EQ(EbeneAus3Punkten(kS0, kS0, kS3, &a, &b, &c, &d), 0);
    // Collinear, distinct points: a plane without normal, reported.
    const ads_point far = {2, 0, 0};
    // Four null outputs must be accepted, and the result is 1 although the normal is zero.
    EXPECT_EQ(EbeneAus3Punkten(kS0, kS1, far, nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(c3dtest::reports().size(), 1u);

    // A face whose second corner repeats the first takes its fourth instead.
    c3dtest::reset();
    const ads_point q0 = {0, 0, 2}, q3 = {0, 1, 2}, q2 = {1, 1, 2};
    // With Q3 in place of Q1 the edges are (0,1,0) and (1,1,0), so the normal is (0,0,-1) and d is
    // 2. The normal points down because of the substitution, hence the absolute value of c below.
    EbeneAusViereck(q0, q0, q2, q3, &a, &b, &c, &d);
    EXPECT_NEAR(c * 2 + d, 0.0, 1e-12);
    EXPECT_NEAR(std::fabs(c), 1.0, 1e-12);
    EXPECT_TRUE(c3dtest::reports().empty());
}

TEST_F(Spatial3DTest, LineMeetsPlaneAndFootOfPerpendicular) {
    const ads_point top = {0, 0, 5}, bottom = {0, 0, -5}, side = {3, 0, 5};
    ads_point x = {9, 9, 9};
    ASSERT_EQ(SchnittGeradeEbene(top, bottom, 0, 0, 1, -1, x), 1);
    expectPoint(x, 0, 0, 1);
    EXPECT_EQ(SchnittGeradeEbene(top, side, 0, 0, 1, -1, x), 0);  // parallel
    // The failed call must leave the earlier point in x.
    expectPoint(x, 0, 0, 1);
    // A plane normal that is not a unit vector: the foot still lies on the plane.
    const ads_point p = {1, 2, 7};
    // The way along (0,0,1) is -(14 - 2) / 2 = -6, which takes z from 7 to 1; leaving out the
    // division by the normal's length would miss the plane.
    expectPoint(LotfussAufEbene(p, 0, 0, 2, -2), 1, 2, 1);
    EXPECT_TRUE(c3dtest::reports().empty());
}

TEST_F(Spatial3DTest, PointOnSegment) {
    // The segment along z has no x or y extent, so the parameter has to come from the third
    // component. The last two rows have no direction at all and fall back to comparing P with A.
    struct Case {
        const char* desc;
        ads_point p, a, b;
        int on;
    } const cases[] = {
        {"inside", {1, 1, 1}, {0, 0, 0}, {2, 2, 2}, 1},
        {"beyond the end", {3, 3, 3}, {0, 0, 0}, {2, 2, 2}, 0},
        {"at the start", {0, 0, 0}, {0, 0, 0}, {2, 2, 2}, 1},
        {"off the line", {1, 1.01, 1}, {0, 0, 0}, {2, 2, 2}, 0},
        {"segment along z", {0, 0, 1}, {0, 0, 0}, {0, 0, 2}, 1},
        {"A = B, within 0.001", {1, 1, 1.0005}, {1, 1, 1}, {1, 1, 1}, 1},
        {"A = B, beyond 0.001", {1, 1, 1.002}, {1, 1, 1}, {1, 1, 1}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        EXPECT_EQ(PunktAufStrecke3D(c.p, c.a, c.b), c.on);
    }
}

TEST_F(Spatial3DTest, ObjectCoordinatesByTheArbitraryAxisRule) {
    const ads_point p = {1, 2, 3};
    const ads_point z = {0, 0, 1};
    // For N = z the axes are Wy x N = (1,0,0) and N x Ax = (0,1,0), so the point keeps its
    // coordinates.
    expectPoint(PunktWcsNachOcs(z, p), 1, 2, 3);
    // |Nx| just below 1/64: Ax from Wy x N = (Nz, 0, -Nx), so y stays the OCS y.
    const ads_point below = {0.0156, 0, 0.99988};
    const AcGePoint3d b = PunktWcsNachOcs(below, p);
    // The limit 1/64 is 0.015625, between the 0.0156 used here and the 0.0158 used below. Ax is
    // scaled to unit length, so the expected x is divided by the length of (Nz, 0, -Nx).
    const double len = std::hypot(0.99988, 0.0156);
    EXPECT_NEAR(b.x, (0.99988 * 1 - 0.0156 * 3) / len, 1e-9);
    EXPECT_NEAR(b.y, 2, 1e-6);
    // Just above: Ax from Wz x N = (0, Nx, 0), so the world y becomes the OCS x.
    const ads_point above = {0.0158, 0, 0.99988};
    EXPECT_NEAR(PunktWcsNachOcs(above, p).x, 2, 1e-9);
}

TEST_F(Spatial3DTest, PointInQuadrilateralAndTriangle) {
    // The edge rows reach the early return for border points: from (0.5,0,0) the ends of the first
    // edge lie in opposite directions, so the cross product is 0 and the dot product -0.25.
    struct QuadCase {
        const char* desc;
        ads_point p;
        int in;
    } const quads[] = {
        {"centre", {0.5, 0.5, 0}, 1},
        {"on an edge", {0.5, 0, 0}, 1},
        {"on the closing edge", {0, 0.5, 0}, 1},
        {"outside", {2, 0.5, 0}, 0},
        {"above the centre: seen along the normal", {0.5, 0.5, 4}, 1},
    };
    for (const auto& c : quads) {
        SCOPED_TRACE(c.desc);
        EXPECT_EQ(PunktInViereck3D(c.p, kS0, kS1, kS2, kS3, 0, 0, 1), c.in);
        // Reversing both the corners and the normal mirrors x in the object coordinates, which
        // must not change the answer.
        EXPECT_EQ(PunktInViereck3D(c.p, kS3, kS2, kS1, kS0, 0, 0, -1), c.in);  // the other way round
    }

    // The triangle has unit legs along x and y, so s and t are simply the x and y of the point.
    // That puts the rows on either side of the limits: t = -0.000005 passes and -0.001 fails, the
    // sum 1.0000099 passes and 1.00003 exceeds 1.00002.
    struct TriangleCase {
        const char* desc;
        ads_point p;
        int in;
    } const triangles[] = {
        {"a corner", {1, 0, 0}, 1},
        {"just below the base, within 1e-5", {0.5, -0.000005, 0}, 1},
        {"below the base", {0.5, -0.001, 0}, 0},
        {"on the long side, the sum 1.0000099", {0.5, 0.5000099, 0}, 1},
        {"beyond the long side", {0.5, 0.50003, 0}, 0},
    };
    for (const auto& c : triangles) {
        SCOPED_TRACE(c.desc);
        EXPECT_EQ(PunktInDreieck3D(c.p, kS0, kS1, kS3), c.in);
    }
    EXPECT_TRUE(c3dtest::reports().empty());
    // A vertical triangle is tested in its own coordinate plane; a point off its plane is reported.
    const ads_point v0 = {0, 0, 0}, v1 = {0, 1, 0}, v2 = {0, 0, 1}, inside = {0, 0.2, 0.2}, off = {1, 0.2, 0.2};
    EXPECT_EQ(PunktInDreieck3D(inside, v0, v1, v2), 1);
    // The triangle is solved in yz, where s = t = 0.2 for both points; the x of 1 causes the
    // report but not a 0.
    EXPECT_EQ(PunktInDreieck3D(off, v0, v1, v2), 1);
    EXPECT_EQ(c3dtest::reports().size(), 1u);
    // A degenerate triangle: only its sides.
    const ads_point d1 = {2, 0, 0}, mid = {1.5, 0, 0};
    // The point at 1.5 is beyond the side from 0 to 1 and lies on the one from 0 to 2, so it is
    // the second side that must be tried.
    EXPECT_EQ(PunktInDreieck3D(mid, kS0, kS1, d1), 1);
}

TEST_F(Spatial3DTest, SegmentsAndFacesMeet) {
    // A vertical face at x = 0.5 through the unit square.
    const ads_point b0 = {0.5, 0.25, -1}, b1 = {0.5, 0.75, -1}, b2 = {0.5, 0.75, 1}, b3 = {0.5, 0.25, 1};
    ads_point x1 = {9, 9, 9}, x2 = {9, 9, 9};
    int f1 = 9, f2 = 9;
    // No edge of the square reaches the upright face, because its edges lie at the square's border
    // while the face spans y from 0.25 to 0.75 at x = 0.5. Both points come from the two upright
    // edges of the second face, in edge order: first y = 0.75, then 0.25.
    ASSERT_EQ(SchnittViereckViereck(kS0, kS1, kS2, kS3, b0, b1, b2, b3, x1, x2, &f1, &f2), 1);
    expectPoint(x1, 0.5, 0.75, 0);
    expectPoint(x2, 0.5, 0.25, 0);
    EXPECT_EQ(f1, 0);
    EXPECT_EQ(f2, 0);
    // Swapped, the points come from the edges of the first face.
    ASSERT_EQ(SchnittViereckViereck(b0, b1, b2, b3, kS0, kS1, kS2, kS3, x1, x2, &f1, &f2), 1);
    EXPECT_EQ(f1, 1);
    EXPECT_EQ(f2, 1);
    // Far apart.
    const ads_point e0 = {5, 0, -1}, e1 = {5, 1, -1}, e2 = {5, 1, 1}, e3 = {5, 0, 1};
    EXPECT_EQ(SchnittViereckViereck(kS0, kS1, kS2, kS3, e0, e1, e2, e3, x1, x2, &f1, &f2), 0);

    // The finer test through the two triangles of the face.
    const ads_point up = {0.25, 0.75, 1}, down = {0.25, 0.75, -1}, short_ = {0.25, 0.75, 0.5};
    ads_point x;
    // With y greater than x the point lies outside Q0 Q1 Q2, so only the second triangle can
    // accept it.
    ASSERT_EQ(SchnittStreckeViereckDreiecke(up, down, kS0, kS1, kS2, kS3, 0, 0, 1, 0, x), 1);
    expectPoint(x, 0.25, 0.75, 0);
    // Both ends are above the plane, at 1 and 0.5, though the line through them would hit the
    // face.
    EXPECT_EQ(SchnittStreckeViereckDreiecke(up, short_, kS0, kS1, kS2, kS3, 0, 0, 1, 0, x), 0);
    EXPECT_EQ(StreckeBeruehrtEbene(short_, kS0, 0, 0, 1, 0), 1);  // touches at its end
    EXPECT_EQ(StreckeBeruehrtEbene(short_, up, 0, 0, 1, 0), 0);
    EXPECT_TRUE(c3dtest::reports().empty());
}

TEST_F(Spatial3DTest, UnionOfCollinearSegments) {
    // All rows are measured against B from x = 0 to 4, and the expected ends follow its direction
    // however A is turned. In the row with A from 8 to 6 the parameters are 2 and 1.5, so B0 stays
    // the start, A0 becomes the end, and the gap between 4 and 6 is covered.
    struct Case {
        const char* desc;
        ads_point a0, a1;
        int result;
        double start, end;  // x of the union's ends
    } const cases[] = {
        {"A inside B", {1, 0, 0}, {2, 0, 0}, 1, 0, 4},
        {"A reaches before B", {-1, 0, 0}, {2, 0, 0}, 1, -1, 4},
        {"A reaches beyond B", {3, 0, 0}, {6, 0, 0}, 1, 0, 6},
        {"A apart from B, turned round", {8, 0, 0}, {6, 0, 0}, 1, 0, 8},
        {"A covers B", {5, 0, 0}, {-2, 0, 0}, 1, -2, 5},
        {"A off the line", {1, 1, 0}, {2, 1, 0}, 0, 0, 0},
    };
    const ads_point b0 = {0, 0, 0}, b1 = {4, 0, 0};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        ads_point s = {9, 9, 9}, e = {9, 9, 9};
        ASSERT_EQ(KollineareStreckenVereinigung3D(c.a0, c.a1, b0, b1, s, e), c.result);
        if (c.result == 1) {
            // Exact equality holds because the ends are copied from the input points and not
            // computed from the parameters.
            EXPECT_EQ(s[0], c.start);
            EXPECT_EQ(e[0], c.end);
        }
    }
    EXPECT_TRUE(c3dtest::reports().empty());
    // With B0 = B1 there is no direction to measure along; the refusal comes before the outputs
    // are used, with exactly one report.
    EXPECT_EQ(KollineareStreckenVereinigung3D(b0, b1, b0, b0, nullptr, nullptr), 0);
    EXPECT_EQ(c3dtest::reports().size(), 1u);
}

// The extrusion is read from an entity's data, so this test needs a drawing to hold one.
class Spatial3DDrawingTest : public zubtest::WithNewDrawing<Spatial3DTest> {};

TEST_F(Spatial3DDrawingTest, PointPlusExtrusionOfAnEntity) {
    // The circle's normal (0,1,0) is its extrusion direction, so a distance of 2 moves only y,
    // from 2 to 4.
    const AcDbObjectId id =
        zubtest::AppendToModelSpace(db_, new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 1, 0), 1.0));
    ads_name name;
    ASSERT_EQ(acdbGetAdsName(name, id), Acad::eOk);
    const ads_point p = {1, 2, 3};
    expectPoint(PunktPlusExtrusion(name, p, 2.0), 1, 4, 3);
    const ads_name none = {0, 0};
    // A name that stands for no entity gives the origin and not the point P passed in.
    expectPoint(PunktPlusExtrusion(none, p, 2.0), 0, 0, 0);
}
