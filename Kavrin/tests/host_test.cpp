// Kavrax in archhost: walls drawn by script, two rooms made by picked points, the drawing saved
// as DXF and read back as plain DXF records.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "arch_dxf_records.h"
#include "archhost_fixture.h"

namespace {

using arch::testing::DxfRecord;
using arch::testing::readDxfRecords;

// The area of the first ring of a space's outline (groups 91, then the ring's 10/20 points).
double firstRingArea(const DxfRecord& space) {
    std::vector<std::pair<double, double>> points;
    bool inRing = false;
    double x = 0.0;
    for (const auto& [code, value] : space.groups) {
        if (code == 91) {
            if (inRing) break;
            inRing = true;
        } else if (inRing && code == 10) {
            x = std::stod(value);
        } else if (inRing && code == 20) {
            points.emplace_back(x, std::stod(value));
        }
    }
    double twice = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto& [x0, y0] = points[i];
        const auto& [x1, y1] = points[(i + 1) % points.size()];
        twice += x0 * y1 - x1 * y0;
    }
    return std::abs(twice) / 2.0;
}

class KavraxHost : public arch::testing::ArchHostFixture {
protected:
    KavraxHost() : ArchHostFixture("kavrax-app-host") {}
};

TEST_F(KavraxHost, RoomsByPointInsideWallsAreSaved) {
    write("rooms.scr",
          "-AECWALLADD\nW\n0.2\n0,0\n10,0\n10,4\n0,4\nC\n"
          "-AECWALLADD\nW\n0.2\n6,0\n6,4\n<Enter>\n"
          "ZOOM\nW\n-1,-1\n11,5\n"
          "ArchRoomByPoint\n3,2\n8,2\n<Enter>\n");
    const HostRun run = this->run("--load Kavrax.arx --script rooms.scr --save rooms.dxf");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("Kavrax - Kavrax, Version  2.0 "), std::string::npos) << run.out;

    auto saved = readDxfRecords(read(dir_.path() / "rooms.dxf"));
    std::vector<double> areas;
    std::vector<std::string> layers;
    int rooms = 0;
    for (const DxfRecord& r : saved["ENTITIES"]) {
        if (r.type == "AEC_SPACE") {
            areas.push_back(std::round(firstRingArea(r) * 100.0) / 100.0);
            layers.push_back(r.first(8));
        } else if (r.type == "ARCH_SPACE") {
            ++rooms;
        }
    }
    EXPECT_EQ(areas, (std::vector<double>{22.04, 14.44}));
    EXPECT_EQ(layers, (std::vector<std::string>{"Kavrin", "Kavrin"}));
    EXPECT_EQ(rooms, 2);
}

// The options sheet of the room command on a drawing with one closed 5 x 4 polyline: which pages
// the sheet offers by the command's mode, and what each way out leaves in the drawing.
class KavraxSheet : public KavraxHost {
protected:
    // Draws the polyline, runs Arch_Space with `selection` at its prompt and then the sheet lines,
    // and saves the drawing as sheet.dxf.
    HostRun runSheet(const std::string& selection, const std::string& sheetLines) {
        write("sheet.scr", "RECTANG\n0,0\n5,4\nArch_Space\n" + selection + sheetLines);
        return run("--strict --load Kavrax.arx --script sheet.scr --save sheet.dxf");
    }

    // The types of the saved drawing's entities, in order.
    std::vector<std::string> savedEntityTypes() const {
        auto saved = readDxfRecords(read(dir_.path() / "sheet.dxf"));
        std::vector<std::string> types;
        for (const DxfRecord& r : saved["ENTITIES"]) types.push_back(r.type);
        return types;
    }
};

constexpr const char* kNewSpaces = "<Enter>\n";  // nothing selected: defaults for new spaces
constexpr const char* kPolyline = "0,2\n<Enter>\n";  // the polyline picked by a point on it

std::string visit(std::initializer_list<const char*> captions) {
    std::string lines;
    for (const char* caption : captions) lines += std::string("@dialog sheet page \"") + caption + "\"\n";
    return lines;
}

TEST_F(KavraxSheet, NewSpacesOfferEveryPageButTheDatabaseAndOkEndsTheCommand) {
    const HostRun run = runSheet(kNewSpaces, visit({"Space description", "Options", "Partial Areas and Area Groups",
                                                    "Evaluation", "FM-Data", "Space description"}) +
                                                 "@dialog sheet ok\n");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(savedEntityTypes(), (std::vector<std::string>{"LWPOLYLINE"}));
}

TEST_F(KavraxSheet, PagesMissingFromTheModeFailTheRun) {
    const struct {
        const char* selection;
        const char* caption;
    } cases[] = {
        {kNewSpaces, "Database"},
        {kPolyline, "Partial Areas and Area Groups"},
        {kPolyline, "FM-Data"},
        {kPolyline, "Database"},
    };
    for (const auto& c : cases) {
        const HostRun run = runSheet(c.selection, visit({c.caption}) + "@dialog sheet cancel\n");
        EXPECT_NE(run.exitCode, 0) << c.caption;
        EXPECT_NE(run.err.find(std::string("the sheet has no page ") + c.caption), std::string::npos) << run.out << run.err;
    }
}

TEST_F(KavraxSheet, CancelOnPickedPolylineErasesTheSpacesMadeFromIt) {
    const HostRun run =
        runSheet(kPolyline, visit({"Space description", "Options", "Evaluation"}) + "@dialog sheet cancel\n");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(savedEntityTypes(), (std::vector<std::string>{"LWPOLYLINE"}));
}

// The room command's sheet on the two-room walls drawing: the create button of the Options page
// finds the room under a picked point, OK makes the room of it and Cancel drops the space again.
class KavraxSheetOnWalls : public KavraxHost {
protected:
    HostRun runWalls(const std::string& sheetLines) {
        write("walls.scr", "-AECWALLADD\nW\n0.2\n0,0\n10,0\n10,4\n0,4\nC\n"
                           "-AECWALLADD\nW\n0.2\n6,0\n6,4\n<Enter>\n"
                           "ZOOM\nW\n-1,-1\n11,5\n"
                           "Arch_Space\n<Enter>\n@dialog sheet page \"Options\"\n@dialog sheet click 1029\n3,2\n" +
                               sheetLines);
        return run("--strict --load Kavrax.arx --script walls.scr --save walls.dxf");
    }
    std::map<std::string, int> savedCounts() const {
        std::map<std::string, int> counts;
        auto saved = readDxfRecords(read(dir_.path() / "walls.dxf"));
        for (const DxfRecord& r : saved["ENTITIES"]) ++counts[r.type];
        return counts;
    }
};

TEST_F(KavraxSheetOnWalls, CreateThenOkOrCancel) {
    const struct {
        const char* ending;
        int spaces, rooms;
    } cases[] = {
        {"@dialog sheet ok\n", 1, 1},
        {"@dialog sheet cancel\n", 0, 0},
        // Both pages that create on Apply shown: the room is made once.
        {"@dialog sheet page \"Space description\"\n@dialog sheet ok\n", 1, 1},
        // After Apply has made the room, Cancel reads Close and keeps it.
        {"@dialog sheet apply\n@dialog sheet click \"Close\"\n", 1, 1},
    };
    for (const auto& c : cases) {
        const HostRun run = runWalls(c.ending);
        ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
        auto counts = savedCounts();
        EXPECT_EQ(counts["AEC_SPACE"], c.spaces) << c.ending;
        EXPECT_EQ(counts["ARCH_SPACE"], c.rooms) << c.ending;
        EXPECT_EQ(counts["ARCH_PARTIAL_SPACE"], c.spaces) << c.ending;
        EXPECT_EQ(counts["AEC_WALL"], 5) << c.ending;
    }
}

// Walls that bound no room: the finder's result is empty, so the sheet offers what it offers
// for new spaces, "Create new space" on the Options page.
TEST_F(KavraxSheetOnWalls, WallsAroundNoRoomGiveTheNewSpacesSheet) {
    write("wall.scr", "-AECWALLADD\nW\n0.2\n0,0\n10,0\n<Enter>\n"
                      "Arch_Space\n5,0\n<Enter>\n@dialog sheet page \"Options\"\n"
                      "@dialog sheet click \"Create new space\"\n@answer OK\n@dialog sheet cancel\n");
    const HostRun run = this->run("--strict --load Kavrax.arx --script wall.scr --save walls.dxf");
    // The finder's warning, answered: the run ends with exit code 3, saved.
    ASSERT_EQ(run.exitCode, 3) << run.out << run.err;
    EXPECT_NE(run.err.find("wall.scr:12: warning: No rooms could be found!"), std::string::npos) << run.err;
    EXPECT_EQ(savedCounts()["AEC_SPACE"], 0);
}

}  // namespace
