// The room finder in archhost: drawings made by script, the finder run by the probe's commands,
// and the rooms' outlines read back from the saved drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <cmath>
#include <string>
#include <vector>

#include "arch_dxf_records.h"
#include "archhost_fixture.h"
#include "arch_fixtures.h"

namespace {

using arch::testing::DxfRecord;

// The area of a closed lightweight polyline of the DXF record, arcs included.
double polylineArea(const DxfRecord& r) {
    struct Vertex {
        double x = 0.0, y = 0.0, bulge = 0.0;
    };
    std::vector<Vertex> vs;
    for (const auto& [code, value] : r.groups) {
        if (code == 10) vs.push_back({std::stod(value), 0.0, 0.0});
        else if (code == 20 && !vs.empty()) vs.back().y = std::stod(value);
        else if (code == 42 && !vs.empty()) vs.back().bulge = std::stod(value);
    }
    double area = 0.0;
    for (std::size_t i = 0; i < vs.size(); ++i) {
        const Vertex& a = vs[i];
        const Vertex& b = vs[(i + 1) % vs.size()];
        area += (a.x * b.y - b.x * a.y) / 2.0;
        if (a.bulge != 0.0) {
            const double theta = 4.0 * std::atan(a.bulge);
            const double chord = std::hypot(b.x - a.x, b.y - a.y);
            const double radius = chord / (2.0 * std::sin(std::fabs(theta) / 2.0));
            area += (theta > 0 ? 1.0 : -1.0) * radius * radius / 2.0 * (std::fabs(theta) - std::sin(std::fabs(theta)));
        }
    }
    return std::fabs(area);
}

class WessicInHost : public arch::testing::ArchHostFixture {
protected:
    WessicInHost() : ArchHostFixture("wessic-host-test") {}

    // Runs the script, saves the drawing and gives the areas of the polylines on `layer`, sorted
    // and rounded to hundredths.
    std::vector<double> areasAfter(const std::string& script, const std::string& layer) {
        write("rooms.scr", script);
        const std::string probe = (arch::testing::programFolder() / "wessic_modules").string() + "/WessicProbe.arx";
        const HostRun r =
            run("--load Dorvan18.dbx --load WessicDBX.dbx --load '" + probe + "' --script rooms.scr --save rooms.dxf");
        out_ = r.out;
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        std::vector<double> areas;
        sections_ = arch::testing::readDxfRecords(read(dir_.path() / "rooms.dxf"));
        auto& sections = sections_;
        for (const DxfRecord& e : sections["ENTITIES"])
            if (e.type == "LWPOLYLINE" && e.first(8) == layer) areas.push_back(std::round(polylineArea(e) * 100.0) / 100.0);
        std::sort(areas.begin(), areas.end());
        return areas;
    }
    std::string out_;
    std::map<std::string, std::vector<DxfRecord>> sections_;
};

TEST_F(WessicInHost, RoomsOfClosedPolylines) {
    EXPECT_EQ(areasAfter("RECTANG 0,0 4,5\nRECTANG 4,0 10,5\nRECTANG 0,5 4,8\nRECTANG 4,5 10,8\nWESSICROOMS2D\n", "ROOM"),
              (std::vector<double>{12, 18, 20, 30}));
    // The four rooms and the outline of the block, which is none.
    EXPECT_NE(out_.find("WessicProbe: 5 boundaries, 4 rooms"), std::string::npos) << out_;
}

TEST_F(WessicInHost, RoomOfWallsWithAFreeWallAsHole) {
    const std::string script =
        "-AECWALLADD W 0.2 H 2.5 0,0 5,0 5,4 0,4 C\n-AECWALLADD 1,2 3,2 <Enter>\nWESSICROOMS\n";
    EXPECT_EQ(areasAfter(script, "ROOM"), std::vector<double>{18.24});
    EXPECT_EQ(areasAfter(script, "ROOMHOLE"), std::vector<double>{0.40});
}

TEST_F(WessicInHost, EdgesThatCloseNothingAreDrawnOnTheErrorLayer) {
    // The wall finder's call sets the switch and width that the 2D finder then takes.
    const std::string script =
        "WESSICROOMS\nRECTANG -0.2,-0.2 5.2,4.2\nRECTANG 0,0 5,4\nLINE 1,1 2,1 <Enter>\nWESSICROOMS2D\n";
    EXPECT_EQ(areasAfter(script, "ROOM"), std::vector<double>{20.00});
    int errors = 0;
    for (const DxfRecord& e : sections_["ENTITIES"]) {
        if (e.type != "LWPOLYLINE" || e.first(8) != "ArchRoomError") continue;
        ++errors;
        EXPECT_EQ(std::stod(e.first(40)), 0.05);
        EXPECT_EQ(std::stod(e.first(10)), 1.0);
    }
    EXPECT_EQ(errors, 1);
}

}  // namespace
