// Zones, multi-view blocks and space tags drawn by archhost scripts: spaces by rectangle, a tag
// definition, a tagged space in four walls, then zones whose spaces are picked by handle.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbDxfFile.h"
#include "AecPropertySets.h"
#include "aec_dxf_groups.h"
#include "aec_tag_block.h"
#include "archhost_fixture.h"

namespace {

using arch::testing::ArchHostFixture;

// Drives the host with AEC command scripts and checks the printed prompts and the DXF it saves.
// The constructor writes a drawing with the tag block to tag.dxf, the starting point of most runs.
// runScript then runs one script on a drawing, keeps the host's output in out_ and returns the
// saved file's text, which the tests take apart with the aectest group helpers. A saved file can
// be the input of a later run, so handles read from one text are typed into the next script.
class AecZoneCommands : public ArchHostFixture {
protected:
    AecZoneCommands() : ArchHostFixture("aec-zones") {
        // The starting drawing holds the tag block.
        AcDbDatabase db(true, true);
        aectest::addTagBlock(db);
        std::string text;
        EXPECT_EQ(acdbWriteDxfData(&db, text), Acad::eOk);
        write("tag.dxf", text);
    }
    // Runs the script on `drawing` and saves `saved`; the saved file's text.
    std::string runScript(const std::string& drawing, const std::string& script, const std::string& saved) {
        write("run.scr", script);
        const HostRun r = run(drawing + " --script run.scr --save " + saved);
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        out_ = r.out;
        return read(dir_.path() / saved);
    }
    std::string out_;
};

}  // namespace

// The first run draws S1, S2 and S3 with the tag switched off (NA), then a fourth space inside the
// walls with a tag; the second run opens that result and groups the first three spaces into zones.
TEST_F(AecZoneCommands, ScriptsDrawTaggedSpacesAndZones) {
    const std::string first = runScript("tag.dxf",
                                        "AECSPACEADD NA\nS1\nR 0,0 5,4 NA\nS2\nR 5,0 8,4 NA\nS3\nR 0,4 8,6 <Enter>\n"
                                        "-AECMVBLOCKDEFINE\nSpaceTag\nAecDbDispRepMvBlockRef\nTAGBLK\n<Enter>\n"
                                        "-AECWALLADD 20,0 25,0 25,4 20,4 C\n"
                                        "AECSPACEADD T\nSpaceTag\n22.5,2 <Enter>\n",
                                        "one.dxf");
    // The brackets are empty because no tag has been chosen before in this run, so the prompt has
    // no default to offer.
    EXPECT_NE(out_.find("Tag multi-view block <>: "), std::string::npos) << out_;
    const auto spaces = aectest::objectsOf(first, "AEC_SPACE");
    ASSERT_EQ(spaces.size(), 4u);
    const auto refs = aectest::objectsOf(first, "AEC_MVBLOCK_REF");
    ASSERT_EQ(refs.size(), 1u);   // only the space made after the Tag keyword is tagged
    // The tag sits in the middle of the walled rectangle from (20,0) to (25,4), which gives (22.5,
    // 2).
    EXPECT_NEAR(std::stod(aectest::valueOf(refs[0], 10)), 22.5, 1e-9);
    EXPECT_NEAR(std::stod(aectest::valueOf(refs[0], 20)), 2.0, 1e-9);
    // "-" is the default text that addTagBlock gives the attribute definition.
    EXPECT_EQ(aectest::valueOf(refs[0], 1), "-");
    const auto anchors = aectest::objectsOf(first, "AEC_ANCHOR_TAG");
    ASSERT_EQ(anchors.size(), 1u);
    // The anchor must point at the fourth space; group 340 there holds the same handle as the
    // space's own group 5.
    EXPECT_EQ(aectest::valueOf(anchors[0], 340), aectest::valueOf(spaces[3], 5));
    // The tag follows its space directly in the drawing.
    std::vector<std::string> entities;
    const auto groups = aectest::groupsOf(first);
    // A handle is collected only where group 5 comes straight after group 0, which keeps the file
    // order of the objects. The bound i + 1 < size covers the look at the next group.
    for (std::size_t i = 0; i + 1 < groups.size(); ++i)
        if (groups[i].first == 0 && groups[i + 1].first == 5) entities.push_back(groups[i + 1].second);
    const auto at = std::find(entities.begin(), entities.end(), aectest::valueOf(spaces[3], 5));
    ASSERT_NE(at, entities.end());
    // The space must not be the last entry, or reading at + 1 below would run past the end.
    ASSERT_NE(at + 1, entities.end());
    EXPECT_EQ(*(at + 1), aectest::valueOf(refs[0], 5));

    const std::string s1 = aectest::valueOf(spaces[0], 5), s2 = aectest::valueOf(spaces[1], 5),
                      s3 = aectest::valueOf(spaces[2], 5);
    // S1 is given twice to NGF to provoke the "Attached already." message, and BGF is offered to
    // itself to provoke the refusal. Both must leave the exit code at 0, since runScript expects
    // that.
    const std::string second = runScript("one.dxf",
                                         "-AECZONEADD\nNGF\n<Enter>\n0,0\n-AECZONEADD\nKGF\n<Enter>\n0,4\n-AECZONEADD\nBGF\nStandard\n0,0\n"
                                         "-AECZONEATTACH\nNGF\n#" + s1 + " #" + s2 + " #" + s1 + " <Enter>\n"
                                         "-AECZONEATTACH\nKGF\n#" + s3 + " <Enter>\n"
                                         "-AECZONEATTACH\nBGF\nZ\nNGF\nZ\nKGF\nZ\nBGF\n<Enter>\n",
                                         "two.dxf");
    EXPECT_NE(out_.find("Attached already."), std::string::npos);
    EXPECT_NE(out_.find("A zone cannot hold itself or a zone that holds it."), std::string::npos);
    const auto zones = aectest::objectsOf(second, "AEC_ZONE");
    ASSERT_EQ(zones.size(), 3u);
    const char* names[] = {"NGF", "KGF", "BGF"};
    // NGF holds S1 and S2, 5*4 + 3*4 = 32; KGF holds S3, 8*2 = 16; BGF holds both zones, 32 + 16 =
    // 48. Counting S1 twice would make NGF 52.
    const double areas[] = {32, 16, 48};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(aectest::valueOf(zones[i], 1), names[i]);
        EXPECT_DOUBLE_EQ(std::stod(aectest::valueOf(zones[i], 40)), areas[i]);
    }
    EXPECT_EQ(aectest::objectsOf(second, "AEC_MVBLOCK_REF").size(), 1u);
    // The handle comes from the first file, so this also needs the space to keep its handle
    // through opening and saving again.
    EXPECT_EQ(aectest::valueOf(aectest::objectsOf(second, "AEC_ANCHOR_TAG")[0], 340), aectest::valueOf(spaces[3], 5));
}

TEST_F(AecZoneCommands, BadNamesFailWithoutLosingTheDrawing) {
    struct Case {
        std::string script, message;
    };
    // The last case first defines T with a class and a block that do not exist among its answers.
    // The second definition, "t", must still find T there, so wrong answers do not stop a
    // definition and names match without regard to case.
    for (const Case& c : {Case{"-AECZONEATTACH\nNONE\n", "No zone named \"NONE\"."},
                          Case{"-AECZONEADD\nZ\nFancy\n", "No zone style named \"Fancy\"."},
                          Case{"-AECMVBLOCKADD\nNONE\n", "No multi-view block named \"NONE\"."},
                          Case{"-AECMVBLOCKDEFINE\nT\nAecDbSpace\nNoSuchClass\nAecDbDispRepMvBlockRef\nNOBLK\n<Enter>\n"
                               "-AECMVBLOCKDEFINE\nt\n",
                               "A multi-view block named \"t\" exists already."}}) {
        write("bad.scr", c.script);
        // Calls run directly because runScript expects exit code 0. With --save-on-error the
        // drawing is written even though the script fails, and each round writes the same bad.dxf.
        const HostRun r = run("tag.dxf --script bad.scr --save bad.dxf --save-on-error");
        EXPECT_NE(r.exitCode, 0) << c.script;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
        EXPECT_NE(read(dir_.path() / "bad.dxf").find("TAGBLK"), std::string::npos);
    }
    // bad.dxf now comes from the last case, where T was defined before the duplicate name failed.
    EXPECT_NE(read(dir_.path() / "bad.dxf").find("AEC_MVBLOCK_DEF"), std::string::npos);
}

// AecTest_Listen is typed after the block definition and the zone, so the space and its tag are
// the appends left to hear, in that order.
TEST_F(AecZoneCommands, AMessageObjectHearsTheSpaceThenItsTag) {
    // runScript puts this text at the front of the host's arguments, so it can carry the --load
    // option along with the drawing.
    runScript("--load AecTestApp.arx tag.dxf",
              "-AECMVBLOCKDEFINE\nSpaceTag\nAecDbDispRepMvBlockRef\nTAGBLK\n<Enter>\n"
              "-AECZONEADD\nZ\n<Enter>\n0,0\nAecTest_Listen\n"
              "AECSPACEADD T\nSpaceTag\nR 0,0 5,4 <Enter>\n",
              "out.dxf");
    std::vector<std::string> heard;
    // "[listener] " is 11 characters long; the class name is what stands between it and the line's
    // end. Searching on from at + 1 moves past the present match.
    for (std::size_t at = out_.find("[listener] "); at != std::string::npos; at = out_.find("[listener] ", at + 1))
        heard.push_back(out_.substr(at + 11, out_.find('\n', at) - at - 11));
    EXPECT_EQ(heard, (std::vector<std::string>{"AecDbSpace", "AecDbMvBlockRef"})) << out_;
}


TEST_F(AecZoneCommands, TagsAttachTheNamedPropertySetsAndSpacesBecomeAssociative) {
    // The starting drawing also defines the property set "Spaces" that the tag's attribute names.
    AcDbDatabase db(true, true);
    aectest::addTagBlock(db);
    AcDbObjectId defId;
    // The tag's attribute is called SPACES:NAME, so the part before the colon has to find this
    // definition although the case differs.
    ASSERT_EQ(aecAddPropertySetDef(&db, L"Spaces", {L"AecDbSpace"}, false, defId), Acad::eOk);
    std::string text;
    ASSERT_EQ(acdbWriteDxfData(&db, text), Acad::eOk);
    write("psets.dxf", text);
    const std::string saved = runScript("psets.dxf",
                                        "-AECMVBLOCKDEFINE\nSpaceTag\nAecDbDispRepMvBlockRef\nTAGBLK\n<Enter>\n"
                                        "AECSPACEADD T\nSpaceTag\nR 0,0 5,4 <Enter>\n",
                                        "tagged.dxf");
    const auto spaces = aectest::objectsOf(saved, "AEC_SPACE");
    ASSERT_EQ(spaces.size(), 1u);
    EXPECT_EQ(aectest::objectsOf(saved, "AEC_PROPERTY_SET").size(), 1u);
    EXPECT_EQ(aectest::valueOf(spaces[0], 290), "0");
    // Group 290 of the space goes from "0" to "1" through this command, which picks the space by
    // the handle read from the first save.
    const std::string after = runScript("tagged.dxf", "SpaceMakeAssociative\n#" + aectest::valueOf(spaces[0], 5) +
                                                          " <Enter>\n",
                                        "associative.dxf");
    EXPECT_EQ(aectest::valueOf(aectest::objectsOf(after, "AEC_SPACE")[0], 290), "1") << out_;
}
