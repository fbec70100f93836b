// archhost end to end: rooms made with Arch_PolyRooms from closed polylines that touch each other,
// read back from the saved drawing with a second DXF reader (ezdxf, through mainroad_read.py):
// each picked room has its own outline's area.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "arch_ezdxf.h"
#include "archhost_fixture.h"

namespace {

namespace fs = std::filesystem;

class PolyRoomsHost : public arch::testing::ArchHostFixture {
protected:
    PolyRoomsHost() : ArchHostFixture("poly-rooms-host") {}

    void SetUp() override {
        python_ = arch::testing::pythonWith("ezdxf");
        if (python_.empty()) GTEST_SKIP() << "ezdxf is not installed (scripts/install-deps.sh)";
    }

    // Draws the rectangles, picks the points with Arch_PolyRooms and saves; the areas of the
    // saved AEC spaces, smallest first, rounded to 1e-6.
    std::vector<double> roomAreas(const std::vector<std::vector<double>>& rectangles,
                                  const std::vector<std::pair<double, double>>& picks) const {
        std::ostringstream script;
        for (const auto& r : rectangles) script << "RECTANG\n" << r[0] << "," << r[1] << "\n" << r[2] << "," << r[3] << "\n";
        script << "Arch_PolyRooms\n";
        for (const auto& [x, y] : picks) script << x << "," << y << "\n";
        script << "<Enter>\n";
        write("rooms.scr", script.str());
        const HostRun made = run("--strict --load Kavrax.arx --script rooms.scr --save rooms.dxf");
        EXPECT_EQ(made.exitCode, 0) << made.out << made.err;
        const fs::path out = dir_.path() / "read.txt";
        const std::string command = python_ + " -W ignore '" +
                                    (arch::testing::programFolder() / "mainroad_read.py").string() + "' dxf '" +
                                    (dir_.path() / "rooms.dxf").string() + "' >'" + out.string() + "' 2>'" +
                                    (dir_.path() / "read.err").string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << read(dir_.path() / "read.err");
        std::istringstream text(read(out));
        std::vector<double> areas;
        for (std::string line; std::getline(text, line);)
            if (line.rfind("space ", 0) == 0) areas.push_back(std::round(std::stod(line.substr(6)) * 1e6) / 1e6);
        std::sort(areas.begin(), areas.end());
        return areas;
    }

    std::string python_;
};

TEST_F(PolyRoomsHost, BlockOfTouchingRectangles) {
    // Columns 4, 5 and 3 wide, rows 5, 3 and 6 high; one room picked in each.
    const double xs[] = {0, 4, 9, 12}, ys[] = {0, 5, 8, 14};
    std::vector<std::vector<double>> rectangles;
    std::vector<std::pair<double, double>> picks;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            rectangles.push_back({xs[c], ys[r], xs[c + 1], ys[r + 1]});
            picks.emplace_back((xs[c] + xs[c + 1]) / 2, (ys[r] + ys[r + 1]) / 2);
        }
    EXPECT_EQ(roomAreas(rectangles, picks), (std::vector<double>{9, 12, 15, 15, 18, 20, 24, 25, 30}));
}

TEST_F(PolyRoomsHost, RoomsAroundACorridor) {
    // The corridor's long sides are met by the rooms' corners on their insides.
    const std::vector<std::vector<double>> rectangles = {
        {0, 4, 15, 6}, {0, 0, 5, 4}, {5, 0, 10, 4}, {10, 0, 15, 4}, {0, 6, 7, 10}, {7, 6, 15, 10}};
    const std::vector<std::pair<double, double>> picks = {{7.5, 5}, {2.5, 2}, {7.5, 2}, {12.5, 2}, {3.5, 8}, {11, 8}};
    EXPECT_EQ(roomAreas(rectangles, picks), (std::vector<double>{20, 20, 20, 28, 30, 32}));
}

}  // namespace
