// Melvor in archhost: a room divided into two partial areas with their area objects, and the
// set-up of a drawing that holds proxies of several programs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "arch_dxf_records.h"
#include "archhost_fixture.h"

namespace {

using arch::testing::readDxfRecords;

// A closed 10 by 6 polyline and the line (4,-1)-(4,7).
constexpr const char* kPlan =
    "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n"
    "10\n0\n20\n0\n10\n10\n20\n0\n10\n10\n20\n6\n10\n0\n20\n6\n"
    "0\nLINE\n8\n0\n10\n4\n20\n-1\n30\n0\n11\n4\n21\n7\n31\n0\n0\nENDSEC\n0\nEOF\n";

class MelvorAppHost : public arch::testing::ArchHostFixture {
protected:
    MelvorAppHost() : ArchHostFixture("melvor-app-host") {
        ::setenv("ARCH_DRIVE_C", (dir_.path() / "c").string().c_str(), 1);
    }
};

TEST_F(MelvorAppHost, RoomDividedIntoTwoAssignedPartialAreas) {
    // The support folder the set-up checks: present, so the run shows no warning.
    std::filesystem::create_directories(dir_.path() / "c" / "CAD" / "korva_support" / "korva_fm-data");
    write("plan.dxf", kPlan);
    write("divide.scr",
          "Arch_PolyRooms\n2,3\n<Enter>\n"
          "ARCH_CR_SUBSP\n2,3\n4,-0.5\n<Enter>\n@answer Yes\n"
          "ARCH_ASSG_SP\n2,3\n"
          "ARCH_ASSG_SP\n7,3\n"
          "ARCH_COL_INDEX\n1,0\n");
    const HostRun run = this->run("--load Melvor.arx --script divide.scr --save divided.dxf plan.dxf");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("\n\nPunkte Ring 0, Anzahl Segmente: 4, Fl\xc3\xa4" "che: 24.000000"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find(" x(  0.00000000,  0.00000000) y(  4.00000000,  0.00000000), len:   4.00000000, "
                           "dist:   0.00000000"),
              std::string::npos)
        << run.out;
    int areas = 0, lines = 0;
    auto saved = readDxfRecords(read(dir_.path() / "divided.dxf"));
    for (const auto& r : saved["ENTITIES"]) {
        if (r.type == "AEC_AREA") ++areas;
        if (r.type == "LINE") ++lines;
    }
    EXPECT_EQ(areas, 2);
    EXPECT_EQ(lines, 0);
}

// Proxies of classes "ARCH_OLD" (this program's), "Arch_Other" and "OTHER_APP", each may be
// erased.
constexpr const char* kProxies =
    "0\nSECTION\n2\nCLASSES\n"
    "0\nCLASS\n1\nARCH_OLD\n2\nArchOld\n3\nOld\n90\n1\n91\n1\n280\n0\n281\n1\n"
    "0\nCLASS\n1\nArch_Other\n2\nArchOther\n3\nOther\n90\n1\n91\n1\n280\n0\n281\n1\n"
    "0\nCLASS\n1\nOTHER_APP\n2\nOtherApp\n3\nOther\n90\n1\n91\n1\n280\n0\n281\n1\n0\nENDSEC\n"
    "0\nSECTION\n2\nENTITIES\n"
    "0\nARCH_OLD\n5\nA1\n100\nAcDbEntity\n8\n0\n"
    "0\nArch_Other\n5\nA2\n100\nAcDbEntity\n8\n0\n"
    "0\nOTHER_APP\n5\nA3\n100\nAcDbEntity\n8\n0\n0\nENDSEC\n0\nEOF\n";

TEST_F(MelvorAppHost, SetUpErasesOnlyThisProgramsProxies) {
    write("proxies.dxf", kProxies);
    write("none.scr", "");
    const HostRun run = this->run("--load Melvor.arx --script none.scr --save clean.dxf proxies.dxf");
    // The missing support folder is a warning: the run ends with exit code 3, saved.
    ASSERT_EQ(run.exitCode, 3) << run.out << run.err;
    auto saved = readDxfRecords(read(dir_.path() / "clean.dxf"));
    std::vector<std::string> kept;
    for (const auto& r : saved["ENTITIES"]) kept.push_back(r.type);
    EXPECT_EQ(kept, (std::vector<std::string>{"Arch_Other", "OTHER_APP"}));
    bool arch = false;
    for (const auto& r : saved["TABLES"])
        if (r.type == "APPID" && r.first(2) == "ARCH") arch = true;
    EXPECT_TRUE(arch);
    // Without the support folder the set-up says so.
    EXPECT_NE(run.out.find("The support path \"C:\\CAD\\korva_support\\korva_fm-data\" does not exist!"),
              std::string::npos)
        << run.out;
}

}  // namespace
