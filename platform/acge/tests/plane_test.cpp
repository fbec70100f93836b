/*
 * Checks how planes meet lines, segments and other planes, how they are built, and how they map to
 * 2d coordinates. A table of rows drives the line and segment test, while the other tests build
 * planes in place and compare with values worked out by hand. The intersection calls answer with a
 * bool and write their result to an output argument, so the line test checks both, also when
 * nothing is hit.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "AcGeLine3d.h"
#include "AcGeLineSeg3d.h"
#include "AcGeMatrix3d.h"
#include "AcGePlane.h"

namespace {

// One row of the line test; expected is read only when hits is true, so rows without a hit leave
// it as {}.
struct PlaneLineCase {
    const char* desc;
    AcGePlane plane;
    AcGePoint3d p1, p2;
    bool segment;  // a segment p1-p2, else the infinite line through them
    bool hits;
    AcGePoint3d expected;
};

// Has to stay above the table: the rows copy it, and objects of one source file are initialised in
// the order of their definition.
const AcGePlane kFloor(AcGePoint3d(0, 0, 3), AcGeVector3d::kZAxis);

const PlaneLineCase kPlaneLineCases[] = {
    {"vertical line through the floor", kFloor, {1, 2, 0}, {1, 2, 10}, false, true, {1, 2, 3}},
    {"slanted line", kFloor, {0, 0, 0}, {1, 1, 1}, false, true, {3, 3, 3}},
    {"the line is infinite: both points below", kFloor, {0, 0, 0}, {0, 0, 1}, false, true, {0, 0, 3}},
    {"a segment that stops short", kFloor, {0, 0, 0}, {0, 0, 1}, true, false, {}},
    {"a segment ending on the plane", kFloor, {0, 0, 0}, {0, 0, 3}, true, true, {0, 0, 3}},
    {"parallel beside the plane", kFloor, {0, 0, 5}, {1, 0, 5}, false, false, {}},
    {"parallel inside the plane", kFloor, {0, 0, 3}, {1, 1, 3}, false, false, {}},
    {"within equalVector of parallel", kFloor, {0, 0, 5}, {1, 0, 5 + 1e-13}, false, false, {}},
    {"tilted plane from three points", AcGePlane({1, 0, 0}, {0, 1, 0}, {0, 0, 1}), {0, 0, 0}, {1, 1, 1}, false, true,
     {1.0 / 3, 1.0 / 3, 1.0 / 3}},
};

TEST(AcGePlane_IntersectWithLine, TableOfCases) {
    for (const auto& c : kPlaneLineCases) {
        SCOPED_TRACE(c.desc);
        // (99, 99, 99) lies on neither plane of the table, so a changed value shows that the call
        // wrote its output.
        AcGePoint3d hit(99, 99, 99);
        const bool found = c.segment ? c.plane.intersectWith(AcGeLineSeg3d(c.p1, c.p2), hit)
                                     : c.plane.intersectWith(AcGeLine3d(c.p1, c.p2), hit);
        EXPECT_EQ(found, c.hits);
        if (c.hits) {
            EXPECT_TRUE(hit.isEqualTo(c.expected, AcGeTol()));
            EXPECT_TRUE(c.plane.isOn(hit));
        } else {
            EXPECT_TRUE(hit.isEqualTo({99, 99, 99}));  // untouched
        }
    }
}

TEST(AcGePlane_IntersectWithPlane, SharedLineOrNoneWhenParallel) {
    const AcGePlane wall(AcGePoint3d(2, 0, 0), AcGeVector3d::kXAxis);
    AcGeLine3d line;
    ASSERT_TRUE(kFloor.intersectWith(wall, line));
    // Parallel accepts either sense; the codirectional check below fixes the sign: z x x = +y.
    EXPECT_TRUE(line.direction().isParallelTo(AcGeVector3d::kYAxis));
    EXPECT_TRUE(kFloor.isOn(line.pointOnLine()));
    EXPECT_TRUE(wall.isOn(line.pointOnLine()));
    // The point of the line nearest to the first plane's origin (0, 0, 3).
    EXPECT_TRUE(line.pointOnLine().isEqualTo({2, 0, 3}));
    // Direction: this normal x other normal.
    EXPECT_TRUE(line.direction().isCodirectionalTo(AcGeVector3d::kZAxis.crossProduct(AcGeVector3d::kXAxis)));

    // The normal is (1, 0, 1) x (0, 1, 1) = (-1, -1, 1), so this is z = x + y, which meets the
    // floor where x + y = 3.
    const AcGePlane tilted({0, 0, 0}, {1, 0, 1}, {0, 1, 1});
    ASSERT_TRUE(tilted.intersectWith(kFloor, line));
    EXPECT_TRUE(tilted.isOn(line.evalPoint(5.0)));
    EXPECT_TRUE(kFloor.isOn(line.evalPoint(-5.0)));

    EXPECT_FALSE(kFloor.intersectWith(AcGePlane::kXYPlane, line));
    // Coincident planes have no single shared line, so they give false too, even with opposite
    // normals.
    EXPECT_FALSE(kFloor.intersectWith(AcGePlane(AcGePoint3d(0, 0, 3), -AcGeVector3d::kZAxis), line));
}

TEST(AcGePlane_Construction, ThreePointsCoefficientsAndDegenerate) {
    const AcGePlane p({0, 0, 2}, {1, 0, 2}, {0, 1, 2});
    EXPECT_TRUE(p.normal().isEqualTo(AcGeVector3d::kZAxis));
    double a, b, c, d;
    p.getCoefficients(a, b, c, d);
    EXPECT_DOUBLE_EQ(c, 1.0);
    EXPECT_DOUBLE_EQ(d, -2.0);
    EXPECT_DOUBLE_EQ(p.signedDistanceTo({5, 5, 7}), 5.0);
    EXPECT_TRUE(p.closestPointTo({5, 5, 7}).isEqualTo({5, 5, 2}));

    // The order of the points sets the side the normal points to.
    EXPECT_TRUE(AcGePlane({0, 0, 2}, {0, 1, 2}, {1, 0, 2}).normal().isEqualTo(-AcGeVector3d::kZAxis));

    const AcGePlane fromCoefficients(0, 0, 2, -4);  // 2z - 4 = 0
    EXPECT_TRUE(fromCoefficients.pointOnPlane().isEqualTo({0, 0, 2}));
    EXPECT_TRUE(fromCoefficients.isCoplanarTo(p));

    // The vectors between these points are parallel, so their cross product is zero and gives no
    // normal.
    const AcGePlane collinear({0, 0, 0}, {1, 1, 1}, {2, 2, 2});
    EXPECT_TRUE(collinear.isDegenerate());
    AcGePoint3d hit;
    EXPECT_FALSE(collinear.intersectWith(AcGeLine3d(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1)), hit));
    EXPECT_TRUE(AcGePlane(AcGePoint3d(1, 1, 1), AcGeVector3d::kIdentity).isDegenerate());
}

TEST(AcGePlane_Coordinates, Convert2dFollowsThePlaneAxes) {
    const AcGePlane p({1, 2, 3}, {0, 0, 1});  // normal z: axes are world x and y
    // (4, 6, 10) - (1, 2, 3) = (3, 4, 7); the 7 along the normal is dropped.
    const AcGePoint2d q = AcGePoint3d(4, 6, 10).convert2d(p);
    EXPECT_DOUBLE_EQ(q.x, 3.0);
    EXPECT_DOUBLE_EQ(q.y, 4.0);
    const AcGePlane tilted({1, 2, 3}, {1, 1, 1});
    // The point satisfies x + y + z = 6 as the plane's origin does, so it is its own projection
    // and the round trip has to return it.
    const AcGePoint3d back = tilted.evalPoint(AcGePoint3d(5, -1, 2).convert2d(tilted));
    EXPECT_TRUE(back.isEqualTo(AcGePoint3d(5, -1, 2).orthoProject(tilted)));
    // The plane-to-world matrix of a plane uses the same axes.
    EXPECT_TRUE((AcGeMatrix3d::planeToWorld(tilted) * AcGePoint3d(0.5, 0.25, 0))
                    .isEqualTo(tilted.evalPoint({0.5, 0.25})));
}

}  // namespace
