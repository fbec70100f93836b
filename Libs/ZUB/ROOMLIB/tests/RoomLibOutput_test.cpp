// The outputs of the room-outline library: outlines written as closed polylines, gap markers at
// open wall ends, room lists, an earlier run's results cleared, and the end points of walls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "AcDb2dPolyline.h"
#include "AcDbBlockReference.h"
#include "AcDbBlockTable.h"
#include "RoomLibDrawing.h"

namespace {

using roomtest::Name;

// Adds the gap block and a reader of block references to the shared drawing. The block is defined
// only on request, so that a test can also run without it.
class RoomOutputTest : public roomtest::RoomLibDrawing {
protected:
    // The gap block, a short line.
    void gapBlock() {
        AcDbObjectPointer<AcDbBlockTable> table(db()->blockTableId(), AcDb::kForWrite);
        ASSERT_EQ(table.openStatus(), Acad::eOk);
        auto* record = new AcDbBlockTableRecord;
        record->setName(L"LUECKE");
        AcDbObjectId id;
        // The record joins the table before its line is appended, so that the line goes into a
        // record of the database. From then on the database owns the record, which is closed and
        // not deleted.
        ASSERT_EQ(table->add(id, record), Acad::eOk);
        record->appendAcDbEntity(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0.2, 0, 0)));
        record->close();
    }
    // The block references of model space as "name layer x,y rotation-in-degrees".
    std::vector<std::wstring> references() const {
        std::vector<std::wstring> out;
        for (AcDbObjectId id : entities()) {
            AcDbObjectPointer<AcDbBlockReference> ref(id, AcDb::kForRead);
            // Entities of other classes, such as the walls, fail to open as a block reference and
            // are passed over.
            if (ref.openStatus() != Acad::eOk) continue;
            AcDbObjectPointer<AcDbBlockTableRecord> block(ref->blockTableRecord(), AcDb::kForRead);
            const ACHAR* name = nullptr;
            block->getName(name);
            wchar_t buffer[128];
            std::swprintf(buffer, 128, L"%ls %ls %g,%g %g", name, layerOf(ref.object()).c_str(), ref->position().x, ref->position().y,
                          std::round(ref->rotation() * 180.0 / M_PI));
            out.push_back(buffer);
        }
        return out;
    }
};

}  // namespace

// The outline runs along the chord from (0,0) to (2,0) and back along the arc. The arc is stored
// from (0,0) to (2,0) with bulge 1, so walking it backwards starts at its end, (2,0), and turns
// the bulge into -1.
TEST_F(RoomOutputTest, AReversedEdgeIsWrittenFromTheSegmentsEndWithTheOppositeBulge) {
    outline_segment* chord = roomlib::NeuesSegment({0, 0}, {2, 0}, 0.0, 1, 0.0, 0.0, 0, nullptr);
    outline_segment* arc = roomlib::NeuesBogensegment({0, 0}, {2, 0}, 1.0, 0.0, 0.0, nullptr);
    closed_polyline outline;
    outline.elevation = 1.5;
    outline.thickness = 2.5;
    // An edge is a segment and a flag that is 1 when the outline runs from the segment's end to
    // its start. The first edge without a segment ends the outline, here the third.
    outline.edges[0] = {chord, 0};
    outline.edges[1] = {arc, 1};
    WritePolyline(&outline, L"Z__29");
    const auto ids = entities();
    ASSERT_EQ(ids.size(), 1u);
    AcDbObjectPointer<AcDbPolyline> poly(ids[0], AcDb::kForRead);
    ASSERT_EQ(poly.openStatus(), Acad::eOk);
    EXPECT_EQ(layerOf(poly.object()), L"Z__29");
    EXPECT_TRUE(poly->isClosed());
    EXPECT_DOUBLE_EQ(poly->elevation(), 1.5);
    EXPECT_DOUBLE_EQ(poly->thickness(), 2.5);
    ASSERT_EQ(poly->numVerts(), 2u);
    AcGePoint2d p0, p1;
    double b0 = 0.0, b1 = 0.0;
    poly->getPointAt(0, p0);
    poly->getPointAt(1, p1);
    poly->getBulgeAt(0, b0);
    poly->getBulgeAt(1, b1);
    EXPECT_EQ(p0, AcGePoint2d(0, 0));
    EXPECT_EQ(p1, AcGePoint2d(2, 0));
    EXPECT_DOUBLE_EQ(b0, 0.0);
    EXPECT_DOUBLE_EQ(b1, -1.0);
}

// Both ends of the single wall are open. The marker at 40 has rotation 0 and the one at 45 has
// 180, so each points into the wall.
TEST_F(RoomOutputTest, OpenWallEndsGetGapMarkersPointingAlongTheWall) {
    gapBlock();
    const struct Case {
        const char* what;
        bool ring;
        // The expected result of the check: 1 when open ends were found, however many. The single
        // wall has two markers and still gives 1.
        int open;
        std::vector<std::wstring> markers;
    } cases[] = {
        {"a wall line alone", false, 1, {L"LUECKE M_F09 40,0 0", L"LUECKE M_F09 45,0 180"}},
        {"a closed ring", true, 0, {}},
    };
    for (const Case& c : cases) {
        InitROOMLIB();
        if (c.ring)
            rectangle(0, 0, 4, 3);
        else
            wall(40, 0, 45, 0);
        buildGraph();
        EXPECT_EQ(PruefeAufEndpunkte(), c.open) << c.what;
        std::vector<std::wstring> markers = references();
        std::sort(markers.begin(), markers.end());
        EXPECT_EQ(markers, c.markers) << c.what;
        // Erases the markers along with the walls, so that the ring is not blamed for markers of
        // the case before.
        clearDrawing();
    }
}

// gapBlock() is not called here. The wall has open ends and so needs the marker block, which makes
// the check fail with the message that SetUp stores as text 5020.
TEST_F(RoomOutputTest, AGapBlockThatCannotBeLoadedIsReported) {
    wall(40, 0, 45, 0);
    buildGraph();
    EXPECT_EQ(PruefeAufEndpunkte(), RTERROR);
    EXPECT_NE(printed().find(L"The block LUECKE cannot be loaded."), std::wstring::npos) << printed();
    EXPECT_TRUE(references().empty());
}

// The extra wall hangs on the corner (20,0) and leads nowhere. The search has to turn back from
// it, and the room list must hold the four walls of the ring only.
TEST_F(RoomOutputTest, AnOutlineBecomesTheRoomListOfItsWallsInOrder) {
    const auto walls = rectangle(20, 0, 24, 3);
    wall(20, 0, 20, -4);  // a wall outside the room
    ASSERT_EQ(search(), 1);
    ASSERT_EQ(VertexOrdnungPruefen(gPolylines[0]), RTNORM);
    ASSERT_EQ(CreateRaumlist(gPolylines[0], 12), RTNORM);
    // The list name carries the room number 12 given to CreateRaumlist. The two orders returned
    // must agree.
    const auto order = bothWays(L"R12", walls[0]);
    ASSERT_EQ(order.first.size(), 4u);
    EXPECT_EQ(order.first, order.second);
    // The ring of the walls, from whichever wall the outline starts, in either direction.
    const std::vector<std::wstring> ring = handles({walls[0], walls[1], walls[2], walls[3]});
    // Writing the ring twice turns each starting point into a plain run of four: a b c d a b c d
    // contains c d a b. The other direction is handled by reversing the list read: c b a d becomes
    // d a b c, which starts at the fourth entry.
    std::vector<std::wstring> doubled = ring;
    doubled.insert(doubled.end(), ring.begin(), ring.end());
    std::vector<std::wstring> reversed(order.first.rbegin(), order.first.rend());
    const bool along = std::search(doubled.begin(), doubled.end(), order.first.begin(), order.first.end()) !=
                       doubled.end();
    const bool against = std::search(doubled.begin(), doubled.end(), reversed.begin(), reversed.end()) !=
                         doubled.end();
    EXPECT_TRUE(along || against);
    EXPECT_EQ(zubtest::recordedReportCount(), 0);
}

// Five entities are drawn and two must remain, both in the drawing and in the selection set: the
// polyline on Z_29, whose layer differs by one underscore only, and the wall line.
TEST_F(RoomOutputTest, DeletePolylinesClearsOutlinesAndGapMarkersOnly) {
    gapBlock();
    auto lw = [] {
        auto* p = new AcDbPolyline;
        p->addVertexAt(0, AcGePoint2d(0, 0));
        p->addVertexAt(1, AcGePoint2d(1, 0));
        p->addVertexAt(2, AcGePoint2d(1, 1));
        return p;
    };
    AcGePoint3dArray points;
    points.append(AcGePoint3d(0, 0, 0));
    points.append(AcGePoint3d(1, 1, 0));
    on(new AcDb2dPolyline(AcDb::k2dSimplePoly, points), L"Z__29");
    on(lw(), L"Z__29");
    const Name oneUnderscore = on(new AcDb2dPolyline(AcDb::k2dSimplePoly, points), L"Z_29");
    // Made without a block at first; the scope below looks up LUECKE and points the reference at
    // it, so that the marker is recognised by block and layer.
    const Name marker = on(new AcDbBlockReference(AcGePoint3d(0, 0, 0), AcDbObjectId()), L"M_F09");
    {
        AcDbObjectId blockId;
        AcDbObjectPointer<AcDbBlockTable> table(db()->blockTableId(), AcDb::kForRead);
        table->getAt(L"LUECKE", blockId);
        AcDbObjectId id;
        acdbGetObjectId(id, marker);
        AcDbObjectPointer<AcDbBlockReference> ref(id, AcDb::kForWrite);
        ref->setBlockTableRecord(blockId);
    }
    const Name line = wall(0, 0, 3, 0);
    // A reference into the fixture's own list of sets. DeletePolylines alters the set in place,
    // and TearDown frees it.
    ads_name& set = everything();
    DeletePolylines(set);
    Adesk::Int32 length = 0;
    acedSSLength(set, &length);
    EXPECT_EQ(length, 2);
    std::vector<std::wstring> kept;
    for (AcDbObjectId id : entities()) {
        ads_name n;
        acdbGetAdsName(n, id);
        kept.push_back(handleOf(n));
    }
    // Model space is read in drawing order, so the polyline comes before the line.
    EXPECT_EQ(kept, handles({oneUnderscore, line}));
}

// get_points2d takes either an entity data list or an open entity. For a lightweight polyline the
// list gives RTERROR and the open object gives the two vertices; for a line the list is enough.
TEST_F(RoomOutputTest, EndPointsOfALightweightPolylineComeFromTheDatabaseOnly) {
    const Name poly = polylineWall(1, 2, 4, 6, 0.0);
    const Name line = wall(7, 8, 9, 10);
    AcGePoint2d start, end;
    zub::detail::ScopedChain polyData(acdbEntGet(poly));
    EXPECT_EQ(get_points2d(polyData.get(), &start, &end), RTERROR);
    AcDbObjectId id;
    acdbGetObjectId(id, poly);
    AcDbObjectPointer<AcDbEntity> open(id, AcDb::kForRead);
    ASSERT_EQ(get_points2d(open.object(), &start, &end), RTNORM);
    EXPECT_EQ(start, AcGePoint2d(1, 2));
    EXPECT_EQ(end, AcGePoint2d(4, 6));
    zub::detail::ScopedChain lineData(acdbEntGet(line));
    ASSERT_EQ(get_points2d(lineData.get(), &start, &end), RTNORM);
    EXPECT_EQ(start, AcGePoint2d(7, 8));
    EXPECT_EQ(end, AcGePoint2d(9, 10));
}
