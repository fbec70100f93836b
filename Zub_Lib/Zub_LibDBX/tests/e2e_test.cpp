// End to end: archhost loads Dorvan18.dbx as the host does, and a probe module prints what the
// frame set up.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "arch_ezdxf.h"
#include "arch_fixtures.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty text, so a missing log shows up as a failed search
// in the test. Binary mode keeps the bytes as they were written.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// GoogleTest makes a new fixture object for each test, so each starts with its own folder,
// registry and error log. Several runs within one test share them, which the scale test needs.
class Dorvan18InHost : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir_.path() / "c");
        fs::create_directories(dir_.path() / "registry");
    }

    // Runs archhost in the folder with its own HOME, registry and drive C:; the exit code.
    int run(const std::string& args) {
        const std::string d = dir_.path().string();
        // The `cd` lets the scripts and drawings be named without a folder. `args` goes to the
        // shell as it stands, so callers put single quotes around paths, and no path may itself
        // contain one.
        const std::string command = "cd '" + d + "' && HOME='" + d + "' ARCH_REGISTRY_DIR='" + d +
                                    "/registry' ARCH_DRIVE_C='" + d + "/c' '" + arch::testing::moduleFolder().string() +
                                    "/archhost' " + args + " >out.txt 2>err.txt";
        const int status = std::system(command.c_str());
        out_ = readFile(dir_.path() / "out.txt");
        err_ = readFile(dir_.path() / "err.txt");
        // `system` gives a wait status, not an exit code. The -1 for a shell that did not exit
        // normally lies outside the exit codes 0 to 255, so it matches no expected value.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    const arch::testing::TempFolder dir_{"zub-host-test"};
    std::string out_, err_;
};

TEST_F(Dorvan18InHost, LoadsRegistersItsClassesStartsTheTraceAndLoadsEnglishTexts) {
    // The unnamed stream is closed at the end of the statement, so the script is complete on disk
    // before the host reads it.
    std::ofstream(dir_.path() / "probe.scr") << "ZUBFRAMEPROBE\n";
    const std::string probe = (arch::testing::programFolder() / "zub_modules").string() + "/ZubFrameProbe.arx";
    // The probe's report reaches the error log: the run ends with exit code 3.
    ASSERT_EQ(run("--load Dorvan18.dbx --load '" + probe + "' --script probe.scr"), 3) << out_ << err_;

    // Each text only has to occur somewhere in the output; order and further lines do not matter.
    for (const char* line : {
             "class ArchCBasisNOD: parent AcDbObject, dxf ''",
             "class ArchCPreferences: parent ArchCBasisNOD, dxf ''",
             "class ArchCDrawingPrefs: parent ArchCPreferences, dxf 'ARCH_DWG_PREFS'",
             "class ArchOpenBlocksPersReactor: parent AcDbObject, dxf 'ARCH_OPENINGS_BLOCK'",
             "DorvanDbx17Enu.Dll",
             "text 39200: 'The geometry has too many points.'",
             "text 1: ''",
         })
        EXPECT_NE(out_.find(line), std::string::npos) << line << "\n" << out_;

    // The trace was started by the init message: the report of the probe reached "C:\Dorvan16.err".
    const std::string log = readFile(dir_.path() / "c" / "Dorvan16.err");
    EXPECT_NE(log.find("File ZubFrameProbe, Line (1): internal error"), std::string::npos) << log;
}

// Without probe and script, a failure here points to the load itself. The empty error output
// catches messages that would not change the exit code.
TEST_F(Dorvan18InHost, LoadsAloneInAHeadlessHost) {
    EXPECT_EQ(run("--load Dorvan18.dbx"), 0) << out_ << err_;
    EXPECT_EQ(err_, "");
}

TEST_F(Dorvan18InHost, CurrentScaleSurvivesSavingAndANewRun) {
    const std::string load = "--load Dorvan18.dbx --load '" + (arch::testing::programFolder() / "zub_modules").string() + "/ZubFrameProbe.arx'";
    // The first ZUBSCALE prints the state before anything is set, the second the state after
    // ZUBSCALE13.
    std::ofstream(dir_.path() / "set.scr") << "ZUBSCALE\nZUBSCALE13\nZUBSCALE\n";
    ASSERT_EQ(run(load + " --script set.scr --save scaled.dxf"), 0) << out_ << err_;
    EXPECT_NE(out_.find("current scale -1"), std::string::npos) << "a new drawing has no preferences\n" << out_;
    EXPECT_NE(out_.find("current scale 13"), std::string::npos) << out_;

    std::ofstream(dir_.path() / "get.scr") << "ZUBSCALE\n";
    // A second process opens the saved drawing and only asks. `run` has replaced `out_`, so the 13
    // found now comes from the file and not from the first run.
    ASSERT_EQ(run(load + " --script get.scr scaled.dxf"), 0) << out_ << err_;
    EXPECT_NE(out_.find("current scale 13"), std::string::npos) << out_;
}

}  // namespace

TEST_F(Dorvan18InHost, BuilderFillsABlockAndTheFreeCreatorsModelSpace) {
    std::ofstream(dir_.path() / "probe.scr") << "EPBLOCK\nEPFREE\n";
    const std::string probe = (arch::testing::programFolder() / "zub_modules").string() + "/ZubBlockProbe.arx";
    // The missing block "NOPE" is reported to the error log: exit code 3.
    ASSERT_EQ(run("--load Dorvan18.dbx --load '" + probe + "' --script probe.scr --save saved.dxf"), 3)
        << out_ << err_;
    EXPECT_NE(out_.find("EPBLOCK -5005"), std::string::npos) << out_;
    EXPECT_NE(out_.find("EPFREE -5001 1"), std::string::npos) << out_;
    const std::string log = readFile(dir_.path() / "c" / "Dorvan16.err");
    EXPECT_NE(log.find("NOPE"), std::string::npos) << log;

    // The saved drawing is read by ezdxf, so the check does not depend on the host's own reader.
    // Each entity prints one line: first those of block B1, then those of the model space.
    const auto read = arch::testing::runEzdxf(
        dir_.path() / "saved.dxf",
        "import sys, ezdxf\n"
        "doc = ezdxf.readfile(sys.argv[1])\n"
        "for e in doc.blocks.get('B1'):\n"
        "    t = e.dxftype()\n"
        "    if t == 'LINE': print(t, e.dxf.layer, e.dxf.color, e.dxf.thickness)\n"
        "    elif t == '3DFACE': print(t, tuple(e.dxf.vtx2) == tuple(e.dxf.vtx3))\n"
        "    elif t == 'POLYLINE': print(t, ' '.join(str(v.dxf.bulge) for v in e.vertices))\n"
        "    else: print(t)\n"
        "for e in doc.modelspace():\n"
        "    t = e.dxftype()\n"
        "    if t == 'LWPOLYLINE': print(t, e.dxf.layer, len(e), e.closed, e.dxf.elevation)\n"
        "    elif t == 'POLYLINE': print(t, e.dxf.layer, e.is_3d_polyline, len(e.vertices), e.is_closed)\n"
        "    else: print(t)\n");
    // The checks above have already run by now; without Python only the look into the saved file
    // is skipped.
    if (!read) GTEST_SKIP() << "no Python with ezdxf";
    // In "3DFACE True" the third and fourth corners coincide, so the face is a triangle.
    // "LWPOLYLINE Z__1 4 True 5.0" reads as layer Z__1, four vertices, closed, at elevation 5.0.
    EXPECT_EQ(*read,
              "LINE L1 1 2.5\nCIRCLE\nARC\n3DFACE True\nPOLYLINE 0.5 0.0\n"
              "LWPOLYLINE Z__1 4 True 5.0\nPOLYLINE P3D True 3 True\n");
}
