// Intersections of lines, circles and arc segments, and points against areas of points and of
// polylines.
#include <array>
#include <cmath>
#include <vector>

#include "AcDbPolyline.h"
#include "MyEntityFixture.h"
#include "PbIntersect.h"

namespace {

// A point in the plane that can be written inside braces in the case tables; pt() turns it into an
// ads_point.
struct P {
    double x, y;
};

void pt(const P& p, ads_point out) {
    out[0] = p.x;
    out[1] = p.y;
    out[2] = 0.0;
}

// Height of the unit circle at x = 0.5: the root of 1 - 0.25.
constexpr double kHalfRoot3 = 0.8660254037844386;

// The do-while makes both checks one statement, so the macro can follow an if without braces. The
// height is not compared.
#define EXPECT_AT(point, px, py)             \
    do {                                     \
        EXPECT_NEAR((point)[0], (px), 1e-5); \
        EXPECT_NEAR((point)[1], (py), 1e-5); \
    } while (0)

class PbAreaTest : public mytest::DrawingTest {
protected:
    // Each vertex is paired with the bulge of the segment that starts there; in a closed polyline
    // the last one belongs to the segment back to the first vertex.
    void polyline(std::initializer_list<std::pair<P, double>> vertices, bool closed, ads_name name) {
        auto* pl = new AcDbPolyline;
        unsigned i = 0;
        for (const auto& v : vertices) pl->addVertexAt(i++, AcGePoint2d(v.first.x, v.first.y), v.second);
        pl->setClosed(closed);
        append(pl, name);
    }
};

}  // namespace

TEST(PbIntersectTest, LinesBoundedAndUnbounded) {
    ads_point a1, a2, b1, b2, x = {9, 9, 9};
    pt({0, 0}, a1), pt({1, 0}, a2), pt({5, -1}, b1), pt({5, 1}, b2);
    // The first line is raised to show that the result takes its height from there and not from
    // the second line.
    a1[2] = 2.0;
    EXPECT_EQ(pb_intersect_line_line(a1, a2, b1, b2, x), RTNORM);
    EXPECT_AT(x, 5, 0);
    EXPECT_EQ(x[2], 2.0) << "the first line's height";
    // The lines cross at x = 5, but the first segment ends at x = 1.
    EXPECT_NE(pb_intersect_line_line_bounded(a1, a2, b1, b2, x), RTNORM) << "the first segment ends short";
    pt({2, 0}, a2), pt({2, 0}, b1), pt({2, 2}, b2);
    EXPECT_EQ(pb_intersect_line_line_bounded(a1, a2, b1, b2, x), RTERROR) << "a shared end point";
    // The second segment now crosses the first at x = 1, strictly between its ends 0 and 2.
    pt({1, -1}, b1), pt({1, 1}, b2);
    EXPECT_EQ(pb_intersect_line_line_bounded(a1, a2, b1, b2, x), RTNORM);
    EXPECT_AT(x, 1, 0);
}

TEST(PbIntersectTest, LinesWithCirclesAndArcs) {
    ads_point o, a1, a2, x1, x2;
    pt({0, 0}, o);
    int count = -1;
    // The expected order of the two hits matters: on the horizontal line the one with the larger x
    // comes first, on the vertical line the one with the larger y.
    const struct {
        P a1, a2;
        int count;
        P first, second;
    } circles[] = {
        {{-5, 0}, {5, 0}, 2, {1, 0}, {-1, 0}},
        {{0.5, -5}, {0.5, 5}, 2, {0.5, kHalfRoot3}, {0.5, -kHalfRoot3}},
        {{-5, 1}, {5, 1}, 0, {}, {}},  // a tangent misses the circle
        {{-5, 3}, {5, 3}, 0, {}, {}},
    };
    for (const auto& c : circles) {
        pt(c.a1, a1), pt(c.a2, a2);
        // No hit is reported as RTERROR, and the count is then set to 0, not left as it was.
        EXPECT_EQ(pb_intersect_line_circ(a1, a2, o, 1.0, x1, x2, &count), c.count ? RTNORM : RTERROR);
        EXPECT_EQ(count, c.count);
        if (c.count == 0) continue;
        EXPECT_AT(x1, c.first.x, c.first.y);
        EXPECT_AT(x2, c.second.x, c.second.y);
    }

    ads_point s, e;
    // A bulge is the tangent of a quarter of the arc's angle, so 1 is a half circle run
    // counter-clockwise and -1 one run clockwise. From (-1,0) to (1,0), -1 therefore means the
    // upper half. A touching line counts as two equal points here, unlike in
    // pb_intersect_line_circ, where it counts as none.
    const struct {
        P a1, a2, s, e;
        double bulge;
        int count;
        P first, second;
    } arcs[] = {
        {{-5, 1}, {5, 1}, {-1, 0}, {1, 0}, -1.0, 2, {0, 1}, {0, 1}},  // the upper half touched
        {{-5, 0}, {5, 0}, {0, -1}, {0, 1}, 1.0, 1, {1, 0}, {}},       // the right half
        {{-5, -0.5}, {5, -0.5}, {-1, 0}, {1, 0}, -1.0, 0, {}, {}},   // below the upper half
        {{0, -5}, {0, 5}, {-1, 0}, {1, 0}, -1.0, 1, {0, 1}, {}},     // a vertical line
    };
    for (const auto& c : arcs) {
        pt(c.a1, a1), pt(c.a2, a2), pt(c.s, s), pt(c.e, e);
        EXPECT_EQ(pb_intersect_line_arc(a1, a2, s, e, o, 1.0, c.bulge, x1, x2, &count), c.count ? RTNORM : RTERROR);
        EXPECT_EQ(count, c.count);
        if (c.count >= 1) EXPECT_AT(x1, c.first.x, c.first.y);
        if (c.count == 2) EXPECT_AT(x2, c.second.x, c.second.y);
    }
}

TEST(PbIntersectTest, CirclesAndArcSegments) {
    ads_point c1, c2, x1 = {7, 7, 7}, x2 = {7, 7, 7};
    pt({0, 0}, c1);
    // The first circle has radius 1. At distance 2, a second radius of 1 makes them touch and the
    // same point is returned twice; with 0.5 the radii reach just 1.5 and there is no hit.
    const struct {
        P c2;
        double r2;
        int result;
        P first, second;
    } cases[] = {
        {{1, 0}, 1.0, RTNORM, {0.5, kHalfRoot3}, {0.5, -kHalfRoot3}},
        {{2, 0}, 1.0, RTNORM, {1, 0}, {1, 0}},
        {{2, 0}, 0.5, RTERROR, {7, 7}, {7, 7}},
        {{0, 0}, 1.0, RTERROR, {7, 7}, {7, 7}},  // concentric
    };
    for (const auto& c : cases) {
        pt(c.c2, c2);
        // Both points are set to 7 before each call, so the failing cases show that the outputs
        // are left untouched.
        x1[0] = x1[1] = x2[0] = x2[1] = 7;
        EXPECT_EQ(pb_intersect_circ_circ(c1, c2, 1.0, c.r2, x1, x2), c.result);
        EXPECT_AT(x1, c.first.x, c.first.y);
        EXPECT_AT(x2, c.second.x, c.second.y);
    }
    // The upper half of the unit circle and the lower half of the circle about (1,0): the circles
    // meet twice, the arcs not at all; with the upper half of the second, once.
    ads_point s1, e1, s2, e2;
    pt({-1, 0}, s1), pt({1, 0}, e1), pt({0, 0}, s2), pt({2, 0}, e2), pt({1, 0}, c2);
    int count = -1;
    // The circles meet at (0.5, 0.866) and (0.5, -0.866). The upper point lies on the first arc
    // and the lower one on the second, so no point lies on both. Changing the last bulge to -1
    // turns the second arc into its upper half, and the upper point then counts.
    EXPECT_EQ(pb_intersect_polyarc_polyarc(s1, e1, s2, e2, c1, c2, 1, 1, -1, 1, x1, x2, &count), RTERROR);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(pb_intersect_polyarc_polyarc(s1, e1, s2, e2, c1, c2, 1, 1, -1, -1, x1, x2, &count), RTNORM);
    EXPECT_EQ(count, 1);
    EXPECT_AT(x1, 0.5, kHalfRoot3);
}

TEST(PbIntersectTest, PointsAgainstRingsOfPoints) {
    // Returns the position as 1 inside, 0 on the edge and -1 outside, or 99 if the call fails. The
    // cast relies on an array of three doubles being laid out like an ads_point.
    const auto answer = [](std::vector<P> ring, P q) {
        std::vector<std::array<double, 3>> points;
        for (const P& p : ring) points.push_back({p.x, p.y, 0});
        ads_point at;
        pt(q, at);
        int a = 9;
        const int result = pb_point_lies_on_area(reinterpret_cast<const ads_point*>(points.data()), at,
                                                 static_cast<int>(points.size()), &a);
        return result == RTNORM ? a : 99;
    };
    const std::vector<P> square = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    // The same square with a corner given twice in a row and the first point repeated at the end;
    // the answers must not change.
    const std::vector<P> repeated = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 4}, {0, 0}};
    const std::vector<P> ell = {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}};
    const std::vector<P> clockwiseEll = {{0, 4}, {2, 4}, {2, 2}, {4, 2}, {4, 0}, {0, 0}};
    // In the L-shaped ring (3,3) and (3.5,3) lie in the notch and are outside, though within the
    // bounding box, while (3,2) is on the notch's edge. The clockwise ring shows that direction
    // does not matter. A point 0.0000001 off an edge still counts as on it.
    const struct {
        const std::vector<P>* ring;
        P q;
        int answer;
    } cases[] = {
        {&square, {2, 2}, 1},   {&square, {5, 2}, -1},   {&square, {4, 2}, 0},      {&square, {0, 0}, 0},
        {&repeated, {2, 2}, 1}, {&repeated, {5, 2}, -1}, {&repeated, {4, 2}, 0},    {&repeated, {0, 0}, 0},
        {&ell, {1, 3}, 1},      {&ell, {3, 1}, 1},       {&ell, {3.5, 3}, -1},      {&ell, {3, 2}, 0},
        {&ell, {3, 3}, -1},     {&clockwiseEll, {1, 3}, 1}, {&clockwiseEll, {3, 3}, -1}, {&ell, {0, 2}, 0},
        {&square, {2, 4.0000001}, 0}, {&square, {-1, 0}, -1},  // on the line of an edge, outside it
    };
    for (const auto& c : cases) EXPECT_EQ(answer(*c.ring, c.q), c.answer) << c.q.x << "," << c.q.y;
    EXPECT_EQ(answer({{0, 0}, {4, 0}}, {1, 1}), 99) << "two points";
    // Four points are passed, but without the repetitions two remain, which is too few for an
    // area.
    EXPECT_EQ(answer({{0, 0}, {4, 0}, {4, 0}, {0, 0}}, {1, 1}), 99) << "two distinct points";
}

TEST_F(PbAreaTest, PointsAgainstPolylineAreas) {
    ads_name square, openSquare, halfDisc;
    polyline({{{0, 0}, 0}, {{4, 0}, 0}, {{4, 4}, 0}, {{0, 4}, 0}}, true, square);
    // The left side from (0,4) to (0,0) is not drawn. The area is treated as closed all the same:
    // (0,2) on that side answers 0.
    polyline({{{0, 0}, 0}, {{4, 0}, 0}, {{4, 4}, 0}, {{0, 4}, 0}}, false, openSquare);
    // The bulge of 1 runs counter-clockwise from (0,0) to (4,0), so the arc hangs below the axis
    // with centre (2,0) and radius 2. Its lowest point is (2,-2), and the straight closing segment
    // passes through (2,0).
    polyline({{{0, 0}, 1.0}, {{4, 0}, 0}}, true, halfDisc);
    const struct {
        const ads_name* ent;
        P q;
        int answer;
    } cases[] = {
        {&square, {2, 2}, 1},     {&square, {5, 2}, -1},    {&square, {4, 2}, 0},  {&openSquare, {2, 2}, 1},
        {&openSquare, {0, 2}, 0}, {&openSquare, {-1, 2}, -1}, {&halfDisc, {2, -1}, 1}, {&halfDisc, {2, 1}, -1},
        {&halfDisc, {2, -2}, 0},  {&halfDisc, {2, 0}, 0},    {&halfDisc, {5, 0}, -1},
    };
    for (const auto& c : cases) {
        ads_point q;
        pt(c.q, q);
        int answer = 9;
        // Success is expected for every position; whether the point is inside is told by the
        // answer alone.
        EXPECT_EQ(pb_point_lies_on_area_poli(*c.ent, q, &answer), RTNORM);
        EXPECT_EQ(answer, c.answer) << c.q.x << "," << c.q.y;
    }
}
