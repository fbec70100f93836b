// The room book end to end: archhost loads Kavrax, rooms are made from two closed polylines of a
// metre drawing, the selection is exported, and the workbook the host saves is read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ZubReg.h"
#include "arch_ezdxf.h"
#include "archhost_fixture.h"
#include "roombook_drawing.h"
#include "win/text.h"
#include "winreg.h"
#include "xl/CellRef.h"
#include "xl/Workbook.h"
#include "xl/Xlsx.h"

namespace {

namespace fs = std::filesystem;

class RoomBookHost : public arch::testing::ArchHostFixture {
protected:
    RoomBookHost() : ArchHostFixture("roombook-host") {}

    // The host's registry (in the run's HOME) gets the traceable list's template and the folder
    // of the pictures, both in the run's folder.
    void prepareRegistry() {
        const fs::path templateFile = dir_.path() / "Comprehensible Areas List.xlt";
        ASSERT_TRUE(roombook::writeTemplate(templateFile));
        fs::create_directories(dir_.path() / "temp");
        const std::string previous = win::registryFolder();
        const fs::path registry = dir_.path() / ".config" / "archrooms" / "registry";
        fs::create_directories(registry);
        win::setRegistryFolder(registry.string());
        EXPECT_EQ(SetPlavex14VarToUser(L"PLVXTEMP", win::fromUtf8((dir_.path() / "temp").string()).c_str()), 1);
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Holdrak\\Holdrak AEC Modules\\R15.4\\Kavrax\\ExcelTemplate", 0,
                                  nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        const std::wstring path = win::fromUtf8(templateFile.string());
        RegSetValueExW(key, L"Template_1", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                       DWORD((path.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
        win::setRegistryFolder(previous);
    }
    // The workbook the run saved in its folder; none when there is none or it cannot be read.
    std::optional<xl::Workbook> savedWorkbook() const {
        fs::path saved;
        for (const auto& entry : fs::directory_iterator(dir_.path()))
            if (entry.path().extension() == ".xlsx") saved = entry.path();
        if (saved.empty()) return std::nullopt;
        auto read = xl::readXlsx(saved);
        if (!read.ok()) return std::nullopt;
        return std::move(std::get<0>(read.result));
    }
};

TEST_F(RoomBookHost, TwoRoomsFromPolylinesGoIntoTheWorkbook) {
    prepareRegistry();
    write("book.scr",
          "PLINE\n0,0\n6,0\n6,2\n2,2\n2,4\n0,4\nC\n"
          "RECTANG\n10,0\n14,3\n"
          "ZOOM\nW\n-1,-1\n15,5\n"
          "Arch_Space_Calc\n"
          "Arch_PolyRooms\n1,1\n12,1\n<Enter>\n"
          "SELECTFIRST\nALL\n<Enter>\n"
          "Arch_Space_Excel\n");
    const HostRun run = this->run("--load Kavrax.arx --script book.scr --save book.dxf");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("Finished"), std::string::npos) << run.out;

    const std::optional<xl::Workbook> book = savedWorkbook();
    ASSERT_TRUE(book) << run.out;
    const xl::Worksheet& sheet = book->sheets()[size_t(book->activeSheet())];
    EXPECT_EQ(sheet.name(), L"Area calculation");

    // Each room from row 7 on: its heading in B (12 bold), its gross and net area in F beside
    // their labels in C, and its traceable section: the heading in D, one row per figure (label,
    // formula, value) and the section's total beside "Net area:" in D, all outline-grouped.
    auto text = [](const xl::Cell* cell) {
        const auto* value = cell != nullptr ? std::get_if<std::wstring>(&cell->value) : nullptr;
        return value != nullptr ? *value : std::wstring();
    };
    auto number = [](const xl::Cell* cell) {
        const auto* value = cell != nullptr ? std::get_if<double>(&cell->value) : nullptr;
        return value != nullptr ? *value : -1.0;
    };
    struct FigureRow {
        std::wstring label, formula;
        double value;
        bool operator==(const FigureRow&) const = default;
    };
    std::vector<double> gross, net, totals;
    std::vector<FigureRow> figures;
    std::vector<int> sectionRows;  // the row after each section's heading
    std::vector<std::wstring> coverings;
    int headings = 0;
    for (int row = 7; row < 300; ++row) {
        auto at = [&](const wchar_t* column) { return sheet.cell(xl::parseCell(column + std::to_wstring(row)).value()); };
        const xl::Cell* b = at(L"B");
        if (b != nullptr && b->style.bold && b->style.fontSize == 12) ++headings;
        if (text(at(L"C")) == L"Gross area:") gross.push_back(number(at(L"F")));
        if (text(at(L"C")) == L"Net area:") net.push_back(number(at(L"F")));
        const std::wstring d = text(at(L"D"));
        // The room's floor covering, outside its section: the rooms of the polylines have the
        // room creation dialog's entry.
        if (text(at(L"C")) == L"Covering") {
            coverings.push_back(d);
            continue;
        }
        if (d.empty()) continue;
        EXPECT_EQ(sheet.rowLevel(row), 1) << "row " << row << " belongs to a grouped section";
        if (d == L"Comprehensible area calculation mode:") sectionRows.push_back(row + 1);
        if (d == L"Net area:") totals.push_back(number(at(L"F")));
        if (d.starts_with(L"PA-")) figures.push_back({d, text(at(L"E")), number(at(L"F"))});
    }
    EXPECT_EQ(headings, 2);
    EXPECT_EQ(coverings, (std::vector<std::wstring>{L"STANDARD", L"STANDARD"}));
    EXPECT_EQ(gross, (std::vector<double>{16, 12}));
    EXPECT_EQ(net, (std::vector<double>{16, 12}));
    EXPECT_EQ(sectionRows.size(), 2u);
    EXPECT_EQ(totals, (std::vector<double>{16, 12}));
    const std::vector<FigureRow> expected{{L"PA-1", L"6. x 2.", 12}, {L"PA-2", L"2. x 2.", 4}, {L"PA-1", L"3. x 4.", 12}};
    EXPECT_EQ(figures, expected);

    // Each room's overview sketch, then its section's picture of the calculation in column B from
    // the row after its heading.
    std::vector<int> pictureRows;
    for (const xl::Picture& picture : sheet.pictures()) {
        EXPECT_EQ(picture.from.column, 2);
        EXPECT_EQ(picture.extension, "emf");
        pictureRows.push_back(picture.from.row);
    }
    ASSERT_EQ(pictureRows.size(), 4u);
    EXPECT_EQ((std::vector<int>{pictureRows[1], pictureRows[3]}), sectionRows);
    EXPECT_LT(pictureRows[0], sectionRows[0]) << "the first room's overview before its section";
    EXPECT_GT(pictureRows[2], sectionRows[0]);
    EXPECT_LT(pictureRows[2], sectionRows[1]);

    // The saved drawing holds each room's area sketch with its calculation line.
    const std::string dxf = ArchHostFixture::read(dir_.path() / "book.dxf");
    size_t sketches = 0;
    for (size_t at = dxf.find("ARCH_SPACE_SKETCH"); at != std::string::npos; at = dxf.find("ARCH_SPACE_SKETCH", at + 1))
        ++sketches;
    EXPECT_GE(sketches, 2u);
    EXPECT_NE(dxf.find("Net area:16."), std::string::npos);
    EXPECT_NE(dxf.find("Net area:12."), std::string::npos);
}

// The cross table of two rooms from polylines of a metre drawing (an L of 6 x 2 + 2 x 2 and a
// 4 x 3 rectangle) into a workbook, then into the drawing as a table block inserted once.
TEST_F(RoomBookHost, TheCrossTableGoesIntoTheWorkbookAndIntoTheDrawing) {
    prepareRegistry();
    write("cross.scr",
          "PLINE\n0,0\n6,0\n6,2\n2,2\n2,4\n0,4\nC\n"
          "RECTANG\n10,0\n14,3\n"
          "ZOOM\nW\n-1,-1\n15,5\n"
          "Arch_PolyRooms\n1,1\n12,1\n<Enter>\n"
          "ArchDEBUG_RB\n19\nALL\n<Enter>\n"
          "ArchDEBUG_RB\n20\nALL\n<Enter>\n@dialog 150 ok\n30,0\n"
          "ArchDEBUG_RB\n20\nALL\n<Enter>\n@dialog 150 ok\n");
    const HostRun run = this->run("--load Kavrax.arx --script cross.scr --save cross.dxf");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;

    const std::optional<xl::Workbook> book = savedWorkbook();
    ASSERT_TRUE(book) << run.out;
    const xl::Worksheet& sheet = book->sheets()[size_t(book->activeSheet())];
    auto cell = [&](const wchar_t* at) { return sheet.cell(xl::parseCell(at).value()); };
    auto text = [](const xl::Cell* c) {
        const auto* value = c != nullptr ? std::get_if<std::wstring>(&c->value) : nullptr;
        return value != nullptr ? *value : std::wstring();
    };
    EXPECT_EQ(text(cell(L"A3")), L"Space program number:");
    EXPECT_EQ(text(cell(L"B3")), L"Name:");
    EXPECT_FALSE(text(cell(L"C3")).empty()) << "one style column";
    EXPECT_TRUE(text(cell(L"D3")).empty()) << "then the sum column";
    double sum = -1.0;
    for (int row = 4; row < 40; ++row) {
        if (text(cell((L"A" + std::to_wstring(row)).c_str())) != L"Sum") continue;
        const xl::Cell* total = cell((L"D" + std::to_wstring(row)).c_str());
        if (const auto* v = total != nullptr ? std::get_if<double>(&total->value) : nullptr) sum = *v;
    }
    EXPECT_DOUBLE_EQ(sum, 28.0);

    const auto found = arch::testing::runEzdxf(dir_.path() / "cross.dxf", R"(import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
block = doc.blocks.get("Kavrin")
kinds = sorted({e.dxftype() for e in block}) if block is not None else []
print("kinds", " ".join(kinds))
for ref in doc.modelspace().query("INSERT"):
    if ref.dxf.name == "Kavrin":
        print("insert %.3f %.3f" % (ref.dxf.insert.x, ref.dxf.insert.y))
)");
    if (!found) GTEST_SKIP() << "ezdxf is not installed (scripts/install-deps.sh)";
    EXPECT_NE(found->find("LINE"), std::string::npos) << *found;
    EXPECT_NE(found->find("TEXT"), std::string::npos) << *found;
    EXPECT_NE(found->find("insert 30.000 0.000\n"), std::string::npos) << *found;
    EXPECT_EQ(found->find("insert"), found->rfind("insert")) << "one reference after the second run: " << *found;
}

}  // namespace
