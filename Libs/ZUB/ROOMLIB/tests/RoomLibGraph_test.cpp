// The segment graph of the room-outline library: walls read, joined where they continue each
// other, split where they cross, arcs replaced by polylines and short face pieces removed.
#include <gtest/gtest.h>

#include <algorithm>

#include "RoomLibDrawing.h"

namespace {

using roomtest::Name;

// Adds nothing to the shared drawing; its own type gives these tests their own suite name.
class RoomGraphTest : public roomtest::RoomLibDrawing {};

}  // namespace

TEST_F(RoomGraphTest, WallsAreReadJoinedOrLeftApart) {
    const struct Case {
        const char* what;
        std::vector<roomtest::Seg> walls;
        double thicknessOfLast;
        std::vector<std::wstring> expected;  // segments in list order
    } cases[] = {
        {"a line shorter than 0.005 is ignored", {{0, 0, 0.004, 0.003}}, 0, {}},
        {"two collinear walls sharing an end join", {{0, 0, 1, 0}, {1, 0, 3, 0}}, 0, {L"0,0-3,0"}},
        {"a third collinear piece joins as well", {{0, 0, 1, 0}, {2, 0, 3, 0}, {1, 0, 2, 0}}, 0, {L"0,0-3,0"}},
        {"a piece of 0.49 is not joined", {{0, 0, 1, 0}, {1, 0, 1.49, 0}}, 0, {L"1,0-1.49,0", L"0,0-1,0"}},
        {"another thickness is not joined", {{0, 0, 1, 0}, {1, 0, 3, 0}}, 0.5, {L"1,0-3,0", L"0,0-1,0"}},
        {"walls meeting at a corner stay apart", {{0, 0, 1, 0}, {1, 0, 1, 1}}, 0, {L"1,0-1,1", L"0,0-1,0"}},
    };
    for (const Case& c : cases) {
        // The graph is shared by the whole library, so it is emptied for each case; clearDrawing
        // at the end of the turn does the same for the walls, which everything() would otherwise
        // hand to the next case.
        InitROOMLIB();
        for (std::size_t i = 0; i < c.walls.size(); ++i) {
            const auto& w = c.walls[i];
            // Only the last wall takes the thickness of the case; the others keep 0, so 0.5 makes
            // two collinear walls differ in height.
            wall(w.x1, w.y1, w.x2, w.y2, L"M_WAND", i + 1 == c.walls.size() ? c.thicknessOfLast : 0.0);
        }
        EXPECT_EQ(SCHRITT1Verlaengern(everything()), RTNORM) << c.what;
        EXPECT_EQ(segmentTexts(), c.expected) << c.what;
        clearDrawing();
    }
    // Checked once after the loop, so a report raised in one of the cases fails the test.
    EXPECT_EQ(zubtest::recordedReportCount(), 0);
}

// The walls are drawn out of order, and c runs from 3 back to 2, so the order along the segment
// can come neither from the drawing order nor from the direction of the lines.
TEST_F(RoomGraphTest, AJoinedSegmentHoldsItsWallsInOrderAlongIt) {
    const Name c = wall(3, 0, 2, 0), a = wall(0, 0, 1, 0), b = wall(1, 0, 2, 0);
    ASSERT_EQ(SCHRITT1Verlaengern(everything()), RTNORM);
    const auto all = segments();
    ASSERT_EQ(all.size(), 1u);
    const AcGePoint2d start = roomlib::startOf(all[0]);
    const std::vector<std::wstring> forward = handles({a, b, c}), backward = handles({c, b, a});
    // The joined segment covers 0..3 and may run either way. A start left of the middle, 1.5,
    // means a, b, c; a start at 3 means c, b, a.
    EXPECT_EQ(handlesOf(all[0]), start.x < 1.5 ? forward : backward);
    EXPECT_EQ(zubtest::recordedReportCount(), 0);
}

// M_WAND is read and M_UNTER is not, OWAND is read and OBEN is not, so the first letter alone does
// not decide.
TEST_F(RoomGraphTest, OnlyWallLayersOfTheFixedRuleAreRead) {
    const struct {
        const ACHAR* layer;
        bool wall;
    } cases[] = {{L"M_WAND", true}, {L"OWAND", true}, {L"M_UNTER", false}, {L"OBEN", false},
                 {L"m_mauer", false}, {L"MW2A", false}};
    for (const auto& c : cases) {
        InitROOMLIB();
        const Name w = wall(0, 0, 2, 0, c.layer);
        ASSERT_EQ(SCHRITT1Verlaengern(everything()), RTNORM);
        EXPECT_EQ(segments().size(), c.wall ? 1u : 0u) << c.layer;
        // Removes the wall of this case, so that the next count sees only its own.
        acdbEntDel(w);
    }
}

// A bulge of -0.5 from (0,0) to (2,0) is the same arc as +0.5 from (2,0) to (0,0), so swapping the
// ends keeps the shape and makes the stored bulge positive. The second polyline has its vertices
// 0.001 apart and gives no segment, which leaves one.
TEST_F(RoomGraphTest, PolylineWallsWithANegativeBulgeAreStoredReversed) {
    polylineWall(0, 0, 2, 0, -0.5);
    polylineWall(5, 0, 5, 0.001, 1.0);  // its first two vertices coincide
    ASSERT_EQ(SCHRITT1Verlaengern(everything()), RTNORM);
    const auto all = segments();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(text(all[0]), L"2,0-0,0");
    EXPECT_EQ(all[0]->kind, 4);
    EXPECT_DOUBLE_EQ(all[0]->bulge, 0.5);
}

// Step 1 changes the drawing here: the arc entity goes and a polyline takes its place, with the
// height of the centre, 1.5, as its elevation. A quarter circle of radius 2 about the origin runs
// from (2,0) to (0,2).
TEST_F(RoomGraphTest, AnArcWallBecomesATwoVertexPolylineOnItsLayer) {
    auto* arc = new AcDbArc(AcGePoint3d(0, 0, 1.5), 2.0, 0.0, M_PI / 2);
    arc->setThickness(2.5);
    on(arc, L"M_BOGEN");
    ASSERT_EQ(SCHRITT1Verlaengern(everything()), RTNORM);
    const auto ids = entities();
    ASSERT_EQ(ids.size(), 1u);
    AcDbObjectPointer<AcDbPolyline> poly(ids[0], AcDb::kForRead);
    ASSERT_EQ(poly.openStatus(), Acad::eOk) << "the arc is replaced by a lightweight polyline";
    EXPECT_EQ(layerOf(poly.object()), L"M_BOGEN");
    EXPECT_EQ(poly->numVerts(), 2u);
    EXPECT_DOUBLE_EQ(poly->elevation(), 1.5);
    EXPECT_DOUBLE_EQ(poly->thickness(), 2.5);
    double bulge = 0.0;
    poly->getBulgeAt(0, bulge);
    // A bulge is the tangent of a quarter of the included angle: for 90 degrees tan(22.5 degrees),
    // about 0.4142.
    EXPECT_NEAR(bulge, std::tan(M_PI / 8), 1e-9);
    const auto all = segments();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(text(all[0]), L"2,0-0,2");
    EXPECT_EQ(all[0]->kind, 4);
    EXPECT_DOUBLE_EQ(all[0]->thickness, 2.5);
}

// The tolerance goes with the length of the wall that stops short. Its length is 4 here: a gap of
// 0.003 is 0.00075 of it and still counts as a crossing, a gap of 0.02 is 0.005 of it and does
// not. Two crossing middles give 2 + 2 segments, an end on a middle 2 + 1.
TEST_F(RoomGraphTest, CrossingsSplitTheSegments) {
    const struct Case {
        const char* what;
        std::vector<roomtest::Seg> walls;
        std::size_t segments;
    } cases[] = {
        {"two walls crossing in their middles", {{0, 0, 10, 0}, {5, -5, 5, 5}}, 4},
        {"a wall ending on another splits only the other", {{0, 0, 10, 0}, {5, 0, 5, 5}}, 3},
        {"a crossing 0.001 of the length beyond an end counts", {{0, 0, 10, 0}, {5, 0.003, 5, 4.003}}, 3},
        {"one farther beyond does not", {{0, 0, 10, 0}, {5, 0.02, 5, 4.02}}, 2},
        {"parallel walls do not cross", {{0, 0, 10, 0}, {0, 1, 10, 1}}, 2},
    };
    for (const Case& c : cases) {
        InitROOMLIB();
        for (const auto& w : c.walls) wall(w.x1, w.y1, w.x2, w.y2);
        // Gives the error of step 1 if there is one, otherwise the result of step 2.
        EXPECT_EQ(buildGraph(), RTNORM) << c.what;
        EXPECT_EQ(segments().size(), c.segments) << c.what;
        clearDrawing();
    }
    EXPECT_EQ(zubtest::recordedReportCount(), 0);
}

// The first two walls join into one segment 0..10, and the crossing at x = 7 falls into the second
// of them. The graph then holds 0..7, 7..10 and the two halves of the cross wall, but the drawing
// holds five lines, because 0..7 still consists of two.
TEST_F(RoomGraphTest, ACrossingInsideOneLineOfAJoinedSegmentCutsThatLine) {
    wall(0, 0, 5, 0);
    wall(5, 0, 10, 0);
    wall(7, -2, 7, 2, L"M_QUER");
    ASSERT_EQ(buildGraph(), RTNORM);
    EXPECT_EQ(segments().size(), 4u);
    // The drawing: a kept, b shortened to 5..7, a new line 7..10 on b's layer.
    std::vector<std::wstring> lines;
    for (AcDbObjectId id : entities()) {
        AcDbObjectPointer<AcDbLine> l(id, AcDb::kForRead);
        if (l.openStatus() != Acad::eOk) continue;
        wchar_t buffer[96];
        std::swprintf(buffer, 96, L"%g,%g-%g,%g %ls", l->startPoint().x, l->startPoint().y, l->endPoint().x,
                      l->endPoint().y, layerOf(l.object()).c_str());
        lines.push_back(buffer);
    }
    // Sorting makes the check independent of where the new lines stand in model space. The
    // expected texts must therefore be in character order, with 7,0-10,0 before 7,0-7,2.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::wstring>{L"0,0-5,0 M_WAND", L"5,0-7,0 M_WAND", L"7,-2-7,0 M_QUER",
                                                L"7,0-10,0 M_WAND", L"7,0-7,2 M_QUER"}));
    // Each piece of the cut segment holds the walls along it.
    for (const outline_segment* s : segments()) {
        if (text(s) == L"0,0-7,0") {
            EXPECT_EQ(handlesOf(s).size(), 2u);
        }
    }
}

// Step 1 does read OWAND, as the layer test shows, so the crossing at (5,0) is found; it lies in
// the middle of both walls and would need both to be cut.
TEST_F(RoomGraphTest, ASegmentOfWallsOnOLayersCannotBeCut) {
    wall(0, 0, 10, 0, L"OWAND");
    wall(5, -5, 5, 5, L"OWAND");
    EXPECT_EQ(buildGraph(), RTERROR);
    EXPECT_GT(zubtest::recordedReportCount(), 0);
}

TEST_F(RoomGraphTest, TheFacePieceInsideAJoiningWallIsRemoved) {
    // A face along y = 0 and a joining wall whose faces end on it at x = 4 and 4.3.
    wall(0, 0, 10, 0);
    wall(4, 0, 4, 5);
    wall(4.3, 0, 4.3, 5);
    // The result covers steps 1 and 2 only; what step 3 did shows in the segments alone. Step 2
    // splits the face into 0..4, 4..4.3 and 4.3..10, and the 0.3 between the two joining faces is
    // the piece that must go.
    ASSERT_EQ(buildGraph(), RTNORM);
    std::vector<std::wstring> texts = segmentTexts();
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"0,0-4,0", L"4,0-4,5", L"4.3,0-10,0", L"4.3,0-4.3,5"}));
}

TEST_F(RoomGraphTest, StepFiveFreesTheGraphAndTheOutlineRecords) {
    rectangle(0, 0, 4, 3);
    buildGraph();
    // The outline records exist from the first to the last slot before a search has run.
    EXPECT_NE(gPolylines[0], nullptr);
    EXPECT_NE(gPolylines[kRoomLibMaxOutlines - 1], nullptr);
    SCHRITT5Freigeben();
    EXPECT_TRUE(segments().empty());
    EXPECT_EQ(roomlib::state().nodes, nullptr);
    // TearDown calls InitROOMLIB after this, so that call has to cope with records already freed.
    for (const closed_polyline* p : gPolylines) EXPECT_EQ(p, nullptr);
}

TEST_F(RoomGraphTest, StepOneWithoutALayerConfigurationFails) {
    wall(0, 0, 2, 0);
    // The other tests leave the second argument to its default; an explicit null must end the step
    // with one report and no segment.
    EXPECT_EQ(SCHRITT1Verlaengern(everything(), nullptr), RTERROR);
    EXPECT_EQ(zubtest::recordedReportCount(), 1);
    EXPECT_TRUE(segments().empty());
}
