// Handle texts, id lists and ADS points: the helpers against a drawing with one line.
#include "ZubObjectIdHelpers.h"

#include <memory>

#include <gtest/gtest.h>

#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbLine.h"
#include "ZubDocGuards.h"
#include "ZubWorkingDrawing.h"
#include "dbmain.h"

namespace {

// Checks the conversion between ids and handle texts, the emptying of id arrays and the copying of
// points. Each test starts with one line in model space, whose id the fixture keeps. The failure
// cases go from null and unknown objects to an erased line and end without a working database,
// since each of the later steps takes away something the earlier ones need.
class ObjectIdHelpersTest : public ZubWorkingDrawing {
protected:
    void SetUp() override {
        ZubWorkingDrawing::SetUp();
        lineId = addLine();
        ASSERT_FALSE(lineId.isNull());
    }
    AcDbObjectId addLine() {
        AcDbBlockTableRecord* space = nullptr;
        if (acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite) != Acad::eOk) return {};
        auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
        AcDbObjectId id;
        // A refused append leaves the line with this function, so it is deleted. Otherwise the
        // database owns it and it is only closed.
        if (space->appendAcDbEntity(id, line) != Acad::eOk) delete line;
        else line->close();
        space->close();
        return id;
    }
    void erase(const AcDbObjectId& id) {
        AcDbObject* object = nullptr;
        ASSERT_EQ(acdbOpenObject(object, id, AcDb::kForWrite), Acad::eOk);
        ASSERT_EQ(object->erase(), Acad::eOk);
        object->close();
    }

    AcDbObjectId lineId;
};

TEST_F(ObjectIdHelpersTest, HandleTextRoundTripsForAnEntity) {
    CString handle;
    ASSERT_EQ(getHandleFromId(handle, lineId), 1);
    EXPECT_FALSE(handle.IsEmpty());
    AcDbObjectId id;
    EXPECT_EQ(getIdFromHandle(id, handle.GetString()), 1);
    EXPECT_EQ(id, lineId);
}

TEST_F(ObjectIdHelpersTest, NonEntitiesErasedAndUnknownHandlesGiveZero) {
    // A text to recognise, so that the check below shows failed calls leave the caller's string
    // alone.
    CString handle = L"unchanged";
    EXPECT_EQ(getHandleFromId(handle, AcDbObjectId::kNull), 0);
    EXPECT_EQ(getHandleFromId(handle, db->namedObjectsDictionaryId()), 0) << "a dictionary";
    EXPECT_EQ(handle, CString(L"unchanged"));

    // The handle text has to be fetched before the line is erased, because afterwards the helper
    // gives 0 for it.
    CString lineHandle;
    ASSERT_EQ(getHandleFromId(lineHandle, lineId), 1);
    AcDbObjectId id;
    EXPECT_EQ(getIdFromHandle(id, L"FFFFFF"), 0) << "no object has that handle";
    EXPECT_TRUE(id.isNull());

    erase(lineId);
    EXPECT_EQ(getHandleFromId(handle, lineId), 0);
    // The handle still leads to the erased line, so the id is filled in although the answer is 0.
    // A caller has to go by the answer and not by the id.
    EXPECT_EQ(getIdFromHandle(id, lineHandle.GetString()), 0);
    EXPECT_EQ(id, lineId) << "the id is set once the handle resolves";

    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    EXPECT_EQ(getIdFromHandle(id, lineHandle.GetString()), 0) << "no working database";
}

TEST_F(ObjectIdHelpersTest, EmptyIdArrayAndPointCopies) {
    AcDbObjectIdArray ids;
    emptyObjectIdArray(ids);
    EXPECT_TRUE(ids.isEmpty());
    // The first call met an array that was already empty; this round gives it three entries to
    // remove.
    for (int i = 0; i < 3; ++i) ids.append(lineId);
    emptyObjectIdArray(ids);
    EXPECT_TRUE(ids.isEmpty());

    // All three numbers have an exact binary form and are only copied, so the tests below can
    // compare without a tolerance.
    const ads_point in = {1.5, -2.0, 1e6};
    AcGePoint3d p;
    setAcGePoint3d(in, p);
    EXPECT_EQ(p, AcGePoint3d(1.5, -2.0, 1e6));
    ads_point out = {0, 0, 0};
    setAdsPoint(p, out);
    EXPECT_EQ(out[0], 1.5);
    EXPECT_EQ(out[1], -2.0);
    EXPECT_EQ(out[2], 1e6);
}

}  // namespace
