// intersectWith between lines, arcs, circles and polylines: crossings, touching ends, tangents,
// the extension modes and projection onto a plane. Every meeting point is answered once.
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "AcGePlane.h"
#include "dbents.h"

namespace {

// Intersects pairs of entities and compares the points found with a table, in both directions.
// Small functions return makers, so a table row can describe its two entities in one line and new
// ones are built when the row runs. Since the order of the points is left open, results are
// compared as sets. Separate tests cover projection, an output array that already holds points,
// and arguments that cannot be intersected.
constexpr double kPi = std::numbers::pi;

using Maker = std::function<AcDbEntity*()>;

Maker line(double x0, double y0, double x1, double y1) {
    // The coordinates are captured by value, because the maker is called long after this function
    // has returned.
    return [=] { return new AcDbLine(AcGePoint3d(x0, y0, 0), AcGePoint3d(x1, y1, 0)); };
}

// Angles are in radians and run counter-clockwise from a0 to a1, so 1.5 * kPi to 0 is the lower
// right quarter.
Maker arc(double cx, double cy, double r, double a0, double a1) {
    return [=] { return new AcDbArc(AcGePoint3d(cx, cy, 0), r, a0, a1); };
}

Maker circle(double cx, double cy, double r) {
    return [=] { return new AcDbCircle(AcGePoint3d(cx, cy, 0), AcGeVector3d::kZAxis, r); };
}

// The corners run counter-clockwise from (x, y). Four vertices are enough, since closing the
// polyline adds the fourth side.
Maker square(double x, double y, double size) {
    return [=] {
        auto* pl = new AcDbPolyline;
        pl->addVertexAt(0, AcGePoint2d(x, y));
        pl->addVertexAt(1, AcGePoint2d(x + size, y));
        pl->addVertexAt(2, AcGePoint2d(x + size, y + size));
        pl->addVertexAt(3, AcGePoint2d(x, y + size));
        pl->setClosed(Adesk::kTrue);
        return pl;
    };
}

// The mode is seen from a: kExtendThis lengthens a and kExtendArg lengthens b.
struct Case {
    const char* desc;
    Maker a, b;
    AcDb::Intersect mode;
    std::vector<AcGePoint3d> expected;   // any order
};

// Equal counts plus a match for each expected point also catch duplicates: a corner reported twice
// gives two points where one is expected. This relies on the expected points of a row being
// distinct.
bool sameSet(const AcGePoint3dArray& got, const std::vector<AcGePoint3d>& expected) {
    if (got.length() != static_cast<int>(expected.size())) return false;
    for (const AcGePoint3d& p : expected) {
        bool found = false;
        for (const AcGePoint3d& q : got) found = found || q.isEqualTo(p, AcGeTol());
        if (!found) return false;
    }
    return true;
}

std::string describe(const AcGePoint3dArray& pts) {
    std::string s;
    // Leaves out z, so a point wrong only in height looks right in the message.
    for (const AcGePoint3d& p : pts) s += "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") ";
    return s;
}

TEST(EntityIntersect, MatchesTable) {
    // The coordinate at 45 degrees on the unit circle. The diagonal that uses it starts at the
    // centre, so it leaves the circle once, at (r2, r2).
    const double r2 = std::sqrt(0.5);
    const Case cases[] = {
        {"crossing lines", line(0, 0, 2, 2), line(0, 2, 2, 0), AcDb::kOnBothOperands, {{1, 1, 0}}},
        {"lines touching end to end", line(0, 0, 1, 0), line(1, 0, 1, 1), AcDb::kOnBothOperands, {{1, 0, 0}}},
        {"line ending on another's middle", line(0, 0, 2, 0), line(1, 0, 1, 5), AcDb::kOnBothOperands, {{1, 0, 0}}},
        {"lines short of each other", line(0, 0, 1, 0), line(2, -1, 2, 1), AcDb::kOnBothOperands, {}},
        {"... this one extended", line(0, 0, 1, 0), line(2, -1, 2, 1), AcDb::kExtendThis, {{2, 0, 0}}},
        {"... the argument extended does not reach", line(0, 0, 1, 0), line(2, -1, 2, 1), AcDb::kExtendArg, {}},
        {"... both extended", line(0, 0, 1, 0), line(2, 1, 2, 2), AcDb::kExtendBoth, {{2, 0, 0}}},
        {"parallel lines", line(0, 0, 1, 0), line(0, 1, 1, 1), AcDb::kExtendBoth, {}},
        {"collinear lines touching", line(0, 0, 1, 0), line(1, 0, 3, 0), AcDb::kOnBothOperands, {{1, 0, 0}}},
        {"line through a circle", line(-2, 0, 2, 0), circle(0, 0, 1), AcDb::kOnBothOperands, {{-1, 0, 0}, {1, 0, 0}}},
        {"line tangent to a circle", line(-2, 1, 2, 1), circle(0, 0, 1), AcDb::kOnBothOperands, {{0, 1, 0}}},
        {"line ending on an arc's end", line(1, 0, 3, 0), arc(0, 0, 1, 0, kPi / 2), AcDb::kOnBothOperands, {{1, 0, 0}}},
        {"line missing the arc, circle extended", line(-2, 0, 2, 0), arc(0, 0, 1, 0, kPi / 2),
         AcDb::kExtendArg, {{-1, 0, 0}, {1, 0, 0}}},
        {"arcs touching at their ends", arc(0, 0, 1, 0, kPi / 2), arc(0, 2, 1, 1.5 * kPi, 0), AcDb::kOnBothOperands,
         {{0, 1, 0}}},
        {"crossing circles", circle(0, 0, 1), circle(1, 0, 1), AcDb::kOnBothOperands,
         {{0.5, std::sqrt(0.75), 0}, {0.5, -std::sqrt(0.75), 0}}},
        {"concentric circles", circle(0, 0, 1), circle(0, 0, 2), AcDb::kOnBothOperands, {}},
        {"line through a square's corner counts once", line(-1, -1, 1, 1), square(0, 0, 2), AcDb::kOnBothOperands,
         {{0, 0, 0}}},
        {"line across a square", line(-1, 1, 3, 1), square(0, 0, 2), AcDb::kOnBothOperands, {{0, 1, 0}, {2, 1, 0}}},
        {"short line extended to the square", line(0.5, 1, 1.5, 1), square(0, 0, 2), AcDb::kExtendThis,
         {{0, 1, 0}, {2, 1, 0}}},
        {"squares sharing an edge", square(0, 0, 1), square(1, 0, 1), AcDb::kOnBothOperands, {{1, 0, 0}, {1, 1, 0}}},
        {"diagonal into a circle", line(0, 0, 2, 2), circle(0, 0, 1), AcDb::kOnBothOperands, {{r2, r2, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        // Built anew for each row and owned here; intersectWith only borrows its argument.
        std::unique_ptr<AcDbEntity> a(c.a()), b(c.b());
        AcGePoint3dArray pts;
        ASSERT_EQ(a->intersectWith(b.get(), c.mode, pts), Acad::eOk);
        EXPECT_TRUE(sameSet(pts, c.expected)) << describe(pts);
        // The other way round (with the modes swapped) finds the same points.
        const AcDb::Intersect swapped = c.mode == AcDb::kExtendThis  ? AcDb::kExtendArg
                                        : c.mode == AcDb::kExtendArg ? AcDb::kExtendThis
                                                                     : c.mode;
        // A separate array, because intersectWith appends: reusing pts would count the first set
        // of points again.
        AcGePoint3dArray back;
        ASSERT_EQ(b->intersectWith(a.get(), swapped, back), Acad::eOk);
        EXPECT_TRUE(sameSet(back, c.expected)) << describe(back);
    }
}

// Seen from above, the lines cross at (1, 1), but one lies at z = 0 and the other at z = 5, so in
// space they do not meet.
TEST(EntityIntersect, SkewLinesMeetOnlyInProjection) {
    AcDbLine a(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 2, 0));
    AcDbLine b(AcGePoint3d(0, 2, 5), AcGePoint3d(2, 0, 5));
    AcGePoint3dArray pts;
    ASSERT_EQ(a.intersectWith(&b, AcDb::kOnBothOperands, pts), Acad::eOk);
    EXPECT_EQ(pts.length(), 0);
    // A default AcGePlane is the xy plane. The array is still empty from the first call, so a
    // length of 1 means one point from this call, and its z of 0 shows that it lies on a and not
    // on b.
    ASSERT_EQ(a.intersectWith(&b, AcDb::kOnBothOperands, AcGePlane(), pts), Acad::eOk);
    ASSERT_EQ(pts.length(), 1);
    EXPECT_TRUE(pts[0].isEqualTo(AcGePoint3d(1, 1, 0))) << "the point lies on this entity";
}

TEST(EntityIntersect, PointsArePutAfterWhatTheArrayHeld) {
    AcDbLine a(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 0, 0));
    AcDbLine b(AcGePoint3d(1, -1, 0), AcGePoint3d(1, 1, 0));
    AcGePoint3dArray pts;
    pts.append(AcGePoint3d(9, 9, 9));
    ASSERT_EQ(a.intersectWith(&b, AcDb::kOnBothOperands, pts), Acad::eOk);
    // The point that was there, (9, 9, 9), plus one crossing: the array is added to, not cleared.
    ASSERT_EQ(pts.length(), 2);
    EXPECT_TRUE(pts[1].isEqualTo(AcGePoint3d(1, 0, 0)));
}

// Two refusals are told apart by status: an entity that has no curve to intersect, such as a text,
// and a null argument, which has to be answered without being dereferenced.
TEST(EntityIntersect, EntitiesWithoutOutlineAreNotApplicable) {
    AcDbLine a(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 0, 0));
    AcDbText text(AcGePoint3d(1, 0, 0), L"x");
    AcGePoint3dArray pts;
    EXPECT_EQ(a.intersectWith(&text, AcDb::kOnBothOperands, pts), Acad::eNotApplicable);
    EXPECT_EQ(a.intersectWith(nullptr, AcDb::kOnBothOperands, pts), Acad::eNullEntityPointer);
}

}  // namespace
