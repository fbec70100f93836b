/*
 * Checks two containers of geometry: arrays of points and vectors, with their tolerant search and
 * zero-filled growth, and the bounding box from its empty state through added points to a
 * rotation.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <numbers>

#include "AcGeArrays.h"
#include "AcGeExtents3d.h"
#include "AcGeMatrix3d.h"

namespace {

TEST(AcGePoint3dArray_Find, PointsCompareUnderTheGlobalTolerance) {
    AcGePoint3dArray pts;
    pts.append(AcGePoint3d(1, 2, 3));
    pts.append(AcGePoint3d(4, 5, 6));
    // A match may differ by the default tolerance: 1e-11 is found, 1e-9 is not and gives -1.
    EXPECT_EQ(pts.find(AcGePoint3d(4, 5, 6 + 1e-11)), 1);
    EXPECT_EQ(pts.find(AcGePoint3d(4, 5, 6 + 1e-9)), -1);
    AcGeVector3dArray offsets;
    offsets.setLogicalLength(9);
    for (const auto& v : offsets) EXPECT_TRUE(v.isZeroLength());
}

TEST(AcGeExtents3d, EmptyUntilAPointIsAdded) {
    AcGeExtents3d ext;
    EXPECT_TRUE(ext.isEmpty());
    // The empty box is inverted, minimum above maximum, so the first point added replaces both
    // corners.
    EXPECT_EQ(ext.minPoint().x, DBL_MAX);
    EXPECT_EQ(ext.maxPoint().x, -DBL_MAX);
    EXPECT_FALSE(ext.contains(AcGePoint3d(0, 0, 0)));
    AcGeExtents3d other;
    ext.addExt(other);  // an empty box adds nothing
    EXPECT_TRUE(ext.isEmpty());
    ext.addPoint(AcGePoint3d(1, 2, 3));
    EXPECT_FALSE(ext.isEmpty());
    EXPECT_TRUE(ext.minPoint().isEqualTo(ext.maxPoint()));
    ext.addPoint(AcGePoint3d(-1, 5, 0));
    EXPECT_TRUE(ext.minPoint().isEqualTo(AcGePoint3d(-1, 2, 0)));
    EXPECT_TRUE(ext.maxPoint().isEqualTo(AcGePoint3d(1, 5, 3)));
    // The quarter turn maps (x, y) to (-y, x), so y from 2 to 5 becomes x from -5 to -2.
    ext.transformBy(AcGeMatrix3d::rotation(std::numbers::pi / 2, AcGeVector3d::kZAxis));
    EXPECT_TRUE(ext.minPoint().isEqualTo(AcGePoint3d(-5, -1, 0)));
    EXPECT_TRUE(ext.maxPoint().isEqualTo(AcGePoint3d(-2, 1, 3)));
}

}  // namespace
