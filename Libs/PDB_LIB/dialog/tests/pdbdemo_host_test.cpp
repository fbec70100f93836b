// The demonstration module in archhost: a toolkit dialog with a check box and a push button that
// closes the dialog for a point pick and reopens it.
#include <string>

#include "archhost_fixture.h"

namespace {

class PdbDemoHost : public arch::testing::ArchHostFixture {
protected:
    PdbDemoHost() : ArchHostFixture("pdbdemo-host-test") {}
};

constexpr const char* kDcl =
    "demo : dialog { label = \"Demo\";\n"
    "  : toggle { key = \"mit\"; label = \"With\"; }\n"
    "  : button { key = \"pick\"; label = \"Pick <\"; }\n"
    "  : row { : button { key = \"ok_but\"; label = \"OK\"; is_default = true; }\n"
    "          : button { key = \"cn_but\"; label = \"Cancel\"; is_cancel = true; } }\n"
    "}\n";

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST_F(PdbDemoHost, PickClosesTheDialogAndReopensItWithItsValues) {
    write("empty.scr", "");
    ASSERT_EQ(run("--script empty.scr --save in.dxf").exitCode, 0);
    write("demo.dcl", kDcl);
    write("demo.scr",
          "PDBDEMO\ndemo\ndemo\n@dcl mit action value \"1\"\n@dcl pick action\n3,4\n@dcl ok_but action\n");
    const auto r = run("--strict --load DorvanUI.arx --load PdbDemo.arx --script demo.scr in.dxf");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    EXPECT_NE(r.out.find("picked 3,4"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("PDBDEMO status 1 mit 1"), std::string::npos) << r.out;
    EXPECT_EQ(count(r.out, "open \"demo\" dcl \"demo\""), 2u) << r.out;
    EXPECT_LT(r.out.find("picked 3,4"), r.out.rfind("open \"demo\"")) << "reopened after the pick";
}

TEST_F(PdbDemoHost, AnExhaustedScriptCancelsTheDialog) {
    write("empty.scr", "");
    ASSERT_EQ(run("--script empty.scr --save in.dxf").exitCode, 0);
    write("demo.dcl", kDcl);
    write("demo.scr", "PDBDEMO\ndemo\ndemo\n");
    const auto r = run("--load DorvanUI.arx --load PdbDemo.arx --script demo.scr in.dxf");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    EXPECT_NE(r.out.find("PDBDEMO status 0 mit 0"), std::string::npos) << r.out;
}

TEST_F(PdbDemoHost, ARefusedNumberKeepsTheDialogOpenUntilItIsMended) {
    write("empty.scr", "");
    ASSERT_EQ(run("--script empty.scr --save in.dxf").exitCode, 0);
    write("pdb.dcl",
          "zahl : dialog { label = \"Zahl\";\n"
          "  : edit_box { key = \"wert\"; label = \"Wert\"; }\n"
          "  : row { : button { key = \"ok_but\"; label = \"OK\"; is_default = true; }\n"
          "          : button { key = \"cn_but\"; label = \"Cancel\"; is_cancel = true; } }\n"
          "}\n");
    write("edit.scr",
          "PDBEDIT\npdb\n@dcl wert type \"12,5\" leave\n@dcl ok_but action\n@dcl wert type \"3.25\" leave\n"
          "@dcl ok_but action\n");
    const auto r = run("--load DorvanUI.arx --load PdbDemo.arx --script edit.scr in.dxf");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    EXPECT_NE(r.out.find("unzulässiges Symbol  \",\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("PDBEDIT status 1 wert 3.25"), std::string::npos) << r.out;
}

}  // namespace
