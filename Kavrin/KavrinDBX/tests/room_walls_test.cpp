// Rooms following their walls and bounding polylines, the dirty symbol and the explode.
#include <gtest/gtest.h>

#include <vector>

#include "FindRooms.h"
#include "AecDbMvBlock.h"
#include "AecDbWall.h"
#include "AecDisplay.h"
#include "QuorvelReactors.h"
#include "QuorvelSpacePrefs.h"
#include "ZUB_CAecGeometry.h"
#include "aced/draw_recorder.h"
#include "room_fixture.h"

namespace {

using kavraxtest::Entries;
using kavraxtest::rectangle;
using B = QuorvelSpaceBase;
using R = QuorvelSpace;

// Builds a small drawing of four walls with a room inside and checks that updating the room
// redraws its space from the walls and polylines that bound it, and what is drawn and handed out
// afterwards. box draws the walls, roomIn ties a room to them, update runs the recalculation, and
// areaOf and locationOf read the result back from the drawing. The tests keep ids and close an
// object before the next step needs it. The finder pointer in the application data and the static
// explode flag live outside the drawing, so the tests that set them put them back.
class RoomWalls : public kavraxtest::RoomDrawing {
protected:
    // The base has to run first because it provides db. A failed ASSERT in SetUp makes gtest skip
    // the test body.
    void SetUp() override {
        RoomDrawing::SetUp();
        ASSERT_EQ(aecProvideViewReps(db.get()), Acad::eOk);
    }
    // Centred walls 0.24 wide around (0, 0)-(5, 4) at the level, as "-AECWALLADD W 0.24 H 2.5
    // 0,0 5,0 5,4 0,4 C" draws them; bottom, right, top, left.
    AcDbObjectIdArray box(double level = 0.0) {
        const AcGePoint3d corners[] = {{0, 0, level}, {5, 0, level}, {5, 4, level}, {0, 4, level}};
        AcDbObjectIdArray walls;
        for (int i = 0; i < 4; ++i) {
            AcDbObjectId id;
            // The modulo closes the loop: wall 3 runs from (0, 4) back to corner 0. Half of each
            // width lies inside, so the clear room is 5 - 0.24 = 4.76 by 4 - 0.24 = 3.76.
            EXPECT_EQ(aecAddWall(db.get(), corners[i], corners[(i + 1) % 4], 0.24, 2.5, AecDbWall::kCenter, id),
                      Acad::eOk);
            walls.append(id);
        }
        return walls;
    }
    // A room over a small space inside the box, bounded by the walls, 2.8 high.
    AcDbObjectId roomIn(const AcDbObjectIdArray& walls) {
        // The space starts as a 2 by 2 square of area 4, far from the 17.8976 the walls enclose,
        // so the area alone tells whether an update has changed it.
        const AcDbObjectId id = newRoom({space(rectangle(1, 1, 2, 2))});
        withRoom(id, [&](R* r) {
            for (int i = 0; i < walls.length(); ++i) EXPECT_EQ(r->addBoundingAecWall(walls[i]), 1);
            r->setdRaumhoehe(2.8);
        });
        return id;
    }
    // Takes the first entry without asking for the length, so the room must already have a space.
    AcDbObjectId firstSpace(AcDbObjectId room) {
        AcDbObjectId spaceId;
        withRoom(room, [&](R* r) { spaceId = r->QuorvelSpaceBase::getObjectIdArrayMember(B::kIdsSpaces)[0]; },
                 AcDb::kForRead);
        return spaceId;
    }
    double areaOf(AcDbObjectId spaceId) { return ZUB_CAecGeometry(spaceId).getdArea(); }
    AcGePoint3d locationOf(AcDbObjectId geoId) {
        AecDbGeo* geo = nullptr;
        EXPECT_EQ(acdbOpenObject(geo, geoId, AcDb::kForRead), Acad::eOk);
        // When the open fails, the origin is returned so that the test reports the failure instead
        // of dereferencing null.
        if (geo == nullptr) return AcGePoint3d::kOrigin;
        const AcGePoint3d location = geo->location();
        geo->close();
        return location;
    }
    int update(AcDbObjectId room, AcDb::OpenMode mode = AcDb::kForRead) {
        // -1 stands for an update that was not reached, as the tests expect 0 or 1 from the call.
        // The room is opened for read unless a caller asks otherwise, so the update has to manage
        // with that.
        int result = -1;
        withRoom(room, [&](R* r) { result = r->updateFromWallModified(); }, mode);
        return result;
    }
};

// initFromPreferences leaves a one-time skip behind: the next update answers 0 and keeps the area
// at 4, and the one after it does the work and answers 1.
TEST_F(RoomWalls, WallsGiveTheSpaceTheInsideOutlineOnceTheSettingsSkipIsUsed) {
    const AcDbObjectId id = roomIn(box());
    const AcDbObjectId spaceId = firstSpace(id);
    withRoom(id, [](R* r) { EXPECT_EQ(r->initFromPreferences(AcGePoint3d(2.5, 2, 0), 0), 1); });
    EXPECT_EQ(update(id), 0) << "the first update after the settings is skipped";
    EXPECT_NEAR(areaOf(spaceId), 4.0, 1e-9);

    // A finder result made by a room-finding command (still walking it) survives the update.
    auto* held = new CRoomObArray();
    GetAppFromDbx().pRoomObArray = held;
    EXPECT_EQ(update(id), 1);
    EXPECT_EQ(GetAppFromDbx().pRoomObArray, held) << "the update's own finder result is freed, the held one kept";
    // The update did not take over the held result, so the test frees it. The pointer is cleared
    // because the application data outlives this test and would otherwise point at freed memory.
    delete held;
    GetAppFromDbx().pRoomObArray = nullptr;
    withRoom(id, [](R* r) {
        EXPECT_EQ(r->getbWallsAreOk(), 1);
        // Set again after the initialisation from the settings, so that the volume rests on a
        // known height.
        r->setdRaumhoehe(2.8);
        double volume = 0, perimeter = 0;
        ASSERT_EQ(r->calculateArea(volume, perimeter), 1);
        ASSERT_EQ(GetAppFromDbx().partAreas.length(), 1);
        // The clear size gives 4.76 * 3.76 = 17.8976, the perimeter 2 * (4.76 + 3.76) = 17.04 and,
        // times the height 2.8, the volume 50.11328.
        EXPECT_NEAR(GetAppFromDbx().partAreas[0], 17.8976, 1e-6);
        EXPECT_NEAR(perimeter, 17.04, 1e-6);
        EXPECT_NEAR(volume, 50.1133, 1e-4);
    });
    double buildUp = -1;
    withRoom(id, [&](R* r) { buildUp = r->getdFussboden(); }, AcDb::kForRead);
    EXPECT_NEAR(locationOf(spaceId).z, buildUp, 1e-12) << "the walls stand at 0";
}

TEST_F(RoomWalls, BoundingPolylinesAddTheirRingsToTheOutlineOfTheWalls) {
    const AcDbObjectId id = roomIn(box());
    const AcDbObjectId pillar = polyline(rectangle(2, 1.5, 1, 1));
    // A polyline is registered through the same call as a wall. This one lies wholly within the
    // walls, so it becomes the second ring and its area of 1 is subtracted.
    withRoom(id, [&](R* r) { EXPECT_EQ(r->addBoundingAecWall(pillar), 1); });
    EXPECT_EQ(update(id), 1);
    const ZUB_CAecGeometry geometry(firstSpace(id));
    EXPECT_EQ(geometry.getRingCount(), 2);
    EXPECT_NEAR(geometry.getdArea(), 17.8976 - 1.0, 1e-6) << "the pillar is a hole in the walls' outline";
    double buildUp = -1;
    withRoom(id, [&](R* r) { buildUp = r->getdFussboden(); }, AcDb::kForRead);
    // With a build-up of 0 the next check would pass even if the rings had dropped to level 0.
    ASSERT_GT(buildUp, 0.0);
    EXPECT_NEAR(locationOf(firstSpace(id)).z, buildUp, 1e-12) << "the rings keep the elevation";
}

TEST_F(RoomWalls, FloorBuildUpRaisesTheSpaceAndTheStampAboveTheWallLevel) {
    const AcDbObjectId id = roomIn(box(3.0));
    AcDbObjectId defId, stampId;
    ASSERT_EQ(aecAddMvBlockDef(db.get(), L"STAMP", {}, defId), Acad::eOk);
    ASSERT_EQ(aecAddMvBlockRef(db.get(), defId, AcGePoint3d(2, 2, 0), AcDbObjectId::kNull, stampId), Acad::eOk);
    withRoom(id, [&](R* r) {
        // The texts stand for 0.15 and -0.05, one with a decimal comma and one with a point. Their
        // difference of 0.20 on top of the wall level 3.0 gives 3.2.
        r->setOkFb(L"0,15");
        r->setOkRb(L"-0.05");
        r->QuorvelSpaceBase::setObjectIdMember(B::kIdStamp, stampId);
    });
    // The second pass shows that the update can be repeated: the stamp starts at 0, reaches 3.2
    // and has to stay there, where adding the build-up again would give 3.4.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(update(id), 1);
        EXPECT_NEAR(locationOf(firstSpace(id)).z, 3.2, 1e-9);
        const AcGePoint3d stamp = locationOf(stampId);
        EXPECT_NEAR(stamp.z, 3.2, 1e-9) << "the stamp follows, once";
        EXPECT_NEAR(stamp.x, 2.0, 1e-12);
    }
}

TEST_F(RoomWalls, RoomWithoutAClosedBoundaryIsMarkedDirtyAndKeepsItsSpace) {
    const AcDbObjectIdArray walls = box();
    const AcDbObjectId id = roomIn(walls);
    const AcDbObjectId spaceId = firstSpace(id);
    // The right wall moved alone: its ends no longer meet the top and bottom walls.
    AcDbEntity* wall = nullptr;
    ASSERT_EQ(acdbOpenObject(wall, walls[1], AcDb::kForWrite), Acad::eOk);
    // Shifts the wall from x = 5 to x = 6. It is closed before the update, so that it is no longer
    // open for write when the room looks at its walls.
    ASSERT_EQ(wall->transformBy(AcGeMatrix3d::translation(AcGeVector3d(1, 0, 0))), Acad::eOk);
    wall->close();
    int result = -1;
    // The room is open for read here, yet its flag turns 0 and its refresh is queued; withRoom
    // returns the queue entries.
    const Entries queued = withRoom(id, [&](R* r) { result = r->updateFromWallModified(); }, AcDb::kForRead);
    EXPECT_EQ(result, 1) << "the one space was worked on";
    EXPECT_EQ(queued, (Entries{{id, 0x408}})) << "graphics and sketch";
    withRoom(id, [](R* r) { EXPECT_EQ(r->getbWallsAreOk(), 0); }, AcDb::kForRead);
    EXPECT_NEAR(areaOf(spaceId), 4.0, 1e-9) << "the space keeps its outline";
}

// With polylines alone the rings take the place of the old outline: 4 * 3 + 2 * 2 = 16, though the
// rectangles do not touch. That holds for a room with one space; with two, the update answers 0
// and changes nothing in the first.
TEST_F(RoomWalls, PolylinesReplaceTheRingsWithoutWallsAndTwoSpacesStayAsTheyAre) {
    const AcDbObjectId plines[] = {polyline(rectangle(0, 0, 4, 3)), polyline(rectangle(10, 0, 2, 2))};
    const AcDbObjectId id = newRoom({space(rectangle(0, 0, 1, 1))});
    withRoom(id, [&](R* r) {
        for (const AcDbObjectId& p : plines) EXPECT_EQ(r->addBoundingAecWall(p), 1);
        // Set to 0 beforehand, so that an update writing 1 would be noticed.
        r->setbWallsAreOk(0);
    });
    EXPECT_EQ(update(id), 1);
    EXPECT_NEAR(areaOf(firstSpace(id)), 16.0, 1e-9) << "the rings of both polylines";
    withRoom(id, [](R* r) { EXPECT_EQ(r->getbWallsAreOk(), 0) << "not touched"; }, AcDb::kForRead);

    const AcDbObjectId two = newRoom({space(rectangle(0, 0, 1, 1)), space(rectangle(2, 0, 1, 1))});
    withRoom(two, [&](R* r) {
        for (const AcDbObjectId& p : plines) EXPECT_EQ(r->addBoundingAecWall(p), 1);
    });
    EXPECT_EQ(update(two), 0);
    EXPECT_NEAR(areaOf(firstSpace(two)), 1.0, 1e-9);
}

TEST_F(RoomWalls, DirtySymbolIsARedXOverTheStampCircle) {
    const AcDbObjectId id = newRoom();
    // The second and third case each change one condition of the first, which shows that the
    // symbol needs both a flag of 0 and no dragging.
    struct Case {
        const char* what;
        int wallsOk;
        bool dragging;
        std::size_t lines;
    } cases[] = {{"dirty", 0, false, 2}, {"walls are fine", 1, false, 0}, {"dragged", 0, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        aced::DrawRecorder recorder(db.get());
        recorder.setDragging(c.dragging);
        // Starting at 5 shows that drawing counts on from the caller's marker, which comes back
        // changed: 7 after two arms, still 5 when nothing is drawn.
        int marker = 5;
        withRoom(id, [&](R* r) {
            r->setbWallsAreOk(c.wallsOk);
            r->setCenterAndRadius(AcGePoint3d(3, 2, 0), 1.0);
            r->drawDirtySymbol(marker, &recorder.viewportDraw());
        });
        const auto lines = recorder.primitives(aced::DrawPrimitive::Kind::Polyline);
        ASSERT_EQ(lines.size(), c.lines);
        EXPECT_EQ(marker, 5 + static_cast<int>(c.lines)) << "one marker per arm";
        if (lines.empty()) continue;
        // The arms end 0.707 times the radius from the centre in x and in y: 3 - 0.707 = 2.293 and
        // 2 + 0.707 = 2.707. The tolerance of 1e-9 ties the test to this rounded factor, since the
        // exact half root of 2 would give 2.29289.
        const AcGePoint3d ends[2][2] = {{{2.293, 1.293, 0}, {3.707, 2.707, 0}}, {{2.293, 2.707, 0}, {3.707, 1.293, 0}}};
        for (int arm = 0; arm < 2; ++arm) {
            EXPECT_EQ(lines[arm].traits.color, 1);
            EXPECT_EQ(lines[arm].traits.marker, 5 + arm);
            ASSERT_EQ(lines[arm].points.size(), 2u);
            for (int end = 0; end < 2; ++end) {
                EXPECT_NEAR(lines[arm].points[end].x, ends[arm][end].x, 1e-9) << arm << end;
                EXPECT_NEAR(lines[arm].points[end].y, ends[arm][end].y, 1e-9) << arm << end;
            }
        }
    }
}

TEST_F(RoomWalls, ExplodeHandsOverTheOutlineOfThePartialSpace) {
    AcDbObjectIdArray source;
    source.append(polyline(rectangle(0, 0, 4, 3)));
    std::vector<ZUB_CAecGeometry*> geometries;
    ZUB_CAecGeometry::createFromPolyArray(geometries, source, db.get());
    ASSERT_EQ(geometries.size(), 1u);
    const AcDbObjectId id = newRoom({geometries[0]->getIdAec()});
    // Frees the heap wrapper; the space itself stays in the drawing, where the room refers to it
    // by id.
    delete geometries[0];
    // The flag is static, so it gets a known value first. explode raises it to 1 and leaves it
    // there, which is why it is reset again after the check.
    QuorvelSpaceGraphicsReact::setInExplode(0);
    AcDbVoidPtrArray parts;
    withRoom(id, [&](R* r) { r->explode(parts); }, AcDb::kForRead);
    EXPECT_EQ(QuorvelSpaceGraphicsReact::getbInExplode(), 1);
    QuorvelSpaceGraphicsReact::setInExplode(0);
    ASSERT_FALSE(parts.isEmpty());
    AcDbExtents extents;
    for (int i = 0; i < parts.length(); ++i) {
        auto* part = static_cast<AcDbEntity*>(parts[i]);
        AcDbExtents own;
        EXPECT_EQ(part->getGeomExtents(own), Acad::eOk);
        // A single part need not cover the whole outline, so the box is gathered over the parts
        // before each one is deleted.
        extents.addExt(own);
        EXPECT_TRUE(part->objectId().isNull()) << "the caller's to keep or delete";
        delete part;
    }
    EXPECT_TRUE(extents.maxPoint().isEqualTo(AcGePoint3d(4, 3, 0)));
    EXPECT_TRUE(extents.minPoint().isEqualTo(AcGePoint3d(0, 0, 0)));
}

}  // namespace
