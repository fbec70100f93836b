// TundrelDBX in archhost: a new drawing saved with the module's data, and opened and saved
// again without growing.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbXrecord.h"

#include "arch_dxf_records.h"
#include "arch_ezdxf.h"
#include "archhost_fixture.h"

namespace {

using arch::testing::readDxfRecords;

// Runs the host program on files in a folder of the fixture. The tests judge the saved drawings,
// not objects in memory.
class TundrelHost : public arch::testing::ArchHostFixture {
protected:
    TundrelHost() : ArchHostFixture("tundrel-host") {}
};

// What a saved drawing holds of the module.
struct Saved {
    int settingsDictionaries = 0;
    // Counts every extended record of the drawing, so the expected number holds only while the
    // host writes none of its own.
    int labelRecords = 0;
    // Classes whose application entry is the module's.
    int moduleClasses = 0;
    // Set only if the one DXF name in mixed case was written letter for letter.
    bool mixedCaseClass = false;
    int appIds = 0;
    // Objects whose type starts with ARCH_ and contains _PROPS.
    int moduleProps = 0;
    std::string text;
};

// Splits the DXF text into sections and records and counts by type and group code. The comparisons
// are case-sensitive and exact, apart from the prefix and substring tests.
Saved inspect(const std::string& text) {
    Saved saved;
    saved.text = text;
    auto sections = readDxfRecords(text);
    for (const auto& r : sections["CLASSES"]) {
        // In a CLASSES record group 3 is the application and group 1 the DXF name, so this keeps
        // the module's classes and drops those of the host and the framework.
        if (r.first(3) != "TundrelDBX|Custom Application") continue;
        ++saved.moduleClasses;
        if (r.first(1) == "ARCH_WIN_ArchFormeln_DISP_REP") saved.mixedCaseClass = true;
    }
    for (const auto& r : sections["TABLES"])
        if (r.type == "APPID" && r.first(2).rfind("ARCH_OFFS_", 0) == 0) ++saved.appIds;
    for (const auto& r : sections["OBJECTS"]) {
        if (r.type.rfind("ARCH_", 0) == 0 && r.type.find("_PROPS") != std::string::npos) ++saved.moduleProps;
        if (r.type == "XRECORD") ++saved.labelRecords;
    }
    return saved;
}

// Saves three generations: a new drawing, that drawing opened and saved, and the result opened and
// saved once more. Growth would show if the set-up that runs on opening added its data a second
// time.
TEST_F(TundrelHost, NewDrawingIsSavedWithTheModulesDataAndDoesNotGrow) {
    const HostRun first = run("--load TundrelDBX.dbx --save first.dxf");
    ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
    const std::string text = read(dir_.path() / "first.dxf");
    const Saved saved = inspect(text);
    EXPECT_TRUE(saved.mixedCaseClass);
    EXPECT_GE(saved.moduleClasses, 14);
    EXPECT_EQ(saved.appIds, 3);
    EXPECT_EQ(saved.moduleProps, 14) << "the defaults of the fourteen representations";
    // 3 x 10 = 30. The names searched next are framed by line ends, so a longer name that merely
    // contains one does not match.
    EXPECT_EQ(saved.labelRecords, 30) << "three kinds of ten records";
    for (const char* name : {"BDP_FEN", "BDP_TUE", "BDP_TFK", "BaseSettings", "BKL_TEXT", "RB_BREITE"})
        EXPECT_NE(text.find(std::string("\r\n") + name + "\r\n"), std::string::npos) << name;

    const HostRun second = run("--load TundrelDBX.dbx --save second.dxf first.dxf");
    ASSERT_EQ(second.exitCode, 0) << second.out << second.err;
    const std::string again = read(dir_.path() / "second.dxf");
    const Saved resaved = inspect(again);
    // These counts are compared with the first file, while the text as a whole is not, because the
    // host adds its layouts in this run.
    EXPECT_EQ(resaved.labelRecords, saved.labelRecords);
    EXPECT_EQ(resaved.appIds, saved.appIds);
    EXPECT_EQ(resaved.moduleProps, saved.moduleProps);
    EXPECT_EQ(resaved.moduleClasses, saved.moduleClasses);
    // The host adds its layouts to a drawing it opens once; from then on a run changes nothing.
    const HostRun third = run("--load TundrelDBX.dbx --save third.dxf second.dxf");
    ASSERT_EQ(third.exitCode, 0) << third.out << third.err;
    // The strictest check: the third file must equal the second character for character.
    EXPECT_EQ(read(dir_.path() / "third.dxf"), again);
}

// The 1:100 labels of a door and a window drawn by exploding them in a drawing in metres: the
// saved drawing holds their lines and multiline texts where the labels put them, as another DXF
// reader sees it.
TEST_F(TundrelHost, ExplodedLabelsAreSavedAsLinesAndTexts) {
    // L selects the entity made last, so each EXPLODE must follow its own opening directly. The
    // representations are added to the display set before that, because exploding gives what the
    // set shows.
    write("run.scr",
          "-AECDWGSETUP M\n"
          "-AECWALLADD W 0.3 H 2.5 0,0.15 6,0.15 <Enter>\n"
          "-AECDISPLAYSETADDREP \"Plan Medium Detail (100)\" ArchDoorDispRepPlan100 ArchWindowDispRepPlan100 <Enter>\n"
          "-AECDOORADD 1,0.15 2 1.01 2.01 0\n"
          "EXPLODE L <Enter>\n"
          "-AECWINDOWADD 1,0.15 4 1.26 1.51 0.9\n"
          "EXPLODE L <Enter>\n");
    const HostRun r = run("--load TundrelDBX.dbx --script run.scr --save out.dxf");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::string text = read(dir_.path() / "out.dxf");
    for (const char* type : {"AEC_DOOR", "AEC_WINDOW"})
        EXPECT_EQ(text.find(std::string("\r\n") + type + "\r\n"), std::string::npos) << type << " erased by EXPLODE";

    // Coordinates are rounded to six places, and adding 0.0 turns a negative zero into a plain
    // one. The rows are sorted, so the order of the entities in the file does not matter.
    const auto report = arch::testing::runEzdxf(
        dir_.path() / "out.dxf",
        "import sys, ezdxf\n"
        "doc = ezdxf.readfile(sys.argv[1])\n"
        "r = lambda v: round(v, 6) + 0.0\n"
        "rows = []\n"
        "for e in doc.modelspace():\n"
        "    t = e.dxftype()\n"
        "    if t == 'LINE':\n"
        "        s, n = e.dxf.start, e.dxf.end\n"
        "        rows.append(f'LINE {r(s.x)} {r(s.y)} {r(s.z)} -> {r(n.x)} {r(n.y)} {r(n.z)}')\n"
        "    elif t == 'MTEXT':\n"
        "        p, d = e.dxf.insert, e.dxf.text_direction\n"
        "        rows.append(f'MTEXT {e.text} {r(p.x)} {r(p.y)} {r(p.z)} h {r(e.dxf.char_height)} '\n"
        "                    f'at {e.dxf.attachment_point} dir {r(d.x)} {r(d.y)}')\n"
        "    else:\n"
        "        rows.append(t)\n"
        "print('\\n'.join(sorted(rows)))\n");
    // No result means that the reader is missing on this machine, which is no failure of the
    // module.
    if (!report) GTEST_SKIP() << "ezdxf is not installed";
    // The label lines run through the middle of each opening: 2 + 1.01 / 2 = 2.505 for the door
    // and 4 + 1.26 / 2 = 4.63 for the window. The window's labels lie at its sill height 0.9. Only
    // the wall is left as an AEC entity.
    EXPECT_EQ(*report,
              "AEC_WALL\n"
              "LINE 2.505 0.0 0.0 -> 2.505 0.4 0.0\n"
              "LINE 2.505 0.4 0.0 -> 2.505 1.15 0.0\n"
              "LINE 4.63 -0.1 0.9 -> 4.63 -0.85 0.9\n"
              "LINE 4.63 0.3 0.9 -> 4.63 -0.1 0.9\n"
              "MTEXT 126 4.53 -0.7375 0.9 h 0.25 at 7 dir 0.0 1.0\n"
              "MTEXT 151 4.98 -0.7375 0.9 h 0.25 at 7 dir 0.0 1.0\n"
              "MTEXT 181 2.855 0.5125 0.0 h 0.25 at 7 dir 0.0 1.0\n"
              "MTEXT 91 2.405 0.6 0.0 h 0.25 at 7 dir 0.0 1.0\n"
              "MTEXT FPH 77 4.105 0.45 0.9 h 0.25 at 7 dir 1.0 0.0\n"
              "MTEXT RPH 90 4.105 0.75 0.9 h 0.25 at 7 dir 1.0 0.0\n");
}

// The keys of the dictionary that the entry `name` of another dictionary names.
std::vector<std::string> keysOf(const std::map<std::string, std::vector<arch::testing::DxfRecord>>& sections,
                                const std::string& name) {
    // Works in two passes: the first finds the handle filed behind the entry's name, the second
    // finds the dictionary with that handle. This way the order of the two dictionaries in the
    // file does not matter.
    std::string handle;
    for (const auto& r : sections.at("OBJECTS")) {
        if (r.type != "DICTIONARY") continue;
        // An entry is a pair of groups, the key in group 3 and its handle next, so the loop stops
        // one short of the end.
        for (std::size_t i = 0; i + 1 < r.groups.size(); ++i)
            if (r.groups[i].first == 3 && r.groups[i].second == name) handle = r.groups[i + 1].second;
    }
    std::vector<std::string> keys;
    for (const auto& r : sections.at("OBJECTS"))
        if (r.type == "DICTIONARY" && r.first(5) == handle)
            for (const auto& [code, value] : r.groups)
                if (code == 3) keys.push_back(value);
    return keys;
}

// Numbering in a drawing whose settings number windows, from 10 in steps of 5, into the text
// property "PosNr" of the set "Fenster" behind the text "F"; then a grip of the door's label
// dragged.
TEST_F(TundrelHost, WindowsAreNumberedAndADraggedLabelGripIsKept) {
    {
        // The block ends the life of this drawing before the host is started on the file written
        // from it.
        AcDbDatabase db(true, true);
        AcDbDictionary* named = nullptr;
        ASSERT_EQ(db.getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
        auto* arch = new AcDbDictionary();
        auto* settings = new AcDbDictionary();
        AcDbObjectId id;
        ASSERT_EQ(named->setAt(L"ARCH", arch, id), Acad::eOk);
        ASSERT_EQ(arch->setAt(L"POS_NR_SETTINGS", settings, id), Acad::eOk);
        // A flat list of type and value pairs, 60 for short integers and 1 for texts, closed by a
        // single 0. The empty texts must stay, because they hold the places of the values behind
        // them.
        resbuf* items = acutBuildList(60, 1, 60, 0, 60, 2, 60, 2, 60, 1, 60, 10, 60, 5, 60, 1, 60, 1, 1, L"Fenster", 1,
                                      L"PosNr", 1, L"", 1, L"", 1, L"R-", 1, L"L-", 60, 0, 1, L"F", 1, L"", 0);
        auto* record = new AcDbXrecord();
        ASSERT_EQ(record->setFromRbChain(*items), Acad::eOk);
        // The record has its own copy of the values, so the list is released here by the code that
        // built it.
        acutRelRb(items);
        // From here on the drawing owns the record, but it stays open until it is closed below.
        ASSERT_EQ(settings->setAt(L"SETTINGS", record, id), Acad::eOk);
        record->close();
        settings->close();
        arch->close();
        named->close();
        ASSERT_EQ(db.dxfOut((dir_.path() / "numbered.dxf").wstring().c_str()), Acad::eOk);
    }
    // The property set is defined before the first window, since numbers go into it. The three
    // windows differ in width, so none can share a number. The grip point 2.405,0.6 is where the
    // text of the door's width stands, and the last argument moves it by 0.2 along x.
    write("run.scr",
          "-AECDWGSETUP M\n"
          "-AECPROPERTYSETDEFINE Fenster AecDbWindow <Enter> PosNr Text <Enter>\n"
          "-AECWALLADD W 0.3 H 2.5 0,0.15 9,0.15 <Enter>\n"
          "-AECDISPLAYSETADDREP \"Plan Medium Detail (100)\" ArchDoorDispRepPlan100 <Enter>\n"
          "-AECDOORADD 1,0.15 2 1.01 2.01 0\n"
          "-AECWINDOWADD 1,0.15 3.5 1.01 1.51 0.9\n"
          "-AECWINDOWADD 1,0.15 5 1.26 1.51 0.9\n"
          "ERASE L <Enter>\n"
          "-AECWINDOWADD 1,0.15 6.5 1.51 1.51 0.9\n"
          "GRIPEDIT 2.405,0.6 2.405,0.6 @0.2,0\n");
    const HostRun r = run("--load TundrelDBX.dbx --script run.scr --save out.dxf numbered.dxf");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::string text = read(dir_.path() / "out.dxf");
    const auto sections = readDxfRecords(text);
    // Three windows were added, yet only two keys remain: the place of the erased one was used
    // again.
    EXPECT_EQ(keysOf(sections, "POS_NR_DICT"), (std::vector<std::string>{"W1", "W2"}));
    std::vector<std::string> values;
    for (const auto& rec : sections.at("OBJECTS"))
        if (rec.type == "AEC_PROPERTY_SET")
            for (const auto& [code, value] : rec.groups)
                if (code == 1) values.push_back(value);
    // Sorted because the order of the property sets in the file is not what is tested.
    std::sort(values.begin(), values.end());
    // The first window gets 10 and the second 10 + 5 = 15. After the erasure the third gets 15
    // again and not 20, each with the text F in front.
    EXPECT_EQ(values, (std::vector<std::string>{"F10", "F15"})) << "the erased window's number went to the next";
    // The door's first stored offset: the width text moved by (0.2, 0, 0).
    std::vector<double> offset;
    for (const auto& rec : sections.at("ENTITIES")) {
        if (rec.type != "AEC_DOOR") continue;
        // Group 1001 opens the extended data of an application. The three groups behind it are the
        // x, y and z of the first offset, hence the bound i + 3.
        for (std::size_t i = 0; i + 3 < rec.groups.size(); ++i)
            if (rec.groups[i] == std::pair<int, std::string>{1001, "ARCH_OFFS_100"} && rec.groups[i + 1].first == 1012)
                for (std::size_t k = 1; k <= 3; ++k) offset.push_back(std::stod(rec.groups[i + k].second));
    }
    // Must be fatal, as the lines below index into the vector. Another size would mean that no
    // offset was stored or that more than one was found.
    ASSERT_EQ(offset.size(), 3u) << r.out;
    EXPECT_NEAR(offset[0], 0.2, 1e-9);
    EXPECT_NEAR(offset[1], 0.0, 1e-9);
    EXPECT_NEAR(offset[2], 0.0, 1e-9);

    // The entries live on in the saved drawing: a window of the first size gets its number.
    write("more.scr", "-AECWINDOWADD 1,0.15 0.5 1.01 1.51 0.9\n");
    const HostRun more = run("--load TundrelDBX.dbx --script more.scr --save more.dxf out.dxf");
    ASSERT_EQ(more.exitCode, 0) << more.out << more.err;
    const auto reopened = readDxfRecords(read(dir_.path() / "more.dxf"));
    // No third key: the new window was matched with an entry read from the file.
    EXPECT_EQ(keysOf(reopened, "POS_NR_DICT"), (std::vector<std::string>{"W1", "W2"}));
    std::vector<std::string> now;
    for (const auto& rec : reopened.at("OBJECTS"))
        if (rec.type == "AEC_PROPERTY_SET")
            for (const auto& [code, value] : rec.groups)
                if (code == 1) now.push_back(value);
    std::sort(now.begin(), now.end());
    // F10 now stands twice, once for each window of the same size, and F15 is unchanged by the new
    // run.
    EXPECT_EQ(now, (std::vector<std::string>{"F10", "F10", "F15"}));
}

}  // namespace
