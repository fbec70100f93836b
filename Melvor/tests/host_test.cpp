// Melvor in archhost: a room divided into two partial areas with their area objects, and the
// set-up of a drawing that holds proxies of several programs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "arch_dxf_records.h"
#include "archhost_fixture.h"

namespace {

using arch::testing::readDxfRecords;

// A closed 10 by 6 polyline and the line (4,-1)-(4,7).
constexpr const char* kPlan =
    "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n"
    "10\n0\n20\n0\n10\n10\n20\n0\n10\n10\n20\n6\n10\n0\n20\n6\n"
    "0\nLINE\n8\n0\n10\n4\n20\n-1\n30\n0\n11\n4\n21\n7\n31\n0\n0\nENDSEC\n0\nEOF\n";

// ARCH_DRIVE_C maps drive C: of the host to the folder "c" inside the test's own directory. It is
// set in the constructor, before a test starts its first run. A test that wants the support folder
// creates it below "c"; one that does not gets the set-up's warning and exit code 3.
class MelvorAppHost : public arch::testing::ArchHostFixture {
protected:
    MelvorAppHost() : ArchHostFixture("melvor-app-host") {
        ::setenv("ARCH_DRIVE_C", (dir_.path() / "c").string().c_str(), 1);
    }
};

TEST_F(MelvorAppHost, RoomDividedIntoTwoAssignedPartialAreas) {
    // The support folder the set-up checks: present, so the run shows no warning.
    std::filesystem::create_directories(dir_.path() / "c" / "CAD" / "korva_support" / "korva_fm-data");
    write("plan.dxf", kPlan);
    // Point 2,3 lies in the room, and 4,-0.5 lies on the dividing line below the room, where only
    // the line can be meant. After the division at x = 4, the points 2,3 and 7,3 fall into
    // different halves, so each half gets its own area object.
    write("divide.scr",
          "Arch_PolyRooms\n2,3\n<Enter>\n"
          "ARCH_CR_SUBSP\n2,3\n4,-0.5\n<Enter>\n@answer Yes\n"
          "ARCH_ASSG_SP\n2,3\n"
          "ARCH_ASSG_SP\n7,3\n"
          "ARCH_COL_INDEX\n1,0\n");
    // The local variable has the same name as the member function and hides it from its own
    // initializer on, hence this->.
    const HostRun run = this->run("--load Melvor.arx --script divide.scr --save divided.dxf plan.dxf");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    // The left half is 4 by 6, which gives 24. The literal is split after \xa4 because a hex
    // escape takes in all hex digits that follow, and the "c" of the next part is one.
    EXPECT_NE(run.out.find("\n\nPunkte Ring 0, Anzahl Segmente: 4, Fl\xc3\xa4" "che: 24.000000"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find(" x(  0.00000000,  0.00000000) y(  4.00000000,  0.00000000), len:   4.00000000, "
                           "dist:   0.00000000"),
              std::string::npos)
        << run.out;
    int areas = 0, lines = 0;
    // Not const, because operator[] on the sections may have to insert an empty entry.
    auto saved = readDxfRecords(read(dir_.path() / "divided.dxf"));
    for (const auto& r : saved["ENTITIES"]) {
        if (r.type == "AEC_AREA") ++areas;
        if (r.type == "LINE") ++lines;
    }
    // Two halves give two area objects. The dividing line is gone from the saved drawing.
    EXPECT_EQ(areas, 2);
    EXPECT_EQ(lines, 0);
}

// A closed 5 by 2.5 polyline in a metre drawing whose area check is on for market type 1.
constexpr const char* kCheckedPlan =
    "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n"
    "10\n0\n20\n0\n10\n5\n20\n0\n10\n5\n20\n2.5\n10\n0\n20\n2.5\n0\nENDSEC\n"
    "0\nSECTION\n2\nOBJECTS\n"
    "0\nDICTIONARY\n5\nC\n330\n0\n100\nAcDbDictionary\n281\n1\n3\nARCH\n350\nD1\n"
    "0\nDICTIONARY\n5\nD1\n330\nC\n100\nAcDbDictionary\n281\n1\n3\nAREA_CHECK\n350\nD2\n"
    "0\nDICTIONARY\n5\nD2\n330\nD1\n100\nAcDbDictionary\n281\n1\n3\nAREA_CHECK_SETTING\n350\nD3\n"
    "0\nXRECORD\n5\nD3\n330\nD2\n100\nAcDbXrecord\n280\n1\n60\n1\n60\n1\n0\nENDSEC\n0\nEOF\n";

// Returns copies in file order, so the result outlives the parsed sections. A drawing without
// entities gives an empty list, as operator[] then makes an empty section.
std::vector<arch::testing::DxfRecord> entitiesOf(const std::string& text, const std::string& type) {
    std::vector<arch::testing::DxfRecord> found;
    auto sections = readDxfRecords(text);
    for (const auto& r : sections["ENTITIES"])
        if (r.type == type) found.push_back(r);
    return found;
}

// A room's area object is kept once however often it is assigned, comes back after it was
// erased, and its area group, once the labels are shown, explodes into its area, check and name.
TEST_F(MelvorAppHost, AreaGroupOfARoomIsLabelledWithAreaCheckAndName) {
    std::filesystem::create_directories(dir_.path() / "c" / "CAD" / "korva_support" / "korva_fm-data");
    // The program finds this table through ARCH_SUPPORT_DIR. Its first line comes back in the
    // exploded labels as the character \U+2713. The market types count from 0, so type 1 in
    // kCheckedPlan is "Supermarket".
    write("area_check.csv", "2713\r\n2\r\nDiscount\r\nSupermarket\r\nOffice;10;20;12;25\r\n");
    ::setenv("ARCH_SUPPORT_DIR", dir_.path().string().c_str(), 1);
    write("plan.dxf", kCheckedPlan);
    // The same room is assigned twice in a row; the second time must not add another area object.
    write("one.scr", "Arch_PolyRooms\n2,1\n<Enter>\nARCH_ASSG_SP\n2,1\nARCH_ASSG_SP\n2,1\n");
    const HostRun one = run("--load Melvor.arx --script one.scr --save one.dxf plan.dxf");
    ASSERT_EQ(one.exitCode, 0) << one.out << one.err;
    const std::string first = read(dir_.path() / "one.dxf");
    const auto areas = entitiesOf(first, "AEC_AREA");
    ASSERT_EQ(areas.size(), 1u) << one.out;
    const auto spaces = entitiesOf(first, "AEC_SPACE");
    ASSERT_EQ(spaces.size(), 1u);

    // Objects are picked by their handles (group 5) from the first saved file. This works because
    // the second run opens that very file.
    write("two.scr", "ERASE #" + areas[0].first(5) + " <Enter>\n-AECZONEADD\nOffice\n<Enter>\n20,0\n"
                     "-AECZONEATTACH\nOffice\n#" + spaces[0].first(5) + " <Enter>\n");
    // Opening a drawing with rooms runs the automatic conversion of older rooms, which this drawing
    // without property-set definitions ends at once with a warning (exit 3).
    const auto expectConversionWarning = [](const HostRun& r) {
        ASSERT_EQ(r.exitCode, 3) << r.out << r.err;
        EXPECT_NE(r.out.find("msgbox \"No property-set definitions could be found!\""), std::string::npos) << r.out;
    };
    const HostRun two = run("--load Melvor.arx --script two.scr --save two.dxf one.dxf");
    expectConversionWarning(two);
    const std::string second = read(dir_.path() / "two.dxf");
    const auto kept = entitiesOf(second, "AEC_AREA");
    ASSERT_EQ(kept.size(), 1u) << "restored when saved";
    // The handle must be the one from before the erase, so the same object came back and was not
    // replaced by a new one.
    EXPECT_EQ(kept[0].first(5), areas[0].first(5));
    const auto zones = entitiesOf(second, "AEC_ZONE");
    ASSERT_EQ(zones.size(), 1u);

    // The label representation has to be added to the display set before the explode, otherwise
    // the group has no labels to turn into texts.
    write("three.scr", "-AECDISPLAYSETADDREP \"Plan Medium Detail (100)\" ArchAreaGroupDispRep <Enter>\n"
                       "EXPLODE #" + zones[0].first(5) + " <Enter>\n");
    const HostRun three = run("--load Melvor.arx --script three.scr --save three.dxf two.dxf");
    expectConversionWarning(three);
    std::vector<std::string> texts;
    // Each text is reduced to its content, position (10, 20) and height (40). Rounding to three
    // decimals keeps small floating-point differences out of the string comparison.
    for (const auto& t : entitiesOf(read(dir_.path() / "three.dxf"), "TEXT")) {
        char line[200] = {};
        std::snprintf(line, sizeof line, "%s %.3f %.3f %.3f", t.first(1).c_str(), std::stod(t.first(10)),
                      std::stod(t.first(20)), std::stod(t.first(40)));
        texts.emplace_back(line);
    }
    // The area is 5 x 2.5 = 12.50. Two blanks follow it because the text itself ends in one and
    // the format adds another. The check mark stands on the same base line, 0.3 further right, and
    // the name is a smaller text of its own. The order is that of the saved file.
    EXPECT_EQ(texts, (std::vector<std::string>{"12.50  30.000 -0.175 0.350", "\\U+2713 30.300 -0.175 0.350",
                                               "Office 21.125 -0.125 0.250"}))
        << three.out;
}

// A drawing with the layer "Check" (handle A0) and, when given, the area-check record's chain
// after its subclass marker.
std::string marketPlan(const std::string& record) {
    std::string text =
        "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n5\nA0\n2\nCheck\n70\n0\n62\n7\n6\nContinuous\n"
        "0\nENDTAB\n0\nENDSEC\n";
    // An empty record leaves out the whole section, so the program meets a drawing without a
    // setting. Otherwise the record must consist of complete code and value lines, each with its
    // line end, because the section's end is appended directly.
    if (!record.empty())
        text += "0\nSECTION\n2\nOBJECTS\n"
                "0\nDICTIONARY\n5\nC\n330\n0\n100\nAcDbDictionary\n281\n1\n3\nARCH\n350\nD1\n"
                "0\nDICTIONARY\n5\nD1\n330\nC\n100\nAcDbDictionary\n281\n1\n3\nAREA_CHECK\n350\nD2\n"
                "0\nDICTIONARY\n5\nD2\n330\nD1\n100\nAcDbDictionary\n281\n1\n3\nAREA_CHECK_SETTING\n350\nD3\n"
                "0\nXRECORD\n5\nD3\n330\nD2\n100\nAcDbXrecord\n280\n1\n" + record + "0\nENDSEC\n";
    return text + "0\nEOF\n";
}

// The saved record that a dictionary of the drawing holds under `key`; null when none.
const arch::testing::DxfRecord* savedEntry(const std::map<std::string, std::vector<arch::testing::DxfRecord>>& sections,
                                           const std::string& key) {
    const auto objects = sections.find("OBJECTS");
    if (objects == sections.end()) return nullptr;
    std::string handle;
    // In a dictionary the key (group 3) is followed by the handle of its entry, so the next group
    // is the one wanted. The bound i + 1 keeps a key in last place from reading past the end.
    for (const auto& r : objects->second)
        for (std::size_t i = 0; i + 1 < r.groups.size(); ++i)
            if (r.type == "DICTIONARY" && r.groups[i] == std::pair<int, std::string>(3, key)) handle = r.groups[i + 1].second;
    // A key that was not found leaves the handle empty and gives null. The pointer returned points
    // into the caller's sections, which must live as long as it is used.
    for (const auto& r : objects->second)
        if (!handle.empty() && r.first(5) == handle) return &r;
    return nullptr;
}

// The saved area-check record as "60:<type> 60:<on> 330:<Check|null>".
std::string savedSetting(const std::string& text) {
    const auto sections = readDxfRecords(text);
    if (const arch::testing::DxfRecord* r = savedEntry(sections, "AREA_CHECK_SETTING")) {
        std::string chain;
        bool data = false;
        // The groups before the first 100 are skipped, since the 330 there names the owner of the
        // record and not a layer. Of the rest only 60 and 330 are kept. A layer handle other than
        // A0 is shown as "null".
        for (const auto& [code, value] : r->groups) {
            if (code == 100) data = true;
            if (!data || (code != 60 && code != 330)) continue;
            if (!chain.empty()) chain += ' ';
            chain += std::to_string(code) + ":" + (code != 330 ? value : value == "A0" ? "Check" : "null");
        }
        return chain;
    }
    // "none" means that the drawing has no such record at all. That differs from a record with
    // nothing chosen, which reads "60:-1 60:0 330:null".
    return "none";
}

// Counts the places where "_REGEN" occurs in the host's output, which shows how often the drawing
// was regenerated.
int regenerations(const std::string& out) {
    int count = 0;
    for (std::size_t at = out.find("_REGEN"); at != std::string::npos; at = out.find("_REGEN", at + 1)) ++count;
    return count;
}

// The market-type dialog stores what was chosen, and only when something changed.
TEST_F(MelvorAppHost, MarketTypeDialogWritesTheAreaCheckSettingWhenChanged) {
    std::filesystem::create_directories(dir_.path() / "c" / "CAD" / "korva_support" / "korva_fm-data");
    write("area_check.csv", "2713\r\n2\r\nDiscount\r\nSupermarket\r\nOffice;10;20;12;25\r\n");
    ::setenv("ARCH_SUPPORT_DIR", dir_.path().string().c_str(), 1);
    struct Case {
        const char* name;
        std::string record, script, saved;
        int regens;
    };
    // In the first case the record holds the defaults although nothing was chosen, and no
    // regeneration follows. In the layer 0 case the dialog runs twice: the first OK changes A0 to
    // none, the second finds nothing to change, so there is one regeneration. With two market
    // types the index 5 becomes -1, which counts as a change.
    const Case cases[] = {
        {"no setting: nothing chosen, nothing written", "", "@dialog 128 ok\n", "60:-1 60:0 330:null", 0},
        {"market type, check and layer chosen", "",
         "@dialog 128 select 1044 \"Supermarket\"\n@dialog 128 check 1043 on\n@dialog 128 select 1045 \"Check\"\n"
         "@dialog 128 ok\n",
         "60:1 60:1 330:Check", 1},
        {"layer 0 is stored as none and shown again", "60\n1\n60\n1\n330\nA0\n",
         "@dialog 128 select 1045 \"0\"\n@dialog 128 ok\nARCH_MARKET_TYPE\n@dialog 128 ok\n", "60:1 60:1 330:null", 1},
        {"a stored layer is shown again", "60\n1\n60\n1\n330\nA0\n", "@dialog 128 ok\n", "60:1 60:1 330:Check", 0},
        {"an index beyond the market types selects none", "60\n5\n60\n1\n", "@dialog 128 ok\n", "60:-1 60:1 330:null", 1},
        {"only the check box", "60\n1\n60\n0\n", "@dialog 128 check 1043 on\n@dialog 128 ok\n", "60:1 60:1 330:null", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The drawing is written anew for each case, so a setting stored by one case is not seen
        // by the next.
        write("market.dxf", marketPlan(c.record));
        write("market.scr", "ARCH_MARKET_TYPE\n" + c.script);
        const HostRun r = run("--load Melvor.arx --script market.scr --save saved.dxf market.dxf");
        // Exit code 0 needs the support folder made above. With it the run ends without a warning.
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_EQ(savedSetting(read(dir_.path() / "saved.dxf")), c.saved) << r.out;
        EXPECT_EQ(regenerations(r.out), c.regens) << r.out;
    }
}

// Page 108 of the labels' display properties writes the drawing's area check only when the market
// type or the check box changed.
TEST_F(MelvorAppHost, LabelPageWritesTheAreaCheckWhenItChanged) {
    std::filesystem::create_directories(dir_.path() / "c" / "CAD" / "korva_support" / "korva_fm-data");
    write("area_check.csv", "2713\r\n2\r\nDiscount\r\nSupermarket\r\nOffice;10;20;12;25\r\n");
    ::setenv("ARCH_SUPPORT_DIR", dir_.path().string().c_str(), 1);
    write("market.dxf", marketPlan(""));
    // The zone is made once in a run of its own, because its handle is needed to write the edit
    // scripts. Each case then opens zone.dxf and saves to edited.dxf, so the cases do not affect
    // each other.
    write("zone.scr", "-AECZONEADD\nOffice\n<Enter>\n20,0\n");
    const HostRun made = run("--load Melvor.arx --script zone.scr --save zone.dxf market.dxf");
    ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
    const auto zones = entitiesOf(read(dir_.path() / "zone.dxf"), "AEC_ZONE");
    ASSERT_EQ(zones.size(), 1u);
    const std::string edit = "-AECDISPLAYPROPS #" + zones[0].first(5) + " ArchAreaGroupDispRep Default\n"
                             "@dialog sheet page \"Area Text\"\n";
    struct Case {
        const char* name;
        std::string script, saved;
        int regens;
    };
    // The first case changes another field of the page, so the sheet has something to apply while
    // market type and check box stay as they are: no regeneration. The second changes both of
    // these and must regenerate once, not twice.
    const Case cases[] = {
        {"unchanged", edit + "@dialog sheet type 1005 \"0.5\"\n@dialog sheet ok\n", "60:-1 60:0 330:null", 0},
        {"market type and check", edit + "@dialog sheet select 1044 \"Supermarket\"\n@dialog sheet check 1043 on\n"
                                         "@dialog sheet ok\n",
         "60:1 60:1 330:null", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write("edit.scr", c.script);
        const HostRun r = run("--load Melvor.arx --script edit.scr --save edited.dxf zone.dxf");
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_EQ(savedSetting(read(dir_.path() / "edited.dxf")), c.saved) << r.out;
        EXPECT_EQ(regenerations(r.out), c.regens) << r.out;
    }
}

// The drawing language as the core library keeps it: the second number of "Language_Settings".
std::string savedLanguage(const std::string& text) {
    const auto sections = readDxfRecords(text);
    if (const arch::testing::DxfRecord* r = savedEntry(sections, "Language_Settings")) {
        std::vector<std::string> numbers;
        bool data = false;
        // Codes 60 to 79 are the 16-bit integers of DXF. They are collected only after the first
        // 100, which ends the record's common part.
        for (const auto& [code, value] : r->groups) {
            if (code == 100) data = true;
            else if (data && code >= 60 && code <= 79) numbers.push_back(value);
        }
        // Fewer than two numbers count as no language, which also keeps the index within the list.
        return numbers.size() > 1 ? numbers[1] : "none";
    }
    return "none";
}

// The market type chosen in its dialog and the drawing language chosen from the status bar are
// both saved, and each regenerates the drawing; the language pane changes nothing when the
// current language or nothing is chosen.
TEST_F(MelvorAppHost, MarketTypeAndLanguageChosenInOneRun) {
    std::filesystem::create_directories(dir_.path() / "c" / "CAD" / "korva_support" / "korva_fm-data");
    write("area_check.csv", "2713\r\n2\r\nDiscount\r\nSupermarket\r\nOffice;10;20;12;25\r\n");
    ::setenv("ARCH_SUPPORT_DIR", dir_.path().string().c_str(), 1);
    write("market.dxf", marketPlan(""));
    struct Case {
        const char* name;
        std::string script, setting, language;
        int regens;
    };
    const std::string market = "ARCH_MARKET_TYPE\n@dialog 128 select 1044 \"Supermarket\"\n"
                               "@dialog 128 check 1043 on\n@dialog 128 select 1045 \"Check\"\n@dialog 128 ok\n";
    // The second menu entry is saved as "1", and the two changes give one regeneration each, 2 in
    // all. In the other cases the market dialog is not opened, so not even a default setting is
    // written. The pane is tried with both mouse buttons.
    const Case cases[] = {
        {"both", market + "@statusbar \"Language Selection\" click\n@menu 2\n", "60:1 60:1 330:Check", "1", 2},
        {"the current language", "@statusbar \"Language Selection\" rclick\n@menu 1\n", "none", "none", 0},
        {"no language", "@statusbar \"Language Selection\" click\n@menu none\n", "none", "none", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write("run.scr", c.script);
        const HostRun r = run("--load Melvor.arx --script run.scr --save saved.dxf market.dxf");
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        const std::string saved = read(dir_.path() / "saved.dxf");
        EXPECT_EQ(savedSetting(saved), c.setting);
        EXPECT_EQ(savedLanguage(saved), c.language) << r.out;
        EXPECT_EQ(regenerations(r.out), c.regens) << r.out;
    }
}

// Proxies of classes "ARCH_OLD" (this program's), "Arch_Other" and "OTHER_APP", each may be
// erased.
constexpr const char* kProxies =
    "0\nSECTION\n2\nCLASSES\n"
    "0\nCLASS\n1\nARCH_OLD\n2\nArchOld\n3\nOld\n90\n1\n91\n1\n280\n0\n281\n1\n"
    "0\nCLASS\n1\nArch_Other\n2\nArchOther\n3\nOther\n90\n1\n91\n1\n280\n0\n281\n1\n"
    "0\nCLASS\n1\nOTHER_APP\n2\nOtherApp\n3\nOther\n90\n1\n91\n1\n280\n0\n281\n1\n0\nENDSEC\n"
    "0\nSECTION\n2\nENTITIES\n"
    "0\nARCH_OLD\n5\nA1\n100\nAcDbEntity\n8\n0\n"
    "0\nArch_Other\n5\nA2\n100\nAcDbEntity\n8\n0\n"
    "0\nOTHER_APP\n5\nA3\n100\nAcDbEntity\n8\n0\n0\nENDSEC\n0\nEOF\n";

TEST_F(MelvorAppHost, SetUpErasesOnlyThisProgramsProxies) {
    write("proxies.dxf", kProxies);
    // The script is empty: loading the program and opening the drawing must be enough to run the
    // set-up.
    write("none.scr", "");
    const HostRun run = this->run("--load Melvor.arx --script none.scr --save clean.dxf proxies.dxf");
    // The missing support folder is a warning: the run ends with exit code 3, saved.
    ASSERT_EQ(run.exitCode, 3) << run.out << run.err;
    auto saved = readDxfRecords(read(dir_.path() / "clean.dxf"));
    std::vector<std::string> kept;
    for (const auto& r : saved["ENTITIES"]) kept.push_back(r.type);
    // "Arch_Other" differs from this program's "ARCH_" in letter case only at the start, and must
    // be kept. A comparison that ignores case would erase it as well.
    EXPECT_EQ(kept, (std::vector<std::string>{"Arch_Other", "OTHER_APP"}));
    // The input drawing has no tables section, so an "ARCH" entry among the registered
    // applications can only come from the run.
    bool arch = false;
    for (const auto& r : saved["TABLES"])
        if (r.type == "APPID" && r.first(2) == "ARCH") arch = true;
    EXPECT_TRUE(arch);
    // Without the support folder the set-up says so.
    EXPECT_NE(run.out.find("The support path \"C:\\CAD\\korva_support\\korva_fm-data\" does not exist!"),
              std::string::npos)
        << run.out;
}

}  // namespace
