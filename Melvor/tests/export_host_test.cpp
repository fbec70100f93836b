// The plot script in archhost: ARCH_MAKEPLOT fills the template of the file type, and the host
// runs the script after the command, through the (command "_SCRIPT" ...) it sent, so that the
// plot of the layout lands in the export folder beside the drawing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "archhost_fixture.h"

namespace {

namespace fs = std::filesystem;

// A line, and the layout MAKE_pdf.
constexpr const char* kPlan =
    "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n10\n21\n0\n31\n0\n0\nENDSEC\n"
    "0\nSECTION\n2\nOBJECTS\n0\nLAYOUT\n5\nA1\n100\nAcDbPlotSettings\n1\n\n100\nAcDbLayout\n1\nMAKE_pdf\n"
    "70\n1\n71\n1\n330\n0\n0\nENDSEC\n0\nEOF\n";

class PlotScriptHost : public arch::testing::ArchHostFixture {
protected:
    PlotScriptHost() : ArchHostFixture("melvor-plot-host") {
        const fs::path c = dir_.path() / "c";
        ::setenv("ARCH_DRIVE_C", c.string().c_str(), 1);
        ::setenv("ARCH_SUPPORT_DIR", (dir_.path() / "support").string().c_str(), 1);
        fs::create_directories(c / "CAD" / "korva_support" / "korva_fm-data");
        fs::create_directories(c / "Proj Plans");
        fs::create_directories(c / "Temp");
        fs::create_directories(dir_.path() / "support");
        std::ofstream(c / "Proj Plans" / "Plan 1.dxf", std::ios::binary) << kPlan;
        // The template plots the layout to the output path, which holds a blank.
        std::ofstream(dir_.path() / "support" / "pdf.scr", std::ios::binary)
            << "-PLOT _No MAKE_pdf \"\" \"\" _Yes \"%p\" _Yes\r\n\r\nERASE ALL\r\n";
        // The product's temporary folder, among the core library's environment values.
        useExampleUserSettings();
        std::ofstream(dir_.path() / "registry" / "HKEY_CURRENT_USER.reg", std::ios::app)
            << "\n[HKEY_CURRENT_USER\\Software\\Holdrak\\Holdrak BD\\R18.0]\n\"PLVXTEMP\"=\"C:\\\\Temp\"\n";
    }
};

TEST_F(PlotScriptHost, TheScriptRunsAfterTheCommandAndPlotsTheLayout) {
    write("run.scr", "ARCH_MAKEPLOT\npdf\n");
    const HostRun r = run("--load Melvor.arx --script run.scr 'C:\\Proj Plans\\Plan 1.dxf'");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Command: _SCRIPT\nEnter script file name: C:\\Temp\\plot.scr"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("The plot was written to \"C:\\Proj Plans\\export_pdf\\Plan 1.pdf\""), std::string::npos) << r.out;
    const std::string plot = read(dir_.path() / "c" / "Proj Plans" / "export_pdf" / "Plan 1.pdf");
    EXPECT_NE(plot.find("AcDbLine"), std::string::npos) << "the plot file is the drawing as DXF";
    EXPECT_EQ(read(dir_.path() / "c" / "Temp" / "plot.scr"),
              "-PLOT _No MAKE_pdf \"\" \"\" _Yes \"C:\\Proj Plans\\export_pdf\\Plan 1.pdf\" _Yes\r\n")
        << "the script ends at the template's empty line";
}

}  // namespace
