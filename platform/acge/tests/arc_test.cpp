/*
 * Exercises the bounded circular arcs of the plane and of space through Google Test: building them
 * from three points, membership, closest points, intersections, transformation and sampling.
 * Tables of cases feed one loop per topic, and SCOPED_TRACE names the row that failed. The
 * three-point tables drive the planar and the spatial arc with the same coordinates, so the two
 * classes have to agree on centre, ends, sweep and error codes. Output arguments are often preset
 * to a value that the expected result differs from, so a call that leaves them unwritten is
 * noticed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "AcGeCircArc2d.h"
#include "AcGeCircArc3d.h"
#include "AcGeLine2d.h"
#include "AcGeLine3d.h"
#include "AcGeLineSeg2d.h"
#include "AcGeLineSeg3d.h"
#include "AcGeMatrix2d.h"
#include "AcGeMatrix3d.h"

namespace {

constexpr double kPi = std::numbers::pi;
using P2 = AcGePoint2d;
using P3 = AcGePoint3d;

// One arc given by start, middle and end, with the circle, sense and sweep it must produce. The
// sweep is positive for clockwise arcs too, because the parameter grows from start to end
// whichever way the arc turns.
struct ThreePointCase {
    const char* desc;
    P2 s, m, e;
    P2 center;
    double radius;
    bool clockWise;
    double sweep;
};

// The middle point decides both the sense and which of the two possible arcs is meant: (1, 0) to
// (0, -1) through (-1, 0) is the three-quarter turn, not the quarter. In the shallow row the
// radius follows from half chord 1 and height h = 0.01 as (1 + h^2) / (2h) = 50.005, which puts
// the centre at y = 0.01 - 50.005 = -49.995.
const ThreePointCase kThreePointCases[] = {
    {"upper half, counterclockwise", {2, 0}, {1, 1}, {0, 0}, {1, 0}, 1, false, kPi},
    {"upper half, clockwise", {0, 0}, {1, 1}, {2, 0}, {1, 0}, 1, true, kPi},
    {"quarter far from the origin", {1e6 + 10, 1e6}, {1e6 + 10 * std::cos(kPi / 4), 1e6 + 10 * std::sin(kPi / 4)},
     {1e6, 1e6 + 10}, {1e6, 1e6}, 10, false, kPi / 2},
    {"three quarters, the long way round", {1, 0}, {-1, 0}, {0, -1}, {0, 0}, 1, false, 3 * kPi / 2},
    {"through the start angle 0 (wraps past 2pi)", {0, -1}, {1, 0}, {0, 1}, {0, 0}, 1, false, kPi},
    {"shallow: chord 2, height 0.01", {-1, 0}, {0, 0.01}, {1, 0}, {0, 0.01 - (1 + 1e-4) / 0.02}, (1 + 1e-4) / 0.02,
     true, 2 * std::asin(1 / ((1 + 1e-4) / 0.02))},
};

TEST(AcGeCircArc2d_ThreePoints, CentreRadiusSenseAndEnds) {
    for (const auto& c : kThreePointCases) {
        SCOPED_TRACE(c.desc);
        // Preset to an error value, so the kOk expected below can only come from set() itself.
        AcGe::ErrorCondition error = AcGe::k0This;
        AcGeCircArc2d arc;
        arc.set(c.s, c.m, c.e, error);
        ASSERT_EQ(error, AcGe::kOk);
        AcGeTol tol;
        // Looser than the default because of the row near 1e6: neighbouring doubles there are
        // about 1.2e-10 apart, and the centre is computed from several such rounded coordinates.
        tol.setEqualPoint(1e-8);
        EXPECT_TRUE(arc.center().isEqualTo(c.center, tol));
        EXPECT_NEAR(arc.radius(), c.radius, 1e-8);
        EXPECT_EQ(arc.isClockWise(), c.clockWise);
        // The difference is compared, not the two angles, so the test does not fix where the arc's
        // angle zero lies.
        EXPECT_NEAR(arc.endAng() - arc.startAng(), c.sweep, 1e-9);
        EXPECT_TRUE(arc.startPoint().isEqualTo(c.s, tol));
        EXPECT_TRUE(arc.endPoint().isEqualTo(c.e, tol));
        EXPECT_TRUE(arc.isOn(c.m, tol));
        // The point through which it was made lies between the ends.
        const double pm = arc.paramOf(c.m);
        // For the row that passes angle 0 this needs paramOf to answer in the arc's own range: if
        // the arc runs from 3pi/2 to 5pi/2, the middle point has to come back as 2pi and not as 0.
        EXPECT_GT(pm, arc.startAng());
        EXPECT_LT(pm, arc.endAng());
        // The same in space runs through the same points.
        AcGeCircArc3d arc3(P3(c.s.x, c.s.y, 2), P3(c.m.x, c.m.y, 2), P3(c.e.x, c.e.y, 2));
        EXPECT_TRUE(arc3.center().isEqualTo(P3(c.center.x, c.center.y, 2), tol));
        // The spatial arc has no clockwise flag in this check; the sense shows in the normal,
        // which points to -z when the points run clockwise seen from +z.
        EXPECT_TRUE(arc3.normal().isEqualTo(c.clockWise ? -AcGeVector3d::kZAxis : AcGeVector3d::kZAxis));
        EXPECT_TRUE(arc3.startPoint().isEqualTo(P3(c.s.x, c.s.y, 2), tol));
        EXPECT_TRUE(arc3.endPoint().isEqualTo(P3(c.e.x, c.e.y, 2), tol));
        EXPECT_TRUE(arc3.isOn(P3(c.m.x, c.m.y, 2), tol));
        EXPECT_NEAR(arc3.endAng() - arc3.startAng(), c.sweep, 1e-9);
    }
}

// Three points that define no circle, and the code that has to name the arguments at fault.
struct BadThreePointCase {
    const char* desc;
    P2 s, m, e;
    AcGe::ErrorCondition error;
};

// Two equal points are also on one line with any third, so the tests for equal points must win
// over the one for linear dependence. The gap of 5e-11 in the second row shows that equal means
// within equalPoint, not identical.
const BadThreePointCase kBadThreePointCases[] = {
    {"start equals middle", {0, 0}, {0, 0}, {1, 1}, AcGe::kEqualArg1Arg2},
    {"start equals end", {0, 0}, {1, 1}, {0, 5e-11}, AcGe::kEqualArg1Arg3},
    {"middle equals end", {0, 0}, {1, 1}, {1, 1}, AcGe::kEqualArg2Arg3},
    {"on one line", {0, 0}, {1, 1}, {3, 3}, AcGe::kLinearlyDependentArg1Arg2Arg3},
    {"middle outside, on one line", {0, 0}, {5, 0}, {1, 0}, AcGe::kLinearlyDependentArg1Arg2Arg3},
};

TEST(AcGeCircArc2d_ThreePoints, DegenerateInputReportsAndLeavesTheArc) {
    for (const auto& c : kBadThreePointCases) {
        SCOPED_TRACE(c.desc);
        // A recognisable arc, centre (7, 7) and radius 3, that a failing set() must leave as it
        // was.
        AcGeCircArc2d arc(P2(7, 7), 3.0);
        // Preset to success, so the expected code has to be written by the call.
        AcGe::ErrorCondition error = AcGe::kOk;
        arc.set(c.s, c.m, c.e, error);
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(arc.center().isEqualTo(P2(7, 7)));
        // Compared exactly: the radius must be untouched, not recomputed to something close.
        EXPECT_EQ(arc.radius(), 3.0);
        AcGeCircArc3d arc3;
        AcGe::ErrorCondition error3 = AcGe::kOk;
        arc3.set(P3(c.s.x, c.s.y, 0), P3(c.m.x, c.m.y, 0), P3(c.e.x, c.e.y, 0), error3);
        EXPECT_EQ(error3, c.error);
    }
}

TEST(AcGeCircArc2d_IsOn, AngleRangeRadiusAndEnds) {
    // Upper half circle of radius 2 about (1, 1), counterclockwise from 0 to pi.
    const AcGeCircArc2d arc(P2(1, 1), 2.0, 0.0, kPi);
    EXPECT_TRUE(arc.isOn(P2(1, 3)));
    EXPECT_FALSE(arc.isOn(P2(1, -1)));        // on the circle, outside the arc
    EXPECT_FALSE(arc.isOn(P2(1, 3.001)));     // off the radius
    // Its angle is slightly below 0 and so outside the range; it is accepted because its distance
    // to the start point (3, 1) is within the tolerance.
    EXPECT_TRUE(arc.isOn(P2(3, 1 - 5e-11)));  // a hair beyond the start, within equalPoint
    // The direction from the centre to (5, -1) points below the arc, so the answer is the nearer
    // end: (3, 1) at about 2.83, against (-1, 1) at about 6.32.
    EXPECT_TRUE(arc.closestPointTo(P2(5, -1)).isEqualTo(P2(3, 1)));
    // Here the direction from the centre, straight up, falls within the arc, and the answer is the
    // point at the radius in that direction.
    EXPECT_TRUE(arc.closestPointTo(P2(1, 10)).isEqualTo(P2(1, 3)));
    // Radius 2 times the sweep pi.
    EXPECT_DOUBLE_EQ(arc.length(arc.startAng(), arc.endAng()), 2 * kPi);
    AcGeLine2d chord;
    EXPECT_FALSE(arc.isLinear(chord));
    // An end angle below the start is moved up by a turn.
    const AcGeCircArc2d wrapped(P2(0, 0), 1.0, 3 * kPi / 2, kPi / 2);
    EXPECT_DOUBLE_EQ(wrapped.endAng(), kPi / 2 + 2 * kPi);
    // The point at angle 0 belongs to the arc as 2pi, between 3pi/2 and 5pi/2.
    EXPECT_TRUE(wrapped.isOn(P2(1, 0)));
    EXPECT_FALSE(wrapped.isOn(P2(-1, 0)));
}

// A line through l1 and l2, or the segment between them when segment is set. p1 and p2 are
// expected in the order met going from l1 to l2; p1 has a meaning from count 1 on, p2 at count 2.
struct ArcLineCase {
    const char* desc;
    P2 l1, l2;
    bool segment;
    int count;
    P2 p1, p2;
};

// Against the upper half of the unit circle, counterclockwise from (1, 0) to (-1, 0).
const ArcLineCase kArcLineCases[] = {
    {"horizontal through both sides", {-5, 0.5}, {5, 0.5}, false, 2, {-std::sqrt(0.75), 0.5}, {std::sqrt(0.75), 0.5}},
    {"the same, line reversed", {5, 0.5}, {-5, 0.5}, false, 2, {std::sqrt(0.75), 0.5}, {-std::sqrt(0.75), 0.5}},
    {"vertical: only the upper crossing is on the arc", {0, -5}, {0, 5}, false, 1, {0, 1}, {}},
    {"tangent at the top", {-5, 1}, {5, 1}, false, 1, {0, 1}, {}},
    {"misses", {-5, 2}, {5, 2}, false, 0, {}, {}},
    {"segment ending inside the circle", {0, 0}, {0, 0.5}, true, 0, {}, {}},
    {"segment ending on the arc", {0, 0}, {0, 1}, true, 1, {0, 1}, {}},
};

TEST(AcGeCircArc2d_IntersectWithLine, TableOfCases) {
    const AcGeCircArc2d arc(P2(0, 0), 1.0, 0.0, kPi);
    for (const auto& c : kArcLineCases) {
        SCOPED_TRACE(c.desc);
        // Starts at -1 so that a miss has to write the count 0.
        int n = -1;
        P2 p1, p2;
        const bool found = c.segment ? arc.intersectWith(AcGeLineSeg2d(c.l1, c.l2), n, p1, p2)
                                     : arc.intersectWith(AcGeLine2d(c.l1, c.l2), n, p1, p2);
        EXPECT_EQ(found, c.count > 0);
        EXPECT_EQ(n, c.count);
        if (c.count >= 1) {
            EXPECT_TRUE(p1.isEqualTo(c.p1));
        }
        // The order matters: the first two rows are the same line in opposite directions and
        // expect the same points swapped.
        if (c.count == 2) {
            EXPECT_TRUE(p2.isEqualTo(c.p2));
        }
    }
}

TEST(AcGeCircArc2d_IntersectWithArc, CrossingTouchingConcentric) {
    const AcGeCircArc2d a(P2(0, 0), 1.0);
    int n = 0;
    P2 p1, p2;
    ASSERT_TRUE(a.intersectWith(AcGeCircArc2d(P2(1, 0), 1.0), n, p1, p2));
    EXPECT_EQ(n, 2);
    // Both circles have radius 1 and centres 1 apart, so the crossings lie at x = 0.5 and y =
    // +-sqrt(1 - 0.25).
    EXPECT_TRUE(p1.isEqualTo(P2(0.5, -std::sqrt(0.75))));  // right of the way from (0,0) to (1,0)
    EXPECT_TRUE(p2.isEqualTo(P2(0.5, std::sqrt(0.75))));
    // The centre distance 2 equals the sum of the radii, and the two crossings fall together into
    // one point.
    ASSERT_TRUE(a.intersectWith(AcGeCircArc2d(P2(2, 0), 1.0), n, p1, p2));
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(p1.isEqualTo(P2(1, 0)));
    // The centre distance 0.5 equals the difference of the radii, 1 - 0.5, which is the touching
    // case with one circle inside the other.
    ASSERT_TRUE(a.intersectWith(AcGeCircArc2d(P2(0.5, 0), 0.5), n, p1, p2));  // touching inside
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(p1.isEqualTo(P2(1, 0)));
    // Identical circles share infinitely many points, which is reported as no intersection.
    EXPECT_FALSE(a.intersectWith(AcGeCircArc2d(P2(0, 0), 1.0), n, p1, p2));
    EXPECT_FALSE(a.intersectWith(AcGeCircArc2d(P2(5, 0), 1.0), n, p1, p2));
    // The last hit left n at 1, so a miss must reset the count.
    EXPECT_EQ(n, 0);
    // Only the crossing that lies on both arcs counts.
    const AcGeCircArc2d upper(P2(0, 0), 1.0, 0.0, kPi);
    // The lower crossing drops out, and the remaining one moves up to p1, although it came second
    // for the full circles.
    ASSERT_TRUE(upper.intersectWith(AcGeCircArc2d(P2(1, 0), 1.0), n, p1, p2));
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(p1.isEqualTo(P2(0.5, std::sqrt(0.75))));
}

TEST(AcGeCircArc2d_TransformBy, MirrorTurnsTheSenseAndKeepsTheEnds) {
    AcGeCircArc2d arc(P2(0, 0), P2(1, 1), P2(2, 0));  // clockwise over the top
    const AcGeMatrix2d mirror = AcGeMatrix2d::mirroring(AcGeLine2d(P2(0, 0), AcGeVector2d(1, 0)));
    arc.transformBy(mirror);
    // The mirror in the x axis keeps the ends and sends the top (1, 1) to (1, -1), so the same two
    // ends are now joined counterclockwise from below.
    EXPECT_FALSE(arc.isClockWise());
    EXPECT_TRUE(arc.startPoint().isEqualTo(P2(0, 0)));
    EXPECT_TRUE(arc.endPoint().isEqualTo(P2(2, 0)));
    EXPECT_TRUE(arc.isOn(P2(1, -1)));
    // The right factor acts first: the end (2, 0) is turned to (0, 2) and then scaled to (0, 4).
    arc.transformBy(AcGeMatrix2d::scaling(2.0, P2(0, 0)) * AcGeMatrix2d::rotation(kPi / 2));
    EXPECT_DOUBLE_EQ(arc.radius(), 2.0);
    EXPECT_TRUE(arc.startPoint().isEqualTo(P2(0, 0)));
    EXPECT_TRUE(arc.endPoint().isEqualTo(P2(0, 4)));
}

TEST(AcGeCircArc3d_Queries, LinearIntersectionAndTransform) {
    // A quarter arc of radius 5 in the plane x = 0, about the x axis, from +y to +z.
    const AcGeCircArc3d arc(P3(0, 0, 0), AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, 5.0, 0.0, kPi / 2);
    EXPECT_TRUE(arc.startPoint().isEqualTo(P3(0, 5, 0)));
    EXPECT_TRUE(arc.endPoint().isEqualTo(P3(0, 0, 5)));
    int n = 0;
    P3 p1, p2;
    // Through the plane at a point of the arc.
    const double c = 5 * std::cos(kPi / 4);
    // The line is perpendicular to the arc's plane and pierces it at 45 degrees on the arc, so
    // there is one point at most.
    ASSERT_TRUE(arc.intersectWith(AcGeLine3d(P3(-3, c, c), AcGeVector3d(1, 0, 0)), n, p1, p2));
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(p1.isEqualTo(P3(0, c, c)));
    // In the plane: the diagonal meets the circle twice, the arc once.
    ASSERT_TRUE(arc.intersectWith(AcGeLine3d(P3(0, 0, 0), P3(0, 1, 1)), n, p1, p2));
    // The other crossing with the circle, (0, -c, -c), is at 225 degrees, outside the quarter.
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(p1.isEqualTo(P3(0, c, c)));
    // Parallel to the plane, beside it.
    EXPECT_FALSE(arc.intersectWith(AcGeLine3d(P3(1, 0, 0), AcGeVector3d(0, 1, 1)), n, p1, p2));

    AcGeCircArc3d moved = arc;
    // Mirroring in the origin negates the coordinates before the translation: the start (0, 5, 0)
    // becomes (0, -5, 0) and then (1, -3, 3).
    moved.transformBy(AcGeMatrix3d::translation({1, 2, 3}) * AcGeMatrix3d::mirroring(AcGePoint3d(0, 0, 0)));
    EXPECT_TRUE(moved.startPoint().isEqualTo(P3(1, -3, 3)));
    EXPECT_TRUE(moved.endPoint().isEqualTo(P3(1, 2, -2)));
    EXPECT_TRUE(moved.center().isEqualTo(P3(1, 2, 3)));

    AcGeLine3d line;
    EXPECT_FALSE(arc.isLinear(line));
    const AcGeCircArc3d sliver(P3(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, 1.0, 0.0, 1e-6);
    EXPECT_TRUE(sliver.isLinear(line));  // bulge height 1.25e-13
    // The line returned on success has to run through the arc's far end within the tolerance.
    EXPECT_TRUE(line.isOn(sliver.endPoint()));
}

}  // namespace

// Samples of curves: a full circle by count (its end, the start again, left out), an arc by the
// approximation tolerance (every chord within it of the arc, both ends included), a segment by
// its two ends.
TEST(CurveSamples, ByCountAndByTolerance) {
    const AcGeCircArc3d circle(AcGePoint3d(2, 3, 0), AcGeVector3d::kZAxis, 1.5);
    AcGePoint3dArray points;
    circle.getSamplePoints(64, points);
    ASSERT_EQ(points.length(), 64);
    EXPECT_TRUE(points[0].isEqualTo(circle.evalPoint(0.0)));
    for (int i = 0; i < 64; ++i) {
        EXPECT_NEAR(points[i].distanceTo(circle.center()), 1.5, 1e-12);
        // The modulo also compares the last point with the first. If the start were repeated at
        // the end, that gap would be zero instead of about 0.147.
        EXPECT_NEAR(points[i].distanceTo(points[(i + 1) % 64]), points[0].distanceTo(points[1]), 1e-12);
    }

    const AcGeCircArc3d arc(AcGePoint3d(10, 0, 0), AcGePoint3d(0, 10, 0), AcGePoint3d(-10, 0, 0));
    // A tolerance of 0 can't be met by chords; it is included to show that sampling still ends and
    // gives a usable, increasing sequence.
    for (const double eps : {0.001, 0.1, 0.0}) {
        SCOPED_TRACE(eps);
        AcGePoint3dArray along;
        AcGeDoubleArray params;
        const double end = arc.paramOf(AcGePoint3d(-10, 0, 0));
        arc.getSamplePoints(0.0, end, eps, along, params);
        ASSERT_EQ(along.length(), params.length());
        // With the two ends alone, the half circle would be replaced by its diameter.
        ASSERT_GE(along.length(), 3);
        EXPECT_TRUE(along.first().isEqualTo(AcGePoint3d(10, 0, 0)));
        EXPECT_TRUE(along.last().isEqualTo(AcGePoint3d(-10, 0, 0)));
        for (int i = 0; i + 1 < along.length(); ++i) {
            EXPECT_LT(params[i], params[i + 1]);
            // The greatest distance between a chord and its arc, r (1 - cos(step / 2)). For radius
            // 10 and eps 0.1 the step may be about 0.283 at most, so the half circle takes at
            // least 12 chords; for eps 0.001 it takes at least 112.
            const double sagitta = 10.0 * (1.0 - std::cos((params[i + 1] - params[i]) / 2.0));
            if (eps > 0.0) {
                EXPECT_LE(sagitta, eps);
            }
        }
    }
    AcGePoint3dArray fine, coarse;
    AcGeDoubleArray p1, p2;
    arc.getSamplePoints(0.0, kPi, 0.001, fine, p1);
    arc.getSamplePoints(0.0, kPi, 0.1, coarse, p2);
    EXPECT_GT(fine.length(), coarse.length());

    const AcGeLineSeg3d segment(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0));
    AcGePoint3dArray ends;
    AcGeDoubleArray endParams;
    segment.getSamplePoints(0.0, 1.0, 0.001, ends, endParams);
    // A straight segment has no deviation to reduce, so the tolerance adds no points between the
    // ends.
    ASSERT_EQ(ends.length(), 2);
    EXPECT_TRUE(ends[1].isEqualTo(AcGePoint3d(4, 0, 0)));
    AcGePoint3dArray none;
    AcGeLine3d(AcGePoint3d(0, 0, 0), AcGeVector3d::kXAxis).getSamplePoints(8, none);
    EXPECT_TRUE(none.isEmpty()) << "an unbounded line has no samples";
}
