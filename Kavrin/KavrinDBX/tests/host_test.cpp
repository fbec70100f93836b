// KavraxDBX in archhost with KavraxDbxTestApp.arx standing in for the spaces application: the
// standard set-up and the update queue of a drawing with a closed polyline, and a room made from
// polylines, each saved as DXF and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "arch_dxf_records.h"
#include "archhost_fixture.h"
#include "arch_fixtures.h"

namespace {

using arch::testing::DxfRecord;
using arch::testing::readDxfRecords;

// Returns the first match, or null. Code 0 means that the type alone decides and `value` is
// ignored. The pointer is into `records`, so the map that was read must stay alive while it is
// used.
const DxfRecord* findRecord(const std::vector<DxfRecord>& records, const std::string& type, int code,
                            const std::string& value) {
    for (const auto& r : records)
        if (r.type == type && (code == 0 || r.first(code) == value)) return &r;
    return nullptr;
}

// The groups after the subclass marker `marker` up to the end of the record.
std::vector<std::pair<int, std::string>> groupsAfter(const DxfRecord& record, const std::string& marker) {
    std::vector<std::pair<int, std::string>> tail;
    bool seen = false;
    for (const auto& group : record.groups) {
        // Testing `seen` before the marker keeps the marker itself out of the result. Later
        // subclass markers do not end the tail, so the groups after a base class marker also
        // contain those of the classes that follow it.
        if (seen) tail.push_back(group);
        if (group.first == 100 && group.second == marker) seen = true;
    }
    return tail;
}

// A drawing with one closed polyline (a 4 by 3 rectangle from the origin).
constexpr const char* kPlan =
    "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n"
    "10\n0\n20\n0\n10\n4\n20\n0\n10\n4\n20\n3\n10\n0\n20\n3\n0\nENDSEC\n0\nEOF\n";

class KavraxHost : public arch::testing::ArchHostFixture {
protected:
    KavraxHost() : ArchHostFixture("kavrax-host") {}
    std::string loads() const {
        return "--load KavraxDBX.dbx --load '" + (arch::testing::programFolder() / "kavrax_modules").string() + "/KavraxDbxTestApp.arx' ";
    }
};

TEST_F(KavraxHost, StandardSetUpAndQueueAreSavedAndReadBack) {
    write("plan.dxf", kPlan);
    // The same polyline is queued twice, picked at its corner 0,0, with the reasons 1 and 16. They
    // must merge into one entry with 1 | 16 = 17 = 0x11.
    write("queue.scr", "KXSTANDARD\nKXQUEUE\n0,0\n1\nKXQUEUE\n0,0\n16\n");
    const HostRun first = run(loads() + "--script queue.scr --save first.dxf plan.dxf");
    ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
    EXPECT_NE(first.out.find("standard: 1"), std::string::npos) << first.out;
    // Each KXQUEUE prints the queue, so the last "queue: " line shows the state after both
    // commands. The handle lies between the 7 characters of "queue: " and the equals sign.
    const std::size_t at = first.out.rfind("queue: ");
    ASSERT_NE(at, std::string::npos) << first.out;
    const std::string entry = first.out.substr(at, first.out.find_first_of("\r\n", at) - at);
    const std::string handle = entry.substr(7, entry.find('=') - 7);
    EXPECT_EQ(entry, "queue: " + handle + "=0x11");
    // Starting behind the line printed by the first command, the next "queue: " must already be
    // the last one. A second entry for the polyline would print another line in between.
    EXPECT_EQ(first.out.find("queue: ", first.out.find("queue: " + handle + "=0x1\n") + 1), at)
        << "one entry, ored: " << first.out;

    auto saved = readDxfRecords(read(dir_.path() / "first.dxf"));
    EXPECT_NE(findRecord(saved["TABLES"], "APPID", 2, "KAV_RIN"), nullptr);
    EXPECT_NE(findRecord(saved["TABLES"], "LAYER", 2, "Kavrin"), nullptr);
    EXPECT_NE(findRecord(saved["TABLES"], "LAYER", 2, "KavrinTag"), nullptr);
    const DxfRecord* cls = findRecord(saved["CLASSES"], "CLASS", 1, "ARCH_SPACEPREFS");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->first(2), "QuorvelSpacePrefs");
    EXPECT_NE(findRecord(saved["ENTITIES"], "LWPOLYLINE", 5, handle), nullptr) << "the queued polyline";
    // Code 0 looks the settings object up by its type alone, since its handle is not known here.
    const DxfRecord* prefs = findRecord(saved["OBJECTS"], "ARCH_SPACEPREFS", 0, "");
    ASSERT_NE(prefs, nullptr);
    const auto members = groupsAfter(*prefs, "ARCHCRAUMPREFS");
    ASSERT_FALSE(members.empty());
    EXPECT_EQ(members.front(), (std::pair<int, std::string>{70, "14"}));
    const auto has = [&](int code, const std::string& value) {
        for (const auto& g : members)
            if (g.first == code && g.second == value) return true;
        return false;
    };
    for (const char* text : {"%%p0.00", "-0.12", "RH= ", "B_125A", "WOHNBEZ", "M2_MR", "W_M3"})
        EXPECT_TRUE(has(1, text)) << text;
    EXPECT_TRUE(has(40, "2.8"));
    // The reference may be written as a soft or hard pointer or as a soft or hard owner; the test
    // accepts each of the four codes.
    EXPECT_TRUE(has(330, handle) || has(340, handle) || has(350, handle) || has(360, handle)) << "the queued id";

    write("nothing.scr", "");
    const HostRun second = run(loads() + "--script nothing.scr --save second.dxf first.dxf");
    ASSERT_EQ(second.exitCode, 0) << second.out << second.err;
    auto again = readDxfRecords(read(dir_.path() / "second.dxf"));
    const DxfRecord* reread = findRecord(again["OBJECTS"], "ARCH_SPACEPREFS", 0, "");
    ASSERT_NE(reread, nullptr);
    // Opening the drawing worked the queue off (a polyline is no room); the settings' texts and
    // numbers are read back as they were.
    const auto textsAndNumbers = [](std::vector<std::pair<int, std::string>> groups) {
        // The queue's ids and reasons differ after reopening, so only texts (1) and doubles (40)
        // are compared. The parameter is a copy because the filter erases from it.
        std::erase_if(groups, [](const auto& g) { return g.first != 1 && g.first != 40; });
        return groups;
    };
    const auto rereadMembers = groupsAfter(*reread, "ARCHCRAUMPREFS");
    EXPECT_EQ(textsAndNumbers(rereadMembers), textsAndNumbers(members));
    // The polyline's handle must be gone under each pointer code that the first check accepted.
    for (int code : {330, 340, 350, 360})
        EXPECT_EQ(std::count(rereadMembers.begin(), rereadMembers.end(), std::pair<int, std::string>{code, handle}), 0);
}

// The loaded applications that a run printed with KXAPPS, in order.
std::string appsOf(const std::string& out) {
    // Gives an empty string when the run printed no such line, so that a comparison fails with a
    // readable message instead of an exception.
    const std::size_t at = out.find("apps:");
    return at == std::string::npos ? std::string() : out.substr(at, out.find_first_of("\r\n", at) - at);
}

TEST_F(KavraxHost, RequiredModulesComeFirstThenThePeersUnlessKavrinCommonIsLoaded) {
    write("apps.scr", "KXAPPS\n");
    const HostRun alone = run(loads() + "--script apps.scr");
    ASSERT_EQ(alone.exitCode, 0) << alone.out << alone.err;
    EXPECT_EQ(appsOf(alone.out),
              "apps: WessicDBX.dbx Dorvan18.dbx MelvorDBX.dbx KavrinCommon18.dbx KavraxDBX.dbx KavraxDbxTestApp.arx");

    // Loaded beforehand, KavrinCommon18 moves from fourth place to the front and must not appear a
    // second time; the order of the others stays as in the first run.
    const HostRun withCommon = run("--load KavrinCommon18.dbx " + loads() + "--script apps.scr");
    ASSERT_EQ(withCommon.exitCode, 0) << withCommon.out << withCommon.err;
    EXPECT_EQ(appsOf(withCommon.out),
              "apps: KavrinCommon18.dbx WessicDBX.dbx Dorvan18.dbx MelvorDBX.dbx KavraxDBX.dbx KavraxDbxTestApp.arx")
        << "MelvorDBX loads Dorvan18; neither it nor KavrinCommon18 is loaded again";
}

// An L-shaped outline (polyline 1A) and a small square hole in it (polyline 2B).
constexpr const char* kLPlan =
    "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n5\n1A\n8\n0\n90\n6\n70\n1\n"
    "10\n0\n20\n0\n10\n8\n20\n0\n10\n8\n20\n3\n10\n5\n20\n3\n10\n5\n20\n6\n10\n0\n20\n6\n"
    "0\nLWPOLYLINE\n5\n2B\n8\n0\n90\n4\n70\n1\n"
    "10\n2\n20\n2\n10\n2.5\n20\n2\n10\n2.5\n20\n2.5\n10\n2\n20\n2.5\n0\nENDSEC\n0\nEOF\n";

// The value of the first group `code` after the subclass marker whose text starts with `prefix`.
bool hasGroup(const std::vector<std::pair<int, std::string>>& groups, int code, const std::string& prefix) {
    // rfind with position 0 tests only the start of the value, so the caller can give as many
    // digits of a number as it wants to compare.
    for (const auto& g : groups)
        if (g.first == code && g.second.rfind(prefix, 0) == 0) return true;
    return false;
}

TEST_F(KavraxHost, RoomFromPolylinesIsSavedFoundAndSavedAgainUnchanged) {
    write("plan.dxf", kLPlan);
    // The first pick lies on the lower edge of the L, the second on the lower edge of the hole;
    // the empty line ends the selection.
    write("room.scr", "KXROOM\n4,0\n2.25,2\n\n");
    const HostRun first = run(loads() + "--script room.scr --save first.dxf plan.dxf");
    ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
    const std::size_t at = first.out.find("room ");
    ASSERT_NE(at, std::string::npos) << first.out;
    const std::string line = first.out.substr(at, first.out.find_first_of("\r\n", at) - at);
    const std::string handle = line.substr(5, line.find(' ', 5) - 5);
    // The L is 8 * 3 + 5 * 3 = 39, less the hole of 0.5 * 0.5 = 0.25, so 38.75. The perimeter
    // counts both outlines: 28 + 2 = 30.
    EXPECT_EQ(line, "room " + handle + " area 38.7500 perimeter 30.0000");

    auto saved = readDxfRecords(read(dir_.path() / "first.dxf"));
    const DxfRecord* cls = findRecord(saved["CLASSES"], "CLASS", 1, "ARCH_SPACE");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->first(2), "QuorvelSpace");
    // Outline and hole together form one room with a single partial space; the hole must not
    // become a part of its own.
    int rooms = 0, partials = 0;
    for (const auto& r : saved["ENTITIES"]) {
        rooms += r.type == "ARCH_SPACE" ? 1 : 0;
        partials += r.type == "ARCH_PARTIAL_SPACE" ? 1 : 0;
    }
    EXPECT_EQ(rooms, 1);
    EXPECT_EQ(partials, 1);
    const DxfRecord* room = findRecord(saved["ENTITIES"], "ARCH_SPACE", 5, handle);
    ASSERT_NE(room, nullptr);
    const auto base = groupsAfter(*room, "ARCHCSPACEBASE");
    const auto own = groupsAfter(*room, "ARCHCSPACE");
    ASSERT_FALSE(own.empty());
    EXPECT_EQ(own.front(), (std::pair<int, std::string>{70, "9"}));
    // The room's own data end with a reference to the room itself.
    EXPECT_EQ(own.back(), (std::pair<int, std::string>{330, handle}));
    bool guid = false;
    // The GUID is searched by its form, since its value is not known in advance.
    for (const auto& g : base)
        guid = guid || (g.first == 1 && std::regex_match(g.second, std::regex(R"(\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\})")));
    EXPECT_TRUE(guid) << "an upper-case braced GUID";
    for (const char* pline : {"1A", "2B"}) EXPECT_TRUE(hasGroup(base, 330, pline) || hasGroup(base, 340, pline)) << pline;
    // The centroid takes the hole into account: x = (24 * 4 + 15 * 2.5 - 0.25 * 2.25) / 38.75 =
    // 3.43065 and y = (24 * 1.5 + 15 * 4.5 - 0.25 * 2.25) / 38.75 = 2.65645. Two prefixes each
    // allow for a difference in the last digit.
    EXPECT_TRUE(hasGroup(own, 10, "3.4305") || hasGroup(own, 10, "3.4306")) << "centroid x";
    EXPECT_TRUE(hasGroup(own, 20, "2.6564") || hasGroup(own, 20, "2.6565")) << "centroid y";

    // The first point lies in the room, the second in its hole and the third in the notch of the
    // L, so one hit and then two misses are expected, in this order.
    write("find.scr", "KXFIND\n1,1\nKXFIND\n2.25,2.25\nKXFIND\n7,5\n");
    const HostRun second = run(loads() + "--script find.scr --save second.dxf first.dxf");
    ASSERT_EQ(second.exitCode, 0) << second.out << second.err;
    const std::size_t found = second.out.find("found ");
    ASSERT_NE(found, std::string::npos) << second.out;
    EXPECT_EQ(second.out.substr(found, 6 + handle.size()), "found " + handle) << second.out;
    const std::size_t none = second.out.find("found none", found + 1);
    ASSERT_NE(none, std::string::npos) << second.out;
    EXPECT_NE(second.out.find("found none", none + 1), std::string::npos) << second.out;
    auto again = readDxfRecords(read(dir_.path() / "second.dxf"));
    const DxfRecord* reread = findRecord(again["ENTITIES"], "ARCH_SPACE", 5, handle);
    ASSERT_NE(reread, nullptr);
    // The whole record is compared, so the GUID, the times and the order of the groups must
    // survive a round trip as well.
    EXPECT_EQ(reread->groups, room->groups) << "saved again unchanged";
}

// The rectangle (0, 0)-(6, 4) (polyline 1C) and the L-shaped outline with its hole moved by
// (20, 0) (polylines 1A and 2B).
constexpr const char* kTwoRoomsPlan =
    "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n5\n1C\n8\n0\n90\n4\n70\n1\n"
    "10\n0\n20\n0\n10\n6\n20\n0\n10\n6\n20\n4\n10\n0\n20\n4\n"
    "0\nLWPOLYLINE\n5\n1A\n8\n0\n90\n6\n70\n1\n"
    "10\n20\n20\n0\n10\n28\n20\n0\n10\n28\n20\n3\n10\n25\n20\n3\n10\n25\n20\n6\n10\n20\n20\n6\n"
    "0\nLWPOLYLINE\n5\n2B\n8\n0\n90\n4\n70\n1\n"
    "10\n22\n20\n2\n10\n22.5\n20\n2\n10\n22.5\n20\n2.5\n10\n22\n20\n2.5\n0\nENDSEC\n0\nEOF\n";

// The values of the groups `code` in order.
std::vector<std::string> valuesOf(const std::vector<std::pair<int, std::string>>& groups, int code) {
    std::vector<std::string> values;
    for (const auto& g : groups)
        if (g.first == code) values.push_back(g.second);
    return values;
}

TEST_F(KavraxHost, RoomsFollowAGripEditAtTheCommandsEndAndKeepTheirFiguresWhenReopened) {
    write("plan.dxf", kTwoRoomsPlan);
    // The grip edit comes last and moves the corner (6, 4) of polyline 1C to (6, 5), so the first
    // room must be recalculated without a further command. The second room is not touched by it.
    write("rooms.scr", "KXROOM\n3,0\n<Enter>\nKXATTACH\nKXROOM\n24,0\n22.25,2\n<Enter>\nGRIPEDIT #1C 6,4 @0,1\n");
    const HostRun first = run(loads() + "--script rooms.scr --save first.dxf plan.dxf");
    ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
    std::vector<std::string> handles;
    // Collects the handle after each "room " in the output; the order of creation is the order of
    // `expected` below.
    for (std::size_t at = first.out.find("room "); at != std::string::npos; at = first.out.find("room ", at + 1))
        handles.push_back(first.out.substr(at + 5, first.out.find(' ', at + 5) - at - 5));
    ASSERT_EQ(handles.size(), 2u) << first.out;

    auto saved = readDxfRecords(read(dir_.path() / "first.dxf"));
    // The room's doubles after its base marker: perimeter, height, volume, modified time, then the
    // net areas; its texts: number first. After its own marker: area factor, gross area, the two
    // deductions, then the centroid.
    struct Expected {
        std::string number, perimeter, volume, net, gross;
    };
    // The moved corner leaves a trapezium of 6 * (5 + 4) / 2 = 27 with perimeter 6 + 5 + 4 +
    // sqrt(37) = 21.0827 and volume 27 * 2.8 = 75.6. The L keeps net 38.75 and volume 108.5, while
    // its gross area of 39 leaves the hole in.
    const Expected expected[] = {{"2", "21.0827", "75.6", "27.0", "27.0"}, {"3", "30.0", "108.5", "38.75", "39.0"}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const DxfRecord* room = findRecord(saved["ENTITIES"], "ARCH_SPACE", 5, handles[i]);
        ASSERT_NE(room, nullptr);
        const auto base = groupsAfter(*room, "ARCHCSPACEBASE");
        const auto own = groupsAfter(*room, "ARCHCSPACE");
        // The indices below count the code 40 groups from the base marker on. A double added to
        // the base data before the net area would shift them.
        const auto doubles = valuesOf(base, 40);
        ASSERT_GE(doubles.size(), 5u);
        EXPECT_EQ(valuesOf(base, 1).front(), expected[i].number);
        // Only the perimeter is compared by its start, because sqrt(37) has no finite decimal
        // form.
        EXPECT_EQ(doubles[0].rfind(expected[i].perimeter, 0), 0u) << doubles[0];
        EXPECT_EQ(doubles[1], "2.8");
        EXPECT_EQ(doubles[2], expected[i].volume);
        EXPECT_EQ(doubles[4], expected[i].net) << "one part";
        EXPECT_EQ(valuesOf(own, 40).at(1), expected[i].gross);
    }
    const auto lOwn = groupsAfter(*findRecord(saved["ENTITIES"], "ARCH_SPACE", 5, handles[1]), "ARCHCSPACE");
    // The outline is the L of the test before moved by 20 in x, so the centroid is 3.4306 + 20
    // with the same y.
    EXPECT_TRUE(hasGroup(lOwn, 10, "23.4306")) << "centroid x";
    EXPECT_TRUE(hasGroup(lOwn, 20, "2.6564")) << "centroid y";
    const DxfRecord* prefs = findRecord(saved["OBJECTS"], "ARCH_SPACEPREFS", 0, "");
    ASSERT_NE(prefs, nullptr);
    // A room still waiting for its update would show its handle among the settings' groups.
    for (const auto& g : groupsAfter(*prefs, "ARCHCRAUMPREFS"))
        for (const std::string& handle : handles) EXPECT_NE(g.second, handle) << "the queue is empty";

    write("nothing.scr", "");
    const HostRun second = run(loads() + "--script nothing.scr --save second.dxf first.dxf");
    ASSERT_EQ(second.exitCode, 0) << second.out << second.err;
    auto again = readDxfRecords(read(dir_.path() / "second.dxf"));
    // Opening the drawing must not recalculate or touch the rooms: even the modified time, which
    // is among the groups, has to stay.
    for (const std::string& handle : handles) {
        const DxfRecord* before = findRecord(saved["ENTITIES"], "ARCH_SPACE", 5, handle);
        const DxfRecord* after = findRecord(again["ENTITIES"], "ARCH_SPACE", 5, handle);
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(after->groups, before->groups) << handle;
    }
}

TEST_F(KavraxHost, EachModuleLoadsAlone) {
    write("nothing.scr", "");
    // A separate run per module keeps one from supplying what the other needs. The script is
    // empty, so the exit code depends on loading alone.
    for (const char* module : {"MelvorDBX.dbx", "KavraxDBX.dbx"}) {
        const HostRun r = run(std::string("--load ") + module + " --strict --script nothing.scr");
        EXPECT_EQ(r.exitCode, 0) << module << r.out << r.err;
    }
}

TEST_F(KavraxHost, UnloadingRemovesTheClasses) {
    write("unload.scr", "KXUNLOAD\n");
    const HostRun r = run(loads() + "--script unload.scr");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    // Unloading counts as complete only if no class of the module stays registered.
    EXPECT_NE(r.out.find("unloaded: 1, classes left: 0"), std::string::npos) << r.out;
}

}  // namespace

// The FM list "STANDARD" of a drawing without an FM folder: its file appears on drive C: with the
// comment lines, and the drawing keeps "C:" as its FM folder.
TEST_F(KavraxHost, FmListWithoutFolderLivesOnDriveC) {
    const std::filesystem::path drive = dir_.path() / "drive-c";
    std::filesystem::create_directories(drive);
    ::setenv("ARCH_DRIVE_C", drive.c_str(), 1);
    // The capital letter matters: the name printed by KXFMLIST is expected to be the file name
    // without its extension, in the same spelling.
    write("Plan.dxf", kPlan);
    write("fm.scr", "KXSTANDARD\nKXFMLIST\n");
    // ARCH_DRIVE_C is needed for this run only. It is removed before the first ASSERT, because a
    // failed ASSERT leaves the test at once and would pass the variable on to later tests.
    const HostRun run1 = run(loads() + "--script fm.scr --save saved.dxf Plan.dxf");
    ::unsetenv("ARCH_DRIVE_C");
    ASSERT_EQ(run1.exitCode, 0) << run1.out << run1.err;
    EXPECT_NE(run1.out.find("fm list: 0"), std::string::npos) << run1.out;
    EXPECT_NE(run1.out.find("fm name: Plan\n"), std::string::npos) << run1.out;
    const std::string file = read(drive / "STANDARD.csv");
    // The file starts with three comment lines ending in CR LF and has 20 lines in all, counted by
    // their line feeds.
    EXPECT_EQ(file.rfind("# Holdrak;Web:;Email:;Tel.:;Fax:;\r\n# ;;;;;\r\n#\r\n", 0), 0u) << file;
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 20);
    auto saved = readDxfRecords(read(dir_.path() / "saved.dxf"));
    const DxfRecord* prefs = findRecord(saved["OBJECTS"], "ARCH_SPACEPREFS", 0, "");
    ASSERT_NE(prefs, nullptr);
    const auto members = groupsAfter(*prefs, "ARCHCRAUMPREFS");
    EXPECT_TRUE(std::any_of(members.begin(), members.end(), [](const auto& g) { return g.second == "C:"; }));
}
