// Rings, profiles and booleans: exact areas and centroids with arcs, point location, ring in
// ring, extents, the chord rule of drawing, sampling, DWG filing, the three booleans, and editing
// along a ring (closest point, locating, meeting curves, splitting).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "AcDbDatabase.h"
#include "AcDbDwgMemoryFiler.h"
#include "AcDbHostApplicationServices.h"
#include "AecDrawingSetup.h"
#include "AcDbPolyline.h"
#include "AcGeLine2d.h"
#include "AecGe.h"
#include "aced/draw_recorder.h"

namespace {

using std::numbers::pi;

// Corners run counterclockwise, so the signed area is +12. No bulges are given, which leaves the
// four sides straight. Their lengths are 4, 3, 4 and 3, and the segment numbers and distances
// expected in the locating test follow from this order.
AecGeRing square() { return AecGeRing({{0, 0}, {4, 0}, {4, 3}, {0, 3}}); }
AecGeRing rect(double x0, double y0, double x1, double y1) { return AecGeRing::rectangle({x0, y0}, {x1, y1}); }
// (-1,0) bulge 0, (1,0) bulge 1: the upper half of the unit disc.
AecGeRing halfDisc() { return AecGeRing({{-1, 0}, {1, 0}}, {0.0, 1.0}); }

// Reversing a ring flips the sign of its area but must not change which points count as inside.
// Each location case therefore runs on a fresh counterclockwise square and on the reversed ring.
TEST(AecGeRing, AreaLocationAndExtents) {
    AecGeRing ring = square();
    EXPECT_DOUBLE_EQ(ring.signedArea(), 12.0);
    ring.reverse();
    EXPECT_DOUBLE_EQ(ring.signedArea(), -12.0);

    // Sides and corners alike belong to the boundary: (4, 1.5) is halfway up the right side and
    // (0, 0) is a corner.
    struct Case { AcGePoint2d p; AecGePointLocation where; };
    for (const Case& c : {Case{{2, 1}, kAecGeInside}, Case{{4, 1.5}, kAecGeOnBoundary},
                          Case{{0, 0}, kAecGeOnBoundary}, Case{{5, 5}, kAecGeOutside}}) {
        EXPECT_EQ(square().pointLocation(c.p), c.where) << c.p.x << "," << c.p.y;
        EXPECT_EQ(ring.pointLocation(c.p), c.where) << "reversed " << c.p.x << "," << c.p.y;
    }

    // The two results are the upper left and lower right corners, not minimum and maximum: the 4
    // by 2 rectangle gives (0, 2) and (4, 0). That is why the half disc's top is read from a.y.
    AcGePoint2d a, b;
    rect(0, 0, 4, 2).getExtents(a, b);
    EXPECT_EQ(a, AcGePoint2d(0, 2));
    EXPECT_EQ(b, AcGePoint2d(4, 0));
    halfDisc().getExtents(a, b);   // the arc's top counts
    EXPECT_NEAR(a.y, 1.0, 1e-12);
}

// The expected values are closed forms for a unit half disc: the area is pi/2 and the centroid
// lies 4/(3 pi) = 0.4244132 above the chord. Moving the ring by (1000, 2000) must shift the
// centroid by exactly that, to within the looser tolerance that larger coordinates need.
TEST(AecGeRing, ArcAreaCentroidAndLocation) {
    AecGeRing ring = halfDisc();
    EXPECT_NEAR(ring.signedArea(), pi / 2.0, 1e-12);
    EXPECT_NEAR(ring.centroid().x, 0.0, 1e-12);
    EXPECT_NEAR(ring.centroid().y, 0.4244132, 1e-7);
    ring.transformBy(AcGeMatrix2d::translation({1000, 2000}));
    EXPECT_NEAR(ring.centroid().x, 1000.0, 1e-9);
    EXPECT_NEAR(ring.centroid().y, 2000.4244132, 1e-7);

    // The points tell the arc from its bounding box and from its chord. (0.9, 0.5) is in the box
    // but sqrt(0.81 + 0.25) = 1.03 from the centre, so it is outside, while (0.5, 0.5) at 0.71 is
    // inside although it lies above the chord.
    struct Case { AcGePoint2d p; AecGePointLocation where; };
    for (const Case& c : {Case{{0, 1}, kAecGeOnBoundary}, Case{{0, 0.99}, kAecGeInside},
                          Case{{0.9, 0.5}, kAecGeOutside}, Case{{0, -0.01}, kAecGeOutside},
                          Case{{0.5, 0.5}, kAecGeInside}})
        EXPECT_EQ(halfDisc().pointLocation(c.p), c.where) << c.p.x << "," << c.p.y;

    // The arc as a curve: counterclockwise from angle 0 to pi about the origin.
    const AcGeCircArc2d arc = halfDisc().segments()[1].arc();
    EXPECT_NEAR(arc.radius(), 1.0, 1e-12);
    EXPECT_FALSE(arc.isClockWise());
    EXPECT_NEAR(arc.endAng() - arc.startAng(), pi, 1e-12);
    // Reversing a segment swaps its ends and negates its bulge, so the same half circle now runs
    // clockwise from (-1, 0). Building a segment from that curve again must give bulge -1, which
    // shows that the direction survives the conversion both ways.
    AecGeRingSeg back = halfDisc().segments()[1];
    back.reverse();
    const AcGeCircArc2d cw = back.arc();
    EXPECT_TRUE(cw.isClockWise());
    EXPECT_NEAR(cw.startPoint().distanceTo({-1, 0}), 0.0, 1e-12);
    EXPECT_NEAR(AecGeRingSeg(cw).bulge(), -1.0, 1e-12);

    // Splitting keeps the circle: two quarter arcs meeting at the top.
    AecGeRingSeg first, second;
    // A bulge is the tangent of a quarter of the arc's angle. The half circle has tan(pi/4) = 1,
    // and each half of it spans pi/2, so its bulge is tan(pi/8), about 0.414, and not half of 1.
    halfDisc().segments()[1].split(0.5, first, second);
    EXPECT_NEAR(first.endPoint().distanceTo({0, 1}), 0.0, 1e-12);
    EXPECT_NEAR(first.bulge(), std::tan(pi / 8.0), 1e-12);
    EXPECT_NEAR(second.center().distanceTo({0, 0}), 0.0, 1e-12);
    EXPECT_NEAR(first.length() + second.length(), pi, 1e-12);
}

TEST(AecGeRing, PointsOnTheChordOfAnArcEdgeAreInside) {
    // A band along y 0..1 with a half disc hanging from (-2,0)-(2,0): the arc's chord runs
    // through the inside.
    const AecGeRing ring({{-4, 0}, {-2, 0}, {2, 0}, {4, 0}, {4, 1}, {-4, 1}}, {0.0, 1.0});
    struct Case { AcGePoint2d p; AecGePointLocation where; };
    // The arc goes counterclockwise from (-2, 0) to (2, 0), so it dips to (0, -2). (0, 0) and
    // (1.5, 0) lie on its chord, which is no edge of the ring, while (3, 0) lies on a real
    // straight edge.
    for (const Case& c : {Case{{0, 0}, kAecGeInside}, Case{{1.5, 0}, kAecGeInside}, Case{{0, -1}, kAecGeInside},
                          Case{{0, -2.5}, kAecGeOutside}, Case{{3, 0}, kAecGeOnBoundary}, Case{{3, -0.5}, kAecGeOutside}})
        EXPECT_EQ(ring.pointLocation(c.p), c.where) << c.p.x << "," << c.p.y;
    // So a hole hanging from that chord counts as a hole.
    AecGeProfile profile(ring);
    // The hole is the lower half of the unit disc, with its straight edge on the chord. The
    // outline has 8 for the band and 2 pi for the half disc of radius 2, and the hole takes pi/2
    // away. A test that took chord points for boundary or outside would miss the hole.
    profile.appendRing(AecGeRing({{-1, 0}, {1, 0}}, {0.0, -1.0}));
    EXPECT_NEAR(profile.area(), 8.0 + 2.0 * pi - pi / 2.0, 1e-12);
}

TEST(AecGeRing, RingInRing) {
    struct Case { const char* what; AecGeRing inner, outer; bool inside; };
    // Contact alone does not rule a ring out: the 2 by 2 square shares a corner and parts of two
    // sides with the 4 by 4 one and still counts as inside. An identical ring does not. In the
    // last case the inner ring starts inside but rises to y = 5, past the square's top at 3.
    const Case cases[] = {
        {"nested", rect(1, 1, 3, 2), square(), true},
        {"identical", square(), square(), false},
        {"touching corner", rect(0, 0, 2, 2), rect(0, 0, 4, 4), true},
        {"crossing", rect(2, 1, 6, 2), square(), false},
        {"outside", rect(5, 5, 6, 6), square(), false},
        {"cut through by an edge", AecGeRing({{1, 1}, {3, 1}, {3, 5}, {2, 5}, {2, 2}, {1, 2}}), square(), false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.inner.isInside(c.outer), c.inside) << c.what;
    EXPECT_FALSE(square().isInside(rect(1, 1, 3, 2)));
}

TEST(AecGeRing, LocatingPointsAndMeetingOtherRings) {
    const AecGeRing ring = square();   // sides 4, 3, 4, 3
    // A corner belongs to two segments, and the mode picks one: (4, 0) is the start of segment 1
    // or the end of segment 0, at distance 4 either way. Segment 3 runs down from (0, 3), so (0,
    // 1.5) is at half of it, and 4 + 3 + 4 + 1.5 = 12.5 along the ring.
    struct Case { AcGePoint2d p; AecGeRing::LocateMode mode; int seg; double param; double along; };
    for (const Case& c : {Case{{2, 0}, AecGeRing::kFirstPoint, 0, 0.5, 2.0}, Case{{4, 0}, AecGeRing::kFirstPoint, 1, 0.0, 4.0},
                          Case{{4, 0}, AecGeRing::kSecondPoint, 0, 1.0, 4.0}, Case{{0, 1.5}, AecGeRing::kFirstPoint, 3, 0.5, 12.5}}) {
        int seg = -1;
        double param = -1;
        ASSERT_TRUE(ring.locate(c.p, seg, param, c.mode)) << c.p.x << "," << c.p.y;
        EXPECT_EQ(seg, c.seg) << c.p.x << "," << c.p.y;
        EXPECT_NEAR(param, c.param, 1e-12);
        EXPECT_NEAR(ring.positionAlong(c.p), c.along, 1e-12);
    }
    int seg = 0;
    double param = 0;
    // Locating needs a point on the ring and fails for an interior one, whereas closestPoint
    // accepts it. From (2, 1) the bottom side is 1 away and the other three are 2 away, so the
    // answer is unambiguous.
    EXPECT_FALSE(ring.locate({2, 1}, seg, param));
    AcGePoint2d near;
    ASSERT_TRUE(ring.closestPoint({2, 1}, seg, param, near));
    EXPECT_EQ(seg, 0);
    EXPECT_EQ(near, AcGePoint2d(2, 0));
    // On an arc: the half disc's arc runs from (1,0) over (0,1).
    ASSERT_TRUE(halfDisc().locate({0, 1}, seg, param));
    EXPECT_EQ(seg, 1);
    EXPECT_NEAR(param, 0.5, 1e-12);

    // The first rectangle crosses the right side at y = 1 and y = 2. The second lies wholly
    // inside, and containment without contact gives no points.
    EXPECT_EQ(ring.intersectWith(rect(2, 1, 6, 2)).size(), 2u);
    EXPECT_EQ(ring.intersectWith(rect(1, 1, 2, 2)).size(), 0u);
    const std::vector<AcGePoint2d> cut = ring.intersectWith(AecGeRingSeg({2, -1}, {2, 4}));
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0], AcGePoint2d(2, 0));
    EXPECT_EQ(cut[1], AcGePoint2d(2, 3));
    // At height 0.5 the line meets the arc at x = -0.866 and x = 0.866 and misses the straight
    // edge at y = 0, so both points come from one segment.
    EXPECT_EQ(halfDisc().intersectWith(AecGeRingSeg({-2, 0.5}, {2, 0.5})).size(), 2u);
}

TEST(AecGeRing, PolylineRoundTripKeepsBulges) {
    AcDbPolyline pline;
    // The bulges cover a straight side and arcs of both directions. They are compared exactly
    // below, as the round trip copies vertices and bulges and should not recompute them through
    // centre and radius.
    const double bulges[] = {0.0, 0.5, -0.25, 0.0};
    const AcGePoint2d points[] = {{0, 0}, {5, 0}, {5, 4}, {0, 4}};
    for (unsigned int i = 0; i < 4; ++i) pline.addVertexAt(i, points[i], bulges[i]);
    pline.setClosed(true);
    AecGeRing ring;
    ASSERT_EQ(ring.fromPolyline(pline), Acad::eOk);
    AcDbPolyline back;
    ring.toPolyline(back);
    ASSERT_EQ(back.numVerts(), 4u);
    EXPECT_TRUE(back.isClosed());
    for (unsigned int i = 0; i < 4; ++i) {
        double bulge = 0;
        AcGePoint2d p;
        back.getBulgeAt(i, bulge);
        back.getPointAt(i, p);
        EXPECT_EQ(bulge, bulges[i]);
        EXPECT_EQ(p, points[i]);
    }
    // A single vertex makes no segment, so the conversion reports invalid input.
    AcDbPolyline one;
    one.addVertexAt(0, {0, 0});
    EXPECT_EQ(ring.fromPolyline(one), Acad::eInvalidInput);
}

TEST(AecGeRing, DrawingChordsArcsInStepsOf34ThOfATurn) {
    // A full circle of two half arcs: 34 equal chords, ends on the circle.
    AecGeRing circle = AecGeRing::circle({3, -2}, 2.5);
    // drawPoints leaves out the start of its segment, so the chain is seeded with it. Each half
    // circle then adds 17 points, which gives 1 + 34 = 35.
    std::vector<AcGePoint2d> pts{circle.segments()[0].startPoint()};
    for (const AecGeRingSeg& seg : circle.segments())
        for (const AcGePoint2d& p : seg.drawPoints()) pts.push_back(p);
    ASSERT_EQ(pts.size(), 35u);
    for (const AcGePoint2d& p : pts) EXPECT_NEAR(p.distanceTo({3, -2}), 2.5, 1e-12);
    for (std::size_t i = 0; i + 2 < pts.size(); ++i) {
        // The sum of the radius vectors to a chord's two ends points at the middle of that chord.
        // Neighbouring chords must therefore be turned by 2 pi / 34 against each other, whose
        // cosine is 0.98297.
        const AcGeVector2d m1 = (pts[i] - AcGePoint2d(3, -2)) + (pts[i + 1] - AcGePoint2d(3, -2));
        const AcGeVector2d m2 = (pts[i + 1] - AcGePoint2d(3, -2)) + (pts[i + 2] - AcGePoint2d(3, -2));
        EXPECT_NEAR(m1.normal().dotProduct(m2.normal()), 0.9829730996839, 1e-12) << i;
    }
    // A quarter: 8 chords of 2pi/34 and one of pi/34; clockwise alike.
    for (double bulge : {std::tan(pi / 8.0), -std::tan(pi / 8.0)}) {
        // A quarter turn holds 34 / 4 = 8.5 steps, so eight full chords are followed by a half one
        // that ends at the segment's end point. The negative bulge runs the same quarter downwards
        // from (1, 0) to (0, -1).
        const AecGeRingSeg quarter({1, 0}, bulge > 0 ? AcGePoint2d(0, 1) : AcGePoint2d(0, -1), bulge);
        const std::vector<AcGePoint2d> q = quarter.drawPoints();
        ASSERT_EQ(q.size(), 9u);
        AcGePoint2d prev(1, 0);
        for (std::size_t i = 0; i < q.size(); ++i) {
            const double angle = std::abs((prev - AcGePoint2d(0, 0)).angleTo(q[i] - AcGePoint2d(0, 0)));
            EXPECT_NEAR(angle, i < 8 ? 2 * pi / 34 : pi / 34, 1e-12);
            prev = q[i];
        }
        EXPECT_NEAR(q.back().distanceTo(quarter.endPoint()), 0.0, 1e-12);
    }
}

// Unlike drawPoints, a drawn polyline includes the start of its segment: the straight edge has 2
// points and the arc 17 + 1 = 18. The height becomes the z of the points.
TEST(AecGeRing, DrawsEachSegmentAsAPolylineAtItsHeight) {
    aced::DrawRecorder recorder;
    AecGeRing ring = halfDisc();
    ring.draw(recorder.worldDraw().geometry(), 2.5);
    const auto lines = recorder.primitives(aced::DrawPrimitive::Kind::Polyline);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].points.size(), 2u);
    EXPECT_EQ(lines[1].points.size(), 18u);   // 17 chords for half a turn
    EXPECT_EQ(lines[1].points.front(), AcGePoint3d(1, 0, 2.5));
    EXPECT_NEAR(lines[1].points.back().distanceTo(AcGePoint3d(-1, 0, 2.5)), 0.0, 1e-12);
}

TEST(AecGeRing, SamplingArcsByDeviation) {
    // A chord over the angle t departs from a unit arc by 1 - cos(t/2). For 0.01 this allows t =
    // 0.283, and pi / 0.283 = 11.1 rounds up to 12 chords, hence 11 points between the ring's 2
    // vertices. Deviation 0 cannot be met by any number of chords, so there the count stops at
    // 128, or at the 16 passed as second argument.
    EXPECT_EQ(halfDisc().samplePoints(0.01).size(), 2u + 11u);   // 12 chords on the arc
    EXPECT_EQ(halfDisc().samplePoints(0.0).size(), 2u + 127u);   // 128
    EXPECT_EQ(halfDisc().samplePoints(0.0, 16).size(), 2u + 15u);
    EXPECT_EQ(square().samplePoints(0.01).size(), 4u);
}

// A ring through `points` (bulges as given) with each straight segment cut into `pieces`.
AecGeRing cutInPieces(const std::vector<AcGePoint2d>& points, const std::vector<double>& bulges, int pieces) {
    std::vector<AcGePoint2d> out;
    std::vector<double> outBulges;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The index wraps so that the last vertex joins the first. A bulge list shorter than the
        // points means straight segments for the rest.
        const AcGePoint2d a = points[i], b = points[(i + 1) % points.size()];
        const double bulge = i < bulges.size() ? bulges[i] : 0.0;
        // An arc stays whole because its bulge describes the full segment; copying it to each
        // piece would change the shape. Straight sides add their start and inner points, and the
        // end comes from the next side, so no point is doubled.
        const int n = bulge != 0.0 ? 1 : pieces;
        for (int k = 0; k < n; ++k) {
            out.push_back(a + (b - a) * (double(k) / n));
            outBulges.push_back(bulge);
        }
    }
    return AecGeRing(out, outBulges);
}

TEST(AecGeRing, SelfIntersectionOfLongRings) {
    struct Case {
        const char* name;
        std::vector<AcGePoint2d> points;
        std::vector<double> bulges;
        bool crossing;
    };
    // Passing twice through (4, 4) counts as crossing even though the two loops merely touch
    // there. In the arc cases the sagitta is 0.5 * 10 / 2 = 2.5: a positive bulge lifts the top
    // side to 3.5, and a negative one drops it to -1.5, through the bottom side at 0.
    const Case cases[] = {
        {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {}, false},
        {"bow tie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, {}, true},
        {"through a vertex twice", {{0, 0}, {4, 0}, {4, 4}, {8, 4}, {8, 8}, {4, 8}, {4, 4}, {0, 4}}, {}, true},
        {"arc bulging away", {{0, 0}, {10, 0}, {10, 1}, {0, 1}}, {0, 0, 0.5, 0}, false},
        {"arc bulging across the far side", {{0, 0}, {10, 0}, {10, 1}, {0, 1}}, {0, 0, -0.5, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Whole and with the straight segments in pieces (rings long enough for the grid).
        EXPECT_EQ(AecGeRing(c.points, c.bulges).isSelfIntersecting(0.001), c.crossing);
        const AecGeRing long_ = cutInPieces(c.points, c.bulges, 12);
        // The shortest case is the one with an arc, at 3 * 12 + 1 = 37 segments. With fewer pieces
        // a ring could fall under 32, and the second check would no longer cover long rings.
        ASSERT_GE(long_.segments().size(), 32u);
        EXPECT_EQ(long_.isSelfIntersecting(0.001), c.crossing);
    }
}

TEST(AecGeRing, Validity) {
    EXPECT_TRUE(square().isValid());
    EXPECT_FALSE(square().isSelfIntersecting());
    EXPECT_FALSE(AecGeRing({{0, 0}, {0, 0}, {1, 1}}).isValid());   // a zero-length segment
    EXPECT_TRUE(AecGeRing({{0, 0}, {2, 2}, {2, 0}, {0, 2}}).isSelfIntersecting());
    // A ring left open by a tiny gap is closed by finalize.
    AecGeRing open;
    // The last segment ends 1e-12 above the first one's start. With tolerance 0 that is a gap, and
    // after finalize the ends must meet exactly.
    open.append(AecGeRingSeg({0, 0}, {4, 0}));
    open.append(AecGeRingSeg({4, 0}, {4, 3}));
    open.append(AecGeRingSeg({4, 3}, {0, 1e-12}));
    EXPECT_FALSE(open.isClosed(0.0));
    open.finalize();
    EXPECT_TRUE(open.isClosed(0.0));
}

// The outline has area 80 and the hole 4, so 76 remains. The flag reverses the hole alone, to show
// that the profile's area does not depend on the direction in which a hole was given.
AecGeProfile frameWithHole(bool holeClockwise) {
    AecGeProfile profile(rect(0, 0, 10, 8));
    AecGeRing hole = rect(4, 3, 6, 5);
    if (holeClockwise) hole.reverse();
    profile.appendRing(hole);
    return profile;
}

TEST(AecGeProfile, AreaLocationAndFiling) {
    for (bool cw : {false, true}) EXPECT_DOUBLE_EQ(frameWithHole(cw).area(), 76.0) << cw;
    const AecGeProfile profile = frameWithHole(true);
    // Inside the hole is outside the profile, and the hole's own edge is boundary just like the
    // outline.
    EXPECT_EQ(profile.pointLocation({5, 4}), kAecGeOutside);
    EXPECT_EQ(profile.pointLocation({1, 1}), kAecGeInside);
    EXPECT_EQ(profile.pointLocation({4, 4}), kAecGeOnBoundary);
    EXPECT_TRUE(profile.isValid());
    AecGeProfile crossing(rect(0, 0, 10, 8));
    // A hole must stay within the outline: this one reaches x = 12, past the side at x = 10. An
    // empty profile and a ring of two straight segments, which encloses nothing, are invalid too.
    crossing.appendRing(rect(8, 2, 12, 5));
    EXPECT_FALSE(crossing.isValid());
    EXPECT_FALSE(AecGeProfile().isValid());
    EXPECT_FALSE(AecGeProfile(AecGeRing({{0, 0}, {1, 0}})).isValid());

    AecGeProfile arcs(halfDisc());
    arcs.appendRing(AecGeRing::circle({0, 0.5}, 0.1));
    AcDbDwgMemoryFiler filer;
    ASSERT_EQ(arcs.dwgOutFields(&filer), Acad::eOk);
    // The filer is written and then read, so its position must go back to the start first. Points
    // and bulges are compared exactly, since filing must not round them.
    filer.rewind();
    AecGeProfile back;
    ASSERT_EQ(back.dwgInFields(&filer), Acad::eOk);
    ASSERT_EQ(back.ringCount(), 2);
    for (int r = 0; r < 2; ++r) {
        const auto& a = arcs.rings()[static_cast<std::size_t>(r)].segments();
        const auto& b = back.rings()[static_cast<std::size_t>(r)].segments();
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].startPoint(), b[i].startPoint());
            EXPECT_EQ(a[i].bulge(), b[i].bulge());
        }
    }
    // A damaged stream leaves the profile as it was.
    filer.rewind();
    filer.failAtItem(3);
    AecGeProfile keep = frameWithHole(false);
    EXPECT_NE(keep.dwgInFields(&filer), Acad::eOk);
    EXPECT_EQ(keep.ringCount(), 2);
}

TEST(AecGeProfile, SubtractKeepsArcsOfAHoleInside) {
    const AecGeProfile frame(rect(0, 0, 10, 8));
    // The booleans return a new profile that the caller owns, or null when no area is left. The
    // circle lies wholly inside, so its two half arcs come back with bulges of size 1, and as a
    // hole it runs clockwise, against the outline.
    std::unique_ptr<AecGeProfile> holed(frame.subtract(AecGeProfile(AecGeRing::circle({5, 4}, 1.0))));
    ASSERT_TRUE(holed);
    EXPECT_NEAR(holed->area(), 76.8584073, 1e-7);
    ASSERT_EQ(holed->ringCount(), 2);
    const AecGeRing& hole = holed->rings()[1];
    ASSERT_EQ(hole.segments().size(), 2u);
    for (const AecGeRingSeg& seg : hole.segments()) EXPECT_NEAR(std::abs(seg.bulge()), 1.0, 1e-12);
    EXPECT_LT(hole.signedArea(), 0.0);

    // The rectangle overlaps the frame by 2 by 3, so 80 - 6 = 74. The outline keeps its 4 corners
    // and gains 4 at the notch: two on the right side and two at x = 8.
    std::unique_ptr<AecGeProfile> notched(frame.subtract(AecGeProfile(rect(8, 2, 12, 5))));
    ASSERT_TRUE(notched);
    ASSERT_EQ(notched->ringCount(), 1);
    EXPECT_EQ(notched->rings()[0].segments().size(), 8u);
    EXPECT_NEAR(notched->area(), 74.0, 1e-9);
    EXPECT_GT(notched->rings()[0].signedArea(), 0.0);

    EXPECT_EQ(frame.subtract(AecGeProfile(rect(-1, -1, 11, 9))), nullptr);

    // A circle across the outline: a notch whose arc is fitted again from the clipped points.
    std::unique_ptr<AecGeProfile> bitten(frame.subtract(AecGeProfile(AecGeRing::circle({10, 4}, 1.0))));
    ASSERT_TRUE(bitten);
    ASSERT_EQ(bitten->ringCount(), 1);
    // Half of the circle lies within the frame, so pi/2 is removed. The tolerance is wider than
    // for the inner hole because the arc is a fit and not a copy.
    EXPECT_NEAR(bitten->area(), 80.0 - pi / 2.0, 1e-4);
    int arcs = 0;
    for (const AecGeRingSeg& seg : bitten->rings()[0].segments()) {
        if (!seg.isArc()) continue;
        ++arcs;
        EXPECT_NEAR(seg.center().distanceTo({10, 4}), 0.0, 1e-3);
        EXPECT_LT(seg.bulge(), 0.0);   // the notch turns clockwise in a counterclockwise ring
    }
    EXPECT_EQ(arcs, 1);
}

TEST(AecGeProfile, UniteRefitsTheArc) {
    const AecGeProfile disc(AecGeRing({{-2, 0}, {2, 0}}, {0.0, 1.0}));
    // The rectangle hangs below the half disc of radius 2 and shares its straight edge. That edge
    // must vanish, leaving the left, bottom and right sides and one arc, with area 2 pi + 4.
    std::unique_ptr<AecGeProfile> united(disc.unite(AecGeProfile(rect(-2, -1, 2, 0))));
    ASSERT_TRUE(united);
    ASSERT_EQ(united->ringCount(), 1);
    int lines = 0, arcs = 0;
    for (const AecGeRingSeg& seg : united->rings()[0].segments()) {
        if (!seg.isArc()) {
            ++lines;
            continue;
        }
        ++arcs;
        EXPECT_NEAR(seg.center().distanceTo({0, 0}), 0.0, 1e-3);
        EXPECT_NEAR(seg.radius(), 2.0, 1e-3);
    }
    EXPECT_EQ(lines, 3);
    EXPECT_EQ(arcs, 1);
    EXPECT_NEAR(united->area(), 2 * pi + 4, 1e-4);
}

TEST(AecGeProfile, Intersect) {
    const AecGeProfile big(rect(0, 0, 30, 30));
    // The overlap is the square from 5 to 30 in both directions: 25 * 25 = 625, centred at 17.5.
    // The next pair overlaps by 20 * 25 = 500, and the last one lies apart and gives null.
    std::unique_ptr<AecGeProfile> overlap(big.intersect(AecGeProfile(rect(5, 5, 35, 35)), 1e-10));
    ASSERT_TRUE(overlap);
    EXPECT_NEAR(overlap->area(), 625.0, 1e-9);
    EXPECT_NEAR(overlap->centroid().x, 17.5, 1e-9);
    EXPECT_NEAR(overlap->centroid().y, 17.5, 1e-9);
    overlap.reset(big.intersect(AecGeProfile(rect(10, 5, 40, 35))));
    ASSERT_TRUE(overlap);
    EXPECT_NEAR(overlap->area(), 500.0, 1e-9);
    EXPECT_EQ(big.intersect(AecGeProfile(rect(40, 40, 50, 50))), nullptr);
}

TEST(AecGeTol, BooleanToleranceFollowsTheDrawingUnit) {
    struct Case { int unit; double tol; };
    for (const Case& c : {Case{2, 0.001}, Case{24, 0.1}, Case{25, 1.0}, Case{31, 0.001}, Case{0, 0.001}})
        EXPECT_EQ(AecGeTol::unitTolerance(c.unit), c.tol) << c.unit;
    AcDbDatabase db(true, true);
    EXPECT_EQ(AecGeTol::booleanTolerance(1e-10, &db), 0.001);   // no setup: metres
    AecDbDrawingSetup* setup = nullptr;
    // Opening for write creates the setup that the drawing lacked. The result is the larger of the
    // passed tolerance and the unit's own: 1e-10 is raised to 0.1, while 0.5 stays.
    ASSERT_EQ(aecOpenDrawingSetup(&db, setup, AcDb::kForWrite), Acad::eOk);
    setup->setLengthUnit(24);
    setup->close();
    EXPECT_EQ(AecGeTol::booleanTolerance(1e-10, &db), 0.1);
    EXPECT_EQ(AecGeTol::booleanTolerance(0.5, &db), 0.5);
}

TEST(AecGeTol, EqualPointOfADrawing) {
    AcDbDatabase db(true, true), other(true, true);
    EXPECT_EQ(AecGeTol::equalPoint(&db), AecGeTol::equalPoint());   // none set, no setup
    // Zero is refused, so a drawing cannot be left with a tolerance that demands exact equality.
    // The second database shows that the value belongs to one drawing and does not leak into
    // others.
    EXPECT_EQ(AecGeTol::setEqualPoint(&db, 0.0), Acad::eInvalidInput);
    ASSERT_EQ(AecGeTol::setEqualPoint(&db, 0.1), Acad::eOk);
    EXPECT_EQ(AecGeTol::equalPoint(&db), 0.1);
    EXPECT_EQ(AecGeTol::equalPoint(&other), AecGeTol::equalPoint());   // per drawing
    // With it, a point 0.05 beside a ring lies on it.
    const AecGeRing square({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    // This local ring is 10 by 10 and hides the square() helper. The same point is boundary with
    // tolerance 0.1 and outside with the default one.
    EXPECT_EQ(square.pointLocation({10.05, 5}, AecGeTol::equalPoint(&db)), kAecGeOnBoundary);
    EXPECT_EQ(square.pointLocation({10.05, 5}), kAecGeOutside);
}

}  // namespace

// The test stands after the unnamed namespace has closed; pi still resolves because names in an
// unnamed namespace are visible in the scope around it.
TEST(AecGeRing, EditingAlongTheRing) {
    const AecGeRing ring({{0, 0}, {10, 0}, {10, 8}, {0, 8}});
    int seg = -1;
    double param = -1;
    AcGePoint2d at;
    ASSERT_TRUE(ring.closestPoint({5, -1}, seg, param, at));
    EXPECT_EQ(seg, 0);
    EXPECT_NEAR(param, 0.5, 1e-12);
    EXPECT_NEAR(ring.positionAlong({10, 4}), 14.0, 1e-12);
    struct Case { AecGeRing::LocateMode mode; int seg; double param; };
    for (const Case& c : {Case{AecGeRing::kFirstPoint, 1, 0.0}, Case{AecGeRing::kSecondPoint, 0, 1.0}}) {
        ASSERT_TRUE(ring.locate({10, 0}, seg, param, c.mode));
        EXPECT_EQ(seg, c.seg);
        EXPECT_EQ(param, c.param);
    }
    // Curves: an unbounded line, a segment, an arc.
    const std::vector<AcGePoint2d> cut = ring.intersectWith(AcGeLine2d(AcGePoint2d(3, 100), AcGeVector2d(0, 1)));
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0], AcGePoint2d(3, 0));
    EXPECT_EQ(cut[1], AcGePoint2d(3, 8));
    // The segment starts inside the ring and leaves through the top, so it has one crossing. The
    // quarter arc of radius 5 touches the ring just with its ends, at (5, 0) and (0, 5), and both
    // count.
    EXPECT_EQ(ring.intersectWith(AcGeLineSeg2d(AcGePoint2d(3, 1), AcGePoint2d(3, 9))).size(), 1u);
    EXPECT_EQ(ring.intersectWith(AcGeCircArc2d(AcGePoint2d(0, 0), 5.0, 0.0, pi / 2)).size(), 2u);

    // Splitting along a chain: a straight cut, and an arc cut from the middle of a side.
    struct Split { std::vector<AecGeRingSeg> cut; double first, second; };
    // The first result is the part to the left of the chain's direction, so reversing the straight
    // cut swaps 32 and 48. The corner cut runs right and then down, which puts the 2 by 2 corner
    // on its right. Bulge -1 from (3, 0) to (7, 0) arches up into the ring with radius 2 and
    // leaves a half disc of 2 pi as the second part.
    for (const Split& s : {Split{{AecGeRingSeg({4, 0}, {4, 8})}, 32.0, 48.0},
                           Split{{AecGeRingSeg({4, 8}, {4, 0})}, 48.0, 32.0},
                           Split{{AecGeRingSeg({0, 2}, {2, 2}), AecGeRingSeg({2, 2}, {2, 0})}, 76.0, 4.0},
                           Split{{AecGeRingSeg({3, 0}, {7, 0}, -1.0)}, 80.0 - 2 * pi, 2 * pi}}) {
        AecGeChain chain;
        for (const AecGeRingSeg& seg : s.cut) chain.append(seg);
        AecGeRing first, second;
        ASSERT_TRUE(ring.split(chain, first, second));
        EXPECT_NEAR(std::abs(first.signedArea()), s.first, 1e-9);
        EXPECT_NEAR(std::abs(second.signedArea()), s.second, 1e-9);
        EXPECT_TRUE(first.isClosed());
        EXPECT_TRUE(second.isClosed());
    }
    AecGeChain off;
    // The chain starts at (4, 1), inside the ring and not on it, so it does not divide the ring
    // and the split is refused.
    off.append(AecGeRingSeg({4, 1}, {4, 8}));
    AecGeRing first, second;
    EXPECT_FALSE(ring.split(off, first, second));
}
