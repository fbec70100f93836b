// Clean-up of face records before mesh output (face sets and polylines alike) and the plane
// functions beside it.
#include "ZUB_MeshCleanup.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "C3DTestRecords.h"
#include "ZUB_CFaces.h"
#include "ZUB_CPoly3D.h"

namespace {

using Face = std::array<short, 4>;
struct XYZ {
    double x, y, z;
};

ZUB_CPoint3D P(double x, double y, double z = 0.0) { return ZUB_CPoint3D(x, y, z, 1e-12); }

// A polyline holding a mesh: points and face records, as the mesh reader leaves them.
class MeshPoly : public ZUB_CPoly3D {
public:
    MeshPoly(const std::vector<XYZ>& pts, const std::vector<Face>& faces) {
        SetSize(20);
        for (unsigned i = 0; i < pts.size(); ++i) WritePoint(P(pts[i].x, pts[i].y, pts[i].z), i);
        SetPolyFlags(64);
        // A fourth number of 0 marks a triangle, so {1, 2, 3, 0} gets count 3 and {1, 2, 3, 4}
        // gets count 4. Numbers count points from 1, and a minus sign hides the edge that starts
        // at that corner.
        for (const Face& f : faces) faceRecords.push_back({static_cast<short>(f[3] != 0 ? 4 : 3), {f[0], f[1], f[2], f[3]}});
        faceCount = static_cast<int>(faces.size());
        hasFaces = faceCount > 0 ? 1 : 0;
    }
    std::vector<Face> Faces() const {
        std::vector<Face> out;
        for (int i = 0; i < faceCount; ++i) {
            const C3D_FaceRecord& r = faceRecords[static_cast<std::size_t>(i)];
            out.push_back({r.vertex[0], r.vertex[1], r.vertex[2], r.vertex[3]});
        }
        return out;
    }
    int Sized() const { return sized; }
    int VertexCount() const { return vertexCount; }
};

std::vector<Face> FacesOf(ZUB_CFaces& faces) {
    short count = 0;
    C3D_FaceRecord* table = faces.GetResult(&count);
    std::vector<Face> out;
    for (short i = 0; table != nullptr && i < count; ++i)
        out.push_back({table[i].vertex[0], table[i].vertex[1], table[i].vertex[2], table[i].vertex[3]});
    return out;
}

std::vector<XYZ> PointsOf(ZUB_CArray3D& points) {
    std::vector<XYZ> out;
    for (int i = 0; i < points.GetCount(); ++i) {
        ZUB_CPoint3D p;
        points.ReadPoint(p, static_cast<unsigned>(i));
        out.push_back({p.GetX(), p.GetY(), p.GetZ()});
    }
    return out;
}

// The result of one clean-up on the mesh, done by the face set or by the polyline itself.
struct Outcome {
    int result;
    std::vector<Face> faces;
    std::vector<XYZ> points;
};

enum class Op { Hide, Compress };

Outcome ByFaceSet(const std::vector<XYZ>& pts, const std::vector<Face>& faces, Op op) {
    MeshPoly mesh(pts, faces);
    ZUB_CFaces set;
    EXPECT_EQ(set.InitWithFaces(mesh), 1);
    const int result = op == Op::Hide ? set.MakeInvisiblePMesh() : set.ComressPolyfacemesh();
    return {result, FacesOf(set), PointsOf(set)};
}

Outcome ByPolyline(const std::vector<XYZ>& pts, const std::vector<Face>& faces, Op op) {
    MeshPoly mesh(pts, faces);
    const int result = op == Op::Hide ? mesh.HideCoplanarEdges() : mesh.CompressMeshVertices();
    return {result, mesh.Faces(), PointsOf(mesh)};
}

// Unit square in the plane z = 0, counter-clockwise. Faces call these corners 1 to 4, so 1-3 is a
// diagonal.
const std::vector<XYZ> kSquare = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

class MeshCleanupTest : public ::testing::Test {
protected:
    // Clears the shared reports, so that one left by an earlier test can't fail a later check for
    // none.
    void SetUp() override { c3dtest::reset(); }

    // Runs the clean-up both ways; both must agree and report nothing.
    static Outcome Both(const std::vector<XYZ>& pts, const std::vector<Face>& faces, Op op) {
        const Outcome bySet = ByFaceSet(pts, faces, op);
        const Outcome byPoly = ByPolyline(pts, faces, op);
        EXPECT_EQ(bySet.result, byPoly.result);
        EXPECT_EQ(bySet.faces, byPoly.faces);
        // XYZ has no comparison operator, so the two ways are compared by point count; tests that
        // care about coordinates check them on the returned outcome.
        EXPECT_EQ(bySet.points.size(), byPoly.points.size());
        EXPECT_TRUE(c3dtest::reports().empty());
        return bySet;
    }
};

TEST_F(MeshCleanupTest, HidingEdgesMatchesTable) {
    struct Case {
        const char* desc;
        std::vector<XYZ> pts;
        std::vector<Face> faces;
        std::vector<Face> expected;
    };
    // In the first case both triangles share the diagonal 1-3. The first runs it from 3 to 1 and
    // the second from 1 to 3, so 3 turns negative in one record and 1 in the other. In the fourth
    // case corners 1, 2 and 3 all have y = 0, so only corner 4 at (1, 1, 0) can give the first
    // face a plane, and edge 1-2 is hidden.
    const Case cases[] = {
        {"flat square: the diagonal is hidden in both", kSquare, {{1, 2, 3, 0}, {1, 3, 4, 0}},
         {{1, 2, -3, 0}, {-1, 3, 4, 0}}},
        {"folded by 0.01 radians: all edges stay", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0.01}},
         {{1, 2, 3, 0}, {1, 3, 4, 0}}, {{1, 2, 3, 0}, {1, 3, 4, 0}}},
        {"folded by far less than the tolerance: hidden", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 1e-6}},
         {{1, 2, 3, 0}, {1, 3, 4, 0}}, {{1, 2, -3, 0}, {-1, 3, 4, 0}}},
        {"quadrilateral whose corner two on lies on the edge's line",
         {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 1, 0}, {1, -1, 0}}, {{1, 2, 3, 4}, {2, 1, 5, 0}},
         {{-1, 2, 3, 4}, {-2, 1, 5, 0}}},
        {"faces without a shared edge", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {5, 5, 0}, {6, 5, 0}, {6, 6, 0}},
         {{1, 2, 3, 0}, {4, 5, 6, 0}}, {{1, 2, 3, 0}, {4, 5, 6, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        c3dtest::reset();
        const Outcome out = Both(c.pts, c.faces, Op::Hide);
        EXPECT_EQ(out.result, 1);
        EXPECT_EQ(out.faces, c.expected);
    }
}

// Unlike the quadrilateral in the table above, this face has no fourth corner to give it a plane.
// The call must return 0 and leave a report, so Both, which expects no reports, can't be used
// here.
TEST_F(MeshCleanupTest, TriangleWithItsThirdCornerOnTheEdgeFails) {
    const std::vector<XYZ> pts = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 1, 0}};
    // The edge 1-2 of the first triangle is shared; its third corner 3 lies on that edge's line.
    EXPECT_EQ(ByPolyline(pts, {{1, 2, 3, 0}, {2, 1, 4, 0}}, Op::Hide).result, 0);
    EXPECT_FALSE(c3dtest::reports().empty());
}

TEST_F(MeshCleanupTest, CompressionDropsUnusedPoints) {
    const std::vector<XYZ> pts = {{0, 0, 0}, {1, 0, 0}, {7, 7, 7}, {8, 8, 8}, {1, 1, 0}, {0, 1, 0}};
    // The faces use points 1, 2, 5 and 6. Dropping 3 and 4 moves 5 to 3 and 6 to 4, so {-2, 5, 6,
    // 0} becomes {-2, 3, 4, 0}: point order and the sign of the hidden edge are kept.
    const Outcome out = Both(pts, {{1, 2, 6, 0}, {-2, 5, 6, 0}}, Op::Compress);
    EXPECT_EQ(out.result, 1);
    EXPECT_EQ(out.faces, (std::vector<Face>{{1, 2, 4, 0}, {-2, 3, 4, 0}}));
    ASSERT_EQ(out.points.size(), 4u);
    EXPECT_EQ(out.points[2].x, 1.0);  // the old point 5
    EXPECT_EQ(out.points[3].y, 1.0);  // the old point 6

    // Outcome doesn't carry the two fields checked below, so the same mesh is compressed again
    // where they can be read.
    MeshPoly mesh(pts, {{1, 2, 6, 0}, {-2, 5, 6, 0}});
    ASSERT_EQ(mesh.CompressMeshVertices(), 1);
    EXPECT_EQ(mesh.Sized(), 0);  // no bulges any more
    EXPECT_EQ(mesh.VertexCount(), 4);
}

TEST_F(MeshCleanupTest, NothingToDoChangesNothing) {
    const Outcome allUsed = Both(kSquare, {{1, 2, 3, 0}, {1, 3, 4, 0}}, Op::Compress);
    EXPECT_EQ(allUsed.result, 1);
    EXPECT_EQ(allUsed.points.size(), 4u);
    for (Op op : {Op::Hide, Op::Compress}) {
        // Without faces no point is in use, yet compression must keep all four: an empty face list
        // means nothing to do, not four unused points.
        const Outcome none = Both(kSquare, {}, op);
        EXPECT_EQ(none.result, 1);
        EXPECT_TRUE(none.faces.empty());
        EXPECT_EQ(none.points.size(), 4u);
    }
}

TEST_F(MeshCleanupTest, CoplanarityOfDegenerateAndUnreadableFaces) {
    ZUB_CArray3D points(5, 1e-12);
    for (unsigned i = 0; i < 4; ++i) points.WritePoint(P(kSquare[i].x, kSquare[i].y, kSquare[i].z), i);
    // The fifth point repeats the first, so an edge from 1 to 5 has no length and no direction.
    points.WritePoint(P(0, 0, 0), 4);
    int coplanar = 7;
    EXPECT_EQ(IsCoplanarAtEdge(points, &coplanar, 1, 5, 3, 4, kCoplanarTolerance), 1);  // 1 and 5 coincide
    EXPECT_EQ(coplanar, 0);
    // The edge is the diagonal 3-1, and the corners on either side of it are 2 and 4.
    EXPECT_EQ(IsCoplanarAtEdge(points, &coplanar, -3, 1, 2, -4, kCoplanarTolerance), 1);  // signs ignored
    EXPECT_EQ(coplanar, 1);
    EXPECT_TRUE(c3dtest::reports().empty());
    // There are five points, so number 9 can't be read. coplanar was 1 after the call before,
    // which shows that a failing call sets it back to 0.
    EXPECT_EQ(IsCoplanarAtEdge(points, &coplanar, 1, 2, 3, 9, kCoplanarTolerance), 0);
    EXPECT_EQ(coplanar, 0);
    EXPECT_EQ(c3dtest::reports().size(), 1u);
}

TEST_F(MeshCleanupTest, PlanesThroughThreeOrFourPoints) {
    ZUB_CPlane plane;
    ZUB_CPoint3D onXZ = P(5, 0, 7);
    ZUB_CPoint3D offXZ = P(0, 1, 0);
    // p2 on the line p0-p1: the plane goes through p3 instead.
    ASSERT_EQ(PlaneFromFourPoints(P(0, 0, 0), P(1, 0, 0), P(2, 0, 0), P(0, 0, 1), plane), 1);
    EXPECT_EQ(plane.PointLocated(onXZ), 1);
    EXPECT_EQ(plane.PointLocated(offXZ), 0);

    ZUB_CPlane ground;
    ZUB_CPoint3D onGround = P(3, 4, 0);
    // The first three points already give the plane z = 0, so the fourth, one unit above it, plays
    // no part. onXZ has z = 7 and is off this plane.
    ASSERT_EQ(PlaneFromFourPoints(P(0, 0, 0), P(1, 0, 0), P(0, 1, 0), P(0, 0, 1), ground), 1);
    EXPECT_EQ(ground.PointLocated(onGround), 1);
    EXPECT_EQ(ground.PointLocated(onXZ), 0);

    ZUB_CPlane none;
    // Three points on one line fix no plane, and here there is no fourth to step in.
    EXPECT_EQ(PlaneFromThreePoints(P(0, 0, 0), P(1, 0, 0), P(2, 0, 0), none), 0);
    // A set plane is set again (force).
    ASSERT_EQ(PlaneFromThreePoints(P(0, 0, 0), P(1, 0, 0), P(0, 0, 1), ground), 1);
    // ground was z = 0 until now; finding (5, 0, 7) on it proves that it was replaced by y = 0.
    EXPECT_EQ(ground.PointLocated(onXZ), 1);
}

}  // namespace
