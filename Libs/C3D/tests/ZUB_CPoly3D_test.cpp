/*
 * Exercises a 3D polyline from sizing and copying through projection, orientation and point
 * location to simplification and arc flattening, along with a few helpers for entity lists. Test
 * outlines are put in by Build and taken out again by Read and Flags, so the checks compare whole
 * vertex lists in order. The simplifying and flattening steps work on a projection, so
 * TransformStart comes before them. An access class exposes the cached orientation, the plane
 * record and the projected points. The error reports are shared by the tests and cleared before
 * each one.
 */
#include "ZUB_CPoly3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "acedads.h"

#include "C3DTestRecords.h"
#include "ZUB_CArc.h"

// Reaches the state the tests check but callers never read.
class ZUB_CPoly3DTestAccess {
public:
    // Reads the cached value without computing it, unlike IsAntiClockWise; 2 stands for not yet
    // known.
    static int orientation(const ZUB_CPoly3D& p) { return p.orientation; }
    static short planeIndex(const ZUB_CPoly3D& p) { return p.planeRecord.index; }
    static int vertexCount(const ZUB_CPoly3D& p) { return p.vertexCount; }
    static int projectionValid(const ZUB_CPoly3D& p) { return p.projectionValid; }
    // Hands out the live array of projected points, so a test can compare its length with that of
    // the vertices.
    static ZUB_CArray3D& projected(ZUB_CPoly3D& p) { return p.projected; }
};

namespace {

using Access = ZUB_CPoly3DTestAccess;
constexpr double kPi = std::numbers::pi;

ZUB_CPoint3D P(double x, double y, double z = 0.0) { return ZUB_CPoint3D(x, y, z, 1e-12); }

struct Vtx {
    double x, y, z, bulge;
};

// A polyline of the given vertices, sized for `room` of them.
void Build(ZUB_CPoly3D& poly, const std::vector<Vtx>& vs, int closed, unsigned room = 50) {
    // The size can be set only once, so Build needs a polyline that has none yet.
    ASSERT_EQ(poly.SetSize(room), 1);
    for (unsigned i = 0; i < vs.size(); ++i) {
        // The point goes in first: SetBulge refuses an index that has no vertex.
        ASSERT_EQ(poly.WritePoint(P(vs[i].x, vs[i].y, vs[i].z), i), 1);
        ASSERT_EQ(poly.SetBulge(vs[i].bulge, i), 1);
    }
    poly.SetPolyFlags(closed ? kPolyClosed : 0);
}

std::vector<Vtx> Read(ZUB_CPoly3D& poly) {
    std::vector<Vtx> all;
    for (int i = 0; i < poly.GetCount(); ++i) {
        ZUB_CPoint3D p;
        EXPECT_EQ(poly.ReadPoint(p, static_cast<unsigned>(i)), 1);
        all.push_back({p.GetX(), p.GetY(), p.GetZ(), poly.GetBulge(static_cast<unsigned>(i))});
    }
    return all;
}

std::vector<int> Flags(ZUB_CPoly3D& poly) {
    std::vector<int> all;
    for (int i = 0; i < poly.GetCount(); ++i) {
        ZUB_CPoint3D p;
        // Starts at a value no test expects, so a flag that ReadPoint leaves unwritten stands out
        // as -1.
        int flag = -1;
        poly.ReadPoint(p, static_cast<unsigned>(i), &flag);
        all.push_back(flag);
    }
    return all;
}

void ExpectVertices(const std::vector<Vtx>& got, const std::vector<Vtx>& expected) {
    // Stops here on a length mismatch, since the loop indexes both lists by the same i.
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(got[i].x, expected[i].x, 1e-9);
        EXPECT_NEAR(got[i].y, expected[i].y, 1e-9);
        EXPECT_NEAR(got[i].z, expected[i].z, 1e-9);
        EXPECT_NEAR(got[i].bulge, expected[i].bulge, 1e-9);
    }
}

// Counter-clockwise from the origin; the orientation tests rely on this direction.
const std::vector<Vtx> kSquare = {{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 0}, {0, 1, 0, 0}};
ZUB_SPlane kXYPlane{0, 0, 1, 0, 4};

class Poly3DTest : public ::testing::Test {
protected:
    void SetUp() override { c3dtest::reset(); }
};

// ---- Sizing and bulges --------------------------------------------------------------------------

TEST_F(Poly3DTest, SizingLimits) {
    ZUB_CPoly3D poly;
    // Sizes from 1 to 1500 are the usable range tried here: 0 and 1501 are each refused with a
    // report, which makes the two counted below.
    EXPECT_EQ(poly.SetSize(0), 0);
    EXPECT_EQ(poly.SetSize(1501), 0);
    EXPECT_EQ(c3dtest::reports().size(), 2u);
    EXPECT_EQ(poly.GetBulge(0), 0.0);  // unsized: quietly 0
    ASSERT_EQ(poly.SetSize(3), 1);
    // The array keeps its 3 places; a polyline must go through NullSize before it can take another
    // size.
    EXPECT_EQ(poly.SetSize(10), 0);  // a second size is refused quietly
    EXPECT_EQ(poly.GetArraySize(), 3u);
    EXPECT_EQ(c3dtest::reports().size(), 2u);
    for (unsigned i = 0; i < 3; ++i) poly.WritePoint(P(i, 0), i);
    // Three vertices have indexes 0 to 2, so 3 is the first one refused, and the refused bulge
    // leaves IsBulge at 0.
    EXPECT_EQ(poly.SetBulge(0.5, 3), 0);  // beyond the vertices
    EXPECT_EQ(poly.IsBulge(), 0);
    EXPECT_EQ(poly.SetBulge(0.5, 2), 1);
    EXPECT_EQ(poly.IsBulge(), 1);
    EXPECT_EQ(poly.NullSize(), 1);
    EXPECT_EQ(poly.GetArraySize(), 0u);
    EXPECT_EQ(poly.SetSize(5), 1);  // sized anew after NullSize
}

TEST_F(Poly3DTest, CopyKeepsProjectionButNotOrientation) {
    ZUB_CPoly3D poly;
    Build(poly, {{0, 0, 0, 0.3}, {2, 0, 0, 0}, {2, 2, 0, 0}}, 1);
    // Axes 1 and 2 are y and z, and x follows as the third coordinate. With z = 0 everywhere, the
    // projected outline collapses to a line with no area.
    ASSERT_EQ(poly.TransformStart(1, 2), 1);
    ASSERT_EQ(poly.IsAntiClockWise(), 0);  // seen from +x the outline is a line: clockwise
    ZUB_CPoly3D copy(poly);
    EXPECT_EQ(copy.IsTransformed(), 1);
    // The source has computed its orientation, but the copy starts with it unknown and must work
    // it out again from the copied projection.
    EXPECT_EQ(Access::orientation(copy), 2);
    ZUB_CPoint3D p;
    ASSERT_EQ(copy.Read2DPoint(p, 2), 1);
    EXPECT_EQ(p == P(2, 0, 2), 1);  // (y, z, x)
    ExpectVertices(Read(copy), Read(poly));
    EXPECT_EQ(copy.GetPolyFlags(), kPolyClosed);

    // Assignment to an unsized polyline carries over the vertices and the projection just as the
    // copy constructor does.
    ZUB_CPoly3D assigned;
    assigned = poly;
    ExpectVertices(Read(assigned), Read(poly));
    EXPECT_EQ(assigned.IsTransformed(), 1);
    EXPECT_TRUE(c3dtest::reports().empty());
}

TEST_F(Poly3DTest, DeletePoint_WithoutProjection_ReturnsNewCount) {
    ZUB_CPoly3D poly;
    Build(poly, {{0, 0, 0, 0.1}, {1, 0, 0, 0.2}, {1, 1, 0, 0.3}, {0, 1, 0, 0.4}}, 1);
    // The return value is the number of vertices left, not a plain success flag, so a caller must
    // not compare it with 1.
    EXPECT_EQ(poly.DeletePoint(1), 3);
    EXPECT_EQ(Access::vertexCount(poly), 3);
    // The bulges move with their vertices.
    ExpectVertices(Read(poly), {{0, 0, 0, 0.1}, {1, 1, 0, 0.3}, {0, 1, 0, 0.4}});
}

// ---- Projection and orientation -----------------------------------------------------------------

TEST_F(Poly3DTest, SquareOrientationAndDirectionChange) {
    ZUB_CPoly3D poly;
    Build(poly, kSquare, 1);
    ASSERT_EQ(poly.TransformStart(0, 1), 1);
    EXPECT_EQ(poly.IsAntiClockWise(), 1);
    // Vertex 0 keeps its place and the others are reversed: the order 0, 1, 2, 3 becomes 0, 3, 2,
    // 1.
    ASSERT_EQ(poly.DirectionChange(), 1);
    ExpectVertices(Read(poly), {{0, 0, 0, 0}, {0, 1, 0, 0}, {1, 1, 0, 0}, {1, 0, 0, 0}});
    EXPECT_EQ(poly.IsAntiClockWise(), 0);
    // The cached answer must match a fresh computation.
    ASSERT_EQ(poly.TransformStart(0, 1), 1);
    EXPECT_EQ(poly.IsAntiClockWise(), 0);

    // Collinear vertices enclose no area, and the answer for them is 0, the same as for a
    // clockwise outline.
    ZUB_CPoly3D line;
    Build(line, {{0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}}, 1);
    ASSERT_EQ(line.TransformStart(0, 1), 1);
    EXPECT_EQ(line.IsAntiClockWise(), 0);
}

TEST_F(Poly3DTest, DirectionChangeReversesBulges) {
    ZUB_CPoly3D poly;
    Build(poly, {{0, 0, 0, 0.1}, {1, 0, 0, 0.2}, {1, 1, 0, 0.3}, {0, 1, 0, 0.4}}, 1);
    ASSERT_EQ(poly.DirectionChange(), 1);
    // A bulge belongs to the edge that starts at its vertex, so reversing moves it as well as
    // changing its sign. The edge from (0,1) to (0,0) had 0.4; it now starts at (0,0), which
    // therefore gets -0.4.
    ExpectVertices(Read(poly), {{0, 0, 0, -0.4}, {0, 1, 0, -0.3}, {1, 1, 0, -0.2}, {1, 0, 0, -0.1}});
}

TEST_F(Poly3DTest, DirectionChange_KeepsUnknownOrientation) {
    // A copy holds a valid projection with its orientation unknown; turning the clockwise
    // square round must not make it "clockwise" by assumption.
    ZUB_CPoly3D poly;
    Build(poly, {{0, 0, 0, 0}, {0, 1, 0, 0}, {1, 1, 0, 0}, {1, 0, 0, 0}}, 1);
    ASSERT_EQ(poly.TransformStart(0, 1), 1);
    ASSERT_EQ(poly.IsAntiClockWise(), 0);
    // The source knows that it is clockwise, the copy does not, yet both hold a valid projection.
    // That is the state in which flipping a cached value would go wrong.
    ZUB_CPoly3D copy(poly);
    ASSERT_EQ(Access::projectionValid(copy), 1);
    ASSERT_EQ(copy.DirectionChange(), 1);
    EXPECT_EQ(copy.IsAntiClockWise(), 1);
}

TEST_F(Poly3DTest, TransformStartWithoutPlaneOrNormal) {
    ZUB_CPoly3D poly;
    Build(poly, kSquare, 1);
    // With no plane passed in, TransformStart falls back on the polyline's own plane or normal;
    // this polyline has neither yet.
    EXPECT_EQ(poly.TransformStart(nullptr), 0);
    EXPECT_EQ(c3dtest::reports().size(), 1u);
    EXPECT_EQ(c3dtest::reports()[0].sourceFile, L"CPOLY3D");

    // A normal along -z still projects x to x and y to y without mirroring. The square therefore
    // stays counter-clockwise, although it would look clockwise from below.
    const double down[3] = {0, 0, -1};
    poly.SetNormal(down);
    ASSERT_EQ(poly.TransformStart(nullptr), 1);
    ASSERT_EQ(poly.IsAntiClockWise(), 1);  // the identity permutation
    ZUB_CPoint3D p;
    ASSERT_EQ(poly.Read2DPoint(p, 2), 1);
    EXPECT_EQ(p == P(1, 1, 0), 1);
}

TEST_F(Poly3DTest, PlaneXEqualsFiveProjectsByPermutation) {
    ZUB_CPoly3D poly;
    Build(poly, {{5, 0, 0, 0}, {5, 2, 0, 0}, {5, 2, 3, 0}, {5, 0, 3, 0}}, 1);
    ASSERT_EQ(poly.SetPlaneEquation(), 1);
    // The plane x = 5 is perpendicular to an axis, so projecting only reorders the coordinates and
    // introduces no rounding: (5,2,3) is read back as (2,3,5).
    EXPECT_EQ(Access::planeIndex(poly), 6);
    ASSERT_EQ(poly.TransformStart(nullptr), 1);
    EXPECT_EQ(poly.IsAntiClockWise(), 1);
    ZUB_CPoint3D p;
    ASSERT_EQ(poly.Read2DPoint(p, 2), 1);
    EXPECT_EQ(p == P(2, 3, 5), 1);  // (y, z, x)
}

TEST_F(Poly3DTest, PlaneSystemRoundTrip) {
    // A square tilted about the x axis: the plane system maps it into the XY plane and back.
    const double c = std::cos(0.6), s = std::sin(0.6);
    ZUB_CPoly3D poly;
    // The first three vertices lie on one line, so they alone cannot determine the plane. The
    // middle one is also what CompressAll removes at the end.
    Build(poly, {{0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}, {2, 2 * c, 2 * s, 0}, {0, 2 * c, 2 * s, 0}}, 1);
    ASSERT_EQ(poly.SetPlaneEquation(), 1);
    // A tilted plane has a different index from the axis-perpendicular one and is projected
    // through a coordinate system of its own instead of by reordering.
    EXPECT_EQ(Access::planeIndex(poly), 1);
    ASSERT_EQ(poly.TransformStart(nullptr), 1);
    EXPECT_EQ(poly.IsAntiClockWise(), 1);
    ZUB_CPoint3D p;
    ASSERT_EQ(poly.Read2DPoint(p, 3), 1);
    EXPECT_NEAR(p.GetX(), 2.0, 1e-12);
    // The mapping keeps lengths. Vertex 3 lies 2 along x and 2 up the slope, because c * c + s * s
    // = 1, so its distance from the origin is sqrt(4 + 4) in the plane as well.
    EXPECT_NEAR(std::hypot(p.GetX(), p.GetY()), std::sqrt(8.0), 1e-12);
    const double height = p.GetZ();
    for (unsigned i = 0; i < 5; ++i) {
        ASSERT_EQ(poly.Read2DPoint(p, i), 1);
        EXPECT_NEAR(p.GetZ(), height, 1e-12);  // one plane: one height
    }
    ASSERT_EQ(poly.CompressAll(0), 1);
    // The remaining vertices must still have their original 3D coordinates, so the simplification
    // done in the plane may not leave them projected or tilted back inexactly.
    ExpectVertices(Read(poly), {{0, 0, 0, 0}, {2, 0, 0, 0}, {2, 2 * c, 2 * s, 0}, {0, 2 * c, 2 * s, 0}});
}

TEST_F(Poly3DTest, PointPosition) {
    ZUB_CPoly3D poly;
    Build(poly, kSquare, 1);
    struct Case {
        const char* desc;
        ZUB_CPoint3D point;
        // 0 means outside, 1 inside and 2 on the outline, corners included.
        int where;
    };
    const Case cases[] = {
        {"inside", P(0.5, 0.5), 1},
        {"on an edge", P(1, 0.5), 2},
        {"on a corner", P(1, 1), 2},
        {"outside", P(2, 0.5), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        // Starts at a value that is not a valid answer, so a call that succeeds without setting it
        // is noticed.
        int where = -1;
        ASSERT_EQ(poly.PointPosition(where, c.point, &kXYPlane), 1);
        EXPECT_EQ(where, c.where);
        // The projection made for the test of the point is dropped again, so the caller has to
        // call TransformStart before any step that needs one.
        EXPECT_EQ(poly.IsTransformed(), 0);
    }
    // A clockwise outline is turned round first and stays so.
    ZUB_CPoly3D clockwise;
    // Asking for a position can change the polyline: this order 0, 1, 2, 3 comes back as 0, 3, 2,
    // 1, which is the counter-clockwise square.
    Build(clockwise, {{0, 0, 0, 0}, {0, 1, 0, 0}, {1, 1, 0, 0}, {1, 0, 0, 0}}, 1);
    int where = -1;
    ASSERT_EQ(clockwise.PointPosition(where, P(0.25, 0.75), &kXYPlane), 1);
    EXPECT_EQ(where, 1);
    ExpectVertices(Read(clockwise), kSquare);

    ZUB_CPoly3D open;
    Build(open, kSquare, 0);
    where = -1;
    // For an open polyline the call succeeds and answers 0 even for a point amid its vertices,
    // since there is no closed outline to be inside of.
    EXPECT_EQ(open.PointPosition(where, P(0.5, 0.5), &kXYPlane), 1);
    EXPECT_EQ(where, 0);
    EXPECT_TRUE(c3dtest::reports().empty());
}

// ---- Free helpers -------------------------------------------------------------------------------

TEST_F(Poly3DTest, EntityListHelpers) {
    ads_name self = {7, 8};
    resbuf* list = acutBuildList(-1, self, RTDXF0, L"LWPOLYLINE", 8, L"0", 62, 3, 0);
    // The helper may advance the pointer it is given, so a separate cursor is used and the list
    // head is kept for the release.
    resbuf* cursor = list;
    // The entity name in group -1 comes before the type, so the cursor is moved on to the type
    // node.
    EXPECT_EQ(GetCodeEntity(&cursor), 13);
    EXPECT_EQ(cursor, list->rbnext);
    EXPECT_EQ(GetCodeGroup(cursor), 0);
    EXPECT_EQ(GetCodeGroup(cursor->rbnext), 8);
    // 2000 is the answer for a group that is not handled and for a null node alike.
    EXPECT_EQ(GetCodeGroup(cursor->rbnext->rbnext), 2000);  // group 62
    EXPECT_EQ(GetCodeGroup(nullptr), 2000);
    acutRelRb(list);

    resbuf* text = acutBuildList(RTDXF0, L"TEXT", 0);
    cursor = text;
    // Here the list begins with the type itself, so there is nothing to skip and the cursor stays
    // where it was.
    EXPECT_EQ(GetCodeEntity(&cursor), 14);
    EXPECT_EQ(cursor, text);
    acutRelRb(text);

    ads_name in = {11, 12};
    ads_name out = {0, 0};
    // An ads_name is an array of two values and cannot be assigned, hence an element by element
    // copy with the destination first.
    CopyAds_Name(out, in);
    EXPECT_EQ(out[0], 11);
    EXPECT_EQ(out[1], 12);
}

// ---- Simplification -----------------------------------------------------------------------------

struct CompressCase {
    const char* desc;
    std::vector<Vtx> in;
    int closed;
    // With 0 only vertices on straight runs are dropped; with 1 neighbouring arcs of the same
    // circle are joined too.
    int merge;
    std::vector<Vtx> out;
};

TEST_F(Poly3DTest, CompressAll) {
    // A bulge is the tangent of a quarter of the arc's angle, so a quarter circle has tan(pi/8),
    // about 0.414. Two of them make a half circle with tan(pi/4) = 1 and three make tan(3pi/8),
    // about 2.414. A fourth would need tan(pi/2), which has no finite value, so a full circle
    // cannot become one arc.
    const double q = std::tan(kPi / 8);
    const CompressCase cases[] = {
        {"closed: a vertex on the bottom edge",
         {{0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}, {2, 1, 0, 0}, {0, 1, 0, 0}}, 1, 0,
         {{0, 0, 0, 0}, {2, 0, 0, 0}, {2, 1, 0, 0}, {0, 1, 0, 0}}},
        {"open: the ends stay", {{0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}}, 0, 0, {{0, 0, 0, 0}, {2, 0, 0, 0}}},
        {"closed: a last vertex that repeats the first goes",
         {{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 0}, {0, 0, 0, 0}}, 1, 0,
         {{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 0}}},
        {"a spike back along the line stays",
         {{0, 0, 0, 0}, {2, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 0}}, 1, 0,
         {{0, 0, 0, 0}, {2, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 0}}},
        {"equal vertices on a straight run: the second stays",
         {{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 0}, {0, 1, 0, 0}}, 1, 0,
         {{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 0}, {0, 1, 0, 0}}},
        {"where an arc starts or ends nothing goes",
         {{0, 0, 0, 0}, {1, 0, 0, 0.2}, {2, 0, 0, 0}, {3, 0, 0, 0}, {3, 1, 0, 0}, {0, 1, 0, 0}}, 1, 0,
         {{0, 0, 0, 0}, {1, 0, 0, 0.2}, {2, 0, 0, 0}, {3, 0, 0, 0}, {3, 1, 0, 0}, {0, 1, 0, 0}}},
        {"open: the arc from the first vertex keeps its end",
         {{0, 0, 0, 1}, {2, 0, 0, 0}, {4, 0, 0, 0}}, 0, 0, {{0, 0, 0, 1}, {2, 0, 0, 0}, {4, 0, 0, 0}}},
        {"two quarter arcs of one circle merge",
         {{1, 0, 0, q}, {0, 1, 0, q}, {-1, 0, 0, 0}}, 1, 1, {{1, 0, 0, 1}, {-1, 0, 0, 0}}},
        {"the same merge on a clockwise outline",
         {{-1, 0, 0, -q}, {0, 1, 0, -q}, {1, 0, 0, 0}}, 1, 1, {{-1, 0, 0, -1}, {1, 0, 0, 0}}},
        {"arcs of different circles stay apart",
         {{1, 0, 0, q}, {0, 1, 0, 0.2}, {-1, 0, 0, 0}}, 1, 1, {{1, 0, 0, q}, {0, 1, 0, 0.2}, {-1, 0, 0, 0}}},
        {"a full circle of four quarters keeps two arcs",
         {{1, 0, 0, q}, {0, 1, 0, q}, {-1, 0, 0, q}, {0, -1, 0, q}}, 1, 1,
         {{1, 0, 0, std::tan(3 * kPi / 8)}, {0, -1, 0, q}}},
        {"two vertices stay as they are", {{0, 0, 0, 0}, {0, 0, 0, 0}}, 1, 1, {{0, 0, 0, 0}, {0, 0, 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        // Clears the log for each case, so a report is blamed on the outline that caused it.
        c3dtest::reset();
        ZUB_CPoly3D poly;
        Build(poly, c.in, c.closed);
        ASSERT_EQ(poly.TransformStart(&kXYPlane), 1);
        ASSERT_EQ(poly.CompressAll(c.merge), 1);
        ExpectVertices(Read(poly), c.out);
        EXPECT_EQ(poly.IsTransformed(), 1);
        // Removing a vertex must remove its projected point as well, or later steps would pair
        // vertices with the wrong points. The outline of two vertices is left out of this
        // comparison.
        if (c.in.size() > 2) {
            EXPECT_EQ(Access::projected(poly).GetCount(), poly.GetCount());
        }
        EXPECT_TRUE(c3dtest::reports().empty());
    }
}

TEST_F(Poly3DTest, CompressAllCarriesFlagsAndNeedsAProjection) {
    ZUB_CPoly3D poly;
    Build(poly, {{0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}, {2, 1, 0, 0}, {0, 1, 0, 0}}, 1);
    // Without a projection nothing is simplified: the call returns 0 and leaves one report.
    EXPECT_EQ(poly.CompressAll(0), 0);
    EXPECT_EQ(c3dtest::reports().size(), 1u);
    ASSERT_EQ(poly.TransformStart(0, 1), 1);
    ASSERT_EQ(poly.AllBulgesToLine(8), 1);  // no arc: a no-op that keeps the flags at 0
    EXPECT_EQ(Flags(poly), (std::vector<int>{0, 0, 0, 0, 0}));
}

// ---- Arc flattening -----------------------------------------------------------------------------

TEST_F(Poly3DTest, AllBulgesToLineHalfCircle) {
    ZUB_CPoly3D poly;
    // Bulge 1 is a half circle, here with centre (1,0) and radius 1. A positive bulge turns
    // counter-clockwise, so going from (0,0) to (2,0) the arc runs below the chord.
    Build(poly, {{0, 0, 0, 1}, {2, 0, 0, 0}}, 1);
    ASSERT_EQ(poly.TransformStart(&kXYPlane), 1);
    // The count is for a full circle: 36 gives chords of 10 degrees, 18 for this half. As 18 is
    // even, one point falls exactly at the lowest place (1,-1).
    ASSERT_EQ(poly.AllBulgesToLine(36), 1);
    const auto vs = Read(poly);
    ASSERT_GT(vs.size(), 4u);
    EXPECT_NEAR(vs.front().x, 0.0, 1e-12);
    // The second edge, from (2,0) back to the start, is straight and adds no points, so the arc's
    // end remains the last vertex.
    EXPECT_NEAR(vs.back().x, 2.0, 1e-12);
    bool throughBottom = false;
    for (std::size_t i = 0; i < vs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(vs[i].bulge, 0.0);
        EXPECT_NEAR(std::hypot(vs[i].x - 1.0, vs[i].y), 1.0, 1e-9);  // on the circle
        EXPECT_LE(vs[i].y, 1e-12);                                   // below the chord
        if (i > 0) {
            EXPECT_GT(vs[i].x, vs[i - 1].x);  // in order from (0,0) to (2,0)
        }
        throughBottom = throughBottom || (std::fabs(vs[i].x - 1.0) < 1e-9 && std::fabs(vs[i].y + 1.0) < 1e-9);
    }
    EXPECT_TRUE(throughBottom);
    // Points put in along an arc carry flag 1, original vertices 0; here only the two ends are
    // original.
    std::vector<int> expected(vs.size(), 1);
    expected.front() = 0;
    expected.back() = 0;
    EXPECT_EQ(Flags(poly), expected);
    EXPECT_EQ(poly.IsBulge(), 0);
}

TEST_F(Poly3DTest, AllBulgesToLineKeepsOutlineDirection) {
    // A counter-clockwise room whose top edge bows outwards, and its clockwise twin.
    struct Case {
        const char* desc;
        std::vector<Vtx> outline;
        // -1 when the top edge is walked from x = 2 to x = 0, and 1 for the opposite walk.
        double along;  // sign of the x steps along the top edge
    };
    const Case cases[] = {
        {"counter-clockwise", {{0, 0, 0, 0}, {2, 0, 0, 0}, {2, 2, 0, 0.5}, {0, 2, 0, 0}}, -1.0},
        {"clockwise", {{0, 0, 0, 0}, {0, 2, 0, -0.5}, {2, 2, 0, 0}, {2, 0, 0, 0}}, 1.0},
    };
    // Serves both cases, since swapping the ends and the sign of the bulge describes the same arc.
    // From a chord of 2 and bulge 0.5 the radius is 2 * 1.25 / 2 = 1.25 and the centre (1, 1.25),
    // so the arc rises to y = 2.5.
    const ZUB_CArc arc(P(2, 2), P(0, 2), 0.5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        ZUB_CPoly3D poly;
        Build(poly, c.outline, 1);
        ASSERT_EQ(poly.TransformStart(&kXYPlane), 1);
        ASSERT_EQ(poly.AllBulgesToLine(16), 1);
        const auto vs = Read(poly);
        const auto flags = Flags(poly);
        ASSERT_GT(vs.size(), 5u);
        // The inserted points follow the top edge from one corner to the other, on the arc.
        double previousX = c.along < 0 ? 2.0 : 0.0;
        int inserted = 0;
        for (std::size_t i = 0; i < vs.size(); ++i) {
            // Only inserted points are examined; the original corners have flag 0.
            if (flags[i] != 1) continue;
            ++inserted;
            EXPECT_GT(vs[i].y, 2.0);
            EXPECT_NEAR(std::hypot(vs[i].x - arc.GetPoint().GetX(), vs[i].y - arc.GetPoint().GetY()),
                        arc.GetRadius(), 1e-9);
            // Each step must go the same way along x as the edge itself. Points inserted in
            // reverse order would still lie on the arc but fail here.
            EXPECT_GT((vs[i].x - previousX) * c.along, 0.0);
            previousX = vs[i].x;
        }
        // The outline has four original corners, and everything beyond them must be flagged as
        // inserted.
        EXPECT_EQ(inserted, static_cast<int>(vs.size()) - 4);
        EXPECT_EQ(poly.IsTransformed(), 1);
    }
}

TEST_F(Poly3DTest, AllBulgesToLineFailures) {
    ZUB_CPoly3D poly;
    Build(poly, {{0, 0, 0, 1}, {2, 0, 0, 0}}, 1);
    ASSERT_EQ(poly.TransformStart(&kXYPlane), 1);
    // A segment count of 0 gives no chord length to work with, so the call fails with a report.
    EXPECT_EQ(poly.AllBulgesToLine(0), 0);  // the default segment count is 0
    EXPECT_FALSE(c3dtest::reports().empty());

    // Two full-circle halves of 400 chords each do not fit the 300-point work array.
    c3dtest::reset();
    ZUB_CPoly3D big;
    // Room for 1000 vertices keeps the polyline's own size from being the limit. With 800 chords
    // to a full circle each half needs 400, more than the work array holds.
    Build(big, {{0, 0, 0, 1}, {2, 0, 0, 1}}, 1, 1000);
    ASSERT_EQ(big.TransformStart(&kXYPlane), 1);
    EXPECT_EQ(big.AllBulgesToLine(800), 0);
    EXPECT_FALSE(c3dtest::reports().empty());
    // A failed flattening leaves vertices and bulges as they were, so the polyline is still usable
    // with its arcs.
    ExpectVertices(Read(big), {{0, 0, 0, 1}, {2, 0, 0, 1}});
    EXPECT_EQ(Access::projectionValid(big), 1);  // the work array never reached the projection
}

}  // namespace
