// The geometry library in archhost: a sweep and parallel outlines made by the probe's commands
// on a small drawing, read back from the saved drawing by a second DXF reader.
#include <gtest/gtest.h>

#include <string>

#include "AcDb3dPolyline.h"
#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbLayerTable.h"
#include "AcDbPolyline.h"
#include "arch_ezdxf.h"
#include "arch_layer_append.h"
#include "archhost_fixture.h"
#include "win/text.h"
#include "arch_fixtures.h"

namespace {

class GeomInHost : public arch::testing::ArchHostFixture {
protected:
    GeomInHost() : ArchHostFixture("geom-host-test") {}

    static void append(AcDbDatabase& db, AcDbEntity* ent, const ACHAR* layer) { arch::testing::appendOnLayer(db, ent, layer); }

    static AcDb3dPolyline* polyline3d(std::initializer_list<AcGePoint3d> points) {
        AcGePoint3dArray vertices;
        for (const AcGePoint3d& p : points) vertices.append(p);
        return new AcDb3dPolyline(AcDb::k3dSimplePoly, vertices, Adesk::kFalse);
    }

    // The path and profile of the sweep and the closed 10 x 10 square.
    void makeDrawing() {
        AcDbDatabase db(true, true);
        append(db, polyline3d({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}), L"PATH");
        append(db, polyline3d({{0, 0, 0}, {0, 0, 3}, {0, 2, 3}, {0, 2, 0}}), L"PROFILE");
        auto* square = new AcDbPolyline;
        const AcGePoint2d corners[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
        for (unsigned i = 0; i < 4; ++i) square->addVertexAt(i, corners[i]);
        square->setClosed(Adesk::kTrue);
        append(db, square, L"OUTLINE");
        ASSERT_EQ(db.saveAs(win::fromUtf8((dir_.path() / "geom.dxf").string()).c_str()), Acad::eOk);
    }
};

// Prints, per line: the faces and vertices of each polyface mesh on SWEEP with whether one
// vertex is (8, 2, 3), then the area of each closed LWPOLYLINE on OFFSET, sorted.
const char* const kReadBack = R"(import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
msp = doc.modelspace()
for mesh in msp.query('POLYLINE[layer=="SWEEP"]'):
    if not mesh.is_poly_face_mesh:
        continue
    faces = list(mesh.faces())
    points = [tuple(round(c, 6) for c in v.dxf.location) for v in mesh.vertices if v.is_poly_face_mesh_vertex]
    print('mesh', len(faces), len(points), (8.0, 2.0, 3.0) in points)
areas = []
for pl in msp.query('LWPOLYLINE[layer=="OFFSET"]'):
    pts = [(x, y) for x, y, *rest in pl.get_points()]
    a = sum(pts[i][0] * pts[(i + 1) % len(pts)][1] - pts[(i + 1) % len(pts)][0] * pts[i][1] for i in range(len(pts)))
    areas.append((round(abs(a) / 2, 6), pl.closed))
for area, closed in sorted(areas):
    print('outline', area, closed)
)";

TEST_F(GeomInHost, SweepAndBothOffsetsOfTheSquare) {
    makeDrawing();
    write("geom.scr", "GEOSWEEP\nGEOOFFSET\n-1\nGEOOFFSET\n1\n");
    const std::string probe = (arch::testing::programFolder() / "c3d_modules").string() + "/GeomProbe.arx";
    const HostRun r = run("geom.dxf --load Dorvan18.dbx --load '" + probe + "' --script geom.scr --save out.dxf");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    for (const char* line : {"GEOSWEEP 1", "GEOOFFSET 1"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    EXPECT_EQ(r.out.find("GEOOFFSET 0"), std::string::npos) << r.out;

    const auto text = arch::testing::runEzdxf(dir_.path() / "out.dxf", kReadBack);
    if (!text) GTEST_SKIP() << "no Python with ezdxf to read the saved drawing";
    EXPECT_EQ(*text, "mesh 3 8 True\noutline 64.0 True\noutline 144.0 True\n");
}

}  // namespace
