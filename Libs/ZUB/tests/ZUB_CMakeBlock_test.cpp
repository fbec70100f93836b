// The block builder: meshes and solids recorded while a block is open and written when it ends.
#include <gtest/gtest.h>

#include <vector>

#include "AcDbSolid.h"
#include "ZUB_CArray3D.h"
#include "ZUB_CBlocksList.h"
#include "ZUB_CMakeBlock.h"
#include "ZUB_CObjRecord.h"
#include "ZUB_CPoint3D.h"
#include "ZUB_CPoly2D.h"
#include "ZubEntityDrawing.h"

namespace {

using zubtest::recordedReportCount;

ZUB_CPoint3D pt(double x, double y, double z) { return ZUB_CPoint3D(x, y, z, 1e-12); }

ZUB_CArray3D triangle() {
    ZUB_CArray3D arr;
    arr.SetArraySize(3);
    arr.WritePoint(pt(0, 0, 0), 0);
    arr.WritePoint(pt(2, 0, 0), 1);
    arr.WritePoint(pt(0, 2, 0), 2);
    return arr;
}
const C3D_FaceRecord kOneFace[] = {{3, {1, 2, -3, 0}}};

class MakeBlockTest : public zubtest::EntityDrawingTest {};

TEST_F(MakeBlockTest, WithoutAnOpenBlockNothingIsRecorded) {
    ZUB_CMakeBlock builder;
    EXPECT_EQ(ZUB_IsBlockCreationActive(), 1);
    ZUB_CArray3D points = triangle();
    // -5001 rather than 0: callers that test for 0 go on as if recorded.
    EXPECT_EQ(builder.PmeshCreate(L"0", -1, 1, kOneFace, points, 0, 0), -5001);
    EXPECT_EQ(builder.SolidCreate(L"0", -1, pt(0, 0, 0), pt(1, 0, 0), pt(0, 1, 0), pt(1, 1, 0), pt(0, 0, 1)), 0);
    EXPECT_EQ(recordedReportCount(), 2);
    EXPECT_EQ(builder.dxf_end_block(), -5005);
    EXPECT_TRUE(entitiesOf().empty());
}

TEST_F(MakeBlockTest, ActiveFlagFollowsTheBuildersLife) {
    {
        ZUB_CMakeBlock builder(L"B");
        EXPECT_EQ(ZUB_IsBlockCreationActive(), 1);
        EXPECT_EQ(ZUB_CMakeBlock::IsBlockCreationActive(), 1);
    }
    EXPECT_EQ(ZUB_IsBlockCreationActive(), 0);
}

TEST_F(MakeBlockTest, MeshAndSolidGoIntoTheBlockInCallOrder) {
    ZUB_CMakeBlock builder;
    ASSERT_EQ(builder.dxf_begin_block(L"ROOMFACES"), 5100);
    ZUB_CArray3D points = triangle();
    ASSERT_EQ(builder.PmeshCreate(L"MESHES", -1, 1, kOneFace, points, 0, 1), 1);
    // The record keeps its own copy of the points.
    points.WritePoint(pt(9, 9, 9), 0);
    ASSERT_EQ(builder.SolidCreate(L"SOLIDS", 5, pt(5, 0, 0), pt(5, 2, 0), pt(5, 0, 3), pt(5, 2, 3), pt(1, 0, 0)), 1);
    ASSERT_NE(builder.GetRecordList(), nullptr);
    EXPECT_EQ(builder.GetRecordList()->GetCount(), 2);
    EXPECT_FALSE(hasBlock(L"ROOMFACES"));  // nothing reaches the drawing before the block ends

    EXPECT_EQ(builder.dxf_end_block(), -5005);
    EXPECT_EQ(builder.GetRecordList(), nullptr);
    EXPECT_TRUE(entitiesOf().empty());
    const auto ids = entitiesOf(L"ROOMFACES");
    ASSERT_EQ(ids.size(), 2u);

    const MeshParts mesh = meshParts(ids[0]);
    EXPECT_EQ(mesh.color, 256);
    ASSERT_EQ(mesh.vertices.size(), 3u);
    EXPECT_TRUE(mesh.vertices[0].isEqualTo(AcGePoint3d(0, 0, 0)));
    EXPECT_EQ(mesh.faces, (std::vector<std::vector<int>>{{1, 2, -3, 0}}));

    AcDbSolid* solid = nullptr;
    ASSERT_EQ(acdbOpenObject(solid, ids[1], AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(solid->colorIndex(), 5);
    const AcGePoint3d corners[4] = {{5, 0, 0}, {5, 2, 0}, {5, 0, 3}, {5, 2, 3}};
    for (Adesk::UInt16 i = 0; i < 4; ++i) {
        AcGePoint3d p;
        solid->getPointAt(i, p);
        EXPECT_TRUE(p.isEqualTo(corners[i])) << i;
    }
    solid->close();
    EXPECT_EQ(recordedReportCount(), 0);
}

TEST_F(MakeBlockTest, MeshRecordedInARotatedUcsIsWrittenAtTheWorldImages) {
    rotateUcs();
    ZUB_CMakeBlock builder(L"UCSMESH");
    ZUB_CArray3D points = triangle();
    ASSERT_EQ(builder.PmeshCreate(L"0", 1, 1, kOneFace, points, 1, 0), 1);
    ASSERT_EQ(builder.dxf_end_block(), -5005);
    const MeshParts mesh = meshParts(entitiesOf(L"UCSMESH").at(0));
    const AcGePoint3d world[3] = {{10, 20, 0}, {10, 22, 0}, {8, 20, 0}};
    ASSERT_EQ(mesh.vertices.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(mesh.vertices[i].isEqualTo(world[i])) << i;
}

TEST_F(MakeBlockTest, BlocksDoNotNestAndEmptyBlocksAreNotMade) {
    ZUB_CMakeBlock builder(L"A");
    const ads_point a = {0, 0, 0}, b = {1, 0, 0}, c = {0, 1, 0}, d = {1, 1, 0};
    EXPECT_EQ(builder.dxf_solid(L"0", -1, a, b, c, d, nullptr), 5100);
    EXPECT_EQ(builder.dxf_begin_block(L"B"), 5100);  // the open block goes on
    EXPECT_EQ(builder.dxf_solid(L"0", -1, b, c, d, a, nullptr), 5100);
    EXPECT_EQ(builder.dxf_end_block(), -5005);
    EXPECT_EQ(entitiesOf(L"A").size(), 2u);
    EXPECT_FALSE(hasBlock(L"B"));
    EXPECT_EQ(builder.dxf_end_block(), -5005);  // nothing open any more

    ASSERT_EQ(builder.dxf_begin_block(L"EMPTY"), 5100);
    EXPECT_EQ(builder.dxf_end_block(), -5005);
    EXPECT_FALSE(hasBlock(L"EMPTY"));
    EXPECT_EQ(recordedReportCount(), 0);
}

TEST_F(MakeBlockTest, SolidRefusalsRecordNothing) {
    ZUB_CMakeBlock builder(L"S");
    const ads_point a = {0, 0, 0}, b = {1, 0, 0}, c = {0, 1, 0}, d = {1, 1, 0}, zero = {0, 0, 0};
    EXPECT_EQ(builder.dxf_solid(nullptr, 1, a, b, c, d, nullptr), -5001);
    EXPECT_EQ(builder.dxf_solid(L"", 1, a, b, c, d, nullptr), -5001);
    EXPECT_EQ(builder.dxf_solid(L"0", 1, a, b, c, d, zero), -5001);
    EXPECT_EQ(recordedReportCount(), 3);
    EXPECT_EQ(builder.GetRecordList()->GetCount(), 0);
}

TEST_F(MakeBlockTest, ExistingBlockKeepsItsDefinition) {
    {
        ZUB_CMakeBlock first(L"KEEP");
        const ads_point a = {0, 0, 0}, b = {1, 0, 0}, c = {0, 1, 0}, d = {1, 1, 0};
        ASSERT_EQ(first.dxf_solid(L"0", 1, a, b, c, d, nullptr), 5100);
        ASSERT_EQ(first.dxf_end_block(), -5005);
    }
    ZUB_CMakeBlock second(L"KEEP");
    ZUB_CArray3D points = triangle();
    ASSERT_EQ(second.PmeshCreate(L"0", 1, 1, kOneFace, points, 0, 0), 1);
    EXPECT_EQ(second.dxf_end_block(), -5005);
    const auto ids = entitiesOf(L"KEEP");
    ASSERT_EQ(ids.size(), 1u);
    AcDbSolid* solid = nullptr;
    EXPECT_EQ(acdbOpenObject(solid, ids[0], AcDb::kForRead), Acad::eOk);
    if (solid) solid->close();
    EXPECT_EQ(recordedReportCount(), 0);
}

TEST_F(MakeBlockTest, DestroyedBuilderWritesNothing) {
    {
        ZUB_CMakeBlock builder(L"GONE");
        ZUB_CArray3D points = triangle();
        ASSERT_EQ(builder.PmeshCreate(L"0", 1, 1, kOneFace, points, 0, 0), 1);
    }
    EXPECT_FALSE(hasBlock(L"GONE"));
}

TEST_F(MakeBlockTest, PolylineOfTheRecordGoesToModelSpaceWhileABuilderLives) {
    // The free polyline creator always writes to model space; the record only skips fetching
    // the drawing's last entity while a builder exists.
    ZUB_CMakeBlock builder(L"P");
    ZUB_CPoly2D poly;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {3.0, 0.0}, {3.0, 3.0}}) {
        auto* v = new ZUB_CPoly2dVertex;
        AcGePoint3d p(x, y, 0);
        v->SetPoint(p);
        poly.AddVertex(*v);
    }
    AcDbObjectId id;
    EXPECT_EQ(poly.CreatePoly2d(id), 1);
    EXPECT_TRUE(id.isNull());
    EXPECT_EQ(entitiesOf().size(), 1u);
}

}  // namespace
