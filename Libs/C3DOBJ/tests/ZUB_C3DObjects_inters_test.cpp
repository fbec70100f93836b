// Draping polygons, plane sections and rectangles onto the grid G.
#include "ZUB_C3DObjects.h"

#include <gtest/gtest.h>

#include "C3DObjFixture.h"

namespace {

using c3dobjtest::Access;
using c3dobjtest::expectPoints;
using c3dobjtest::pointsOf;
using Records = std::vector<std::vector<unsigned>>;

ZUB_CPoint3D pt(double x, double y, double z) { return ZUB_CPoint3D(x, y, z, 1e-12); }

// Flag 1 closes the polygon; without it there is no edge from the last point to the first. The
// draped outline comes back in the same object and can hold more points than went in, as when 4
// corners become 8 across four faces.
ZUB_CPoly3D polygon(std::initializer_list<ZUB_CPoint3D> points, int closed) {
    ZUB_CPoly3D poly(200);
    for (const ZUB_CPoint3D& p : points) poly.AddPoint(p);
    poly.SetPolyFlags(closed ? 1 : 0);
    return poly;
}

// Gives each test a body read from a fresh grid mesh. The successful calls here neither cut the
// body nor touch the drawing, so one test can drape several outlines onto the same body.
class C3DObjectsInters : public c3dobjtest::DrawingTest {
protected:
    void SetUp() override {
        // The base set-up comes first: it creates the drawing that gridMesh appends to.
        DrawingTest::SetUp();
        ASSERT_EQ(readBody(body_, gridMesh(L"G")), 1);
    }
    ZUB_C3DObjects body_;
    ZUB_CPoint3D down_ = pt(0, 0, -1);
};

// Each corner lands in a different face, so each of the four edges crosses one inner grid edge: 4
// hits and 4 crossings give 8 points. There is one record per polygon edge, listing the faces it
// passes through from start to end; the closing edge gives {2, 0}.
TEST_F(C3DObjectsInters, SquareDrapedAcrossFourFaces) {
    ZUB_CPoly3D square = polygon({pt(0.8, 0.8, 1), pt(1.2, 0.8, 1), pt(1.2, 1.2, 1), pt(0.8, 1.2, 1)}, 1);
    ASSERT_EQ(body_.IntersPolyfacemesh(square, down_, 0, 0, 1), 1);
    EXPECT_EQ(body_.GetIntersectionFound(), 1);
    expectPoints(pointsOf(square), {{0.8, 0.8, 0}, {1, 0.8, 0}, {1.2, 0.8, 0}, {1.2, 1, 0}, {1.2, 1.2, 0}, {1, 1.2, 0},
                                    {0.8, 1.2, 0}, {0.8, 1, 0}});
    EXPECT_EQ(square.GetPolyFlags() & 1, 1);
    EXPECT_EQ(Access::recordFaces(body_), (Records{{0, 1}, {1, 3}, {3, 2}, {2, 0}}));
}

// With vertices only, each record holds just the face its vertex hits. In the open polygon the
// last vertex starts no edge, so its record is {2} instead of {2, 0} and the crossing (0.8, 1) is
// missing, which leaves 7 points.
TEST_F(C3DObjectsInters, VerticesOnlyAndOpenPolygons) {
    struct Case {
        const char* desc;
        int closed;
        int verticesOnly;
        std::vector<AcGePoint3d> outline;
        Records records;
    };
    const Case cases[] = {
        {"vertices only: the hit points, one face each", 1, 1,
         {{0.8, 0.8, 0}, {1.2, 0.8, 0}, {1.2, 1.2, 0}, {0.8, 1.2, 0}}, {{0}, {1}, {3}, {2}}},
        {"an open polygon leaves out the closing edge", 0, 0,
         {{0.8, 0.8, 0}, {1, 0.8, 0}, {1.2, 0.8, 0}, {1.2, 1, 0}, {1.2, 1.2, 0}, {1, 1.2, 0}, {0.8, 1.2, 0}},
         {{0, 1}, {1, 3}, {3, 2}, {2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        ZUB_CPoly3D square = polygon({pt(0.8, 0.8, 1), pt(1.2, 0.8, 1), pt(1.2, 1.2, 1), pt(0.8, 1.2, 1)}, c.closed);
        ASSERT_EQ(body_.IntersPolyfacemesh(square, down_, c.verticesOnly, 0, 1), 1);
        expectPoints(pointsOf(square), c.outline);
        EXPECT_EQ(Access::recordFaces(body_), c.records) << "an earlier call's records are gone";
    }
}

// Both faces are hit at the same distance. The record starts with f1, the winner, and keeps f0 as
// well, so a walk can start in either face.
TEST_F(C3DObjectsInters, HitsOnSharedEdgesAndMisses) {
    // (1, 0.5) lies on the edge f0 and f1 share.
    ZUB_CPoly3D point = polygon({pt(1, 0.5, 1)}, 0);
    ASSERT_EQ(body_.IntersPolyfacemesh(point, down_, 0, 0, 1), 1);
    EXPECT_EQ(Access::recordFaces(body_), (Records{{1, 0}})) << "a later face wins the tie";
    expectPoints(pointsOf(point), {{1, 0.5, 0}});

    // (5, 5) misses the body: the walk from the first vertex finds no record to walk to.
    ZUB_CPoly3D line = polygon({pt(1, 0.5, 1), pt(5, 5, 1)}, 0);
    // Cleared so that the count below covers this call alone.
    c3dtest::reports().clear();
    EXPECT_EQ(body_.IntersPolyfacemesh(line, down_, 0, 0, 1), 0);
    EXPECT_EQ(c3dtest::reports().size(), 1u);
}

// A section gives one record for the whole line, listing the crossed faces in order, unlike a
// polygon with one record per edge. The plane that misses the body still returns 1: the call
// succeeded, and GetIntersectionFound is what tells a hit from a miss.
TEST_F(C3DObjectsInters, PlaneSections) {
    struct Case {
        const char* desc;
        double x;
        int found;
        std::vector<AcGePoint3d> outline;
        Records records;
    };
    const Case cases[] = {
        {"x = 0.5 crosses f0 and f2", 0.5, 1, {{0.5, 0, 0}, {0.5, 1, 0}, {0.5, 2, 0}}, {{0, 2}}},
        {"x = 1.5 crosses f1 and f3", 1.5, 1, {{1.5, 0, 0}, {1.5, 1, 0}, {1.5, 2, 0}}, {{1, 3}}},
        {"x = 5 misses the body", 5.0, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        // Three points with the same x span the vertical plane at that x.
        ZUB_CPlane plane(pt(c.x, 0, 0), pt(c.x, 1, 0), pt(c.x, 0, 1));
        ZUB_CPoly3D outline(200);
        ASSERT_EQ(body_.IntersPolyfacemesh(outline, plane, 0, 1), 1);
        EXPECT_EQ(body_.GetIntersectionFound(), c.found);
        expectPoints(pointsOf(outline), c.outline);
        EXPECT_EQ(Access::recordFaces(body_), c.records);
    }
}

TEST_F(C3DObjectsInters, PlaneSectionTurnsAtTheBoundary) {
    // y = 1.5 first crosses f2 from x = 1 to the mesh boundary at x = 0, then turns and goes on
    // from its first end into f3.
    ZUB_CPlane plane(pt(0, 1.5, 0), pt(1, 1.5, 0), pt(0, 1.5, 1));
    ZUB_CPoly3D outline(200);
    ASSERT_EQ(body_.IntersPolyfacemesh(outline, plane, 0, 1), 1);
    // The points come in the order of the walk and not along the line: x runs 1, 0, 2. Code that
    // uses such an outline cannot take neighbouring points for neighbours on the section.
    expectPoints(pointsOf(outline), {{1, 1.5, 0}, {0, 1.5, 0}, {2, 1.5, 0}});
    EXPECT_EQ(Access::recordFaces(body_), (Records{{2, 3}}));
}

// Width 0.2 is halved about the insertion point, x = 0.4 to 0.6, and height 0.2 runs from it, y =
// 0.5 to 0.7. In the perpendicular case the slope point (9, 9) has no influence, and the rectangle
// comes out the same. Beside the body the result is again 1 with nothing found.
TEST_F(C3DObjectsInters, Rectangles) {
    struct Case {
        const char* desc;
        ZUB_CPoint3D insertion, direction, slope;
        int perpendicular;
        int found;
        std::vector<AcGePoint3d> outline;
    };
    const Case cases[] = {
        {"towards the slope point", pt(0.5, 0.5, 0), pt(1.5, 0.5, 0), pt(0.5, 1.5, 0), 0, 1,
         {{0.4, 0.5, 0}, {0.4, 0.7, 0}, {0.6, 0.7, 0}, {0.6, 0.5, 0}}},
        {"square to the face", pt(0.5, 0.5, 0), pt(1.5, 0.5, 0), pt(9, 9, 0), 1, 1,
         {{0.4, 0.5, 0}, {0.4, 0.7, 0}, {0.6, 0.7, 0}, {0.6, 0.5, 0}}},
        {"beside the body", pt(5, 5, 0), pt(6, 5, 0), pt(5, 6, 0), 0, 0, {}},
    };
    // Each case is copied, so the call gets points it may change while the table stays constant.
    for (Case c : cases) {
        SCOPED_TRACE(c.desc);
        ZUB_CPoly3D outline(200);
        ASSERT_EQ(body_.IntersPolyfacemesh(outline, c.insertion, c.direction, c.slope, 0.2, 0.2, c.perpendicular, 0, 1), 1);
        EXPECT_EQ(body_.GetIntersectionFound(), c.found);
        expectPoints(pointsOf(outline), c.outline);
    }
}

// Unlike a miss, these calls return 0 and report once each. A direction point equal to the hit
// point gives no direction to lay the rectangle along, and a body without faces has nothing to
// drape onto.
TEST_F(C3DObjectsInters, Refusals) {
    c3dtest::reports().clear();
    ZUB_CPoly3D outline(200);
    ZUB_CPoint3D a = pt(0.5, 0.5, 0), b = pt(1.5, 0.5, 0);
    EXPECT_EQ(body_.IntersPolyfacemesh(outline, a, a, b, 0.2, 0.2, 0, 0, 1), 0) << "direction point at the hit point";
    EXPECT_EQ(c3dtest::reports().size(), 1u);

    ZUB_C3DObjects empty;
    ZUB_CPoly3D square = polygon({pt(0, 0, 1), pt(1, 0, 1), pt(1, 1, 1)}, 1);
    c3dtest::reports().clear();
    EXPECT_EQ(empty.IntersPolyfacemesh(square, down_, 0, 0, 1), 0) << "no faces loaded";
    EXPECT_EQ(c3dtest::reports().size(), 1u);
}

TEST_F(C3DObjectsInters, PerVertexDirections) {
    // Every vertex draped straight down; then a vertex beside the body, replaced by the nearest
    // point where the draping surface of its edge (to the next vertex) crosses a face edge.
    ZUB_CPoly3D square = polygon({pt(0.2, 0.2, 1), pt(0.6, 0.2, 1), pt(0.6, 0.6, 1), pt(0.2, 0.6, 1)}, 1);
    ZUB_CPoly3D directions(10);
    // Writing at index GetCount() appends, so direction i belongs to vertex i of the polygon.
    for (const ZUB_CPoint3D& d : {pt(0, 0, -1), pt(0, 0, -1), pt(0, 0, -1), pt(0, 0, -1)}) directions.WritePoint(d, directions.GetCount());
    ASSERT_EQ(body_.IntersPolyfacemesh(square, directions, 1, 0, 1), 1);
    expectPoints(pointsOf(square), {{0.2, 0.2, 0}, {0.6, 0.2, 0}, {0.6, 0.6, 0}, {0.2, 0.6, 0}});

    // The vertex (3, 0.5) misses. Its edge to (1.5, 1.5) falls 1.5 in x while rising 1 in y, so it
    // meets the border x = 2 after two thirds of its length, at y = 0.5 + 2/3. That point takes
    // the place of the missing hit.
    ZUB_CPoly3D wide = polygon({pt(0.5, 0.5, 1), pt(3, 0.5, 1), pt(1.5, 1.5, 1)}, 1);
    ZUB_CPoly3D misses(10);
    for (const ZUB_CPoint3D& d : {pt(0, 0, -1), pt(0, 0, -1), pt(0, 0, -1)}) misses.WritePoint(d, misses.GetCount());
    ASSERT_EQ(body_.IntersPolyfacemesh(wide, misses, 1, 0, 1), 1);
    expectPoints(pointsOf(wide), {{0.5, 0.5, 0}, {2, 0.5 + 2.0 / 3.0, 0}, {1.5, 1.5, 0}});
}

}  // namespace
