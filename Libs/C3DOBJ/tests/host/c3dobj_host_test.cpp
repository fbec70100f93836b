// The 3D objects in archhost: a rectangle and a draped polyline cut out of two polyface meshes
// by the probe's commands, read back from the saved drawing by a second DXF reader.
#include <gtest/gtest.h>

#include <string>

#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbLayerTable.h"
#include "AcDbPolyline.h"
#include "C3DObjGrid.h"
#include "arch_ezdxf.h"
#include "arch_layer_append.h"
#include "archhost_fixture.h"
#include "win/text.h"
#include "arch_fixtures.h"

namespace {

class C3DObjectsInHost : public arch::testing::ArchHostFixture {
protected:
    C3DObjectsInHost() : ArchHostFixture("c3dobj-host-test") {}

    static void append(AcDbDatabase& db, AcDbEntity* ent, const ACHAR* layer) { arch::testing::appendOnLayer(db, ent, layer); }

    void makeDrawing() {
        AcDbDatabase db(true, true);
        append(db, c3dobjtest::newGridMesh(0), L"MESHA");
        append(db, c3dobjtest::newGridMesh(10), L"MESHB");
        auto* hole = new AcDbPolyline;
        const AcGePoint2d corners[] = {{10.8, 0.8}, {11.2, 0.8}, {11.2, 1.2}, {10.8, 1.2}};
        for (unsigned i = 0; i < 4; ++i) hole->addVertexAt(i, corners[i]);
        hole->setClosed(Adesk::kTrue);
        hole->setElevation(1.0);
        append(db, hole, L"HOLE");
        ASSERT_EQ(db.saveAs(win::fromUtf8((dir_.path() / "meshes.dxf").string()).c_str()), Acad::eOk);
    }
};

// Prints, per polyface mesh in drawing order: its layer and the summed area of its faces (each
// face ezdxf gives ends with its face record, which is no corner).
const char* const kReadBack = R"(import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
def area(points):
    sx = sy = sz = 0.0
    for i in range(len(points)):
        a, b = points[i], points[(i + 1) % len(points)]
        sx += a[1] * b[2] - a[2] * b[1]
        sy += a[2] * b[0] - a[0] * b[2]
        sz += a[0] * b[1] - a[1] * b[0]
    return (sx * sx + sy * sy + sz * sz) ** 0.5 / 2
for mesh in doc.modelspace().query('POLYLINE'):
    if mesh.is_poly_face_mesh:
        total = sum(area([tuple(v.dxf.location) for v in face[:-1]]) for face in mesh.faces())
        print(mesh.dxf.layer, round(total, 6))
)";

TEST_F(C3DObjectsInHost, RectangleAndDrapedPolylineCutOutOfTwoMeshes) {
    makeDrawing();
    write("cut.scr", "C3DRECT\nMESHA\n0.5,0.5\n1.5,0.5\n0.5,1.5\n0.2\n0.2\nC3DDRAPE\nMESHB\nHOLE\n");
    const std::string probe = (arch::testing::programFolder() / "c3dobj_modules").string() + "/C3DProbe.arx";
    const HostRun r = run("meshes.dxf --load Dorvan18.dbx --load '" + probe + "' --script cut.scr --save out.dxf");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    for (const char* line : {"C3DRECT 1 1 4", "C3DDRAPE 1 1 8"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;

    const auto text = arch::testing::runEzdxf(dir_.path() / "out.dxf", kReadBack);
    if (!text) GTEST_SKIP() << "no Python with ezdxf to read the saved drawing";
    EXPECT_EQ(*text, "MESHA 3.96\nMESHB 3.84\n");
}

}  // namespace
