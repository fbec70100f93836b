// Polyline element helpers and the point helpers under them.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "AcApDocManager.h"
#include "AcDbArc.h"
#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbLine.h"
#include "BogPolyElement.h"
#include "ZubReportRecorder.h"
#include "MyPointHelpers.h"
#include "aced/documents.h"
#include "adscodes.h"

namespace {

constexpr double kPi = std::numbers::pi;

class PolyElementTest : public ::testing::Test {
protected:
    void SetUp() override { zubtest::recordedReportCount() = 0; }
};

}  // namespace

TEST_F(PolyElementTest, PointHelpers) {
    // q is 0.000009 away from p in x and still counts as equal; r is 0.00002 away and does not.
    // These two values bracket the tolerance.
    const ads_point p = {1, 1, 0}, q = {1.000009, 1, 5}, r = {1.00002, 1, 0};
    EXPECT_EQ(compare_point(p, q), 0);  // z is not compared
    EXPECT_EQ(pcmp(p, r), -1);
    // The true direction is a hair under a full turn. It must come back as exactly 0, or nearly
    // equal directions would differ by about 2 pi.
    const ads_point o = {0, 0, 0}, justBelow = {1, -1e-7, 0}, up = {0, 1, 0};
    EXPECT_EQ(My_angle(o, justBelow), 0.0);
    EXPECT_NEAR(My_angle(o, up), kPi / 2, 1e-12);
    ads_point copy;
    EXPECT_EQ(copy_point(q, copy), RTNORM);
    EXPECT_EQ(copy[2], 5.0);
    // Both copy functions take the source first. copy_point returns a status, pcpy the pointer to
    // its source.
    EXPECT_EQ(pcpy(r, copy), r);
    EXPECT_EQ(copy[0], r[0]);
}

TEST_F(PolyElementTest, CentreRadiusAndMiddleOfBulgedSegments) {
    const ads_point p0 = {0, 0, 0}, p1 = {2, 0, 0};
    struct Case {
        double bulge, cx, cy, radius;
    } const cases[] = {{1, 1, 0, 1}, {0.5, 1, 0.75, 1.25}, {-0.5, 1, -0.75, 1.25}};
    // For a chord of 2 and bulge 0.5 the sagitta is 0.5 and the radius 2 * 1.25 / 2 = 1.25, which
    // puts the centre 1.25 - 0.5 = 0.75 above the chord. The negative bulge mirrors it below.
    for (const Case& c : cases) {
        ads_point centre;
        double radius = 0;
        ASSERT_EQ(get_mp_rad_of_polyarc(p0, p1, c.bulge, centre, &radius), RTNORM) << c.bulge;
        EXPECT_NEAR(centre[0], c.cx, 1e-9);
        EXPECT_NEAR(centre[1], c.cy, 1e-9);
        EXPECT_NEAR(radius, c.radius, 1e-9);
    }
    ads_point centre;
    double radius = 0;
    // So small a bulge is taken as straight and has no centre. The call fails without a report, as
    // the count of 0 at the end of the test shows.
    EXPECT_EQ(get_mp_rad_of_polyarc(p0, p1, 0.000001, centre, &radius), RTERROR);

    ads_point m;
    // Going counter-clockwise from left to right, the arc hangs below its chord, so bulge 1 has
    // its middle at (1,-1) and bulge -1 at (1,1).
    middle_of_arc(p0, p1, m, 1);
    EXPECT_NEAR(m[0], 1, 1e-12);
    EXPECT_NEAR(m[1], -1, 1e-12);
    middle_of_arc(p0, p1, m, -1);
    EXPECT_NEAR(m[1], 1, 1e-12);
    EXPECT_EQ(zubtest::recordedReportCount(), 0);
}

TEST_F(PolyElementTest, SenseOfTurnAndAngles) {
    const ads_point o = {0, 0, 0}, x = {1, 0, 0}, left = {1, 1, 0}, right = {1, -1, 0}, on = {2, 0, 0};
    struct Case {
        const double* p3;
        int sense;
    } const cases[] = {{left, 1}, {right, 0}, {on, 2}};
    // The sense tells where the third point lies, seen along the first two: 1 to the left, 0 to
    // the right, 2 on the line itself.
    for (const Case& c : cases) {
        int sense = -1;
        ASSERT_EQ(umlaufsinn(o, x, c.p3, &sense), RTNORM);
        EXPECT_EQ(sense, c.sense);
    }
    int sense = -1;
    // Two equal points give no direction to turn from, so this is an error and not the 2 for
    // collinear points.
    EXPECT_EQ(umlaufsinn(o, o, x, &sense), RTERROR);
    EXPECT_EQ(zubtest::recordedReportCount(), 1);

    // The angle is measured at the middle point, counter-clockwise from the first leg to the
    // second. From (1,0) the way back to o points at 180 degrees and the way to (1,1) at 90, which
    // makes 270.
    EXPECT_NEAR(winkel_3p(o, x, left), 3 * kPi / 2, 1e-12);
    double angle = 0;
    const ads_point p1 = {2, 0, 0};
    // The angle is four times the arctangent of the bulge. The tan(3 * pi / 8) case checks that an
    // arc of more than half a circle keeps its 270 degrees and does not come back as the 90 left
    // over.
    ASSERT_EQ(get_angle_of_polyarc(o, p1, 1.0, &angle), RTNORM);
    EXPECT_NEAR(angle, kPi, 1e-9);
    ASSERT_EQ(get_angle_of_polyarc(o, p1, std::tan(kPi / 8), &angle), RTNORM);
    EXPECT_NEAR(angle, kPi / 2, 1e-9);
    ASSERT_EQ(get_angle_of_polyarc(o, p1, std::tan(3 * kPi / 8), &angle), RTNORM);
    EXPECT_NEAR(angle, 3 * kPi / 2, 1e-9);
    double length = 0;
    ASSERT_EQ(get_length_of_polyarc(o, p1, 1.0, &length), RTNORM);
    EXPECT_NEAR(length, kPi, 1e-9);
}

TEST_F(PolyElementTest, BulgeThroughThreePoints) {
    struct Case {
        ads_point p1, p2, p3;
        double bulge;
    } const cases[] = {
        {{-1, 0, 0}, {0, -0.5, 0}, {1, 0, 0}, 0.5},
        {{-1, 0, 0}, {0, -2, 0}, {1, 0, 0}, 2.0},
        {{1, 0, 0}, {0, -0.5, 0}, {-1, 0, 0}, -0.5},
        {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, 0.0},
    };
    // The middle argument is a point on the arc between the ends. Here it is above or below the
    // chord's middle, so the bulge is sagitta over half chord: 0.5 / 1 = 0.5 and 2 / 1 = 2.
    // Swapping the ends flips the sign, and three points in a line give 0.
    for (const Case& c : cases) {
        double bulge = 99;
        ASSERT_EQ(get_bulge(c.p1, c.p2, c.p3, &bulge), RTNORM) << c.bulge;
        EXPECT_NEAR(bulge, c.bulge, 1e-9);
    }
    const ads_point a = {0, 0, 0}, b = {1, 0, 0};
    double bulge = 99;
    EXPECT_EQ(get_bulge(a, a, b, &bulge), RTERROR);
    EXPECT_EQ(bulge, 99);
    // At least one report is asked for, not an exact number.
    EXPECT_GE(zubtest::recordedReportCount(), 1);
}

TEST_F(PolyElementTest, LineMeetsArc) {
    const ads_point c = {0, 0, 0}, a0 = {1, 0, 0}, a1 = {-1, 0, 0};
    const ads_point v0 = {0, -5, 0}, v1 = {0, 5, 0}, h0 = {-5, 2, 0}, h1 = {5, 2, 0};
    struct Case {
        const double *l0, *l1;
        double bulge;
        int status, count;
        double y;
    } const cases[] = {
        {v0, v1, 1.0, RTNORM, 1, 1.0},    // counter-clockwise upper half
        {v0, v1, -1.0, RTNORM, 1, -1.0},  // clockwise lower half
        {h0, h1, 1.0, RTERROR, 0, 0.0},
    };
    // The vertical line crosses the full circle twice, but the bulge's sign leaves one half, so
    // one point remains. A line that misses gives RTERROR and must still write a count of 0.
    for (const Case& t : cases) {
        ads_point i1 = {9, 9, 9}, i2 = {9, 9, 9};
        int count = -1;
        EXPECT_EQ(inters_line_arc(t.l0, t.l1, a0, a1, c, t.bulge, i1, i2, &count), t.status);
        EXPECT_EQ(count, t.count);
        if (t.count == 1) {
            EXPECT_NEAR(i1[0], 0.0, 1e-9);
            EXPECT_NEAR(i1[1], t.y, 1e-9);
        }
    }
    // A horizontal line through a full-height arc meets it twice; the nearer one is taken.
    const ads_point l0 = {-5, 0.5, 0}, l1 = {5, 0.5, 0}, ref = {2, 0.5, 0};
    ads_point near;
    // The points are at x = 0.866 and -0.866. The reference at x = 2 is 1.134 from the first and
    // 2.866 from the second.
    ASSERT_EQ(inters_line_arc_near(l0, l1, a0, a1, c, 1.0, ref, near), RTNORM);
    EXPECT_NEAR(near[0], std::sqrt(0.75), 1e-9);

    const ads_point p0 = {0, 0, 0}, p1 = {2, 0, 0}, onArc = {1, -1, 0}, offArc = {1, 1, 0};
    // Both points lie on the circle of radius 1 about (1,0). Only the lower one is on the half
    // that bulge 1 describes, so a distance check alone would not do.
    EXPECT_EQ(p_on_arc(p0, p1, 1.0, onArc), RTNORM);
    EXPECT_EQ(p_on_arc(p0, p1, 1.0, offArc), RTERROR);
}

TEST_F(PolyElementTest, PointOnSegmentAndSorting) {
    const ads_point a = {0, 0, 0}, b = {2, 0, 0};
    struct Case {
        ads_point p;
        int status;
    } const cases[] = {{{1, 0, 0}, RTNORM}, {{1, 0.001, 0}, RTNORM}, {{1, 0.01, 0}, RTERROR}, {{3, 0, 0}, RTERROR}};
    // The distance tolerance lies between 0.001 and 0.01. (3,0) is exactly on the line but beyond
    // its end, and is refused.
    for (const Case& c : cases) EXPECT_EQ(p_auf_strecke(a, b, c.p), c.status) << c.p[1];

    const double src[] = {3, 1, 2};
    double dst[3];
    sortiereDoubleFeld(src, dst, 3);
    EXPECT_EQ(dst[0], 1);
    EXPECT_EQ(dst[1], 2);
    EXPECT_EQ(dst[2], 3);
    const double one[] = {5};
    double out[1] = {0};
    sortiereDoubleFeld(one, out, 1);
    EXPECT_EQ(out[0], 5);
}

TEST_F(PolyElementTest, PointOnElementOfTheDrawing) {
    // The open documents are closed first so that the test works in a drawing of its own.
    aced::documents::closeAll(false);
    AcApDocument* doc = nullptr;
    ASSERT_EQ(aced::documents::newDrawing(doc), Acad::eOk);
    auto add = [&](AcDbEntity* ent, ads_name name) {
        AcDbBlockTableRecord* btr = nullptr;
        ASSERT_EQ(acdbOpenObject(btr, doc->database()->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        AcDbObjectId id;
        ASSERT_EQ(btr->appendAcDbEntity(id, ent), Acad::eOk);
        btr->close();
        ent->close();
        // Passed as a parameter, an ads_name decays to a pointer, whereas acdbGetAdsName takes a
        // reference to the array. Hence the local array and the copy by element.
        ads_name out = {0, 0};
        ASSERT_EQ(acdbGetAdsName(out, id), Acad::eOk);
        name[0] = out[0];
        name[1] = out[1];
    };
    ads_name line, arc;
    add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 0, 0)), line);
    add(new AcDbArc(AcGePoint3d(0, 0, 0), 1, 0, kPi), arc);
    const ads_point on = {1, 0, 0}, off = {1, 1, 0};
    EXPECT_EQ(point_on_element(line, on), 0);
    EXPECT_EQ(point_on_element(line, off), -1);
    // The point is the arc's own start, so this is not a miss, which would be -1: RTERROR says
    // that the entity is of a kind the function does not handle.
    EXPECT_EQ(point_on_element(arc, on), RTERROR);
    aced::documents::closeAll(false);
}
