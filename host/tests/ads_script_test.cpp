// End to end: archhost runs a script on a copy of a real drawing; a module walks the entities
// (acdbEntNext, acdbEntGet), selects a layer's entities ("X" with a filter), changes one of
// them (acdbEntMod) and has a point, a keyword and an Esc answered; the saved drawing differs
// from an untouched save by that one change only.
#include <filesystem>
#include <string>

#include "archhost_fixture.h"

namespace {

namespace fs = std::filesystem;

class AdsScript : public arch::testing::ArchHostFixture {
protected:
    AdsScript() : ArchHostFixture("archhost-ads") {}
};

// The text after a marker up to the end of its line.
std::string after(const std::string& text, const std::string& marker) {
    const std::size_t at = text.find(marker);
    if (at == std::string::npos) return {};
    const std::size_t start = at + marker.size();
    return text.substr(start, text.find_first_of("\r\n", start) - start);
}

// The DXF text without the colour group of the entity with that handle (the first group 62
// between its handle and its next record).
std::string withoutColourOf(std::string dxf, const std::string& handle) {
    const std::size_t record = dxf.find("\r\n  5\r\n" + handle + "\r\n");
    if (record == std::string::npos) return dxf;
    const std::size_t next = dxf.find("\r\n  0\r\n", record + 1);
    const std::string colour = "\r\n 62\r\n1";
    const std::size_t at = dxf.find(colour, record);
    if (at == std::string::npos || at > next) return dxf;
    return dxf.erase(at, colour.size());
}

TEST_F(AdsScript, ListsSelectsChangesAnswersAndSavesOnlyTheChange) {
    const fs::path fixture = arch::testing::dxfFixtureFolder() / "Leica_Disto_S910.dxf";
    ARCH_REQUIRE_FIXTURE(fixture);
    fs::copy_file(fixture, dir_.path() / "plan.dxf");
    write("nothing.scr", "");
    write("ads.scr", "ADSLIST\nADSCOLOR LEICA_DISTO_3D\nADSASK 1,2 k <Esc>\n");

    const HostRun base = run("--load ArchAdsTestApp.arx --script nothing.scr --save base.dxf plan.dxf");
    const HostRun changed = run("--load ArchAdsTestApp.arx --script ads.scr --save changed.dxf plan.dxf");
    ASSERT_EQ(base.exitCode, 0) << base.err;
    ASSERT_EQ(changed.exitCode, 0) << changed.err;

    // The drawing's 32 entities (10 lines on the layer, 11 points, 11 texts), then the layer's.
    EXPECT_NE(changed.out.find("[ads] listed 32"), std::string::npos) << changed.out;
    EXPECT_NE(changed.out.find(" LINE LEICA_DISTO_3D"), std::string::npos) << changed.out;
    EXPECT_NE(changed.out.find("[ads] selected 10"), std::string::npos) << changed.out;
    const std::string handle = after(changed.out, "[ads] changed ");
    ASSERT_FALSE(handle.empty()) << changed.out;
    std::size_t at = 0;
    for (const char* step : {"[ads] point 1,2", "[ads] keyword Keep", "Select: *Cancel*", "[ads] entsel cancelled"}) {
        SCOPED_TRACE(step);
        const std::size_t found = changed.out.find(step, at);
        ASSERT_NE(found, std::string::npos) << changed.out;
        at = found + 1;
    }

    const std::string before = read(dir_.path() / "base.dxf");
    const std::string result = read(dir_.path() / "changed.dxf");
    ASSERT_FALSE(before.empty());
    EXPECT_NE(result, before) << "the change is saved";
    EXPECT_EQ(withoutColourOf(result, handle), before) << "nothing else changed";
    EXPECT_EQ(read(dir_.path() / "plan.dxf"), read(fixture)) << "the drawing itself is not saved over";
}

}  // namespace
