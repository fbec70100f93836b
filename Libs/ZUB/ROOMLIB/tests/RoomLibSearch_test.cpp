// The search of closed room outlines in the segment graph, and the point-in-outline query.
#include <gtest/gtest.h>

#include <cmath>

#include "RoomLibDrawing.h"

namespace {

// Adds nothing to the shared drawing; its own type gives these tests their own suite name.
class RoomSearchTest : public roomtest::RoomLibDrawing {};

}  // namespace

TEST_F(RoomSearchTest, ARectangleOfWallFacesIsOneOutlineWithItsAreaAndPerimeter) {
    rectangle(0, 0, 4, 3);
    ASSERT_EQ(search(), 1);
    EXPECT_EQ(gRoomCount, 1);
    const closed_polyline* p = gPolylines[0];
    EXPECT_EQ(edges(p), 4);
    // The sign of the area depends on the direction in which the outline was walked, so only its
    // size is compared: 4 x 3 = 12, with a perimeter of 2 x (4 + 3) = 14.
    EXPECT_DOUBLE_EQ(std::fabs(p->area), 12.0);
    EXPECT_DOUBLE_EQ(p->perimeter, 14.0);
    EXPECT_NE(printed().find(L"1 room outlines found."), std::wstring::npos) << printed();
    EXPECT_EQ(zubtest::recordedReportCount(), 0);
}

// Both rings are closed and would pass as outlines by shape alone. The first is 5 long and only
// 0.3 wide; the second has 3200 x 3200 = 10240000, which is above the limit.
TEST_F(RoomSearchTest, RingsThatAreNoRoomAreRefused) {
    const struct Case {
        const char* what;
        std::vector<AcGePoint2d> corners;
    } cases[] = {
        {"the ring around one wall body", {{0, 0}, {5, 0}, {5, 0.3}, {0, 0.3}}},
        {"an area of 9999999.99 or more", {{0, 0}, {3200, 0}, {3200, 3200}, {0, 3200}}},
    };
    for (const Case& c : cases) {
        InitROOMLIB();
        ring(c.corners);
        EXPECT_EQ(search(), 0) << c.what;
        clearDrawing();
    }
}

// Two half circles over the same chord close into a full circle, and the search still has to
// return nothing.
TEST_F(RoomSearchTest, TwoArcsNeverMakeAnOutline) {
    polylineWall(0, 0, 2, 0, 1.0);
    polylineWall(2, 0, 0, 0, 1.0);
    EXPECT_EQ(search(), 0);
}

// The faces at 5 and 5.3 leave two rooms of 5 x 4 = 20. The outer walls are split at both faces
// and the 0.3 pieces between them removed, so no outline can run through the wall body.
TEST_F(RoomSearchTest, TwoRoomsBesideOneWallRunAlongItsTwoFaces) {
    // Outer walls of 10.3 x 4, a wall of two faces at x = 5 and 5.3 between the rooms.
    rectangle(0, 0, 10.3, 4);
    wall(5, 0, 5, 4);
    wall(5.3, 0, 5.3, 4);
    ASSERT_EQ(search(), 2);
    std::vector<double> areas = {std::fabs(gPolylines[0]->area), std::fabs(gPolylines[1]->area)};
    EXPECT_NEAR(areas[0], 20.0, 1e-9);
    EXPECT_NEAR(areas[1], 20.0, 1e-9);
    for (int i = 0; i < 2; ++i) {
        const closed_polyline* p = gPolylines[i];
        EXPECT_EQ(edges(p), 4);
        // Each room lies on one side of the wall and holds the point in its middle.
        EXPECT_NE(PunktInPolylinie(2.5, 2, p), PunktInPolylinie(7.8, 2, p));
        EXPECT_EQ(PunktInPolylinie(5.15, 2, p), 0);
    }
}

// The four walls close a ring in plan, but the third has thickness 2.5 and the others 0, so the
// walk cannot get past it.
TEST_F(RoomSearchTest, SegmentsOfAnotherHeightAreNotFollowed) {
    wall(0, 0, 4, 0);
    wall(4, 0, 4, 3);
    wall(4, 3, 0, 3, L"M_WAND", 2.5);
    wall(0, 3, 0, 0);
    EXPECT_EQ(search(), 0);
}

TEST_F(RoomSearchTest, TheSearchStopsAfter150Outlines) {
    // One square more than the limit. They are 1 wide and 3 apart, so they do not touch and each
    // would be an outline of its own.
    for (int i = 0; i < kRoomLibMaxOutlines + 1; ++i) rectangle(3.0 * i, 0, 3.0 * i + 1, 1);
    EXPECT_EQ(search(), kRoomLibMaxOutlines);
    EXPECT_EQ(gRoomCount, kRoomLibMaxOutlines);
    EXPECT_NE(printed().find(L"The room search stops after 150 outlines."), std::wstring::npos);
    EXPECT_NE(gPolylines[kRoomLibMaxOutlines - 1]->edges[0].segment, nullptr);
}

TEST_F(RoomSearchTest, ADeadlineAlreadyPastStopsTheSearch) {
    rectangle(0, 0, 4, 3);
    buildGraph();
    // Set by hand after buildGraph, because search() would put the deadline a minute ahead.
    OpenROOMLIB(std::time(nullptr) - 1);
    EXPECT_EQ(SCHRITT4Backtracking(), 0);
    EXPECT_NE(printed().find(L"Fehler: The time limit of the room search has passed."), std::wstring::npos)
        << printed();
    EXPECT_EQ(gPolylines[0]->edges[0].segment, nullptr);
}

TEST_F(RoomSearchTest, APointIsInsideASquareInEitherDirection) {
    rectangle(0, 0, 2, 2);
    ASSERT_EQ(search(), 1);
    // A copy of the edge list only; both outlines still point at the segments of the graph. The
    // backward one takes the edges from last to first and flips each direction flag, which
    // describes the same square walked the other way.
    closed_polyline forward = *gPolylines[0], backward;
    const int n = edges(&forward);
    for (int i = 0; i < n; ++i)
        backward.edges[i] = {forward.edges[n - 1 - i].segment, forward.edges[n - 1 - i].reversed != 0 ? 0 : 1};
    const struct {
        double x, y;
        int inside;
    } cases[] = {{1, 1, 1}, {0.1, 1.9, 1}, {3, 1, 0}, {-1, -1, 0}, {1, 2.5, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(PunktInPolylinie(c.x, c.y, &forward), c.inside) << c.x << "," << c.y;
        EXPECT_EQ(PunktInPolylinie(c.x, c.y, &backward), c.inside) << c.x << "," << c.y << " backwards";
    }
}

TEST_F(RoomSearchTest, TheOutermostWallAndPointsInADirection) {
    AcGePoint2d start, end;
    resbuf* chain = nullptr;
    double nearest[3] = {}, farthest[3] = {};
    EXPECT_EQ(AussersteWand(0, 1, 0, 0, &start, &end, &chain), RTERROR) << "an empty graph";
    EXPECT_EQ(AusserstePunkte(1, 0, 0, 0, nearest, farthest), RTERROR);

    rectangle(0, 0, 4, 3);
    buildGraph();
    // In the direction (0,1) the outermost wall is the upper one, and its ends come in the order
    // in which it was drawn.
    ASSERT_EQ(AussersteWand(0, 1, 0, 0, &start, &end, &chain), RTNORM);
    EXPECT_EQ(start, AcGePoint2d(4, 3));
    EXPECT_EQ(end, AcGePoint2d(0, 3));
    // The ring followed from each end of the wall back to that end.
    int points = 0;
    for (const resbuf* rb = chain; rb != nullptr; rb = rb->rbnext) ++points;
    EXPECT_EQ(points, 8);
    // The chain returned belongs to the caller.
    acutRelRb(chain);
    ASSERT_EQ(AusserstePunkte(1, 0, 0, 0, nearest, farthest), RTNORM);
    EXPECT_DOUBLE_EQ(nearest[0], 0.0);
    EXPECT_DOUBLE_EQ(farthest[0], 4.0);

    // A graph of two segments: the wall's end points and no chain.
    InitROOMLIB();
    clearDrawing();
    wall(0, 0, 4, 0);
    wall(0, 2, 4, 2);
    buildGraph();
    // The call replaces the pointer by null and does not release what it pointed to, so the old
    // list is kept in a second pointer and freed afterwards.
    chain = acutBuildList(RTSTR, L"old", RTNONE);
    resbuf* old = chain;
    ASSERT_EQ(AussersteWand(0, 1, 0, 0, &start, &end, &chain), RTNORM);
    EXPECT_EQ(chain, nullptr);
    acutRelRb(old);
    EXPECT_EQ(start.y, 2.0);
}
