// End to end: archhost loads Dorvan18.dbx and a probe of the older element model's helpers, on a
// small drawing of wall lines, other kinds of entities and a line linked to its vertical face, on
// one of wall lines linked into lists and an opening whose block reference is watched, and on one
// of a wall line, a bulged polyline and two lines that the polyline helpers change.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "arch_ezdxf.h"
#include "arch_fixtures.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string line(const char* handle, const char* layer, double x1, double y1, double x2, double y2) {
    std::ostringstream s;
    s << "0\nLINE\n5\n" << handle << "\n8\n" << layer << "\n10\n" << x1 << "\n20\n" << y1 << "\n30\n0\n11\n" << x2
      << "\n21\n" << y2 << "\n31\n0\n";
    return s.str();
}

// A drawing that knows the application's name, of the blocks and entities given as DXF text.
std::string drawingOf(const std::string& blocks, const std::string& entities) {
    std::string dxf = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nAPPID\n70\n1\n0\nAPPID\n2\nPLAVEX-ARCH\n70\n0\n"
                      "0\nENDTAB\n0\nENDSEC\n";
    if (!blocks.empty()) dxf += "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n";
    return dxf + "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}

// Five lines on old wall layers and others, an ellipse, a lightweight polyline, a circle, then a
// line whose "3D" entry names a missing handle and then a vertical face (bottom at z 0, top at
// 2.5 and 2.8).
std::string drawing() {
    std::string entities;
    const struct {
        const char* handle;
        const char* layer;
    } walls[] = {{"100", "M_WAND"}, {"101", "m_2"}, {"102", "M_"}, {"103", "M1_WAND"}, {"104", "A_WAND"}};
    double y = 0;
    for (const auto& w : walls) {
        entities += line(w.handle, w.layer, 0, y, 4, y);
        ++y;
    }
    entities += "0\nELLIPSE\n5\n105\n8\n0\n10\n10\n20\n0\n30\n0\n11\n2\n21\n0\n31\n0\n210\n0\n220\n0\n230\n1\n"
                "40\n0.5\n41\n0\n42\n6.283185307179586\n";
    entities += "0\nLWPOLYLINE\n5\n106\n8\n0\n90\n2\n70\n0\n10\n0\n20\n6\n10\n4\n20\n6\n";
    entities += "0\nCIRCLE\n5\n107\n8\n0\n10\n20\n20\n0\n30\n0\n40\n1\n";
    entities += line("108", "0", 0, 10, 4, 10);
    entities += "1001\nPLAVEX-ARCH\n1002\n{\n1000\n3D\n1005\nFFFF\n1005\n109\n1002\n}\n";
    entities += "0\n3DFACE\n5\n109\n8\n0\n10\n0\n20\n10\n30\n0\n11\n4\n21\n10\n31\n0\n12\n4\n22\n10\n32\n2.8\n"
                "13\n0\n23\n10\n33\n2.5\n";
    return drawingOf("", entities);
}

// Wall lines a-c (200-202) and x, y (203, 204), a face f (205), an opening's element line E (206)
// whose data carry the fire class, and a reference R (207) of the opening block with the class
// in its attribute.
std::string openingDrawing() {
    const std::string blocks = "0\nBLOCK\n8\n0\n2\nOEFF\n70\n2\n10\n0\n20\n0\n30\n0\n"
                               "0\nATTDEF\n8\n0\n10\n0\n20\n0\n30\n0\n40\n0.2\n1\n\n3\nFire class?\n2\nT_BKL\n70\n0\n"
                               "0\nENDBLK\n8\n0\n";
    std::string entities;
    const struct {
        const char* handle;
        double x;
    } walls[] = {{"200", 0}, {"201", 1}, {"202", 4}, {"203", 2}, {"204", 3}};
    for (const auto& w : walls) entities += line(w.handle, "MW2A", w.x, 0, w.x + 1, 0);
    entities += "0\n3DFACE\n5\n205\n8\nMW3A\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n12\n1\n22\n0\n32\n2.5\n"
                "13\n0\n23\n0\n33\n2.5\n";
    entities += line("206", "0", 0, 5, 1, 5);
    entities += "1001\nPLAVEX-ARCH\n1002\n{\n1000\nOEFF\n1000\nBrand_KL\n1000\nF30\n1002\n}\n";
    entities += "0\nINSERT\n5\n207\n8\n0\n66\n1\n2\nOEFF\n10\n0\n20\n5\n30\n0\n"
                "0\nATTRIB\n5\n208\n8\n0\n10\n0\n20\n5\n30\n0\n40\n0.2\n1\nF30\n2\nT_BKL\n70\n0\n"
                "0\nSEQEND\n5\n209\n8\n0\n";
    return drawingOf(blocks, entities);
}

// A wall line on "MW2A" at height 5 (300), a lightweight polyline (0,0) -> (3,4) with bulge 0.5
// (301) and two lines p and q (302, 303).
std::string polylineDrawing() {
    std::string entities = "0\nLINE\n5\n300\n8\nMW2A\n10\n0\n20\n0\n30\n5\n11\n10\n21\n0\n31\n5\n";
    entities += "0\nLWPOLYLINE\n5\n301\n8\n0\n90\n2\n70\n0\n10\n0\n20\n0\n42\n0.5\n10\n3\n20\n4\n";
    entities += line("302", "0", 0, 8, 2, 8);
    entities += line("303", "0", 0, 9, 2, 9);
    return drawingOf("", entities);
}

// A line threaded into a list: the record "{", "LL", name, predecessor, successor, "}".
std::string listed(const char* handle, double x1, double y1, double x2, double y2, const char* list,
                   const char* pred, const char* succ) {
    return line(handle, "MW2A", x1, y1, x2, y2) + "1001\nPLAVEX-ARCH\n1002\n{\n1000\nLL\n1000\n" + list +
           "\n1005\n" + pred + "\n1005\n" + succ + "\n1002\n}\n";
}

// A ring l1-l4 (400-403) threaded "R7", a wall side w1-w3 (410-412) threaded "WA1" whose w2
// runs backwards, and a block "GESCHOSS" without references.
std::string wallListDrawing() {
    const std::string blocks = "0\nBLOCK\n8\n0\n2\nGESCHOSS\n70\n0\n10\n0\n20\n0\n30\n0\n" + line("", "0", 0, 0, 1, 1) +
                               "0\nENDBLK\n8\n0\n";
    std::string entities = listed("400", 0, 0, 4, 0, "R7", "0", "401") + listed("401", 4, 0, 4, 3, "R7", "400", "402") +
                           listed("402", 4, 3, 0, 3, "R7", "401", "403") + listed("403", 0, 3, 0, 0, "R7", "402", "0");
    entities += listed("410", 0, 10, 1, 10, "WA1", "0", "411") + listed("411", 2, 10, 1, 10, "WA1", "410", "412") +
                listed("412", 2, 10, 3, 10, "WA1", "411", "0");
    return drawingOf(blocks, entities);
}

// Three old rooms: a 4 x 3 ring (500-503) without lists; a 2 x 2 square at (10,0) threaded "R5"
// whose east side is an arc wall polyline stored against the ring (510-513); a 4 x 3 ring at
// (20,0) threaded "R6" (520-523) whose third wall links the room-info insert 530, which lists
// the deduction outlines 531 (1 x 1) and 532 (2 x 1).
std::string oldRoomsDrawing() {
    const std::string blocks = "0\nBLOCK\n8\n0\n2\nRAUMINFO\n70\n2\n10\n0\n20\n0\n30\n0\n"
                               "0\nATTDEF\n8\n0\n10\n0\n20\n0\n30\n0\n40\n0.2\n1\n\n3\nArea?\n2\nM2\n70\n0\n"
                               "0\nATTDEF\n8\n0\n10\n0\n20\n1\n30\n0\n40\n0.2\n1\n\n3\nPerimeter?\n2\nM1\n70\n0\n"
                               "0\nENDBLK\n8\n0\n";
    std::string entities = line("500", "MW2A", 0, 0, 4, 0) + line("501", "MW2A", 4, 0, 4, 3) +
                           line("502", "MW2A", 4, 3, 0, 3) + line("503", "MW2A", 0, 3, 0, 0);
    entities += listed("510", 10, 0, 12, 0, "R5", "0", "511");
    entities += "0\nPOLYLINE\n5\n511\n8\nM_2B\n66\n1\n10\n0\n20\n0\n30\n0\n70\n0\n"
                "1001\nPLAVEX-ARCH\n1002\n{\n1000\nLL\n1000\nR5\n1005\n510\n1005\n512\n1002\n}\n"
                "0\nVERTEX\n5\n5A0\n8\nM_2B\n10\n12\n20\n2\n30\n0\n42\n-1\n"
                "0\nVERTEX\n5\n5A1\n8\nM_2B\n10\n12\n20\n0\n30\n0\n"
                "0\nSEQEND\n5\n5A2\n8\nM_2B\n";
    entities += listed("512", 12, 2, 10, 2, "R5", "511", "513") + listed("513", 10, 2, 10, 0, "R5", "512", "0");
    entities += listed("520", 20, 0, 24, 0, "R6", "0", "521") + listed("521", 24, 0, 24, 3, "R6", "520", "522");
    entities += line("522", "MW2A", 24, 3, 20, 3) +
                "1001\nPLAVEX-ARCH\n1002\n{\n1000\nLL\n1000\nR6\n1005\n521\n1005\n523\n1002\n}\n"
                "1002\n{\n1000\nRINF\n1005\n530\n1002\n}\n";
    entities += listed("523", 20, 3, 20, 0, "R6", "522", "0");
    entities += "0\nINSERT\n5\n530\n8\n0\n66\n1\n2\nRAUMINFO\n10\n21\n20\n1\n30\n0\n"
                "1001\nPLAVEX-ARCH\n1002\n{\n1000\nABZUG\n1005\n531\n1005\n532\n1002\n}\n"
                "0\nATTRIB\n5\n533\n8\n0\n10\n21\n20\n1\n30\n0\n40\n0.2\n1\n?\n2\nM2\n70\n0\n"
                "0\nATTRIB\n5\n534\n8\n0\n10\n21\n20\n2\n30\n0\n40\n0.2\n1\n?\n2\nM1\n70\n0\n"
                "0\nSEQEND\n5\n535\n8\n0\n";
    entities += "0\nLWPOLYLINE\n5\n531\n8\n0\n90\n4\n70\n1\n10\n21\n20\n1\n10\n22\n20\n1\n10\n22\n20\n2\n10\n21\n20\n2\n";
    entities += "0\nLWPOLYLINE\n5\n532\n8\n0\n90\n4\n70\n1\n10\n21\n20\n0.5\n10\n23\n20\n0.5\n10\n23\n20\n1.5\n10\n21\n20\n1.5\n";
    return drawingOf(blocks, entities);
}

// Four walls on "M_WAND" around (20,0)-(24,3) (600-603), a lone wall (40,0)-(45,0) on "M_WAND"
// (604), a wall line (0,0)-(10,0) on "MW2A" (605, no wall of the tracing) linked to its face 2.5
// high on "MW3A" (606), and the gap block "LUECKE".
std::string roomOutlineDrawing() {
    const std::string blocks = "0\nBLOCK\n8\n0\n2\nLUECKE\n70\n0\n10\n0\n20\n0\n30\n0\n" + line("", "0", 0, 0, 0.2, 0) +
                               "0\nENDBLK\n8\n0\n";
    const std::string entities = line("600", "M_WAND", 20, 0, 24, 0) + line("601", "M_WAND", 24, 0, 24, 3) +
                                 line("602", "M_WAND", 24, 3, 20, 3) + line("603", "M_WAND", 20, 3, 20, 0) +
                                 line("604", "M_WAND", 40, 0, 45, 0) + line("605", "MW2A", 0, 0, 10, 0) +
                                 "1001\nPLAVEX-ARCH\n1002\n{\n1000\n3D\n1005\n606\n1002\n}\n" +
                                 "0\n3DFACE\n5\n606\n8\nMW3A\n10\n0\n20\n0\n30\n0\n11\n10\n21\n0\n31\n0\n12\n10\n22\n0\n32\n"
                                 "2.5\n13\n0\n23\n0\n33\n2.5\n1001\nPLAVEX-ARCH\n1002\n{\n1000\n3D_REF\n1005\n605\n1002\n}\n";
    return drawingOf(blocks, entities);
}

class ElemProbeInHost : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir_.path() / "c");
        fs::create_directories(dir_.path() / "registry");
    }

    // Runs the host with Dorvan18 and the probe on the drawing and the script, saving "saved.dxf".
    int runProbe(const std::string& dxf, const std::string& script) {
        std::ofstream(dir_.path() / "drawing.dxf") << dxf;
        std::ofstream(dir_.path() / "probe.scr") << script;
        const std::string probe = (arch::testing::programFolder() / "elem_probe").string() + "/ElemProbe.arx";
        return run("--load Dorvan18.dbx --load '" + probe + "' drawing.dxf --script probe.scr --save saved.dxf");
    }

    int run(const std::string& args) {
        const std::string d = dir_.path().string();
        const std::string command = "cd '" + d + "' && HOME='" + d + "' ARCH_REGISTRY_DIR='" + d +
                                    "/registry' ARCH_DRIVE_C='" + d + "/c' '" + arch::testing::moduleFolder().string() + "/archhost' " + args +
                                    " >out.txt 2>err.txt";
        const int status = std::system(command.c_str());
        out_ = readFile(dir_.path() / "out.txt");
        err_ = readFile(dir_.path() / "err.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Every expected text appears in what the host printed.
    void expectPrinted(std::initializer_list<const char*> expected) const { expectIn(out_, expected); }

    // Every expected text appears in `text`.
    template <class Texts>
    static void expectIn(const std::string& text, const Texts& expected) {
        for (const auto& e : expected) EXPECT_NE(text.find(e), std::string::npos) << e << "\n" << text;
    }
    static void expectIn(const std::string& text, std::initializer_list<const char*> expected) {
        expectIn<std::initializer_list<const char*>>(text, expected);
    }

    // What the Python program prints about the saved drawing, read by ezdxf as `doc`; nothing
    // where Python or ezdxf is missing.
    std::optional<std::string> readSaved(const std::string& program) const {
        return arch::testing::runEzdxf(dir_.path() / "saved.dxf",
                                       "import sys, ezdxf\ndoc = ezdxf.readfile(sys.argv[1])\n" + program);
    }

    const arch::testing::TempFolder dir_{"elem-probe-test"};
    std::string out_, err_;
};

}  // namespace

TEST_F(ElemProbeInHost, KindsHeightsScalesAndTheStoredSet) {
    ASSERT_EQ(runProbe(drawing(), "EPKIND\n"
                                  "EP3D\n#108\n"
                                  "USERR1\n50\nEPSCALE\nUSERR1\n0\nEPSCALE\n"
                                  "TILEMODE\n0\nCVPORT\n1\nEPSCALE\nTILEMODE\n1\n"
                                  "EPSSSET\n#100\n#106\n#101\n<Enter>\n"
                                  "EPSSGET\n"),
              0)
        << out_ << err_;
    EXPECT_EQ(err_, "");
    expectPrinted({
             "EPKIND 100 1 0 5100", "EPKIND 101 1 0 5100", "EPKIND 102 1 0 -5001", "EPKIND 103 1 0 -5001",
             "EPKIND 104 1 0 -5001", "EPKIND 105 14 99 -5001", "EPKIND 106 13 2 -5001", "EPKIND 107 3 99 -5001",
             "EP3D 5100 109 2.500 2.800",
             "EPSCALE 50.0", "EPSCALE 100.0", "EPSCALE 1000.0",
             "EPSSSET 1", "EPSSGET 1 100 106 101",
         });

    // The line and its face are gone from the saved drawing.
    const auto read = readSaved("print(' '.join(sorted(e.dxf.handle for e in doc.modelspace())))\n");
    if (!read) GTEST_SKIP() << "no Python with ezdxf";
    EXPECT_EQ(*read, "100 101 102 103 104 105 106 107\n");
}

TEST_F(ElemProbeInHost, ListsReferencesAndTheOpeningReactorReachTheSavedDrawing) {
    ASSERT_EQ(runProbe(openingDrawing(), "EPMAKELL\nWA1\n#200\n#201\n#202\n<Enter>\n"
                                         "EPINSLL\nWA1\n#203\n#204\n<Enter>\n#201\n0\n"
                                         "EPREF\n#200\n#205\n"
                                         "EPPBMAKELL\nR7\n#202\n#203\n<Enter>\n"
                                         "EPWATCH\n#207\n#206\n"
                                         "-ATTEDIT\nY\nOEFF\nT_BKL\n*\n#207\n<Enter>\nV\nR\nF90\n"),
              0)
        << out_ << err_;
    EXPECT_EQ(err_, "");
    expectPrinted({"EPMAKELL 5100", "EPINSLL 5100", "EPREF 5100", "EPPBMAKELL 5100"});
    EXPECT_EQ(out_.find("EPWATCH 0"), std::string::npos) << out_;

    // Each entity's data of the application as one line of values, then the reactor entries.
    const auto read = readSaved(
        "for e in doc.modelspace():\n"
        "    if e.has_xdata('PLAVEX-ARCH'):\n"
        "        print(e.dxf.handle, ' '.join(str(v) for c, v in e.get_xdata('PLAVEX-ARCH')))\n"
        "reactors = doc.rootdict['ARCH']['ARCH_OPEN_BLOCK_PERS_OBJ_REACTOR']\n"
        "print('reactors', ' '.join(sorted(reactors.keys())))\n");
    if (!read) GTEST_SKIP() << "no Python with ezdxf";
    const std::string lines = "\n" + *read;
    const auto dataOf = [&](const std::string& handle) {
        const std::size_t at = lines.find("\n" + handle + " ");
        return at == std::string::npos ? std::string() : lines.substr(at + 1, lines.find('\n', at + 1) - at - 1);
    };
    const struct {
        const char* handle;
        const char* part;
    } expected[] = {
        {"200", "{ LL WA1 0 201 }"}, {"201", "{ LL WA1 200 203 }"}, {"203", "{ LL WA1 201 204 }"},
        {"204", "{ LL WA1 203 202 }"}, {"202", "{ LL WA1 204 0 }"}, {"200", "{ 3D 205 }"},
        {"205", "{ 3D_REF 200 }"}, {"202", "{ LL R7 0 203 }"}, {"203", "{ LL R7 202 0 }"}, {"206", "{ OEFF Brand_KL F90 }"},
    };
    for (const auto& e : expected)
        EXPECT_NE(dataOf(e.handle).find(e.part), std::string::npos) << e.handle << " " << e.part << "\n" << *read;
    EXPECT_NE(read->find("reactors REACTOR_ID207"), std::string::npos) << *read;
}

TEST_F(ElemProbeInHost, PolylinesMadeReplacedReversedAndRecoloured) {
    ASSERT_EQ(runProbe(polylineDrawing(), "EPPOLICL\n256\n"
                                          "EPTOPOLI\n#300\n"
                                          "EPREVERSE\n#301\n"
                                          "EPCOLOR\n#302\n1234\n"
                                          "EPCOLOR\n#303\n-3\n"),
              0)
        << out_ << err_;
    EXPECT_EQ(err_, "");
    expectPrinted({"EPPOLICL 5100", "EPTOPOLI 5100", "EPREVERSE 5100", "EPCOLOR 5100"});

    const auto read = readSaved(
        "for e in doc.modelspace():\n"
        "    t = e.dxftype()\n"
        "    if t == 'POLYLINE':\n"
        "        pts = ' '.join('%g,%g' % (v.dxf.location.x, v.dxf.location.y) for v in e.vertices)\n"
        "        print('POLYLINE', e.dxf.layer, e.dxf.color, int(e.is_closed), pts)\n"
        "    elif t == 'LWPOLYLINE':\n"
        "        pts = ' '.join('%g,%g,%g' % (p[0], p[1], p[4]) for p in e.get_points())\n"
        "        print('LWPOLYLINE', 'old' if e.dxf.handle == '301' else 'new', e.dxf.layer,\n"
        "              '%g' % e.dxf.elevation, pts)\n"
        "    else:\n"
        "        print(t, e.dxf.handle, e.dxf.color)\n");
    if (!read) GTEST_SKIP() << "no Python with ezdxf";
    expectIn(*read, {
             "POLYLINE Z__29 256 1 0,0 4,0 4,3 0,3\n",
             "LWPOLYLINE new MW2A 5 0,0,0 10,0,0\n",
             "LWPOLYLINE old 0 0 3,4,-0.5 0,0,0\n",
             "LINE 302 256\n",
             "LINE 303 0\n",
         });
    EXPECT_EQ(read->find("LINE 300"), std::string::npos) << "the wall line is replaced\n" << *read;
}

TEST_F(ElemProbeInHost, ListsWalkedWallsOrientedAndAStoreyBlockInserted) {
    ASSERT_EQ(runProbe(wallListDrawing(), "EPLIST\n#402\nR7\n"
                                          "EPORIENT\n#410\n<Enter>\n"
                                          "EPFINDBLOCK\nGESCHOSS\n5,5\n"),
              0)
        << out_ << err_;
    EXPECT_EQ(err_, "");
    expectPrinted({"EPLIST 5100 400 401 402 403", "EPORIENT 5100", "EPFINDBLOCK 5100"});

    const auto read = readSaved(
        "for e in doc.modelspace():\n"
        "    if e.dxftype() == 'LINE':\n"
        "        print('LINE', e.dxf.handle, '%g,%g' % (e.dxf.start.x, e.dxf.start.y), '%g,%g' % (e.dxf.end.x, e.dxf.end.y))\n"
        "    elif e.dxftype() == 'INSERT':\n"
        "        print('INSERT', e.dxf.name, '%g,%g' % (e.dxf.insert.x, e.dxf.insert.y))\n");
    if (!read) GTEST_SKIP() << "no Python with ezdxf";
    expectIn(*read, {"LINE 410 0,10 1,10\n", "LINE 411 1,10 2,10\n", "LINE 412 2,10 3,10\n",
                     "INSERT GESCHOSS 5,5\n"});
    EXPECT_EQ(read->find("INSERT GESCHOSS", read->find("INSERT GESCHOSS") + 1), std::string::npos) << *read;
}

TEST_F(ElemProbeInHost, OldRoomsBecomeClosedOutlinesAndTheirAreasAreWritten) {
    ASSERT_EQ(runProbe(oldRoomsDrawing(), "USERI3\n7\n"
                                          "EPOLDROOM\n#502\n"
                                          "EPOLDROOM\n#510\n"
                                          "EPROOMAREA\n#520\n"),
              0)
        << out_ << err_;
    EXPECT_EQ(err_, "");
    expectPrinted({"EPOLDROOM R8 3", "EPOLDROOM R5 3", "EPROOMAREA 5100"});

    const auto read = readSaved(
        "from ezdxf import path\n"
        "print('USERI3', doc.header.get('$USERI3'))\n"
        "for e in doc.modelspace():\n"
        "    if e.has_xdata('PLAVEX-ARCH'):\n"
        "        print(e.dxf.handle, ' '.join(str(v) for c, v in e.get_xdata('PLAVEX-ARCH')))\n"
        "    if e.dxftype() == 'POLYLINE' and e.dxf.layer == 'Z__29':\n"
        "        pts = list(path.make_path(e).flattening(0.0001))\n"
        "        a = sum(p.x * q.y - q.x * p.y for p, q in zip(pts, pts[1:] + pts[:1])) / 2\n"
        "        print('OUTLINE', int(e.is_closed), '%.2f' % abs(a))\n"
        "    if e.dxftype() == 'INSERT':\n"
        "        print('M2', e.get_attrib_text('M2'), 'M1', e.get_attrib_text('M1'))\n");
    if (!read) GTEST_SKIP() << "no Python with ezdxf";
    expectIn(*read, {"USERI3 8\n", "OUTLINE 1 12.00\n", "OUTLINE 1 5.57\n", "M2 9.00m%%1902 M1 24.00m\n"});
    // The traced ring: each wall in "R8", threaded in tracing order 502, 501, 500, 503.
    const struct {
        const char* handle;
        const char* record;
    } records[] = {{"502", "{ LL R8 0 501 }"}, {"501", "{ LL R8 502 500 }"}, {"500", "{ LL R8 501 503 }"},
                   {"503", "{ LL R8 500 0 }"}};
    for (const auto& r : records)
        EXPECT_NE(read->find(std::string(r.handle) + " " + r.record), std::string::npos) << r.handle << *read;
}

// The wall (605) is broken between 3,0 and 5,0 first; the room outlines are then traced twice.
TEST_F(ElemProbeInHost, AWallBrokenThenRoomOutlinesTracedTwice) {
    ASSERT_EQ(runProbe(roomOutlineDrawing(), "EPBRKW\n#605\n3,0\n5,0\nEPROOMLIB\nEPROOMLIB\n"), 0) << out_ << err_;
    EXPECT_EQ(err_, "");
    expectPrinted({"EPBRKW 5100 0 0", "1 room outlines found."});
    // Both runs find the room and the lone wall's two open ends.
    const std::size_t first = out_.find("EPROOMLIB 1 1");
    ASSERT_NE(first, std::string::npos) << out_;
    EXPECT_NE(out_.find("EPROOMLIB 1 1", first + 1), std::string::npos) << out_;

    // Lines and faces with their plan extent along x and their references; outlines with their
    // area and perimeter; inserts.
    const auto read = readSaved(
        "for e in doc.modelspace():\n"
        "    t = e.dxftype()\n"
        "    refs = ' '.join(str(v) for c, v in e.get_xdata('PLAVEX-ARCH')) if e.has_xdata('PLAVEX-ARCH') else ''\n"
        "    if t == 'LINE':\n"
        "        print('LINE', e.dxf.handle, e.dxf.layer, '%g,%g' % (e.dxf.start.x, e.dxf.start.y),\n"
        "              '%g,%g' % (e.dxf.end.x, e.dxf.end.y), refs)\n"
        "    elif t == '3DFACE':\n"
        "        xs = sorted(v.x for v in e.wcs_vertices())\n"
        "        print('FACE', e.dxf.handle, e.dxf.layer, '%g-%g' % (xs[0], xs[-1]), refs)\n"
        "    elif t == 'LWPOLYLINE':\n"
        "        pts = [(p[0], p[1]) for p in e.get_points()]\n"
        "        a = sum(p[0] * q[1] - q[0] * p[1] for p, q in zip(pts, pts[1:] + pts[:1])) / 2\n"
        "        u = sum(((q[0] - p[0]) ** 2 + (q[1] - p[1]) ** 2) ** 0.5 for p, q in zip(pts, pts[1:] + pts[:1]))\n"
        "        print('OUTLINE', e.dxf.layer, int(e.closed), '%.2f' % abs(a), '%.2f' % u)\n"
        "    elif t == 'INSERT':\n"
        "        print('INSERT', e.dxf.name, e.dxf.layer, '%g,%g' % (e.dxf.insert.x, e.dxf.insert.y))\n");
    if (!read) GTEST_SKIP() << "no Python with ezdxf";
    const auto count = [&](const std::string& text) {
        std::size_t n = 0;
        for (std::size_t at = read->find(text); at != std::string::npos; at = read->find(text, at + 1)) ++n;
        return n;
    };
    std::istringstream rows(*read);
    std::string row, newLine, farFace;
    while (std::getline(rows, row)) {
        std::istringstream fields(row);
        std::string kind, handle, layer;
        fields >> kind >> handle >> layer;
        if (kind == "LINE" && layer == "MW2A" && handle != "605") newLine = handle;
        if (kind == "FACE" && handle != "606") farFace = handle;
    }
    ASSERT_FALSE(newLine.empty()) << *read;
    ASSERT_FALSE(farFace.empty()) << *read;
    expectIn(*read, std::vector<std::string>{
             "LINE 605 MW2A 0,0 3,0 { 3D 606 }\n",
             "LINE " + newLine + " MW2A 5,0 10,0 { 3D " + farFace + " }\n",
             "FACE 606 MW3A 0-3 { 3D_REF 605 }\n",
             "FACE " + farFace + " MW3A 5-10 { 3D_REF " + newLine + " }\n",
             "OUTLINE Z__29 1 12.00 14.00\n",
             "INSERT LUECKE M_F09 40,0\n",
             "INSERT LUECKE M_F09 45,0\n",
         });
    EXPECT_EQ(count("OUTLINE"), 1u) << *read;
    EXPECT_EQ(count("INSERT LUECKE"), 2u) << *read;
    // The four walls, and only they, carry the room list "R12".
    EXPECT_EQ(count(" LL R12 "), 4u) << *read;
    for (const char* handle : {"600", "601", "602", "603"})
        EXPECT_NE(read->find("LINE " + std::string(handle) + " M_WAND"), std::string::npos) << handle << *read;
    for (std::istringstream again(*read); std::getline(again, row);) {
        if (row.find(" LL R12 ") == std::string::npos) continue;
        EXPECT_TRUE(row.rfind("LINE 600 ", 0) == 0 || row.rfind("LINE 601 ", 0) == 0 ||
                    row.rfind("LINE 602 ", 0) == 0 || row.rfind("LINE 603 ", 0) == 0)
            << row;
    }
}
