// Polyface meshes, 2D solids and 3D faces created in model space from points of the 3D class
// library, and the string copy.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <vector>

#include "AcDbFace.h"
#include "AcDbLayerTable.h"
#include "AcDbSolid.h"
#include "ZUB_CArray3D.h"
#include "ZUB_CPoint3D.h"
#include "ZUB_CPoly3D.h"
#include "ZubDxfCreate.h"
#include "ZubEntityCreate.h"
#include "ZubEntityDrawing.h"
#include "ZubEditionFlags.h"
#include "acedads.h"

namespace {

using zubtest::recordedReportCount;

// Builds the point argument for the mesh tests. The array gets its size first and is then filled
// by index from 0, whereas the face records count the same points from 1.
ZUB_CArray3D pointArray(const std::vector<AcGePoint3d>& pts) {
    ZUB_CArray3D arr;
    arr.SetArraySize(static_cast<unsigned>(pts.size()));
    for (unsigned i = 0; i < pts.size(); ++i) arr.WritePoint(ZUB_CPoint3D(pts[i].x, pts[i].y, pts[i].z, 1e-12), i);
    return arr;
}

// A point array whose third point cannot be read.
class UnreadableThirdPoint : public ZUB_CArray3D {
public:
    using ZUB_CArray3D::ZUB_CArray3D;
    // Writing is left alone, so the array can be filled normally; only reading index 2 answers 0,
    // the value for a failed read. All other indexes go to the base class.
    int ReadPoint(ZUB_CPoint3D& p, unsigned int index) override {
        return index == 2 ? 0 : ZUB_CArray3D::ReadPoint(p, index);
    }
};

// In order around the square, so the numbers 1 to 4 in the face records below walk its outline.
const std::vector<AcGePoint3d> kSquare = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
// Two triangles over the square; the edge 3 -> 1 between them is hidden in both.
const C3D_FaceRecord kTwoTriangles[] = {{3, {1, 2, -3, 0}}, {3, {-1, 3, 4, 0}}};

class EntityCreateTest : public zubtest::EntityDrawingTest {};

TEST_F(EntityCreateTest, MeshFromFacesAndPointsLandsInModelSpaceByLayer) {
    ZUB_CArray3D points = pointArray(kSquare);
    // Here -1 is the colour, stored as 256, and 2 is the number of face records. The last two
    // arguments choose user coordinates and hidden edges, both off in this call.
    EXPECT_EQ(RxPMeshCreate(L"MESHES", -1, 2, kTwoTriangles, points, 0, 0), 1);
    const auto ids = entitiesOf();
    ASSERT_EQ(ids.size(), 1u);
    // The host keeps a corner number and an edge visibility separately; meshParts joins them again
    // into a signed number. In the first face -3 hides the edge from corner 3 to 1, in the second
    // -1 hides the edge from 1 to 3, which is the same diagonal.
    const MeshParts mesh = meshParts(ids[0]);
    EXPECT_EQ(mesh.color, 256);
    // Vertices must come back in the order given and without merging, since the face records refer
    // to them by position.
    ASSERT_EQ(mesh.vertices.size(), kSquare.size());
    for (std::size_t i = 0; i < kSquare.size(); ++i) EXPECT_TRUE(mesh.vertices[i].isEqualTo(kSquare[i]));
    // The signed numbers go to the host unchanged.
    EXPECT_EQ(mesh.faces, (std::vector<std::vector<int>>{{1, 2, -3, 0}, {-1, 3, 4, 0}}));
    AcDbEntity* ent = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(ent, ids[0], AcDb::kForRead), Acad::eOk);
    ACHAR* layer = ent->layer();
    EXPECT_STREQ(layer, L"MESHES");
    std::free(layer);
    ent->close();
    EXPECT_EQ(recordedReportCount(), 0);
}

// The layer of the entity, or "" when it cannot be read.
std::wstring layerOf(AcDbObjectId id) {
    AcDbEntity* ent = nullptr;
    // The empty name matches no layer asked for in these tests, so a failed open shows up as a
    // wrong layer.
    if (acdbOpenAcDbEntity(ent, id, AcDb::kForRead) != Acad::eOk) return L"";
    ACHAR* layer = ent->layer();
    std::wstring name = layer != nullptr ? layer : L"";
    std::free(layer);
    ent->close();
    return name;
}

// The tool-set flag stays set for the life of the process, so the tool-set edition runs in a
// child process. There the layer configuration places the mesh first: without layer keys it
// reports that it is empty, for the missing layer that it found none, and the plain layer rule
// makes the layer.
TEST_F(EntityCreateTest, ToolSetEditionPlacesThroughTheLayerConfigurationFirst) {
    ZUB_CArray3D points = pointArray(kSquare);
    // Made before the child process looks at the drawing, so the child expects two meshes and
    // finds its own at index 1. It also shows that without the flag the plain path reports
    // nothing.
    ASSERT_EQ(RxPMeshCreate(L"PLAINLAYER", -1, 2, kTwoTriangles, points, 0, 0), 1);
    EXPECT_EQ(recordedReportCount(), 0);
    // The exit code tells which step failed in the child: 1 when the mesh was not made, 2 for a
    // wrong entity count or layer, 3 for a report count other than two. The count is reset inside
    // the child, so only its own mesh call is measured.
    EXPECT_EXIT(
        {
            SetIsBDPinDBX();
            recordedReportCount() = 0;
            if (RxPMeshCreate(L"TOOLSETLAYER", -1, 2, kTwoTriangles, points, 0, 0) != 1) std::exit(1);
            const auto ids = entitiesOf();
            if (ids.size() != 2 || layerOf(ids[1]) != L"TOOLSETLAYER") std::exit(2);
            std::exit(recordedReportCount() == 2 ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(EntityCreateTest, MeshHideEdgesMakesEveryEdgeInvisible) {
    ZUB_CArray3D points = pointArray(kSquare);
    // The last argument 1 hides every edge, whatever the signs in the records: {1, 2, -3, 0} has
    // to come back with its first three numbers negative.
    ASSERT_EQ(RxPMeshCreate(L"0", 3, 2, kTwoTriangles, points, 0, 1), 1);
    const MeshParts mesh = meshParts(entitiesOf().at(0));
    EXPECT_EQ(mesh.color, 3);
    // Only three corners are looked at, because the fourth number of a triangle is 0 and cannot
    // carry a sign.
    for (const auto& face : mesh.faces)
        for (int c = 0; c < 3; ++c) EXPECT_LT(face[c], 0) << "corner " << c;
}

TEST_F(EntityCreateTest, MeshFromUserCoordinatesLandsAtTheWorldImages) {
    rotateUcs();
    ZUB_CArray3D points = pointArray(kSquare);
    // The sixth argument 1 marks the points as user coordinates, so the UCS must already be turned
    // at this call.
    ASSERT_EQ(RxPMeshCreate(L"0", -1, 2, kTwoTriangles, points, 1, 0), 1);
    const MeshParts mesh = meshParts(entitiesOf().at(0));
    // UCS x runs along world y, UCS y along world -x, from (10, 20).
    const std::vector<AcGePoint3d> world = {{10, 20, 0}, {10, 24, 0}, {6, 24, 0}, {6, 20, 0}};
    ASSERT_EQ(mesh.vertices.size(), world.size());
    // For example (4, 4, 0): 4 along world y from 20 gives y = 24, and 4 along world -x from 10
    // gives x = 6.
    for (std::size_t i = 0; i < world.size(); ++i) EXPECT_TRUE(mesh.vertices[i].isEqualTo(world[i])) << i;
}

TEST_F(EntityCreateTest, MeshWithAnUnreadablePointIsNotMade) {
    UnreadableThirdPoint points;
    points.SetArraySize(4);
    for (unsigned i = 0; i < 4; ++i) points.WritePoint(ZUB_CPoint3D(kSquare[i].x, kSquare[i].y, 0, 1e-12), i);
    // One failed read gives up the whole mesh: the result is 0, there is one report, and no
    // partial mesh stays in model space.
    EXPECT_EQ(RxPMeshCreate(L"0", -1, 2, kTwoTriangles, points, 0, 0), 0);
    EXPECT_TRUE(entitiesOf().empty());
    EXPECT_EQ(recordedReportCount(), 1);
}

TEST_F(EntityCreateTest, MeshThatCannotBeAppendedIsNotMade) {
    // Model space held open for write elsewhere cannot be opened for the append.
    AcDbBlockTableRecord* space = nullptr;
    // A database object open for write cannot be opened a second time, which makes the append fail
    // on purpose.
    ASSERT_EQ(acdbOpenObject(space, db()->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    ZUB_CArray3D points = pointArray(kSquare);
    EXPECT_EQ(RxPMeshCreate(L"0", -1, 2, kTwoTriangles, points, 0, 0), 0);
    // Released before entitiesOf reads the same block, and before TearDown closes the drawing.
    space->close();
    EXPECT_TRUE(entitiesOf().empty());
    EXPECT_EQ(recordedReportCount(), 1);
}

TEST_F(EntityCreateTest, SolidLiesInThePlaneOfItsNormal) {
    struct Case {
        const char* desc;
        std::vector<AcGePoint3d> corners;
        AcGeVector3d normal;
    };
    // The corners of each case share one plane square to the normal: z = 2, x = 5 and y = 7. None
    // passes through the origin, so losing the distance along the normal would show. Corners 3 and
    // 4 run in the same direction as 1 and 2, not around the outline.
    const Case cases[] = {
        {"flat, normal up", {{0, 0, 2}, {3, 0, 2}, {0, 3, 2}, {3, 3, 2}}, {0, 0, 1}},
        {"upright in the YZ plane, normal along x", {{5, 0, 0}, {5, 2, 0}, {5, 0, 3}, {5, 2, 3}}, {1, 0, 0}},
        {"upright in the XZ plane, normal along -y", {{0, 7, 0}, {2, 7, 0}, {0, 7, 3}, {2, 7, 3}}, {0, -1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        // The cases share one drawing, so each is checked as one entity more than before, and the
        // new solid is the last id.
        const std::size_t before = entitiesOf().size();
        auto pt = [](const AcGePoint3d& p) { return ZUB_CPoint3D(p.x, p.y, p.z, 1e-12); };
        ASSERT_EQ(RxSolidCreate(L"SOLIDS", -1, pt(c.corners[0]), pt(c.corners[1]), pt(c.corners[2]),
                                pt(c.corners[3]), ZUB_CPoint3D(c.normal.x, c.normal.y, c.normal.z, 1e-12)),
                  1);
        const auto ids = entitiesOf();
        ASSERT_EQ(ids.size(), before + 1);
        AcDbSolid* solid = nullptr;
        ASSERT_EQ(acdbOpenObject(solid, ids.back(), AcDb::kForRead), Acad::eOk);
        EXPECT_EQ(solid->colorIndex(), 256);
        EXPECT_TRUE(solid->normal().isEqualTo(c.normal));
        for (Adesk::UInt16 i = 0; i < 4; ++i) {
            AcGePoint3d p;
            solid->getPointAt(i, p);
            // The corners must read back as the points given, even though the solid lies in a
            // plane set by its normal.
            EXPECT_TRUE(p.isEqualTo(c.corners[i])) << "corner " << i << ": " << p.x << "," << p.y << "," << p.z;
        }
        solid->close();
    }
    EXPECT_EQ(recordedReportCount(), 0);
}

TEST_F(EntityCreateTest, SolidRefusals) {
    const ZUB_CPoint3D a(0, 0, 0, 1e-12), b(1, 0, 0, 1e-12), c(0, 1, 0, 1e-12), d(1, 1, 0, 1e-12);
    // The count is not reset in this test: the empty layer name brings it to one, the zero normal
    // to two.
    EXPECT_EQ(RxSolidCreate(L"", 1, a, b, c, d, ZUB_CPoint3D(0, 0, 1, 1e-12)), 0);
    EXPECT_EQ(recordedReportCount(), 1);
    // A zero extrusion has no coordinate system.
    EXPECT_EQ(RxSolidCreate(L"0", 1, a, b, c, d, ZUB_CPoint3D(0, 0, 0, 1e-12)), 0);
    EXPECT_EQ(recordedReportCount(), 2);
    EXPECT_TRUE(entitiesOf().empty());
}

TEST_F(EntityCreateTest, FacePointsBecomeTheLastEntity) {
    const ZUB_CPoint3D p1(0, 0, 0, 1e-12), p2(2, 0, 0, 1e-12), p3(2, 2, 1, 1e-12), p4(0, 2, 1, 1e-12);
    // Any of the colours -1 and -3 ends up as 256. The four trailing values hide edges where they
    // are 1, so 0, 1, 0, 1 leaves edges 1 and 3 visible and hides 2 and 4.
    ASSERT_EQ(dxf_face_points(L"FACES", -3, p1, p2, p3, p4, 0, 1, 0, 1), 1);
    ads_name last;
    // Success is the value 1, not an id, so the new face is found as the last entity of the
    // drawing and its ads_name is turned into an object id.
    ASSERT_EQ(acdbEntLast(last), RTNORM);
    AcDbObjectId id;
    ASSERT_EQ(acdbGetObjectId(id, last), Acad::eOk);
    AcDbFace* face = nullptr;
    ASSERT_EQ(acdbOpenObject(face, id, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(face->colorIndex(), 256);
    const AcGePoint3d expected[4] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 1}, {0, 2, 1}};
    const bool visible[4] = {true, false, true, false};
    for (Adesk::UInt16 i = 0; i < 4; ++i) {
        AcGePoint3d p;
        Adesk::Boolean vis = Adesk::kFalse;
        face->getVertexAt(i, p);
        face->isEdgeVisibleAt(i, vis);
        EXPECT_TRUE(p.isEqualTo(expected[i])) << i;
        EXPECT_EQ(vis != 0, visible[i]) << i;
    }
    face->close();
    EXPECT_EQ(recordedReportCount(), 0);
}

TEST_F(EntityCreateTest, FacePointsRefusals) {
    const ZUB_CPoint3D p1(0, 0, 0, 1e-12), p2(2, 0, 0, 1e-12), p3(2, 2, 0, 1e-12), p4(0, 2, 0, 1e-12);
    struct Case {
        const char* desc;
        const ACHAR* layer;
        ZUB_CPoint3D corners[4];
    };
    // Besides a missing layer, corners that coincide are refused, also when they are not
    // neighbours, as corner 4 on corner 2 shows.
    const Case cases[] = {
        {"no layer", nullptr, {p1, p2, p3, p4}},
        {"empty layer", L"", {p1, p2, p3, p4}},
        {"corner 2 on corner 1", L"0", {p1, p1, p3, p4}},
        {"corner 3 on corner 1", L"0", {p1, p2, p1, p4}},
        {"corner 4 on corner 2", L"0", {p1, p2, p3, p2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        // Reset for each case, so that every refusal has to report exactly once by itself.
        recordedReportCount() = 0;
        EXPECT_EQ(dxf_face_points(c.layer, 1, c.corners[0], c.corners[1], c.corners[2], c.corners[3], 0, 0, 0, 0), 0);
        EXPECT_EQ(recordedReportCount(), 1);
    }
    EXPECT_TRUE(entitiesOf().empty());
}

TEST_F(EntityCreateTest, TriangleFaceDoesNotLookAtCornerFour) {
    const ads_point a = {0, 0, 0}, b = {1, 0, 0}, c = {0, 1, 0};
    // The first point is repeated as the fourth corner, yet the call succeeds because the count 3
    // leaves that corner out. Success is RTNORM here, while dxf_face_points returns 1.
    EXPECT_EQ(dxf_face(L"0", 3, a, b, c, a, 0, 0, 0, 0, 1), RTNORM);
    EXPECT_EQ(entitiesOf().size(), 1u);
    EXPECT_EQ(recordedReportCount(), 0);
}

// Null gives null. Otherwise the caller gets a separate buffer with the same text and owns it,
// releasing it with free.
TEST(StringSave, CopiesOntoTheHeap) {
    EXPECT_EQ(StringSave(nullptr), nullptr);
    const ACHAR* text = L"Raum 1.01";
    ACHAR* copy = StringSave(text);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, text);
    EXPECT_STREQ(copy, text);
    std::free(copy);
}

}  // namespace
