// The room book end to end: archhost loads Kavrax, rooms are made from two closed polylines of a
// metre drawing, the selection is exported, and the workbook the host saves is read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ZubReg.h"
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

    fs::path saved;
    for (const auto& entry : fs::directory_iterator(dir_.path()))
        if (entry.path().extension() == ".xlsx") saved = entry.path();
    ASSERT_FALSE(saved.empty()) << run.out;
    auto read = xl::readXlsx(saved);
    ASSERT_TRUE(read.ok());
    const xl::Workbook& book = std::get<0>(read.result);
    const xl::Worksheet& sheet = book.sheets()[size_t(book.activeSheet())];
    EXPECT_EQ(sheet.name(), L"Area calculation");

    // Each room: its heading in B (12 bold) from row 7 on, its area beside "Area:" in F.
    std::vector<double> areas;
    int headings = 0, sections = 0;
    for (int row = 7; row < 300; ++row) {
        auto at = [&](const wchar_t* column) { return sheet.cell(xl::parseCell(column + std::to_wstring(row)).value()); };
        const xl::Cell* b = at(L"B");
        if (b != nullptr && b->style.bold && b->style.fontSize == 12) ++headings;
        const xl::Cell* c = at(L"C");
        const xl::Cell* f = at(L"F");
        if (c != nullptr && std::get_if<std::wstring>(&c->value) && std::get<std::wstring>(c->value) == L"Area:" && f) {
            ASSERT_NE(std::get_if<double>(&f->value), nullptr) << "areas are numbers";
            areas.push_back(std::get<double>(f->value));
        }
        const xl::Cell* d = at(L"D");
        if (d != nullptr && std::get_if<std::wstring>(&d->value) &&
            std::get<std::wstring>(d->value) == L"Comprehensible area calculation mode:") {
            ++sections;
            EXPECT_EQ(sheet.rowLevel(row), 1) << "the section is outline-grouped";
        }
    }
    EXPECT_EQ(headings, 2);
    std::sort(areas.begin(), areas.end());
    EXPECT_EQ(areas, (std::vector<double>{12, 16}));
    EXPECT_EQ(sections, 2);
}

}  // namespace
