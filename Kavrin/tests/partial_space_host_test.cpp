// A new user's root area group in archhost (English settings, Kavrax and Melvor loaded): the
// zones "Gross Floor Area" and "Office" below it, a room from a 5 x 4 polyline with an area of
// its partial area, the root group chosen on the page "Partial Areas and Area Groups" of the
// defaults; then the gross-area command asks for the gross area, and on the room the page's tree
// offers "Office", to which the room's area is assigned. The saved drawing is read back with a
// second DXF reader (ezdxf).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "arch_dxf_records.h"
#include "arch_ezdxf.h"
#include "archhost_fixture.h"

namespace {

namespace fs = std::filesystem;

// Prints "<zone name>: <member handle> ..." per zone and "area <handle>" per AEC area.
constexpr const char* kReadBack = R"(import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace():
    if e.dxftype() == 'AEC_ZONE':
        tags = e.xtags.get_subclass('AecDbZone')
        name = [t.value for t in tags if t.code == 1][0]
        print(name + ':', ' '.join(t.value for t in tags if t.code == 330))
    elif e.dxftype() == 'AEC_AREA':
        print('area', e.dxf.handle)
)";

class RootAreaGroupHost : public arch::testing::ArchHostFixture {
protected:
    RootAreaGroupHost() : ArchHostFixture("root-area-group-host") {}

    void SetUp() override {
        if (arch::testing::pythonWith("ezdxf").empty()) GTEST_SKIP() << "ezdxf is not installed (scripts/install-deps.sh)";
        useExampleUserSettings();
    }
};

TEST_F(RootAreaGroupHost, TheSettingsPageSetsTheRootGroupAndTheRoomFaceAssignsBelowIt) {
    write("setup.scr",
          "Arch_Space_Info\n"
          "-AECZONEADD\nGross Floor Area\n<Enter>\n0,0\n-AECZONEADD\nOffice\n<Enter>\n0,0\n"
          "-AECZONEATTACH\nGross Floor Area\nZone\nOffice\n<Enter>\n"
          "RECTANG\n0,0\n5,4\nArch_PolyRooms\n2.5,2\n<Enter>\nARCH_ASSG_SP\n2.5,2\n"
          "Arch_Space\n<Enter>\n@dialog sheet page \"Partial Areas and Area Groups\"\n"
          "@dialog sheet select 1164 \"Gross Floor Area\"\n@dialog sheet ok\n"
          "Arch_GrossArea\n<Enter>\n");
    // Melvor warns of its missing support path when it loads: exit code 3, saved.
    const HostRun setup = run("--load Kavrax.arx --load Melvor.arx --script setup.scr --save plan.dxf");
    ASSERT_EQ(setup.exitCode, 3) << setup.out << setup.err;
    EXPECT_NE(setup.out.find("Plase select the gross area:"), std::string::npos) << setup.out;
    EXPECT_EQ(setup.out.find("The area group currently assigned is not defined!"), std::string::npos) << setup.out;
    std::string room;
    auto saved = arch::testing::readDxfRecords(read(dir_.path() / "plan.dxf"));
    for (const auto& r : saved["ENTITIES"])
        if (r.type == "ARCH_SPACE") room = r.first(5);
    ASSERT_FALSE(room.empty()) << setup.out;

    // On the room: the Space description page offers the root group's tree; the room's area goes
    // to Office from this page's tree, and the sheet, modified, is left by Close.
    write("assign.scr", "Arch_Space\n#" + room +
                            "\n<Enter>\n@dialog sheet select 1038 \"Gross Floor Area\"\n"
                            "@dialog sheet select 1038 \"   Office\"\n"
                            "@dialog sheet page \"Partial Areas and Area Groups\"\n"
                            "@dialog sheet tree 1165 select \"Gross Floor Area/Office\"\n@dialog sheet click 1171\n"
                            "@dialog sheet click \"Close\"\n");
    const HostRun assign = run("--load Kavrax.arx --load Melvor.arx plan.dxf --script assign.scr --save assigned.dxf");
    ASSERT_EQ(assign.exitCode, 3) << assign.out << assign.err;
    EXPECT_EQ(assign.out.find("error \""), std::string::npos) << assign.out;
    const auto text = arch::testing::runEzdxf(dir_.path() / "assigned.dxf", kReadBack);
    ASSERT_TRUE(text.has_value());
    std::string area;
    const auto at = text->find("area ");
    if (at != std::string::npos) area = text->substr(at + 5, text->find('\n', at) - at - 5);
    ASSERT_FALSE(area.empty()) << *text;
    EXPECT_NE(text->find("Office: " + area + "\n"), std::string::npos) << *text;
}

}  // namespace
