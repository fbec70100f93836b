/*
 * Runs the host with small script files and judges it by exit code, captured output and the files
 * it leaves. The runs form one chain: in.dxf, saved by the first, is the input of the others, and
 * Book1.xlsx from the XLDEMO run is opened again near the end, so the order of the steps matters.
 * The workbook is checked through the text lines that readBack makes of it.
 */
#include <gtest/gtest.h>

#include "archhost_fixture.h"
#include "xlsx_readback.h"

namespace {

using xl::testing::countOf;
using xl::testing::lineOf;

class XlDemo : public arch::testing::ArchHostFixture {
protected:
    XlDemo() : ArchHostFixture("xldemo") {}
};

TEST_F(XlDemo, FillsAWorkbookThatTheHostSavesBesideTheDrawing) {
    write("empty.scr", "");
    ASSERT_EQ(run("--script empty.scr --save in.dxf").exitCode, 0);
    // This run loads and saves with no command, so plain.dxf shows what the round trip alone does
    // to in.dxf; comparing out.dxf with it leaves only the effect of XLDEMO.
    ASSERT_EQ(run("--script empty.scr --save plain.dxf in.dxf").exitCode, 0);
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "Book1.xlsx"));  // nothing to save

    write("x.scr", "XLDEMO\n");
    auto r = run("--load ArchXlDemo.arx --script x.scr --save out.dxf in.dxf");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("[xl] run 1"), std::string::npos) << r.out;
    EXPECT_EQ(read(dir_.path() / "out.dxf"), read(dir_.path() / "plain.dxf"));  // the drawing unchanged

    auto lines = xl::testing::readBack(dir_.path() / "Book1.xlsx");
    EXPECT_EQ(lineOf(lines, "active"), "active Rooms");
    EXPECT_NE(lineOf(lines, "cell Rooms!B2 float 12.5"), "");
    // The formula reads back as its text, not as the sum of 12.5 and 7.5.
    EXPECT_NE(lineOf(lines, "cell Rooms!B4 str '=SUM(B2:B3)'"), "");
    EXPECT_NE(lineOf(lines, "cell Rooms!A1 str 'Room' font=Calibri,12.0,1,0"), "");
    for (int row = 5; row <= 9; ++row)
        EXPECT_EQ(lineOf(lines, "level Rooms!" + std::to_string(row)), "level Rooms!" + std::to_string(row) + " 1");
    // B2 and D5 are opposite corners of the outline B2:D5, so each carries the two edges that the
    // other lacks.
    EXPECT_NE(lineOf(lines, "cell Rooms!B2").find("border=double,double,none,none"), std::string::npos);
    EXPECT_NE(lineOf(lines, "cell Rooms!D5").find("border=none,none,double,double"), std::string::npos);
    EXPECT_EQ(lineOf(lines, "cell Rooms!C3").find("double"), std::string::npos);  // no inner lines
    EXPECT_NE(lineOf(lines, "cell Rooms!B5").find("locked=0"), std::string::npos);
    EXPECT_EQ(countOf(lines, "media "), 1);
    EXPECT_EQ(countOf(lines, "media xl/media/image1.emf"), 1);
    EXPECT_NE(lineOf(lines, "width Rooms!B"), "");  // fitted

    // The spreadsheet user: a new workbook, a selected cell, saved under a name of the script's.
    write("user.scr", "@xl-new\n@xl-select C3\n@xl-save \"" + (dir_.path() / "mine.xlsx").string() + "\"\n");
    r = run("--script user.scr --save out2.dxf in.dxf");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(dir_.path() / "mine.xlsx"));
    // A workbook opened, changed by nobody, is not saved again; "Book1" of the first run is kept.
    write("open.scr", "@xl-open \"" + (dir_.path() / "Book1.xlsx").string() + "\"\n@xl-select B2\n");
    r = run("--script open.scr --save out3.dxf in.dxf");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.find("workbook saved"), std::string::npos) << r.err;
    // Rows count from 1, so A0 names no cell and the script must fail.
    write("bad.scr", "@xl-select A0\n");
    r = run("--script bad.scr in.dxf");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("@xl-select"), std::string::npos) << r.err;
}

}  // namespace
