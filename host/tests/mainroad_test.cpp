// The main job end to end, as make run does it: archhost with the spaces application on the
// example office storey (examples/floor.dxf) and the script a user would type
// (examples/rooms.scr). What it wrote is read back with other readers (mainroad_read.py:
// openpyxl for the room book, ezdxf for the drawing) and held against net areas computed by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <sstream>
#include <string>
#include <vector>

#include "arch_dxf_records.h"
#include "arch_ezdxf.h"
#include "archhost_fixture.h"
#include "arch_fixtures.h"

namespace {

namespace fs = std::filesystem;
using arch::testing::DxfRecord;
using arch::testing::readDxfRecords;

// make run's example files, which the build copies beside the test program.
const fs::path kExamples = arch::testing::programFolder() / "examples";
const std::string kBook = "Comprehensible Areas List1.xlsx";

// The rooms of the office storey in the order rooms.scr makes them, with their net areas from
// the wall faces. Faces: outer walls at x 0.18, y 0.18 and y 11.82; 0.24 walls 0.12 either side of
// their lines (corridor y 4.88 | 5.12 and 6.88 | 7.12, x 19.88 | 20.12 and 11.88 | 12.12); the
// 0.115 walls drawn 2.5 mm off the grid have faces at x 4.945 | 5.06, 9.945 | 10.06,
// 14.945 | 15.06 and 5.945 | 6.06; the shaft's faces at 16.945 | 17.06 and 18.945 | 19.06 across,
// 1.445 | 1.56 and 2.945 | 3.06 up.
struct Room {
    int number;
    const char* what;
    double net;
    double bookTolerance;   // how far the room book's traceable value may lie from `net`
};
const Room kRooms[] = {
    {1, "office S1: (4.945 - 0.18) x (4.88 - 0.18) = 4.765 x 4.7", 22.3955, 0.01},
    {2, "office S2: (9.945 - 5.06) x 4.7 = 4.885 x 4.7", 22.9595, 0.01},
    {3, "office S3: (14.945 - 10.06) x 4.7", 22.9595, 0.01},
    {4, "office S4: (19.88 - 15.06) x 4.7 - shaft outside (19.06 - 16.945) x (3.06 - 1.445) = 22.654 - 3.415725",
     19.238275, 0.01},
    {5, "shaft: (18.945 - 17.06) x (2.945 - 1.56) = 1.885 x 1.385", 2.610725, 0.01},
    {6, "corridor: (19.88 - 0.18) x (6.88 - 5.12) = 19.7 x 1.76", 34.672, 0.01},
    {7, "office N1: (5.945 - 0.18) x (11.82 - 7.12) = 5.765 x 4.7", 27.0955, 0.01},
    {8, "office N2: (11.88 - 6.06) x 4.7 = 5.82 x 4.7", 27.354, 0.01},
    {9, "meeting room: (19.88 - 12.12) x 4.7 = 7.76 x 4.7", 36.472, 0.01},
    // The traceable calculation measures the half circle's figures in dimensions rounded to
    // 5 mm, which the centre of the arc does not lie on: its total differs by 0.06 m².
    {10, "conference: (22 - 20.12) x (11.82 - 0.18) + pi x 5.82^2 / 2 - column 0.3 x 0.3 = 21.8832 + 53.20645 - 0.09",
     74.99965, 0.07},
    {11, "terrace, the closed polyline: 8 x 1.5 + 4 x 1.5", 18.0, 0.01},
};

const Room& roomNumbered(int number) {
    for (const Room& room : kRooms)
        if (room.number == number) return room;
    throw std::out_of_range("no room " + std::to_string(number));
}

class MainRoad : public arch::testing::ArchHostFixture {
protected:
    MainRoad() : ArchHostFixture("mainroad") {}

    void SetUp() override {
        python_ = arch::testing::pythonWith("openpyxl, ezdxf");
        if (python_.empty()) GTEST_SKIP() << "openpyxl and ezdxf are not installed (scripts/install-deps.sh)";
        // make run's user settings: the registry of the run starts from them.
        useExampleUserSettings();
    }

    // make run's steps: the example drawing copied as office.dxf, rooms.scr run on it, saved over.
    HostRun runExample() {
        fs::copy_file(kExamples / "floor.dxf", dir_.path() / "office.dxf", fs::copy_options::overwrite_existing);
        return runOn("office.dxf", (kExamples / "rooms.scr").string());
    }
    HostRun runOn(const std::string& drawing, const std::string& script) {
        return run("--load Kavrax.arx '" + drawing + "' --script '" + script + "' --save-over");
    }

    // The lines mainroad_read.py prints for the file (its output alone, warnings off); empty when
    // it failed. `more`: a further argument.
    std::vector<std::string> readBack(const std::string& kind, const std::string& file, const std::string& more = "") const {
        const fs::path out = dir_.path() / "read.txt";
        const fs::path err = dir_.path() / "read-errors.txt";
        const std::string command = python_ + " -W ignore '" +
                                    (arch::testing::programFolder() / "mainroad_read.py").string() + "' " + kind +
                                    " '" + (dir_.path() / file).string() + "'" +
                                    (more.empty() ? "" : " '" + (dir_.path() / more).string() + "'") + " >'" +
                                    out.string() + "' 2>'" + err.string() + "'";
        const int status = std::system(command.c_str());
        std::istringstream text(read(out));
        std::vector<std::string> lines;
        for (std::string line; std::getline(text, line);) lines.push_back(line);
        EXPECT_EQ(status, 0) << read(out) << read(err);
        return status == 0 ? lines : std::vector<std::string>{};
    }

    // The room book's net area by room number.
    std::map<int, double> bookAreas() const {
        std::map<int, double> areas;
        const auto lines = readBack("book", kBook);
        EXPECT_FALSE(lines.empty());
        if (!lines.empty()) {
            EXPECT_EQ(lines[0], "sheet Area calculation");
        }
        for (const std::string& line : lines) {
            std::istringstream in(line);
            std::string word;
            int number = 0;
            double area = 0.0;
            if (in >> word && word == "room" && in >> number >> area) areas[number] = area;
        }
        return areas;
    }

    // The entity counts, the attribute tags of the blocks, the rooms' stamps and the AEC spaces'
    // outline areas of a saved drawing.
    struct Drawing {
        std::map<std::string, int> counts;
        std::map<std::string, std::string> blocks;              // name: its tags, blank-separated
        std::vector<std::map<std::string, std::string>> stamps;  // tag: text
        std::vector<double> spaces;
    };
    Drawing drawing(const std::string& file) const {
        Drawing d;
        for (const std::string& line : readBack("dxf", file)) {
            std::istringstream in(line);
            std::string word, type;
            int count = 0;
            double area = 0.0;
            if (line.starts_with("stamp\t")) {
                auto& stamp = d.stamps.emplace_back();
                std::istringstream fields(line.substr(6));
                for (std::string field; std::getline(fields, field, '\t');)
                    if (const auto eq = field.find('='); eq != std::string::npos)
                        stamp[field.substr(0, eq)] = field.substr(eq + 1);
                continue;
            }
            in >> word;
            if (word == "count" && in >> type >> count) {
                d.counts[type] = count;
            } else if (word == "block" && in >> type) {
                std::getline(in >> std::ws, d.blocks[type]);
            } else if (word == "space" && in >> area) {
                d.spaces.push_back(area);
            }
        }
        return d;
    }

    // The net area each saved room holds, by its number.
    std::map<int, double> roomAreas(const std::string& file) const {
        std::map<int, double> areas;
        // The records are kept in a variable: a loop over a member of the temporary map would
        // read it after it is gone.
        auto records = readDxfRecords(read(dir_.path() / file));
        for (const DxfRecord& r : records["ENTITIES"]) {
            if (r.type != "ARCH_SPACE") continue;
            bool own = false;
            int doubles = 0;
            for (const auto& [code, value] : r.groups) {
                if (code == 100) own = value == "ARCHCSPACEBASE";
                else if (own && code == 40 && ++doubles == 5) areas[std::stoi(r.after("ARCHCSPACEBASE", 1))] = std::stod(value);
            }
        }
        return areas;
    }
    bool has(const std::string& name) const { return fs::exists(dir_.path() / name); }

    std::string python_;
};

TEST_F(MainRoad, RoomsAndRoomBookHaveTheAreasComputedByHand) {
    const HostRun r = runExample();
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Comprehensible calculation mode is on."), std::string::npos);
    // Each room lists its number, name and areas.
    int listed = 0;
    for (std::size_t at = r.out.find("\n               Number:  "); at != std::string::npos;
         at = r.out.find("\n               Number:  ", at + 1))
        ++listed;
    EXPECT_EQ(listed, 11) << r.out;

    const Drawing saved = drawing("office.dxf");
    EXPECT_EQ(saved.counts.at("AEC_WALL"), 16);
    EXPECT_EQ(saved.counts.at("ARCH_SPACE"), 11);
    ASSERT_EQ(saved.spaces.size(), std::size(kRooms));
    for (std::size_t i = 0; i < saved.spaces.size(); ++i)
        EXPECT_NEAR(saved.spaces[i], kRooms[i].net, 0.01) << kRooms[i].what;

    const auto book = bookAreas();
    ASSERT_EQ(book.size(), std::size(kRooms));
    for (const auto& [number, area] : book) {
        const Room& room = roomNumbered(number);
        EXPECT_NEAR(area, room.net, room.bookTolerance) << room.what;
    }

    // The stamps come from the block folder of the chosen language, without a word to the user;
    // each room's stamp shows its number and its net area, rounded to two decimals.
    EXPECT_EQ(r.out.find("msgbox"), std::string::npos) << r.out;
    EXPECT_EQ(saved.blocks.at("Space1_Centered"), "NUMMER ZIMMER M2 BODEN");
    EXPECT_EQ(saved.blocks.at("Number"), "NUMMER");
    ASSERT_EQ(saved.stamps.size(), std::size(kRooms));
    for (const auto& stamp : saved.stamps) {
        const Room& room = roomNumbered(std::stoi(stamp.at("NUMMER")));
        EXPECT_NEAR(std::stod(stamp.at("M2")), room.net, room.bookTolerance + 0.005) << room.what;
    }
}

// The README's command by hand, without make run's settings: the default language (German) finds
// the stamps in its own block folder; no box, no internal error, nothing on stderr but the files
// saved, and no picture is left in the temporary folder.
TEST_F(MainRoad, TheReadmesCommandWorksWithTheDefaultSettings) {
    fs::remove_all(dir_.path() / "registry");
    fs::create_directories(dir_.path() / "registry");
    const HostRun r = runExample();
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(r.out.find("msgbox"), std::string::npos) << r.out;
    std::istringstream err(r.err);
    for (std::string line; std::getline(err, line);) EXPECT_TRUE(line.starts_with("archhost: workbook saved as")) << line;
    const Drawing saved = drawing("office.dxf");
    EXPECT_EQ(saved.stamps.size(), std::size(kRooms));
    EXPECT_EQ(bookAreas().size(), std::size(kRooms));
    for (const auto& entry : fs::recursive_directory_iterator(dir_.path()))
        EXPECT_NE(entry.path().extension(), ".Emf") << entry.path();
}

// Rooms by point see the walls around the current view: after ZOOM E, walls 500 apart are all in
// it, and a pick in each of two rooms far apart makes both rooms.
TEST_F(MainRoad, RoomsByPointAfterZoomExtentsFindRoomsFarApart) {
    write("apart.scr",
          "-AECWALLADD W 0.2 H 2.5 0,0 4,0 4,3 0,3 C\n"
          "-AECWALLADD 0,500 4,500 4,503 0,503 C\n"
          "ZOOM E\n"
          "ArchRoomByPoint\n"
          "2,1.5\n"
          "2,501.5\n"
          "<Enter>\n");
    const HostRun r = run("--load Kavrax.arx --script apart.scr --save apart.dxf");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(drawing("apart.dxf").counts.at("ARCH_SPACE"), 2);
}

// Other readers see the plan through the proxy graphics of the custom entities: every one of them
// carries graphics; a stamp's graphics hold its texts at the stamp, a wall's the lines of its plan
// outline (across a straight wall, its width), a space's closed outlines its area (arcs drawn as
// chords lose a little of it).
TEST_F(MainRoad, ProxyGraphicsShowTheRoomsToOtherReaders) {
    ASSERT_EQ(runExample().exitCode, 0);
    std::map<std::string, std::pair<int, int>> types;   // type: count, with graphics
    std::map<std::string, std::vector<std::string>> stampTexts;
    int walls = 0, spaces = 0;
    for (const std::string& line : readBack("graphics", "office.dxf")) {
        std::istringstream in(line);
        std::string word;
        if (line.starts_with("stamptext\t")) {
            std::vector<std::string> fields;
            std::istringstream parts(line.substr(10));
            for (std::string field; std::getline(parts, field, '\t');) fields.push_back(field);
            ASSERT_EQ(fields.size(), 3u) << line;
            double sx = 0, sy = 0, tx = 0, ty = 0;
            std::istringstream(fields[0]) >> sx >> sy;
            std::istringstream(fields[1]) >> tx >> ty;
            EXPECT_LT(std::hypot(tx - sx, ty - sy), 3.0) << "a stamp's text far from its stamp: " << line;
            stampTexts[fields[0]].push_back(fields[2]);
            continue;
        }
        in >> word;
        if (word == "graphics") {
            std::string type;
            int count = 0, with = 0;
            in >> type >> count >> with;
            types[type] = {count, with};
        } else if (word == "wall") {
            std::string handle;
            int points = 0;
            double across = 0, width = 0;
            in >> handle >> points >> across >> width;
            ++walls;
            EXPECT_GE(points, 4) << line;
            if (across > 0.0) {
                EXPECT_NEAR(across, width, 1e-6) << line;
            }
        } else if (word == "spacegraphics") {
            double outline = 0, drawn = 0;
            in >> outline >> drawn;
            ++spaces;
            EXPECT_NEAR(drawn, outline, 0.01 * outline) << line;
        }
    }
    for (const char* type : {"AEC_WALL", "AEC_SPACE", "AEC_DOOR", "AEC_WINDOW", "AECS_MEMBER", "ARCH_SPACE",
                             "AEC_MVBLOCK_REF"})
        EXPECT_GT(types[type].first, 0) << type;
    for (const auto& [type, counts] : types) {
        const bool custom = type.starts_with("AEC") || type.starts_with("ARCH");
        EXPECT_EQ(counts.second, custom ? counts.first : 0) << type << ": " << counts.second << " of " << counts.first;
    }
    EXPECT_EQ(walls, 16);
    EXPECT_EQ(spaces, static_cast<int>(std::size(kRooms)));
    // Each stamp shows its room's number (its first text), its name and its net area in square
    // metres.
    ASSERT_EQ(stampTexts.size(), std::size(kRooms));
    std::set<int> numbers;
    for (const auto& [at, texts] : stampTexts) {
        ASSERT_EQ(texts.size(), 4u) << "stamp at " << at;
        const Room& room = roomNumbered(std::stoi(texts[0]));
        numbers.insert(room.number);
        EXPECT_EQ(texts[1], "STANDARD") << room.what;
        EXPECT_NEAR(std::stod(texts[2]), room.net, room.bookTolerance + 0.005) << room.what;
    }
    EXPECT_EQ(numbers.size(), std::size(kRooms));
}

// Opened without the spaces application, the rooms, partial spaces and sketches are entities of
// classes not loaded: saved again, they keep the proxy graphics they were read with.
TEST_F(MainRoad, EntitiesOfModulesNotLoadedKeepTheirProxyGraphics) {
    ASSERT_EQ(runExample().exitCode, 0);
    fs::copy_file(dir_.path() / "office.dxf", dir_.path() / "bare.dxf");
    write("empty.scr", "");
    const HostRun r = run("bare.dxf --script empty.scr --save-over");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    auto before = readDxfRecords(read(dir_.path() / "office.dxf"));
    auto after = readDxfRecords(read(dir_.path() / "bare.dxf"));
    const auto graphicsOf = [](const DxfRecord& record) {
        std::vector<std::string> g;
        bool in = false;
        for (const auto& [code, value] : record.groups) {
            if (code == 92) in = true;
            else if (in && code != 310) break;
            if (in) g.push_back(value);
        }
        return g;
    };
    int kept = 0;
    for (const DxfRecord& b : before["ENTITIES"]) {
        if (!b.type.starts_with("ARCH_")) continue;
        const auto match = std::find_if(after["ENTITIES"].begin(), after["ENTITIES"].end(),
                                        [&](const DxfRecord& a) { return a.first(5) == b.first(5); });
        ASSERT_NE(match, after["ENTITIES"].end()) << b.type << " " << b.first(5);
        EXPECT_EQ(match->type, b.type);
        const auto g = graphicsOf(b);
        EXPECT_FALSE(g.empty()) << b.type << " " << b.first(5);
        EXPECT_EQ(graphicsOf(*match), g) << b.type << " " << b.first(5);
        ++kept;
    }
    EXPECT_EQ(kept, 33) << "rooms, partial spaces and sketches";
}

// ezdxf's drawing add-on, with proxy graphics shown, draws every stamp and every wall of the plan.
TEST_F(MainRoad, RenderedDrawingShowsEveryStampAndWall) {
    if (!arch::testing::pythonImports(python_, "matplotlib"))
        GTEST_SKIP() << "matplotlib is not installed (python3-matplotlib, scripts/install-deps.sh)";
    ASSERT_EQ(runExample().exitCode, 0);
    int stamps = 0, walls = 0;
    for (const std::string& line : readBack("render", "office.dxf", "office.png")) {
        std::istringstream in(line);
        std::string word;
        in >> word;
        if (word == "stamp") {
            double x = 0, y = 0;
            int set = 0;
            in >> x >> y >> set;
            ++stamps;
            EXPECT_GT(set, 0) << "nothing drawn at the stamp: " << line;
        } else if (word == "wall") {
            std::string handle;
            int set = 0;
            in >> handle >> set;
            ++walls;
            EXPECT_GT(set, 0) << "nothing drawn along the wall: " << line;
        }
    }
    EXPECT_EQ(stamps, static_cast<int>(std::size(kRooms)));
    EXPECT_EQ(walls, 16);
}

// LibreOffice, where it is installed, converts the room book to PDF without errors.
TEST_F(MainRoad, RoomBookConvertsToPdf) {
    if (std::system("command -v soffice >/dev/null 2>&1") != 0) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    ASSERT_EQ(runExample().exitCode, 0);
    const std::string folder = dir_.path().string();
    const std::string command = "cd '" + folder + "' && HOME='" + folder + "' soffice --headless --convert-to pdf '" +
                                kBook + "' >soffice.txt 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << read(dir_.path() / "soffice.txt");
    EXPECT_TRUE(fs::exists(dir_.path() / "Comprehensible Areas List1.pdf")) << read(dir_.path() / "soffice.txt");
}

// Reopened and saved again, the drawing keeps its rooms and links. The partial spaces' binary
// stream carries their area-outline flag, which the first run leaves set and the reopened
// drawing clears; the proxy graphics, drawn anew at each save, may differ from the first run's
// in the last bit of a coordinate (the geometry the run computed against the geometry read
// back). Saved once more, the reopened drawing is the same byte for byte.
TEST_F(MainRoad, ReopenedDrawingKeepsItsRoomsAndTheScriptAgainAddsNone) {
    ASSERT_EQ(runExample().exitCode, 0);
    fs::copy_file(dir_.path() / "office.dxf", dir_.path() / "again.dxf");
    write("regen.scr", "REGEN\n");
    const HostRun reopened = runOn("again.dxf", "regen.scr");
    ASSERT_EQ(reopened.exitCode, 0) << reopened.out << reopened.err;
    auto first = readDxfRecords(read(dir_.path() / "office.dxf"));
    auto second = readDxfRecords(read(dir_.path() / "again.dxf"));
    // Drops the proxy graphics: 92 and the 310 groups after it.
    const auto withoutGraphics = [](DxfRecord& record) {
        auto& groups = record.groups;
        for (std::size_t i = 0; i < groups.size(); ++i) {
            if (groups[i].first != 92) continue;
            std::size_t end = i + 1;
            while (end < groups.size() && groups[end].first == 310) ++end;
            groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(i), groups.begin() + static_cast<std::ptrdiff_t>(end));
            return;
        }
    };
    for (const char* section : {"HEADER", "CLASSES", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS"}) {
        std::vector<DxfRecord>& a = first[section];
        std::vector<DxfRecord>& b = second[section];
        ASSERT_EQ(a.size(), b.size()) << section;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (std::string(section) == "ENTITIES" || std::string(section) == "BLOCKS")
                for (DxfRecord* record : {&a[i], &b[i]}) withoutGraphics(*record);
            if (a[i].type == "ARCH_PARTIAL_SPACE")
                for (DxfRecord* record : {&a[i], &b[i]})
                    std::erase_if(record->groups, [](const auto& group) { return group.first == 310; });
            EXPECT_EQ(a[i].type, b[i].type) << section << " " << i;
            EXPECT_TRUE(a[i].groups == b[i].groups) << section << " " << a[i].type << " " << a[i].first(5);
        }
    }
    fs::copy_file(dir_.path() / "again.dxf", dir_.path() / "third.dxf");
    ASSERT_EQ(runOn("third.dxf", "regen.scr").exitCode, 0);
    EXPECT_TRUE(read(dir_.path() / "third.dxf") == read(dir_.path() / "again.dxf"));

    // The same script on its own output: every pick lies in a room already, a warning each.
    const HostRun again = runOn("office.dxf", (kExamples / "rooms.scr").string());
    ASSERT_EQ(again.exitCode, 3) << again.out << again.err;
    EXPECT_NE(again.err.find("rooms.scr:13: warning: The point picked lies inside another room."), std::string::npos)
        << again.err;
    EXPECT_NE(again.out.find("The point picked lies inside another room."), std::string::npos);
    EXPECT_EQ(drawing("office.dxf").counts.at("ARCH_SPACE"), 11);
    EXPECT_EQ(bookAreas().size(), std::size(kRooms));
}

// A wall moved on the saved drawing: the rooms on both sides follow through the reactors and the
// update engine, and the room book made afterwards shows their new areas.
TEST_F(MainRoad, MovedWallUpdatesTheRoomsAndTheRoomBook) {
    ASSERT_EQ(runExample().exitCode, 0);
    // The 0.115 wall between offices S1 and S2, by its line.
    std::string handle;
    auto records = readDxfRecords(read(dir_.path() / "office.dxf"));
    for (const DxfRecord& r : records["ENTITIES"])
        if (r.type == "AEC_WALL" && r.first(10) == "5.0025" && r.first(11) == "5.0025") handle = r.first(5);
    ASSERT_FALSE(handle.empty());
    fs::remove(dir_.path() / kBook);
    write("edit.scr", "MOVE\n#" + handle + "\n<Enter>\n0,0\n0.5,0\nSELECTFIRST\nALL\n<Enter>\nArch_Space_Excel\n@xl-save\n");
    const HostRun r = runOn("office.dxf", "edit.scr");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;

    const struct {
        int number;
        double net;
    } moved[] = {
        {1, (5.445 - 0.18) * 4.7},   // 24.7455
        {2, (9.945 - 5.56) * 4.7},   // 20.6095
        {3, kRooms[2].net},
    };
    const auto rooms = roomAreas("office.dxf");
    const auto book = bookAreas();
    for (const auto& m : moved) {
        EXPECT_NEAR(rooms.at(m.number), m.net, 0.01) << "room " << m.number;
        EXPECT_NEAR(book.at(m.number), m.net, 0.01) << "room " << m.number;
    }
}

// Walls as a drawing made elsewhere has them: a wall from outside ends 10 micrometres inside the
// top wall of a 6 x 4 room, which has a second room beside it. Each pick makes its room with the
// area of its clear outline, 5.8 x 3.8; a pick in no room makes nothing.
TEST_F(MainRoad, RoomsByPointBesideAWallEndingMicrometresInsideAnother) {
    write("rooms.scr",
          "-AECWALLADD\nW\n0.2\n0,0\n6,0\n6,4\n0,4\nC\n"
          "-AECWALLADD\n6,0\n12,0\n12,4\n6,4\n<Enter>\n"
          "-AECWALLADD\n3,6\n3,3.90001\n<Enter>\n"
          "ZOOM\nE\n"
          "ArchRoomByPoint\n1,1\n9,1\n5,5\n<Enter>\n");
    const HostRun r = run("--load Kavrax.arx --script rooms.scr --save rooms.dxf");
    // The pick in no room shows its warning box: the run is saved and says so in its exit code.
    ASSERT_EQ(r.exitCode, 3) << r.out << r.err;
    EXPECT_NE(r.err.find("warning: No space found for this point !"), std::string::npos) << r.err;
    const Drawing saved = drawing("rooms.dxf");
    EXPECT_EQ(saved.counts.at("AEC_WALL"), 8);
    EXPECT_EQ(saved.counts.at("ARCH_SPACE"), 2);
    ASSERT_EQ(saved.spaces.size(), 2u);
    for (const double area : saved.spaces) EXPECT_NEAR(area, 22.04, 1e-6);
}

// The block folder of the stamps: the modules' folder, "Blocks", then the language the user chose
// (a fresh registry gets "German" written as the choice; the build makes the folder of every
// language); a folder once stored is kept whatever the language. A missing folder is reported
// (a warning box: exit code 3) and the folder dialog, left unanswered, changes nothing.
TEST_F(MainRoad, BlockFolderFollowsTheChosenLanguage) {
    const std::string kavrax = "[HKEY_CURRENT_USER\\Software\\Holdrak\\Holdrak AEC Modules\\R15.4\\Kavrax\\";
    // The language's block folder beside the modules of this build.
    const auto blocksOf = [](const char* language) { return (arch::testing::moduleFolder() / "Blocks" / language).generic_string(); };
    const struct {
        const char* what;
        std::string settings;  // HKEY_CURRENT_USER.reg; empty: a fresh registry
        std::string stored;    // the block folder stored afterwards, in Linux form
        bool missing;
    } cases[] = {
        {"a fresh registry", "", blocksOf("German"), false},
        {"English chosen", read(kExamples / "user-settings.reg"), blocksOf("English"), false},
        {"a stored folder that is gone",
         read(kExamples / "user-settings.reg") + "\n" + kavrax + "Settings]\n\"Blocks\"=\"C:\\\\Gone\"\n", "C:/Gone",
         true},
    };
    write("empty.scr", "");
    for (const auto& c : cases) {
        const fs::path registry = dir_.path() / "registry";
        fs::remove_all(registry);
        fs::create_directories(registry);
        if (!c.settings.empty()) write("registry/HKEY_CURRENT_USER.reg", c.settings);
        const HostRun r = run("--load Kavrax.arx --script empty.scr");
        ASSERT_EQ(r.exitCode, c.missing ? 3 : 0) << c.what << "\n" << r.out << r.err;
        EXPECT_EQ(r.out.find("Directory of blocks not found !") != std::string::npos, c.missing) << c.what << "\n" << r.out;
        EXPECT_EQ(r.out.find("[ui] 2 file \"Open\" -> cancel") != std::string::npos, c.missing) << c.what << "\n" << r.out;
        std::string stored = read(registry / "HKEY_CURRENT_USER.reg");
        const std::string key = "\"Blocks\"=\"";
        const auto at = stored.find(key);
        ASSERT_NE(at, std::string::npos) << c.what << "\n" << stored;
        stored = stored.substr(at + key.size(), stored.find('"', at + key.size()) - at - key.size());
        std::string folder;
        for (std::size_t i = 0; i < stored.size(); ++i) {
            if (stored[i] == '\\' && i + 1 < stored.size() && stored[i + 1] == '\\') ++i;  // the file's escape
            folder += stored[i] == '\\' ? '/' : stored[i];
        }
        EXPECT_EQ(folder, c.stored) << c.what;
    }
}

// Bad input: the system's message, a non-zero exit where the run failed, and no output file
// that the run did not finish.
TEST_F(MainRoad, BadInputGivesItsMessageAndLeavesNoPartialOutput) {
    const std::string floor = (kExamples / "floor.dxf").string();
    const std::string text = read(floor);
    write("damaged.dxf", text.substr(0, text.size() / 2));
    write("outside.scr", "ArchRoomByPoint\n50,50\n<Enter>\n");
    write("notafolder", "");
    const struct {
        const char* what;
        std::string args;
        int exitCode;
        const char* message;
    } cases[] = {
        // The warning box of a pick that makes no room: the run ends with exit code 3, saved.
        {"a point outside every room", "'" + floor + "' --script outside.scr --save out.dxf", 3,
         "outside.scr:2: warning: No space found for this point !"},
        // The room command ends without a word when no walls are in view; the picks then reach
        // the command prompt.
        {"a drawing without walls", "--script '" + (kExamples / "rooms.scr").string() + "' --save out.dxf", 1,
         "error: unknown command \"2.5,2.5\""},
        {"an output folder that cannot be written", "'" + floor + "' --script '" + (kExamples / "rooms.scr").string() +
                                                          "' --save notafolder/out.dxf",
         1, "error: @xl-save: cannot write notafolder/"},
        {"a damaged drawing", "damaged.dxf --script '" + (kExamples / "rooms.scr").string() + "' --save out.dxf", 2,
         "cannot open the drawing damaged.dxf"},
    };
    for (const auto& c : cases) {
        fs::remove(dir_.path() / "out.dxf");
        const HostRun r = run("--load Kavrax.arx " + c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.what << "\n" << r.out << r.err;
        EXPECT_NE((r.out + r.err).find(c.message), std::string::npos) << c.what << "\n" << r.out << r.err;
        EXPECT_EQ(has("out.dxf"), c.exitCode == 0 || c.exitCode == 3) << c.what;
        EXPECT_FALSE(has(kBook)) << c.what;
    }
}

// A new user's space groups: three rooms from 4 x 3 closed polylines, one group over all three
// and one over the first room alone, which already belongs to the first; saved, reopened and
// listed.
TEST_F(MainRoad, SpaceGroupsAreSavedWithTheirStampsAndListTheirRooms) {
    write("groups.scr",
          "RECTANG\n0,0\n4,3\nRECTANG\n5,0\n9,3\nRECTANG\n10,0\n14,3\n"
          "Arch_PolyRooms\n2,1.5\n7,1.5\n12,1.5\n<Enter>\n"
          // The rooms are picked by their stamps, which stand at their centres.
          "Arch_Space_Group\n2,1.5\n7,1.5\n12,1.5\n<Enter>\n7,6\n@dialog sheet ok\n"
          "Arch_Space_Group\n2,1.5\n<Enter>\n2,6\n@dialog sheet ok\n");
    write("list.scr", "SELECTFIRST\nALL\n<Enter>\nLIST\n");
    const HostRun made = run("--load Kavrax.arx --script groups.scr --save groups.dxf");
    ASSERT_EQ(made.exitCode, 0) << made.out << made.err;

    const Drawing saved = drawing("groups.dxf");
    EXPECT_EQ(saved.counts.count("ARCH_SPACEGROUP") ? saved.counts.at("ARCH_SPACEGROUP") : 0, 2);
    EXPECT_EQ(saved.counts.count("ACAD_PROXY_ENTITY"), 0u);
    EXPECT_EQ(saved.blocks.count("Group1_Left") ? saved.blocks.at("Group1_Left") : "", "NUMMER ZIMMER M2");
    int nodeStamps = 0;
    for (const auto& stamp : saved.stamps) nodeStamps += stamp.count("BODEN") == 0 ? 1 : 0;
    EXPECT_EQ(nodeStamps, 2) << "each node has its own stamp";

    const HostRun listed = run("--load Kavrax.arx groups.dxf --script list.scr");
    ASSERT_EQ(listed.exitCode, 0) << listed.out << listed.err;
    const auto times = [&](const std::string& text) {
        int n = 0;
        for (auto at = listed.out.find(text); at != std::string::npos; at = listed.out.find(text, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(times(" with 3 assignments."), 1) << listed.out;
    EXPECT_EQ(times("does not contain assignments !"), 1);
    EXPECT_EQ(times("Assigned to:"), 3);
}

}  // namespace
