// Gross and construction areas in archhost: a room inside the faces of a 5 x 4 wall room, the
// zones of a building around it, the outer face stored as the gross boundary (saved with the
// gross floor area group) and a construction-area dummy; read back, a boundary smaller than the
// net area leaves everything and warns once per run of the update engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "arch_dxf_records.h"
#include "archhost_fixture.h"
#include "arch_fixtures.h"

namespace {

using arch::testing::DxfRecord;
using arch::testing::readDxfRecords;
using Records = std::vector<DxfRecord>;

// Pin (1A) and Pout (1B), the inner and outer faces of the walls, and Psmall (1C).
constexpr const char* kFaces =
    "0\nSECTION\n2\nENTITIES\n"
    "0\nLWPOLYLINE\n5\n1A\n8\n0\n90\n4\n70\n1\n"
    "10\n0.12\n20\n0.12\n10\n4.88\n20\n0.12\n10\n4.88\n20\n3.88\n10\n0.12\n20\n3.88\n"
    "0\nLWPOLYLINE\n5\n1B\n8\n0\n90\n4\n70\n1\n"
    "10\n-0.12\n20\n-0.12\n10\n5.12\n20\n-0.12\n10\n5.12\n20\n4.12\n10\n-0.12\n20\n4.12\n"
    "0\nLWPOLYLINE\n5\n1C\n8\n0\n90\n4\n70\n1\n"
    "10\n0\n20\n0\n10\n4\n20\n0\n10\n4\n20\n4\n10\n0\n20\n4\n0\nENDSEC\n0\nEOF\n";

const DxfRecord* byHandle(const Records& records, const std::string& handle) {
    for (const auto& r : records)
        if (r.first(5) == handle) return &r;
    return nullptr;
}

const DxfRecord* zoneNamed(const Records& entities, const std::string& name) {
    for (const auto& r : entities)
        if (r.type == "AEC_ZONE" && r.after("AecDbZone", 1) == name) return &r;
    return nullptr;
}

std::vector<std::string> values(const DxfRecord& record, int code) {
    std::vector<std::string> out;
    for (const auto& [c, v] : record.groups)
        if (c == code) out.push_back(v);
    return out;
}

// The keys of the dictionary "KAVRIN_BGFGEO" in the extension dictionary of `owner`.
std::vector<std::string> boundaryKeys(const Records& objects, const DxfRecord& owner) {
    bool inXdict = false;
    std::string xdict;
    for (const auto& [c, v] : owner.groups) {
        if (c == 102) inXdict = v == "{ACAD_XDICTIONARY";
        else if (inXdict && c == 360) xdict = v;
    }
    const DxfRecord* ext = byHandle(objects, xdict);
    if (ext == nullptr) return {};
    std::string sub;
    for (std::size_t i = 0; i + 1 < ext->groups.size(); ++i)
        if (ext->groups[i] == std::pair<int, std::string>{3, "KAVRIN_BGFGEO"}) sub = ext->groups[i + 1].second;
    const DxfRecord* geo = byHandle(objects, sub);
    return geo != nullptr ? values(*geo, 3) : std::vector<std::string>{};
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class GrossHost : public arch::testing::ArchHostFixture {
protected:
    GrossHost() : ArchHostFixture("kavrax-gross") {}
    std::string loads() const {
        return "--load KavraxDBX.dbx --load '" + (arch::testing::programFolder() / "kavrax_modules").string() + "/KavraxDbxTestApp.arx' ";
    }
};

TEST_F(GrossHost, ConstructionAreaFromTheOuterFaceIsSavedAndKeptAgainstASmallerBoundary) {
    write("faces.dxf", kFaces);
    std::string zones;
    for (const char* name : {"Wohnen", "NGF", "KGF", "BGF"}) zones += "-AECZONEADD\n" + std::string(name) + "\n<Enter>\n0,0\n";
    write("room.scr", "KXATTACH\nKXROOM\n#1A\n<Enter>\n" + zones);
    const HostRun first = run(loads() + "--script room.scr --save first.dxf faces.dxf");
    // Without the spaces application no block folder is set: the stamp's block drawing is
    // missing, an error box and logged errors that end the run with exit code 3 (saved).
    ASSERT_EQ(first.exitCode, 3) << first.out << first.err;
    ASSERT_NE(first.out.find("area 17.8976"), std::string::npos) << first.out;
    auto made = readDxfRecords(read(dir_.path() / "first.dxf"));
    std::string space;
    for (const auto& r : made["ENTITIES"])
        if (r.type == "AEC_SPACE") space = r.first(5);
    ASSERT_FALSE(space.empty());

    write("gross.scr", "KXATTACH\n-AECZONEATTACH\nWohnen\n#" + space +
                           "\n<Enter>\n-AECZONEATTACH\nNGF\nZone\nWohnen\n<Enter>\n"
                           "-AECZONEATTACH\nBGF\nZone\nKGF\nZone\nNGF\n<Enter>\nKXGROSS\nBGF\n#1B\n1\n");
    const HostRun second = run(loads() + "--script gross.scr --save second.dxf first.dxf");
    ASSERT_EQ(second.exitCode, 0) << second.out << second.err;
    EXPECT_NE(second.out.find("gross: NGF 17.8976 KGF 4.3200"), std::string::npos) << second.out;
    auto saved = readDxfRecords(read(dir_.path() / "second.dxf"));
    const DxfRecord* bgf = zoneNamed(saved["ENTITIES"], "BGF");
    ASSERT_NE(bgf, nullptr);
    EXPECT_EQ(boundaryKeys(saved["OBJECTS"], *bgf), std::vector<std::string>{"1B_1"});
    const DxfRecord* kgf = zoneNamed(saved["ENTITIES"], "KGF");
    ASSERT_NE(kgf, nullptr);
    std::vector<std::string> attached;
    bool own = false;
    for (const auto& [c, v] : kgf->groups) {
        if (c == 100) own = v == "AecDbZone";
        else if (own && c == 330) attached.push_back(v);
    }
    ASSERT_EQ(attached.size(), 1u) << "one attached object";
    const DxfRecord* dummy = byHandle(saved["ENTITIES"], attached[0]);
    ASSERT_NE(dummy, nullptr);
    EXPECT_EQ(dummy->type, "AEC_SPACE");
    EXPECT_EQ(dummy->first(8), "Kavrin_X");
    double maxX = 0.0, maxY = 0.0;
    for (const auto& x : values(*dummy, 10)) maxX = std::max(maxX, std::stod(x));
    for (const auto& y : values(*dummy, 20)) maxY = std::max(maxY, std::stod(y));
    EXPECT_NEAR(maxX, 2.0785, 1e-4);
    EXPECT_NEAR(maxY, 2.0785, 1e-4);
    bool frozen = false;
    for (const auto& r : saved["TABLES"])
        if (r.type == "LAYER" && r.first(2) == "Kavrin_X") frozen = (std::stoi(r.first(70)) & 1) != 0;
    EXPECT_TRUE(frozen);

    write("small.scr", "KXATTACH\nKXGROSS\nBGF\n#1C\n1\nKXGROSS\nBGF\n#1C\n1\nKXUPDATE\nKXGROSS\nBGF\n#1C\n1\n");
    const HostRun third = run(loads() + "--script small.scr --save third.dxf second.dxf");
    // Two warning boxes: the run ends with exit code 3.
    ASSERT_EQ(third.exitCode, 3) << third.out << third.err;
    EXPECT_EQ(count(third.err, "warning: The sum of all areas is larger than the total area!"), 2u)
        << "once, and again after the update engine ran: " << third.out << third.err;
    EXPECT_EQ(count(third.out, "gross: NGF 17.8976 KGF 4.3200"), 3u) << third.out;
    auto again = readDxfRecords(read(dir_.path() / "third.dxf"));
    EXPECT_EQ(byHandle(again["ENTITIES"], "1B"), nullptr) << "the former boundary is erased";
    EXPECT_NE(byHandle(again["ENTITIES"], "1C"), nullptr);
    const DxfRecord* reread = zoneNamed(again["ENTITIES"], "BGF");
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(boundaryKeys(again["OBJECTS"], *reread), std::vector<std::string>{"1C_1"});
}

}  // namespace
