// Saved DXF files hold no dangling links, and reading pairs layouts with the block records of
// model and paper space.
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "arch_fixtures.h"

#include "AcDbDxfFile.h"
#include "dbents.h"
#include "dbmain.h"
#include "dxf_support.h"

namespace {

namespace fs = std::filesystem;

using dxftest::open;
using dxftest::save;

using Pair = std::pair<int, std::string>;

// Reads two lines at a time, a group code and its value, so "  0" and "SECTION" become {0,
// "SECTION"}. A last code line without a value is dropped, and a code line that is not a number
// makes std::stoi throw, which fails the test.
std::vector<Pair> pairsOf(const std::string& text) {
    std::vector<Pair> pairs;
    std::istringstream in(text);
    std::string code, value;
    // std::getline leaves the '\r' of a CR LF line end in the string; without removing it, handles
    // and names would not equal the plain literals they are compared with.
    auto trim = [](std::string s) {
        while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
        while (!s.empty() && s.front() == ' ') s.erase(0, 1);
        return s;
    };
    while (std::getline(in, code) && std::getline(in, value)) pairs.emplace_back(std::stoi(trim(code)), trim(value));
    return pairs;
}

// The links (owner and reference groups) that name a handle no record of the file has.
std::vector<Pair> danglingLinks(const std::string& text) {
    const std::vector<Pair> pairs = pairsOf(text);
    // The handles are collected in a pass of their own because a link may name a record that comes
    // later in the file. Group 105 counts as well as 5, since DIMSTYLE records carry their handle
    // there.
    std::set<std::string> handles;
    for (const auto& [code, value] : pairs)
        if (code == 5 || code == 105) handles.insert(value);
    std::vector<Pair> dangling;
    for (const auto& [code, value] : pairs) {
        const bool link = code == 330 || code == 340 || code == 350 || code == 360;
        // The value "0" is the null handle and means no link, so it is not dangling. Other values
        // are compared as text, so a link must be spelled exactly like the handle.
        if (link && value != "0" && handles.count(value) == 0) dangling.emplace_back(code, value);
    }
    return dangling;
}

// The records of one type: each as its groups.
std::vector<std::vector<Pair>> recordsOf(const std::string& text, const std::string& type) {
    std::vector<std::vector<Pair>> out;
    // Points into `out`, whose growth may move its elements. That is harmless here, because the
    // vector grows only in the statement that also sets this pointer anew.
    std::vector<Pair>* current = nullptr;
    for (const Pair& p : pairsOf(text)) {
        if (p.first == 0) {
            // A group 0 ends the record before it and starts the next; for a record of another
            // type the pointer becomes null and its groups are skipped. The group 0 itself is not
            // stored.
            current = p.second == type ? &out.emplace_back() : nullptr;
            continue;
        }
        if (current != nullptr) current->push_back(p);
    }
    return out;
}

// Gives the value of the earliest group with this code, so the order of groups in the record
// matters where a code repeats. A missing group gives the same empty string as an empty value.
std::string first(const std::vector<Pair>& rec, int code) {
    for (const auto& [c, v] : rec)
        if (c == code) return v;
    return "";
}

// The group of the AcDbLayout part of a LAYOUT (its name, its block record).
std::string layoutGroup(const std::vector<Pair>& rec, int code) {
    bool inLayout = false;
    for (const auto& [c, v] : rec) {
        // Each group 100 switches the flag on or off, so only groups after the AcDbLayout marker
        // count. In a LAYOUT made by drawing(), the 330 with the owner "1A" stands before the
        // marker and is passed over, and the later 330 with "1B" is returned.
        if (c == 100) inLayout = v == "AcDbLayout";
        else if (inLayout && c == code) return v;
    }
    return "";
}

std::string upper(std::string text) {
    // The cast to unsigned char is needed because std::toupper is undefined for negative values,
    // which bytes above 127 can have as plain char.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Layout name -> block record name (in capitals), for layouts and block records that name each other; a
// layout or block record of model or paper space that is not paired shows as "unpaired".
std::map<std::string, std::string> layoutPairs(const std::string& text) {
    std::map<std::string, std::vector<Pair>> records;   // block records by handle
    for (const auto& rec : recordsOf(text, "BLOCK_RECORD")) records[first(rec, 5)] = rec;
    std::map<std::string, std::string> pairs;
    std::set<std::string> pairedRecords;
    for (const auto& layout : recordsOf(text, "LAYOUT")) {
        const std::string name = layoutGroup(layout, 1);
        auto it = records.find(layoutGroup(layout, 330));
        // A pair needs both directions: the layout's 330 must find a block record, and that
        // record's 340 must name the layout's own handle. If layout 26 names record 1B while 1B
        // names 1E, layout 26 is unpaired.
        if (it == records.end() || first(it->second, 340) != first(layout, 5)) {
            pairs[name] = "unpaired";
            continue;
        }
        pairs[name] = upper(first(it->second, 2));
        pairedRecords.insert(it->first);
    }
    // The first loop starts from the layouts and cannot see a space that no layout claims, so this
    // one goes over the block records. The parentheses around the name keep such an entry apart
    // from the layout names used as keys.
    for (const auto& [handle, rec] : records) {
        const std::string name = upper(first(rec, 2));
        // Comparing rfind at position 0 with 0 tests for a prefix, so numbered spaces such as
        // "*PAPER_SPACE0" are included, while ordinary blocks are left out.
        if (name.rfind("*MODEL_SPACE", 0) != 0 && name.rfind("*PAPER_SPACE", 0) != 0) continue;
        if (pairedRecords.count(handle) == 0) pairs["(" + name + ")"] = "unpaired";
    }
    return pairs;
}

// The reverse of pairsOf: each pair becomes a code line and a value line.
std::string groups(const std::vector<Pair>& pairs) {
    std::string out;
    for (const auto& [code, value] : pairs) out += std::to_string(code) + "\n" + value + "\n";
    return out;
}

// A small AC1015 drawing: the block records (handle, name, layout handle) and the layouts
// (handle, name, block record handle; "" leaves the group out).
struct Space {
    std::string handle, name, layout;
};
struct Layout {
    std::string handle, name, block;
};

// Puts the sections together as one list of groups and turns it into text at the end. Handles 1,
// C, 1A and 50 are used by the fixed records, and the LINE is owned by 1F, so callers give the
// model space the handle 1F and keep their other handles clear of these.
std::string drawing(const std::vector<Space>& spaces, const std::vector<Layout>& layouts) {
    std::vector<Pair> g = {{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"},
                           {9, "$HANDSEED"}, {5, "200"}, {0, "ENDSEC"},
                           {0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "BLOCK_RECORD"}, {5, "1"},
                           {330, "0"}, {100, "AcDbSymbolTable"}, {70, std::to_string(spaces.size())}};
    for (const Space& s : spaces)
        g.insert(g.end(), {{0, "BLOCK_RECORD"}, {5, s.handle}, {330, "1"}, {100, "AcDbSymbolTableRecord"},
                           {100, "AcDbBlockTableRecord"}, {2, s.name}, {340, s.layout}});
    g.insert(g.end(), {{0, "ENDTAB"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "BLOCKS"}});
    // Block begins and ends take handles from 100 hexadecimal upwards, above the ones the cases
    // use and below the $HANDSEED of 200.
    int next = 0x100;
    auto handle = [&] {
        char text[16];
        std::snprintf(text, sizeof text, "%X", next++);
        return std::string(text);
    };
    // Each space needs a BLOCK and ENDBLK owned by its block record. Braced lists are evaluated
    // from left to right, so the first space gets 100 for its BLOCK and 101 for its ENDBLK.
    for (const Space& s : spaces)
        g.insert(g.end(), {{0, "BLOCK"}, {5, handle()}, {330, s.handle}, {100, "AcDbEntity"}, {8, "0"},
                           {100, "AcDbBlockBegin"}, {2, s.name}, {70, "0"}, {10, "0"}, {20, "0"},
                           {30, "0"}, {3, s.name}, {0, "ENDBLK"}, {5, handle()}, {330, s.handle},
                           {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbBlockEnd"}});
    g.insert(g.end(), {{0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"},
                       {0, "LINE"}, {5, "50"}, {330, "1F"}, {100, "AcDbEntity"}, {8, "0"},
                       {100, "AcDbLine"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "1"}, {21, "1"}, {31, "0"},
                       {0, "ENDSEC"}, {0, "SECTION"}, {2, "OBJECTS"},
                       {0, "DICTIONARY"}, {5, "C"}, {330, "0"}, {100, "AcDbDictionary"}, {281, "1"},
                       {3, "ACAD_LAYOUT"}, {350, "1A"},
                       {0, "DICTIONARY"}, {5, "1A"}, {330, "C"}, {100, "AcDbDictionary"}, {281, "1"}});
    // These name and handle entries continue the dictionary 1A, the last record added above, so
    // they must come before the first LAYOUT starts a new record.
    for (const Layout& l : layouts) g.insert(g.end(), {{3, l.name}, {350, l.handle}});
    for (const Layout& l : layouts) {
        g.insert(g.end(), {{0, "LAYOUT"}, {5, l.handle}, {330, "1A"}, {100, "AcDbPlotSettings"},
                           {2, "none_device"}, {70, "688"}, {100, "AcDbLayout"}, {1, l.name},
                           {70, "1"}, {71, "1"}});
        // Added after the AcDbLayout marker, where layoutGroup looks for it; the 330 further up is
        // the owner, the layout dictionary.
        if (!l.block.empty()) g.emplace_back(330, l.block);
    }
    g.insert(g.end(), {{0, "ENDSEC"}, {0, "EOF"}});
    return groups(g);
}

// Whether another DXF reader takes the file; empty when it does or is not installed (the second
// string then says so).
std::pair<std::string, std::string> secondReader(const fs::path& file) {
    // The script exits with 1 when the audit reports errors, and Python itself exits with a
    // nonzero status when readfile throws, so the exit status covers both kinds of refusal.
    const std::string script =
        "import sys, ezdxf\n"
        "doc = ezdxf.readfile(sys.argv[1])\n"
        "auditor = doc.audit()\n"
        "errors = [e.message for e in auditor.errors]\n"
        "print('\\n'.join(errors))\n"
        "sys.exit(1 if errors else 0)\n";
    for (const char* python : {"python3", "/usr/bin/python3"}) {
        // A trial import decides whether this interpreter is usable; the first one that has ezdxf
        // gives the result and the loop goes no further.
        if (std::system((std::string(python) + " -c 'import ezdxf' >/dev/null 2>&1").c_str()) != 0) continue;
        const fs::path out = file.parent_path() / "ezdxf.txt";
        const fs::path program = file.parent_path() / "audit.py";
        // The unnamed stream is destroyed at the end of this statement, which writes and closes
        // the script before Python is started on it.
        std::ofstream(program) << script;
        const fs::path err = file.parent_path() / "ezdxf-err.txt";
        // The audit's findings come on stdout; stderr only tells why a run failed.
        const std::string command = std::string(python) + " -W ignore '" + program.string() + "' '" + file.string() +
                                    "' >'" + out.string() + "' 2>'" + err.string() + "'";
        const int status = std::system(command.c_str());
        std::ifstream in(out), inErr(err);
        std::stringstream text, errText;
        text << in.rdbuf();
        errText << inErr.rdbuf();
        return {status == 0 ? "" : "ezdxf: " + text.str() + errText.str(), ""};
    }
    return {"", "ezdxf is not installed"};
}

TEST(DxfLinks, DrawingWithoutLinkedLayoutsIsSavedWithEveryLinkInTheFile) {
    const fs::path fixture = arch::testing::dxfFixtureFolder() / "cc_dxflib.dxf";
    ARCH_REQUIRE_FIXTURE(fixture);
    AcDbDatabase db(false, true);
    std::wstring message;
    ASSERT_EQ(acdbReadDxfFile(&db, fixture.wstring().c_str(), &message), Acad::eOk) << dxftest::narrow(message);
    const std::string text = save(db);
    EXPECT_EQ(danglingLinks(text), std::vector<Pair>());
    const std::map<std::string, std::string> expected = {
        {"Model", "*MODEL_SPACE"}, {"Layout1", "*PAPER_SPACE"}, {"Layout2", "*PAPER_SPACE0"}};
    // The map comparison is exact, so an extra layout or an unpaired space fails it as much as a
    // wrong pairing does.
    EXPECT_EQ(layoutPairs(text), expected);
    // Read again, nothing more is repaired.
    EXPECT_EQ(save(*open(text)), text);

    arch::testing::TempFolder folder("dxf-links");
    const fs::path saved = folder.path() / "saved.dxf";
    // Binary mode keeps the line ends exactly as the writer made them, and the temporary stream is
    // closed before the second reader opens the file.
    std::ofstream(saved, std::ios::binary) << text;
    const auto [refused, skipped] = secondReader(saved);
    EXPECT_EQ(refused, "");
    // A machine without ezdxf still passes; the message shows in the log that this part of the
    // check did not run.
    if (!skipped.empty()) std::printf("second reader skipped: %s\n", skipped.c_str());
}

// Every sample drawing, saved: no dangling link, every layout and space paired.
TEST(DxfLinks, SampleDrawingsAreSavedWithEveryLinkInTheFile) {
    const fs::path folder = arch::testing::dxfFixtureFolder();
    ARCH_REQUIRE_FIXTURE(folder);
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string ext = entry.path().extension().string();
        // Comparing in capitals takes ".DXF" as well as ".dxf" and leaves out other files in the
        // folder.
        if (upper(ext) != ".DXF") continue;
        SCOPED_TRACE(entry.path().filename().string());
        AcDbDatabase db(false, true);
        if (acdbReadDxfFile(&db, entry.path().wstring().c_str()) != Acad::eOk) continue;   // refused clearly elsewhere
        const std::string text = save(db);
        EXPECT_EQ(danglingLinks(text), std::vector<Pair>());
        int modelLayouts = 0;
        for (const auto& [layout, space] : layoutPairs(text)) {
            EXPECT_NE(space, "unpaired") << layout;
            // Counted over all layouts of the drawing, because two layouts could each look paired
            // on their own while a drawing must have exactly one for model space.
            if (space == "*MODEL_SPACE") ++modelLayouts;
        }
        EXPECT_EQ(modelLayouts, 1);
    }
}

TEST(DxfLinks, LayoutsAndSpacesArePairedOnReading) {
    struct Case {
        const char* desc;
        std::string text;
        std::map<std::string, std::string> pairs;
    };
    // The first case is already consistent and must come through unchanged; each of the others
    // breaks one link or leaves one out. In the third, Layout2 names record 98, which does not
    // exist, and is expected to end up with a new space, "*PAPER_SPACE0".
    const Case cases[] = {
        {"paired already",
         drawing({{"1F", "*Model_Space", "22"}, {"1B", "*Paper_Space", "1E"}},
                 {{"22", "Model", "1F"}, {"1E", "Layout1", "1B"}}),
         {{"Model", "*MODEL_SPACE"}, {"Layout1", "*PAPER_SPACE"}}},
        {"layout naming a missing block record that names the layout",
         drawing({{"1F", "*Model_Space", "22"}, {"1B", "*Paper_Space", "1E"}},
                 {{"22", "Model", "1F"}, {"1E", "Layout1", "99"}}),
         {{"Model", "*MODEL_SPACE"}, {"Layout1", "*PAPER_SPACE"}}},
        {"layout naming a missing block record: it gets one",
         drawing({{"1F", "*Model_Space", "22"}, {"1B", "*Paper_Space", "1E"}},
                 {{"22", "Model", "1F"}, {"1E", "Layout1", "1B"}, {"26", "Layout2", "98"}}),
         {{"Model", "*MODEL_SPACE"}, {"Layout1", "*PAPER_SPACE"}, {"Layout2", "*PAPER_SPACE0"}}},
        {"layout without a block-record group: dropped",
         drawing({{"1F", "*Model_Space", "22"}, {"1B", "*Paper_Space", "1E"}},
                 {{"22", "Model", "1F"}, {"1E", "Layout1", "1B"}, {"26", "Broken", ""}}),
         {{"Model", "*MODEL_SPACE"}, {"Layout1", "*PAPER_SPACE"}}},
        {"paper space without a layout: it gets one",
         drawing({{"1F", "*Model_Space", "22"}, {"1B", "*Paper_Space", "97"}}, {{"22", "Model", "1F"}}),
         {{"Model", "*MODEL_SPACE"}, {"Layout1", "*PAPER_SPACE"}}},
        {"model space without its layout: it gets \"Model\"",
         drawing({{"1F", "*Model_Space", "0"}, {"1B", "*Paper_Space", "1E"}}, {{"1E", "Layout1", "1B"}}),
         {{"Model", "*MODEL_SPACE"}, {"Layout1", "*PAPER_SPACE"}}},
        {"two layouts naming one block record: the second gets another",
         drawing({{"1F", "*Model_Space", "22"}, {"1B", "*Paper_Space", "1E"}},
                 {{"22", "Model", "1F"}, {"1E", "Layout1", "1B"}, {"26", "Layout2", "1B"}}),
         {{"Model", "*MODEL_SPACE"}, {"Layout1", "*PAPER_SPACE"}, {"Layout2", "*PAPER_SPACE0"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        auto db = open(c.text);
        const std::string text = save(*db);
        EXPECT_EQ(layoutPairs(text), c.pairs);
        EXPECT_EQ(danglingLinks(text), std::vector<Pair>());
        // Reading the saved text and saving it again must change nothing, which shows that the
        // first reading left no repair for a second one.
        EXPECT_EQ(save(*open(text)), text);
    }
}

TEST(DxfLinks, LinksToObjectsTheFileDoesNotHoldAreWrittenAsNone) {
    // The first true asks for the default drawing, which supplies the model space that the line is
    // appended to.
    AcDbDatabase db(true, true);
    // A line that names a persistent reactor that is erased, and one that names an extension
    // dictionary that is not in the file (an erased one).
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    const AcDbObjectId lineId = dxftest::appendTo(db.modelSpaceId(), line);
    auto* gone = new AcDbXrecord;
    AcDbObjectId goneId;
    ASSERT_EQ(db.addAcDbObject(goneId, gone), Acad::eOk);
    // addAcDbObject leaves the new object open, so it has to be closed before it can be opened for
    // writing and erased below.
    gone->close();
    AcDbLine* opened = nullptr;
    ASSERT_EQ(acdbOpenObject(opened, lineId, AcDb::kForWrite), Acad::eOk);
    // The reactor is attached while the xrecord is still alive; erasing it afterwards leaves the
    // line holding the id of an erased object.
    opened->addPersistentReactor(goneId);
    opened->close();
    ASSERT_EQ(acdbOpenObject(gone, goneId, AcDb::kForWrite), Acad::eOk);
    gone->erase();
    gone->close();
    // An entity no block record holds is not in the file either.
    auto* loose = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 1, 0));
    AcDbObjectId looseId;
    // The line gets an id in the database but is never appended to a block record, so it has no
    // place in the ENTITIES or BLOCKS section.
    ASSERT_EQ(db.addAcDbObject(looseId, loose), Acad::eOk);
    loose->close();
    ASSERT_EQ(acdbOpenObject(opened, lineId, AcDb::kForWrite), Acad::eOk);
    opened->addPersistentReactor(looseId);
    opened->close();

    const std::string text = save(db);
    EXPECT_EQ(danglingLinks(text), std::vector<Pair>());
    const auto lines = recordsOf(text, "LINE");
    // A single LINE also shows that the loose one was not written.
    ASSERT_EQ(lines.size(), 1u);
    // The reactor group is written ahead of the owner, which is a 330 too, so the earliest 330 is
    // a reactor. The slot stays in the record with the null handle in place of the erased
    // object's.
    EXPECT_EQ(first(lines[0], 330), "0");   // the first reactor: the erased xrecord
}

}  // namespace
