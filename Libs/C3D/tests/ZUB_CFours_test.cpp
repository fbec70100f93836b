// Quad meshes: faces over a given point array, smoothing and mesh output.
#include "ZUB_CFours.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "AcApDocManager.h"
#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbPolyFaceMesh.h"
#include "ZUB_CMakeBlock.h"
#include "aced/documents.h"

#include "C3DTestRecords.h"
#include "ZubDrawingFixture.h"

// Copies the stored faces out as plain arrays, so that a test can compare a whole table, minus
// signs included, in one EXPECT_EQ.
class ZUB_CFoursTestAccess {
public:
    static std::vector<std::array<short, 4>> faces(const ZUB_CFours& f) {
        std::vector<std::array<short, 4>> out;
        // Only the first faceCount records are copied; what the slots behind them hold does not
        // reach a test.
        for (int i = 0; i < f.faceCount; ++i) {
            const C3D_FaceRecord& r = f.faces[static_cast<std::size_t>(i)];
            out.push_back({r.vertex[0], r.vertex[1], r.vertex[2], r.vertex[3]});
        }
        return out;
    }
    // The index is not checked against faceCount, so ask only for a face that has been added.
    static short corners(const ZUB_CFours& f, int i) { return f.faces[static_cast<std::size_t>(i)].count; }
};

namespace {

using Access = ZUB_CFoursTestAccess;
using Face = std::array<short, 4>;

// Faces number their corners from 1 while the array is written from 0: corner n of a face is pts[n
// - 1].
ZUB_CArray3D Points(const std::vector<std::array<double, 3>>& pts) {
    ZUB_CArray3D out(static_cast<unsigned>(pts.size()), 1e-12);
    for (unsigned i = 0; i < pts.size(); ++i) out.WritePoint(ZUB_CPoint3D(pts[i][0], pts[i][1], pts[i][2], 1e-12), i);
    return out;
}

// Two unit quads side by side along x; the right one turned up about x = 1 by `fold` radians.
ZUB_CArray3D TwoQuads(double fold) {
    const double c = std::cos(fold), s = std::sin(fold);
    // As corner numbers the left quad is 1, 2, 5, 4 and the right one 2, 3, 6, 5, so they share
    // the edge between 2 and 5. The right quad's normal is (-s, 0, c), which makes the angle
    // between the two normals exactly `fold`.
    return Points({{0, 0, 0}, {1, 0, 0}, {1 + c, 0, s}, {0, 1, 0}, {1, 1, 0}, {1 + c, 1, s}});
}

class FoursTest : public ::testing::Test {
protected:
    void SetUp() override { c3dtest::reset(); }
};

TEST_F(FoursTest, SetArrayOnceAndNotEmpty) {
    ZUB_CFours fours;
    ZUB_CArray3D empty;
    // An empty array is refused quietly: the result is 0 and no report is made.
    EXPECT_EQ(fours.SetArray(empty), 0);
    EXPECT_TRUE(c3dtest::reports().empty());
    // Without an array neither a face nor a mesh can be made, and each of the two calls leaves one
    // report.
    EXPECT_EQ(fours.AddNewFace(1, 2, 3, 0), 0);
    EXPECT_EQ(fours.CreateMesh(L"0", -1, 0), 0);
    EXPECT_EQ(c3dtest::reports().size(), 2u);

    ZUB_CArray3D points = Points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    ASSERT_EQ(fours.SetArray(points), 1);
    // A second array is refused even when it is the same one; this is the third report.
    EXPECT_EQ(fours.SetArray(points), 0);
    EXPECT_EQ(c3dtest::reports().size(), 3u);
}

TEST_F(FoursTest, AddNewFaceMatchesTable) {
    // `result` and `added` are separate because a degenerate face returns 1 and yet is not stored.
    struct Case {
        const char* desc;
        Face face;
        int result;
        bool added;
        bool reported;
    };
    // A minus sign marks a hidden edge and does not change which point is meant. So {1, 3, -1, 0}
    // uses point 1 twice and has only two different corners left, as has {2, 2, 3, 3}. The range
    // check ignores the sign too: -5 is refused with four points.
    const Case cases[] = {
        {"triangle", {1, 2, 3, 0}, 1, true, false},
        {"quadrilateral with hidden edges", {1, -2, 3, -4}, 1, true, false},
        {"number above the point count", {1, 2, 3, 5}, 0, false, true},
        {"negative number above the point count", {1, 2, -5, 0}, 0, false, true},
        {"zero first corner", {0, 1, 2, 3}, 0, false, true},
        {"collapsing corners are dropped", {2, 2, 3, 3}, 1, false, false},
        {"triangle with a repeated corner is dropped", {1, 3, -1, 0}, 1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        // SetUp runs once per test, not once per row, so the reports of the row before must be
        // cleared here.
        c3dtest::reset();
        ZUB_CFours fours;
        ZUB_CArray3D points = Points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
        ASSERT_EQ(fours.SetArray(points), 1);
        EXPECT_EQ(fours.AddNewFace(c.face[0], c.face[1], c.face[2], c.face[3]), c.result);
        const auto faces = Access::faces(fours);
        EXPECT_EQ(faces.size(), c.added ? 1u : 0u);
        if (c.added) {
            EXPECT_EQ(faces[0], c.face);
            // A fourth corner of 0 means a triangle, and the stored corner count is then 3.
            EXPECT_EQ(Access::corners(fours, 0), c.face[3] != 0 ? 4 : 3);
        }
        EXPECT_EQ(!c3dtest::reports().empty(), c.reported);
    }
}

TEST_F(FoursTest, TableHoldsAThousandFaces) {
    ZUB_CFours fours;
    ZUB_CArray3D points = Points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    ASSERT_EQ(fours.SetArray(points), 1);
    for (int i = 0; i < 999; ++i) ASSERT_EQ(fours.AddNewFace(1, 2, 3, 0), 1) << i;
    // The thousandth face is stored although the call returns 0, so 0 alone does not prove that a
    // face was lost. The next call also returns 0, but leaves the table at 1000.
    EXPECT_EQ(fours.AddNewFace(3, 2, 1, 0), 0);
    EXPECT_EQ(Access::faces(fours).size(), 1000u);
    EXPECT_EQ(Access::faces(fours).back(), (Face{3, 2, 1, 0}));
    EXPECT_EQ(fours.AddNewFace(1, 2, 3, 0), 0);
    EXPECT_EQ(Access::faces(fours).size(), 1000u);
    EXPECT_EQ(c3dtest::reports().size(), 2u);
}

TEST_F(FoursTest, HideSmoothEdgesBetweenNeighbouringQuads) {
    struct Case {
        const char* desc;
        double fold;
        double angle;
        std::vector<Face> expected;
    };
    // The sign sits on the corner where the hidden edge starts. The left quad runs 2 to 5 and gets
    // -2; the right one closes from 5 back to 2 and gets -5. A fold of 0.2 exceeds the angle 0.1,
    // so that edge stays visible.
    const Case cases[] = {
        {"flat: the shared edge is hidden in both", 0.0, 0.1, {{1, -2, 5, 4}, {2, 3, 6, -5}}},
        {"folded by 0.2 against a smoothing angle of 0.1", 0.2, 0.1, {{1, 2, 5, 4}, {2, 3, 6, 5}}},
        {"folded by 0.05 against a smoothing angle of 0.1", 0.05, 0.1, {{1, -2, 5, 4}, {2, 3, 6, -5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        c3dtest::reset();
        ZUB_CFours fours;
        ZUB_CArray3D points = TwoQuads(c.fold);
        ASSERT_EQ(fours.SetArray(points), 1);
        ASSERT_EQ(fours.AddNewFace(1, 2, 5, 4), 1);
        ASSERT_EQ(fours.AddNewFace(2, 3, 6, 5), 1);
        ASSERT_EQ(fours.HideSmoothEdges(c.angle), 1);
        EXPECT_EQ(Access::faces(fours), c.expected);
        EXPECT_TRUE(c3dtest::reports().empty());
    }
}

TEST_F(FoursTest, HideSmoothEdgesForNeighboursRunningTheSameWay) {
    // The second quad lists the shared edge 2 -> 5 in the same direction as the first.
    ZUB_CFours fours;
    ZUB_CArray3D points = TwoQuads(0.0);
    ASSERT_EQ(fours.SetArray(points), 1);
    ASSERT_EQ(fours.AddNewFace(1, 2, 5, 4), 1);
    ASSERT_EQ(fours.AddNewFace(3, 6, 2, 5), 1);
    ASSERT_EQ(fours.HideSmoothEdges(0.1), 1);
    // Both quads start the shared edge at corner 2, so both get -2; the match must not rely on
    // neighbours running in opposite directions.
    EXPECT_EQ(Access::faces(fours), (std::vector<Face>{{1, -2, 5, 4}, {3, 6, -2, 5}}));
}

class FoursDrawingTest : public zubtest::WithNewDrawing<FoursTest> {
protected:
    // Vertex and face counts of the polyface meshes in a block, in order.
    std::vector<std::array<int, 2>> Meshes(const ACHAR* block) {
        std::vector<std::array<int, 2>> out;
        for (const AcDbObjectId id : zubtest::BlockEntities(db_, block)) {
            const auto [vertices, faces] = zubtest::PolyFaceMeshCounts(id);
            // Entities with a negative vertex count are skipped, so that the list holds meshes
            // only.
            if (vertices >= 0) out.push_back({vertices, faces});
        }
        return out;
    }
};

TEST_F(FoursDrawingTest, MeshInModelSpaceOrInABlock) {
    ZUB_CFours fours;
    ZUB_CArray3D points = TwoQuads(0.3);
    ASSERT_EQ(fours.SetArray(points), 1);
    ASSERT_EQ(fours.AddNewFace(1, 2, 5, 4), 1);
    ASSERT_EQ(fours.AddNewFace(2, 3, 6, 5), 1);
    // A null first argument is refused with a report and draws nothing: model space holds just one
    // mesh after the next call.
    EXPECT_EQ(fours.CreateMesh(nullptr, -1, 0), 0);
    EXPECT_EQ(c3dtest::reports().size(), 1u);

    ASSERT_EQ(fours.CreateMesh(L"SWEEP", -1, 0), 1);
    // Six vertices, not eight: the two corners on the shared edge are written once.
    EXPECT_EQ(Meshes(L"*Model_Space"), (std::vector<std::array<int, 2>>{{6, 2}}));
    {
        // The braces end the builder's life before the block is read back.
        ZUB_CMakeBlock builder(L"SWEEPBLOCK");
        ASSERT_EQ(fours.CreateMesh(L"SWEEP", builder, 3, 0), 1);
        builder.dxf_end_block();
    }
    EXPECT_EQ(Meshes(L"SWEEPBLOCK"), (std::vector<std::array<int, 2>>{{6, 2}}));
    // Still one mesh here, so the call with a builder wrote to the block alone.
    EXPECT_EQ(Meshes(L"*Model_Space").size(), 1u);
}

}  // namespace
