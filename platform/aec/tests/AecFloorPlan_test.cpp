/*
 * Runs wall and space commands in the host and checks the entities in the DXF file it saves. The
 * first test rebuilds the example floor plan and compares it with the stored file. The others make
 * spaces from points inside walls, a rectangle or a closed polyline, then turn the DXF groups of a
 * space back into a profile to check area, direction and arcs. Tests that need an existing drawing
 * make it first, then hand it to spacesAfter, which runs the script on it and returns the spaces
 * found.
 */
#include <filesystem>
// The wall and space commands under archhost: the example floor plan drawn by its script, and
// spaces added to a small plan by a point inside walls, a rectangle and a closed polyline.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbDxfFile.h"
#include "AcDbPolyline.h"
#include "AecGe.h"
#include "aec_dxf_groups.h"
#include "archhost_fixture.h"

using std::numbers::pi;

namespace {

using arch::testing::ArchHostFixture;

const std::string kExamples = (arch::testing::programFolder() / "examples").string();
const std::string kFloorScript = (std::filesystem::path(kExamples) / "floor.scr").string();
const std::string kFloorPlan = (std::filesystem::path(kExamples) / "floor.dxf").string();

// A room of four walls split by a fifth, and a round room of two arc walls.
constexpr const char* kSmallPlan =
    "-AECWALLADD W 0.24 H 2.5 0,0 5,0 5,4 0,4 C\n"
    "-AECWALLADD 2.5,0 2.5,4 <Enter>\n"
    "-AECWALLADD 23,0 A 20,3 17,0 A 20,-3 23,0 <Enter>\n";

// The outline of a space as its DXF groups give it (after the ring count 90).
AecGeProfile outlineOf(const aectest::Groups& space) {
    // Collects points and bulges until the next ring begins, then turns them into a ring. Bulges
    // match points by position, so the two lists are cleared together.
    AecGeProfile profile;
    std::vector<AcGePoint2d> points;
    std::vector<double> bulges;
    bool rings = false;
    for (const auto& [code, value] : space) {
        if (code == 90) rings = true;
        // Groups ahead of the ring count are skipped, because the same codes can mean something
        // else there.
        if (!rings) continue;
        // Group 91 opens a ring and so ends the one before. At the first 91 there are no points
        // yet, and no empty ring is added.
        if (code == 91 && !points.empty()) {
            profile.appendRing(AecGeRing(points, bulges));
            points.clear(), bulges.clear();
        }
        if (code == 10) points.emplace_back(std::stod(value), 0.0);
        // Fills in the y of the point that group 10 has just added, so 10 must come before 20.
        if (code == 20) points.back().y = std::stod(value);
        if (code == 42) bulges.push_back(std::stod(value));
    }
    // No group 91 follows the last ring, so it is added here.
    if (!points.empty()) profile.appendRing(AecGeRing(points, bulges));
    return profile;
}

class AecFloorPlan : public ArchHostFixture {
protected:
    AecFloorPlan() : ArchHostFixture("aec-floor") {}

    // The drawing may be a plain name in the test folder or a full path. The run is kept in last_
    // so that tests can check the messages or show them on failure.
    std::vector<aectest::Groups> spacesAfter(const std::string& script, const std::string& drawing) {
        write("run.scr", script);
        const HostRun r = run("'" + drawing + "' --script run.scr --save out.dxf");
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        last_ = r;
        return aectest::objectsOf(read(dir_.path() / "out.dxf"), "AEC_SPACE");
    }
    HostRun last_;
};

}  // namespace

TEST_F(AecFloorPlan, ScriptMakesTheCheckedInFloorPlan) {
    // The script comes from the examples folder, but the result goes to the test folder, so the
    // stored drawing is not overwritten.
    const HostRun r = run("--script '" + kFloorScript + "' --save floor.dxf");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::string made = read(dir_.path() / "floor.dxf");
    // Compares the whole text. EXPECT_TRUE keeps a failure down to the hint below, where EXPECT_EQ
    // would print both files.
    EXPECT_TRUE(made == read(kFloorPlan))
        << "examples/floor.dxf is not what examples/floor.scr makes: run archhost --script examples/floor.scr "
           "--save examples/floor.dxf";
    const auto walls = aectest::objectsOf(made, "AEC_WALL");
    ASSERT_EQ(walls.size(), 16u);
    EXPECT_EQ(std::stod(aectest::valueOf(walls[0], 40)), 0.365);
    EXPECT_EQ(std::stod(aectest::valueOf(walls[0], 41)), 2.75);
    EXPECT_EQ(aectest::valueOf(walls[0], 70), "1");
    // The round east end: a half circle counterclockwise from (22,0) over (28,6).
    EXPECT_NEAR(std::stod(aectest::valueOf(walls[1], 42)), 1.0, 1e-12);
    EXPECT_EQ(aectest::objectsOf(made, "AEC_DOOR").size(), 9u);
    EXPECT_EQ(aectest::objectsOf(made, "AEC_WINDOW").size(), 10u);
    EXPECT_EQ(aectest::objectsOf(made, "AECS_MEMBER").size(), 1u);
}

TEST_F(AecFloorPlan, SpacesByPointInsideWalls) {
    write("plan.scr", kSmallPlan);
    ASSERT_EQ(run("--script plan.scr --save plan.dxf").exitCode, 0);
    // The points 1,2 and 4,2 lie in the two halves of the room and 20,0 in the round one. The
    // point 0,2 is on the centre line of a wall: it brings the message, and the command goes on to
    // the next point.
    const auto spaces = spacesAfter("AECSPACEADD 1,2 4,2 0,2 20,0 <Enter>\n", "plan.dxf");
    EXPECT_NE(last_.out.find("\nNo closed wall outline around the point."), std::string::npos) << last_.out;
    ASSERT_EQ(spaces.size(), 3u);
    // Walls are 0.24 thick, 0.12 to each side of their line. Each half room is 2.5 - 0.24 = 2.26
    // by 4 - 0.24 = 3.76, which makes 8.4976. The round room's radius is 3 - 0.12 = 2.88.
    const double areas[] = {8.4976, 8.4976, pi * 2.88 * 2.88};
    for (std::size_t i = 0; i < spaces.size(); ++i) {
        const AecGeProfile outline = outlineOf(spaces[i]);
        EXPECT_NEAR(outline.area(), areas[i], 1e-9) << i;
        // A positive signed area means the outer ring runs counterclockwise.
        EXPECT_GT(outline.rings()[0].signedArea(), 0.0) << i;
        EXPECT_EQ(aectest::valueOf(spaces[i], 290), "1") << i;   // associative
    }
    const AecGeProfile round = outlineOf(spaces[2]);
    // The round outline must keep true arcs; a ring of short chords could come close in area but
    // would fail here.
    for (const AecGeRingSeg& seg : round.rings()[0].segments()) EXPECT_TRUE(seg.isArc());
}

TEST_F(AecFloorPlan, NamedSpaceInFourWalls) {
    write("run.scr", "-AECWALLADD W 0.24 H 2.5 0,0 5,0 5,4 0,4 C\nAECSPACEADD _NA Office\n2.5,2 <Enter>\n");
    const HostRun r = run("--script run.scr --save out.dxf");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::string out = read(dir_.path() / "out.dxf");
    EXPECT_EQ(aectest::objectsOf(out, "AEC_WALL").size(), 4u);
    const auto spaces = aectest::objectsOf(out, "AEC_SPACE");
    ASSERT_EQ(spaces.size(), 1u);
    EXPECT_EQ(aectest::valueOf(spaces[0], 1), "Office");
    EXPECT_EQ(aectest::valueOf(spaces[0], 290), "1");
    const auto styles = aectest::objectsOf(out, "AEC_SPACE_STYLE");
    ASSERT_EQ(styles.size(), 1u);
    // The space refers to its style by handle: its group 340 equals the style's group 5.
    EXPECT_EQ(aectest::valueOf(spaces[0], 340), aectest::valueOf(styles[0], 5));
    const AecGeProfile outline = outlineOf(spaces[0]);
    ASSERT_EQ(outline.ringCount(), 1);
    // The inside of the walls is 5 - 0.24 = 4.76 by 4 - 0.24 = 3.76, which makes 17.8976.
    EXPECT_NEAR(outline.rings()[0].signedArea(), 17.8976, 1e-9);   // counterclockwise
}

TEST_F(AecFloorPlan, SpacesByNameRectangleAndPolyline) {
    // A drawing with the closed polyline (30,0),(34,0),(34,2) bulge 1,(30,2).
    const std::string drawing = (dir_.path() / "plan.dxf").string();
    {
        AcDbDatabase db(true, true);
        auto polyline = std::make_unique<AcDbPolyline>();
        // A bulge belongs to the segment that starts at its vertex. The 1 at index 2 makes a half
        // circle from (34,2) to (30,2), radius 2, curving outward.
        const double bulges[] = {0.0, 0.0, 1.0, 0.0};
        const AcGePoint2d points[] = {{30, 0}, {34, 0}, {34, 2}, {30, 2}};
        for (unsigned i = 0; i < 4; ++i) polyline->addVertexAt(i, points[i], bulges[i]);
        polyline->setClosed(true);
        AcDbBlockTableRecord* model = nullptr;
        ASSERT_EQ(acdbOpenObject(model, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        AcDbObjectId id;
        ASSERT_EQ(model->appendAcDbEntity(id, polyline.get()), Acad::eOk);
        // Once appended, the polyline belongs to the database, so the pointer gives it up and
        // closes it instead of deleting it. If the append fails, the unique_ptr still frees it.
        polyline.release()->close();
        model->close();
        ASSERT_EQ(acdbWriteDxfFile(&db, std::wstring(drawing.begin(), drawing.end()).c_str()), Acad::eOk);
    }
    // R takes two opposite corners, and P picks the polyline at 32,0, a point on its lower edge.
    const auto spaces = spacesAfter("SpaceAdd _NA Office\nR 10,0 13,2 P 32,0 <Enter>\n", drawing);
    ASSERT_EQ(spaces.size(), 2u) << last_.out;
    struct Expected { double area; int arcs; };
    // The rectangle is 3 by 2. The polyline holds a 4 by 2 rectangle plus half a circle of radius
    // 2, so 8 + 2 pi, with one arc segment.
    const Expected expected[] = {{6.0, 0}, {8.0 + 2.0 * pi, 1}};
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(aectest::valueOf(spaces[i], 1), "Office") << i;
        // Spaces from a rectangle or a polyline are not associative, unlike those found by a point
        // inside walls.
        EXPECT_EQ(aectest::valueOf(spaces[i], 290), "0") << i;
        // The script gives no height, so 2.5 is what the command uses by itself.
        EXPECT_NEAR(std::stod(aectest::valueOf(spaces[i], 40)), 2.5, 1e-12) << i;
        const AecGeProfile outline = outlineOf(spaces[i]);
        EXPECT_NEAR(outline.area(), expected[i].area, 1e-9) << i;
        int arcs = 0;
        for (const AecGeRingSeg& seg : outline.rings()[0].segments()) arcs += seg.isArc() ? 1 : 0;
        EXPECT_EQ(arcs, expected[i].arcs) << i;
    }
    const std::string out = read(dir_.path() / "out.dxf");
    const auto styles = aectest::objectsOf(out, "AEC_SPACE_STYLE");
    // Both spaces carry the name Office, yet the drawing has a single space style.
    ASSERT_EQ(styles.size(), 1u);
    EXPECT_EQ(aectest::valueOf(spaces[0], 340), aectest::valueOf(styles[0], 5));
}
