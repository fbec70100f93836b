// Cloning by id and regions united from curves.
#include <gtest/gtest.h>

#include <cmath>

#include "AcDbIdMapping.h"
#include "AcDbLine.h"
#include "AcDbPolyline.h"
#include "AcDbRegion.h"
#include "ZubClone.h"
#include "ZubRegion.h"
#include "ZubWorkingDrawing.h"

namespace {

using CloneTest = ZubWorkingDrawing;

// Checks the clone helpers against a working drawing, and the uniting of polyline outlines into
// one region. The clone tests put a line into model space, call a helper with an owner or with
// null, and compare the answer with the entity count and the number of reports. The counter opens
// the space for read and gives -1 when that is refused, so a test has to close the space first.
// The region tests need no drawing and mainly follow who owns the curves and regions after a call.
int entityCount(AcDbObjectId spaceId) {
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, spaceId, AcDb::kForRead) != Acad::eOk) return -1;
    AcDbBlockTableRecordIterator* raw = nullptr;
    space->newIterator(raw);
    int n = 0;
    for (; !raw->done(); raw->step()) ++n;
    delete raw;
    space->close();
    return n;
}

TEST_F(CloneTest, DeepCloneIntoModelSpace) {
    const AcDbObjectId lineId = addToModelSpace(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    AcDbObject* space = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(space, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    AcDbIdMapping idMap;
    EXPECT_EQ(ZUB_deepCloneId(lineId, space, idMap), 1);
    // A null id counts as success but adds nothing, so the space holds 2 entities below: the line
    // and its one clone.
    EXPECT_EQ(ZUB_deepCloneId(AcDbObjectId::kNull, space, idMap), 1);
    space->close();
    EXPECT_EQ(entityCount(db->modelSpaceId()), 2);
    EXPECT_TRUE(isClosed(lineId));
    EXPECT_EQ(reportCount(), 0u);
}

// Regression (DeepCloneRefusalIsAFailure): a clone the host refuses is reported and gives 0.
TEST_F(CloneTest, RefusedClonesAreFailures) {
    const AcDbObjectId lineId = addToModelSpace(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    AcDbIdMapping idMap;
    EXPECT_EQ(ZUB_deepCloneId(lineId, nullptr, idMap), 0);
    EXPECT_EQ(reportCount(), 1u);
    EXPECT_EQ(ZUB_wblockCloneId(lineId, nullptr, idMap), 0);
    EXPECT_EQ(reportCount(), 2u);
    EXPECT_TRUE(isClosed(lineId));

    // Empty arrays succeed even without an owner and report nothing, so the count of reports is
    // still 2 when the line is appended.
    AcDbObjectIdArray ids;
    EXPECT_EQ(ZUB_wblockCloneIdArray(ids, nullptr, idMap), 1);
    EXPECT_EQ(ZUB_deepCloneIdArray(ids, nullptr, idMap), 1);
    // The array forms answer with their last element.
    ids.append(lineId);
    ids.append(AcDbObjectId::kNull);
    // The line is refused and brings the third report, then the null id succeeds, and its 1 is the
    // answer for the whole array.
    EXPECT_EQ(ZUB_deepCloneIdArray(ids, nullptr, idMap), 1);
    EXPECT_EQ(reportCount(), 3u);
}

// A closed square of polyline vertices, in the XY plane at height z or (upright) in the XZ plane.
AcDbPolyline* square(double x0, double size, bool upright = false) {
    auto* pline = new AcDbPolyline();
    const double xs[] = {x0, x0 + size, x0 + size, x0};
    const double ys[] = {0, 0, size, size};
    for (unsigned i = 0; i < 4; ++i) pline->addVertexAt(i, AcGePoint2d(xs[i], ys[i]));
    pline->setClosed(true);
    if (upright) pline->setNormal(AcGeVector3d(0, 1, 0));
    return pline;
}

// Uses up the outline: the region is built from it and the polyline is deleted here. The caller
// owns the region returned.
AcDbRegion* regionOf(AcDbPolyline* outline) {
    AcDbVoidPtrArray curves, regions;
    curves.append(outline);
    EXPECT_EQ(AcDbRegion::createFromCurves(curves, regions), Acad::eOk);
    delete outline;
    EXPECT_EQ(regions.length(), 1);
    return static_cast<AcDbRegion*>(regions[0]);
}

TEST(CreateRegion, UnitesTheCurvesAndDeletesThem) {
    AcDbRegion* region = regionOf(square(0, 2));
    AcDbVoidPtrArray curves;
    curves.append(square(1, 2));
    curves.append(square(10, 1));
    EXPECT_EQ(createRegion(region, curves), 1);
    ASSERT_NE(region, nullptr);
    double area = 0;
    EXPECT_EQ(region->getArea(area), Acad::eOk);
    // The squares from x = 0 to 2 and from 1 to 3 are both 2 high and share a 1 by 2 strip, hence
    // 4 + 4 - 2. The separate unit square at x = 10 adds 1, giving 7.
    EXPECT_NEAR(area, 4 + 4 - 2 + 1, 1e-9);
    // Success deletes the curves and empties the array, which leaves only the region for the
    // caller to delete.
    EXPECT_EQ(curves.length(), 0);
    delete region;
}

// Regression (CreateRegionFailedUnionDeletesItsRegions): the region and the new regions go, the
// curves stay the caller's.
TEST(CreateRegion, FailedUnionDropsTheRegion) {
    // The report list is shared by all tests of the process and no fixture runs here, so reports
    // from earlier tests must go first.
    zubtest::recordedReports().clear();
    AcDbRegion* region = regionOf(square(0, 2));
    AcDbVoidPtrArray curves;
    curves.append(square(1, 2));
    curves.append(square(5, 2, true));  // another plane: the union is refused
    EXPECT_EQ(createRegion(region, curves), 0);
    EXPECT_EQ(region, nullptr);
    ASSERT_EQ(curves.length(), 2);
    for (int i = 0; i < curves.length(); ++i) delete static_cast<AcDbPolyline*>(curves[i]);
    // The pointers are dangling after the deletes. Emptying the array also makes it the empty
    // input of the call below.
    curves.setLogicalLength(0);
    EXPECT_EQ(zubtest::recordedReports().size(), 1u);

    AcDbRegion* none = nullptr;
    EXPECT_EQ(createRegion(none, curves), 0);
    EXPECT_EQ(zubtest::recordedReports().size(), 2u);
}

}  // namespace
