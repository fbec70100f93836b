// Kavrax's area list in archhost: a drawing in millimetres whose gross floor area group and its
// zone are made by script writes "<drawing>_Area.csv".
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "arch_dxf_records.h"
#include "archhost_fixture.h"

namespace {

class KavraxCommandsHost : public arch::testing::ArchHostFixture {
protected:
    KavraxCommandsHost() : ArchHostFixture("kavrax-commands-host") {}
};

TEST_F(KavraxCommandsHost, AreaListOfAGrossFloorAreaTreeMadeByScript) {
    // Arch_Space_Info makes the drawing's room settings, which keep the drawing's area groups.
    write("setup.scr",
          "Arch_Space_Info\n-AECDWGSETUP\nMM\nAECSPACEADD\nR\n0,0\n5000,5000\n<Enter>\n"
          "-AECZONEADD\nGross Floor Area\n<Enter>\n0,0\n-AECZONEADD\nWohnen\n<Enter>\n0,0\n");
    const HostRun first = run("--load Kavrax.arx --script setup.scr --save plan.dxf");
    ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
    std::string space;
    auto saved = arch::testing::readDxfRecords(read(dir_.path() / "plan.dxf"));
    for (const auto& r : saved["ENTITIES"])
        if (r.type == "AEC_SPACE") space = r.first(5);
    ASSERT_FALSE(space.empty()) << first.out;

    write("list.scr", "-AECZONEATTACH\nWohnen\n#" + space +
                          "\n<Enter>\n-AECZONEATTACH\nGross Floor Area\nZone\nWohnen\n<Enter>\nArch_ExpArea\n");
    const HostRun second = run("--load Kavrax.arx --script list.scr plan.dxf");
    ASSERT_EQ(second.exitCode, 0) << second.out << second.err;
    EXPECT_EQ(read(dir_.path() / "plan_Area.csv"), "\"Gross Floor Area\";25.00\r\n\"Wohnen\";25.00\r\nEOF\r\n")
        << second.out;

    // A list that cannot be written is reported, and what is in its place stays.
    std::filesystem::remove(dir_.path() / "plan_Area.csv");
    std::filesystem::create_directories(dir_.path() / "plan_Area.csv" / "kept");
    std::filesystem::create_directories(dir_.path() / "c");
    environment_ = "ARCH_DRIVE_C='" + (dir_.path() / "c").string() + "'";
    const HostRun third = run("--load Kavrax.arx --script list.scr plan.dxf");
    std::string errorLog;  // the modules' internal-error logs on drive C:
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path() / "c"))
        if (entry.path().extension() == ".err") errorLog += read(entry.path());
    EXPECT_NE(errorLog.find("cannot write"), std::string::npos) << errorLog << third.out;
    EXPECT_TRUE(std::filesystem::is_directory(dir_.path() / "plan_Area.csv" / "kept"));
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

}  // namespace
