// Rotated dimensions: their measurement, extents and transformation, and the DIMENSION record
// another reader takes.
#include <filesystem>
#include <fstream>
#include <numbers>

#include <gtest/gtest.h>

#include "AcDbExtents.h"
#include "AcGeMatrix3d.h"
#include "arch_ezdxf.h"
#include "arch_fixtures.h"
#include "dbents.h"
#include "dxf_support.h"

namespace {

// Checks a rotated dimension first as an object in memory, then as a saved DIMENSION record. One
// test reads its measurement and extents and gives it a quarter turn, which has to move points and
// rotation together. The other saves a drawing, compares it with a reopened and resaved copy, and
// hands the same text to ezdxf.
TEST(EntityDimension, MeasuresAlongItsRotation) {
    AcDbRotatedDimension dimension(0.0, AcGePoint3d(1, 1, 0), AcGePoint3d(5, 4, 0), AcGePoint3d(0, 6, 0));
    // Rotation 0 measures along x: 5 - 1 = 4, not the distance of 5 between the two points.
    EXPECT_DOUBLE_EQ(dimension.measurement(), 4.0);
    AcDbExtents extents;
    ASSERT_EQ(dimension.getGeomExtents(extents), Acad::eOk);
    EXPECT_TRUE(extents.minPoint().isEqualTo(AcGePoint3d(0, 1, 0)));  // the text at the dimension-line point
    EXPECT_TRUE(extents.maxPoint().isEqualTo(AcGePoint3d(5, 6, 0)));
    ASSERT_EQ(dimension.transformBy(AcGeMatrix3d::rotation(std::numbers::pi / 2, AcGeVector3d::kZAxis, AcGePoint3d::kOrigin)),
              Acad::eOk);
    EXPECT_TRUE(dimension.xLine1Point().isEqualTo(AcGePoint3d(-1, 1, 0)));
    EXPECT_NEAR(dimension.rotation(), std::numbers::pi / 2, 1e-12);
    // The points are now (-1, 1) and (-4, 5); along the turned direction, y, they are still 5 - 1
    // = 4 apart.
    EXPECT_DOUBLE_EQ(dimension.measurement(), 4.0);
}

TEST(EntityDimension, ReadsInAnotherReader) {
    AcDbDatabase db;
    dxftest::appendTo(db.currentSpaceId(),
                      new AcDbRotatedDimension(0.0, AcGePoint3d(1, 2, 0), AcGePoint3d(6, 2, 0), AcGePoint3d(1, 5, 0)));
    const std::string saved = dxftest::save(db);
    EXPECT_EQ(dxftest::save(*dxftest::open(saved)), dxftest::settled(saved));
    arch::testing::TempFolder folder("dimension");
    const std::filesystem::path file = folder.path() / "dimension.dxf";
    // The unnamed stream is closed at the end of this statement, so the text is complete on disk
    // before ezdxf opens it.
    std::ofstream(file, std::ios::binary) << saved;
    const auto report = arch::testing::runEzdxf(
        file, "import sys, ezdxf\n"
              "doc = ezdxf.readfile(sys.argv[1])\n"
              "for e in doc.modelspace().query('DIMENSION'):\n"
              "    print(e.dimtype, tuple(round(c, 3) for c in e.dxf.defpoint2), tuple(round(c, 3) for c in e.dxf.defpoint3),\n"
              "          tuple(round(c, 3) for c in e.dxf.defpoint), round(e.dxf.angle, 3))\n");
    if (!report) GTEST_SKIP() << "ezdxf is not installed";
    EXPECT_EQ(*report, "0 (1.0, 2.0, 0.0) (6.0, 2.0, 0.0) (1.0, 5.0, 0.0) 0.0\n");
}

}  // namespace
