// archhost end to end: a room made from a closed polyline with the room creation dialog's number,
// then renumbered through the options sheet's Space description page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arch_dxf_records.h"
#include "archhost_fixture.h"

namespace {

using arch::testing::DxfRecord;
using arch::testing::readDxfRecords;

class SpacePageHost : public arch::testing::ArchHostFixture {
protected:
    SpacePageHost() : ArchHostFixture("space-page-host") {}

    // Whether the one room of a saved drawing holds the text among its values.
    bool roomHolds(const std::string& file, const std::string& text) const {
        auto saved = readDxfRecords(read(dir_.path() / file));
        int rooms = 0;
        bool holds = false;
        for (const DxfRecord& r : saved["ENTITIES"]) {
            if (r.type != "ARCH_SPACE") continue;
            ++rooms;
            for (const auto& group : r.groups) holds = holds || group.second == text;
        }
        EXPECT_EQ(rooms, 1);
        return holds;
    }
};

TEST_F(SpacePageHost, DialogNumberThenPageNumber) {
    write("make.scr",
          "RECTANG\n0,0\n5,4\nRECTANG\n6,0\n10,4\n"
          "Arch_PolyRooms\n@dialog 149 type 1133 \"101\"\n2.5,2\n@dialog 149 click \"Close\"\n");
    const HostRun made = run("--strict --load Kavrax.arx --script make.scr --save made.dxf");
    ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
    EXPECT_TRUE(roomHolds("made.dxf", "101"));

    write("renumber.scr", "Arch_Space\n0,2\n<Enter>\n@dialog sheet type 1012 \"7\"\n@dialog sheet ok\n");
    const HostRun renumbered = run("--strict --load Kavrax.arx --script renumber.scr --save renumbered.dxf made.dxf");
    ASSERT_EQ(renumbered.exitCode, 0) << renumbered.out << renumbered.err;
    EXPECT_TRUE(roomHolds("renumbered.dxf", "7"));
    EXPECT_FALSE(roomHolds("renumbered.dxf", "101"));
}

}  // namespace
