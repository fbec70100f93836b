// The retail rack commands in archhost with both applications: racks hatched, grouped with a
// label taken from a text, one more rack placed at a marker, and the saved drawing read by a
// second DXF reader; a label typed in MTEXT joins the group, Escape there leaves none.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "arch_dxf_records.h"
#include "arch_ezdxf.h"
#include "archhost_fixture.h"

namespace {

using arch::testing::readDxfRecords;

// The rack's view block: a solid hatch of 1000 x 800 on "RACKS", a marker circle at (100,0) on
// "M_point", and the furniture attributes that make it an evaluation block.
std::string plan() {
    return "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n3\n"
           "0\nLAYER\n2\n0\n70\n0\n62\n7\n6\nCONTINUOUS\n"
           "0\nLAYER\n2\nRACKS\n70\n0\n62\n3\n6\nCONTINUOUS\n"
           "0\nLAYER\n2\nM_point\n70\n0\n62\n1\n6\nCONTINUOUS\n0\nENDTAB\n0\nENDSEC\n"
           "0\nSECTION\n2\nBLOCKS\n"
           "0\nBLOCK\n8\n0\n2\nRACK\n70\n2\n10\n0\n20\n0\n30\n0\n"
           "0\nHATCH\n100\nAcDbEntity\n8\nRACKS\n100\nAcDbHatch\n10\n0\n20\n0\n30\n0\n210\n0\n220\n0\n230\n1\n"
           "2\nSOLID\n70\n1\n71\n0\n91\n1\n92\n3\n72\n0\n73\n1\n93\n4\n"
           "10\n0\n20\n0\n10\n1000\n20\n0\n10\n1000\n20\n800\n10\n0\n20\n800\n97\n0\n75\n1\n76\n1\n98\n0\n"
           "0\nCIRCLE\n8\nM_point\n10\n100\n20\n0\n30\n0\n40\n0.01\n"
           "0\nATTDEF\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n1\nRack\n3\n\n2\nFURN_TYPE\n70\n0\n"
           "0\nATTDEF\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n1\nCT\n3\n\n2\nEVALUATE\n70\n0\n"
           "0\nENDBLK\n8\n0\n0\nENDSEC\n"
           "0\nSECTION\n2\nENTITIES\n"
           "0\nTEXT\n5\nA0\n8\n0\n10\n0\n20\n-3000\n30\n0\n40\n100\n1\nObst\n0\nENDSEC\n0\nEOF\n";
}

const std::string kRacks = "-AECMVBLOCKDEFINE\nRACK-1\nAecDbDispRepMvBlockRef\nRACK\n<Enter>\n"
                           "-AECMVBLOCKADD\nRACK-1\n0,0\n-AECMVBLOCKADD\nRACK-1\n1000,0\n-AECMVBLOCKADD\nRACK-1\n2000,0\n"
                           "TEXTSIZE\n100\n";

class RetailHost : public arch::testing::ArchHostFixture {
protected:
    RetailHost() : ArchHostFixture("melvor-retail-host") {
        ::setenv("ARCH_DRIVE_C", (dir_.path() / "c").string().c_str(), 1);
        std::filesystem::create_directories(dir_.path() / "c" / "CAD" / "korva_support" / "korva_fm-data");
        write("plan.dxf", plan());
    }
    HostRun runScript(const std::string& script) {
        write("run.scr", script);
        return run("--load Kavrax.arx --load Melvor.arx --script run.scr --save out.dxf plan.dxf");
    }
};

// What ezdxf reads: the hatches with their layer and its colour, the groups with their member
// types, the texts, the lines and how many draw-order tables there are.
constexpr const char* kReport = R"(import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
msp = doc.modelspace()
for h in msp.query('HATCH'):
    print('hatch', h.dxf.layer, doc.layers.get(h.dxf.layer).color, h.dxf.color if h.dxf.hasattr('color') else 256)
for name, group in doc.groups:
    print('group', name.split('_')[0], len(name.split('_')) - 1, ' '.join(sorted(e.dxftype() for e in group)))
for t in msp.query('MTEXT'):
    print('mtext %s %.1f %.1f %d' % (t.text, t.dxf.insert.x, t.dxf.insert.y, t.dxf.attachment_point))
for l in msp.query('LINE'):
    print('line %.1f %.1f %.1f' % (l.dxf.start.x, l.dxf.start.y, l.dxf.end.y))
print('sortents', len(doc.objects.query('SORTENTSTABLE')))
)";

using arch::testing::linesOf;

TEST_F(RetailHost, RacksHatchedGroupedLabelledAndOneMorePlaced) {
    const HostRun r = runScript(kRacks + "ARCH_HATCH_RACK\n<Enter>\nALL\n<Enter>\n"
                                         "ARCH_GROUP_RACKS_TEXT\n#A0\nALL\n<Enter>\n1500,-500\n"
                                         "ARCH_MULTIBLOCK\nRACK-1\nNext\n5000,0\n<Enter>\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;

    // Our own reading: the fourth rack at the marker, on the layer of the view block.
    auto saved = readDxfRecords(read(dir_.path() / "out.dxf"));
    std::vector<std::pair<std::string, std::string>> racks;  // x, layer
    for (const auto& rec : saved["ENTITIES"])
        if (rec.type == "AEC_MVBLOCK_REF") racks.emplace_back(rec.first(10), rec.first(8));
    ASSERT_EQ(racks.size(), 4u) << r.out;
    EXPECT_EQ(std::stod(racks[3].first), 4900.0);
    EXPECT_EQ(racks[3].second, "RACKS");
    bool sortents = false;
    for (const auto& rec : saved["OBJECTS"]) sortents = sortents || rec.type == "SORTENTSTABLE";
    EXPECT_TRUE(sortents);

    const auto report = arch::testing::runEzdxf(dir_.path() / "out.dxf", kReport);
    if (!report) GTEST_SKIP() << "python3-ezdxf is not installed";
    const std::vector<std::string> expected = {
        "hatch M_hatch_racks 252 256", "hatch M_hatch_racks 252 256", "hatch M_hatch_racks 252 256",
        "group G3 3 AEC_MVBLOCK_REF AEC_MVBLOCK_REF AEC_MVBLOCK_REF HATCH HATCH HATCH MTEXT",
        "mtext Obst 1500.0 -25.0 2",
        "line 0.0 -25.0 -125.0",
        "line 3000.0 -25.0 -125.0",
        "sortents 1",
    };
    EXPECT_EQ(linesOf(*report), expected) << *report << r.out;
}

TEST_F(RetailHost, TypedLabelJoinsTheGroupEscapeLeavesNone) {
    const struct {
        const char* desc;
        std::string typed;  // after the side point: the text lines of MTEXT
        int labels;
    } cases[] = {
        {"typed", "Obst\n<Enter>\n", 1},
        {"escape in the text", "<Esc>\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        const HostRun r = runScript(kRacks + "ARCH_GROUP_RACKS\nALL\n<Enter>\n1500,2000\n" + c.typed);
        ASSERT_NE(r.exitCode, 1) << r.out << r.err;
        auto saved = readDxfRecords(read(dir_.path() / "out.dxf"));
        int mtexts = 0;
        for (const auto& rec : saved["ENTITIES"]) {
            if (rec.type != "MTEXT") continue;
            ++mtexts;
            EXPECT_EQ(std::stod(rec.first(10)), 1500.0);
            EXPECT_EQ(std::stod(rec.first(20)), 925.0);
        }
        EXPECT_EQ(mtexts, c.labels) << r.out;
        int groups = 0;
        std::size_t members = 0;
        for (const auto& rec : saved["OBJECTS"]) {
            if (rec.type != "GROUP") continue;
            ++groups;
            for (const auto& [code, value] : rec.groups) members += code == 340 ? 1 : 0;
        }
        EXPECT_EQ(groups, 1);
        EXPECT_EQ(members, 3u + c.labels) << r.out;
    }
}

}  // namespace
