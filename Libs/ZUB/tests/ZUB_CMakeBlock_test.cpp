// The block builder: meshes and solids recorded while a block is open and written when it ends.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "AcDb2dPolyline.h"
#include "AcDb3dPolyline.h"
#include "AcDbArc.h"
#include "AcDbBlockReference.h"
#include "AcDbCircle.h"
#include "AcDbFace.h"
#include "AcDbLine.h"
#include "AcDbObjectPointer.h"
#include "acedtrans.h"
#include "ZUB_CPoly3D.h"
#include "ZubLayer.h"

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

// A right triangle in the XY plane with both legs of length 2. The array is given its size first,
// because the points are then written by index into slots 0 to 2. The tests compare written
// vertices with these numbers, so changing them also changes the expected world points of the
// rotated UCS case.
ZUB_CArray3D triangle() {
    ZUB_CArray3D arr;
    arr.SetArraySize(3);
    arr.WritePoint(pt(0, 0, 0), 0);
    arr.WritePoint(pt(2, 0, 0), 1);
    arr.WritePoint(pt(0, 2, 0), 2);
    return arr;
}
// One mesh face: the number of corners, then four vertex numbers counted from 1. In a polyface
// mesh a negative number still names its vertex but hides the edge starting there, so -3 is vertex
// 3 with a hidden edge. The minus sign has to survive recording and writing, and a triangle leaves
// the fourth slot at 0.
const C3D_FaceRecord kOneFace[] = {{3, {1, 2, -3, 0}}};

// Drives the block builder against a drawing. A builder opens a block by name, in its constructor
// or through dxf_begin_block, the creators append records to its list, and dxf_end_block turns the
// list into a block definition. The cases therefore look at two stages: the record list while the
// block is open, and the entities of the named block afterwards. Refusals are told apart by return
// value and by the number of reports, since some are reported and others are quiet.
class MakeBlockTest : public zubtest::EntityDrawingTest {};

TEST_F(MakeBlockTest, WithoutAnOpenBlockNothingIsRecorded) {
    ZUB_CMakeBlock builder;
    EXPECT_EQ(ZUB_IsBlockCreationActive(), 1);
    ZUB_CArray3D points = triangle();
    // The arguments are otherwise usable, with four different corners and a line whose ends
    // differ, so a refusal can be put down to the block that is not open.
    const ads_point a = {0, 0, 0}, b = {1, 0, 0}, c = {0, 1, 0}, d = {1, 1, 0}, one = {1, 1, 1};
    const face_record face[] = {{3, {1, 2, 3, 0}}};
    ads_name name = {7, 7};
    // Two conventions meet in this table: PmeshCreate and SolidCreate refuse with 0, the dxf_
    // creators with -5001. The lambdas hold references to the locals above and run later in the
    // loop, so those locals have to outlive the table.
    const struct {
        const char* creator;
        std::function<int()> call;
        int expected;
    } cases[] = {
        {"PmeshCreate", [&] { return builder.PmeshCreate(L"0", -1, 1, kOneFace, points, 0, 0); }, 0},
        {"SolidCreate",
         [&] { return builder.SolidCreate(L"0", -1, pt(0, 0, 0), pt(1, 0, 0), pt(0, 1, 0), pt(1, 1, 0), pt(0, 0, 1)); },
         0},
        {"dxf_solid", [&] { return builder.dxf_solid(L"0", 1, a, b, c, d, nullptr); }, -5001},
        {"dxf_insert", [&] { return builder.dxf_insert(L"B", L"0", 1, a, one, 0.0, 0, nullptr, 0); }, -5001},
        {"dxf_line", [&] { return builder.dxf_line(a, b, L"0", 1, L"", 0.0, nullptr, 0, 0); }, -5001},
        {"dxf_pmesh", [&] { return builder.dxf_pmesh(L"0", 1, 3, 1, &a, face, 0); }, -5001},
        {"dxf_arc", [&] { return builder.dxf_arc(L"0", 1, a, 1.0, 0.0, 1.0, nullptr); }, -5001},
        {"dxf_circle", [&] { return builder.dxf_circle(L"0", 1, a, 1.0, nullptr); }, -5001},
        {"dxf_face", [&] { return builder.dxf_face(L"0", 3, a, b, c, d, 0, 0, 0, 0, 1); }, -5001},
        {"dxf_pline", [&] { return builder.dxf_pline(L"0", L"", 0.0, 0.0, 1, 0, 0); }, -5001},
        {"dxf_seqend", [&] { return builder.dxf_seqend(L"0"); }, -5001},
        {"dxf_seqend_col", [&] { return builder.dxf_seqend_col(L"0", 1); }, -5001},
        {"dxf_poly_arc", [&] { return builder.dxf_poly_arc(a, b, 0.5, a, L"0", 0.0, name); }, -5001},
    };
    for (const auto& c : cases) {
        // The counter runs on from case to case, so each call is measured by the difference:
        // exactly one report per refusal.
        const int before = recordedReportCount();
        EXPECT_EQ(c.call(), c.expected) << c.creator;
        EXPECT_EQ(recordedReportCount(), before + 1) << c.creator;
    }
    // The flag is still 1 although no block was opened: it follows the existence of a builder, not
    // the state of its block.
    EXPECT_EQ(ZUB_CMakeBlock::IsBlockCreationActive(), 1);
    EXPECT_EQ(builder.dxf_end_block(), -5005);
    EXPECT_TRUE(entitiesOf().empty());
}

// The flag is raised by constructing a builder and drops to 0 when the scope destroys it. The free
// function and the static member have to agree while the builder lives.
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
    // A builder constructed without a name has no block open, so this call has to come before the
    // creators. The dxf_ functions answer 5100 for success, while PmeshCreate and SolidCreate
    // answer 1.
    ASSERT_EQ(builder.dxf_begin_block(L"ROOMFACES"), 5100);
    ZUB_CArray3D points = triangle();
    ASSERT_EQ(builder.PmeshCreate(L"MESHES", -1, 1, kOneFace, points, 0, 1), 1);
    // The record keeps its own copy of the points.
    points.WritePoint(pt(9, 9, 9), 0);
    // The corners are in the order a solid uses, where the third lies next to the first and the
    // fourth next to the second. All four have x = 5, which is why the normal passed last is (1,
    // 0, 0).
    ASSERT_EQ(builder.SolidCreate(L"SOLIDS", 5, pt(5, 0, 0), pt(5, 2, 0), pt(5, 0, 3), pt(5, 2, 3), pt(1, 0, 0)), 1);
    ASSERT_NE(builder.GetRecordList(), nullptr);
    EXPECT_EQ(builder.GetRecordList()->GetCount(), 2);
    EXPECT_FALSE(hasBlock(L"ROOMFACES"));  // nothing reaches the drawing before the block ends

    EXPECT_EQ(builder.dxf_end_block(), -5005);
    // Ending the block takes the list away, so record pointers fetched earlier must not be used
    // after this point.
    EXPECT_EQ(builder.GetRecordList(), nullptr);
    EXPECT_TRUE(entitiesOf().empty());
    // The ids come in the order of recording: index 0 is the mesh and index 1 the solid.
    const auto ids = entitiesOf(L"ROOMFACES");
    ASSERT_EQ(ids.size(), 2u);

    const MeshParts mesh = meshParts(ids[0]);
    // Colour -1 was passed, and it is written as 256, the colour index for by layer. The solid
    // below keeps its explicit 5.
    EXPECT_EQ(mesh.color, 256);
    ASSERT_EQ(mesh.vertices.size(), 3u);
    EXPECT_TRUE(mesh.vertices[0].isEqualTo(AcGePoint3d(0, 0, 0)));
    EXPECT_EQ(mesh.faces, (std::vector<std::vector<int>>{{1, 2, -3, 0}}));

    // Opened by hand, so it has to be closed by hand further down. The pointer starts as null and
    // is used only after the open has succeeded.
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
    // The sixth argument is 1 here, and the points are then taken as UCS coordinates.
    ASSERT_EQ(builder.PmeshCreate(L"0", 1, 1, kOneFace, points, 1, 0), 1);
    ASSERT_EQ(builder.dxf_end_block(), -5005);
    // at() throws when the block has no entity, which fails the test instead of reading past the
    // end of the vector.
    const MeshParts mesh = meshParts(entitiesOf(L"UCSMESH").at(0));
    // The UCS has its origin at (10, 20, 0), its X axis along world Y and its Y axis along world
    // -X. So (0, 0, 0) becomes (10, 20, 0), (2, 0, 0) becomes (10, 22, 0) and (0, 2, 0) becomes
    // (8, 20, 0).
    const AcGePoint3d world[3] = {{10, 20, 0}, {10, 22, 0}, {8, 20, 0}};
    ASSERT_EQ(mesh.vertices.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(mesh.vertices[i].isEqualTo(world[i])) << i;
}

TEST_F(MakeBlockTest, BlocksDoNotNestAndEmptyBlocksAreNotMade) {
    ZUB_CMakeBlock builder(L"A");
    const ads_point a = {0, 0, 0}, b = {1, 0, 0}, c = {0, 1, 0}, d = {1, 1, 0};
    EXPECT_EQ(builder.dxf_solid(L"0", -1, a, b, c, d, nullptr), 5100);
    // The answer is 5100 although the name B is ignored, so a caller cannot tell from the return
    // value that no new block was begun.
    EXPECT_EQ(builder.dxf_begin_block(L"B"), 5100);  // the open block goes on
    EXPECT_EQ(builder.dxf_solid(L"0", -1, b, c, d, a, nullptr), 5100);
    EXPECT_EQ(builder.dxf_end_block(), -5005);
    // One solid was recorded before the ignored begin and one after it. Both are in A, and a
    // single end was enough to write them.
    EXPECT_EQ(entitiesOf(L"A").size(), 2u);
    EXPECT_FALSE(hasBlock(L"B"));
    EXPECT_EQ(builder.dxf_end_block(), -5005);  // nothing open any more

    // A block that is opened and ended without records leaves no definition in the drawing. The
    // return value is the same -5005 as for a written block, and nothing is reported.
    ASSERT_EQ(builder.dxf_begin_block(L"EMPTY"), 5100);
    EXPECT_EQ(builder.dxf_end_block(), -5005);
    EXPECT_FALSE(hasBlock(L"EMPTY"));
    EXPECT_EQ(recordedReportCount(), 0);
}

// A null layer, an empty layer and an extrusion of zero length, which has no direction, are each
// refused with -5001 and one report. A null extrusion is different: it means that none was given
// and is accepted elsewhere.
TEST_F(MakeBlockTest, SolidRefusalsRecordNothing) {
    ZUB_CMakeBlock builder(L"S");
    const ads_point a = {0, 0, 0}, b = {1, 0, 0}, c = {0, 1, 0}, d = {1, 1, 0}, zero = {0, 0, 0};
    EXPECT_EQ(builder.dxf_solid(nullptr, 1, a, b, c, d, nullptr), -5001);
    EXPECT_EQ(builder.dxf_solid(L"", 1, a, b, c, d, nullptr), -5001);
    EXPECT_EQ(builder.dxf_solid(L"0", 1, a, b, c, d, zero), -5001);
    EXPECT_EQ(recordedReportCount(), 3);
    // The list exists but is empty: a refusal leaves the block open for further records.
    EXPECT_EQ(builder.GetRecordList()->GetCount(), 0);
}

TEST_F(MakeBlockTest, ExistingBlockKeepsItsDefinition) {
    {
        ZUB_CMakeBlock first(L"KEEP");
        const ads_point a = {0, 0, 0}, b = {1, 0, 0}, c = {0, 1, 0}, d = {1, 1, 0};
        ASSERT_EQ(first.dxf_solid(L"0", 1, a, b, c, d, nullptr), 5100);
        ASSERT_EQ(first.dxf_end_block(), -5005);
    }
    // This builder records and ends normally under a name that is already in the drawing. Its mesh
    // is dropped without a report, and the end still answers -5005, so only the block's contents
    // show what happened.
    ZUB_CMakeBlock second(L"KEEP");
    ZUB_CArray3D points = triangle();
    ASSERT_EQ(second.PmeshCreate(L"0", 1, 1, kOneFace, points, 0, 0), 1);
    EXPECT_EQ(second.dxf_end_block(), -5005);
    const auto ids = entitiesOf(L"KEEP");
    ASSERT_EQ(ids.size(), 1u);
    AcDbSolid* solid = nullptr;
    // Opening as a solid proves that the first definition survived, because the open fails for an
    // entity of another class. EXPECT does not stop the test on failure, so the close below is
    // guarded by the pointer.
    EXPECT_EQ(acdbOpenObject(solid, ids[0], AcDb::kForRead), Acad::eOk);
    if (solid) solid->close();
    EXPECT_EQ(recordedReportCount(), 0);
}

// Records reach the drawing only through dxf_end_block. A builder that goes out of scope with its
// block still open loses them, even though recording had succeeded.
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
    // The first element spells out std::pair so that the type of the list can be deduced; the bare
    // braces after it take the same type.
    for (auto [x, y] : {std::pair{0.0, 0.0}, {3.0, 0.0}, {3.0, 3.0}}) {
        auto* v = new ZUB_CPoly2dVertex;
        AcGePoint3d p(x, y, 0);
        v->SetPoint(p);
        poly.AddVertex(*v);
    }
    AcDbObjectId id;
    EXPECT_EQ(poly.CreatePoly2d(id), 1);
    // Creation succeeds with 1 and still leaves the id null while a builder lives, so the return
    // value alone does not entitle a caller to use the id.
    EXPECT_TRUE(id.isNull());
    EXPECT_EQ(entitiesOf().size(), 1u);
}


// The records of the open block, in order.
std::vector<ZUB_CObjRecord*> recordsOf(const ZUB_CMakeBlock& builder) {
    // The pointers are borrowed from the builder's list and are good only while the block stays
    // open.
    std::vector<ZUB_CObjRecord*> records;
    const ZUB_CBlocksList* list = builder.GetRecordList();
    // GetNext returns the record at pos and moves pos on, so the loop has no step of its own. With
    // no open block the list is null and the result is an empty vector.
    for (POSITION pos = list != nullptr ? list->GetHeadPosition() : nullptr; pos != nullptr;)
        records.push_back(static_cast<ZUB_CObjRecord*>(list->GetNext(pos)));
    return records;
}

template <class T>
T* lastRecord(const ZUB_CMakeBlock& builder) {
    // Gives null both when nothing is recorded and when the newest record is of another class, so
    // one check for null covers presence and type together.
    const auto records = recordsOf(builder);
    return records.empty() ? nullptr : dynamic_cast<T*>(records.back());
}

TEST_F(MakeBlockTest, EndBlockAnswersMinus5005AndBlocksDoNotNest) {
    ZUB_CMakeBlock builder;
    EXPECT_EQ(builder.dxf_end_block(), -5005);  // none open
    ASSERT_EQ(builder.dxf_begin_block(L"A"), 5100);
    const ads_point a = {0, 0, 0}, b = {2, 0, 0}, c = {1, 1, 0};
    ASSERT_EQ(builder.dxf_line(a, b, L"L1", 1, L"", 0.0, nullptr, 0, 0), 5100);
    // B is not begun, so the circle below becomes the second entity of A.
    ASSERT_EQ(builder.dxf_begin_block(L"B"), 5100);
    ASSERT_EQ(builder.dxf_circle(L"C1", 2, c, 0.5, nullptr), 5100);
    EXPECT_EQ(builder.dxf_end_block(), -5005);  // written
    EXPECT_EQ(builder.dxf_end_block(), -5005);  // and again: nothing open
    EXPECT_FALSE(hasBlock(L"B"));
    const auto ids = entitiesOf(L"A");
    ASSERT_EQ(ids.size(), 2u);
    // These pointers close their objects when they go out of scope. The open status has to be
    // checked before either is dereferenced.
    AcDbObjectPointer<AcDbLine> line(ids[0], AcDb::kForRead);
    AcDbObjectPointer<AcDbCircle> circle(ids[1], AcDb::kForRead);
    ASSERT_EQ(line.openStatus(), Acad::eOk);
    ASSERT_EQ(circle.openStatus(), Acad::eOk);
    EXPECT_TRUE(line->endPoint().isEqualTo(AcGePoint3d(2, 0, 0)));
    EXPECT_DOUBLE_EQ(circle->radius(), 0.5);
    EXPECT_EQ(circle->colorIndex(), 2);
    EXPECT_EQ(recordedReportCount(), 0);
}

// An attribute is refused with -5001 and one report even though a block is open, and the record
// list stays empty.
TEST_F(MakeBlockTest, AttributesAreNotSupported) {
    ZUB_CMakeBlock builder(L"ATT");
    const ads_point p = {0, 0, 0};
    EXPECT_EQ(builder.dxf_attrib(L"TAG", L"Prompt", L"Value", p, 0.25, 0, nullptr), -5001);
    EXPECT_EQ(recordedReportCount(), 1);
    EXPECT_TRUE(recordsOf(builder).empty());
}

TEST_F(MakeBlockTest, CreatorsRecordWhatTheyAreGiven) {
    ZUB_CMakeBlock builder(L"REC");
    const ads_point o = {0, 0, 0}, x = {2, 0, 0}, y = {0, 2, 0}, xy = {2, 2, 0};

    // Lines: equal ends are refused, the thickness is kept.
    EXPECT_EQ(builder.dxf_line(o, o, L"L", 1, L"", 0.0, nullptr, 0, 0), -5001);
    EXPECT_EQ(recordedReportCount(), 1);
    ASSERT_EQ(builder.dxf_line(o, x, L"L", 1, L"DASHED", 2.5, nullptr, 0, 0), 5100);
    ASSERT_NE(lastRecord<ZUB_CLineRecord>(builder), nullptr);
    EXPECT_DOUBLE_EQ(lastRecord<ZUB_CLineRecord>(builder)->thickness, 2.5);
    EXPECT_EQ(lastRecord<ZUB_CLineRecord>(builder)->linetype, CString(L"DASHED"));

    // Faces: corners 1 and 3 equal give 0; for a triangle corner 4 is not looked at.
    EXPECT_EQ(builder.dxf_face(L"F", 4, o, x, o, xy, 0, 0, 0, 0, 1), 0);
    EXPECT_EQ(recordedReportCount(), 2);
    // The fourth corner equals the first, yet the face is accepted because the corner count is 3.
    ASSERT_EQ(builder.dxf_face(L"F", 3, o, x, y, o, 0, 1, 0, 0, 1), 5100);
    auto* face = lastRecord<ZUB_CFaceRecord>(builder);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->triangle, 1);
    // The four arguments mark hidden edges and the record stores visible ones, so 0, 1, 0, 0 turns
    // into 1, 0, 1, 1.
    EXPECT_EQ(std::vector<int>(face->visible, face->visible + 4), (std::vector<int>{1, 0, 1, 1}));

    // A mesh triangle keeps three vertex numbers, the fourth slot is 0.
    const ads_point vertices[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // The 9 names no vertex, since there are only three. As the face has three corners, the slot
    // is recorded as 0 and the number does no harm.
    const face_record faces[] = {{3, {1, 2, 3, 9}}};
    ASSERT_EQ(builder.dxf_pmesh(L"M", 1, 3, 1, vertices, faces, 0), 5100);
    auto* mesh = lastRecord<ZUB_CPMeshRecord>(builder);
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->faces.size(), 1u);
    EXPECT_EQ(mesh->faces[0].vertex[2], 3);
    EXPECT_EQ(mesh->faces[0].vertex[3], 0);
    EXPECT_EQ(mesh->points.GetCount(), 3);

    // Any negative colour is by layer.
    ASSERT_EQ(builder.dxf_arc(L"A", -7, o, 1.0, 0.0, 1.0, nullptr), 5100);
    EXPECT_EQ(lastRecord<ZUB_CArcRecord>(builder)->color, 256);

    // A reference with an extrusion: the point goes into the object system of the extrusion, the
    // rotation keeps its value with angle flag 0 and the normal is the extrusion.
    const ads_point at = {1, 2, 3}, scale = {1, 1, 1}, alongX = {1, 0, 0};
    ASSERT_EQ(builder.dxf_insert(L"BLK", L"I", 1, at, scale, 0.3, 0, alongX, 0), 5100);
    auto* insert = lastRecord<ZUB_CBlockRecord>(builder);
    ASSERT_NE(insert, nullptr);
    EXPECT_DOUBLE_EQ(insert->rotation, 0.3);
    EXPECT_TRUE(insert->normal.isEqualTo(AcGeVector3d(1, 0, 0)));
    // The expected point comes from the host's own transformation, from the current UCS (code 1)
    // into the object system of the extrusion. The 0 makes it transform a point and not a
    // displacement. With the UCS equal to the world, extrusion (1, 0, 0) has object axes along
    // world Y and Z, so (1, 2, 3) becomes (2, 3, 1).
    ads_point ocs;
    resbuf ucs{}, ext{};
    ucs.restype = RTSHORT;
    ucs.resval.rint = 1;
    ext.restype = RT3DPOINT;
    for (int k = 0; k < 3; ++k) ext.resval.rpoint[k] = alongX[k];
    ASSERT_EQ(acedTrans(at, &ucs, &ext, 0, ocs), RTNORM);
    EXPECT_TRUE(insert->position.isEqualTo(AcGePoint3d(ocs[0], ocs[1], ocs[2])));
    // Makes sure that the extrusion really changes the point; otherwise the comparison above would
    // also hold for a point stored as given.
    EXPECT_FALSE(insert->position.isEqualTo(AcGePoint3d(1, 2, 3)));
    EXPECT_EQ(recordedReportCount(), 2);
}

// dxf_pline starts a pending polyline, dxf_pline_vertex adds to it and dxf_seqend turns it into a
// record. Until that last step the list does not hold the polyline.
TEST_F(MakeBlockTest, PolylinesAreRecordedInThreeSteps) {
    ZUB_CMakeBlock builder(L"PL");
    const ads_point a = {0, 0, 0}, b = {2, 0, 0}, c = {2, 2, 0};
    // Without a pending polyline: the end is reported, the vertex quietly refused.
    EXPECT_EQ(builder.dxf_seqend(L"P"), -5001);
    EXPECT_EQ(recordedReportCount(), 1);
    EXPECT_EQ(builder.dxf_pline_vertex(L"P", a, 0.0), -5001);
    EXPECT_EQ(recordedReportCount(), 1);

    // A polyline begun and never ended is discarded by the next one.
    ASSERT_EQ(builder.dxf_pline(L"P", L"HIDDEN", 1.5, 0.2, 3, 1, 0), 5100);
    ASSERT_EQ(builder.dxf_pline_vertex(L"P", a, 0.0), 5100);
    ASSERT_EQ(builder.dxf_pline_vertex(L"P", b, 0.0), 5100);
    ASSERT_EQ(builder.dxf_pline(L"P", nullptr, 0.0, 0.0, 3, 0, 0), 5100);
    ASSERT_EQ(builder.dxf_pline_vertex(L"P", c, 0.25), 5100);
    ASSERT_EQ(builder.dxf_seqend(L"P"), 5100);
    auto* poly = lastRecord<ZUB_CPoly2dRecord>(builder);
    ASSERT_NE(poly, nullptr);
    // Only c is left: a and b belonged to the first polyline and went with it.
    EXPECT_EQ(poly->poly.GetCount(), 1);
    // A null line type is recorded as an empty string.
    EXPECT_EQ(poly->linetype, CString(L""));
    // The 3 handed to dxf_pline does not show up here: a polyline ended with dxf_seqend is by
    // layer.
    EXPECT_EQ(poly->color, 256);
    EXPECT_EQ(builder.dxf_seqend(L"P"), -5001);  // nothing pending any more

    // A one-segment arc polyline: the caller's name cleared, two vertices, the first with the
    // bulge, on "CONTINUOUS" by layer at the start's elevation.
    const ads_point s = {1, 1, 4}, e = {3, 1, 4};
    // Filled with numbers other than zero so that the clearing can be seen.
    ads_name name = {5, 6};
    ASSERT_EQ(builder.dxf_poly_arc(s, e, 0.5, s, L"ARCS", 0.1, name), 5100);
    EXPECT_EQ(name[0], 0);
    EXPECT_EQ(name[1], 0);
    poly = lastRecord<ZUB_CPoly2dRecord>(builder);
    ASSERT_NE(poly, nullptr);
    ASSERT_EQ(poly->poly.GetCount(), 2);
    // Both start at a value other than the expected one, so an output left untouched would fail. A
    // bulge is the tangent of a quarter of the included angle, so 0.5 stands for an arc of about
    // 106 degrees.
    double bulge0 = 0, bulge1 = 1;
    poly->poly.GetBulgeAt(0, bulge0);
    poly->poly.GetBulgeAt(1, bulge1);
    EXPECT_DOUBLE_EQ(bulge0, 0.5);
    EXPECT_DOUBLE_EQ(bulge1, 0.0);
    EXPECT_EQ(poly->linetype, CString(L"CONTINUOUS"));
    EXPECT_EQ(poly->layer, CString(L"ARCS"));
    EXPECT_EQ(poly->color, 256);
    EXPECT_DOUBLE_EQ(poly->elevation, 4.0);
    EXPECT_DOUBLE_EQ(poly->thickness, 0.1);
    // The two reports are those of dxf_seqend without a pending polyline, at the start and after
    // the finished one. The quiet vertex refusal and the discarded polyline add none.
    EXPECT_EQ(recordedReportCount(), 2);
}

TEST_F(MakeBlockTest, ModifiableTextFormsRefuseAMissingLayerQuietly) {
    ZUB_CMakeBlock builder(L"MOD");
    ads_point a = {0, 0, 0}, b = {1, 0, 0};
    ACHAR empty[] = L"";
    ACHAR layer[] = L"L";
    // The casts and the writable arrays select the overloads that take non-const arguments. These
    // refuse an empty layer with the same -5001 but without a report.
    EXPECT_EQ(builder.dxf_line(a, b, empty, 1, empty, 0.0, static_cast<ads_real*>(nullptr), 0, 0), -5001);
    EXPECT_EQ(builder.dxf_circle(empty, 1, a, 1.0, static_cast<ads_real*>(nullptr)), -5001);
    EXPECT_EQ(recordedReportCount(), 0);
    // A null line type is no obstacle, only the layer is required.
    EXPECT_EQ(builder.dxf_line(a, b, layer, 1, static_cast<ACHAR*>(nullptr), 0.0, static_cast<ads_real*>(nullptr), 0, 0),
              5100);
    EXPECT_EQ(recordsOf(builder).size(), 1u);
}

// ---- Writing the records ---------------------------------------------------------------------

class BlockWriteTest : public MakeBlockTest {
protected:
    // The entity `index` of the block, opened for read as a T.
    template <class T>
    AcDbObjectPointer<T> entityOf(const ACHAR* block, std::size_t index) {
        // An index past the end becomes a null id, so the open fails and openStatus tells the
        // caller, with no access outside the vector.
        const auto ids = entitiesOf(block);
        return AcDbObjectPointer<T>(index < ids.size() ? ids[index] : AcDbObjectId(), AcDb::kForRead);
    }
};

// An empty list counts as success and makes no block. A list without a name fails with 0 and one
// report; it is given a record so that the empty case cannot hide the refusal.
TEST_F(BlockWriteTest, EmptyAndUnnamedLists) {
    ZUB_CBlocksList empty(L"NONE");
    EXPECT_EQ(empty.CreateBlock(), 1);
    EXPECT_FALSE(hasBlock(L"NONE"));

    ZUB_CBlocksList unnamed(L"");
    unnamed.AddRecord(new ZUB_CLineRecord(L"0", nullptr, 1, AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), 0.0,
                                          AcGeVector3d::kZAxis, 0));
    EXPECT_EQ(unnamed.CreateBlock(), 0);
    EXPECT_EQ(recordedReportCount(), 1);
}

TEST_F(BlockWriteTest, ReferenceToAMissingBlockIsDroppedAndTheRestWritten) {
    // INNER has to be in the drawing before OUTER is written, since a reference needs its block
    // definition then. The two builders keep separate lists and can be alive together.
    ZUB_CMakeBlock inner(L"INNER");
    const ads_point a = {0, 0, 0}, b = {1, 0, 0}, scale = {2, 2, 2};
    ASSERT_EQ(inner.dxf_line(a, b, L"0", 1, L"", 0.0, nullptr, 0, 0), 5100);
    ASSERT_EQ(inner.dxf_end_block(), -5005);

    ZUB_CMakeBlock outer(L"OUTER");
    // Recording does not look for the block: the reference to NOPE is accepted with 5100 and
    // dropped when OUTER is written.
    ASSERT_EQ(outer.dxf_insert(L"NOPE", L"REFS", 1, a, scale, 0.0, 0, nullptr, 0), 5100);
    ASSERT_EQ(outer.dxf_insert(L"INNER", L"REFS", -1, b, scale, 0.5, 0, nullptr, 1), 5100);
    ASSERT_EQ(outer.dxf_line(a, b, L"0", 1, L"", 0.0, nullptr, 0, 0), 5100);
    EXPECT_EQ(outer.dxf_end_block(), -5005);
    // Three records, one dropped without a report, leave two entities, so the reference to INNER
    // moves up to index 0.
    ASSERT_EQ(entitiesOf(L"OUTER").size(), 2u);
    auto reference = entityOf<AcDbBlockReference>(L"OUTER", 0);
    ASSERT_EQ(reference.openStatus(), Acad::eOk);
    EXPECT_TRUE(reference->position().isEqualTo(AcGePoint3d(1, 0, 0)));
    EXPECT_DOUBLE_EQ(reference->rotation(), 0.5);
    EXPECT_DOUBLE_EQ(reference->scaleFactors().sx, 2.0);
    EXPECT_EQ(reference->colorIndex(), 256);
    EXPECT_EQ(recordedReportCount(), 0);
}

TEST_F(BlockWriteTest, FacesArcsAndCirclesAsRecorded) {
    ZUB_CMakeBlock builder(L"SHAPES");
    const ads_point o = {0, 0, 0}, x = {2, 0, 0}, y = {1, 1, 0}, far = {9, 9, 9};
    // Three corners are used, so the point at (9, 9, 9) must not reach the drawing. The first of
    // the four edge arguments is 1 and hides the first edge; the last argument is the colour.
    ASSERT_EQ(builder.dxf_face(L"F", 3, o, x, y, far, 1, 0, 0, 0, 4), 5100);
    ASSERT_EQ(builder.dxf_arc(L"A", 1, o, 1.0, 0.0, M_PI / 2, nullptr), 5100);
    ASSERT_EQ(builder.dxf_end_block(), -5005);

    auto face = entityOf<AcDbFace>(L"SHAPES", 0);
    ASSERT_EQ(face.openStatus(), Acad::eOk);
    AcGePoint3d corners[4];
    Adesk::Boolean visible[4];
    for (Adesk::UInt16 i = 0; i < 4; ++i) {
        face->getVertexAt(i, corners[i]);
        face->isEdgeVisibleAt(i, visible[i]);
    }
    EXPECT_TRUE(corners[0] != corners[1] && corners[1] != corners[2] && corners[0] != corners[2]);
    EXPECT_FALSE(corners[3].isEqualTo(AcGePoint3d(9, 9, 9)));
    EXPECT_FALSE(visible[0]);
    EXPECT_TRUE(visible[3]);
    EXPECT_EQ(face->colorIndex(), 4);

    auto arc = entityOf<AcDbArc>(L"SHAPES", 1);
    ASSERT_EQ(arc.openStatus(), Acad::eOk);
    EXPECT_DOUBLE_EQ(arc->endAngle(), M_PI / 2);
}

TEST_F(BlockWriteTest, PolylineBulgesGoTogetherOrNotAtAll) {
    const struct {
        const char* desc;
        double bulges[3];
        // The bulges are judged as a set. With 9e-6 as the largest size all three are written as
        // 0, but a single 0.5 causes all to be written, including the 9e-6 that would not count by
        // itself.
        bool written;
    } cases[] = {
        {"all below 1e-5", {0.0, 9e-6, -9e-6}, false},
        {"one of 0.5", {0.0, 0.5, 9e-6}, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        // Gives POLY0 and POLY1. The names must differ, because a block that already exists keeps
        // its definition and the second case would read the first one's polyline.
        const CString name = CString(L"POLY") + CString(static_cast<wchar_t>(L'0' + n++));
        ZUB_CMakeBlock builder(name);
        ASSERT_EQ(builder.dxf_pline(L"P", L"", 2.0, 0.5, 1, 1, 0), 5100);
        const ads_point pts[3] = {{0, 0, 0}, {3, 0, 0}, {3, 3, 0}};
        for (int i = 0; i < 3; ++i) ASSERT_EQ(builder.dxf_pline_vertex(L"P", pts[i], c.bulges[i]), 5100);
        ASSERT_EQ(builder.dxf_seqend(L"P"), 5100);
        ASSERT_EQ(builder.dxf_end_block(), -5005);

        auto poly = entityOf<AcDb2dPolyline>(name, 0);
        ASSERT_EQ(poly.openStatus(), Acad::eOk);
        EXPECT_TRUE(poly->isClosed());
        EXPECT_DOUBLE_EQ(poly->elevation(), 2.0);
        EXPECT_DOUBLE_EQ(poly->thickness(), 0.5);
        std::vector<double> bulges;
        // The iterator belongs to the caller, hence the delete after the loop. The vertices are
        // objects of their own and are opened one by one through their ids.
        AcDbObjectIterator* it = poly->vertexIterator();
        for (it->start(); !it->done(); it->step()) {
            AcDbObjectPointer<AcDb2dVertex> vertex(it->objectId(), AcDb::kForRead);
            if (vertex.openStatus() == Acad::eOk) bulges.push_back(vertex->bulge());
        }
        delete it;
        // The count is asserted first because the loop below indexes the vector.
        ASSERT_EQ(bulges.size(), 3u);
        for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(bulges[i], c.written ? c.bulges[i] : 0.0) << i;
    }
}

TEST_F(BlockWriteTest, PolylineWithoutTheThreeDBitEndsTheWrite) {
    ZUB_CBlocksList list(L"BAD3D");
    ZUB_CPoly3D flat(2);
    flat.WritePoint(ZUB_CPoint3D(0, 0, 0, 1e-12), 0);
    flat.WritePoint(ZUB_CPoint3D(1, 0, 1, 1e-12), 1);
    // Flag 1 means closed, without the bit that marks a 3D polyline, so the writer refuses the
    // record.
    flat.SetPolyFlags(1);
    list.AddRecord(new ZUB_CPoly3dRecord(L"0", L"", 0, 0, 0, 1, flat, 0));
    // A valid record behind the bad one: the write stops at the failure, and this line is not in
    // the drawing either.
    list.AddRecord(new ZUB_CLineRecord(L"0", nullptr, 1, AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), 0.0,
                                       AcGeVector3d::kZAxis, 0));
    EXPECT_EQ(list.CreateBlock(), 0);
    EXPECT_EQ(recordedReportCount(), 2);  // the writer's refusal and the failed write
    EXPECT_TRUE(entitiesOf(L"BAD3D").empty());

    // With the bit set the polyline is written, closed by bit 1.
    ZUB_CBlocksList good(L"GOOD3D");
    flat.SetPolyFlags(kPoly3D | kPolyClosed);
    good.AddRecord(new ZUB_CPoly3dRecord(L"0", L"", 0, 0, 0, -1, flat, 0));
    EXPECT_EQ(good.CreateBlock(), 1);
    auto poly = entityOf<AcDb3dPolyline>(L"GOOD3D", 0);
    ASSERT_EQ(poly.openStatus(), Acad::eOk);
    EXPECT_TRUE(poly->isClosed());
    EXPECT_EQ(poly->colorIndex(), 256);
}

TEST_F(BlockWriteTest, LineTypesByIdWithTheLookupsFallBack) {
    ZUB_CMakeBlock builder(L"LTYPES");
    const ads_point a = {0, 0, 0}, b = {1, 0, 0};
    ASSERT_EQ(builder.dxf_line(a, b, L"LT", 1, L"CONTINUOUS", 0.0, nullptr, 0, 0), 5100);
    ASSERT_EQ(builder.dxf_line(a, b, L"LT", 1, L"NO_SUCH_TYPE", 0.0, nullptr, 0, 0), 5100);
    ASSERT_EQ(builder.dxf_end_block(), -5005);
    // Both lines are compared with this id: the known name resolves to it directly, and the
    // unknown one falls back to it.
    const AcDbObjectId continuous = ZUB_GetLinetypeId(L"CONTINUOUS");
    ASSERT_FALSE(continuous.isNull());
    for (std::size_t i = 0; i < 2; ++i) {
        auto line = entityOf<AcDbLine>(L"LTYPES", i);
        ASSERT_EQ(line.openStatus(), Acad::eOk);
        EXPECT_EQ(line->linetypeId(), continuous) << i;
        // layer() without arguments returns an allocated string that the caller has to free.
        ACHAR* layer = line->layer();
        EXPECT_STREQ(layer, L"LT");  // made by the layer rule
        std::free(layer);
    }
}

}  // namespace
