// The parallel outline of closed 3D polylines.
#include "ZUB_CPoly3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "C3DTestRecords.h"

namespace {

struct Vtx {
    double x, y, bulge;
};

struct Corner {
    double x, y;
};

// A polyline of the vertices with the flags given, in z = 0.
void Build(ZUB_CPoly3D& poly, const std::vector<Vtx>& vs, int flags) {
    // An ASSERT here returns only from this helper, not from the calling test, so a failed build
    // shows up as a recorded failure while the test runs on.
    ASSERT_EQ(poly.SetSize(50), 1);
    for (unsigned i = 0; i < vs.size(); ++i) {
        ASSERT_EQ(poly.WritePoint(ZUB_CPoint3D(vs[i].x, vs[i].y, 0.0, 1e-12), i), 1);
        // The point at index i is written before its bulge, because a bulge is accepted only for a
        // vertex that already exists.
        ASSERT_EQ(poly.SetBulge(vs[i].bulge, i), 1);
    }
    poly.SetPolyFlags(flags);
}

std::vector<Vtx> Read(ZUB_CPoly3D& poly) {
    std::vector<Vtx> out;
    for (int i = 0; i < poly.GetCount(); ++i) {
        ZUB_CPoint3D p;
        EXPECT_EQ(poly.ReadPoint(p, static_cast<unsigned>(i)), 1);
        out.push_back({p.GetX(), p.GetY(), poly.GetBulge(static_cast<unsigned>(i))});
    }
    return out;
}

void ExpectCorners(ZUB_CPoly3D& poly, const std::vector<Corner>& expected) {
    const std::vector<Vtx> got = Read(poly);
    ASSERT_EQ(got.size(), expected.size());
    // Vertices are compared by position in the list, so the starting corner and the direction of
    // the result count as well as its shape. The bulge must be exactly 0: each outline edge is
    // straight.
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(got[i].x, expected[i].x, 1e-9);
        EXPECT_NEAR(got[i].y, expected[i].y, 1e-9);
        EXPECT_EQ(got[i].bulge, 0.0);
    }
}

const std::vector<Vtx> kCcwSquare = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
const std::vector<Vtx> kCwSquare = {{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}};

class OffsetTest : public ::testing::Test {
protected:
    void SetUp() override { c3dtest::reset(); }
};

}  // namespace

TEST_F(OffsetTest, SquaresOutwardAndInwardInEitherSense) {
    struct Case {
        const char* desc;
        std::vector<Vtx> outline;
        double d;
        std::vector<Corner> corners;
    };
    // A positive distance goes outward whichever way the outline runs. With d = 1 the bottom edge
    // y = 0 moves to y = -1 and the left edge x = 0 to x = -1, so vertex 0 lands at (-1,-1) in
    // both senses.
    const Case cases[] = {
        {"counter-clockwise, outward", kCcwSquare, 1.0, {{-1, -1}, {11, -1}, {11, 11}, {-1, 11}}},
        {"counter-clockwise, inward", kCcwSquare, -1.0, {{1, 1}, {9, 1}, {9, 9}, {1, 9}}},
        {"clockwise, outward: clockwise from vertex 0's corner", kCwSquare, 1.0, {{-1, -1}, {-1, 11}, {11, 11}, {11, -1}}},
        {"clockwise, inward", kCwSquare, -1.0, {{1, 1}, {1, 9}, {9, 9}, {9, 1}}},
        {"an arc segment is offset along its chord", {{0, 0, 0.5}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, 1.0,
         {{-1, -1}, {11, -1}, {11, 11}, {-1, 11}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        ZUB_CPoly3D source, result;
        Build(source, c.outline, kPolyClosed);
        // OffSet needs a working projection on the source; without one it fails with a report, as
        // the table of refused outlines shows.
        ASSERT_EQ(source.TransformStart(0, 1), 1);
        const std::vector<Vtx> before = Read(source);
        ASSERT_EQ(source.OffSet(result, c.d), 1);
        ExpectCorners(result, c.corners);
        // The result arrives with a projection of its own, so its 2D points can be read without
        // another TransformStart.
        EXPECT_EQ(result.IsTransformed(), 1);
        ZUB_CPoint3D projected;
        EXPECT_EQ(result.Read2DPoint(projected, 0), 1);
        EXPECT_NEAR(projected.GetX(), c.corners[0].x, 1e-9);
        // The source is left as it was.
        const std::vector<Vtx> after = Read(source);
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].bulge, before[i].bulge);
    }
    EXPECT_TRUE(c3dtest::reports().empty());
}

TEST_F(OffsetTest, OutlinesThatCannotBeOffset) {
    struct Case {
        const char* desc;
        std::vector<Vtx> outline;
        int flags;
        bool projected;
        // Failure and reporting are separate: a single vertex returns 0 like the others but leaves
        // no report.
        bool reported;
    };
    const Case cases[] = {
        {"open", kCcwSquare, 0, true, true},
        {"closed 3D polyline (flags 9)", kCcwSquare, 9, true, true},
        {"no working projection", kCcwSquare, kPolyClosed, false, true},
        {"a vertex inside a straight edge", {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, kPolyClosed, true,
         true},
        {"one vertex", {{0, 0, 0}}, kPolyClosed, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        // Cleared for each case, since the number of reports is checked per case.
        c3dtest::reset();
        ZUB_CPoly3D source, result;
        Build(source, c.outline, c.flags);
        if (c.projected) {
            ASSERT_EQ(source.TransformStart(0, 1), 1);
        }
        EXPECT_EQ(source.OffSet(result, 1.0), 0);
        EXPECT_EQ(c3dtest::reports().size(), c.reported ? 1u : 0u);
    }
}

TEST_F(OffsetTest, VanishingEdges) {
    // A tall trapezoid whose short top edge vanishes inward at 2.5: with the top edge after the
    // right slant, the corner beyond its end is given up and the slants meet in an apex.
    const std::vector<Vtx> trapezoid = {{0, 0, 0}, {10, 0, 0}, {5.5, 9, 0}, {4.5, 9, 0}};
    ZUB_CPoly3D source, result;
    Build(source, trapezoid, kPolyClosed);
    ASSERT_EQ(source.TransformStart(0, 1), 1);
    ASSERT_EQ(source.OffSet(result, -2.5), 1);
    // The slants have slope 2, so a shift of 2.5 along their normal is 2.5 * sqrt(1 + 4), about
    // 5.59, in y. The left one becomes y = 2x - 5.59 and meets the bottom y = 2.5 at x = 4.05;
    // both meet at x = 5, y = 4.41, below the shifted top edge at y = 6.5.
    const double slant = 2.5 * std::sqrt(5.0);  // the slants' offset, measured in y
    ExpectCorners(result, {{(2.5 + slant) / 2, 2.5}, {10 - (2.5 + slant) / 2, 2.5}, {5, 10 - slant}});
    EXPECT_TRUE(c3dtest::reports().empty());

    // The same outline starting at the top edge's end: the vanished edge is the one before the
    // first corner, and the offset fails instead of going back past the stored edges.
    const std::vector<Vtx> rotated = {{4.5, 9, 0}, {0, 0, 0}, {10, 0, 0}, {5.5, 9, 0}};
    ZUB_CPoly3D turned, none;
    Build(turned, rotated, kPolyClosed);
    ASSERT_EQ(turned.TransformStart(0, 1), 1);
    EXPECT_EQ(turned.OffSet(none, -2.5), 0);
    // The first outline left no report, so the single one counted here comes from the turned
    // outline.
    EXPECT_EQ(c3dtest::reports().size(), 1u);
}
