// archhost end to end: a room made from a closed polyline, then named and given a floor covering
// of its own through the Space description page's lists (copy, rename, OK); a second run deletes
// the covering again. The saved drawings are read back with ezdxf. Then the room's stamp block
// and text height of one plot scale are chosen in the page's block list.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "arch_ezdxf.h"
#include "archhost_fixture.h"

namespace {

// "entry <list> <name> <handle>" per designation entry, "ref <handle>" per reference of a space.
constexpr const char* kReader = R"(import sys
import ezdxf

doc = ezdxf.readfile(sys.argv[1])
arch = doc.rootdict.get("ARCH")
for list_name in ("ZUB_RAUMBEZEICHNUNG", "ZUB_BODENBELAG"):
    entries = arch.get(list_name) if arch is not None else None
    if entries is None:
        continue
    for _key, entry in entries.items():
        names = [t.value for t in entry.xtags.get_subclass("ArchCBasisNOD") if t.code == 1]
        print("entry", list_name, names[-1] if names else "", entry.dxf.handle)
for space in doc.modelspace().query("ARCH_SPACE"):
    for subclass in space.xtags.subclasses:
        for tag in subclass:
            if 320 <= tag.code <= 369:
                print("ref", tag.value)
)";

struct SavedDesignations {
    std::map<std::string, std::string> handles;  // "<list> <name>" -> handle
    std::set<std::string> references;            // handles the spaces refer to
};

class DesignationsHost : public arch::testing::ArchHostFixture {
protected:
    DesignationsHost() : ArchHostFixture("designations-host") {}

    void SetUp() override {
        if (arch::testing::pythonWith("ezdxf").empty()) GTEST_SKIP() << "ezdxf is not installed (scripts/install-deps.sh)";
        // The English user of make run.
        useExampleUserSettings();
        environment_ += " ARCH_DRIVE_C='" +
                       (dir_.path() / "drive-c").string() + "'";
    }

    HostRun runScript(const std::string& name, const std::string& script, const std::string& in, const std::string& out) {
        write(name, script);
        return run("--strict --load Kavrax.arx --script " + name + " --save " + out + (in.empty() ? "" : " " + in));
    }

    SavedDesignations readSaved(const std::string& file) const {
        const auto text = arch::testing::runEzdxf(dir_.path() / file, kReader);
        SavedDesignations saved;
        if (!text) return saved;
        EXPECT_EQ(text->rfind("failed", 0), std::string::npos) << *text;
        std::istringstream lines(*text);
        for (std::string kind; lines >> kind;) {
            if (kind == "entry") {
                std::string list, name, handle;
                lines >> list >> name >> handle;
                saved.handles[list + " " + name] = handle;
            } else {
                std::string handle;
                lines >> handle;
                saved.references.insert(handle);
            }
        }
        return saved;
    }
};

TEST_F(DesignationsHost, NamedAndCoveredOnThePageThenTheCoveringDeleted) {
    const HostRun made = runScript("make.scr", "RECTANG\n0,0\n5,4\nArch_PolyRooms\n2.5,2\n<Enter>\nLIST\nALL\n<Enter>\n", "",
                                   "made.dxf");
    ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
    // The room of the polyline road has the entries that the room creation dialog showed.
    EXPECT_NE(made.out.find("Name:  STANDARD"), std::string::npos) << made.out;
    EXPECT_NE(made.out.find("floor covering:  STANDARD"), std::string::npos) << made.out;

    const HostRun edited = runScript("edit.scr",
                                     "Arch_Space\n0,2\n<Enter>\n"
                                     "@dialog sheet click 1001\n@dialog sheet label 1065 0 \"Office\"\n"
                                     "@dialog sheet cell 1064 0 0 click\n@dialog sheet click 1004\n"
                                     "@dialog sheet label 1064 0 \"Parquet\"\n@dialog sheet ok\nLIST\nALL\n<Enter>\n",
                                     "made.dxf", "edited.dxf");
    ASSERT_EQ(edited.exitCode, 0) << edited.out << edited.err;
    EXPECT_NE(edited.out.find("Name:  Office"), std::string::npos) << edited.out;
    EXPECT_NE(edited.out.find("floor covering:  Parquet"), std::string::npos) << edited.out;
    const SavedDesignations afterEdit = readSaved("edited.dxf");
    ASSERT_TRUE(afterEdit.handles.count("ZUB_RAUMBEZEICHNUNG Office"));
    ASSERT_TRUE(afterEdit.handles.count("ZUB_BODENBELAG Parquet"));
    EXPECT_TRUE(afterEdit.references.count(afterEdit.handles.at("ZUB_RAUMBEZEICHNUNG Office")));
    EXPECT_TRUE(afterEdit.references.count(afterEdit.handles.at("ZUB_BODENBELAG Parquet")));

    const HostRun deleted = runScript("delete.scr",
                                      "Arch_Space\n0,2\n<Enter>\n@dialog sheet click 1005\n@dialog sheet ok\nLIST\nALL\n<Enter>\n",
                                      "edited.dxf", "deleted.dxf");
    ASSERT_EQ(deleted.exitCode, 0) << deleted.out << deleted.err;
    EXPECT_NE(deleted.out.find("floor covering:  STANDARD"), std::string::npos) << deleted.out;
    const SavedDesignations afterDelete = readSaved("deleted.dxf");
    EXPECT_FALSE(afterDelete.handles.count("ZUB_BODENBELAG Parquet"));
    ASSERT_TRUE(afterDelete.handles.count("ZUB_BODENBELAG STANDARD"));
    EXPECT_TRUE(afterDelete.references.count(afterDelete.handles.at("ZUB_BODENBELAG STANDARD")));
}

// "block <name>" per stamp block a space names and "height <value>" per text height, in their
// order; "view <representation> <block>" per view of each stamp's definition.
constexpr const char* kStampReader = R"(import sys
import ezdxf

doc = ezdxf.readfile(sys.argv[1])
db = doc.entitydb
blocks = {b.name for b in doc.blocks}
for space in doc.modelspace().query("ARCH_SPACE"):
    for subclass in space.xtags.subclasses:
        for tag in subclass:
            if tag.code == 1 and tag.value in blocks:
                print("block", tag.value)
            elif tag.code == 40:
                print("height", tag.value)
for stamp in doc.modelspace().query("AEC_MVBLOCK_REF"):
    definition = db[[t.value for t in stamp.xtags.get_subclass("AecDbMvBlockRef") if t.code == 340][0]]
    view = None
    for tag in definition.xtags.get_subclass("AecDbMvBlockDef"):
        if tag.code == 340:
            view = db[tag.value].dxftype()
        elif tag.code == 341:
            print("view", view, db[tag.value].dxf.name)
)";

TEST_F(DesignationsHost, TheBlockListChoosesTheStampBlockAndTextHeightOfAPlotScale) {
    const HostRun made = runScript("make.scr", "RECTANG\n0,0\n5,4\nArch_PolyRooms\n2.5,2\n<Enter>\n", "", "made.dxf");
    ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
    const HostRun chosen = runScript("blocks.scr",
                                     "Arch_Space\n0,2\n<Enter>\n"
                                     "@dialog sheet cell 1063 1 2 click\n@dialog sheet select 0 \"Number.dwg\"\n"
                                     "@dialog sheet key Enter\n@dialog sheet cell 1063 1 3 click\n"
                                     "@dialog sheet type 0 \"2.26\"\n@dialog sheet key Enter\n@dialog sheet ok\n",
                                     "made.dxf", "blocks.dxf");
    ASSERT_EQ(chosen.exitCode, 0) << chosen.out << chosen.err;
    const auto text = arch::testing::runEzdxf(dir_.path() / "blocks.dxf", kStampReader);
    ASSERT_TRUE(text.has_value());
    std::istringstream lines(*text);
    std::vector<std::string> blocks, views;
    std::string heights, kind, value, line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        words >> kind;
        std::getline(words >> std::ws, value);
        if (kind == "block") blocks.push_back(value);
        if (kind == "height") heights += value + " ";
        if (kind == "view") views.push_back(value);
    }
    EXPECT_EQ(blocks, (std::vector<std::string>{"Space1_Centered", "Number", "Number"})) << *text;
    // The three text heights follow each other among the room's numbers: 5.0, 2.26 (3.5 before), 2.5.
    EXPECT_NE(heights.find("5.0 2.26 2.5 "), std::string::npos) << *text;
    // The stamp rebuilt with them: its 1:100 view shows the block "Number".
    EXPECT_EQ(views, (std::vector<std::string>{"ARCH_DISP_REP_MV_REF_PLAN_50 Space1_Centered",
                                               "ARCH_DISP_REP_MV_REF_PLAN_100 Number",
                                               "ARCH_DISP_REP_MV_REF_PLAN_200 Number"}))
        << *text;
}

}  // namespace
