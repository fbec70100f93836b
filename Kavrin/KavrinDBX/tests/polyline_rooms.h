// A working drawing with the room settings in which rooms are made from polylines, as the spaces
// application makes them; the rooms collected as read from file are forgotten around each test.
#pragma once

#include <vector>

#include "ZUB_CAecGeometry.h"
#include "room_fixture.h"

namespace kavraxtest {

class PolylineRooms : public RoomDrawing {
protected:
    void SetUp() override {
        RoomDrawing::SetUp();
        GetAppFromDbx().idsRoomsRead.setLogicalLength(0);
    }
    void TearDown() override {
        GetAppFromDbx().idsRoomsRead.setLogicalLength(0);
        RoomDrawing::TearDown();
    }
    // A room over the partial space made from the polylines (outline and holes), with the
    // polylines as its bounding objects; its id. The queue is emptied before the room takes its
    // space.
    AcDbObjectId roomFrom(const std::vector<Points>& outlines) {
        AcDbObjectIdArray plines;
        for (const Points& outline : outlines) plines.append(polyline(outline));
        std::vector<ZUB_CAecGeometry*> geometries;
        ZUB_CAecGeometry::createFromPolyArray(geometries, plines, db.get());
        EXPECT_EQ(geometries.size(), 1u);
        const AcDbObjectId id = newRoom();
        withRoom(id, [&](QuorvelSpace* room) {
            for (ZUB_CAecGeometry* geometry : geometries) {
                EXPECT_EQ(room->addAecSpace(geometry->getIdAec()), 1);
                for (int i = 0; i < geometry->getRingCount(); ++i)
                    room->addBoundingAecWall(geometry->getRingAt(i)->getIdPoly());
            }
        });
        for (ZUB_CAecGeometry* geometry : geometries) delete geometry;
        return id;
    }
};

}  // namespace kavraxtest
