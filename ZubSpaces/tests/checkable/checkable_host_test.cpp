// The traceable area calculation end to end: archhost loads Kavrax, draws an L-shaped outline and
// one with a half-round bay as closed polylines, makes a room inside each with Arch_PolyRooms, and
// saves the drawing. The update engine's gross-area step reaches the calculation by name, so the
// rooms keep the gross areas of their figures, not the exact outline areas.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arch_dxf_records.h"
#include "archhost_fixture.h"

namespace {

using arch::testing::DxfRecord;
using arch::testing::readDxfRecords;

class CheckableHost : public arch::testing::ArchHostFixture {
protected:
    CheckableHost() : ArchHostFixture("checkable-host") {}
};

// The gross area of a saved room: the second double of the room's own part.
std::string grossArea(const DxfRecord& room) {
    bool own = false;
    int doubles = 0;
    for (const auto& [code, value] : room.groups) {
        if (code == 100) own = value == "ARCHCSPACE";
        else if (own && code == 40 && ++doubles == 2) return value;
    }
    return "";
}

TEST_F(CheckableHost, RoomsKeepTheGrossAreaOfTheirFigures) {
    write("rooms.scr",
          "PLINE\n0,0\n6,0\n6,2\n2,2\n2,4\n0,4\nC\n"
          "PLINE\n10,2\n10,0\n14,0\nA\n14,2\nL\nC\n"
          "Arch_PolyRooms\n1,1\n11,1\n<Enter>\n");
    const HostRun run = this->run("--strict --load Kavrax.arx --script rooms.scr --save rooms.dxf");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    auto saved = readDxfRecords(read(dir_.path() / "rooms.dxf"));
    std::vector<std::string> areas;
    for (const DxfRecord& r : saved["ENTITIES"])
        if (r.type == "ARCH_SPACE") areas.push_back(grossArea(r));
    EXPECT_EQ(areas, (std::vector<std::string>{"16.0", "9.57"}));
}

}  // namespace
