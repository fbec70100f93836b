// archhost end to end with the full product's user-interface library, which alone lets the room
// command take old room blocks: a drawing of the older block format with two old rooms, each a
// room-information block linked to the four lines of its room list; one outline is closed, the
// other's last line stops short of its first corner. Picking an old block and agreeing converts
// the drawing: the closed room becomes a room with the old block's data, the open one is refused
// with a word and stays as it was. And the room from a picked wall line of such a room list. The
// saved drawing is read by a second DXF reader.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "arch_ezdxf.h"
#include "archhost_fixture.h"
#include "arch_fixtures.h"

namespace {

std::string line(const std::string& handle, double x1, double y1, double x2, double y2) {
    std::ostringstream s;
    s << "0\nLINE\n5\n" << handle << "\n8\nM_WAND\n10\n" << x1 << "\n20\n" << y1 << "\n30\n0\n11\n" << x2 << "\n21\n" << y2
      << "\n31\n0\n";
    return s.str();
}

// A line threaded into the room list: the record "{", "LL", name, predecessor, successor, "}".
std::string listed(const std::string& handle, double x1, double y1, double x2, double y2, const std::string& list,
                   const std::string& pred, const std::string& succ) {
    return line(handle, x1, y1, x2, y2) + "1001\nPLAVEX-ARCH\n1002\n{\n1000\nLL\n1000\n" + list + "\n1005\n" + pred +
           "\n1005\n" + succ + "\n1002\n}\n";
}

// The room-information block at (x, 2) with its attributes, linked to its outline lines.
std::string infoBlock(const std::string& handle, double x, const std::string& lines, const std::string& number) {
    std::ostringstream s;
    s << "0\nINSERT\n5\n" << handle << "\n8\n0\n66\n1\n2\nRAUMINFO\n10\n" << x << "\n20\n2\n30\n0\n"
      << "1001\nPLAVEX-ARCH\n1000\nDOWN\n1002\n{\n" << lines << "1002\n}\n";
    const struct {
        const char* tag;
        std::string value;
    } attributes[] = {{"ZIMMER", "Office"}, {"BODEN", "Parquet"}, {"NUMMER", number}, {"W_RH", "2.8"}};
    int n = 0;
    for (const auto& a : attributes)
        s << "0\nATTRIB\n5\n" << handle << "A" << n++ << "\n8\n0\n10\n" << x << "\n20\n2\n30\n0\n40\n0.2\n1\n" << a.value
          << "\n2\n" << a.tag << "\n70\n0\n";
    s << "0\nSEQEND\n5\n" << handle << "F\n8\n0\n";
    return s.str();
}

// Room "R1" (lines 100-103, block 110, number 12) closed at (0,0)-(5,4); room "R2" (lines 200-203,
// block 210, number 13) at (10,0)-(15,4) whose last line ends at (10,1).
std::string oldRoomsDrawing() {
    std::string dxf = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nAPPID\n70\n1\n0\nAPPID\n2\nPLAVEX-ARCH\n70\n0\n0\nENDTAB\n0\nENDSEC\n"
                      "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nRAUMINFO\n70\n2\n10\n0\n20\n0\n30\n0\n";
    for (const char* tag : {"ZIMMER", "BODEN", "NUMMER", "W_RH"})
        dxf += std::string("0\nATTDEF\n8\n0\n10\n0\n20\n0\n30\n0\n40\n0.2\n1\n\n3\n") + tag + "?\n2\n" + tag + "\n70\n0\n";
    dxf += "0\nENDBLK\n8\n0\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    dxf += listed("100", 0, 0, 5, 0, "R1", "0", "101") + listed("101", 5, 0, 5, 4, "R1", "100", "102") +
           listed("102", 5, 4, 0, 4, "R1", "101", "103") + listed("103", 0, 4, 0, 0, "R1", "102", "0");
    dxf += infoBlock("110", 2, "1005\n100\n1005\n101\n1005\n102\n1005\n103\n", "12");
    dxf += listed("200", 10, 0, 15, 0, "R2", "0", "201") + listed("201", 15, 0, 15, 4, "R2", "200", "202") +
           listed("202", 15, 4, 10, 4, "R2", "201", "203") + listed("203", 10, 4, 10, 1, "R2", "202", "0");
    dxf += infoBlock("210", 12, "1005\n200\n1005\n201\n1005\n202\n1005\n203\n", "13");
    return dxf + "0\nENDSEC\n0\nEOF\n";
}

// The rooms, the inserts left, how many lines, and the closed outlines with their layer, colour
// and vertex count.
constexpr const char* kReport = R"(import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
msp = doc.modelspace()
print('rooms', len(msp.query('ARCH_SPACE')))
print('inserts', ' '.join(sorted(i.dxf.handle for i in msp.query('INSERT'))))
print('lines', len(msp.query('LINE')))
for p in msp.query('LWPOLYLINE'):
    print('outline', p.dxf.layer, p.dxf.color, p.closed, len(p))
)";

// The user's settings name the folder of the full product's DorvanUI in the host profile's
// support path, as an installation of the full product does (Windows form, as the host keeps it).
std::string supportPathOfTheFullProduct() {
    auto windows = [](const std::string& path) {
        std::string escaped;
        for (char c : path) escaped += c == '/' ? std::string("\\\\") : std::string(1, c);
        return escaped;
    };
    return "\r\n[HKEY_CURRENT_USER\\Software\\Autodesk\\AutoCAD\\R18.0\\ACAD-8001:409\\Profiles\\<<Unnamed Profile>>"
           "\\General]\r\n\"ACAD\"=\"" + windows(arch::testing::moduleFolder().string()) + ";" + windows((arch::testing::programFolder() / "full_product_ui").string()) + "\"\r\n";
}

class OldRoomsHost : public arch::testing::ArchHostFixture {
protected:
    OldRoomsHost() : ArchHostFixture("old-rooms-host") {}
    void SetUp() override {
        useExampleUserSettings();
        std::ofstream(dir_.path() / "registry/HKEY_CURRENT_USER.reg", std::ios::binary | std::ios::app)
            << supportPathOfTheFullProduct();
        // The old drawing as the AEC product has opened it once: with its standard content.
        write("old.dxf", oldRoomsDrawing());
        write("setup.scr", "-AECDWGSETUP\nM\n");
        const HostRun setUp = run("--script setup.scr --save aec.dxf old.dxf");
        ASSERT_EQ(setUp.exitCode, 0) << setUp.out << setUp.err;
    }
    // Kavrax with the full product's DorvanUI, mapped first so that Kavrax binds to it.
    HostRun runFullProduct(const std::string& script) {
        write("run.scr", script);
        return run("--load '" + (arch::testing::programFolder() / "full_product_ui").string() + "/DorvanUI.arx' --load Kavrax.arx --script run.scr "
                   "--save out.dxf aec.dxf");
    }
};

TEST_F(OldRoomsHost, PickingAnOldBlockConvertsTheClosedRoomAndRefusesTheOpenOne) {
    const HostRun r = runFullProduct("Arch_Space\n#110\n<Enter>\n@answer OK\n@answer Yes\n@answer OK\nLIST\nALL\n<Enter>\n");
    // The old block's notice is an error box: the run ends with exit code 3, saved.
    ASSERT_EQ(r.exitCode, 3) << r.out << r.err;
    EXPECT_NE(r.err.find("error: You have selected an old space block or an old polyline."), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("information: 1 spaces and 0 space groups have been converted!"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("the modules showed 1 error box and 0 warning boxes, and logged 0 internal errors"),
              std::string::npos)
        << r.err;
    const std::string refused = "The elements of room list \"R2\" do not form a closed chain: no outline is made from them.";
    const auto first = r.out.find(refused);
    ASSERT_NE(first, std::string::npos) << r.out;
    EXPECT_EQ(r.out.find(refused, first + 1), std::string::npos) << "said once";
    EXPECT_NE(r.out.find("Number:  12\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Name:  Office"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("floor covering:  Parquet"), std::string::npos) << r.out;

    const auto report = arch::testing::runEzdxf(dir_.path() / "out.dxf", kReport);
    if (!report) GTEST_SKIP() << "python3-ezdxf is not installed";
    // The open room keeps its block and lines; the test of the picked block leaves its outline
    // in the drawing beside the one of the conversion.
    EXPECT_EQ(*report, "rooms 1\ninserts 210\nlines 8\noutline Z__29 256 True 4\noutline Z__29 256 True 4\n") << r.out;
}

// The room from a wall of the older element model: the picked line's room list drawn as one
// closed outline and handed to the room command, whose sheet offers one new space (the script
// does not reach a sheet opened by a command that another command runs: it is cancelled).
TEST_F(OldRoomsHost, RoomFromAnOldWallHandsTheClosedOutlineOfItsListToTheRoomCommand) {
    const HostRun r = runFullProduct("Arch_Space_Wall\n#100\n<Enter>\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(r.out.find("need the full product"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Command: _ARCH_SPACE"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("1036 Static \"1 new space\""), std::string::npos) << r.out;

    const auto report = arch::testing::runEzdxf(dir_.path() / "out.dxf", kReport);
    if (!report) GTEST_SKIP() << "python3-ezdxf is not installed";
    EXPECT_EQ(*report, "rooms 0\ninserts 110 210\nlines 8\noutline Z__29 256 True 4\n") << r.out;
}

}  // namespace
