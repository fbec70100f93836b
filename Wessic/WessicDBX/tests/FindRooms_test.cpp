// The room finder: boundaries from walls and from 2D segments, their nesting, refusals, the
// boundary records, and the wall representation it draws walls with.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include "AcDbArc.h"
#include "AcDbDatabase.h"
#include "AcDbDwgMemoryFiler.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLine.h"
#include "AcDbPolyline.h"
#include "AcDbRegion.h"
#include "AecApp.h"
#include "AecDbMassElem.h"
#include "AecDbSpace.h"
#include "AecsDbMember.h"
#include "AecDbWall.h"
#include "AecDisplay.h"
#include "AecGe.h"
#include "ArchDbDispRepWallWrap.h"
#include "arch_grid_plan.h"
#include "FindRooms.h"
#include "FindRoomsDetail.h"
#include "finder_drawing.h"
#include "WessicDbxApp.h"
#include "libloaderapi.h"
#include "win/ui_driver.h"

namespace {

using Pt = AcGePoint3d;

struct Drawing : FinderDrawing {
    Drawing() {
        EXPECT_EQ(viewReps, Acad::eOk);
        win::ui::clearTranscript();
    }

    AcDbObjectId wall(const Pt& a, const Pt& b, double width = 0.2, double bulge = 0.0) {
        AcDbObjectId id;
        EXPECT_EQ(aecAddWall(&db, a, b, width, 2.5, AecDbWall::kCenter, id, bulge), Acad::eOk);
        walls.append(id);
        return id;
    }
    // Centred walls around the rectangle.
    void box(double x0, double y0, double x1, double y1, double width = 0.2) {
        wall({x0, y0, 0}, {x1, y0, 0}, width);
        wall({x1, y0, 0}, {x1, y1, 0}, width);
        wall({x1, y1, 0}, {x0, y1, 0}, width);
        wall({x0, y1, 0}, {x0, y0, 0}, width);
    }
    AcDbObjectId post(AcDbEntity* entity) {
        AcDbObjectId id;
        EXPECT_EQ(aecPostToDatabase(entity, &db, id), Acad::eOk);
        segments.append(id);
        return id;
    }
    void line(double x0, double y0, double x1, double y1) { post(new AcDbLine(Pt(x0, y0, 0), Pt(x1, y1, 0))); }
    void polyline(std::vector<AcGePoint2d> points, std::vector<double> bulges = {}) {
        auto* p = new AcDbPolyline;
        for (unsigned i = 0; i < points.size(); ++i) p->addVertexAt(i, points[i], i < bulges.size() ? bulges[i] : 0.0);
        p->setClosed(Adesk::kTrue);
        post(p);
    }
    void rectangle(double x0, double y0, double x1, double y1) {
        polyline({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
    }

    AcArray<AcDbObjectId> walls, cutOuts, segments;
    CRoomObArray rooms;
};

double ringArea(const RoomBoundary* b) { return b->m_pRing == nullptr ? 0.0 : std::fabs(b->m_pRing->signedArea()); }

// Net area of a boundary with its holes and cut-outs.
double netArea(RoomBoundary* b, CRoomObArray* rooms) {
    std::unique_ptr<AecGeProfile> profile(b->createProfile(rooms));
    return profile ? profile->area() : 0.0;
}

// The net areas of the finished rooms, in array order.
std::vector<double> roomAreas(CRoomObArray& rooms) {
    std::vector<double> areas;
    for (int i = 0; i < rooms.GetSize(); ++i) {
        RoomBoundary* b = rooms.boundaryAt(i);
        if (b->m_bFinished && b->m_bIsRoom) areas.push_back(std::round(netArea(b, &rooms) * 100.0) / 100.0);
    }
    return areas;
}

TEST(FindRoomsWalls, OneRoomOfFourWalls) {
    Drawing d;
    d.box(0, 0, 5, 4);
    AcDbObjectId setId;
    ASSERT_EQ(aecDisplaySetId(&d.db, kAecSetPlanLow, setId), Acad::eOk);
    auto repsOf = [&] {
        std::vector<AcDbObjectId> reps;
        AecDbDispSet* set = nullptr;
        EXPECT_EQ(aecOpenObject(set, setId, AcDb::kForRead), Acad::eOk);
        for (int i = 0; i < set->repCount(); ++i) reps.push_back(set->repAt(i));
        set->close();
        return reps;
    };
    // The set holds the same representations afterwards (those taken out come back at its end).
    auto before = repsOf();
    std::sort(before.begin(), before.end());
    ASSERT_EQ(getRoomsArrayEx(d.walls, d.cutOuts, &d.rooms, 0.005, false, 0, 0.0), 2);
    auto after = repsOf();
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
    EXPECT_EQ(ArchDbDispRepWallWrap::isArchInternalUse(), 0);
    RoomBoundary* inner = d.rooms.boundaryAt(0);
    RoomBoundary* outer = d.rooms.boundaryAt(1);
    if (ringArea(inner) > ringArea(outer)) std::swap(inner, outer);
    EXPECT_TRUE(inner->m_bFinished && inner->m_bIsRoom);
    EXPECT_NEAR(ringArea(inner), 18.24, 1e-9);
    EXPECT_FALSE(outer->m_bFinished || outer->m_bIsRoom);
    EXPECT_NEAR(ringArea(outer), 21.84, 1e-9);
    EXPECT_EQ(inner->m_aWallIds.length(), 4);
    std::unique_ptr<AecGeProfile> profile(inner->createProfile(&d.rooms));
    ASSERT_TRUE(profile);
    EXPECT_GT(profile->rings()[0].signedArea(), 0.0);
    // The boundary keeps its ring: a second profile and the polylines still work.
    std::unique_ptr<AecGeProfile> again(inner->createProfile(&d.rooms));
    ASSERT_TRUE(again);
    AcDbPolyline* outline = nullptr;
    AcArray<void*> holes;
    ASSERT_EQ(inner->createAcDbPolylines(&d.rooms, outline, holes), 1);
    EXPECT_EQ(outline->numVerts(), 4u);
    delete outline;
    std::unique_ptr<AecDbSpace> space(inner->createAecDbSpace(&d.rooms));
    ASSERT_TRUE(space);
    EXPECT_NEAR(space->area(), 18.24, 1e-9);
    EXPECT_EQ(space->height(), 2.0);
    // getAllRooms and getRoomsArray agree.
    CRoomObArray all, plain;
    EXPECT_EQ(getAllRooms(d.walls, d.cutOuts, &all, 0.005), 2);
    EXPECT_EQ(getRoomsArray(d.walls, d.cutOuts, &plain, 0.005), 2);
    EXPECT_EQ(roomAreas(all), roomAreas(plain));
}

TEST(FindRoomsWalls, Nesting) {
    struct Case {
        const char* name;
        void (*build)(Drawing&);
        std::vector<double> areas;  // net areas of the finished rooms, in array order
    };
    const Case cases[] = {
        {"two rooms sharing a wall",
         [](Drawing& d) {
             d.box(0, 0, 9, 4);
             d.wall({5, 0, 0}, {5, 4, 0});
         },
         {18.24, 14.44}},
        {"free wall is an island",
         [](Drawing& d) {
             d.box(0, 0, 5, 4);
             d.wall({1, 2, 0}, {3, 2, 0});
         },
         {17.84}},
        {"room block in a hall",
         [](Drawing& d) {
             d.box(0, 0, 12, 10);
             d.box(4, 3, 8, 7);
         },
         {14.44, 98.00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing d;
        c.build(d);
        getRoomsArray(d.walls, d.cutOuts, &d.rooms, 0.005);
        std::vector<double> got = roomAreas(d.rooms), want = c.areas;
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
    }
}

TEST(FindRoomsWalls, CurvedWallFacesComeBackAsArcs) {
    Drawing d;
    d.wall({0, 0, 0}, {5, 0, 0});
    d.wall({5, 0, 0}, {5, 4, 0});
    d.wall({5, 4, 0}, {0, 4, 0}, 0.2, 0.4);
    d.wall({0, 4, 0}, {0, 0, 0});
    ASSERT_EQ(getRoomsArray(d.walls, d.cutOuts, &d.rooms, 0.005), 2);
    for (int i = 0; i < 2; ++i) {
        const AecGeRing* ring = d.rooms.boundaryAt(i)->m_pRing;
        ASSERT_NE(ring, nullptr);
        int arcs = 0;
        for (const AecGeRingSeg& seg : ring->segments()) arcs += seg.isArc() ? 1 : 0;
        EXPECT_EQ(arcs, 1);
    }
}

TEST(FindRoomsWalls, Refusals) {
    {
        Drawing d;
        d.box(0, 0, 5, 4);
        for (double tol : {0.0001, 0.01}) {
            CRoomObArray rooms;
            EXPECT_EQ(getRoomsArray(d.walls, d.cutOuts, &rooms, tol), 2) << tol;
        }
        EXPECT_EQ(getRoomsArray(d.walls, d.cutOuts, &d.rooms, 0.02), 0);
        ASSERT_EQ(win::ui::transcript().size(), 1u);
        EXPECT_EQ(win::ui::transcript()[0].text, L"The tolerance must lie between 0.0001 and 0.01.");
        AcArray<AcDbObjectId> none;
        EXPECT_EQ(getRoomsArray(none, d.cutOuts, &d.rooms, 0.005), 0);
        EXPECT_EQ(d.rooms.GetSize(), 0);
    }
    {
        Drawing d;
        d.box(0, 0, 5, 4);
        AcDbObjectId setId;
        ASSERT_EQ(aecDisplaySetId(&d.db, kAecSetPlanLow, setId), Acad::eOk);
        AecDbDispSet* set = nullptr;
        ASSERT_EQ(aecOpenObject(set, setId, AcDb::kForWrite), Acad::eOk);
        set->erase();
        set->close();
        ASSERT_NE(aecDisplaySetId(&d.db, kAecSetPlanLow, setId), Acad::eOk);
        win::ui::clearTranscript();
        EXPECT_EQ(getRoomsArray(d.walls, d.cutOuts, &d.rooms, 0.005), 0);
        ASSERT_EQ(win::ui::transcript().size(), 1u);
        EXPECT_EQ(win::ui::transcript()[0].text,
                  L"No valid display representation (\"Plan Low Detail (200)\" or \"Plan 1-200\" as previously "
                  L"used) could not be found");
        EXPECT_EQ(ArchDbDispRepWallWrap::isArchInternalUse(), 0);
    }
}

// Lines (each in `pieces` pieces) around (0,0)-(4,4), then (4,4)-(8,8), walked through (4,4) twice,
// and a square of lines on (20,0)-(22,2).
void figureEight(Drawing& d, int pieces) {
    const double corners[][2] = {{0, 0}, {4, 0}, {4, 4}, {8, 4}, {8, 8}, {4, 8}, {4, 4}, {0, 4}, {0, 0}};
    for (int c = 0; c + 1 < 9; ++c)
        for (int k = 0; k < pieces; ++k) {
            const double t0 = double(k) / pieces, t1 = double(k + 1) / pieces;
            const auto& a = corners[c];
            const auto& b = corners[c + 1];
            d.line(a[0] + t0 * (b[0] - a[0]), a[1] + t0 * (b[1] - a[1]), a[0] + t1 * (b[0] - a[0]),
                   a[1] + t1 * (b[1] - a[1]));
        }
    d.line(20, 0, 22, 0), d.line(22, 0, 22, 2), d.line(22, 2, 20, 2), d.line(20, 2, 20, 0);
}

TEST(FindRooms2d, Boundaries) {
    struct Case {
        const char* name;
        void (*build)(Drawing&);
        int count;
        std::vector<double> areas;
    };
    const Case cases[] = {
        {"two nested rectangles of lines",
         [](Drawing& d) {
             d.line(0, 0, 5, 0), d.line(5, 0, 5, 4), d.line(5, 4, 0, 4), d.line(0, 4, 0, 0);
             d.line(-0.2, -0.2, 5.2, -0.2), d.line(5.2, -0.2, 5.2, 4.2), d.line(5.2, 4.2, -0.2, 4.2);
             d.line(-0.2, 4.2, -0.2, -0.2);
         },
         2, {20.00}},
        // A closed polyline on its own is a room outline; four lines closing on each other are
        // the outline of a wall drawn as lines and bound nothing.
        {"one closed polyline alone", [](Drawing& d) { d.rectangle(0, 0, 5, 4); }, 1, {20.00}},
        {"one closed polyline with an arc side alone",
         [](Drawing& d) { d.polyline({{4, 0}, {10, 0}, {10, 5}, {4, 5}}, {0, 1, 0, 0}); }, 1, {39.82}},
        {"four lines forming one rectangle",
         [](Drawing& d) { d.line(0, 0, 5, 0), d.line(5, 0, 5, 4), d.line(5, 4, 0, 4), d.line(0, 4, 0, 0); }, 0, {}},
        {"four closed polylines",
         [](Drawing& d) {
             d.rectangle(0, 0, 4, 5), d.rectangle(4, 0, 10, 5), d.rectangle(0, 5, 4, 8), d.rectangle(4, 5, 10, 8);
         },
         -1, {20, 30, 12, 18}},
        // Each cell is a room; the outline of the plan holds them and is none.
        {"grid of shared lines",
         [](Drawing& d) {
             for (double y : {0.0, 5.0, 8.0}) d.line(0, y, 4, y), d.line(4, y, 10, y);
             for (double x : {0.0, 4.0, 10.0}) d.line(x, 0, x, 5), d.line(x, 5, x, 8);
         },
         5, {20, 30, 12, 18}},
        {"arc segment",
         [](Drawing& d) {
             d.rectangle(0, 0, 4, 5);
             d.polyline({{4, 0}, {10, 0}, {10, 5}, {4, 5}}, {0, 1, 0, 0});
         },
         -1, {20.00, 39.82}},
        {"walk left open at the end",
         [](Drawing& d) { d.line(0, 0, 5, 0), d.line(5, 0, 5, 4), d.line(5, 4, 0, 4), d.line(0, 4, 0, 0.5); },
         -1, {}},
        // Two squares touching at (4,4): each is a room, and the outline around both, walked
        // through that point twice, has the loop first closed at it cut off. A square elsewhere
        // keeps the walk from being alone.
        // The room lies left of the arc side of its outline, apart from the arc's circle: it is
        // found inside by the crossing of the arc's chord, and the outline is no room.
        {"room in an outline with an arc side",
         [](Drawing& d) {
             d.polyline({{0, 0}, {10, 0}, {10, 6}, {0, 6}}, {0, 1, 0, 0});
             d.rectangle(1, 2, 3, 4);
         },
         2, {4.00}},
        {"pinched loop cut off", [](Drawing& d) { figureEight(d, 1); }, -1, {16.00, 16.00, 4.00}},
        {"pinched loop cut off on a long boundary", [](Drawing& d) { figureEight(d, 5); }, -1, {16.00, 16.00, 4.00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing d;
        c.build(d);
        const int count = getRoomsArrayFrom2dSegments(d.segments, &d.rooms, 0.005);
        if (c.count >= 0) {
            EXPECT_EQ(count, c.count);
        }
        std::vector<double> got = roomAreas(d.rooms), want = c.areas;
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
    }
}

TEST(FindRooms2d, ArcRingHasOneArcSegment) {
    Drawing d;
    d.rectangle(0, 0, 4, 5);
    d.polyline({{4, 0}, {10, 0}, {10, 5}, {4, 5}}, {0, 1, 0, 0});
    getRoomsArrayFrom2dSegments(d.segments, &d.rooms, 0.005);
    int arcs = 0;
    for (int i = 0; i < d.rooms.GetSize(); ++i)
        if (d.rooms.boundaryAt(i)->m_bFinished)
            for (const AecGeRingSeg& seg : d.rooms.boundaryAt(i)->m_pRing->segments()) arcs += seg.isArc() ? 1 : 0;
    EXPECT_EQ(arcs, 1);
}

// The areas of the finished rooms, largest first, each within `relative` of its size.
void expectRoomAreas(CRoomObArray& rooms, std::vector<double> want, double relative) {
    std::vector<double> got;
    for (int i = 0; i < rooms.GetSize(); ++i) {
        RoomBoundary* b = rooms.boundaryAt(i);
        if (b->m_bFinished && b->m_bIsRoom) got.push_back(netArea(b, &rooms));
    }
    std::sort(got.begin(), got.end(), std::greater<>());
    std::sort(want.begin(), want.end(), std::greater<>());
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], relative * want[i]) << "room " << i;
}

// Plans of lines as they come from other programs: lines crossing and ending on each other, a
// line ending free inside a room, an arc as a side, a block of rooms standing in a room. Every
// room is found once with its own area, and no other loop is taken for a room.
TEST(FindRooms2d, LinePlans) {
    // A room of 10 x 4 on (0,0) in single lines, split by a line at x = 4 that ends on the long
    // sides' insides (rooms of 16 and 24).
    auto base = [](Drawing& d) {
        d.line(0, 0, 10, 0), d.line(10, 0, 10, 4), d.line(10, 4, 0, 4), d.line(0, 4, 0, 0);
    };
    struct Case {
        const char* name;
        std::function<void(Drawing&)> build;
        std::vector<double> areas;
    };
    const Case cases[] = {
        {"T-junctions", [&](Drawing& d) { base(d), d.line(4, 0, 4, 4); }, {16, 24}},
        {"line crossing one side and ending on the other", [&](Drawing& d) { base(d), d.line(4, -2, 4, 4); }, {16, 24}},
        {"line ending free inside a room", [&](Drawing& d) { base(d), d.line(4, 0, 4, 4), d.line(7, 0, 7, 2.5); }, {16, 24}},
        {"two lines crossing inside a room",
         [&](Drawing& d) { base(d), d.line(4, 0, 4, 4), d.line(0, 2, 4, 2), d.line(2, 0, 2, 4); },
         {4, 4, 4, 4, 24}},
        {"arc side",
         [&](Drawing& d) {
             d.line(0, 0, 10, 0), d.line(10, 4, 0, 4), d.line(0, 4, 0, 0), d.line(4, 0, 4, 4);
             d.post(new AcDbArc(Pt(10, 2, 0), 2.0, -std::numbers::pi / 2, std::numbers::pi / 2));
         },
         {16, 24 + 2 * std::numbers::pi}},
        // The block's outline is a hole of the room it stands in.
        {"block of two rooms standing in a room",
         [&](Drawing& d) {
             base(d), d.line(4, 0, 4, 4);
             d.line(6, 1, 9, 1), d.line(9, 1, 9, 3), d.line(9, 3, 6, 3), d.line(6, 3, 6, 1), d.line(7.5, 1, 7.5, 3);
         },
         {16, 18, 3, 3}},
        {"one line", [](Drawing& d) { d.line(0, 0, 10, 0); }, {}},
        // A closed loop that meets no other line, standing in a room of the plan: a room of its
        // own and a hole of the room around it.
        {"loop of lines standing in a room",
         [&](Drawing& d) {
             base(d), d.line(4, 0, 4, 4);
             d.line(6, 1, 8, 1), d.line(8, 1, 8, 3), d.line(8, 3, 6, 3), d.line(6, 3, 6, 1);
         },
         {16, 20, 4}},
        {"closed polyline standing in a room", [&](Drawing& d) { base(d), d.line(4, 0, 4, 4), d.rectangle(5, 1, 8, 3); },
         {16, 18, 6}},
        {"circle of two arcs standing in a room",
         [&](Drawing& d) {
             base(d), d.line(4, 0, 4, 4);
             d.post(new AcDbArc(Pt(7, 2, 0), 1.0, 0.0, std::numbers::pi));
             d.post(new AcDbArc(Pt(7, 2, 0), 1.0, std::numbers::pi, 2 * std::numbers::pi));
         },
         {16, 24 - std::numbers::pi, std::numbers::pi}},
        // Two loops, one in the other, are a wall drawn as its two outlines: the room inside it
        // and the room around it, with the wall as a hole.
        {"wall of two outlines standing in a room",
         [&](Drawing& d) { base(d), d.line(4, 0, 4, 4), d.rectangle(5, 0.5, 9, 3.5), d.rectangle(5.2, 0.7, 8.8, 3.3); },
         {16, 12, 3.6 * 2.6}},
        {"loop touching a side of the room with a corner",
         [&](Drawing& d) {
             base(d), d.line(4, 0, 4, 4);
             d.line(8, 0, 9, 1), d.line(9, 1, 8, 2), d.line(8, 2, 7, 1), d.line(7, 1, 8, 0);
         },
         {16, 22, 2}},
        // A bay of an arc closed by a line across it is a room of two edges.
        {"arc bay closed by a line",
         [&](Drawing& d) {
             base(d), d.line(4, 0, 4, 4);
             d.post(new AcDbArc(Pt(10, 2, 0), 2.0, -std::numbers::pi / 2, std::numbers::pi / 2));
         },
         {16, 24, 2 * std::numbers::pi}},
        {"circle halved by a line",
         [](Drawing& d) {
             d.post(new AcDbArc(Pt(0, 0, 0), 2.0, 0.0, std::numbers::pi));
             d.post(new AcDbArc(Pt(0, 0, 0), 2.0, std::numbers::pi, 2 * std::numbers::pi));
             d.line(-2, 0, 2, 0);
         },
         {2 * std::numbers::pi, 2 * std::numbers::pi}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing d;
        c.build(d);
        getRoomsArrayFrom2dSegments(d.segments, &d.rooms, 0.005);
        expectRoomAreas(d.rooms, c.areas, 1e-9);
    }
}

// A walk closed by two edges: a face when they are different curves and plain segments are
// traced, else a way there and back (and, from walls, always dropped). Each pair, from (0,0) to
// (4,0) and back, is traced beside a unit square on (10,0).
TEST(FindRooms2d, WalksClosedByTwoEdges) {
    struct Edge {
        AcGePoint2d from, to;
        bool arc;
        AcGePoint2d onArc;
    };
    const Edge out{{0, 0}, {4, 0}, false, {}}, back{{4, 0}, {0, 0}, false, {}};
    const Edge upOut{{0, 0}, {4, 0}, true, {2, 2}}, upBack{{4, 0}, {0, 0}, true, {2, 2}};
    const Edge downBack{{4, 0}, {0, 0}, true, {2, -1}};
    // Below the chord the arc through (2,-1) is a segment of the circle of radius 2.5 about (2,1.5).
    const double half = 2 * std::numbers::pi, below = 6.25 * std::acos(0.6) - 3.0;
    struct Case {
        const char* name;
        Edge first, second;
        bool plainSegments;
        double area;  // of the face the two edges bound; 0 for none
    };
    const Case cases[] = {
        {"line and line back", out, back, true, 0.0},
        {"arc and the same arc back", upOut, upBack, true, 0.0},
        {"line closed by an arc", out, upBack, true, half},
        {"arc closed by a line", upOut, back, true, half},
        {"two arcs apart", upOut, downBack, true, half + below},
        {"line closed by an arc, from walls", out, upBack, false, 0.0},
    };
    AcGeTol tol;
    tol.setEqualPoint(0.005);
    tol.setEqualVector(0.005);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* edges = new CObArray;
        const Edge square[] = {{{10, 0}, {11, 0}, false, {}}, {{11, 0}, {11, 1}, false, {}}, {{11, 1}, {10, 1}, false, {}},
                               {{10, 1}, {10, 0}, false, {}}};
        for (const Edge& e : {c.first, c.second, square[0], square[1], square[2], square[3]}) {
            auto* edge = new WallEdge;
            edge->m_seg.set(e.from, e.to);
            edge->m_bArc = e.arc;
            edge->m_ptOnArc = e.onArc;
            edges->Add(edge);
        }
        wessic::SegmentPlan plan;
        CRoomObArray rooms;
        AcArray<AcDbObjectId> none;
        const int count =
            wessic::traceAndNestBoundaries(&rooms, edges, none, tol, false, false, false, c.plainSegments ? &plan : nullptr);
        ASSERT_EQ(count, c.area > 0.0 ? 2 : 1);
        std::vector<double> areas;
        for (int i = 0; i < rooms.GetSize(); ++i) areas.push_back(ringArea(rooms.boundaryAt(i)));
        std::sort(areas.begin(), areas.end());
        EXPECT_NEAR(areas.front(), 1.0, 1e-9);
        if (count == 2) {
            EXPECT_NEAR(areas.back(), c.area, 1e-9 * c.area);
        }
    }
}

// Grids of 10 x 10, 32 x 32 and 100 x 100 rooms of jittered sizes in single lines, each grid edge
// a line of its own or each grid line one line across the plan: one room per cell.
TEST(FindRooms2d, SingleLineGrids) {
    for (const int n : {10, 32, 100})
        for (const bool across : {false, true}) {
            SCOPED_TRACE(testing::Message() << n << " x " << n << (across ? ", lines across" : ""));
            const arch::testing::GridPlan g = arch::testing::makeGridPlan(n, n, 2425u + static_cast<unsigned>(n));
            Drawing d;
            for (const auto& l : across ? arch::testing::gridLinesAcross(g) : arch::testing::gridEdges(g))
                d.line(l.x0, l.y0, l.x1, l.y1);
            getRoomsArrayFrom2dSegments(d.segments, &d.rooms, 0.005);
            std::vector<double> cells;
            for (int r = 0; r < n; ++r)
                for (int c = 0; c < n; ++c) cells.push_back((g.xs[c + 1] - g.xs[c]) * (g.ys[r + 1] - g.ys[r]));
            expectRoomAreas(d.rooms, cells, 1e-9);
        }
}

// Double lines whose faces run across the plan and cross at every junction: every piece between
// crossing faces is found, as a general polygonizer finds them: the 9 rooms, the 24 pieces of
// wall between junctions and the 16 junctions.
TEST(FindRooms2d, DoubleLinesCrossingAtTheJunctions) {
    arch::testing::GridPlan g;
    g.xs = {0, 4, 9, 12};
    g.ys = {0, 5, 8, 14};
    Drawing d;
    for (const auto& l : arch::testing::crossingWallFaces(g, 0.2)) d.line(l.x0, l.y0, l.x1, l.y1);
    getRoomsArrayFrom2dSegments(d.segments, &d.rooms, 0.005);
    // Clear widths 3.8, 4.8, 2.8 and heights 4.8, 2.8, 5.8; wall pieces 0.2 wide.
    std::vector<double> want = {18.24, 23.04, 13.44, 10.64, 13.44, 7.84, 22.04, 27.84, 16.24};
    for (double side : {3.8, 4.8, 2.8, 4.8, 2.8, 5.8})
        for (int k = 0; k < 4; ++k) want.push_back(0.2 * side);
    for (int k = 0; k < 16; ++k) want.push_back(0.04);
    expectRoomAreas(d.rooms, want, 1e-9);
}

TEST(FindRoomsWalls, OutermostRingAndExactWalls) {
    {
        Drawing d;
        d.box(0, 0, 5, 4);
        AecGeRing* ring = nullptr;
        ASSERT_TRUE(getOutermostRing(d.walls, ring));
        std::unique_ptr<AecGeRing> owned(ring);
        EXPECT_NEAR(ring->signedArea(), 21.84, 1e-9);
        AecGeRing* none = nullptr;
        EXPECT_FALSE(getOutermostRing(AcArray<AcDbObjectId>(), none));
        EXPECT_EQ(none, nullptr);
    }
    // Exact walls: a room counts only when its walls are exactly the given ones.
    struct Case {
        const char* name;
        void (*build)(Drawing&);
        int rooms, exactRooms;
    };
    const Case cases[] = {
        {"one room of all the walls", [](Drawing& d) { d.box(0, 0, 5, 4); }, 1, 1},
        {"two rooms, each of some of the walls",
         [](Drawing& d) {
             d.box(0, 0, 9, 4);
             d.wall({5, 0, 0}, {5, 4, 0});
         },
         2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing d;
        c.build(d);
        CRoomObArray loose, exact;
        getRoomsArrayEx(d.walls, d.cutOuts, &loose, 0.005, false, 0, 0.0);
        getRoomsArrayEx(d.walls, d.cutOuts, &exact, 0.005, true, 0, 0.0);
        EXPECT_EQ(loose.getRoomFinishedCount(), c.rooms);
        EXPECT_EQ(exact.getRoomFinishedCount(), c.exactRooms);
    }
}

// Hand-made wall edges through the overlap clean-up: each wall's edges afterwards, in order.
TEST(FindRoomsOverlaps, DoubledStretchesAndWallsRunningIn) {
    using Seg = std::pair<AcGePoint2d, AcGePoint2d>;
    struct Case {
        const char* name;
        std::vector<std::vector<Seg>> walls;
        std::vector<std::vector<Seg>> want;
    };
    const Case cases[] = {
        {"partly doubled stretch goes from both",
         {{{{0, 0}, {5, 0}}}, {{{3, 0}, {8, 0}}}},
         {{{{3, 0}, {0, 0}}}, {{{5, 0}, {8, 0}}}}},
        {"covered edge goes, the covering one is split around it",
         {{{{0, 0}, {5, 0}}}, {{{1, 0}, {4, 0}}}},
         {{{{0, 0}, {1, 0}}, {{4, 0}, {5, 0}}}, {}}},
        {"edge running into another wall is cut at its face",
         {{{{0, 0}, {10, 0}}}, {{{5, 0}, {5, 3}}, {{5, 3}, {6, 3}}, {{6, 3}, {6, 1}}}},
         {{{{5, 0}, {0, 0}}}, {{{5, 0}, {5, 3}}, {{5, 3}, {6, 3}}, {{6, 3}, {6, 1}}}}},
        {"walls meeting end to end stay", {{{{0, 0}, {5, 0}}}, {{{5, 0}, {5, 4}}}}, {{{{0, 0}, {5, 0}}}, {{{5, 0}, {5, 4}}}}},
    };
    AcGeTol tol;
    tol.setEqualPoint(0.005);
    tol.setEqualVector(0.005);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CObArray edges;
        std::vector<std::unique_ptr<WallStruct>> walls;
        for (const auto& wallSegs : c.walls) {
            walls.push_back(std::make_unique<WallStruct>());
            for (const Seg& seg : wallSegs) {
                auto* e = new WallEdge;
                e->m_seg.set(seg.first, seg.second);
                edges.Add(e);
                walls.back()->m_pEdges->Add(e);
            }
        }
        wessic::resolveWallOverlaps(walls, &edges, tol);
        ASSERT_EQ(walls.size(), c.want.size());
        int total = 0;
        for (std::size_t w = 0; w < walls.size(); ++w) {
            SCOPED_TRACE(w);
            ASSERT_EQ(walls[w]->m_pEdges->GetSize(), static_cast<INT_PTR>(c.want[w].size()));
            for (std::size_t k = 0; k < c.want[w].size(); ++k) {
                const WallEdge* e = wessic::edgeAt(walls[w]->m_pEdges, static_cast<INT_PTR>(k));
                EXPECT_TRUE(e->m_seg.startPoint().isEqualTo(c.want[w][k].first, tol)) << k;
                EXPECT_TRUE(e->m_seg.endPoint().isEqualTo(c.want[w][k].second, tol)) << k;
            }
            total += static_cast<int>(c.want[w].size());
        }
        EXPECT_EQ(edges.GetSize(), total);  // dropped edges leave the list too
        walls.clear();
        for (INT_PTR i = 0; i < edges.GetSize(); ++i) delete edges.GetAt(i);
    }
}

TEST(FindRoomsProgress, WithoutTheUserInterfaceModuleTheMeterAnswersMinusOneAndZero) {
    EXPECT_EQ(wessic::setStatusBarProgressMeter(L"Walls", 0, 10), -1);
    EXPECT_EQ(wessic::setStatusBarProgressMeterPos(5), 0);
    wessic::restoreStatusBar();
    // A drawing large enough to run the meters still gives its rooms: a row of 40 rooms.
    Drawing d;
    d.wall({0, 0, 0}, {160, 0, 0});
    d.wall({0, 4, 0}, {160, 4, 0});
    for (int x = 0; x <= 160; x += 4) d.wall({double(x), 0, 0}, {double(x), 4, 0});
    ASSERT_GT(d.walls.length(), 30);
    getRoomsArray(d.walls, d.cutOuts, &d.rooms, 0.005);
    EXPECT_EQ(d.rooms.getRoomFinishedCount(), 40);
}

TEST(RoomBoundaryLists, CountsFollowTheLists) {
    RoomBoundary b;
    b.addContains(3);
    b.addContains(3);
    b.addContains(5);
    b.removeContains(3);
    EXPECT_EQ(b.m_iContainsCount, 2);
    EXPECT_TRUE(b.checkContains(3));
    EXPECT_EQ(b.getContainsAt(2), -1);
    EXPECT_EQ(b.getContainsAt(-1), -1);
    b.moveFromContainsToSubtraction(5);
    b.moveFromContainsToSubtraction(7);
    EXPECT_EQ(b.m_iSubtractionCount, 1);
    EXPECT_EQ(b.getSubtractionAt(0), 5);
    EXPECT_FALSE(b.checkIsContained(0));

    CRoomObArray rooms;
    for (int i = 0; i < 3; ++i) rooms.Add(new RoomBoundary);
    rooms.boundaryAt(2)->m_bFinished = true;
    rooms.boundaryAt(2)->addIsContained(0);
    rooms.boundaryAt(2)->addIsContained(1);
    EXPECT_EQ(rooms.getOutermostRoom(), -1);
    EXPECT_EQ(rooms.getRoomFinishedCount(), 1);
}

TEST(ArchDbDispRepWallWrap, FilingAndOpen) {
    Drawing d;
    struct Case {
        Adesk::Int16 version;
        bool withBoolean;
        Acad::ErrorStatus status;
        int remaining;  // items left in the filer after reading
    };
    for (const Case& c : {Case{30, false, Acad::eOk, 0}, Case{25, true, Acad::eOk, 0},
                          Case{31, false, Acad::eMakeMeProxy, 0}}) {
        SCOPED_TRACE(c.version);
        AcDbDwgMemoryFiler filer;
        ArchDbDispRepWallWrap written;
        ASSERT_EQ(written.AecDbDispRepWallPlan::dwgOutFields(&filer), Acad::eOk);
        filer.writeInt16(c.version);
        if (c.withBoolean) filer.writeBoolean(Adesk::kTrue);
        filer.writeInt16(77);  // what follows the object
        filer.seek(0, 0);
        ArchDbDispRepWallWrap read;
        EXPECT_EQ(read.dwgInFields(&filer), c.status);
        if (c.status == Acad::eOk) {
            Adesk::Int16 next = 0;
            filer.readInt16(&next);
            EXPECT_EQ(next, 77);
        }
    }
    ArchDbDispRepWallWrap* wrapper = nullptr;
    EXPECT_EQ(ArchDbDispRepWallWrap::open(wrapper, AcDbObjectId(), AcDb::kForRead), Acad::eNullObjectId);
    EXPECT_EQ(ArchDbDispRepWallWrap::open(wrapper, d.wall({0, 0, 0}, {1, 0, 0}), AcDb::kForRead),
              Acad::eNotThatKindOfClass);
    EXPECT_EQ(wrapper, nullptr);
    // No transaction manager here: after the null-id check every id answers 3.
    EXPECT_EQ(ArchDbDispRepWallWrap::openTrans(wrapper, AcDbObjectId(), AcDb::kForRead), Acad::eNullObjectId);
    EXPECT_EQ(ArchDbDispRepWallWrap::openTrans(wrapper, d.walls[0], AcDb::kForRead), Acad::eInvalidInput);
    EXPECT_EQ(wrapper, nullptr);
    std::wstring name;
    ArchDbDispRepWallWrap().viewTypeDisplayName(name);
    EXPECT_EQ(name, L"Arch Plan 1-200");
}

TEST(WessicDbxApp, StartsTheAecModulesOnce) {
    WessicDbxApp app(nullptr, nullptr);
    const wchar_t* modules[] = {L"AecBase60", L"AecArchBase60", L"AecScheduleData60"};
    int before[3];
    for (int i = 0; i < 3; ++i) before[i] = aecModuleServiceStarts(modules[i]);
    EXPECT_EQ(app.registerServices(), Acad::eOk);
    EXPECT_EQ(app.registerServices(), Acad::eOk);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(aecModuleServiceStarts(modules[i]), before[i] + 1) << i;
    EXPECT_EQ(app.unRegisterServices(), Acad::eOk);
    EXPECT_EQ(app.unRegisterServices(), Acad::eOk);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(aecModuleServiceStarts(modules[i]), before[i]) << i;
    std::vector<CString> required;
    app.getRequiredModules(required);
    ASSERT_EQ(required.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(std::wstring(required[i]), modules[i]);
}

// The finished room of an array (the first).
RoomBoundary* firstRoom(CRoomObArray& rooms) {
    for (int i = 0; i < rooms.GetSize(); ++i)
        if (rooms.boundaryAt(i)->m_bFinished && rooms.boundaryAt(i)->m_bIsRoom) return rooms.boundaryAt(i);
    return nullptr;
}

TEST(FindRoomsRegions, HolesMoveTheirWallsToTheCutOuts) {
    Drawing d;
    d.box(0, 0, 5, 4);
    const AcDbObjectId free = d.wall({1, 2, 0}, {3, 2, 0});
    ASSERT_GT(getRoomsArray(d.walls, d.cutOuts, &d.rooms, 0.005), 0);
    RoomBoundary* room = firstRoom(d.rooms);
    ASSERT_NE(room, nullptr);
    ASSERT_TRUE(room->m_aWallIds.contains(free));
    std::unique_ptr<AcDbRegion> region(room->createAcDbRegion(&d.rooms));
    ASSERT_TRUE(region);
    double area = 0.0;
    ASSERT_EQ(region->getArea(area), Acad::eOk);
    EXPECT_NEAR(area, 17.84, 1e-6);
    EXPECT_EQ(region->numLoops(), 2);
    EXPECT_FALSE(room->m_aWallIds.contains(free));
    EXPECT_EQ(room->m_aWallIds.length(), 4);
    ASSERT_EQ(room->m_aCutOutIds.length(), 1);
    EXPECT_EQ(room->m_aCutOutIds[0], free);
    // The boundary keeps its ring for the other creators.
    EXPECT_NEAR(netArea(room, &d.rooms), 17.84, 1e-6);
}

TEST(FindRoomsRegions, ArcsAndCutOuts) {
    {
        SCOPED_TRACE("arc segment, both directions");
        Drawing d;
        d.rectangle(0, 0, 4, 5);
        d.polyline({{4, 0}, {10, 0}, {10, 5}, {4, 5}}, {0, 1, 0, 0});
        getRoomsArrayFrom2dSegments(d.segments, &d.rooms, 0.005);
        std::vector<double> areas;
        for (int i = 0; i < d.rooms.GetSize(); ++i) {
            RoomBoundary* b = d.rooms.boundaryAt(i);
            if (!b->m_bFinished) continue;
            std::unique_ptr<AcDbRegion> region(b->createAcDbRegion(&d.rooms));
            ASSERT_TRUE(region);
            double area = 0.0;
            region->getArea(area);
            areas.push_back(area);
            b->m_pRing->reverse();  // the same outline walked the other way round
            region.reset(b->createAcDbRegion(&d.rooms));
            ASSERT_TRUE(region);
            double reversed = 0.0;
            region->getArea(reversed);
            EXPECT_NEAR(reversed, area, 1e-9);
        }
        std::sort(areas.begin(), areas.end());
        ASSERT_EQ(areas.size(), 2u);
        EXPECT_NEAR(areas[0], 20.0, 1e-9);
        EXPECT_NEAR(areas[1], 30.0 + 3.125 * std::numbers::pi, 1e-9);
    }
    {
        SCOPED_TRACE("column cut out");
        Drawing d;
        d.box(0, 0, 5, 4);
        AecMassElemParams box;
        box.width = box.depth = 0.4;
        box.location = {2.5, 2, 0};
        AcDbObjectId id;
        ASSERT_EQ(aecAddMassElem(&d.db, box, id), Acad::eOk);
        d.cutOuts.append(id);
        getRoomsArray(d.walls, d.cutOuts, &d.rooms, 0.005);
        RoomBoundary* room = firstRoom(d.rooms);
        ASSERT_NE(room, nullptr);
        std::unique_ptr<AcDbRegion> region(room->createAcDbRegion(&d.rooms));
        ASSERT_TRUE(region);
        double area = 0.0;
        region->getArea(area);
        EXPECT_NEAR(area, 18.08, 1e-6);
        EXPECT_EQ(room->m_aWallIds.length(), 4);
    }
    RoomBoundary empty;
    CRoomObArray none;
    // No outline: an empty region, as the platform leaves it.
    std::unique_ptr<AcDbRegion> nothing(empty.createAcDbRegion(&none));
    ASSERT_TRUE(nothing);
    EXPECT_TRUE(nothing->isNull());
}

AcDbObjectId massElement(Drawing& d, const AecMassElemParams& params) {
    AcDbObjectId id;
    EXPECT_EQ(aecAddMassElem(&d.db, params, id), Acad::eOk);
    return id;
}

TEST(FindRoomsCutOuts, ColumnStandingInTheRoom) {
    Drawing d;
    d.box(0, 0, 5, 4);
    AecMassElemParams box;
    box.width = box.depth = 0.4;
    box.location = {2.5, 2, 0};
    d.cutOuts.append(massElement(d, box));
    ASSERT_EQ(getRoomsArrayEx(d.walls, d.cutOuts, &d.rooms, 0.005, false, 0, 0.0), 2);
    RoomBoundary* room = d.rooms.boundaryAt(0)->m_bIsRoom ? d.rooms.boundaryAt(0) : d.rooms.boundaryAt(1);
    ASSERT_TRUE(room->m_bFinished);
    EXPECT_NEAR(ringArea(room), 18.24, 1e-9);
    ASSERT_EQ(room->m_iMassingCount, 1);
    EXPECT_EQ(room->m_aCutOutIds.length(), 1);
    EXPECT_EQ(room->m_aCutOutIds[0], d.cutOuts[0]);
    EXPECT_LT(static_cast<Massing*>(room->m_pMassings->GetAt(0))->m_pRing->signedArea(), 0.0);
    std::unique_ptr<AecGeProfile> profile(room->createProfile(&d.rooms));
    ASSERT_TRUE(profile);
    EXPECT_NEAR(profile->area(), 18.08, 1e-6);
    EXPECT_GT(profile->rings()[0].signedArea(), 0.0);
}

TEST(FindRoomsCutOuts, Outlines) {
    Drawing d;
    AecMassElemParams box;
    box.width = 4;
    box.depth = 2;
    std::unique_ptr<AecGeRing> ring(getMassingRing(massElement(d, box), &d.db));
    ASSERT_TRUE(ring);
    const std::vector<AcGePoint2d> corners{{-2, -1}, {2, -1}, {2, 1}, {-2, 1}};
    ASSERT_EQ(ring->length(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(ring->segments()[i].startPoint().isEqualTo(corners[i])) << i;
    EXPECT_GT(ring->signedArea(), 0.0);

    AecMassElemParams cylinder;
    cylinder.shape = kAecMassCylinder;
    cylinder.radius = 1.5;
    cylinder.location = {10, 0, 0};
    ring.reset(getMassingRing(massElement(d, cylinder), &d.db));
    ASSERT_TRUE(ring);
    ASSERT_EQ(ring->length(), 2);
    for (const AecGeRingSeg& seg : ring->segments()) EXPECT_LT(seg.bulge(), 0.0);

    const AcDbObjectId tilted = massElement(d, box);
    {
        AecDbMassElem* element = nullptr;
        ASSERT_EQ(aecOpenObject(element, tilted, AcDb::kForWrite), Acad::eOk);
        element->setEcs(AcGeMatrix3d::rotation(0.3, AcGeVector3d::kXAxis));
        element->close();
    }
    EXPECT_EQ(getMassingRing(tilted, &d.db), nullptr);
    EXPECT_EQ(getMassingRing(d.wall({0, 0, 0}, {1, 0, 0}), &d.db), nullptr);
}

}  // namespace
