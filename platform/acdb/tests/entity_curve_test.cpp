// The curve protocol: parameters, distances, points, areas and the entity coordinate system of
// lines, arcs, circles, ellipses and polylines (lightweight and old-style).
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "dbents.h"
#include "fixtures.h"

namespace {

// Checks the shared curve interface by measuring shapes whose area, length and points can be
// worked out by hand. Outlines are kept in tables and built by small helpers, so the lightweight
// and the old-style polyline are held to the same numbers. Further tests convert between
// parameter, point and distance in both directions, and cover derivatives, closest points,
// coordinate systems, offsetting, splitting and reversing. The curves live outside a drawing, so
// nothing is opened or closed; those returned as raw pointers are freed by the test.
constexpr double kPi = std::numbers::pi;

// The bulge belongs to the segment that starts at this vertex. It is the tangent of a quarter of
// the arc's angle: 0 is straight, 1 a half circle, and a positive value runs counter-clockwise.
struct Vtx {
    double x, y, bulge;
};

std::unique_ptr<AcDbPolyline> polyline(const std::vector<Vtx>& vertices, bool closed) {
    auto pl = std::make_unique<AcDbPolyline>();
    for (unsigned int i = 0; i < vertices.size(); ++i)
        pl->addVertexAt(i, AcGePoint2d(vertices[i].x, vertices[i].y), vertices[i].bulge);
    pl->setClosed(closed);
    return pl;
}

// Shifts the start by k places and wraps round: a, b, c with k = 1 becomes b, c, a. Each bulge
// travels with its vertex, so a closed outline keeps its shape.
std::vector<Vtx> rotated(const std::vector<Vtx>& v, std::size_t k) {
    std::vector<Vtx> out;
    for (std::size_t i = 0; i < v.size(); ++i) out.push_back(v[(i + k) % v.size()]);
    return out;
}

// The area is without sign, so a clockwise outline expects the same value as a counter-clockwise
// one. The length includes the closing segment.
struct AreaCase {
    const char* desc;
    std::vector<Vtx> outline;
    double area;
    double length;
};

// A half disc over a chord of 2 has radius 1: area pi / 2, length pi for the arc plus 2 for the
// chord. The bay cuts that half disc out of a square of side 2, leaving 4 - pi / 2, and swaps one
// side of 2 for an arc of pi. The rows far from the origin must meet the same tolerance as the
// others. Two straight vertices run there and back, so the length is 2 and the area 0.
const AreaCase kAreaCases[] = {
    {"unit square", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 1.0, 4.0},
    {"same square far from the origin",
     {{1e6, 1e6, 0}, {1e6 + 1, 1e6, 0}, {1e6 + 1, 1e6 + 1, 0}, {1e6, 1e6 + 1, 0}}, 1.0, 4.0},
    {"half disc from one bulge", {{0, 0, 1.0}, {2, 0, 0}}, kPi / 2, kPi + 2.0},
    {"half disc far from the origin", {{5e5, -5e5, 1.0}, {5e5 + 2, -5e5, 0}}, kPi / 2, kPi + 2.0},
    {"clockwise half disc", {{0, 0, -1.0}, {2, 0, 0}}, kPi / 2, kPi + 2.0},
    {"square with a half-disc bay", {{0, 0, 0}, {2, 0, 0}, {2, 2, -1.0}, {0, 2, 0}}, 4.0 - kPi / 2, 6.0 + kPi},
    {"two vertices, straight", {{0, 0, 0}, {1, 0, 0}}, 0.0, 2.0},
};

TEST(EntityCurve, ClosedPolylineAreaAndLengthMatchTable) {
    for (const AreaCase& c : kAreaCases) {
        SCOPED_TRACE(c.desc);
        for (std::size_t k = 0; k < c.outline.size(); ++k) {   // the start vertex must not matter
            SCOPED_TRACE(k);
            auto pl = polyline(rotated(c.outline, k), true);
            // The area starts at -1, which no row expects, so a call that leaves it unset is
            // noticed.
            double area = -1.0, end = 0.0, length = 0.0;
            ASSERT_EQ(pl->getArea(area), Acad::eOk);
            EXPECT_NEAR(area, c.area, 1e-9);
            ASSERT_EQ(pl->getEndParam(end), Acad::eOk);
            // Each segment takes one unit of the parameter, and the closing one counts too, so a
            // closed square ends at 4. The distance at that parameter is the whole perimeter.
            EXPECT_EQ(end, static_cast<double>(c.outline.size()));
            ASSERT_EQ(pl->getDistAtParam(end, length), Acad::eOk);
            EXPECT_NEAR(length, c.length, 1e-9);
        }
    }
}

// Runs the same table through the 2D polyline, which takes points and bulges as two arrays of
// equal length instead of one vertex at a time.
TEST(EntityCurve, OldStylePolylineAnswersLikeTheLightweightOne) {
    for (const AreaCase& c : kAreaCases) {
        SCOPED_TRACE(c.desc);
        AcGePoint3dArray pts;
        AcGeDoubleArray bulges;
        for (const Vtx& v : c.outline) {
            pts.append(AcGePoint3d(v.x, v.y, 0));
            bulges.append(v.bulge);
        }
        // The elevation of 3 lifts the whole outline and must leave area and length as they are.
        AcDb2dPolyline pl(AcDb::k2dSimplePoly, pts, 3.0, Adesk::kTrue, 0.0, 0.0, &bulges);
        double area = 0.0, end = 0.0, length = 0.0;
        ASSERT_EQ(pl.getArea(area), Acad::eOk);
        EXPECT_NEAR(area, c.area, 1e-9);
        pl.getEndParam(end);
        pl.getDistAtParam(end, length);
        EXPECT_NEAR(length, c.length, 1e-9);
    }
}

// Parameters of the classes: a line's is the distance, an arc's the angle, a polyline's the
// vertex number.
struct ParamCase {
    const char* desc;
    // A factory rather than an object, because the rows build different classes. The caller owns
    // what it returns.
    std::function<AcDbCurve*()> make;
    double startParam, endParam, length;
    double probeParam;
    AcGePoint3d probePoint;
    double probeDist;
};

TEST(EntityCurve, ParametersPointsAndDistancesMatchTable) {
    // The line is 5 long (3 across, 4 up), so 2.5 is its midpoint. The arc is given from 1.5 pi to
    // 0.5 pi; as the end is smaller, a full turn is added and it runs to 2.5 pi. Its probe at 2 pi
    // lies a quarter turn in, which at radius 2 is a distance of pi.
    const ParamCase cases[] = {
        {"line", [] { return new AcDbLine(AcGePoint3d(1, 1, 0), AcGePoint3d(4, 5, 0)); }, 0, 5, 5, 2.5,
         AcGePoint3d(2.5, 3, 0), 2.5},
        {"arc over the x axis", [] { return new AcDbArc(AcGePoint3d(0, 0, 0), 2.0, 1.5 * kPi, 0.5 * kPi); },
         1.5 * kPi, 2.5 * kPi, 2 * kPi, 2 * kPi, AcGePoint3d(2, 0, 0), kPi},
        {"circle", [] { return new AcDbCircle(AcGePoint3d(1, 0, 0), AcGeVector3d::kZAxis, 1.0); }, 0, 2 * kPi,
         2 * kPi, kPi / 2, AcGePoint3d(1, 1, 0), kPi / 2},
        {"polyline with a bulge",
         [] {
             // The second segment is a half circle of radius 1, so the total is 2 + pi. Parameter
             // 1.5 is the middle of that arc, and a counter-clockwise arc from left to right
             // passes below the axis, at (3, -1).
             auto* pl = new AcDbPolyline;
             pl->addVertexAt(0, AcGePoint2d(0, 0));
             pl->addVertexAt(1, AcGePoint2d(2, 0), 1.0);
             pl->addVertexAt(2, AcGePoint2d(4, 0));
             return pl;
         },
         0, 2, 2 + kPi, 1.5, AcGePoint3d(3, -1, 0), 2 + kPi / 2},
    };
    for (const ParamCase& c : cases) {
        SCOPED_TRACE(c.desc);
        std::unique_ptr<AcDbCurve> curve(c.make());
        double s = 0, e = 0, len = 0, d = 0, p = 0;
        ASSERT_EQ(curve->getStartParam(s), Acad::eOk);
        ASSERT_EQ(curve->getEndParam(e), Acad::eOk);
        EXPECT_NEAR(s, c.startParam, 1e-12);
        EXPECT_NEAR(e, c.endParam, 1e-12);
        ASSERT_EQ(curve->getDistAtParam(e, len), Acad::eOk);
        EXPECT_NEAR(len, c.length, 1e-9);
        AcGePoint3d pt;
        ASSERT_EQ(curve->getPointAtParam(c.probeParam, pt), Acad::eOk);
        EXPECT_TRUE(pt.isEqualTo(c.probePoint, AcGeTol())) << pt.x << " " << pt.y;
        // The probe is converted back from point to parameter, then from point to distance and
        // from distance to parameter, so each conversion is checked against the same row.
        ASSERT_EQ(curve->getParamAtPoint(c.probePoint, p), Acad::eOk);
        EXPECT_NEAR(p, c.probeParam, 1e-9);
        ASSERT_EQ(curve->getDistAtPoint(c.probePoint, d), Acad::eOk);
        EXPECT_NEAR(d, c.probeDist, 1e-9);
        ASSERT_EQ(curve->getParamAtDist(c.probeDist, p), Acad::eOk);
        EXPECT_NEAR(p, c.probeParam, 1e-9);
        // Off the curve or beyond its ends: refused.
        EXPECT_EQ(curve->getParamAtPoint(AcGePoint3d(100, 100, 0), p), Acad::eInvalidInput);
        // A closed periodic curve may accept a parameter past its end, since it just goes round
        // again. A distance past the full length is refused for the periodic ones too.
        if (!curve->isPeriodic()) {
            EXPECT_EQ(curve->getPointAtParam(e + 1.0, pt), Acad::eInvalidInput);
        }
        EXPECT_EQ(curve->getParamAtDist(len + 1.0, p), Acad::eInvalidInput);
    }
}

// The derivative is taken by each class's own parameter. A line's is distance, so the result has
// length 1: (3, 4) / 5. An arc's is the angle, so the length equals the radius, and at the top the
// curve runs towards -x.
TEST(EntityCurve, FirstDerivativeFollowsTheParameter) {
    AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(3, 4, 0));
    AcGeVector3d d;
    ASSERT_EQ(line.getFirstDeriv(1.0, d), Acad::eOk);
    EXPECT_TRUE(d.isEqualTo(AcGeVector3d(0.6, 0.8, 0)));
    AcDbArc arc(AcGePoint3d(0, 0, 0), 2.0, 0.0, kPi);
    ASSERT_EQ(arc.getFirstDeriv(kPi / 2, d), Acad::eOk);
    EXPECT_TRUE(d.isEqualTo(AcGeVector3d(-2, 0, 0), AcGeTol())) << "radius times the unit tangent";
}

TEST(EntityCurve, ArcAreaIsTheSegmentClosedByItsChord) {
    AcDbArc half(AcGePoint3d(0, 0, 0), 1.0, 0.0, kPi);
    double area = 0.0;
    ASSERT_EQ(half.getArea(area), Acad::eOk);
    // The chord of a half circle is its diameter, so the segment is half a disc of radius 1.
    EXPECT_NEAR(area, kPi / 2, 1e-12);
    AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 1));
    ASSERT_EQ(line.getArea(area), Acad::eOk);
    EXPECT_EQ(area, 0.0);
    AcDbCircle circle(AcGePoint3d(5, 5, 5), AcGeVector3d(1, 1, 1), 2.0);
    ASSERT_EQ(circle.getArea(area), Acad::eOk);
    EXPECT_NEAR(area, 4 * kPi, 1e-9) << "a tilted circle measures in its own plane";
}

// The last constructor argument used here is the ratio of the half axes, so 3 and 0.5 give a minor
// half axis of 1.5. Parameter pi / 2 is its tip, (1, 2 + 1.5).
TEST(EntityCurve, EllipseLengthAreaAndPoints) {
    AcDbEllipse e(AcGePoint3d(1, 2, 0), AcGeVector3d::kZAxis, AcGeVector3d(3, 0, 0), 0.5);
    double area = 0, end = 0, len = 0;
    ASSERT_EQ(e.getArea(area), Acad::eOk);
    EXPECT_NEAR(area, kPi * 3 * 1.5, 1e-12);
    ASSERT_EQ(e.getEndParam(end), Acad::eOk);
    ASSERT_EQ(e.getDistAtParam(end, len), Acad::eOk);
    // The expected length is rounded to four decimals, hence the wider tolerance.
    EXPECT_NEAR(len, 14.5326, 1e-4) << "Ramanujan's value for a = 3, b = 1.5";
    AcGePoint3d p;
    ASSERT_EQ(e.getPointAtParam(kPi / 2, p), Acad::eOk);
    EXPECT_TRUE(p.isEqualTo(AcGePoint3d(1, 3.5, 0)));
    double param = 0;
    ASSERT_EQ(e.getParamAtPoint(AcGePoint3d(1, 3.5, 0), param), Acad::eOk);
    EXPECT_NEAR(param, kPi / 2, 1e-9);
    // A quarter of a circle-like ellipse closed by its chord.
    AcDbEllipse quarter(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(1, 0, 0), 1.0, 0.0, kPi / 2);
    ASSERT_EQ(quarter.getArea(area), Acad::eOk);
    // The quarter disc has the area pi / 4; the chord leaves out the triangle to the centre, which
    // has the area 1/2.
    EXPECT_NEAR(area, kPi / 4 - 0.5, 1e-12);
}

// Without extension the answer stays within the curve, so a point past the end gets the end point.
// With extension the foot of the perpendicular at x = 3 is allowed.
TEST(EntityCurve, ClosestPointWithAndWithoutExtension) {
    AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    AcGePoint3d p;
    ASSERT_EQ(line.getClosestPointTo(AcGePoint3d(3, 1, 0), p), Acad::eOk);
    EXPECT_TRUE(p.isEqualTo(AcGePoint3d(1, 0, 0)));
    ASSERT_EQ(line.getClosestPointTo(AcGePoint3d(3, 1, 0), p, Adesk::kTrue), Acad::eOk);
    EXPECT_TRUE(p.isEqualTo(AcGePoint3d(3, 0, 0)));
    AcDbArc arc(AcGePoint3d(0, 0, 0), 1.0, 0.0, kPi / 2);
    ASSERT_EQ(arc.getClosestPointTo(AcGePoint3d(-2, 0, 0), p, Adesk::kTrue), Acad::eOk);
    EXPECT_TRUE(p.isEqualTo(AcGePoint3d(-1, 0, 0))) << "an extended arc is its circle";
    // With a projection direction: a point above the line projects straight down onto it.
    AcDbLine tilted(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 10));
    // Distance is judged as seen along z: from above the line is the x axis, so the nearest place
    // is x = 4, and the height 4 comes from the line there. The nearest point in space would be
    // (2, 0, 2) instead.
    ASSERT_EQ(tilted.getClosestPointTo(AcGePoint3d(4, 1, 0), AcGeVector3d::kZAxis, p), Acad::eOk);
    EXPECT_TRUE(p.isEqualTo(AcGePoint3d(4, 0, 4), AcGeTol()));
}

// The x axis is Wy x N when the normal is almost parallel to z, and Wz x N otherwise. The normal
// 0.01, 0.01, 1 falls under the first case and 1, 1, 1 under the second. For the normal (1, 0, 0)
// the table expects Wz x N, which is (0, 1, 0).
TEST(EntityCurve, EcsFollowsTheArbitraryAxisRule) {
    struct Case {
        const char* desc;
        AcGeVector3d normal, xAxis;
    };
    const Case cases[] = {
        {"world z", {0, 0, 1}, {1, 0, 0}},
        {"down", {0, 0, -1}, {-1, 0, 0}},
        {"world x: Wy x N is -z", {1, 0, 0}, {0, 1, 0}},
        {"near the z axis uses Wy", {0.01, 0.01, 1}, AcGeVector3d(0, 1, 0).crossProduct(AcGeVector3d(0.01, 0.01, 1)).normal()},
        {"tilted uses Wz", {1, 1, 1}, AcGeVector3d(0, 0, 1).crossProduct(AcGeVector3d(1, 1, 1)).normal()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        // Some normals in the table are not of length 1; the z axis read back is compared with the
        // normalised one. The radius of 1 lets the point at parameter 0 be written as centre plus
        // x axis.
        AcDbCircle circle(AcGePoint3d(1, 2, 3), c.normal, 1.0);
        AcGeMatrix3d ecs;
        circle.getEcs(ecs);
        EXPECT_TRUE(ecs.getCsXAxis().isEqualTo(c.xAxis, AcGeTol()));
        EXPECT_TRUE(ecs.getCsZAxis().isEqualTo(c.normal.normal(), AcGeTol()));
        EXPECT_TRUE(ecs.getCsOrigin().isEqualTo(AcGePoint3d::kOrigin)) << "no translation";
        // The circle's parameter 0 lies along the ECS x axis.
        AcGePoint3d p;
        circle.getPointAtParam(0.0, p);
        EXPECT_TRUE(p.isEqualTo(AcGePoint3d(1, 2, 3) + c.xAxis, AcGeTol()));
    }
}

TEST(EntityCurve, PolylineKeepsElevationAndNormalInWorldPoints) {
    auto pl = polyline({{0, 0, 0}, {1, 0, 0}}, false);
    pl->setElevation(5.0);
    AcGePoint3d p;
    ASSERT_EQ(pl->getPointAt(1, p), Acad::eOk);
    EXPECT_TRUE(p.isEqualTo(AcGePoint3d(1, 0, 5)));
    // Vertices and elevation are stored in the polyline's own plane. Turning the normal over
    // leaves them as they are but changes where they lie in the world: (1, 0, 5) is now read as
    // (-1, 0, -5).
    ASSERT_EQ(pl->setNormal(AcGeVector3d(0, 0, -1)), Acad::eOk);
    ASSERT_EQ(pl->getPointAt(1, p), Acad::eOk);
    EXPECT_TRUE(p.isEqualTo(AcGePoint3d(-1, 0, -5))) << "OCS of -z: x axis is -x";
    EXPECT_EQ(pl->getPointAt(2, p), Acad::eInvalidIndex);
}

TEST(EntityCurve, SplitAndOffsetKeepTheGeometry) {
    auto pl = polyline({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, true);
    AcDbVoidPtrArray offsets;
    ASSERT_EQ(pl->getOffsetCurves(1.0, offsets), Acad::eOk);
    ASSERT_EQ(offsets.length(), 1);
    // The offset curve is a new object that the test owns. A side of 4 grows by 1 at both ends to
    // 6, hence the area 36.
    std::unique_ptr<AcDbPolyline> out(static_cast<AcDbPolyline*>(offsets[0]));
    double area = 0.0;
    out->getArea(area);
    EXPECT_NEAR(area, 36.0, 1e-9) << "a counter-clockwise square grows by a positive offset";

    AcDbVoidPtrArray pieces;
    AcGeDoubleArray params;
    // The cuts are in ascending order. One falls in the middle of the first segment, the other
    // exactly on vertex 2, where no empty piece may appear. The three pieces measure 1, 1 + pi and
    // 2.
    params.append(0.5);
    params.append(2.0);
    auto open = polyline({{0, 0, 0}, {2, 0, 1.0}, {4, 0, 0}, {6, 0, 0}}, false);
    ASSERT_EQ(open->getSplitCurves(params, pieces), Acad::eOk);
    ASSERT_EQ(pieces.length(), 3);
    double total = 0.0;
    for (void* p : pieces) {
        // Takes ownership, so each piece is freed at the end of its turn.
        std::unique_ptr<AcDbCurve> piece(static_cast<AcDbCurve*>(p));
        double e = 0, d = 0;
        piece->getEndParam(e);
        piece->getDistAtParam(e, d);
        total += d;
    }
    EXPECT_NEAR(total, 4 + kPi, 1e-9) << "the pieces add up to the whole";
}

// Reversing swaps the order of the vertices. The arc that ran from (0, 0) to (2, 0) now starts at
// (2, 0), which is vertex 1, and its bulge changes sign because it is travelled the other way.
TEST(EntityCurve, ReverseCurveRunsTheOtherWay) {
    auto pl = polyline({{0, 0, 0.5}, {2, 0, 0}, {2, 2, 0}}, false);
    ASSERT_EQ(pl->reverseCurve(), Acad::eOk);
    AcGePoint3d s;
    double bulge = 0, area = 0;
    pl->getStartPoint(s);
    EXPECT_TRUE(s.isEqualTo(AcGePoint3d(2, 2, 0)));
    pl->getBulgeAt(1, bulge);
    EXPECT_EQ(bulge, -0.5);
    pl->getArea(area);
    // A fresh copy of the outline supplies the expected area, since reversing must not change it.
    auto original = polyline({{0, 0, 0.5}, {2, 0, 0}, {2, 2, 0}}, false);
    double expected = 0;
    original->getArea(expected);
    EXPECT_NEAR(area, expected, 1e-12);

    AcDbArc arc(AcGePoint3d(0, 0, 0), 1.0, 0.0, kPi / 2);
    ASSERT_EQ(arc.reverseCurve(), Acad::eOk);
    AcGePoint3d a;
    arc.getStartPoint(a);
    // The arc began at (1, 0) and ended at (0, 1); after reversing, the old end is the start.
    EXPECT_TRUE(a.isEqualTo(AcGePoint3d(0, 1, 0), AcGeTol()));
}

}  // namespace
