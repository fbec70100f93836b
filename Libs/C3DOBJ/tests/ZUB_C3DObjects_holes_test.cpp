// Cutting draped outlines out of the grid G (total area 4).
#include "ZUB_C3DObjects.h"

#include <gtest/gtest.h>

#include "C3DObjFixture.h"

namespace {

using c3dobjtest::Access;
using c3dobjtest::expectPoints;

ZUB_CPoint3D pt(double x, double y, double z) { return ZUB_CPoint3D(x, y, z, 1e-12); }

// Builds a closed outline at z = 1, anticlockwise from its lower left corner. The grid lies at z =
// 0, so a downward direction carries the outline onto it. Flag 1 closes the polygon, which makes
// the edge from the fourth corner back to the first count.
ZUB_CPoly3D square(double x0, double y0, double x1, double y1) {
    ZUB_CPoly3D poly(200);
    for (const ZUB_CPoint3D& p : {pt(x0, y0, 1), pt(x1, y0, 1), pt(x1, y1, 1), pt(x0, y1, 1)}) poly.AddPoint(p);
    poly.SetPolyFlags(1);
    return poly;
}

// Area of each polyface mesh on the layer.
class C3DObjectsHoles : public c3dobjtest::DrawingTest {
protected:
    // Reads each mesh back from the drawing into a new body, so the areas show what was written
    // and not what the body under test holds in memory.
    std::vector<double> meshAreas(const ACHAR* layer) {
        std::vector<double> out;
        for (AcDbObjectId id : meshesOn(layer)) {
            ZUB_C3DObjects mesh;
            EXPECT_EQ(readBody(mesh, id), 1);
            out.push_back(Access::area(mesh));
        }
        return out;
    }
    // The outline is taken by value because the call replaces its points with the draped ones; the
    // case tables keep their input. The fixed arguments 0 and 1 ask for the crossings with face
    // edges as well as the corners, and for the cut itself.
    int drape(ZUB_C3DObjects& body, ZUB_CPoly3D outline, int keepDrawing) {
        ZUB_CPoint3D down = pt(0, 0, -1);
        return body.IntersPolyfacemesh(outline, down, 0, 1, keepDrawing);
    }
};

// The hole touches no edge of f0, so one polygon has to describe both outlines. It runs from (0,
// 0) over a bridge to (0.4, 0.5), anticlockwise round the hole, back over the same bridge and then
// clockwise round the face. The opposite senses make the areas subtract: 1 - 0.04 = 0.96.
TEST_F(C3DObjectsHoles, RectangleInsideOneFaceMakesAKeyhole) {
    ZUB_C3DObjects body;
    ASSERT_EQ(readBody(body, gridMesh(L"G")), 1);
    ZUB_CPoly3D outline(200);
    // The rectangle is centred on the insertion point along the direction and starts there along
    // the slope: x = 0.5 - 0.1 to 0.5 + 0.1, y = 0.5 to 0.5 + 0.2.
    ZUB_CPoint3D at = pt(0.5, 0.5, 0), direction = pt(1.5, 0.5, 0), slope = pt(0.5, 1.5, 0);
    ASSERT_EQ(body.IntersPolyfacemesh(outline, at, direction, slope, 0.2, 0.2, 0, 1, 0), 1);
    const auto holes = Access::holePolygons(body);
    ASSERT_EQ(holes.size(), 1u);
    expectPoints(holes[0], {{0, 0, 0}, {0.4, 0.5, 0}, {0.6, 0.5, 0}, {0.6, 0.7, 0}, {0.4, 0.7, 0}, {0.4, 0.5, 0},
                            {0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    EXPECT_NEAR(Access::area(body), 3.96, 1e-9);
    const auto areas = meshAreas(L"G");
    ASSERT_EQ(areas.size(), 1u) << "the source mesh is replaced";
    EXPECT_NEAR(areas[0], 3.96, 1e-9);
}

// One polygon is expected for each face the outline enters. The notch removes 0.4 x 0.2 = 0.08,
// half from each of two faces; the middle square removes 0.4 x 0.4 = 0.16, a quarter from each of
// four.
TEST_F(C3DObjectsHoles, OutlinesAcrossFaces) {
    struct Case {
        const char* desc;
        ZUB_CPoly3D outline;
        std::size_t polygons;
        double area;
    };
    Case cases[] = {
        {"a notch in f0 and f1 through their shared edge", square(0.8, 0.4, 1.2, 0.6), 2, 3.92},
        {"a square round the middle vertex splits all four faces", square(0.8, 0.8, 1.2, 1.2), 4, 3.84},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.desc);
        ZUB_C3DObjects body;
        ASSERT_EQ(readBody(body, gridMesh(L"G")), 1);
        ASSERT_EQ(drape(body, c.outline, 0), 1);
        EXPECT_EQ(Access::holePolygons(body).size(), c.polygons);
        EXPECT_NEAR(Access::area(body), c.area, 1e-9);
        const auto areas = meshAreas(L"G");
        ASSERT_EQ(areas.size(), 1u);
        EXPECT_NEAR(areas[0], c.area, 1e-9);
        // The rewritten mesh is erased before the next case, which lays its own grid on the same
        // layer and expects to find exactly one mesh there.
        for (AcDbObjectId id : meshesOn(L"G")) {
            ads_name name;
            nameOf(id, name);
            acdbEntDel(name);
        }
    }
}

TEST_F(C3DObjectsHoles, SplitFaceKeepsItsOuterCornersAndDropsTheInnerOne) {
    ZUB_C3DObjects body;
    ASSERT_EQ(readBody(body, gridMesh(L"G")), 1);
    ASSERT_EQ(drape(body, square(0.8, 0.8, 1.2, 1.2), 1), 1);
    const auto holes = Access::holePolygons(body);
    // The corner (0, 0) belongs to f0 alone, so it picks out that face's polygon whatever the
    // order of the list.
    const auto f0 = std::find_if(holes.begin(), holes.end(), [](const auto& h) {
        return std::any_of(h.begin(), h.end(), [](const AcGePoint3d& p) { return p.isEqualTo(AcGePoint3d(0, 0, 0)); });
    });
    ASSERT_NE(f0, holes.end());
    // The corner (1, 1) lies inside the hole and gives way to (1, 0.8), (0.8, 0.8) and (0.8, 1),
    // which leaves an L of area 0.96.
    expectPoints(*f0, {{0, 0, 0}, {1, 0, 0}, {1, 0.8, 0}, {0.8, 0.8, 0}, {0.8, 1, 0}, {0, 1, 0}});
    // Kept drawing: the body changed in memory only, still holding the vertex (1, 1) unused.
    ASSERT_EQ(meshesOn(L"G").size(), 1u);
    EXPECT_NEAR(meshAreas(L"G")[0], 4.0, 1e-9);
    ASSERT_EQ(body.WriteObject(1), 1);
    // The eight points are the four corners of the square and its four crossings with the grid's
    // inner edges. The unused vertex goes when the body is written, so the count is taken after
    // WriteObject: 16.
    EXPECT_EQ(Access::vertexCount(body), 9 - 1 + 8) << "(1, 1) dropped, the outline's eight points added";
}

// Both bodies are changed in memory before the call fails, so a result of 0 does not mean that the
// body is as it was. What stays unchanged is the drawing.
TEST_F(C3DObjectsHoles, BodiesThatCannotBeCut) {
    {
        SCOPED_TRACE("read from 3D faces: no polyface bit");
        gridFaces(L"ROOF");
        ZUB_C3DObjects body;
        ASSERT_EQ(readBody(body, facesOn(L"ROOF").front()), 1);
        c3dtest::reports().clear();
        EXPECT_EQ(drape(body, square(0.8, 0.4, 1.2, 0.6), 0), 0);
        EXPECT_GT(Access::faces(body).size(), 4u) << "the new faces stay appended";
        EXPECT_FALSE(c3dtest::reports().empty());
        EXPECT_EQ(facesOn(L"ROOF").size(), 4u);
    }
    {
        SCOPED_TRACE("not read from the drawing: cannot be written back");
        gridMesh(L"MESH");
        ZUB_C3DObjects body;
        // The body gets its faces and the polyface bit 64 without ReadObject. The cut therefore
        // succeeds, 4 - 0.2 x 0.2 = 3.96, and the failure comes at the writing step. The mesh on
        // the layer is a bystander that has to survive.
        Access::loadGrid(body);
        EXPECT_EQ(drape(body, square(0.2, 0.2, 0.4, 0.4), 0), 0);
        EXPECT_NEAR(Access::area(body), 3.96, 1e-9) << "changed in memory";
        EXPECT_EQ(meshesOn(L"MESH").size(), 1u);
    }
}

// Guards the order of replacement: the source may be erased only once the new mesh is in the
// drawing. Otherwise a failed write would lose the body.
TEST_F(C3DObjectsHoles, AFailedWriteKeepsTheSource) {
    ZUB_C3DObjects body;
    ASSERT_EQ(readBody(body, gridMesh(L"G")), 1);
    // Model space held open for writing: the new mesh cannot be appended.
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, db_->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    const int result = drape(body, square(0.8, 0.4, 1.2, 0.6), 0);
    // Model space is closed before the checks, because meshAreas has to open it for reading.
    space->close();
    EXPECT_EQ(result, 0);
    const auto areas = meshAreas(L"G");
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_NEAR(areas[0], 4.0, 1e-9) << "the source mesh is still in the drawing";
}

}  // namespace
