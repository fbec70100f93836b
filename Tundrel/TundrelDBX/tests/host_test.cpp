// TundrelDBX in archhost: a new drawing saved with the module's data, and opened and saved
// again without growing.
#include <gtest/gtest.h>

#include <string>

#include "arch_dxf_records.h"
#include "arch_ezdxf.h"
#include "archhost_fixture.h"

namespace {

using arch::testing::readDxfRecords;

class TundrelHost : public arch::testing::ArchHostFixture {
protected:
    TundrelHost() : ArchHostFixture("tundrel-host") {}
};

// What a saved drawing holds of the module.
struct Saved {
    int settingsDictionaries = 0;
    int labelRecords = 0;
    int moduleClasses = 0;
    bool mixedCaseClass = false;
    int appIds = 0;
    int moduleProps = 0;
    std::string text;
};

Saved inspect(const std::string& text) {
    Saved saved;
    saved.text = text;
    auto sections = readDxfRecords(text);
    for (const auto& r : sections["CLASSES"]) {
        if (r.first(3) != "TundrelDBX|Custom Application") continue;
        ++saved.moduleClasses;
        if (r.first(1) == "ARCH_WIN_ArchFormeln_DISP_REP") saved.mixedCaseClass = true;
    }
    for (const auto& r : sections["TABLES"])
        if (r.type == "APPID" && r.first(2).rfind("ARCH_OFFS_", 0) == 0) ++saved.appIds;
    for (const auto& r : sections["OBJECTS"]) {
        if (r.type.rfind("ARCH_", 0) == 0 && r.type.find("_PROPS") != std::string::npos) ++saved.moduleProps;
        if (r.type == "XRECORD") ++saved.labelRecords;
    }
    return saved;
}

TEST_F(TundrelHost, NewDrawingIsSavedWithTheModulesDataAndDoesNotGrow) {
    const HostRun first = run("--load TundrelDBX.dbx --save first.dxf");
    ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
    const std::string text = read(dir_.path() / "first.dxf");
    const Saved saved = inspect(text);
    EXPECT_TRUE(saved.mixedCaseClass);
    EXPECT_GE(saved.moduleClasses, 14);
    EXPECT_EQ(saved.appIds, 3);
    EXPECT_EQ(saved.moduleProps, 14) << "the defaults of the fourteen representations";
    EXPECT_EQ(saved.labelRecords, 30) << "three kinds of ten records";
    for (const char* name : {"BDP_FEN", "BDP_TUE", "BDP_TFK", "BaseSettings", "BKL_TEXT", "RB_BREITE"})
        EXPECT_NE(text.find(std::string("\r\n") + name + "\r\n"), std::string::npos) << name;

    const HostRun second = run("--load TundrelDBX.dbx --save second.dxf first.dxf");
    ASSERT_EQ(second.exitCode, 0) << second.out << second.err;
    const std::string again = read(dir_.path() / "second.dxf");
    const Saved resaved = inspect(again);
    EXPECT_EQ(resaved.labelRecords, saved.labelRecords);
    EXPECT_EQ(resaved.appIds, saved.appIds);
    EXPECT_EQ(resaved.moduleProps, saved.moduleProps);
    EXPECT_EQ(resaved.moduleClasses, saved.moduleClasses);
    // The host adds its layouts to a drawing it opens once; from then on a run changes nothing.
    const HostRun third = run("--load TundrelDBX.dbx --save third.dxf second.dxf");
    ASSERT_EQ(third.exitCode, 0) << third.out << third.err;
    EXPECT_EQ(read(dir_.path() / "third.dxf"), again);
}

// The 1:100 labels of a door and a window drawn by exploding them in a drawing in metres: the
// saved drawing holds their lines and multiline texts where the labels put them, as another DXF
// reader sees it.
TEST_F(TundrelHost, ExplodedLabelsAreSavedAsLinesAndTexts) {
    write("run.scr",
          "-AECDWGSETUP M\n"
          "-AECWALLADD W 0.3 H 2.5 0,0.15 6,0.15 <Enter>\n"
          "-AECDISPLAYSETADDREP \"Plan Medium Detail (100)\" ArchDoorDispRepPlan100 ArchWindowDispRepPlan100 <Enter>\n"
          "-AECDOORADD 1,0.15 2 1.01 2.01 0\n"
          "EXPLODE L <Enter>\n"
          "-AECWINDOWADD 1,0.15 4 1.26 1.51 0.9\n"
          "EXPLODE L <Enter>\n");
    const HostRun r = run("--load TundrelDBX.dbx --script run.scr --save out.dxf");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::string text = read(dir_.path() / "out.dxf");
    for (const char* type : {"AEC_DOOR", "AEC_WINDOW"})
        EXPECT_EQ(text.find(std::string("\r\n") + type + "\r\n"), std::string::npos) << type << " erased by EXPLODE";

    const auto report = arch::testing::runEzdxf(
        dir_.path() / "out.dxf",
        "import sys, ezdxf\n"
        "doc = ezdxf.readfile(sys.argv[1])\n"
        "r = lambda v: round(v, 6) + 0.0\n"
        "rows = []\n"
        "for e in doc.modelspace():\n"
        "    t = e.dxftype()\n"
        "    if t == 'LINE':\n"
        "        s, n = e.dxf.start, e.dxf.end\n"
        "        rows.append(f'LINE {r(s.x)} {r(s.y)} {r(s.z)} -> {r(n.x)} {r(n.y)} {r(n.z)}')\n"
        "    elif t == 'MTEXT':\n"
        "        p, d = e.dxf.insert, e.dxf.text_direction\n"
        "        rows.append(f'MTEXT {e.text} {r(p.x)} {r(p.y)} {r(p.z)} h {r(e.dxf.char_height)} '\n"
        "                    f'at {e.dxf.attachment_point} dir {r(d.x)} {r(d.y)}')\n"
        "    else:\n"
        "        rows.append(t)\n"
        "print('\\n'.join(sorted(rows)))\n");
    if (!report) GTEST_SKIP() << "ezdxf is not installed";
    EXPECT_EQ(*report,
              "AEC_WALL\n"
              "LINE 2.505 0.0 0.0 -> 2.505 0.4 0.0\n"
              "LINE 2.505 0.4 0.0 -> 2.505 1.15 0.0\n"
              "LINE 4.63 -0.1 0.9 -> 4.63 -0.85 0.9\n"
              "LINE 4.63 0.3 0.9 -> 4.63 -0.1 0.9\n"
              "MTEXT 126 4.53 -0.7375 0.9 h 0.25 at 7 dir 0.0 1.0\n"
              "MTEXT 151 4.98 -0.7375 0.9 h 0.25 at 7 dir 0.0 1.0\n"
              "MTEXT 181 2.855 0.5125 0.0 h 0.25 at 7 dir 0.0 1.0\n"
              "MTEXT 91 2.405 0.6 0.0 h 0.25 at 7 dir 0.0 1.0\n"
              "MTEXT FPH 77 4.105 0.45 0.9 h 0.25 at 7 dir 1.0 0.0\n"
              "MTEXT RPH 90 4.105 0.75 0.9 h 0.25 at 7 dir 1.0 0.0\n");
}

}  // namespace
