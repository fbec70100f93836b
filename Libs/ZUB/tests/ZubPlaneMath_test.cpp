// Plane maths: bulges, arc centres and radii, segment joins, parallel segments and line forms.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "AcApDocManager.h"
#include "ZubPlaneMath.h"
#include "aced/documents.h"
#include "acedtrans.h"
#include "ZubReportRecorder.h"
#include "adscodes.h"

namespace {

constexpr double kPi = std::numbers::pi;

// The report counter is shared by the whole process and handed out by reference, so it is set to
// zero before each test. The tests can then expect absolute counts.
class PlaneMathTest : public ::testing::Test {
protected:
    void SetUp() override { zubtest::recordedReportCount() = 0; }
};

}  // namespace

// All rows use a chord of 2. The angle is 4*atan(bulge); for bulge 0.5 the radius is
// 2*(1+0.25)/(4*0.5) = 1.25 and the centre lies 2*(1-0.25)/(4*0.5) = 0.75 from the chord. A
// negative bulge mirrors the centre and also makes angle and radius negative.
TEST_F(PlaneMathTest, AngleCentreRadiusAndAreaFromBulge) {
    const AcGePoint2d p0(0, 0), p1(2, 0);
    struct Case {
        double bulge, angle, cx, cy, radius;
    } const cases[] = {
        {1.0, kPi, 1.0, 0.0, 1.0},
        {-1.0, -kPi, 1.0, 0.0, -1.0},
        {0.5, 4 * std::atan(0.5), 1.0, 0.75, 1.25},
        {-0.5, -4 * std::atan(0.5), 1.0, -0.75, -1.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bulge);
        EXPECT_NEAR(WinkelAusBulge(c.bulge), c.angle, 1e-12);
        EXPECT_NEAR(RadiusAusBulge(&p0, &p1, c.bulge), c.radius, 1e-12);
        const AcGePoint2d m = MittelpunktAusBulge2D(&p0, &p1, c.bulge);
        EXPECT_NEAR(m.x, c.cx, 1e-12);
        EXPECT_NEAR(m.y, c.cy, 1e-12);
    }
    EXPECT_EQ(WinkelAusBulge(0.0), 0.0);
    // Bulge 1 over this chord is a half circle of radius 1, so the area is pi/2. It carries the
    // sign of the bulge.
    EXPECT_NEAR(SegmentFlaecheAusBulge(&p0, &p1, 1.0), kPi / 2, 1e-12);
    EXPECT_NEAR(SegmentFlaecheAusBulge(&p0, &p1, -1.0), -kPi / 2, 1e-12);
    EXPECT_EQ(zubtest::recordedReportCount(), 0);
    // The sagitta is the bulge times half the chord, and half the chord is 1 here. Only the report
    // is checked, not the returned radius.
    RadiusAusBulge(&p0, &p1, 0.001);  // sagitta 0.001 is below the smallest one
    EXPECT_EQ(zubtest::recordedReportCount(), 1);
}

// The arc is taken counter-clockwise from p0 to p1, so the bulge is positive in every row.
// Swapping the ends gives the rest of the circle: 90 degrees is tan(22.5) = 0.414, 270 degrees is
// tan(67.5) = 2.414. For a half circle both ways give 1.
TEST_F(PlaneMathTest, BulgeFromCentreTakesTheCounterClockwiseArc) {
    struct Case {
        AcGePoint2d p0, p1, centre;
        double bulge;
    } const cases[] = {
        {{2, 0}, {0, 0}, {1, 0}, 1.0},
        {{0, 0}, {2, 0}, {1, 0}, 1.0},
        {{1, 0}, {0, 1}, {0, 0}, std::tan(kPi / 8)},      // quarter arc
        {{0, 1}, {1, 0}, {0, 0}, std::tan(3 * kPi / 8)},  // three-quarter arc
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(BulgeAusMittelpunkt2D(&c.p0, &c.p1, &c.centre), c.bulge, 1e-9);
        // The same points as ads_point, so that both versions of the function are held to one
        // table.
        const ads_point a0 = {c.p0.x, c.p0.y, 0}, a1 = {c.p1.x, c.p1.y, 0}, ac = {c.centre.x, c.centre.y, 0};
        EXPECT_NEAR(Bulge(a0, a1, ac), c.bulge, 1e-9);
    }
    EXPECT_EQ(zubtest::recordedReportCount(), 0);
}

TEST_F(PlaneMathTest, ArcsOfOneRadiusJoinEndToEnd) {
    // Half circles over chords of 2 and of 2*r2 meet at (2, 0).
    const AcGePoint2d p0(0, 0), p1(2, 0);
    struct Case {
        double r2;
        int joined;
    } const cases[] = {{1.0, 1}, {1.004, 1}, {1.006, 0}};
    // With bulge 1 a chord of 2*r2 has radius r2 exactly, so the rows vary only the radius. A
    // difference of 0.004 still joins and 0.006 does not. The joined arc runs from the start of
    // the first to the end of the second.
    for (const Case& c : cases) {
        const AcGePoint2d q0(2, 0), q1(2 + 2 * c.r2, 0);
        AcGePoint2d s(-9, -9), e(-9, -9);
        EXPECT_EQ(SegmentUeberlappung2D(&p0, &p1, 1.0, &q0, &q1, 1.0, &s, &e), c.joined) << c.r2;
        if (c.joined) {
            EXPECT_EQ(s, p0);
            EXPECT_EQ(e, q1);
        }
    }
    // Reversed order: the second arc ends where the first starts.
    const AcGePoint2d r0(-2, 0);
    AcGePoint2d s, e;
    // Here the second arc comes first along the path, so the start is taken from it and the end
    // from the first arc.
    ASSERT_EQ(SegmentUeberlappung2D(&p0, &p1, 1.0, &r0, &p0, 1.0, &s, &e), 1);
    EXPECT_EQ(s, r0);
    EXPECT_EQ(e, p1);
    AcGePoint2d untouched(7, 7);
    // The two segments share the point p1, but bulge 0 makes them straight, and this function
    // joins only arcs. A refusal writes neither output.
    EXPECT_EQ(SegmentUeberlappung2D(&p0, &p1, 0.0, &p1, &r0, 0.0, &untouched, &untouched), 0);
    EXPECT_EQ(untouched, AcGePoint2d(7, 7));
}

// Segments count as side by side only if they are parallel and their projections share more than a
// point: 0 to 2 and 2 to 4 only touch. The distance is measured along y, or along x for vertical
// segments, so the slanted pair gives 1 and not the perpendicular 0.707.
TEST_F(PlaneMathTest, ParallelSegmentsSideBySide) {
    struct Case {
        AcGePoint2d a0, a1, b0, b1;
        int result;
        double distance;
    } const cases[] = {
        {{0, 0}, {2, 0}, {1, 1}, {3, 1}, 1, 1.0},
        {{0, 0}, {2, 0}, {2, 1}, {4, 1}, 0, 0.0},  // end to end in projection
        {{0, 0}, {2, 2}, {0, 1}, {2, 3}, 1, 1.0},  // the vertical offset, not 0.707
        {{0, 0}, {0, 2}, {3, 0}, {3, 2}, 1, 3.0},
        {{0, 0}, {0, 2}, {1, 0}, {3, 2}, 0, 0.0},
    };
    for (const Case& c : cases) {
        double d = -1.0;
        EXPECT_EQ(ParalleleStreckenAbstand2D(&c.a0, &c.a1, &c.b0, &c.b1, &d), c.result);
        // On a refusal the distance must keep its starting value of -1; the 0.0 in those rows is
        // not compared.
        EXPECT_NEAR(d, c.result ? c.distance : -1.0, 1e-12);
    }
}

TEST_F(PlaneMathTest, CollinearSegmentsUnite) {
    const AcGePoint2d a0(0, 0), a1(1, 0), b0(1, 0), b1(3, 0), far0(2, 0);
    AcGePoint2d s, e;
    // The segments 0 to 1 and 1 to 3 touch in one point, which is enough to unite them into 0 to
    // 3.
    ASSERT_EQ(KollineareStreckenUeberlappung2D(&a0, &a1, &b0, &b1, &s, &e), 1);
    EXPECT_EQ(s, a0);
    EXPECT_EQ(e, b1);
    // From 1 to 2 there is a gap, so nothing is united. This refusal also works without output
    // pointers.
    EXPECT_EQ(KollineareStreckenUeberlappung2D(&a0, &a1, &far0, &b1, nullptr, nullptr), 0);
}

TEST_F(PlaneMathTest, LineEquations) {
    const AcGePoint2d o(0, 0), x1(1, 0), tiny(0.00005, 0);
    double a = 7, b = 7, c = 7;
    // Points only 0.00005 apart give no usable direction: the call fails and leaves the 7 in a.
    EXPECT_EQ(GeradenGleichungHesse2D(&o, &tiny, &a, &b, &c), RTERROR);
    EXPECT_EQ(a, 7);
    ASSERT_EQ(GeradenGleichungHesse2D(&o, &x1, &a, &b, &c), RTNORM);
    // Positive means right of the direction from o to x1. Hesse below uses the opposite sign: for
    // the same line it gives b = 1, so (0, -1) would come out as -1.
    EXPECT_EQ(a * 0 + b * -1 + c, 1.0);  // (0, -1) lies to the right

    const ads_point p0 = {0, 0, 0}, p1 = {1, 0, 0};
    ASSERT_EQ(Hesse(p0, p1, &a, &b, &c), RTNORM);
    EXPECT_EQ(a, 0.0);
    EXPECT_EQ(b, 1.0);
    EXPECT_EQ(c, 0.0);
    EXPECT_EQ(Hesse(p0, p0, &a, &b, &c), RTNORM);  // unguarded on coincident points
    EXPECT_FALSE(std::isfinite(a) && std::isfinite(b) && std::isfinite(c));

    const ads_point above = {0, 1, 0}, right = {1, 0, 0}, up = {0, 1, 0};
    // Swapping the two line points does not change the sign, so the distance does not depend on
    // the direction in which the line is given. A point above the x axis is negative, one to the
    // right of the y axis positive.
    EXPECT_NEAR(AbstandHesse2D(above, p0, p1), -1.0, 1e-12);
    EXPECT_NEAR(AbstandHesse2D(above, p1, p0), -1.0, 1e-12);
    EXPECT_NEAR(AbstandHesse2D(right, p0, up), 1.0, 1e-12);
    EXPECT_EQ(zubtest::recordedReportCount(), 0);
}

TEST_F(PlaneMathTest, ParallelLinesAndProjection) {
    const ads_point a0 = {0, 0, 0}, a1 = {2, 2, 0}, b0 = {0, 1, 0}, b1 = {1, 2, 0}, c1 = {1, 3, 0};
    EXPECT_EQ(GeradenParallel2D(a0, a1, b0, b1), 1);
    EXPECT_EQ(GeradenParallel2D(a0, a1, b0, c1), 0);
    const ads_point v0 = {1, 0, 0}, v1 = {1, 5, 0}, w0 = {3, 0, 0}, w1 = {3, -1, 0};
    // Vertical lines have no finite slope and these two also run in opposite directions; they
    // still count as parallel.
    EXPECT_EQ(GeradenParallel2D(v0, v1, w0, w1), 1);

    const ads_point p = {0, 2, 4};
    ads_point foot;
    // The foot of (0, 2) on the line y = x is halfway between a0 and a1, at (1, 1). The height 4
    // of the point is dropped and z is set to 0.
    ProjizierePunktAufGerade2D(p, a0, a1, foot);
    EXPECT_NEAR(foot[0], 1.0, 1e-12);
    EXPECT_NEAR(foot[1], 1.0, 1e-12);
    EXPECT_EQ(foot[2], 0.0);
    EXPECT_EQ(PunkteAufGerade(a0, a1, foot, a1), 1);
    EXPECT_EQ(PunkteAufGerade(a0, a1, foot, p), 0);
    EXPECT_EQ(zubtest::recordedReportCount(), 0);
}

TEST_F(PlaneMathTest, PointAndVectorHelpers) {
    // Halves are rounded upwards, not away from zero: 2.25 becomes 2.3, but -2.5 becomes -2. A
    // negative number of digits works like 0, so 7.6 gives 8 and not 10.
    EXPECT_DOUBLE_EQ(Round(2.25, 1), 2.3);
    EXPECT_EQ(Round(-2.5, 0), -2.0);
    EXPECT_EQ(Round(7.6, -1), 8.0);
    // Values close to zero count as zero: 0.000009 is inside the tolerance, -0.00002 is already
    // outside.
    EXPECT_EQ(Signum(0.000009), 0);
    EXPECT_EQ(Signum(-0.00002), -1);
    EXPECT_EQ(Signum(3.0), 1);

    const ads_point a = {1, 1, 1}, b = {4, 5, 1}, p = {2.5, 3, 1};
    // The result is a length from a, not a fraction of the segment: p - a is (1.5, 2), which is
    // 2.5 long, while the whole segment measures 5.
    EXPECT_NEAR(PunktLambda(p, a, b), 2.5, 1e-12);
    ads_point dir;
    RichtungsVektor(a, b, dir);
    EXPECT_NEAR(dir[0], 0.6, 1e-12);
    EXPECT_NEAR(dir[1], 0.8, 1e-12);
    EXPECT_EQ(zubtest::recordedReportCount(), 0);

    // Each coordinate differs by only 1e-6, so the points count as coincident. The direction
    // becomes the zero vector and a report is made; PunktLambda below also answers 0 and reports.
    const ads_point near = {1 + 1e-6, 1 + 1e-6, 1 + 1e-6};
    RichtungsVektor(a, near, dir);
    EXPECT_EQ(dir[0], 0.0);
    EXPECT_EQ(dir[1], 0.0);
    EXPECT_EQ(dir[2], 0.0);
    EXPECT_EQ(zubtest::recordedReportCount(), 1);
    EXPECT_EQ(PunktLambda(p, a, a), 0.0);
    EXPECT_EQ(zubtest::recordedReportCount(), 2);
}

TEST_F(PlaneMathTest, PointInQuadrilateral) {
    const ads_point q1 = {0, 0, 0}, q2 = {2, 0, 0}, q3 = {2, 2, 0}, q4 = {0, 2, 0};
    const ads_point inside = {1, 1, 0}, edge = {2, 1, 0}, outside = {3, 1, 0};
    EXPECT_EQ(PunktInViereck2D(inside, q1, q2, q3, q4), 1);
    // A point on an edge belongs to the quadrilateral.
    EXPECT_EQ(PunktInViereck2D(edge, q1, q2, q3, q4), 1);
    EXPECT_EQ(PunktInViereck2D(outside, q1, q2, q3, q4), 0);
}

// Repeats the bulge numbers for the overloads that take ads_point, where the centre comes back
// through the last argument.
TEST_F(PlaneMathTest, AdsCopiesOfTheArcFunctionsAndQuadrilateralOverlap) {
    const ads_point p0 = {0, 0, 0}, p1 = {2, 0, 0};
    struct Case {
        double bulge, cy, radius;
    } const cases[] = {{1.0, 0.0, 1.0}, {0.5, 0.75, 1.25}, {-0.5, -0.75, -1.25}};
    for (const Case& c : cases) {
        ads_point centre = {0, 0, 0};
        MittelpunktAusBulge2D(p0, p1, c.bulge, centre);
        EXPECT_NEAR(centre[0], 1.0, 1e-12);
        EXPECT_NEAR(centre[1], c.cy, 1e-12);
        EXPECT_NEAR(RadiusAusBulge(p0, p1, c.bulge), c.radius, 1e-12);
    }
    const ads_point a0 = {0, 0, 0}, a1 = {2, 0, 0}, a2 = {2, 2, 0}, a3 = {0, 2, 0};
    const ads_point b0 = {1, 1, 0}, b1 = {3, 1, 0}, b2 = {3, 3, 0}, b3 = {1, 3, 0};
    const ads_point c0 = {5, 5, 0}, c1 = {6, 5, 0}, c2 = {6, 6, 0}, c3 = {5, 6, 0};
    const ads_point i0 = {0.5, 0.5, 0}, i1 = {1, 0.5, 0}, i2 = {1, 1, 0}, i3 = {0.5, 1, 0};
    EXPECT_EQ(VierecksUeberlappung2D(a0, a1, a2, a3, b0, b1, b2, b3), 1);
    EXPECT_EQ(VierecksUeberlappung2D(a0, a1, a2, a3, c0, c1, c2, c3), 0);
    // No edges cross when one square lies wholly inside the other, so a test of edge crossings
    // alone would miss this overlap.
    EXPECT_EQ(VierecksUeberlappung2D(i0, i1, i2, i3, a0, a1, a2, a3), 1);  // one inside the other
    EXPECT_EQ(zubtest::recordedReportCount(), 0);
}

TEST_F(PlaneMathTest, InsertionPointAndAngleFollowTheUcs) {
    // The current UCS belongs to a document, so the test starts from one new drawing and closes it
    // at the end; the turned UCS cannot reach a later test.
    aced::documents::closeAll(false);
    AcApDocument* doc = nullptr;
    ASSERT_EQ(aced::documents::newDrawing(doc), Acad::eOk);
    const ads_point p = {1, 0, 0};
    ads_point out;
    double angle = 7.0;
    // In a new drawing the UCS is the world: the point stays as it is and the angle is overwritten
    // with 0.
    Ucs2WcsTransInsPointAndInsAngle(out, angle, p);
    EXPECT_NEAR(out[0], 1.0, 1e-12);
    EXPECT_NEAR(out[1], 0.0, 1e-12);
    EXPECT_NEAR(angle, 0.0, 1e-12);

    // A UCS turned a quarter about Z: its Z axis is still the world's, so the object system is
    // the world and the UCS X axis points along world Y.
    AcGeMatrix3d ucs;
    ucs.setCoordSystem(AcGePoint3d::kOrigin, AcGeVector3d::kYAxis, -AcGeVector3d::kXAxis, AcGeVector3d::kZAxis);
    ASSERT_EQ(acedSetCurrentUCS(ucs), Acad::eOk);
    EXPECT_NEAR(UcsZAchseInWcs().z, 1.0, 1e-12);
    // The point one unit along UCS X lands at (0, 1) in the world, and the angle is that of the
    // UCS X axis, a quarter turn.
    Ucs2WcsTransInsPointAndInsAngle(out, angle, p);
    EXPECT_NEAR(out[0], 0.0, 1e-12);
    EXPECT_NEAR(out[1], 1.0, 1e-12);
    EXPECT_NEAR(angle, kPi / 2, 1e-12);
    aced::documents::closeAll(false);
}
