// End to end: archhost loads Dorvan18.dbx and a probe of the older element model's helpers, on a
// small drawing of wall lines, other kinds of entities and a line linked to its vertical face, on
// one of wall lines linked into lists and an opening whose block reference is watched, and on one
// of a wall line, a bulged polyline and two lines that the polyline helpers change.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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
        const std::string probe = std::string(ELEM_PROBE_DIR) + "/ElemProbe.arx";
        return run("--load Dorvan18.dbx --load '" + probe + "' drawing.dxf --script probe.scr --save saved.dxf");
    }

    int run(const std::string& args) {
        const std::string d = dir_.path().string();
        const std::string command = "cd '" + d + "' && HOME='" + d + "' ARCH_REGISTRY_DIR='" + d +
                                    "/registry' ARCH_DRIVE_C='" + d + "/c' '" + ARCH_BIN_DIR + "/archhost' " + args +
                                    " >out.txt 2>err.txt";
        const int status = std::system(command.c_str());
        out_ = readFile(dir_.path() / "out.txt");
        err_ = readFile(dir_.path() / "err.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Every expected text appears in what the host printed.
    void expectPrinted(std::initializer_list<const char*> expected) const {
        for (const char* e : expected) EXPECT_NE(out_.find(e), std::string::npos) << e << "\n" << out_;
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
    for (const char* expected : {
             "EPKIND 100 1 0 5100", "EPKIND 101 1 0 5100", "EPKIND 102 1 0 -5001", "EPKIND 103 1 0 -5001",
             "EPKIND 104 1 0 -5001", "EPKIND 105 14 99 -5001", "EPKIND 106 13 2 -5001", "EPKIND 107 3 99 -5001",
             "EP3D 5100 109 2.500 2.800",
             "EPSCALE 50.0", "EPSCALE 100.0", "EPSCALE 1000.0",
             "EPSSSET 1", "EPSSGET 1 100 106 101",
         })
        EXPECT_NE(out_.find(expected), std::string::npos) << expected << "\n" << out_;

    // The line and its face are gone from the saved drawing.
    const auto read = arch::testing::runEzdxf(dir_.path() / "saved.dxf",
                                              "import sys, ezdxf\n"
                                              "doc = ezdxf.readfile(sys.argv[1])\n"
                                              "print(' '.join(sorted(e.dxf.handle for e in doc.modelspace())))\n");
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
    for (const char* expected : {"EPMAKELL 5100", "EPINSLL 5100", "EPREF 5100", "EPPBMAKELL 5100"})
        EXPECT_NE(out_.find(expected), std::string::npos) << expected << "\n" << out_;
    EXPECT_EQ(out_.find("EPWATCH 0"), std::string::npos) << out_;

    // Each entity's data of the application as one line of values, then the reactor entries.
    const auto read = arch::testing::runEzdxf(
        dir_.path() / "saved.dxf",
        "import sys, ezdxf\n"
        "doc = ezdxf.readfile(sys.argv[1])\n"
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

    const auto read = arch::testing::runEzdxf(
        dir_.path() / "saved.dxf",
        "import sys, ezdxf\n"
        "doc = ezdxf.readfile(sys.argv[1])\n"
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
    for (const char* expected : {
             "POLYLINE Z__29 256 1 0,0 4,0 4,3 0,3\n",
             "LWPOLYLINE new MW2A 5 0,0,0 10,0,0\n",
             "LWPOLYLINE old 0 0 3,4,-0.5 0,0,0\n",
             "LINE 302 256\n",
             "LINE 303 0\n",
         })
        EXPECT_NE(read->find(expected), std::string::npos) << expected << *read;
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

    const auto read = arch::testing::runEzdxf(
        dir_.path() / "saved.dxf",
        "import sys, ezdxf\n"
        "doc = ezdxf.readfile(sys.argv[1])\n"
        "for e in doc.modelspace():\n"
        "    if e.dxftype() == 'LINE':\n"
        "        print('LINE', e.dxf.handle, '%g,%g' % (e.dxf.start.x, e.dxf.start.y), '%g,%g' % (e.dxf.end.x, e.dxf.end.y))\n"
        "    elif e.dxftype() == 'INSERT':\n"
        "        print('INSERT', e.dxf.name, '%g,%g' % (e.dxf.insert.x, e.dxf.insert.y))\n");
    if (!read) GTEST_SKIP() << "no Python with ezdxf";
    for (const char* expected : {"LINE 410 0,10 1,10\n", "LINE 411 1,10 2,10\n", "LINE 412 2,10 3,10\n",
                                 "INSERT GESCHOSS 5,5\n"})
        EXPECT_NE(read->find(expected), std::string::npos) << expected << *read;
    EXPECT_EQ(read->find("INSERT GESCHOSS", read->find("INSERT GESCHOSS") + 1), std::string::npos) << *read;
}

// Wall lines with their 3D faces: a wall line w (500) on "MW2A" whose face (501) is 2 high at its
// start and 3 at its end, a line l (502) whose "3D" entry names a missing handle and then a face f
// (503), and a line q (504) on "MW2A".
std::string wallFaceDrawing() {
    std::string entities = line("500", "MW2A", 20, 0, 25, 0);
    entities += "1001\nPLAVEX-ARCH\n1002\n{\n1000\n3D\n1005\n501\n1002\n}\n";
    entities += "0\n3DFACE\n5\n501\n8\nMW3A\n10\n20\n20\n0\n30\n0\n11\n25\n21\n0\n31\n0\n12\n25\n22\n0\n32\n3\n"
                "13\n20\n23\n0\n33\n2\n1001\nPLAVEX-ARCH\n1002\n{\n1000\n3D_REF\n1005\n500\n1002\n}\n";
    entities += line("502", "0", 0, 10, 4, 10);
    entities += "1001\nPLAVEX-ARCH\n1002\n{\n1000\n3D\n1005\nFFFF\n1005\n503\n1002\n}\n";
    entities += "0\n3DFACE\n5\n503\n8\n0\n10\n0\n20\n10\n30\n0\n11\n4\n21\n10\n31\n0\n12\n4\n22\n10\n32\n2\n"
                "13\n0\n23\n10\n33\n2\n";
    entities += line("504", "MW2A", 0, 20, 4, 20);
    return drawingOf("", entities);
}

TEST_F(ElemProbeInHost, WallLinesWithFacesMadeMovedGatheredAndConverted) {
    ASSERT_EQ(runProbe(wallFaceDrawing(), "EPWLINE\n0,0\n10,0\n2.5\nMW2A\n"
                                          "EPMODWLINE\n#500\n25,0\n30,0\n"
                                          "EPINCL\n#502\n<Enter>\n"
                                          "EPTO3D\n#504\n"),
              0)
        << out_ << err_;
    EXPECT_EQ(err_, "");
    expectPrinted({"EPWLINE 5100", "EPMODWLINE 5100", "EPINCL 5100 502 503", "EPTO3D 5100"});

    const auto read = arch::testing::runEzdxf(
        dir_.path() / "saved.dxf",
        "import sys, ezdxf\n"
        "doc = ezdxf.readfile(sys.argv[1])\n"
        "old = {'500', '501', '502', '503', '504'}\n"
        "for e in doc.modelspace():\n"
        "    h = e.dxf.handle\n"
        "    name = h if h in old else 'new'\n"
        "    data = ' '.join(str(v) for c, v in e.get_xdata('PLAVEX-ARCH')) if e.has_xdata('PLAVEX-ARCH') else ''\n"
        "    if e.dxftype() == 'LINE':\n"
        "        print('LINE', name, e.dxf.layer, '%g,%g' % (e.dxf.start.x, e.dxf.start.y),\n"
        "              '%g,%g' % (e.dxf.end.x, e.dxf.end.y), data)\n"
        "    else:\n"
        "        pts = ' '.join('%g,%g,%g' % tuple(e.dxf.get('vtx%d' % i)) for i in range(4))\n"
        "        print('FACE', name, e.dxf.layer, pts, data)\n"
        "new = [e.dxf.handle for e in doc.modelspace() if e.dxf.handle not in old]\n"
        "print('new', ' '.join(new))\n");
    if (!read) GTEST_SKIP() << "no Python with ezdxf";
    // The new line and its face name each other.
    const std::size_t newAt = read->find("\nnew ");
    ASSERT_NE(newAt, std::string::npos) << *read;
    std::istringstream newHandles(read->substr(newAt + 5));
    std::string newLine, newFace;
    newHandles >> newLine >> newFace;
    for (const std::string& expected : {
             "LINE new MW2A 0,0 10,0 { 3D " + newFace + " }\n",
             "FACE new MW3A 0,0,0 10,0,0 10,0,2.5 0,0,2.5 { 3D_REF " + newLine + " }\n",
             std::string("LINE 500 MW2A 20,0 30,0 { 3D 501 }\n"),
             std::string("FACE 501 MW3A 20,0,0 30,0,0 30,0,4 20,0,2 { 3D_REF 500 }\n"),
             std::string("LINE 502 0 0,10 4,10 { 3D 0 503 }\n"),
             std::string("LINE 504 MW3A 0,20 4,20 \n"),
         })
        EXPECT_NE(read->find(expected), std::string::npos) << expected << *read;
}
