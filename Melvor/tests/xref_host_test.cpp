// The market manager in archhost with both applications: the merchandising settings typed into
// their dialog, the manager opened on a market database of the project folder and left with OK
// on a market, then the merchandising layer made current; the database, the user's registry and
// the saved drawing are read afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "afxdb.h"
#include "arch_ezdxf.h"
#include "archhost_fixture.h"
#include "merchandising_settings.h"
#include "odbc_fixture.h"

namespace {

namespace fs = std::filesystem;

class XrefManagerHost : public arch::testing::ArchHostFixture {
protected:
    XrefManagerHost() : ArchHostFixture("melvor-xref-host") {
        ::setenv("ARCH_DRIVE_C", (dir_.path() / "c").string().c_str(), 1);
        // A registry of the run's own, read afterwards.
        environment_ = "ARCH_REGISTRY_DIR='" + (dir_.path() / "registry").string() + "'";
        fs::create_directories(dir_.path() / "c" / "CAD" / "korva_support" / "korva_fm-data");
        const fs::path project = dir_.path() / "c" / "Proj";
        fs::create_directories(project / "Markt A" / "Baukörper");
        write("c/Proj/Markt A/Baukörper/Shell.dwg", "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n");
        odbc::runSqliteScript((project / "Merchandising.mdb").string(), odbctest::marketTablesScript());
        write("plan.dxf", "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n");
    }
};

TEST_F(XrefManagerHost, SettingsManagerAndLayer) {
    const std::string script = melvortest::merchandisingSettingsScript() +
                               "ARCH_XREF_MGR\n"
                               "@dialog 502 tree 200 select \"KORVA Märkte in Deutschland/Markt A\"\n"
                               "@dialog 502 ok\n"
                               "ARCH_XREF_LAYER\n";
    write("run.scr", script);
    const HostRun r = run("--load Kavrax.arx --load Melvor.arx --script run.scr --save out.dxf plan.dxf");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;

    ASSERT_TRUE(odbc::registerDataSources());
    EXPECT_EQ(odbctest::idsOf(L"Zeichnungen"), (std::vector<long>{1})) << "the row of the missing Shell_Obst.dwg is gone";
    const std::string registry = read(dir_.path() / "registry" / "HKEY_CURRENT_USER.reg");
    EXPECT_NE(registry.find("\"CurMarket\"=\"Markt A\""), std::string::npos) << registry;

    const auto report = arch::testing::runEzdxf(dir_.path() / "out.dxf",
                                                "import sys, ezdxf\n"
                                                "doc = ezdxf.readfile(sys.argv[1])\n"
                                                "layer = doc.header['$CLAYER']\n"
                                                "print(layer, doc.layers.get(layer).color)\n");
    if (!report) GTEST_SKIP() << "python3-ezdxf is not installed";
    EXPECT_EQ(*report, "M_Drawings 10\n") << r.out;
}

}  // namespace
