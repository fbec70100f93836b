// KavraxDBX in archhost with KavraxDbxTestApp.arx standing in for the spaces application: the
// standard set-up and the update queue of a drawing with a closed polyline, saved as DXF and
// read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "arch_dxf_records.h"
#include "archhost_fixture.h"

namespace {

using arch::testing::DxfRecord;
using arch::testing::readDxfRecords;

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
        return "--load KavraxDBX.dbx --load '" + std::string(KAVRAX_TEST_MODULE_DIR) + "/KavraxDbxTestApp.arx' ";
    }
};

TEST_F(KavraxHost, StandardSetUpAndQueueAreSavedAndReadBack) {
    write("plan.dxf", kPlan);
    write("queue.scr", "KXSTANDARD\nKXQUEUE\n0,0\n1\nKXQUEUE\n0,0\n16\n");
    const HostRun first = run(loads() + "--script queue.scr --save first.dxf plan.dxf");
    ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
    EXPECT_NE(first.out.find("standard: 1"), std::string::npos) << first.out;
    const std::size_t at = first.out.rfind("queue: ");
    ASSERT_NE(at, std::string::npos) << first.out;
    const std::string entry = first.out.substr(at, first.out.find_first_of("\r\n", at) - at);
    const std::string handle = entry.substr(7, entry.find('=') - 7);
    EXPECT_EQ(entry, "queue: " + handle + "=0x11");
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
    EXPECT_TRUE(has(330, handle) || has(340, handle) || has(350, handle) || has(360, handle)) << "the queued id";

    write("nothing.scr", "");
    const HostRun second = run(loads() + "--script nothing.scr --save second.dxf first.dxf");
    ASSERT_EQ(second.exitCode, 0) << second.out << second.err;
    auto again = readDxfRecords(read(dir_.path() / "second.dxf"));
    const DxfRecord* reread = findRecord(again["OBJECTS"], "ARCH_SPACEPREFS", 0, "");
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(groupsAfter(*reread, "ARCHCRAUMPREFS"), members);
}

// The loaded applications that a run printed with KXAPPS, in order.
std::string appsOf(const std::string& out) {
    const std::size_t at = out.find("apps:");
    return at == std::string::npos ? std::string() : out.substr(at, out.find_first_of("\r\n", at) - at);
}

TEST_F(KavraxHost, RequiredModulesComeFirstThenThePeersUnlessKavrinCommonIsLoaded) {
    write("apps.scr", "KXAPPS\n");
    const HostRun alone = run(loads() + "--script apps.scr");
    ASSERT_EQ(alone.exitCode, 0) << alone.out << alone.err;
    EXPECT_EQ(appsOf(alone.out),
              "apps: WessicDBX.dbx Dorvan18.dbx MelvorDBX.dbx KavrinCommon18.dbx KavraxDBX.dbx KavraxDbxTestApp.arx");

    const HostRun withCommon = run("--load KavrinCommon18.dbx " + loads() + "--script apps.scr");
    ASSERT_EQ(withCommon.exitCode, 0) << withCommon.out << withCommon.err;
    EXPECT_EQ(appsOf(withCommon.out),
              "apps: KavrinCommon18.dbx WessicDBX.dbx Dorvan18.dbx MelvorDBX.dbx KavraxDBX.dbx KavraxDbxTestApp.arx")
        << "MelvorDBX loads Dorvan18; neither it nor KavrinCommon18 is loaded again";
}

// Rooms are placeholders so far: a room of a drawing stays an unknown object, saved unchanged.
TEST_F(KavraxHost, RoomsOfADrawingStayUnknownObjects) {
    write("room.dxf",
          "0\nSECTION\n2\nCLASSES\n0\nCLASS\n1\nARCH_SPACE\n2\nQuorvelSpace\n3\nKavraxDBX\n90\n0\n280\n0\n"
          "281\n1\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nARCH_SPACE\n5\n3F\n8\n0\n100\nAcDbEntity\n100\n"
          "QuorvelSpaceBase\n70\n9\n1\n1.01\n0\nENDSEC\n0\nEOF\n");
    write("nothing.scr", "");
    const HostRun r = run("--load KavraxDBX.dbx --script nothing.scr --save saved.dxf room.dxf");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    auto saved = readDxfRecords(read(dir_.path() / "saved.dxf"));
    const DxfRecord* room = findRecord(saved["ENTITIES"], "ARCH_SPACE", 5, "3F");
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(groupsAfter(*room, "QuorvelSpaceBase"),
              (std::vector<std::pair<int, std::string>>{{70, "9"}, {1, "1.01"}}));
}

TEST_F(KavraxHost, EachModuleLoadsAlone) {
    write("nothing.scr", "");
    for (const char* module : {"MelvorDBX.dbx", "KavraxDBX.dbx"}) {
        const HostRun r = run(std::string("--load ") + module + " --strict --script nothing.scr");
        EXPECT_EQ(r.exitCode, 0) << module << r.out << r.err;
    }
}

TEST_F(KavraxHost, UnloadingRemovesTheClasses) {
    write("unload.scr", "KXUNLOAD\n");
    const HostRun r = run(loads() + "--script unload.scr");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("unloaded: 1, classes left: 0"), std::string::npos) << r.out;
}

}  // namespace

// The FM list "STANDARD" of a drawing without an FM folder: its file appears on drive C: with the
// comment lines, and the drawing keeps "C:" as its FM folder.
TEST_F(KavraxHost, FmListWithoutFolderLivesOnDriveC) {
    const std::filesystem::path drive = dir_.path() / "drive-c";
    std::filesystem::create_directories(drive);
    ::setenv("ARCH_DRIVE_C", drive.c_str(), 1);
    write("Plan.dxf", kPlan);
    write("fm.scr", "KXSTANDARD\nKXFMLIST\n");
    const HostRun run1 = run(loads() + "--script fm.scr --save saved.dxf Plan.dxf");
    ::unsetenv("ARCH_DRIVE_C");
    ASSERT_EQ(run1.exitCode, 0) << run1.out << run1.err;
    EXPECT_NE(run1.out.find("fm list: 0"), std::string::npos) << run1.out;
    EXPECT_NE(run1.out.find("fm name: Plan\n"), std::string::npos) << run1.out;
    const std::string file = read(drive / "STANDARD.csv");
    EXPECT_EQ(file.rfind("# Holdrak;Web:;Email:;Tel.:;Fax:;\r\n# ;;;;;\r\n#\r\n", 0), 0u) << file;
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 20);
    auto saved = readDxfRecords(read(dir_.path() / "saved.dxf"));
    const DxfRecord* prefs = findRecord(saved["OBJECTS"], "ARCH_SPACEPREFS", 0, "");
    ASSERT_NE(prefs, nullptr);
    const auto members = groupsAfter(*prefs, "ARCHCRAUMPREFS");
    EXPECT_TRUE(std::any_of(members.begin(), members.end(), [](const auto& g) { return g.second == "C:"; }));
}
