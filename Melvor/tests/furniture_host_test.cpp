// The furniture evaluation in archhost: metered blocks of a drawing listed and summed in a
// workbook as eval_blocks.cfg prescribes, and pallet-store blocks marked inside outlines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "arch_dxf_records.h"
#include "archhost_fixture.h"
#include "xlsx_readback.h"

namespace {

namespace fs = std::filesystem;
using arch::testing::readDxfRecords;

// A block with FURN_TYPE and EVALUATE and, for a length, one line of that length on the layer
// METER_LINE; the park block carries PAL_STORE "0" and a line on layer 0 to pick it by.
std::string block(const std::string& name, const std::string& evaluate, const std::string& length) {
    // DXF is pairs of lines, a group code and its value. Flag 2 in group 70 says that the block
    // has attribute definitions.
    std::string text = "0\nBLOCK\n8\n0\n2\n" + name + "\n70\n2\n10\n0\n20\n0\n30\n0\n";
    // Appends to the text by reference, so the attributes stand in the file in the order of the
    // calls. The value goes into group 1 as the default and the tag into group 2; the prompt in
    // group 3 stays empty.
    auto attdef = [&](const std::string& tag, const std::string& value) {
        text += "0\nATTDEF\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n1\n" + value + "\n3\n\n2\n" + tag + "\n70\n0\n";
    };
    attdef("FURN_TYPE", "Shelf");
    attdef("EVALUATE", evaluate);
    // The length is ignored for counted blocks. Their line runs 250 to the right of the insertion
    // point, so a PARK placed at 100,100 can be picked at 200,100. RACK is counted too and so also
    // carries PAL_STORE.
    if (evaluate == "CT") {
        attdef("PAL_STORE", "0");
        text += "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n250\n21\n0\n31\n0\n";
    } else {
        text += "0\nLINE\n8\nMETER_LINE\n10\n0\n20\n0\n30\n0\n11\n" + length + "\n21\n0\n31\n0\n";
    }
    return text + "0\nENDBLK\n8\n0\n";
}

// A closed polyline of four corners, from x0 to x1 and from y 0 to 1000.
std::string outline(double x0, double x1) {
    const std::string a = std::to_string(x0), b = std::to_string(x1);
    return "0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n10\n" + a + "\n20\n0\n10\n" + b + "\n20\n0\n10\n" + b + "\n20\n1000\n10\n" +
           a + "\n20\n1000\n";
}

// The layer METER_LINE is defined before the blocks that draw on it. The two outlines leave a gap
// from x 1000 to 2000, where a block lies in neither. ZERO is metered but its line has no length.
std::string plan() {
    return "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n2\n0\nLAYER\n2\n0\n70\n0\n62\n7\n6\nCONTINUOUS\n"
           "0\nLAYER\n2\nMETER_LINE\n70\n0\n62\n1\n6\nCONTINUOUS\n0\nENDTAB\n0\nENDSEC\n"
           "0\nSECTION\n2\nBLOCKS\n" +
           block("REG_A1", "M", "120") + block("REG_A2", "M", "60") + block("GON_1", "M", "100") +
           block("RACK", "CT", "") + block("PARK", "CT", "") + block("ZERO", "M", "0") +
           "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + outline(0, 1000) + outline(2000, 3000) + "0\nENDSEC\n0\nEOF\n";
}

// Defines a multi-view block with one view block for the named display representation; the closing
// <Enter> ends the prompt for more.
std::string define(const std::string& name, const std::string& block) {
    return "-AECMVBLOCKDEFINE\n" + name + "\nAecDbDispRepMvBlockRef\n" + block + "\n<Enter>\n";
}
std::string place(const std::string& name, const std::string& at) { return "-AECMVBLOCKADD\n" + name + "\n" + at + "\n"; }

// The cells of the workbook's sheets by coordinate: "<type> <value>".
std::map<std::string, std::string> cellsOf(const fs::path& workbook) {
    // The sheet name before "!" is dropped, so with several sheets the later line wins for the
    // same coordinate.
    std::map<std::string, std::string> cells;
    for (const std::string& line : xl::testing::readBack(workbook)) {
        if (line.rfind("cell ", 0) != 0) continue;
        const std::size_t bang = line.find('!'), space = line.find(' ', bang), font = line.find(" font=");
        // From "cell Sheet!C4 float 1.2 font=..." the key is "C4" and the value "float 1.2".
        // Without " font=" the value runs to the end of the line.
        cells[line.substr(bang + 1, space - bang - 1)] = line.substr(space + 1, font - space - 1);
    }
    return cells;
}

class FurnitureHost : public arch::testing::ArchHostFixture {
protected:
    FurnitureHost() : ArchHostFixture("melvor-furniture-host") {
        ::setenv("ARCH_DRIVE_C", (dir_.path() / "c").string().c_str(), 1);
        // The support folder the set-up checks: present, so the runs show no warning.
        std::filesystem::create_directories(dir_.path() / "c" / "CAD" / "korva_support" / "korva_fm-data");
        // A default that a test may overwrite before its run, as the retail test does with its own
        // plan.
        write("plan.dxf", plan());
    }

    // Runs the script with both applications and the workbook saved as "sheet.xlsx".
    HostRun evaluate(const std::string& script) {
        // The script and out.dxf keep the same names in each run, so a test must read its results
        // before it calls this again.
        write("run.scr", script);
        return run("--load Kavrax.arx --load Melvor.arx --script run.scr --save out.dxf plan.dxf");
    }
};

const std::string kBlocks = define("REG-A1-120", "REG_A1") + define("REG-A2-60", "REG_A2") + define("GON-1", "GON_1") +
                            define("RACK-1", "RACK") + define("PARK-250-500", "PARK");

TEST_F(FurnitureHost, SelectedBlocksListedAndSummedThenPalletStoresMarked) {
    // Each line is a prefix and the number of leading characters that name the group: 6 turns
    // "REG-A1-120" into "REG-A1", 4 turns "GON-1" into "GON-".
    write("eval_blocks.cfg", "REG-;6\r\nGON-;4\r\n");
    // The workbook must exist before the evaluation and is saved after it. The blocks at y 5000
    // lie outside both outlines; of the PARK blocks the first and third lie inside one, the second
    // in the gap. The last point, 200,100, picks the line of the first PARK, which tells
    // ARCH_COUNT_PARK the definition to mark.
    const std::string script = kBlocks + place("GON-1", "5000,5000") + place("REG-A1-120", "5200,5000") +
                               place("REG-A2-60", "5400,5000") + place("RACK-1", "5600,5000") +
                               place("PARK-250-500", "100,100") + place("PARK-250-500", "1500,100") +
                               place("PARK-250-500", "2100,300") +
                               "@xl-new\nSELECTFIRST\nALL\n<Enter>\nARCH_EVAL_SEL\n@xl-save \"" +
                               (dir_.path() / "sheet.xlsx").string() + "\"\n" +
                               "ARCH_COUNT_PARK\nALL\n<Enter>\n200,100\n";
    const HostRun r = evaluate(script);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;

    const auto cells = cellsOf(dir_.path() / "sheet.xlsx");
    // A group with one item takes four rows: the item, a blank, the sum, a blank. So the items
    // stand in rows 4, 8 and 12 and the sums in 6, 10 and 14. A meter line of 120 drawing units is
    // listed as 1.2.
    const std::map<std::string, std::string> expected = {
        {"A4", "str 'REG-A1-120'"},      {"B4", "str 'Shelf'"}, {"C4", "float 1.2"},
        {"A6", "str 'Sum REG-A1: 1.20'"}, {"A8", "str 'REG-A2-60'"}, {"C8", "float 0.6"},
        {"A10", "str 'Sum REG-A2: 0.60'"}, {"A12", "str 'GON-1'"},   {"C12", "int 1"},
        {"A14", "str 'Sum GON-: 1.00'"},
    };
    for (const auto& [cell, value] : expected) EXPECT_EQ(cells.count(cell) ? cells.at(cell) : "<none>", value) << cell;
    EXPECT_EQ(cells.count("A16"), 0u);  // the counted rack is not listed

    std::vector<std::pair<std::string, std::string>> marks;  // x of the reference, PAL_STORE
    auto records = readDxfRecords(read(dir_.path() / "out.dxf"));  // kept while the loop reads it
    for (const auto& rec : records["ENTITIES"]) {
        if (rec.type != "AEC_MVBLOCK_REF") continue;
        // The value is the group 1 directly after the tag in group 2, hence the pair test and the
        // bound that leaves room for i + 1.
        for (std::size_t i = 0; i + 1 < rec.groups.size(); ++i)
            if (rec.groups[i] == std::pair<int, std::string>{2, "PAL_STORE"} && rec.groups[i + 1].first == 1)
                marks.emplace_back(rec.first(10), rec.groups[i + 1].second);
    }
    // Three PARK and one RACK; the metered blocks have no PAL_STORE.
    ASSERT_EQ(marks.size(), 4u) << r.out;
    std::map<std::string, std::string> byX;
    // The key is the whole part of x, so "5600.0" and "5600" both give "5600" however the number
    // was written.
    for (const auto& [x, mark] : marks) byX[x.substr(0, x.find('.'))] = mark;
    EXPECT_EQ(byX["5600"], "0");  // the rack is another definition
    EXPECT_EQ(byX["100"], "1") << r.out << r.err;
    // 1500 lies between the outlines, which end at 1000 and begin again at 2000.
    EXPECT_EQ(byX["1500"], "0");
    EXPECT_EQ(byX["2100"], "1");
}

// The messages a run showed, from the host's transcript lines.
std::vector<std::string> messagesOf(const std::string& out) {
    std::vector<std::string> boxes;
    // The searched text is 9 characters long, so at + 9 is the first character of the message. The
    // message ends at the next quote, so one that holds a quote itself is cut off there.
    for (std::size_t at = out.find(" msgbox \""); at != std::string::npos; at = out.find(" msgbox \"", at + 1))
        boxes.push_back(out.substr(at + 9, out.find('"', at + 9) - at - 9));
    return boxes;
}

TEST_F(FurnitureHost, ConfiguredGroupsAndSums) {
    // Blocks: three REG-A1-120 (one of a definition that shares its view block and so its name), GON-1,
    // a counted rack and a block without length.
    write("plan.dxf", plan());
    // REG-Z-0 matches the prefix "REG-" on purpose: if zero lengths were listed, it would form a
    // group "REG-Z-" and fill A8 in the first case.
    const std::string blocks = kBlocks + define("reg-a1-120x", "REG_A1") + define("REG-Z-0", "ZERO");
    struct Case {
        const char* desc;
        const char* cfg;  // null: no file
        std::map<std::string, std::string> cells;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"one item row for equal names; counted and zero-length blocks never listed",
         "REG-;6\nRACK;1\n",
         {{"A4", "str 'REG-A1-120'"}, {"C4", "float 3.6"}, {"A5", "<none>"}, {"A6", "str 'Sum REG-A1: 3.60'"},
          {"A8", "<none>"}},
         ""},
        {"an empty prefix takes every metered block, grouped by its first letter", ";1\n",
         {{"A4", "str 'GON-1'"}, {"A6", "str 'Sum G: 1.00'"}, {"A8", "str 'REG-A1-120'"}, {"C8", "float 3.6"},
          {"A10", "str 'Sum R: 3.60'"}, {"A12", "<none>"}},
         ""},
        {"lines with 0 or without \";\" are passed over", "REG-;0\nGON-\nGON-;4\n",
         {{"A4", "str 'GON-1'"}, {"A6", "str 'Sum GON-: 1.00'"}, {"A8", "<none>"}}, ""},
        {"only unusable lines", "REG-;0\nGON-\n", {}, "has no usable line"},
        {"no file", nullptr, {}, "eval_blocks.cfg was not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        // Both files of the case before must go: an old configuration would defeat the case "no
        // file", and an old workbook could be read as this run's result.
        fs::remove(dir_.path() / "eval_blocks.cfg");
        fs::remove(dir_.path() / "sheet.xlsx");
        if (c.cfg != nullptr) write("eval_blocks.cfg", c.cfg);
        const HostRun r = evaluate(blocks + place("REG-A1-120", "0,0") + place("REG-A1-120", "300,0") +
                                   place("reg-a1-120x", "600,0") + place("GON-1", "900,0") + place("RACK-1", "0,500") +
                                   place("REG-Z-0", "0,900") + "@xl-new\nSELECTFIRST\nALL\n<Enter>\nARCH_EVAL_SEL\n@xl-save \"" +
                                   (dir_.path() / "sheet.xlsx").string() + "\"\n");
        // A message is a warning box: the run ends with exit code 3.
        ASSERT_EQ(r.exitCode, c.message.empty() ? 0 : 3) << r.out << r.err;
        const auto boxes = messagesOf(r.out);
        if (!c.message.empty()) {
            ASSERT_FALSE(boxes.empty()) << r.out;
            // Only the last box is compared, since other messages may come before it.
            EXPECT_NE(boxes.back().find(c.message), std::string::npos) << boxes.back();
            continue;
        }
        const auto cells = cellsOf(dir_.path() / "sheet.xlsx");
        for (const auto& [cell, value] : c.cells)
            EXPECT_EQ(cells.count(cell) ? cells.at(cell) : "<none>", value) << cell;
    }
}

// A metered "Shelf" (meter line 1.2) and a counted "Gondola" as view blocks.
std::string retailPlan() {
    // Unlike block() above, this takes the furniture type and the finished line records, and adds
    // no PAL_STORE.
    auto block = [](const std::string& name, const std::string& type, const std::string& evaluate,
                    const std::string& lines) {
        return "0\nBLOCK\n8\n0\n2\n" + name + "\n70\n2\n10\n0\n20\n0\n30\n0\n" +
               "0\nATTDEF\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n1\n" + type + "\n3\n\n2\nFURN_TYPE\n70\n0\n" +
               "0\nATTDEF\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n1\n" + evaluate + "\n3\n\n2\nEVALUATE\n70\n0\n" + lines +
               "0\nENDBLK\n8\n0\n";
    };
    // The lengths are in metres to suit the "M" answered in make.scr, so 1.2 is listed as 1.2
    // where plan() needs 120. Entities stay empty because that script draws the spaces, zones and
    // blocks.
    return "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n2\n0\nLAYER\n2\n0\n70\n0\n62\n7\n6\nCONTINUOUS\n"
           "0\nLAYER\n2\nMETER_LINE\n70\n0\n62\n1\n6\nCONTINUOUS\n0\nENDTAB\n0\nENDSEC\n"
           "0\nSECTION\n2\nBLOCKS\n" +
           block("SHELF_V", "Shelf", "M", "0\nLINE\n8\nMETER_LINE\n10\n0\n20\n0\n30\n0\n11\n1.2\n21\n0\n31\n0\n") +
           block("GONDOLA_V", "Gondola", "CT", "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n0.5\n21\n0\n31\n0\n") +
           "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n";
}

// The handle of the zone of that name in a saved drawing; "" when none.
std::string zoneHandle(const std::string& dxf, const std::string& name) {
    auto records = readDxfRecords(dxf);
    for (const auto& r : records["ENTITIES"]) {
        if (r.type != "AEC_ZONE") continue;
        // Any group with the name as its value counts, except group 5: a handle is a hexadecimal
        // number and could itself read "A" or "B". The first zone that fits is returned.
        for (const auto& [code, v] : r.groups)
            if (code != 5 && v == name) return r.first(5);
    }
    return {};
}

TEST_F(FurnitureHost, SummarisedTableOfTheSelectedTreeGroup) {
    write("plan.dxf", retailPlan());
    // Two rooms are drawn, from 0,0 to 5,4 and from 6,0 to 11,4. Zones A and B are attached to
    // Root, then each gets a room picked on its edge: 0,2 on the left of the first, 11,2 on the
    // right of the second. The Shelf at 1,1 thus belongs to A and the Gondola at 7,1 to B.
    write("make.scr", "-AECDWGSETUP\nM\nAECSPACEADD\nR\n0,0\n5,4\nR\n6,0\n11,4\n<Enter>\n"
                      "-AECZONEADD\nRoot\n<Enter>\n20,0\n-AECZONEADD\nA\n<Enter>\n20,-1\n"
                      "-AECZONEADD\nB\n<Enter>\n20,-2\n-AECZONEATTACH\nRoot\nZ\nA\nZ\nB\n<Enter>\n"
                      "-AECZONEATTACH\nA\n0,2\n<Enter>\n-AECZONEATTACH\nB\n11,2\n<Enter>\n" +
                          define("Shelf", "SHELF_V") + define("Gondola", "GONDOLA_V") + place("Shelf", "1,1") +
                          place("Gondola", "7,1"));
    // A run of its own, because the handle of Root is known only once the drawing is saved; the
    // second script needs it.
    const HostRun made = run("--load Kavrax.arx --load Melvor.arx --script make.scr --save made.dxf plan.dxf");
    ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
    const std::string root = zoneHandle(read(dir_.path() / "made.dxf"), "Root");
    ASSERT_FALSE(root.empty());

    // The tree is started on Root by its handle, and Root must be selected in the dock before the
    // table command works on it. The workbook is created before the table and saved before the
    // tree is ended.
    write("table.scr", "ARCH_START_TREE\n#" + root + "\n@dialog dock \"Area Tree\" tree 200 select \"Root\"\n" +
                           "@xl-new\nARCH_PA_DO_TABLE\n@dialog 203 ok\n@xl-save \"" +
                           (dir_.path() / "sheet.xlsx").string() + "\"\nARCH_END_TREE\n");
    const HostRun r = run("--load Kavrax.arx --load Melvor.arx --strict --script table.scr --save out.dxf made.dxf");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const auto cells = cellsOf(dir_.path() / "sheet.xlsx");
    // All cells in one line, shown by each failing check below.
    std::string out;
    for (const auto& [cell, value] : cells) out += cell + "=" + value + " ";
    // The group columns follow the blocks' order (the Gondola in B sorts first).
    auto at = [&cells](const std::string& cell) { return cells.count(cell) ? cells.at(cell) : "<none>"; };
    std::map<std::string, std::string> column;  // group name: column letter
    // Maps each header to its column, so the checks below hold whichever of A and B comes first.
    // Two equal or two missing headers would leave a single entry, which the size check catches.
    for (const char* letter : {"D", "E"}) column[at(std::string(letter) + "1")] = letter;
    ASSERT_EQ(column.size(), 2u) << out;
    ASSERT_TRUE(column.count("str 'A'") && column.count("str 'B'")) << out;
    EXPECT_EQ(at("F1"), "<none>") << out;
    EXPECT_EQ(cells.count("A2"), 0u) << "an empty row below the header: " << out;
    EXPECT_EQ(at("A3"), "str 'Gondola'") << out;
    // The counted Gondola stands in B only; A shows a written 0 and not an empty cell.
    EXPECT_EQ(at(column["str 'B'"] + "3"), "int 1") << out;
    EXPECT_EQ(at(column["str 'A'"] + "3"), "int 0") << out;
    EXPECT_EQ(at("A4"), "str 'Shelf'") << out;
    EXPECT_EQ(at("B4"), "str 'M'") << out;
    // The metered Shelf gives its length where the counted Gondola gives a number of pieces.
    EXPECT_EQ(at(column["str 'A'"] + "4"), "float 1.2") << out;
}

}  // namespace
