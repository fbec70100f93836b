// The Options, Evaluation and about box in archhost, tried as a new user would: a 5 x 4 room from
// a closed polyline gets its height on the Options page, the Evaluation page starts the room book,
// and the about command shows the version line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "arch_dxf_records.h"
#include "archhost_fixture.h"
#include "xlsx_readback.h"

namespace {

namespace fs = std::filesystem;

class OptionsPagesHost : public arch::testing::ArchHostFixture {
protected:
    OptionsPagesHost() : ArchHostFixture("options-pages-host") {}
};

TEST_F(OptionsPagesHost, HeightFromTheOptionsPageReachesRoomVolumeAndRoomBook) {
    write("pages.scr",
          "RECTANG\n0,0\n5,4\n"
          "Arch_Space\n0,2\n<Enter>\n"
          "@dialog sheet page \"Options\"\n@dialog sheet type 1035 \"2.6\"\n@dialog sheet apply\n"
          "@dialog sheet page \"Evaluation\"\n@dialog sheet click 1034\n"
          // The sheet is shown again after the room book, on the Evaluation page.
          "@dialog sheet ok\n"
          "LIST\nALL\n<Enter>\n"
          "Kavrin_About\n@dialog 100 ok\n");
    const HostRun run = this->run("--strict --load Kavrax.arx --script pages.scr --save pages.dxf");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("Volume:  52."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("1162 Static \"Kavrax, Version 2.0\""), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("[ui] error"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("error \""), std::string::npos) << run.out;

    auto saved = arch::testing::readDxfRecords(read(dir_.path() / "pages.dxf"));
    int rooms = 0;
    for (const auto& record : saved["ENTITIES"]) {
        if (record.type != "ARCH_SPACE") continue;
        ++rooms;
        const auto& groups = record.groups;
        EXPECT_NE(std::find(groups.begin(), groups.end(), std::pair<int, std::string>{40, "2.6"}), groups.end());
    }
    EXPECT_EQ(rooms, 1);

    // The room book beside the drawing holds the room's net area.
    fs::path book;
    for (const auto& entry : fs::directory_iterator(dir_.path()))
        if (entry.path().extension() == ".xlsx") book = entry.path();
    ASSERT_FALSE(book.empty()) << "no room book was written";
    const auto lines = xl::testing::readBack(book);
    if (lines.empty()) GTEST_SKIP() << "openpyxl is not installed (scripts/install-deps.sh)";
    EXPECT_NE(xl::testing::lineOf(lines, "cell Area calculation!F15 int 20 "), "") << book;
}

}  // namespace
