// The retail space command in archhost with both applications, as a user sets a drawing up and
// works it: a tag block whose attribute names the property "NUMMER" of "Spaces" made the
// multi-view block "SpaceMid", the property-set definition "Spaces" made by the host's command,
// then KAV_RIN_ACA with the number typed into the floating create-room dialog and a rectangle for
// the host's space command. The saved drawing is read by a second DXF reader.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "arch_ezdxf.h"
#include "archhost_fixture.h"

namespace {

// The block "SPACETAG" with the attribute "SPACES:NUMMER".
constexpr const char* kPlan =
    "0\nSECTION\n2\nBLOCKS\n"
    "0\nBLOCK\n8\n0\n2\nSPACETAG\n70\n2\n10\n0\n20\n0\n30\n0\n"
    "0\nATTDEF\n8\n0\n10\n0\n20\n0\n30\n0\n40\n0.25\n1\n-\n3\nNumber\n2\nSPACES:NUMMER\n70\n0\n"
    "0\nENDBLK\n8\n0\n0\nENDSEC\n"
    "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n";

constexpr const char* kSetUp =
    "-AECMVBLOCKDEFINE\nSpaceMid\nAecDbDispRepMvBlockRef\nSPACETAG\n<Enter>\n"
    "-AECPROPERTYSETDEFINE\nSpaces\nAecDbSpace\n<Enter>\nNUMMER\nText\nNR_PREFIX\nFormula\n\"EG\"\n<Enter>\n";

// Per space: its handle and name; per multi-view block reference: its layer; per property set:
// the handle of the object it belongs to and its texts (group 1). Unknown to ezdxf, the AEC
// objects are read from their tags.
constexpr const char* kReport = R"(import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
def tags(e):
    return [t for subclass in e.xtags.subclasses for t in subclass]
for e in doc.modelspace():
    if e.dxftype() == 'AEC_SPACE':
        names = [t.value for t in tags(e) if t.code == 1]
        print('space', e.dxf.handle, names[0] if names else '')
    elif e.dxftype() == 'AEC_MVBLOCK_REF':
        print('tag', [t.value for t in tags(e) if t.code == 8][0])
for e in doc.objects:
    if e.dxftype() == 'AEC_PROPERTY_SET':
        owner = doc.entitydb[e.dxf.owner]  # up through the dictionaries of the object it belongs to
        while owner.dxftype() == 'DICTIONARY':
            owner = doc.entitydb[owner.dxf.owner]
        print('set', owner.dxf.handle, ' '.join(str(t.value) for t in tags(e) if t.code == 1))
)";

class RetailSpacesHost : public arch::testing::ArchHostFixture {
protected:
    RetailSpacesHost() : ArchHostFixture("melvor-spaces-host") {}
    void SetUp() override {
        useExampleUserSettings();
        // The FM folder that the spaces' property-set check needs, on the run's drive C:.
        std::filesystem::create_directories(dir_.path() / "c" / "CAD" / "korva_support" / "korva_fm-data");
        environment_ += " ARCH_DRIVE_C='" + (dir_.path() / "c").string() + "'";
        write("plan.dxf", kPlan);
    }
};

TEST_F(RetailSpacesHost, ASpaceMadeBesideTheFloatingDialogGetsItsNameTagAndNumber) {
    write("run.scr", std::string(kSetUp) + "KAV_RIN_ACA\n@dialog 149 type 1133 \"101\"\nR\n0,0\n5,4\n<Enter>\n");
    const HostRun r = run("--strict --load Kavrax.arx --load Melvor.arx --script run.scr --save out.dxf plan.dxf");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("open \"Create spaces\" modeless 149"), std::string::npos) << r.out;

    const auto report = arch::testing::runEzdxf(dir_.path() / "out.dxf", kReport);
    if (!report) GTEST_SKIP() << "python3-ezdxf is not installed";
    EXPECT_EQ(report->rfind("failed", 0), std::string::npos) << *report;
    ASSERT_EQ(report->rfind("space ", 0), 0u) << *report;
    const std::string spaceHandle = report->substr(6, report->find(' ', 6) - 6);
    EXPECT_EQ(*report, "space " + spaceHandle + " STANDARD\ntag KavrinTag\n" + "set " + spaceHandle + " 101\n")
        << r.out;
}

}  // namespace
