/*
 * Exercises lines and segments in the plane and in space: where they meet, how far points are from
 * them, how they relate in direction, what they share, and which runtime types they report. Two
 * tables cover intersection and overlap, whose edge cases are decided by tolerance or parallelism.
 * Intersections give a point and refuse parallel input, while a shared stretch comes from
 * overlap() as a new object that the caller must delete.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "AcGeLine2d.h"
#include "AcGeLine3d.h"
#include "AcGeLineSeg2d.h"
#include "AcGeLineSeg3d.h"

namespace {

using P2 = AcGePoint2d;
using P3 = AcGePoint3d;

// Two segments, whether they meet, and the point if they do; at is not looked at otherwise.
struct SegmentCase {
    const char* desc;
    AcGePoint2d a1, a2, b1, b2;
    bool meet;
    AcGePoint2d at;
};

// The meeting point must be within equalPoint of both segments, so a gap of 5e-11 still meets and
// one of 1e-9 does not. Parallel directions give no point, even when the segments overlap or share
// an end.
const SegmentCase kSegmentCases[] = {
    {"crossing", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true, {1, 1}},
    {"touching end to end", {0, 0}, {1, 0}, {1, 0}, {1, 1}, true, {1, 0}},
    {"end on the other's middle (T)", {0, 0}, {2, 0}, {1, 0}, {1, 5}, true, {1, 0}},
    {"gap of 5e-11, inside equalPoint", {0, 0}, {1, 0}, {1 + 5e-11, 0}, {1 + 5e-11, 1}, true, {1 + 5e-11, 0}},
    {"gap of 1e-9, outside equalPoint", {0, 0}, {1, 0}, {1 + 1e-9, 0}, {1 + 1e-9, 1}, false, {}},
    {"would cross if longer", {0, 0}, {1, 0}, {2, -1}, {2, 1}, false, {}},
    {"parallel", {0, 0}, {1, 0}, {0, 1}, {1, 1}, false, {}},
    {"collinear and overlapping: not a point", {0, 0}, {2, 0}, {1, 0}, {3, 0}, false, {}},
    {"collinear touching end to end: parallel, so none", {0, 0}, {1, 0}, {1, 0}, {2, 0}, false, {}},
    {"degenerate segment", {0, 0}, {0, 0}, {-1, 0}, {1, 0}, false, {}},
};

TEST(AcGeLineSeg2d_IntersectWith, TableOfCases) {
    for (const auto& c : kSegmentCases) {
        SCOPED_TRACE(c.desc);
        const AcGeLineSeg2d a(c.a1, c.a2), b(c.b1, c.b2);
        // Starts far from the expected points, so a true result without a written point fails.
        AcGePoint2d p(99, 99);
        EXPECT_EQ(a.intersectWith(b, p), c.meet);
        if (c.meet) {
            EXPECT_TRUE(p.isEqualTo(c.at));
        }
        AcGePoint2d q(99, 99);
        EXPECT_EQ(b.intersectWith(a, q), c.meet);  // the order does not matter
        // The same segments in space, lifted to z = 4.
        const AcGeLineSeg3d a3(P3(c.a1.x, c.a1.y, 4), P3(c.a2.x, c.a2.y, 4));
        const AcGeLineSeg3d b3(P3(c.b1.x, c.b1.y, 4), P3(c.b2.x, c.b2.y, 4));
        AcGePoint3d r;
        // Both segments lie in the plane z = 4, so the spatial version must give the planar answer
        // in each row.
        EXPECT_EQ(a3.intersectWith(b3, r), c.meet);
        if (c.meet) {
            EXPECT_TRUE(r.isEqualTo({c.at.x, c.at.y, 4}));
        }
    }
}

TEST(AcGeLineSeg2d_IntersectWith, ToleranceOfTheCallDecides) {
    const AcGeLineSeg2d a(P2(0, 0), P2(1, 0)), b(P2(1.001, 0), P2(1.001, 1));
    AcGePoint2d p;
    // The gap is 0.001: too wide for the default tolerance, within the 0.01 passed below.
    EXPECT_FALSE(a.intersectWith(b, p));
    AcGeTol loose;
    loose.setEqualPoint(0.01);
    EXPECT_TRUE(a.intersectWith(b, p, loose));
}

TEST(AcGeLine3d_IntersectWith, SkewLinesDoNotMeet) {
    const AcGeLine3d x(AcGePoint3d(0, 0, 0), AcGeVector3d::kXAxis);
    const AcGeLine3d above(AcGePoint3d(0, 0, 1), AcGeVector3d::kYAxis);
    AcGePoint3d p;
    // In the xy projection the lines cross at the origin, but they pass each other at distance 1
    // in z.
    EXPECT_FALSE(x.intersectWith(above, p));
    const AcGeLine3d through(AcGePoint3d(5, -3, 0), AcGeVector3d::kYAxis);
    ASSERT_TRUE(x.intersectWith(through, p));
    EXPECT_TRUE(p.isEqualTo({5, 0, 0}));
}

TEST(AcGeLinearEnt_Queries, IsOnDistanceClosestPoint) {
    const AcGeLine3d line(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 2, 0));
    // The two points fix only the direction; the line goes on beyond them.
    EXPECT_TRUE(line.isOn({-5, -5, 0}));
    EXPECT_FALSE(line.isOn({1, 1, 1e-9}));
    AcGeTol tol;
    tol.setEqualPoint(1e-6);
    EXPECT_TRUE(line.isOn({1, 1, 1e-9}, tol));
    EXPECT_NEAR(line.distanceTo({0, 2, 0}), std::sqrt(2.0), 1e-12);
    EXPECT_TRUE(line.direction().isEqualTo(AcGeVector3d(1, 1, 0).normal()));

    const AcGeLineSeg2d seg(P2(0, 0), P2(4, 0));
    // The foot of the perpendicular, (6, 0), lies past the end, so the end point is the closest.
    EXPECT_TRUE(seg.closestPointTo({6, 3}).isEqualTo({4, 0}));
    EXPECT_TRUE(seg.closestPointTo({1, 3}).isEqualTo({1, 0}));
    // The closest point is the start (0, 0), which gives a 3-4-5 triangle; the distance to the
    // unbounded line would be 4.
    EXPECT_DOUBLE_EQ(seg.distanceTo({-3, 4}), 5.0);
    EXPECT_FALSE(seg.isOn({4.01, 0}));
    EXPECT_TRUE(seg.isOn({4 + 5e-11, 0}));
    EXPECT_TRUE(seg.midPoint().isEqualTo({2, 0}));
    EXPECT_DOUBLE_EQ(seg.length(), 4.0);
}

TEST(AcGeLineSeg2d_Relations, ColinearParallelAndBisector) {
    const AcGeLineSeg2d a(P2(0, 0), P2(2, 0));
    // Neither the opposite direction nor the gap between the segments matters, just the common
    // line.
    EXPECT_TRUE(a.isColinearTo(AcGeLineSeg2d(P2(5, 0), P2(3, 0))));
    EXPECT_FALSE(a.isColinearTo(AcGeLineSeg2d(P2(0, 1), P2(2, 1))));
    EXPECT_TRUE(a.isParallelTo(AcGeLineSeg2d(P2(0, 1), P2(2, 1))));
    EXPECT_TRUE(a.isPerpendicularTo(AcGeLine2d(P2(7, 7), AcGeVector2d(0, -1))));
    AcGeLine2d bisector;
    a.getBisector(bisector);
    // The bisector passes through the midpoint (1, 0), and its direction is that of the segment
    // turned a quarter counterclockwise.
    EXPECT_TRUE(bisector.isOn({1, 10}));
    EXPECT_TRUE(bisector.direction().isEqualTo(AcGeVector2d::kYAxis));
}

// Two segments and the stretch they share, with s and e ordered along the first segment whichever
// way the second runs.
struct OverlapCase {
    const char* desc;
    AcGePoint2d a1, a2, b1, b2;
    bool overlaps;
    AcGePoint2d s, e;  // along a's direction
};

// A single shared end point has no length and does not count as an overlap.
const OverlapCase kOverlapCases[] = {
    {"partial", {0, 0}, {4, 0}, {2, 0}, {6, 0}, true, {2, 0}, {4, 0}},
    {"other reversed", {0, 0}, {4, 0}, {6, 0}, {2, 0}, true, {2, 0}, {4, 0}},
    {"other inside", {0, 0}, {4, 0}, {3, 0}, {1, 0}, true, {1, 0}, {3, 0}},
    {"identical", {0, 0}, {4, 0}, {0, 0}, {4, 0}, true, {0, 0}, {4, 0}},
    {"only a shared end point", {0, 0}, {4, 0}, {4, 0}, {6, 0}, false, {}, {}},
    {"apart on one line", {0, 0}, {4, 0}, {5, 0}, {6, 0}, false, {}, {}},
    {"parallel beside", {0, 0}, {4, 0}, {0, 1}, {4, 1}, false, {}, {}},
};

TEST(AcGeLineSeg2d_Overlap, TableOfCases) {
    for (const auto& c : kOverlapCases) {
        SCOPED_TRACE(c.desc);
        const AcGeLineSeg2d a(c.a1, c.a2), b(c.b1, c.b2);
        AcGeLinearEnt2d* raw = nullptr;
        EXPECT_EQ(a.overlap(b, raw), c.overlaps);
        // overlap() passes ownership of its result to the caller; the pointer is wrapped at once
        // so that a failing check below does not leak it.
        std::unique_ptr<AcGeLinearEnt2d> ov(raw);
        if (!c.overlaps) {
            EXPECT_EQ(raw, nullptr);
            continue;
        }
        ASSERT_NE(raw, nullptr);
        ASSERT_EQ(ov->type(), AcGe::kLineSeg2d);
        // The cast relies on the type() check above, an ASSERT that leaves the test when the
        // object is of another class.
        const auto* seg = static_cast<const AcGeLineSeg2d*>(ov.get());
        EXPECT_TRUE(seg->startPoint().isEqualTo(c.s));
        EXPECT_TRUE(seg->endPoint().isEqualTo(c.e));
    }
    // A line and a segment share the segment; two lines the line.
    AcGeLinearEnt2d* raw = nullptr;
    ASSERT_TRUE(AcGeLine2d(P2(0, 0), P2(1, 0)).overlap(AcGeLineSeg2d(P2(3, 0), P2(5, 0)), raw));
    std::unique_ptr<AcGeLinearEnt2d> ov(raw);
    EXPECT_EQ(ov->type(), AcGe::kLineSeg2d);
    ASSERT_TRUE(AcGeLine2d(P2(0, 0), P2(1, 0)).overlap(AcGeLine2d(P2(7, 0), AcGeVector2d(-1, 0)), raw));
    // raw already holds the second result, so reset() deletes the first one and takes over the new
    // one.
    ov.reset(raw);
    EXPECT_EQ(ov->type(), AcGe::kLine2d);
}

TEST(AcGeEntity_Type, KindsFollowTheClassTree) {
    const AcGeLineSeg2d seg;
    EXPECT_EQ(seg.type(), AcGe::kLineSeg2d);
    EXPECT_TRUE(seg.isKindOf(AcGe::kLinearEnt2d));
    EXPECT_TRUE(seg.isKindOf(AcGe::kCurve2d));
    EXPECT_TRUE(seg.isKindOf(AcGe::kEntity2d));
    // isKindOf accepts the class itself and its ancestors, but not a sibling.
    EXPECT_FALSE(seg.isKindOf(AcGe::kLine2d));
    // These numeric values are fixed: a change to the enumeration must keep them at 16 and 33.
    EXPECT_EQ(static_cast<int>(AcGe::kEllipArc2d), 16);
    EXPECT_EQ(static_cast<int>(AcGe::kSplineEnt2d), 33);
    // The source is a temporary that is gone after this statement, so the copy must stand on its
    // own and keep the segment type behind the base pointer.
    std::unique_ptr<AcGeEntity3d> copy(AcGeLineSeg3d(P3(1, 2, 3), P3(4, 5, 6)).copy());
    EXPECT_EQ(copy->type(), AcGe::kLineSeg3d);
    EXPECT_TRUE(copy->isOn({4, 5, 6}));
}

}  // namespace
