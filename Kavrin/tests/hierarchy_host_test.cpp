// A new user's space group in archhost (English settings): three rooms from 4 x 3 closed
// polylines, one group over all three that sums their areas, and in a second run on the saved
// drawing the third room taken out of the group by dragging its connection's end to empty space.
// The saved drawings are read back with a second DXF reader (ezdxf).
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "arch_ezdxf.h"
#include "archhost_fixture.h"

namespace {

namespace fs = std::filesystem;

// Prints "group <handle>" per space group and "room" per room of the model space.
constexpr const char* kReadBack = R"(import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace():
    if e.dxftype() == 'ARCH_SPACEGROUP':
        print('group', e.dxf.handle)
    elif e.dxftype() == 'ARCH_SPACE':
        print('room')
)";

class SpaceGroupHost : public arch::testing::ArchHostFixture {
protected:
    SpaceGroupHost() : ArchHostFixture("space-group-host") {}

    void SetUp() override {
        if (arch::testing::pythonWith("ezdxf").empty()) GTEST_SKIP() << "ezdxf is not installed (scripts/install-deps.sh)";
        useExampleUserSettings();
    }

    // The handles of the saved groups and the number of saved rooms.
    std::pair<std::vector<std::string>, int> saved(const std::string& file) const {
        const auto text = arch::testing::runEzdxf(dir_.path() / file, kReadBack);
        EXPECT_TRUE(text.has_value());
        std::vector<std::string> groups;
        int rooms = 0;
        std::istringstream lines(text.value_or(""));
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("group ", 0) == 0) groups.push_back(line.substr(6));
            else if (line == "room") ++rooms;
            else ADD_FAILURE() << line;
        }
        return {groups, rooms};
    }

    static int times(const std::string& text, const std::string& what) {
        int n = 0;
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
};

TEST_F(SpaceGroupHost, TheGroupSumsItsRoomsAndLetsARoomGoByItsConnection) {
    write("group.scr",
          "RECTANG\n0,0\n4,3\nRECTANG\n5,0\n9,3\nRECTANG\n10,0\n14,3\n"
          "Arch_PolyRooms\n2,1.5\n7,1.5\n12,1.5\n<Enter>\n"
          "Arch_Space_Group\n2,1.5\n7,1.5\n12,1.5\n<Enter>\n7,6\n@dialog sheet ok\n"
          "SELECTFIRST\nALL\n<Enter>\nLIST\n");
    const HostRun made = run("--load Kavrax.arx --script group.scr --save group.dxf");
    ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
    EXPECT_EQ(times(made.out, " with 3 assignments."), 1) << made.out;
    EXPECT_EQ(times(made.out, "Area:  36."), 1) << "the group's sum of three 12 m2 rooms";
    EXPECT_EQ(times(made.out, "Area:  12."), 3);
    const auto [groups, rooms] = saved("group.dxf");
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(rooms, 3);

    // The third room's stamp stands at its centre (12, 1.5): the nearest grip of the group is the
    // end of its connection, dragged to empty space below.
    write("release.scr", "ZOOM\nW\n-2,-4\n16,8\nGRIPEDIT\n#" + groups[0] +
                             "\n12,1.5\n12,-3\nSELECTFIRST\nALL\n<Enter>\nLIST\n");
    const HostRun released = run("--load Kavrax.arx group.dxf --script release.scr --save released.dxf");
    ASSERT_EQ(released.exitCode, 0) << released.out << released.err;
    EXPECT_EQ(times(released.out, " with 2 assignments."), 1) << released.out;
    EXPECT_EQ(times(released.out, "Area:  24."), 1);
    EXPECT_EQ(times(released.out, "Assigned to:"), 2);
    EXPECT_EQ(times(released.out, "is not assigned to a group!"), 2) << "the released room and the group";
    const auto [groupsAfter, roomsAfter] = saved("released.dxf");
    EXPECT_EQ(groupsAfter, groups);
    EXPECT_EQ(roomsAfter, 3);
}

}  // namespace
