// The 2D polyline record against a drawing: reading both kinds of polyline, writing back,
// creating, converting and measuring.
#include <gtest/gtest.h>

#include <vector>

#include "AcApDocManager.h"
#include "AcDb2dPolyline.h"
#include "AcDbBlockTable.h"
#include "AcDbCircle.h"
#include "AcDbDatabase.h"
#include "AcDbLine.h"
#include "AcDbPolyline.h"
#include "ZUB_CPoly2D.h"
#include "ZubReportRecorder.h"
#include "aced/documents.h"

namespace {

// Checks the polyline record against real entities in a new drawing. The helpers append an entity
// to model space and hand back its id, a record reads it through that id, and after a change or an
// update a second record reads the entity again, so that the drawing is compared and not the
// record's own memory. Entities have to be closed between these steps, because one that is still
// open cannot be opened for write. The report counter is shared between tests and is set to zero
// before each.
class Poly2dTest : public ::testing::Test {
protected:
    void SetUp() override {
        zubtest::recordedReportCount() = 0;
        aced::documents::closeAll(false);
        ASSERT_EQ(aced::documents::newDrawing(doc_), Acad::eOk);
    }
    void TearDown() override { aced::documents::closeAll(false); }

    // Model space is opened for write only for the append. Afterwards the database owns the
    // entity, and both objects are closed so that the code under test can open them; callers keep
    // the id and not the pointer.
    AcDbObjectId append(AcDbEntity* ent) {
        AcDbBlockTableRecord* btr = nullptr;
        EXPECT_EQ(acdbOpenObject(btr, doc_->database()->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        AcDbObjectId id;
        EXPECT_EQ(btr->appendAcDbEntity(id, ent), Acad::eOk);
        btr->close();
        ent->close();
        return id;
    }
    AcDbObjectId lwPolyline(const std::vector<AcGePoint2d>& pts, bool closed, const std::vector<double>& bulges = {}) {
        auto* pl = new AcDbPolyline;
        // A bulge list shorter than the points is filled up with 0, so {0.5} on a square bends its
        // first segment and leaves the other three straight.
        for (unsigned i = 0; i < pts.size(); ++i) pl->addVertexAt(i, pts[i], i < bulges.size() ? bulges[i] : 0.0);
        pl->setClosed(closed);
        return append(pl);
    }
    AcDbObjectId polyline2d(const std::vector<AcGePoint2d>& pts, bool closed, double elevation = 0.0,
                            AcGeVector3d normal = AcGeVector3d::kZAxis, const std::vector<double>& bulges = {}) {
        AcGePoint3dArray vertices;
        // The vertices are flat with z = 0. The height is passed as the elevation and the plane is
        // set through the normal, so the world points follow from both.
        for (const auto& p : pts) vertices.append(AcGePoint3d(p.x, p.y, 0));
        AcGeDoubleArray b;
        // The constructor takes the bulges as an array beside the vertices, so it is filled to the
        // same length.
        for (unsigned i = 0; i < pts.size(); ++i) b.append(i < bulges.size() ? bulges[i] : 0.0);
        auto* pl = new AcDb2dPolyline(AcDb::k2dSimplePoly, vertices, elevation, closed, 0.0, 0.0, &b);
        pl->setNormal(normal);
        return append(pl);
    }
    static std::vector<AcGePoint3d> points(const ZUB_CPoly2D& poly) {
        std::vector<AcGePoint3d> out;
        for (int i = 0; i < poly.GetCount(); ++i) {
            AcGePoint3d p;
            EXPECT_EQ(poly.GetPointAt(i, p), 1);
            out.push_back(p);
        }
        return out;
    }
    static int vertexCount(AcDbObjectId id) {
        AcDbEntity* ent = nullptr;
        EXPECT_EQ(acdbOpenAcDbEntity(ent, id, AcDb::kForRead), Acad::eOk);
        int n = 0;
        // cast gives null for another class, so at most one branch counts. The lightweight
        // polyline knows its number of vertices, while the 2D polyline has to be walked; any other
        // entity gives 0.
        if (auto* lw = AcDbPolyline::cast(ent)) n = static_cast<int>(lw->numVerts());
        if (auto* pl = AcDb2dPolyline::cast(ent)) {
            AcDbObjectIterator* it = pl->vertexIterator();
            for (it->start(); !it->done(); it->step()) ++n;
            delete it;
        }
        ent->close();
        return n;
    }

    AcApDocument* doc_ = nullptr;
};

// Counter-clockwise with side 2, so area 4 and closed length 8.
const std::vector<AcGePoint2d> kSquare = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};

}  // namespace

TEST_F(Poly2dTest, FreshRecordDefaultsAndIndexErrors) {
    ZUB_CPoly2D poly;
    CString text;
    poly.GetLayer(text);
    EXPECT_EQ(text, CString(L"0"));
    poly.GetLinetype(text);
    EXPECT_EQ(text, CString(L"CONTINUOUS"));
    EXPECT_EQ(poly.GetColor(), 256);
    EXPECT_EQ(poly.GetCount(), 0);
    EXPECT_EQ(poly.IsClosed(), 0);
    // A null layer is refused with 0 and the old name stays.
    EXPECT_EQ(poly.SetLayer(nullptr), 0);
    poly.GetLayer(text);
    EXPECT_EQ(text, CString(L"0"));

    auto* v = new ZUB_CPoly2dVertex;
    v->SetPoint(AcGePoint3d(1, 2, 3));
    poly.AddVertex(*v);
    // A marker value: with one vertex only index 0 is valid, and -1 and 1 must leave the output as
    // it was.
    AcGePoint3d p(9, 9, 9);
    EXPECT_EQ(poly.GetPointAt(-1, p), 0);
    EXPECT_EQ(poly.GetPointAt(1, p), 0);
    EXPECT_EQ(p, AcGePoint3d(9, 9, 9));
    EXPECT_EQ(poly.GetPointAt(0, p), 1);
    EXPECT_EQ(p, AcGePoint3d(1, 2, 3));
}

TEST_F(Poly2dTest, TwoDPolylineWithElevationAndNormalReadsTheSameWorldPoints) {
    const std::vector<double> bulges = {0.0, 0.5, 0.0, -0.25};
    ZUB_CPoly2D lw;
    AcDbObjectId lwId = lwPolyline(kSquare, true, bulges);
    // The same outline as a 2D polyline in a tilted plane at elevation 3, read back in the
    // world, written as a lightweight one in that plane.
    const AcGeVector3d normal = AcGeVector3d(0, 1, 1).normal();
    AcDbObjectId plId = polyline2d(kSquare, true, 3.0, normal, bulges);
    AcDbEntity* ent = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(ent, lwId, AcDb::kForWrite), Acad::eOk);
    // The lightweight polyline gets the same plane and elevation as the 2D one, so both records
    // should give equal world points.
    AcDbPolyline::cast(ent)->setNormal(normal);
    AcDbPolyline::cast(ent)->setElevation(3.0);
    ent->close();

    ZUB_CPoly2D pl;
    ASSERT_EQ(lw.ReadPoly2d(lwId), 1);
    ASSERT_EQ(pl.ReadPoly2d(plId), 1);
    EXPECT_EQ(lw.GetCount(), 4);
    EXPECT_EQ(pl.GetCount(), 4);
    EXPECT_EQ(lw.IsClosed(), 1);
    EXPECT_EQ(pl.IsClosed(), 1);
    const auto a = points(lw), b = points(pl);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a[i].distanceTo(b[i]), 0.0, 1e-9) << i;
        double bl = 0, bp = 0;
        lw.GetBulgeAt(static_cast<int>(i), bl);
        pl.GetBulgeAt(static_cast<int>(i), bp);
        // Compared exactly, since a bulge does not depend on the plane and passes through
        // unchanged.
        EXPECT_EQ(bl, bulges[i]);
        EXPECT_EQ(bp, bulges[i]);
    }
    // The plane's axes are (-1, 0, 0) and about (0, -0.707, 0.707), so the corner (2, 2) at
    // elevation 3 lies near (-2, 0.707, 3.54) in the world.
    EXPECT_NE(a[2].z, 0.0);  // really out of the XY plane
    EXPECT_FALSE(lw.GetHandle().IsEmpty());
    ZUB_CPoly2D copy(lw);
    // A copy takes over the points but not the handle, so it is not tied to the entity that was
    // read.
    EXPECT_TRUE(copy.GetHandle().IsEmpty());
    EXPECT_EQ(points(copy), a);
}

TEST_F(Poly2dTest, WritingBackFitsTheVertexCount) {
    // A record read from 3 vertices; the polyline then grows to 6 in the drawing. Writing back
    // leaves exactly the record's 3.
    AcDbObjectId lwId = lwPolyline({{0, 0}, {1, 0}, {2, 0}}, false);
    ZUB_CPoly2D rec;
    ASSERT_EQ(rec.ReadPoly2d(lwId), 1);
    AcDbEntity* ent = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(ent, lwId, AcDb::kForWrite), Acad::eOk);
    // Adds (3, 1), (4, 1) and (5, 1) behind the record's back, which still holds three points.
    for (unsigned i = 3; i < 6; ++i) AcDbPolyline::cast(ent)->addVertexAt(i, AcGePoint2d(i, 1));
    ent->close();
    ASSERT_EQ(vertexCount(lwId), 6);
    AcGePoint3d moved(0, 5, 0);
    // One point is changed so that the check covers the written coordinates as well as the vertex
    // count.
    rec.SetPointAt(0, moved);
    ASSERT_EQ(rec.UpdatePoly2d(), 1);
    EXPECT_EQ(vertexCount(lwId), 3);
    ZUB_CPoly2D again;
    ASSERT_EQ(again.ReadPoly2d(lwId), 1);
    EXPECT_EQ(points(again), points(rec));

    // A 2D polyline of 3 vertices gains the record's 2 more (widths 0) ...
    AcDbObjectId plId = polyline2d({{0, 0}, {1, 0}, {2, 0}}, false);
    ZUB_CPoly2D rec2d;
    ASSERT_EQ(rec2d.ReadPoly2d(plId), 1);
    for (int i = 0; i < 2; ++i) {
        auto* v = new ZUB_CPoly2dVertex;
        v->SetPoint(AcGePoint3d(3 + i, 1, 0));
        rec2d.AddVertex(*v);
    }
    // The three vertices in the drawing are overwritten and two are appended, which makes five.
    ASSERT_EQ(rec2d.UpdatePoly2d(), 1);
    EXPECT_EQ(vertexCount(plId), 5);
    ZUB_CPoly2D read2d;
    ASSERT_EQ(read2d.ReadPoly2d(plId), 1);
    EXPECT_EQ(points(read2d), points(rec2d));

    // ... while one of 2 vertices written back keeps the polyline's third.
    AcDbObjectId shortId = polyline2d({{0, 0}, {1, 0}}, false);
    ZUB_CPoly2D two;
    ASSERT_EQ(two.ReadPoly2d(shortId), 1);
    ASSERT_EQ(acdbOpenAcDbEntity(ent, shortId, AcDb::kForWrite), Acad::eOk);
    // A vertex of a 2D polyline is a database object of its own, so it is closed separately from
    // the polyline. Both must be closed before the update.
    auto* extra = new AcDb2dVertex(AcGePoint3d(2, 2, 0));
    ASSERT_EQ(AcDb2dPolyline::cast(ent)->appendVertex(extra), Acad::eOk);
    extra->close();
    ent->close();
    ASSERT_EQ(two.UpdatePoly2d(), 1);
    // Unlike the lightweight polyline, which was cut from 6 to 3, the 2D polyline keeps what goes
    // beyond the record.
    EXPECT_EQ(vertexCount(shortId), 3);
    EXPECT_EQ(zubtest::recordedReportCount(), 0);
}

TEST_F(Poly2dTest, AreaAndLengthOfBothKindsLeaveThe2dPolylineUnchanged) {
    AcDbObjectId lwId = lwPolyline(kSquare, true);
    AcDbObjectId plId = polyline2d(kSquare, true);
    for (AcDbObjectId id : {lwId, plId}) {
        // Starting at -1 shows that the function really sets both results.
        double area = -1, length = -1;
        ASSERT_EQ(ZUB_GetPolyAreaAndLength(&id, area, length), 1);
        EXPECT_NEAR(area, 4.0, 1e-12);
        EXPECT_NEAR(length, 8.0, 1e-12);
    }
    // Still a 2D polyline with its own id and its four vertices.
    AcDbEntity* ent = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(ent, plId, AcDb::kForRead), Acad::eOk);
    EXPECT_NE(AcDb2dPolyline::cast(ent), nullptr);
    ent->close();
    EXPECT_EQ(vertexCount(plId), 4);

    const AcDbObjectId lineId = append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    double area = -1, length = -1;
    // For an entity that is no polyline the answer is 0 and both outputs are set to 0.0, so the -1
    // does not remain.
    EXPECT_EQ(ZUB_GetPolyAreaAndLength(&lineId, area, length), 0);
    EXPECT_EQ(area, 0.0);
    EXPECT_EQ(length, 0.0);
}

TEST_F(Poly2dTest, ConvertingLightweightPolylines) {
    const AcDbObjectId circleId = append(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1));
    ads_name name;
    ASSERT_EQ(acdbGetAdsName(name, circleId), Acad::eOk);
    const ads_name before = {name[0], name[1]};
    // Something that is not a lightweight polyline needs no conversion: the call succeeds and
    // leaves the name alone.
    EXPECT_EQ(ConvertLwpolylineToPolyline(name), 1);
    EXPECT_EQ(name[0], before[0]);
    EXPECT_EQ(name[1], before[1]);

    AcDbObjectId lwId = lwPolyline(kSquare, true, {0.5});
    ASSERT_EQ(acdbGetAdsName(name, lwId), Acad::eOk);
    // The name is used in both directions: it goes in naming the lightweight polyline and comes
    // back naming the 2D one, so the id is fetched from it again.
    ASSERT_EQ(ConvertLwpolylineToPolyline(name), 1);
    AcDbObjectId newId;
    ASSERT_EQ(acdbGetObjectId(newId, name), Acad::eOk);
    AcDbEntity* ent = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(ent, newId, AcDb::kForRead), Acad::eOk);
    EXPECT_NE(AcDb2dPolyline::cast(ent), nullptr);
    ent->close();
    ZUB_CPoly2D poly;
    ASSERT_EQ(poly.ReadPoly2d(name), 1);
    EXPECT_EQ(poly.GetCount(), 4);
    double bulge = 0;
    poly.GetBulgeAt(0, bulge);
    EXPECT_EQ(bulge, 0.5);

    // A polyline that cannot be opened for write is not converted, and that is a failure.
    AcDbObjectId heldId = lwPolyline(kSquare, true);
    AcDbEntity* held = nullptr;
    // An object open for read cannot be opened for write, and keeping it open here provokes the
    // failure.
    ASSERT_EQ(acdbOpenAcDbEntity(held, heldId, AcDb::kForRead), Acad::eOk);
    ASSERT_EQ(acdbGetAdsName(name, heldId), Acad::eOk);
    zubtest::recordedReportCount() = 0;
    // The result is stored so that the entity is closed before the checks, which open it again.
    const int result = ConvertLwpolylineToPolyline(name);
    held->close();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(zubtest::recordedReportCount(), 1);
    AcDbObjectId still;
    ASSERT_EQ(acdbGetObjectId(still, name), Acad::eOk);
    // After a failure the name still leads to the original polyline.
    EXPECT_EQ(still, heldId);
    ASSERT_EQ(acdbOpenAcDbEntity(ent, heldId, AcDb::kForRead), Acad::eOk);
    EXPECT_NE(AcDbPolyline::cast(ent), nullptr);
    ent->close();
}

TEST_F(Poly2dTest, CreatedPolylineIsTheLastEntity) {
    ZUB_CPoly2D poly;
    for (const auto& p : kSquare) {
        auto* v = new ZUB_CPoly2dVertex;
        v->SetPoint(AcGePoint3d(p.x, p.y, 0));
        poly.AddVertex(*v);
    }
    poly.SetClosed(1);
    poly.SetWidth(0.25);
    AcDbObjectId id;
    ASSERT_EQ(poly.CreatePoly2d(id), 1);
    // No block builder is alive here, so the id of the new entity is delivered. While one exists,
    // the same call succeeds with a null id.
    ASSERT_FALSE(id.isNull());
    ZUB_CPoly2D read;
    ASSERT_EQ(read.ReadPoly2d(id), 1);
    EXPECT_EQ(read.IsClosed(), 1);
    EXPECT_EQ(read.GetWidth(), 0.25);
    EXPECT_EQ(points(read), points(poly));
    // kSquare runs counter-clockwise, and the order of the points survives writing and reading.
    EXPECT_EQ(read.IsCounterClockwise(), 1);
    // The first erase answers 5100; the second finds the entity already gone and answers 0.
    EXPECT_EQ(read.EraseEntity(), 5100);
    EXPECT_EQ(read.EraseEntity(), 0);
}

TEST_F(Poly2dTest, OtherEntitiesChangeOnlyNameAndHandle) {
    ZUB_CPoly2D poly;
    AcDbObjectId squareId = lwPolyline(kSquare, true);
    ASSERT_EQ(poly.ReadPoly2d(squareId), 1);
    AcDbObjectId lineId = append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    // The read fails for a line but has already moved the record's name and handle to it, while
    // the vertices and the closed flag of the square remain. A caller must therefore not take the
    // name as matching the geometry after a 0.
    EXPECT_EQ(poly.ReadPoly2d(lineId), 0);
    EXPECT_EQ(poly.GetCount(), 4);
    EXPECT_EQ(poly.IsClosed(), 1);
    ads_name name;
    poly.GetEntityName(name);
    AcDbObjectId named;
    ASSERT_EQ(acdbGetObjectId(named, name), Acad::eOk);
    EXPECT_EQ(named, lineId);
    EXPECT_EQ(poly.UpdatePoly2d(), 1);  // nothing to write into a line
    EXPECT_EQ(zubtest::recordedReportCount(), 0);
}

TEST_F(Poly2dTest, OffsetMovesOutwardForAPositiveDistanceAndInwardForANegativeOne) {
    // The side point lies 0.001 from a convex corner, where the outer offset runs nearest to it:
    // the host must take the side of the curve the point is on.
    struct Case {
        const char* desc;
        std::vector<AcGePoint2d> outline;
        double distance;
        double area;
    };
    // The same square in both directions. The sign of the distance has to mean inside or outside
    // whichever way the outline runs.
    const std::vector<AcGePoint2d> ccw = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const std::vector<AcGePoint2d> cw = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    // A distance of 1 changes the side of 10 by 2: inward 8 x 8 = 64, outward 12 x 12 = 144. The
    // outward area also requires sharp corners, since rounded ones would give about 143.14.
    const Case cases[] = {
        {"counter-clockwise, inward", ccw, -1.0, 64.0},
        {"counter-clockwise, outward", ccw, 1.0, 144.0},
        {"clockwise, inward", cw, -1.0, 64.0},
        {"clockwise, outward", cw, 1.0, 144.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        ZUB_CPoly2D poly;
        AcDbObjectId id = lwPolyline(c.outline, true);
        ASSERT_EQ(poly.ReadPoly2d(id), 1);
        ads_name result;
        ASSERT_EQ(poly.Offset(c.distance, result), 1);
        AcDbObjectId made;
        ASSERT_EQ(acdbGetObjectId(made, result), Acad::eOk);
        // The offset is a new entity, named by result; the outline that was read keeps its own id.
        ASSERT_NE(made, id);
        double area = 0.0, length = 0.0;
        ASSERT_EQ(ZUB_GetPolyAreaAndLength(&made, area, length), 1);
        EXPECT_NEAR(area, c.area, 1e-9);
    }
    EXPECT_EQ(zubtest::recordedReportCount(), 0);
}
