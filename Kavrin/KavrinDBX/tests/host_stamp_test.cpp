// Room stamps in archhost with KavraxDbxTestApp.arx standing in for the spaces application: a
// room made from a polyline gets its stamp with its texts, which is saved, drawn at 1:50, 1:100
// and 1:200, placed per scale by its insertion grip, and keeps its placements when reopened.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "arch_dxf_records.h"
#include "archhost_fixture.h"
#include "arch_fixtures.h"

namespace {

using arch::testing::DxfRecord;
using arch::testing::readDxfRecords;

// The blocks "Space1_Centered" (ZIMMER, NUMMER, M2, M1 at x -2, height 1) and "Number" (NUMMER at
// the origin), and the inner faces of a 5 by 4 room as a closed polyline.
std::string plan() {
    std::string file;
    // DXF alternates a group code line with a value line, so the strings of one call must come in
    // pairs; an odd one would shift the meaning of everything after it.
    const auto add = [&](std::initializer_list<const char*> lines) {
        for (const char* line : lines) file += std::string(line) + "\n";
    };
    // The text height (group 40) is 1.0, so the height a text is drawn with equals the scale
    // factor of its block.
    const auto attdef = [&](const char* tag, const char* x, const char* y) {
        add({"0", "ATTDEF", "8", "0", "10", x, "20", y, "30", "0.0", "40", "1.0", "1", "-", "3", "", "2", tag, "70", "0"});
    };
    add({"0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "8", "0", "2", "Space1_Centered", "70", "2", "10", "0.0", "20", "0.0",
         "30", "0.0"});
    attdef("ZIMMER", "-2.0", "1.5");
    attdef("NUMMER", "-2.0", "0.0");
    attdef("M2", "-2.0", "-1.5");
    attdef("M1", "-2.0", "-3.0");
    add({"0", "ENDBLK", "8", "0", "0", "BLOCK", "8", "0", "2", "Number", "70", "2", "10", "0.0", "20", "0.0", "30", "0.0"});
    attdef("NUMMER", "0.0", "0.0");
    // The closed outline measures 4.76 by 3.76, which gives the figures expected below: area
    // 17.8976, perimeter 17.04 and centre (2.5, 2).
    add({"0", "ENDBLK", "8", "0", "0", "ENDSEC", "0", "SECTION", "2", "ENTITIES", "0", "LWPOLYLINE", "5", "1A", "8", "0",
         "90", "4", "70", "1", "10", "0.12", "20", "0.12", "10", "4.88", "20", "0.12", "10", "4.88", "20", "3.88", "10",
         "0.12", "20", "3.88", "0", "ENDSEC", "0", "EOF"});
    return file;
}

// The texts a KXDRAW printed after the n-th "draw " line, by text.
std::map<std::string, std::string> drawnTexts(const std::string& out, int n) {
    // n counts from 0: npos makes the first search start at the beginning, and after a hit the
    // search resumes one character further on.
    std::size_t at = std::string::npos;
    for (int i = 0; i <= n; ++i) at = out.find("draw ", at == std::string::npos ? 0 : at + 1);
    std::map<std::string, std::string> texts;
    if (at == std::string::npos) return texts;
    const std::size_t end = out.find("draw ", at + 1);
    const std::regex line(R"re(text "([^"]*)" at ([-0-9.]+,[-0-9.]+) h ([0-9.]+))re");
    // Cutting at the next draw line keeps the texts of later draws out; the last draw runs to the
    // end of the output.
    const std::string part = out.substr(at, end == std::string::npos ? std::string::npos : end - at);
    for (std::sregex_iterator it(part.begin(), part.end(), line), stop; it != stop; ++it)
        texts[(*it)[1]] = (*it)[2].str() + " h " + (*it)[3].str();
    return texts;
}

std::vector<std::string> valuesOf(const DxfRecord& record, int code) {
    std::vector<std::string> values;
    for (const auto& g : record.groups)
        if (g.first == code) values.push_back(g.second);
    return values;
}

// Gives the last match together with the number of matches, so only a count of 1 shows that the
// record is unique; null when there is none. The pointer is into `records`, which must outlive it.
const DxfRecord* onlyOfType(const std::vector<DxfRecord>& records, const std::string& type, int& count) {
    const DxfRecord* found = nullptr;
    count = 0;
    for (const auto& r : records)
        if (r.type == type) {
            found = &r;
            ++count;
        }
    return found;
}

class KavraxStampHost : public arch::testing::ArchHostFixture {
protected:
    KavraxStampHost() : ArchHostFixture("kavrax-stamp") {}
    std::string loads() const {
        return "--load KavraxDBX.dbx --load '" + (arch::testing::programFolder() / "kavrax_modules").string() + "/KavraxDbxTestApp.arx' ";
    }
};

TEST_F(KavraxStampHost, StampIsMadeDrawnPerScalePlacedPerScaleAndKeptWhenReopened) {
    write("plan.dxf", plan());
    // The three lines after KXSUFFIX are the suffixes for lengths, areas and volumes. The pick
    // 0.12,2 lies on the left edge of the outline.
    write("room.scr", "KXATTACH\nKXSTANDARD\nKXSUFFIX\nm\nm\u00b2\nm\u00b3\nKXROOM\n0.12,2\n<Enter>\n");
    const HostRun first = run(loads() + "--script room.scr --save first.dxf plan.dxf");
    ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
    const std::size_t at = first.out.find("room ");
    ASSERT_NE(at, std::string::npos) << first.out;
    const std::string roomHandle = first.out.substr(at + 5, first.out.find(' ', at + 5) - at - 5);

    auto saved = readDxfRecords(read(dir_.path() / "first.dxf"));
    int count = 0;
    const DxfRecord* stamp = onlyOfType(saved["ENTITIES"], "AEC_MVBLOCK_REF", count);
    ASSERT_EQ(count, 1) << first.out;
    EXPECT_EQ(stamp->first(8), "KavrinTag");
    // The stamp sits at the centre of the room; comparing only the start leaves room for trailing
    // digits.
    EXPECT_EQ(valuesOf(*stamp, 10).front().rfind("2.5", 0), 0u);
    EXPECT_EQ(valuesOf(*stamp, 20).front().rfind("2", 0), 0u);
    const std::string stampHandle = stamp->first(5);
    const DxfRecord* room = nullptr;
    for (const auto& r : saved["ENTITIES"])
        if (r.type == "ARCH_SPACE" && r.first(5) == roomHandle) room = &r;
    ASSERT_NE(room, nullptr);
    bool linked = false;
    // Codes 330 to 369 are the DXF ranges for soft and hard pointers and owners; the test leaves
    // open which kind the room uses.
    for (const auto& g : room->groups) linked = linked || ((g.first >= 330 && g.first < 370) && g.second == stampHandle);
    EXPECT_TRUE(linked) << "the room's stamp member";
    bool named = false;
    for (const auto& r : saved["OBJECTS"])
        for (const auto& g : r.groups) named = named || g.second == "$Space1_Centered$Space1_Centered$Number";
    EXPECT_TRUE(named);
    const std::vector<std::string> texts = valuesOf(*stamp, 1);
    // The area 17.8976 appears rounded to two places and with the suffix set by KXSUFFIX. The
    // order of the texts does not matter.
    for (const char* text : {"2", "STANDARD", "17.90m\u00b2", "17.04m"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
    EXPECT_EQ(valuesOf(*stamp, 1005), std::vector<std::string>{roomHandle}) << "the back link";

    const std::string pick = "#" + stampHandle + "\n";
    // There are five draws: at 11, at 12, at 12 after the grip moved by (1, 0.5), at 13, and at 11
    // again. drawnTexts picks them by index 0 to 4, so another KXDRAW in between would shift the
    // checks below.
    write("scales.scr", "KXATTACH\nLIST\n#" + roomHandle + "\n<Enter>\nKXSCALE\n11\nKXDRAW\n" + pick + "KXSCALE\n12\nKXDRAW\n" + pick + "GRIPEDIT #" + stampHandle +
                            " 2.5,2 @1,0.5\nKXDRAW\n" + pick + "KXSCALE\n13\nKXDRAW\n" + pick + "KXSCALE\n11\nKXDRAW\n" +
                            pick);
    const HostRun second = run(loads() + "--script scales.scr --save second.dxf first.dxf");
    ASSERT_EQ(second.exitCode, 0) << second.out << second.err;
    // The volume is the area times a room height of 2.8: 17.8976 * 2.8 = 50.11328.
    for (const char* listed : {"Space program number:  002", "Name:  STANDARD", "Number:  2", "Area:  17.8976",
                               "Perimeter:  17.04", "Volume:  50.11328", "is not assigned to a group!"})
        EXPECT_NE(second.out.find(listed), std::string::npos) << listed << "\n" << second.out;
    EXPECT_NE(second.out.find("scale: 0"), std::string::npos) << second.out;
    EXPECT_NE(second.out.find("scale: 1"), std::string::npos) << second.out;
    EXPECT_NE(second.out.find("scale: 2"), std::string::npos) << second.out;
    const auto at50 = drawnTexts(second.out, 0);
    // NUMMER stands at x -2 in the block, so with factor 0.25 it lands at 2.5 - 2 * 0.25 = 2.0.
    // ZIMMER at y 1.5 lands at 2 + 1.5 * 0.25 = 2.375.
    EXPECT_EQ(at50.at("2"), "2.0000,2.0000 h 0.2500") << second.out;
    EXPECT_EQ(at50.at("STANDARD"), "2.0000,2.3750 h 0.2500");
    // With factor 0.35 the text lands at 2.5 - 2 * 0.35 = 1.8; the grip edit then adds (1, 0.5),
    // which gives (2.8, 2.5).
    EXPECT_EQ(drawnTexts(second.out, 1).at("2"), "1.8000,2.0000 h 0.3500");
    EXPECT_EQ(drawnTexts(second.out, 2).at("2"), "2.8000,2.5000 h 0.3500") << "moved by the grip at 1:100";
    const auto at200 = drawnTexts(second.out, 3);
    // At 1:200 the stamp shows the block "Number", whose one attribute is at the origin, so its
    // text falls on the insertion point itself.
    ASSERT_EQ(at200.size(), 1u) << second.out;
    EXPECT_EQ(at200.at("2"), "2.5000,2.0000 h 0.5000");
    EXPECT_EQ(drawnTexts(second.out, 4), at50) << "1:50 as before";

    write("nothing.scr", "");
    const HostRun third = run(loads() + "--script nothing.scr --save third.dxf second.dxf");
    ASSERT_EQ(third.exitCode, 0) << third.out << third.err;
    for (const char* file : {"second.dxf", "third.dxf"}) {
        SCOPED_TRACE(file);
        auto records = readDxfRecords(read(dir_.path() / file));
        const DxfRecord* kept = onlyOfType(records["ENTITIES"], "AEC_MVBLOCK_REF", count);
        ASSERT_NE(kept, nullptr);
        // The extended data hold one offset per scale; only the second, for 1:100, carries the
        // grip's (1, 0.5).
        const std::vector<std::string> xs = valuesOf(*kept, 1010), ys = valuesOf(*kept, 1020);
        ASSERT_EQ(xs.size(), 3u);
        ASSERT_EQ(ys.size(), 3u);
        EXPECT_EQ(std::stod(xs[0]), 0.0);
        EXPECT_EQ(std::stod(xs[1]), 1.0);
        EXPECT_EQ(std::stod(ys[1]), 0.5);
        EXPECT_EQ(std::stod(xs[2]), 0.0);
        EXPECT_EQ(valuesOf(*kept, 10), valuesOf(*stamp, 10)) << "the reference itself did not move";
    }
}

}  // namespace
