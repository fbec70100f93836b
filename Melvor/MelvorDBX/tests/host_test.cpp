// MelvorDBX in archhost with MelvorProbe.arx standing in for the room module and the
// partial-area application.
#include <gtest/gtest.h>

#include <string>

#include "arch_dxf_records.h"
#include "arch_ezdxf.h"
#include "archhost_fixture.h"
#include "arch_fixtures.h"

namespace {

using arch::testing::readDxfRecords;

// A closed 10 by 6 polyline on "SPACE" and the line (4,-1)-(4,7) on "DIVIDE".
constexpr const char* kPlan =
    "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nSPACE\n70\n0\n62\n7\n6\nContinuous\n"
    "0\nLAYER\n2\nDIVIDE\n70\n0\n62\n7\n6\nContinuous\n0\nENDTAB\n0\nENDSEC\n"
    "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\nSPACE\n90\n4\n70\n1\n"
    "10\n0\n20\n0\n10\n10\n20\n0\n10\n10\n20\n6\n10\n0\n20\n6\n"
    "0\nLINE\n8\nDIVIDE\n10\n4\n20\n-1\n30\n0\n11\n4\n21\n7\n31\n0\n0\nENDSEC\n0\nEOF\n";

class MelvorHost : public arch::testing::ArchHostFixture {
protected:
    MelvorHost() : ArchHostFixture("melvor-host") {}
    // MelvorDBX is loaded before the probe, which calls into its classes. The quotes keep a path
    // with spaces together, and the trailing blank separates these switches from the ones the
    // tests append.
    std::string loads() const {
        return "--load MelvorDBX.dbx --load '" + (arch::testing::programFolder() / "melvor_modules").string() + "/MelvorProbe.arx' ";
    }
};

TEST_F(MelvorHost, DividedRoomIsSavedWithItsAreas) {
    write("plan.dxf", kPlan);
    write("divide.scr", "PSCREATE\nPSDIVIDE\n");
    const HostRun run1 = run(loads() + "--script divide.scr --save divided.dxf plan.dxf");
    ASSERT_EQ(run1.exitCode, 0) << run1.out << run1.err;
    // The cut at x = 4 splits the 10 by 6 room into 4 * 6 = 24 and 6 * 6 = 36.
    EXPECT_NE(run1.out.find("PS leaves=2 areas=24.00,36.00 min=0.00,0.00"), std::string::npos) << run1.out;
    int areas = 0, lines = 0;
    auto saved = readDxfRecords(read(dir_.path() / "divided.dxf"));
    for (const auto& r : saved["ENTITIES"]) {
        if (r.type == "AEC_AREA") ++areas;
        // A LINE from y -1 to y 7 is the drawn divider at its full length. The division has to
        // trim a copy, since a trimmed original would run from 0 to 6.
        if (r.type == "LINE" && std::stod(r.first(20)) == -1.0 && std::stod(r.first(21)) == 7.0) ++lines;
    }
    EXPECT_EQ(areas, 2);
    EXPECT_EQ(lines, 1);
}

TEST_F(MelvorHost, PartialSpaceFollowsItsMovedSpace) {
    write("plan.dxf", kPlan);
    write("move.scr", "PSCREATE\nPSMOVE\n");
    const HostRun run1 = run(loads() + "--script move.scr --save moved.dxf plan.dxf");
    ASSERT_EQ(run1.exitCode, 0) << run1.out << run1.err;
    EXPECT_NE(run1.out.find("PS leaves=1 areas=60.00 min=10.00,5.00"), std::string::npos) << run1.out;
    // Reopened, the partial space is linked to its space again.
    write("again.scr", "PSMOVE\n");
    // The script has no PSCREATE, so the partial space must come out of moved.dxf. It reaches
    // (20,10) only if the link to its space survived the save; otherwise it would stay at (10,5).
    const HostRun run2 = run(loads() + "--script again.scr moved.dxf");
    ASSERT_EQ(run2.exitCode, 0) << run2.out << run2.err;
    EXPECT_NE(run2.out.find("PS leaves=1 areas=60.00 min=20.00,10.00"), std::string::npos) << run2.out;
}

// The market types come from the area_check.csv beside the drawing; the setting made new in the
// drawing and then changed is saved as ARCH -> AREA_CHECK -> AREA_CHECK_SETTING.
TEST_F(MelvorHost, AreaCheckSettingIsSavedInTheDrawing) {
    write("plan.dxf", kPlan);
    write("area_check.csv", "2713\r\n2\r\nDiscount\r\nSupermarket\r\nOffice;10;20;12;25\r\n");
    write("check.scr", "PSAREACHECK\n");
    const HostRun run1 = run(loads() + "--script check.scr --save checked.dxf plan.dxf");
    ASSERT_EQ(run1.exitCode, 0) << run1.out << run1.err;
    // The -1, 0 and null are what a newly made setting answers. The probe starts from type 0 and
    // on true, so these values also show that the getter filled in both.
    EXPECT_NE(run1.out.find("AC types=Discount,Supermarket got=1 -1 0 null set=1"), std::string::npos) << run1.out;
    // The id in group 330 is printed as a fixed word, because the test does not pin down its
    // value.
    const auto report = arch::testing::runEzdxf(dir_.path() / "checked.dxf", R"(import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
record = doc.rootdict['ARCH']['AREA_CHECK']['AREA_CHECK_SETTING']
print(record.dxftype(), ' '.join('%d:%s' % (tag.code, tag.value if tag.code != 330 else 'id') for tag in record.tags))
)");
    if (!report) GTEST_SKIP() << "python3-ezdxf is not installed";
    // Market type 1 and the shown flag both appear as a 60 group with the value 1, followed by the
    // layer id.
    EXPECT_EQ(*report, "XRECORD 60:1 60:1 330:id\n");
}

}  // namespace
