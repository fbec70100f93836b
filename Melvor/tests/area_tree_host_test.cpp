// The area tree in archhost: a zone hierarchy made by script, then the tree opened on it, a group
// switched from the context menu with the group display on, and the state stored by name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "arch_dxf_records.h"
#include "archhost_fixture.h"

namespace {

using arch::testing::readDxfRecords;

// Keeps the scripts, the drawings and the folder given as drive C in the fixture's own folder, so
// that a second host run can load the drawing the first one saved.
class MelvorAreaTreeHost : public arch::testing::ArchHostFixture {
protected:
    // The variable has to be set before a host run starts, as a process gets its environment at
    // its start; the 1 replaces a value set outside the test.
    MelvorAreaTreeHost() : ArchHostFixture("melvor-area-tree-host") {
        ::setenv("ARCH_DRIVE_C", (dir_.path() / "c").string().c_str(), 1);
        std::filesystem::create_directories(dir_.path() / "c" / "CAD" / "korva_support" / "korva_fm-data");
    }
};

// The handle of the record of that type holding a group of that value; "" when none.
std::string handleOf(const std::vector<arch::testing::DxfRecord>& records, const std::string& type,
                     const std::string& value) {
    // The first match in file order wins. Group 5 is left out because it is the handle itself, and
    // names such as A1 or B1 are also valid hexadecimal handles.
    for (const auto& r : records) {
        if (r.type != type) continue;
        for (const auto& [code, v] : r.groups)
            if (code != 5 && v == value) return r.first(5);
    }
    return {};
}

// The first run builds the zones, the second opens the tree on the saved drawing. The checks read
// the DXF, so they cover what reached the drawing and not just the window's memory.
TEST_F(MelvorAreaTreeHost, AGroupSwitchedOnFromTheMenuIsStoredAsANamedState) {
    write("zones.scr",
          "-AECZONEADD\nRoot\n<Enter>\n0,0\n-AECZONEADD\nA\n<Enter>\n0,-1\n-AECZONEADD\nA1\n<Enter>\n0,-2\n"
          "-AECZONEADD\nB\n<Enter>\n0,-3\n-AECZONEADD\nB1\n<Enter>\n0,-4\n-AECZONEADD\nC\n<Enter>\n0,-5\n"
          "-AECZONEATTACH\nRoot\nZ\nA\nZ\nB\nZ\nC\n<Enter>\n-AECZONEATTACH\nA\nZ\nA1\n<Enter>\n"
          "-AECZONEATTACH\nB\nZ\nB1\n<Enter>\n");
    write("empty.dxf", "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n");
    const HostRun made = run("--load Melvor.arx --script zones.scr --save zones.dxf empty.dxf");
    ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
    auto first = readDxfRecords(read(dir_.path() / "zones.dxf"));
    const std::string root = handleOf(first["ENTITIES"], "AEC_ZONE", "Root");
    ASSERT_FALSE(root.empty());

    // The handle answers the request for a root zone. B1 has to be selected before menu 40003,
    // which acts on the selection; the name A goes into the dialog that follows menu 40007.
    write("tree.scr", "ARCH_START_TREE\n#" + root +
                          "\n"
                          "@dialog dock \"Area Tree\" tree 200 select \"Root/B/B1\"\n"
                          "@dialog dock \"Area Tree\" key Shift+F10\n@menu 40003\n"
                          "@dialog dock \"Area Tree\" check 1002 on\n"
                          "@dialog dock \"Area Tree\" key Shift+F10\n@menu 40007\n"
                          "@dialog 18823 type 1018 \"A\"\n@dialog 18823 ok\n"
                          "ARCH_END_TREE\n");
    const HostRun tree = run("--load Melvor.arx --strict --script tree.scr --save tree.dxf zones.dxf");
    ASSERT_EQ(tree.exitCode, 0) << tree.out << tree.err;
    auto saved = readDxfRecords(read(dir_.path() / "tree.dxf"));
    const std::string b1 = handleOf(saved["ENTITIES"], "AEC_ZONE", "B1"), b = handleOf(saved["ENTITIES"], "AEC_ZONE", "B");
    ASSERT_FALSE(b1.empty());
    // Handle to the 1070 values of the ARCH section, joined as text: a second value would turn 2
    // into 20 and fail the comparison below.
    std::map<std::string, std::string> flags;
    for (const auto& r : saved["ENTITIES"]) {
        if (r.type != "AEC_ZONE") continue;
        bool arch = false;
        // Group 1001 starts the extended data of one application, so the mark goes off again at
        // the next application's name.
        for (const auto& [code, v] : r.groups) {
            if (code == 1001) arch = v == "ARCH";
            else if (arch && code == 1070) flags[r.first(5)] += v;
        }
    }
    ASSERT_EQ(flags.size(), 6u) << "every zone keeps its flags";
    // B1 is on; its parent B has all its children on.
    for (const auto& [handle, value] : flags) EXPECT_EQ(value, handle == b1 ? "2" : handle == b ? "4" : "0") << handle;

    // This matches an entry name, so the handle is that of the dictionary listing TREE_SETTINGS;
    // here it only proves that the entry was saved.
    const std::string settings = handleOf(saved["OBJECTS"], "DICTIONARY", "TREE_SETTINGS");
    ASSERT_FALSE(settings.empty());
    std::string pairs;
    for (const auto& r : saved["OBJECTS"]) {
        if (r.type != "XRECORD") continue;
        std::string zone;
        // The first 330 is the owner and is skipped by value. A later one names a zone and the 60
        // after it gives its state, so B1 switched on adds B1=1.
        for (const auto& [code, v] : r.groups) {
            if (code == 330 && v != r.first(330)) zone = v;
            if (code == 60 && !zone.empty()) pairs += (zone == b1 ? "B1=" : "") + v + " ";
        }
    }
    EXPECT_NE(pairs.find("B1=1"), std::string::npos) << pairs;
}

}  // namespace
