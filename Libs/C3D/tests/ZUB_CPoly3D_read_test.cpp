// Reading polylines, polyface meshes and 3D faces of a drawing into ZUB_CPoly3D.
#include "ZUB_CPoly3D.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AcApDocManager.h"
#include "AcDb2dPolyline.h"
#include "AcDb3dPolyline.h"
#include "AcDbBlockTable.h"
#include "AcDbCircle.h"
#include "AcDbDatabase.h"
#include "AcDbFace.h"
#include "AcDbPolyFaceMesh.h"
#include "AcDbPolyline.h"
#include "aced/documents.h"
#include "aced/output.h"
#include "win/ui_driver.h"

#include "C3DTestRecords.h"
#include "ZubDrawingFixture.h"

namespace {

// Shows the header fields the reader fills.
class ReadPoly : public ZUB_CPoly3D {
public:
    using ZUB_CPoly3D::ZUB_CPoly3D;
    using ZUB_CPoly3D::elevation;
    using ZUB_CPoly3D::elevationZero;
    using ZUB_CPoly3D::faceCount;
    using ZUB_CPoly3D::faceRecords;
    using ZUB_CPoly3D::hasFaces;
    using ZUB_CPoly3D::selected;
    using ZUB_CPoly3D::vertexCount;

    // Collects the stored vertices in order as points that can be compared with the drawing's own
    // coordinates.
    std::vector<AcGePoint3d> points() {
        std::vector<AcGePoint3d> out;
        for (int i = 0; i < GetCount(); ++i) {
            ZUB_CPoint3D p;
            ReadPoint(p, static_cast<unsigned>(i));
            out.emplace_back(p.GetX(), p.GetY(), p.GetZ());
        }
        return out;
    }
    // Flattens a face record to its corner count followed by the four vertex numbers, so one
    // comparison covers it whole. An index without a record throws from at() instead of reading
    // past the end.
    std::vector<int> record(int i) const {
        const C3D_FaceRecord& r = faceRecords.at(static_cast<std::size_t>(i));
        return {r.count, r.vertex[0], r.vertex[1], r.vertex[2], r.vertex[3]};
    }
};

// The bits match the polyline flags: 1 for closed, 8 for a 3D polyline, 64 for a polyface mesh.
constexpr unsigned kAcceptAll = 1 | 8 | 64;

class Poly3dReadTest : public ::testing::Test {
protected:
    // Each message number gets its own text, which lets a test tell from the recorded boxes or the
    // printed output which message was given. The database pointer belongs to the quiet drawing
    // and is valid only until TearDown closes it.
    void SetUp() override {
        c3dtest::reset({{39214, L"Kind not accepted."},
                        {39215, L"Not a polyline."},
                        {39216, L"No polyline selected."},
                        {39217, L"No room for vertices."},
                        {39218, L"Select polyline: "},
                        {39220, L"Cannot read the entity."}});
        AcApDocument* doc = nullptr;
        ASSERT_EQ(zubtest::NewQuietDrawing(doc), Acad::eOk);
        db_ = doc->database();
    }
    void TearDown() override { zubtest::CloseQuietDrawing(); }

    // Appends the entity to model space; its name for the reader.
    struct Named {
        ads_name name = {0, 0};
        std::wstring handle;  // "#<hex>", the answer that picks it
    };
    // Appending hands the entity over to the database, and closing it lets the reader open it
    // again by name. The caller's pointer must not be used after this; the returned name and
    // handle are the way back to the entity.
    Named append(AcDbEntity* ent) {
        AcDbBlockTableRecord* space = nullptr;
        // EXPECT is used because ASSERT needs a function that returns void, and this one returns
        // the name.
        EXPECT_EQ(acdbOpenObject(space, db_->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        AcDbObjectId id;
        EXPECT_EQ(space->appendAcDbEntity(id, ent), Acad::eOk);
        space->close();
        ent->close();
        Named named;
        acdbGetAdsName(named.name, id);
        // Room for 16 hexadecimal digits of a 64-bit handle and the terminating null.
        ACHAR hex[17];
        id.handle().getIntoAsciiBuffer(hex);
        named.handle = std::wstring(L"#") + hex;
        return named;
    }
    Named lwPolyline(const std::vector<AcGePoint2d>& pts, bool closed, double elevation = 0.0,
                     const std::vector<double>& bulges = {}) {
        auto* pl = new AcDbPolyline;
        // A bulge list shorter than the points is allowed; the vertices beyond its end get bulge
        // 0, a straight segment.
        for (unsigned i = 0; i < pts.size(); ++i) pl->addVertexAt(i, pts[i], i < bulges.size() ? bulges[i] : 0.0);
        pl->setClosed(closed);
        pl->setElevation(elevation);
        return append(pl);
    }
    Named polyline3d(const std::vector<AcGePoint3d>& pts, bool closed) {
        AcGePoint3dArray vertices;
        for (const auto& p : pts) vertices.append(p);
        return append(new AcDb3dPolyline(AcDb::k3dSimplePoly, vertices, closed));
    }
    Named mesh() {
        auto* m = new AcDbPolyFaceMesh;
        for (const AcGePoint3d& p : {AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 1), AcGePoint3d(1, 1, 2), AcGePoint3d(0, 1, 3)})
            m->appendVertex(new AcDbPolyFaceMeshVertex(p));
        // Face records number the vertices from 1. A negative number hides the edge that starts at
        // that vertex, and 0 in fourth place means a triangle, so this is 1-2-3 with the edge from
        // 3 back to 1 hidden.
        m->appendFaceRecord(new AcDbFaceRecord(1, 2, -3, 0));
        m->appendFaceRecord(new AcDbFaceRecord(-1, 3, 4, 0));
        return append(m);
    }
    Named circle() { return append(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1.0)); }

    // Returns void so that the size check can be an ASSERT and stop the loop from indexing past
    // the shorter list.
    static void expectPoints(const std::vector<AcGePoint3d>& got, const std::vector<AcGePoint3d>& expected) {
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_TRUE(got[i].isEqualTo(expected[i])) << i << ": " << got[i].x << "," << got[i].y << "," << got[i].z;
    }

    AcDbDatabase* db_ = nullptr;
};

const std::vector<AcGePoint2d> kSquare = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};

TEST_F(Poly3dReadTest, LightweightPolylineAtElevationReadsInPlan) {
    // The elevation is nonzero and one bulge is set, so the test can see that the height goes to
    // the header field while the vertices come out at z = 0.
    Named pl = lwPolyline(kSquare, true, 5.0, {0, 0.5, 0, 0});
    ReadPoly poly(10);
    // Reading takes two steps: this call selects the entity and fills the header (flags, counts,
    // elevation, normal), and ReadPolyline then fetches the vertices.
    ASSERT_EQ(poly.ReadPolyFromEntity(pl.name, 1), 1);
    EXPECT_EQ(poly.GetPolyFlags(), 1);
    EXPECT_EQ(poly.vertexCount, 4);
    EXPECT_EQ(poly.faceCount, 0);
    EXPECT_DOUBLE_EQ(poly.elevation, 5.0);
    EXPECT_EQ(poly.elevationZero, 0);
    ZUB_CPoint3D normal;
    EXPECT_EQ(poly.GetNormal(normal), 1);
    EXPECT_EQ(normal == ZUB_CPoint3D(0, 0, 1, 1e-12), 1);

    ASSERT_EQ(poly.ReadPolyline(), 1);
    expectPoints(poly.points(), {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}});
    EXPECT_DOUBLE_EQ(poly.GetBulge(1), 0.5);
    EXPECT_DOUBLE_EQ(poly.GetBulge(2), 0.0);
    EXPECT_TRUE(c3dtest::reports().empty());
}

TEST_F(Poly3dReadTest, AcceptedKindsTable) {
    struct Case {
        const char* desc;
        Named entity;
        // Each flag bit of the entity must be among the accepted bits. A closed 3D polyline has
        // kind 9 = 1 + 8, so accepting 8 alone refuses it and 9 takes it; an open lightweight
        // polyline has kind 0 and passes even when nothing is accepted.
        unsigned accepted;
        int kind;
        int result;
    };
    const Case cases[] = {
        {"open lightweight polyline, nothing accepted", lwPolyline(kSquare, false), 0, 0, 1},
        {"closed lightweight polyline, nothing accepted", lwPolyline(kSquare, true), 0, 1, 0},
        {"closed lightweight polyline, closed accepted", lwPolyline(kSquare, true), 1, 1, 1},
        {"closed 3D polyline, only 3D accepted", polyline3d({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, true), 8, 9, 0},
        {"closed 3D polyline, closed 3D accepted", polyline3d({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, true), 9, 9, 1},
        {"mesh, only 3D accepted", mesh(), 8, 72, 0},
        {"mesh, meshes accepted", mesh(), 72, 72, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        // The case is const and an ads_name is an array, so its two elements are copied into a
        // local one to pass on.
        ads_name name = {c.entity.name[0], c.entity.name[1]};
        ReadPoly poly(10);
        EXPECT_EQ(poly.ReadPolyFromEntity(name, c.accepted), c.result);
        // The kind is filled in even when the entity is refused; only the selected field tells
        // whether it can be read.
        EXPECT_EQ(poly.GetPolyFlags(), c.kind);
        EXPECT_EQ(poly.selected, c.result);
    }
    EXPECT_TRUE(c3dtest::boxes().empty());  // by name nothing is shown
}

TEST_F(Poly3dReadTest, ThreeDPolylineReadsFlattened) {
    Named pl = polyline3d({{0, 0, 0}, {1, 0, 3}, {1, 1, 5}}, false);
    ReadPoly poly(10);
    ASSERT_EQ(poly.ReadPolyFromEntity(pl.name, kAcceptAll), 1);
    EXPECT_EQ(poly.GetPolyFlags(), 8);
    // Unlike the lightweight polyline, a 3D polyline supplies no normal, since its vertices need
    // not lie in one plane.
    EXPECT_EQ(poly.IsNormalSet(), 0);
    ASSERT_EQ(poly.ReadPolyline(), 1);
    EXPECT_EQ(poly.vertexCount, 3);
    // The heights 3 and 5 are dropped, leaving the plan view of the outline.
    expectPoints(poly.points(), {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    EXPECT_EQ(poly.IsBulge(), 0);
}

TEST_F(Poly3dReadTest, TwoDPolylineReadsWorldPlanPoints) {
    AcGePoint3dArray vertices;
    for (const auto& p : kSquare) vertices.append(AcGePoint3d(p.x, p.y, 0));
    AcGeDoubleArray bulges;
    for (double b : {1.0, 0.0, 0.0, 0.0}) bulges.append(b);
    Named pl = append(new AcDb2dPolyline(AcDb::k2dSimplePoly, vertices, 2.0, true, 0.0, 0.0, &bulges));
    ReadPoly poly(10);
    ASSERT_EQ(poly.ReadPolyFromEntity(pl.name, 1), 1);
    // For this entity kind the count is known only after ReadPolyline has gone through the
    // vertices, whereas a lightweight polyline gives it at selection.
    EXPECT_EQ(poly.vertexCount, 0);  // counted by the read
    ASSERT_EQ(poly.ReadPolyline(), 1);
    EXPECT_EQ(poly.vertexCount, 4);
    EXPECT_DOUBLE_EQ(poly.elevation, 2.0);
    expectPoints(poly.points(), {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}});
    EXPECT_DOUBLE_EQ(poly.GetBulge(0), 1.0);
}

TEST_F(Poly3dReadTest, MeshReadsVerticesAndFaceRecords) {
    Named m = mesh();
    ReadPoly poly(10);
    ASSERT_EQ(poly.ReadPolyFromEntity(m.name, kAcceptAll), 1);
    EXPECT_EQ(poly.vertexCount, 4);
    EXPECT_EQ(poly.faceCount, 2);
    ASSERT_EQ(poly.ReadPolyline(), 1);
    // Mesh vertices keep their z, in contrast to polylines, which are read flattened.
    expectPoints(poly.points(), {{0, 0, 0}, {1, 0, 1}, {1, 1, 2}, {0, 1, 3}});
    EXPECT_EQ(poly.hasFaces, 1);
    // The count is the number of nonzero vertex entries: the fourth is 0, so it is 3. The signs
    // are kept as stored, so hidden edges stay recognisable.
    EXPECT_EQ(poly.record(0), (std::vector<int>{3, 1, 2, -3, 0}));
    EXPECT_EQ(poly.record(1), (std::vector<int>{3, -1, 3, 4, 0}));
    EXPECT_TRUE(c3dtest::reports().empty());
}

TEST_F(Poly3dReadTest, FaceReadsAsTriangleOrQuadrilateral) {
    struct Case {
        const char* desc;
        AcGePoint3d corners[4];
        // The flag for corner i sets the sign of entry i + 1 in the record: in the triangle,
        // visible[1] is false and the second entry becomes -2.
        bool visible[4];
        std::vector<int> record;
    };
    const Case cases[] = {
        {"corner 3 on corner 0: a triangle",
         {{0, 0, 1}, {2, 0, 1}, {2, 2, 1}, {0, 0, 1}},
         {true, false, true, true},
         {3, 1, -2, 3, 0}},
        {"four corners",
         {{0, 0, 0}, {2, 0, 0}, {2, 2, 1}, {0, 2, 1}},
         {false, true, true, false},
         {4, -1, 2, 3, -4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        auto* face = new AcDbFace(c.corners[0], c.corners[1], c.corners[2], c.corners[3], c.visible[0], c.visible[1],
                                  c.visible[2], c.visible[3]);
        Named named = append(face);
        ReadPoly poly(10);
        ASSERT_EQ(poly.ReadPolyFromEntity(named.name, kAcceptAll), 1);
        // A single 3D face is presented as a mesh: flags 72, one face record and its own three or
        // four vertices.
        EXPECT_EQ(poly.GetPolyFlags(), 72);
        EXPECT_EQ(poly.faceCount, 1);
        ASSERT_EQ(poly.ReadPolyline(), 1);
        // The record's count also gives the number of vertices. For the triangle the repeated
        // fourth corner is not stored, so only the first three corners are compared.
        const int n = c.record[0];
        EXPECT_EQ(poly.vertexCount, n);
        EXPECT_EQ(poly.record(0), c.record);
        expectPoints(poly.points(), std::vector<AcGePoint3d>(c.corners, c.corners + n));
    }
}

TEST_F(Poly3dReadTest, TooManyVerticesStopAtTheSizeWithAReport) {
    std::vector<AcGePoint2d> pts;
    // The y values alternate between 0 and 3, so a vertex stored at the wrong index would differ
    // in more than x.
    for (int i = 0; i < 250; ++i) pts.emplace_back(i, (i % 2) * 3.0);
    Named pl = lwPolyline(pts, false);
    ReadPoly poly(200);
    ASSERT_EQ(poly.ReadPolyFromEntity(pl.name, 0), 1);
    // The read fails, yet the 200 vertices that fit are kept. A caller must look at the result,
    // since the count alone looks like a complete polyline. The last one kept is index 199, which
    // is odd and therefore at y = 3.
    EXPECT_EQ(poly.ReadPolyline(), 0);
    EXPECT_EQ(c3dtest::reports().size(), 1u);
    ASSERT_EQ(poly.GetCount(), 200);
    const auto got = poly.points();
    EXPECT_TRUE(got[199].isEqualTo(AcGePoint3d(199, 3, 0)));
    EXPECT_TRUE(got[0].isEqualTo(AcGePoint3d(0, 0, 0)));
}

TEST_F(Poly3dReadTest, CircleByNameIsNotSelected) {
    Named c = circle();
    ReadPoly poly(10);
    EXPECT_EQ(poly.ReadPolyFromEntity(c.name, kAcceptAll), 0);
    EXPECT_EQ(poly.ReadPolyline(), 0);
    // Both calls fail, but the user sees one box for the pair.
    ASSERT_EQ(c3dtest::boxes().size(), 1u);
    EXPECT_EQ(c3dtest::boxes()[0], L"No polyline selected.");
}

TEST_F(Poly3dReadTest, UnsizedPolylineHasNoRoom) {
    Named pl = lwPolyline(kSquare, false);
    ReadPoly poly;
    // Selecting works on an object without a size; room for vertices matters first in
    // ReadPolyline, so the failure and its box come there.
    ASSERT_EQ(poly.ReadPolyFromEntity(pl.name, 0), 1);
    EXPECT_EQ(poly.ReadPolyline(), 0);
    ASSERT_EQ(c3dtest::boxes().size(), 1u);
    EXPECT_EQ(c3dtest::boxes()[0], L"No room for vertices.");
}

TEST_F(Poly3dReadTest, RefusedKindAfterAcceptedOne) {
    Named open = lwPolyline(kSquare, false);
    Named closed = lwPolyline({{10, 10}, {12, 10}, {12, 12}}, true);
    ReadPoly poly(10);
    ASSERT_EQ(poly.ReadPolyFromEntity(open.name, 0), 1);
    ads_name name = {closed.name[0], closed.name[1]};
    // The refused polyline is not read in place of the accepted one.
    EXPECT_EQ(poly.ReadPolyFromEntity(name, 0), 0);
    // A refusal clears the selection left by the earlier success. Otherwise ReadPolyline would go
    // on with an entity the caller was just told is not available.
    EXPECT_EQ(poly.selected, 0);
    EXPECT_EQ(poly.ReadPolyline(), 0);
}

TEST_F(Poly3dReadTest, PickAsksAgainUntilAPolylineIsPicked) {
    Named c = circle();
    Named closed = lwPolyline(kSquare, true);
    // The queue supplies one answer per prompt, in order: a handle that belongs to no entity, the
    // circle, then the closed polyline.
    win::ui::inputQueue().loadScript(L"#FFFFF\n" + c.handle + L"\n" + closed.handle + L"\n");
    ReadPoly poly(10);
    // Nothing, then a circle (shown, asked again), then a closed polyline not accepted (shown).
    EXPECT_EQ(poly.SelectPolyline(0), 0);
    // The handle that finds nothing adds no box. A wrong entity type leads to another prompt, but
    // a polyline of a kind not accepted ends the selection with 0.
    EXPECT_EQ(c3dtest::boxes(), (std::vector<std::wstring>{L"Not a polyline.", L"Kind not accepted."}));
    const std::wstring printed = aced::output::captured();
    std::size_t failures = 0;
    for (std::size_t at = printed.find(L"Cannot read the entity."); at != std::wstring::npos;
         at = printed.find(L"Cannot read the entity.", at + 1))
        ++failures;
    EXPECT_EQ(failures, 2u);

    // The same object and the same polyline succeed once closed outlines are accepted, so the
    // refusal leaves nothing behind that blocks a new pick.
    win::ui::inputQueue().loadScript(closed.handle + L"\n");
    EXPECT_EQ(poly.SelectPolyline(1), 1);
    ASSERT_EQ(poly.ReadPolyline(), 1);
    EXPECT_EQ(poly.GetCount(), 4);

    // Cancelling the prompt returns 0 even though the object still holds vertices from the
    // previous read.
    win::ui::inputQueue().loadScript(L"<Esc>\n");
    EXPECT_EQ(poly.SelectPolyline(1), 0);
}

}  // namespace
