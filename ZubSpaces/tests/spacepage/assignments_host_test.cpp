// archhost end to end, as a new user (English settings) would try it: two rooms numbered 3 under
// one space group, then "Fix collisions" on the group's Assignments page gives the duplicate the
// first free number; and the command for rooms from walls of the older element model.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "arch_dxf_records.h"
#include "archhost_fixture.h"

namespace {

namespace fs = std::filesystem;
using arch::testing::DxfRecord;
using arch::testing::readDxfRecords;

class AssignmentsHost : public arch::testing::ArchHostFixture {
protected:
    AssignmentsHost() : ArchHostFixture("assignments-host") {}

    void SetUp() override {
        useExampleUserSettings();
    }
    // The handles of the saved entities of the type.
    std::vector<std::string> handles(const std::string& file, const std::string& type) const {
        std::vector<std::string> found;
        auto saved = readDxfRecords(read(dir_.path() / file));
        for (const DxfRecord& r : saved["ENTITIES"]) {
            if (r.type != type) continue;
            for (const auto& group : r.groups)
                if (group.first == 5) found.push_back(group.second);
        }
        return found;
    }
    static int times(const std::string& text, const std::string& what) {
        int n = 0;
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
};

TEST_F(AssignmentsHost, FixCollisionsNumbersTheGroupsRoomsAnew) {
    write("make.scr",
          "RECTANG\n0,0\n5,4\nRECTANG\n6,0\n11,4\n"
          "Arch_PolyRooms\n@dialog 149 type 1133 \"3\"\n2.5,2\n@dialog 149 type 1133 \"3\"\n8.5,2\n"
          "@dialog 149 click \"Close\"\n"
          "Arch_Space_Group\nALL\n<Enter>\n7,6\n@dialog sheet ok\n");
    const HostRun made = run("--load Kavrax.arx --script make.scr --save made.dxf");
    ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
    const std::vector<std::string> groups = handles("made.dxf", "ARCH_SPACEGROUP");
    ASSERT_EQ(groups.size(), 1u);

    write("fix.scr", "Arch_Space\n#" + groups[0] + "\n<Enter>\n@dialog sheet page \"Assignments\"\n"
                     "@dialog sheet click 1083\n@dialog sheet ok\nSELECTFIRST\nALL\n<Enter>\nLIST\n");
    write("list.scr", "SELECTFIRST\nALL\n<Enter>\nLIST\n");
    const HostRun before = run("--load Kavrax.arx made.dxf --script list.scr");
    EXPECT_EQ(times(before.out, "Number:  3\n"), 3) << "both rooms and the group";
    const HostRun fixed = run("--load Kavrax.arx made.dxf --script fix.scr --save fixed.dxf");
    ASSERT_EQ(fixed.exitCode, 0) << fixed.out << fixed.err;
    // The listing shows the group's own number 3 too; the duplicate room takes the first gap.
    EXPECT_EQ(times(fixed.out, "Number:  3\n"), 2) << fixed.out;
    EXPECT_EQ(times(fixed.out, "Number:  1\n"), 1) << fixed.out;
}

TEST_F(AssignmentsHost, RoomsFromOldWallsSayTheyNeedTheFullProduct) {
    write("wall.scr", "Arch_Space_Wall\n");
    const HostRun ran = run("--strict --load Kavrax.arx --script wall.scr");
    ASSERT_EQ(ran.exitCode, 0) << ran.out << ran.err;
    EXPECT_EQ(times(ran.out, "Rooms from walls of the older element model need the full product."), 1) << ran.out;
}

}  // namespace
