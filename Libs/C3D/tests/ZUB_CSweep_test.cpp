// Sweeps of a profile along a path: the rings, the quads and their edges, the mesh in the
// drawing, and the envelope faces of the sweep's bounding box.
#include "ZUB_CSweep.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "AcDbPolyFaceMesh.h"
#include "AcDbVertex.h"
#include "ZUB_CMakeBlock.h"
#include "acedss.h"

#include "C3DTestRecords.h"
#include "ZubDrawingFixture.h"

class ZUB_CSweepTestAccess {
public:
    static std::vector<std::array<double, 3>> rings(ZUB_CSweep& s) {
        std::vector<std::array<double, 3>> out;
        for (int i = 0; i < s.ringPoints.GetCount(); ++i) {
            ZUB_CPoint3D p;
            s.ringPoints.ReadPoint(p, static_cast<unsigned>(i));
            out.push_back({p.GetX(), p.GetY(), p.GetZ()});
        }
        return out;
    }
    static int sweepLineCount(const ZUB_CSweep& s) { return s.sweepLineCount; }
    static int profileCount(const ZUB_CSweep& s) { return s.profileCount; }
};

namespace {

using Access = ZUB_CSweepTestAccess;
using Pt = std::array<double, 3>;

ZUB_CPoint3D P(const Pt& p) { return ZUB_CPoint3D(p[0], p[1], p[2], 1e-9); }

// A sweep of the path and profile, every point with the flag given.
void Fill(ZUB_CSweep& sweep, const std::vector<Pt>& path, const std::vector<Pt>& profile, int flag = 1) {
    for (const Pt& p : path) {
        ZUB_CPoint3D q = P(p);
        ASSERT_EQ(sweep.AddPointToSweepLine(q, flag), 1);
    }
    for (const Pt& p : profile) {
        ZUB_CPoint3D q = P(p);
        ASSERT_EQ(sweep.AddPointToProfile(q, flag), 1);
    }
}

void ExpectPoints(const std::vector<Pt>& got, const std::vector<Pt>& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[i][c], expected[i][c], 1e-9) << "point " << i << " coordinate " << c;
}

const std::vector<Pt> kCornerPath = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
const std::vector<Pt> kWallProfile = {{0, 0, 0}, {0, 0, 3}, {0, 2, 3}, {0, 2, 0}};

// A polyface mesh as its points and its face records, vertex numbers signed by the visibility
// of the edge that starts there; empty when the entity is no mesh.
struct Mesh {
    std::vector<Pt> points;
    std::vector<std::array<int, 4>> faces;
};

Mesh ReadMesh(AcDbObjectId id) {
    Mesh mesh;
    AcDbPolyFaceMesh* pfm = nullptr;
    if (acdbOpenObject(pfm, id, AcDb::kForRead) != Acad::eOk) return mesh;
    AcDbObjectIterator* it = pfm->vertexIterator();
    for (it->start(); !it->done(); it->step()) {
        AcDbEntity* part = nullptr;
        if (acdbOpenAcDbEntity(part, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
        if (auto* v = AcDbPolyFaceMeshVertex::cast(part)) {
            const AcGePoint3d p = v->position();
            mesh.points.push_back({p.x, p.y, p.z});
        } else if (auto* face = AcDbFaceRecord::cast(part)) {
            std::array<int, 4> f{};
            for (Adesk::UInt16 c = 0; c < 4; ++c) {
                Adesk::Int16 number = 0;
                Adesk::Boolean visible = Adesk::kTrue;
                face->getVertexAt(c, number);
                face->isEdgeVisibleAt(c, visible);
                f[c] = visible ? number : -number;
            }
            mesh.faces.push_back(f);
        }
        part->close();
    }
    delete it;
    pfm->close();
    return mesh;
}

class SweepTest : public ::testing::Test {
protected:
    void SetUp() override { c3dtest::reset(); }
};

class SweepDrawingTest : public zubtest::WithNewDrawing<SweepTest> {
protected:
    // The face records of each polyface mesh of the block (model space by default).
    std::vector<std::vector<std::array<int, 4>>> Meshes(const ACHAR* block = L"*Model_Space") {
        std::vector<std::vector<std::array<int, 4>>> out;
        for (const AcDbObjectId id : zubtest::BlockEntities(db_, block))
            if (zubtest::PolyFaceMeshCounts(id).first >= 0) out.push_back(ReadMesh(id).faces);
        return out;
    }
};

}  // namespace

TEST_F(SweepTest, RingsAtARightAngleCornerAndOnAStraightRun) {
    struct Case {
        const char* desc;
        std::vector<Pt> path;
        std::vector<Pt> ring1;  // the profile (0, 0, 0), (0, 0, 3), (0, 2, 3), (0, 2, 0) at S1
    };
    const Case cases[] = {
        {"mitre at 45 degrees: (0, y, z) becomes (10 - y, y, z)", kCornerPath,
         {{10, 0, 0}, {10, 0, 3}, {8, 2, 3}, {8, 2, 0}}},
        {"straight on: perpendicular to the segment", {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}},
         {{10, 0, 0}, {10, 0, 3}, {10, 2, 3}, {10, 2, 0}}},
        {"a reversal cuts perpendicular to the incoming segment", {{0, 0, 0}, {10, 0, 0}, {5, 0, 0}},
         {{10, 0, 0}, {10, 0, 3}, {10, 2, 3}, {10, 2, 0}}},
        {"rising path: the cut contains y", {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}},
         {{10, 0, 0}, {7, 0, 3}, {7, 2, 3}, {10, 2, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        ZUB_CSweep sweep(10, 10);
        Fill(sweep, c.path, kWallProfile);
        // Drawing without a layer fails at the mesh, after the rings have been computed.
        EXPECT_EQ(sweep.DrawProfileFaces(nullptr, -1, 0.0), 0);
        std::vector<Pt> expected = kWallProfile;
        expected.insert(expected.end(), c.ring1.begin(), c.ring1.end());
        ExpectPoints(Access::rings(sweep), expected);
    }
}

TEST_F(SweepTest, PointsStoredAndRefused) {
    ZUB_CSweep sweep(3, 2);
    ZUB_CPoint3D a = P({0, 0, 0}), b = P({1, 0, 0}), c = P({1, 1, 0}), d = P({2, 1, 0});
    EXPECT_EQ(sweep.AddPointToSweepLine(a, 1), 1);
    EXPECT_EQ(sweep.AddPointToSweepLine(a, 1), 1);  // the same point again: stored once
    EXPECT_EQ(Access::sweepLineCount(sweep), 1);
    EXPECT_EQ(sweep.AddPointToProfile(a, 1), 1);
    EXPECT_EQ(sweep.AddPointToProfile(a, 1), 1);  // the profile keeps both
    EXPECT_EQ(Access::profileCount(sweep), 2);
    EXPECT_EQ(sweep.AddPointToProfile(b, 1), 0);  // full, without a report
    EXPECT_EQ(sweep.AddPointToSweepLine(b, 1), 1);
    EXPECT_EQ(sweep.AddPointToSweepLine(c, 1), 1);
    EXPECT_EQ(sweep.AddPointToSweepLine(d, 1), 0);
    EXPECT_TRUE(c3dtest::reports().empty());

    // Capacities below 2 make an invalid sweep: every operation reports and fails.
    struct Capacities {
        int sweepLine, profile;
    };
    for (const Capacities caps : {Capacities{1, 5}, Capacities{5, 1}}) {
        c3dtest::reset();
        ZUB_CSweep invalid(caps.sweepLine, caps.profile);
        EXPECT_EQ(invalid.AddPointToSweepLine(a, 1), 0);
        EXPECT_EQ(invalid.AddPointToProfile(a, 1), 0);
        EXPECT_EQ(invalid.DrawProfileFaces(L"0", -1, 0.0), 0);
        ads_name set;
        EXPECT_EQ(invalid.GetEnvelopeSelectionSet(set), 0);
        EXPECT_EQ(c3dtest::reports().size(), 5u);
    }
}

TEST_F(SweepTest, TwoPathPointsCannotBeSwept) {
    ZUB_CSweep sweep(5, 5);
    Fill(sweep, {{0, 0, 0}, {10, 0, 0}}, kWallProfile);
    EXPECT_EQ(sweep.DrawProfileFaces(L"SWEEP", -1, 0.0), 0);
    EXPECT_EQ(c3dtest::reports().size(), 1u);
}

TEST_F(SweepDrawingTest, QuadsRingByRingWithTheirEdgeFlags) {
    // Four path points and three profile points: (1, 2, 5, 4), (2, 3, 6, 5), (4, 5, 8, 7),
    // (5, 6, 9, 8). Path flags 1, 0, 1 hide the outline of ring 1; profile flags 1, 1, 0 hide
    // the edges along the sweep through the third profile point.
    ZUB_CSweep sweep(4, 3);
    const std::vector<Pt> path = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    const int pathFlags[] = {1, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        ZUB_CPoint3D q = P(path[static_cast<std::size_t>(i)]);
        ASSERT_EQ(sweep.AddPointToSweepLine(q, pathFlags[i]), 1);
    }
    const std::vector<Pt> profile = {{0, 0, 0}, {0, 0, 3}, {0, 2, 3}};
    const int profileFlags[] = {1, 1, 0};
    for (int j = 0; j < 3; ++j) {
        ZUB_CPoint3D q = P(profile[static_cast<std::size_t>(j)]);
        ASSERT_EQ(sweep.AddPointToProfile(q, profileFlags[j]), 1);
    }
    ASSERT_EQ(sweep.DrawProfileFaces(L"SWEEP", -1, 0.0), 1);
    const auto meshes = Meshes();
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_EQ(meshes[0], (std::vector<std::array<int, 4>>{{1, 2, -5, 4}, {2, -3, -6, 5}, {-4, 5, 8, 7}, {-5, -6, 9, 8}}));

    // Points added after the first draw change nothing; each draw makes a new mesh.
    ZUB_CPoint3D later = P({0, 20, 0});
    ASSERT_EQ(sweep.AddPointToSweepLine(later, 1), 0);  // full
    ZUB_CSweep grown(6, 3);
    Fill(grown, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, profile);
    ASSERT_EQ(grown.DrawProfileFaces(L"SWEEP", -1, 0.0), 1);
    ZUB_CPoint3D more = P({0, 10, 0});
    ASSERT_EQ(grown.AddPointToSweepLine(more, 1), 1);
    ASSERT_EQ(grown.DrawProfileFaces(L"SWEEP", -1, 0.0), 1);
    const auto after = Meshes();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[1].size(), 2u);
    EXPECT_EQ(after[2], after[1]);
    EXPECT_TRUE(c3dtest::reports().empty());
}

TEST_F(SweepDrawingTest, HiddenEdgesSmoothingAndTheBlock) {
    // Flags 0 everywhere hide every edge.
    ZUB_CSweep hidden(3, 4);
    Fill(hidden, kCornerPath, kWallProfile, 0);
    ASSERT_EQ(hidden.DrawProfileFaces(L"SWEEP", 2, 0.0), 1);
    const auto meshes = Meshes();
    ASSERT_EQ(meshes.size(), 1u);
    ASSERT_EQ(meshes[0].size(), 3u);
    for (const auto& face : meshes[0])
        for (int v : face) EXPECT_LT(v, 0);

    // A flat profile along a straight path: the two quads are coplanar, so the edge they share
    // is hidden even with a smoothing angle of 0; into a block the mesh goes as a record.
    ZUB_CSweep flat(3, 3);
    Fill(flat, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}});
    {
        ZUB_CMakeBlock block(L"SWEPT");
        ASSERT_EQ(flat.DrawProfileFaces(L"SWEEP", -1, block, 0.0), 1);
        block.dxf_end_block();
    }
    const auto recorded = Meshes(L"SWEPT");
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0], (std::vector<std::array<int, 4>>{{1, -2, 5, 4}, {2, 3, 6, -5}}));
    EXPECT_EQ(Meshes().size(), 1u);
    EXPECT_TRUE(c3dtest::reports().empty());
}

TEST_F(SweepDrawingTest, AThousandQuadsAreRefused) {
    // 1000 quads: a path of 1002 points can hold no more than 1500 points in its rings with two
    // profile points, so the quads come from 101 rings of 11 profile points (100 x 10).
    ZUB_CSweep sweep(102, 11);
    std::vector<Pt> path, profile;
    for (int i = 0; i < 102; ++i) path.push_back({static_cast<double>(i), 0.0, 0.0});
    for (int j = 0; j < 11; ++j) profile.push_back({0.0, static_cast<double>(j), 0.0});
    Fill(sweep, path, profile);
    EXPECT_EQ(sweep.DrawProfileFaces(L"SWEEP", -1, 0.0), 0);
    EXPECT_FALSE(c3dtest::reports().empty());
    EXPECT_TRUE(Meshes().empty());
}

namespace {

// A gable: up from (0, 0, 0) to the ridge at (10, 0, 5) and down to (20, 0, 0); the last point
// only orients the cut at (20, 0, 0). The sweep line lies in y = 0.
const std::vector<Pt> kGable = {{0, 0, 0}, {10, 0, 5}, {20, 0, 0}, {21, 0, -0.5}};
// A rafter of width 2 and height 1 placed in x = 0: its two upper corners (at y = 1 and
// y = -1) run the longer paths, over the ridge.
const std::vector<Pt> kRafter = {{0, -1, 0}, {0, 1, 0}, {0, 1, 1}, {0, -1, 1}, {0, -1, 0}};

class EnvelopeTest : public SweepDrawingTest {
protected:
    // The meshes of the envelope selection set.
    std::vector<Mesh> Envelope(ZUB_CSweep& sweep) {
        ads_name set;
        EXPECT_EQ(sweep.GetEnvelopeSelectionSet(set), 1);
        Adesk::Int32 length = 0;
        EXPECT_EQ(acedSSLength(set, &length), RTNORM);
        std::vector<Mesh> out;
        for (Adesk::Int32 i = 0; i < length; ++i) {
            ads_name name;
            AcDbObjectId id;
            EXPECT_EQ(acedSSName(set, i, name), RTNORM);
            EXPECT_EQ(acdbGetObjectId(id, name), Acad::eOk);
            out.push_back(ReadMesh(id));
        }
        return out;
    }
    static bool Holds(const Mesh& mesh, const Pt& p) {
        for (const Pt& q : mesh.points)
            if (std::fabs(q[0] - p[0]) < 1e-9 && std::fabs(q[1] - p[1]) < 1e-9 && std::fabs(q[2] - p[2]) < 1e-9)
                return true;
        return false;
    }
};

}  // namespace

TEST_F(EnvelopeTest, SidesFilledAboveTheRafterOnBothSides) {
    ZUB_CSweep sweep(4, 5);
    Fill(sweep, kGable, kRafter);
    ZUB_CMakeBlock unused;
    ASSERT_EQ(sweep.DrawEnvelopeProfileFaces(L"ENVELOPE", -1, unused, 1), 1);
    // The box: x 0 .. 20.4 (the last cut is perpendicular to the falling segment), z 0 .. 6.
    // On each side the upper corner's path touches the border at the ridge (10, 6), so each
    // side gets the two triangles above the rafter: first at y = 1, then at y = -1.
    const auto meshes = Envelope(sweep);
    ASSERT_EQ(meshes.size(), 4u);
    const double sides[] = {1, 1, -1, -1};
    for (std::size_t m = 0; m < meshes.size(); ++m) {
        SCOPED_TRACE(m);
        const double y = sides[m];
        const bool left = Holds(meshes[m], {0, y, 6});
        const std::vector<Pt> corners = left ? std::vector<Pt>{{0, y, 1}, {10, y, 6}, {0, y, 6}}
                                             : std::vector<Pt>{{10, y, 6}, {20.4, y, 0.8}, {20.4, y, 6}};
        for (const Pt& c : corners) EXPECT_TRUE(Holds(meshes[m], c)) << c[0] << " " << c[2];
        for (const Pt& p : meshes[m].points) EXPECT_NEAR(p[1], y, 1e-9);
        ASSERT_FALSE(meshes[m].faces.empty());
        for (const auto& face : meshes[m].faces)  // hide edges 1: every edge invisible
            for (int v : face) EXPECT_LE(v, 0);
    }
    EXPECT_NE(Holds(meshes[0], {0, 1, 6}), Holds(meshes[1], {0, 1, 6}));
    EXPECT_TRUE(c3dtest::reports().empty());
    // The meshes are the drawing's too; the sweep's own mesh is not made by the envelope.
    EXPECT_EQ(Meshes().size(), 4u);

    // A second call replaces the set with the meshes it makes.
    ASSERT_EQ(sweep.DrawEnvelopeProfileFaces(L"ENVELOPE", -1, 0), 1);
    const auto again = Envelope(sweep);
    ASSERT_EQ(again.size(), 4u);
    EXPECT_GT(again[0].faces[0][0], 0);
    EXPECT_EQ(Meshes().size(), 8u);
}

TEST_F(EnvelopeTest, AFlatSweepFillsItsOneSideOnce) {
    // A profile without width: both sides of the box lie at y = 0.
    ZUB_CSweep sweep(4, 2);
    Fill(sweep, kGable, {{0, 0, 0}, {0, 0, 1}});
    ASSERT_EQ(sweep.DrawEnvelopeProfileFaces(L"ENVELOPE", -1, 0), 1);
    EXPECT_EQ(Envelope(sweep).size(), 2u);
    EXPECT_EQ(Meshes().size(), 2u);
}

TEST_F(EnvelopeTest, APathLeavingTheSidesYIsRefused) {
    // The path climbs in y: the profile point at the largest y does not keep it.
    ZUB_CSweep sweep(4, 5);
    Fill(sweep, {{0, 0, 0}, {10, 3, 5}, {20, 0, 0}, {21, 0, -0.5}}, kRafter);
    EXPECT_EQ(sweep.DrawEnvelopeProfileFaces(L"ENVELOPE", -1, 0), 0);
    EXPECT_EQ(c3dtest::reports().size(), 1u);
    EXPECT_TRUE(Envelope(sweep).empty());
    EXPECT_TRUE(Meshes().empty());

    // A side whose meshes cannot be made (no layer) makes the call fail, though both sides run.
    c3dtest::reset();
    ZUB_CSweep noLayer(4, 5);
    Fill(noLayer, kGable, kRafter);
    EXPECT_EQ(noLayer.DrawEnvelopeProfileFaces(nullptr, -1, 0), 0);
    EXPECT_EQ(c3dtest::reports().size(), 2u);  // one refused mesh a side
    EXPECT_TRUE(Meshes().empty());

    // Without enough path points the rings cannot be computed: 0.
    ZUB_CSweep shortPath(4, 5);
    Fill(shortPath, {{0, 0, 0}, {10, 0, 5}}, kRafter);
    EXPECT_EQ(shortPath.DrawEnvelopeProfileFaces(L"ENVELOPE", -1, 0), 0);
}
