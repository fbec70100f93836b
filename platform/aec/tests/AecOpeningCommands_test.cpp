// The host commands -AECDOORADD, -AECWINDOWADD and -AECWINDOWASSEMBLYADD run by archhost
// scripts: their prompts and defaults, the openings and anchors saved, and the "ArchOp" post.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "aec_dxf_groups.h"
#include "archhost_fixture.h"

namespace {

using arch::testing::ArchHostFixture;
using aectest::Groups;
using aectest::objectsOf;
using aectest::valueOf;

// Counts occurrences of part, overlapping ones too, because each search resumes one character
// after the last hit: "aa" is found twice in "aaa".
std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) ++n;
    return n;
}

// DXF spreads a point over three groups: x under code, y under code + 10 and z under code + 20.
// Code 11 thus reads 11, 21 and 31, the end of a LINE. The values stay text and are compared as
// written.
std::vector<std::string> pointOf(const Groups& object, int code) {
    return {valueOf(object, code), valueOf(object, code + 10), valueOf(object, code + 20)};
}

// Gives each test a registry directory inside the fixture's own directory, so settings kept there
// do not pass from one test to another.
class AecOpeningCommands : public ArchHostFixture {
protected:
    AecOpeningCommands() : ArchHostFixture("aec-opening-commands") {
        // The base class is constructed first, so dir_ exists here; the variable has to be set
        // before a test calls run().
        setenv("ARCH_REGISTRY_DIR", (dir_.path() / "registry").c_str(), 1);
    }
    // The environment belongs to the whole test process, so the variable is taken back for the
    // tests that follow.
    ~AecOpeningCommands() override { unsetenv("ARCH_REGISTRY_DIR"); }
};

TEST_F(AecOpeningCommands, OpeningsGoIntoTheWallPickedAndSurviveASecondSave) {
    // A wall 0.3 wide centred on y = 0.15; a line that is no wall; a window first placed past
    // the wall's end and then at 4 with the default sizes; a second wall, exploded into lines.
    write("run.scr",
          "-AECWALLADD W 0.3 0,0.15 10,0.15 <Enter>\n"
          "LINE 0,20 5,20 <Enter>\n"
          "-AECDOORADD 2,20 1,0.15 2 1.01 2.01 0\n"
          "-AECWINDOWADD 1,0.15 9.5 1.26 1.51 0.9 4 <Enter> <Enter> <Enter>\n"
          "-AECWINDOWASSEMBLYADD 1,0.15 6.5 2.4 2.1 0\n"
          "-AECWALLADD W 0.2 0,5 4,5 <Enter>\n"
          "EXPLODE L <Enter>\n");
    const HostRun r = run("--load AecTestApp.arx --script run.scr --save out.dxf");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    // The brackets hold the default even where the script types something else: the door's height
    // prompt offers 2.135 although 2.01 is entered.
    for (const char* prompt : {"\nSelect a wall: ", "\nDistance from wall start <0>: ", "\nWidth <1.01>: ",
                               "\nHeight <2.135>: ", "\nSill height <0>: ", "\nWidth <1.26>: ", "\nHeight <1.51>: ",
                               "\nSill height <0.9>: ", "\nWidth <2.4>: ", "\nHeight <2.1>: "})
        EXPECT_NE(r.out.find(prompt), std::string::npos) << prompt << "\n" << r.out;
    // The door command's first pick, (2, 20), hits the line. The command asks again and takes the
    // wall at (1, 0.15).
    EXPECT_EQ(countOf(r.out, "\nThe object is not a wall."), 1u) << r.out;
    // 9.5 + 1.26 = 10.76 lies past the wall's length of 10. The command tells this after all four
    // values and then starts again at the distance, where the script answers 4 and three defaults.
    EXPECT_EQ(countOf(r.out, "\nThe opening does not fit in the wall."), 1u) << r.out;
    // Each opening command posts "ArchOp" once, before it ends; the wall command does not.
    EXPECT_EQ(countOf(r.out, "[notification] ArchOp"), 3u) << r.out;
    for (const char* command : {"-AECDOORADD", "-AECWINDOWADD", "-AECWINDOWASSEMBLYADD"}) {
        const std::size_t start = r.out.find(std::string("Command: ") + command);
        const std::size_t post = r.out.find("[notification] ArchOp", start);
        const std::size_t ended = r.out.find(std::string("[reactor] commandEnded ") + command, start);
        // find returns npos, the greatest value, when there is no post after the command's start,
        // so a command that posts nothing fails here too.
        EXPECT_LT(post, ended) << command << "\n" << r.out;
    }

    const std::string dxf = read(dir_.path() / "out.dxf");
    const auto walls = objectsOf(dxf, "AEC_WALL");
    const auto doors = objectsOf(dxf, "AEC_DOOR");
    const auto windows = objectsOf(dxf, "AEC_WINDOW");
    const auto assemblies = objectsOf(dxf, "AEC_WINDOW_ASSEMBLY");
    const auto anchors = objectsOf(dxf, "AEC_ANCHOR_OPENING");
    // Two walls were added, but EXPLODE replaced the second by lines.
    ASSERT_EQ(walls.size(), 1u);
    ASSERT_EQ(doors.size(), 1u);
    ASSERT_EQ(windows.size(), 1u);
    ASSERT_EQ(assemblies.size(), 1u);
    ASSERT_EQ(anchors.size(), 3u);
    EXPECT_EQ(pointOf(doors[0], 10), (std::vector<std::string>{"2.0", "0.0", "0.0"}));
    // The window is centred in the wall: 0.15 less half its depth of 0.1 gives y = 0.1, and z is
    // the sill. The door lies on the face at y = 0, the assembly on the centre line at 0.15.
    EXPECT_EQ(pointOf(windows[0], 10), (std::vector<std::string>{"4.0", "0.1", "0.9"}));
    EXPECT_EQ(pointOf(assemblies[0], 10), (std::vector<std::string>{"6.5", "0.15", "0.0"}));
    EXPECT_EQ(valueOf(windows[0], 40), "1.26");
    EXPECT_EQ(valueOf(windows[0], 41), "1.51");
    EXPECT_EQ(valueOf(assemblies[0], 40), "2.4");
    const std::vector<std::string> distances{"2.0", "4.0", "6.5"};
    const Groups* openings[] = {&doors[0], &windows[0], &assemblies[0]};
    for (std::size_t i = 0; i < 3; ++i) {
        // The opening's group 360 names its anchor. The anchor is searched by that handle, so the
        // order of the anchors in the file does not matter.
        const std::string handle = valueOf(*openings[i], 360);
        const Groups* anchor = nullptr;
        for (const Groups& a : anchors)
            if (valueOf(a, 5) == handle) anchor = &a;
        ASSERT_NE(anchor, nullptr) << i;
        // The links run both ways: the anchor's 330 leads back to the opening, its 340 to the
        // wall, and its 40 holds the distance along the wall.
        EXPECT_EQ(valueOf(*anchor, 330), valueOf(*openings[i], 5)) << i;
        EXPECT_EQ(valueOf(*anchor, 340), valueOf(walls[0], 5)) << i;
        EXPECT_EQ(valueOf(*anchor, 40), distances[i]) << i;
    }
    for (const char* style : {"AEC_DOOR_STYLE", "AEC_WINDOW_STYLE", "AEC_WINDOW_ASSEMBLY_STYLE"})
        EXPECT_EQ(objectsOf(dxf, style).size(), 1u) << style;

    // The exploded wall: four lines around (0,4.9)-(4,5.1) besides the line drawn first.
    std::vector<std::vector<std::string>> ends;
    for (const Groups& line : objectsOf(dxf, "LINE")) {
        std::vector<std::string> e = pointOf(line, 10);
        const std::vector<std::string> to = pointOf(line, 11);
        e.insert(e.end(), to.begin(), to.end());
        // The line drawn by the LINE command is told apart by its start at y = 20; what remains
        // comes from the exploded wall.
        if (e[1] != "20.0") ends.push_back(e);
    }
    ASSERT_EQ(ends.size(), 4u);
    for (const auto& e : ends) {
        // e holds start x, y, z and then end x, y, z, so 0 and 3 are the x values and 1 and 4 the
        // y values. The wall is 0.2 wide around y = 5, which puts its faces at 4.9 and 5.1.
        for (int i : {0, 3}) EXPECT_TRUE(e[i] == "0.0" || e[i] == "4.0") << e[i];
        for (int i : {1, 4}) EXPECT_TRUE(e[i] == "4.9" || e[i] == "5.1") << e[i];
    }
    // The display properties of the representations are saved with the drawing.
    EXPECT_NE(dxf.find("AEC_DISPLAY_PROPS_DEFAULTS"), std::string::npos);
    EXPECT_FALSE(objectsOf(dxf, "AEC_DISP_PROPS").empty());

    // Opened and saved again, the openings and anchors stay as they were.
    const HostRun again = run("out.dxf --save again.dxf");
    ASSERT_EQ(again.exitCode, 0) << again.out << again.err;
    const std::string second = read(dir_.path() / "again.dxf");
    for (const char* type : {"AEC_DOOR", "AEC_WINDOW", "AEC_WINDOW_ASSEMBLY", "AEC_ANCHOR_OPENING", "AEC_DOOR_STYLE",
                             "AEC_WALL", "LINE", "AEC_DISP_PROPS"})
        EXPECT_EQ(objectsOf(second, type), objectsOf(dxf, type)) << type;
}

TEST_F(AecOpeningCommands, DefaultsFollowTheDrawingUnit) {
    write("run.scr",
          "-AECDWGSETUP CM\n"
          "-AECWALLADD W 30 H 250 0,15 600,15 <Enter>\n"
          "-AECDOORADD 100,15 200 <Enter> <Enter> <Enter>\n");
    const HostRun r = run("--script run.scr --save out.dxf");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    // The defaults are the metre values of the test above times 100: 1.01 becomes 101 and 2.135
    // becomes 213.5.
    for (const char* prompt : {"\nWidth <101>: ", "\nHeight <213.5>: ", "\nSill height <0>: "})
        EXPECT_NE(r.out.find(prompt), std::string::npos) << prompt << "\n" << r.out;
    const auto doors = objectsOf(read(dir_.path() / "out.dxf"), "AEC_DOOR");
    ASSERT_EQ(doors.size(), 1u);
    EXPECT_EQ(pointOf(doors[0], 10), (std::vector<std::string>{"200.0", "0.0", "0.0"}));
    EXPECT_EQ(valueOf(doors[0], 40), "101.0");
    // Sizes the script never enters follow the drawing unit as well.
    EXPECT_EQ(valueOf(doors[0], 42), "10.0");
    EXPECT_EQ(valueOf(doors[0], 43), "5.0");
}

// Property-set definitions made by script: the classes they apply to, manual and formula
// properties; a class that does not exist is asked again, a name taken fails the command.
TEST_F(AecOpeningCommands, PropertySetDefinitionsAreMadeByScript) {
    // The script gives the name, then classes up to an Enter, then pairs of property name and type
    // up to another. The formula ends with its line, as it may hold spaces.
    write("run.scr",
          "-AECPROPERTYSETDEFINE Fenster AecDbWindow NoSuchClass AecDbDoor <Enter> PosNr Text Anzahl Integer "
          "Breite Real PosNr Real Nr Formula [Versatz]\n<Enter>\n");
    const HostRun r = run("--load AecTestApp.arx --script run.scr --save out.dxf");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("\nNo class named \"NoSuchClass\"."), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nThe definition has a property named \"PosNr\" already."), std::string::npos) << r.out;
    const std::vector<Groups> defs = objectsOf(read(dir_.path() / "out.dxf"), "AEC_PROPERTY_SET_DEF");
    ASSERT_EQ(defs.size(), 1u);
    std::vector<std::string> names, types, classes;
    std::string formula;
    // These codes repeat for each class and property, so the whole list is walked and the order in
    // the file is kept.
    for (const auto& [code, value] : defs[0]) {
        if (code == 2) names.push_back(value);
        if (code == 70) types.push_back(value);
        if (code == 4) formula = value;
        if (code == 1) classes.push_back(value);
    }
    // The second "PosNr" was refused, so neither its name nor its type Real is filed.
    EXPECT_EQ(names, (std::vector<std::string>{"PosNr", "Anzahl", "Breite", "Nr"}));
    // Text is filed as 2, Integer as 1 and Real as 3; the formula property "Nr" is filed with the
    // type of a text.
    EXPECT_EQ(types, (std::vector<std::string>{"2", "1", "3", "2"}));
    EXPECT_EQ(formula, "[Versatz]");
    EXPECT_EQ(classes, (std::vector<std::string>{"AecDbWindow", "AecDbDoor"}));

    write("again.scr", "-AECPROPERTYSETDEFINE Fenster AecDbWindow <Enter> <Enter>\n");
    // This run starts from the drawing saved above, which has "Fenster" already. The refusal must
    // also reach the exit code, not just the output.
    const HostRun again = run("--load AecTestApp.arx --script again.scr --save again.dxf out.dxf");
    EXPECT_NE(again.exitCode, 0);
    EXPECT_NE(again.out.find("\nA property set definition named \"Fenster\" exists already."), std::string::npos)
        << again.out;
}

}  // namespace
