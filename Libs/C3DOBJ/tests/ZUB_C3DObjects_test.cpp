// Reading 3D objects from the drawing, writing them back and erasing their source.
#include "ZUB_C3DObjects.h"

#include <gtest/gtest.h>

#include "AcDb2dPolyline.h"
#include "AcDbCircle.h"
#include "AcDbLine.h"
#include "AcDbPolyline.h"
#include "AcDbText.h"
#include "ZUB_CFaces.h"
#include "acedss.h"

#include "C3DObjFixture.h"

namespace {

using c3dobjtest::Access;
using Face = Access::Face;

class C3DObjectsRead : public c3dobjtest::DrawingTest {};

// Naming one face reads every 3D face of its layer. Vertices are numbered from 1 as they first
// appear: f0 brings 1 to 4, f1 adds 5 and 6, f2 adds 7 and 8, f3 adds 9. The 16 corners thus share
// 9 vertices, and a face refers to a corner it shares by the earlier number.
TEST_F(C3DObjectsRead, ThreeDFacesOfALayerShareTheirCorners) {
    gridFaces(L"ROOF");
    face3d(c3dobjtest::gridFace(0, 5.0), L"OTHER");  // another layer: not read
    ZUB_C3DObjects body;
    ASSERT_EQ(readBody(body, facesOn(L"ROOF").front()), 1);
    EXPECT_EQ(body.GetSourceKind(), 9);
    EXPECT_EQ(body.AreFacesLoaded(), 1);
    EXPECT_EQ(Access::vertexCount(body), 9);
    EXPECT_EQ(Access::faces(body), (std::vector<Face>{
                                       {4, 1, 2, 3, 4}, {4, 2, 5, 6, 3}, {4, 4, 3, 7, 8}, {4, 3, 6, 9, 7}}));
    c3dobjtest::expectPoints(c3dobjtest::pointsOf(body),
                             {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}, {1, 2, 0}, {0, 2, 0},
                              {2, 2, 0}});
}

// A negative vertex number hides the edge that starts at that corner. Bits 1, 4 and 8 therefore
// negate corners 1, 3 and 4. When corners 3 and 4 coincide, the count is 3 and the fourth number
// 0; bit 8 then belongs to an edge without length and is dropped.
TEST_F(C3DObjectsRead, EdgeBitsAndTriangles) {
    struct Case {
        const char* desc;
        std::vector<AcGePoint3d> corners;
        int hidden;
        Face expected;
    };
    const Case cases[] = {
        {"all edges visible", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 0, {4, 1, 2, 3, 4}},
        {"each bit hides its corner's edge", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 1 | 4 | 8, {4, -1, 2, -3, -4}},
        {"corners 3 and 4 equal: a triangle", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 0}}, 2, {3, 1, -2, 3, 0}},
        {"a triangle ignores bit 8", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 0}}, 8, {3, 1, 2, 3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        const AcDbObjectId id = face3d(c.corners, L"ONE", c.hidden);
        ZUB_C3DObjects body;
        ASSERT_EQ(readBody(body, id), 1);
        EXPECT_EQ(Access::faces(body), std::vector<Face>{c.expected});
        // The face is erased before the next case, since a body reads the whole layer and would
        // otherwise pick up the earlier faces too.
        ads_name name;
        nameOf(id, name);
        ASSERT_EQ(acdbEntDel(name), RTNORM);
    }
}

// The triangles stand apart and share no vertex, so 499 of them need 1497 vertices, which is more
// than a default body holds. The pool of 1500 would also cover 500 triangles, so the refusal after
// one more face comes from the face limit and not from the pool.
TEST_F(C3DObjectsRead, AtMost499FacesOnALayer) {
    for (int k = 0; k < 499; ++k) face3d({{2.0 * k, 0, 0}, {2.0 * k + 1, 0, 0}, {2.0 * k + 1, 1, 0}}, L"MANY");
    {
        ZUB_C3DObjects body(1500);
        ASSERT_EQ(readBody(body, facesOn(L"MANY").front()), 1);
        EXPECT_EQ(Access::faces(body).size(), 499u);
    }
    face3d({{-2, 0, 0}, {-1, 0, 0}, {-1, 1, 0}}, L"MANY");
    c3dtest::reports().clear();
    ZUB_C3DObjects body(1500);
    ads_name name;
    nameOf(facesOn(L"MANY").front(), name);
    // ReadObject still succeeds, because the limit applies when EntityToGeometry collects the
    // faces of the layer.
    ASSERT_EQ(body.ReadObject(name), 1);
    EXPECT_EQ(body.EntityToGeometry(8), 0);
    EXPECT_EQ(body.AreFacesLoaded(), 0);
    EXPECT_FALSE(c3dtest::reports().empty());
}

// f0 fills four of the five places, and f1 brings two new vertices, of which one no longer fits.
// The body then counts as having no faces loaded, rather than offering the part that was read.
TEST_F(C3DObjectsRead, AFullVertexPoolLoadsNoFaces) {
    gridFaces(L"ROOF");
    ZUB_C3DObjects body(5);
    ads_name name;
    nameOf(facesOn(L"ROOF").front(), name);
    ASSERT_EQ(body.ReadObject(name), 1);
    EXPECT_EQ(body.EntityToGeometry(8), 0);
    EXPECT_EQ(body.AreFacesLoaded(), 0);
    EXPECT_FALSE(c3dtest::reports().empty());
}

// ReadObject identifies the entity and picks up its header values; EntityToGeometry builds the
// vertices and faces. The blocks check what is known after the first step alone, and that an
// unsuitable entity is refused there.
TEST_F(C3DObjectsRead, KindsAndCountedGroups) {
    auto* pl = new AcDb2dPolyline(AcDb::k2dSimplePoly, AcGePoint3dArray(), 2.5, Adesk::kTrue);
    const AcDbObjectId polyline = append(pl, L"P");
    AcDbObjectId vertex;
    // The polyline is already in the drawing, so it is opened for each vertex and closed again;
    // left open for writing, it could not be opened for the reads below.
    for (const AcGePoint3d& p : {AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(1, 1, 0)}) {
        AcDb2dPolyline* open = nullptr;
        ASSERT_EQ(acdbOpenObject(open, polyline, AcDb::kForWrite), Acad::eOk);
        open->appendVertex(vertex, new AcDb2dVertex(p));
        open->close();
    }
    const AcDbObjectId mesh = gridMesh(L"MESH");
    const AcDbObjectId text = append(new AcDbText(AcGePoint3d(0, 0, 0), L"x"), L"T");

    ads_name name;
    {
        SCOPED_TRACE("a polyline: layer, elevation, flags and normal");
        ZUB_C3DObjects body;
        nameOf(polyline, name);
        ASSERT_EQ(body.ReadObject(name), 1);
        EXPECT_EQ(body.GetSourceKind(), 3);
        EXPECT_EQ(body.GetLayerName(), L"P");
        EXPECT_DOUBLE_EQ(Access::elevation(body), 2.5);
        // Flag 1 comes from the polyline being created closed.
        EXPECT_EQ(Access::polyFlags(body), 1);
        EXPECT_EQ(Access::normalSet(body), 1);
        // A second read is refused even for the same entity, so another entity needs another body.
        EXPECT_EQ(body.ReadObject(name), 0) << "a body reads once";
    }
    {
        SCOPED_TRACE("a polyface mesh also counts vertices and faces");
        ZUB_C3DObjects body;
        nameOf(mesh, name);
        ASSERT_EQ(body.ReadObject(name), 1);
        // The vertex count is known before any geometry is built; the faces come with
        // EntityToGeometry.
        EXPECT_EQ(Access::vertexCount(body), 9);
        EXPECT_EQ(Access::polyFlags(body) & 64, 64);
        ASSERT_EQ(body.EntityToGeometry(8), 1);
        EXPECT_EQ(body.AreFacesLoaded(), 1);
        EXPECT_EQ(Access::faces(body).size(), 4u);
    }
    {
        SCOPED_TRACE("a body built from a polyline reads only the layer");
        ZUB_CPoly3D empty(10);
        // A body that starts from a polyline keeps its own values: elevation and flags stay 0,
        // although the entity has 2.5 and 1.
        ZUB_C3DObjects body(empty);
        nameOf(polyline, name);
        ASSERT_EQ(body.ReadObject(name), 1);
        EXPECT_EQ(body.GetLayerName(), L"P");
        EXPECT_DOUBLE_EQ(Access::elevation(body), 0.0);
        EXPECT_EQ(Access::polyFlags(body), 0);
    }
    {
        SCOPED_TRACE("a text is no 3D object");
        ZUB_C3DObjects body;
        nameOf(text, name);
        EXPECT_EQ(body.ReadObject(name), 0);
        EXPECT_EQ(body.GetSourceKind(), -1);
    }
}

// A line gives its two end points at their own height. The circle comes out with 8 vertices, the
// number readBody hands to EntityToGeometry.
TEST_F(C3DObjectsRead, LinesCirclesAndPolylinesBecomeAnticlockwiseVertices) {
    const AcDbObjectId line = append(new AcDbLine(AcGePoint3d(0, 0, 1), AcGePoint3d(3, 4, 1)), L"L");
    const AcDbObjectId circle = append(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1.0), L"C");
    auto* square = new AcDbPolyline;
    const AcGePoint2d cw[] = {{0, 0}, {0, 1}, {0.5, 1}, {1, 1}, {1, 0}};  // clockwise, one vertex on an edge
    for (unsigned i = 0; i < 5; ++i) square->addVertexAt(i, cw[i]);
    square->setClosed(Adesk::kTrue);
    const AcDbObjectId lw = append(square, L"Q");
    {
        ZUB_C3DObjects body;
        ASSERT_EQ(readBody(body, line), 1);
        EXPECT_EQ(body.GetSourceKind(), 2);
        c3dobjtest::expectPoints(c3dobjtest::pointsOf(body), {{0, 0, 1}, {3, 4, 1}});
    }
    {
        ZUB_C3DObjects body;
        ASSERT_EQ(readBody(body, circle), 1);
        EXPECT_EQ(body.GetSourceKind(), 5);
        EXPECT_EQ(body.GetCount(), 8);
        // The orientation is asked for between TransformStart and TransformRemove, so the body
        // does not stay transformed afterwards.
        ASSERT_EQ(body.TransformStart(0, 1), 1);
        EXPECT_EQ(body.IsAntiClockWise(), 1);
        body.TransformRemove();
    }
    {
        // A lightweight polyline's list has no type this reader knows of.
        ZUB_C3DObjects body;
        ads_name name;
        nameOf(lw, name);
        EXPECT_EQ(body.ReadObject(name), 0);
    }
}

class C3DObjectsWrite : public c3dobjtest::DrawingTest {};

// After writing, the body stands for the new mesh: its kind changes from 9 to 3 and its entity
// name is that of the mesh. A later call that works on the source entity would therefore reach the
// mesh and not the faces that were read.
TEST_F(C3DObjectsWrite, OneMeshHidesCoplanarEdgesAndBecomesTheEntity) {
    gridFaces(L"ROOF");
    ZUB_C3DObjects body;
    ASSERT_EQ(readBody(body, facesOn(L"ROOF").front()), 1);
    ASSERT_EQ(body.WriteObject(1), 1);
    EXPECT_EQ(body.GetSourceKind(), 3);
    const auto meshes = meshesOn(L"ROOF");
    ASSERT_EQ(meshes.size(), 1u);
    ads_name written, mesh;
    Access::entityName(body, written);
    nameOf(meshes.front(), mesh);
    EXPECT_EQ(written[0], mesh[0]);
    // Of the 16 edges, the 4 inner ones are shared twice and hidden in both faces.
    int hidden = 0;
    for (const Face& f : Access::faces(body))
        for (int c = 1; c <= 4; ++c) hidden += f[c] < 0;
    // The four inner edges are each stored in two faces, so 4 x 2 = 8 corners are negative. The 8
    // outer edges belong to one face each and stay visible.
    EXPECT_EQ(hidden, 8);
}

// Written as separate faces, the result is several entities, so the body keeps them in a selection
// set it owns. That set replaces the faces read as the source: erasing removes the two written
// ones, leaves the two originals and gives up the set.
TEST_F(C3DObjectsWrite, SeparateFacesIncludeTriangles) {
    face3d({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, L"TRI", 2);
    face3d({{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}}, L"TRI");
    ZUB_C3DObjects body;
    ASSERT_EQ(readBody(body, facesOn(L"TRI").front()), 1);
    ASSERT_EQ(body.WriteObject(0), 1);
    EXPECT_EQ(body.GetSourceKind(), 9);
    EXPECT_EQ(Access::selectionOwned(body), 1);
    EXPECT_EQ(facesOn(L"TRI").size(), 4u);  // two read, two written
    ASSERT_EQ(body.DeleteSourceEntity(), 1);
    EXPECT_EQ(facesOn(L"TRI").size(), 2u) << "erasing takes the faces just written";
    EXPECT_EQ(Access::selectionOwned(body), 0);
}

// The mesh laid in the first block stays in the drawing and serves the last one, so the order of
// the blocks matters.
TEST_F(C3DObjectsWrite, DeletingSourcesAndRefusals) {
    {
        SCOPED_TRACE("nothing read: nothing erased");
        gridMesh(L"MESH");
        ZUB_C3DObjects body;
        // Having nothing to erase counts as success, whereas writing a body without content fails.
        EXPECT_EQ(body.DeleteSourceEntity(), 1);
        EXPECT_EQ(meshesOn(L"MESH").size(), 1u);
        EXPECT_EQ(body.WriteObject(1), 0);
    }
    {
        SCOPED_TRACE("the faces of the layer");
        gridFaces(L"ROOF");
        ZUB_C3DObjects body;
        ASSERT_EQ(readBody(body, facesOn(L"ROOF").front()), 1);
        // The source of a body read from 3D faces is the whole layer's set, so all four faces go
        // and not just the one that was named.
        ASSERT_EQ(body.DeleteSourceEntity(), 1);
        EXPECT_TRUE(facesOn(L"ROOF").empty());
    }
    {
        SCOPED_TRACE("a write lock refuses both");
        ZUB_C3DObjects body;
        ASSERT_EQ(readBody(body, meshesOn(L"MESH").front()), 1);
        // The lock makes each call return 0 with one report, two together, and leaves the mesh
        // alone. Once it is lifted, the same body can erase its source, so the refusals did not
        // use anything up.
        Access::setWriteLock(body, 1);
        c3dtest::reports().clear();
        EXPECT_EQ(body.WriteObject(1), 0);
        EXPECT_EQ(body.DeleteSourceEntity(), 0);
        EXPECT_EQ(c3dtest::reports().size(), 2u);
        Access::setWriteLock(body, 0);
        ASSERT_EQ(body.DeleteSourceEntity(), 1);
        EXPECT_TRUE(meshesOn(L"MESH").empty());
    }
}

// The point (1, 0.5) lies inside the edge between vertices 2 and 3. f0 runs it from 2 to 3 and
// marks its second corner; f1 runs it back from 3 to 2 and marks its fourth. An edge has to be
// hidden in both faces, or it would still be drawn by the other.
TEST_F(C3DObjectsWrite, HideEdgesAtPoints) {
    gridFaces(L"ROOF");
    ZUB_C3DObjects body;
    ASSERT_EQ(readBody(body, facesOn(L"ROOF").front()), 1);
    ZUB_CArray3D points(4, 1e-12);
    points.AddPoint(ZUB_CPoint3D(1, 0.5, 0, 1e-12));
    points.AddPoint(ZUB_CPoint3D(1, 1, 0, 1e-12));  // a vertex: no edge passes through it inside
    ASSERT_EQ(body.HideEdgesAtPoints(points), 1);
    const auto faces = Access::faces(body);
    EXPECT_EQ(faces[0], (Face{4, 1, -2, 3, 4}));
    EXPECT_EQ(faces[1], (Face{4, 2, 5, 6, -3}));
    // f2 has vertex 3, the second point, as a corner and stays unchanged: touching the end of an
    // edge does not hide it.
    EXPECT_EQ(faces[2], (Face{4, 4, 3, 7, 8}));
}

// Built from memory, so no drawing is opened; the test support is reset by hand because there is
// no fixture to do it. An empty face set gives a body that reports itself invalid and without
// faces.
TEST(C3DObjectsBuild, FromAFaceSet) {
    ZUB_CFaces empty;
    c3dtest::reset();
    ZUB_C3DObjects none(empty);
    EXPECT_EQ(none.IsValid(), 0);
    EXPECT_EQ(none.AreFacesLoaded(), 0);

    ZUB_CPoly3D square(20);
    for (const ZUB_CPoint3D& p : {ZUB_CPoint3D(0, 0, 0, 1e-12), ZUB_CPoint3D(2, 0, 0, 1e-12),
                                  ZUB_CPoint3D(2, 2, 0, 1e-12), ZUB_CPoint3D(0, 2, 0, 1e-12)})
        square.AddPoint(p);
    square.SetPolyFlags(1);
    ZUB_SPlane plane{0, 0, 1, 0, 4};
    ZUB_CFaces faces(square, &plane);
    // The set is decomposed before the body takes it over.
    ASSERT_EQ(faces.Decompose(0), 1);
    ZUB_C3DObjects body(faces);
    EXPECT_EQ(body.IsValid(), 1);
    EXPECT_EQ(body.AreFacesLoaded(), 1);
    EXPECT_EQ(body.GetSourceKind(), 3);
    // Comparing the area, 2 x 2 = 4, keeps the check independent of how the square was split into
    // faces.
    EXPECT_NEAR(Access::area(body), 4.0, 1e-9);
}

}  // namespace
