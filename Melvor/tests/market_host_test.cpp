// A market made and split in archhost with both applications: a shell drawing with a space in the
// zone "Zone Obst" and two lines on "M_Regal", one in the zone and one outside, becomes the new
// market "Markt 1" through the manager, whose drawings of all groups then move the inside line
// with the zone's border into the Obst group's drawing. The drawings are read back with ezdxf,
// the database through the ODBC layer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "afxdb.h"
#include "arch_dxf_records.h"
#include "arch_ezdxf.h"
#include "archhost_fixture.h"
#include "merchandising_settings.h"
#include "odbc_fixture.h"
#include "win/text.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kEmpty = "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n";

// Per model-space entity: its type and layer, a line with its start x, a polyline with its
// closed flag and vertex count; then the colour of the border layer, when there is one.
constexpr const char* kEntities = R"(import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace():
    t = e.dxftype()
    if t == 'LINE':
        print(t, e.dxf.layer, int(e.dxf.start.x))
    elif t == 'LWPOLYLINE':
        print(t, e.dxf.layer, 'closed' if e.closed else 'open', len(e))
if doc.layers.has_entry('M_Borders'):
    print('M_Borders colour', doc.layers.get('M_Borders').color)
)";

class MarketHost : public arch::testing::ArchHostFixture {
protected:
    MarketHost() : ArchHostFixture("melvor-market-host") {
        ::setenv("ARCH_DRIVE_C", drive().string().c_str(), 1);
        environment_ = "ARCH_REGISTRY_DIR='" + (dir_.path() / "registry").string() + "'";
        fs::create_directories(drive() / "CAD" / "korva_support" / "korva_fm-data");
        fs::create_directories(drive() / "src");
        fs::create_directories(drive() / "Proj");
        write("c/Proj/TQD_template.dwt", kEmpty);
        // The groups Baukörper (shell) and Obst, the product group Äpfel of Obst in the zone of
        // the shell drawing, no markets.
        odbc::runSqliteScript((drive() / "Proj" / "Merchandising.mdb").string(),
                              odbctest::marketTablesScript() +
                                  "DELETE FROM Zeichnungen;\nDELETE FROM \"Märkte\";\n"
                                  "UPDATE Produktgruppen SET Zone = 'Zone Obst' WHERE Bezeichnung = 'Äpfel';\n");
        write("plan.dxf", kEmpty);
    }
    void SetUp() override {
        if (arch::testing::pythonWith("ezdxf").empty()) GTEST_SKIP() << "ezdxf is not installed (scripts/install-deps.sh)";
    }
    fs::path drive() const { return dir_.path() / "c"; }
    // The file that serves a drawing name: the name itself or its DXF stand-in.
    static fs::path served(const fs::path& drawing) {
        fs::path dxf = drawing;
        return fs::exists(drawing) ? drawing : dxf.replace_extension(".dxf");
    }
    std::string entities(const fs::path& drawing) {
        const auto report = arch::testing::runEzdxf(served(drawing), kEntities);
        return report ? *report : "(no ezdxf)";
    }
};

// The Zeichnungen rows as "<market name>:<drawing name>", in ID order.
std::vector<std::string> drawingRows() {
    class Rows : public CRecordset {
    public:
        explicit Rows(CDatabase* db) : CRecordset(db) {}
        void DoFieldExchange(CFieldExchange* pFX) override {
            RFX_Text(pFX, L"Markt", market);
            RFX_Text(pFX, L"Zeichnung", drawing);
        }
        CString market, drawing;
    };
    CDatabase db;
    db.OpenEx(L"DSN=MS Access Database;DBQ=C:\\Proj\\Merchandising.mdb;");
    Rows set(&db);
    set.Open(CRecordset::snapshot,
             L"SELECT \"Märkte\".Bezeichnung AS Markt, Zeichnungen.Bezeichnung AS Zeichnung FROM Zeichnungen "
             L"LEFT JOIN \"Märkte\" ON \"Märkte\".ID = Zeichnungen.ID_Markt ORDER BY Zeichnungen.ID");
    std::vector<std::string> rows;
    for (; !set.IsEOF(); set.MoveNext())
        rows.push_back(win::toUtf8(set.market.GetString()) + ":" + win::toUtf8(set.drawing.GetString()));
    return rows;
}

TEST_F(MarketHost, ANewMarketIsSplitIntoItsGroupDrawings) {
    // The shell drawing: a 5 m square space in "Zone Obst" under "Gross Floor Area", and a line
    // on "M_Regal" inside it and another outside.
    write("space.scr",
          "Arch_Space_Info\n-AECDWGSETUP\nMM\nAECSPACEADD\nR\n0,0\n5000,5000\n<Enter>\n"
          "-AECZONEADD\nGross Floor Area\n<Enter>\n0,-1000\n-AECZONEADD\nZone Obst\n<Enter>\n0,-2000\n");
    const HostRun space = run("--load Kavrax.arx --script space.scr --save space.dxf");
    ASSERT_EQ(space.exitCode, 0) << space.out << space.err;
    std::string handle;
    auto records = arch::testing::readDxfRecords(read(dir_.path() / "space.dxf"));
    for (const auto& r : records["ENTITIES"])
        if (r.type == "AEC_SPACE") handle = r.first(5);
    ASSERT_FALSE(handle.empty()) << space.out;
    write("shell.scr", "-AECZONEATTACH\nZone Obst\n#" + handle +
                           "\n<Enter>\n-AECZONEATTACH\nGross Floor Area\nZone\nZone Obst\n<Enter>\n"
                           "-LAYER\nM\nM_Regal\n<Enter>\nLINE\n1000,1000\n2000,1000\n<Enter>\n"
                           "LINE\n6000,1000\n7000,1000\n<Enter>\n-LAYER\nS\n0\n<Enter>\n");
    const HostRun shell = run("--load Kavrax.arx --script shell.scr --save c/src/Shell.dwg space.dxf");
    ASSERT_EQ(shell.exitCode, 0) << shell.out << shell.err;

    const std::string script = melvortest::merchandisingSettingsScript() +
                               "ARCH_XREF_MGR\n"
                               "@dialog 502 tree 200 select \"KORVA Märkte in Deutschland\"\n"
                               "@dialog 502 click 3002\n"
                               "@dialog 532 type 3027 \"Markt 1\"\n"
                               "@dialog 532 type 3013 \"C:\\src\\Shell.dwg\"\n"
                               "@dialog 532 ok\n"
                               "@dialog 502 tree 200 select \"KORVA Märkte in Deutschland/Markt 1\"\n"
                               "@dialog 502 click 3007\n"
                               "@dialog 502 ok\n";
    write("market.scr", script);
    const HostRun r = run("--load Kavrax.arx --load Melvor.arx --strict --script market.scr plan.dxf");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;

    const fs::path market = drive() / "Proj" / "Markt 1";
    EXPECT_EQ(entities(market / "Obst" / "Shell_Obst.dwg"), "LINE M_Regal 1000\nLWPOLYLINE M_Borders closed 4\nM_Borders colour 3\n")
        << r.out;
    EXPECT_EQ(entities(market / "Baukörper" / "Shell.dwg"), "LINE M_Regal 6000\nM_Borders colour 3\n")
        << "the borders made for the copy left it again";
    EXPECT_EQ(entities(drive() / "src" / "Shell.dwg"), "LINE M_Regal 1000\nLINE M_Regal 6000\n")
        << "the source drawing stays as it was";

    ASSERT_TRUE(odbc::registerDataSources());
    EXPECT_EQ(drawingRows(), (std::vector<std::string>{"Markt 1:Shell.dwg", "Markt 1:Shell_Obst.dwg"}));
}

}  // namespace
