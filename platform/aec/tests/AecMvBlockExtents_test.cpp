// Extents of multi-view block references: the placed box of their view blocks.
#include <gtest/gtest.h>

#include <cmath>

#include "AcDbDatabase.h"
#include "AcDbExtents.h"
#include "AecDbMvBlock.h"
#include "AecDisplay.h"
#include "aec_tag_block.h"

TEST(AecDbMvBlockExtents, BoxOfTheViewBlocksAsPlaced) {
    AcDbDatabase db(true, true);
    ASSERT_EQ(aecEnsureStandardContent(&db), Acad::eOk);
    aectest::addTagBlock(db);  // a line from (-0.5, -0.2) to (0.5, -0.2) and an attribute definition
    AcDbObjectId def, empty, ref, bare;
    ASSERT_EQ(aecAddMvBlockDef(&db, L"Tag", {{AecDbDispRepMvBlockRef::desc(), L"TAGBLK"}}, def), Acad::eOk);
    ASSERT_EQ(aecAddMvBlockDef(&db, L"Empty", {}, empty), Acad::eOk);
    ASSERT_EQ(aecAddMvBlockRef(&db, def, {10, 20, 0}, AcDbObjectId(), ref), Acad::eOk);
    ASSERT_EQ(aecAddMvBlockRef(&db, empty, {0, 0, 0}, AcDbObjectId(), bare), Acad::eOk);

    AecDbMvBlockRef* r = nullptr;
    ASSERT_EQ(aecOpenObject(r, ref, AcDb::kForWrite), Acad::eOk);
    r->setScale(AcGeScale3d(2, 2, 2));
    r->setRotation(M_PI / 2);
    AcDbExtents ext;
    ASSERT_EQ(r->getGeomExtents(ext), Acad::eOk);
    r->close();
    // Scaled by 2 and turned a quarter: x = 10 + 0.4, y from 19 to 21.
    EXPECT_TRUE(ext.minPoint().isEqualTo(AcGePoint3d(10.4, 19, 0))) << ext.minPoint().x << "," << ext.minPoint().y;
    EXPECT_TRUE(ext.maxPoint().isEqualTo(AcGePoint3d(10.4, 21, 0))) << ext.maxPoint().x << "," << ext.maxPoint().y;

    ASSERT_EQ(aecOpenObject(r, bare, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(r->getGeomExtents(ext), Acad::eInvalidExtents);
    r->close();
}
