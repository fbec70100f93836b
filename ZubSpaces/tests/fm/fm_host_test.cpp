// A new user's computed FM values in archhost: the spaces application with its FM folder holding
// STANDARD.csv (a prefix field, a unique number under it and the two sides of the smallest
// rectangle) and a stamp block showing them. Rooms made with Arch_PolyRooms get the values on
// their stamps; the numbers are kept in the drawing, which a second DXF reader (ezdxf) reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "arch_dxf_records.h"
#include "arch_ezdxf.h"
#include "archhost_fixture.h"

namespace {

namespace fs = std::filesystem;

// Prints "key <prefix> <handle> <numbers>" per Xrecord of ARCH -> AREA_KEYS.
constexpr const char* kReadKeys = R"(import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
keys = doc.rootdict['ARCH']['AREA_KEYS']
for prefix, numbers in keys.items():
    for handle, record in numbers.items():
        print('key', prefix, handle, ' '.join(str(t.value) for t in record.tags if t.code == 90))
)";

// The stamp block: the attributes SHORT, LONG and NR.
constexpr const char* kStampScript =
    "-ATTDEF\n<Enter>\nSHORT\nShort side\n-\nJ C 0,0.5 0.2 0\n"
    "-ATTDEF\n<Enter>\nLONG\nLong side\n-\nJ C 0,0 0.2 0\n"
    "-ATTDEF\n<Enter>\nNR\nNumber\n-\nJ C 0,-0.5 0.2 0\n";

constexpr const char* kStandard =
    "# FM fields of the rooms\r\n"
    "PFX;Prefix;;2;3;;;P;0;;;;;-1;1;\r\n"
    "NR;Number;;5;63;PFX;;;0;;;;;3;1;\r\n"
    "SHORT;Short side;;6;50;;;;0;;;;;0;1;\r\n"
    "LONG;Long side;;6;51;;;;0;;;;;0;1;\r\n";

class FmHost : public arch::testing::ArchHostFixture {
protected:
    FmHost() : ArchHostFixture("fm-host") {}

    void SetUp() override {
        python_ = arch::testing::pythonWith("ezdxf");
        if (python_.empty()) GTEST_SKIP() << "ezdxf is not installed (scripts/install-deps.sh)";
        const fs::path c = dir_.path() / "c";
        fs::create_directories(dir_.path() / "registry");
        fs::create_directories(c / "Blocks");
        fs::create_directories(c / "CAD" / "korva_support" / "korva_fm-data");
        write("registry/HKEY_CURRENT_USER.reg",
              "Windows Registry Editor Version 5.00\r\n\r\n"
              "[HKEY_CURRENT_USER\\Software\\Holdrak\\Holdrak AEC Modules\\R15.4\\Kavrax\\Language]\r\n"
              "\"CurrentLanguage\"=\"English\"\r\n\r\n"
              "[HKEY_CURRENT_USER\\Software\\Holdrak\\Holdrak AEC Modules\\R15.4\\Kavrax\\Settings]\r\n"
              "\"Blocks\"=\"C:\\\\Blocks\"\r\n");
        write("c/CAD/korva_support/korva_fm-data/STANDARD.csv", kStandard);
        environment_ = "ARCH_REGISTRY_DIR='" + (dir_.path() / "registry").string() + "' ARCH_DRIVE_C='" + c.string() + "'";
        write("stamp.scr", kStampScript);
        for (const char* block : {"Space1_Centered", "Number"}) {
            const HostRun made = run(std::string("--script stamp.scr --save c/Blocks/") + block + ".dxf");
            ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
        }
    }

    std::string python_;
};

TEST_F(FmHost, RoomsShowTheirRectangleAndUniqueNumberOnTheirStamps) {
    write("rooms.scr", "RECTANG\n0,0\n3,8\nRECTANG\n10,0\n15,4\nArch_PolyRooms\n1.5,4\n12.5,2\n<Enter>\n");
    const HostRun made = run("--load Kavrax.arx --load Melvor.arx --script rooms.scr --save rooms.dxf");
    ASSERT_EQ(made.exitCode, 0) << made.out << made.err;

    // The texts of each saved stamp (group 1 of its attribute values).
    auto records = arch::testing::readDxfRecords(read(dir_.path() / "rooms.dxf"));
    std::vector<std::set<std::string>> stamps;
    for (const auto& record : records["ENTITIES"]) {
        if (record.type != "AEC_MVBLOCK_REF") continue;
        std::set<std::string> texts;
        for (const auto& [code, value] : record.groups)
            if (code == 1) texts.insert(value);
        stamps.push_back(texts);
    }
    ASSERT_EQ(stamps.size(), 2u) << made.out;
    const auto shows = [&](std::initializer_list<const char*> texts) {
        return std::any_of(stamps.begin(), stamps.end(), [&](const std::set<std::string>& stamp) {
            return std::all_of(texts.begin(), texts.end(), [&](const char* t) { return stamp.count(t) == 1; });
        });
    };
    EXPECT_TRUE(shows({"3", "8", "001"})) << made.out;
    EXPECT_TRUE(shows({"4", "5", "002"})) << made.out;

    const auto keys = arch::testing::runEzdxf(dir_.path() / "rooms.dxf", kReadKeys);
    ASSERT_TRUE(keys.has_value());
    std::istringstream lines(*keys);
    std::vector<std::string> numbers;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string key, prefix, handle, number;
        words >> key >> prefix >> handle >> number;
        EXPECT_EQ(key, "key");
        EXPECT_EQ(prefix, "P");
        numbers.push_back(number);
    }
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (std::vector<std::string>{"1", "2"})) << *keys;
}

// The FM-Data page as a new user meets it: an FM folder chosen, a field added and named in the
// defaults of spaces, then a value given to both rooms at once.
class FmPageHost : public arch::testing::ArchHostFixture {
protected:
    FmPageHost() : ArchHostFixture("fm-page-host") {}
    void SetUp() override {
        const fs::path c = dir_.path() / "c";
        fs::create_directories(c / "FM");
        useExampleUserSettings();
        environment_ += " ARCH_DRIVE_C='" + c.string() + "'";
    }
};

TEST_F(FmPageHost, AFieldDefinedOnThePageTakesAValueForBothRooms) {
    write("fm.scr",
          "RECTANG\n0,0\n5,4\nRECTANG\n6,0\n11,4\nArch_PolyRooms\n2.5,2\n8.5,2\n<Enter>\n"
          "Arch_Space\n<Enter>\n@dialog sheet page \"FM-Data\"\n@dialog sheet click 1093\n@folder \"C:\\FM\"\n"
          "@dialog sheet click 1084\n@dialog sheet label 1156 0 \"area2\"\n@dialog sheet ok\n"
          "Arch_Space\nALL\n<Enter>\n@dialog sheet page \"FM-Data\"\n@dialog sheet cell 1155 0 1 click\n"
          "@dialog sheet type 0 \"Oak\"\n@dialog sheet key Enter\n@dialog sheet ok\n");
    const HostRun made = run("--load Kavrax.arx --script fm.scr --save fm.dxf");
    ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
    // Drive C: knows no letter case: FM\Standard.csv is the file the list "STANDARD" was read from.
    std::string standard, names;
    for (const auto& entry : fs::directory_iterator(dir_.path() / "c" / "FM")) {
        std::string name = entry.path().filename().string();
        names += name + " ";
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return std::tolower(ch); });
        if (name == "standard.csv") standard = read(entry.path());
    }
    EXPECT_NE(standard.find("\nAREA2;"), std::string::npos) << names << "\n" << standard;
    auto records = arch::testing::readDxfRecords(read(dir_.path() / "fm.dxf"));
    int rooms = 0, oak = 0;
    for (const auto& record : records["ENTITIES"]) {
        if (record.type != "ARCH_SPACE") continue;
        ++rooms;
        bool named = false;
        for (const auto& [code, value] : record.groups) {
            if (value == "AREA2") named = true;
            if (named && value == "Oak") {
                ++oak;
                break;
            }
        }
    }
    EXPECT_EQ(rooms, 2);
    EXPECT_EQ(oak, 2) << made.out;
}

}  // namespace
