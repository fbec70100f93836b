// The display commands and EXPLODE of AEC entities, run by archhost scripts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aec_dxf_groups.h"
#include "archhost_fixture.h"

namespace {

using arch::testing::ArchHostFixture;

// Each test runs a script in the host, then checks the DXF file it saves. out_ keeps the host's
// standard output, for tests that look for a message on the command line.
class AecDisplayCommands : public ArchHostFixture {
protected:
    AecDisplayCommands() : ArchHostFixture("aec-display") {}
    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros need a void function. After a
    // failed run the method still goes on to read out.dxf.
    std::string runScript(const std::string& script) {
        write("run.scr", script);
        const HostRun r = run("--script run.scr --save out.dxf");
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        out_ = r.out;
        return read(dir_.path() / "out.dxf");
    }
    std::string out_;
};

// The handle of the first dictionary entry of that name.
std::string repHandle(const std::string& text, const std::string& name) {
    const auto groups = aectest::groupsOf(text);
    // The bound is written i + 1 < size() so that an empty list does not wrap the unsigned size.
    // An entry counts when group 3 with the name is directly followed by group 350 with the
    // handle.
    for (std::size_t i = 0; i + 1 < groups.size(); ++i)
        if (groups[i].first == 3 && groups[i].second == name && groups[i + 1].first == 350) return groups[i + 1].second;
    return {};
}

// The handles of the reps of a set, in order.
std::vector<std::string> repsOfSet(const std::string& text, const std::string& setName) {
    // The set's handle from the first dictionary that names it (the sets come before the
    // configurations), then its 330 items.
    const std::string handle = repHandle(text, setName);
    std::vector<std::string> reps;
    for (const auto& set : aectest::objectsOf(text, "AEC_DISP_SET")) {
        if (aectest::valueOf(set, 5) != handle) continue;
        bool inSection = false;
        for (const auto& [code, value] : set) {
            // Group 330 also serves for owner and reactor handles outside this section, so the
            // flag follows the latest group 100 marker and is cleared by the next one.
            if (code == 100) inSection = value == "AecDbDispSet";
            if (inSection && code == 330) reps.push_back(value);
        }
    }
    return reps;
}

TEST_F(AecDisplayCommands, AddRepsToASetAppendsNamedRepsOnce) {
    const std::string text = runScript(
        "-AECDISPLAYSETADDREP \"Plan Medium Detail (100)\" AecDbDispRepZoneDiagram NoSuchRep AecDbDispRepZonePlan "
        "AecDbDispRepZoneDiagram <Enter>\n");
    EXPECT_NE(out_.find("No representation named \"NoSuchRep\"."), std::string::npos) << out_;
    const auto reps = repsOfSet(text, "Plan Medium Detail (100)");
    // Stops here on a short list, since size() - 2 below would wrap around.
    ASSERT_GE(reps.size(), 2u);
    // The script names the diagram, an unknown rep, the plan and the diagram again. The repeat
    // neither adds a third entry nor moves the first one, so the diagram stays before the plan.
    EXPECT_EQ(reps[reps.size() - 2], repHandle(text, "AecDbDispRepZoneDiagram"));
    EXPECT_EQ(reps.back(), repHandle(text, "AecDbDispRepZonePlan"));
    // Every rep has its defaults in the kind-1 dictionary.
    EXPECT_FALSE(aectest::objectsOf(text, "AEC_DISP_PROPS").empty());
    EXPECT_EQ(aectest::objectsOf(text, "AEC_DISP_PROPS_ZONE").size(), 1u);
}

// The wall is 0.2 wide on the line y = 5 from x = 0 to 4, so its outline reaches 0.1 to each side:
// y from 4.9 to 5.1.
TEST_F(AecDisplayCommands, ExplodeTurnsAWallIntoItsOutlineLines) {
    const std::string text = runScript("-AECWALLADD W 0.2 0,5 4,5 <Enter>\nEXPLODE L <Enter>\n");
    EXPECT_TRUE(aectest::objectsOf(text, "AEC_WALL").empty());
    const auto lines = aectest::objectsOf(text, "LINE");
    ASSERT_EQ(lines.size(), 4u);
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const auto& line : lines)
        for (int code : {10, 11}) {
            // Groups 10 and 11 are the x values of a line's two ends; adding 10 gives the matching
            // y groups 20 and 21.
            const double x = std::stod(aectest::valueOf(line, code)), y = std::stod(aectest::valueOf(line, code + 10));
            minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    EXPECT_NEAR(minX, 0.0, 1e-9);
    EXPECT_NEAR(maxX, 4.0, 1e-9);
    EXPECT_NEAR(minY, 4.9, 1e-9);
    EXPECT_NEAR(maxY, 5.1, 1e-9);
}

TEST_F(AecDisplayCommands, DisplayPropsMakesAnObjectOverrideOnOkOnly) {
    // Cancel leaves no override; OK keeps the copy with the switched component.
    const std::string text = runScript(
        "AECSPACEADD R 0,0 5,4 <Enter>\n"
        "-AECDISPLAYPROPS 2,2 AecDbDispRepSpacePlan100 Object\n@dialog sheet cancel\n"
        "-AECDISPLAYPROPS 2,2 AecDbDispRepSpacePlan100 Object\n@dialog sheet select 2201 \"Hatch\"\n"
        "@dialog sheet check 2202 off\n@dialog sheet ok\n");
    const auto lists = aectest::objectsOf(text, "AEC_DISP_OVERRIDES");
    ASSERT_EQ(lists.size(), 1u) << out_;
    EXPECT_EQ(aectest::valueOf(lists[0], 340), repHandle(text, "AecDbDispRepSpacePlan100"));
    int hidden = 0, withHatch = 0;
    for (const auto& props : aectest::objectsOf(text, "AEC_DISP_PROPS")) {
        bool afterHatch = false;
        for (const auto& [code, value] : props) {
            // Each group 1 sets the flag anew, so a 290 counts for Hatch until the next group 1.
            if (code == 1) afterHatch = value == "Hatch";
            if (code == 1 && afterHatch) ++withHatch;
            if (afterHatch && code == 290 && value == "0") ++hidden;
        }
    }
    EXPECT_EQ(withHatch, 2);   // the space rep's default and the override's copy
    // The default keeps its Hatch visible; the switch reached the override's copy alone.
    EXPECT_EQ(hidden, 1);
}

}  // namespace
