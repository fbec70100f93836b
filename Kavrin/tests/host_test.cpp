// Kavrax in archhost: walls drawn by script, two rooms made by picked points, the drawing saved
// as DXF and read back as plain DXF records.
#include <gtest/gtest.h>

#include <cmath>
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

}  // namespace
