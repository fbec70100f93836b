// Face sets: setting up the outline, the face table, decomposition into convex faces and mesh
// output.
#include "ZUB_CFaces.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "AcApDocManager.h"
#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbPolyFaceMesh.h"
#include "AcDbSolid.h"
#include "ZUB_CMakeBlock.h"
#include "aced/documents.h"

#include "C3DTestRecords.h"
#include "ZubDrawingFixture.h"

// Reaches state the tests check but callers never read.
class ZUB_CFacesTestAccess {
public:
    static double outlineArea(const ZUB_CFaces& f) { return f.outlineArea; }
    static int decomposed(const ZUB_CFaces& f) { return f.decomposed; }
    static std::size_t solidNameCount(const ZUB_CFaces& f) { return f.solidNames.size(); }
    static AcDbObjectId solidName(const ZUB_CFaces& f, std::size_t i) {
        ads_name name = {f.solidNames[i][0], f.solidNames[i][1]};
        AcDbObjectId id;
        // A null name has no entity to look up and gives a null id, which the block test relies
        // on.
        if (name[0] == 0 && name[1] == 0) return id;
        acdbGetObjectId(id, name);
        return id;
    }
};

namespace {

using Face = std::array<short, 4>;
using XY = std::pair<double, double>;

constexpr ZUB_SPlane kXYPlane{0.0, 0.0, 1.0, 0.0, 4};

ZUB_CPoint3D P(double x, double y, double z = 0.0) { return ZUB_CPoint3D(x, y, z, 1e-12); }

// A polyline through the points (written slot by slot, so repeated points stay separate), with
// room for the centroids that fans add.
void Build(ZUB_CPoly3D& poly, const std::vector<XY>& pts, int flags = 1, unsigned room = 40) {
    // The room must cover the points plus any centroid added later. Flag 1 closes the polyline, 0
    // leaves it open.
    ASSERT_EQ(poly.SetSize(room), 1);
    for (unsigned i = 0; i < pts.size(); ++i) ASSERT_EQ(poly.WritePoint(P(pts[i].first, pts[i].second), i), 1);
    poly.SetPolyFlags(flags);
}

// Copies the table for comparison. Corners are point indices plus one, a 0 in fourth place marks a
// triangle, and a negative corner hides the edge that starts there: (1, -2, 3, 0) is the triangle
// of points 0, 1 and 2 with its edge from 2 to 3 hidden.
std::vector<Face> FacesOf(ZUB_CFaces& faces) {
    short count = 0;
    C3D_FaceRecord* table = faces.GetResult(&count);
    std::vector<Face> out;
    // The table pointer is null while no outline is set, so it is tested before any record is
    // read.
    for (short i = 0; table != nullptr && i < count; ++i) {
        EXPECT_EQ(table[i].count, table[i].vertex[3] != 0 ? 4 : 3);
        out.push_back({table[i].vertex[0], table[i].vertex[1], table[i].vertex[2], table[i].vertex[3]});
    }
    return out;
}

// Signed area of a face in the XY plane (counter-clockwise positive).
double FaceArea(ZUB_CFaces& faces, const Face& face) {
    std::vector<ZUB_CPoint3D> corners;
    for (short v : face) {
        if (v == 0) continue;
        ZUB_CPoint3D p;
        // Undoes the hidden-edge sign and the offset of one: corner -7 is point 6.
        EXPECT_EQ(faces.ReadPoint(p, static_cast<unsigned>(std::abs(v) - 1)), 1);
        corners.push_back(p);
    }
    // Sums the cross products of neighbouring corners, the last paired with the first. The
    // triangle (0, 0), (1, 0), (0, 1) sums to 1 and has area 0.5; clockwise it would be -0.5.
    double sum = 0.0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const ZUB_CPoint3D& a = corners[i];
        const ZUB_CPoint3D& b = corners[(i + 1) % corners.size()];
        sum += a.GetX() * b.GetY() - a.GetY() * b.GetX();
    }
    return sum / 2.0;
}

double OutlineArea(const std::vector<XY>& pts) {
    double sum = 0.0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const XY& a = pts[i];
        const XY& b = pts[(i + 1) % pts.size()];
        sum += a.first * b.second - a.second * b.first;
    }
    // The absolute value makes this the same for both directions, and it is worked out without the
    // class under test. For the L-shape the sum is 6 and the area 3.
    return std::fabs(sum) / 2.0;
}

std::vector<XY> Rotated(const std::vector<XY>& pts, std::size_t k) {
    // Starts the list at vertex k, which must not exceed the size; shape and direction stay the
    // same.
    std::vector<XY> out(pts.begin() + static_cast<std::ptrdiff_t>(k), pts.end());
    out.insert(out.end(), pts.begin(), pts.begin() + static_cast<std::ptrdiff_t>(k));
    return out;
}

const std::vector<XY> kLShape = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
// A square with a square hole, joined by a slit from A to E: A, B, C, D, A again, then the hole
// clockwise E, F, G, H and E again.
const std::vector<XY> kSlitSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0},
                                     {3, 3}, {3, 7},  {7, 7},   {7, 3},  {3, 3}};

class FacesTest : public ::testing::Test {
protected:
    void SetUp() override { c3dtest::reset(); }

    // A face set over the outline, decomposed; expects success.
    void Decomposed(ZUB_CFaces& faces, const std::vector<XY>& pts) {
        // Polyline and plane end with this helper, while the tests go on reading points from the
        // face set afterwards.
        ZUB_CPoly3D poly;
        Build(poly, pts);
        ZUB_SPlane plane = kXYPlane;
        ASSERT_EQ(faces.SetPolyline(poly, &plane), 1);
        ASSERT_EQ(faces.Decompose(0), 1);
    }
};

// ---- Setting up -------------------------------------------------------------------------------

TEST_F(FacesTest, OpenPolylineGivesNoPolygonAndASecondOutlineFails) {
    ZUB_CPoly3D open;
    Build(open, kLShape, 0);
    ZUB_SPlane plane = kXYPlane;
    ZUB_CFaces faces;
    // An open polyline is turned down without a report, unlike the second closed one below, which
    // adds one and leaves the six entries alone.
    EXPECT_EQ(faces.SetPolyline(open, &plane), 0);
    EXPECT_EQ(faces.GetPolygonCount(), 0);
    EXPECT_TRUE(c3dtest::reports().empty());
    // An open polyline sets nothing, so a closed one can follow; after that no further one.
    ZUB_CPoly3D closed;
    Build(closed, kLShape);
    EXPECT_EQ(faces.SetPolyline(closed, &plane), 1);
    EXPECT_EQ(faces.GetPolygonCount(), 6);
    EXPECT_EQ(faces.SetPolyline(closed, &plane), 0);
    EXPECT_EQ(faces.GetPolygonCount(), 6);
    EXPECT_EQ(c3dtest::reports().size(), 1u);
}

TEST_F(FacesTest, PolygonFollowsTheOutlineCounterClockwise) {
    struct Case {
        const char* desc;
        std::vector<XY> pts;
        std::vector<short> polygon;
    };
    // A clockwise outline keeps its points where they are; the polygon just lists their numbers
    // backwards, so that walking it is counter-clockwise.
    const Case cases[] = {
        {"counter-clockwise square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {0, 1, 2, 3}},
        {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {3, 2, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        ZUB_CPoly3D poly;
        Build(poly, c.pts);
        ZUB_SPlane plane = kXYPlane;
        ZUB_CFaces faces(poly, &plane);
        std::vector<short> got;
        // Polygon entries count from 0, whereas the corners in the face table count from 1.
        for (short i = 0; i < faces.GetPolygonCount(); ++i) got.push_back(faces.ReadNummer(i));
        EXPECT_EQ(got, c.polygon);
    }
}

TEST_F(FacesTest, SetPolygonNeedsThreeEntriesAndAPlane) {
    ZUB_CPoly3D poly;
    Build(poly, kLShape);
    ZUB_CPolygon two;
    two.AddNummerToEnd(0);
    two.AddNummerToEnd(1);
    ZUB_CPolygon piece;
    // The first four vertices of the L-shape, (0, 0), (2, 0), (2, 1) and (1, 1), come out as one
    // face with corners 1 to 4.
    for (short n : {0, 1, 2, 3}) piece.AddNummerToEnd(n);
    ZUB_SPlane plane = kXYPlane;

    ZUB_CFaces faces;
    faces.SetSimplePoly(poly);
    // Each of the two refusals adds a report but sets nothing, so the valid call after them still
    // succeeds.
    EXPECT_EQ(faces.SetPolygon(two, &plane), 0);
    EXPECT_EQ(faces.SetPolygon(piece, nullptr), 0);
    EXPECT_EQ(c3dtest::reports().size(), 2u);
    ASSERT_EQ(faces.SetPolygon(piece, &plane), 1);
    ASSERT_EQ(faces.Decompose(0), 1);
    EXPECT_EQ(FacesOf(faces), (std::vector<Face>{{1, 2, 3, 4}}));
}

// ---- The face table ---------------------------------------------------------------------------

TEST_F(FacesTest, FaceValidityTable) {
    struct Case {
        const char* desc;
        Face face;
        bool added;
        short count;
    };
    // A triangle needs three different corners, compared without their signs, so -1 and 1 are the
    // same. A quadrilateral with one repeated corner still spans a triangle and is kept with count
    // 4; two equal pairs leave just a line.
    const Case cases[] = {
        {"two pairs of equal corners", {1, 1, 2, 2}, false, 0},
        {"second and third equal, fourth equals first", {1, 2, 2, 1}, false, 0},
        {"triangle with a repeated corner", {1, 2, 2, 0}, false, 0},
        {"triangle with first and third equal", {1, 2, 1, 0}, false, 0},
        {"triangle repeated through a hidden edge", {-1, 2, 1, 0}, false, 0},
        {"proper triangle", {1, 2, 3, 0}, true, 3},
        {"quadrilateral with two equal corners", {1, 1, 2, 3}, true, 4},
        {"proper quadrilateral", {1, 2, 3, 4}, true, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        c3dtest::reset();
        ZUB_CFaces faces;
        Decomposed(faces, {{0, 0}, {1, 0}, {0, 1}});
        // The decomposition serves to provide outline and polygon, without which faces can't be
        // added. Removing its single face starts the row with an empty table.
        ASSERT_EQ(faces.DeleteFace(0), 1);
        // A degenerate face is dropped silently: the call returns 1 although nothing was stored.
        // Both overloads get the same face, so the count ends at 2 or 0.
        EXPECT_EQ(faces.AddNewFace(c.face[0], c.face[1], c.face[2], c.face[3]), 1);
        C3D_FaceRecord record{static_cast<short>(c.face[3] != 0 ? 4 : 3), {c.face[0], c.face[1], c.face[2], c.face[3]}};
        EXPECT_EQ(faces.AddNewFace(&record), 1);
        short count = 0;
        C3D_FaceRecord* table = faces.GetResult(&count);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(count, c.added ? 2 : 0);
        if (c.added) {
            EXPECT_EQ(table[0].count, c.count);
        }
        EXPECT_TRUE(c3dtest::reports().empty());
    }
}

TEST_F(FacesTest, TableHoldsAThousandFaces) {
    ZUB_CFaces faces;
    Decomposed(faces, {{0, 0}, {1, 0}, {0, 1}});  // one face
    // Starts at 1 because the decomposition already left one face; 998 more make 999.
    for (int i = 1; i < 999; ++i) ASSERT_EQ(faces.AddNewFace(1, 2, 3, 0), 1) << i;
    EXPECT_TRUE(c3dtest::reports().empty());
    short count = 0;
    faces.GetResult(&count);
    EXPECT_EQ(count, 999);

    // The result 0 does not mean that the face was lost: the thousandth is stored at index 999,
    // and the report tells that the table is now full.
    EXPECT_EQ(faces.AddNewFace(3, 2, 1, 0), 0);  // fills the last record: kept, but reported
    faces.GetResult(&count);
    EXPECT_EQ(count, 1000);
    EXPECT_EQ(c3dtest::reports().size(), 1u);
    short a = 0, b = 0, c = 0, d = 0;
    ASSERT_EQ(faces.ReadFace(999, &a, &b, &c, &d), 1);
    EXPECT_EQ((Face{a, b, c, d}), (Face{3, 2, 1, 0}));

    C3D_FaceRecord record{4, {1, 2, 3, 4}};
    // From here on both overloads store nothing and add a report each, which makes three.
    EXPECT_EQ(faces.AddNewFace(1, 2, 3, 0), 0);
    EXPECT_EQ(faces.AddNewFace(&record), 0);
    faces.GetResult(&count);
    EXPECT_EQ(count, 1000);
    EXPECT_EQ(c3dtest::reports().size(), 3u);
}

TEST_F(FacesTest, WriteReadAndDeleteStayInsideTheTable) {
    ZUB_CFaces faces;
    Decomposed(faces, {{0, 0}, {1, 0}, {0, 1}});
    ASSERT_EQ(faces.AddNewFace(1, 3, 2, 0), 1);
    ASSERT_EQ(faces.AddNewFace(2, 3, 1, 0), 1);
    // The first argument is the face's index, counted from 0, and the rest are its corners.
    // Corners 4 to 7 are accepted although the outline has three points.
    ASSERT_EQ(faces.WriteFace(1, 4, 5, 6, 7), 1);
    EXPECT_EQ(FacesOf(faces), (std::vector<Face>{{1, 2, 3, 0}, {4, 5, 6, 7}, {2, 3, 1, 0}}));
    // Later faces move down to close the gap, keeping their order.
    ASSERT_EQ(faces.DeleteFace(0), 1);
    EXPECT_EQ(FacesOf(faces), (std::vector<Face>{{4, 5, 6, 7}, {2, 3, 1, 0}}));
    EXPECT_TRUE(c3dtest::reports().empty());

    short a = 0, b = 0, c = 0, d = 0;
    // Two faces are left, so index 2, valid before the deletion, is now out of range. Each of the
    // four refused calls adds one report.
    EXPECT_EQ(faces.WriteFace(2, 1, 2, 3, 0), 0);
    EXPECT_EQ(faces.ReadFace(2, &a, &b, &c, &d), 0);
    EXPECT_EQ(faces.ReadFace(-1, &a, &b, &c, &d), 0);
    EXPECT_EQ(faces.DeleteFace(2), 0);
    EXPECT_EQ(c3dtest::reports().size(), 4u);
}

TEST_F(FacesTest, TableOperationsNeedOutlineAndPolygon) {
    ZUB_CFaces faces;
    // Preset to 7 so that the 0 checked below must have been written by GetResult.
    short count = 7;
    EXPECT_EQ(faces.GetResult(&count), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(faces.AddNewFace(1, 2, 3, 0), 0);
    EXPECT_EQ(faces.Decompose(0), 0);
    EXPECT_EQ(faces.CreateMesh(L"0", -1, 0), 0);
    // Four calls leave five reports, so at least one of them reports more than once.
    EXPECT_EQ(c3dtest::reports().size(), 5u);
}

TEST_F(FacesTest, SetInvisibleHidesTheSharedEdgeInBothFaces) {
    ZUB_CFaces faces;
    Decomposed(faces, {{0, 0}, {1, 0}, {0, 1}});
    ASSERT_EQ(faces.WriteFace(0, 1, 2, 3, 0), 1);
    ASSERT_EQ(faces.AddNewFace(3, 2, 4, 0), 1);
    // The sign goes on the corner where the edge starts, and neighbouring faces run along it in
    // opposite directions: the first has it from 2 to 3 and hides it at 2, the second from 3 to 2
    // and hides it at 3.
    faces.SetInvisible(2, 3);
    EXPECT_EQ(FacesOf(faces), (std::vector<Face>{{1, -2, 3, 0}, {-3, 2, 4, 0}}));
    faces.SetInvisible(2, 3);  // already hidden: stays so
    EXPECT_EQ(FacesOf(faces), (std::vector<Face>{{1, -2, 3, 0}, {-3, 2, 4, 0}}));

    // By polygons: the edge 1-2 (numbers 0 and 1) is in both outlines.
    ZUB_CPolygon p, q;
    // Both polygons contain the edge between numbers 0 and 1, which is 1-2 in corner numbers. The
    // first face hides it at corner 1; the second has no corner 1 and stays unchanged.
    for (short n : {0, 1, 2}) p.AddNummerToEnd(n);
    for (short n : {1, 0, 3}) q.AddNummerToEnd(n);
    faces.SetInvisible(&p, &q);
    EXPECT_EQ(FacesOf(faces), (std::vector<Face>{{-1, -2, 3, 0}, {-3, 2, 4, 0}}));
}

TEST_F(FacesTest, InitWithFacesTakesTheMeshFaces) {
    class MeshPoly : public ZUB_CPoly3D {
    public:
        void SetFaces(const std::vector<C3D_FaceRecord>& records) {
            // Records, count and marker have to agree, so they are set together.
            faceRecords = records;
            faceCount = static_cast<int>(records.size());
            hasFaces = 1;
        }
    };
    MeshPoly mesh;
    Build(mesh, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 0);
    mesh.SetFaces({{3, {1, 2, 3, 0}}, {3, {1, 1, 2, 0}}, {4, {1, 3, 4, 2}}});

    ZUB_CFaces withoutFlag;
    // Having the records is not enough: without the flag 64 set below the polyline is refused with
    // a report.
    EXPECT_EQ(withoutFlag.InitWithFaces(mesh), 0);
    EXPECT_EQ(c3dtest::reports().size(), 1u);

    mesh.SetPolyFlags(64);
    ZUB_CFaces faces;
    ASSERT_EQ(faces.InitWithFaces(mesh), 1);
    EXPECT_EQ(FacesOf(faces), (std::vector<Face>{{1, 2, 3, 0}, {1, 3, 4, 2}}));  // the invalid one dropped
    // The faces were taken over ready-made, so the set does not count as decomposed.
    EXPECT_EQ(ZUB_CFacesTestAccess::decomposed(faces), 0);
    EXPECT_EQ(faces.InitWithFaces(mesh), 0);  // only once
}

// ---- Decomposition ----------------------------------------------------------------------------

TEST_F(FacesTest, DecompositionMatchesTable) {
    struct Case {
        const char* desc;
        std::vector<XY> pts;
        std::vector<Face> faces;
    };
    // Three or four vertices become one face without any cut, even if concave. The L-shape is cut
    // along the diagonal 1-4, and the piece cut off follows the rest in the table. The pentagon's
    // fan starts with its closing edge, from 5 to 1.
    const Case cases[] = {
        {"triangle", {{0, 0}, {1, 0}, {0, 1}}, {{1, 2, 3, 0}}},
        {"convex quadrilateral", {{0, 0}, {2, 0}, {2, 1}, {0, 1}}, {{1, 2, 3, 4}}},
        {"concave quadrilateral stays one face", {{0, 0}, {2, 1}, {0, 2}, {0.5, 1}}, {{1, 2, 3, 4}}},
        {"L-shaped hexagon: the rest after the cut, then the piece", kLShape, {{1, 4, 5, 6}, {1, 2, 3, 4}}},
        {"convex pentagon: a fan around its centroid (point 6)",
         {{0, 0}, {2, 0}, {3, 1}, {1, 3}, {-1, 1}},
         {{5, 1, 6, 0}, {1, 2, 6, 0}, {2, 3, 6, 0}, {3, 4, 6, 0}, {4, 5, 6, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        // Each row starts without reports, so the check for none at its end concerns that row
        // alone.
        c3dtest::reset();
        ZUB_CFaces faces;
        Decomposed(faces, c.pts);
        EXPECT_EQ(FacesOf(faces), c.faces);
        EXPECT_TRUE(c3dtest::reports().empty());
    }
}

TEST_F(FacesTest, PentagonCentroidIsAddedToThePoints) {
    ZUB_CFaces faces;
    Decomposed(faces, {{0, 0}, {2, 0}, {3, 1}, {1, 3}, {-1, 1}});
    EXPECT_EQ(faces.GetCount(), 6);
    ZUB_CPoint3D centroid;
    ASSERT_EQ(faces.ReadPoint(centroid, 5), 1);
    // This is the mean of the five vertices, (0 + 2 + 3 + 1 - 1) / 5 = 1 and (0 + 0 + 1 + 3 + 1) /
    // 5 = 1, not the centre of area, whose y would be 25 / 21.
    EXPECT_NEAR(centroid.GetX(), 1.0, 1e-12);
    EXPECT_NEAR(centroid.GetY(), 1.0, 1e-12);
    // The stored area has to be that of the outline, 7, unaffected by the added centroid.
    EXPECT_NEAR(ZUB_CFacesTestAccess::outlineArea(faces), OutlineArea({{0, 0}, {2, 0}, {3, 1}, {1, 3}, {-1, 1}}),
                1e-12);
}

TEST_F(FacesTest, SquareWithSlitHoleCutsTheBridgeFirst) {
    ZUB_CFaces faces;
    // The corners number A to D as 1 to 4, A again as 5, the hole E to H as 6 to 9 and E again as
    // 10. The first face below thus hides the slit at corner 5 and its closing edge at corner 7.
    Decomposed(faces, kSlitSquare);
    const std::vector<Face> got = FacesOf(faces);
    ASSERT_FALSE(got.empty());
    // D, A, E, F: its closing edge F-D runs inside the outline, its edge A-E along the slit.
    EXPECT_EQ(got[0], (Face{4, -5, 6, -7}));
    // Point 5 (A again) and point 6 (E) are not used by the rest, which is A, B, C, D, F, G, H, E.
    for (std::size_t i = 1; i < got.size(); ++i)
        for (short v : got[i]) {
            EXPECT_NE(std::abs(v), 5);
            EXPECT_NE(std::abs(v), 6);
        }
    double total = 0.0;
    for (const Face& f : got) total += FaceArea(faces, f);
    // The outer square less the hole: 10 * 10 - 4 * 4 = 84.
    EXPECT_NEAR(total, 84.0, 1e-9);
    EXPECT_TRUE(c3dtest::reports().empty());
}

// The faces must tile the outline whatever vertex it starts at: every face counter-clockwise and
// their areas adding up to the outline's. (The U shape from vertex 6 and the comb from vertex 4
// once got a triangle over the notch, whose diagonal ran outside the outline without crossing an
// edge, and a clockwise quadrilateral to make up the area.)
TEST_F(FacesTest, FacesTileTheOutlineFromEveryStartVertex) {
    struct Case {
        const char* desc;
        std::vector<XY> pts;
    };
    const Case cases[] = {
        {"L-shaped hexagon", kLShape},
        {"U shape", {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}},
        {"plus sign",
         {{1, 0}, {2, 0}, {2, 1}, {3, 1}, {3, 2}, {2, 2}, {2, 3}, {1, 3}, {1, 2}, {0, 2}, {0, 1}, {1, 1}}},
        {"comb", {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}},
        {"convex hexagon", {{0, 0}, {2, 0}, {3, 1}, {2, 2}, {0, 2}, {-1, 1}}},
        {"arrow", {{0, 0}, {2, 1}, {4, 0}, {4, 3}, {2, 2}, {0, 3}}},
        {"L with a collinear vertex", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}},
        {"five-pointed star",
         {{0, 3}, {-0.7, 1}, {-2.9, 0.9}, {-1.1, -0.4}, {-1.8, -2.4}, {0, -1.2}, {1.8, -2.4}, {1.1, -0.4},
          {2.9, 0.9}, {0.7, 1}}},
        {"staircase", {{0, 0}, {4, 0}, {4, 1}, {3, 1}, {3, 2}, {2, 2}, {2, 3}, {1, 3}, {1, 4}, {0, 4}}},
        {"zigzag", {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}, {4, 3}, {0, 3}}},
        {"spiral",
         {{0, 0}, {5, 0}, {5, 5}, {1, 5}, {1, 2}, {3, 2}, {3, 3}, {2, 3}, {2, 4}, {4, 4}, {4, 1}, {0, 1}}},
    };
    for (const auto& c : cases) {
        // Turning the start vertex changes the numbering but not the shape, so a cut that suits
        // one start can't hide a bad one from another.
        for (std::size_t k = 0; k < c.pts.size(); ++k) {
            SCOPED_TRACE(testing::Message() << c.desc << ", starting at vertex " << k);
            c3dtest::reset();
            const std::vector<XY> pts = Rotated(c.pts, k);
            ZUB_CFaces faces;
            Decomposed(faces, pts);
            double total = 0.0;
            for (const Face& f : FacesOf(faces)) {
                const double area = FaceArea(faces, f);
                // The bound lies just below 0, not at 0, so that a face of no area, as collinear
                // vertices can give, passes despite rounding.
                EXPECT_GT(area, -1e-9) << f[0] << "," << f[1] << "," << f[2] << "," << f[3];
                total += area;
            }
            // The sum alone could hide a face outside the outline if a clockwise one made up for
            // it; together with the sign check above that is ruled out.
            EXPECT_NEAR(total, OutlineArea(pts), 1e-9);
            EXPECT_TRUE(c3dtest::reports().empty());
        }
    }
}

TEST_F(FacesTest, ClockwiseOutlineGivesTheSameTiling) {
    // The faces must still come out counter-clockwise, since the polygon is walked against the
    // outline's direction.
    std::vector<XY> clockwise(kLShape.rbegin(), kLShape.rend());
    ZUB_CFaces faces;
    Decomposed(faces, clockwise);
    double total = 0.0;
    for (const Face& f : FacesOf(faces)) {
        EXPECT_GT(FaceArea(faces, f), 0.0);
        total += FaceArea(faces, f);
    }
    EXPECT_NEAR(total, 3.0, 1e-12);
}

TEST_F(FacesTest, OutlineInAVerticalPlaneDecomposesInItsProjection) {
    // The L-shape in the plane x = 5: projected as (y, z), it gives the same faces.
    ZUB_CPoly3D poly;
    ASSERT_EQ(poly.SetSize(20), 1);
    for (unsigned i = 0; i < kLShape.size(); ++i)
        ASSERT_EQ(poly.WritePoint(P(5.0, kLShape[i].first, kLShape[i].second), i), 1);
    poly.SetPolyFlags(1);
    // The coefficients read 1x + 0y + 0z - 5 = 0, matching the x = 5 of the points. In x and y
    // alone this outline would collapse to a line.
    ZUB_SPlane plane{1.0, 0.0, 0.0, -5.0, 6};
    ZUB_CFaces faces;
    ASSERT_EQ(faces.SetPolyline(poly, &plane), 1);
    ASSERT_EQ(faces.Decompose(0), 1);
    EXPECT_EQ(FacesOf(faces), (std::vector<Face>{{1, 4, 5, 6}, {1, 2, 3, 4}}));
}

TEST_F(FacesTest, DecomposeAgainKeepsOrRestartsTheTable) {
    ZUB_CFaces faces;
    Decomposed(faces, kLShape);
    // The argument 1 keeps the existing faces and appends the new ones, giving 2 + 2; 0 empties
    // the table first.
    ASSERT_EQ(faces.Decompose(1), 1);
    EXPECT_EQ(FacesOf(faces), (std::vector<Face>{{1, 4, 5, 6}, {1, 2, 3, 4}, {1, 4, 5, 6}, {1, 2, 3, 4}}));
    ASSERT_EQ(faces.Decompose(0), 1);
    EXPECT_EQ(FacesOf(faces).size(), 2u);
}

TEST_F(FacesTest, KeptFacesAreNotTakenForTheBridge) {
    // A face kept from before whose second and third corners are positive must stay as it is.
    ZUB_CFaces faces;
    Decomposed(faces, kSlitSquare);
    const std::vector<Face> first = FacesOf(faces);
    // Overwrites the old bridge face at index 0 with positive corners, which a search for the
    // bridge from the start of the table would pick up.
    ASSERT_EQ(faces.WriteFace(0, 1, 2, 3, 4), 1);
    ASSERT_EQ(faces.Decompose(1), 1);
    const std::vector<Face> all = FacesOf(faces);
    ASSERT_EQ(all.size(), 2 * first.size());
    EXPECT_EQ(all[0], (Face{1, 2, 3, 4}));
    // The second run's faces begin behind the kept ones, so its bridge face is found at the old
    // count.
    EXPECT_EQ(all[first.size()], (Face{4, -5, 6, -7}));
}

TEST_F(FacesTest, RefusedOutlines) {
    struct Case {
        const char* desc;
        bool bulge;
        std::size_t vertices;
    };
    const Case cases[] = {
        {"an outline with a bulge", true, 6},
        {"an outline of more vertices than the flags hold", false, 1001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        c3dtest::reset();
        std::vector<XY> pts;
        for (std::size_t i = 0; i < c.vertices; ++i) {
            // The vertices lie counter-clockwise on a circle of radius 100, a convex shape without
            // repeated points, so the bulge or the number of vertices is the sole reason for a
            // refusal.
            const double t = 2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(c.vertices);
            pts.emplace_back(100.0 * std::cos(t), 100.0 * std::sin(t));
        }
        ZUB_CPoly3D poly;
        // The default room of 40 would not hold 1001 points.
        Build(poly, pts, 1, static_cast<unsigned>(c.vertices + 10));
        if (c.bulge) {
            ASSERT_EQ(poly.SetBulge(0.5, 2), 1);
        }
        ZUB_SPlane plane = kXYPlane;
        ZUB_CFaces faces;
        // SetPolyline accepts both outlines; the refusal comes with Decompose, which leaves an
        // empty table, and CreateMesh then refuses as well.
        ASSERT_EQ(faces.SetPolyline(poly, &plane), 1);
        EXPECT_EQ(faces.Decompose(0), 0);
        EXPECT_FALSE(c3dtest::reports().empty());
        EXPECT_TRUE(FacesOf(faces).empty());
        EXPECT_EQ(faces.CreateMesh(L"0", -1, 0), 0);
    }
}

// ---- Mesh output ------------------------------------------------------------------------------

class FacesDrawingTest : public zubtest::WithNewDrawing<FacesTest> {
protected:
    // Reads db_ at the time of the call, so a test that switches to another drawing has to update
    // db_ first.
    std::vector<AcDbObjectId> EntitiesOf(const ACHAR* block) { return zubtest::BlockEntities(db_, block); }
    static std::pair<int, int> MeshCounts(AcDbObjectId id) { return zubtest::PolyFaceMeshCounts(id); }
};

TEST_F(FacesDrawingTest, LShapeBecomesOneMeshInModelSpace) {
    ZUB_CFaces faces;
    Decomposed(faces, kLShape);
    ASSERT_EQ(faces.CreateMesh(L"ROOMS", -1, 0), 1);
    const auto ids = EntitiesOf(L"*Model_Space");
    ASSERT_EQ(ids.size(), 1u);
    // Six vertices and two faces: cutting the L-shape adds no points, as a fan would.
    EXPECT_EQ(MeshCounts(ids[0]), (std::pair<int, int>{6, 2}));
    EXPECT_TRUE(c3dtest::reports().empty());
}

TEST_F(FacesDrawingTest, MeshInABlockBeingBuilt) {
    ZUB_CFaces faces;
    Decomposed(faces, kLShape);
    // Without a layer name nothing is drawn and a report is added, but the face set stays usable
    // for the next call.
    EXPECT_EQ(faces.CreateMesh(nullptr, -1, 0), 0);
    EXPECT_EQ(c3dtest::reports().size(), 1u);
    {
        ZUB_CMakeBlock builder(L"LSHAPE");
        ASSERT_EQ(faces.CreateMesh(L"ROOMS", builder, -1, 0), 1);
        // The mesh goes to the builder, so model space stays empty. The block is ended before its
        // entities are read below.
        EXPECT_TRUE(EntitiesOf(L"*Model_Space").empty());
        builder.dxf_end_block();
    }
    const auto ids = EntitiesOf(L"LSHAPE");
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(MeshCounts(ids[0]), (std::pair<int, int>{6, 2}));
}

// The corners of a 2D solid in world coordinates, in its own order.
std::vector<XY> SolidCorners(AcDbObjectId id, int* colour = nullptr) {
    std::vector<XY> out;
    AcDbSolid* solid = nullptr;
    // A failed open gives an empty list, which the callers' check for four corners then catches.
    if (acdbOpenObject(solid, id, AcDb::kForRead) != Acad::eOk) return out;
    for (Adesk::UInt16 i = 0; i < 4; ++i) {
        AcGePoint3d p;
        solid->getPointAt(i, p);
        out.emplace_back(p.x, p.y);
    }
    if (colour != nullptr) *colour = solid->colorIndex();
    // The object must be closed again, or later attempts to open it for writing would fail.
    solid->close();
    return out;
}

class FacesSolidTest : public FacesDrawingTest {
protected:
    // A decomposed face set of the outline in z = 0, its polyline carrying the normal (0, 0, 1).
    void DecomposedWithNormal(ZUB_CFaces& faces, const std::vector<XY>& pts) {
        ZUB_CPoly3D poly;
        Build(poly, pts);
        // The normal has to be on the polyline before SetPolyline hands it over.
        poly.SetNormal(P(0, 0, 1));
        ZUB_SPlane plane = kXYPlane;
        ASSERT_EQ(faces.SetPolyline(poly, &plane), 1);
        ASSERT_EQ(faces.Decompose(0), 1);
    }
};

TEST_F(FacesSolidTest, OneSolidPerFaceWithCornersCrosswise) {
    struct Case {
        const char* desc;
        std::vector<XY> outline;
        std::vector<std::vector<XY>> solids;  // corners A, B, D, C of each face
    };
    // A solid stores its last two corners swapped. Face (1, 4, 5, 6) runs (0, 0), (1, 1), (1, 2),
    // (0, 2), so the solid lists (0, 2) before (1, 2). A triangle repeats its third corner
    // instead.
    const Case cases[] = {
        {"a triangle: third and fourth corners equal", {{0, 0}, {4, 0}, {0, 3}}, {{{0, 0}, {4, 0}, {0, 3}, {0, 3}}}},
        {"the L-hexagon: faces (1, 4, 5, 6) and (1, 2, 3, 4)",
         kLShape,
         {{{0, 0}, {1, 1}, {0, 2}, {1, 2}}, {{0, 0}, {2, 0}, {1, 1}, {2, 1}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        // Each row gets a drawing of its own, so model space holds just that row's solids; db_
        // must follow, because EntitiesOf reads it.
        aced::documents::closeAll(false);
        AcApDocument* doc = nullptr;
        ASSERT_EQ(zubtest::NewCurrentDrawing(doc), Acad::eOk);
        db_ = doc->database();
        ZUB_CFaces faces;
        DecomposedWithNormal(faces, c.outline);
        ASSERT_EQ(faces.CreateSolids(L"SOLIDS", -1), 1);
        const auto ids = EntitiesOf(L"*Model_Space");
        ASSERT_EQ(ids.size(), c.solids.size());
        // The name array has one entry more than there are faces.
        ASSERT_EQ(ZUB_CFacesTestAccess::solidNameCount(faces), c.solids.size() + 1);
        for (std::size_t i = 0; i < ids.size(); ++i) {
            int colour = 0;
            const auto corners = SolidCorners(ids[i], &colour);
            ASSERT_EQ(corners.size(), 4u);
            for (std::size_t k = 0; k < 4; ++k) {
                EXPECT_NEAR(corners[k].first, c.solids[i][k].first, 1e-9) << i << "," << k;
                EXPECT_NEAR(corners[k].second, c.solids[i][k].second, 1e-9) << i << "," << k;
            }
            // Colour 256 means by layer, the result of passing -1 as the colour.
            EXPECT_EQ(colour, 256);
            // Names are stored in the order of the faces, which is also the order in model space.
            EXPECT_EQ(ZUB_CFacesTestAccess::solidName(faces, i), ids[i]);
        }
    }
    EXPECT_TRUE(c3dtest::reports().empty());
}

TEST_F(FacesSolidTest, SecondCallBlockAndRefusals) {
    ZUB_CFaces faces;
    EXPECT_EQ(faces.CreateSolids(L"SOLIDS", -1), 0);  // not decomposed
    EXPECT_EQ(c3dtest::reports().size(), 1u);
    DecomposedWithNormal(faces, kLShape);
    EXPECT_EQ(faces.CreateSolids(nullptr, -1), 0);
    EXPECT_EQ(c3dtest::reports().size(), 2u);

    // A second call makes new solids and a new name array.
    ASSERT_EQ(faces.CreateSolids(L"SOLIDS", 3), 1);
    ASSERT_EQ(faces.CreateSolids(L"SOLIDS", 3), 1);
    const auto ids = EntitiesOf(L"*Model_Space");
    ASSERT_EQ(ids.size(), 4u);
    // The first call's solids stay in the drawing, giving four, while the names now refer to the
    // second pair alone.
    EXPECT_EQ(ZUB_CFacesTestAccess::solidName(faces, 0), ids[2]);
    EXPECT_EQ(ZUB_CFacesTestAccess::solidName(faces, 1), ids[3]);

    // Into a block: the solids exist once the block is written, so their names stay null.
    {
        ZUB_CMakeBlock builder(L"SOLIDBLOCK");
        ASSERT_EQ(faces.CreateSolids(L"SOLIDS", builder, -1), 1);
        EXPECT_EQ(EntitiesOf(L"*Model_Space").size(), 4u);
        builder.dxf_end_block();
    }
    const auto recorded = EntitiesOf(L"SOLIDBLOCK");
    ASSERT_EQ(recorded.size(), 2u);
    // The second solid is the face (1, 2, 3, 4); its third stored corner is the face's fourth, (1,
    // 1).
    EXPECT_EQ(SolidCorners(recorded[1])[2], (XY{1, 1}));
    // The names were replaced once more: two null entries for the faces plus the extra one.
    EXPECT_EQ(ZUB_CFacesTestAccess::solidNameCount(faces), 3u);
    EXPECT_TRUE(ZUB_CFacesTestAccess::solidName(faces, 0).isNull());
    EXPECT_EQ(c3dtest::reports().size(), 2u);
}

}  // namespace
